// The headless download queue against the scripted fake engine: slots, order, duplicates, the
// whole-queue actions, retries, previews and the end of every worker thread.
#include "core/download_queue.h"
#include "core/downloader/download_worker.h"
#include "core/downloader/url_key.h"
#include "core/downloader/video_info_fetch.h"
#include "core/worker_reaper.h"
#include "support/log_capture.h"
#include "support/media_fixtures.h"
#include "support/test_env.h"
#include "support/test_main.h"
#include "support/test_processes.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>

namespace {

// Milliseconds, and only an upper bound: the QTRY macros return as soon as their condition holds,
// so a generous limit costs time only when a test is about to fail.
constexpr int kLong = 30000;

// Every message a queue sent, in order.
class Messages final : public QObject
{
public:
    // Declare it after its queue in a test, so that it is destroyed first. Being the context
    // object of the connection, it then takes the connection with it, and nothing the queue sends
    // while closing reaches lists that are gone.
    explicit Messages(DownloadQueue *queue)
    {
        connect(queue, &DownloadQueue::message, this,
                [this](const QString &text, const QString &kind) {
                    // Both lists grow in the same call, so entry n of kinds belongs to entry n of
                    // texts.
                    texts << text;
                    kinds << kind;
                });
    }
    // QList::last() must not be called on an empty list. With no message yet an empty string comes
    // back, so the comparison in the test fails readably instead of aborting the run.
    QString last() const { return texts.isEmpty() ? QString() : texts.last(); }
    QString lastKind() const { return kinds.isEmpty() ? QString() : kinds.last(); }
    QStringList texts;
    QStringList kinds;
};

// Different numbers give different duplicate keys, so items made from different n never refuse
// each other. Tests that want a refusal reuse a number.
QString url(int n)
{
    return QStringLiteral("https://vimeo.com/%1").arg(n);
}

} // namespace

// Each test writes scripts for the fake engine, drives a real queue and reads the result from its
// signals, its counters and the pid files the engines leave. Qt Test runs init() and cleanup()
// around each function and each data row, so nothing on disk is carried over. Much of what the
// queue does arrives through the event loop: a plain QCOMPARE right after a call checks what the
// call did itself, a QTRY one checks what follows later.
class TestDownloadQueue : public QObject
{
    Q_OBJECT

private:
    // Lives from init() to cleanup(). The scripts, the pid files and the download folder are all
    // inside it, so the helpers below may be called only between the two.
    std::unique_ptr<QTemporaryDir> m_dir;

    QString out() const { return m_dir->filePath(QStringLiteral("out")); }
    QString pids() const { return m_dir->filePath(QStringLiteral("pids")); }

    // The path is the same on each call, so a second call in one test replaces the script for the
    // engines started after it. The engine finds the file through the environment, which child
    // processes inherit from the test.
    void setScript(const QString &text)
    {
        const QString path = m_dir->filePath(QStringLiteral("script.txt"));
        write_script(path, text);
        qputenv("TOLBRIN_FAKE_SCRIPT", QFile::encodeName(path));
    }
    // The counterpart for engine runs that only fetch information. It has its own file and
    // variable, so a test can let previews hang while downloads finish, or the other way round.
    void setInfoScript(const QString &text)
    {
        const QString path = m_dir->filePath(QStringLiteral("info.txt"));
        write_script(path, text);
        qputenv("TOLBRIN_FAKE_INFO_SCRIPT", QFile::encodeName(path));
    }
    // Every download engine writes its pid into pids(); it then runs `rest`.
    void setDownload(const QString &rest)
    {
        // `rest` is appended after arg() has run, so a percent sign in it is not taken for a
        // placeholder. ${PID} is left as it is for the engine to fill in, which gives each engine
        // a file of its own named after its process.
        setScript(QStringLiteral("pidfile %1/${PID}\n").arg(pids()) + rest);
    }
    // Download engines still alive.
    int liveEngines() const
    {
        // The file name is the pid, so no file has to be opened. An engine that was launched but
        // has not reached its pidfile line yet is not counted, which is why tests poll this number
        // after an add.
        int alive = 0;
        const QStringList files = QDir(pids()).entryList(QDir::Files);
        for (const QString &name : files) {
            if (!process_gone(name.toLongLong()))
                ++alive;
        }
        return alive;
    }
    // Files stay when their engine ends, so this counts the download runs of the whole test,
    // living or not. Information fetches leave no file here unless a test's own script writes one.
    int enginesStarted() const { return int(QDir(pids()).entryList(QDir::Files).size()); }

    // Leaves video_url empty: the add calls fill it in from their url argument. Only list entries,
    // which carry their whole configuration, have to set it themselves.
    DownloadConfiguration base() const
    {
        DownloadConfiguration c;
        c.output_path = out();
        return c;
    }
    // Information given with an add spares the item its own fetch: it asks for no preview and its
    // worker goes straight to the download. Tests use this to keep information runs out of their
    // counts.
    static QVariantMap titled(const QString &title) { return {{QStringLiteral("title"), title}}; }
    // An item whose output file exists: it completes as skipped, without an engine.
    std::optional<QString> addExisting(DownloadQueue &q, int n)
    {
        QFile file(QDir(out()).filePath(QStringLiteral("Exists.mp4")));
        // A second call in the same test finds the file and goes straight on to the add, so
        // several items can share the one existing file.
        if (!file.exists()) {
            // Written out before the add: the worker may look for it at once, on its thread.
            if (!file.open(QIODevice::WriteOnly) || file.write("x") != 1 || !file.flush())
                return std::nullopt;
            file.close();
        }
        // The title has to match the file's base name, because the output name comes from it. With
        // another title the worker would find nothing to skip and would run an engine.
        return q.add_url(url(n), base(), titled(QStringLiteral("Exists")));
    }
    static bool statusIs(const DownloadQueue &q, const QString &id, DownloadStatus status)
    {
        return q.status(id) == status;
    }

private slots:
    void initTestCase()
    {
        // The links are made once for all tests. If a check fails here, Qt Test runs none of the
        // test functions, so they cannot fail one by one for want of an engine.
        QVERIFY(link_fake_engine(QStringLiteral("yt-dlp")));
        QVERIFY(link_engine(QStringLiteral("ffmpeg"), QStringLiteral("/usr/bin/ffmpeg")));
    }

    // Runs before each data row too, not just before each function. The environment variables
    // outlive a test, so both scripts are written anew here; otherwise they would still name files
    // in the folder of the test before.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        QVERIFY(QDir().mkpath(out()));
        QVERIFY(QDir().mkpath(pids()));
        set_info_fetch_time_limit_ms_for_tests(0);
        // The default pair of scripts lets an item finish by itself: the information gives the
        // title Clip and the download ends successfully. Tests override only the half they care
        // about.
        setInfoScript(QStringLiteral("print {\"title\":\"Clip\"}\n"));
        setDownload(QStringLiteral("progress 3 0\n"));
    }

    // Runs after a failed test as well. The wait for the processes comes before the folder is
    // deleted, because engines still at work use files inside it.
    void cleanup()
    {
        // Every engine was stopped; one killed a moment ago may still be on its way out.
        QTRY_VERIFY_WITH_TIMEOUT(leftover_processes().isEmpty(), 10000);
        m_dir.reset();
    }

    void url_keys_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("key");
        const QString yt = QStringLiteral("youtube:dQw4w9WgXcQ");
        // Blank input is trimmed to nothing and gets an empty key rather than a made-up one.
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("blank") << "   "
                               << "";
        // A recognised YouTube address is reduced to its video id, so all the spellings in this
        // group collide on purpose, and extras such as si, list or feature play no part in the
        // key.
        QTest::newRow("short link") << "https://youtu.be/dQw4w9WgXcQ?si=abc" << yt;
        QTest::newRow("watch") << "https://www.youtube.com/watch?v=dQw4w9WgXcQ&list=x" << yt;
        QTest::newRow("mobile watch") << "https://m.youtube.com/watch?v=dQw4w9WgXcQ" << yt;
        // With v given twice the key comes from the second value: a is ignored and the result is
        // youtube:dQw4w9WgXcQ, not youtube:a.
        QTest::newRow("last v wins") << "https://youtube.com/watch?v=a&v=dQw4w9WgXcQ" << yt;
        QTest::newRow("music subdomain") << "https://music.youtube.com/watch?v=dQw4w9WgXcQ" << yt;
        QTest::newRow("shorts") << "https://youtube.com/shorts/dQw4w9WgXcQ" << yt;
        QTest::newRow("embed no-cookie")
                << "https://www.youtube-nocookie.com/embed/dQw4w9WgXcQ" << yt;
        QTest::newRow("live") << "https://youtube.com/live/dQw4w9WgXcQ?feature=share" << yt;
        // The surrounding blanks are cut off and the missing scheme does not matter, so a hastily
        // pasted short link still matches the full address.
        QTest::newRow("no scheme") << " youtu.be/dQw4w9WgXcQ " << yt;
        // Without an id there is nothing to build a youtube: key from, so the general rules apply.
        // An empty id must not become a key, or all such addresses would count as one video.
        QTest::newRow("watch without v") << "https://youtube.com/watch?list=L"
                                         << "https://youtube.com/watch?list=L";
        // The same fallback for a path that stops before the id. The general rules also drop the
        // trailing slash.
        QTest::newRow("empty shorts id") << "https://youtube.com/shorts/"
                                         << "https://youtube.com/shorts";
        // Several general rules at once: the host is lower-cased, the trailing slash and the
        // fragment go, and the tracking parameters are dropped with utm_ matched in either case.
        // Since no parameter is left, the question mark goes too.
        QTest::newRow("tracking dropped")
                << "https://Vimeo.com/123/?utm_source=x&UTM_Campaign=y&fbclid=z#t=5"
                << "https://vimeo.com/123";
        // Sorted by name and then by value: b=2, a=3, a=1 becomes a=1, a=3, b=2. Repeated names
        // are kept, and two links that differ only in the order of their parameters share one key.
        QTest::newRow("query sorted") << "https://example.com/a?b=2&a=3&a=1"
                                      << "https://example.com/a?a=1&a=3&b=2";
        // The query is written back in form encoding, so a blank turns from %20 into a plus sign,
        // while the bytes of é stay percent-encoded in upper case.
        QTest::newRow("form encoding") << "https://example.com/a?q=a%20b&r=%C3%A9"
                                       << "https://example.com/a?q=a+b&r=%C3%A9";
        QTest::newRow("scheme and host lower-cased") << "HTTP://WWW.Example.COM/Path"
                                                     << "http://example.com/Path";
        QTest::newRow("port kept") << "https://example.com:8443/v/"
                                   << "https://example.com:8443/v";
        // A host with a blank in it cannot be parsed. The key is then the whole text in lower
        // case, so the same bad input typed twice still matches itself.
        QTest::newRow("unparsable") << "https://exa mple.com/ X"
                                    << "https://exa mple.com/ x";
    }
    void url_keys()
    {
        QFETCH(QString, url);
        QFETCH(QString, key);
        QCOMPARE(normalize_download_url(url), key);
    }

    void five_urls_never_run_more_than_two_engines()
    {
        // The sleep keeps each engine alive long enough for the sampler below to see downloads
        // overlap.
        setDownload(QStringLiteral("sleep 300\nprogress 3 0\n"));
        auto q = std::make_unique<DownloadQueue>();
        // Ids in the order in which they left WAITING. An item changes status several times, so
        // the contains() check records only its first step.
        QStringList startOrder;
        QStringList historyOk;
        connect(q.get(), &DownloadQueue::item_status_changed, this,
                [&](const QString &id, int status) {
                    if (status != int(DownloadStatus::WAITING) && !startOrder.contains(id))
                        startOrder << id;
                });
        // The worker is still reachable while the history is written.
        connect(q.get(), &DownloadQueue::record_history, this,
                [&](const QString &id, const QVariantMap &, const QString &status) {
                    // The queue gives up its worker when an item ends. Collecting an id only while
                    // worker() still returns the matching object checks the order inside the
                    // queue: the history first, the release afterwards.
                    DownloadWorker *w = q->worker(id);
                    if (w && w->video_id == id && status == u"Completed")
                        historyOk << id;
                });
        // The highest number of download engines seen alive at one time. It is sampled from
        // outside, by pid, so it does not depend on the queue's own counters.
        int most = 0;
        QTimer sampler;
        connect(&sampler, &QTimer::timeout, this, [&] { most = std::max(most, liveEngines()); });
        // The timer fires only while the event loop runs, which here means during the QTRY waits
        // further down and not during the adds.
        sampler.start(5);

        QStringList added;
        for (int i = 0; i < 5; ++i) {
            const auto id = q->add_url(url(i), base());
            QVERIFY(id);
            added << *id;
        }
        // Read with no turn of the event loop since the last add: the first two adds took the two
        // default slots within the call itself, and three items were left waiting.
        QCOMPARE(q->active_count(), 2);
        QCOMPARE(q->waiting_count(), 3);
        for (const QString &id : std::as_const(added))
            QTRY_VERIFY_WITH_TIMEOUT(statusIs(*q, id, DownloadStatus::COMPLETED), kLong);
        // Two start at once; the rest follow one by one as slots free up.
        QCOMPARE(QSet<QString>(startOrder.cbegin(), startOrder.cbegin() + 2),
                 QSet<QString>(added.cbegin(), added.cbegin() + 2));
        QStringList everyAdded = added;
        everyAdded.sort();
        // Both lists are sorted because the downloads may end in any order. Equality then means
        // that each item was recorded as Completed exactly once, with its worker still there.
        historyOk.sort();
        QCOMPARE(historyOk, everyAdded);
        QCOMPARE(enginesStarted(), 5);
        QVERIFY(most <= 2);
        // Without this lower bound the check above would also pass if the sampler had never seen
        // an engine.
        QVERIFY(most >= 1);
        for (const QString &id : std::as_const(added))
            QCOMPARE(q->worker(id), nullptr);
        QCOMPARE(q->waiting_count(), 0);
        // Polled, unlike the waiting count, because a slot may be given back a little after the
        // item already shows as completed.
        QTRY_COMPARE(q->active_count(), 0);
        // A finished worker never runs again.
        q->start_all();
        QCOMPARE(enginesStarted(), 5);
    }

    void queue_limit_and_a_removal_allows_one_more()
    {
        // A hanging engine keeps the single slot for the whole test, so places in the queue change
        // only through the calls made here.
        setDownload(QStringLiteral("hang\n"));
        DownloadQueue q;
        Messages messages(&q);
        q.set_max_concurrent_downloads(1);
        QString firstWaiting;
        for (int i = 0; i < DownloadQueue::queue_limit; ++i) {
            const auto id = q.add_url_bulk(url(i), base());
            QVERIFY(id);
            // The second item added, which waits behind the single slot. Removing it frees a place
            // in the queue without ending a download.
            if (i == 1)
                firstWaiting = *id;
        }
        // The loop used the numbers 0 to 199, so 1000 is no duplicate and the refusal can only
        // come from the limit.
        QVERIFY(!q.add_url(url(1000), base()));
        QCOMPARE(messages.last(), QStringLiteral("⚠️ Queue limit reached (200 items). Please "
                                                 "finish or clear some downloads before adding "
                                                 "more."));
        QCOMPARE(messages.lastKind(), QStringLiteral("warning"));
        q.remove(firstWaiting);
        // The same URL that was refused a moment ago. It is accepted now, so a refusal at the
        // limit does not leave its key behind as a duplicate.
        QVERIFY(q.add_url(url(1000), base()));
        QVERIFY(!q.add_url(url(1001), base()));
        QCOMPARE(q.item_count(), DownloadQueue::queue_limit);
        QCOMPARE(q.active_count(), 1);
    }

    void failure_told_in_plain_words_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<bool>("informationFirst");
        QTest::addColumn<QString>("message");
        // The line the engine writes to stderr in the first two rows. Both must lead to the same
        // plain sentence, whichever way the line reaches the worker.
        const QString line =
                QStringLiteral("ERROR: [youtube] xQ3kLm9pR2s: Private video. Sign in if "
                               "you've been granted access to this video");
        const QString plain = QStringLiteral("This video is private. Only people the owner "
                                             "invited can watch it: ask the owner for access.");
        // With the information known the engine's stderr comes merged into its output; when the
        // download's engine fetches the information first, stderr is kept apart.
        QTest::newRow("merged output")
                << "progress 3 0\neprint " + line + "\nexit 1" << false << plain;
        QTest::newRow("stderr apart")
                << "progress 3 0\neprint " + line + "\nexit 1" << true << plain;
        QTest::newRow("replayed capture, disk full")
                << "progress 3 0\nreplay errors/disk-full.txt\nexit 1" << false
                << "The disk is full. Free some space or choose another download folder, then "
                   "retry.";
        QTest::newRow("replayed capture, browser cookies")
                << "replay errors/cookies-firefox-missing.txt\nexit 1" << false
                << "The browser's cookies could not be read. Close the browser and retry, or "
                   "choose Firefox, whose cookies are read most reliably, or a cookies.txt file "
                   "exported from the browser.";
        // No error line at all: the message falls back to the worker's own text, and the details
        // must then contain no engine line either.
        QTest::newRow("nothing known: the worker's text")
                << "progress 3 0\nexit 1" << true << "yt-dlp download failed with exit code 1";
    }
    void failure_told_in_plain_words()
    {
        QFETCH(QString, script);
        QFETCH(bool, informationFirst);
        QFETCH(QString, message);
        // The rows leave out the last line break; the engine's script is read line by line.
        setDownload(script + u'\n');
        setInfoScript(QStringLiteral("print {\"title\":\"Clip\"}\n"));
        DownloadQueue q;
        Messages messages(&q);
        QSignalSpy failed(&q, &DownloadQueue::item_failed);
        QSignalSpy history(&q, &DownloadQueue::record_history);
        // This choice decides how stderr travels. Without a title the worker fetches the
        // information first; with one it starts the download directly.
        const auto id = informationFirst
                                ? q.add_url(url(1), base())
                                : q.add_url(url(1), base(), titled(QStringLiteral("Clip")));
        QVERIFY(id);
        QTRY_COMPARE_WITH_TIMEOUT(failed.size(), 1, kLong);
        // item_failed carries the id, the message for the user and the details, in that order.
        QCOMPARE(failed.first().at(1).toString(), message);
        // The details keep the worker's text and the engine's own lines.
        const QString details = failed.first().at(2).toString();
        QVERIFY2(details.startsWith(QStringLiteral("yt-dlp download failed with exit code 1")),
                 qPrintable(details));
        // ... the engine's error line or the last line of its traceback.
        QCOMPARE(details.contains(QStringLiteral("ERROR: ")) ||
                         details.contains(QStringLiteral("FileNotFoundError: could not find")),
                 message != QStringLiteral("yt-dlp download failed with exit code 1"));
        // The message, the signal and the history entry must all carry the same sentence. The
        // history keeps it under "error" in the information map.
        QCOMPARE(messages.texts.first(), QStringLiteral("Download error: ") + message);
        QCOMPARE(history.size(), 1);
        QCOMPARE(history.first().at(1).toMap().value(QStringLiteral("error")).toString(), message);
        QCOMPARE(history.first().at(2).toString(), QStringLiteral("Failed"));
    }

    void duplicates_data()
    {
        QTest::addColumn<QString>("script");
        // The status the first item must reach before the second add. WAITING stands for not
        // waiting at all: the second add then meets an item that is still queued or running.
        QTest::addColumn<int>("ends");
        QTest::addColumn<bool>("removeFirst");
        QTest::addColumn<QString>("message");
        QTest::newRow("queued")
                << "hang" << int(DownloadStatus::WAITING) << false
                << "⚠️ This video is already in the current queue or downloading.";
        QTest::newRow("completed")
                << "progress 3 0" << int(DownloadStatus::COMPLETED) << false
                << "⚠️ This video is already downloaded in this app session.";
        // Removing a finished item does not make the queue forget that its video was downloaded.
        // The key of a completed download outlives the item.
        QTest::newRow("completed and removed")
                << "progress 3 0" << int(DownloadStatus::COMPLETED) << true
                << "⚠️ This video is already downloaded in this app session.";
        // An empty message means that the second add must succeed: a failure leaves the way free
        // for another try.
        QTest::newRow("failed") << "exit 1" << int(DownloadStatus::ERROR) << false << "";
    }
    void duplicates()
    {
        QFETCH(QString, script);
        QFETCH(int, ends);
        QFETCH(bool, removeFirst);
        QFETCH(QString, message);
        setDownload(script + u'\n');
        DownloadQueue q;
        Messages messages(&q);
        // The two adds use different spellings of one video, the short link here and the watch
        // page below. Both have the key youtube:abc123, so the comparison goes by key and not by
        // text.
        const auto first = q.add_url(QStringLiteral("https://youtu.be/abc123"), base());
        QVERIFY(first);
        QCOMPARE(q.url_key(*first), QStringLiteral("youtube:abc123"));
        if (ends != int(DownloadStatus::WAITING))
            QTRY_VERIFY_WITH_TIMEOUT(statusIs(q, *first, DownloadStatus(ends)), kLong);
        if (removeFirst)
            q.remove(*first);
        const auto second =
                q.add_url(QStringLiteral("https://www.youtube.com/watch?v=abc123"), base());
        // Ties the two outcomes together: the add is refused exactly when the row expects a
        // message.
        QCOMPARE(!second, !message.isEmpty());
        if (!message.isEmpty()) {
            QCOMPARE(messages.last(), message);
            QCOMPARE(messages.lastKind(), QStringLiteral("warning"));
        }
        if (ends == int(DownloadStatus::ERROR))
            QVERIFY(messages.texts.first().startsWith(QStringLiteral("Download error: ")));
    }

    void start_pause_resume_all()
    {
        setDownload(QStringLiteral("progress 400 50\n"));
        DownloadQueue q;
        Messages messages(&q);
        // With nothing queued each whole-queue action still answers, so a click on the button
        // never seems to do nothing.
        q.start_all();
        QCOMPARE(messages.last(), QStringLiteral("No downloads to start"));

        // Batch adds start later: Start All starts them now.
        q.set_batch_mode(true);
        QStringList ids;
        for (int i = 0; i < 3; ++i)
            ids << *q.add_url_bulk(url(i), base());
        q.set_batch_mode(false);
        // Switching batch mode off starts nothing by itself. The delayed starts need the event
        // loop, which has not run yet, so Start All gets there first.
        QCOMPARE(q.active_count(), 0);
        q.start_all();
        // The count is of downloads actually started, not of items waiting: three wait, but the
        // limit is two.
        QCOMPARE(messages.last(), QStringLiteral("▶️ Started 2 download(s)"));
        QCOMPARE(messages.lastKind(), QStringLiteral("success"));
        q.start_all();
        QCOMPARE(messages.last(), QStringLiteral("Already running maximum downloads (2/2)"));

        q.resume_all();
        QCOMPARE(messages.last(), QStringLiteral("No paused downloads to resume"));
        // Both have to be downloading before the pause, since the count in the next message covers
        // only items that could be paused.
        QTRY_VERIFY_WITH_TIMEOUT(statusIs(q, ids[0], DownloadStatus::DOWNLOADING), kLong);
        QTRY_VERIFY_WITH_TIMEOUT(statusIs(q, ids[1], DownloadStatus::DOWNLOADING), kLong);
        q.pause_all();
        QCOMPARE(messages.last(), QStringLiteral("⏸️ Paused 2 downloads"));
        QTRY_VERIFY(statusIs(q, ids[0], DownloadStatus::PAUSED));
        QTRY_VERIFY(statusIs(q, ids[1], DownloadStatus::PAUSED));
        // Paused downloads keep their slots.
        QCOMPARE(q.active_count(), 2);
        QVERIFY(statusIs(q, ids[2], DownloadStatus::WAITING));
        // Paused items are not counted a second time, and the waiting one is no candidate.
        q.pause_all();
        QCOMPARE(messages.last(), QStringLiteral("No active downloads to pause"));
        q.resume_all();
        QCOMPARE(messages.last(), QStringLiteral("⏯️ Resumed 2 downloads"));
        QTRY_VERIFY(statusIs(q, ids[0], DownloadStatus::DOWNLOADING));

        q.pause_resume(ids[0]);
        QCOMPARE(messages.last(), QStringLiteral("⏸️ Paused download: ") + ids[0]);
        QTRY_VERIFY(statusIs(q, ids[0], DownloadStatus::PAUSED));
        q.pause_resume(ids[0]);
        QCOMPARE(messages.last(), QStringLiteral("▶️ Resumed download: ") + ids[0]);
        // This item waits for a slot and is not held, so there is nothing to pause or resume. A
        // held item answers the same call by starting, as held_items_wait_for_the_users_start()
        // shows.
        q.pause_resume(ids[2]);
        QCOMPARE(messages.last(), QStringLiteral("Cannot pause/resume download in current state"));
        QCOMPARE(messages.lastKind(), QStringLiteral("warning"));
    }

    void batch_starts_are_spread_out_and_rechecked()
    {
        setDownload(QStringLiteral("hang\n"));
        // The information hangs as well, so the preview looked for below stays in flight and can
        // be counted.
        setInfoScript(QStringLiteral("hang\n"));
        DownloadQueue q;
        q.set_max_concurrent_downloads(2);
        q.set_batch_mode(true);
        QStringList ids;
        for (int i = 0; i < 4; ++i)
            ids << *q.add_url_bulk(url(i), base());
        q.set_batch_mode(false);
        // Nothing starts during the add itself.
        QCOMPARE(q.active_count(), 0);
        // A removed item's delayed start finds nothing to start.
        q.remove(ids[0]);
        QTRY_COMPARE_WITH_TIMEOUT(q.active_count(), 2, kLong);
        // The first item is gone, so the slots went to the second and third in the order of
        // adding. The delayed starts look at the queue afresh when they fire.
        QVERIFY(q.worker(ids[1])->isRunning());
        QVERIFY(q.worker(ids[2])->isRunning());
        // Items beyond the limit get their information while they wait.
        QTRY_COMPARE_WITH_TIMEOUT(q.preview_count(), 1, kLong);
        QCOMPARE(q.waiting_count(), 1);
        // The scripts hang for good, so the test has to end the engines of the downloads and of
        // the preview itself.
        q.clear_all();
    }

    void cancel_all_then_an_add_starts_at_once()
    {
        setDownload(QStringLiteral("hang\n"));
        DownloadQueue q;
        Messages messages(&q);
        QSignalSpy removed(&q, &DownloadQueue::item_removed);
        for (int i = 0; i < 3; ++i)
            QVERIFY(q.add_url(url(i), base()));
        // Waits for real processes before cancelling; otherwise the cancel could come before there
        // was an engine to stop.
        QTRY_COMPARE_WITH_TIMEOUT(liveEngines(), 2, kLong);
        q.cancel_all();
        QCOMPARE(messages.last(), QStringLiteral("⏹️ All downloads cancelled"));
        QCOMPARE(q.item_count(), 0);
        // One signal for each item, the waiting one included.
        QCOMPARE(removed.size(), 3);
        // The slots are free as soon as the call returns, though the cancelled engines may still
        // be ending. Because of this the add below can start without waiting for them.
        QCOMPARE(q.active_count(), 0);
        QVERIFY(!q.start_tick_active());

        // The keys of cancelled items are forgotten.
        const auto again = q.add_url(url(0), base());
        QVERIFY(again);
        // Checked without a turn of the event loop: the add itself started the worker.
        QVERIFY(q.worker(*again)->isRunning());
        // The cancelled engines end in their own time (slowly in the sanitizer builds).
        QTRY_COMPARE_WITH_TIMEOUT(liveEngines(), 1, kLong);
    }

    void clear_completed_renumbers()
    {
        setDownload(QStringLiteral("hang\n"));
        DownloadQueue q;
        Messages messages(&q);
        // Room for all three at once, so the hanging item does not hold up the two that are
        // skipped.
        q.set_max_concurrent_downloads(5);
        const auto a = addExisting(q, 1);
        // Has a title of its own, so it does not match the existing file and really runs an
        // engine, between the two that complete.
        const auto b = q.add_url(url(2), base(), titled(QStringLiteral("Running")));
        const auto c = addExisting(q, 3);
        QVERIFY(a && b && c);
        QTRY_VERIFY_WITH_TIMEOUT(statusIs(q, *a, DownloadStatus::COMPLETED), kLong);
        QTRY_VERIFY_WITH_TIMEOUT(statusIs(q, *c, DownloadStatus::COMPLETED), kLong);
        QVERIFY(messages.texts.contains(
                QStringLiteral("⚠️ File already exists. Skipped download: Exists.mp4")));

        QSignalSpy removed(&q, &DownloadQueue::item_removed);
        q.clear_completed();
        QCOMPARE(messages.last(), QStringLiteral("🗑️ Cleared 2 completed downloads"));
        QCOMPARE(q.ids(), QStringList{*b});
        // The item was second and moves to the front: positions are worked out from the items that
        // remain, not from those once added.
        QCOMPARE(q.index_of(*b), 0);
        QCOMPARE(removed.size(), 2);
        q.clear_completed();
        QCOMPARE(messages.last(), QStringLiteral("No completed downloads to clear"));
        // A skipped download counts as done for this run.
        QVERIFY(!q.add_url(url(1), base()));
        QCOMPARE(messages.last(),
                 QStringLiteral("⚠️ This video is already downloaded in this app session."));

        q.clear_all();
        QCOMPARE(messages.last(), QStringLiteral("🗑️ Cleared all downloads from queue"));
        QCOMPARE(q.item_count(), 0);
        // clear_all() forgets the keys of unfinished items, so the second URL may come back. The
        // third was completed, and its key stays for the session, so the next line is refused.
        QVERIFY(q.add_url(url(2), base(), titled(QStringLiteral("Running"))));
        QVERIFY(!q.add_url(url(3), base()));
    }

    void moves_at_both_ends_keep_the_start_order()
    {
        setDownload(QStringLiteral("hang\n"));
        DownloadQueue q;
        Messages messages(&q);
        q.set_max_concurrent_downloads(1);
        QStringList ids;
        for (int i = 0; i < 3; ++i)
            ids << *q.add_url(url(i), base(), titled(QStringLiteral("T%1").arg(i)));
        QSignalSpy moved(&q, &DownloadQueue::item_moved);

        // Moves past either end only give a message. The order stays as it was and no item_moved
        // is sent, so a view has nothing to update.
        q.move_up(ids[0]);
        QCOMPARE(messages.last(), QStringLiteral("This item is already at the top"));
        q.move_down(ids[2]);
        QCOMPARE(messages.last(), QStringLiteral("This item is already at the bottom"));
        QCOMPARE(q.ids(), ids);
        QCOMPARE(moved.size(), 0);

        // From 0, 1, 2 this gives 0, 2, 1, and moving item 0 down then gives 2, 0, 1. The running
        // item may be moved like any other.
        q.move_up(ids[2]);
        QCOMPARE(messages.last(), QStringLiteral("⬆️ Moved item up"));
        q.move_down(ids[0]);
        QCOMPARE(messages.last(), QStringLiteral("⬇️ Moved item down"));
        QCOMPARE(q.ids(), (QStringList{ids[2], ids[0], ids[1]}));
        QCOMPARE(moved.size(), 2);
        // The signal carries the id and the new index: item 0 ended up in second place, which is
        // index 1.
        QCOMPARE(moved.at(1).at(0).toString(), ids[0]);
        QCOMPARE(moved.at(1).at(1).toInt(), 1);

        // The second added starts next, not the one shown above it.
        q.cancel(ids[0]);
        QTRY_VERIFY_WITH_TIMEOUT(q.worker(ids[1]) && q.worker(ids[1])->isRunning(), kLong);
        // Item 2 is shown at the top but was added last. Moving changes only what is shown; starts
        // follow the order of adding.
        QVERIFY(!q.worker(ids[2])->isRunning());
    }

    void retry_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<bool>("cancel");
        QTest::newRow("failed") << "exit 1" << false;
        QTest::newRow("cancelled") << "hang" << true;
    }
    void retry()
    {
        QFETCH(QString, script);
        QFETCH(bool, cancel);
        setDownload(script + u'\n');
        DownloadQueue q;
        Messages messages(&q);
        const auto first = q.add_url(url(1), base());
        const auto other = q.add_url(url(2), base());
        QVERIFY(first && other);
        if (cancel) {
            QTRY_VERIFY_WITH_TIMEOUT(statusIs(q, *first, DownloadStatus::DOWNLOADING), kLong);
            q.cancel(*first);
            QCOMPARE(messages.last(), QStringLiteral("🛑 Download cancelled: ") + *first);
        }
        const DownloadStatus ended = cancel ? DownloadStatus::CANCELLED : DownloadStatus::ERROR;
        QTRY_VERIFY_WITH_TIMEOUT(statusIs(q, *first, ended), kLong);
        // The worker goes when the item ends, but the configuration stays. The retry is built from
        // that configuration.
        QCOMPARE(q.worker(*first), nullptr);
        QCOMPARE(q.config(*first)->video_url, url(1));

        // The new id contains the current second. The clock is read on both sides of the call
        // because it may tick in between, and either value is then right.
        const qint64 before = QDateTime::currentSecsSinceEpoch();
        const auto retried = q.retry(*first);
        const qint64 after = QDateTime::currentSecsSinceEpoch();
        QVERIFY(retried);
        QCOMPARE(messages.last(), QStringLiteral("🔄 Retrying download..."));
        QVERIFY(retried == *first + QStringLiteral("_retry_%1").arg(before) ||
                retried == *first + QStringLiteral("_retry_%1").arg(after));
        // The retry takes the place of the old item instead of standing beside it, and it joins at
        // the end of the list.
        QVERIFY(!q.contains(*first));
        QCOMPARE(q.ids().last(), *retried);
        QCOMPARE(q.config(*retried)->video_url, url(1));
        QVERIFY(q.worker(*retried));
        // While the retry is queued or running, the URL is a duplicate.
        if (cancel) {
            QVERIFY(!q.add_url(url(1), base()));
            QCOMPARE(messages.last(), QStringLiteral("⚠️ This video is already in the current "
                                                     "queue or downloading."));
        }
        // Only failed and cancelled items can be retried, and not while the URL is queued again.
        QVERIFY(!q.retry(*retried));
        QCOMPARE(messages.last(),
                 QStringLiteral("Could not retry download because the original worker was not "
                                "found."));
    }

    // A failure that cookies mend is retried with a browser's cookies or a cookies file: the
    // item's own configuration with them, nothing else changed; the engine gets them; the same
    // failure afterwards says the account they came from cannot watch the video. The file is
    // never named in a message or the log.
    void retry_with_cookies_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("source"); // a file's name in the test folder for File
        // The option and its value as the engine must receive them. They are looked for as a
        // neighbouring pair, not as two separate words.
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("started");
        QTest::addColumn<QString>("advice");
        QTest::newRow("firefox") << int(DownloadOptions::Cookies::Browser) << "firefox"
                                 << QStringList{"--cookies-from-browser", "firefox"}
                                 << "🍪 Retrying with the cookies from Firefox"
                                 << "The account signed in to Firefox cannot watch it: sign in "
                                    "there with one that can, then retry.";
        QTest::newRow("chromium") << int(DownloadOptions::Cookies::Browser) << "chromium"
                                  << QStringList{"--cookies-from-browser", "chromium"}
                                  << "🍪 Retrying with the cookies from Chromium"
                                  << "The account signed in to Chromium cannot watch it: sign in "
                                     "there with one that can, then retry.";
        QTest::newRow("cookies file")
                << int(DownloadOptions::Cookies::File) << "secret-cookies-Qz7.txt"
                << QStringList{"--cookies", "secret-cookies-Qz7.txt"}
                << "🍪 Retrying with the cookies file"
                << "The account of the cookies file cannot watch it: export the cookies of one "
                   "that can, then retry.";
    }
    void retry_with_cookies()
    {
        QFETCH(int, kind);
        QFETCH(QString, source);
        QFETCH(QStringList, arguments);
        QFETCH(QString, started);
        QFETCH(QString, advice);
        const auto cookies = DownloadOptions::Cookies(kind);
        const bool file = cookies == DownloadOptions::Cookies::File;
        if (file) {
            source = m_dir->filePath(source);
            // The rows can give only a file name, since the test folder does not exist yet when
            // they are built. The expected argument has to be the full path as well.
            arguments.last() = source;
            // Within this block `out` is the file, not the helper that returns the download
            // folder.
            QFile out(source);
            QVERIFY(out.open(QIODevice::WriteOnly));
            QVERIFY(out.write("# Netscape HTTP Cookie File\n") > 0);
        }
        // The captured bot check, on stderr as the engine writes it.
        const QString capture = captured_engine_error(QStringLiteral("sign-in"));
        QVERIFY(!capture.isEmpty());
        // Only the first line of the capture is used. The script has one command per line, so a
        // line break in the text would begin a new command.
        const QString signIn = capture.section(u'\n', 0, 0).trimmed();
        QVERIFY(signIn.startsWith(QStringLiteral("ERROR: ")));
        const QString runs = m_dir->filePath(QStringLiteral("runs"));
        // args_append stores the arguments of each run in `runs`, where engine_runs() reads them
        // back. The two-argument arg() replaces both placeholders in one pass, so a percent sign
        // in the error text is left alone.
        const QString failing =
                QStringLiteral("args_append %1\neprint %2\nexit 1\n").arg(runs, signIn);
        setDownload(failing);
        // Created before the queue, so it takes in what the queue logs from its first moment on.
        LogCapture log;
        DownloadQueue q;
        Messages messages(&q);
        QSignalSpy failed(&q, &DownloadQueue::item_failed);
        DownloadConfiguration config = base();
        // Values from several parts of the configuration, so that a retry that rebuilt the item
        // from defaults instead of copying it would show up below.
        config.format_option = QStringLiteral("MKV");
        config.quality_option = QStringLiteral("1080p");
        config.retry_attempts = 5;
        config.options.subtitle_languages = {QStringLiteral("en")};
        config.options.embed_metadata = true;
        config.options.rate_limit = QStringLiteral("2M");
        const auto id = q.add_url(url(1), config);
        QVERIFY(id);
        QTRY_COMPARE_WITH_TIMEOUT(failed.size(), 1, kLong);
        QCOMPARE(failed.first().at(1).toString(),
                 QStringLiteral("This video needs a signed-in account. Retry with the cookies of "
                                "a browser where you are signed in to the site."));

        // Only a failed or cancelled item, and only cookies that can be read.
        setDownload(QStringLiteral("hang\n"));
        const auto running = q.add_url(url(2), base());
        QVERIFY(running);
        // The running item gets the answer of an ordinary retry that is not possible; the cookies
        // do not matter yet.
        QVERIFY(!q.retry_with_cookies(*running, cookies, source));
        QCOMPARE(messages.last(),
                 QStringLiteral("Could not retry download because the original worker was not "
                                "found."));
        QVERIFY(!q.retry_with_cookies(*id, DownloadOptions::Cookies::File,
                                      m_dir->filePath(QStringLiteral("missing.txt"))));
        QCOMPARE(messages.last(), QStringLiteral("⚠️ The chosen cookies file cannot be read."));
        // The file is checked before the item is replaced. A wrong path therefore costs the user
        // nothing, and the failed item can be retried again.
        QVERIFY(q.contains(*id));
        // Ends the hanging download before the failing script returns. engine_runs() must later
        // hold two entries, the first run and the retry.
        q.cancel(*running);

        setDownload(failing);
        const auto retried = q.retry_with_cookies(*id, cookies, source);
        QVERIFY(retried);
        QCOMPARE(messages.last(), started);
        QVERIFY(!q.contains(*id));
        DownloadConfiguration expected = config;
        // The kind and one of two fields are all that may differ: a file fills cookies_file, a
        // browser fills cookies_browser, and the other field keeps its old value.
        expected.options.cookies = cookies;
        (file ? expected.options.cookies_file : expected.options.cookies_browser) = source;
        const std::optional<DownloadConfiguration> now = q.config(*retried);
        QVERIFY(now);
        // Compared with the URL itself, because `config` was passed in without one and the add
        // filled it in.
        QCOMPARE(now->video_url, url(1));
        QCOMPARE(now->output_path, config.output_path);
        QCOMPARE(now->format_option, config.format_option);
        QCOMPARE(now->quality_option, config.quality_option);
        QCOMPARE(now->retry_attempts, config.retry_attempts);
        QVERIFY(now->options == expected.options);

        QTRY_COMPARE_WITH_TIMEOUT(failed.size(), 2, kLong);
        QCOMPARE(failed.last().at(0).toString(), *retried);
        QCOMPARE(failed.last().at(1).toString(),
                 QStringLiteral("This video needs a signed-in account. ") + advice);
        // The first run went without cookies, the retry with them and the other options.
        const QList<QStringList> args = engine_runs(runs);
        // The runs are in the order they were made, so the first entry is the run without cookies
        // and the last is the retry.
        QCOMPARE(args.size(), 2);
        QVERIFY(!args.first().contains(QStringLiteral("--cookies-from-browser")));
        QVERIFY(!args.first().contains(QStringLiteral("--cookies")));
        const QStringList &second = args.last();
        // indexOf() gives -1 when the option is missing, so the position is tested before the pair
        // is cut out.
        const qsizetype at = second.indexOf(arguments.first());
        QVERIFY2(at >= 0 && second.mid(at, 2) == arguments, qPrintable(second.join(u' ')));
        // The arguments that the subtitle, metadata and rate settings above turn into. They show
        // that the options reached the engine and not just the stored configuration.
        for (const char *option : {"--sub-langs", "--embed-metadata", "--limit-rate"})
            QVERIFY2(second.contains(QLatin1String(option)), option);
        QCOMPARE(second.last(), url(1));
        if (file) {
            QVERIFY(!messages.texts.join(u'\n').contains(source));
            QVERIFY(log.text().contains(*retried)); // the log was read
            QVERIFY(!log.text().contains(source));
            // Searches for part of the bare file name as well, since a log line could give the
            // name without its folder and pass the check for the full path.
            QVERIFY(!log.text().contains(QStringLiteral("secret-cookies")));
        }
    }

    void a_worker_cancelled_behind_the_queues_back_frees_its_slot()
    {
        setDownload(QStringLiteral("hang\n"));
        DownloadQueue q;
        q.set_max_concurrent_downloads(1);
        const auto first = q.add_url(url(1), base(), titled(QStringLiteral("A")));
        const auto second = q.add_url(url(2), base(), titled(QStringLiteral("B")));
        QVERIFY(first && second);
        QTRY_VERIFY_WITH_TIMEOUT(statusIs(q, *first, DownloadStatus::DOWNLOADING), kLong);
        // Goes past DownloadQueue::cancel(), so the queue learns of the end only from the worker
        // itself. It must still set the status, let the worker go and pass the slot on.
        q.worker(*first)->cancel();
        QTRY_VERIFY_WITH_TIMEOUT(q.worker(*first) == nullptr, kLong);
        QVERIFY(statusIs(q, *first, DownloadStatus::CANCELLED));
        QTRY_VERIFY_WITH_TIMEOUT(q.worker(*second)->isRunning(), kLong);
        // The item is in the same state as one cancelled through the queue, so a retry is open to
        // it.
        QVERIFY(q.retry(*first));
    }

    void no_retry_while_the_url_is_queued_again()
    {
        setDownload(QStringLiteral("exit 1\n"));
        DownloadQueue q;
        Messages messages(&q);
        const auto failed = q.add_url(url(1), base());
        QVERIFY(failed);
        QTRY_VERIFY_WITH_TIMEOUT(statusIs(q, *failed, DownloadStatus::ERROR), kLong);
        // The second item must stay in the queue while the retry is tried, so the script changes
        // from failing to hanging before the add.
        setDownload(QStringLiteral("hang\n"));
        QVERIFY(q.add_url(url(1), base()));
        QVERIFY(!q.retry(*failed));
        QCOMPARE(messages.last(),
                 QStringLiteral(
                         "⚠️ This video is already in the current queue or downloading."));
        // The refused retry leaves the failed item where it was, so it can be tried again once the
        // other one is gone.
        QVERIFY(q.contains(*failed));
    }

    void ids_stay_unique_within_one_second()
    {
        // An engine that ignores SIGTERM keeps its worker ending for a while after a cancel.
        setDownload(QStringLiteral("ignore_term\nhang\n"));
        // Ids contain the second of their creation, so a collision can arise only if the whole
        // sequence fits into one second. An attempt that crosses the boundary is thrown away with
        // its queue.
        for (int attempt = 0; attempt < 5; ++attempt) {
            DownloadQueue q;
            q.set_max_concurrent_downloads(1);
            const qint64 second = QDateTime::currentSecsSinceEpoch();
            const auto a = q.add_url(url(1), base(), titled(QStringLiteral("A")));
            const auto b = q.add_url(url(2), base(), titled(QStringLiteral("B")));
            const auto c = q.add_url(url(3), base(), titled(QStringLiteral("C")));
            QVERIFY(a && b && c);
            // The worker of a has to be at work by then, because the test depends on it outliving
            // its item.
            QTRY_VERIFY_WITH_TIMEOUT(enginesStarted() > 0, kLong);
            q.remove(*b); // two items left: the count would name c again
            // The ids so far end in 0, 1 and 2. With b gone two items are left, so counting would
            // give 2, which c still has; the next free number is 3.
            const auto d = q.add_url(url(4), base(), titled(QStringLiteral("D")));
            q.cancel(*a);
            QVERIFY(q.active_count() >= 1); // the cancelled engine still ends
            q.remove(*a);
            q.remove(*d);
            q.remove(*c);
            // Nothing is left, but a's worker still ends under its id.
            const auto e = q.add_url(url(5), base(), titled(QStringLiteral("E")));
            QVERIFY(d && e);
            // Compared only after the last add, so it covers all five ids at once.
            if (QDateTime::currentSecsSinceEpoch() != second)
                continue; // the clock moved on: the ids could not collide anyway
            QCOMPARE(*a, QStringLiteral("video_%1_0").arg(second));
            QCOMPARE(*d, QStringLiteral("video_%1_3").arg(second));
            // Not a's id, whose worker still ends; b's id is free again.
            QCOMPARE(*e, QStringLiteral("video_%1_1").arg(second));
            return;
        }
        // Reached only when each of the five attempts ran across the change of a second.
        QFAIL("the clock never stayed within one second");
    }

    void start_tick_runs_only_while_something_waits()
    {
        setDownload(QStringLiteral("hang\n"));
        DownloadQueue q;
        q.set_max_concurrent_downloads(1);
        QVERIFY(!q.start_tick_active());
        const auto a = q.add_url(url(1), base(), titled(QStringLiteral("A")));
        // The only item took the only slot, so nothing waits and the timer stays off. It comes on
        // with the second item, which finds no slot.
        QVERIFY(!q.start_tick_active());
        const auto b = q.add_url(url(2), base(), titled(QStringLiteral("B")));
        QVERIFY(a && b);
        QVERIFY(q.start_tick_active());
        QCOMPARE(q.waiting_count(), 1);
        // A raised limit is used within the call: the waiting item starts and the tick stops, with
        // no turn of the event loop between the checks.
        q.set_max_concurrent_downloads(2);
        QCOMPARE(q.waiting_count(), 0);
        QVERIFY(!q.start_tick_active());
        q.clear_all();
        QVERIFY(!q.start_tick_active());
    }

    // Previews asked for together share one engine run; those asked later take the next place,
    // never more engines than the limit; none takes a download slot.
    void previews_are_bounded_and_never_hold_a_slot()
    {
        setDownload(QStringLiteral("hang\n"));
        setInfoScript(QStringLiteral("hang\n"));
        DownloadQueue q;
        q.set_max_concurrent_downloads(1);
        // It has a title and so needs no preview. It fills the only slot and forces the items
        // after it to wait.
        const auto running = q.add_url(url(0), base(), titled(QStringLiteral("Running")));
        QVERIFY(running);
        // These four are added without the event loop running in between, so they are gathered
        // into one engine run. The two added after the wait form the second run.
        for (int i = 1; i <= 4; ++i)
            QVERIFY(q.add_url(url(i), base()));
        QTRY_COMPARE(q.preview_count(), 1);
        for (int i = 5; i <= 6; ++i)
            QVERIFY(q.add_url(url(i), base()));
        QTRY_COMPARE(q.preview_count(), DownloadQueue::max_preview_fetches);
        QVERIFY(q.add_url(url(7), base()));
        // Lets the event loop run long enough for a third fetch to show itself, if the limit did
        // not hold the last item back.
        QTest::qWait(50);
        QCOMPARE(q.preview_count(), DownloadQueue::max_preview_fetches);
        QCOMPARE(q.active_count(), 1);
        QCOMPARE(q.waiting_count(), 7);
        // One download and two preview engines. The processes are counted as well as the queue's
        // own figures, so an engine beyond the limit would not go unseen.
        QTRY_COMPARE_WITH_TIMEOUT(leftover_processes().size(), 3, kLong);
        q.clear_all();
        QTRY_COMPARE_WITH_TIMEOUT(leftover_processes().size(), 0, kLong);
        QTRY_COMPARE(q.preview_count(), 0);
    }

    // One engine run answers the previews of items added together, each its own, a failure
    // included; an item that starts meanwhile, or is removed, drops only its own.
    void previews_added_together_share_one_engine_run()
    {
        setDownload(QStringLiteral("hang\n"));
        // One script for all URLs: number 3 fails, number 4 is slow, and the rest answer with
        // their own URL as title and the engine's pid as id. The title shows whose answer it is,
        // the pid which process gave it.
        setInfoScript(QStringLiteral("when_url /3 eprint ERROR: [vimeo] 3: gone\n"
                                     "when_url /3 exit 1\n"
                                     "when_url /4 sleep 300\n"
                                     "print {\"title\":\"${URL}\",\"id\":\"${PID}\"}\n"));
        DownloadQueue q;
        q.set_max_concurrent_downloads(1);
        QSignalSpy ready(&q, &DownloadQueue::preview_ready);
        QSignalSpy failed(&q, &DownloadQueue::preview_failed);
        QVERIFY(q.add_url(url(0), base(), titled(QStringLiteral("Running"))));
        QStringList ids;
        for (int i = 1; i <= 5; ++i)
            ids << *q.add_url(url(i), base());
        QTRY_COMPARE(q.preview_count(), 1);
        // Removes the fifth item once the run has begun. Its answer is dropped, so four are left
        // to come: three successes and one failure.
        q.remove(ids.at(4));
        QTRY_COMPARE_WITH_TIMEOUT(ready.size() + failed.size(), 4, kLong);
        QTRY_COMPARE(q.preview_count(), 0);

        QStringList engines;
        for (const QList<QVariant> &signal : std::as_const(ready)) {
            const QString id = signal.at(0).toString();
            const VideoInfo info = signal.at(1).value<VideoInfo>();
            // The URLs start at 1 and the ids at index 0, hence the addition. An answer given to
            // the wrong item would carry another number in its title.
            QCOMPARE(info.title, url(int(ids.indexOf(id)) + 1));
            QCOMPARE(q.worker(id)->cached_video_info().value("title").toString(), info.title);
            engines << info.id;
        }
        QCOMPARE(ready.size(), 3);
        engines.removeDuplicates();
        // A single distinct pid among the three answers means that one process gave them all.
        QCOMPARE(engines.size(), 1);
        QCOMPARE(failed.size(), 1);
        // Index 2 is the third URL, the one the script lets fail. Its failure did not spoil the
        // answers of the others.
        QCOMPARE(failed.first().at(0).toString(), ids.at(2));
        QCOMPARE(failed.first().at(1).toString(),
                 QStringLiteral("Error fetching video info: ERROR: [vimeo] 3: gone"));
        q.clear_all();
    }

    void a_preview_becomes_the_workers_information()
    {
        setDownload(QStringLiteral("hang\n"));
        setInfoScript(QStringLiteral("print {\"title\":\"From Preview\",\"duration\":12}\n"));
        DownloadQueue q;
        q.set_max_concurrent_downloads(1);
        QSignalSpy ready(&q, &DownloadQueue::preview_ready);
        const auto running = q.add_url(url(0), base(), titled(QStringLiteral("Running")));
        const auto waiting = q.add_url(url(1), base());
        QVERIFY(running && waiting);
        QTRY_COMPARE_WITH_TIMEOUT(ready.size(), 1, kLong);
        QCOMPARE(ready.first().at(0).toString(), *waiting);
        // The answer is kept in the worker of the waiting item, where the download finds it when
        // its turn comes.
        QCOMPARE(q.worker(*waiting)->cached_video_info().value("title").toString(),
                 QStringLiteral("From Preview"));
        QTRY_COMPARE(q.preview_count(), 0);
    }

    void a_starting_download_cancels_its_preview()
    {
        setDownload(QStringLiteral("hang\n"));
        setInfoScript(QStringLiteral("hang\n"));
        DownloadQueue q;
        q.set_max_concurrent_downloads(1);
        QSignalSpy ready(&q, &DownloadQueue::preview_ready);
        const auto running = q.add_url(url(0), base(), titled(QStringLiteral("Running")));
        const auto waiting = q.add_url(url(1), base());
        QVERIFY(running && waiting);
        QTRY_COMPARE(q.preview_count(), 1);

        // Replaced before the slot opens. The preview already running goes on hanging, while the
        // worker's own fetch gets an answer; otherwise the download could never get past its
        // information.
        setInfoScript(QStringLiteral("print {\"title\":\"Own Fetch\"}\n"));
        q.set_max_concurrent_downloads(2);
        QVERIFY(q.worker(*waiting)->isRunning());
        QTRY_VERIFY_WITH_TIMEOUT(statusIs(q, *waiting, DownloadStatus::DOWNLOADING), kLong);
        QTRY_COMPARE_WITH_TIMEOUT(q.preview_count(), 0, kLong);
        // The cancelled preview must not report anything, or a late answer could overwrite what
        // the worker fetched itself.
        QCOMPARE(ready.size(), 0);
    }

    void a_preview_yields_the_cpu_to_downloads()
    {
        // The local `pids` hides the helper of the same name, and the two files have fixed names
        // so that each engine can be told apart. setDownload() still uses the test's own folder.
        QTemporaryDir pids;
        const QString download = pids.filePath("download.pid");
        const QString preview = pids.filePath("preview.pid");
        setDownload(QStringLiteral("pidfile %1\nhang\n").arg(download));
        setInfoScript(QStringLiteral("pidfile %1\nhang\n").arg(preview));
        DownloadQueue q;
        q.set_max_concurrent_downloads(1);
        const auto running = q.add_url(url(0), base(), titled(QStringLiteral("Running")));
        const auto waiting = q.add_url(url(1), base());
        QVERIFY(running && waiting);
        QTRY_VERIFY_WITH_TIMEOUT(read_pid(download) > 0 && read_pid(preview) > 0, kLong);
        // Fields 19 and 41 of /proc/PID/stat: the nice value and the scheduling policy.
        const auto field = [](qint64 pid, int number) {
            QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
            // A value that no nice level or policy can have, so a process that is already gone
            // does not pass for a match.
            if (!stat.open(QIODevice::ReadOnly))
                return -100;
            const QByteArray text = stat.readAll();
            // The second field is the program name in brackets, which may itself contain blanks or
            // brackets. Splitting therefore begins after the last closing bracket and the blank
            // behind it, so index 0 is field 3: field 19 is index 16 and field 41 is index 38.
            const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
            return fields.value(number - 3).toInt();
        };
        // Child processes inherit these values, and the test may itself run at a lowered priority,
        // so its own values are the yardstick instead of fixed numbers.
        const qint64 own = QCoreApplication::applicationPid();
        QCOMPARE(field(read_pid(download), 19), field(own, 19));
        QCOMPARE(field(read_pid(download), 41), field(own, 41));
        // Ten steps nicer than the test, up to the system's highest value: from 0 it becomes 10,
        // from 15 it becomes 19 and not 25.
        QCOMPARE(field(read_pid(preview), 19), std::min(field(own, 19) + 10, 19));
        // A smaller share, never none: the idle class would starve it on a busy machine.
        QCOMPARE(field(read_pid(preview), 41), field(own, 41));
        q.clear_all();
        QTRY_COMPARE_WITH_TIMEOUT(leftover_processes().size(), 0, kLong);
    }

    void a_failed_preview_still_downloads()
    {
        setDownload(QStringLiteral("hang\n"));
        setInfoScript(QStringLiteral("eprint ERROR: no preview\nexit 1\n"));
        DownloadQueue q;
        q.set_max_concurrent_downloads(1);
        QSignalSpy failed(&q, &DownloadQueue::preview_failed);
        const auto running = q.add_url(url(0), base(), titled(QStringLiteral("Running")));
        const auto waiting = q.add_url(url(1), base());
        QVERIFY(running && waiting);
        QTRY_COMPARE_WITH_TIMEOUT(failed.size(), 1, kLong);
        // Nothing is stored for a failed preview, so the worker still knows that it has to ask for
        // the information.
        QVERIFY(q.worker(*waiting)->cached_video_info().isEmpty());

        // The download asks the engine itself once it starts.
        setInfoScript(QStringLiteral("print {\"title\":\"Later\"}\n"));
        // Both scripts are in place before the cancel frees the slot, because the waiting download
        // starts soon after it and needs them at once.
        setDownload(QStringLiteral("progress 3 0\n"));
        q.cancel(*running);
        QTRY_VERIFY_WITH_TIMEOUT(statusIs(q, *waiting, DownloadStatus::COMPLETED), kLong);
    }

    // A list's entries become items in list order, with their own settings and titles; those
    // beyond the queue's places wait and move up as places free; refusals are counted, once.
    void list_entries_wait_for_places_in_order()
    {
        DownloadQueue q;
        Messages messages(&q);
        q.set_auto_start(false);
        QSignalSpy waiting(&q, &DownloadQueue::to_be_queued_changed);
        // Fills all but three places. Since automatic start is off, no engine runs and the places
        // change only by adding and removing.
        for (int i = 0; i < DownloadQueue::queue_limit - 3; ++i)
            QVERIFY(q.add_url_bulk(url(1000 + i), base(), titled(QStringLiteral("Filler"))));
        QList<DownloadQueue::ListEntry> entries;
        for (int n : {1, 2, 1000, 3, 2, 4, 5}) { // 1000 is queued already, 2 comes twice
            DownloadQueue::ListEntry entry;
            entry.config = base();
            entry.config.video_url = url(n);
            // Differs from the folder in base(), which shows that an entry keeps its own settings.
            // Nothing is downloaded there, because the items are never started.
            entry.config.output_path = QStringLiteral("/tmp/List");
            entry.config.name_prefix = QStringLiteral("00%1 - ").arg(n);
            entry.info = titled(QStringLiteral("Entry %1").arg(n));
            entries << entry;
        }
        q.add_list(entries);
        QTRY_COMPARE(q.item_count(), DownloadQueue::queue_limit);
        // The entries 1 and 2 take two places, 1000 is refused without using one, and 3 takes the
        // last. The second 2, then 4 and 5, are left, and the second 2 is not judged before its
        // turn.
        QCOMPARE(q.to_be_queued_count(), 3);
        QCOMPARE(waiting.last().at(0).toInt(), 3);
        const QStringList ids = q.ids();
        // Counts from the end: 1 is the item added last. The entries stand behind the 197 fillers.
        const auto entryAt = [&](int fromEnd) { return q.config(ids.at(ids.size() - fromEnd)); };
        QCOMPARE(entryAt(3)->video_url, url(1));
        QCOMPARE(entryAt(2)->video_url, url(2));
        QCOMPARE(entryAt(1)->video_url, url(3));
        QCOMPARE(entryAt(1)->output_path, QStringLiteral("/tmp/List"));
        QCOMPARE(entryAt(1)->name_prefix, QStringLiteral("003 - "));
        QCOMPARE(q.video_info(ids.last()).value("title").toString(), QStringLiteral("Entry 3"));

        // A place frees: the next entry (the second 2 is refused), then 4; 5 waits.
        q.remove(ids.first());
        QTRY_COMPARE(q.to_be_queued_count(), 1);
        QCOMPARE(q.item_count(), DownloadQueue::queue_limit);
        QCOMPARE(q.config(q.ids().last())->video_url, url(4));
        q.remove(q.ids().first());
        QTRY_COMPARE(q.to_be_queued_count(), 0);
        QCOMPARE(q.config(q.ids().last())->video_url, url(5));
        // The tally comes once, when the last entry has been dealt with: of seven, 1 to 5 were
        // queued, while 1000 and the second 2 were left out.
        QTRY_VERIFY(messages.texts.contains(QStringLiteral(
                "⚠️ Queued 5 entries of the list; 2 were left out: already in the "
                "queue or downloaded in this session.")));
        q.clear_all();
    }

    void waiting_list_entries_can_be_dropped()
    {
        DownloadQueue q;
        Messages messages(&q);
        q.set_auto_start(false);
        QList<DownloadQueue::ListEntry> entries;
        for (int n = 0; n < DownloadQueue::queue_limit + 40; ++n) {
            DownloadQueue::ListEntry entry;
            entry.config = base();
            entry.config.video_url = url(n);
            entry.info = titled(QStringLiteral("Entry %1").arg(n));
            entries << entry;
        }
        q.add_list(entries);
        // Never the whole list in one turn of the event loop.
        QVERIFY(q.item_count() <= DownloadQueue::list_feed_batch);
        QTRY_COMPARE(q.item_count(), DownloadQueue::queue_limit);
        QCOMPARE(q.to_be_queued_count(), 40);
        // The places went to the numbers 0 to 199, so the first entry still waiting is number 200.
        QCOMPARE(q.to_be_queued().first().config.video_url, url(DownloadQueue::queue_limit));
        q.cancel_to_be_queued();
        QCOMPARE(q.to_be_queued_count(), 0);
        QCOMPARE(messages.texts.last(),
                 QStringLiteral("⏹️ 40 list entries will not be queued"));
        // Frees a place after the rest of the list was dropped. The wait of several feed intervals
        // shows that nothing moves up into it.
        q.remove(q.ids().first());
        QTest::qWait(3 * DownloadQueue::list_feed_interval_ms);
        QCOMPARE(q.item_count(), DownloadQueue::queue_limit - 1);

        // Clearing the queue drops a list still on its way in.
        q.add_list(entries.mid(0, 1) + entries.mid(DownloadQueue::queue_limit, 10));
        // The slice holds number 0, whose item was removed just above and which takes the free
        // place, and ten entries for which there is no room.
        QTRY_COMPARE(q.item_count(), DownloadQueue::queue_limit);
        QCOMPARE(q.to_be_queued_count(), 10);
        q.clear_all();
        QCOMPARE(q.to_be_queued_count(), 0);
        // A feed already scheduled when the queue was cleared must find nothing to add.
        QTest::qWait(3 * DownloadQueue::list_feed_interval_ms);
        QCOMPARE(q.item_count(), 0);
    }

    void held_items_wait_for_the_users_start()
    {
        setDownload(QStringLiteral("progress 3 0\n"));
        setInfoScript(QStringLiteral("print {\"title\":\"Held Clip\"}\n"));
        DownloadQueue q;
        Messages messages(&q);
        QSignalSpy holds(&q, &DownloadQueue::item_hold_changed);
        QSignalSpy ready(&q, &DownloadQueue::preview_ready);
        q.set_auto_start(false);
        QVERIFY(!q.auto_start());
        QStringList ids;
        for (int i = 0; i < 3; ++i)
            ids << *q.add_url(url(i), base());
        ids << *q.add_url_bulk(url(3), base());
        // Each add reported its hold within the call, the bulk one included, so a view can mark
        // the item at once.
        QCOMPARE(holds.size(), 4);
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(holds.at(i).at(0).toString(), ids.at(i));
            QCOMPARE(holds.at(i).at(1).toBool(), true);
            QVERIFY(q.is_held(ids.at(i)));
        }
        QCOMPARE(q.active_count(), 0);
        QCOMPARE(q.waiting_count(), 4);
        // Nothing is left for the tick to start.
        QVERIFY(!q.start_tick_active());

        // Held items still get their information, the one added in bulk too.
        QTRY_COMPARE_WITH_TIMEOUT(ready.size(), 4, kLong);
        for (const QString &id : std::as_const(ids)) {
            QCOMPARE(q.worker(id)->cached_video_info().value("title").toString(),
                     QStringLiteral("Held Clip"));
            QVERIFY(statusIs(q, id, DownloadStatus::WAITING));
        }
        // The four previews ran engines too, but only download engines write pid files here, so no
        // download was started.
        QCOMPARE(enginesStarted(), 0);

        // The card's own button starts its item; the end of that download starts no other.
        holds.clear();
        // For a held item this is its start button. It lets go of this one item only, and the
        // others must stay held even when its slot becomes free again.
        q.pause_resume(ids[1]);
        QCOMPARE(messages.last(), QStringLiteral("▶️ Started download: ") + ids[1]);
        QCOMPARE(holds.size(), 1);
        QCOMPARE(holds.first().at(1).toBool(), false);
        QVERIFY(!q.is_held(ids[1]));
        QTRY_VERIFY_WITH_TIMEOUT(statusIs(q, ids[1], DownloadStatus::COMPLETED), kLong);
        QCOMPARE(enginesStarted(), 1);
        QVERIFY(q.is_held(ids[0]));
        QVERIFY(!q.start_tick_active());

        // Start All lets every held item go, two at a time.
        q.start_all();
        QCOMPARE(messages.last(), QStringLiteral("▶️ Started 2 download(s)"));
        // One change from the single start and three from Start All. The third of those found no
        // free slot, yet its hold is lifted as well, so it follows by itself when a slot frees.
        QCOMPARE(holds.size(), 4);
        for (const QString &id : std::as_const(ids))
            QTRY_VERIFY_WITH_TIMEOUT(statusIs(q, id, DownloadStatus::COMPLETED), kLong);
        QCOMPARE(enginesStarted(), 4);
    }

    void switching_auto_start_holds_and_lets_go()
    {
        setDownload(QStringLiteral("hang\n"));
        DownloadQueue q;
        Messages messages(&q);
        q.set_max_concurrent_downloads(1);
        q.set_auto_start(false);
        const auto a = q.add_url(url(1), base(), titled(QStringLiteral("A")));
        const auto b = q.add_url(url(2), base(), titled(QStringLiteral("B")));
        QVERIFY(a && b);
        QCOMPARE(q.active_count(), 0);

        // A start by hand takes a free slot at once, whatever the order of adding.
        q.start(*b);
        // b was added after a and still runs first, because a start by hand does not look at the
        // order of adding.
        QCOMPARE(q.active_count(), 1);
        // Without a free slot it is let go and follows when one frees.
        q.start(*a);
        QCOMPARE(messages.last(),
                 QStringLiteral("⏳ Download will start when a slot is free: ") + *a);
        QVERIFY(!q.is_held(*a));
        QVERIFY(q.start_tick_active());
        const auto c = q.add_url(url(3), base(), titled(QStringLiteral("C")));
        QVERIFY(c && q.is_held(*c));
        q.cancel(*b);
        QTRY_VERIFY_WITH_TIMEOUT(q.worker(*a) && q.worker(*a)->isRunning(), kLong);
        QVERIFY(q.is_held(*c));
        // The tick serves only items allowed to start on their own. With a running and c held
        // there is none, so it stops.
        QVERIFY(!q.start_tick_active());

        // Switched on, the held item waits for a slot like any other; switched off, it is held
        // again while the one let go by hand stays running.
        QSignalSpy holds(&q, &DownloadQueue::item_hold_changed);
        // Only c is reported: the two items started by hand had already lost their hold.
        q.set_auto_start(true);
        QCOMPARE(holds.size(), 1);
        QCOMPARE(holds.first().at(0).toString(), *c);
        QCOMPARE(holds.first().at(1).toBool(), false);
        QVERIFY(!q.is_held(*c));
        QVERIFY(q.start_tick_active());
        q.set_auto_start(false);
        QVERIFY(q.is_held(*c));
        QVERIFY(!q.start_tick_active());
        q.set_auto_start(true);
        // The hold is lifted and there is now a free slot, so c starts within this call.
        q.set_max_concurrent_downloads(2);
        QVERIFY(q.worker(*c) && q.worker(*c)->isRunning());
        QCOMPARE(q.active_count(), 2);
        q.clear_all();
        QTRY_COMPARE_WITH_TIMEOUT(leftover_processes().size(), 0, kLong);
    }

    void summary_text_data()
    {
        QTest::addColumn<int>("downloading");
        QTest::addColumn<int>("waiting");
        QTest::addColumn<int>("paused");
        QTest::addColumn<int>("completed");
        QTest::addColumn<int>("failed");
        // Carried as a number because the table needs a plain type; a negative value leaves the
        // summary's percentage unset.
        QTest::addColumn<int>("percent"); // -1: none
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << 0 << 0 << 0 << 0 << 0 << -1 << "Tolbrin — no downloads";
        // While anything is unfinished, the completed and failed counts are left out of the text.
        QTest::newRow("busy") << 2 << 3 << 0 << 1 << 1 << 45
                              << "Tolbrin — 2 downloading, 3 waiting, 45%";
        QTest::newRow("paused") << 0 << 0 << 1 << 0 << 0 << 10 << "Tolbrin — 1 paused, 10%";
        // Fixes the order of the parts: downloading, paused, waiting. Zero per cent is a real
        // value and is shown, unlike a percentage that is not set.
        QTest::newRow("all three")
                << 1 << 1 << 1 << 0 << 0 << 0 << "Tolbrin — 1 downloading, 1 paused, 1 waiting, 0%";
        QTest::newRow("done") << 0 << 0 << 0 << 4 << 1 << -1 << "Tolbrin — 4 completed, 1 failed";
    }
    void summary_text()
    {
        QFETCH(int, downloading);
        QFETCH(int, waiting);
        QFETCH(int, paused);
        QFETCH(int, completed);
        QFETCH(int, failed);
        QFETCH(int, percent);
        QFETCH(QString, text);
        QueueSummary summary;
        summary.downloading = downloading;
        summary.waiting = waiting;
        summary.paused = paused;
        summary.completed = completed;
        summary.failed = failed;
        // Set only when there is one, so that no progress yet and no progress to show remain two
        // different things.
        if (percent >= 0)
            summary.percent = percent;
        QCOMPARE(queue_summary_text(summary), text);
    }

    void the_summary_follows_the_queue()
    {
        setDownload(QStringLiteral("hang\n"));
        DownloadQueue q;
        QCOMPARE(queue_summary_text(q.summary()), QStringLiteral("Tolbrin — no downloads"));
        const auto done = addExisting(q, 1);
        QVERIFY(done);
        QTRY_VERIFY_WITH_TIMEOUT(statusIs(q, *done, DownloadStatus::COMPLETED), kLong);
        QCOMPARE(queue_summary_text(q.summary()), QStringLiteral("Tolbrin — 1 completed"));
        // A completed item counts as 100 %, a waiting one as 0 %.
        q.set_auto_start(false);
        const auto held = q.add_url(url(2), base(), titled(QStringLiteral("Held")));
        QVERIFY(held);
        // One item at 100 and one at 0 give 100 / 2 = 50 per cent. In the check before, with
        // nothing unfinished, no percentage appeared.
        QueueSummary summary = q.summary();
        QCOMPARE(summary.waiting, 1);
        QCOMPARE(summary.completed, 1);
        QCOMPARE(summary.percent, 50);
        QCOMPARE(queue_summary_text(summary), QStringLiteral("Tolbrin — 1 waiting, 50%"));
        q.start(*held);
        QTRY_COMPARE_WITH_TIMEOUT(q.summary().downloading, 1, kLong);
        q.cancel(*held);
        summary = q.summary();
        // A cancelled item is counted with the failed ones. It is so at once, before its engine
        // has ended.
        QCOMPARE(summary.failed, 1);
        QCOMPARE(queue_summary_text(summary), QStringLiteral("Tolbrin — 1 completed, 1 failed"));
        QTRY_COMPARE_WITH_TIMEOUT(leftover_processes().size(), 0, kLong);
    }

    void destroying_the_queue_ends_every_download_data()
    {
        QTest::addColumn<bool>("ownReaper");
        QTest::newRow("own reaper") << true;
        QTest::newRow("owner's reaper") << false;
    }
    void destroying_the_queue_ends_every_download()
    {
        QFETCH(bool, ownReaper);
        setDownload(QStringLiteral("progress 400 50\n"));
        // Declared before the queue so that it is destroyed after it. A queue that is given a
        // reaper only hands its workers over, and they may still be ending when the queue is gone.
        WorkerReaper reaper;
        auto q = ownReaper ? std::make_unique<DownloadQueue>()
                           : std::make_unique<DownloadQueue>(&reaper);
        for (int i = 0; i < 3; ++i)
            QVERIFY(q->add_url(url(i), base()));
        QTRY_COMPARE_WITH_TIMEOUT(liveEngines(), 2, kLong);
        // With its own reaper the queue waits here until the engines have ended; with the owner's
        // it may return while they are still on their way out.
        q.reset();
        if (ownReaper) {
            // The queue's close waited for its workers.
            QCOMPARE(liveEngines(), 0);
        } else {
            // The owner waits at its close.
            QVERIFY(reaper.wait_all(QDeadlineTimer(kLong)));
            QCOMPARE(liveEngines(), 0);
        }
        // Holds in both rows: with its own reaper the queue never used this one, otherwise
        // wait_all() has emptied it.
        QCOMPARE(reaper.pending_count(), 0);
    }
};

// The test class is defined in a .cpp file, so the code moc generates for its Q_OBJECT has to be
// included at the end; the slots could not be found and the program would not link without it.
TOLBRIN_TEST_MAIN(TestDownloadQueue)
#include "tst_download_queue.moc"
