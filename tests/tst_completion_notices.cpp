// The text of the desktop notices for ended downloads, and the window that gathers downloads
// ending close together into one notice.
#include "core/completion_notices.h"
#include "support/test_main.h"

#include <QSignalSpy>
#include <QTest>

// Two things are tested here. completion_notice turns a list of ended downloads into a summary and
// a body, checked row by row; CompletionCoalescer gathers downloads and hands them over in one
// ready signal, when its window ends or when flush is called.
class TestCompletionNotices : public QObject
{
    Q_OBJECT

private slots:
    void notice_text_data()
    {
        QTest::addColumn<QList<EndedDownload>>("ended");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QString>("body");
        const EndedDownload a{QStringLiteral("Alpha"), false, {}};
        const EndedDownload b{QStringLiteral("Beta"), false, {}};
        const EndedDownload c{QStringLiteral("Gamma"), false, {}};
        // Only the failed download carries a reason, which appears in the body when it is the sole
        // entry and is left out of longer lists.
        const EndedDownload bad{QStringLiteral("Delta"), true,
                                QStringLiteral("This video is private. Ask the owner.")};
        QTest::newRow("one finished") << QList<EndedDownload>{a} << "Download finished"
                                      << "Alpha";
        QTest::newRow("one failed") << QList<EndedDownload>{bad} << "Download failed"
                                    << "Delta\nThis video is private. Ask the owner.";
        // A title of blanks counts as no title.
        QTest::newRow("no title") << QList<EndedDownload>{{QStringLiteral("  "), false, {}}}
                                  << "Download finished"
                                  << "Unknown Video";
        QTest::newRow("two finished") << QList<EndedDownload>{a, b} << "2 downloads finished"
                                      << "✓ Alpha\n✓ Beta";
        // The body keeps the order in which the downloads ended, so Delta stays second; only the
        // summary groups them by result.
        QTest::newRow("three finished, one failed")
                << QList<EndedDownload>{a, bad, b, c} << "3 downloads finished, 1 failed"
                << "✓ Alpha\n✗ Delta\n✓ Beta\n✓ Gamma";
        QTest::newRow("one finished, two failed")
                << QList<EndedDownload>{bad, a, bad} << "1 download finished, 2 failed"
                << "✗ Delta\n✓ Alpha\n✗ Delta";
        QTest::newRow("two failed") << QList<EndedDownload>{bad, bad} << "2 downloads failed"
                                    << "✗ Delta\n✗ Delta";
        // Five titles are listed and the rest are counted: 7 - 5 = 2.
        QTest::newRow("seven: five listed")
                << QList<EndedDownload>{a, b, c, a, b, c, a} << "7 downloads finished"
                << "✓ Alpha\n✓ Beta\n✓ Gamma\n✓ Alpha\n✓ Beta\nand 2 more";
        // A notification body can be shown as markup, so &, < and > from a title must arrive as
        // entities or they would be read as tags.
        QTest::newRow("markup in a title is text")
                << QList<EndedDownload>{{QStringLiteral("<b>Tom & Jerry</b> <a href=x>"),
                                         false,
                                         {}}}
                << "Download finished"
                << "&lt;b&gt;Tom &amp; Jerry&lt;/b&gt; &lt;a href=x&gt;";
        QTest::newRow("markup in a failure is text")
                << QList<EndedDownload>{{QStringLiteral("A<B"), true, QStringLiteral("x > y & z")}}
                << "Download failed"
                << "A&lt;B\nx &gt; y &amp; z";
    }
    void notice_text()
    {
        QFETCH(QList<EndedDownload>, ended);
        QFETCH(QString, summary);
        QFETCH(QString, body);
        const CompletionNotice notice = completion_notice(ended);
        QCOMPARE(notice.summary, summary);
        QCOMPARE(notice.body, body);
    }

    void escaping_leaves_other_text_alone()
    {
        QCOMPARE(escape_notification_markup(QStringLiteral("\"quoted\" 'x' é 🎬")),
                 QStringLiteral("\"quoted\" 'x' é 🎬"));
        // The input is taken as plain text, so an existing entity is escaped again. Escaping the
        // same text twice would therefore show stray entities.
        QCOMPARE(escape_notification_markup(QStringLiteral("&amp;")), QStringLiteral("&amp;amp;"));
    }

    void downloads_ending_together_share_one_notice()
    {
        CompletionCoalescer coalescer;
        QCOMPARE(coalescer.window_ms(), CompletionCoalescer::default_window_ms);
        // Set before the first add, so that the test waits a tenth of a second.
        coalescer.set_window_ms(100);
        // The spy records only signals sent after it is connected, so it comes before the first
        // add.
        QSignalSpy ready(&coalescer, &CompletionCoalescer::ready);
        coalescer.add({QStringLiteral("One"), false, {}});
        coalescer.add({QStringLiteral("Two"), true, QStringLiteral("failed")});
        coalescer.add({QStringLiteral("Three"), false, {}});
        QCOMPARE(coalescer.pending_count(), 3);
        // This runs the event loop while it waits, which lets the window end; the three entries
        // must arrive in a single signal.
        QTRY_COMPARE(ready.size(), 1);
        const auto ended = ready.first().first().value<QList<EndedDownload>>();
        QCOMPARE(ended.size(), 3);
        QCOMPARE(ended.at(1).title, QStringLiteral("Two"));
        QVERIFY(ended.at(1).failed);
        QCOMPARE(coalescer.pending_count(), 0);

        // The next download opens a window of its own.
        coalescer.add({QStringLiteral("Four"), false, {}});
        QTRY_COMPARE(ready.size(), 2);
        QCOMPARE(ready.at(1).first().value<QList<EndedDownload>>().size(), 1);
    }

    void flush_closes_the_window_at_once()
    {
        CompletionCoalescer coalescer;
        // Ten minutes is far longer than the test runs, so a signal seen here can only come from
        // flush.
        coalescer.set_window_ms(600000);
        QSignalSpy ready(&coalescer, &CompletionCoalescer::ready);
        coalescer.flush();
        QCOMPARE(ready.size(), 0); // nothing collected, nothing told
        coalescer.add({QStringLiteral("One"), false, {}});
        coalescer.add({QStringLiteral("Two"), false, {}});
        QCOMPARE(ready.size(), 0);
        coalescer.flush();
        // A plain comparison is enough, without running the event loop, because flush sends the
        // signal before it returns.
        QCOMPARE(ready.size(), 1);
        QCOMPARE(ready.first().first().value<QList<EndedDownload>>().size(), 2);
    }
};

TOLBRIN_TEST_MAIN(TestCompletionNotices)
#include "tst_completion_notices.moc"
