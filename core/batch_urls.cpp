/*
 * Writes the batch dialog's messages from counts passed in and sorts addresses into valid ones and
 * failure notes. The notes that validate produces are what results_box_text lists. The batch limit
 * appears in the texts only; validate tests every address it is given.
 */
#include "core/batch_urls.h"

#include "core/url_services.h"

#include <QSet>

namespace batch_urls {

QString count_label_text(int n)
{
    return QStringLiteral("📹 Video URLs (%1 / %2)").arg(n).arg(MAX_BATCH_URLS);
}

QString empty_info_text()
{
    return QStringLiteral("📝 Paste video URLs above to get started — 0 / %1").arg(MAX_BATCH_URLS);
}

QString live_info_text(int n)
{
    if (n == 0)
        return QStringLiteral("⚠️ No clean video URLs detected yet");
    // Exactly 100 addresses still get the ready line below; 101 is the first count to warn.
    if (n > MAX_BATCH_URLS)
        return QStringLiteral("⚠️ %1 URLs detected. Only the first %2 will be used.")
                .arg(n)
                .arg(MAX_BATCH_URLS);
    if (n == 1)
        return QStringLiteral("📝 1 video URL ready to validate — 1 / %1").arg(MAX_BATCH_URLS);
    // The first arg fills both %1 markers, so the limit goes to %2.
    return QStringLiteral("📝 %1 video URLs ready to validate — %1 / %2").arg(n).arg(MAX_BATCH_URLS);
}

QString limit_box_text(int n)
{
    return QStringLiteral("You entered %1 URLs.\n\n"
                          "Tolbrin allows a maximum of %2 URLs per batch download.\n\n"
                          "Only the first %2 URLs will be used.\n\n"
                          "For larger imports use:\n"
                          "Import / Export → Import URLs File")
            .arg(n)
            .arg(MAX_BATCH_URLS);
}

Validation validate(const QStringList &urls)
{
    Validation result;
    // Holds only addresses that passed: a repeated valid address is dropped silently, while a
    // repeated bad one gets a note each time. The two result lists together can therefore be
    // shorter than the input.
    QSet<QString> seen;
    for (qsizetype i = 0; i < urls.size(); ++i) {
        const QString &url = urls.at(i);
        if (is_batch_service_url(url)) {
            if (!seen.contains(url)) {
                seen.insert(url);
                result.valid << url;
            }
        } else {
            // The number is the address's place in the whole input, with valid and repeated ones
            // counted.
            result.failures << QStringLiteral("URL %1: ").arg(i + 1) + url.left(FAILURE_NOTE_CHARS);
        }
    }
    return result;
}

QString validation_info_text(int valid, int invalid)
{
    if (invalid == 0)
        return QStringLiteral("✅ All %1 video URL(s) validated successfully").arg(valid);
    return QStringLiteral("✅ %1 valid URL(s), %2 invalid URL(s) ignored").arg(valid).arg(invalid);
}

QString results_box_text(const QStringList &failures)
{
    QStringList lines{QStringLiteral("Invalid URLs:")};
    lines << failures.mid(0, LISTED_FAILURES);
    // Ten failures give eight lines and "... and 2 more"; exactly eight give no closing line.
    if (failures.size() > LISTED_FAILURES)
        lines << QStringLiteral("... and %1 more").arg(failures.size() - LISTED_FAILURES);
    return lines.join(u'\n');
}

} // namespace batch_urls
