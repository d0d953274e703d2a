// The download worker against the scripted fake engine: exact statuses, messages and results,
// pause, resume and cancel of the engine's process tree.
#include "core/downloader/download_worker.h"
#include "core/downloader/process_tree.h"
#include "core/path_manager.h"
#include "core/utils/video_info.h"
#include "support/media_fixtures.h"
#include "support/test_env.h"
#include "support/test_processes.h"
#include "support/worker_recorder.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstdio>
#include <memory>
#include <unistd.h>

namespace {

// Short names let an expected status list be read as a sequence: {W, F, F, D, C, OK} is waiting,
// fetching twice, downloading, converting, completed. They are ints so that the lists compare
// directly with the recorder's QList<int>.
constexpr int W = int(DownloadStatus::WAITING);
constexpr int F = int(DownloadStatus::FETCHING);
constexpr int D = int(DownloadStatus::DOWNLOADING);
constexpr int C = int(DownloadStatus::CONVERTING);
constexpr int OK = int(DownloadStatus::COMPLETED);
constexpr int P = int(DownloadStatus::PAUSED);
constexpr int X = int(DownloadStatus::CANCELLED);
constexpr int E = int(DownloadStatus::ERROR);

} // namespace

// The usual course of a test: write a script for the fake engine, create a worker, attach a
// WorkerRecorder before start() so that no status is missed, wait with finish(), then compare what
// was recorded. Tests that pause or cancel act from this thread while the worker runs, and check
// the processes themselves as well as the statuses.
class TestDownloadWorker : public QObject
{
    Q_OBJECT

public:
    explicit TestDownloadWorker(TestHome *home)
        : m_home(home)
    {
    }

private:
    TestHome *m_home;
    // Replaced by init() and released by cleanup(), so the path helpers below may be used only
    // between the two.
    std::unique_ptr<QTemporaryDir> m_dir;

    QString script() const { return m_dir->filePath(QStringLiteral("script.txt")); }
    QString infoScript() const { return m_dir->filePath(QStringLiteral("info.txt")); }
    QString out() const { return m_dir->filePath(QStringLiteral("out")); }

    // The script reaches the fake engine through the environment, which a child inherits when it
    // is started. Call this before the worker starts: a later change does not reach an engine
    // already running.
    void setScript(const QString &text)
    {
        write_script(script(), text);
        qputenv("TOLBRIN_FAKE_SCRIPT", QFile::encodeName(script()));
    }
    // A separate variable carries the script for the information part, so a test can set both and
    // give one engine run an answer as well as a download.
    void setInfoScript(const QString &text)
    {
        write_script(infoScript(), text);
        qputenv("TOLBRIN_FAKE_INFO_SCRIPT", QFile::encodeName(infoScript()));
    }

    // A configuration that passes the worker's checks; tests change single fields to break it. The
    // output folder is named here but not created, and only tests that put files there beforehand
    // make it themselves.
    DownloadConfiguration config(const QString &format = QStringLiteral("MP4"),
                                 const QString &quality = QStringLiteral("720p")) const
    {
        DownloadConfiguration c;
        c.video_url = QStringLiteral("https://vimeo.com/12345");
        c.output_path = out();
        c.format_option = format;
        c.quality_option = quality;
        return c;
    }

    // With cached set, the worker already knows the title "Clip", which is why results are
    // expected under Clip.*. Without it the information has to come from the engine. The id is
    // found again in progress reports and in the names of partial files.
    std::unique_ptr<DownloadWorker> worker(const DownloadConfiguration &c, bool cached = true,
                                           const QString &id = QStringLiteral("video_1_1"))
    {
        auto w = std::make_unique<DownloadWorker>(c, id);
        if (cached)
            w->set_cached_video_info({{QStringLiteral("title"), QStringLiteral("Clip")}});
        return w;
    }

    // Waits for the worker's thread and then delivers what it sent. wait() blocks this thread
    // without handling events, so signals queued for the recorder are still undelivered when it
    // returns; comparing before the two calls below would miss the last statuses.
    static bool finish(DownloadWorker &w, int timeoutMs = 30000)
    {
        const bool ended = w.wait(timeoutMs);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        return ended;
    }

private slots:
    void initTestCase()
    {
        // Checked first, so that an absent fake engine stops the run here and not as a confusing
        // failure in each test.
        QVERIFY(!fake_engine_path().isEmpty());
        QVERIFY(link_fake_engine(QStringLiteral("yt-dlp")));
        QVERIFY(link_engine(QStringLiteral("ffmpeg"), QStringLiteral("/usr/bin/ffmpeg")));
    }

    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        // The environment belongs to the whole process, so a script set by the previous test would
        // otherwise still drive the engine in this one.
        qunsetenv("TOLBRIN_FAKE_SCRIPT");
        qunsetenv("TOLBRIN_FAKE_INFO_SCRIPT");
        // Replaces the 1000 ms that information_fetch_time_limit() sets and does not take back
        // itself.
        set_info_fetch_time_limit_ms_for_tests(0);
        // Linked again for each test, because engine_that_cannot_start() points the link elsewhere
        // and missing_engine() deletes it.
        QVERIFY(link_fake_engine(QStringLiteral("yt-dlp")));
    }

    void cleanup() { m_dir.reset(); }

    void captured_merge_reports_the_merged_file()
    {
        // The first command records the engine's arguments for the checks at the end. The second
        // replays captured output, so the paths in the result are those of the capture and not of
        // this test's folder.
        setScript(QStringLiteral("args_to %1\nreplay download-mp4-dash-merge.txt 0\n")
                          .arg(m_dir->filePath(QStringLiteral("args"))));
        auto w = worker(config());
        WorkerRecorder rec(w.get());
        w->start();
        QVERIFY(finish(*w));

        // Fetching is reported twice even though the information is cached. Converting stands for
        // the merge of the two streams.
        QCOMPARE(rec.statuses, (QList<int>{W, F, F, D, C, OK}));
        QVERIFY(rec.errors.isEmpty());
        QCOMPARE(rec.results.size(), 1);
        const QVariantMap result = rec.results.first();
        QCOMPARE(result.value("final_file_path").toString(),
                 QStringLiteral("/home/user/Downloads/Sample Clip.mp4"));
        // The two paths differ after a merge: this one keeps the last stream the engine announced,
        // while the final path is the merged file.
        QCOMPARE(result.value("downloaded_file_path").toString(),
                 QStringLiteral("/home/user/Downloads/Sample Clip.f1.m4a"));
        QCOMPARE(result.value("file_path").toString(),
                 QStringLiteral("/home/user/Downloads/Sample Clip.mp4"));
        // The folder follows the file the engine named, not the configured output path, which is
        // out() here.
        QCOMPARE(result.value("output_path").toString(), QStringLiteral("/home/user/Downloads"));
        QCOMPARE(result.value("skipped_existing_file").toBool(), false);

        // Progress never goes back (the audio stream restarts at a few per cent), is throttled,
        // and ends at 100 %.
        QVERIFY(!rec.progress_reports.isEmpty());
        QVERIFY(rec.progress_reports.size() < 30);
        double last = 0;
        // Equal neighbours are accepted; a fall is not. If the second stream's own percentage were
        // passed on, the value would drop when that stream begins.
        for (const DownloadProgress &p : std::as_const(rec.progress_reports)) {
            QVERIFY(p.progress_percentage >= last);
            last = p.progress_percentage;
            QCOMPARE(p.video_id, QStringLiteral("video_1_1"));
        }
        QCOMPARE(rec.progress_reports.last().progress_percentage, 100.0);
        QCOMPARE(rec.progress_reports.last().status, DownloadStatus::COMPLETED);

        QFile args(m_dir->filePath(QStringLiteral("args")));
        QVERIFY(args.open(QIODevice::ReadOnly));
        const QStringList passed = QString::fromUtf8(args.readAll()).trimmed().split(u'\n');
        // Nine entries are compared: eight for the options with their values, then
        // --ffmpeg-location, whose value is the tenth entry and is checked next.
        QCOMPARE(passed.mid(0, 9),
                 (QStringList{"--newline", "--no-playlist", "--socket-timeout", "30", "--retries",
                              "3", "--fragment-retries", "3", "--ffmpeg-location"}));
        QCOMPARE(passed.value(9), user_engine_folder());
        // The engine writes under the download's own name, the same as without known
        // information, so that either run continues the other's partial files.
        QCOMPARE(passed.value(11),
                 QDir(out()).filePath(download_temporary_base(config()) + ".%(ext)s"));
        QCOMPARE(passed.last(), QStringLiteral("https://vimeo.com/12345"));
    }

    void audio_status_sequences_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("quality");
        QTest::addColumn<bool>("mp3");
        QTest::addColumn<QString>("ext");
        QTest::addColumn<QList<int>>("statuses");
        // An MP3 download reports converting once, and so does the MKV row, where convert_to_mp3
        // alone asks for the MP3.
        QTest::newRow("mp3") << "MP3"
                             << "320kbps" << false << "mp3" << QList<int>{W, F, F, D, C, OK};
        QTest::newRow("video with convert")
                << "MKV"
                << "720p" << true << "mp3" << QList<int>{W, F, F, D, C, OK};
        // M4A expects converting twice in a row: two equal statuses one after the other are both
        // reported, so a recorder that dropped repeats would fail this row.
        QTest::newRow("m4a") << "M4A"
                             << "192kbps" << false << "m4a" << QList<int>{W, F, F, D, C, C, OK};
    }
    void audio_status_sequences()
    {
        QFETCH(QString, format);
        QFETCH(QString, quality);
        QFETCH(bool, mp3);
        QFETCH(QString, ext);
        QFETCH(QList<int>, statuses);
        // The engine first announces a .webm, then creates and announces the audio file. arg()
        // replaces both %1 marks, so for "m4a" both name ${OUT:m4a}.
        setScript(QStringLiteral("print [download] Destination: ${OUT:webm}\n"
                                 "progress 5 0\n"
                                 "touch ${OUT:%1} 100\n"
                                 "print [ExtractAudio] Destination: ${OUT:%1}\n")
                          .arg(ext));
        DownloadConfiguration c = config(format, quality);
        c.convert_to_mp3 = mp3;
        auto w = worker(c);
        WorkerRecorder rec(w.get());
        w->start();
        QVERIFY(finish(*w));
        QCOMPARE(rec.statuses, statuses);
        QCOMPARE(rec.results.size(), 1);
        // The engine wrote under the download's temporary name; the result has to carry the title,
        // so the MP3 row expects Clip.mp3.
        const QString expected = QDir(out()).filePath(QStringLiteral("Clip.") + ext);
        QCOMPARE(rec.results.first().value("final_file_path").toString(), expected);
        QCOMPARE(rec.results.first().value("output_path").toString(), out());
    }

    // Covers an engine that creates an MP3 without announcing it. The worker has to find it from
    // the announced .mp4 name, and the result still gives that .mp4 as the downloaded file.
    void mp3_final_file_from_sibling()
    {
        // The engine announced only the video stream; the MP3 beside it is the final file.
        setScript(QStringLiteral("print [download] Destination: ${OUT:mp4}\n"
                                 "touch ${OUT:mp3} 10\n"));
        auto w = worker(config(QStringLiteral("MP3"), QStringLiteral("192kbps")));
        WorkerRecorder rec(w.get());
        w->start();
        QVERIFY(finish(*w));
        QCOMPARE(rec.results.size(), 1);
        QCOMPARE(rec.results.first().value("final_file_path").toString(),
                 QDir(out()).filePath(QStringLiteral("Clip.mp3")));
        QCOMPARE(rec.results.first().value("downloaded_file_path").toString(),
                 QDir(out()).filePath(QStringLiteral("Clip.mp4")));
    }

    void convert_without_any_file_fails()
    {
        // The engine succeeds but neither announces nor creates a file, so the failure arises in
        // the conversion step. That is why converting comes before the error in the statuses
        // below.
        setScript(QStringLiteral("progress 3 0\n"));
        DownloadConfiguration c = config();
        c.convert_to_mp3 = true;
        auto w = worker(c);
        WorkerRecorder rec(w.get());
        w->start();
        QVERIFY(finish(*w));
        QCOMPARE(rec.statuses, (QList<int>{W, F, F, D, C, C, E}));
        QCOMPARE(rec.errors, QStringList{"No downloaded file to convert"});
        QVERIFY(rec.results.isEmpty());
    }

    void engine_failures_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("exit 1 after normal output") << "progress 3 0\nexit 1"
                                                    << "yt-dlp download failed with exit code 1";
        // Bytes that are not valid UTF-8, a zero byte and a half-formed progress line must not
        // upset the reading of the output: the exit code, 3 here, still decides the message.
        QTest::newRow("garbage and broken UTF-8")
                << "raw ff fe 00 0a c3 28 0d 0a\nprint %%%% at ETA ::\nraw 80 81\nexit 3"
                << "yt-dlp download failed with exit code 3";
        // The empty message marks the row in which the test kills the engine. The script sleeps
        // on, so the engine is still there when the signal is sent.
        QTest::newRow("killed by a signal") << "progress 2 0\nprint ${PID}\nsleep 10000"
                                            << "";
    }
    void engine_failures()
    {
        QFETCH(QString, text);
        QFETCH(QString, message);
        const bool killed = message.isEmpty();
        setScript(text + u'\n');
        auto w = worker(config());
        WorkerRecorder rec(w.get());
        w->start();
        if (killed) {
            // The pid must be positive before it is used: kill() with 0 would signal this test's
            // own process group. The wait for a progress report after it makes sure the engine was
            // killed in the middle of a download.
            QTRY_VERIFY(w->engine_pid() > 0);
            QTRY_VERIFY(!rec.progress_reports.isEmpty());
            ::kill(pid_t(w->engine_pid()), SIGKILL);
        }
        QVERIFY(finish(*w));
        // The beginning and the end are compared separately, so statuses between downloading and
        // error are left open.
        QCOMPARE(rec.statuses.mid(0, 4), (QList<int>{W, F, F, D}));
        QCOMPARE(rec.statuses.last(), E);
        QCOMPARE(rec.errors.size(), 1);
        // The code reported for a signal is not fixed by the test; just the words before it are
        // compared in that case.
        if (killed)
            QVERIFY(rec.errors.first().startsWith("yt-dlp download failed with exit code "));
        else
            QCOMPARE(rec.errors.first(), message);
        QVERIFY(rec.results.isEmpty());
        // The failure is also kept in the worker's progress, so a reader that missed the signal
        // finds the same text there.
        QCOMPARE(w->progress().error_message, rec.errors.first());
    }

    void existing_output_is_skipped_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("skipped");
        // The four rows set the rule for "already there": the extension may differ in case, the
        // file must have content, and the format must be the one asked for.
        QTest::newRow("same name") << "Clip.mp4" << 10 << true;
        QTest::newRow("upper-case extension") << "Clip.MP4" << 10 << true;
        QTest::newRow("empty file does not count") << "Clip.mp4" << 0 << false;
        QTest::newRow("other format") << "Clip.mkv" << 10 << false;
    }
    void existing_output_is_skipped()
    {
        QFETCH(QString, file);
        QFETCH(int, size);
        QFETCH(bool, skipped);
        QVERIFY(QDir().mkpath(out()));
        QFile existing(QDir(out()).filePath(file));
        QVERIFY(existing.open(QIODevice::WriteOnly));
        // For size 0 this writes nothing, but opening the file has already created it, which gives
        // the empty file of the third row.
        existing.write(QByteArray(size, 'x'));
        existing.close();
        const QString ran = m_dir->filePath(QStringLiteral("ran"));
        // The engine leaves its pid file as soon as it runs, so the file's presence tells whether
        // the worker started it at all.
        setScript(
                QStringLiteral("pidfile %1\nprint [download] Destination: ${OUT:mp4}\n").arg(ran));
        auto w = worker(config());
        WorkerRecorder rec(w.get());
        w->start();
        QVERIFY(finish(*w));
        QCOMPARE(rec.results.size(), 1);
        QCOMPARE(rec.results.first().value("skipped_existing_file").toBool(), skipped);
        QCOMPARE(QFile::exists(ran), !skipped);
        if (skipped) {
            // A skipped download goes from fetching straight to completed: downloading is not
            // reported, since no engine ran.
            QCOMPARE(rec.statuses, (QList<int>{W, F, F, OK}));
            // The path is the existing file's own spelling, so the second row expects Clip.MP4 and
            // not the lower-case name the worker would have written.
            QCOMPARE(rec.results.first().value("final_file_path").toString(), existing.fileName());
            QCOMPARE(rec.results.first().value("downloaded_file_path").toString(),
                     existing.fileName());
            QCOMPARE(rec.progress_reports.last().progress_percentage, 100.0);
        }
    }

    void early_failures_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("folder"); // "<out>" for the test's folder
        QTest::addColumn<QList<int>>("statuses");
        QTest::addColumn<QString>("message");
        // Both problems of the configuration are told in one message, joined by a semicolon,
        // instead of stopping at the first.
        QTest::newRow("empty url and folder") << ""
                                              << "" << QList<int>{W, F, E}
                                              << "Configuration validation failed: Video URL is "
                                                 "required; Output path is required";
        QTest::newRow("unknown service") << "https://example.com/v.mp4"
                                         << "<out>" << QList<int>{W, F, E}
                                         << "Configuration validation failed: Invalid video URL";
        // /proc/self exists but takes no new files, not even from root, so the row gives the same
        // result whoever runs the tests.
        QTest::newRow("folder refuses files") << "https://vimeo.com/1"
                                              << "/proc/self" << QList<int>{W, F, E}
                                              << "Output directory '/proc/self' is not writable";
    }
    void early_failures()
    {
        QFETCH(QString, url);
        QFETCH(QString, folder);
        QFETCH(QList<int>, statuses);
        QFETCH(QString, message);
        DownloadConfiguration c = config();
        c.video_url = url;
        // The data function runs before init() has made the temporary folder, so a row cannot
        // contain its path; it is put in here.
        c.output_path = folder == u"<out>" ? out() : folder;
        auto w = worker(c);
        WorkerRecorder rec(w.get());
        w->start();
        QVERIFY(finish(*w));
        // All three rows end after a single fetching status: the checks come before the step that
        // reports it a second time.
        QCOMPARE(rec.statuses, statuses);
        QCOMPARE(rec.errors, QStringList{message});
        QVERIFY(rec.results.isEmpty());
    }

    void engine_that_cannot_start()
    {
        // The build's own bin/ links real engines, so a missing engine is replaced here by one
        // that exists but cannot be run.
        const QString broken = m_dir->filePath(QStringLiteral("not-a-program"));
        write_script(broken, QStringLiteral("#!/no/such/interpreter\n"));
        // Without any execute permission the kernel refuses to run the file, for root too, so the
        // start itself fails and not something the program does.
        QFile::setPermissions(broken, QFile::ReadOwner | QFile::WriteOwner);
        QVERIFY(link_engine(QStringLiteral("yt-dlp"), broken));
        auto cached = worker(config());
        WorkerRecorder rec(cached.get());
        cached->start();
        QVERIFY(finish(*cached));
        // With cached information the failed start belongs to the download: downloading has been
        // reported, and the message begins accordingly.
        QCOMPARE(rec.statuses, (QList<int>{W, F, F, D, E}));
        QCOMPARE(rec.errors.size(), 1);
        QVERIFY2(rec.errors.first().startsWith("Download execution error: "),
                 qPrintable(rec.errors.first()));

        // Without cached information the same failed start counts as a failure to fetch the
        // information. The statuses stop before downloading and the message has other first words.
        auto fetching = worker(config(), false);
        WorkerRecorder rec2(fetching.get());
        fetching->start();
        QVERIFY(finish(*fetching));
        QCOMPARE(rec2.statuses, (QList<int>{W, F, F, E}));
        QCOMPARE(rec2.errors.size(), 1);
        QVERIFY2(rec2.errors.first().startsWith("Video info fetch error: "),
                 qPrintable(rec2.errors.first()));
    }

    void missing_engine()
    {
        // Neither the engine folder nor a bin/ beside the program holds yt-dlp.
        QVERIFY(QFile::remove(PathManager::user_engine_dir() + QStringLiteral("/yt-dlp")));
        // This setting is shared by the whole process. It points the search for bin/ at the test's
        // folder, which has none, and has to be taken back before the test can return.
        PathManager::set_executable_dir_for_tests(m_dir->path());
        auto cached = worker(config());
        WorkerRecorder rec(cached.get());
        cached->start();
        // The outcome is kept in a variable because a failing QVERIFY returns at once, which would
        // leave the changed program folder in place for the following tests.
        const bool ended = finish(*cached);
        auto fetching = worker(config(), false);
        WorkerRecorder rec2(fetching.get());
        fetching->start();
        const bool ended2 = finish(*fetching);
        PathManager::set_executable_dir_for_tests(QString());
        QVERIFY(ended && ended2);
        // The two workers may stop at different stages; what they share is one error naming the
        // missing engine, a last status of error and no result.
        for (const WorkerRecorder *r : {&rec, &rec2}) {
            QCOMPARE(r->statuses.last(), E);
            QCOMPARE(r->errors.size(), 1);
            QVERIFY2(r->errors.first().contains(
                             QStringLiteral("yt-dlp was not found in the Tolbrin bin folder.")),
                     qPrintable(r->errors.first()));
            QVERIFY(r->results.isEmpty());
        }
    }

    void full_disk_is_refused_before_the_engine_runs()
    {
        // A 50 MiB file system stands in for a nearly full disk.
        const QString small = m_dir->filePath(QStringLiteral("small"));
        QVERIFY(QDir().mkpath(small));
        QProcess mount;
        mount.start(QStringLiteral("mount"),
                    {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                     QStringLiteral("size=50m"), QStringLiteral("tmpfs"), small});
        // Mounting needs privileges that an ordinary user lacks, and the command itself may be
        // absent. Either case skips the test instead of failing it.
        if (!mount.waitForFinished(10000) || mount.exitCode() != 0)
            QSKIP("cannot mount a small file system here");
        const QString marker = m_dir->filePath(QStringLiteral("engine-ran"));
        setScript(QStringLiteral("touch %1 1\nexit 0\n").arg(marker));
        DownloadConfiguration c = config();
        c.output_path = small;
        auto w = worker(c);
        WorkerRecorder rec(w.get());
        w->start();
        const bool ended = finish(*w);
        // Unmounted before the first check, since a failing check returns and would leave the file
        // system mounted inside the folder that cleanup() removes.
        QProcess::execute(QStringLiteral("umount"), {small});
        QVERIFY(ended);
        QCOMPARE(rec.statuses.last(), E);
        QCOMPARE(rec.errors.size(), 1);
        QVERIFY2(rec.errors.first().startsWith(QStringLiteral("Insufficient disk space: ")),
                 qPrintable(rec.errors.first()));
        // The script's first command would have created this file, so its absence shows that the
        // space was checked before the engine was started.
        QVERIFY(!QFile::exists(marker));
    }

    void information_fetch_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message"); // empty: success
        QTest::addColumn<QString>("title");
        QTest::newRow("captured json") << "cat info-dash.json"
                                       << ""
                                       << "manifest";
        // The first entry's title is taken, not the list's. Its slash would separate folders in a
        // path, so "First/One" becomes "First_One".
        QTest::newRow("playlist takes first entry")
                << "print "
                   "{\"title\":\"List\",\"entries\":[{\"title\":\"First/"
                   "One\"},{\"title\":\"Two\"}]}"
                << ""
                << "First_One";
        // An answer without a title is still a success; the file then gets the fallback name.
        QTest::newRow("no title") << "print {\"id\":\"x\"}"
                                  << ""
                                  << "Unknown Video";
        QTest::newRow("captured 404") << "replay info-404.stderr.txt\nexit 1"
                                      << "yt-dlp info error: ERROR: [generic] None: Unable to "
                                         "download webpage: HTTP Error 404"
                                      << "";
        // With nothing on the error output, the text from standard output is used; when that is
        // missing too, the next row expects a fixed wording.
        QTest::newRow("error only on stdout") << "print broken\nexit 2"
                                              << "yt-dlp info error: broken"
                                              << "";
        QTest::newRow("silent failure") << "exit 2"
                                        << "yt-dlp info error: Unknown yt-dlp error"
                                        << "";
        QTest::newRow("empty output") << "print   "
                                      << "yt-dlp returned no video information."
                                      << "";
        // Just the beginning is given, because the test compares with startsWith(); the parser's
        // own words after it are left open.
        QTest::newRow("not json") << "print <html>"
                                  << "Video info fetch error: "
                                  << "";
        // This is valid JSON but not an object, so it has to be refused like text that does not
        // parse.
        QTest::newRow("json array") << "print [1,2]"
                                    << "Video info fetch error: "
                                    << "";
        QTest::newRow("empty playlist") << "print {\"entries\":[]}"
                                        << "Playlist is empty or private."
                                        << "";
        // A lone byte ff is not valid UTF-8 and is shown as the replacement character, not
        // dropped.
        QTest::newRow("non-UTF-8 error") << "raw ff 0a\nexit 1"
                                         << "yt-dlp info error: \uFFFD"
                                         << "";
    }
    void information_fetch()
    {
        QFETCH(QString, text);
        QFETCH(QString, message);
        QFETCH(QString, title);
        setInfoScript(text + u'\n');
        // The rows that succeed go on to the download, so they need a script for it as well.
        setScript(QStringLiteral("print [download] Destination: ${OUT:mp4}\n"));
        auto w = worker(config(), false);
        WorkerRecorder rec(w.get());
        w->start();
        QVERIFY(finish(*w));
        if (message.isEmpty()) {
            QCOMPARE(rec.errors, QStringList{});
            QCOMPARE(rec.infos.size(), 1);
            QCOMPARE(w->video_title(), title);
            // The title from the answer names the file: for the row without a title this is
            // "Unknown Video.mp4".
            QCOMPARE(rec.results.first().value("final_file_path").toString(),
                     QDir(out()).filePath(title + QStringLiteral(".mp4")));
        } else {
            // A failed fetch ends before downloading is reported, and no information is passed on.
            QCOMPARE(rec.statuses, (QList<int>{W, F, F, E}));
            QCOMPARE(rec.errors.size(), 1);
            QVERIFY2(rec.errors.first().startsWith(message), qPrintable(rec.errors.first()));
            QVERIFY(rec.infos.isEmpty());
        }
    }

    void one_engine_run_without_cached_information()
    {
        // The engine that downloads also tells the information, before its first progress
        // line; the file it wrote is named after the title once it is done.
        const QString args = m_dir->filePath(QStringLiteral("args.txt"));
        setInfoScript(QStringLiteral("cat info-dash.json\n"));
        setScript(QStringLiteral("args_to %1\nprint [download] Destination: ${OUT:mp4}\n"
                                 "progress 3 0\ntouch ${OUT:mp4} 10\n")
                          .arg(args));
        auto w = worker(config(), false);
        WorkerRecorder rec(w.get());
        QStringList events;
        // This handler and the next append to the same list in the test's thread, so the list
        // shows in which order information and progress were delivered.
        connect(w.get(), &DownloadWorker::video_info_fetched, this,
                [&](const QString &, const QVariantMap &info) {
                    events << "info " + info.value("title").toString();
                });
        connect(w.get(), &DownloadWorker::progress_updated, this,
                [&](const DownloadProgress &) { events << "progress"; });
        w->start();
        QVERIFY(finish(*w));
        QCOMPARE(rec.errors, QStringList{});
        QCOMPARE(rec.statuses, (QList<int>{W, F, F, D, C, OK}));
        // More than one entry is required; otherwise the next line would also hold for a run that
        // reported no progress at all.
        QVERIFY(events.size() > 1);
        QCOMPARE(events.first(), QStringLiteral("info manifest"));
        QCOMPARE(w->video_title(), QStringLiteral("manifest"));
        QCOMPARE(w->video_info().value("title").toString(), QStringLiteral("manifest"));
        QVERIFY(!w->video_info().contains("filename"));

        const QString expected = QDir(out()).filePath(QStringLiteral("manifest.mp4"));
        QCOMPARE(rec.results.size(), 1);
        QCOMPARE(rec.results.first().value("final_file_path").toString(), expected);
        QCOMPARE(rec.results.first().value("downloaded_file_path").toString(), expected);
        QCOMPARE(QFileInfo(expected).size(), 10);
        // Hidden files are listed too, so a leftover under a dotted name would fail the
        // comparison. The title's file has to be the one thing in the folder.
        QCOMPARE(QDir(out()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("manifest.mp4")});

        // One run: the download's own arguments, the information file, the URL last.
        QFile file(args);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QStringList given = QString::fromUtf8(file.readAll()).trimmed().split(u'\n');
        QCOMPARE(given.first(), QStringLiteral("--newline"));
        QCOMPARE(given.last(), config().video_url);
        // The option takes two values, a template and a file. "%()j" asks for the whole
        // information as JSON, which lets the downloading engine deliver it on the way.
        const qsizetype print = given.indexOf(QStringLiteral("--print-to-file"));
        QVERIFY(print > 0);
        QCOMPARE(given.value(print + 1), QStringLiteral("video:%()j"));
        // The option for a separate information query must not appear, since this run has to do
        // both jobs.
        QVERIFY(!given.contains(QStringLiteral("--dump-single-json")));
    }

    void existing_output_stops_the_single_run()
    {
        QVERIFY(QDir().mkpath(out()));
        const QString existing = QDir(out()).filePath(QStringLiteral("manifest.mp4"));
        QFile file(existing);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("12345");
        file.close();
        const QString pidFile = m_dir->filePath(QStringLiteral("engine.pid"));
        setInfoScript(QStringLiteral("cat info-dash.json\n"));
        // The partial file comes first, so there is something to clean up, and the long progress
        // keeps the engine busy while the worker finds the existing file and stops it.
        setScript(QStringLiteral("touch ${OUT:mp4.part} 3\npidfile %1\nprogress 400 50\n")
                          .arg(pidFile));
        auto w = worker(config(), false);
        WorkerRecorder rec(w.get());
        w->start();
        QVERIFY(finish(*w));
        QCOMPARE(rec.errors, QStringList{});
        // The engine was already running, yet downloading is not reported: the information arrives
        // first and settles that the file exists.
        QCOMPARE(rec.statuses, (QList<int>{W, F, F, OK}));
        QCOMPARE(rec.results.size(), 1);
        QCOMPARE(rec.results.first().value("skipped_existing_file").toBool(), true);
        QCOMPARE(rec.results.first().value("final_file_path").toString(), existing);
        // The five bytes written above are still there, so the stopped run has not overwritten the
        // user's file.
        QCOMPARE(QFileInfo(existing).size(), 5);
        // Nothing of the stopped engine stays: neither the process nor its files.
        const qint64 pid = read_pid(pidFile);
        // A pid of zero or less means the engine was stopped before it wrote its pid file, which
        // is as good as gone.
        QVERIFY(pid <= 0 || process_gone(pid));
        QCOMPARE(QDir(out()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("manifest.mp4")});
    }

    void information_error_is_cut()
    {
        setInfoScript(QStringLiteral("eprint %1\nexit 1\n").arg(QString(3000, u'e')));
        auto w = worker(config(), false);
        WorkerRecorder rec(w.get());
        w->start();
        QVERIFY(finish(*w));
        // The limit applies to the engine's own text without the words before it: of 3000 letters
        // 1000 remain, after the full prefix.
        QCOMPARE(rec.errors, QStringList{"yt-dlp info error: " + QString(1000, u'e')});
    }

    void information_fetch_time_limit()
    {
        const QString pidFile = m_dir->filePath(QStringLiteral("info.pid"));
        setInfoScript(QStringLiteral("pidfile %1\nhang\n").arg(pidFile));
        // The shortened limit makes the hanging engine time out after a second. The message still
        // names 55 seconds, so its number does not follow this setting.
        set_info_fetch_time_limit_ms_for_tests(1000);
        auto w = worker(config(), false);
        WorkerRecorder rec(w.get());
        w->start();
        QVERIFY(finish(*w));
        QCOMPARE(rec.errors, QStringList{"Video information fetch timed out after 55 seconds."});
        // The engine hangs by itself, so it can be gone only if the worker ended it after the
        // timeout.
        QVERIFY(process_gone(read_pid(pidFile)));
    }

    // A download with the engine's saved answer: the engine reads it from a private file instead
    // of the URL. A failed run of that kind is followed by one run with the URL, whose failure
    // alone is reported; a cancel ends it without a second run. The file is gone afterwards.
    void saved_answer_runs_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<int>("runs");
        QTest::addColumn<QList<int>>("statuses");
        QTest::addColumn<QStringList>("errors");
        QTest::newRow("served") << "progress 3 0\n"
                                << false << 1 << QList<int>{W, F, F, D, C, OK} << QStringList{};
        // Two runs fail, but downloading and the error are expected once each: the second run is
        // not shown as a new download, and the first failure is not reported.
        QTest::newRow("both runs fail")
                << "eprint ERROR: unable to download video data: HTTP Error 403: Forbidden\n"
                   "exit 1\n"
                << false << 2 << QList<int>{W, F, F, D, E}
                << QStringList{"yt-dlp download failed with exit code 1"};
        QTest::newRow("cancelled") << "hang\n"
                                   << true << 1 << QList<int>{W, F, F, D, X} << QStringList{};
    }
    void saved_answer_runs()
    {
        QFETCH(QString, script);
        QFETCH(bool, cancel);
        QFETCH(int, runs);
        QFETCH(QList<int>, statuses);
        QFETCH(QStringList, errors);
        const QString argsFile = m_dir->filePath(QStringLiteral("runs"));
        // Arguments are appended rather than overwritten, so the file holds one block for each run
        // and the blocks can be counted.
        setScript(QStringLiteral("args_append %1\n").arg(argsFile) + script);
        auto w = worker(config(), false);
        const QByteArray answer(R"({"id": "12345", "title": "Clip", "_type": "video"})");
        // The engine's answer travels compressed under a key of its own beside the ordinary
        // fields. The comparison that follows shows that the worker keeps it apart and hands back
        // just the title.
        w->set_cached_video_info({{QStringLiteral("title"), QStringLiteral("Clip")},
                                  {VideoInfo::engine_json_key, qCompress(answer)}});
        QCOMPARE(w->cached_video_info(),
                 (QVariantMap{{QStringLiteral("title"), QStringLiteral("Clip")}}));
        WorkerRecorder rec(w.get());
        w->start();
        if (cancel) {
            // The cancel waits until the engine has written its arguments; an earlier one could
            // end the download before the first run, and the count of one would not hold.
            QTRY_VERIFY(QFileInfo(argsFile).size() > 0);
            w->cancel();
        }
        QVERIFY(finish(*w));
        QCOMPARE(rec.statuses, statuses);
        QCOMPARE(rec.errors, errors);
        // The error output is empty after success and still holds the engine's lines after a
        // failure. For a cancelled download it is not checked.
        if (errors.isEmpty() && !cancel)
            QCOMPARE(w->engine_error_output(), QString());
        else if (!errors.isEmpty())
            QVERIFY2(w->engine_error_output().contains(QStringLiteral("HTTP Error 403")),
                     qPrintable(w->engine_error_output()));

        QVERIFY(QFileInfo::exists(argsFile));
        const QList<QStringList> blocks = engine_runs(argsFile);
        QCOMPARE(blocks.size(), runs);
        const QStringList &first = blocks.first();
        // The last two arguments are the option and the saved file. The file stands where the URL
        // stands in an ordinary run, so the URL must be absent.
        QCOMPARE(first.at(first.size() - 2), QStringLiteral("--load-info-json"));
        const QString saved = first.last();
        QVERIFY(!first.contains(config().video_url));
        QVERIFY2(!QFileInfo::exists(saved), qPrintable(saved));
        if (runs == 2) {
            const QStringList &second = blocks.at(1);
            QCOMPARE(second.last(), config().video_url);
            QVERIFY(!second.contains(QStringLiteral("--load-info-json")));
            // The same file naming in both runs.
            QCOMPARE(first.at(first.indexOf(QStringLiteral("-o")) + 1),
                     second.at(second.indexOf(QStringLiteral("-o")) + 1));
        }
    }

    void cancel_during_information_fetch()
    {
        const QString pidFile = m_dir->filePath(QStringLiteral("info.pid"));
        setInfoScript(QStringLiteral("pidfile %1\nhang\n").arg(pidFile));
        auto w = worker(config(), false);
        WorkerRecorder rec(w.get());
        w->start();
        // The pid file shows that the engine is running and hanging, so the cancel falls into the
        // fetch and not before it.
        QTRY_VERIFY(read_pid(pidFile) > 0);
        w->cancel();
        // Ten seconds instead of the usual thirty: the script hangs for good, so the thread can
        // end in time only through the cancel.
        QVERIFY(finish(*w, 10000));
        QCOMPARE(rec.statuses.last(), X);
        QVERIFY(rec.errors.isEmpty());
        QVERIFY(rec.results.isEmpty());
        QVERIFY(process_gone(read_pid(pidFile)));
    }

    void pause_and_resume_suspend_the_whole_tree_data()
    {
        QTest::addColumn<QString>("spawn");
        // A signal sent to the engine's process group would reach this grandchild but not the one
        // in the next row, which the worker has to find through the process tree.
        QTest::newRow("grandchild in the engine's group") << "spawn_grandchild";
        QTest::newRow("grandchild in a group of its own") << "spawn_detached";
    }
    void pause_and_resume_suspend_the_whole_tree()
    {
        QFETCH(QString, spawn);
        const QString child = m_dir->filePath(QStringLiteral("grandchild.pid"));
        setScript(
                QStringLiteral("%1 %2\nprogress 60 50\nprint [download] Destination: ${OUT:mp4}\n")
                        .arg(spawn, child));
        auto w = worker(config());
        WorkerRecorder rec(w.get());
        w->start();
        // The script starts the grandchild before its progress lines, so by the second report the
        // whole tree exists and the pid file can be read.
        QTRY_VERIFY(rec.progress_reports.size() >= 2);
        const qint64 engine = w->engine_pid();
        const qint64 grandchild = read_pid(child);
        QVERIFY(engine > 0 && grandchild > 0);

        w->pause();
        QCOMPARE(w->current_status(), DownloadStatus::PAUSED);
        // The status changes within pause(), but the kernel's view of the processes may follow a
        // moment later, so these checks are repeated until they hold.
        QTRY_VERIFY(process_stopped(engine));
        QTRY_VERIFY(process_stopped(grandchild));
        const int reports = rec.progress_reports.size();
        QTest::qWait(300);
        QVERIFY(process_stopped(engine) && process_stopped(grandchild));
        // One more report is allowed, since it may have been on its way when the engine stopped. A
        // running engine would send several in these 300 ms.
        QVERIFY(rec.progress_reports.size() <= reports + 1);

        w->resume();
        // Published once this thread takes its events: here, while the download still runs (a
        // status superseded before delivery is never sent).
        QCoreApplication::sendPostedEvents();
        QTRY_VERIFY(!process_stopped(engine));
        QTRY_VERIFY(!process_stopped(grandchild));
        QVERIFY(finish(*w));
        // The resumed download shows downloading again after the pause and then ends as an
        // undisturbed one would.
        QCOMPARE(rec.statuses, (QList<int>{W, F, F, D, P, D, C, OK}));
        QCOMPARE(rec.results.size(), 1);
        QTRY_VERIFY(process_gone(grandchild)); // ends with its parent
    }

    // The owner's thread takes no events until the worker is downloading, so the worker's own
    // statuses still wait in its queue when the operation is called: the operation's status must
    // still arrive after them.
    void operation_status_arrives_after_the_workers_earlier_ones_data()
    {
        // Both operations take the same path through the test; only the status they must add at
        // the end differs.
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<int>("expected");
        QTest::newRow("cancel") << true << X;
        QTest::newRow("pause") << false << P;
    }
    void operation_status_arrives_after_the_workers_earlier_ones()
    {
        QFETCH(bool, cancel);
        QFETCH(int, expected);
        setScript(QStringLiteral("progress 400 50\n"));
        auto w = worker(config());
        WorkerRecorder rec(w.get());
        w->start();
        QDeadlineTimer deadline(20000);
        // A sleeping loop, not a QTest wait, which would handle events and deliver the very
        // statuses that have to stay queued. The deadline keeps a stuck worker from holding up the
        // run.
        while (w->current_status() != DownloadStatus::DOWNLOADING && !deadline.hasExpired())
            QThread::msleep(5);
        QCOMPARE(w->current_status(), DownloadStatus::DOWNLOADING);
        // Shows that the situation has been reached: the worker is downloading and the recorder
        // has not been told anything yet.
        QVERIFY(rec.statuses.isEmpty());

        cancel ? w->cancel() : w->pause();
        // Delivers the queue in one go. If the operation's status were sent directly, it would
        // stand before the four earlier ones.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(rec.statuses, (QList<int>{W, F, F, D, expected}));
        QCOMPARE(w->progress().status, DownloadStatus(expected));

        // A paused download would not end by itself, so it is cancelled here; finish() could
        // otherwise just run into its time limit.
        if (!cancel)
            w->cancel();
        QVERIFY(finish(*w, 15000));
        QCOMPARE(rec.statuses.last(), X);
        QCOMPARE(w->progress().status, DownloadStatus::CANCELLED);
    }

    // A process stopped by a pause does not act on a terminate request until it is continued.
    // Cancelling therefore has to deal with the stopped state, or engine and grandchild would stay
    // behind.
    void cancel_while_paused_leaves_nothing_stopped()
    {
        const QString child = m_dir->filePath(QStringLiteral("grandchild.pid"));
        setScript(QStringLiteral("spawn_grandchild %1\nprogress 400 50\n").arg(child));
        auto w = worker(config());
        WorkerRecorder rec(w.get());
        w->start();
        QTRY_VERIFY(!rec.progress_reports.isEmpty());
        // Both pids are read before the cancel, because they are needed to look for the processes
        // after the worker has ended.
        const qint64 engine = w->engine_pid();
        const qint64 grandchild = read_pid(child);
        w->pause();
        QTRY_VERIFY(process_stopped(engine) && process_stopped(grandchild));

        QElapsedTimer clock;
        clock.start();
        w->cancel(); // returns at once; the worker finishes on its own thread
        QCOMPARE(w->current_status(), DownloadStatus::CANCELLED);
        QVERIFY(finish(*w, 10000));
        QVERIFY(process_gone(engine));
        QTRY_VERIFY(process_gone(grandchild));
        QCOMPARE(rec.statuses.last(), X);
        QVERIFY(rec.errors.isEmpty());
        QVERIFY(rec.results.isEmpty());
    }

    void engine_that_ignores_terminate_is_killed_on_cancel()
    {
        // The signal is ignored before the first progress line, so once a report has arrived, a
        // plain terminate can no longer end the engine.
        setScript(QStringLiteral("ignore_term\nprogress 400 50\n"));
        auto w = worker(config());
        WorkerRecorder rec(w.get());
        w->start();
        QTRY_VERIFY(!rec.progress_reports.isEmpty());
        const qint64 engine = w->engine_pid();
        w->cancel();
        // The longer limit leaves room for the worker to try the terminate first and kill
        // afterwards; the script would run on beyond a mere request.
        QVERIFY(finish(*w, 15000));
        QVERIFY(process_gone(engine));
        QVERIFY(rec.errors.isEmpty());
    }

    void audio_pause_and_resume_statuses()
    {
        setScript(QStringLiteral("progress 40 50\nprint [ExtractAudio] Destination: ${OUT:mp3}\n"));
        auto w = worker(config(QStringLiteral("MP3"), QStringLiteral("192kbps")));
        WorkerRecorder rec(w.get());
        w->start();
        QTRY_VERIFY(!rec.progress_reports.isEmpty());
        w->pause();
        // The paused status is published once this thread takes its events; a resume before
        // that would rightly supersede it.
        QTRY_COMPARE(rec.statuses.last(), P);
        QTRY_VERIFY(process_stopped(w->engine_pid()));
        w->resume();
        // Read directly after the call, so resume() itself has to restore converting; it cannot
        // wait for the engine's next line.
        QCOMPARE(w->progress().status, DownloadStatus::CONVERTING);
        // Publishes the resumed status while it is still current. Left until the end, it could be
        // superseded by completed and be missing from the list below.
        QCoreApplication::sendPostedEvents();
        QVERIFY(finish(*w));
        // Resumed while converting, the item shows converting again, never downloading.
        QCOMPARE(rec.statuses, (QList<int>{W, F, F, D, C, P, C, OK}));
    }

    // The worker has not been started, so there is no engine to act on. Both calls must leave it
    // waiting and queue no status either.
    void pause_and_resume_outside_the_download_change_nothing()
    {
        auto w = worker(config());
        WorkerRecorder rec(w.get());
        w->pause();
        w->resume();
        QCOMPARE(w->current_status(), DownloadStatus::WAITING);
        QVERIFY(!w->is_paused());
        QCoreApplication::processEvents();
        QVERIFY(rec.statuses.isEmpty());
    }

    void stale_partial_files_of_this_download_are_removed()
    {
        QVERIFY(QDir().mkpath(out()));
        // Two of the five have to go: those with this download's id, a partial-file ending and
        // sufficient age. The others each miss one condition: one is fresh, one belongs to
        // video_8_1, one is a finished .mp4.
        const QStringList names{"a_video_7_1_b.part", "video_7_1.tmp", "fresh_video_7_1.part",
                                "video_8_1.part", "video_7_1.mp4"};
        for (const QString &name : names) {
            QFile f(QDir(out()).filePath(name));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("x");
        }
        // Four files are made two hours old (7200 seconds). The fifth keeps its present time, so
        // age alone protects it.
        for (const char *name :
             {"a_video_7_1_b.part", "video_7_1.tmp", "video_8_1.part", "video_7_1.mp4"})
            QVERIFY(set_file_age(QDir(out()).filePath(QString::fromLatin1(name)), 7200));
        // The engine fails at once and writes no file, so a change in the folder comes from the
        // worker's own tidying.
        setScript(QStringLiteral("exit 1\n"));
        auto w = worker(config(), true, QStringLiteral("video_7_1"));
        w->start();
        QVERIFY(finish(*w));
        const QStringList left = QDir(out()).entryList(QDir::Files, QDir::Name);
        QCOMPARE(left, (QStringList{"fresh_video_7_1.part", "video_7_1.mp4", "video_8_1.part"}));
    }

    void killed_owner_leaves_nothing_stopped()
    {
        // A helper process (this program in helper mode) holds a paused download and is killed:
        // its engine's group is orphaned, so the kernel continues and hangs it up.
        const QString child = m_dir->filePath(QStringLiteral("grandchild.pid"));
        setScript(QStringLiteral("spawn_grandchild %1\nprogress 2000 50\n").arg(child));
        QProcess helper;
        // Taken from this process, so the helper also inherits the script variable set above, and
        // its engine runs the same script.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TOLBRIN_HELPER_OUTPUT"), out());
        helper.setProcessEnvironment(env);
        helper.start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--hold-paused-download")});
        QVERIFY(helper.waitForStarted());
        QTRY_VERIFY_WITH_TIMEOUT(helper.canReadLine() || helper.waitForReadyRead(100), 30000);
        // The helper prints one line once its download is paused. waitForReadyRead() takes in what
        // has arrived, and the comma then asks whether the line is complete.
        QTRY_VERIFY_WITH_TIMEOUT((helper.waitForReadyRead(50), helper.canReadLine()), 30000);
        // The words are PAUSED, the engine's pid and the helper's home folder, in the order in
        // which holdPausedDownload() prints them.
        const QList<QByteArray> words = helper.readLine().trimmed().split(' ');
        QCOMPARE(words.value(0), QByteArray("PAUSED"));
        const qint64 engine = words.value(1).toLongLong();
        const QString helperHome = QString::fromLocal8Bit(words.value(2));
        const qint64 grandchild = read_pid(child);
        QVERIFY(engine > 0 && grandchild > 0);
        // Checked before the kill: if the processes were not stopped now, finding them running or
        // gone later would prove nothing.
        QVERIFY(process_stopped(engine));
        QVERIFY(process_stopped(grandchild));

        ::kill(pid_t(helper.processId()), SIGKILL);
        QVERIFY(helper.waitForFinished(10000));
        // Continuing comes before ending: a stopped process has to be woken before a hang-up can
        // take effect, so the two are awaited in that order.
        QTRY_VERIFY_WITH_TIMEOUT(!process_stopped(engine) && !process_stopped(grandchild), 10000);
        QTRY_VERIFY_WITH_TIMEOUT(process_gone(engine) && process_gone(grandchild), 10000);
        // The killed helper could not remove its home folder itself. The check on the temporary
        // path keeps a wrong or empty word from deleting some other folder.
        if (helperHome.startsWith(QDir::tempPath()))
            QDir(helperHome).removeRecursively();
    }
};

// Helper mode: start a download with the fake engine, pause it, report, then wait to be killed.
static int holdPausedDownload(TestHome &home)
{
    // The helper never reaches initTestCase(), so it links its engines itself.
    link_fake_engine(QStringLiteral("yt-dlp"));
    link_engine(QStringLiteral("ffmpeg"), QStringLiteral("/usr/bin/ffmpeg"));
    DownloadConfiguration c;
    c.video_url = QStringLiteral("https://vimeo.com/1");
    c.output_path = qEnvironmentVariable("TOLBRIN_HELPER_OUTPUT");
    DownloadWorker worker(c, QStringLiteral("video_9_9"));
    worker.set_cached_video_info({{QStringLiteral("title"), QStringLiteral("Held")}});
    worker.start();
    QElapsedTimer clock;
    clock.start();
    // The status may change before the process exists, so both are awaited. They are read directly
    // from the worker, as no event loop runs here. The three waits share one clock and give up
    // together after 20 seconds.
    while (!(worker.current_status() == DownloadStatus::DOWNLOADING && worker.engine_pid() > 0) &&
           clock.elapsed() < 20000)
        QThread::msleep(20);
    // The engine reports progress once its child runs: the whole tree is there to pause.
    while (worker.progress().progress_percentage <= 0 && clock.elapsed() < 20000)
        QThread::msleep(20);
    worker.pause();
    const qint64 engine = worker.engine_pid();
    // 'T' is the kernel's letter for a stopped process. Reporting before that state is reached
    // would let the parent check too early.
    while (process_table::state(engine) != 'T' && clock.elapsed() < 20000)
        QThread::msleep(20);
    std::printf("PAUSED %lld %s\n", static_cast<long long>(engine),
                QFile::encodeName(home.path()).constData());
    // Standard output is a pipe here and is buffered in blocks; without the flush the line would
    // stay in this process and the parent would wait in vain.
    std::fflush(stdout);
    // pause() returns after a handled signal, hence the loop. Returning from this function would
    // destroy the worker, while the test needs it to die with its download still paused.
    for (;;)
        ::pause();
}

int main(int argc, char **argv)
{
    // Made first and so destroyed last: the home outlasts the application and the test object that
    // holds a pointer to it.
    TestHome home;
    QCoreApplication app(argc, argv);
    // Decided before the test framework sees the arguments, since it does not know this option.
    // The application object already exists, because the worker in helper mode needs it.
    if (argc > 1 && qstrcmp(argv[1], "--hold-paused-download") == 0)
        return holdPausedDownload(home);
    mark_child_processes();
    TestDownloadWorker test(&home);
    return finish_tests(QTest::qExec(&test, argc, argv));
}

#include "tst_download_worker.moc"
