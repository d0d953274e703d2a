// Reading an import file of URLs as a stream, the batch dialog's address rules and the sizes of
// the Import / Export page, as tables.
#include "core/batch_urls.h"
#include "core/import_export_view.h"
#include "core/url_import.h"
#include "support/test_main.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using url_import::ReadResult;

namespace {

// Runs the stream reader over bytes held in memory. The local copy is needed because QBuffer takes
// a pointer to a byte array it may modify; it has to stay alive until read_url_list returns, as
// the buffer does not own it.
ReadResult readBytes(const QByteArray &bytes, int keep = url_import::MAX_IMPORT_URLS)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    return url_import::read_url_list(buffer, keep);
}

} // namespace

// Qt Test calls the private slots as test functions. A slot whose name ends in _data fills the
// table for the slot of the same name without that ending, which then runs once per row, so a pair
// has to be renamed together.
class TestUrlImport : public QObject
{
    Q_OBJECT

private slots:
    // Values are streamed into a row in the order of the addColumn calls and must have exactly the
    // column's type, hence the qint64(...) around plain numbers. The rows also fix what is
    // counted: a blank line counts nowhere, a line dropped for its length counts as skipped, and
    // other text counts as a candidate whether or not it is a URL.
    void reads_lines_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("urls");
        QTest::addColumn<qint64>("candidates");
        QTest::addColumn<qint64>("valid");
        QTest::addColumn<qint64>("skipped");

        const QStringList ab{"https://vimeo.com/1", "https://vimeo.com/2"};
        QTest::newRow("lf") << QByteArray("https://vimeo.com/1\nhttps://vimeo.com/2\n") << ab
                            << qint64(2) << qint64(2) << qint64(0);
        QTest::newRow("crlf") << QByteArray("https://vimeo.com/1\r\nhttps://vimeo.com/2\r\n") << ab
                              << qint64(2) << qint64(2) << qint64(0);
        QTest::newRow("cr") << QByteArray("https://vimeo.com/1\rhttps://vimeo.com/2") << ab
                            << qint64(2) << qint64(2) << qint64(0);
        // Lone \r, \r\n and \n are mixed here, so several empty lines lie between the URLs. Spaces
        // and the tab around the first URL are trimmed, and the last line is read although no line
        // end follows it.
        QTest::newRow("mixed, blanks, no end")
                << QByteArray("\r\n  https://vimeo.com/1 \t\r\r\n\nhttps://vimeo.com/2") << ab
                << qint64(2) << qint64(2) << qint64(0);
        QTest::newRow("bom") << QByteArray("\xef\xbb\xbfhttps://vimeo.com/1\nhttps://vimeo.com/2")
                             << ab << qint64(2) << qint64(2) << qint64(0);
        QTest::newRow("not urls")
                << QByteArray("hello\nftp://x.org/file\nhttp://a\nHTTPS://VIMEO.COM/1\n")
                << QStringList() << qint64(4) << qint64(0) << qint64(0);
        QTest::newRow("blank inside is not a url")
                << QByteArray("https://vimeo.com/1 and more\n") << QStringList() << qint64(1)
                << qint64(0) << qint64(0);
        // The reader does not remove repeats; batch_urls::validate does that, as batch_texts
        // shows.
        QTest::newRow("duplicates kept")
                << QByteArray("https://vimeo.com/1\nhttps://vimeo.com/1\n")
                << QStringList{"https://vimeo.com/1", "https://vimeo.com/1"} << qint64(2)
                << qint64(2) << qint64(0);
        QTest::newRow("empty") << QByteArray() << QStringList() << qint64(0) << qint64(0)
                               << qint64(0);
        QTest::newRow("utf-8 path")
                << QByteArray("https://example.org/vid\xc3\xa9o\n")
                << QStringList{QString::fromUtf8("https://example.org/vid\xc3\xa9o")} << qint64(1)
                << qint64(1) << qint64(0);
        const QByteArray url3000 = "https://vimeo.com/" + QByteArray(2982, 'a');
        QTest::newRow("3000 characters")
                << QByteArray(url3000 + "\nhttps://vimeo.com/2\n")
                << QStringList{"https://vimeo.com/2"} << qint64(1) << qint64(1) << qint64(1);
        // The line has 4990 + 19 = 5009 characters. Trimmed, it would be a good URL, but the line
        // limit applies to the text before trimming.
        QTest::newRow("5000 blanks around a url")
                << QByteArray(QByteArray(4990, ' ') + "https://vimeo.com/1\nhttps://vimeo.com/2")
                << QStringList{"https://vimeo.com/2"} << qint64(1) << qint64(1) << qint64(1);
        // 4095 characters and the line end are within the limit; 4096 and the line end not.
        const QByteArray pad4095 = QByteArray(4095 - 19, ' ');
        QTest::newRow("4095 + line end")
                << QByteArray("https://vimeo.com/1" + pad4095 + "\n")
                << QStringList{"https://vimeo.com/1"} << qint64(1) << qint64(1) << qint64(0);
        QTest::newRow("4096 + line end") << QByteArray("https://vimeo.com/1" + pad4095 + " \n")
                                         << QStringList() << qint64(0) << qint64(0) << qint64(1);
    }
    void reads_lines()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, urls);
        QFETCH(qint64, candidates);
        QFETCH(qint64, valid);
        QFETCH(qint64, skipped);
        const ReadResult result = readBytes(bytes);
        QVERIFY2(result.error.isEmpty(), qPrintable(result.error));
        QCOMPARE(result.urls, urls);
        QCOMPARE(result.candidates, candidates);
        QCOMPARE(result.valid, valid);
        QCOMPARE(result.skipped_lines, skipped);
    }

    // Qt Test rows of bytes that must make the whole read fail. In UTF-8, \xc3 needs a
    // continuation byte, which \x28 is not; \xe9 opens a three-byte character that the line end
    // breaks off; \xe2\x82 lacks its third byte, which shows only when the input ends.
    void refuses_what_is_not_text_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("invalid utf-8") << QByteArray("https://vimeo.com/1\n\xc3\x28\n");
        QTest::newRow("latin-1") << QByteArray("https://vimeo.com/caf\xe9\n");
        QTest::newRow("cut character at the end") << QByteArray("https://vimeo.com/1\n\xe2\x82");
        // The length is given because the constructor would otherwise stop at the first NUL: 20
        // characters of URL and line end plus 5 bytes make 25. The PNG header below needs its 16
        // for the same reason.
        QTest::newRow("nul bytes") << QByteArray("https://vimeo.com/1\n\0\0\0\x01\x02", 25);
        QByteArray png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16);
        QTest::newRow("png header") << png;
    }
    void refuses_what_is_not_text()
    {
        QFETCH(QByteArray, bytes);
        const ReadResult result = readBytes(bytes);
        QVERIFY(!result.error.isEmpty());
        // Some rows begin with a good URL. It must not be returned once a later byte turns out not
        // to be text.
        QVERIFY(result.urls.isEmpty());
    }

    void a_character_split_between_chunks_is_whole()
    {
        // The chunk size is 64 KiB: a two-byte character across its border.
        QByteArray bytes(65535, ' ');
        // The blanks fill offsets 0 to 65534, so \xc3 is the last byte of the first chunk and \xa9
        // the first of the second. Decoding each chunk on its own would report an error for both
        // halves.
        bytes += "\xc3\xa9\nhttps://vimeo.com/1\n";
        const ReadResult result = readBytes(bytes);
        QVERIFY2(result.error.isEmpty(), qPrintable(result.error));
        QCOMPARE(result.urls, QStringList{"https://vimeo.com/1"});
    }

    void keeps_the_first_and_counts_the_rest()
    {
        QByteArray bytes;
        for (int i = 0; i < 100000; ++i)
            bytes += "https://vimeo.com/" + QByteArray::number(i) + "\n";
        // The list stops at 100 entries, /0 to /99, but reading goes on to the end, so valid and
        // lines still reach 100000.
        const ReadResult result = readBytes(bytes);
        QCOMPARE(result.urls.size(), 100);
        QCOMPARE(result.urls.first(), QStringLiteral("https://vimeo.com/0"));
        QCOMPARE(result.urls.last(), QStringLiteral("https://vimeo.com/99"));
        QCOMPARE(result.valid, qint64(100000));
        QCOMPARE(result.lines, qint64(100000));
    }

    void a_one_megabyte_line_is_dropped_while_read()
    {
        QTemporaryDir dir;
        QFile file(dir.filePath("big.txt"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("https://vimeo.com/" + QByteArray(1024 * 1024, 'x') + "\n");
        file.write("https://vimeo.com/2\n");
        // Closing flushes what QFile has buffered, so the reader opening the same path finds both
        // lines.
        file.close();
        const ReadResult result = url_import::read_url_file(file.fileName());
        QVERIFY(result.error.isEmpty());
        QCOMPARE(result.urls, QStringList{"https://vimeo.com/2"});
        QCOMPARE(result.skipped_lines, qint64(1));
        QCOMPARE(result.skip_notes.size(), 1);
    }

    void missing_file_and_stop()
    {
        QVERIFY(!url_import::read_url_file("/nonexistent/tolbrin/urls.txt").error.isEmpty());
        QByteArray bytes("https://vimeo.com/1\n");
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        // The callback asks to stop from its first call, so the result is marked cancelled and
        // holds no URL.
        const ReadResult result = url_import::read_url_list(buffer, 100, [] { return true; });
        QVERIFY(result.cancelled);
        QVERIFY(result.urls.isEmpty());
    }

    // A FIFO is read as it is written, and a reader waiting for a writer ends when cancelled,
    // without a result.
    void reads_a_fifo_and_stops_while_nobody_writes()
    {
        QTemporaryDir dir;
        const QByteArray fifo = QFile::encodeName(dir.filePath(QStringLiteral("urls.fifo")));
        QCOMPARE(::mkfifo(fifo.constData(), 0600), 0);
        QList<ReadResult> results;
        // The signal is queued to the reader object, which belongs to the test's thread. The list
        // is therefore changed by this thread's event loop and not by the reading thread, and
        // needs no lock.
        const auto record = [&results](UrlImportReader &reader) {
            connect(
                    &reader, &UrlImportReader::file_read, &reader,
                    [&results](const ReadResult &result) { results << result; },
                    Qt::QueuedConnection);
        };

        {
            UrlImportReader waiting(QString::fromLocal8Bit(fifo));
            record(waiting);
            waiting.start();
            QTest::qWait(300);
            QVERIFY(waiting.isRunning()); // no writer yet: still waiting for one
            waiting.cancel();
            QVERIFY(waiting.wait(10000));
            // A queued result would be delivered here. Without this call the list would be empty
            // even if the cancelled reader had sent one.
            QCoreApplication::processEvents();
            QCOMPARE(results.size(), 0);
        }

        UrlImportReader reader(QString::fromLocal8Bit(fifo));
        record(reader);
        reader.start();
        // Opened without waiting once the reader has its end open.
        int writer = -1;
        // Opening a FIFO for writing with O_NONBLOCK fails while no reader has it open, so the
        // open is retried until the reading thread has got that far.
        QVERIFY(QTest::qWaitFor(
                [&] {
                    writer = ::open(fifo.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                    return writer >= 0;
                },
                10000));
        const QByteArray lines("https://vimeo.com/1\nnot a url\nhttps://vimeo.com/2\n");
        QCOMPARE(::write(writer, lines.constData(), size_t(lines.size())), ssize_t(lines.size()));
        ::close(writer);
        // Closing the last writer gives the reader its end of file; with the descriptor still open
        // this wait would run out.
        QVERIFY(reader.wait(10000));
        // wait() blocks this thread without handling events, so the queued result arrives while
        // this macro runs the event loop.
        QTRY_COMPARE(results.size(), 1);
        QCOMPARE(results.first().urls, (QStringList{"https://vimeo.com/1", "https://vimeo.com/2"}));
        QCOMPARE(results.first().lines, qint64(3));
        QVERIFY(results.first().error.isEmpty());
    }

    void estimate()
    {
        // Both values fit four seconds per URL divided by the second argument: 6 * 4 / 1 = 24 and
        // 100 * 4 / 2 = 200.
        QCOMPARE(url_import::estimated_validation_seconds(6, 1), 24.0);
        QCOMPARE(url_import::estimated_validation_seconds(100, 2), 200.0);
    }

    void batch_texts()
    {
        QCOMPARE(batch_urls::count_label_text(120), QStringLiteral("📹 Video URLs (120 / 100)"));
        QCOMPARE(batch_urls::live_info_text(0),
                 QStringLiteral("⚠️ No clean video URLs detected yet"));
        QCOMPARE(batch_urls::live_info_text(1),
                 QStringLiteral("📝 1 video URL ready to validate — 1 / 100"));
        QCOMPARE(batch_urls::live_info_text(7),
                 QStringLiteral("📝 7 video URLs ready to validate — 7 / 100"));
        QCOMPARE(batch_urls::live_info_text(120),
                 QStringLiteral("⚠️ 120 URLs detected. Only the first 100 will be used."));
        QStringList urls;
        for (int i = 0; i < 10; ++i)
            urls << QStringLiteral("https://example.org/%1").arg(i);
        // The list becomes three failing URLs, the good one at index 3, seven more failing ones
        // and the good one again. The repeat is neither a second valid entry nor a failure.
        urls.insert(3, QStringLiteral("https://vimeo.com/1"));
        urls << QStringLiteral("https://vimeo.com/1");
        const batch_urls::Validation v = batch_urls::validate(urls);
        QCOMPARE(v.valid, QStringList{"https://vimeo.com/1"});
        QCOMPARE(v.failures.size(), 10);
        // Failures carry the position in the input, counted from 1: example.org/3 is the fourth
        // failure but the fifth URL.
        QCOMPARE(v.failures.at(3), QStringLiteral("URL 5: https://example.org/3"));
        const QString box = batch_urls::results_box_text(v.failures);
        QVERIFY(box.startsWith(QStringLiteral("Invalid URLs:\nURL 1: https://example.org/0\n")));
        // Eight of the ten failures are listed, and the rest are given as a number.
        QVERIFY(box.endsWith(QStringLiteral("\n... and 2 more")));
        QCOMPARE(batch_urls::validation_info_text(1, 10),
                 QStringLiteral("✅ 1 valid URL(s), 10 invalid URL(s) ignored"));
        QCOMPARE(batch_urls::validation_info_text(3, 0),
                 QStringLiteral("✅ All 3 video URL(s) validated successfully"));
        const QString failure =
                batch_urls::validate({QStringLiteral("https://e.org/") + QString(300, u'a')})
                        .failures.first();
        // The URL has 14 + 300 = 314 characters and is cut to 100 after the prefix.
        QCOMPARE(failure.size(), QStringLiteral("URL 1: ").size() + 100);
    }

    void page_sizes_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("font");
        QTest::addColumn<int>("card_height");
        QTest::addColumn<int>("button_width");
        QTest::addColumn<int>("icon_badge");
        QTest::addColumn<int>("margin_sides");
        QTest::newRow("base") << 1280 << 11 << 280 << 230 << 50 << 24;
        // Neither a width nor a font below the base shrinks anything: the sizes equal those of the
        // base row.
        QTest::newRow("narrower and smaller") << 900 << 8 << 280 << 230 << 50 << 24;
        QTest::newRow("widest, largest") << 2400 << 30 << 380 << 365 << 74 << 32;
        // g = 0.5: 24 + 4 = 28; 280 + 25 = 305; 230 + 32.5 = 262.5 -> 262 (half to even).
        QTest::newRow("half") << 1600 << 11 << 305 << 262 << 57 << 28;
    }
    void page_sizes()
    {
        QFETCH(int, width);
        QFETCH(int, font);
        const import_export_view::Sizes s = import_export_view::sizes(width, font);
        // QTEST compares with the column named by the string, so these four need no QFETCH, but
        // the names must match those in page_sizes_data.
        QTEST(s.card_height, "card_height");
        QTEST(s.button_width, "button_width");
        QTEST(s.icon_badge, "icon_badge");
        QTEST(s.margin_sides, "margin_sides");
    }
};

TOLBRIN_TEST_MAIN(TestUrlImport)
#include "tst_url_import.moc"
