// The queue across a restart of the window: with "remember_queue" on, the unfinished downloads
// come back as waiting items with their own settings; off, nothing is kept.
#include "core/config_manager.h"
#include "core/download_service.h"
#include "core/queue_store.h"
#include "core/settings.h"
#include "gui/main_window.h"
#include "gui/pages/queue_page.h"
#include "gui/settings.h"
#include "support/gui_test_main.h"
#include "support/media_fixtures.h"
#include "support/test_processes.h"
#include "support/test_window.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Runs the main window twice over the same saved queue and compares what comes back with what was
// added. Each test writes the remember switch to the config before it opens a window, adds
// downloads through the queue page, and then reads the queue file directly instead of asking the
// running service. Closing and destroying the first window stands in for quitting, and a second
// window on the same folder stands in for the next start. The config and the queue file live at
// shared default locations, so the setup before each test removes the queue file, and each test
// sets the switch itself.
class TestGuiQueueRestore : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;

    // Loads the whole config and changes one key, so other stored settings survive. Call it before
    // the window is started, as the tests check the persistence state right after the start. A
    // failed check marks the test as failed but returns only from this helper.
    void setRemember(bool on)
    {
        ConfigManager *store = get_config_manager();
        QVERIFY(store);
        Config config = store->load_config();
        config.insert(QStringLiteral("remember_queue"), on);
        QVERIFY(store->save_config(config));
    }

    // Reads the file afresh on each call, so a polling check that calls it sees later saves.
    static QList<SavedQueueItem> savedItems()
    {
        return QueueFile(QueueFile::default_path()).load();
    }

private slots:
    void init()
    {
        QVERIFY(link_fake_engine(QStringLiteral("yt-dlp")));
        QVERIFY(link_engine(QStringLiteral("ffmpeg"), QStringLiteral("/usr/bin/ffmpeg")));
        // Assigning a new directory destroys the previous test's one and deletes its files.
        m_dir = std::make_unique<QTemporaryDir>();
        // Downloads that stay running until they are stopped.
        const QString script = m_dir->filePath(QStringLiteral("hang.txt"));
        write_script(script, QStringLiteral("print [download] Destination: ${OUT:mp4}\nhang\n"));
        qputenv("TOLBRIN_FAKE_SCRIPT", QFile::encodeName(script));
        qunsetenv("TOLBRIN_FAKE_INFO_SCRIPT");
        // A queue left by an earlier test would be restored into the next window and upset the
        // item counts. Removing a file that isn't there simply returns false, which is fine here.
        QFile::remove(QueueFile::default_path());
    }

    void restored_as_waiting_items_after_a_close()
    {
        setRemember(true);
        auto window = start_test_window(m_dir->path(), QStringLiteral("queue"));
        // One slot: the first download takes it, and the second is still expected to be WAITING in
        // the file after the first is paused.
        window->settings().set(QStringLiteral("max_concurrent_downloads"), 1);
        QueuePage &page = window->queue_page();
        QVERIFY(window->download_service().persistence().enabled());

        const QString running = *page.add_url_to_queue(QStringLiteral("https://vimeo.com/11"),
                                                       QVariantMap{{"title", "one"}});
        const QString waiting = *page.add_url_to_queue(QStringLiteral("https://vimeo.com/12"),
                                                       QVariantMap{{"title", "two"}});
        // A download with settings of its own, unlike what the Add URL page now shows.
        DownloadConfiguration own;
        own.output_path = m_dir->filePath(QStringLiteral("music"));
        own.format_option = QStringLiteral("MP3");
        own.quality_option = QStringLiteral("320kbps");
        own.convert_to_mp3 = true;
        own.retry_attempts = 7;
        own.timeout = 90;
        DownloadService &downloads = window->download_service();
        Settings &settings = window->settings();
        // The current choices are kept here and put back once the third item is added. If they
        // stayed changed, a restored item could take MP3, 7 retries and 90 seconds from the
        // settings, and the checks would pass without those values having been saved with the
        // item.
        const DownloadService::Choices shown = downloads.next_item_choices();
        const QString folder = settings.output_folder();
        const int retries = settings.whole_number(QStringLiteral("retry_attempts"));
        const int timeout = settings.whole_number(QStringLiteral("network_timeout"));
        downloads.set_next_item_choices(
                {own.format_option, own.quality_option, own.convert_to_mp3, {}});
        settings.set(QStringLiteral("default_output_dir"), own.output_path);
        settings.set(QStringLiteral("retry_attempts"), own.retry_attempts);
        settings.set(QStringLiteral("network_timeout"), own.timeout);
        const QString custom = *page.add_url_to_queue(QStringLiteral("https://soundcloud.com/a/b"),
                                                      QVariantMap{{"title", "three"}});
        downloads.set_next_item_choices(shown);
        settings.set(QStringLiteral("default_output_dir"), folder);
        settings.set(QStringLiteral("retry_attempts"), retries);
        settings.set(QStringLiteral("network_timeout"), timeout);
        // The pause must wait for the download to be running, since it starts only as the event
        // loop turns.
        QTRY_COMPARE(downloads.status(running), DownloadStatus::DOWNLOADING);
        downloads.pause_resume(running);
        QTRY_COMPARE(downloads.status(running), DownloadStatus::PAUSED);

        // Saved soon after the changes, with nobody closing anything.
        QTRY_COMPARE_WITH_TIMEOUT(savedItems().size(), 3, 20000);
        // Three saved items may come from a save made before the pause, so the paused status is
        // polled separately. The checks after it can then read the file once.
        QTRY_COMPARE_WITH_TIMEOUT(savedItems().first().status, DownloadStatus::PAUSED, 20000);
        QCOMPARE(savedItems().at(1).status, DownloadStatus::WAITING);
        QCOMPARE(savedItems().at(2).config.format_option, QStringLiteral("MP3"));
        Q_UNUSED(waiting);
        Q_UNUSED(custom);

        QVERIFY(window->close());
        // The first window must be gone before the second starts, so that the two never share the
        // queue file.
        window.reset();
        // The close stopped every download; what was saved before it stays.
        QCOMPARE(savedItems().size(), 3);

        auto again = start_test_window(m_dir->path(), QStringLiteral("queue"));
        QueuePage &restored = again->queue_page();
        QCOMPARE(restored.item_count(), 3);
        // The order matters as well as the content: position 0 must be the first URL added, and
        // position 2 the one with its own settings.
        const QStringList ids = again->download_service().ids();
        QCOMPARE(again->download_service().config(ids.at(0))->video_url,
                 QStringLiteral("https://vimeo.com/11"));
        QCOMPARE(again->download_service().config(ids.at(1))->video_url,
                 QStringLiteral("https://vimeo.com/12"));
        const DownloadConfiguration back = *again->download_service().config(ids.at(2));
        QCOMPARE(back.video_url, QStringLiteral("https://soundcloud.com/a/b"));
        QCOMPARE(back.output_path, own.output_path);
        QCOMPARE(back.format_option, own.format_option);
        QCOMPARE(back.quality_option, own.quality_option);
        QCOMPARE(back.convert_to_mp3, true);
        QCOMPARE(back.retry_attempts, 7);
        QCOMPARE(back.timeout, 90);
        // Back as waiting items (the paused one too); the scheduler then starts them as usual.
        for (const QString &id : ids) {
            // The scheduler may already have moved an item on, so three states are accepted.
            // PAUSED or a failed state ends the test, with the status name in the message.
            const DownloadStatus status = *again->download_service().status(id);
            QVERIFY2(status == DownloadStatus::WAITING || status == DownloadStatus::FETCHING ||
                             status == DownloadStatus::DOWNLOADING,
                     qPrintable(download_status_name(status)));
        }
        // Restored through the normal add: the same URL is refused as a duplicate.
        QVERIFY(!restored.add_url_to_queue(QStringLiteral("https://vimeo.com/12")));
        QVERIFY(again->close());
    }

    void nothing_kept_while_off()
    {
        setRemember(false);
        auto window = start_test_window(m_dir->path(), QStringLiteral("queue"));
        QueuePage &page = window->queue_page();
        QVERIFY(!window->download_service().persistence().enabled());
        QVERIFY(page.add_url_to_queue(QStringLiteral("https://vimeo.com/21"),
                                      QVariantMap{{"title", "one"}}));
        // A missing file alone could mean that a save is still to come, so a pending save is ruled
        // out too.
        QVERIFY(!window->download_service().persistence().save_pending());
        QVERIFY(!QFile::exists(QueueFile::default_path()));

        // Turned on from the settings page's check box and saved: the queue is written; turned
        // off again, the file goes.
        window->show_page(QStringLiteral("settings"));
        // The check box is waited for, because the page may not have built it yet; after this the
        // lookup can't give null.
        QTRY_VERIFY(window->findChild<QCheckBox *>(QStringLiteral("settings_remember_queue")));
        auto *box = window->findChild<QCheckBox *>(QStringLiteral("settings_remember_queue"));
        QCOMPARE(box->text(), QStringLiteral("Restore unfinished downloads at start"));
        QVERIFY(!box->isChecked());
        box->setChecked(true);
        QVERIFY(window->app_settings().save_all_settings());
        QVERIFY(window->download_service().persistence().enabled());
        // The download was added while the switch was off, so turning it on must also write items
        // already queued.
        QTRY_COMPARE_WITH_TIMEOUT(savedItems().size(), 1, 20000);
        QCOMPARE(get_config_manager()->load_config().value("remember_queue").toBool(), true);
        box->setChecked(false);
        QVERIFY(window->app_settings().save_all_settings());
        // Checked without polling: the file has to be gone by the time the settings save returns.
        QVERIFY(!QFile::exists(QueueFile::default_path()));
        QVERIFY(window->close());
        window.reset();

        // With the switch on for this start, an empty queue shows that nothing was kept, not
        // merely that restoring was off.
        setRemember(true);
        auto again = start_test_window(m_dir->path(), QStringLiteral("queue"));
        QCOMPARE(again->queue_page().item_count(), 0);
        QVERIFY(again->close());
    }

    void damaged_file_is_set_aside_at_start()
    {
        setRemember(true);
        QFile file(QueueFile::default_path());
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The JSON stops inside the first item, with its object, the array and the outer object
        // left open, so it can't be parsed.
        file.write("{\"version\": 1, \"items\": [{\"url\": \"https://vimeo.com/1\"");
        file.close();
        auto window = start_test_window(m_dir->path(), QStringLiteral("queue"));
        QCOMPARE(window->queue_page().item_count(), 0);
        const QDir folder = QFileInfo(QueueFile::default_path()).dir();
        // The damaged file must be kept under a new name, exactly once. The count relies on the
        // folder holding no earlier copy of that kind.
        QCOMPARE(folder.entryList({QStringLiteral("download_queue.json.corrupted_*")}).size(), 1);
        QVERIFY(window->close());
    }
};

// The moc include that follows is needed because the Q_OBJECT class is declared in this source
// file and not in a header.
TOLBRIN_GUI_TEST_MAIN(TestGuiQueueRestore)
#include "tst_gui_queue_restore.moc"
