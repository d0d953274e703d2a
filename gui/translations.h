#pragma once

#include <QString>

// The translation the window speaks. Tolbrin's own texts come from the translations built into
// the program (":/i18n/tolbrin_<language>.qm"), the texts of Qt's standard dialogs and buttons
// from Qt's translations on the system.
namespace translations {

// Installs the translation of language ("en", "de", "es"; English is the source and needs
// none) for the application, replacing one installed before, and makes the language's locale
// the default for numbers and dates. False when Tolbrin's own translation could not be loaded:
// the texts stay English then.
bool install(const QString &language);
// The language installed last; "en" before any.
QString current();

} // namespace translations
