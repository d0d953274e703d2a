#pragma once

#include <QString>
#include <QVersionNumber>

#include <optional>

// A dotted version such as "2.0.1" or "2026.07.04": the whole text (blanks around it aside) must
// be numbers joined by dots, otherwise it is not a version.
std::optional<QVersionNumber> parse_dotted_version(const QString &text);

// True when latest is strictly newer than current. When either text is not a version, false with
// *error set to "Invalid version: '<text>'".
bool is_newer_version(const QString &latest, const QString &current, QString *error = nullptr);
