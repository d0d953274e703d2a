#include "core/downloader/video_info_worker.h"

#include "core/downloader/download_options.h"
#include "core/downloader/process_tree.h"
#include "core/downloader/video_info_fetch.h"
#include "core/logging.h"
#include "core/url_services.h"
#include "core/utils/config_store.h"

#include <algorithm>

namespace {

// How long a cancelled engine gets to end after SIGTERM before it is killed.
constexpr int kStopWaitMs = 3000;

constexpr char kContext[] = "VideoInfoWorker";

} // namespace

VideoInfoWorker::VideoInfoWorker(const QString &url, QObject *parent)
    : VideoInfoWorker(QStringList{url}, parent)
{
}

VideoInfoWorker::VideoInfoWorker(const QStringList &urls, QObject *parent)
    : QThread(parent)
    , m_urls(urls)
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
        qCInfo(lcWorkers) << "Cancelling video information fetch for" << m_urls;
        m_engine->terminate();
    }
}

void VideoInfoWorker::run()
{
    // Read on this thread from the store itself: the settings facade belongs to the GUI thread.
    int timeout = 30;
    int retries = 3;
    if (ConfigManager *manager = get_config_manager()) {
        const Config config = manager->load_config();
        timeout = config_whole_number(config.value(QStringLiteral("network_timeout")), 30);
        retries = config_whole_number(config.value(QStringLiteral("retry_attempts")), 3);
    }

    // URLs the engine is not asked about fail at once; the others keep their indexes.
    QStringList asked;
    QList<int> indexes;
    for (int i = 0; i < m_urls.size(); ++i) {
        const QString url = m_urls.at(i).trimmed();
        if (url.isEmpty())
            reportFailure(i, worded_text(kContext, QT_TRANSLATE_NOOP("VideoInfoWorker",
                                                                     "Video URL is empty.")));
        else if (!has_web_scheme(url))
            reportFailure(i, worded_text(kContext,
                                         QT_TRANSLATE_NOOP("VideoInfoWorker",
                                                           "Video URL must start with http:// or "
                                                           "https://.")));
        else {
            asked << url;
            indexes << i;
        }
    }

    VideoInfoFetchOptions options;
    // The proxy and the user agent apply to information fetches as to downloads; a proxy that
    // cannot be used is never left out quietly.
    const ConnectionSettings connection = current_connection_settings();
    if (const QString problem = connection_problem(connection); !problem.isEmpty()) {
        const WordedText failure{problem, connection_problem(connection, Wording::English)};
        for (int index : std::as_const(indexes))
            reportFailure(index, failure);
        return;
    }
    if (const QString problem = cookies_problem(m_cookies); !problem.isEmpty()) {
        const WordedText failure{problem, cookies_problem(m_cookies, Wording::English)};
        for (int index : std::as_const(indexes))
            reportFailure(index, failure);
        return;
    }
    options.extra_arguments = cookie_arguments(m_cookies) + connection_arguments(connection);
    options.timeout_seconds = std::clamp(timeout, 5, 120);
    options.retries = std::clamp(retries, 1, 10);
    options.cancel = &m_cancelRequested;
    options.terminate_grace_ms = kStopWaitMs;
    options.background = m_background;
    // A playlist or a channel is recognised from its answer without asking about each entry.
    options.flat_lists = true;
    options.on_started = [this](qint64 pid) {
        QMutexLocker lock(&m_processMutex);
        m_engine = std::make_unique<ProcessTree>(pid);
    };
    if (asked.size() == 1)
        report(indexes.first(), fetch_video_info(asked.first(), options));
    else if (!asked.isEmpty())
        fetch_video_infos(asked, options, [this, &indexes](int index, const VideoInfoFetch &fetch) {
            report(indexes.at(index), fetch);
        });

    QMutexLocker lock(&m_processMutex);
    m_engine.reset();
}

void VideoInfoWorker::report(int index, const VideoInfoFetch &fetch)
{
    if (fetch.outcome == VideoInfoFetch::Outcome::Cancelled || m_cancelRequested.load()) {
        qCDebug(lcWorkers) << "Video information fetch cancelled:" << m_urls.value(index);
        return;
    }
    if (!fetch.ok())
        return reportFailure(index, {info_fetch_failure_text(fetch, InfoFetchReader::Preview),
                                     info_fetch_failure_text(fetch, InfoFetchReader::Preview,
                                                             Wording::English)});
    VideoInfo info = VideoInfo::from_json(fetch.object);
    info.set_engine_json(fetch.json);
    qCInfo(lcWorkers).noquote() << "Video information fetched:" << info.title;
    emit info_fetched(index, info);
}

QString VideoInfoWorker::failure_message(const QString &failure)
{
    //: %1: what failed, as "Video URL is empty."
    return tr("Error fetching video info: %1").arg(failure);
}

QString VideoInfoWorker::failure_of(const QString &message)
{
    // The words around the failure, as the user's language puts them.
    const QString pattern = failure_message(QStringLiteral("%1"));
    const qsizetype at = pattern.indexOf(QLatin1String("%1"));
    if (at < 0)
        return message;
    const QStringView before = QStringView(pattern).first(at);
    const QStringView after = QStringView(pattern).sliced(at + 2);
    if (message.size() < before.size() + after.size() || !message.startsWith(before) ||
        !message.endsWith(after))
        return message;
    return message.mid(before.size(), message.size() - before.size() - after.size());
}

void VideoInfoWorker::reportFailure(int index, const WordedText &failure)
{
    if (m_cancelRequested.load())
        return;
    QString message = failure_message(failure.shown);
    QString logged = QStringLiteral("Error fetching video info: ") + failure.english;
    // The engine may name the cookies file it could not use; its place is the user's own.
    if (!m_cookies.cookies_file.isEmpty()) {
        message.replace(m_cookies.cookies_file, tr("the cookies file"));
        logged.replace(m_cookies.cookies_file, QStringLiteral("the cookies file"));
    }
    qCWarning(lcWorkers).noquote() << logged;
    emit error_occurred(index, message);
}
