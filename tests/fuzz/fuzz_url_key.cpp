// Addresses from outside (the clipboard, dropped text, the command line, the queue file): the
// key under which two of them count as one download, and every test the program makes of one.

#include "core/downloader/url_key.h"
#include "core/url_services.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::quiet();
    const QString url = fuzz::text(data, size);
    const QString key = normalize_download_url(url);
    if (url.isEmpty())
        FUZZ_CHECK(key.isEmpty());

    is_download_service_url(url);
    is_batch_service_url(url);
    is_quick_service_url(url);
    is_video_url(url);
    is_validation_url(url);
    if (is_importable_url(url.trimmed()))
        FUZZ_CHECK(is_web_url(url.trimmed()));
    if (has_web_scheme(url))
        FUZZ_CHECK(url.startsWith(QStringLiteral("http://")) ||
                   url.startsWith(QStringLiteral("https://")));

    int lines = 0;
    const QString single = single_url_from_text(url, &lines);
    FUZZ_CHECK(single.isEmpty() || lines == 1);
    for (const QString &found : extract_urls_from_text(url))
        FUZZ_CHECK(found.startsWith(QStringLiteral("http://")) ||
                   found.startsWith(QStringLiteral("https://")));
    return 0;
}
