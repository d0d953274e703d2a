/*
 * Converts a list of media files one after another by running ffmpeg in a worker thread, with
 * signals for progress, errors and the final counts. Free functions in the conversion namespace
 * choose the output path, build the ffmpeg arguments and read what ffmpeg writes; the worker class
 * decides which files to convert and owns the running process. For each file run() picks an output
 * path and calls convertFile(), which starts ffmpeg, turns its progress lines into percents and
 * judges the exit code. The process handle m_child is shared with cancel(), which may come from
 * another thread, so it is used only under m_childLock. Cancelling sets a flag as well as
 * signalling ffmpeg, and the conversion loop checks that flag between reads.
 */
#include "core/downloader/conversion_worker.h"

#include "core/downloader/process_tree.h"
#include "core/logging.h"
#include "core/path_manager.h"
#include "core/platform.h"
#include "core/process_runner.h"
#include "core/utils/ffmpeg_utils.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QScopeGuard>
#include <QStandardPaths>

#include <cstring>
#include <exception>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace {

constexpr qsizetype kMaxStdErrBytes = 64 * 1024; // the tail kept for the error message
// How long one read of ffmpeg's progress output waits before the cancel flag is looked at again.
// cancel() signals ffmpeg itself, and its ending wakes the read at once.
constexpr int kReadWaitMs = 250;
// Time ffmpeg gets to act on SIGTERM (and, after SIGKILL, to be reaped).
constexpr int kStopGraceMs = 3000;

// Cuts at each space and knows no quoting, so it suits only the fixed option strings here. A path
// or any other value that may hold a space must be added to the list as its own element.
QStringList split(const QString &args)
{
    return args.split(u' ', Qt::SkipEmptyParts);
}

} // namespace

namespace conversion {

// Swaps the last extension for the lower-cased format: "clip.tar.gz" to MP4 becomes
// "clip.tar.mp4". Two inputs that differ only in extension get the same result, which run() has to
// catch.
QString output_path_for(const QString &input_path, const QString &output_folder,
                        const QString &output_format)
{
    const QString name = QFileInfo(input_path).fileName();
    // The last extension, where leading dots do not start one (".hidden" has none).
    qsizetype leadingDots = 0;
    while (leadingDots < name.size() && name.at(leadingDots) == u'.')
        ++leadingDots;
    const qsizetype dot = name.lastIndexOf(u'.');
    // For ".hidden" leadingDots is 1 and dot is 0, so the whole name stays and ".hidden.mp4"
    // results. A name without a dot gives -1 and is also kept whole.
    const QString base = dot >= leadingDots ? name.left(dot) : name;
    return QDir(output_folder).absoluteFilePath(base + u'.' + output_format.toLower());
}

// Looks for a known height anywhere in the text, largest first, so "1920x1080" and "1080p" both
// give 1080. Text without one of these numbers, such as "best" or an audio bitrate, falls back to
// 1080.
int target_height(const QString &quality)
{
    const QString text = quality.toLower();
    for (const int height : {2160, 1440, 1080, 720, 480, 360}) {
        if (text.contains(QString::number(height)))
            return height;
    }
    return 1080;
}

// Returns the bare number in kbit/s and leaves the unit to the caller: "320kbps" and "320k" both
// give "320". Empty text or anything that is not purely digits, such as "1080p", gives "192".
QString audio_bitrate(const QString &quality)
{
    QString text = quality.toLower();
    // The longer unit has to go first. Removing the letter k before it would leave "320bps", which
    // fails the digit check below and would silently turn into 192.
    text.remove(QStringLiteral("kbps"));
    text.remove(u'k');
    text = text.trimmed();
    if (text.isEmpty())
        return QStringLiteral("192");
    for (const QChar c : std::as_const(text)) {
        // Compares with ASCII digits on purpose to the letter: QChar::isDigit() would also let
        // through digits of other scripts, which would then land in ffmpeg's -b:a value.
        if (c < u'0' || c > u'9')
            return QStringLiteral("192");
    }
    return text;
}

// Uses half the processors, kept between 1 and 3: 1 gives 1, 4 gives 2 and 16 gives 3. A count of
// zero or less means unknown and gives 2.
int thread_count(int logical_processors)
{
    if (logical_processors <= 0)
        return 2;
    return qBound(1, logical_processors / 2, 3);
}

// Chooses a hardware H.264 encoder only when an adapter of that vendor is named and ffmpeg lists
// the matching encoder; everything else gets the software arguments. An empty encoder list
// therefore always means software.
QStringList mp4_encoder_args(const QString &adapter_text, const QString &encoder_list)
{
    static const char *const virtualAdapters[] = {
            "vmware",         "virtualbox", "microsoft basic display",
            "remote display", "hyper-v",    "parallels"};
    const QString adapters = adapter_text.toLower();
    const QString encoders = encoder_list.toLower();
    // Virtual adapters are tested before the vendors, so one such name anywhere in the text forces
    // software encoding even if a real card is named beside it.
    for (const char *name : virtualAdapters) {
        if (adapters.contains(QLatin1String(name)))
            return split(kSoftwareEncoderArgs);
    }
    if (adapters.isEmpty())
        return split(kSoftwareEncoderArgs);
    // The order of these tests is the preference when a machine has several adapters. With Intel
    // and NVIDIA both named, h264_nvenc wins if ffmpeg lists it; if not, the Intel test still gets
    // its turn.
    if (adapters.contains(u"nvidia") && encoders.contains(u"h264_nvenc"))
        return split(
                QStringLiteral("-codec:v h264_nvenc -preset p4 -cq 23 -codec:a aac -b:a 192k"));
    if (adapters.contains(u"intel") && encoders.contains(u"h264_qsv"))
        return split(QStringLiteral("-codec:v h264_qsv -global_quality 23 -codec:a aac -b:a 192k"));
    if ((adapters.contains(u"amd") || adapters.contains(u"radeon")) &&
        encoders.contains(u"h264_amf"))
        return split(QStringLiteral("-codec:v h264_amf -quality balanced -codec:a aac -b:a 192k"));
    return split(kSoftwareEncoderArgs);
}

QStringList audio_formats()
{
    return {QStringLiteral("mp3"),  QStringLiteral("wav"),  QStringLiteral("aac"),
            QStringLiteral("m4a"),  QStringLiteral("flac"), QStringLiteral("ogg"),
            QStringLiteral("opus"), QStringLiteral("wma")};
}

QStringList video_formats()
{
    return {QStringLiteral("mp4"), QStringLiteral("mkv"),  QStringLiteral("mov"),
            QStringLiteral("avi"), QStringLiteral("webm"), QStringLiteral("flv"),
            QStringLiteral("wmv"), QStringLiteral("mpeg"), QStringLiteral("mpg"),
            QStringLiteral("ts")};
}

// Accepts a format in any letter case if it is in one of the two lists. A format added to a list
// also needs a branch in format_arguments(), or it passes here and is then refused when the
// arguments are built.
bool is_supported_format(const QString &format)
{
    const QString f = format.toLower();
    return audio_formats().contains(f) || video_formats().contains(f);
}

// Reads the same quality text in two ways: as a bitrate for audio formats and as a height limit
// for video formats, whose sound is not governed by it. An unknown format gives nullopt, which
// convertFile() reports as unsupported.
std::optional<QStringList> format_arguments(const QString &format, const QString &quality,
                                            const QStringList &mp4_args)
{
    const QString f = format.toLower();
    const QString b = audio_bitrate(quality) + u'k';
    const QString vn = QStringLiteral("-vn");
    const QString ca = QStringLiteral("-codec:a");
    const QString ba = QStringLiteral("-b:a");
    // The audio formats return early with -vn, which leaves out any video stream, and so never
    // reach the scale filter. WAV and FLAC take no bitrate and ignore the quality.
    if (f == u"mp3")
        return QStringList{vn, ca, QStringLiteral("libmp3lame"), ba, b};
    if (f == u"wav")
        return QStringList{vn, ca, QStringLiteral("pcm_s16le")};
    if (f == u"aac" || f == u"m4a")
        return QStringList{vn, ca, QStringLiteral("aac"), ba, b};
    if (f == u"flac")
        return QStringList{vn, ca, QStringLiteral("flac")};
    if (f == u"ogg")
        return QStringList{vn, ca, QStringLiteral("libvorbis"), ba, b};
    if (f == u"opus")
        return QStringList{vn, ca, QStringLiteral("libopus"), ba, b};
    if (f == u"wma")
        return QStringList{vn, ca, QStringLiteral("wmav2"), ba, b};

    QString video;
    // Only MP4 uses the encoder chosen for this machine. An empty list, which convertFile() passes
    // for the other formats, falls back to the software arguments.
    if (f == u"mp4")
        video = mp4_args.isEmpty() ? kSoftwareEncoderArgs : mp4_args.join(u' ');
    else if (f == u"mkv" || f == u"mov")
        video = kSoftwareEncoderArgs;
    else if (f == u"avi")
        video = QStringLiteral("-codec:v mpeg4 -q:v 5 -codec:a libmp3lame -b:a 192k");
    else if (f == u"webm")
        video = QStringLiteral("-codec:v libvpx-vp9 -crf 32 -b:v 0 -speed 4 -row-mt 1 "
                               "-codec:a libopus -b:a 192k");
    else if (f == u"flv")
        video = QStringLiteral("-codec:v flv -codec:a libmp3lame -b:a 192k");
    else if (f == u"wmv")
        video = QStringLiteral("-codec:v wmv2 -codec:a wmav2 -b:a 192k");
    else if (f == u"mpeg" || f == u"mpg")
        video = QStringLiteral("-codec:v mpeg2video -q:v 5 -codec:a mp2 -b:a 192k");
    else if (f == u"ts")
        video = kSoftwareEncoderArgs + QStringLiteral(" -f mpegts");
    else
        return std::nullopt;
    // Limits the height, never enlarges, keeps proportions with an even width.
    const QString scale = QStringLiteral("scale=-2:min(%1\\,ih)").arg(target_height(quality));
    // With "720p" the filter is scale=-2:min(720\,ih): a 1920x1080 input becomes 1280x720, while
    // one 480 lines high keeps its height. The backslash is for ffmpeg, which would otherwise take
    // the comma as the start of another filter.
    return QStringList{QStringLiteral("-vf"), scale} + split(video);
}

// Returns the complete argument list, or nullopt for an unknown format. Paths are separate list
// elements, so spaces in them need no quoting.
std::optional<QStringList> build_arguments(const QString &input_path, const QString &output_path,
                                           const QString &format, const QString &quality,
                                           bool overwrite, int threads, const QStringList &mp4_args)
{
    const std::optional<QStringList> formatArgs = format_arguments(format, quality, mp4_args);
    if (!formatArgs)
        return std::nullopt;
    // Either -y or -n is given every time, so ffmpeg never stops to ask whether an existing file
    // may be replaced; with -n it ends with an error instead.
    QStringList args{QStringLiteral("-hide_banner"),
                     overwrite ? QStringLiteral("-y") : QStringLiteral("-n"), QStringLiteral("-i"),
                     input_path};
    args += *formatArgs;
    // The order matters to ffmpeg: encoder options after the input and before the output apply to
    // the output, so output_path stays last. "-progress pipe:1" sends the key=value lines to
    // standard output for convertFile() to read. The log goes to standard error, and kLogLevel
    // must keep tags such as "[info]" and "[error]" in it, because duration_from_log() and
    // error_lines() search for them.
    args += {QStringLiteral("-threads"),
             QString::number(threads),
             QStringLiteral("-progress"),
             QStringLiteral("pipe:1"),
             QStringLiteral("-nostats"),
             QStringLiteral("-stats_period"),
             QStringLiteral("0.75"),
             QStringLiteral("-loglevel"),
             kLogLevel,
             output_path};
    return args;
}

// Maps ffmpeg's English messages to a translated hint. The first match wins, so text holding both
// "invalid argument" and "permission denied" gets the hint about options. Unknown or empty text
// gets the general message at the end.
QString make_ffmpeg_error_user_friendly(const QString &std_err)
{
    const QString text = std_err.toLower();
    if (text.contains(u"invalid argument"))
        return QCoreApplication::translate("FileConversionWorker",
                                           "FFmpeg rejected one of the conversion options. Try "
                                           "choosing another output format or quality.");
    if (text.contains(u"unknown encoder") || text.contains(u"encoder not found"))
        return QCoreApplication::translate("FileConversionWorker",
                                           "This FFmpeg build does not support the encoder "
                                           "needed for the selected output format.");
    if (text.contains(u"permission denied"))
        return QCoreApplication::translate("FileConversionWorker",
                                           "Tolbrin does not have permission to write the output "
                                           "file. Please choose another folder or close any app "
                                           "using the file.");
    if (text.contains(u"no space left"))
        return QCoreApplication::translate(
                "FileConversionWorker",
                "There is not enough free disk space to complete the conversion.");
    if (text.contains(u"already exists"))
        return QCoreApplication::translate("FileConversionWorker",
                                           "The output file already exists. Enable 'Overwrite "
                                           "existing files' or choose a different output "
                                           "folder.");
    if (text.contains(u"invalid data found"))
        return QCoreApplication::translate("FileConversionWorker",
                                           "The input file appears to be damaged or unsupported.");
    return QCoreApplication::translate(
            "FileConversionWorker",
            "FFmpeg could not complete the conversion. Please try another format or quality.");
}

// Accepts a plain number of seconds such as "62.5" with a newline after it. "N/A", zero and
// negative values give nullopt.
std::optional<double> parse_duration(const QString &ffprobe_output)
{
    bool ok = false;
    const double seconds = ffprobe_output.trimmed().toDouble(&ok);
    // Written as !(seconds > 0) so that NaN is refused too; "seconds <= 0" would be false for NaN
    // and let it through.
    if (!ok || !(seconds > 0) || qIsInf(seconds))
        return std::nullopt;
    return seconds;
}

// Scans ffmpeg's log for the input's length. The result has three states: not settled means ask
// again when more log has come, settled with seconds is the answer, and settled without seconds
// means the length is unknown and further scanning is pointless.
LogDuration duration_from_log(const QByteArray &log)
{
    LogDuration result;
    qsizetype start = 0;
    while (start < log.size()) {
        qsizetype end = log.indexOf('\n', start);
        if (end < 0)
            break; // an unfinished line waits for the rest
        const QByteArrayView line = QByteArrayView(log).sliced(start, end - start);
        start = end + 1;
        // "[info]   Duration: 00:01:02.50, start: …" (indented: the input's own line)
        static constexpr QByteArrayView durationTag("[info]   Duration: ");
        if (line.startsWith(durationTag)) {
            result.settled = true;
            const QByteArrayView value = line.sliced(durationTag.size());
            const qsizetype comma = value.indexOf(',');
            const QList<QByteArray> parts =
                    value.first(comma < 0 ? value.size() : comma).toByteArray().split(':');
            if (parts.size() != 3)
                return result; // "N/A"
            bool okH = false, okM = false, okS = false;
            // "00:01:02.50" gives 0 * 3600 + 1 * 60 + 2.5 = 62.5 seconds. If a part is not a
            // number or the sum is zero, seconds stays unset although the result is settled.
            const double seconds = parts.at(0).toInt(&okH) * 3600.0 +
                                   parts.at(1).toInt(&okM) * 60.0 + parts.at(2).toDouble(&okS);
            if (okH && okM && okS && seconds > 0)
                result.seconds = seconds;
            return result;
        }
        if (line.startsWith("[info] Stream mapping:") || line.startsWith("[info] Output #"))
            result.settled = true; // the input was described without a duration
    }
    return result;
}

// Keeps only the lines tagged as errors and strips the tag, so that informational output neither
// reaches the user nor steers the choice of the friendly message.
QString error_lines(const QByteArray &log)
{
    QStringList kept;
    for (const QByteArray &line : log.split('\n')) {
        for (const char *tag : {"[error] ", "[fatal] ", "[panic] "}) {
            // The tag is searched for anywhere in the line because ffmpeg can put a component's
            // name before it: "[aac @ 0x1] [error] text" becomes "[aac @ 0x1] text".
            const qsizetype at = line.indexOf(tag);
            if (at >= 0) {
                QByteArray text = line;
                text.remove(at, qsizetype(std::strlen(tag)));
                kept << QString::fromUtf8(text).trimmed();
                break;
            }
        }
    }
    return kept.join(u'\n');
}

// Returns the time converted so far, or nullopt for the other progress keys and for values such as
// "N/A".
std::optional<qint64> parse_progress_time_us(const QString &line)
{
    const QString text = line.trimmed();
    if (!text.startsWith(u"out_time_ms=") && !text.startsWith(u"out_time_us="))
        return std::nullopt;
    bool ok = false;
    // Both keys are 12 characters long including the equals sign, so one offset serves both.
    // Despite its name, ffmpeg's out_time_ms also holds microseconds, so neither value is scaled.
    const qint64 value = text.mid(12).toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return value;
}

// 31250000 microseconds of a 62.5 second input give 50. The result stops at 99 because run() sends
// 100 itself once the file is done, and negative times are raised to 0.
int progress_percent(qint64 time_us, double duration_seconds)
{
    if (!(duration_seconds > 0))
        return 0;
    const double percent = double(time_us) / 1000000.0 / duration_seconds * 100.0;
    return int(qBound(0.0, percent, 99.0));
}

// Tells whether two paths lead to one file, even when the output does not exist yet. It guards
// against ffmpeg writing over its own input and against deleting a result as if it were the
// original.
bool same_file(const QString &a, const QString &b)
{
    const QFileInfo fa(a);
    const QFileInfo fb(b);
#ifdef Q_OS_UNIX
    // The same inode is the same file, whatever the names (links, case-insensitive volumes).
    struct stat sa
    {
    };
    struct stat sb
    {
    };
    // stat() follows symbolic links, so a link and its target count as one file. It fails when
    // either path is missing, and then the path comparison below decides.
    if (::stat(QFile::encodeName(fa.absoluteFilePath()).constData(), &sa) == 0 &&
        ::stat(QFile::encodeName(fb.absoluteFilePath()).constData(), &sb) == 0)
        return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
#endif
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
    const Qt::CaseSensitivity cs = Qt::CaseInsensitive;
#else
    const Qt::CaseSensitivity cs = Qt::CaseSensitive;
#endif
    // canonicalFilePath() is empty for a missing file, so two missing files would look equal;
    // hence both must exist here. Otherwise the cleaned absolute paths are compared, without
    // resolving links.
    if (fa.exists() && fb.exists())
        return fa.canonicalFilePath().compare(fb.canonicalFilePath(), cs) == 0;
    return QDir::cleanPath(fa.absoluteFilePath())
                   .compare(QDir::cleanPath(fb.absoluteFilePath()), cs) == 0;
}

// Returns the lower-cased adapter names on Windows. An empty text, on other systems or after a
// failed query, makes mp4_encoder_args() choose software encoding.
QString video_adapter_text()
{
#ifdef Q_OS_WIN
    ProcessRunOptions options;
    options.timeout_ms = 5000;
    options.low_priority = true;
    const ProcessResult result = run_process(
            QStringLiteral("powershell"),
            {QStringLiteral("-NoProfile"), QStringLiteral("-ExecutionPolicy"),
             QStringLiteral("Bypass"), QStringLiteral("-Command"),
             QStringLiteral("Get-CimInstance Win32_VideoController | Select-Object -ExpandProperty "
                            "Name")},
            options);
    if (!result.ok()) {
        qCWarning(lcConverter).noquote()
                << "Could not read the video adapter names:" << result.error_string;
        return {};
    }
    return result.std_out.toLower();
#else
    return {};
#endif
}

} // namespace conversion

// The format is lower-cased once here because convertFile() compares it directly with "mp4".
FileConversionWorker::FileConversionWorker(QList<ConversionFile> files,
                                           const QString &output_folder,
                                           const QString &output_format, const QString &quality,
                                           bool keep_original, bool overwrite, QObject *parent)
    : QThread(parent)
    , m_files(std::move(files))
    , m_outputFolder(output_folder)
    , m_format(output_format.toLower())
    , m_quality(QString(quality).remove(QStringLiteral("kbps")))
    , m_keepOriginal(keep_original)
    , m_overwrite(overwrite)
{
}

FileConversionWorker::~FileConversionWorker()
{
    // Only reached with a running ffmpeg when the owner broke the rule of keeping this object
    // until its thread ended; stopping ffmpeg is all that can be done here without blocking.
    QMutexLocker lock(&m_childLock);
    if (m_child && !m_child->exited()) {
        qCWarning(lcConverter) << "Conversion worker destroyed while ffmpeg runs; stopping it";
        m_child->terminate();
    }
}

// Meant to be called while run() works in its own thread. It returns without waiting for ffmpeg to
// end; the worker thread does the waiting and removes the partial output.
void FileConversionWorker::cancel()
{
    // The flag is set before the lock is taken. convertFile() stores m_child under the same lock
    // and checks the flag afterwards, so a cancel during the start either finds the child here or
    // is seen by the loop.
    m_cancelled = true;
    requestInterruption();
    QMutexLocker lock(&m_childLock);
    if (m_child && !m_child->exited()) {
        m_child->terminate();
        qCInfo(lcConverter) << "Asked ffmpeg to stop";
    }
}

// Honours both cancel() and a plain requestInterruption() from other code. QThread ignores an
// interruption request while the thread is not running, so the separate flag is what remembers
// such an early cancel().
bool FileConversionWorker::cancelRequested() const
{
    return m_cancelled || isInterruptionRequested();
}

// Asks ffmpeg to end, then kills it if it has not done so in time. With two waits of kStopGraceMs
// this can hold the worker thread for about 6 seconds.
void FileConversionWorker::stopChild(StreamingProcess &process)
{
    {
        // The lock covers only the signal, not the wait after it; otherwise a cancel() from the
        // interface thread would block for the whole grace period.
        QMutexLocker lock(&m_childLock);
        if (m_child && !m_child->exited())
            m_child->terminate();
    }
    if (process.wait_for_finished(kStopGraceMs))
        return;
    {
        QMutexLocker lock(&m_childLock);
        if (m_child)
            m_child->kill();
    }
    if (!process.wait_for_finished(kStopGraceMs))
        qCWarning(lcConverter) << "ffmpeg did not stop after kill";
}

// Handles the files in order and ends with conversion_finished, also after a cancel. A file
// cancelled midway counts as failed, and files not yet reached are in none of the counts. After an
// exception only error_occurred is sent.
void FileConversionWorker::run()
{
    try {
        const int total = int(m_files.size());
        // Outputs written by this run, and by which input: a later input with the same output
        // name (clip.mov and clip.mkv to MP4) must not overwrite that result.
        QHash<QString, QString> producedBy;
        for (int i = 0; i < total; ++i) {
            if (cancelRequested())
                break;
            const int number = i + 1;
            const ConversionFile &file = m_files.at(i);
            const QString name = file.name.isEmpty() ? QFileInfo(file.path).fileName() : file.name;
            const QString input = QFileInfo(file.path).absoluteFilePath();
            const QString output = conversion::output_path_for(input, m_outputFolder, m_format);
            const QString outputKey = QDir::cleanPath(output);
            // Tested before the check for an existing output. Without overwriting, the second file
            // would otherwise be counted as skipped because of a result made moments ago, and the
            // user would not learn about the name clash.
            if (const auto earlier = producedBy.constFind(outputKey);
                earlier != producedBy.cend()) {
                emit progress_updated(number, 0.0, total);
                ++m_failed;
                qCWarning(lcConverter).noquote()
                        << "Not converting" << name << "- its output is the result of" << *earlier;
                emit error_occurred(tr("%1 was not converted: its output %2 is the file just "
                                       "converted from %3. Rename one of them or convert it to "
                                       "another folder.")
                                            .arg(name, QFileInfo(output).fileName(), *earlier));
                emit progress_updated(number, 100.0, total);
                continue;
            }
            // A skipped file sends no progress signals and only raises the skipped count.
            if (!m_overwrite && QFileInfo::exists(output)) {
                ++m_skipped;
                qCInfo(lcConverter).noquote() << "Skipping" << name << "- output exists:" << output;
                continue;
            }
            emit progress_updated(number, 0.0, total);
            if (convertFile(input, output, number, total)) {
                ++m_successful;
                qCInfo(lcConverter).noquote() << "Converted" << name << "to" << output;
                // Only successful outputs are recorded, so if clip.mov fails, clip.mkv may still
                // be converted to the same name.
                producedBy.insert(outputKey, name);
                emit file_converted(input, output);
                if (!m_keepOriginal)
                    removeOriginal(input, output);
            } else {
                ++m_failed;
            }
            emit progress_updated(number, 100.0, total);
        }
        emit conversion_finished(m_successful, m_failed, m_skipped);
    } catch (const std::exception &e) {
        qCCritical(lcConverter) << "Critical conversion error:" << e.what();
        emit error_occurred(
                tr("Critical conversion error: %1").arg(QString::fromLocal8Bit(e.what())));
    }
}

// Deletes the input for good, not to the trash. A failure to delete is only logged, and the file
// still counts as converted.
void FileConversionWorker::removeOriginal(const QString &input, const QString &output) const
{
    // Only an original whose own output is there and not empty goes; ffmpeg's exit code 0 has
    // already said that output is complete.
    const QFileInfo result(output);
    if (!result.isFile() || result.size() <= 0 || conversion::same_file(input, output)) {
        qCWarning(lcConverter).noquote()
                << "Keeping original" << input << "- its output is missing or empty:" << output;
        return;
    }
    if (!QFile::remove(input))
        qCWarning(lcConverter).noquote() << "Could not delete original" << input;
}

// Returns the first ffmpeg found, or an empty string. An override is final: if it is not a file,
// no other place is tried.
QString FileConversionWorker::locateFfmpeg() const
{
    if (!m_ffmpegOverride.isEmpty())
        return QFileInfo(m_ffmpegOverride).isFile() ? m_ffmpegOverride : QString();
    const QString located = FFmpegUtils::get_ffmpeg_path();
    // A bare name such as "ffmpeg" would be checked against the current folder, so a result
    // without a slash is not accepted here and the search goes on, ending with the PATH.
    if (QFileInfo(located).isFile() && located.contains(u'/'))
        return located;
    for (const QString &folder : {PathManager::resource_dir(), PathManager::app_root()}) {
        if (folder.isEmpty())
            continue;
        const QString candidate = QDir(folder).filePath(QStringLiteral("bin/") +
                                                        engine_file_name(QStringLiteral("ffmpeg")));
        if (QFileInfo(candidate).isFile())
            return candidate;
    }
    return QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
}

// Needs two facts: which adapter the machine has and which encoders this ffmpeg was built with.
// ffmpeg can list h264_nvenc on a machine without such a card, so its list alone is not enough. If
// the listing fails, an empty list leads to software encoding.
QStringList FileConversionWorker::mp4EncoderArgs(const QString &ffmpeg) const
{
    const QString adapters = conversion::video_adapter_text();
    if (adapters.isEmpty())
        return conversion::mp4_encoder_args(adapters, {}); // software whatever ffmpeg lists
    ProcessRunOptions options;
    options.timeout_ms = 10000;
    options.low_priority = true;
    const ProcessResult result =
            run_process(ffmpeg,
                        {QStringLiteral("-hide_banner"), QStringLiteral("-encoders"),
                         QStringLiteral("-v"), QStringLiteral("quiet")},
                        options);
    if (!result.ok())
        qCWarning(lcConverter).noquote()
                << "Could not list ffmpeg's encoders:" << result.error_string;
    return conversion::mp4_encoder_args(adapters,
                                        result.ok() ? result.std_out.toLower() : QString());
}

// Converts one file and returns true only when ffmpeg exits normally with code 0. Failures are
// reported through error_occurred, whereas a cancel returns false without an error message. All
// checks before the start leave an existing output untouched.
bool FileConversionWorker::convertFile(const QString &input, const QString &output, int index,
                                       int total)
{
    const QString ffmpeg = locateFfmpeg();
    if (ffmpeg.isEmpty()) {
        emit error_occurred(tr("FFmpeg not found. Please install or update FFmpeg."));
        return false;
    }
    // Has to stand before ffmpeg is started: with overwriting on, a failed run ends in
    // removePartialOutput(), which would then delete the user's input.
    if (conversion::same_file(input, output)) {
        emit error_occurred(tr("Input file and output file are the same. Please choose a "
                               "different output format or folder."));
        return false;
    }
    const QStringList mp4Args = m_format == u"mp4" ? mp4EncoderArgs(ffmpeg) : QStringList();
    const std::optional<QStringList> args = conversion::build_arguments(
            input, output, m_format, m_quality, m_overwrite,
            conversion::thread_count(QThread::idealThreadCount()), mp4Args);
    if (!args) {
        emit error_occurred(tr("Unsupported output format: %1").arg(m_format));
        return false;
    }
    if (!QFileInfo(input).isFile()) {
        emit error_occurred(tr("Input file not found: %1").arg(input));
        return false;
    }
    if (!QDir().mkpath(QFileInfo(output).absolutePath())) {
        emit error_occurred(
                tr("Cannot create the output folder: %1").arg(QFileInfo(output).absolutePath()));
        return false;
    }

    // Must be read before the start, because ffmpeg creates the output itself. run() already skips
    // existing outputs without overwriting, but a file may appear in between; this value then
    // protects it.
    const bool outputExisted = QFileInfo::exists(output);
    auto removePartialOutput = [&] {
        // Never delete a file that was there before and that ffmpeg was told to keep.
        if ((!outputExisted || m_overwrite) && QFileInfo::exists(output) && !QFile::remove(output))
            qCWarning(lcConverter).noquote() << "Could not delete partial output" << output;
    };

    StreamingProcess process;
    process.keep_std_err(kMaxStdErrBytes);
    process.set_low_priority(true);
    qCDebug(lcConverter).noquote() << "Running" << ffmpeg << args->join(u' ');
    QString startError;
    if (!process.start(ffmpeg, *args, false, &startError)) {
        emit error_occurred(tr("Conversion error: %1").arg(startError));
        return false;
    }
    {
        QMutexLocker lock(&m_childLock);
        m_child = std::make_unique<ProcessTree>(process.pid());
    }
    // Declared after process: other threads lose the handle before the process object reaps
    // the child, after which its pid may belong to another process.
    const auto childReset = qScopeGuard([this] {
        QMutexLocker lock(&m_childLock);
        m_child.reset();
    });
    // ffmpeg must be stopped before the output is removed, or it could still be writing the file
    // or, on Windows, hold it open so that deleting fails.
    auto endCancelled = [&] {
        stopChild(process);
        removePartialOutput();
        qCInfo(lcConverter).noquote() << "Conversion cancelled:" << input;
        return false;
    };

    // The duration only turns progress times into percents. ffmpeg describes its input in its
    // log before it converts anything, so the duration is read there: a second program (ffprobe)
    // opening the file would cost a process start and a probe beside the conversion.
    conversion::LogDuration duration;

    // Starts at -1 so that a first value of 0 differs from it and is sent.
    int lastPercent = -1;
    for (;;) {
        if (cancelRequested())
            return endCancelled();
        QString line;
        const StreamingProcess::ReadResult read = process.read_line(&line, kReadWaitMs);
        if (read == StreamingProcess::ReadResult::Finished)
            break;
        if (read == StreamingProcess::ReadResult::Timeout)
            continue;
        const std::optional<qint64> us = conversion::parse_progress_time_us(line);
        if (!us)
            continue;
        // The log is scanned again at each progress time until the duration is settled, and not
        // after that.
        if (!duration.settled)
            duration = conversion::duration_from_log(process.std_err());
        // Without a known duration no percent can be given, so the display stays at the 0 sent by
        // run() until its final 100.
        if (!duration.seconds)
            continue;
        const int percent = conversion::progress_percent(*us, *duration.seconds);
        if (percent != lastPercent) {
            lastPercent = percent;
            emit progress_updated(index, double(percent), total);
        }
    }
    // ffmpeg closes its output as it exits.
    while (!process.wait_for_finished(kReadWaitMs)) {
        if (cancelRequested())
            return endCancelled();
    }

    // Comes before the last cancel check: if ffmpeg finished properly just as cancel() was called,
    // the complete output is kept and counted as converted.
    if (!process.crashed() && process.exit_code() == 0)
        return true;
    removePartialOutput();
    if (cancelRequested()) {
        // Stopped by cancel() before this thread noticed: not an ffmpeg failure.
        qCInfo(lcConverter).noquote() << "Conversion cancelled:" << input;
        return false;
    }
    const QString details = conversion::error_lines(process.std_err()).trimmed();
    qCWarning(lcConverter).noquote() << "ffmpeg failed with exit code" << process.exit_code()
                                     << "for" << input << ":" << details;
    //: %1 is the plain explanation, %2 what ffmpeg wrote
    emit error_occurred(tr("%1\n\nDetails: %2")
                                .arg(conversion::make_ffmpeg_error_user_friendly(details),
                                     details.isEmpty() ? tr("Unknown error") : details));
    return false;
}
