#pragma once

#include <QCoreApplication>
#include <QString>

// A text of the updates that is both logged and shown: the log keeps the English source, the
// window gets it in the user's language. The texts of core/update are translated in the context
// "Update".
struct UpdateText
{
    QString logged;
    QString shown;
};

namespace update_text_detail {
inline const QString &logged(const QString &text)
{
    return text;
}
inline const QString &logged(const UpdateText &text)
{
    return text.logged;
}
inline const QString &shown(const QString &text)
{
    return text;
}
inline const QString &shown(const UpdateText &text)
{
    return text.shown;
}
} // namespace update_text_detail

// The text of a source marked with QT_TRANSLATE_NOOP("Update", ...), its %1, %2 … filled in one
// pass with the arguments (texts, or UpdateTexts whose own forms go into each form).
template<typename... Args>
UpdateText update_text(const char *source, const Args &...args)
{
    if constexpr (sizeof...(Args) == 0) {
        return {QString::fromUtf8(source), QCoreApplication::translate("Update", source)};
    } else {
        return {QString::fromUtf8(source).arg(update_text_detail::logged(args)...),
                QCoreApplication::translate("Update", source)
                        .arg(update_text_detail::shown(args)...)};
    }
}

// A text that reads the same in the log and the window: what a lower layer or the system said.
inline UpdateText update_text_as_is(const QString &text)
{
    return {text, text};
}
