// The settings page as a user drives it, offscreen: its controls filled from config.json, Save
// with its effects on the running program, Reset with its question, the footer, the engine
// summary and the live clipboard switches.
#include "core/config_manager.h"
#include "core/download_service.h"
#include "core/downloader/download_options.h"
#include "core/logging.h"
#include "core/path_manager.h"
#include "core/settings.h"
#include "core/theme_manager.h"
#include "core/utils/cache_manager.h"
#include "gui/app_update.h"
#include "gui/clipboard.h"
#include "gui/download_options_widget.h"
#include "gui/main_window.h"
#include "gui/navigation.h"
#include "gui/pages/add_url_page.h"
#include "gui/pages/queue_page.h"
#include "gui/settings.h"
#include "gui/status_bar.h"
#include "gui/theme.h"
#include "support/file_opener.h"
#include "support/gui_test_main.h"
#include "support/test_window.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

#include <memory>

namespace {

// The value a control shows, as text: "true"/"false", a number, an item or a field's text.
QString shown(QWidget *control)
{
    // A null pointer is fine here: qobject_cast gives null for null, so a control that was not
    // found falls through the casts to the marker at the end instead of crashing.
    if (auto *box = qobject_cast<QCheckBox *>(control))
        return box->isChecked() ? QStringLiteral("true") : QStringLiteral("false");
    if (auto *spin = qobject_cast<QSpinBox *>(control))
        return QString::number(spin->value());
    // This is the item as displayed, not the key behind it: with "dark_theme" in the file, the
    // theme combo reads "Dark Theme" here.
    if (auto *combo = qobject_cast<QComboBox *>(control))
        return combo->currentText();
    if (auto *edit = qobject_cast<QLineEdit *>(control))
        return edit->text();
    // The marker matches no expected value, so a missing or unsupported control fails the
    // comparison with a readable text.
    return QStringLiteral("<no control>");
}

// Puts a value into a control the way a user would leave it.
void enter(QWidget *control, const QString &value)
{
    // Only the exact text "true" checks a box; other text unchecks it. A spin box clamps the
    // number to its range, and a fixed combo ignores a text that is not among its items. These
    // setters signal a change only when the value really changes, so entering what is already
    // shown sets nothing in motion.
    if (auto *box = qobject_cast<QCheckBox *>(control))
        box->setChecked(value == u"true");
    else if (auto *spin = qobject_cast<QSpinBox *>(control))
        spin->setValue(value.toInt());
    else if (auto *combo = qobject_cast<QComboBox *>(control))
        combo->setCurrentText(value);
    else if (auto *edit = qobject_cast<QLineEdit *>(control))
        edit->setText(value);
}

// Reads config.json from the disk instead of asking the config manager, so the tests compare what
// was really written and not a copy held in memory.
Config storedConfig()
{
    QFile file(get_config_manager()->config_path());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    // Unreadable JSON gives an empty object, the same as a file that cannot be opened. A missing
    // key then reads as an undefined value, which equals neither false nor "", so comparisons with
    // those still fail.
    return QJsonDocument::fromJson(file.readAll()).object();
}

// Answers the next message box with answer once it shows; records its title, text and default.
struct Answer
{
    // Filled in by the timer callback just before it clicks. Until then the strings are empty and
    // the button is NoButton, so a test that expects a question fails if none was shown.
    QString title, text;
    QMessageBox::StandardButton default_button{QMessageBox::NoButton};
};

// Has to be called before the click that opens the box. That click returns only once the box is
// answered, and the timer fires in the event loop the box runs meanwhile. The record is shared, so
// the callback can still write to it whatever happens to the caller's copy.
void answerNextMessageBox(QMessageBox::StandardButton answer, std::shared_ptr<Answer> seen)
{
    // With qApp as the context object, a pending callback is dropped when the application object
    // goes away.
    QTimer::singleShot(10, qApp, [answer, seen] {
        const QList<QWidget *> windows = QApplication::topLevelWidgets();
        for (QWidget *widget : windows) {
            auto *box = qobject_cast<QMessageBox *>(widget);
            // A message box can exist without being on screen, before it is shown or after it was
            // answered; only a visible one is taken.
            if (box && box->isVisible()) {
                seen->title = box->windowTitle();
                seen->text = box->text();
                // defaultButton() gives a button object; standardButton() turns it into the enum
                // value the tests compare. The details are copied before the click, because the
                // box may be gone after it.
                seen->default_button = box->standardButton(box->defaultButton());
                // The answer must be one of the box's own standard buttons, since button() returns
                // null for one that it does not have.
                box->button(answer)->click();
                return;
            }
        }
        // No box is up yet, so another 10 ms timer is started with the same record; this repeats
        // until a box shows.
        answerNextMessageBox(answer, seen);
    });
}

} // namespace

// Qt Test runs the private slots as tests, apart from init and the ones ending in _data, which
// supply rows to the test of the same name. The helpers above them are ordinary methods and are
// not run by themselves. A test that needs particular stored settings writes them before
// startWindow(), because the window takes them up as it starts.
class TestGuiSettingsPage : public QObject
{
    Q_OBJECT

    std::unique_ptr<MainWindow> startWindow()
    {
        // Waits for the settings page, built just after start.
        return start_test_window({}, QStringLiteral("settings"));
    }

    static QWidget *control(MainWindow &window, const QString &name)
    {
        // Searches the whole widget tree by object name and gives null when nothing matches. The
        // plain QWidget type lets one lookup serve check boxes, spin boxes, combos and fields,
        // which shown() and enter() then tell apart.
        return window.findChild<QWidget *>(name);
    }

    static void save(MainWindow &window)
    {
        // click() runs the same handler as a mouse click but does nothing on a disabled button.
        // Save is disabled on the Tools and Engines tabs, so a test must be on another tab when it
        // calls this.
        auto *button = window.findChild<QPushButton *>(QStringLiteral("settings_save_btn"));
        QVERIFY(button);
        button->click();
    }

private slots:
    // Runs before each test and before each data row. The config file, the logging set-up and the
    // application font outlive a window, so they are put back here; otherwise one test's Save
    // would change the start of the next.
    void init()
    {
        Config config = default_config();
        config.insert(QStringLiteral("first_run"), false);
        // The home folder itself differs from the Downloads folder inside it that Reset stores, so
        // reset_asks_first can tell a real reset from a value that was never touched.
        config.insert(QStringLiteral("default_output_dir"), QDir::homePath());
        QVERIFY(get_config_manager()->save_config(config));
        // Lets go of a log file that an earlier Save attached;
        // save_writes_every_key_and_applies_it checks that none is attached before it saves.
        setup_enhanced_logging(false, false);
        // A saved font size is applied to the whole application. Changing a copy of the current
        // font resets the size to 11, the value Reset also writes, and keeps the family.
        QFont font = QApplication::font();
        font.setPointSize(11);
        QApplication::setFont(font);
    }

    void load_fills_the_controls_data()
    {
        // Each row must stream its values in the order of these columns. Qt Test turns a plain
        // string literal into a QString while streaming, so the rows need no wrapping.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expected");
        // The test runs anew for each row, with a fresh window and the full set of stored values,
        // but checks just the one control named. A failure therefore points to a single setting.
        QTest::newRow("folder") << "settings_output_path"
                                << "/tmp/stored folder";
        QTest::newRow("update check") << "settings_check_updates"
                                      << "false";
        QTest::newRow("engine check") << "settings_auto_update_engines"
                                      << "false";
        QTest::newRow("concurrency") << "settings_max_downloads"
                                     << "4";
        QTest::newRow("auto-start") << "settings_auto_start"
                                    << "false";
        QTest::newRow("format") << "settings_default_format"
                                << "FLAC";
        QTest::newRow("quality") << "settings_default_quality"
                                 << "192kbps";
        QTest::newRow("mp3") << "settings_convert_mp3"
                             << "true";
        QTest::newRow("theme key to item") << "settings_theme"
                                           << "Dark Theme";
        // The file holds 24 and the control shows 22, because a spin box cuts a larger value down
        // to its maximum.
        QTest::newRow("font size shown clamped") << "settings_font_size"
                                                 << "22";
        QTest::newRow("remember window") << "settings_remember_window"
                                         << "false";
        QTest::newRow("tray") << "settings_minimize_tray"
                              << "true";
        QTest::newRow("notification") << "settings_completion_notif"
                                      << "false";
        QTest::newRow("clipboard") << "clipboard_toggle"
                                   << "true";
        QTest::newRow("auto-add") << "auto_add_toggle"
                                  << "true";
        QTest::newRow("time-out") << "settings_timeout"
                                  << "45";
        QTest::newRow("retries") << "settings_retry"
                                 << "7";
        QTest::newRow("debug") << "settings_debug_logging"
                               << "true";
        QTest::newRow("save logs") << "settings_save_logs"
                                   << "false";
        QTest::newRow("cache") << "settings_cache_enabled"
                               << "false";
        QTest::newRow("retention") << "settings_cache_retention"
                                   << "30";
    }

    void load_fills_the_controls()
    {
        QFETCH(QString, name);
        QFETCH(QString, expected);
        // Starts from what init saved, so the keys not listed below keep their defaults.
        Config config = get_config_manager()->load_config();
        // A value equal to the default would prove nothing, as a control that ignored the file
        // would show it too. For example, 4 downloads are stored where the default is 2, and FLAC
        // where it is MP4.
        const QJsonObject stored{
                {"default_output_dir", "/tmp/stored folder"},
                {"check_for_updates", false},
                {"auto_update_engines", false},
                {"max_concurrent_downloads", 4},
                {"auto_start_downloads", false},
                {"default_format", "FLAC"},
                {"default_quality", "192kbps"},
                {"convert_to_mp3", true},
                {"theme", "dark_theme"},
                {"font_size", 24},
                {"remember_window_state", false},
                {"minimize_to_tray", true},
                {"completion_notification", false},
                {"monitor_clipboard", true},
                {"auto_add_clipboard", true},
                {"network_timeout", 45},
                {"retry_attempts", 7},
                {"debug_logging", true},
                {"save_logs", false},
                {"cache_enabled", false},
                {"cache_retention_days", 30},
        };
        for (auto it = stored.begin(); it != stored.end(); ++it)
            config.insert(it.key(), it.value());
        // Must come before startWindow(), because the controls are filled from the file while the
        // window starts.
        QVERIFY(get_config_manager()->save_config(config));

        auto window = startWindow();
        QWidget *widget = control(*window, name);
        QVERIFY2(widget, qPrintable(name));
        QCOMPARE(shown(widget), expected);
        // A control without an accessible name would be announced without its purpose by a screen
        // reader.
        QVERIFY(!widget->accessibleName().isEmpty());
        // Tested as a bit, because the stronger policies, such as Qt::StrongFocus, contain
        // Qt::TabFocus along with others; an equality check would reject them.
        QVERIFY(widget->focusPolicy() & Qt::TabFocus);
    }

    void stored_choices_act_at_start_data()
    {
        // The first three columns go into the file; the last two are what the Add URL page should
        // make of them. The file holds the short name "MP4" while that page's combo says "MP4
        // (Video)", so the expected texts differ from the stored ones.
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("quality");
        QTest::addColumn<bool>("autoStart");
        QTest::addColumn<QString>("shownFormat");
        QTest::addColumn<QString>("shownQuality");
        QTest::newRow("defaults") << "MP4"
                                  << "720p" << true << "MP4 (Video)"
                                  << "720p";
        QTest::newRow("audio") << "FLAC"
                               << "192kbps" << false << "FLAC (Audio)"
                               << "192kbps";
        QTest::newRow("beyond the first list") << "MP4"
                                               << "2160p" << true << "MP4 (Video)"
                                               << "2160p";
        // Neither "AVI" nor "999p" is found among the choices, so the page stays at MP4 and 1080p
        // instead of ending up with an empty selection.
        QTest::newRow("unknown texts keep the page's own") << "AVI"
                                                           << "999p" << true << "MP4 (Video)"
                                                           << "1080p";
        // The format is usable but 720p is no audio quality. MP3 is therefore selected and the
        // quality comes out as 320kbps, so the two stored values are judged separately.
        QTest::newRow("quality of another kind") << "MP3"
                                                 << "720p" << false << "MP3 (Audio)"
                                                 << "320kbps";
    }
    void stored_choices_act_at_start()
    {
        QFETCH(QString, format);
        QFETCH(QString, quality);
        QFETCH(bool, autoStart);
        QFETCH(QString, shownFormat);
        QFETCH(QString, shownQuality);
        Config config = get_config_manager()->load_config();
        config.insert(QStringLiteral("default_format"), format);
        config.insert(QStringLiteral("default_quality"), quality);
        config.insert(QStringLiteral("auto_start_downloads"), autoStart);
        QVERIFY(get_config_manager()->save_config(config));
        auto window = startWindow();
        auto *formatCombo = window->findChild<QComboBox *>(QStringLiteral("format_combo"));
        auto *qualityCombo = window->findChild<QComboBox *>(QStringLiteral("quality_combo"));
        QVERIFY(formatCombo && qualityCombo);
        QCOMPARE(formatCombo->currentText(), shownFormat);
        QCOMPARE(qualityCombo->currentText(), shownQuality);
        QCOMPARE(window->download_service().auto_start(), autoStart);

        // A choice made on the Add URL page lasts until the next Save puts the defaults back.
        formatCombo->setCurrentText(QStringLiteral("WAV (Audio)"));
        // The page hands on the short name, so the item "WAV (Audio)" comes out as "WAV", the form
        // used in the file.
        QCOMPARE(window->add_url_page().selected_format(), QStringLiteral("WAV"));
        // No control on the settings page was touched, so this shows that Save passes on the
        // default format even when it has not changed.
        save(*window);
        QCOMPARE(formatCombo->currentText(), shownFormat);
    }

    void unknown_theme_leaves_the_choice_and_saves_it()
    {
        Config config = get_config_manager()->load_config();
        // "auto" is not one of the combo's items, which makes it a stored value that the page
        // cannot show.
        config.insert(QStringLiteral("theme"), QStringLiteral("auto"));
        QVERIFY(get_config_manager()->save_config(config));
        auto window = startWindow();
        QCOMPARE(shown(control(*window, QStringLiteral("settings_theme"))),
                 QStringLiteral("Light Theme"));
        // Drawn in the light colours: the window, the check boxes, the inputs.
        QCOMPARE(window->current_theme(), QStringLiteral("auto"));
        const QMap<QString, int> fonts = window->get_ui_font_sizes();
        // The sheet compared here is built from the font sizes alone, so it says nothing about the
        // theme; the window property checked next does.
        QCOMPARE(window->styleSheet(), window_style_sheet_all_themes(fonts));
        QCOMPARE(window->property(kWindowThemeProperty).toString(), QStringLiteral("light"));
        auto *box =
                qobject_cast<QCheckBox *>(control(*window, QStringLiteral("settings_convert_mp3")));
        QVERIFY(box);
        QCOMPARE(box->styleSheet(), window->get_checkbox_style());
        // This colour marks the light look in these tests and #22c55e the dark one; finding one of
        // them in a style sheet shows which theme a widget was drawn with.
        QVERIFY(box->styleSheet().contains(QStringLiteral("#2c5aa0")));
        auto *url = window->findChild<QLineEdit *>(QStringLiteral("url_input"));
        QVERIFY(url->styleSheet().contains(QStringLiteral("background-color: #ffffff")));
        // Save takes the theme from the combo, so the untouched choice "Light Theme" is written as
        // "light_theme" over the stored "auto".
        save(*window);
        QCOMPARE(storedConfig().value(QStringLiteral("theme")).toString(),
                 QStringLiteral("light_theme"));
        // The theme button goes to dark from there.
        window->app_theme().apply_enhanced_theme(QStringLiteral("auto"));
        window->app_theme().toggle_theme();
        QCOMPARE(window->current_theme(), QStringLiteral("dark_theme"));
        QVERIFY(box->styleSheet().contains(QStringLiteral("#22c55e")));
    }

    void save_writes_every_key_and_applies_it()
    {
        QTemporaryDir folder;
        // A cached file that disabling the cache removes at once.
        const QString cached = get_cache_manager()->thumbnails_dir() + QStringLiteral("/old.jpg");
        QVERIFY(QDir().mkpath(get_cache_manager()->thumbnails_dir()));
        {
            // The inner scope closes the file before the window starts, so its content is on the
            // disk and no open handle is left when Save removes it.
            QFile file(cached);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("jpeg");
        }
        auto window = startWindow();
        // Each entry holds the control's name, the text to enter and the JSON value expected in
        // the file. The clipboard monitoring switch is left out because it is stored as soon as it
        // is switched, which clipboard_switches_act_without_save covers.
        const QList<std::tuple<QString, QString, QJsonValue>> entries = {
                {"settings_output_path", folder.path(), folder.path()},
                {"settings_check_updates", "false", false},
                {"settings_auto_update_engines", "false", false},
                {"settings_max_downloads", "5", 5},
                {"settings_auto_start", "false", false},
                {"settings_default_format", "MKV", "MKV"},
                {"settings_default_quality", "1080p", "1080p"},
                {"settings_convert_mp3", "true", true},
                {"settings_theme", "Dark Theme", "dark_theme"},
                {"settings_font_size", "14", 14},
                {"settings_remember_window", "false", false},
                {"settings_minimize_tray", "true", true},
                {"settings_completion_notif", "false", false},
                {"auto_add_toggle", "true", true},
                {"settings_timeout", "60", 60},
                {"settings_retry", "5", 5},
                {"settings_debug_logging", "true", true},
                {"settings_save_logs", "true", true},
                {"settings_cache_enabled", "false", false},
                {"settings_cache_retention", "14", 14},
        };
        // Runs parallel to the entries by position: entry 3, settings_max_downloads, belongs to
        // key 3, max_concurrent_downloads. A new setting has to be added at the same place in both
        // lists.
        static const QStringList keys = {"default_output_dir",
                                         "check_for_updates",
                                         "auto_update_engines",
                                         "max_concurrent_downloads",
                                         "auto_start_downloads",
                                         "default_format",
                                         "default_quality",
                                         "convert_to_mp3",
                                         "theme",
                                         "font_size",
                                         "remember_window_state",
                                         "minimize_to_tray",
                                         "completion_notification",
                                         "auto_add_clipboard",
                                         "network_timeout",
                                         "retry_attempts",
                                         "debug_logging",
                                         "save_logs",
                                         "cache_enabled",
                                         "cache_retention_days"};
        // Guards the loop below, which uses one index for both lists. It catches a forgotten line,
        // but not two lines in a different order.
        QCOMPARE(keys.size(), entries.size());
        for (const auto &[name, value, stored] : entries) {
            QWidget *widget = control(*window, name);
            QVERIFY2(widget, qPrintable(name));
            enter(widget, value);
        }
        // Ticking the box for saved logs has attached no file so far; that has to wait for Save.
        QVERIFY(logging::current_log_file().isEmpty());
        save(*window);

        // The JSON comparison includes the type, so 5 has to be stored as a number and false as a
        // boolean; the strings "5" and "false" would fail.
        const Config written = storedConfig();
        for (int i = 0; i < keys.size(); ++i)
            QCOMPARE(written.value(keys[i]), std::get<2>(entries[i]));
        QCOMPARE(status_text(*window), QStringLiteral("💾 Settings saved successfully!"));
        QCOMPARE(window->app_status_bar().current_kind(), QStringLiteral("success"));
        // The run-time effects.
        QCOMPARE(window->download_service().max_concurrent_downloads(), 5);
        QVERIFY(!window->download_service().auto_start());
        QCOMPARE(window->add_url_page().selected_format(), QStringLiteral("MKV"));
        QCOMPARE(window->add_url_page().selected_quality(), QStringLiteral("1080p"));
        QCOMPARE(window->current_theme(), QStringLiteral("dark_theme"));
        QCOMPARE(QApplication::font().pointSize(), 14);
        QCOMPARE(logging::current_level(), logging::Level::Debug);
        const QString logFile =
                QDir(PathManager::logs_dir()).filePath(QStringLiteral("tolbrin.log"));
        QCOMPARE(logging::current_log_file(), logFile);
        // The file was put there before the window started and the cache was switched off in the
        // entries, so its absence shows that Save cleared it.
        QVERIFY(!QFile::exists(cached));

        // Saving again keeps the one file output; turning it off detaches it at once.
        save(*window);
        QCOMPARE(logging::current_log_file(), logFile);
        // Both logging switches are turned off before one Save, which must detach the file and
        // also bring the level back from Debug to Info.
        enter(control(*window, QStringLiteral("settings_save_logs")), QStringLiteral("false"));
        enter(control(*window, QStringLiteral("settings_debug_logging")), QStringLiteral("false"));
        save(*window);
        QVERIFY(logging::current_log_file().isEmpty());
        QCOMPARE(logging::current_level(), logging::Level::Info);
        QCOMPARE(storedConfig().value(QStringLiteral("save_logs")), QJsonValue(false));
    }

    // The Options tab: the stored connection and default download options show; Save writes
    // them and the next items take the defaults; a proxy or own arguments that cannot be used
    // stop Save with a message naming the fault, and nothing is written; Reset empties them.
    void options_tab_keeps_the_defaults_and_the_connection()
    {
        {
            // Builds on the loaded configuration so that only the connection and the default
            // options differ from what init stored.
            Config stored = load_enhanced_configuration();
            stored.insert(QStringLiteral("proxy_enabled"), true);
            stored.insert(QStringLiteral("proxy_url"), QStringLiteral("http://127.0.0.1:3128"));
            stored.insert(QStringLiteral("user_agent"), QStringLiteral("Tester/1.0"));
            DownloadOptions options;
            options.embed_metadata = true;
            stored.insert(QStringLiteral("default_download_options"), options.to_json());
            QVERIFY(save_enhanced_configuration(stored));
        }
        auto window = startWindow();
        auto *options = window->findChild<DownloadOptionsWidget *>();
        // The Add URL page's More options and the settings' defaults.
        const QList<DownloadOptionsWidget *> both = window->findChildren<DownloadOptionsWidget *>();
        // With exactly two such widgets, the one that is not the Add URL page's must be the
        // settings page's.
        QCOMPARE(both.size(), 2);
        // Picked by comparing pointers rather than by position, so the test does not depend on the
        // order in which the two widgets were created.
        DownloadOptionsWidget *defaults =
                both.first() == window->add_url_page().more_options() ? both.last() : both.first();
        QVERIFY(options && defaults->metadata_box()->isChecked());
        QCOMPARE(shown(control(*window, QStringLiteral("settings_proxy_enabled"))),
                 QStringLiteral("true"));
        QCOMPARE(shown(control(*window, QStringLiteral("settings_proxy_url"))),
                 QStringLiteral("http://127.0.0.1:3128"));
        QCOMPARE(shown(control(*window, QStringLiteral("settings_user_agent"))),
                 QStringLiteral("Tester/1.0"));
        for (const char *name : {"settings_proxy_enabled", "settings_proxy_url",
                                 "settings_user_agent", "settings_custom_ytdlp_args"}) {
            QWidget *widget = control(*window, QLatin1String(name));
            QVERIFY2(widget && !widget->accessibleName().isEmpty() && !widget->toolTip().isEmpty(),
                     name);
        }

        // Metadata is left as loaded, while chapters and a subtitle language are added by hand.
        // The expected options below contain these three, so Save must keep what was loaded as
        // well as what was entered.
        defaults->chapters_box()->setChecked(true);
        defaults->subtitle_edit()->setText(QStringLiteral("en"));
        enter(control(*window, QStringLiteral("settings_user_agent")), QStringLiteral("Other/2"));
        enter(control(*window, QStringLiteral("settings_custom_ytdlp_args")),
              QStringLiteral("--no-mtime --concurrent-fragments 2"));
        save(*window);
        Config written = storedConfig();
        DownloadOptions expected;
        expected.embed_metadata = true;
        expected.embed_chapters = true;
        expected.subtitle_languages = {QStringLiteral("en")};
        // Comparing the parsed options rather than the raw JSON keeps the test independent of how
        // to_json() lays them out.
        QCOMPARE(DownloadOptions::from_json(
                         written.value(QStringLiteral("default_download_options")).toObject()),
                 expected);
        QCOMPARE(written.value(QStringLiteral("user_agent")), QJsonValue("Other/2"));
        QCOMPARE(written.value(QStringLiteral("custom_ytdlp_args")),
                 QJsonValue("--no-mtime --concurrent-fragments 2"));
        // The defaults have to reach two places besides the file: the service, which hands them to
        // the next item, and the More options widget on the Add URL page.
        QCOMPARE(window->download_service().next_item_choices().options, expected);
        QCOMPARE(window->add_url_page().more_options()->options(), expected);

        // What cannot be used is named, shown on the tab and never written.
        auto *tabs = window->findChild<QTabWidget *>(QStringLiteral("settings_tabs"));
        auto *problem = window->findChild<QLabel *>(QStringLiteral("settings_connection_problem"));
        QVERIFY(tabs && problem);
        // Each row names a field, the config key behind it, an unusable text and the words the
        // message must contain. The last row has a quote that is never closed, so its arguments
        // cannot even be split.
        const struct
        {
            const char *control, *key, *value, *named;
        } faults[] = {
                {"settings_proxy_url", "proxy_url", "ftp://127.0.0.1:21",
                 "The proxy cannot be used"},
                {"settings_custom_ytdlp_args", "custom_ytdlp_args", "--exec 'rm -rf ~'", "--exec"},
                {"settings_custom_ytdlp_args", "custom_ytdlp_args", "-o /etc/passwd", "-o"},
                {"settings_custom_ytdlp_args", "custom_ytdlp_args", "--user-agent \"open",
                 "cannot be read"},
        };
        for (const auto &fault : faults) {
            // Goes back to the first tab, General, so that finding the Options tab open afterwards
            // can only be the work of the refused Save.
            tabs->setCurrentIndex(0);
            const QJsonValue before = storedConfig().value(QLatin1String(fault.key));
            auto *edit = window->findChild<QLineEdit *>(QLatin1String(fault.control));
            QVERIFY(edit);
            // Remembers the usable text, which is put back at the end of the pass. Without that,
            // the proxy fault of the first row would still block Save in the later rows, and the
            // message might name the wrong field.
            const QString kept = edit->text();
            enter(edit, QLatin1String(fault.value));
            // Checked before Save is clicked: the label on the tab reacts to the edit itself.
            QVERIFY2(problem->text().contains(QLatin1String(fault.named)),
                     qPrintable(problem->text()));
            save(*window);
            const QString said = status_text(*window);
            QVERIFY2(said.contains(QLatin1String(fault.named)) &&
                             said.contains(QStringLiteral("Nothing was saved.")),
                     qPrintable(said));
            QCOMPARE(window->app_status_bar().current_kind(), QStringLiteral("error"));
            QCOMPARE(tabs->tabText(tabs->currentIndex()), QStringLiteral("Options"));
            // Reading the file again shows that the refused value did not get through, whatever
            // the message says.
            QCOMPARE(storedConfig().value(QLatin1String(fault.key)), before);
            enter(edit, kept);
            // isHidden() asks only whether the label itself was hidden. isVisible() would also be
            // false whenever the tab or page around it is not on screen, and so would prove
            // nothing.
            QVERIFY(problem->isHidden());
        }
        // A proxy switched off is not checked.
        enter(control(*window, QStringLiteral("settings_proxy_enabled")), QStringLiteral("false"));
        enter(control(*window, QStringLiteral("settings_proxy_url")), QStringLiteral("nonsense"));
        save(*window);
        // The text is stored even though it is no usable proxy address, so what the user typed is
        // kept while the proxy is off.
        QCOMPARE(storedConfig().value(QStringLiteral("proxy_url")), QJsonValue("nonsense"));

        auto seen = std::make_shared<Answer>();
        // Set up first, because the click in the next line waits for the answer.
        answerNextMessageBox(QMessageBox::Yes, seen);
        window->findChild<QPushButton *>(QStringLiteral("settings_reset_btn"))->click();
        // The earlier copy is out of date after the reset, so the file is read again. The default
        // options are expected as an empty object, and the texts as empty strings rather than
        // missing keys.
        written = storedConfig();
        QCOMPARE(written.value(QStringLiteral("default_download_options")), QJsonObject());
        QCOMPARE(written.value(QStringLiteral("proxy_enabled")), QJsonValue(false));
        QCOMPARE(written.value(QStringLiteral("user_agent")), QJsonValue(""));
        QCOMPARE(written.value(QStringLiteral("custom_ytdlp_args")), QJsonValue(""));
        QVERIFY(!defaults->chapters_box()->isChecked());
    }

    // The language choice: by its key, each language by its own name; another language than the
    // running one is said to take effect at the next start.
    void language_choice_takes_effect_at_the_next_start()
    {
        auto window = startWindow();
        auto *language = window->findChild<QComboBox *>(QStringLiteral("settings_language"));
        QVERIFY(language && !language->accessibleName().isEmpty() &&
                !language->toolTip().isEmpty());
        // The combo keeps the key as item data and the language name as item text. The test
        // selects and compares by key, since that is what goes into the file.
        QCOMPARE(language->currentData().toString(), QStringLiteral("system"));
        QStringList names;
        for (int i = 0; i < language->count(); ++i)
            names << language->itemText(i);
        QCOMPARE(names, (QStringList{"System", "English", "Deutsch", "Español"}));
        language->setCurrentIndex(language->findData(QStringLiteral("de")));
        save(*window);
        QCOMPARE(storedConfig().value(QStringLiteral("language")), QJsonValue("de"));
        // The window is running in English, so choosing "de" adds a hint to the usual message.
        // Choosing "en" below changes nothing for the running program and gives the plain message
        // again.
        QVERIFY2(status_text(*window).contains(QStringLiteral("next time Tolbrin starts")),
                 qPrintable(status_text(*window)));
        // The running language again: saved as usual.
        language->setCurrentIndex(language->findData(QStringLiteral("en")));
        save(*window);
        QCOMPARE(storedConfig().value(QStringLiteral("language")), QJsonValue("en"));
        QCOMPARE(status_text(*window), QStringLiteral("💾 Settings saved successfully!"));
    }

    void save_reports_an_unwritable_configuration()
    {
        auto window = startWindow();
        // Attached before Save, so it records each message in turn and not just the last one left
        // in the status bar. The first argument is the text, the second the kind.
        QSignalSpy shownMessages(&window->app_status_bar(), &AppStatusBar::message_shown);
        // A folder where config.json should be: the file cannot be replaced.
        const QString path = get_config_manager()->config_path();
        // init has written the file, so it has to go before a folder can take its name.
        QVERIFY(QFile::remove(path));
        QVERIFY(QDir().mkpath(path));
        enter(control(*window, QStringLiteral("settings_max_downloads")), QStringLiteral("3"));
        save(*window);
        QVERIFY2(status_text(*window).startsWith(QStringLiteral("Error saving settings: ")),
                 qPrintable(status_text(*window)));
        // The status must be longer than the bare prefix, which means that some reason follows it.
        QVERIFY(status_text(*window).size() > QStringLiteral("Error saving settings: ").size());
        QCOMPARE(window->app_status_bar().current_kind(), QStringLiteral("error"));
        // A success message that the error replaced at once would not be seen in the status bar,
        // so the whole record is searched.
        for (const QList<QVariant> &message : std::as_const(shownMessages))
            QVERIFY2(message.at(1).toString() != u"success", qPrintable(message.at(0).toString()));
        // Clears the way for init, which must write config.json again before the next test.
        // rmdir() removes only an empty folder, so it also shows that nothing was put inside.
        QVERIFY(QDir().rmdir(path));
    }

    void reset_asks_first_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("answered No") << false;
        QTest::newRow("answered Yes") << true;
    }

    void reset_asks_first()
    {
        QFETCH(bool, yes);
        auto window = startWindow();
        // Three edits that are not saved and one switch that acts at once. Together they show what
        // each answer does to the page, to the file and to the running program.
        enter(control(*window, QStringLiteral("settings_max_downloads")), QStringLiteral("4"));
        enter(control(*window, QStringLiteral("settings_default_format")), QStringLiteral("WAV"));
        enter(control(*window, QStringLiteral("settings_font_size")), QStringLiteral("16"));
        enter(control(*window, QStringLiteral("clipboard_toggle")), QStringLiteral("true"));
        QVERIFY(window->app_clipboard().is_monitoring());

        auto seen = std::make_shared<Answer>();
        answerNextMessageBox(yes ? QMessageBox::Yes : QMessageBox::No, seen);
        window->findChild<QPushButton *>(QStringLiteral("settings_reset_btn"))->click();
        // Can be read right after the click, because the click returned only after the box had
        // been answered.
        QCOMPARE(seen->title, QStringLiteral("Reset Settings"));
        QCOMPARE(seen->text,
                 QStringLiteral("Are you sure you want to reset all settings to their default "
                                "values?"));
        // With No as the default, pressing Enter by reflex leaves the settings alone.
        QCOMPARE(seen->default_button, QMessageBox::No);

        const Config written = storedConfig();
        // No has to leave both sides as they were: the page still shows the unsaved 4, while the
        // file still holds the default 2 from init.
        if (!yes) {
            QCOMPARE(shown(control(*window, QStringLiteral("settings_max_downloads"))),
                     QStringLiteral("4"));
            QCOMPARE(shown(control(*window, QStringLiteral("settings_default_format"))),
                     QStringLiteral("WAV"));
            QVERIFY(window->app_clipboard().is_monitoring());
            QCOMPARE(written.value(QStringLiteral("max_concurrent_downloads")), QJsonValue(2));
            return;
        }
        // init stored the home folder itself, so finding the Downloads folder here shows that
        // Reset changed both the field and the file.
        const QString downloads = QDir(QDir::homePath()).filePath(QStringLiteral("Downloads"));
        QCOMPARE(shown(control(*window, QStringLiteral("settings_output_path"))), downloads);
        QCOMPARE(shown(control(*window, QStringLiteral("settings_max_downloads"))),
                 QStringLiteral("2"));
        QCOMPARE(shown(control(*window, QStringLiteral("settings_default_format"))),
                 QStringLiteral("MP4"));
        // Reset has to stop the running clipboard watch too, not just clear the stored switch.
        QVERIFY(!window->app_clipboard().is_monitoring());
        QCOMPARE(written.value(QStringLiteral("default_output_dir")).toString(), downloads);
        QCOMPARE(written.value(QStringLiteral("font_size")), QJsonValue(11));
        QCOMPARE(written.value(QStringLiteral("monitor_clipboard")), QJsonValue(false));
        QCOMPARE(status_text(*window), QStringLiteral("🔄 Settings reset to defaults"));
    }

    void add_url_folder_follows_save()
    {
        QTemporaryDir folder;
        auto window = startWindow();
        enter(control(*window, QStringLiteral("settings_output_path")), folder.path());
        save(*window);
        // The page answers for its folder through two methods, and both have to follow the saved
        // setting.
        QCOMPARE(window->add_url_page().download_folder(), folder.path());
        QCOMPARE(window->add_url_page().output_folder(), folder.path());
        // The window writes the output folder again at exit; the saved one stays.
        window->close();
        QCOMPARE(storedConfig().value(QStringLiteral("default_output_dir")).toString(),
                 folder.path());
    }

    void footer_hidden_on_the_action_tabs()
    {
        auto window = startWindow();
        auto *tabs = window->findChild<QTabWidget *>(QStringLiteral("settings_tabs"));
        auto *footer = window->findChild<QWidget *>(QStringLiteral("settings_footer_widget"));
        auto *saveButton = window->findChild<QPushButton *>(QStringLiteral("settings_save_btn"));
        QVERIFY(tabs && footer && saveButton);
        const QStringList titles = {"General", "Downloads", "Interface", "Clipboard",
                                    "Tools",   "Engines",   "Advanced",  "Options"};
        // Checked before the loop, which uses the tab index to look up a title.
        QCOMPARE(tabs->count(), titles.size());
        for (int i = 0; i < tabs->count(); ++i) {
            QCOMPARE(tabs->tabText(i), titles[i]);
            tabs->setCurrentIndex(i);
            // Tools and Engines hold buttons that act at once, so there is nothing to save there.
            // Save is disabled along with the hidden footer, not merely out of sight.
            const bool expected = titles[i] != u"Tools" && titles[i] != u"Engines";
            QCOMPARE(!footer->isHidden(), expected);
            QCOMPARE(saveButton->isEnabled(), expected);
        }
        // Each group of action buttons shares one size.
        for (const QStringList &group :
             {QStringList{"tools_check_updates_btn", "tools_open_log_folder_btn",
                          "tools_about_btn"},
              QStringList{"recheck_engines_btn", "update_engines_btn"},
              QStringList{"settings_reset_btn", "settings_save_btn"}}) {
            // The first button of the group sets the measure for the others; sizes are not
            // compared between groups.
            const QSize first = window->findChild<QPushButton *>(group[0])->size();
            // The comparison is retried while events are processed, because a layout may give the
            // buttons their final size only after the window has started.
            for (const QString &name : group)
                QTRY_COMPARE(window->findChild<QPushButton *>(name)->size(), first);
        }
    }

    void show_engine_status_sets_the_labels()
    {
        auto window = startWindow();
        auto *status = window->findChild<QLabel *>(QStringLiteral("engine_status_label"));
        auto *details = window->findChild<QLabel *>(QStringLiteral("engine_details_label"));
        auto *recheck = window->findChild<QPushButton *>(QStringLiteral("recheck_engines_btn"));
        QVERIFY(status && details && recheck);
        // Nothing has checked yet, and the summary does not pretend that something does.
        QCOMPARE(status->text(), QStringLiteral("🛠 Engines not checked yet"));
        QCOMPARE(details->text(), QStringLiteral("yt-dlp • FFmpeg • FFprobe • Deno"));
        // The format is checked as well as the text, since QLabel::text() returns the string as it
        // was set, with its tags, even when the label would draw it as rich text.
        QCOMPARE(status->textFormat(), Qt::PlainText);
        QCOMPARE(details->textFormat(), Qt::PlainText);

        // The test emits the signal itself, so no engine is really checked. The last argument says
        // whether a check is running: true disables the recheck button and changes its text, and
        // false puts both back.
        emit window->app_update().engine_status_changed(QStringLiteral("Checking <b>now</b>"),
                                                        QStringLiteral("yt-dlp …"), true);
        QCOMPARE(status->text(), QStringLiteral("Checking <b>now</b>"));
        QCOMPARE(details->text(), QStringLiteral("yt-dlp …"));
        QCOMPARE(recheck->text(), QStringLiteral("🔍 Checking..."));
        QVERIFY(!recheck->isEnabled());

        emit window->app_update().engine_status_changed(QStringLiteral("✅ All engines ready"),
                                                        QStringLiteral("yt-dlp 2025.01.01"), false);
        QCOMPARE(status->text(), QStringLiteral("✅ All engines ready"));
        QCOMPARE(details->text(), QStringLiteral("yt-dlp 2025.01.01"));
        QCOMPARE(recheck->text(), QStringLiteral("🔍 Recheck Engines"));
        QVERIFY(recheck->isEnabled());
    }

    void open_log_folder_opens_the_logs_folder()
    {
        FileOpener opener;
        // Sends file addresses to the local opener, so the click starts no file manager on the
        // machine and the address can be inspected. It has to be registered before the click.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &opener, "open");
        auto window = startWindow();
        window->findChild<QPushButton *>(QStringLiteral("tools_open_log_folder_btn"))->click();
        // Removed before the comparisons, because a failed comparison leaves the function at once,
        // and the handler would then point to an opener that no longer exists.
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        // Comparing the whole list also shows that the folder was opened exactly once.
        QCOMPARE(opener.opened, QList<QUrl>{QUrl::fromLocalFile(PathManager::logs_dir())});
        QCOMPARE(status_text(*window), QStringLiteral("📁 Opened log folder"));
        QCOMPARE(window->app_status_bar().current_kind(), QStringLiteral("success"));
    }

    void tab_gaps_follow_the_font_size_data()
    {
        QTest::addColumn<int>("font");
        QTest::addColumn<QString>("tab");
        QTest::addColumn<int>("gap"); // -1: the profile's tab spacing
        QTest::newRow("downloads at 11") << 11 << "downloads" << 10;
        QTest::newRow("downloads at 22") << 22 << "downloads" << 2;
        // 16 lies 5 of the 11 steps from 11 to 22. The gap shrinks by 8 over that range, so it is
        // 10 - 3.64 = 6.36, expected here as 6.
        QTest::newRow("downloads halfway") << 16 << "downloads" << 6; // 10 - 8 * 5/11
        QTest::newRow("interface at 22") << 22 << "interface" << 2;
        QTest::newRow("advanced at 11") << 11 << "advanced" << 8;
        QTest::newRow("engines at 22") << 22 << "engines" << 4;
        QTest::newRow("general keeps the tab spacing") << 22 << "general" << -1;
    }

    void tab_gaps_follow_the_font_size()
    {
        QFETCH(int, font);
        QFETCH(QString, tab);
        QFETCH(int, gap);
        auto window = startWindow();
        // Sets the value in the running settings without Save. The profile is refreshed after that
        // and read last, so the spacing expected for a gap of -1 belongs to the same font size as
        // the layout.
        window->settings().set(QStringLiteral("font_size"), font);
        window->refresh_responsive_profile();
        const ResponsiveProfile profile = window->get_responsive_profile();
        window->app_settings().update_settings_responsive_layout();
        // The tab column completes the object name: "downloads" looks up "settings_tab_downloads".
        QWidget *page = window->findChild<QWidget *>(QStringLiteral("settings_tab_") + tab);
        QVERIFY(page && page->layout());
        QCOMPARE(page->layout()->spacing(), gap < 0 ? profile.tab_spacing : gap);
    }

    void spin_boxes_take_the_theme_style()
    {
        auto window = startWindow();
        auto *spin = window->findChild<QSpinBox *>(QStringLiteral("settings_font_size"));
        QVERIFY(spin);
        // Retried while events are processed, so the style may also be applied shortly after the
        // window has started.
        QTRY_COMPARE(spin->styleSheet(), window->app_settings().get_spinbox_style());
        QCOMPARE(spin->alignment(), Qt::AlignCenter);
        QVERIFY(spin->styleSheet().contains(QStringLiteral("#2c5aa0")));
        enter(control(*window, QStringLiteral("settings_theme")), QStringLiteral("Dark Theme"));
        save(*window);
        // Waits for the dark colour first. The exact comparison after it then runs against a spin
        // box that has already been restyled.
        QTRY_VERIFY(spin->styleSheet().contains(QStringLiteral("#22c55e")));
        QCOMPARE(spin->styleSheet(), window->app_settings().get_spinbox_style());
        // The page saved from stays the one marked in the sidebar, in the new theme's look.
        QCOMPARE(window->current_section(), QStringLiteral("settings"));
        auto *settingsButton =
                window->findChild<QPushButton *>(QStringLiteral("sidebar_settings_button"));
        // The mark and the look are checked separately, because a theme change that rebuilt the
        // style but forgot the active state would still leave the property right.
        QVERIFY(settingsButton->property("nav_active").toBool());
        QCOMPARE(settingsButton->styleSheet(),
                 window->app_navigation()._build_sidebar_button_style(true));
        auto *addUrlButton = window->findChild<QPushButton *>(QStringLiteral("nav_button_add_url"));
        QVERIFY(!addUrlButton->property("nav_active").toBool());
    }

    void changes_made_elsewhere_show_on_the_page()
    {
        QTemporaryDir folder;
        auto window = startWindow();
        // Entered before the changes from elsewhere, so that they have a chance to overwrite it. A
        // page that refilled all its controls on such a change would lose the 9.
        enter(control(*window, QStringLiteral("settings_retry")), QStringLiteral("9"));
        // The Add URL page's theme button and folder field change the same settings; the
        // button writes nothing to the file.
        const Config before = storedConfig();
        window->findChild<QPushButton *>(QStringLiteral("theme_btn"))->click();
        // The button shows the sun once the theme is dark, so its new text tells that the switch
        // has happened.
        QCOMPARE(window->findChild<QPushButton *>(QStringLiteral("theme_btn"))->text(),
                 QStringLiteral("☀️"));
        QCOMPARE(storedConfig(), before);
        // Stands for the folder field: it changes the shared setting directly, and the page has to
        // notice without a Save or a restart.
        window->settings().set(QStringLiteral("default_output_dir"), folder.path());
        QCOMPARE(shown(control(*window, QStringLiteral("settings_theme"))),
                 QStringLiteral("Dark Theme"));
        QCOMPARE(shown(control(*window, QStringLiteral("settings_output_path"))), folder.path());
        // An edit not yet saved stays.
        QCOMPARE(shown(control(*window, QStringLiteral("settings_retry"))), QStringLiteral("9"));
        // One Save now has to write the two values that came from outside together with the edit
        // made on the page.
        save(*window);
        const Config written = storedConfig();
        QCOMPARE(written.value(QStringLiteral("theme")).toString(), QStringLiteral("dark_theme"));
        QCOMPARE(written.value(QStringLiteral("default_output_dir")).toString(), folder.path());
        QCOMPARE(written.value(QStringLiteral("retry_attempts")), QJsonValue(9));
    }

    void clipboard_switches_act_without_save()
    {
        auto window = startWindow();
        // The two switches are checked differently: this one in the running settings, the
        // monitoring one below in the clipboard watcher and in the file, again without a click on
        // Save.
        enter(control(*window, QStringLiteral("auto_add_toggle")), QStringLiteral("true"));
        QVERIFY(window->settings().auto_add_clipboard());
        enter(control(*window, QStringLiteral("clipboard_toggle")), QStringLiteral("true"));
        QVERIFY(window->app_clipboard().is_monitoring());
        QCOMPARE(storedConfig().value(QStringLiteral("monitor_clipboard")), QJsonValue(true));
        // Switched off elsewhere, the page's switch follows.
        window->app_clipboard().toggle_clipboard_monitoring(false);
        QCOMPARE(shown(control(*window, QStringLiteral("clipboard_toggle"))),
                 QStringLiteral("false"));

        window->app_settings().log_clipboard_activity(QStringLiteral("Detected URL: <b>x</b>"));
        auto *log = window->findChild<QPlainTextEdit *>(QStringLiteral("clipboard_log"));
        QVERIFY(log);
        // The tags must come out as typed. Had the line been added as HTML, the log would read
        // "Detected URL: x".
        QCOMPARE(log->toPlainText(), QStringLiteral("Detected URL: <b>x</b>"));
    }
};

// The class uses Q_OBJECT inside a .cpp file, so the moc output for it has to be included here,
// after the class is complete; without it the program would not link.
TOLBRIN_GUI_TEST_MAIN(TestGuiSettingsPage)
#include "tst_gui_settings_page.moc"
