#pragma once

#include "core/downloader/download_configuration.h"
#include "core/downloader/download_progress.h"
#include "core/downloader/download_status.h"
#include "core/downloader/video_info_fetch.h"
#include "core/wording.h"

#include <QHash>
#include <QMutex>
#include <QRecursiveMutex>
#include <QString>
#include <QStringList>
#include <QThread>
#include <QVariantMap>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>

class ProcessTree;
class QTemporaryFile;
class StreamingProcess;

// What one line of the engine's download output says. Absent values were not in the line.
struct EngineLine
{
    std::optional<double> speed_bytes_per_sec;
    std::optional<double> eta_seconds;
    std::optional<double> percentage;
    QString destination;        // text after "Destination:", trimmed
    QString merged_into;        // path of "[Merger] Merging formats into "<path>""
    QString already_downloaded; // path of "[download] <path> has already been downloaded"
    bool has_already_been_downloaded{false};
    QString subtitle_file; // path of "[info] Writing video subtitles to: <path>"
};
EngineLine parse_engine_line(const QString &line);

// Arguments of the engine's download, after the executable. ffmpeg_folder: where the engine
// finds ffmpeg; output_template: "<folder>/<base>.%(ext)s". The download's options, then the
// connection's and the user's own arguments come last before the URL.
QStringList build_download_arguments(const DownloadConfiguration &config,
                                     const QString &ffmpeg_folder, const QString &output_template,
                                     const ConnectionSettings &connection = {});
// The name the engine writes under until the title is known: ".tolbrin-" and 16 hex digits, the
// same for the same URL and choices, so that a later run (a retry, a restart) continues the
// engine's partial files.
QString download_temporary_base(const DownloadConfiguration &config);
// Extensions the existing-output check tries, in order.
QStringList expected_extensions(const DownloadConfiguration &config);

// Carries out one download on a thread of its own: checks, video information, the engine
// download, the final file. Reports only through signals; pause, resume and cancel are called
// from the GUI thread and return at once.
class DownloadWorker : public QThread
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DownloadWorker)

public:
    DownloadWorker(const DownloadConfiguration &config, const QString &video_id,
                   QObject *parent = nullptr);
    // Asks a still-running engine to stop; never waits for the thread (the owner does that).
    ~DownloadWorker() override;

    // Set before start(): information the window already fetched for this URL. When it carries
    // the engine's own answer (VideoInfo::to_download_dict()), the download hands that to the
    // engine instead of having the page extracted again.
    void set_cached_video_info(const QVariantMap &info);
    // What set_cached_video_info() was given, without the engine's answer.
    QVariantMap cached_video_info() const { return m_cachedInfo; }

    void pause();
    void resume();
    void cancel();

    DownloadStatus current_status() const { return DownloadStatus(m_status.load()); }
    bool is_cancelled() const { return m_cancelled.load(); }
    bool is_paused() const { return m_paused.load(); }
    DownloadProgress progress() const; // a copy
    // Valid once the matching signal arrived (written by the worker thread before emitting).
    QVariantMap video_info() const;
    QString video_title() const;
    QString downloaded_file_path() const;
    QString final_file_path() const;
    // The engine's own "ERROR:" lines of a failed download step (empty otherwise), which the
    // error message leaves out; valid once error_occurred arrived.
    QString engine_error_output() const;
    // The failure error_occurred told (in the user's language), in English for the history and
    // the log; valid once error_occurred arrived.
    QString error_in_english() const;
    // The engine's pid while the download step runs, else 0.
    qint64 engine_pid() const;

    const DownloadConfiguration config;
    const QString video_id;

signals:
    void status_changed(const QString &video_id, int status);
    void progress_updated(const DownloadProgress &progress);
    void video_info_fetched(const QString &video_id, const QVariantMap &info);
    void download_finished(const QString &video_id, const QVariantMap &result);
    void error_occurred(const QString &video_id, const QString &message);

protected:
    void run() override;

private:
    enum class StepResult { Ok, Failed, Cancelled };

    // Stores and publishes a status of the pipeline (worker thread); never writes over
    // CANCELLED, and keeps PAUSED shown until resume().
    void setStatus(DownloadStatus status);
    // The record's status and its texts; the caller holds m_statusMutex.
    void storeRecordStatus(DownloadStatus status);
    // status_changed for a status an operation stored, queued behind what the worker already
    // sent; dropped when another status was stored meanwhile.
    void publishLater(DownloadStatus status);
    void handleError(const WordedText &failure, const QString &reason = {});
    void emitProgress();
    void setPercentage(double percentage);

    StepResult configurationStep();
    StepResult prerequisitesStep();
    StepResult informationStep();
    // The information through a fetch of its own, before the download starts.
    StepResult fetchInformation(QVariantMap *info);
    // Starts the engine's download and reads it until the engine reports the information, so
    // that one engine run serves both; the engine keeps running for engineDownload().
    StepResult startDownloadForInformation(QVariantMap *info);
    // Reports a failed information fetch in the one wording of fetch failures.
    void failFetch(const VideoInfoFetch &fetch);
    // The video of an information object (the first entry of a playlist); false after an error.
    bool takeVideo(const QJsonObject &object, QVariantMap *info);
    bool existingOutputCheck();
    StepResult engineDownload();
    // One engine run with these arguments, followed to its end. Without report_failure a failed
    // run is only logged, for the caller to try otherwise.
    StepResult runEngine(const QString &engine, const QStringList &arguments, bool report_failure);
    StepResult followEngine(StreamingProcess &process, bool report_failure);
    // The engine's saved answer in a private temporary file (m_savedInfoFile); empty when there
    // is none to hand over (none kept, not a single video's, or not writable).
    QString writeSavedInformation();
    // Reading and parsing of one engine line into the progress record.
    void handleEngineLine(const QString &line, double *highest);
    // Renames what the engine wrote under the temporary base to the title's base name, cut to
    // what the file system takes. A name that is taken (by a file another download of this run
    // produced, by a folder...) is never replaced: the files take the first free "Title (N)"
    // instead. False with *error when a file could not be renamed.
    bool settleTemporaryNames(WordedText *error);
    // The final name of a file the engine named under the temporary base ("Title (N)" as settled).
    QString finalNameOf(const QString &path) const;
    // name (the base name and its extension, e.g. ".mp4") fitted to the output folder's limit.
    QString outputName(const QString &base, const QString &tail) const;
    void removeTemporaryFiles() const;
    // Stops a running engine and waits for it to go.
    void stopEngine(StreamingProcess &process);
    StepResult finalFileStep();
    void complete();
    void cleanup();

    // Pause handling for one line; false when the loop must stop (cancelled).
    bool handlePause();
    void suspendTree();
    void resumeTree();
    void terminateEngine();

    QString baseName() const;
    QString findExistingOutput() const;
    QVariantMap resultMap() const;

    // Guards changes of m_status and m_pipelineStatus together with their emission, so that
    // statuses reach receivers in the order they were stored. Recursive: a receiver connected
    // directly may call pause(), resume() or cancel() from inside status_changed.
    QRecursiveMutex m_statusMutex;
    std::atomic_int m_status{int(DownloadStatus::WAITING)};
    DownloadStatus m_pipelineStatus{DownloadStatus::WAITING}; // what the pipeline does
    std::atomic_bool m_cancelled{false};
    std::atomic_bool m_paused{false};
    // The paused worker thread sleeps here. Standard types rather than QMutex and QWaitCondition:
    // Qt's wait releases its mutex inside Qt's library, out of ThreadSanitizer's sight, so every
    // resume while the worker waits would be reported as a double lock.
    std::mutex m_pauseMutex;
    std::condition_variable m_pauseCondition;

    // Guards the engine's process tree (pid, suspended flag) for both threads.
    mutable QMutex m_processMutex;
    std::unique_ptr<ProcessTree> m_engine;

    // Written before start(), read by both threads.
    QVariantMap m_cachedInfo;
    QByteArray m_compressedEngineJson; // the engine's answer (VideoInfo::compressed_engine_json)
    ConnectionSettings m_connection;   // read when the download starts

    // Worker-thread state, readable by the owner once the matching signal arrived.
    mutable QMutex m_stateMutex;
    DownloadProgress m_progress;
    QVariantMap m_videoInfo;
    QString m_videoTitle;
    QString m_downloadedFile;
    QString m_finalFile;
    QString m_engineError;
    QString m_errorInEnglish;
    bool m_postprocessingCompleted{false};
    bool m_skippedExisting{false};
    std::optional<qint64> m_lastEmitMs;

    // Worker thread only: the engine started for the information, which the download goes on
    // reading; the file the engine writes the information into; and the base name the
    // engine writes under until the title is known (empty when it writes under the title).
    std::unique_ptr<StreamingProcess> m_startedEngine;
    std::unique_ptr<QTemporaryFile> m_infoFile;
    std::unique_ptr<QTemporaryFile> m_savedInfoFile; // what --load-info-json reads
    QString m_carriedLine; // read while waiting for the information, for the download
    // The subtitle files the engine announced, and whether its transfer now in progress is one
    // of them: their lines are neither the file's progress nor its destination.
    QStringList m_subtitleFiles;
    bool m_subtitleTransfer{false};
    QString m_temporaryBase;
    int m_nameNumber{1};                    // the settled names' " (N)", 1 for none
    QHash<QString, QString> m_settledNames; // temporary path -> final path
};
