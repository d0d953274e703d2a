/*
 * Checks the conversion rules as plain functions first, then runs FileConversionWorker against the
 * installed ffmpeg and inspects the files it writes with ffprobe. Two clips made once in
 * initTestCase serve as input, and conversion tests write into folders emptied just before use.
 * Most of them build a Run, which attaches signal spies before the thread starts, then call go()
 * and read the totals and the first error. The tests that cancel or stop a worker start it
 * themselves and poll, because they need the event loop while it works. Those also look through
 * /proc, so that no ffmpeg child stays behind.
 */
#include "core/downloader/conversion_worker.h"
#include "core/worker_reaper.h"
#include "support/test_env.h"
#include "support/test_main.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

namespace {

// The result is empty when the search path holds no ffmpeg; initTestCase turns that into a skip.
QString ffmpegPath()
{
    return QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
}
QString ffprobePath()
{
    return QStandardPaths::findExecutable(QStringLiteral("ffprobe"));
}

// Blocks for up to two minutes. A timeout, a crash and a non-zero exit all give false; after a
// timeout the QProcess destructor kills the child.
bool runFfmpeg(const QStringList &args)
{
    QProcess p;
    // ffmpeg reads key commands from its standard input, so it gets the null device instead of
    // whatever the test program was started with.
    p.setStandardInputFile(QProcess::nullDevice());
    p.start(ffmpegPath(), QStringList{QStringLiteral("-hide_banner"), QStringLiteral("-loglevel"),
                                      QStringLiteral("error"), QStringLiteral("-y")} +
                                  args);
    // The exit code means something only after a normal exit, hence the check of the exit status
    // before it.
    return p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// A clip of the given length and size with a tone, encoded quickly.
bool makeClip(const QString &path, double seconds, int width, int height, int fps = 10)
{
    // The same text sets the length of the picture and of the tone, so both streams ask for equal
    // durations; 60.0 becomes "60".
    const QString len = QString::number(seconds);
    // Both inputs are generated by lavfi, so no media file has to be stored with the tests.
    // -shortest ends the clip with the stream that runs out first.
    return runFfmpeg({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                      QStringLiteral("testsrc2=size=%1x%2:rate=%3:duration=%4")
                              .arg(width)
                              .arg(height)
                              .arg(fps)
                              .arg(len),
                      QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                      QStringLiteral("sine=frequency=440:duration=") + len,
                      QStringLiteral("-codec:v"), QStringLiteral("mpeg4"), QStringLiteral("-q:v"),
                      QStringLiteral("5"), QStringLiteral("-codec:a"), QStringLiteral("aac"),
                      QStringLiteral("-shortest"), path});
}

// What ffprobe found in one file. The defaults carry meaning: an empty codec and height 0 say that
// there is no such stream, which is what the audio rows of every_format expect.
struct Probe
{
    QString video_codec;
    QString audio_codec;
    int height{0};
    double duration{0};
    // Tells a file without streams apart from a probe that failed, since the other fields look the
    // same in both cases.
    bool ok{false};
};

// Asks ffprobe for JSON and copies out the few values the tests compare. If ffprobe fails or needs
// more than 30 s, the untouched defaults come back with ok false.
Probe probe(const QString &path)
{
    QProcess p;
    p.start(ffprobePath(),
            {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
             QStringLiteral("stream=codec_type,codec_name,height:format=duration"),
             QStringLiteral("-of"), QStringLiteral("json"), path});
    Probe result;
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return result;
    const QJsonObject root = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    const QJsonArray streams = root.value(QStringLiteral("streams")).toArray();
    // With several streams of one kind the last one wins; the clips made here have one video and
    // one audio stream.
    for (const QJsonValue &value : streams) {
        const QJsonObject stream = value.toObject();
        const QString codec = stream.value(QStringLiteral("codec_name")).toString();
        if (stream.value(QStringLiteral("codec_type")).toString() == u"video") {
            result.video_codec = codec;
            result.height = stream.value(QStringLiteral("height")).toInt();
        } else if (stream.value(QStringLiteral("codec_type")).toString() == u"audio") {
            result.audio_codec = codec;
        }
    }
    result.duration = root.value(QStringLiteral("format"))
                              .toObject()
                              .value(QStringLiteral("duration"))
                              .toString()
                              .toDouble();
    // Says that ffprobe ended with code 0, not that it found a stream, so callers compare the
    // codecs as well.
    result.ok = true;
    return result;
}

// Pairs each path with its bare file name, the two values a ConversionFile is built from here.
QList<ConversionFile> filesOf(const QStringList &paths)
{
    QList<ConversionFile> files;
    for (const QString &path : paths)
        files.append({path, QFileInfo(path).fileName()});
    return files;
}

// Runs a worker to its end and returns it for inspection of the spies.
struct Run
{
    // Has to stay the first member: the spies are built from worker.get(), and members are
    // destroyed in reverse order, so the spies go before the object they watch.
    std::unique_ptr<FileConversionWorker> worker;
    std::unique_ptr<QSignalSpy> progress;
    std::unique_ptr<QSignalSpy> converted;
    std::unique_ptr<QSignalSpy> finished;
    std::unique_ptr<QSignalSpy> errors;

    // The spies are attached while the thread is not yet running, so no signal can be missed. By
    // default the input is kept and an existing output is not overwritten.
    Run(const QStringList &inputs, const QString &folder, const QString &format,
        const QString &quality, bool keep_original = true, bool overwrite = false)
        : worker(std::make_unique<FileConversionWorker>(filesOf(inputs), folder, format, quality,
                                                        keep_original, overwrite))
        , progress(std::make_unique<QSignalSpy>(worker.get(),
                                                &FileConversionWorker::progress_updated))
        , converted(
                  std::make_unique<QSignalSpy>(worker.get(), &FileConversionWorker::file_converted))
        , finished(std::make_unique<QSignalSpy>(worker.get(),
                                                &FileConversionWorker::conversion_finished))
        , errors(std::make_unique<QSignalSpy>(worker.get(), &FileConversionWorker::error_occurred))
    {
    }

    // Blocks this thread until the worker ends, then handles the events queued for it meanwhile.
    // Nothing in this thread can react during the run, so tests that cancel halfway call start()
    // themselves.
    void go()
    {
        worker->start();
        worker->wait();
        QCoreApplication::processEvents();
    }

    // Returns the totals as converted, failed, skipped; one good file gives {1, 0, 0}. If the
    // final signal came twice or not at all the list is empty, so a comparison with three numbers
    // also proves that it came exactly once.
    QList<int> counts() const
    {
        if (finished->size() != 1)
            return {};
        const QList<QVariant> args = finished->first();
        return {args.at(0).toInt(), args.at(1).toInt(), args.at(2).toInt()};
    }
    // An empty string stands for no error, so comparing with QString() checks that a run went
    // through without one.
    QString firstError() const
    {
        return errors->isEmpty() ? QString() : errors->first().at(0).toString();
    }
};

// ffmpeg processes that are children of this test program.
int childFfmpegCount()
{
    // A child that has ended but was not yet waited for still has its entry in /proc, so a count
    // of 0 also means that the worker collected its child.
    int count = 0;
    const QString self = QString::number(::getpid());
    QDirIterator it(QStringLiteral("/proc"), QDir::Dirs | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        it.next();
        QFile stat(it.filePath() + QStringLiteral("/stat"));
        // Some folders in /proc are not processes, and a process can end between being listed and
        // being opened; both are passed over.
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        const QString text = QString::fromUtf8(stat.readAll());
        // The process name stands in parentheses and may itself hold blanks or a closing
        // parenthesis, so the fields are counted from the last one.
        const qsizetype close = text.lastIndexOf(u')');
        // In "812 (ffmpeg) S 790 ..." the text after ") " is "S 790 ...", which makes field 0 the
        // state and field 1 the parent's id.
        const QStringList fields = text.mid(close + 2).split(u' ');
        // value(1) gives an empty string when the line is too short, where at(1) would assert.
        if (fields.value(1) == self && text.contains(QStringLiteral("(ffmpeg)")))
            ++count;
    }
    return count;
}

} // namespace

// Qt Test calls initTestCase first, then the other private slots in the order they are declared; a
// slot whose name ends in _data fills the table for the slot of the same name. The tests share the
// two clips, so a test that lets the worker delete its input has to work on a copy.
class TestConversionWorker : public QObject
{
    Q_OBJECT

private:
    // Holds the clips, the inputs and the outputs, and removes the lot when the test object is
    // destroyed.
    QTemporaryDir m_dir;
    QString m_clip;     // 1 s, 640 x 480, tone
    QString m_longClip; // 60 s, 320 x 240: long enough to cancel in the middle
    QString path(const QString &name) const { return m_dir.filePath(name); }
    // Empties the folder as well as making it. The rows of a table reuse one folder name, and an
    // output left by the row before could otherwise cause a skip or pass for a new result.
    QString freshFolder(const QString &name) const
    {
        const QString folder = path(name);
        QDir(folder).removeRecursively();
        QDir().mkpath(folder);
        return folder;
    }

private slots:
    void initTestCase()
    {
        // A skip in initTestCase skips the whole class, the tests of the pure functions included.
        if (ffmpegPath().isEmpty() || ffprobePath().isEmpty())
            QSKIP("ffmpeg and ffprobe are needed");
        // The name has two dots on purpose, so the real conversions also show that just the last
        // extension is replaced.
        m_clip = path(QStringLiteral("clip.final.mkv"));
        QVERIFY(makeClip(m_clip, 1, 640, 480));
        m_longClip = path(QStringLiteral("long.mkv"));
        // 25 pictures a second for 60 s make 1500 frames, against 10 frames in the short clip, so
        // a run on it lasts long enough to be interrupted.
        QVERIFY(makeClip(m_longClip, 60, 320, 240, 25));
    }

    // ---- rules as pure functions ----

    void output_names_data()
    {
        // The formats come in mixed case, as the worker may get them, while the expected extension
        // is in lower case.
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("expected");
        QTest::newRow("last extension only") << "/a/clip.final.mov"
                                             << "MP4"
                                             << "/out/clip.final.mp4";
        QTest::newRow("mpeg") << "/a/x.avi"
                              << "MPEG"
                              << "/out/x.mpeg";
        QTest::newRow("ts") << "/a/x.avi"
                            << "TS"
                            << "/out/x.ts";
        QTest::newRow("no extension") << "/a/noext"
                                      << "mp3"
                                      << "/out/noext.mp3";
        // A leading dot belongs to the name. Taken as the start of an extension it would leave an
        // empty name and the output "/out/.mp3".
        QTest::newRow("hidden file") << "/a/.hidden"
                                     << "mp3"
                                     << "/out/.hidden.mp3";
        // Blanks, quotes, a leading dash and non-ASCII letters must pass through unchanged.
        QTest::newRow("blanks and quotes") << "/a/-my 'clip' \"x\" é.webm"
                                           << "Mp3"
                                           << "/out/-my 'clip' \"x\" é.mp3";
    }

    void output_names()
    {
        QFETCH(QString, input);
        QFETCH(QString, format);
        QFETCH(QString, expected);
        QCOMPARE(conversion::output_path_for(input, QStringLiteral("/out"), format), expected);
    }

    // One quality text serves both rules, so each row gives a height and a bitrate. The rule that
    // cannot use the text falls back: "720p" yields 720 and the default 192, "320kbps" yields the
    // default 1080 and 320.
    void quality_rules_data()
    {
        QTest::addColumn<QString>("quality");
        QTest::addColumn<int>("height");
        QTest::addColumn<QString>("bitrate");
        QTest::newRow("2160p") << "2160p" << 2160 << "192";
        QTest::newRow("1440p") << "1440p" << 1440 << "192";
        QTest::newRow("1080p") << "1080p" << 1080 << "192";
        QTest::newRow("720p") << "720p" << 720 << "192";
        QTest::newRow("480p") << "480p" << 480 << "192";
        QTest::newRow("360p") << "360p" << 360 << "192";
        QTest::newRow("best") << "Best" << 1080 << "192";
        QTest::newRow("320kbps") << "320kbps" << 1080 << "320";
        QTest::newRow("128k") << "128K" << 1080 << "128";
        // Blanks around the number are ignored, and the unit may be left out.
        QTest::newRow("bare digits") << " 256 " << 1080 << "256";
        QTest::newRow("empty") << "" << 1080 << "192";
        QTest::newRow("no digits") << "high" << 1080 << "192";
        // A number followed by more than its unit does not count, so this gives the default 192
        // and not 64.
        QTest::newRow("mixed") << "64 kbps stereo" << 1080 << "192";
    }

    void quality_rules()
    {
        QFETCH(QString, quality);
        QFETCH(int, height);
        QFETCH(QString, bitrate);
        QCOMPARE(conversion::target_height(quality), height);
        QCOMPARE(conversion::audio_bitrate(quality), bitrate);
    }

    // The expected values are half the argument, rounded down and held between 1 and 3: 5 gives 2,
    // 6 gives 3, 64 stays at 3, and 1 is raised from 0 to 1. Zero and negative arguments give 2.
    void thread_counts()
    {
        QCOMPARE(conversion::thread_count(0), 2);
        QCOMPARE(conversion::thread_count(-1), 2);
        QCOMPARE(conversion::thread_count(1), 1);
        QCOMPARE(conversion::thread_count(2), 1);
        QCOMPARE(conversion::thread_count(5), 2);
        QCOMPARE(conversion::thread_count(6), 3);
        QCOMPARE(conversion::thread_count(64), 3);
    }

    // A hardware encoder is chosen when the adapter text names its maker and the encoder list
    // contains it; without either half the software arguments come back.
    void mp4_encoder_choice_data()
    {
        QTest::addColumn<QString>("adapters");
        QTest::addColumn<QString>("encoders");
        QTest::addColumn<QString>("expected");
        // Lists all three hardware encoders, so a software result in a row that uses it comes from
        // the adapter text and not from a lacking encoder.
        const QString all =
                QStringLiteral(" v....d h264_nvenc\n v....d h264_qsv\n v....d h264_amf\n");
        const QString sw = conversion::kSoftwareEncoderArgs;
        const QString nvenc =
                QStringLiteral("-codec:v h264_nvenc -preset p4 -cq 23 -codec:a aac -b:a 192k");
        const QString qsv =
                QStringLiteral("-codec:v h264_qsv -global_quality 23 -codec:a aac -b:a 192k");
        const QString amf =
                QStringLiteral("-codec:v h264_amf -quality balanced -codec:a aac -b:a 192k");
        QTest::newRow("no adapter text (Linux)") << "" << all << sw;
        QTest::newRow("vmware with nvenc") << "VMware SVGA 3D" << all << sw;
        // A virtual adapter rules out hardware encoding even when a real card is named beside it.
        QTest::newRow("vmware listed with nvidia") << "nvidia geforce\nvmware svga 3d" << all << sw;
        QTest::newRow("virtualbox") << "virtualbox graphics adapter" << all << sw;
        QTest::newRow("basic display") << "microsoft basic display adapter" << all << sw;
        QTest::newRow("remote display") << "microsoft remote display adapter" << all << sw;
        QTest::newRow("hyper-v") << "microsoft hyper-v video" << all << sw;
        QTest::newRow("parallels") << "parallels display adapter (wddm)" << all << sw;
        QTest::newRow("nvidia with nvenc") << "nvidia geforce rtx 3060" << all << nvenc;
        // The listed encoder belongs to another maker than the adapter, so the two do not combine.
        QTest::newRow("nvidia without nvenc") << "nvidia geforce rtx 3060"
                                              << " h264_qsv" << sw;
        QTest::newRow("intel with qsv") << "intel(r) uhd graphics 630"
                                        << " h264_qsv" << qsv;
        QTest::newRow("amd with amf") << "amd radeon rx 6600"
                                      << " h264_amf" << amf;
        QTest::newRow("radeon alone") << "radeon pro"
                                      << " h264_amf" << amf;
        // Intel stands first in the text, yet nvenc is chosen: the preference is fixed and does
        // not follow the order of the adapters.
        QTest::newRow("nvidia and intel, both listed")
                << "intel(r) uhd\r\nnvidia quadro" << all << nvenc;
        // A maker without its encoder does not end the search; the next maker that matches is
        // tried before the software fallback.
        QTest::newRow("nvidia and intel, qsv only") << "intel(r) uhd\r\nnvidia quadro"
                                                    << " h264_qsv" << qsv;
        QTest::newRow("unknown adapter") << "matrox g200" << all << sw;
        QTest::newRow("empty encoder list") << "nvidia"
                                            << "" << sw;
        // Both texts are matched without regard to case.
        QTest::newRow("upper-case input") << "NVIDIA GeForce"
                                          << " H264_NVENC" << nvenc;
    }

    void mp4_encoder_choice()
    {
        QFETCH(QString, adapters);
        QFETCH(QString, encoders);
        QFETCH(QString, expected);
        QCOMPARE(conversion::mp4_encoder_args(adapters, encoders).join(u' '), expected);
    }

    // With an empty adapter text the choice falls on the software encoder, as the first row of
    // mp4_encoder_choice shows, so the MP4 conversions below do not depend on the graphics card of
    // the machine.
    void no_adapter_text_here() { QVERIFY(conversion::video_adapter_text().isEmpty()); }

    // Each row gives just the part of the command that depends on the format; command_lines adds
    // the head and the tail that the formats share.
    void command_lines_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("quality");
        QTest::addColumn<bool>("overwrite");
        QTest::addColumn<QString>("middle");
        QTest::newRow("mp3") << "mp3"
                             << "320" << false << "-vn -codec:a libmp3lame -b:a 320k";
        // This row alone asks for overwriting and so covers -y; the others cover -n. PCM has no
        // bitrate to set, so the 320 leaves no trace, and the same holds for FLAC below.
        QTest::newRow("wav") << "wav"
                             << "320" << true << "-vn -codec:a pcm_s16le";
        QTest::newRow("aac") << "aac"
                             << "128" << false << "-vn -codec:a aac -b:a 128k";
        // "x" names no bitrate, so the default of 192 applies.
        QTest::newRow("m4a") << "m4a"
                             << "x" << false << "-vn -codec:a aac -b:a 192k";
        QTest::newRow("flac") << "flac"
                              << "320" << false << "-vn -codec:a flac";
        QTest::newRow("ogg") << "ogg"
                             << "160" << false << "-vn -codec:a libvorbis -b:a 160k";
        QTest::newRow("opus") << "opus"
                              << "96" << false << "-vn -codec:a libopus -b:a 96k";
        QTest::newRow("wma") << "wma"
                             << "192" << false << "-vn -codec:a wmav2 -b:a 192k";
        // min(720,ih) lowers the picture but never enlarges it: a source 480 high stays at 480. A
        // width of -2 keeps the proportions and rounds to an even number, which x264 needs for its
        // usual pixel format. The backslash keeps ffmpeg from reading the comma as the end of the
        // filter.
        QTest::newRow("mp4") << "mp4"
                             << "720p" << false
                             << "-vf scale=-2:min(720\\,ih) -codec:v libx264 -preset medium -crf "
                                "23 -codec:a aac -b:a 192k";
        QTest::newRow("mkv") << "mkv"
                             << "2160p" << false
                             << "-vf scale=-2:min(2160\\,ih) -codec:v libx264 -preset medium -crf "
                                "23 -codec:a aac -b:a 192k";
        QTest::newRow("mov") << "mov"
                             << "480p" << false
                             << "-vf scale=-2:min(480\\,ih) -codec:v libx264 -preset medium -crf "
                                "23 -codec:a aac -b:a 192k";
        QTest::newRow("avi") << "avi"
                             << "1080p" << false
                             << "-vf scale=-2:min(1080\\,ih) -codec:v mpeg4 -q:v 5 -codec:a "
                                "libmp3lame -b:a 192k";
        // "320" is a bitrate and not a height, so the limit is 1080, while the audio stays at 192k
        // instead of following the quality. For VP9, -b:v 0 makes -crf set a constant quality
        // rather than a cap on a bitrate.
        QTest::newRow("webm") << "webm"
                              << "320" << false
                              << "-vf scale=-2:min(1080\\,ih) -codec:v libvpx-vp9 -crf 32 -b:v 0 "
                                 "-speed 4 -row-mt 1 -codec:a libopus -b:a 192k";
        QTest::newRow("flv")
                << "flv"
                << "360p" << false
                << "-vf scale=-2:min(360\\,ih) -codec:v flv -codec:a libmp3lame -b:a 192k";
        QTest::newRow("wmv") << "wmv"
                             << "720p" << false
                             << "-vf scale=-2:min(720\\,ih) -codec:v wmv2 -codec:a wmav2 -b:a 192k";
        QTest::newRow("mpeg")
                << "mpeg"
                << "720p" << false
                << "-vf scale=-2:min(720\\,ih) -codec:v mpeg2video -q:v 5 -codec:a mp2 -b:a 192k";
        QTest::newRow("mpg")
                << "mpg"
                << "720p" << false
                << "-vf scale=-2:min(720\\,ih) -codec:v mpeg2video -q:v 5 -codec:a mp2 -b:a 192k";
        // The one format whose container is named outright with -f instead of being left to the
        // file extension.
        QTest::newRow("ts") << "ts"
                            << "1440p" << false
                            << "-vf scale=-2:min(1440\\,ih) -codec:v libx264 -preset medium -crf "
                               "23 -codec:a aac -b:a 192k -f mpegts";
    }

    void command_lines()
    {
        QFETCH(QString, format);
        QFETCH(QString, quality);
        QFETCH(bool, overwrite);
        QFETCH(QString, middle);
        // The empty last argument leaves the encoder of mp4 at libx264, which is what its row
        // expects.
        const std::optional<QStringList> args = conversion::build_arguments(
                QStringLiteral("/in/a b.mkv"), QStringLiteral("/out/a b.x"), format, quality,
                overwrite, 3, {});
        // Must come before the optional is read further down; an unsupported format gives an empty
        // one.
        QVERIFY(args);
        // The arguments are a list and pass through no shell, so the path with a blank stays one
        // element and needs no quotes.
        QStringList expected{QStringLiteral("-hide_banner"),
                             overwrite ? QStringLiteral("-y") : QStringLiteral("-n"),
                             QStringLiteral("-i"), QStringLiteral("/in/a b.mkv")};
        // Splitting at blanks works because no single argument in the tables contains one.
        expected += middle.split(u' ');
        // -progress pipe:1 sends the times to standard output, apart from the log. level+info puts
        // the level in front of each log line, and duration_from_log() and error_lines() are
        // tested on lines marked that way.
        expected += QStringLiteral("-threads 3 -progress pipe:1 -nostats -stats_period 0.75 "
                                   "-loglevel level+info")
                            .split(u' ');
        expected += QStringLiteral("/out/a b.x");
        QCOMPARE(*args, expected);
    }

    // An unknown format gives no argument list at all, not one with defaults.
    void unsupported_format_has_no_command()
    {
        QVERIFY(!conversion::build_arguments(QStringLiteral("a"), QStringLiteral("b"),
                                             QStringLiteral("xyz"), {}, false, 1, {}));
    }

    // The rows give just the start of the expected message, so the wording after it can change
    // without breaking them.
    void plain_messages_data()
    {
        QTest::addColumn<QString>("stderr_text");
        QTest::addColumn<QString>("starts");
        QTest::newRow("invalid argument") << "Error: Invalid argument"
                                          << "FFmpeg rejected";
        QTest::newRow("unknown encoder") << "Unknown encoder 'libfoo'"
                                         << "This FFmpeg build";
        QTest::newRow("encoder not found") << "Encoder not found"
                                           << "This FFmpeg build";
        QTest::newRow("permission") << "out.mp4: Permission denied"
                                    << "Tolbrin does not have permission";
        QTest::newRow("disk full") << "No space left on device"
                                   << "There is not enough free disk space";
        QTest::newRow("exists") << "File 'x' already exists. Exiting."
                                << "The output file already exists";
        QTest::newRow("damaged") << "x: Invalid data found when processing input"
                                 << "The input file appears";
        // Both phrases occur. The result follows the order of the rules, not the order in the
        // text, so the second line decides.
        QTest::newRow("order: invalid argument first") << "Permission denied\nInvalid argument"
                                                       << "FFmpeg rejected";
        QTest::newRow("anything else") << "something odd"
                                       << "FFmpeg could not complete";
        // An empty log still yields a message to show, the same general one as for an unknown
        // text.
        QTest::newRow("empty") << ""
                               << "FFmpeg could not complete";
    }

    void plain_messages()
    {
        QFETCH(QString, stderr_text);
        QFETCH(QString, starts);
        // On failure the whole message is printed, since startsWith alone would not show what came
        // instead.
        QVERIFY2(conversion::make_ffmpeg_error_user_friendly(stderr_text).startsWith(starts),
                 qPrintable(conversion::make_ffmpeg_error_user_friendly(stderr_text)));
    }

    void parsing()
    {
        QCOMPARE(conversion::parse_duration(QStringLiteral("12.500000\n")),
                 std::optional<double>(12.5));
        // The duration serves as a divisor for the percent, so a missing, zero, negative or
        // non-numeric one must give no value rather than a number.
        QVERIFY(!conversion::parse_duration(QString()));
        QVERIFY(!conversion::parse_duration(QStringLiteral("N/A")));
        QVERIFY(!conversion::parse_duration(QStringLiteral("0")));
        QVERIFY(!conversion::parse_duration(QStringLiteral("-3")));
        QVERIFY(!conversion::parse_duration(QStringLiteral("nan")));
        QCOMPARE(conversion::parse_progress_time_us(QStringLiteral("out_time_us=1500000")),
                 std::optional<qint64>(1500000));
        // Despite its name, ffmpeg's out_time_ms holds microseconds, so both keys give the same
        // value without a factor of 1000.
        QCOMPARE(conversion::parse_progress_time_us(QStringLiteral("out_time_ms=1500000\n")),
                 std::optional<qint64>(1500000));
        QVERIFY(!conversion::parse_progress_time_us(QStringLiteral("out_time_us=N/A")));
        QVERIFY(!conversion::parse_progress_time_us(QStringLiteral("out_time=00:00:01.000000")));
        QVERIFY(!conversion::parse_progress_time_us(QStringLiteral("frame=10")));
        // 500000 microseconds are 0.5 s, a quarter of 2 s.
        QCOMPARE(conversion::progress_percent(500000, 2.0), 25);
        // 5 s out of 2 s would be 250 percent. The cap is 99 because 100 is kept for the end of
        // the file.
        QCOMPARE(conversion::progress_percent(5000000, 2.0), 99);
        // A time below zero is held at 0, so the percent cannot be negative.
        QCOMPARE(conversion::progress_percent(-40000, 2.0), 0);

        // The captured progress of a real run parses to rising times.
        QFile capture(fixtures_dir() +
                      QStringLiteral("/engine-output/ffmpeg-convert-progress.txt"));
        // Without the recorded file this part is left out and the test still passes.
        if (capture.open(QIODevice::ReadOnly)) {
            // Starts below zero so that a first time of 0 counts as rising.
            qint64 last = -1;
            int seen = 0;
            while (!capture.atEnd()) {
                const auto us =
                        conversion::parse_progress_time_us(QString::fromUtf8(capture.readLine()));
                if (us) {
                    QVERIFY(*us >= last);
                    last = *us;
                    ++seen;
                }
            }
            // Without this check a recording in which no line parses would pass, because the loop
            // would have compared nothing.
            QVERIFY(seen > 0);
        }
    }

    void same_file_rules()
    {
        const QString a = path(QStringLiteral("same_a.txt"));
        QFile f(a);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        // No folder "sub" is made here, so the detour through it has to be folded in the path
        // text; the file system could not follow it.
        QVERIFY(conversion::same_file(a, m_dir.path() + QStringLiteral("/./sub/../same_a.txt")));
        const QString link = path(QStringLiteral("same_link.txt"));
        QVERIFY(QFile::link(a, link));
        QVERIFY(conversion::same_file(a, link));
        const QString hard = path(QStringLiteral("same_hard.txt"));
        // Neither name of a hard link points to the other, so comparing resolved paths is not
        // enough; the files themselves must be compared.
        QCOMPARE(::link(QFile::encodeName(a).constData(), QFile::encodeName(hard).constData()), 0);
        QVERIFY(conversion::same_file(a, hard));
        // The other file does not exist, which must count as different and not as an error.
        QVERIFY(!conversion::same_file(a, path(QStringLiteral("other.txt"))));
        // Names that differ in case are different files here.
        QVERIFY(!conversion::same_file(a, path(QStringLiteral("SAME_A.txt"))));
    }

    // ---- real conversions ----

    void every_format_data()
    {
        // The clip is 480 high, so a limit of 480 or more leaves 480 and 360p gives 360. Rows for
        // audio formats expect no video codec and height 0, which proves that the picture was
        // dropped.
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("quality");
        // These are codec names as ffprobe reports them, not the encoder names of the command
        // line: libmp3lame appears as mp3, libvpx-vp9 as vp9 and flv as flv1.
        QTest::addColumn<QString>("video_codec");
        QTest::addColumn<QString>("audio_codec");
        QTest::addColumn<int>("height");
        QTest::newRow("mp3") << "MP3"
                             << "128kbps"
                             << ""
                             << "mp3" << 0;
        QTest::newRow("wav") << "WAV"
                             << "320kbps"
                             << ""
                             << "pcm_s16le" << 0;
        QTest::newRow("aac") << "AAC"
                             << "128kbps"
                             << ""
                             << "aac" << 0;
        QTest::newRow("m4a") << "M4A"
                             << "128kbps"
                             << ""
                             << "aac" << 0;
        QTest::newRow("flac") << "FLAC"
                              << "320kbps"
                              << ""
                              << "flac" << 0;
        QTest::newRow("ogg") << "OGG"
                             << "128kbps"
                             << ""
                             << "vorbis" << 0;
        QTest::newRow("opus") << "OPUS"
                              << "96kbps"
                              << ""
                              << "opus" << 0;
        QTest::newRow("wma") << "WMA"
                             << "128kbps"
                             << ""
                             << "wmav2" << 0;
        QTest::newRow("mp4 never enlarged") << "MP4"
                                            << "2160p"
                                            << "h264"
                                            << "aac" << 480;
        QTest::newRow("mp4 limited to 360") << "MP4"
                                            << "360p"
                                            << "h264"
                                            << "aac" << 360;
        QTest::newRow("mkv") << "MKV"
                             << "1080p"
                             << "h264"
                             << "aac" << 480;
        QTest::newRow("mov") << "MOV"
                             << "720p"
                             << "h264"
                             << "aac" << 480;
        QTest::newRow("avi") << "AVI"
                             << "1080p"
                             << "mpeg4"
                             << "mp3" << 480;
        QTest::newRow("webm") << "WEBM"
                              << "360p"
                              << "vp9"
                              << "opus" << 360;
        QTest::newRow("flv") << "FLV"
                             << "1080p"
                             << "flv1"
                             << "mp3" << 480;
        QTest::newRow("wmv") << "WMV"
                             << "1080p"
                             << "wmv2"
                             << "wmav2" << 480;
        QTest::newRow("mpeg") << "MPEG"
                              << "1080p"
                              << "mpeg2video"
                              << "mp2" << 480;
        QTest::newRow("mpg") << "MPG"
                             << "360p"
                             << "mpeg2video"
                             << "mp2" << 360;
        QTest::newRow("ts") << "TS"
                            << "1080p"
                            << "h264"
                            << "aac" << 480;
    }

    void every_format()
    {
        QFETCH(QString, format);
        QFETCH(QString, quality);
        QFETCH(QString, video_codec);
        QFETCH(QString, audio_codec);
        QFETCH(int, height);
        const QString folder = freshFolder(QStringLiteral("formats"));
        Run run({m_clip}, folder, format, quality);
        run.go();
        // Compared before the totals, so that a failure shows ffmpeg's message and not just a
        // wrong count.
        QCOMPARE(run.firstError(), QString());
        QCOMPARE(run.counts(), QList<int>({1, 0, 0}));
        const QString output = folder + QStringLiteral("/clip.final.") + format.toLower();
        QCOMPARE(run.converted->size(), 1);
        QCOMPARE(run.converted->first().at(1).toString(), output);
        const Probe result = probe(output);
        QVERIFY(result.ok);
        QCOMPARE(result.video_codec, video_codec);
        QCOMPARE(result.audio_codec, audio_codec);
        QCOMPARE(result.height, height);
        // Codecs pad or trim to whole frames, so the length need not be exact; anything between
        // 0.7 and 1.3 s passes.
        QVERIFY2(qAbs(result.duration - 1.0) < 0.3, qPrintable(QString::number(result.duration)));

        // Progress: 0 first, 100 last, whole percents rising in between, all for file 1 of 1.
        QVERIFY(run.progress->size() >= 2);
        double last = -1;
        for (const QList<QVariant> &args : std::as_const(*run.progress)) {
            QCOMPARE(args.at(0).toInt(), 1);
            QCOMPARE(args.at(2).toInt(), 1);
            const double percent = args.at(1).toDouble();
            // The signal carries a double, but the value must be whole; 12.5 would be compared
            // with 12 and fail.
            QCOMPARE(percent, double(int(percent)));
            // Equal values in a row are allowed, a step back is not.
            QVERIFY(percent >= last);
            last = percent;
        }
        QCOMPARE(run.progress->first().at(1).toDouble(), 0.0);
        QCOMPARE(run.progress->last().at(1).toDouble(), 100.0);
        QVERIFY(QFile::exists(m_clip)); // kept
    }

    void awkward_names_and_keep_original_off()
    {
        // Input and output share this folder, and the different extension alone keeps them apart.
        const QString folder = freshFolder(QStringLiteral("awkward"));
        const QString input = folder + QStringLiteral("/-my 'clip' \"q\" é 日本.mkv");
        QVERIFY(QFile::copy(m_clip, input));
        // The false turns keep original off, so success must also delete the input, blanks, quotes
        // and all.
        Run run({input}, folder, QStringLiteral("MP3"), QStringLiteral("128kbps"), false);
        run.go();
        QCOMPARE(run.firstError(), QString());
        QCOMPARE(run.counts(), QList<int>({1, 0, 0}));
        QCOMPARE(probe(folder + QStringLiteral("/-my 'clip' \"q\" é 日本.mp3")).audio_codec,
                 QStringLiteral("mp3"));
        QVERIFY(!QFile::exists(input)); // deleted after success
    }

    void bad_inputs_data()
    {
        QTest::addColumn<QByteArray>("content"); // empty: the file does not exist
        QTest::addColumn<QString>("message");
        QTest::newRow("damaged")
                << QByteArray(4096, '\x5a')
                << "The input file appears to be damaged or unsupported.\n\nDetails: ";
        QTest::newRow("text, not media")
                << QByteArray("hello\nworld\n")
                << "The input file appears to be damaged or unsupported.\n\nDetails: ";
        QTest::newRow("vanished") << QByteArray() << "Input file not found: ";
    }

    void bad_inputs()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        const QString folder = freshFolder(QStringLiteral("bad"));
        const QString input = folder + QStringLiteral("/broken.mp4");
        if (!content.isEmpty()) {
            // The file object ends with this block, which flushes and closes it before the worker
            // reads the input.
            QFile f(input);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        // Keep original is off and overwriting is on, the settings under which a failed run could
        // lose the most; the input must be there afterwards all the same.
        Run run({input}, folder, QStringLiteral("MKV"), QStringLiteral("720p"), false, true);
        run.go();
        QCOMPARE(run.counts(), QList<int>({0, 1, 0}));
        QVERIFY2(run.firstError().startsWith(message), qPrintable(run.firstError()));
        // A failed run must not leave an empty or partial output behind.
        QVERIFY(!QFile::exists(folder + QStringLiteral("/broken.mkv")));
        QCOMPARE(QFile::exists(input), !content.isEmpty()); // a failed conversion keeps the input
        // A failed file still moves on to 100, so a progress display does not stop halfway.
        QCOMPARE(run.progress->last().at(1).toDouble(), 100.0);
    }

    void existing_output_data()
    {
        QTest::addColumn<bool>("overwrite");
        QTest::newRow("overwrite off: skipped") << false;
        QTest::newRow("overwrite on: replaced") << true;
    }

    void existing_output()
    {
        QFETCH(bool, overwrite);
        const QString folder = freshFolder(QStringLiteral("existing"));
        const QString output = folder + QStringLiteral("/clip.final.mp3");
        QFile f(output);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("old content");
        // Closed so that the text is on disk before the worker looks, and so that the same object
        // can be opened for reading below.
        f.close();
        Run run({m_clip}, folder, QStringLiteral("MP3"), QStringLiteral("128kbps"), true,
                overwrite);
        run.go();
        if (overwrite) {
            QCOMPARE(run.counts(), QList<int>({1, 0, 0}));
            // The old text would not probe as mp3, so this shows that the file was really
            // replaced.
            QCOMPARE(probe(output).audio_codec, QStringLiteral("mp3"));
        } else {
            QCOMPARE(run.counts(), QList<int>({0, 0, 1}));
            QVERIFY(run.progress->isEmpty()); // a skipped file sends nothing
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), QByteArray("old content"));
        }
    }

    void same_file_into_its_own_folder_data()
    {
        QTest::addColumn<bool>("overwrite");
        QTest::newRow("overwrite off: skipped") << false;
        QTest::newRow("overwrite on: refused") << true;
    }

    // Converting song.mp3 to MP3 in its own folder makes the output path equal to the input path,
    // so ffmpeg would write over the file it is reading.
    void same_file_into_its_own_folder()
    {
        QFETCH(bool, overwrite);
        const QString folder = freshFolder(QStringLiteral("song"));
        const QString song = folder + QStringLiteral("/song.mp3");
        QVERIFY(runFfmpeg({QStringLiteral("-i"), m_clip, QStringLiteral("-vn"), song}));
        const qint64 size = QFileInfo(song).size();
        Run run({song}, folder, QStringLiteral("MP3"), QStringLiteral("320kbps"), false, overwrite);
        run.go();
        if (overwrite) {
            QCOMPARE(run.counts(), QList<int>({0, 1, 0}));
            QCOMPARE(run.firstError(),
                     QStringLiteral("Input file and output file are the same. Please choose a "
                                    "different output format or folder."));
        } else {
            // With overwriting off the output counts as existing, and the file is skipped before
            // the two paths matter as an error.
            QCOMPARE(run.counts(), QList<int>({0, 0, 1}));
        }
        QCOMPARE(QFileInfo(song).size(), size); // untouched, even with keep original off
    }

    void ffmpeg_alone_gives_the_percent()
    {
        // The duration comes from ffmpeg's own log: an ffmpeg without ffprobe beside it still
        // reports percents during the file.
        QTemporaryDir lonely;
        // The link is the only entry in its folder, so a lookup of ffprobe beside ffmpeg finds
        // nothing.
        const QString link = lonely.filePath(QStringLiteral("ffmpeg"));
        QVERIFY(QFile::link(ffmpegPath(), link));
        const QString folder = freshFolder(QStringLiteral("noprobe"));
        Run run({m_longClip}, folder, QStringLiteral("MP4"), QStringLiteral("720p"));
        // Has to be set before go(), which starts the thread.
        run.worker->set_ffmpeg_path(link);
        run.go();
        QCOMPARE(run.counts(), QList<int>({1, 0, 0}));
        // The first report is 0 and the last is 100, so a third one proves that there was a
        // percent during the file.
        QVERIFY(run.progress->size() > 2);
        QCOMPARE(run.progress->first().at(1).toDouble(), 0.0);
        QCOMPARE(run.progress->last().at(1).toDouble(), 100.0);
        // Leaves out the first and the last report; those between are held at 99 or less by
        // progress_percent().
        for (qsizetype i = 1; i + 1 < run.progress->size(); ++i) {
            const double percent = run.progress->at(i).at(1).toDouble();
            QVERIFY(percent >= 0 && percent <= 99);
        }
    }

    void duration_and_errors_from_the_log()
    {
        const QByteArray described = "[info] Input #0, matroska,webm, from '/a/b.mkv':\n"
                                     "[info]   Metadata:\n"
                                     "[info]   Duration: 01:02:03.50, start: 0.000000, bitrate: "
                                     "2132 kb/s\n"
                                     "[info] Stream mapping:\n";
        // The log arrives in pieces, so the result has two parts: settled says whether more text
        // could still change the answer, and seconds holds the duration if there is one.
        const conversion::LogDuration known = conversion::duration_from_log(described);
        QVERIFY(known.settled);
        // 1 h, 2 min and 3.5 s are 3600 + 120 + 3.5 = 3723.5 s. A missing value turns into 0 and
        // fails the comparison.
        QCOMPARE(known.seconds.value_or(0), 3723.5);
        // The text breaks off inside the word "Duration", so the answer is still open and the
        // caller has to wait for more.
        const conversion::LogDuration early =
                conversion::duration_from_log("[info] Input #0, mp3, from 'x':\n[info]   Dur");
        QVERIFY(!early.settled);
        // ffmpeg states that it does not know the length, so the matter is settled without a value
        // and waiting longer is pointless.
        const conversion::LogDuration unknown = conversion::duration_from_log(
                "[info]   Duration: N/A, start: 0.000000, bitrate: N/A\n");
        QVERIFY(unknown.settled);
        QVERIFY(!unknown.seconds);
        // The stream mapping follows the description of the input, so a duration that has not
        // appeared by then will not come.
        const conversion::LogDuration none =
                conversion::duration_from_log("[info] Input #0\n[info] Stream mapping:\n");
        QVERIFY(none.settled);
        QVERIFY(!none.seconds);
        // A file name cannot pose as the duration: that line is indented and starts its own line.
        QVERIFY(!conversion::duration_from_log(
                         "[info] Input #0, mov, from '/a/x   Duration: 00:00:09.00':\n")
                         .seconds);

        // Info and warning lines are dropped. The level tag is cut out of the error lines, while
        // the tag of the component that reported the error stays.
        QCOMPARE(conversion::error_lines(
                         "[info] Input #0\n"
                         "[mov,mp4 @ 0x1] [warning] Format detected only with low score\n"
                         "[mov,mp4 @ 0x1] [error] moov atom not found\n"
                         "[error] /a/b.mp4: Invalid data found when processing input\n"),
                 QStringLiteral("[mov,mp4 @ 0x1] moov atom not found\n/a/b.mp4: Invalid data "
                                "found when processing input"));
        QCOMPARE(conversion::error_lines("[info] all well\n"), QString());
    }

    void missing_ffmpeg_and_unsupported_format()
    {
        const QString folder = freshFolder(QStringLiteral("missing"));
        // The empty quality is valid here and falls back to the defaults.
        Run noFfmpeg({m_clip}, folder, QStringLiteral("MP3"), QString());
        noFfmpeg.worker->set_ffmpeg_path(folder + QStringLiteral("/no-such-ffmpeg"));
        noFfmpeg.go();
        QCOMPARE(noFfmpeg.counts(), QList<int>({0, 1, 0}));
        QCOMPARE(noFfmpeg.firstError(),
                 QStringLiteral("FFmpeg not found. Please install or update FFmpeg."));

        // The same clip is listed twice to show that each file is counted as failed, not the run
        // as a whole.
        Run unsupported({m_clip, m_clip}, folder, QStringLiteral("XYZ"), QString());
        unsupported.go();
        QCOMPARE(unsupported.counts(), QList<int>({0, 2, 0}));
        // The message names the format in lower case although it was given as XYZ.
        QCOMPARE(unsupported.firstError(), QStringLiteral("Unsupported output format: xyz"));
    }

    void cancel_during_the_second_of_three()
    {
        const QString folder = freshFolder(QStringLiteral("cancel"));
        const QString in = freshFolder(QStringLiteral("cancel_in"));
        const QString first = in + QStringLiteral("/one.mkv");
        const QString second = in + QStringLiteral("/two.mkv");
        const QString third = in + QStringLiteral("/three.mkv");
        // The worker gets copies, because it deletes converted inputs in this test and the shared
        // clips are still needed.
        QVERIFY(QFile::copy(m_clip, first));
        QVERIFY(QFile::copy(m_longClip, second));
        QVERIFY(QFile::copy(m_clip, third));

        Run run({first, second, third}, folder, QStringLiteral("MP4"), QStringLiteral("720p"),
                false, false);
        // Lives in this thread, so the lambda is queued here and not run in the worker's thread.
        // Declared after run, it is destroyed first, which ends the connection before the worker
        // goes.
        QObject receiver;
        bool cancelled = false;
        connect(run.worker.get(), &FileConversionWorker::progress_updated, &receiver,
                [&](int file, double percent, int) {
                    // A percent strictly between 0 and 100 shows that the second file is being
                    // encoded. The flag keeps reports that were already queued from cancelling
                    // again.
                    if (file == 2 && percent > 0 && percent < 100 && !cancelled) {
                        cancelled = true;
                        run.worker->cancel();
                    }
                });
        run.worker->start();
        // Polling keeps the event loop turning, which the queued lambda needs; go() would block,
        // and the cancel would come after the end.
        QTRY_VERIFY_WITH_TIMEOUT(run.worker->isFinished(), 120000);
        QCoreApplication::processEvents();
        QVERIFY(cancelled);
        // The cancelled file counts as failed. The third was never begun and appears in none of
        // the three totals, so they add up to 2 and not 3.
        QCOMPARE(run.counts(), QList<int>({1, 1, 0}));
        QVERIFY(run.errors->isEmpty()); // a cancel is not an error
        QVERIFY(QFile::exists(folder + QStringLiteral("/one.mp4")));
        QVERIFY(!QFile::exists(first));                                 // converted, deleted
        QVERIFY(!QFile::exists(folder + QStringLiteral("/two.mp4")));   // partial output removed
        QVERIFY(QFile::exists(second));                                 // failed: kept
        QVERIFY(!QFile::exists(folder + QStringLiteral("/three.mp4"))); // never touched
        QVERIFY(QFile::exists(third));
        for (const QList<QVariant> &args : std::as_const(*run.progress))
            QVERIFY(args.at(0).toInt() <= 2);
        QCOMPARE(childFfmpegCount(), 0);
    }

    void running_worker_ended_through_the_reaper()
    {
        const QString folder = freshFolder(QStringLiteral("reaper"));
        const QString output = folder + QStringLiteral("/long.webm");
        // Held by a bare pointer because the reaper deletes it. Run owns its worker and would
        // delete it a second time.
        auto *worker =
                new FileConversionWorker(filesOf({m_longClip}), folder, QStringLiteral("WEBM"),
                                         QStringLiteral("720p"), true, true);
        QSignalSpy finished(worker, &FileConversionWorker::conversion_finished);
        QSignalSpy errors(worker, &FileConversionWorker::error_occurred);
        // Becomes null when the worker is deleted, the one way to observe that without touching a
        // dead object.
        const QPointer<FileConversionWorker> alive(worker);
        WorkerReaper reaper;
        worker->start();
        // Once the output exists ffmpeg is writing, so the stop hits a running conversion and
        // there is a partial file to clean up.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(output), 30000);
        reaper.stop(worker);
        QTRY_VERIFY_WITH_TIMEOUT(alive.isNull(), 60000); // deleted once its thread ended
        // The spies keep what they recorded after the worker is gone, so they can still be read
        // here.
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.first().at(1).toInt(), 1);
        QVERIFY(errors.isEmpty());
        QVERIFY(!QFile::exists(output));
        QCOMPARE(childFfmpegCount(), 0);
    }

    // An ffmpeg that ignores SIGTERM is killed by the worker's thread after a grace; cancel()
    // comes from this thread while the worker waits for the child's output.
    void cancel_kills_a_child_that_ignores_terminate()
    {
        const QString fake = fake_engine_path();
        if (!QFileInfo(fake).isExecutable())
            QSKIP("the fake engine is needed");
        QTemporaryDir bin;
        // The link has to be called ffmpeg, because childFfmpegCount() looks for that process
        // name.
        const QString ffmpeg = bin.filePath(QStringLiteral("ffmpeg"));
        QVERIFY(QFile::link(fake, ffmpeg));
        const QString folder = freshFolder(QStringLiteral("stubborn"));
        const QString output = folder + QStringLiteral("/clip.final.mp3");
        const QString pidFile = path(QStringLiteral("stubborn.pid"));
        // A pid file left from before would end the wait below too early.
        QFile::remove(pidFile);
        // The child inherits the script through the environment, so it must be set before the
        // worker starts. The order matters: the pid file comes after ignore_term and touch, so
        // once it exists the signal is already ignored and the output is there.
        qputenv("TOLBRIN_FAKE_SCRIPT_TEXT",
                QStringLiteral("ignore_term\ntouch ${URL} 4096\nprint out_time_us=N/A\n"
                               "pidfile %1\nhang\n")
                        .arg(pidFile)
                        .toUtf8());
        // A failed QVERIFY returns from the function at once; the guard clears the variable on
        // that path too, so later tests do not inherit the script.
        const auto unset = qScopeGuard([] { qunsetenv("TOLBRIN_FAKE_SCRIPT_TEXT"); });

        Run run({m_clip}, folder, QStringLiteral("MP3"), QStringLiteral("128kbps"), true, true);
        run.worker->set_ffmpeg_path(ffmpeg);
        run.worker->start();
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(pidFile), 30000); // written after the output
        QVERIFY(QFile::exists(output));
        // Shows that the counter really sees this child; without it the 0 at the end would prove
        // little.
        QCOMPARE(childFfmpegCount(), 1);
        run.worker->cancel();
        // Leaves room for the grace period before the kill; a worker that only asked the child to
        // terminate would run into this limit.
        QTRY_VERIFY_WITH_TIMEOUT(run.worker->isFinished(), 60000);
        QCoreApplication::processEvents();
        QCOMPARE(run.counts(), QList<int>({0, 1, 0}));
        QVERIFY(run.errors->isEmpty());
        // Removing the partial output must work after a kill as well, when the child had no chance
        // to tidy up.
        QVERIFY(!QFile::exists(output));
        QCOMPARE(childFfmpegCount(), 0);
    }
};

// The class with Q_OBJECT is defined in a .cpp, so its .moc has to be included here, after the
// full definition, or the program would not link.
TOLBRIN_TEST_MAIN(TestConversionWorker)
#include "tst_conversion_worker.moc"
