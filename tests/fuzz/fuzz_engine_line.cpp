// The engine's download output, line by line: progress, destination, merge and "already
// downloaded" lines as the download worker reads them, and the texts shown for them.

#include "core/downloader/download_progress.h"
#include "core/downloader/download_worker.h"
#include "fuzz_support.h"

#include <QRegularExpression>

#include <cmath>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::quiet();
    const QString output = fuzz::text(data, size);
    for (const QString &line : output.split(QRegularExpression(QStringLiteral("[\r\n]")))) {
        const EngineLine parsed = parse_engine_line(line);
        DownloadProgress progress(QStringLiteral("fuzz"));
        if (parsed.speed_bytes_per_sec)
            progress.speed_bytes_per_sec = *parsed.speed_bytes_per_sec;
        if (parsed.eta_seconds)
            progress.eta_seconds = parsed.eta_seconds;
        if (parsed.percentage) {
            FUZZ_CHECK(!std::isnan(*parsed.percentage));
            progress.progress_percentage = *parsed.percentage;
        }
        progress.update_formatted_fields();
        FUZZ_CHECK(!progress.formatted_speed.isEmpty());
        FUZZ_CHECK(!progress.formatted_eta.isEmpty());
        if (parsed.has_already_been_downloaded || !parsed.already_downloaded.isEmpty())
            FUZZ_CHECK(line.contains(QStringLiteral("has already been downloaded")));
    }
    return 0;
}
