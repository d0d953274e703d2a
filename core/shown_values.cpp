#include "core/shown_values.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

namespace {

// English is the source language: its numbers and dates stay in the forms the window has always
// shown, which are the files' own.
bool localised()
{
    const QLocale::Language language = QLocale().language();
    return language != QLocale::English && language != QLocale::C;
}

} // namespace

namespace shown {

QString number(qint64 value)
{
    return localised() ? QLocale().toString(value) : QString::number(value);
}

QString c_number(const QString &text)
{
    static const QRegularExpression form(QStringLiteral("^(-?\\d+)(?:\\.(\\d+))?$"));
    const QRegularExpressionMatch match = form.match(text);
    if (!localised() || !match.hasMatch())
        return text;
    const QLocale locale;
    bool ok = false;
    const qint64 whole = match.captured(1).toLongLong(&ok);
    const QString wholeText = ok ? locale.toString(whole) : match.captured(1);
    const QString fraction = match.captured(2);
    return fraction.isEmpty() ? wholeText : wholeText + locale.decimalPoint() + fraction;
}

QString size_text(const QString &stored)
{
    static const QRegularExpression form(
            QStringLiteral("^(\\d+(?:\\.\\d+)?) ?(B|KB|MB|GB|TB|PB)$"));
    const QRegularExpressionMatch match = form.match(stored.trimmed());
    if (!localised() || !match.hasMatch())
        return stored;
    return c_number(match.captured(1)) + u' ' + match.captured(2);
}

QString date_text(const QString &stored)
{
    if (!localised())
        return stored;
    const QString text = stored.trimmed();
    QDateTime when = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    if (!when.isValid())
        when = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm"));
    if (!when.isValid())
        return stored;
    return QLocale().toString(when, QLocale::ShortFormat);
}

} // namespace shown
