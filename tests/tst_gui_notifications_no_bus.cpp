// Without a session bus the desktop notices stay away quietly: downloads end as always, and the
// missing bus is told once, on the debug log.
#include "core/downloader/download_status.h"
#include "gui/components/download_item_widget.h"
#include "gui/main_window.h"
#include "gui/notifications.h"
#include "gui/pages/queue_page.h"
#include "support/gui_test_main.h"
#include "support/media_fixtures.h"
#include "support/test_processes.h"
#include "support/test_window.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The handler that was in place before this test's own. Messages are passed on to it, and
// cleanupTestCase() puts it back.
QtMessageHandler g_previousHandler = nullptr;
QStringList g_notificationLog; // messages of the notification module's category

// Keeps the text of messages from one category and hands every message on, so the test's normal
// output is not lost. The category may be null and is checked before its text is compared.
void recordMessage(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (context.category && QLatin1String(context.category) == "TolbrinNotifications")
        g_notificationLog << text;
    if (g_previousHandler)
        g_previousHandler(type, context, text);
}

} // namespace

class TestGuiNotificationsNoBus : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(link_fake_engine(QStringLiteral("yt-dlp")));
        QVERIFY(link_engine(QStringLiteral("ffmpeg"), QStringLiteral("/usr/bin/ffmpeg")));
        // Installed before a window exists, so the first search for the bus is already recorded.
        g_previousHandler = qInstallMessageHandler(recordMessage);
    }
    void cleanupTestCase() { qInstallMessageHandler(g_previousHandler); }

    // Two downloads are each flushed as a notice of their own, so the module has two occasions to
    // look for the bus and to complain.
    void downloads_end_and_one_line_tells_why_no_notice()
    {
        QTemporaryDir dir;
        const QString out = dir.filePath(QStringLiteral("out"));
        QVERIFY(QDir().mkpath(out));
        const QString script = dir.filePath(QStringLiteral("script.txt"));
        write_script(script, QStringLiteral("print [download] Destination: ${OUT:mp4}\n"
                                            "touch ${OUT:mp4} 100\n"));
        qputenv("TOLBRIN_FAKE_SCRIPT", QFile::encodeName(script));
        auto window = start_test_window(out, QStringLiteral("queue"));
        window->show_page(QStringLiteral("add_url"));
        window->app_notifications().coalescer().set_window_ms(600000);
        QueuePage &page = window->queue_page();
        for (int i = 0; i < 2; ++i) {
            const QString id =
                    page.add_url_to_queue(QStringLiteral("https://vimeo.com/6%1").arg(i),
                                          QVariantMap{{QStringLiteral("title"),
                                                       QStringLiteral("Clip %1").arg(i)}})
                            .value_or(QString());
            // A refused URL gives an empty id, for which there would be no card to ask in the next
            // step.
            QVERIFY(!id.isEmpty());
            QTRY_COMPARE_WITH_TIMEOUT(page.card(id)->status(), int(DownloadStatus::COMPLETED),
                                      30000);
            // A notice of its own each time: the bus is looked for once.
            window->app_notifications().coalescer().flush();
        }
        // One line after two flushes: the second notice was dropped without a message.
        QCOMPARE(g_notificationLog.size(), 1);
        // Only the beginning is compared, so the rest of the message may differ; the full text is
        // printed when the check fails.
        QVERIFY2(g_notificationLog.first().startsWith(
                         QStringLiteral("No session bus, so no desktop notifications")),
                 qPrintable(g_notificationLog.first()));
        QVERIFY(window->close());
    }
};

// A bus address where no bus listens, in place before anything asks for the session bus.
int main(int argc, char **argv)
{
    mark_child_processes();
    TestHome home;
    // The path lies in the test's own home, where nothing listens, so a connection fails. Leaving
    // the variable alone could let the test reach the real session bus of whoever runs it and show
    // notices there.
    qputenv("DBUS_SESSION_BUS_ADDRESS",
            QByteArray("unix:path=") + QFile::encodeName(home.path()) + "/no-bus-here");
    use_offscreen_screen(home, QSize(1920, 1080));
    TolbrinApplication app(argc, argv);
    TestGuiNotificationsNoBus test;
    return finish_tests(QTest::qExec(&test, argc, argv));
}

#include "tst_gui_notifications_no_bus.moc"
