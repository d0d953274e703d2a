/*
 * Sorts a list of picked addresses into valid and failing ones and words each stage of that for
 * the user. The text functions take plain counts and keep no state, so the live line can be
 * renewed without validating. validate does the only real test; its counts fit
 * validation_info_text, and its failure notes are what results_box_text lists.
 */
#include "core/batch_urls.h"

#include "core/url_services.h"

#include <QCoreApplication>
#include <QSet>

namespace batch_urls {

QString count_label_text(int n)
{
    //: The count of addresses picked out of the text, and the most a batch takes.
    return QCoreApplication::translate("BatchUrls", "📹 Video URLs (%1 / %2)")
            .arg(n)
            .arg(MAX_BATCH_URLS);
}

QString empty_info_text()
{
    return QCoreApplication::translate("BatchUrls",
                                       "📝 Paste video URLs above to get started — 0 / %1")
            .arg(MAX_BATCH_URLS);
}

QString live_info_text(int n)
{
    // The cases are tested from the exceptions to the rule: none, too many, one, then the plural.
    // Exactly MAX_BATCH_URLS is not too many and gets the plural text, 100 / 100.
    if (n == 0)
        return QCoreApplication::translate("BatchUrls", "⚠️ No clean video URLs detected yet");
    if (n > MAX_BATCH_URLS)
        return QCoreApplication::translate(
                       "BatchUrls", "⚠️ %n URLs detected. Only the first %1 will be used.",
                       nullptr, n)
                .arg(MAX_BATCH_URLS);
    if (n == 1)
        return QCoreApplication::translate("BatchUrls", "📝 1 video URL ready to validate — 1 / %1")
                .arg(MAX_BATCH_URLS);
    return QCoreApplication::translate("BatchUrls", "📝 %n video URLs ready to validate — %n / %1",
                                       nullptr, n)
            .arg(MAX_BATCH_URLS);
}

QString limit_box_text(int n)
{
    //: %1 is the most a batch takes.
    return QCoreApplication::translate("BatchUrls",
                                       "You entered %n URLs.\n\n"
                                       "Tolbrin allows a maximum of %1 URLs per batch download.\n\n"
                                       "Only the first %1 URLs will be used.\n\n"
                                       "For larger imports use:\n"
                                       "Import / Export → Import URLs File",
                                       nullptr, n)
            .arg(MAX_BATCH_URLS);
}

// Does not cut the list to MAX_BATCH_URLS; a longer list is tested to its end.
Validation validate(const QStringList &urls)
{
    Validation result;
    // Repeats are found by exact text, so two spellings of one address both stay. The set only
    // speeds up the lookup; result.valid keeps the order of the first appearances.
    QSet<QString> seen;
    for (qsizetype i = 0; i < urls.size(); ++i) {
        const QString &url = urls.at(i);
        // A repeated valid address is dropped without a note, while a repeated failing one gets a
        // note each time, as its place in the list differs. The address is filled in last, so
        // percent signs in it are not taken for place markers.
        if (is_batch_service_url(url)) {
            if (!seen.contains(url)) {
                seen.insert(url);
                result.valid << url;
            }
        } else {
            //: %1 is the address's place in the pasted list, counted from 1; %2 its beginning.
            result.failures << QCoreApplication::translate("BatchUrls", "URL %1: %2")
                                       .arg(i + 1)
                                       .arg(url.left(FAILURE_NOTE_CHARS));
        }
    }
    return result;
}

QString validation_info_text(int valid, int invalid)
{
    // The first text speaks of all addresses, so it fits only when nothing failed.
    if (invalid == 0)
        return QCoreApplication::translate(
                "BatchUrls", "✅ All %n video URL(s) validated successfully", nullptr, valid);
    //: %n counts the valid addresses, %1 the invalid ones.
    return QCoreApplication::translate("BatchUrls", "✅ %n valid URL(s), %1 invalid URL(s) ignored",
                                       nullptr, valid)
            .arg(invalid);
}

QString results_box_text(const QStringList &failures)
{
    QStringList lines{QCoreApplication::translate("BatchUrls", "Invalid URLs:")};
    // mid takes what there is when the list is shorter. Ten failures give eight notes and "... and
    // 2 more"; exactly eight give no such line.
    lines << failures.mid(0, LISTED_FAILURES);
    if (failures.size() > LISTED_FAILURES)
        lines << QCoreApplication::translate("BatchUrls", "... and %n more", nullptr,
                                             int(failures.size() - LISTED_FAILURES));
    return lines.join(u'\n');
}

} // namespace batch_urls
