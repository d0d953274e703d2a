// Desktop notices for ended downloads, sent to a notification service of the test's own on a
// private session bus: a dbus-daemon started for this program, and a service object on a second
// connection of this process that records each Notify call and can send ActionInvoked.
#include "core/completion_notices.h"
#include "core/downloader/download_status.h"
#include "core/settings.h"
#include "gui/components/download_item_widget.h"
#include "gui/main_window.h"
#include "gui/notifications.h"
#include "gui/pages/queue_page.h"
#include "support/gui_test_main.h"
#include "support/media_fixtures.h"
#include "support/test_processes.h"
#include "support/test_window.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// The name registered on the bus also serves as the interface name of the ActionInvoked signal, so
// it must stay equal to the string in the service's Q_CLASSINFO.
const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");

// A session bus of this test alone, ended with the test program.
class PrivateSessionBus
{
public:
    // The bus's address, or empty when the daemon did not start.
    QString start()
    {
        const QString config = m_dir.filePath(QStringLiteral("bus.conf"));
        QFile file(config);
        if (!file.open(QIODevice::WriteOnly))
            return {};
        // The one placeholder takes the socket path, which lies in the temporary folder beside the
        // configuration. The policy lets a connection own a name and send to another one; without
        // that the service could not take its name and the window's Notify calls would be turned
        // down.
        file.write(QStringLiteral(
                           "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus "
                           "Configuration 1.0//EN\" "
                           "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                           "<busconfig><type>session</type><listen>unix:path=%1</listen>"
                           "<auth>EXTERNAL</auth><policy context=\"default\">"
                           "<allow send_destination=\"*\" eavesdrop=\"true\"/>"
                           "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n")
                           .arg(m_dir.filePath(QStringLiteral("bus")))
                           .toUtf8());
        file.close();
        // The daemon's errors go to the test's own error output, while its standard output stays
        // readable here, since the address arrives there.
        m_daemon.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        // With --nofork the daemon stays the direct child of this process, so that the
        // destructor's terminate() reaches it. --print-address makes it write its address as a
        // line on standard output.
        m_daemon.start(QStringLiteral("dbus-daemon"),
                       {QStringLiteral("--config-file=") + config,
                        QStringLiteral("--print-address"), QStringLiteral("--nofork")});
        if (!m_daemon.waitForStarted(10000))
            return {};
        // Data may arrive before a whole line does, so this waits until a line is complete. Each
        // wait is at most ten seconds, and a daemon that exits or stays silent gives an empty
        // address.
        while (!m_daemon.canReadLine()) {
            if (!m_daemon.waitForReadyRead(10000))
                return {};
        }
        // The line still ends in its newline, which must not become part of the address put in the
        // environment.
        return QString::fromUtf8(m_daemon.readLine()).trimmed();
    }
    // Does nothing for a daemon that is not running. Otherwise it asks the daemon to end, gives it
    // five seconds and then kills it, so that the process is gone before its folder is.
    ~PrivateSessionBus()
    {
        if (m_daemon.state() == QProcess::NotRunning)
            return;
        m_daemon.terminate();
        if (!m_daemon.waitForFinished(5000)) {
            m_daemon.kill();
            m_daemon.waitForFinished(5000);
        }
    }

private:
    // Declared before the process and so destroyed after it: the socket and configuration stay in
    // place while the daemon may still use them.
    QTemporaryDir m_dir;
    QProcess m_daemon;
};

// What one Notify call carried, as far as the tests look at it. The id is the one the service
// returned to the caller, so a test can name this same notice in invoke_action().
struct NotifyCall
{
    uint id;
    QString app_name;
    QString summary;
    QString body;
    QStringList actions;
    QVariantMap hints;
};

// The notification service: records what it is asked to show.
class RecordingNotificationService final : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    explicit RecordingNotificationService(const QDBusConnection &connection)
        : m_connection(connection)
    {
    }
    // Takes the name and exports the object in one go, so it is a step to run once and not a mere
    // query. A name that cannot be taken leaves the object unexported. ExportAllSlots is what
    // makes the public slots below callable from the bus.
    bool registered()
    {
        return m_connection.registerService(kService) &&
               m_connection.registerObject(kPath, this, QDBusConnection::ExportAllSlots);
    }
    // Plays the user's click: the signal has no destination and so goes to whoever listens for it,
    // with the notice's id first and the action's key second.
    void invoke_action(uint id, const QString &action)
    {
        QDBusMessage signal =
                QDBusMessage::createSignal(kPath, kService, QStringLiteral("ActionInvoked"));
        signal << id << action;
        // send() does not wait for a receiver, so a test must wait for the effect in the window.
        m_connection.send(signal);
    }

    // In order of arrival. Calls are delivered through this thread's event loop, so a test has to
    // wait with QTRY_COMPARE before it reads the list.
    QList<NotifyCall> calls;

public slots:
    // The parameter types and their order form the D-Bus signature a caller must match, so the
    // unnamed ones have to stay although they are not recorded. They are the id of a notice to
    // replace, the icon and the timeout.
    uint Notify(const QString &app_name, uint, const QString &, const QString &summary,
                const QString &body, const QStringList &actions, const QVariantMap &hints, int)
    {
        // The id is stored before the counter moves on, so record and reply agree: the first call
        // is kept with id 1 and returns 1, the next has 2.
        calls << NotifyCall{m_nextId, app_name, summary, body, actions, hints};
        return m_nextId++;
    }
    QStringList GetCapabilities() { return {QStringLiteral("actions"), QStringLiteral("body")}; }
    void CloseNotification(uint) {}

private:
    QDBusConnection m_connection;
    // Starts at 1 because the notification standard does not allow 0 as an id. It runs on through
    // the whole program, so a test takes an id from the recorded call rather than assuming it.
    uint m_nextId{1};
};

} // namespace

// The service is made once and shared by the tests, while the folder is new for each and each
// opens its own window. A download goes from add() through the queue and the scripted engine to an
// end status; the window's coalescer gathers such ends, and its flush or its closing time turns
// them into a Notify call that lands in the service's list.
class TestGuiNotifications : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<RecordingNotificationService> m_service;

    // A folder below the temporary one, which keeps the downloads apart from the script and the
    // blocking file. init() makes it.
    QString out() const { return m_dir->filePath(QStringLiteral("out")); }

    // The limit is how many downloads may run at once. The closing time of 600000 ms is ten
    // minutes, far beyond the 30 seconds the tests wait for a download, so ended downloads stay
    // pending until flush() is called.
    std::unique_ptr<MainWindow> startWindow(int limit)
    {
        // Every page built, the Add URL page shown: the user does not watch the queue.
        auto window = start_test_window(out(), QStringLiteral("queue"));
        window->show_page(QStringLiteral("add_url"));
        window->settings().set(QStringLiteral("max_concurrent_downloads"), limit);
        // Only a flush from the test closes a window, so that nothing depends on timing.
        window->app_notifications().coalescer().set_window_ms(600000);
        return window;
    }
    // Gives the new item's id, or an empty string when the page refuses the URL. The title is
    // passed along because it is the text the tests look for in the notice.
    static QString add(MainWindow &window, const QString &url, const QString &title)
    {
        return window.queue_page()
                .add_url_to_queue(url, QVariantMap{{QStringLiteral("title"), title}})
                .value_or(QString());
    }
    // True for success and for failure alike, so that a test can wait for either and then check
    // which it was. The id must belong to a card on the page, as the card is used without a check.
    static bool ended(MainWindow &window, const QString &id)
    {
        const int status = window.queue_page().card(id)->status();
        return status == int(DownloadStatus::COMPLETED) || status == int(DownloadStatus::ERROR);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(link_fake_engine(QStringLiteral("yt-dlp")));
        QVERIFY(link_engine(QStringLiteral("ffmpeg"), QStringLiteral("/usr/bin/ffmpeg")));
        // The session bus is connected at its first use and then kept, so this shows that the
        // address set in main() was the one taken.
        QVERIFY(QDBusConnection::sessionBus().isConnected());
        // The service on a connection of its own, as another program would be.
        const QDBusConnection connection = QDBusConnection::connectToBus(
                QDBusConnection::SessionBus, QStringLiteral("notification_service"));
        QVERIFY(connection.isConnected());
        m_service = std::make_unique<RecordingNotificationService>(connection);
        QVERIFY(m_service->registered());
    }

    void init()
    {
        // Replacing the old folder also deletes what the previous test left in it.
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(QDir().mkpath(out()));
        // The service outlives the single test, so the counts below start from zero because of
        // this line.
        m_service->calls.clear();
        QFile script(m_dir->filePath(QStringLiteral("script.txt")));
        QVERIFY(script.open(QIODevice::WriteOnly));
        // Two steps for the fake engine: it names its output file and then makes it, so a download
        // running this script ends as completed.
        script.write("print [download] Destination: ${OUT:mp4}\ntouch ${OUT:mp4} 100\n");
        // Closing writes the buffered text to disk before an engine can read the file.
        script.close();
        qputenv("TOLBRIN_FAKE_SCRIPT", QFile::encodeName(script.fileName()));
    }

    // Opens its window without startWindow(), because that would replace the closing time this
    // test wants to see at work.
    void one_finished_download_by_its_title()
    {
        auto window = start_test_window(out(), QStringLiteral("add_url"));
        // With the window of the program itself: the notice comes when it closes.
        QCOMPARE(window->app_notifications().coalescer().window_ms(),
                 CompletionCoalescer::default_window_ms);
        // A notice's body may carry markup, so an ampersand and angle brackets in a title must
        // arrive escaped; this title holds all three.
        add(*window, QStringLiteral("https://vimeo.com/1"), QStringLiteral("Tom & Jerry <live>"));
        QTRY_COMPARE_WITH_TIMEOUT(m_service->calls.size(), 1, 30000);
        const NotifyCall call = m_service->calls.first();
        QCOMPARE(call.summary, QStringLiteral("Download finished"));
        QCOMPARE(call.body, QStringLiteral("Tom &amp; Jerry &lt;live&gt;"));
        QCOMPARE(call.app_name, QStringLiteral("Tolbrin"));
        // The list alternates keys and labels, so the first element is a key. By the notification
        // standard "default" is the one sent when the notice itself is clicked.
        QCOMPARE(call.actions.value(0), QStringLiteral("default"));
        QCOMPARE(call.hints.value(QStringLiteral("desktop-entry")).toString(),
                 QStringLiteral("tolbrin"));
        QVERIFY(window->close());
    }

    // With a limit of 4 the downloads may run side by side, so the order in which they end is
    // open.
    void downloads_ending_together_in_one_summary()
    {
        auto window = startWindow(4);
        QStringList ids;
        for (int i = 0; i < 3; ++i)
            ids << add(*window, QStringLiteral("https://vimeo.com/2%1").arg(i),
                       QStringLiteral("Clip %1").arg(i));
        // The fourth goes to a folder that cannot be made: it fails.
        QFile blocker(m_dir->filePath(QStringLiteral("a-file")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        auto *folder = window->findChild<QLineEdit *>(QStringLiteral("output_path_edit"));
        QVERIFY(folder);
        // Set after the first three were added, so the bad folder is meant for the fourth alone.
        // Its parent is a plain file, and no folder can be made below a file.
        folder->setText(blocker.fileName() + QStringLiteral("/sub"));
        ids << add(*window, QStringLiteral("https://vimeo.com/29"), QStringLiteral("Broken"));
        for (const QString &id : std::as_const(ids))
            QTRY_VERIFY_WITH_TIMEOUT(ended(*window, id), 30000);
        QCOMPARE(window->queue_page().card(ids.last())->status(), int(DownloadStatus::ERROR));
        // All four ends are held back and nothing has been sent: the summary is made by the flush
        // and not by the downloads.
        QCOMPARE(window->app_notifications().coalescer().pending_count(), 4);
        QCOMPARE(m_service->calls.size(), 0);

        window->app_notifications().coalescer().flush();
        QTRY_COMPARE(m_service->calls.size(), 1);
        QCOMPARE(m_service->calls.first().summary,
                 QStringLiteral("3 downloads finished, 1 failed"));
        // Listed in the order they ended.
        QStringList lines = m_service->calls.first().body.split(u'\n');
        // Sorting takes out the order of ending, which differs from run to run. The check mark has
        // a lower code than the cross, so the failed item comes last.
        lines.sort();
        QCOMPARE(lines, (QStringList{QStringLiteral("✓ Clip 0"), QStringLiteral("✓ Clip 1"),
                                     QStringLiteral("✓ Clip 2"), QStringLiteral("✗ Broken")}));
        // One failure among four is enough for the error category.
        QCOMPARE(m_service->calls.first().hints.value(QStringLiteral("category")).toString(),
                 QStringLiteral("transfer.error"));
        QVERIFY(window->close());
    }

    void nothing_when_switched_off()
    {
        auto window = startWindow(1);
        window->settings().set(QStringLiteral("completion_notification"), false);
        const QString quiet =
                add(*window, QStringLiteral("https://vimeo.com/31"), QStringLiteral("Quiet"));
        QTRY_VERIFY_WITH_TIMEOUT(ended(*window, quiet), 30000);
        // Nothing is pending, so this should send nothing. A wrongly kept "Quiet" notice would
        // reach the service first and fail the check of the first call's body at the end.
        window->app_notifications().coalescer().flush();

        // Switched on again, the next one is told, and only that one.
        window->settings().set(QStringLiteral("completion_notification"), true);
        const QString told =
                add(*window, QStringLiteral("https://vimeo.com/32"), QStringLiteral("Told"));
        QTRY_VERIFY_WITH_TIMEOUT(ended(*window, told), 30000);
        window->app_notifications().coalescer().flush();
        QTRY_COMPARE(m_service->calls.size(), 1);
        QCOMPARE(m_service->calls.first().body, QStringLiteral("Told"));
        QVERIFY(window->close());
    }

    void nothing_while_the_queue_is_watched()
    {
        auto window = startWindow(1);
        window->show_page(QStringLiteral("queue"));
        window->activateWindow();
        // Showing the page is not enough: the window must also be the active one before the
        // download starts, or its end would not count as watched.
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        QCOMPARE(window->current_section(), QStringLiteral("queue"));
        const QString seen =
                add(*window, QStringLiteral("https://vimeo.com/41"), QStringLiteral("Seen"));
        QTRY_VERIFY_WITH_TIMEOUT(ended(*window, seen), 30000);
        // Read without a flush, which shows that the ended download was not taken up at all,
        // rather than taken up and dropped later.
        QCOMPARE(window->app_notifications().coalescer().pending_count(), 0);

        // On another page the user does not see the queue.
        window->show_page(QStringLiteral("add_url"));
        const QString unseen =
                add(*window, QStringLiteral("https://vimeo.com/42"), QStringLiteral("Unseen"));
        QTRY_VERIFY_WITH_TIMEOUT(ended(*window, unseen), 30000);
        window->app_notifications().coalescer().flush();
        QTRY_COMPARE(m_service->calls.size(), 1);
        QCOMPARE(m_service->calls.first().body, QStringLiteral("Unseen"));
        QVERIFY(window->close());
    }

    void a_click_brings_the_window_back()
    {
        auto window = startWindow(1);
        const QString id =
                add(*window, QStringLiteral("https://vimeo.com/51"), QStringLiteral("Clicked"));
        QTRY_VERIFY_WITH_TIMEOUT(ended(*window, id), 30000);
        window->app_notifications().coalescer().flush();
        QTRY_COMPARE(m_service->calls.size(), 1);
        // Hidden and not closed, so the window still exists to answer the click.
        window->hide();
        QVERIFY(!window->isVisible());
        // The recorded id is used since ids run on from earlier tests.
        m_service->invoke_action(m_service->calls.first().id, QStringLiteral("default"));
        QTRY_VERIFY(window->isVisible());
        // startWindow() left the Add URL page open, so the change to the queue is the click's
        // doing.
        QCOMPARE(window->current_section(), QStringLiteral("queue"));
        QVERIFY(window->close());
    }
};

// The private bus must be in place before anything in this program asks for the session bus.
int main(int argc, char **argv)
{
    mark_child_processes();
    TestHome home;
    use_offscreen_screen(home, QSize(1920, 1080));
    TolbrinApplication app(argc, argv);
    // Stays 1 when the daemon does not start, so the program then reports failure although no test
    // ran.
    int result = 1;
    {
        // The inner scope ends the daemon before finish_tests() is called.
        PrivateSessionBus bus;
        const QString address = bus.start();
        if (address.isEmpty()) {
            qCritical("dbus-daemon did not start");
        } else {
            // Must come before the tests: the address is read when the session bus is first asked
            // for.
            qputenv("DBUS_SESSION_BUS_ADDRESS", address.toUtf8());
            // Made after the bus and so destroyed before it, which lets the service go while its
            // daemon still runs.
            TestGuiNotifications test;
            result = QTest::qExec(&test, argc, argv);
        }
    } // the daemon ends here
    return finish_tests(result);
}

#include "tst_gui_notifications.moc"
