/*
 * Runs one download on its own thread by driving the yt-dlp engine as a child process and turning
 * its output lines into progress, file paths and signals. run() takes the steps in order:
 * configuration, prerequisites, video information, a look for an existing file, the download, the
 * final file; a step runs only after the one before gave Ok and no cancel came. The owner's thread
 * calls pause(), resume() and cancel(), which set flags the worker's loops test between reads.
 * Where m_statusMutex and m_stateMutex are both needed, m_statusMutex is taken first; keep that
 * order.
 */
#include "core/downloader/download_worker.h"

#include "core/download_choices.h"
#include "core/downloader/engine_errors.h"
#include "core/downloader/process_tree.h"
#include "core/logging.h"
#include "core/path_manager.h"
#include "core/process_runner.h"
#include "core/utils/ffmpeg_utils.h"
#include "core/utils/file_utils.h"
#include "core/utils/system_utils.h"
#include "core/utils/video_info.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <algorithm>
#include <chrono>
#include <exception>
#include <mutex>
#include <utility>

namespace {

constexpr qint64 kRequiredFreeBytes = 104857600; // 100 MiB
// The longest a read or wait blocks before the loops look at the cancel and pause flags again, so
// it bounds how late they react.
constexpr int kReadWaitMs = 250;
// The least time between two progress signals caused by percentage lines of one worker.
constexpr qint64 kProgressIntervalMs = 250;
// Partial files changed within this time are left alone by cleanup(), as something may still be
// writing them.
constexpr qint64 kStaleSeconds = 3600;
// How long an engine asked to stop may take before it is killed.
constexpr int kEngineStopWaitMs = 3000;

// The translation context. The QT_TRANSLATE_NOOP calls below repeat it as a literal because the
// extraction tool reads source text, so both have to change together or the lookup misses the
// translations.
constexpr char kContext[] = "DownloadWorker";

// A failure's text, source marked for translation in kContext, with its arguments (texts, or a
// failure of its own), in both wordings: the user is told it in theirs, the history and the log
// keep it in English.
template<typename... Args>
WordedText failureText(const char *source, const Args &...args)
{
    return worded_text(kContext, source, args...);
}

// One of the offered formats in upper case; anything else ("Best", "Audio") downloads as MP4.
QString normalizedFormat(const DownloadConfiguration &config)
{
    static const QStringList offered = download_choices::offered_formats();
    const QString format = config.format_option.toUpper().trimmed();
    return offered.contains(format) ? format : QStringLiteral("MP4");
}

// The mp3 flag wins over the format: MP4 with convert_to_mp3 set is an audio download. Both the
// engine's arguments and the status shown while it runs depend on this answer.
bool isAudioDownload(const DownloadConfiguration &config)
{
    return config.convert_to_mp3 ||
           download_choices::is_offered_audio_format(normalizedFormat(config));
}

// The files the downloads of this run have produced, each with the item that produced it: a
// later item never takes another item's file for its own, nor replaces it.
class ProducedFiles final
{
public:
    // One registry for the whole process, built on first use and shared by all workers, hence the
    // mutex around each access.
    static ProducedFiles &instance()
    {
        static ProducedFiles files;
        return files;
    }
    // Paths are cleaned here and in the lookup, so "/d//a.mp4" and "/d/a.mp4" are one key. Adding
    // a path again replaces its owner.
    void add(const QString &path, const QString &item)
    {
        std::lock_guard lock(m_mutex);
        m_owners.insert(QDir::cleanPath(path), item);
    }
    // False for a path nobody registered and for the item's own path, so a file from before this
    // run can still be taken, and a repeated item finds its own result.
    bool producedByAnother(const QString &path, const QString &item) const
    {
        std::lock_guard lock(m_mutex);
        const auto it = m_owners.constFind(QDir::cleanPath(path));
        return it != m_owners.cend() && it.value() != item;
    }

private:
    mutable std::mutex m_mutex;
    // Cleaned path to the id of the item that produced it.
    QHash<QString, QString> m_owners;
};

// The output folder inside the engine's output template, where "%" starts a field.
QString templateFolder(const QString &folder)
{
    // A folder "/d/100% live" becomes "/d/100%% live", which the engine reads back as a single
    // percent sign.
    QString escaped = folder;
    escaped.replace(u'%', QStringLiteral("%%"));
    return escaped;
}

// Seconds, held to 5..120 for the engine's socket timeout and the time limits derived from it: 0
// gives 5, 300 gives 120.
int clampedTimeout(const DownloadConfiguration &config)
{
    return std::clamp(config.timeout, 5, 120);
}
// At least one retry and at most ten, whatever the configuration holds: 0 gives 1, 50 gives 10.
int clampedRetries(const DownloadConfiguration &config)
{
    return std::clamp(config.retry_attempts, 1, 10);
}

// Monotonic milliseconds shared by every worker.
qint64 monotonicMs()
{
    // Started by the first call from any worker, so a value means nothing alone; only differences
    // between two of them do. Changes of the system clock do not affect it.
    static QElapsedTimer clock = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return clock.elapsed();
}

// The engine reports each failure on a line of its own beginning with "ERROR:"; the last few,
// for the log and the user's details.
constexpr qsizetype kKeptErrorLines = 10;

// Collects the lines worth showing after a failure: besides "ERROR:" lines also exception lines
// and cookie warnings. Other lines are dropped.
void keepErrorLine(QStringList *lines, const QString &line)
{
    if (!line.startsWith(QLatin1String("ERROR:")) && !is_engine_exception_line(line) &&
        !is_cookie_warning_line(line))
        return;
    // At the limit the oldest line goes first, so an eleventh error pushes out the first and the
    // latest ones remain.
    if (lines->size() == kKeptErrorLines)
        lines->removeFirst();
    *lines << line;
}

} // namespace

// Reads what one output line tells, without keeping state between lines. Each fact is looked for
// independently, so a line may fill several fields or none: "[download]  42.5% of 10.00MiB at
// 2.00MiB/s ETA 00:05" gives percentage 42.5, speed 2097152 and 5 seconds left. handleEngineLine()
// decides what the facts mean for the download.
EngineLine parse_engine_line(const QString &line)
{
    // The patterns are static so that they are built once rather than for each line of a long
    // download.
    static const QRegularExpression speedPattern(
            QStringLiteral("at\\s+([\\d.]+)\\s*(KiB|MiB|GiB|B)/s"));
    static const QRegularExpression etaPattern(QStringLiteral("ETA\\s+(\\d+):(\\d+)"));
    static const QRegularExpression percentPattern(QStringLiteral("(\\d+(?:\\.\\d+)?)%"));
    static const QString mergerPrefix = QStringLiteral("[Merger] Merging formats into \"");
    static const QString alreadyText = QStringLiteral("has already been downloaded");
    static const QString subtitlePrefix = QStringLiteral("[info] Writing video subtitles to: ");

    EngineLine parsed;
    // A plain text search comes before each pattern, which spares the regular expression on lines
    // that cannot match.
    if (line.contains(QLatin1String("/s"))) {
        const QRegularExpressionMatch match = speedPattern.match(line);
        if (match.hasMatch()) {
            bool ok = false;
            const double number = match.captured(1).toDouble(&ok);
            // The pattern accepts any run of digits and points; "1.2.3" matches but is no number,
            // and the speed then stays unset.
            if (ok) {
                const QStringView unit = match.capturedView(2);
                // Plain "B" keeps the factor 1. "1.50KiB/s" gives 1536 bytes per second.
                double factor = 1;
                if (unit == u"KiB")
                    factor = 1024.0;
                else if (unit == u"MiB")
                    factor = 1048576.0;
                else if (unit == u"GiB")
                    factor = 1073741824.0;
                parsed.speed_bytes_per_sec = number * factor;
            }
        }
    }
    if (line.contains(QLatin1String("ETA"))) {
        const QRegularExpressionMatch match = etaPattern.match(line);
        // Without digits after "ETA" nothing matches and the field stays unset, so the caller
        // keeps the last known time. "ETA 01:30" gives 90.
        if (match.hasMatch()) {
            bool okMinutes = false;
            bool okSeconds = false;
            const double minutes = match.captured(1).toDouble(&okMinutes);
            const double seconds = match.captured(2).toDouble(&okSeconds);
            if (okMinutes && okSeconds)
                parsed.eta_seconds = minutes * 60 + seconds;
        }
    }
    if (line.contains(u'%')) {
        const QRegularExpressionMatch match = percentPattern.match(line);
        if (match.hasMatch()) {
            bool ok = false;
            const double percent = match.captured(1).toDouble(&ok);
            if (ok)
                parsed.percentage = percent;
        }
    }
    const qsizetype destination = line.indexOf(QLatin1String("Destination:"));
    // 12 is the length of "Destination:". The text is searched anywhere in the line because
    // different engine stages put their own tag in front of it.
    if (destination >= 0)
        parsed.destination = line.mid(destination + 12).trimmed();
    const qsizetype merger = line.indexOf(mergerPrefix);
    if (merger >= 0) {
        QString path = line.mid(merger + mergerPrefix.size()).trimmed();
        // The prefix already took the opening quote; the closing one is removed here, or the path
        // would name no file.
        if (path.endsWith(u'"'))
            path.chop(1);
        parsed.merged_into = path;
    }
    // Must match the text of the later "Destination:" line exactly, since handleEngineLine()
    // compares the two paths to recognise a subtitle transfer.
    if (line.startsWith(subtitlePrefix))
        parsed.subtitle_file = line.mid(subtitlePrefix.size()).trimmed();
    const qsizetype already = line.indexOf(alreadyText);
    if (already >= 0) {
        parsed.has_already_been_downloaded = true;
        static const QString downloadTag = QStringLiteral("[download] ");
        const qsizetype tag = line.indexOf(downloadTag);
        // The path stands between the tag and the phrase: "[download] a.mp4 has already been
        // downloaded" gives "a.mp4". Without the tag in front only the flag is set.
        if (tag >= 0 && tag < already)
            parsed.already_downloaded =
                    line.mid(tag + downloadTag.size(), already - tag - downloadTag.size())
                            .trimmed();
    }
    return parsed;
}

// Builds the whole command line after the program's name. The URL is the last element, and callers
// rely on it: startDownloadForInformation() inserts options just before it and engineDownload()
// removes it to load saved information instead.
QStringList build_download_arguments(const DownloadConfiguration &config,
                                     const QString &ffmpeg_folder, const QString &output_template,
                                     const ConnectionSettings &connection)
{
    const QString format = normalizedFormat(config);
    const QString quality = config.quality_option.toLower().trimmed();
    const QString timeout = QString::number(clampedTimeout(config));
    const QString retries = QString::number(clampedRetries(config));

    // --newline puts each progress update on a line of its own; without it the updates would
    // overwrite one line and read_line() could not deliver them one by one. The retry count serves
    // for whole requests and for fragments alike.
    QStringList args{QStringLiteral("--newline"),
                     QStringLiteral("--no-playlist"),
                     QStringLiteral("--socket-timeout"),
                     timeout,
                     QStringLiteral("--retries"),
                     retries,
                     QStringLiteral("--fragment-retries"),
                     retries,
                     QStringLiteral("--ffmpeg-location"),
                     ffmpeg_folder,
                     QStringLiteral("-o"),
                     output_template};

    if (isAudioDownload(config)) {
        // The flag overrides the chosen format here too, so MP4 with convert_to_mp3 asks for
        // "mp3".
        const QString audioFormat =
                config.convert_to_mp3 ? QStringLiteral("mp3") : format.toLower();
        // A quality that names a bitrate is used, otherwise audio_quality. "320kbps" loses its
        // unit and is passed as "320K"; a value with nothing left after the units are removed
        // becomes "192K".
        QString bitrate = config.quality_option.contains(QLatin1String("kbps"))
                                  ? config.quality_option
                                  : config.audio_quality;
        bitrate.remove(QStringLiteral("kbps"));
        bitrate.remove(u'K');
        bitrate.remove(u'k');
        bitrate = bitrate.trimmed();
        if (bitrate.isEmpty())
            bitrate = QStringLiteral("192");
        args << QStringLiteral("-x") << QStringLiteral("--audio-format") << audioFormat
             << QStringLiteral("--audio-quality") << bitrate + u'K';
    } else {
        args << QStringLiteral("--merge-output-format") << format.toLower();
        // The height limit when the quality names none, as with "best".
        QString height = QStringLiteral("1080");
        // The first offered height contained in the quality text is taken, so "720p" gives 720.
        // The order of the list decides if more than one would fit.
        for (const QString &cap : download_choices::video_heights()) {
            if (quality.contains(cap)) {
                height = cap;
                break;
            }
        }
        // In the engine's selector "/" separates choices tried from left to right and "+" joins a
        // video and an audio stream. The later choices are looser, so a video lacking the
        // preferred streams can still download. MP4 first asks for avc1 video with m4a audio, WEBM
        // for webm streams, MKV for any codec.
        QString selector;
        if (format == u"WEBM")
            selector = QStringLiteral("bestvideo[height<={H}][ext=webm]+bestaudio[ext=webm]/"
                                      "best[height<={H}][ext=webm]/best[height<={H}]");
        else if (format == u"MKV")
            selector = QStringLiteral("bestvideo[height<={H}]+bestaudio/best[height<={H}]");
        else
            selector = QStringLiteral(
                    "bestvideo[height<={H}][ext=mp4][vcodec^=avc1]+bestaudio[ext=m4a]/"
                    "best[height<={H}][ext=mp4][vcodec^=avc1]/best[height<={H}]");
        // Replaces each occurrence, so all the alternatives keep the same limit: with 720 they
        // read "height<=720".
        selector.replace(QStringLiteral("{H}"), height);
        args << QStringLiteral("-f") << selector;
    }
    // The user's own arguments come after the built ones and before the URL. own_arguments() gives
    // nothing when they have a problem.
    args << download_option_arguments(config.options, isAudioDownload(config), format)
         << connection_arguments(connection) << own_arguments(connection);
    // Trimmed: the check that passed it saw it trimmed, and so it can never read as an option.
    args << config.video_url.trimmed();
    return args;
}

// Derives a repeatable file name stem from the URL, the format, both qualities and the mp3 flag.
// Changing any of these, their order or the hash makes a retry miss the partial files an earlier
// run left.
QString download_temporary_base(const DownloadConfiguration &config)
{
    // The line breaks keep neighbouring fields apart: without them "a" followed by "bc" would give
    // the same key as "ab" followed by "c".
    const QByteArray key = (config.video_url.trimmed() + u'\n' + config.format_option + u'\n' +
                            config.quality_option + u'\n' + config.audio_quality + u'\n' +
                            (config.convert_to_mp3 ? u'1' : u'0'))
                                   .toUtf8();
    // The leading dot hides the files on Unix. With the first 16 hexadecimal digits the stem is 25
    // characters long and holds no character that is special in the engine's templates or in file
    // patterns.
    return QStringLiteral(".tolbrin-") +
           QString::fromLatin1(
                   QCryptographicHash::hash(key, QCryptographicHash::Sha1).toHex().left(16));
}

// The extensions findExistingOutput() looks for, in order of preference, given without the dot.
QStringList expected_extensions(const DownloadConfiguration &config)
{
    if (config.convert_to_mp3)
        return {QStringLiteral("mp3")};
    // The format is read as it stands, not through normalizedFormat(), which would turn "Best"
    // into MP4 and hide the case at the end.
    const QString format = config.format_option.toUpper().trimmed();
    if (format == u"MP3" || format == u"AUDIO" || format == u"AUDIO ONLY")
        return {QStringLiteral("mp3")};
    // Every other offered format makes one file of its own extension.
    static const QStringList single = download_choices::offered_formats();
    if (single.contains(format))
        return {format.toLower()};
    // For an open choice such as "Best" several results are possible. findExistingOutput() tries
    // exact names in this order, so an mp4 is preferred to a webm.
    return {QStringLiteral("mp4"), QStringLiteral("webm"), QStringLiteral("mkv"),
            QStringLiteral("m4a"), QStringLiteral("mp3"),  QStringLiteral("opus")};
}

DownloadWorker::DownloadWorker(const DownloadConfiguration &config_, const QString &video_id_,
                               QObject *parent)
    : QThread(parent)
    , config(config_)
    , video_id(video_id_)
    , m_progress(video_id_)
{
    // Lets the progress record travel through queued signals, as it is emitted on the worker's
    // thread and received on others.
    qRegisterMetaType<DownloadProgress>("DownloadProgress");
}

// Call before the thread starts, because run() reads both members without a lock.
void DownloadWorker::set_cached_video_info(const QVariantMap &info)
{
    m_cachedInfo = info;
    // The compressed engine answer is taken out of the map, so it is not handed on with
    // video_info() or video_info_fetched. writeSavedInformation() unpacks it if the download gets
    // that far.
    m_compressedEngineJson = m_cachedInfo.take(VideoInfo::engine_json_key).toByteArray();
}

// Asks a leftover engine to stop but does not wait for run(). The owner has to see the thread
// finished first, since Qt aborts the program when a running QThread is destroyed.
DownloadWorker::~DownloadWorker()
{
    QMutexLocker lock(&m_processMutex);
    if (m_engine && !m_engine->exited()) {
        qCWarning(lcDownloader) << "Download worker destroyed while its engine runs; stopping it";
        m_engine->terminate();
    }
}

// Returns a copy made under the lock, so another thread can ask while the worker changes the
// record. The getters below work the same way.
DownloadProgress DownloadWorker::progress() const
{
    QMutexLocker lock(&m_stateMutex);
    return m_progress;
}

QVariantMap DownloadWorker::video_info() const
{
    QMutexLocker lock(&m_stateMutex);
    return m_videoInfo;
}

QString DownloadWorker::video_title() const
{
    QMutexLocker lock(&m_stateMutex);
    return m_videoTitle;
}

QString DownloadWorker::downloaded_file_path() const
{
    QMutexLocker lock(&m_stateMutex);
    return m_downloadedFile;
}

// Empty until the engine reports a merge, an existing file is found, or the last steps settle the
// path; downloaded_file_path() may be known long before.
QString DownloadWorker::final_file_path() const
{
    QMutexLocker lock(&m_stateMutex);
    return m_finalFile;
}

// The kept error lines of a run that ended with a nonzero code and whose failure was reported. A
// failed attempt with saved information does not appear here.
QString DownloadWorker::engine_error_output() const
{
    QMutexLocker lock(&m_stateMutex);
    return m_engineError;
}

QString DownloadWorker::error_in_english() const
{
    QMutexLocker lock(&m_stateMutex);
    return m_errorInEnglish;
}

// 0 while no engine is held, before the start as well as after followEngine() or stopEngine() has
// let go of it.
qint64 DownloadWorker::engine_pid() const
{
    QMutexLocker lock(&m_processMutex);
    return m_engine ? m_engine->pid() : 0;
}

// The pipeline's way to change status. It records, stores and emits under one lock, so pause(),
// resume() or cancel() cannot slip in between.
void DownloadWorker::setStatus(DownloadStatus status)
{
    QMutexLocker lock(&m_statusMutex);
    // Stored before the checks below, so that resume() finds CONVERTING even when the change came
    // during a pause.
    m_pipelineStatus = status;
    const auto current = DownloadStatus(m_status.load());
    // A cancel is final: the pipeline never writes over it. While paused, the pipeline's own
    // moves between downloading and converting are remembered for resume() but not shown.
    if (current == DownloadStatus::CANCELLED && status != DownloadStatus::CANCELLED)
        return;
    // A pause hides only DOWNLOADING and CONVERTING. COMPLETED and ERROR still go through, as
    // can_pause() is false for them.
    if (current == DownloadStatus::PAUSED && can_pause(status))
        return;
    m_status.store(to_code(status));
    storeRecordStatus(status);
    // Emitted under the lock, so a status an operation stores afterwards is published after
    // this one (see publishLater()).
    emit status_changed(video_id, to_code(status));
}

// Keeps the status inside the progress record in step with m_status. Callers hold m_statusMutex,
// which is why only the state lock is taken here.
void DownloadWorker::storeRecordStatus(DownloadStatus status)
{
    {
        QMutexLocker lock(&m_stateMutex);
        m_progress.status = status;
        m_progress.update_formatted_fields();
    }
    qCDebug(lcDownloader).noquote() << video_id << "status" << download_status_name(status);
}

void DownloadWorker::publishLater(DownloadStatus status)
{
    // pause(), resume() and cancel() run on the owner's thread while statuses the worker thread
    // emitted just before may still wait in that thread's event queue. Emitting directly would
    // let a receiver on the owner's thread see the operation's status before them and end on a
    // stale one. Posting to this object's thread puts the signal behind everything already
    // queued there. When it is delivered, a status stored since then has been sent by whoever
    // stored it, so this one is sent only while it is still current: no receiver, on any
    // thread, ever ends on a superseded status.
    QMetaObject::invokeMethod(
            this,
            [this, status] {
                // The lock is held over the check and the signal together, so no newer status can
                // be stored and sent between them.
                QMutexLocker lock(&m_statusMutex);
                if (m_status.load() == to_code(status))
                    emit status_changed(video_id, to_code(status));
            },
            Qt::QueuedConnection);
}

// The way the steps report a failure: log in English, status ERROR, texts stored, then
// error_occurred. The reason goes to the log only. The status goes out before the texts are
// stored, so a receiver takes the message from error_occurred.
void DownloadWorker::handleError(const WordedText &failure, const QString &reason)
{
    if (reason.isEmpty())
        qCCritical(lcDownloader).noquote()
                << "Error in download" << video_id + u':' << failure.english;
    else
        qCCritical(lcDownloader).noquote() << "Error in download" << video_id + u':'
                                           << failure.english << u'(' + reason + u')';
    if (m_cancelled.load())
        return; // a cancel never produces an error
    setStatus(DownloadStatus::ERROR);
    {
        QMutexLocker lock(&m_stateMutex);
        m_progress.error_message = failure.shown;
        m_errorInEnglish = failure.english;
    }
    emit error_occurred(video_id, failure.shown);
}

// The copy is made under the lock and emitted after its release, so a directly connected receiver
// can call progress() without waiting on a lock this thread holds.
void DownloadWorker::emitProgress()
{
    DownloadProgress copy;
    {
        QMutexLocker lock(&m_stateMutex);
        m_progress.update_formatted_fields();
        copy = m_progress;
    }
    emit progress_updated(copy);
}

// Changes the record without telling anyone; callers follow it with emitProgress().
void DownloadWorker::setPercentage(double percentage)
{
    QMutexLocker lock(&m_stateMutex);
    m_progress.progress_percentage = percentage;
    m_progress.update_formatted_fields();
}

// Marks the pause and returns at once. The engine is suspended by the worker's thread in
// handlePause(), at its next line or read timeout. In any status but DOWNLOADING or CONVERTING the
// call does nothing.
void DownloadWorker::pause()
{
    {
        QMutexLocker lock(&m_statusMutex);
        if (!can_pause(DownloadStatus(m_status.load())))
            return;
        // Status and flag change under the same lock, so a resume() from another thread sees both
        // or neither.
        m_status.store(to_code(DownloadStatus::PAUSED));
        m_paused.store(true);
        storeRecordStatus(DownloadStatus::PAUSED);
    }
    publishLater(DownloadStatus::PAUSED);
    qCInfo(lcDownloader).noquote() << "⏸️ Paused download" << video_id;
}

// Does nothing unless paused. It clears the flag and wakes handlePause(), which continues the
// engine's processes on the worker's thread.
void DownloadWorker::resume()
{
    DownloadStatus status;
    {
        QMutexLocker lock(&m_statusMutex);
        if (!can_resume(DownloadStatus(m_status.load())))
            return;
        // Back to what the pipeline is doing: converting stays converting.
        status = can_pause(m_pipelineStatus) ? m_pipelineStatus : DownloadStatus::DOWNLOADING;
        m_status.store(to_code(status));
        m_paused.store(false);
        storeRecordStatus(status);
    }
    publishLater(status);
    // Taking the waiter's mutex after the flag changed closes a gap: the worker has either not
    // tested the flag yet and will see the new value, or is already waiting and gets the notice.
    const std::lock_guard lock(m_pauseMutex);
    m_pauseCondition.notify_all();
}

// Works in any status and may be called repeatedly. It asks the engine to stop and returns without
// waiting; the worker's loops see the flag, wait for the engine to end and clean up.
void DownloadWorker::cancel()
{
    {
        QMutexLocker lock(&m_statusMutex);
        // Set before the engine is touched, so when its exit code arrives the worker already knows
        // the failure comes from a cancel and does not report it.
        m_cancelled.store(true);
        if (m_status.load() != to_code(DownloadStatus::CANCELLED)) {
            m_status.store(to_code(DownloadStatus::CANCELLED));
            storeRecordStatus(DownloadStatus::CANCELLED);
        }
    }
    publishLater(DownloadStatus::CANCELLED);
    {
        QMutexLocker lock(&m_processMutex);
        if (m_engine) {
            // Continued before it is asked to end: a stopped process acts on a terminate signal
            // only once it runs again.
            m_engine->resume();
            if (!m_engine->exited())
                m_engine->terminate();
        }
    }
    // Several loops test the interruption beside the cancel flag, so either one ends them.
    requestInterruption();
    const std::lock_guard lock(m_pauseMutex);
    m_pauseCondition.notify_all();
    qCInfo(lcDownloader).noquote() << "🛑 Cancelled download" << video_id;
}

// Does nothing without an engine or when it is already suspended, so handlePause() can call it for
// each line that arrives.
void DownloadWorker::suspendTree()
{
    QMutexLocker lock(&m_processMutex);
    if (m_engine && !m_engine->suspended()) {
        m_engine->suspend();
        qCDebug(lcDownloader) << "Suspended engine tree of" << video_id << m_engine->pid();
    }
}

void DownloadWorker::resumeTree()
{
    QMutexLocker lock(&m_processMutex);
    if (m_engine && m_engine->suspended()) {
        m_engine->resume();
        qCDebug(lcDownloader) << "Resumed engine tree of" << video_id << m_engine->pid();
    }
}

// Asks the engine to end without waiting for it. Callers wait on the process themselves and kill
// what remains.
void DownloadWorker::terminateEngine()
{
    QMutexLocker lock(&m_processMutex);
    if (m_engine && !m_engine->exited())
        m_engine->terminate();
}

// Holds the worker's thread while a pause lasts. False means the download must stop and the engine
// has been asked to end; true means reading may go on.
bool DownloadWorker::handlePause()
{
    if (m_paused.load())
        suspendTree();
    {
        // The wait also wakes every 250 ms on its own, because requestInterruption() called from
        // elsewhere notifies nobody.
        std::unique_lock lock(m_pauseMutex);
        while (m_paused.load() && !m_cancelled.load() && !isInterruptionRequested())
            m_pauseCondition.wait_for(lock, std::chrono::milliseconds(kReadWaitMs));
    }
    if (m_cancelled.load() || isInterruptionRequested()) {
        // The order matters as in cancel(): a suspended engine would not act on the request to
        // end.
        resumeTree();
        terminateEngine();
        return false;
    }
    // A new pause may have arrived since the loop ended. The tree then stays suspended and the
    // next call waits again.
    if (!m_paused.load())
        resumeTree();
    return true;
}

void DownloadWorker::run()
{
    try {
        // A cancel that came before the thread started is kept by setStatus(), and the test below
        // then leaves without doing any work.
        setStatus(DownloadStatus::WAITING);
        if (m_cancelled.load()) {
            cleanup();
            return;
        }
        StepResult result = configurationStep();
        // Each step has reported its own failure by the time it returns, so a result other than Ok
        // only skips the rest. Cancelled needs no report, as cancel() has published the status.
        if (result == StepResult::Ok && !m_cancelled.load())
            result = prerequisitesStep();
        if (result == StepResult::Ok && !m_cancelled.load())
            result = informationStep();
        if (result == StepResult::Ok && !m_cancelled.load()) {
            // Has to follow the information step, since the file name is made from the video's
            // title. On true the download has already been completed.
            if (existingOutputCheck()) {
                cleanup();
                return;
            }
            result = engineDownload();
        }
        if (result == StepResult::Ok && !m_cancelled.load())
            result = finalFileStep();
        if (result == StepResult::Ok && !m_cancelled.load())
            complete();
    } catch (const std::exception &error) {
        // An exception leaving run() would end the whole program, so it becomes an ordinary
        // download error here.
        handleError(failureText(QT_TRANSLATE_NOOP("DownloadWorker", "Critical download error: %1"),
                                QString::fromUtf8(error.what())));
    } catch (...) {
        handleError(failureText(
                QT_TRANSLATE_NOOP("DownloadWorker", "Critical download error: unknown failure")));
    }
    cleanup();
}

// Makes the checks that need neither the network nor the engine. The first problem found ends the
// download.
DownloadWorker::StepResult DownloadWorker::configurationStep()
{
    setStatus(DownloadStatus::FETCHING);
    const auto [valid, errors] = config.validate();
    if (!valid) {
        handleError(failureText(
                QT_TRANSLATE_NOOP("DownloadWorker", "Configuration validation failed: %1"),
                errors.join(QStringLiteral("; "))));
        return StepResult::Failed;
    }
    // The connection as the settings stand now, read on this thread from the store itself.
    m_connection = current_connection_settings();
    if (const QString problem = own_arguments_problem(m_connection.custom_arguments);
        !problem.isEmpty()) {
        // The problem is asked for a second time in English: the user sees the first text, the
        // history and the log keep the second. The two checks below do the same.
        handleError(
                {problem, own_arguments_problem(m_connection.custom_arguments, Wording::English)});
        return StepResult::Failed;
    }
    if (const QString problem = cookies_problem(config.options); !problem.isEmpty()) {
        handleError({problem, cookies_problem(config.options, Wording::English)});
        return StepResult::Failed;
    }
    if (const QString problem = connection_problem(m_connection); !problem.isEmpty()) {
        handleError({problem, connection_problem(m_connection, Wording::English)});
        return StepResult::Failed;
    }
    const QString folder = config.output_path;
    // mkpath() creates missing parent folders too, so only a path that cannot be made fails here.
    if (!QFileInfo(folder).isDir() && !QDir().mkpath(folder)) {
        handleError(failureText(QT_TRANSLATE_NOOP("DownloadWorker",
                                                  "Cannot create output directory: cannot "
                                                  "create '%1'"),
                                folder));
        return StepResult::Failed;
    }
    // A slash in the id would make the probe's name point into a subfolder that may not exist.
    QString safeId = video_id;
    safeId.replace(u'/', u'_');
    // Id, process id and time together keep two workers or two running programs from probing one
    // folder under the same name.
    const QString probe = QDir(folder).filePath(QStringLiteral(".write_test_%1_%2_%3")
                                                        .arg(safeId)
                                                        .arg(QCoreApplication::applicationPid())
                                                        .arg(QDateTime::currentMSecsSinceEpoch()));
    QFile file(probe);
    // Really writing the four bytes and flushing them shows a read-only mount or a full disk,
    // which permission bits alone would not.
    const bool written = file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                         file.write("test") == 4 && file.flush();
    file.close();
    // Removed before the result is judged, so a probe that was created but not fully written does
    // not stay in the user's folder.
    QFile::remove(probe);
    if (!written) {
        handleError(failureText(
                QT_TRANSLATE_NOOP("DownloadWorker", "Output directory '%1' is not writable"),
                folder));
        return StepResult::Failed;
    }
    return StepResult::Ok;
}

DownloadWorker::StepResult DownloadWorker::prerequisitesStep()
{
    // Only MP3 is checked this early. For other downloads engineDownload() reports a missing
    // ffmpeg when it looks for the program.
    if (config.format_option == u"MP3" || config.convert_to_mp3) {
        if (!FFmpegUtils::is_ffmpeg_installed()) {
            handleError(failureText(QT_TRANSLATE_NOOP(
                    "DownloadWorker", "FFmpeg is required for MP3 conversion but not found")));
            return StepResult::Failed;
        }
    }
    const qint64 freeBytes = SystemUtils::get_disk_usage(config.output_path).second;
    // A figure of zero or less does not stop the download; only a positive amount below 100 MiB
    // does. With 52428800 bytes free the message says "50.0MB available, 100.0MB required".
    if (freeBytes > 0 && freeBytes < kRequiredFreeBytes) {
        handleError(failureText(
                QT_TRANSLATE_NOOP("DownloadWorker",
                                  "Insufficient disk space: %1MB available, %2MB required"),
                QString::number(double(freeBytes) / 1048576.0, 'f', 1),
                QString::number(double(kRequiredFreeBytes) / 1048576.0, 'f', 1)));
        return StepResult::Failed;
    }
    return StepResult::Ok;
}

// Gets the video's information from the cache, from a separate fetch, or from the download's own
// engine run. In the last case that engine is still running in m_startedEngine when the step
// returns Ok, and engineDownload() continues it.
DownloadWorker::StepResult DownloadWorker::informationStep()
{
    setStatus(DownloadStatus::FETCHING);
    QVariantMap info;
    if (!m_cachedInfo.isEmpty()) {
        info = m_cachedInfo;
    } else {
        // Without ffmpeg there is no download to start: the information comes from a fetch,
        // and the download reports the missing ffmpeg as it always does.
        const StepResult result = get_engine_exe_path(QStringLiteral("ffmpeg")).isEmpty()
                                          ? fetchInformation(&info)
                                          : startDownloadForInformation(&info);
        if (result != StepResult::Ok)
            return result;
    }

    QString title = info.value(QStringLiteral("title")).toString();
    // A title that is missing or only blanks would leave nothing to name the file after.
    if (title.trimmed().isEmpty())
        title = QStringLiteral("Unknown Video");
    {
        QMutexLocker lock(&m_stateMutex);
        m_videoInfo = info;
        // The title is kept in the form fit for a file name, while m_videoInfo keeps it as the
        // site gave it.
        m_videoTitle = FileUtils::sanitize_filename(title);
    }
    // Emitted after the lock is released, so a receiver can call video_info() or video_title() at
    // once.
    emit video_info_fetched(video_id, info);
    return StepResult::Ok;
}

void DownloadWorker::failFetch(const VideoInfoFetch &fetch)
{
    handleError({info_fetch_failure_text(fetch, InfoFetchReader::Download),
                 info_fetch_failure_text(fetch, InfoFetchReader::Download, Wording::English)});
}

// Reduces an answer to one video: the first entry of a playlist, or the answer itself when it has
// no "entries" list. On false the failure has already been reported and *info is unchanged.
bool DownloadWorker::takeVideo(const QJsonObject &answer, QVariantMap *info)
{
    QJsonObject object = answer;
    const QJsonValue entries = object.value(QStringLiteral("entries"));
    if (entries.isArray()) {
        const QJsonArray list = entries.toArray();
        if (list.isEmpty()) {
            // An empty playlist gets an error of its own, as there is no first entry to take.
            failFetch(VideoInfoFetch::failed(VideoInfoFetch::Outcome::EmptyPlaylist));
            return false;
        }
        if (!list.first().isObject()) {
            failFetch(VideoInfoFetch::failed(VideoInfoFetch::Outcome::FirstEntryNotAVideo));
            return false;
        }
        object = list.first().toObject();
    }
    *info = object.toVariantMap();
    return true;
}

DownloadWorker::StepResult DownloadWorker::fetchInformation(QVariantMap *info)
{
    VideoInfoFetchOptions options;
    options.timeout_seconds = clampedTimeout(config);
    options.retries = clampedRetries(config);
    // A cancel stops the fetch at once rather than after its whole time limit.
    options.cancel = &m_cancelled;
    // The same cookies and connection as the download uses, so a video that needs them does not
    // fail at the information step.
    options.extra_arguments = cookie_arguments(config.options) + connection_arguments(m_connection);
    const VideoInfoFetch fetch = fetch_video_info(config.video_url.trimmed(), options);
    // Left before the failure report, because a cancel is not an error.
    if (fetch.outcome == VideoInfoFetch::Outcome::Cancelled)
        return StepResult::Cancelled;
    if (!fetch.ok()) {
        failFetch(fetch);
        return StepResult::Failed;
    }
    return takeVideo(fetch.object, info) ? StepResult::Ok : StepResult::Failed;
}

// Starts the real download and reads the information from it, which saves a second extraction of
// the page. The loop reads output lines until the JSON is complete, then returns with the engine
// running. On failure or cancel after the start, the engine is stopped before returning.
DownloadWorker::StepResult DownloadWorker::startDownloadForInformation(QVariantMap *info)
{
    using Outcome = VideoInfoFetch::Outcome;
    QString locatorError;
    const QString engine = get_engine_exe_path(QStringLiteral("yt-dlp"), &locatorError);
    if (engine.isEmpty()) {
        failFetch(VideoInfoFetch::failed(Outcome::EngineMissing, locatorError));
        return StepResult::Failed;
    }
    const QString ffmpeg = get_engine_exe_path(QStringLiteral("ffmpeg"), &locatorError);
    if (ffmpeg.isEmpty()) {
        handleError(failureText(QT_TRANSLATE_NOOP("DownloadWorker", "Download execution error: %1"),
                                locatorError));
        return StepResult::Failed;
    }

    // The engine writes the information as one JSON line into this file once it has chosen
    // the formats, just before it downloads, and says so on its output.
    m_infoFile = std::make_unique<QTemporaryFile>(
            QDir(QDir::tempPath()).filePath(QStringLiteral("tolbrin-info-XXXXXX.json")));
    if (!m_infoFile->open()) {
        failFetch(VideoInfoFetch::failed(Outcome::NotStarted, m_infoFile->errorString()));
        return StepResult::Failed;
    }
    // Opening created the file under a unique name; it is closed so the engine can write it by
    // that name. The object has to stay alive, as destroying it deletes the file.
    m_infoFile->close();
    const QString infoPath = m_infoFile->fileName();

    // Until the title is known the engine writes under a name of this download's own (the same
    // for the same URL and choices, so a retry continues its partial files); the files are
    // renamed after the title once the engine is done.
    m_temporaryBase = download_temporary_base(config);
    QString outputTemplate = QDir(templateFolder(config.output_path))
                                     .filePath(m_temporaryBase + QStringLiteral(".%(ext)s"));
    QStringList arguments = build_download_arguments(config, QFileInfo(ffmpeg).absolutePath(),
                                                     outputTemplate, m_connection);
    // The engine reads the file name as a template too.
    QString infoTemplate = infoPath;
    infoTemplate.replace(u'%', QStringLiteral("%%"));
    // Before the URL, which stays last. Warnings stay out of the error text, as in a fetch.
    arguments.insert(arguments.size() - 1, QStringLiteral("--print-to-file"));
    // "%()j" stands for the whole information as JSON, and "video:" sets the moment it is written.
    // Each insert at size() - 1 lands after the previous one and before the URL, so option and
    // values stay in order.
    arguments.insert(arguments.size() - 1, QStringLiteral("video:%()j"));
    arguments.insert(arguments.size() - 1, infoTemplate);
    arguments.insert(arguments.size() - 1, QStringLiteral("--no-warnings"));
    arguments.insert(arguments.size() - 1, QStringLiteral("--no-color"));

    auto process = std::make_unique<StreamingProcess>();
    // Errors stay apart from the output, as in a fetch, for the same error text.
    process->keep_std_err(1048576);
    QString startError;
    // The false keeps stderr apart from the output; runEngine() passes true and gets both in one
    // stream.
    if (!process->start(engine, arguments, false, &startError)) {
        failFetch(VideoInfoFetch::failed(Outcome::NotStarted, startError));
        return StepResult::Failed;
    }
    {
        QMutexLocker lock(&m_processMutex);
        // From here on cancel() on the owner's thread can reach the engine. The lock covers the
        // handle, not the process object, which the worker's thread uses alone.
        m_engine = std::make_unique<ProcessTree>(process->pid());
    }
    // Held by the worker rather than by this method, so it survives the return and cleanup() can
    // stop it if the download never takes over.
    m_startedEngine = std::move(process);
    StreamingProcess &engineProcess = *m_startedEngine;
    qCInfo(lcDownloader).noquote() << "Engine download started for" << video_id << "pid"
                                   << engineProcess.pid() << "(information first)";

    // Limits only the wait for the information; followEngine() has no such limit. The same limit
    // in seconds is needed for the failure's text.
    const int limitMs = info_fetch_time_limit_ms(clampedTimeout(config));
    const int limitSeconds = info_fetch_time_limit(clampedTimeout(config));
    QElapsedTimer elapsed;
    elapsed.start();
    static const QString writingPrefix = QStringLiteral("[info] Writing '%()j' to: ");
    bool written = false;
    bool playlist = false;
    QStringList output;
    double highest = 0.0;
    std::optional<QByteArray> answer;

    // The answer once the engine closed the file: one line, ended by its line break.
    const auto readAnswer = [&](bool final) {
        QFile file(infoPath);
        if (!file.open(QIODevice::ReadOnly))
            return;
        QByteArray text = file.readAll();
        // Without the line break the engine is still writing, so no answer is taken yet. Once the
        // engine has ended, whatever is there counts as final.
        const qsizetype end = text.indexOf('\n');
        if (end >= 0)
            answer = text.left(end);
        else if (final)
            answer = text;
    };
    const auto fail = [&](Outcome outcome, const QString &detail = {}) {
        // Stops the engine before reporting, so no download goes on behind an error. The returned
        // value lets callers write "return fail(...)".
        stopEngine(engineProcess);
        failFetch(VideoInfoFetch::failed(outcome, detail, limitSeconds));
        return StepResult::Failed;
    };

    for (;;) {
        if (m_cancelled.load() || isInterruptionRequested()) {
            stopEngine(engineProcess);
            return StepResult::Cancelled;
        }
        if (elapsed.elapsed() >= limitMs)
            return fail(Outcome::TimedOut);
        QString line;
        // The wait is shortened near the end: with 100 ms left it lasts 100 ms, not 250.
        const int waitMs = int(std::min<qint64>(kReadWaitMs, limitMs - elapsed.elapsed()));
        const StreamingProcess::ReadResult read = engineProcess.read_line(&line, waitMs);
        // The engine's note can arrive before the file is complete, so each later line, timeout or
        // end of output tries the file again.
        if (written && !answer) {
            readAnswer(read == StreamingProcess::ReadResult::Finished);
            if (answer) {
                // Already past the information: engineDownload() handles this line.
                if (read == StreamingProcess::ReadResult::Line)
                    m_carriedLine = line;
                break;
            }
        }
        if (read == StreamingProcess::ReadResult::Finished)
            break;
        if (read == StreamingProcess::ReadResult::Timeout)
            continue;
        line = line.trimmed();
        if (line.isEmpty())
            continue;
        if (line.startsWith(writingPrefix)) {
            written = true;
            // Tried at once as well; if the line is already complete, nothing more has to be read.
            readAnswer(false);
        } else {
            if (line.startsWith(QLatin1String("[download] Downloading playlist")))
                playlist = true;
            // The first hundred lines are enough for the failure's detail and keep a talkative
            // engine from filling memory.
            if (output.size() < 100)
                output << line;
            // Subtitle files and progress can be announced before the information is complete, and
            // are recorded here as they are during the download.
            handleEngineLine(line, &highest);
        }
        if (answer)
            break;
    }

    if (!answer) {
        // The engine ended without the information: how it failed is the information error.
        while (!engineProcess.wait_for_finished(kReadWaitMs)) {
            if (m_cancelled.load() || isInterruptionRequested()) {
                stopEngine(engineProcess);
                return StepResult::Cancelled;
            }
        }
        // A cancelled engine usually exits with a nonzero code, which the next test would
        // otherwise report as a failure.
        if (m_cancelled.load())
            return StepResult::Cancelled;
        if (engineProcess.crashed() || engineProcess.exit_code() != 0)
            return fail(Outcome::EngineFailed,
                        engine_failure_detail(decode_process_output(engineProcess.std_err()),
                                              output.join(u'\n')));
        // The engine succeeded but wrote nothing. If it announced a playlist, that playlist had no
        // video to offer.
        return fail(playlist ? Outcome::EmptyPlaylist : Outcome::NoOutput);
    }

    const QByteArray json = answer->trimmed();
    if (json.isEmpty())
        return fail(Outcome::NoOutput);
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return fail(Outcome::InvalidJson, parseError.errorString());
    if (!document.isObject())
        return fail(Outcome::NotAnObject);
    QJsonObject object = document.object();
    // What the engine adds about this run rather than the video.
    for (const char *key :
         {"filename", "_filename", "urls", "autonumber", "video_autonumber", "formats_table",
          "thumbnails_table", "subtitles_table", "automatic_captions_table"})
        object.remove(QLatin1String(key));
    if (!takeVideo(object, info)) {
        // takeVideo() has already reported the failure, so only the engine is left to stop.
        stopEngine(engineProcess);
        return StepResult::Failed;
    }
    return StepResult::Ok;
}

// The file name without number and extension. It is computed before the download to look for an
// existing file and after it to rename the new one; both have to agree, or a finished file would
// not be found next time.
QString DownloadWorker::baseName() const
{
    if (config.options.file_name_preset.isEmpty())
        return FileUtils::sanitize_filename(config.name_prefix + video_title());
    // A preset or the user's template: one name, made safe like every name, so it never names
    // another folder.
    QVariantMap info;
    {
        // The information is copied out, so the name is made without holding the lock.
        QMutexLocker lock(&m_stateMutex);
        info = m_videoInfo;
    }
    return FileUtils::sanitize_filename(config.name_prefix +
                                        download_file_stem(config.options, info));
}

// Looks for a finished file of this download: first under the exact names in order of preference,
// then through the whole folder ignoring case, so "clip.MP4" is found for "Clip.mp4". An empty
// result means there is none.
QString DownloadWorker::findExistingOutput() const
{
    const QDir folder(config.output_path);
    if (config.output_path.isEmpty() || !QFileInfo(config.output_path).isDir())
        return {};
    const QString base = baseName();
    if (base.isEmpty())
        return {};
    QStringList names;
    for (const QString &extension : expected_extensions(config))
        names << outputName(base, u'.' + extension);
    // A file another download of this run produced is that download's, not this one's.
    const auto usable = [this](const QFileInfo &info) {
        // An empty file is no finished download, so it does not count.
        return info.isFile() && info.size() > 0 &&
               !ProducedFiles::instance().producedByAnother(info.filePath(), video_id);
    };
    for (const QString &name : std::as_const(names)) {
        const QFileInfo info(folder.filePath(name));
        if (usable(info))
            return info.filePath();
    }
    // Hidden and system entries are included, because a file left out here would be downloaded
    // again.
    const QFileInfoList entries = folder.entryInfoList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    for (const QFileInfo &entry : entries) {
        for (const QString &name : std::as_const(names)) {
            if (entry.fileName().compare(name, Qt::CaseInsensitive) == 0 && usable(entry))
                return entry.filePath();
        }
    }
    return {};
}

// True when a file was found and the download is completed with it. The engine then has nothing
// left to do, and run() only cleans up.
bool DownloadWorker::existingOutputCheck()
{
    const QString existing = findExistingOutput();
    if (existing.isEmpty())
        return false;
    qCInfo(lcDownloader).noquote() << "Output already present, skipping download:" << existing;
    if (m_startedEngine) {
        // The engine went on to download under its temporary name: nothing of it is wanted.
        stopEngine(*m_startedEngine);
        m_startedEngine.reset();
        removeTemporaryFiles();
    }
    {
        QMutexLocker lock(&m_stateMutex);
        // Both paths name the existing file, so the result is the same whichever a receiver reads.
        // The flag below reaches it as "skipped_existing_file".
        m_downloadedFile = existing;
        m_finalFile = existing;
        m_skippedExisting = true;
        m_progress.progress_percentage = 100.0;
    }
    emitProgress();
    complete();
    return true;
}

// Takes one of three ways: continue the engine that delivered the information, start one from
// saved information, or start one with the URL. The second falls back to the third when it fails
// quietly.
DownloadWorker::StepResult DownloadWorker::engineDownload()
{
    setStatus(DownloadStatus::DOWNLOADING);
    // Ownership moves out of the member, so cleanup() does not stop this engine a second time; the
    // process object lives until followEngine() has returned.
    if (std::unique_ptr<StreamingProcess> started = std::move(m_startedEngine)) {
        // Extraction happens inside the engine's own run, so an audio download shows CONVERTING
        // from the start rather than at a later step.
        if (isAudioDownload(config))
            setStatus(DownloadStatus::CONVERTING);
        return followEngine(*started, true);
    }
    QString locatorError;
    const QString engine = get_engine_exe_path(QStringLiteral("yt-dlp"), &locatorError);
    if (engine.isEmpty()) {
        handleError(failureText(QT_TRANSLATE_NOOP("DownloadWorker", "Download execution error: %1"),
                                locatorError));
        return StepResult::Failed;
    }
    const QString ffmpeg = get_engine_exe_path(QStringLiteral("ffmpeg"), &locatorError);
    if (ffmpeg.isEmpty()) {
        handleError(failureText(QT_TRANSLATE_NOOP("DownloadWorker", "Download execution error: %1"),
                                locatorError));
        return StepResult::Failed;
    }
    // Under this download's own name here too, so that a run with known information and one
    // without (a restart, a retry) continue each other's partial files.
    m_temporaryBase = download_temporary_base(config);
    const QString outputTemplate = QDir(templateFolder(config.output_path))
                                           .filePath(m_temporaryBase + QStringLiteral(".%(ext)s"));
    const QStringList arguments = build_download_arguments(config, QFileInfo(ffmpeg).absolutePath(),
                                                           outputTemplate, m_connection);
    if (isAudioDownload(config))
        setStatus(DownloadStatus::CONVERTING);
    // The last look before a process is started: a cancel during the preparation finds no engine
    // to stop.
    if (m_cancelled.load())
        return StepResult::Cancelled;

    // The engine's own answer from a preview or a validation: the engine reads it from a file
    // instead of extracting the page a second time. When that run fails (the saved addresses of
    // the streams have expired, or the engine refuses the file), the run with the URL follows,
    // once, and only its failure is reported.
    if (const QString saved = writeSavedInformation(); !saved.isEmpty()) {
        QStringList fromFile = arguments;
        // The information file takes the place of the URL, which is the last argument by the rule
        // of build_download_arguments().
        fromFile.removeLast(); // the URL
        fromFile << QStringLiteral("--load-info-json") << saved;
        // The false keeps a failure out of the user's sight, as the run with the URL may still
        // succeed.
        const StepResult result = runEngine(engine, fromFile, false);
        m_savedInfoFile.reset();
        // A download that failed after the engine's success (its files could not be named)
        // has said so: the engine has nothing to do again.
        if (result != StepResult::Failed || current_status() == DownloadStatus::ERROR)
            return result;
        qCInfo(lcDownloader).noquote() << "The saved information did not serve for" << video_id
                                       << "- the engine extracts the page again";
        // Paths from the failed run are forgotten. handleEngineLine() fills m_downloadedFile from
        // an "already downloaded" line only while it is empty, so an old path would stand in the
        // way.
        QMutexLocker lock(&m_stateMutex);
        m_downloadedFile.clear();
        m_finalFile.clear();
    }
    return runEngine(engine, arguments, true);
}

// Starts one engine and follows it to its end. With report_failure false a failed start or exit
// code goes to the log only, and the caller decides what comes next.
DownloadWorker::StepResult
DownloadWorker::runEngine(const QString &engine, const QStringList &arguments, bool report_failure)
{
    StreamingProcess process;
    QString startError;
    // The true joins stderr to the output, so error lines arrive through read_line() along with
    // the progress.
    if (!process.start(engine, arguments, true, &startError)) {
        if (report_failure)
            handleError(
                    failureText(QT_TRANSLATE_NOOP("DownloadWorker", "Download execution error: %1"),
                                startError));
        else
            qCWarning(lcDownloader).noquote() << "Engine did not start:" << startError;
        return StepResult::Failed;
    }
    {
        QMutexLocker lock(&m_processMutex);
        m_engine = std::make_unique<ProcessTree>(process.pid());
    }
    if (report_failure)
        qCInfo(lcDownloader).noquote()
                << "Engine download started for" << video_id << "pid" << process.pid();
    else
        qCInfo(lcDownloader).noquote() << "Engine download started for" << video_id << "pid"
                                       << process.pid() << "(saved information)";
    return followEngine(process, report_failure);
}

// Unpacks the saved engine answer into a temporary file and returns its path. An empty path means
// there is nothing usable, and engineDownload() goes on with the URL.
QString DownloadWorker::writeSavedInformation()
{
    if (m_compressedEngineJson.isEmpty())
        return {};
    // Damaged data gives an empty array, which then fails as JSON below and needs no check of its
    // own.
    const QByteArray answer = qUncompress(m_compressedEngineJson);
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(answer, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        return {};
    // A playlist's answer would have the engine download every entry: a single video only.
    const QJsonObject object = document.object();
    // An answer without "_type" counts as a video.
    if (object.contains(QLatin1String("entries")) ||
        object.value(QLatin1String("_type")).toString(QStringLiteral("video")) != u"video")
        return {};
    // Private to this user (QTemporaryFile makes it 0600) and removed with the object.
    auto file = std::make_unique<QTemporaryFile>(
            QDir(QDir::tempPath()).filePath(QStringLiteral("tolbrin-saved-info-XXXXXX.json")));
    // A short write, as on a full disk, is refused too: the engine would otherwise read half an
    // answer.
    if (!file->open() || file->write(answer) != answer.size() || !file->flush()) {
        qCWarning(lcDownloader).noquote()
                << "Cannot write the saved information:" << file->errorString();
        return {};
    }
    file->close();
    // Kept in a member because the file disappears with its object; engineDownload() drops it once
    // the run is over.
    m_savedInfoFile = std::move(file);
    return m_savedInfoFile->fileName();
}

// Reads the engine's output until it ends, a pause or a cancel included, then judges the exit code
// and renames the files. The process must already be started and its handle stored in m_engine.
DownloadWorker::StepResult DownloadWorker::followEngine(StreamingProcess &process,
                                                        bool report_failure)
{
    // Clears the handle however the step ends, continuing anything still suspended.
    struct HandleReset
    {
        DownloadWorker *worker;
        ~HandleReset()
        {
            // Once the handle is gone, engine_pid() gives 0 and cancel() cannot signal a process
            // that has ended.
            QMutexLocker lock(&worker->m_processMutex);
            worker->m_engine.reset();
        }
    } handleReset{this};

    // Belongs to one run, so a second attempt with the URL counts from zero again.
    double highest = 0.0;
    QStringList errorLines; // from the output, when the engine's stderr is merged into it
    // Taking the line empties the member, so the line that ended the information step is handled
    // exactly once.
    if (const QString carried = std::exchange(m_carriedLine, {}).trimmed(); !carried.isEmpty())
        handleEngineLine(carried, &highest);
    bool cancelled = false;
    for (;;) {
        if (m_cancelled.load() || isInterruptionRequested()) {
            resumeTree();
            terminateEngine();
            cancelled = true;
            break;
        }
        QString line;
        const StreamingProcess::ReadResult read = process.read_line(&line, kReadWaitMs);
        if (read == StreamingProcess::ReadResult::Finished)
            break;
        if (read == StreamingProcess::ReadResult::Timeout) {
            // A pause also takes hold while the engine is quiet.
            if (m_paused.load() && !handlePause()) {
                cancelled = true;
                break;
            }
            continue;
        }
        // Asked before the line is used: a line read during a pause waits here and counts only
        // after the resume, so the progress stands still meanwhile.
        if (!handlePause()) {
            cancelled = true;
            break;
        }
        line = line.trimmed();
        if (line.isEmpty())
            continue;
        keepErrorLine(&errorLines, line);
        handleEngineLine(line, &highest);
    }

    if (cancelled) {
        // Give the engine a moment to go, then make sure nothing of it stays behind.
        if (!process.wait_for_finished(kEngineStopWaitMs)) {
            QMutexLocker lock(&m_processMutex);
            if (m_engine)
                m_engine->kill();
        }
        return StepResult::Cancelled;
    }

    // The output can end a little before the process does, and the exit code is known only
    // afterwards. A cancel is still honoured in between.
    while (!process.wait_for_finished(kReadWaitMs)) {
        if (m_cancelled.load() || isInterruptionRequested()) {
            terminateEngine();
            process.wait_for_finished(kEngineStopWaitMs);
            return StepResult::Cancelled;
        }
    }
    if (m_cancelled.load())
        return StepResult::Cancelled;
    // A crash has no exit code of its own; -1 sends it the same way as any failure.
    const int code = process.crashed() ? -1 : process.exit_code();
    if (code != 0) {
        // An engine started for the information first kept its stderr apart.
        const QString stdErr = decode_process_output(process.std_err());
        for (const QStringView line : QStringView(stdErr).split(u'\n'))
            keepErrorLine(&errorLines, line.trimmed().toString());
        const QString engineError = errorLines.join(u'\n');
        // engineDownload() follows this with the URL run, so neither the status nor the stored
        // error changes.
        if (!report_failure) {
            qCInfo(lcDownloader).noquote()
                    << "Engine run ended with exit code" << code << engineError;
            return StepResult::Failed;
        }
        {
            QMutexLocker lock(&m_stateMutex);
            m_engineError = engineError;
        }
        handleError(failureText(QT_TRANSLATE_NOOP("DownloadWorker",
                                                  "yt-dlp download failed with exit code %1"),
                                QString::number(code)),
                    engineError);
        return StepResult::Failed;
    }
    // Reached only after the engine's success. After a failure the files keep their temporary
    // names, under which a retry finds and continues them.
    if (WordedText error; !settleTemporaryNames(&error)) {
        handleError(
                failureText(QT_TRANSLATE_NOOP("DownloadWorker", "Finalization error: %1"), error));
        return StepResult::Failed;
    }
    setPercentage(100.0);
    emitProgress();
    return StepResult::Ok;
}

// Applies one output line to the record. *highest is the largest percentage of the run so far:
// video and audio come as separate transfers that each count from zero, and the shown value must
// not fall back. After 80, a line saying 12 leaves it at 80.
void DownloadWorker::handleEngineLine(const QString &line, double *highest)
{
    const EngineLine parsed = parse_engine_line(line);
    // Remembered here so that a later "Destination:" line naming the same path is known as a
    // subtitle transfer.
    if (!parsed.subtitle_file.isEmpty())
        m_subtitleFiles << parsed.subtitle_file;
    // The engine fetches the subtitles before the file, each in a transfer of its own, which
    // the next line naming a file ends.
    if (!parsed.destination.isEmpty())
        m_subtitleTransfer = m_subtitleFiles.contains(parsed.destination);
    else if (!parsed.merged_into.isEmpty() || parsed.has_already_been_downloaded)
        m_subtitleTransfer = false;
    // A subtitle reaches 100 % within moments; counted, it would hold the progress at 100 before
    // the video has begun.
    if (m_subtitleTransfer)
        return;
    bool emitNow = false;
    {
        QMutexLocker lock(&m_stateMutex);
        if (parsed.speed_bytes_per_sec)
            m_progress.speed_bytes_per_sec = *parsed.speed_bytes_per_sec;
        if (parsed.eta_seconds)
            m_progress.eta_seconds = parsed.eta_seconds;
        if (parsed.percentage) {
            *highest = std::max(*highest, *parsed.percentage);
            // The record's status follows status changes only: a progress line during an audio
            // extraction or a pause does not make it "downloading".
            m_progress.progress_percentage = std::min(*highest, 100.0);
            const qint64 now = monotonicMs();
            // The first percentage is sent at once, later ones at least 250 ms apart. One that is
            // held back is still in the record, and the next signal carries it or a higher one.
            if (!m_lastEmitMs || now - *m_lastEmitMs >= kProgressIntervalMs) {
                m_lastEmitMs = now;
                emitNow = true;
            }
        }
        m_progress.update_formatted_fields();
        if (!parsed.destination.isEmpty())
            m_downloadedFile = parsed.destination;
        if (!parsed.merged_into.isEmpty())
            m_finalFile = parsed.merged_into;
        if (parsed.has_already_been_downloaded) {
            // A path from an earlier "Destination:" line is kept in preference to this one.
            if (m_downloadedFile.isEmpty())
                m_downloadedFile = parsed.already_downloaded;
            m_progress.progress_percentage = 100.0;
            *highest = 100.0;
            // Sent regardless of the interval, as no further line may follow to carry the 100.
            emitNow = true;
        }
    }
    if (emitNow)
        emitProgress();
}

// Ends an engine for good: continue, ask, wait up to 3 seconds, then kill and wait up to 3 seconds
// more. The handle is dropped last, since the kill still needs it.
void DownloadWorker::stopEngine(StreamingProcess &process)
{
    resumeTree();
    terminateEngine();
    if (!process.wait_for_finished(kEngineStopWaitMs)) {
        {
            QMutexLocker lock(&m_processMutex);
            if (m_engine)
                m_engine->kill();
        }
        process.wait_for_finished(kEngineStopWaitMs);
    }
    QMutexLocker lock(&m_processMutex);
    m_engine.reset();
}

// Only the base passes through fit_file_name(), with the folder's limit in bytes; the tail is
// appended whole, so number and extension survive a long title.
QString DownloadWorker::outputName(const QString &base, const QString &tail) const
{
    return fit_file_name(base, tail, file_name_max_bytes(config.output_path)) + tail;
}

// Maps a path the engine reported to its name after settling. Paths without the temporary name
// come back unchanged.
QString DownloadWorker::finalNameOf(const QString &path) const
{
    if (m_temporaryBase.isEmpty() || path.isEmpty())
        return path;
    // Files that were renamed are answered from the record of the renaming itself.
    if (const auto settled = m_settledNames.constFind(path); settled != m_settledNames.cend())
        return settled.value();
    const QFileInfo info(path);
    const QString prefix = m_temporaryBase + u'.';
    if (!info.fileName().startsWith(prefix) || info.exists())
        return path; // not the engine's temporary name, or a file that could not be renamed
    // What remains is a temporary file the engine has already removed, such as a separate stream
    // after merging. It gets the name it would have had: with title "Clip" and number 2, the
    // ending ".f137.mp4" gives "Clip (2).f137.mp4".
    const QString number = m_nameNumber > 1 ? QStringLiteral(" (%1)").arg(m_nameNumber) : QString();
    const QString name =
            outputName(baseName(), number + info.fileName().mid(m_temporaryBase.size()));
    return path.left(path.size() - info.fileName().size()) + name;
}

// Renames everything the engine left under the temporary stem, subtitles and thumbnails included,
// to the video's name. On false *error holds both wordings, and files not yet renamed keep their
// temporary names.
bool DownloadWorker::settleTemporaryNames(WordedText *error)
{
    if (m_temporaryBase.isEmpty())
        return true;
    const QDir folder(config.output_path);
    const QString prefix = m_temporaryBase + u'.';
    // The dot in the prefix ends the stem, and hidden files are asked for because the stem itself
    // begins with a dot.
    QStringList names =
            folder.entryList({prefix + u'*'}, QDir::Files | QDir::Hidden | QDir::System);
    const QString base = baseName();
    constexpr int kMostNumbers = 1000;
    m_nameNumber = 1;
    m_settledNames.clear();
    // Every file of this download takes the same number, the first that is free for each.
    while (!names.isEmpty()) {
        // Number 1 is not written: "Clip.mp4" is tried first, then "Clip (2).mp4", then "Clip
        // (3).mp4".
        const QString number =
                m_nameNumber > 1 ? QStringLiteral(" (%1)").arg(m_nameNumber) : QString();
        const QString name = names.first();
        const QString from = folder.filePath(name);
        const QString target =
                folder.filePath(outputName(base, number + name.mid(m_temporaryBase.size())));
        QString reason;
        switch (rename_without_replacing(from, target, &reason)) {
        case RenameResult::Renamed:
            // Registered at once, so another item with the same title does not take this file for
            // its own existing output.
            ProducedFiles::instance().add(target, video_id);
            m_settledNames.insert(from, target);
            names.removeFirst();
            break;
        case RenameResult::TargetExists:
            // The name stays first in the list, so the loop tries the same file again with the
            // next number. The limit ends the search after 1000.
            if (++m_nameNumber > kMostNumbers) {
                *error = failureText(
                        QT_TRANSLATE_NOOP("DownloadWorker", "No free file name for %1"), target);
                return false;
            }
            break;
        case RenameResult::Failed:
            qCWarning(lcDownloader).noquote() << "Cannot rename" << from << "to" << target;
            *error = failureText(QT_TRANSLATE_NOOP("DownloadWorker", "Cannot rename %1 to %2: %3"),
                                 from, target, reason);
            return false;
        }
    }
    // Worked out before the lock below is taken, because these getters and baseName() lock
    // m_stateMutex themselves.
    const QString downloaded = finalNameOf(downloaded_file_path());
    const QString finalFile = finalNameOf(final_file_path());
    QMutexLocker lock(&m_stateMutex);
    m_downloadedFile = downloaded;
    m_finalFile = finalFile;
    return true;
}

// Deletes all files under this download's temporary stem, partial ones included. Call it with the
// engine stopped; a later attempt then starts from nothing.
void DownloadWorker::removeTemporaryFiles() const
{
    if (m_temporaryBase.isEmpty())
        return;
    const QDir folder(config.output_path);
    const QStringList names = folder.entryList({m_temporaryBase + QStringLiteral(".*")},
                                               QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names)
        QFile::remove(folder.filePath(name));
}

// Finds the file to present as the result. The engine has already done any conversion, so for MP3
// this only locates the mp3 beside the reported path.
DownloadWorker::StepResult DownloadWorker::finalFileStep()
{
    bool settled = false;
    const bool mp3Wanted = config.format_option == u"MP3" || config.convert_to_mp3;
    const QString downloaded = downloaded_file_path();
    if (mp3Wanted && !downloaded.isEmpty()) {
        QString finalFile;
        if (downloaded.endsWith(QLatin1String(".mp3"), Qt::CaseInsensitive)) {
            finalFile = downloaded;
        } else {
            const QFileInfo info(downloaded);
            // The last extension is exchanged: "a.b.webm" gives "a.b.mp3". If no such file exists,
            // the final path stays as it was and complete() may fall back to the downloaded one.
            const QString candidate =
                    QDir(info.path()).filePath(info.completeBaseName() + QStringLiteral(".mp3"));
            if (QFileInfo(candidate).isFile())
                finalFile = candidate;
        }
        if (!finalFile.isEmpty()) {
            QMutexLocker lock(&m_stateMutex);
            m_finalFile = finalFile;
        }
        settled = true;
    }
    // Reached when no MP3 was asked for, or when the engine named no downloaded file. With the
    // conversion flag set on another format, the missing path is an error.
    if (!settled) {
        setStatus(DownloadStatus::CONVERTING);
        if (config.convert_to_mp3 && config.format_option != u"MP3") {
            handleError(failureText(
                    QT_TRANSLATE_NOOP("DownloadWorker", "No downloaded file to convert")));
            return StepResult::Failed;
        }
    }
    {
        QMutexLocker lock(&m_stateMutex);
        m_postprocessingCompleted = true;
    }
    return StepResult::Ok;
}

// Gathers what download_finished carries. "file_path" is the final file or, without one, the
// downloaded file; "output_path" is the folder the final file really lies in, or else the
// configured one.
QVariantMap DownloadWorker::resultMap() const
{
    QMutexLocker lock(&m_stateMutex);
    const QString filePath = m_finalFile.isEmpty() ? m_downloadedFile : m_finalFile;
    QVariantMap result;
    result.insert(QStringLiteral("final_file_path"), m_finalFile);
    result.insert(QStringLiteral("downloaded_file_path"), m_downloadedFile);
    result.insert(QStringLiteral("file_path"), filePath);
    result.insert(QStringLiteral("output_path"), m_finalFile.isEmpty()
                                                         ? config.output_path
                                                         : QFileInfo(m_finalFile).absolutePath());
    result.insert(QStringLiteral("skipped_existing_file"), m_skippedExisting);
    return result;
}

// Publishes success in a fixed order: status, full progress, then download_finished with the
// paths. A receiver of the last signal finds the record already complete.
void DownloadWorker::complete()
{
    if (m_cancelled.load())
        return;
    setStatus(DownloadStatus::COMPLETED);
    setPercentage(100.0);
    emitProgress();
    {
        QMutexLocker lock(&m_stateMutex);
        // A download without a merge or an extraction has only its downloaded path, which then is
        // the final file.
        if (m_finalFile.isEmpty())
            m_finalFile = m_downloadedFile;
    }
    const QVariantMap result = resultMap();
    qCInfo(lcDownloader).noquote() << "✅ Download finished:" << video_id
                                   << result.value(QStringLiteral("file_path")).toString();
    emit download_finished(video_id, result);
}

// Runs on the worker's thread at the end of run(), after success, failure and cancel alike, so
// each part has to cope with having nothing to do.
void DownloadWorker::cleanup()
{
    // An engine started for the information that the download never took over (a cancel came
    // in between) stops here, on the thread that started it.
    if (m_startedEngine) {
        stopEngine(*m_startedEngine);
        m_startedEngine.reset();
    }
    // Destroying the objects deletes the information files, which is why it waits until no engine
    // can be reading or writing them.
    m_infoFile.reset();
    m_savedInfoFile.reset();
    {
        QMutexLocker lock(&m_processMutex);
        // The handle is normally gone by now. If one is left, its processes are continued so that
        // none stays suspended after the worker.
        if (m_engine)
            m_engine->resume();
    }
    // With an empty id the patterns below would match every .part and .tmp file in the folder.
    if (config.output_path.isEmpty() || video_id.isEmpty())
        return;
    const QDir folder(config.output_path);
    if (!folder.exists())
        return;
    // Both times are compared in UTC, so a change to or from summer time does not shift the hour.
    const QDateTime cutoff = QDateTime::currentDateTimeUtc().addSecs(-kStaleSeconds);
    const QFileInfoList stale = folder.entryInfoList(
            {u'*' + video_id + QStringLiteral("*.part"), u'*' + video_id + QStringLiteral("*.tmp")},
            QDir::Files | QDir::Hidden);
    for (const QFileInfo &file : stale) {
        // A matching file changed 59 minutes ago stays, one changed 61 minutes ago goes. One that
        // cannot be removed is passed over without an error.
        if (file.lastModified().toUTC() < cutoff && QFile::remove(file.filePath()))
            qCDebug(lcDownloader).noquote() << "Removed stale partial file" << file.filePath();
    }
}
