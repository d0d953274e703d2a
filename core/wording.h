#pragma once

#include <QCoreApplication>
#include <QString>

// The two wordings of a text for a person: the user's language, as the window shows it, and
// English, as the history and the log keep it (no translation ever reaches a file).
enum class Wording { Shown, English };

// source, a text marked for translation in context (QT_TRANSLATE_NOOP), in that wording.
inline QString worded(Wording wording, const char *context, const char *source)
{
    return wording == Wording::English ? QString::fromUtf8(source)
                                       : QCoreApplication::translate(context, source);
}

// One text in both wordings.
struct WordedText
{
    QString shown;
    QString english;
};

// source, a text marked for translation in context, in both wordings.
inline WordedText worded_text(const char *context, const char *source)
{
    return {QCoreApplication::translate(context, source), QString::fromUtf8(source)};
}
