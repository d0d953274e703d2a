#pragma once

#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QThread>

#include <atomic>
#include <memory>
#include <optional>

class ProcessTree;
class StreamingProcess;

// One local file to convert: its full path, and the name shown in log lines.
struct ConversionFile
{
    QString path;
    QString name; // empty: the file name of path
};

// The rules of a conversion as pure functions, so they can be checked without running ffmpeg.
namespace conversion {

inline const QString kSoftwareEncoderArgs =
        QStringLiteral("-codec:v libx264 -preset medium -crf 23 -codec:a aac -b:a 192k");

// Output folder + input file name without its last extension + "." + lower-cased format.
QString output_path_for(const QString &input_path, const QString &output_folder,
                        const QString &output_format);

// First of 2160, 1440, 1080, 720, 480, 360 found in the quality text; 1080 otherwise.
int target_height(const QString &quality);
// The quality without "kbps" and "k", when only digits are left; "192" otherwise.
QString audio_bitrate(const QString &quality);
// Half the logical processors, 1..3; 2 when the count is unknown (0 or less).
int thread_count(int logical_processors);

// The MP4 encoder arguments for a lower-cased adapter text (all adapters' names together) and
// ffmpeg's lower-cased encoder list.
QStringList mp4_encoder_args(const QString &adapter_text, const QString &encoder_list);

// Arguments after "-vf"/"-vn" for a lower-cased format word; nullopt when not supported.
// mp4_args is used for "mp4" only.
std::optional<QStringList> format_arguments(const QString &format, const QString &quality,
                                            const QStringList &mp4_args);
bool is_supported_format(const QString &format);
// Audio formats first, then video formats, as the converter offers them (lower case).
QStringList audio_formats();
QStringList video_formats();

// The whole ffmpeg argument list (without the program), or nullopt for an unsupported format.
std::optional<QStringList> build_arguments(const QString &input_path, const QString &output_path,
                                           const QString &format, const QString &quality,
                                           bool overwrite, int threads,
                                           const QStringList &mp4_args);

// The plain message for ffmpeg's standard error text.
QString make_ffmpeg_error_user_friendly(const QString &std_err);

// Seconds from ffprobe's output; nullopt when empty, not a number, or not above 0.
std::optional<double> parse_duration(const QString &ffprobe_output);

// ffmpeg writes its log with a level tag on every line ("-loglevel level+info"): the input's
// description, which holds its duration, and the errors.
inline const QString kLogLevel = QStringLiteral("level+info");

// What the log says of the input's duration. settled: the input's description has been written
// (or the duration line was seen); seconds: nullopt when it is not known ("N/A").
struct LogDuration
{
    bool settled{false};
    std::optional<double> seconds;
};
LogDuration duration_from_log(const QByteArray &log);

// The log's error lines without their level tags: what "-loglevel error" would have written.
QString error_lines(const QByteArray &log);

// Microseconds from an "out_time_ms=" or "out_time_us=" line; nullopt for any other line or a
// value that is not an integer (ffmpeg writes N/A at first).
std::optional<qint64> parse_progress_time_us(const QString &line);

// Whole percent 0..99 of a position in the media.
int progress_percent(qint64 time_us, double duration_seconds);

// Same file by the file system's rules (symbolic links resolved when both exist).
bool same_file(const QString &a, const QString &b);

// Names of the video adapters, lower-cased, all in one text: read on Windows only; empty here.
QString video_adapter_text();

} // namespace conversion

// Converts a list of local media files, one after another, into one format with ffmpeg, on its
// own thread. Reports by queued signals; cancel() may be called from the GUI thread at any time.
// The owner ends it as every worker is ended (WorkerReaper): cancel() and requestInterruption(),
// then the object is kept until its thread has ended. The destructor waits for nothing: should
// ffmpeg still run then, it is only asked to stop.
class FileConversionWorker final : public QThread
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FileConversionWorker)

public:
    // output_format is kept lower-cased, quality with every "kbps" removed.
    FileConversionWorker(QList<ConversionFile> files, const QString &output_folder,
                         const QString &output_format, const QString &quality, bool keep_original,
                         bool overwrite, QObject *parent = nullptr);
    ~FileConversionWorker() override;

    // Sets is_cancelled, requests interruption and asks a running ffmpeg (its whole process
    // group) to stop at once; the worker's thread kills it should it not end soon.
    void cancel();
    bool is_cancelled() const { return m_cancelled; }

    // Use this ffmpeg instead of looking one up.
    // Call before start().
    void set_ffmpeg_path(const QString &path) { m_ffmpegOverride = path; }

    int successful_conversions() const { return m_successful; }
    int failed_conversions() const { return m_failed; }
    int skipped_conversions() const { return m_skipped; }

    QString output_format() const { return m_format; }
    QString quality() const { return m_quality; }

signals:
    // Percent 0 before each file, each new whole percent while it runs, 100 after it ended.
    void progress_updated(int file_number, double percent, int total_files);
    void file_converted(const QString &input_path, const QString &output_path);
    void conversion_finished(int converted, int failed, int skipped);
    void error_occurred(const QString &message);

protected:
    void run() override;

private:
    bool convertFile(const QString &input, const QString &output, int index, int total);
    // Deletes a converted input (keep original off) once its output is known to be complete.
    void removeOriginal(const QString &input, const QString &output) const;
    QString locateFfmpeg() const;
    QStringList mp4EncoderArgs(const QString &ffmpeg) const;
    bool cancelRequested() const;
    // Terminates ffmpeg, kills it after a grace, and returns once it was reaped (or, logged,
    // after a second grace).
    void stopChild(StreamingProcess &process);

    const QList<ConversionFile> m_files;
    const QString m_outputFolder;
    const QString m_format;
    const QString m_quality;
    const bool m_keepOriginal;
    const bool m_overwrite;
    QString m_ffmpegOverride;

    std::atomic_bool m_cancelled{false};
    std::atomic_int m_successful{0};
    std::atomic_int m_failed{0};
    std::atomic_int m_skipped{0};

    // The running ffmpeg's process tree, for cancel() from other threads while this worker's
    // thread owns the process itself. Guarded by m_childLock.
    QMutex m_childLock;
    std::unique_ptr<ProcessTree> m_child;
};
