// The tray module on the real window, offscreen: where the desktop has no tray (as here) the
// window closes and minimises as before and the settings page says why the choice does nothing;
// the icon's menu actions and tool tip, called directly, drive the queue and the window's close.
#include "core/config_manager.h"
#include "core/download_service.h"
#include "core/downloader/download_worker.h"
#include "core/downloader/process_tree.h"
#include "core/settings.h"
#include "gui/main_window.h"
#include "gui/pages/queue_page.h"
#include "gui/tray.h"
#include "support/gui_test_main.h"
#include "support/media_fixtures.h"
#include "support/test_processes.h"
#include "support/test_window.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Finds a menu entry by object name, not by its visible text. The result is null both when the
// tray has no menu and when no action has that name, so a caller must have called ensure_icon()
// first or check the pointer.
QAction *menuAction(AppTray &tray, const QString &name)
{
    return tray.menu() ? tray.menu()->findChild<QAction *>(name) : nullptr;
}

} // namespace

class TestGuiTray : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;

    // Loads the stored configuration, replaces three keys and saves it, so the other settings keep
    // their values. Call it before the window is made and after init(), which creates the
    // directory it points to. A failed QVERIFY here leaves only this helper: the test is marked
    // failed, but its body runs on.
    void storeTrayChoice(bool on)
    {
        Config config = get_config_manager()->load_config();
        config.insert(QStringLiteral("minimize_to_tray"), on);
        config.insert(QStringLiteral("first_run"), false);
        config.insert(QStringLiteral("default_output_dir"), m_dir->path());
        QVERIFY(get_config_manager()->save_config(config));
    }

private slots:
    // Runs once before the tests; if either link fails, Qt Test runs none of them. Downloads use
    // the fake yt-dlp, while ffmpeg is the system's own program.
    void initTestCase()
    {
        QVERIFY(link_fake_engine(QStringLiteral("yt-dlp")));
        QVERIFY(link_engine(QStringLiteral("ffmpeg"), QStringLiteral("/usr/bin/ffmpeg")));
    }

    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        // The environment belongs to the whole process, so a script set by one test would
        // otherwise drive the engine in the next.
        qunsetenv("TOLBRIN_FAKE_SCRIPT");
        qunsetenv("TOLBRIN_FAKE_INFO_SCRIPT");
    }

    void cleanup()
    {
        // Engines may still be writing below the directory, so it is removed only after they have
        // ended. On a timeout the macro returns before the reset, and the directory stays until
        // init() replaces it or the test object goes.
        QTRY_VERIFY_WITH_TIMEOUT(leftover_processes().isEmpty(), 20000);
        m_dir.reset();
    }

    void without_a_tray_the_window_closes_as_before()
    {
        if (AppTray::is_available())
            QSKIP("this desktop has a system tray");
        storeTrayChoice(true);
        auto window = start_test_window(m_dir->path(), QStringLiteral("settings"));
        AppTray &tray = window->app_tray();
        QVERIFY(window->settings().flag(QStringLiteral("minimize_to_tray")));
        // The stored choice is on, yet it must not take effect without a tray.
        QVERIFY(!tray.hides_window());
        QCOMPARE(tray.icon(), nullptr);

        // The settings page keeps the stored choice but offers it no longer, and says why.
        auto *box = window->findChild<QCheckBox *>(QStringLiteral("settings_minimize_tray"));
        QVERIFY(box);
        QVERIFY(box->isChecked());
        QVERIFY(!box->isEnabled());
        QCOMPARE(box->toolTip(), QStringLiteral("No system tray is available on this desktop"));
        auto *why = window->findChild<QLabel *>(QStringLiteral("settings_tray_unavailable"));
        QVERIFY(why);
        QCOMPARE(why->text(), QStringLiteral("No system tray is available on this desktop"));

        // Minimising leaves the window minimised, not hidden; closing closes it.
        window->showMinimized();
        QTRY_VERIFY(window->isMinimized());
        // Lets a queued reaction to the minimising run first; a late hide would otherwise slip
        // past the visibility check.
        QCoreApplication::processEvents();
        QVERIFY(window->isVisible());
        window->showNormal();
        QVERIFY(window->close());
        QVERIFY(!window->isVisible());
    }

    void menu_actions_drive_the_queue_and_the_close()
    {
        const QString script = m_dir->filePath(QStringLiteral("download.txt"));
        write_script(script, QStringLiteral("pidfile ${OUT:pid}\n"
                                            "print [download] Destination: ${OUT:mp4}\n"
                                            "progress 1000 100\n"));
        // Set before the URL is queued, because an engine process takes its environment when it
        // starts.
        qputenv("TOLBRIN_FAKE_SCRIPT", QFile::encodeName(script));
        storeTrayChoice(false);
        auto window = start_test_window(m_dir->path(), QStringLiteral("queue"));
        AppTray &tray = window->app_tray();
        QCOMPARE(tray.tooltip_text(), QStringLiteral("Tolbrin — no downloads"));

        // The icon can be made without a tray; its menu is what a tray would show.
        tray.ensure_icon();
        QVERIFY(tray.icon());
        QVERIFY(tray.menu());
        QStringList texts;
        const QList<QAction *> actions = tray.menu()->actions();
        for (const QAction *action : actions) {
            // Separators are actions too, with no text to compare, so they are left out before the
            // order is checked.
            if (!action->isSeparator())
                texts << action->text();
        }
        QCOMPARE(texts, (QStringList{"Show", "Pause All", "Resume All", "Quit"}));
        QAction *pause = menuAction(tray, QStringLiteral("tray_pause_action"));
        QAction *resume = menuAction(tray, QStringLiteral("tray_resume_action"));
        QVERIFY(pause && resume);
        QVERIFY(!pause->isEnabled());
        QVERIFY(!resume->isEnabled());

        const std::optional<QString> id = window->queue_page().add_url_to_queue(
                QStringLiteral("https://vimeo.com/4242"),
                QVariantMap{{QStringLiteral("title"), QStringLiteral("Tray Clip")}});
        QVERIFY(id);
        DownloadService *queue = &window->download_service();
        QTRY_VERIFY_WITH_TIMEOUT(queue->status(*id) == DownloadStatus::DOWNLOADING, 20000);
        // Only the start is compared, as the rest of the text may change while the download runs.
        QTRY_VERIFY(tray.tooltip_text().startsWith(QStringLiteral("Tolbrin — 1 downloading, ")));
        // Both sides are read again at each try, so the icon may lag behind the text for a moment.
        QTRY_COMPARE(tray.icon()->toolTip(), tray.tooltip_text());
        // Triggering a disabled action does nothing, so the test waits for it to be enabled;
        // otherwise the wait for PAUSED could run out.
        QTRY_VERIFY(pause->isEnabled());

        pause->trigger();
        QTRY_VERIFY(queue->status(*id) == DownloadStatus::PAUSED);
        QTRY_VERIFY(tray.tooltip_text().startsWith(QStringLiteral("Tolbrin — 1 paused, ")));
        QTRY_VERIFY(resume->isEnabled());
        resume->trigger();
        QTRY_VERIFY(queue->status(*id) == DownloadStatus::DOWNLOADING);

        // Show brings back a hidden window.
        window->hide();
        // Visibility is checked without waiting, so the action has to show the window before
        // trigger() returns.
        menuAction(tray, QStringLiteral("tray_show_action"))->trigger();
        QVERIFY(window->isVisible());
        QVERIFY(!window->isMinimized());

        // Quit closes through the window's close: the download is stopped and its engine gone.
        QPointer<DownloadWorker> worker = window->queue_page().download_worker(*id);
        QVERIFY(worker);
        const qint64 pid = worker->engine_pid();
        QVERIFY(pid > 0);
        menuAction(tray, QStringLiteral("tray_quit_action"))->trigger();
        QVERIFY(!window->isVisible());
        // The window and the worker count must be settled when trigger() returns; only the end of
        // the process is waited for.
        QCOMPARE(window->queue_page().worker_count(), 0);
        QTRY_VERIFY(process_gone(pid));
    }
};

TOLBRIN_GUI_TEST_MAIN(TestGuiTray)
#include "tst_gui_tray.moc"
