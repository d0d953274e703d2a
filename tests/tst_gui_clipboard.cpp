// The clipboard monitor with the application's real clipboard: the check box switches it and
// stores the choice once, a copied URL lands in the URL field or, with auto-add, in the queue,
// and a copied text with several URLs is left alone.
#include "core/config_manager.h"
#include "core/download_service.h"
#include "core/path_manager.h"
#include "core/settings.h"
#include "gui/clipboard.h"
#include "gui/main_window.h"
#include "gui/pages/add_url_page.h"
#include "gui/pages/queue_page.h"
#include "gui/status_bar.h"
#include "support/gui_test_main.h"
#include "support/media_fixtures.h"
#include "support/test_processes.h"
#include "support/test_window.h"

#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

QJsonObject storedConfig()
{
    QFile file(QDir(PathManager::config_dir()).filePath(QStringLiteral("config.json")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

} // namespace

class TestGuiClipboard : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;

    std::unique_ptr<MainWindow> startWindow() { return start_test_window(m_dir->path()); }

    static QString message(MainWindow &window) { return status_text(window); }

private slots:
    void initTestCase()
    {
        QVERIFY(link_fake_engine(QStringLiteral("yt-dlp")));
        m_dir = std::make_unique<QTemporaryDir>();
        write_script(m_dir->filePath(QStringLiteral("hang.txt")), QStringLiteral("hang\n"));
        qputenv("TOLBRIN_FAKE_SCRIPT", QFile::encodeName(m_dir->filePath("hang.txt")));
        qputenv("TOLBRIN_FAKE_INFO_SCRIPT", QFile::encodeName(m_dir->filePath("hang.txt")));
    }

    void check_box_switches_and_stores_once()
    {
        auto window = startWindow();
        auto *toggle = window->findChild<QCheckBox *>(QStringLiteral("main_clipboard_toggle"));
        QVERIFY(toggle && !toggle->isChecked());
        toggle->click();
        QVERIFY(window->app_clipboard().is_monitoring());
        QCOMPARE(message(*window), QStringLiteral("📎 Clipboard monitoring enabled"));
        QCOMPARE(storedConfig().value("monitor_clipboard").toBool(), true);

        // Switching on what already runs: no message, nothing written.
        window->show_message(QStringLiteral("marker"), QStringLiteral("info"), 60000);
        QFile::remove(QDir(PathManager::config_dir()).filePath(QStringLiteral("config.json")));
        window->app_clipboard().toggle_clipboard_monitoring(true);
        QCOMPARE(message(*window), QStringLiteral("marker"));
        QVERIFY(storedConfig().isEmpty());

        // Switched off elsewhere (the settings): the check box follows.
        window->app_clipboard().toggle_clipboard_monitoring(false);
        QVERIFY(!toggle->isChecked());
        QVERIFY(!window->app_clipboard().is_monitoring());
        QCOMPARE(message(*window), QStringLiteral("📎 Clipboard monitoring disabled"));
        QCOMPARE(storedConfig().value("monitor_clipboard").toBool(), false);
        QVERIFY(window->close());
    }

    void copied_url_fills_the_field_or_the_queue()
    {
        QClipboard *clipboard = QGuiApplication::clipboard();
        clipboard->setText(QStringLiteral("https://vimeo.com/already-there"));
        auto window = startWindow();
        AddUrlPage &page = window->add_url_page();
        window->app_clipboard().toggle_clipboard_monitoring(true);
        // What was on the clipboard before monitoring started is reported by the first poll.
        QTRY_COMPARE_WITH_TIMEOUT(page.url(), QStringLiteral("https://vimeo.com/already-there"),
                                  5000);
        QCOMPARE(message(*window), QStringLiteral("📎 Video URL detected from clipboard!"));

        // A title line and one URL: the URL. Two URLs: nothing, then the next single one.
        clipboard->setText(QStringLiteral("A nice clip\nhttps://vimeo.com/101"));
        QTRY_COMPARE_WITH_TIMEOUT(page.url(), QStringLiteral("https://vimeo.com/101"), 5000);
        clipboard->setText(QStringLiteral("https://vimeo.com/201\nhttps://vimeo.com/202"));
        QTest::qWait(1500); // one poll at least
        QCOMPARE(page.url(), QStringLiteral("https://vimeo.com/101"));
        QCOMPARE(window->queue_page().item_count(), 0);

        window->settings().set(QStringLiteral("auto_add_clipboard"), true);
        clipboard->setText(QStringLiteral("https://vimeo.com/301"));
        QTRY_COMPARE_WITH_TIMEOUT(window->queue_page().item_count(), 1, 5000);
        QCOMPARE(message(*window), QStringLiteral("📎 Clipboard URL added to download queue!"));
        QCOMPARE(window->download_service()
                         .config(window->queue_page().item_ids().first())
                         ->video_url,
                 QStringLiteral("https://vimeo.com/301"));
        QVERIFY(window->close());
    }

    // Auto-add right after the start, before the pages other than the first are built: the item
    // is added with its placeholder, nothing is built for it, and the settings page shows the
    // log line once it is there.
    void auto_add_before_the_pages_are_built()
    {
        auto window = std::make_unique<MainWindow>();
        Config config = load_enhanced_configuration();
        config.insert(QStringLiteral("auto_add_clipboard"), true);
        window->set_config(config);
        // The monitor's own polls find nothing to add.
        QGuiApplication::clipboard()->setText(QStringLiteral("no address here"));
        window->app_clipboard().toggle_clipboard_monitoring(true);
        const QString url = QStringLiteral("https://vimeo.com/early-bird-0123456789");
        // As the monitor reports a copied URL.
        emit window->app_clipboard().url_detected(url);
        QCOMPARE(window->page_keys(), QStringList{QStringLiteral("add_url")});
        const QStringList ids = window->download_service().ids();
        QCOMPARE(ids.size(), 1);
        QCOMPARE(window->download_service().config(ids.first())->video_url, url);
        QCOMPARE(window->download_service().video_info(ids.first()).value("title").toString(),
                 QStringLiteral("Video from https://vimeo.com/early-bird-0..."));
        QCOMPARE(message(*window), QStringLiteral("📎 Clipboard URL added to download queue!"));
        QCOMPARE(window->app_clipboard().activity(),
                 QStringList{QStringLiteral("Auto-added to queue: ") + url});

        // Built later, the pages show what happened: the card and the log line.
        QTRY_VERIFY(window->page_keys().contains(QStringLiteral("settings")));
        QCOMPARE(window->queue_page().item_ids(), ids);
        QCOMPARE(window->queue_page().item_video_info(ids.first()).value("title").toString(),
                 QStringLiteral("Video from https://vimeo.com/early-bird-0..."));
        auto *log = window->findChild<QPlainTextEdit *>(QStringLiteral("clipboard_log"));
        QVERIFY(log);
        QCOMPARE(log->toPlainText(), QStringLiteral("Auto-added to queue: ") + url);
        QVERIFY(window->close());
    }
};

TOLBRIN_GUI_TEST_MAIN(TestGuiClipboard)
#include "tst_gui_clipboard.moc"
