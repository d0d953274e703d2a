/*
 * Drives a real main window through its accessors, its named child widgets and simulated clicks,
 * keys and drops, then checks what a user would see and what is left in storage. init() empties
 * the configuration file and the platform settings before a test starts, so a test that needs
 * stored state writes it before it builds its window. startWindow() returns before the event loop
 * has run; the other pages and the first-use folder check arrive later, and tests that depend on
 * them wait with the QTRY macros. Tests that follow a status message over time start from
 * startSettledWindow() instead.
 */
#include "core/app_info.h"
#include "core/config_manager.h"
#include "core/settings.h"
#include "core/theme_manager.h"
#include "core/window_layout.h"
#include "gui/application.h"
#include "gui/clipboard.h"
#include "gui/components/download_item_widget.h"
#include "gui/main_window.h"
#include "gui/navigation.h"
#include "gui/pages/add_url_page.h"
#include "gui/pages/queue_page.h"
#include "gui/status_bar.h"
#include "gui/theme.h"
#include "support/gui_test_main.h"
#include "support/media_fixtures.h"
#include "support/test_env.h"

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Loads the configuration from disk at the moment of the call, so a test that saves a changed
// configuration must do so first. set_config() comes before show(), and the caller gets the window
// with its queued start-up work still to run.
std::unique_ptr<MainWindow> startWindow()
{
    auto window = std::make_unique<MainWindow>();
    window->set_config(load_enhanced_configuration());
    window->show();
    return window;
}

// A window past its first-use folder check, whose message would otherwise replace the test's
// own at a moment a slow run cannot foresee.
std::unique_ptr<MainWindow> startSettledWindow()
{
    auto window = startWindow();
    // The wait runs the event loop for up to 20 seconds until the first_run flag drops. On a
    // timeout the result is null, because QVERIFY contains a plain return and cannot be used in a
    // function with a result; callers check the pointer with QVERIFY themselves.
    if (!QTest::qWaitFor([&] { return !window->settings().flag(QStringLiteral("first_run")); },
                         20000))
        return nullptr;
    return window;
}

// Finds the key by comparing widget pointers, so it tells which page is really on show, not which
// one the window believes is current. A shown widget that belongs to no key gives an empty string,
// which makes the caller's comparison fail with a readable message.
QString currentPageKey(const MainWindow &window)
{
    QWidget *shown = window.current_page();
    for (const QString &key : window.page_keys()) {
        if (window.page_widget(key) == shown)
            return key;
    }
    return {};
}

// The sidebar's buttons by page key, found as a user's tools find them: by name.
QMap<QString, QPushButton *> navButtons(const MainWindow &window)
{
    QMap<QString, QPushButton *> buttons;
    const QString prefix = QStringLiteral("nav_button_");
    // The search goes through all levels of children. The key is what follows the prefix, so
    // nav_button_queue is stored as "queue"; the settings button has a name of its own and gets
    // its key by hand.
    for (QPushButton *button : window.findChildren<QPushButton *>()) {
        if (button->objectName().startsWith(prefix))
            buttons.insert(button->objectName().mid(prefix.size()), button);
        else if (button->objectName() == u"sidebar_settings_button")
            buttons.insert(QStringLiteral("settings"), button);
    }
    return buttons;
}

QPushButton *navButton(const MainWindow &window, const QString &key)
{
    // A key without a button gives a null pointer, so the keys passed here must match the object
    // names used in navButtons().
    return navButtons(window).value(key);
}

// Returns a list rather than one key so that a test also notices two marked buttons, or none. The
// keys come out sorted, as QMap iterates in key order, and a button without the nav_active
// property counts as inactive.
QStringList activeButtons(const MainWindow &window)
{
    QStringList keys;
    const QMap<QString, QPushButton *> buttons = navButtons(window);
    for (auto it = buttons.cbegin(); it != buttons.cend(); ++it) {
        if (it.value()->property("nav_active").toBool())
            keys << it.key();
    }
    return keys;
}

QLabel *messageLabel(const MainWindow &window)
{
    return window.findChild<QLabel *>(QStringLiteral("status_message_label"));
}

QString urlField(const MainWindow &window)
{
    return window.add_url_page().url();
}

// Plays a drag that enters at the middle of the window and is dropped there. The enter must be
// sent first, because Qt hands a drop to the widget that accepted the enter. sendEvent() returns
// after the handlers are done, so the mime data can live on the stack. Both events start out
// ignored: true means that the window accepted both of them.
bool dropText(MainWindow &window, const QString &text)
{
    QMimeData data;
    data.setText(text);
    const QPoint at(window.width() / 2, window.height() / 2);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &enter);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&window, &drop);
    return drop.isAccepted() && enter.isAccepted();
}

} // namespace

// Qt Test runs the private slots as tests, apart from the names it treats specially: init() runs
// before each test, and once for each data row, while a slot ending in _data supplies the rows for
// the test of the same name.
class TestGuiMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void titleAndActiveButtonAfterStart();
    void pageSwitching();
    void pageNotBuiltYetKeepsPageButMarksButton();
    void noPageIsAPlaceholder();
    void statusMessageNewerMessageWins();
    void statusMessageClearsToRestingText();
    void statusKindsAndThemeColours();
    void indicators();
    void dropPlainWordsDoesNothing();
    void dropUrlFillsFieldAndShowsAddUrl();
    void profileBreakpoints_data();
    void profileBreakpoints();
    void minimumSizeRule_data();
    void minimumSizeRule();
    void sidebarAt1280();
    void missingIconsAndLogo();
    void iconsFoundFromBuildTree();
    void geometryRestore_data();
    void geometryRestore();
    void geometryForgottenWhenNotRemembered();
    void setConfigCopiesLimitAndSetsOutputFolder();
    void closeSavesGeometryAndConfiguration();
    void destroyedWhileAFieldHasFocus();
};

void TestGuiMainWindow::init()
{
    // A fresh configuration and platform settings store for every test.
    QFile::remove(get_config_manager()->config_path());
    // Comes after the removal because the path is asked of the manager that is dropped here. Kept
    // the other way round, the path would come from a new manager.
    reset_config_manager_for_tests();
    // The temporary object writes its change out when it is destroyed at the end of the statement,
    // so a window built afterwards finds no stored geometry.
    QSettings(app_info::ORGANIZATION_DOMAIN, app_info::SETTINGS_APPLICATION).clear();
}

void TestGuiMainWindow::titleAndActiveButtonAfterStart()
{
    auto window = startWindow();
    QVERIFY(window->windowTitle().endsWith(QStringLiteral(" - Add Video URL")));
    QCOMPARE(window->windowTitle(),
             QStringLiteral("TOLBRIN MEDIA DOWNLOADER & CONVERTER - Add Video URL"));
    QCOMPARE(activeButtons(*window), QStringList{QStringLiteral("add_url")});
    // Six page buttons plus the settings button, which navButtons() adds under its own key.
    QCOMPARE(navButtons(*window).size(), 7);
    QCOMPARE(currentPageKey(*window), QStringLiteral("add_url"));
    QCOMPARE(window->current_section(), QStringLiteral("add_url"));
}

void TestGuiMainWindow::pageSwitching()
{
    auto window = startWindow();
    // Clicking earlier could reach a page that is not built yet, and then the old page would stay
    // on show, as the next test demonstrates.
    QTRY_VERIFY(window->page_keys().size() == 7);
    QPushButton *queue = navButton(*window, QStringLiteral("queue"));
    QTest::mouseClick(queue, Qt::LeftButton);
    QCOMPARE(currentPageKey(*window), QStringLiteral("queue"));
    QCOMPARE(activeButtons(*window), QStringList{QStringLiteral("queue")});
    QCOMPARE(window->windowTitle(),
             QStringLiteral("TOLBRIN MEDIA DOWNLOADER & CONVERTER - Download Queue"));
    QPushButton *settings = navButton(*window, QStringLiteral("settings"));
    QTest::mouseClick(settings, Qt::LeftButton);
    QCOMPARE(currentPageKey(*window), QStringLiteral("settings"));
    QCOMPARE(activeButtons(*window), QStringList{QStringLiteral("settings")});
    QVERIFY(window->windowTitle().endsWith(QStringLiteral(" - Settings & Preferences")));
}

void TestGuiMainWindow::pageNotBuiltYetKeepsPageButMarksButton()
{
    auto window = startWindow();
    // Before the event loop has run, only the Add URL page exists.
    QVERIFY(!window->page_widget(QStringLiteral("history")));
    // Must stand before the call that logs the warning. The text has to match exactly, and Qt Test
    // fails the test if the message does not come, so this line is a check as well as a filter.
    QTest::ignoreMessage(QtWarningMsg, "Page widget not found for: history");
    window->show_page(QStringLiteral("history"));
    // The shown page and the chosen section part here: the widget stays at Add URL while the
    // button mark, the title and current_section() already name History.
    QCOMPARE(currentPageKey(*window), QStringLiteral("add_url"));
    QCOMPARE(activeButtons(*window), QStringList{QStringLiteral("history")});
    QVERIFY(window->windowTitle().endsWith(QStringLiteral(" - Download History")));
    QCOMPARE(window->current_section(), QStringLiteral("history"));
}

void TestGuiMainWindow::noPageIsAPlaceholder()
{
    auto window = startWindow();
    QTRY_VERIFY(window->page_keys().size() == 7);
    for (const QString &key : window->page_keys()) {
        window->show_page(key);
        // Proves that the page really came up before its labels are searched; otherwise the loop
        // could inspect the same page seven times and pass.
        QCOMPARE(currentPageKey(*window), key);
        const QList<QLabel *> labels = window->current_page()->findChildren<QLabel *>();
        for (const QLabel *label : labels)
            QVERIFY2(!label->text().contains(QStringLiteral("not built yet")), qPrintable(key));
    }
}

void TestGuiMainWindow::statusMessageNewerMessageWins()
{
    auto window = startSettledWindow();
    QVERIFY(window);
    AppStatusBar &bar = window->app_status_bar();
    window->show_message(QStringLiteral("first"), QStringLiteral("info"), 0);
    // Read before the second message is shown, since message_token() gives the token of the newest
    // message.
    const quint64 firstToken = bar.message_token();
    window->show_message(QStringLiteral("✅ second"), QStringLiteral("success"), 60000);
    // The first message's timer fires (after 500 ms) and must leave the newer one alone.
    bar.clear_message(firstToken);
    QCOMPARE(bar.current_message(), QStringLiteral("✅ second"));
    // Gives a timer left over from the first message time to fire, while the second message, with
    // its 60000 ms, is nowhere near its own end.
    QTest::qWait(800);
    QCOMPARE(bar.current_message(), QStringLiteral("✅ second"));
    QVERIFY(bar.is_message_temporary());
    QCOMPARE(bar.current_kind(), QStringLiteral("success"));
    // The newest message's own token clears it.
    bar.clear_message(bar.message_token());
    QCOMPARE(bar.current_message(), QStringLiteral("🚀 Ready to download"));
    QVERIFY(!bar.is_message_temporary());
}

void TestGuiMainWindow::statusMessageClearsToRestingText()
{
    auto window = startSettledWindow();
    QVERIFY(window);
    AppStatusBar &bar = window->app_status_bar();
    // The 100 ms cannot run out before the next check, because no event loop runs between the two
    // lines. The QTRY comparison after it does run the loop and so lets the timer fire.
    window->show_message(QStringLiteral("short"), QStringLiteral("warning"), 100);
    QCOMPARE(bar.current_message(), QStringLiteral("short"));
    QTRY_COMPARE(bar.current_message(), QStringLiteral("🚀 Ready to download"));
    QCOMPARE(bar.current_kind(), QStringLiteral("info"));
}

void TestGuiMainWindow::statusKindsAndThemeColours()
{
    auto window = startSettledWindow();
    QVERIFY(window);
    AppStatusBar &bar = window->app_status_bar();
    // "debug" is not a kind the bar knows, so it is shown as "info", both in the reported kind and
    // in the label's colour.
    window->show_message(QStringLiteral("odd kind"), QStringLiteral("debug"), 60000);
    QCOMPARE(bar.current_kind(), QStringLiteral("info"));
    // Asks the program's own colour function for the expected value, so a changed palette does not
    // break the test; what is checked is that the label uses the colour of the right kind and
    // theme.
    const auto colour = [](const char *kind, const char *theme) {
        return status_message::kind_colour(QLatin1String(kind), QLatin1String(theme));
    };
    QVERIFY(messageLabel(*window)->styleSheet().contains(colour("info", "light_theme")));
    window->show_message(QStringLiteral("⚠️ careful"), QStringLiteral("warning"), 60000);
    QVERIFY(messageLabel(*window)->styleSheet().contains(colour("warning", "light_theme")));
    // Engine errors and titles reach the bar: shown as the text they are.
    QCOMPARE(messageLabel(*window)->textFormat(), Qt::PlainText);
    // Kept to show that the theme change restyles the whole bar and not just the message label.
    const QString lightBar = window->statusBar()->styleSheet();
    // The theme changes under a message that is still showing: it takes the dark colours.
    window->app_theme().apply_enhanced_theme(QStringLiteral("dark_theme"));
    QCOMPARE(bar.current_message(), QStringLiteral("⚠️ careful"));
    QVERIFY(messageLabel(*window)->styleSheet().contains(colour("warning", "dark_theme")));
    QVERIFY(window->statusBar()->styleSheet() != lightBar);
    QCOMPARE(window->settings().theme(), QStringLiteral("dark_theme"));
}

void TestGuiMainWindow::indicators()
{
    // The status message plays no part here, so the window need not be settled; the three
    // indicators are read straight after the start.
    auto window = startWindow();
    AppStatusBar &bar = window->app_status_bar();
    QCOMPARE(bar.queue_text(), QStringLiteral("📋 Queue: 0 items"));
    QCOMPARE(bar.active_text(), QStringLiteral("🔄 Active: 0"));
    QCOMPARE(bar.speed_text(), QStringLiteral("⚡ 0 B/s"));
    // Three queued downloads whose engine waits on its first line: one slot, so one runs.
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString script = folder.filePath(QStringLiteral("hang.txt"));
    QFile scriptFile(script);
    QVERIFY(scriptFile.open(QIODevice::WriteOnly));
    scriptFile.write("hang\n");
    // Closing flushes the script to disk before an engine process can open it.
    scriptFile.close();
    qputenv("TOLBRIN_FAKE_SCRIPT", QFile::encodeName(script));
    // The information engine gets the same hanging script, so a fetch for a waiting item cannot
    // finish and disturb the counts.
    qputenv("TOLBRIN_FAKE_INFO_SCRIPT", QFile::encodeName(script));
    QVERIFY(link_fake_engine(QStringLiteral("yt-dlp")));
    // Set before the first URL is added, as a free second slot would let two downloads run and the
    // active count would reach 2.
    window->settings().set(QStringLiteral("max_concurrent_downloads"), 1);
    window->settings().set(QStringLiteral("default_output_dir"), folder.path());
    for (int i = 0; i < 3; ++i)
        QVERIFY(window->queue_page().add_url_to_queue(
                QStringLiteral("https://vimeo.com/4%1").arg(i)));
    // The running download still counts as a queue item: three were added, so the queue shows 3
    // while the active count goes to 1.
    QCOMPARE(bar.queue_text(), QStringLiteral("📋 Queue: 3 items"));
    QTRY_COMPARE(bar.active_text(), QStringLiteral("🔄 Active: 1"));
    // The window was created before the temporary folder and so would be destroyed after it.
    // Closing it here ends the hanging engines while their folder still exists.
    QVERIFY(window->close());
    qunsetenv("TOLBRIN_FAKE_SCRIPT");
    qunsetenv("TOLBRIN_FAKE_INFO_SCRIPT");
}

void TestGuiMainWindow::dropPlainWordsDoesNothing()
{
    auto window = startWindow();
    QTRY_VERIFY(window->page_keys().size() == 7);
    // Leaves the start page first, so that an unwanted jump to Add URL would show in the page
    // check below.
    window->show_page(QStringLiteral("queue"));
    const QString before = window->app_status_bar().current_message();
    QVERIFY(!dropText(*window, QStringLiteral("some plain words")));
    QCOMPARE(urlField(*window), QString());
    QCOMPARE(currentPageKey(*window), QStringLiteral("queue"));
    QCOMPARE(window->app_status_bar().current_message(), before);
}

void TestGuiMainWindow::dropUrlFillsFieldAndShowsAddUrl()
{
    auto window = startWindow();
    QTRY_VERIFY(window->page_keys().size() == 7);
    window->show_page(QStringLiteral("queue"));
    // The spaces around the address are there to be trimmed: the field must hold the bare URL.
    QVERIFY(dropText(*window, QStringLiteral("  https://media.example/watch?v=42  ")));
    QCOMPARE(urlField(*window), QStringLiteral("https://media.example/watch?v=42"));
    QCOMPARE(currentPageKey(*window), QStringLiteral("add_url"));
    QCOMPARE(window->app_status_bar().current_message(),
             QStringLiteral("📥 URL dropped successfully!"));
    QCOMPARE(window->app_status_bar().current_kind(), QStringLiteral("success"));
}

void TestGuiMainWindow::profileBreakpoints_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("mode");
    // The first two rows sit on both sides of a limit: 1320 is the last compact width and 1321 the
    // first normal one. The other two show that 1500 counts as large and 1700 as wide, without
    // fixing where those ranges begin.
    QTest::newRow("1320") << 1320 << "compact";
    QTest::newRow("1321") << 1321 << "normal";
    QTest::newRow("1500") << 1500 << "large";
    QTest::newRow("1700") << 1700 << "wide";
}

void TestGuiMainWindow::profileBreakpoints()
{
    QFETCH(int, width);
    QFETCH(QString, mode);
    auto window = startWindow();
    window->resize(width, 800);
    // The profile must be read after the window has taken note of its new width, which can happen
    // later than the resize() call.
    QTRY_COMPARE(window->last_known_width(), width);
    QCOMPARE(window->get_responsive_profile().mode, mode);
}

void TestGuiMainWindow::minimumSizeRule_data()
{
    QTest::addColumn<int>("fontSize");
    QTest::addColumn<QSize>("minimum");
    QTest::addColumn<int>("profileFont");
    QTest::newRow("11") << 11 << QSize(1280, 760) << 11;
    QTest::newRow("16") << 16 << QSize(1450, 855) << 16;
    // The profile's font size stops at 22, and the minimum size follows the capped value. The rows
    // fit 34 by 19 pixels for each point above 11: 16 gives 1280 + 5 * 34 = 1450 and 760 + 5 * 19
    // = 855, while 24 counts as 22 and gives 1280 + 11 * 34 = 1654 and 760 + 11 * 19 = 969.
    QTest::newRow("24") << 24 << QSize(1654, 969) << 22;
}

void TestGuiMainWindow::minimumSizeRule()
{
    QFETCH(int, fontSize);
    QFETCH(QSize, minimum);
    QFETCH(int, profileFont);
    Config config = load_enhanced_configuration();
    // The changed font size goes straight to set_config() and is not saved, which is why this test
    // builds its window itself instead of calling startWindow().
    config.insert(QStringLiteral("font_size"), fontSize);
    MainWindow window;
    window.set_config(config);
    window.show();
    QCOMPARE(window.minimumSize(), minimum);
    QVERIFY(window.width() >= minimum.width());
    QVERIFY(window.height() >= minimum.height());
    QCOMPARE(window.get_responsive_profile().font_size, profileFont);
    const SidebarValues values = window.app_navigation()._get_sidebar_responsive_values();
    QPushButton *queue = navButton(window, QStringLiteral("queue"));
    window.show_page(QStringLiteral("add_url"));
    // Compared with the value the sidebar works out for the current profile, not with a fixed
    // number, so one check serves all the font size rows.
    QCOMPARE(queue->height(), values.nav_button_height);
}

void TestGuiMainWindow::sidebarAt1280()
{
    auto window = startWindow();
    window->resize(1280, 760);
    QTRY_COMPARE(window->width(), 1280);
    const auto *sidebar = window->findChild<QWidget *>(QStringLiteral("sidebar_container"));
    const auto *logo = window->findChild<QWidget *>(QStringLiteral("logo_container"));
    QVERIFY(sidebar && logo);
    // The layout may settle after the window has its width, hence the wait. The logo box is 40
    // pixels narrower than the sidebar.
    QTRY_COMPARE(sidebar->width(), 280);
    QCOMPARE(logo->width(), 240);
    window->resize(1700, 900);
    QTRY_COMPARE(window->width(), 1700);
    // The sidebar has a fixed width: the extra 420 pixels of the window go to the page.
    QCOMPARE(sidebar->width(), 280);
}

void TestGuiMainWindow::missingIconsAndLogo()
{
    // The test program's folder has no assets: every page button says so, the logo falls back.
    QDir::setCurrent(QDir::tempPath());
    // Built after the change of folder, because the icons are looked up from the working
    // directory. That directory belongs to the whole process and init() does not put it back, so a
    // test that depends on it sets its own.
    auto window = startWindow();
    QPushButton *queue = navButton(*window, QStringLiteral("queue"));
    QCOMPARE(queue->text(), QStringLiteral("❓  QUEUE"));
    QVERIFY(queue->icon().isNull());
    // Assistive technology reads the page's name, not the fallback mark.
    QCOMPARE(queue->accessibleName(), QStringLiteral("Download Queue"));
    QCOMPARE(navButton(*window, QStringLiteral("history"))->accessibleName(),
             QStringLiteral("Download History"));
    QCOMPARE(navButton(*window, QStringLiteral("settings"))->accessibleName(),
             QStringLiteral("Settings & Preferences"));
    QCOMPARE(window->findChild<QLabel *>(QStringLiteral("sidebar_logo_label"))->text(),
             QStringLiteral("📺"));
    // The settings button carries a symbol in its text instead of an icon file, so it shows no
    // fallback mark here and is left out of the icon list in the next test.
    QCOMPARE(navButton(*window, QStringLiteral("settings"))->text(),
             QStringLiteral("⚙️  SETTINGS"));
}

void TestGuiMainWindow::iconsFoundFromBuildTree()
{
    // Run from the build tree's top, where assets/ links to the source artwork.
    QVERIFY(QDir::setCurrent(build_dir()));
    auto window = startWindow();
    for (const char *key :
         {"add_url", "queue", "converter", "statistics", "history", "import_export"}) {
        QPushButton *button = navButton(*window, QLatin1String(key));
        QVERIFY2(!button->icon().isNull(), key);
        QVERIFY2(!button->text().startsWith(QStringLiteral("❓")), key);
        QCOMPARE(button->iconSize(), QSize(32, 32));
    }
    QVERIFY(QFile::exists(build_dir() + QStringLiteral("/assets/images/tolbrin.png")));
    QVERIFY(QFile::exists(build_dir() + QStringLiteral("/assets/images/tolbrin.ico")));
    QVERIFY(!QIcon(build_dir() + QStringLiteral("/assets/images/tolbrin.ico")).isNull());
}

void TestGuiMainWindow::geometryRestore_data()
{
    QTest::addColumn<QSize>("stored");
    QTest::addColumn<QSize>("atLeast");
    QTest::addColumn<bool>("exact");
    // A stored size that is too small is raised. The row gives a lower bound and no exact size,
    // since the window's minimum for its font may be larger still.
    QTest::newRow("900x600 enlarged") << QSize(900, 600) << QSize(1100, 700) << false;
    QTest::newRow("1500x900 kept") << QSize(1500, 900) << QSize(1500, 900) << true;
}

void TestGuiMainWindow::geometryRestore()
{
    QFETCH(QSize, stored);
    QFETCH(QSize, atLeast);
    QFETCH(bool, exact);
    {
        // A plain widget produces the same kind of geometry data as the window would. The block
        // ends before the window starts, so the probe is gone and the settings object has written
        // its value.
        QWidget probe;
        probe.resize(stored);
        probe.show();
        QSettings settings(app_info::ORGANIZATION_DOMAIN, app_info::SETTINGS_APPLICATION);
        settings.setValue(QStringLiteral("window_geometry"), probe.saveGeometry());
        // remember_window_state is on by default: the geometry is restored.
    }
    auto window = startWindow();
    QVERIFY(window->width() >= atLeast.width());
    QVERIFY(window->height() >= atLeast.height());
    if (exact)
        QCOMPARE(window->size(), stored);
}

void TestGuiMainWindow::geometryForgottenWhenNotRemembered()
{
    QByteArray stored;
    {
        QWidget probe;
        probe.resize(1500, 900);
        probe.show();
        stored = probe.saveGeometry();
    }
    QSettings(app_info::ORGANIZATION_DOMAIN, app_info::SETTINGS_APPLICATION)
            .setValue(QStringLiteral("window_geometry"), stored);
    Config config = load_enhanced_configuration();
    config.insert(QStringLiteral("remember_window_state"), false);
    // Must be saved to disk, since startWindow() loads the configuration from there.
    QVERIFY(get_config_manager()->save_config(config));

    // Neither restored at start nor saved at exit: the stored geometry stays as it was.
    auto window = startWindow();
    QVERIFY(window->size() != QSize(1500, 900));
    // Gives the window a size other than the stored one, so that a save at exit would change the
    // bytes compared at the end.
    window->resize(1400, 850);
    QTRY_COMPARE(window->width(), 1400);
    QVERIFY(window->close());
    QCOMPARE(QSettings(app_info::ORGANIZATION_DOMAIN, app_info::SETTINGS_APPLICATION)
                     .value(QStringLiteral("window_geometry"))
                     .toByteArray(),
             stored);
}

void TestGuiMainWindow::setConfigCopiesLimitAndSetsOutputFolder()
{
    Config config = load_enhanced_configuration();
    config.insert(QStringLiteral("max_concurrent_downloads"), 4);
    // An empty folder is what makes the first-use check choose one.
    config.insert(QStringLiteral("default_output_dir"), QString());
    MainWindow window;
    window.set_config(config);
    QCOMPARE(window.settings().max_concurrent_downloads(), 4);
    window.show();
    // Changed before the check runs: the change stays.
    window.settings().set(QStringLiteral("max_concurrent_downloads"), 3);
    const QString downloads = QDir(QDir::homePath()).filePath(QStringLiteral("Downloads"));
    QTRY_COMPARE(window.add_url_page().output_folder(), downloads);
    QCOMPARE(window.settings().max_concurrent_downloads(), 3);
    QCOMPARE(window.findChild<QLineEdit *>(QStringLiteral("output_path_edit"))->text(), downloads);
    QCOMPARE(window.app_status_bar().current_message(),
             QStringLiteral("📁 Default output folder set to: ") + downloads);
    // Loads the configuration again to show that the folder was written out and not just set in
    // the running window.
    QCOMPARE(get_config_manager()->load_config().value(QStringLiteral("default_output_dir")),
             QJsonValue(downloads));
    QVERIFY(!QDir(downloads).exists()); // not created here
}

void TestGuiMainWindow::closeSavesGeometryAndConfiguration()
{
    auto window = startWindow();
    window->resize(1400, 850);
    QTRY_COMPARE(window->width(), 1400);
    // Typed into the field, as a user does; never confirmed with Enter.
    auto *folderField = window->findChild<QLineEdit *>(QStringLiteral("output_path_edit"));
    QVERIFY(folderField);
    // Typing adds to what is in the field, so the folder set at the start has to go first.
    folderField->clear();
    QTest::keyClicks(folderField, QStringLiteral("/tmp/tolbrin-out"));
    window->app_theme().apply_enhanced_theme(QStringLiteral("dark_theme"));
    QVERIFY(window->close());
    const Config saved = get_config_manager()->load_config();
    QCOMPARE(saved.value(QStringLiteral("default_output_dir")).toString(),
             QStringLiteral("/tmp/tolbrin-out"));
    QCOMPARE(saved.value(QStringLiteral("theme")).toString(), QStringLiteral("dark_theme"));
    QSettings settings(app_info::ORGANIZATION_DOMAIN, app_info::SETTINGS_APPLICATION);
    QVERIFY(settings.contains(QStringLiteral("window_geometry")));
    // The window object outlives its close because the test still owns it, so its parts can be
    // asked about their state afterwards.
    QVERIFY(!window->app_clipboard().is_monitoring());
}

void TestGuiMainWindow::destroyedWhileAFieldHasFocus()
{
    // A field losing its focus as the window goes emits its signals while the window is half
    // destroyed; the modules they reach must still be there (checked under the sanitizers).
    auto window = startWindow();
    // A field gets the keyboard focus when its window is active, so the activation comes first.
    window->activateWindow();
    auto *folderField = window->findChild<QLineEdit *>(QStringLiteral("output_path_edit"));
    QVERIFY(folderField);
    folderField->setFocus();
    QTest::keyClicks(folderField, QStringLiteral("/tmp/unfinished"));
    QSignalSpy editingFinished(folderField, &QLineEdit::editingFinished);
    // Destroys the window here rather than at the end of the function, so the spy, which keeps its
    // record after the field is gone, can be read afterwards. Whether the signal comes depends on
    // the focus, so none and one are both accepted.
    window.reset();
    QVERIFY(editingFinished.count() <= 1);
}

// The tests need windows up to 1700 wide and 969 high, and Qt fits a restored geometry to the
// screen, so the exact 1500x900 row would fail on a small one.
TOLBRIN_GUI_TEST_MAIN_LARGE_SCREEN(TestGuiMainWindow)

#include "tst_gui_main_window.moc"
