// An import file, read as the import reads it: in chunks, line by line, with the length limits
// and the test of each line. The first byte chooses how many URLs are kept.

#include "core/url_import.h"
#include "core/url_services.h"
#include "fuzz_support.h"

#include <QBuffer>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::quiet();
    if (size == 0)
        return 0;
    const int keep = data[0] % (url_import::MAX_IMPORT_URLS + 2);
    QByteArray content = fuzz::bytes(data + 1, size - 1);
    QBuffer device(&content);
    if (!device.open(QIODevice::ReadOnly))
        return 0;
    const url_import::ReadResult result = url_import::read_url_list(device, keep);
    FUZZ_CHECK(result.urls.size() <= keep);
    FUZZ_CHECK(result.urls.size() <= result.valid);
    FUZZ_CHECK(result.valid <= result.candidates);
    FUZZ_CHECK(result.candidates <= result.lines);
    FUZZ_CHECK(result.skip_notes.size() <= url_import::LOGGED_SKIPS);
    for (const QString &url : result.urls) {
        FUZZ_CHECK(url.size() <= url_import::MAX_URL_CHARS);
        FUZZ_CHECK(is_importable_url(url));
    }
    url_import::estimated_validation_seconds(int(result.urls.size()), 1 + data[0] % 8);
    return 0;
}
