#pragma once

#include <QLocale>
#include <QString>
#include <QStringList>

// The languages Tolbrin speaks, and which one a start takes: the configuration's "language"
// ("system", "en", "de" or "es"), where "system" follows the system's preferred languages, and
// English where none of them is one Tolbrin has.
namespace ui_language {

// The values of the "language" key, "system" first.
const QStringList &choices();
// The languages with a translation of their own ("de", "es"); English is the source.
const QStringList &translated();
// The language a choice gives on a system whose preferred languages are system's: "en", "de" or
// "es". An unknown choice counts as "system".
QString resolve(const QString &choice, const QLocale &system = QLocale::system());
// The locale numbers and dates are shown in for a language ("de" gives German, "en" English as
// the system writes it, when the system's language is English).
QLocale locale_for(const QString &language, const QLocale &system = QLocale::system());

} // namespace ui_language
