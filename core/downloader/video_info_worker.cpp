#include "core/downloader/video_info_worker.h"

#include "core/downloader/process_tree.h"
#include "core/downloader/video_info_fetch.h"
#include "core/logging.h"
#include "core/url_services.h"
#include "core/utils/config_store.h"

#include <algorithm>

namespace {

// How long a cancelled engine gets to end after SIGTERM before it is killed.
constexpr int kStopWaitMs = 3000;

} // namespace

VideoInfoWorker::VideoInfoWorker(const QString &url, QObject *parent)
    : QThread(parent)
    , m_url(url)
{
    qRegisterMetaType<VideoInfo>("VideoInfo");
}

VideoInfoWorker::~VideoInfoWorker()
{
    QMutexLocker lock(&m_processMutex);
    if (m_engine && !m_engine->exited())
        m_engine->terminate();
}

int VideoInfoWorker::time_limit_for(int network_timeout)
{
    return info_fetch_time_limit(std::clamp(network_timeout, 5, 120));
}

void VideoInfoWorker::cancel()
{
    m_cancelRequested.store(true);
    requestInterruption();
    QMutexLocker lock(&m_processMutex);
    if (m_engine && !m_engine->exited()) {
        qCInfo(lcWorkers) << "Cancelling video information fetch for" << m_url;
        m_engine->terminate();
    }
}

void VideoInfoWorker::run()
{
    const QString failure = fetch();
    {
        QMutexLocker lock(&m_processMutex);
        m_engine.reset();
    }
    if (failure.isNull() || m_cancelRequested.load())
        return;
    const QString message = QStringLiteral("Error fetching video info: ") + failure;
    qCWarning(lcWorkers).noquote() << message;
    emit error_occurred(message);
}

QString VideoInfoWorker::fetch()
{
    const QString url = m_url.trimmed();
    if (url.isEmpty())
        return QStringLiteral("Video URL is empty.");
    if (!has_web_scheme(url))
        return QStringLiteral("Video URL must start with http:// or https://.");

    // Read on this thread from the store itself: the settings facade belongs to the GUI thread.
    int timeout = 30;
    int retries = 3;
    if (ConfigManager *manager = get_config_manager()) {
        const Config config = manager->load_config();
        timeout = config_whole_number(config.value(QStringLiteral("network_timeout")), 30);
        retries = config_whole_number(config.value(QStringLiteral("retry_attempts")), 3);
    }

    VideoInfoFetchOptions options;
    options.timeout_seconds = std::clamp(timeout, 5, 120);
    options.retries = std::clamp(retries, 1, 10);
    options.cancel = &m_cancelRequested;
    options.terminate_grace_ms = kStopWaitMs;
    options.background = m_background;
    options.on_started = [this](qint64 pid) {
        QMutexLocker lock(&m_processMutex);
        m_engine = std::make_unique<ProcessTree>(pid);
    };
    const VideoInfoFetch fetch = fetch_video_info(url, options);

    if (fetch.outcome == VideoInfoFetch::Outcome::Cancelled) {
        qCDebug(lcWorkers) << "Video information fetch cancelled:" << m_url;
        return {};
    }
    if (!fetch.ok())
        return info_fetch_failure_text(fetch, InfoFetchReader::Preview);

    VideoInfo info = VideoInfo::from_json(fetch.object);
    info.set_engine_json(fetch.json);
    if (m_cancelRequested.load())
        return {};
    qCInfo(lcWorkers).noquote() << "Video information fetched:" << info.title;
    emit info_fetched(info);
    return {};
}
