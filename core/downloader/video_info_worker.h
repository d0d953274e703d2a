#pragma once

#include "core/downloader/download_options.h"
#include "core/utils/video_info.h"

#include <QMutex>
#include <QString>
#include <QStringList>
#include <QThread>

#include <atomic>
#include <memory>

class ProcessTree;
struct VideoInfoFetch;

// Asks the engine what one URL is, or several in one engine run, and reports a VideoInfo, or an
// error, for each: for the preview and the queue's cards. At most one of the two signals per URL,
// each with the URL's index, none after cancel(). Ended like every worker: cancel(), then kept
// until its thread has ended (WorkerReaper).
class VideoInfoWorker : public QThread
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(VideoInfoWorker)

public:
    explicit VideoInfoWorker(const QString &url, QObject *parent = nullptr);
    explicit VideoInfoWorker(const QStringList &urls, QObject *parent = nullptr);
    // Asks a still-running engine to stop; never waits for the thread.
    ~VideoInfoWorker() override;

    QString url() const { return m_urls.value(0); }
    QStringList urls() const { return m_urls; }

    // Returns at once: the engine is asked to terminate now; the worker thread kills it if it
    // has not ended within 3 seconds and then ends without a signal. Also requests interruption.
    void cancel();
    bool is_cancelled() const { return m_cancelRequested.load(); }

    // Before start(): the engine only gets the CPU nobody else wants, for a fetch that can wait
    // (a waiting queue item's preview, which its download makes unnecessary if it starts first).
    void set_background(bool on) { m_background = on; }
    // Before start(): the engine reads these cookies (only the cookie choice of options counts).
    void set_cookies(const DownloadOptions &options) { m_cookies = cookies_of(options); }

    // The engine's time limit for a socket time-out T (clamped to 5..120): max(45, T + 25).
    static int time_limit_for(int network_timeout);

    // The text of a failure as error_occurred carries it: "Error fetching video info: " and what
    // failed, in the user's language.
    static QString failure_message(const QString &failure);
    // What failed, of such a text: without its first words (the text itself when it is none).
    static QString failure_of(const QString &message);

signals:
    void info_fetched(int index, const VideoInfo &info);
    // message: as failure_message gives it.
    void error_occurred(int index, const QString &message);

protected:
    void run() override;

private:
    // Reports the answer for the URL at index: the information, or the failure's text (nothing
    // when cancelled).
    void report(int index, const VideoInfoFetch &fetch);
    void reportFailure(int index, const WordedText &failure);

    const QStringList m_urls;
    std::atomic_bool m_cancelRequested{false};
    bool m_background{false};      // set before the thread starts
    DownloadOptions m_cookies;     // the same
    mutable QMutex m_processMutex; // guards m_engine for cancel() on the GUI thread
    std::unique_ptr<ProcessTree> m_engine;
};
