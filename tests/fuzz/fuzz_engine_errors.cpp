// What a failed engine run printed, read for the sentence the user is told: the known "ERROR:"
// lines, the out-of-date-engine test against the failing address, and the detail kept of the
// engine's own text. The input is the output; its first line doubles as the address, and a NUL
// byte splits it into standard error and standard output.

#include "core/downloader/engine_errors.h"
#include "core/downloader/video_info_fetch.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::quiet();
    const QString output = fuzz::text(data, size);
    if (const auto failure = describe_engine_failure(output)) {
        FUZZ_CHECK(!failure->summary.isEmpty());
        FUZZ_CHECK(!failure->text().isEmpty());
    }
    const QString url = output.section(u'\n', 0, 0);
    failure_suggests_old_engine(output, url);

    const QByteArray raw = fuzz::bytes(data, size);
    const qsizetype split = raw.indexOf('\0');
    const QString stdErr = QString::fromUtf8(split < 0 ? raw : raw.left(split));
    const QString stdOut = split < 0 ? QString() : QString::fromUtf8(raw.mid(split + 1));
    const QString detail = engine_failure_detail(stdErr, stdOut);
    FUZZ_CHECK(!detail.isEmpty());
    FUZZ_CHECK(detail.size() <= 1000 || detail == QStringLiteral("Unknown yt-dlp error"));
    return 0;
}
