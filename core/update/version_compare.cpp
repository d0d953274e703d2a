/*
 * Parses dotted version texts strictly and compares two of them as numbers, reporting the first
 * text that does not parse.
 */
#include "core/update/version_compare.h"

std::optional<QVersionNumber> parse_dotted_version(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty() || !trimmed.at(0).isDigit())
        return std::nullopt;
    qsizetype suffix = 0;
    // suffix receives the index where parsing stopped: "2.0.1-rc" stops at 5 of 8 characters and
    // is rejected.
    const QVersionNumber version = QVersionNumber::fromString(trimmed, &suffix);
    if (version.isNull() || suffix != trimmed.size())
        return std::nullopt;
    return version;
}

bool is_newer_version(const QString &latest, const QString &current, QString *error)
{
    const std::optional<QVersionNumber> a = parse_dotted_version(latest);
    const std::optional<QVersionNumber> b = parse_dotted_version(current);
    if (!a || !b) {
        if (error)
            *error = QStringLiteral("Invalid version: '") + (!a ? latest : current) +
                     QStringLiteral("'");
        return false;
    }
    if (error)
        error->clear();
    // Segments compare as numbers, so 2.10 is newer than 2.9.
    return *a > *b;
}
