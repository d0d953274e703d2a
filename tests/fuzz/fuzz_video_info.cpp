// The engine's information answer ("--dump-single-json") as a fetch reads it, then as the
// window's video record: every field taken, the record's dictionary, and the compressed copy of
// the answer that a download hands back to the engine. The queue card shows both the record and
// the answer's video as a download reports it (the object, or a playlist's first entry, as it
// stands), so its title, duration and size texts read both.

#include "core/downloader/video_info_fetch.h"
#include "core/queue_card.h"
#include "core/utils/video_info.h"
#include "fuzz_support.h"

#include <QJsonArray>

namespace {

void showOnCard(const QVariantMap &info)
{
    queue_card::display_title(info);
    queue_card::duration_text(info.value(QStringLiteral("duration")));
    if (const std::optional<qint64> size = queue_card::file_size(info))
        queue_card::size_text(*size);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::quiet();
    const VideoInfoFetch fetch = parse_info_output(fuzz::text(data, size));
    if (!fetch.ok()) {
        FUZZ_CHECK(!info_fetch_failure_text(fetch, InfoFetchReader::Download).isEmpty());
        FUZZ_CHECK(!info_fetch_failure_text(fetch, InfoFetchReader::Preview).isEmpty());
        return 0;
    }
    VideoInfo info = VideoInfo::from_json(fetch.object);
    info.set_engine_json(fetch.json);
    FUZZ_CHECK(info.engine_json() == fetch.json);
    const QVariantMap dictionary = info.to_dict();
    FUZZ_CHECK(dictionary.contains(QStringLiteral("title")));
    FUZZ_CHECK(info.to_download_dict().contains(VideoInfo::engine_json_key));
    showOnCard(dictionary);

    QJsonObject video = fetch.object;
    const QJsonArray entries = video.value(QStringLiteral("entries")).toArray();
    if (!entries.isEmpty() && entries.first().isObject())
        video = entries.first().toObject();
    showOnCard(video.toVariantMap());
    return 0;
}
