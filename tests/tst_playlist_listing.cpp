// The flat listing of a list: its lines as the real engine prints them, the listing run against
// the scripted fake engine (captured output, thousands of entries, failures, a stall, a cancel)
// and the real yt-dlp reading an RSS feed on loopback.
#include "core/downloader/video_info_fetch.h"
#include "core/playlist/playlist_listing.h"
#include "core/playlist/playlist_naming.h"
#include "support/media_fixtures.h"
#include "support/test_env.h"
#include "support/test_main.h"
#include "support/test_processes.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <optional>

namespace {

// Returns the whole captured file, or empty bytes when it cannot be opened. Splitting empty bytes
// still gives one empty element, so first() in writeListing() stays valid and a missing capture
// shows up as a failed comparison rather than a crash.
QByteArray fixture(const QString &name)
{
    QFile in(fixtures_dir() + QStringLiteral("/engine-output/") + name);
    return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
}

// Everything one run of the listing signalled, gathered by list(). The defaults matter: outcome
// starts as Failed, so only endings tells a run that reported Failed from one that never reported
// an end.
struct Listed
{
    // Stays unset when the run never announces a summary, which tests check before reading through
    // it.
    std::optional<PlaylistSummary> summary;
    QList<PlaylistEntry> entries;
    // Counts entries_found emissions, not entries; compared with the number of entries it shows
    // how well they were grouped.
    int batches{0};
    PlaylistListing::Outcome outcome{PlaylistListing::Outcome::Failed};
    QString message;
    // Counted rather than kept as a flag, so that a second ending for the same run is caught too.
    int endings{0};
};

} // namespace

// Most runs follow one path: init() links the fake engine, setScript() tells it what to print and
// how to exit, and list() runs the worker and returns what it signalled. The parser, argument and
// naming tests call their functions directly, without starting an engine.
class TestPlaylistListing : public QObject
{
    Q_OBJECT

private:
    // Lives as long as the test object, so the files of one test are still there in the next;
    // script.txt is replaced on each setScript() call, while listings carry their entry count in
    // the name.
    QTemporaryDir m_dir;

    // Hands the script to the fake engine through the environment, which a child process takes
    // over when it starts. It must therefore be called before the listing is started; a later call
    // would not reach an engine already running.
    void setScript(const QString &text)
    {
        const QString path = m_dir.filePath(QStringLiteral("script.txt"));
        write_script(path, text);
        qputenv("TOLBRIN_FAKE_SCRIPT", QFile::encodeName(path));
    }

    // Lines of a flat listing of count entries in the captured format.
    QString writeListing(int count)
    {
        // The first captured line serves as the template: only the four fields set in the loop
        // change, and all others stay as the real engine printed them.
        const QList<QByteArray> captured =
                fixture(QStringLiteral("flat-playlist-rss.jsonl")).split('\n');
        QJsonObject entry = QJsonDocument::fromJson(captured.first()).object();
        QByteArray lines;
        for (int i = 1; i <= count; ++i) {
            entry.insert(QStringLiteral("playlist_index"), i);
            entry.insert(QStringLiteral("playlist_count"), count);
            entry.insert(QStringLiteral("title"), QStringLiteral("Entry %1").arg(i));
            entry.insert(QStringLiteral("url"),
                         QStringLiteral("https://vimeo.com/%1#__youtubedl_smuggle=x").arg(i));
            // The compact form keeps each object on a single line. The indented default would
            // spread it over several, and the parser takes one line as one entry.
            lines += QJsonDocument(entry).toJson(QJsonDocument::Compact) + '\n';
        }
        // The count in the name keeps listings of different sizes apart, for example
        // listing-1000.jsonl and listing-5000.jsonl. The file closes when the function returns, so
        // its lines are written out before a script can name it.
        const QString path = m_dir.filePath(QStringLiteral("listing-%1.jsonl").arg(count));
        QFile out(path);
        if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            out.write(lines);
        return path;
    }

    // Runs a listing to its end and returns what it signalled. Without a worker from the caller it
    // uses its own, which lives until the return.
    Listed list(const QString &url, PlaylistListing *listing = nullptr)
    {
        Listed listed;
        PlaylistListing own(url);
        PlaylistListing &worker = listing ? *listing : own;
        // The handlers write into the local result by reference, and this object is their context,
        // so signals emitted on the worker's thread are queued for the test's thread. They have to
        // be delivered before the function returns.
        connect(&worker, &PlaylistListing::summary_known, this,
                [&listed](const PlaylistSummary &summary) { listed.summary = summary; });
        connect(&worker, &PlaylistListing::entries_found, this,
                [&listed](const QList<PlaylistEntry> &entries) {
                    listed.entries << entries;
                    ++listed.batches;
                });
        connect(&worker, &PlaylistListing::listing_ended, this,
                [&listed](PlaylistListing::Outcome outcome, const QString &message) {
                    listed.outcome = outcome;
                    listed.message = message;
                    ++listed.endings;
                });
        // A worker that the caller has already started is left running rather than started twice.
        if (!worker.isRunning())
            worker.start();
        // Blocks the test's thread for up to a minute. No events are handled meanwhile, so queued
        // signals pile up until the next two lines deliver them; without those the result would
        // keep its defaults.
        worker.wait(60000);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        return listed;
    }

private slots:
    // Runs before each test and each data row. It undoes what an earlier one may have left: the
    // 2000 ms limit of a stall row in endings(), or the real engines linked by
    // real_engine_reads_a_feed().
    void init()
    {
        set_info_fetch_time_limit_ms_for_tests(0);
        QVERIFY(link_fake_engine(QStringLiteral("yt-dlp")));
    }

    // Runs after each test and data row, and fails it if an engine process is still alive after
    // ten seconds. It polls because a process that was told to stop may take a moment to
    // disappear.
    void cleanup() { QTRY_VERIFY_WITH_TIMEOUT(leftover_processes().isEmpty(), 10000); }

    // The whole list is compared, so order counts as well as content: 30 lands behind the socket
    // timeout, 3 behind the retries, and the address comes last.
    void arguments()
    {
        QCOMPARE(build_playlist_listing_arguments(QStringLiteral("https://vimeo.com/1"), 30, 3),
                 (QStringList{"--flat-playlist", "--yes-playlist", "--dump-json",
                              "--socket-timeout", "30", "--retries", "3", "--no-warnings",
                              "--no-color", "https://vimeo.com/1"}));
    }

    void lines()
    {
        const QList<QByteArray> captured =
                fixture(QStringLiteral("flat-playlist-rss.jsonl")).split('\n');
        QCOMPARE(captured.size(), 4); // three entries and the last line's end
        const FlatPlaylistLine first = parse_flat_playlist_line(captured.at(0));
        QCOMPARE(first.kind, FlatPlaylistLine::Kind::Entry);
        QCOMPARE(first.entry.index, 1);
        QCOMPARE(first.entry.title, QStringLiteral("First Clip"));
        // The fragment the engine appends is part of the address and must survive parsing
        // unchanged.
        QCOMPARE(first.entry.url,
                 QStringLiteral("http://127.0.0.1:8766/clip1.mp4#__youtubedl_smuggle=%7B%22force_"
                                "videoid%22%3A+%22clip1%22%7D"));
        // An unknown duration stays unset instead of turning into 0, and does not make the entry
        // unavailable.
        QVERIFY(!first.entry.duration);
        QVERIFY(first.entry.available);
        QCOMPARE(first.summary.title, QStringLiteral("Loopback Feed"));
        QCOMPARE(first.summary.uploader, QString());
        // The fallback of -1 can equal no real count, so a missing count fails the comparison.
        QCOMPARE(first.summary.count.value_or(-1), 3);
        QCOMPARE(parse_flat_playlist_line(captured.at(2)).entry.index, 3);

        // The description of a single video is told apart from a list entry here; the same capture
        // leads to NotAList in endings().
        QCOMPARE(parse_flat_playlist_line(fixture(QStringLiteral("info-dash.json"))).kind,
                 FlatPlaylistLine::Kind::Video);
        // An error text, broken JSON, valid JSON that is not an object and an empty line must all
        // be passed over as Other. The empty one occurs in ordinary output, after the last line
        // break.
        for (const QByteArray &other : {QByteArray("ERROR: [generic] gone"), QByteArray("{broken"),
                                        QByteArray("[1, 2]"), QByteArray()})
            QCOMPARE(parse_flat_playlist_line(other).kind, FlatPlaylistLine::Kind::Other);
    }

    // Each row gives one engine line, the address and availability expected from it, and the title
    // to display.
    void entries_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("available");
        QTest::addColumn<QString>("shown");
        QTest::newRow("site entry")
                << QByteArray("{\"playlist_index\":4,\"url\":\"https://www.youtube.com/watch?v=a\","
                              "\"title\":\"A\",\"duration\":61.5}")
                << "https://www.youtube.com/watch?v=a" << true << "A";
        // "a1" is only an id, so the address is taken from webpage_url instead.
        QTest::newRow("id only, page address beside it")
                << QByteArray("{\"playlist_index\":1,\"url\":\"a1\",\"webpage_url\":\"https://"
                              "v.com/a1\","
                              "\"title\":\"B\"}")
                << "https://v.com/a1" << true << "B";
        // With neither field holding an address, the entry is kept with an empty url and marked
        // unavailable, and its title can still be shown.
        QTest::newRow("no address at all")
                << QByteArray("{\"playlist_index\":1,\"url\":\"a1\",\"title\":\"C\"}") << QString()
                << false << "C";
        // The address is usable here; the title alone marks the entry as unavailable.
        QTest::newRow("private") << QByteArray("{\"playlist_index\":2,\"url\":\"https://v.com/"
                                               "p\",\"title\":\"[Private video]\"}")
                                 << "https://v.com/p" << false << "[Private video]";
        // The title is ordinary here, so the availability field has to decide.
        QTest::newRow("members only")
                << QByteArray("{\"playlist_index\":2,\"url\":\"https://v.com/m\",\"title\":\"M\","
                              "\"availability\":\"subscriber_only\"}")
                << "https://v.com/m" << false << "M";
        // The displayed name is the last part of the path without the fragment, clip.mp4, while
        // the url itself keeps the fragment.
        QTest::newRow("no title: the file's name")
                << QByteArray("{\"playlist_index\":2,\"url\":\"http://h/x/"
                              "clip.mp4#__youtubedl_smuggle=1\","
                              "\"title\":null}")
                << "http://h/x/clip.mp4#__youtubedl_smuggle=1" << true << "clip.mp4";
    }

    void entries()
    {
        QFETCH(QByteArray, line);
        QFETCH(QString, url);
        QFETCH(bool, available);
        QFETCH(QString, shown);
        const FlatPlaylistLine parsed = parse_flat_playlist_line(line);
        QCOMPARE(parsed.kind, FlatPlaylistLine::Kind::Entry);
        QCOMPARE(parsed.entry.url, url);
        QCOMPARE(parsed.entry.available, available);
        QCOMPARE(playlist_entry_display_title(parsed.entry), shown);
    }

    void names_and_folders()
    {
        // The number is padded to the digits of the list's count, but to no fewer than three: 7 of
        // 12 gives 007, and 42 of 1500 gives 0042. With a count of 0, 1500 is still written in
        // full.
        QCOMPARE(playlist_name_prefix(7, 12), QStringLiteral("007 - "));
        QCOMPARE(playlist_name_prefix(42, 1500), QStringLiteral("0042 - "));
        QCOMPARE(playlist_name_prefix(1500, 0), QStringLiteral("1500 - "));
        // 999999 has more digits than the count of 5000 calls for, and the longer prefix must
        // still be recognised.
        for (const int number : {1, 99, 4321, 999999})
            QVERIFY(is_playlist_name_prefix(playlist_name_prefix(number, 5000)));
        // The colon and the slash each become an underscore, so the title makes one folder and not
        // a nested path.
        QCOMPARE(playlist_folder(QStringLiteral("/d"), QStringLiteral("My: List/2")),
                 QStringLiteral("/d/My_ List_2"));
        // A title of two dots would otherwise name the parent of /d; a fixed name takes its place.
        QCOMPARE(playlist_folder(QStringLiteral("/d"), QStringLiteral("..")),
                 QStringLiteral("/d/video"));
        // A title of nothing but blanks gets a different fallback name.
        QCOMPARE(playlist_folder(QStringLiteral("/d"), QStringLiteral("  ")),
                 QStringLiteral("/d/Playlist"));
    }

    void captured_listing()
    {
        setScript(QStringLiteral("replay flat-playlist-rss.jsonl\n"));
        const Listed listed = list(QStringLiteral("https://vimeo.com/feed"));
        QCOMPARE(listed.outcome, PlaylistListing::Outcome::Complete);
        QCOMPARE(listed.message, QString());
        QCOMPARE(listed.endings, 1);
        // A failed check leaves the test here, so the unset summary is not read below.
        QVERIFY(listed.summary);
        QCOMPARE(listed.summary->title, QStringLiteral("Loopback Feed"));
        QCOMPARE(listed.entries.size(), 3);
        QCOMPARE(listed.entries.at(1).title, QStringLiteral("Second Clip"));
        QCOMPARE(listed.entries.at(2).index, 3);
    }

    // Thousands of entries arrive in list order, in a few batches, not one signal a line.
    void thousands_of_entries_in_batches()
    {
        for (const int count : {1000, 5000}) {
            setScript(QStringLiteral("cat %1\n").arg(writeListing(count)));
            const Listed listed = list(QStringLiteral("https://vimeo.com/big"));
            QCOMPARE(listed.outcome, PlaylistListing::Outcome::Complete);
            QCOMPARE(listed.entries.size(), count);
            QCOMPARE(listed.summary->count.value_or(-1), count);
            // Batching must neither reorder nor drop entries: position i holds number i + 1 across
            // all batches.
            for (int i = 0; i < count; ++i)
                QCOMPARE(listed.entries.at(i).index, i + 1);
            QCOMPARE(listed.entries.last().title, QStringLiteral("Entry %1").arg(count));
            // Allows one batch per hundred entries on average: at most 10 for 1000 entries and 50
            // for 5000.
            QVERIFY2(listed.batches <= count / 100, qPrintable(QString::number(listed.batches)));
        }
    }

    // Each row pairs a script and a stall limit with the one ending expected. What has arrived
    // before a failure decides between Failed, with no entries, and CutOff, which keeps them.
    void endings_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<int>("limitMs");
        QTest::addColumn<PlaylistListing::Outcome>("outcome");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("entries");
        // The marker is filled in by endings() with the path of a listing of two entries.
        const QString two = QStringLiteral("cat %1\n");
        QTest::newRow("empty list") << QString("exit 0\n") << 0 << PlaylistListing::Outcome::Empty
                                    << "Playlist is empty or private." << 0;
        QTest::newRow("missing list")
                << QString("eprint ERROR: [generic] None: HTTP Error 404: Not Found\nexit 1\n") << 0
                << PlaylistListing::Outcome::Failed
                << "Error listing the playlist: ERROR: [generic] None: HTTP Error 404: Not Found"
                << 0;
        QTest::newRow("a single video") << QString("cat info-dash.json\n") << 0
                                        << PlaylistListing::Outcome::NotAList << QString() << 0;
        // The 50%2 in the error text looks like a QString::arg() marker. It must reach the message
        // as it stands; filling the error in first and the entry count in a later arg() call would
        // replace the %2 with the count.
        QTest::newRow("cut off by an error")
                << two + QStringLiteral("eprint ERROR: [youtube:tab] 50%2 read\nexit 1\n") << 0
                << PlaylistListing::Outcome::CutOff
                << "The playlist could not be read to its end (ERROR: [youtube:tab] 50%2 read). "
                   "The 2 entries listed can be downloaded."
                << 2;
        // The engine prints two entries and then hangs, so the limit of 2000 ms runs out and the
        // message names it as 2 seconds.
        QTest::newRow("cut off by a stall")
                << two + QStringLiteral("hang\n") << 2000 << PlaylistListing::Outcome::CutOff
                << "The playlist could not be read to its end (no new entry for 2 seconds). The 2 "
                   "entries listed can be downloaded."
                << 2;
        QTest::newRow("nothing before a stall")
                << QString("hang\n") << 2000 << PlaylistListing::Outcome::Failed
                << "Listing the playlist timed out after 2 seconds." << 0;
    }

    void endings()
    {
        QFETCH(QString, script);
        QFETCH(int, limitMs);
        QFETCH(PlaylistListing::Outcome, outcome);
        QFETCH(QString, message);
        QFETCH(int, entries);
        set_info_fetch_time_limit_ms_for_tests(limitMs);
        // Only scripts with the marker get a listing written. arg() replaces the lowest-numbered
        // marker alone, so a %2 in the same script is left as it is.
        setScript(script.contains(QLatin1String("%1")) ? script.arg(writeListing(2)) : script);
        const Listed listed = list(QStringLiteral("https://vimeo.com/list"));
        // Checked first, because a run that never ended would still show the default outcome
        // Failed.
        QCOMPARE(listed.endings, 1);
        QCOMPARE(listed.outcome, outcome);
        QCOMPARE(listed.message, message);
        QCOMPARE(listed.entries.size(), entries);
    }

    void cancel_stops_the_engine_and_reports_nothing()
    {
        const QString pid = m_dir.filePath(QStringLiteral("listing.pid"));
        // The engine records its process id, prints three entries and then hangs, so it can end
        // only by being stopped. Both paths are filled in by one arg() call, so a percent sign in
        // the first is not taken for a marker.
        setScript(QStringLiteral("pidfile %1\ncat %2\nhang\n").arg(pid, writeListing(3)));
        PlaylistListing listing(QStringLiteral("https://vimeo.com/list"));
        QSignalSpy found(&listing, &PlaylistListing::entries_found);
        QSignalSpy ended(&listing, &PlaylistListing::listing_ended);
        listing.start();
        // Waits until the entries have arrived, so the cancel meets an engine in the middle of its
        // run. It also shows that a batch is handed on while the engine is still running.
        QTRY_COMPARE_WITH_TIMEOUT(found.size(), 1, 10000);
        listing.cancel();
        QVERIFY(listing.is_cancelled());
        QVERIFY(listing.wait(10000));
        QCoreApplication::processEvents();
        // A cancelled listing reports no ending of any kind, not even a failure.
        QCOMPARE(ended.size(), 0);
        // The engine itself must be gone, not just the worker that started it; the check polls, as
        // the process may vanish a little later.
        QTRY_VERIFY(process_gone(read_pid(pid)));
    }

    // The real engine reads an RSS feed whose items carry media as a list.
    void real_engine_reads_a_feed()
    {
        // Replaces the fake engine that init() linked; the next init() puts it back.
        QVERIFY(link_real_engines());
        MediaServer media;
        QVERIFY2(media.start(), qPrintable(media.error()));
        const QString clip = media.hls_url();
        // The ampersand has to be escaped in the feed's XML, and must come back from the engine as
        // a plain character in the summary's title.
        const QString feed = media.write_feed(QStringLiteral("Loopback & Feed"), 3);
        QVERIFY(!feed.isEmpty());

        const Listed listed = list(feed);
        QCOMPARE(listed.message, QString());
        QCOMPARE(listed.outcome, PlaylistListing::Outcome::Complete);
        QVERIFY(listed.summary);
        QCOMPARE(listed.summary->title, QStringLiteral("Loopback & Feed"));
        QCOMPARE(listed.summary->count.value_or(-1), 3);
        QCOMPARE(listed.entries.size(), 3);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(listed.entries.at(i).index, i + 1);
            QCOMPARE(listed.entries.at(i).title, QStringLiteral("Clip %1").arg(i + 1));
            // Only the start is compared, since the engine may append a fragment of its own. The
            // items differ by their number: the first address begins with the clip's address
            // followed by &n=1.
            QVERIFY2(listed.entries.at(i).url.startsWith(clip + QStringLiteral("&n=%1").arg(i + 1)),
                     qPrintable(listed.entries.at(i).url));
        }
        // A single video's URL is no list.
        QCOMPARE(list(media.dash_url()).outcome, PlaylistListing::Outcome::NotAList);
    }
};

// The include below it brings in the meta-object code, needed here because the Q_OBJECT class is
// declared in a source file and not in a header.
TOLBRIN_TEST_MAIN(TestPlaylistListing)
#include "tst_playlist_listing.moc"
