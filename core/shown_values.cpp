#include "core/shown_values.h"

#include <QDate>
#include <QLocale>
#include <QRegularExpression>
#include <QTime>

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
    if (!localised())
        return text;
    static const QRegularExpression form(QStringLiteral("^(-?\\d+)(?:\\.(\\d+))?$"));
    const QRegularExpressionMatch match = form.match(text);
    if (!match.hasMatch())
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
    if (!localised())
        return stored;
    static const QRegularExpression form(
            QStringLiteral("^(\\d+(?:\\.\\d+)?) ?(B|KB|MB|GB|TB|PB)$"));
    const QRegularExpressionMatch match = form.match(stored.trimmed());
    if (!match.hasMatch())
        return stored;
    return c_number(match.captured(1)) + u' ' + match.captured(2);
}

QString date_text(const QString &stored)
{
    if (!localised())
        return stored;
    // Read without a time zone: a QDateTime in local time asks the system's zone files for each
    // conversion, and a history page shows hundreds of dates.
    static const QRegularExpression form(
            QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2}) (\\d{2}):(\\d{2})(?::(\\d{2}))?$"));
    const QRegularExpressionMatch match = form.match(stored.trimmed());
    if (!match.hasMatch())
        return stored;
    const QDate date(match.captured(1).toInt(), match.captured(2).toInt(),
                     match.captured(3).toInt());
    const QTime time(match.captured(4).toInt(), match.captured(5).toInt(),
                     match.captured(6).toInt());
    if (!date.isValid() || !time.isValid())
        return stored;
    const QLocale locale;
    return locale.toString(date, QLocale::ShortFormat) + u' ' +
           locale.toString(time, QLocale::ShortFormat);
}

} // namespace shown
