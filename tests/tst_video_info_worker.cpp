// VideoInfoWorker against the scripted fake engine and the real yt-dlp on loopback media.
#include "core/downloader/download_worker.h"
#include "core/downloader/process_tree.h"
#include "core/downloader/video_info_worker.h"
#include "core/utils/config_store.h"
#include "support/media_fixtures.h"
#include "support/test_env.h"
#include "support/test_main.h"
#include "support/test_processes.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// What one worker reported, in order of arrival. Lists rather than single values let the tests
// catch a second report or a success and an error together.
struct Outcome
{
    QList<VideoInfo> infos;
    QStringList errors;
};

// The context object makes the lambdas run in its own thread, so reports from the worker's thread
// are queued until events are processed there. The outcome is captured by reference and must
// outlive those deliveries.
void attach(VideoInfoWorker &worker, Outcome &outcome, QObject *context)
{
    QObject::connect(&worker, &VideoInfoWorker::info_fetched, context,
                     [&outcome](int, const VideoInfo &info) { outcome.infos << info; });
    QObject::connect(&worker, &VideoInfoWorker::error_occurred, context,
                     [&outcome](int, const QString &message) { outcome.errors << message; });
}

// Asks Qt's parser for its own wording of the error, so that an expected message need not
// hard-code text that belongs to Qt.
QString parserMessage(const QByteArray &json)
{
    QJsonParseError error;
    QJsonDocument::fromJson(json, &error);
    return error.errorString();
}

} // namespace

class TestVideoInfoWorker : public QObject
{
    Q_OBJECT

private:
    // One directory serves the whole class, so files stay behind from one test to the next. Tests
    // that wait for a file or check that it is missing remove it first.
    QTemporaryDir m_dir;

    // Each call overwrites the same script file and passes its path through the environment, so it
    // must come before the worker starts its engine. The file is closed on return, which puts the
    // whole text on disk by then.
    void setScript(const QString &text)
    {
        const QString path = m_dir.filePath(QStringLiteral("info-script.txt"));
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(text.toUtf8());
        qputenv("TOLBRIN_FAKE_INFO_SCRIPT", QFile::encodeName(path));
    }

    // The answers of one worker asked about several URLs, by index: a title, or "error: " and
    // the message.
    QStringList fetchAll(const QStringList &urls)
    {
        // Sized up front because the handlers write by index. A URL that gets no report leaves an
        // empty string, which shows up in the comparison.
        QStringList answers(urls.size());
        VideoInfoWorker worker(urls);
        connect(&worker, &VideoInfoWorker::info_fetched, this,
                [&answers](int index, const VideoInfo &info) { answers[index] = info.title; });
        connect(&worker, &VideoInfoWorker::error_occurred, this,
                [&answers](int index, const QString &message) {
                    answers[index] = QStringLiteral("error: ") + message;
                });
        worker.start();
        // Waiting blocks this thread, so queued reports are delivered only by the two calls that
        // follow. Without them the answers would be returned still empty.
        worker.wait(60000);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        return answers;
    }

    // Runs a worker for a single URL to its end and delivers its queued reports before returning.
    // Both signals are recorded, so a caller can check that the other one stayed silent.
    Outcome fetch(const QString &url)
    {
        Outcome outcome;
        VideoInfoWorker worker(url);
        attach(worker, outcome, this);
        worker.start();
        worker.wait(60000);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        return outcome;
    }

private slots:
    // Runs before each test function and each data row. It undoes what an earlier test may have
    // changed: a shortened time limit goes back to the real one, and the fake engine takes the
    // place of the real ones.
    void init()
    {
        set_info_fetch_time_limit_ms_for_tests(0);
        QVERIFY(link_fake_engine(QStringLiteral("yt-dlp")));
    }

    // The limit in seconds for a given network timeout. It stops falling for short timeouts, as 10
    // and 1 both give 45. With a timeout of 30 the time-out messages further down name 55 seconds.
    void time_limits()
    {
        QCOMPARE(VideoInfoWorker::time_limit_for(200), 145);
        QCOMPARE(VideoInfoWorker::time_limit_for(10), 45);
        QCOMPARE(VideoInfoWorker::time_limit_for(1), 45);
    }

    void outcomes_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("error"); // empty: success
        QTest::addColumn<QString>("title");
        const QString url = QStringLiteral("https://vimeo.com/1");
        QTest::newRow("captured json") << url << "cat info-dash.json"
                                       << ""
                                       << "manifest";
        // The empty title is replaced by the default one, and a fractional duration must not make
        // the answer fail.
        QTest::newRow("fractional duration, empty title")
                << url << "print {\"title\":\"\",\"duration\":213.6}"
                << ""
                << "Unknown Video";
        // The title is that of the outer object, not the "a" of its entry.
        QTest::newRow("playlist object as it is")
                << url << "print {\"title\":\"My List\",\"entries\":[{\"title\":\"a\"}]}"
                << ""
                << "My List";
        // The script's "exit 9" would give a different error if the engine were started, so the
        // expected text shows that the check of the URL came first.
        QTest::newRow("ftp url") << "ftp://vimeo.com/x"
                                 << "exit 9"
                                 << "Error fetching video info: Video URL must start with http:// "
                                    "or https://."
                                 << "";
        QTest::newRow("empty url") << ""
                                   << "exit 9"
                                   << "Error fetching video info: Video URL is empty."
                                   << "";
        QTest::newRow("captured 404") << url << "replay info-404.stderr.txt\nexit 1"
                                      << "Error fetching video info: ERROR: [generic] None: Unable "
                                         "to download webpage: HTTP Error 404"
                                      << "";
        // Without any error output to quote, a fixed text stands in for it.
        QTest::newRow("silent failure") << url << "exit 1"
                                        << "Error fetching video info: Unknown yt-dlp error"
                                        << "";
        // A successful exit code is not enough: with nothing printed, the fetch still counts as an
        // error.
        QTest::newRow("no output") << url << "exit 0"
                                   << "Error fetching video info: yt-dlp returned no video "
                                      "information."
                                   << "";
        // Worded as the download words them.
        QTest::newRow("not an object") << url << "print [1, 2]"
                                       << "Error fetching video info: Video info fetch error: the "
                                          "engine's answer is not a JSON object"
                                       << "";
        // The expected text stops where the JSON parser's own words begin, which works because
        // outcomes() compares only the start of the message.
        QTest::newRow("garbage") << url << "raw ff fe 7b 0a"
                                 << "Error fetching video info: Video info fetch error: "
                                 << "";
    }
    void outcomes()
    {
        QFETCH(QString, url);
        QFETCH(QString, script);
        QFETCH(QString, error);
        QFETCH(QString, title);
        const QString ran = m_dir.filePath(QStringLiteral("ran"));
        // A file left by an earlier row would make the check at the end fail for a URL that
        // started no engine.
        QFile::remove(ran);
        // The pidfile line goes first, so the file is written before the row's script can exit.
        // Its existence therefore tells whether the engine was started at all.
        setScript(QStringLiteral("pidfile %1\n").arg(ran) + script + u'\n');
        const Outcome outcome = fetch(url);
        // A fetch must report exactly once and on one signal only: one information and no error,
        // or one error and no information.
        if (error.isEmpty()) {
            QCOMPARE(outcome.errors, QStringList{});
            QCOMPARE(outcome.infos.size(), 1);
            QCOMPARE(outcome.infos.first().title, title);
        } else {
            QVERIFY(outcome.infos.isEmpty());
            QCOMPARE(outcome.errors.size(), 1);
            QVERIFY2(outcome.errors.first().startsWith(error), qPrintable(outcome.errors.first()));
        }
        if (url.startsWith(QLatin1String("ftp")) || url.isEmpty())
            QVERIFY(!QFile::exists(ran)); // refused before any engine start
    }

    void duration_is_truncated()
    {
        setScript(QStringLiteral(
                "print {\"duration\":213.6,\"webpage_url\":\"https://vimeo.com/1\"}\n"));
        const Outcome outcome = fetch(QStringLiteral("https://vimeo.com/1"));
        QCOMPARE(outcome.infos.size(), 1);
        // The default of -1 turns a missing duration into a failed comparison instead of an access
        // to an empty optional.
        QCOMPARE(outcome.infos.first().duration.value_or(-1), 213);
        QCOMPARE(outcome.infos.first().to_dict().value("url").toString(),
                 QStringLiteral("https://vimeo.com/1"));
    }

    // Of the 1500 characters of error output 1000 are kept. The "Error fetching video info: " in
    // front does not count towards that limit.
    void long_failure_text_is_cut()
    {
        setScript(QStringLiteral("eprint %1\nexit 1\n").arg(QString(1500, u'z')));
        const Outcome outcome = fetch(QStringLiteral("https://vimeo.com/1"));
        QCOMPARE(outcome.errors,
                 QStringList{QStringLiteral("Error fetching video info: ") + QString(1000, u'z')});
    }

    // Saves values outside the accepted range and reads back the arguments the engine was given: a
    // timeout of 200 arrives as 120 and 0 retries as 1. The saved values take effect in a worker
    // created afterwards, without a restart.
    void configuration_is_read_afresh_and_clamped()
    {
        ConfigManager *manager = get_config_manager();
        QVERIFY(manager);
        Config config = manager->load_config();
        config.insert(QStringLiteral("network_timeout"), 200);
        config.insert(QStringLiteral("retry_attempts"), 0);
        QVERIFY(manager->save_config(config));
        const QString args = m_dir.filePath(QStringLiteral("args"));
        // The fake writes its arguments one to a line, which is why the file is split at line
        // ends. The printed {} only gives the worker a valid answer to finish with.
        setScript(QStringLiteral("args_to %1\nprint {}\n").arg(args));
        // The spaces around the URL are deliberate: the last argument expected below has none.
        fetch(QStringLiteral(" https://vimeo.com/1 "));
        QFile in(args);
        QVERIFY(in.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(in.readAll()).trimmed().split(u'\n'),
                 (QStringList{"--dump-single-json", "--skip-download", "--no-playlist",
                              "--flat-playlist", "--socket-timeout", "120", "--retries", "1",
                              "--no-warnings", "--no-color", "https://vimeo.com/1"}));
        // Later tests share this configuration. The time-out messages they expect name 55 seconds,
        // which goes with a timeout of 30, so leaving 200 in place would break them.
        config.insert(QStringLiteral("network_timeout"), 30);
        config.insert(QStringLiteral("retry_attempts"), 3);
        QVERIFY(manager->save_config(config));
    }

    void time_limit_passes()
    {
        const QString pid = m_dir.filePath(QStringLiteral("hang.pid"));
        // With ignore_term the fake does not give in to a polite request to end, so the worker has
        // to kill it outright to pass the check at the end.
        setScript(QStringLiteral("pidfile %1\nignore_term\nhang\n").arg(pid));
        // Only the waiting is cut to half a second. The message still names the limit that follows
        // from the configuration, 55 seconds.
        set_info_fetch_time_limit_ms_for_tests(500);
        const Outcome outcome = fetch(QStringLiteral("https://vimeo.com/1"));
        QCOMPARE(
                outcome.errors,
                QStringList{"Error fetching video info: Video information fetch timed out after 55 "
                            "seconds. Please update the video engine or try again later."});
        // The engine must not outlive the worker. 'Z' is a zombie, a process that has already
        // ended but has not been collected by its parent, so it counts as gone.
        const char state = process_table::state(read_pid(pid));
        QVERIFY(state == 0 || state == 'Z');
    }

    void cancel_emits_nothing()
    {
        const QString pid = m_dir.filePath(QStringLiteral("hang.pid"));
        // time_limit_passes uses the same file name. An old pid in it would satisfy the wait below
        // at once, and the cancel could come before this engine runs.
        QFile::remove(pid);
        setScript(QStringLiteral("pidfile %1\nhang\n").arg(pid));
        Outcome outcome;
        VideoInfoWorker worker(QStringLiteral("https://vimeo.com/1"));
        attach(worker, outcome, this);
        worker.start();
        // Waits for the pid to appear, so that the cancel meets a running engine and not one still
        // to be started.
        QTRY_VERIFY(read_pid(pid) > 0);
        worker.cancel();
        QVERIFY(worker.is_cancelled());
        QVERIFY(worker.wait(10000));
        // Delivers anything the worker may have queued. Without this the lists would be empty even
        // if a signal had been emitted.
        QCoreApplication::processEvents();
        QVERIFY(outcome.infos.isEmpty());
        QVERIFY(outcome.errors.isEmpty());
        const char state = process_table::state(read_pid(pid));
        QVERIFY(state == 0 || state == 'Z');
    }

    // Several URLs in one engine run: each answer reaches its own URL, whatever happens to the
    // others. The fake prints each answer as the engine does: a line, or "null" after its error.
    void several_urls_in_one_run_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QStringList>("answers");
        // The number of engine starts expected for the three web URLs; a value above 1 means that
        // the worker had to ask again for some of them.
        QTest::addColumn<int>("runs");
        QTest::addColumn<int>("limitMs"); // each answer's time limit (0: the real one)
        // The fake fills in ${URL} with the URL it is answering, so every title names its own URL
        // and an answer stored at the wrong index is noticed. ${RUNS} in the next line is replaced
        // by the test itself.
        const QString title = QStringLiteral("print {\"title\":\"${URL}\"}\n");
        const QString runs = QStringLiteral("args_append ${RUNS}\n");
        QTest::newRow("each answered in order")
                << runs + title
                << QStringList{"https://vimeo.com/a", "https://vimeo.com/b", "https://vimeo.com/c"}
                << 1 << 0;
        // The when_url lines act only for /b, which prints its error and exits before reaching the
        // title line. The other two URLs skip them and answer normally, all within one run.
        QTest::newRow("a failure in the middle")
                << runs +
                           QStringLiteral("when_url /b eprint ERROR: [vimeo] b: gone\n"
                                          "when_url /b exit 1\n") +
                           title
                << QStringList{"https://vimeo.com/a",
                               "error: Error fetching video info: ERROR: [vimeo] b: gone",
                               "https://vimeo.com/c"}
                << 1 << 0;
        QTest::newRow("a failure without a word")
                << runs + QStringLiteral("when_url /a exit 1\n") + title
                << QStringList{"error: Error fetching video info: Unknown yt-dlp error",
                               "https://vimeo.com/b", "https://vimeo.com/c"}
                << 1 << 0;
        // An answer for another URL than the one in its place: the rest are asked one at a time
        // (and the fake, asked alone, answers with the title alone).
        QTest::newRow("an answer out of place")
                << runs +
                           QStringLiteral("when_url /b print {\"title\":\"x\",\"original_url\":"
                                          "\"https://vimeo.com/c\"}\n"
                                          "when_url /b exit 0\n") +
                           title
                << QStringList{"https://vimeo.com/a", "x", "https://vimeo.com/c"} << 3 << 0;
        // A broken answer still takes the place of b, so c keeps its own answer and no second run
        // is needed. This differs from the row above, where the answer names another URL.
        QTest::newRow("an answer that is not JSON")
                << runs + QStringLiteral("when_url /b print {broken\nwhen_url /b exit 0\n") + title
                << QStringList{"https://vimeo.com/a",
                               "error: Error fetching video info: Video info fetch error: " +
                                       parserMessage("{broken"),
                               "https://vimeo.com/c"}
                << 1 << 0;
        // The URL the engine is stuck on times out; a new run answers the rest.
        QTest::newRow("a time-out in the middle")
                << runs + QStringLiteral("when_url /b hang\n") + title
                << QStringList{"https://vimeo.com/a",
                               "error: Error fetching video info: Video information fetch timed "
                               "out after 55 seconds. Please update the video engine or try "
                               "again later.",
                               "https://vimeo.com/c"}
                << 2 << 1500;
    }

    void several_urls_in_one_run()
    {
        QFETCH(QString, script);
        QFETCH(QStringList, answers);
        QFETCH(int, runs);
        QFETCH(int, limitMs);
        // Only the time-out row shortens the limit, to 1500 ms; the rest pass 0 and keep the real
        // one.
        set_info_fetch_time_limit_ms_for_tests(limitMs);
        const QString runLog = m_dir.filePath(QStringLiteral("runs.txt"));
        // The fake appends to this log, so blocks left by the previous row would be counted as
        // runs of this one.
        QFile::remove(runLog);
        setScript(script.replace(QStringLiteral("${RUNS}"), runLog));
        // The ftp URL is refused by itself: its error must arrive at the last index without
        // disturbing the three before it or adding to the count of runs.
        const QStringList urls{"https://vimeo.com/a", "https://vimeo.com/b", "https://vimeo.com/c",
                               "ftp://vimeo.com/d"};
        QCOMPARE(fetchAll(urls),
                 answers + QStringList{"error: Error fetching video info: Video URL must start "
                                       "with http:// or https://."});
        // One block of arguments per URL answered; the URLs one run was given follow its options.
        QVERIFY(QFile::exists(runLog));
        const QList<QStringList> recorded = engine_runs(runLog);
        // URLs answered in one run record the same arguments, so the set counts runs, not answers:
        // three equal blocks make 1. In the out-of-place row, the joint run and then b and c alone
        // make 3. After the time-out, only c is asked again, which makes 2.
        const QSet<QStringList> blocks(recorded.cbegin(), recorded.cend());
        QCOMPARE(int(blocks.size()), runs);
    }

    // The same paths with the real engine and a local media server, to show that what the fake
    // imitates holds there too. The real engines are linked here in place of the fake that init()
    // set up.
    void real_engine_on_loopback()
    {
        QVERIFY(link_real_engines());
        MediaServer media;
        QVERIFY2(media.start(), qPrintable(media.error()));
        const Outcome outcome = fetch(media.dash_url());
        QCOMPARE(outcome.errors, QStringList{});
        QCOMPARE(outcome.infos.size(), 1);
        QCOMPARE(outcome.infos.first().title, QStringLiteral("manifest"));
        // The server is running but has no such manifest, so this error comes from an HTTP answer.
        // Its text is kept for the joint run below.
        const Outcome missing = fetch(media.url_for(QStringLiteral("/dash/none.mpd")));
        QCOMPARE(missing.errors.size(), 1);
        QVERIFY(missing.errors.first().contains(QStringLiteral("404")));

        // Asked together, each URL gets what it got alone: the failing one the same words.
        const QStringList together =
                fetchAll({media.dash_url(), media.url_for(QStringLiteral("/dash/none.mpd")),
                          media.dash_url()});
        // The failing URL stands between two requests for the same manifest. Both of them must be
        // answered, so an identical URL is neither merged with the first nor lost after the
        // failure.
        QCOMPARE(together,
                 (QStringList{"manifest", "error: " + missing.errors.first(), "manifest"}));
    }
};

TOLBRIN_TEST_MAIN(TestVideoInfoWorker)
#include "tst_video_info_worker.moc"
