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

namespace wording_detail {
inline const QString &shown(const QString &text)
{
    return text;
}
inline const QString &shown(const WordedText &text)
{
    return text.shown;
}
inline const QString &english(const QString &text)
{
    return text;
}
inline const QString &english(const WordedText &text)
{
    return text.english;
}
} // namespace wording_detail

// source, a text marked for translation in context, in both wordings, its %1, %2 … filled in one
// pass with args: texts (the same in both), or WordedTexts, whose own wordings go into each.
template<typename... Args>
WordedText worded_text(const char *context, const char *source, const Args &...args)
{
    if constexpr (sizeof...(Args) == 0) {
        return {QCoreApplication::translate(context, source), QString::fromUtf8(source)};
    } else {
        return {QCoreApplication::translate(context, source).arg(wording_detail::shown(args)...),
                QString::fromUtf8(source).arg(wording_detail::english(args)...)};
    }
}

// A text that reads the same in both: what a lower layer or the system said.
inline WordedText worded_as_is(const QString &text)
{
    return {text, text};
}
