// The saved download queue: its format, the damaged files it survives, and saves that a killed
// process leaves as either the old or the new content.
#include "core/download_queue.h"
#include "core/queue_store.h"
#include "support/test_env.h"
#include "support/test_processes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <unistd.h>

namespace {

// Tests the saved queue at three levels: the JSON text through serialize_saved_queue and
// parse_saved_queue, the file on disk through QueueFile, and background saving through
// QueuePersistence attached to a DownloadQueue. Helpers build items and whole queues, which the
// tests compare for equality after a trip through text or disk. The program has two roles: main
// normally runs the tests, but with TOLBRIN_QUEUE_SAVE_LOOP set it saves in an endless loop, and
// the kill test starts the same executable in that role to have a process it can kill in the
// middle of a write.
SavedQueueItem item(const QString &url, DownloadStatus status = DownloadStatus::WAITING)
{
    SavedQueueItem saved;
    saved.config.video_url = url;
    // The accented letter takes the path through UTF-8 encoding and back.
    saved.config.output_path = QStringLiteral("/home/someone/Vidéos");
    // The format, retries and timeout differ from the parser's defaults of MP4, 3 and 30. A field
    // lost on the way would come back as its default and make the comparison fail, instead of
    // matching by chance.
    saved.config.format_option = QStringLiteral("MKV");
    saved.config.quality_option = QStringLiteral("1080p");
    saved.config.convert_to_mp3 = false;
    saved.config.retry_attempts = 5;
    saved.config.timeout = 60;
    saved.config.audio_quality = QStringLiteral("256");
    saved.status = status;
    return saved;
}

// Two different queues of many items each, so that one save takes a while to write.
QList<SavedQueueItem> bigQueue(char generation)
{
    // The generation letter is in every URL, so a file holding parts of both queues equals
    // neither. The 200 repeated letters bring the text above the 50000 bytes that the kill test
    // requires.
    QList<SavedQueueItem> items;
    for (int i = 0; i < DownloadQueue::queue_limit; ++i)
        items.append(item(QStringLiteral("https://vimeo.com/%1%2?list=%3")
                                  .arg(QLatin1Char(generation))
                                  .arg(i)
                                  .arg(QString(200, QLatin1Char(generation)))));
    return items;
}

// A file that cannot be opened reads as empty, so a caller that polls the path gets a failed parse
// and can try again. Where the difference between missing and empty matters, the tests check that
// the file exists.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// QVERIFY and QCOMPARE return from the function they stand in. A failure here is recorded against
// the running test, but the calling test carries on to its next line.
void writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(data), data.size());
}

// Matches only the start of the name, so a second copy is counted whatever its ending. The exact
// form of the name is checked in damaged_files.
QStringList asideFiles(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral("download_queue.json.corrupted_*")},
                                  QDir::Files | QDir::Hidden);
}

// The child side of the kill test: saves the two queues in turn, forever, and says so after
// each save on stdout.
int saveLoop(const QString &path)
{
    const QueueFile file(path);
    // Both queues are built before the loop, so the child spends its time in saves and a kill is
    // likely to land in one.
    const QList<SavedQueueItem> queues[2] = {bigQueue('a'), bigQueue('b')};
    for (quint64 n = 0;; ++n) {
        // Even rounds save the first queue and odd rounds the second. A failed save ends the
        // child, which the parent notices as a process that has stopped running, without waiting
        // for its full timeout.
        if (!file.save(queues[n % 2]))
            return 1;
        std::printf("saved %llu\n", static_cast<unsigned long long>(n));
        // Stdout is a pipe here and therefore fully buffered. Without the flush the parent would
        // see the lines only in large blocks and would kill much later than the save it waited
        // for.
        std::fflush(stdout);
    }
}

} // namespace

// Each test that touches the disk makes its own QTemporaryDir, which is deleted when it goes out
// of scope, so no saved or set-aside file reaches another test.
class TestQueueStore : public QObject
{
    Q_OBJECT

private slots:
    void round_trip()
    {
        SavedQueueItem entry = item(QStringLiteral("https://vimeo.com/list/3"));
        // Just this entry has a number and just the optioned one has options, so the comparison
        // also shows that such fields do not spread to their neighbours.
        entry.config.name_prefix = QStringLiteral("003 - ");
        // An item's own download options go with it.
        SavedQueueItem optioned = item(QStringLiteral("https://vimeo.com/options"));
        optioned.config.options.subtitle_languages = {QStringLiteral("en")};
        optioned.config.options.embed_metadata = true;
        optioned.config.options.rate_limit = QStringLiteral("1M");
        // Waiting, paused and failed items all keep their status through the file. Whole lists are
        // compared, so the order counts as well.
        const QList<SavedQueueItem> items{
                optioned,
                item(QStringLiteral("https://vimeo.com/1")),
                item(QStringLiteral("https://www.youtube.com/watch?v=x&t=1"),
                     DownloadStatus::PAUSED),
                item(QStringLiteral("http://soundcloud.com/a/b"), DownloadStatus::ERROR),
                entry,
        };
        const SavedQueueParse parsed = parse_saved_queue(serialize_saved_queue(items));
        // items is empty as an optional when the text is refused, so it has to be checked before
        // it is dereferenced.
        QVERIFY(parsed.items);
        QCOMPARE(parsed.error, QString());
        QCOMPARE(parsed.skipped_items, 0);
        QCOMPARE(*parsed.items, items);

        // An empty queue is a valid file: items holds a list without entries, which is different
        // from no list at all after a failed parse.
        const SavedQueueParse empty = parse_saved_queue(serialize_saved_queue({}));
        QVERIFY(empty.items);
        QVERIFY(empty.items->isEmpty());
        QVERIFY(empty.waiting.isEmpty());

        // List entries waiting for a place: in their order, with their titles, always waiting.
        QList<SavedQueueItem> waiting;
        for (int n = 1; n <= 3; ++n) {
            SavedQueueItem next = item(QStringLiteral("https://vimeo.com/entry/%1").arg(n));
            next.config.name_prefix = QStringLiteral("00%1 - ").arg(n);
            // The quotes need escaping in JSON and the tick is outside ASCII. The second entry has
            // no title, which must come back as an empty one.
            next.title = n == 2 ? QString() : QStringLiteral("Entry \"%1\" ✓").arg(n);
            waiting << next;
        }
        const QByteArray text = serialize_saved_queue(items, waiting);
        const SavedQueueParse both = parse_saved_queue(text);
        QCOMPARE(*both.items, items);
        QCOMPARE(both.waiting, waiting);
        const QJsonObject root = QJsonDocument::fromJson(text).object();
        const QJsonObject first = root.value("to_be_queued").toArray().first().toObject();
        QCOMPARE(first.value("title").toString(), QStringLiteral("Entry \"1\" ✓"));
        // No status is written for these entries, since the parser gives them WAITING in any case.
        QVERIFY(!first.contains("status"));
        // A paused status given to a waiting entry does not make it one.
        QJsonObject forged = root;
        // Qt's JSON arrays and objects are values, so toArray and toObject return copies. Each
        // changed level has to be put back into the one above it, or the forged status would never
        // reach the text.
        QJsonArray entries = forged.value("to_be_queued").toArray();
        QJsonObject paused = entries.first().toObject();
        paused.insert("status", int(DownloadStatus::PAUSED));
        entries[0] = paused;
        forged.insert("to_be_queued", entries);
        QCOMPARE(parse_saved_queue(QJsonDocument(forged).toJson()).waiting.first().status,
                 DownloadStatus::WAITING);
    }

    // The kept queue follows the list entries waiting for a place: saved in the background as
    // they change, and back in the queue's list feed, after the items, at the next start.
    void waiting_entries_are_kept_and_restored()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("download_queue.json"));
        QList<DownloadQueue::ListEntry> entries;
        // The first queue_limit entries find a place and the other 40 wait. The first to wait is
        // therefore number queue_limit, and the last is number queue_limit + 39.
        for (int n = 0; n < DownloadQueue::queue_limit + 40; ++n) {
            DownloadQueue::ListEntry entry;
            entry.config = item(QStringLiteral("https://vimeo.com/feed/%1").arg(n)).config;
            entry.info.insert(QStringLiteral("title"), QStringLiteral("Entry %1").arg(n));
            entries << entry;
        }
        {
            // The inner scope ends the first queue and its saver before a second pair uses the
            // same path. The saver is declared after the queue it refers to, so it is destroyed
            // first.
            DownloadQueue queue;
            queue.set_auto_start(false);
            QueuePersistence persistence(queue, path);
            persistence.set_enabled(true);
            // The spy is connected before the entries are added, so an early save is recorded too.
            QSignalSpy saved(&persistence, &QueuePersistence::saved);
            queue.add_list(entries);
            // The places are filled as the event loop runs, not within add_list. The macro keeps
            // the loop running until the count is reached or 60 seconds have passed.
            QTRY_COMPARE_WITH_TIMEOUT(queue.item_count(), DownloadQueue::queue_limit, 60000);
            QCOMPARE(queue.to_be_queued_count(), 40);
            // Written by the writer thread; the last save has every item and waiting entry.
            QTRY_VERIFY(!persistence.save_pending() && !saved.isEmpty() &&
                        parse_saved_queue(readAll(path)).waiting.size() == 40);
            // The file is read again because the wait above keeps nothing of what it parsed. That
            // wait also asks for 40 waiting entries, so an earlier save made while the queue was
            // still filling does not satisfy it.
            const SavedQueueParse parsed = parse_saved_queue(readAll(path));
            QCOMPARE(parsed.items->size(), DownloadQueue::queue_limit);
            QCOMPARE(parsed.waiting.first().config.video_url,
                     QStringLiteral("https://vimeo.com/feed/%1").arg(DownloadQueue::queue_limit));
            QCOMPARE(parsed.waiting.last().title,
                     QStringLiteral("Entry %1").arg(DownloadQueue::queue_limit + 39));
            // The full queue is written before clear_all empties it in memory. The second half
            // restores from this file, so the emptied state must not have replaced it when the
            // scope ends.
            persistence.save_now(true);
            queue.clear_all();
        }
        DownloadQueue queue;
        queue.set_auto_start(false);
        QueuePersistence persistence(queue, path);
        persistence.set_enabled(true);
        // restore returns the number of items that got a place. The 40 waiting entries are not
        // part of that number and are checked separately.
        QCOMPARE(persistence.restore(), DownloadQueue::queue_limit);
        QCOMPARE(queue.to_be_queued_count(), 40);
        // A place frees up: the first waiting entry follows, with its title.
        queue.remove(queue.ids().first());
        // The feed moves on through the event loop, so the count is waited for and not compared at
        // once.
        QTRY_COMPARE(queue.to_be_queued_count(), 39);
        // ids follows the queue's order, and the entry that has just been given a place is at its
        // end.
        const QString last = queue.ids().last();
        QCOMPARE(queue.config(last)->video_url,
                 QStringLiteral("https://vimeo.com/feed/%1").arg(DownloadQueue::queue_limit));
        QCOMPARE(queue.video_info(last).value("title").toString(),
                 QStringLiteral("Entry %1").arg(DownloadQueue::queue_limit));
        // Turning persistence off deletes the saved file, so a queue that is no longer kept cannot
        // return at a later start.
        persistence.set_enabled(false);
        QVERIFY(!QFile::exists(path));
        queue.clear_all();
    }

    void format_is_readable_json()
    {
        // The text is read with Qt's own parser and not with parse_saved_queue. A key renamed in
        // both the writer and the reader would still pass the round trip, yet it would make files
        // saved earlier lose that field.
        const QJsonObject root =
                QJsonDocument::fromJson(
                        serialize_saved_queue({item(QStringLiteral("https://vimeo.com/1"))}))
                        .object();
        QCOMPARE(root.value("version").toInt(), 1);
        const QJsonObject entry = root.value("items").toArray().first().toObject();
        QCOMPARE(entry.value("url").toString(), "https://vimeo.com/1");
        QCOMPARE(entry.value("output_path").toString(), "/home/someone/Vidéos");
        QCOMPARE(entry.value("format").toString(), "MKV");
        QCOMPARE(entry.value("quality").toString(), "1080p");
        // The default of true makes a missing key fail, so this proves that false is really
        // written out.
        QCOMPARE(entry.value("convert_to_mp3").toBool(true), false);
        QCOMPARE(entry.value("audio_quality").toString(), "256");
        QCOMPARE(entry.value("retry_attempts").toInt(), 5);
        QCOMPARE(entry.value("timeout").toInt(), 60);
        QCOMPARE(entry.value("status").toInt(), int(DownloadStatus::WAITING));
        // Only an entry of a list carries its number, and only an item with options its options.
        QVERIFY(!entry.contains("name_prefix"));
        QVERIFY(!entry.contains("options"));
    }

    // A number before the file's name becomes part of a path: only the form Tolbrin writes.
    void name_prefixes_data()
    {
        QTest::addColumn<QJsonValue>("prefix");
        QTest::addColumn<QString>("kept");
        QTest::newRow("three digits") << QJsonValue("007 - ") << "007 - ";
        QTest::newRow("six digits") << QJsonValue("123456 - ") << "123456 - ";
        // Six digits are the most that are accepted; a seventh makes the whole prefix invalid, and
        // it is not shortened.
        QTest::newRow("seven digits") << QJsonValue("1234567 - ") << "";
        QTest::newRow("a way out") << QJsonValue("../../x - ") << "";
        QTest::newRow("a folder") << QJsonValue("1/2 - ") << "";
        QTest::newRow("no space") << QJsonValue("7 -") << "";
        // In a regular expression $ also matches just before a final line break, so a pattern that
        // ends in $ alone would let this one through.
        QTest::newRow("a line after") << QJsonValue("7 - \n") << "";
        QTest::newRow("a number") << QJsonValue(7) << "";
    }

    void name_prefixes()
    {
        QFETCH(QJsonValue, prefix);
        QFETCH(QString, kept);
        const QJsonObject entry{{"url", "https://vimeo.com/1"}, {"name_prefix", prefix}};
        const QByteArray text =
                QJsonDocument(QJsonObject{{"version", 1}, {"items", QJsonArray{entry}}}).toJson();
        const SavedQueueParse parsed = parse_saved_queue(text);
        QVERIFY(parsed.items);
        // A bad prefix costs the entry only its number: the item itself is still read, with an
        // empty prefix.
        QCOMPARE(parsed.items->size(), 1);
        QCOMPARE(parsed.items->first().config.name_prefix, kept);
    }

    void entries_data()
    {
        QTest::addColumn<QByteArray>("entry");
        QTest::addColumn<bool>("kept");
        QTest::addColumn<QString>("format");
        QTest::addColumn<int>("retries");
        QTest::addColumn<int>("timeout");

        // This row states the defaults that other rows rely on: MP4, 3 retries and a timeout of
        // 30.
        QTest::newRow("url only takes the defaults")
                << QByteArray("{\"url\": \"https://vimeo.com/1\"}") << true << "MP4" << 3 << 30;
        QTest::newRow("unknown keys are ignored")
                << QByteArray("{\"url\": \"https://vimeo.com/1\", \"title\": {\"x\": [1]}, "
                              "\"future\": true, \"format\": \"WEBM\"}")
                << true << "WEBM" << 3 << 30;
        // A format that is not text falls back to MP4, whereas text naming an unknown format
        // rejects the entry further down. The timeout of 2.5 is refused because it is not a whole
        // number.
        QTest::newRow("wrong kinds of optional fields take defaults")
                << QByteArray("{\"url\": \"https://vimeo.com/1\", \"format\": 5, "
                              "\"retry_attempts\": \"7\", \"timeout\": 2.5, \"convert_to_mp3\": "
                              "\"yes\", \"output_path\": []}")
                << true << "MP4" << 3 << 30;
        // Values out of range are replaced by the default and not moved to the nearest limit: 99
        // retries become 3.
        QTest::newRow("numbers out of range take defaults")
                << QByteArray("{\"url\": \"https://vimeo.com/1\", \"retry_attempts\": 99, "
                              "\"timeout\": 1}")
                << true << "MP4" << 3 << 30;
        // Beyond what a 64-bit integer holds: a cast of them would be undefined.
        QTest::newRow("numbers beyond any integer take defaults")
                << QByteArray("{\"url\": \"https://vimeo.com/1\", \"retry_attempts\": 1e300, "
                              "\"timeout\": -1.7e47, \"status\": 1.6e47}")
                << true << "MP4" << 3 << 30;
        QTest::newRow("numbers in range are kept")
                << QByteArray("{\"url\": \"https://vimeo.com/1\", \"retry_attempts\": 10, "
                              "\"timeout\": 120}")
                << true << "MP4" << 10 << 120;
        // For rejected entries the last three columns are fillers, as entries returns before it
        // reads them.
        QTest::newRow("url of the wrong kind")
                << QByteArray("{\"url\": 12}") << false << "" << 0 << 0;
        QTest::newRow("no url") << QByteArray("{\"format\": \"MP4\"}") << false << "" << 0 << 0;
        QTest::newRow("ftp url") << QByteArray("{\"url\": \"ftp://vimeo.com/1\"}") << false << ""
                                 << 0 << 0;
        QTest::newRow("file url") << QByteArray("{\"url\": \"file:///etc/passwd\"}") << false << ""
                                  << 0 << 0;
        QTest::newRow("not a url")
                << QByteArray("{\"url\": \"--exec=rm\"}") << false << "" << 0 << 0;
        // The format is not replaced by a default here, so the item is dropped and nobody gets a
        // download in a format they did not choose.
        QTest::newRow("unknown format")
                << QByteArray("{\"url\": \"https://vimeo.com/1\", \"format\": \"EXE\"}") << false
                << "" << 0 << 0;
        QTest::newRow("unknown quality")
                << QByteArray("{\"url\": \"https://vimeo.com/1\", \"quality\": \"9999p\"}") << false
                << "" << 0 << 0;
        // Code 5 is a finished download and code 7, below, a cancelled one. Both are valid numbers
        // that reject the entry, while the unusable status 1.6e47 above is read as waiting.
        QTest::newRow("completed item")
                << QByteArray("{\"url\": \"https://vimeo.com/1\", \"status\": 5}") << false << ""
                << 0 << 0;
        QTest::newRow("cancelled item")
                << QByteArray("{\"url\": \"https://vimeo.com/1\", \"status\": 7}") << false << ""
                << 0 << 0;
        QTest::newRow("entry not an object")
                << QByteArray("\"https://vimeo.com/1\"") << false << "" << 0 << 0;
    }

    void entries()
    {
        QFETCH(QByteArray, entry);
        QFETCH(bool, kept);
        // The entry is inserted as raw text, so a row can hold something that is not an object.
        // The second entry shows that parsing goes on after a bad one, and the extra key that
        // unknown keys at the top level are ignored.
        const QByteArray text = "{\"version\": 1, \"extra\": \"ignored\", \"items\": [" + entry +
                                ", {\"url\": \"https://vimeo.com/2\"}]}";
        const SavedQueueParse parsed = parse_saved_queue(text);
        QVERIFY2(parsed.items, qPrintable(parsed.error));
        // The good neighbour is always kept.
        QCOMPARE(parsed.items->size(), kept ? 2 : 1);
        // A rejected entry is counted and not reported as an error, so the two lists add up: 1
        // item and 1 skipped, or 2 items and none skipped.
        QCOMPARE(parsed.skipped_items, kept ? 0 : 1);
        QCOMPARE(parsed.items->last().config.video_url, "https://vimeo.com/2");
        // Without the entry, first() would return the neighbour, and the checks below would test
        // the wrong item.
        if (!kept)
            return;
        QFETCH(QString, format);
        QFETCH(int, retries);
        QFETCH(int, timeout);
        const DownloadConfiguration &config = parsed.items->first().config;
        QCOMPARE(config.video_url, "https://vimeo.com/1");
        QCOMPARE(config.format_option, format);
        QCOMPARE(config.retry_attempts, retries);
        QCOMPARE(config.timeout, timeout);
        QCOMPARE(parsed.items->first().status, DownloadStatus::WAITING);
    }

    void at_most_the_queue_limit()
    {
        QList<SavedQueueItem> items;
        // The writer puts all of the items in the text; the limit is applied on reading, where the
        // five surplus ones are counted as skipped and the rest of the file stays usable.
        for (int i = 0; i < DownloadQueue::queue_limit + 5; ++i)
            items.append(item(QStringLiteral("https://vimeo.com/%1").arg(i)));
        const SavedQueueParse parsed = parse_saved_queue(serialize_saved_queue(items));
        QVERIFY(parsed.items);
        QCOMPARE(parsed.items->size(), DownloadQueue::queue_limit);
        QCOMPARE(parsed.skipped_items, 5);
    }

    void damaged_files_data()
    {
        QTest::addColumn<QByteArray>("content");
        const QByteArray good =
                serialize_saved_queue({item(QStringLiteral("https://vimeo.com/1")),
                                       item(QStringLiteral("https://vimeo.com/2"))});
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("truncated") << good.left(good.size() / 2);
        // If the text ends in a line break, removing one byte would leave valid JSON. Removing two
        // takes the closing brace as well.
        QTest::newRow("truncated by one byte") << good.chopped(2);
        // The length of 11 is given because the data contains zero bytes, where a plain C string
        // would end.
        QTest::newRow("binary") << QByteArray("\x89PNG\r\n\x1a\n\x00\x00\xff", 11);
        QTest::newRow("not an object") << QByteArray("[\"https://vimeo.com/1\"]");
        QTest::newRow("a bare string") << QByteArray("\"https://vimeo.com/1\"");
        // One bad entry is skipped, but items of the wrong kind leave no list to read from, so the
        // whole file counts as damaged.
        QTest::newRow("items of the wrong kind")
                << QByteArray("{\"version\": 1, \"items\": {\"url\": \"https://vimeo.com/1\"}}");
        QTest::newRow("items missing") << QByteArray("{\"version\": 1}");
        QTest::newRow("version missing")
                << QByteArray("{\"items\": [{\"url\": \"https://vimeo.com/1\"}]}");
        // A file of a later version is refused as a whole, even though its entry would be
        // readable, because its fields may mean something else.
        QTest::newRow("later version")
                << QByteArray("{\"version\": 2, \"items\": [{\"url\": \"https://vimeo.com/1\"}]}");
        QTest::newRow("version of the wrong kind") << QByteArray(
                "{\"version\": \"1\", \"items\": [{\"url\": \"https://vimeo.com/1\"}]}");
        // Valid JSON, but larger than any queue the program writes.
        QTest::newRow("huge") << "{\"version\": 1, \"items\": [], \"pad\": \"" +
                                         QByteArray(QueueFile::max_file_size, 'x') + "\"}";
    }

    void damaged_files()
    {
        QFETCH(QByteArray, content);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("download_queue.json"));
        writeFile(path, content);
        const QueueFile file(path);
        // load returns the same empty list for a damaged file as for a missing one. The difference
        // shows only in the folder.
        QCOMPARE(file.load(), QList<SavedQueueItem>{});
        // Set aside with its content, so it is not read again and can still be looked at.
        QVERIFY(!QFile::exists(path));
        const QStringList aside = asideFiles(dir.path());
        QCOMPARE(aside.size(), 1);
        // The pattern is anchored at both ends: eight digits, an underscore and six digits, with
        // nothing after them when the name is still free.
        QVERIFY(QRegularExpression(
                        QStringLiteral("^download_queue\\.json\\.corrupted_\\d{8}_\\d{6}$"))
                        .match(aside.first())
                        .hasMatch());
        QCOMPARE(readAll(dir.filePath(aside.first())), content);

        // The next save writes a good file beside it.
        const QList<SavedQueueItem> items{item(QStringLiteral("https://vimeo.com/3"))};
        // The same QueueFile object goes on working after it has set a file aside, and loading the
        // good file adds no second copy.
        QVERIFY(file.save(items));
        QCOMPARE(file.load(), items);
        QCOMPARE(asideFiles(dir.path()).size(), 1);
    }

    void a_second_damaged_file_in_the_same_second_keeps_the_first()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("download_queue.json"));
        const QueueFile file(path);
        // The two damaged files have different content, so the check at the end can tell whether
        // both survived or one overwrote the other.
        writeFile(path, "{");
        QCOMPARE(file.load(), QList<SavedQueueItem>{});
        writeFile(path, "[");
        QCOMPARE(file.load(), QList<SavedQueueItem>{});
        // Two files aside, unless the clock moved on between the loads; never one replaced.
        const QStringList aside = asideFiles(dir.path());
        QCOMPARE(aside.size(), 2);
        QByteArrayList contents;
        for (const QString &name : aside)
            contents << readAll(dir.filePath(name));
        // Sorting removes any dependence on how the copies are named. "[" comes before "{" in byte
        // order, which gives the expected list.
        std::sort(contents.begin(), contents.end());
        QCOMPARE(contents, (QByteArrayList{"[", "{"}));
    }

    void unreadable_file_is_set_aside()
    {
        // Permissions do not stop root from reading, so the load would succeed and the test would
        // prove nothing.
        if (::geteuid() == 0)
            QSKIP("root reads any file");
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("download_queue.json"));
        writeFile(path, serialize_saved_queue({item(QStringLiteral("https://vimeo.com/1"))}));
        // The content is valid and only the right to read it is missing. The file can still be
        // renamed, because that needs write permission on the folder and not on the file.
        QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
        QCOMPARE(QueueFile(path).load(), QList<SavedQueueItem>{});
        QVERIFY(!QFile::exists(path));
        QCOMPARE(asideFiles(dir.path()).size(), 1);
    }

    void missing_file_is_an_empty_queue()
    {
        QTemporaryDir dir;
        const QueueFile file(dir.filePath(QStringLiteral("download_queue.json")));
        // A missing file is the normal first start and not damage, so nothing is set aside.
        QCOMPARE(file.load(), QList<SavedQueueItem>{});
        QVERIFY(asideFiles(dir.path()).isEmpty());
        // Removing a file that does not exist counts as success, since the wanted state is already
        // there.
        QVERIFY(file.remove());
    }

    void save_leaves_no_temporary_file()
    {
        QTemporaryDir dir;
        // The folder "sub" does not exist yet, so save has to create it before it can write.
        const QString path = dir.filePath(QStringLiteral("sub/download_queue.json"));
        const QueueFile file(path);
        QVERIFY(file.save({item(QStringLiteral("https://vimeo.com/1"))}));
        QVERIFY(QFile::exists(path));
        QVERIFY(!QFile::exists(path + ".tmp"));
        QVERIFY(file.remove());
        QVERIFY(!QFile::exists(path));
    }

    void killed_while_saving_leaves_old_or_new()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("download_queue.json"));
        const QList<SavedQueueItem> first = bigQueue('a');
        const QList<SavedQueueItem> second = bigQueue('b');
        // A small file could be written in a single step, and the kills would hardly ever land
        // inside a write.
        QVERIFY(serialize_saved_queue(first).size() > 50000);
        int sawFirst = 0;
        int sawSecond = 0;
        // The rounds wait for "saved 3", "saved 10" and so on up to "saved 80". They share one
        // path, so each child starts with whatever the killed one before it left behind, a
        // leftover temporary file included.
        for (int round = 0; round < 12; ++round) {
            QProcess saver;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            // The child is this same executable without arguments. The variable alone makes main
            // enter the save loop instead of running the tests again.
            env.insert(QStringLiteral("TOLBRIN_QUEUE_SAVE_LOOP"), path);
            saver.setProcessEnvironment(env);
            // The child's error messages go to the test's own stderr, while its stdout stays
            // readable here.
            saver.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            saver.start(QCoreApplication::applicationFilePath(), {});
            QVERIFY(saver.waitForStarted(10000));
            // Killed after a different number of saves each round, to land at different points
            // of a write.
            const QByteArray mark = "saved " + QByteArray::number(3 + round * 7) + '\n';
            QByteArray output;
            QVERIFY(QTest::qWaitFor(
                    [&] {
                        saver.waitForReadyRead(50);
                        // A line can arrive in two pieces, so the output is collected and the
                        // whole of it is searched.
                        output += saver.readAllStandardOutput();
                        // The mark ends in a line break, so "saved 3" is not found in "saved 31".
                        // A child that has stopped ends the wait early.
                        return output.contains(mark) || saver.state() == QProcess::NotRunning;
                    },
                    60000));
            // A child that stopped by itself had a failed save, and that must not pass for a kill.
            QCOMPARE(saver.state(), QProcess::Running);
            ::kill(pid_t(saver.processId()), SIGKILL);
            // SIGKILL cannot be caught, so the child gets no chance to tidy up. Waiting for its
            // end makes sure that nothing writes to the file while it is being checked.
            QVERIFY(saver.waitForFinished(10000));
            QCOMPARE(saver.exitStatus(), QProcess::CrashExit);

            // The file is read directly before QueueFile sees it, because load would move a
            // damaged file away and return an empty list.
            const SavedQueueParse parsed = parse_saved_queue(readAll(path));
            QVERIFY2(parsed.items, qPrintable(parsed.error));
            QVERIFY(*parsed.items == first || *parsed.items == second);
            (*parsed.items == first ? sawFirst : sawSecond)++;
            // The loader reads the same and leaves nothing aside.
            QCOMPARE(QueueFile(path).load(), *parsed.items);
            QVERIFY(asideFiles(dir.path()).isEmpty());
        }
        // Which queue is found depends on timing, so the counts are reported but not checked.
        qInfo() << "after the kills the file held the first queue" << sawFirst
                << "times, the second" << sawSecond << "times";
    }
};

// The loop is entered before TestHome and the application object exist, so the child goes straight
// to saving. On the normal path home is declared before app and is therefore destroyed after it.
int main(int argc, char **argv)
{
    // The saving child of the kill test.
    if (const QString path = qEnvironmentVariable("TOLBRIN_QUEUE_SAVE_LOOP"); !path.isEmpty())
        return saveLoop(path);
    mark_child_processes();
    TestHome home;
    QCoreApplication app(argc, argv);
    TestQueueStore test;
    return finish_tests(QTest::qExec(&test, argc, argv));
}

#include "tst_queue_store.moc"
