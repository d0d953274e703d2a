// What ffprobe and ffmpeg print during a conversion: the duration ffprobe reports, the duration
// and errors in ffmpeg's tagged log, and the "-progress" lines turned into a percentage.

#include "core/downloader/conversion_worker.h"
#include "fuzz_support.h"

#include <cmath>

using namespace conversion;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::quiet();
    const QByteArray log = fuzz::bytes(data, size);
    const QString text = QString::fromUtf8(log);

    const std::optional<double> probed = parse_duration(text);
    if (probed)
        FUZZ_CHECK(*probed > 0 && !std::isnan(*probed));
    const LogDuration logged = duration_from_log(log);
    if (logged.seconds)
        FUZZ_CHECK(logged.settled);
    error_lines(log);
    make_ffmpeg_error_user_friendly(text);

    const std::optional<double> duration = probed ? probed : logged.seconds;
    for (const QString &line : text.split(u'\n')) {
        const std::optional<qint64> time = parse_progress_time_us(line.trimmed());
        if (time && duration) {
            const int percent = progress_percent(*time, *duration);
            FUZZ_CHECK(percent >= 0 && percent <= 99);
        }
    }
    return 0;
}
