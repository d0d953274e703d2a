/*
 * Fetches one video's information by running yt-dlp on a thread of its own, and reports the parsed
 * result or an error text by signal. run checks the address, finds the engine, reads its limits
 * from the configuration, runs the process and parses the JSON; a step that fails throws
 * FetchFailure, which a handler at the end turns into the message. While the process runs,
 * m_engine stands for it under m_processMutex, so that cancel can end it from another thread. A
 * fetch found to be cancelled ends without a signal.
 */
#include "gui/workers.h"

#include "core/downloader/download_worker.h"
#include "core/downloader/process_tree.h"
#include "core/logging.h"
#include "core/path_manager.h"
#include "core/process_runner.h"
#include "core/utils/config_store.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace {

constexpr int kStopWaitMs = 3000;

// Accepts a number stored as a JSON number or as text: 45.9 gives 45 and " 60 " gives 60, while
// "1.5", "abc" or true gives the fallback.
int configNumber(const Config &config, const QString &key, int fallback)
{
    const QJsonValue value = config.value(key);
    if (value.isDouble()) {
        const double number = value.toDouble();
        // Clamped before the cast, because converting a double outside the range of int is
        // undefined: 1e12 becomes 1000000.
        return std::isfinite(number) ? int(std::clamp(number, -1e6, 1e6)) : fallback;
    }
    if (value.isString()) {
        bool ok = false;
        const int number = value.toString().trimmed().toInt(&ok);
        return ok ? number : fallback;
    }
    return fallback;
}

// A failure with the text the user sees after "Error fetching video info: ".
struct FetchFailure
{
    QString text;
};

} // namespace

VideoInfoWorker::VideoInfoWorker(const QString &url, QObject *parent)
    : QThread(parent)
    , m_url(url)
{
    // Needed for VideoInfo to travel in a queued signal to a receiver on another thread.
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
    // The same clamp as in run, so the caller gets the limit the fetch will use: 2 counts as 5 and
    // 600 as 120.
    return info_fetch_time_limit(std::clamp(network_timeout, 5, 120));
}

void VideoInfoWorker::cancel()
{
    // Raised before the process is ended, so that run finds it set and does not report the ended
    // process as an error. Before the process has started, m_engine is null and the flag alone
    // does the work.
    m_cancelRequested.store(true);
    QMutexLocker lock(&m_processMutex);
    if (m_engine && !m_engine->exited()) {
        qCInfo(lcWorkers) << "Cancelling video information fetch for" << m_url;
        m_engine->terminate();
    }
}

void VideoInfoWorker::run()
{
    try {
        QString url = m_url;
        if (url.isEmpty())
            throw FetchFailure{QStringLiteral("Video URL is empty.")};
        // A text of blanks passes the test above, becomes empty here and is refused by the prefix
        // test, which is case-sensitive.
        url = url.trimmed();
        if (!url.startsWith(QLatin1String("http://")) && !url.startsWith(QLatin1String("https://")))
            throw FetchFailure{QStringLiteral("Video URL must start with http:// or https://.")};

        QString locatorError;
        const QString engine = get_engine_exe_path(QStringLiteral("yt-dlp"), &locatorError);
        if (engine.isEmpty())
            throw FetchFailure{locatorError};

        int timeout = 30;
        int retries = 3;
        if (ConfigManager *manager = get_config_manager()) {
            const Config config = manager->load_config();
            timeout = configNumber(config, QStringLiteral("network_timeout"), 30);
            retries = configNumber(config, QStringLiteral("retry_attempts"), 3);
        }
        // Stored values and defaults both pass through here: a time-out of 2 becomes 5, and 0
        // retries become 1.
        timeout = std::clamp(timeout, 5, 120);
        retries = std::clamp(retries, 1, 10);
        // In seconds for the message; it comes from the same clamped time-out as the process limit
        // below.
        const int limit = info_fetch_time_limit(timeout);

        ProcessRunOptions options;
        options.timeout_ms = info_fetch_time_limit_ms(timeout);
        options.cancel = &m_cancelRequested;
        options.terminate_grace_ms = kStopWaitMs;
        options.on_started = [this](qint64 pid) {
            QMutexLocker lock(&m_processMutex);
            m_engine = std::make_unique<ProcessTree>(pid);
        };
        const ProcessResult result =
                run_process(engine, build_info_arguments(url, timeout, retries), options);
        {
            // Dropped as soon as the process is over: the system may give its id to another
            // process, which a late cancel must not end.
            QMutexLocker lock(&m_processMutex);
            m_engine.reset();
        }

        // Tested before the result is judged, since a process ended by cancel can look like a
        // crash or a failed exit.
        if (m_cancelRequested.load()) {
            qCDebug(lcWorkers) << "Video information fetch cancelled:" << m_url;
            return;
        }
        if (!result.started)
            throw FetchFailure{result.error_string};
        // Comes before the exit code test, so that a process stopped for taking too long gets this
        // text and not a general failure.
        if (result.timed_out)
            throw FetchFailure{QStringLiteral("Video information fetch timed out after %1 seconds. "
                                              "Please update the video engine or try again later.")
                                       .arg(limit)};
        if (result.crashed || result.exit_code != 0) {
            // Standard error is preferred, then standard output, then a fixed text, so the message
            // is not left without a reason.
            QString text = result.std_err.trimmed();
            if (text.isEmpty())
                text = result.std_out.trimmed();
            if (text.isEmpty())
                text = QStringLiteral("Unknown yt-dlp error");
            throw FetchFailure{text.left(1000)};
        }
        const QByteArray output = result.std_out.trimmed().toUtf8();
        if (output.isEmpty())
            throw FetchFailure{QStringLiteral("yt-dlp returned no video information.")};
        QJsonParseError parseError;
        const QJsonDocument document = QJsonDocument::fromJson(output, &parseError);
        if (parseError.error != QJsonParseError::NoError)
            throw FetchFailure{QStringLiteral("Invalid JSON from yt-dlp: ") +
                               parseError.errorString()};
        // An array, for example, parses without an error but has no fields to read.
        if (!document.isObject())
            throw FetchFailure{QStringLiteral("yt-dlp returned JSON that is not an object.")};

        const VideoInfo info = VideoInfo::from_json(document.object());
        // A cancel can also arrive while the output is being parsed; the result is then dropped.
        if (m_cancelRequested.load())
            return;
        qCInfo(lcWorkers).noquote() << "Video information fetched:" << info.title;
        emit info_fetched(info);
    } catch (const FetchFailure &failure) {
        {
            QMutexLocker lock(&m_processMutex);
            m_engine.reset();
        }
        if (m_cancelRequested.load())
            return;
        const QString message = QStringLiteral("Error fetching video info: ") + failure.text;
        qCWarning(lcWorkers).noquote() << message;
        emit error_occurred(message);
    } catch (const std::exception &error) {
        {
            // An exception out of run_process skips the reset in the normal path, and m_engine may
            // still be set.
            QMutexLocker lock(&m_processMutex);
            m_engine.reset();
        }
        if (m_cancelRequested.load())
            return;
        const QString message =
                QStringLiteral("Error fetching video info: ") + QString::fromUtf8(error.what());
        qCWarning(lcWorkers).noquote() << message;
        emit error_occurred(message);
    }
}
