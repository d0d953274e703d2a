#pragma once

#include <QString>
#include <QStringList>

// The batch dialog's rules without its widgets: the live count against the batch limit, the
// batch service test of each address and the texts that report on them. The addresses are
// picked out of pasted text by extract_urls_from_text (core/url_services).
namespace batch_urls {

inline constexpr int MAX_BATCH_URLS = 100;
// Failures listed by name in the results box; the rest are counted.
inline constexpr int LISTED_FAILURES = 8;
// Characters of a failing address kept in its note.
inline constexpr int FAILURE_NOTE_CHARS = 100;

// "📹 Video URLs ({n} / {limit})".
QString count_label_text(int n);
// The information line while the text box is empty.
QString empty_info_text();
// The information line for n picked addresses, before any validation.
QString live_info_text(int n);
// The information box shown when more than the limit were picked.
QString limit_box_text(int n);

struct Validation
{
    QStringList valid;    // addresses that passed, without repeats
    QStringList failures; // "URL {i}: {first 100 characters}", i counted from 1
};
// Tests each address with the batch service test.
Validation validate(const QStringList &urls);
// The information line after a validation that found valid addresses.
QString validation_info_text(int valid, int invalid);
// The text of the results box listing the failures.
QString results_box_text(const QStringList &failures);

} // namespace batch_urls
