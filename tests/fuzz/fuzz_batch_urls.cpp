// Text pasted into the batch dialog: the addresses picked out of it, the live count, the batch
// service test of each and the texts that report on them.

#include "core/batch_urls.h"
#include "core/url_services.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::quiet();
    const QStringList urls = extract_urls_from_text(fuzz::text(data, size));
    const int n = int(urls.size());
    batch_urls::count_label_text(n);
    batch_urls::live_info_text(n);
    if (n > batch_urls::MAX_BATCH_URLS)
        batch_urls::limit_box_text(n);

    const batch_urls::Validation validation = batch_urls::validate(urls);
    FUZZ_CHECK(validation.valid.size() + validation.failures.size() <= urls.size());
    for (const QString &valid : validation.valid)
        FUZZ_CHECK(urls.contains(valid));
    batch_urls::validation_info_text(int(validation.valid.size()), int(validation.failures.size()));
    if (!validation.failures.isEmpty())
        FUZZ_CHECK(!batch_urls::results_box_text(validation.failures).isEmpty());
    return 0;
}
