#pragma once

#include <QString>
#include <QtGlobal>

// Numbers, sizes and dates as a person reads them: in the conventions of the default locale,
// which is the window's language (translations::install sets it). Files keep their fixed forms;
// these turn them into what is shown, and nothing shown is ever parsed back. In English, the
// source language, each stays in the form the window has always shown.
namespace shown {

// A whole number with the locale's grouping: "1.234" in German ("1234" in English).
QString number(qint64 value);
// A number written as C writes it ("1234.5", "62") in the locale's way ("1.234,5"); any other
// text as it is.
QString c_number(const QString &text);
// A size in the files' fixed form ("1.50 KB", "118 MB", "500 B") with the locale's decimal
// separator ("1,50 KB"); any other text as it is.
QString size_text(const QString &stored);
// A date as the history writes it ("2026-12-18 15:10", seconds allowed) in the locale's short
// date and time ("18.12.26 15:10" in German); any other text as it is.
QString date_text(const QString &stored);

} // namespace shown
