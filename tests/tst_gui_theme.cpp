// Theme switching in the real window, offscreen: with every page built, a switch restyles every
// page in both directions, each page's own look coming last; a page built after a switch takes
// the current theme; the theme button changes its glyph and writes nothing to the file.
#include "core/config_manager.h"
#include "core/history_manager.h"
#include "core/settings.h"
#include "core/theme_manager.h"
#include "gui/components/download_item_widget.h"
#include "gui/main_window.h"
#include "gui/navigation.h"
#include "gui/pages/converter_page.h"
#include "gui/pages/queue_page.h"
#include "gui/settings.h"
#include "gui/theme.h"
#include "support/gui_test_main.h"
#include "support/media_fixtures.h"
#include "support/test_processes.h"
#include "support/test_window.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

HistoryEntry entry(const QString &title, const QString &status)
{
    return HistoryEntry{
            {"date", "2025-03-01 10:00"}, {"title", title}, {"size", "10 MB"}, {"format", "MP4"},
            {"status", status},           {"path", "/tmp"}};
}

template<typename T = QWidget>
T *named(const QObject &parent, const char *name)
{
    return parent.findChild<T *>(QLatin1String(name));
}

// The colours each page uses of its own in one theme.
struct Expected
{
    QString hero_title;       // Add URL page's headline
    QString input_background; // every line edit
    QString card_speed;       // a waiting queue card's speed text
    QString stats_title;      // statistics page title and table
    QString stats_table;
    QString converter_row; // a converter file row
    QString history_card;
    QString import_text;   // import and export subtitle
    QString settings_text; // settings descriptions
};

Expected expected(bool dark)
{
    if (dark)
        return {"#ffffff", "#4a5568", "#4ade80", "#ffffff", "#23272f",
                "#353535", "#404040", "#ffffff", "#d1d5db"};
    return {"#1e3a8a", "#ffffff", "#1e864a", "#2c5aa0", "#ffffff",
            "#f8fafc", "#ffffff", "#2c3e50", "#2c3e50"};
}

QByteArray configBytes()
{
    QFile file(get_config_manager()->config_path());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestGuiTheme : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;

    // A window with every page built and shown once, a queue card whose engine waits, a file
    // in the converter and a failed download in the history, in the light theme.
    std::unique_ptr<MainWindow> startFullWindow()
    {
        auto window = start_test_window(m_dir->path());
        for (const QString &key : window->page_keys())
            window->show_page(key);
        // A download that reports 2 MiB/s once, then waits.
        qputenv("TOLBRIN_FAKE_SCRIPT",
                QFile::encodeName(script("print [download] Destination: ${OUT:mp4}\n"
                                         "print [download]  10.0% of  100.00MiB at    2.00MiB/s "
                                         "ETA 00:45\n"
                                         "hang\n")));
        const std::optional<QString> id = window->queue_page().add_url_to_queue(
                "https://vimeo.com/7001", QVariantMap{{"title", "running card"}});
        if (!id || !QTest::qWaitFor(
                           [&] {
                               DownloadItemWidget *card = window->queue_page().card(*id);
                               return card && card->findChild<QLabel *>("card_speed");
                           },
                           20000))
            qWarning("the card did not show its speed");
        const QString media = m_dir->filePath("clip.mp4");
        QFile file(media);
        if (file.open(QIODevice::WriteOnly))
            file.write("not really a video");
        file.close();
        window->convert_format().set_files_chooser([media] { return QStringList{media}; });
        window->convert_format().add_converter_files();
        window->history_manager().add_entry(entry("blocked video", "Failed (error 403)"));
        window->history_manager().add_entry(entry("good video", "Completed"));
        window->show_page("statistics");
        // The statistics page colours only plain status words; the theme's pass colours every
        // cell that names a status.
        window->app_theme().apply_enhanced_theme("light_theme");
        return window;
    }

    QString script(const QString &text)
    {
        const QString path = m_dir->filePath("script.txt");
        write_script(path, text);
        return path;
    }

    static void checkLook(MainWindow &window, const QString &theme)
    {
        const bool dark = theme == u"dark_theme";
        const Expected e = expected(dark);
        const QMap<QString, int> fonts = window.get_ui_font_sizes();
        QCOMPARE(window.current_theme(), theme);
        QCOMPARE(window.settings().theme(), theme);
        QCOMPARE(window.styleSheet(), window_style_sheet_all_themes(fonts));
        QCOMPARE(window.property(kWindowThemeProperty).toString(), dark ? "dark" : "light");
        // The hidden pages take the look one per turn of the event loop.
        QTRY_COMPARE(window.app_theme().pending_page_restyles(), 0);
        for (const QString &key : window.page_keys()) {
            QWidget *page = window.page_widget(key);
            QCOMPARE(page->palette().color(page->backgroundRole()),
                     QColor(theme_palette(dark).page_background));
        }

        // Add URL: the page's own headline; the inputs and check boxes of the passes.
        QVERIFY(named<QLabel>(window, "hero_title")
                        ->styleSheet()
                        .contains("color: " + e.hero_title));
        auto *url = named<QLineEdit>(window, "url_input");
        QVERIFY2(url->styleSheet().contains("background-color: " + e.input_background),
                 qPrintable(url->styleSheet()));
        // Every field's hint reads on its ground (the style sheets alone draw it at half the
        // text's strength).
        QCOMPARE(url->palette().color(QPalette::PlaceholderText),
                 QColor(theme_palette(dark).input_placeholder));
        int hinted = 0;
        for (QLineEdit *field : window.findChildren<QLineEdit *>()) {
            if (field->placeholderText().isEmpty())
                continue;
            ++hinted;
            const QPalette &pal = field->palette();
            const double ratio = contrast_ratio(pal.color(QPalette::PlaceholderText).name(),
                                                pal.color(field->backgroundRole()).name());
            QVERIFY2(ratio >= kBodyTextContrast,
                     qPrintable(field->objectName() + ": " + QString::number(ratio)));
        }
        QVERIFY(hinted >= 2);
        for (QCheckBox *box : window.findChildren<QCheckBox *>())
            QCOMPARE(box->styleSheet(), window.get_checkbox_style());
        QVERIFY(named<QFrame>(window, "url_card")
                        ->styleSheet()
                        .contains("background-color: " + theme_palette(dark).card_background));

        // Queue: the cards' shared sheet with its buttons, and a card's own texts.
        const QStringList ids = window.queue_page().item_ids();
        QCOMPARE(ids.size(), 1);
        DownloadItemWidget *card = window.queue_page().card(ids.first());
        QCOMPARE(card->parentWidget()->styleSheet(),
                 DownloadItemWidget::style_sheet_for(fonts, theme));
        QVERIFY(card->styleSheet().isEmpty()); // no content-card sheet over the list's
        auto *speed = card->findChild<QLabel *>("card_speed");
        QVERIFY(speed);
        QVERIFY2(speed->styleSheet().contains(e.card_speed), qPrintable(speed->styleSheet()));

        // Statistics: the page's own title and table look, and the status cells by their text.
        QLabel *statsTitle = window.page_widget("statistics")->findChild<QLabel *>("page_title");
        QVERIFY2(statsTitle->styleSheet().contains("color: " + e.stats_title),
                 qPrintable(statsTitle->styleSheet()));
        auto *table = named<QTableWidget>(window, "activity_table");
        QVERIFY2(table->styleSheet().contains("background-color: " + e.stats_table),
                 qPrintable(table->styleSheet()));
        QVERIFY(!table->styleSheet().contains("font-size: 17px")); // not the generic table look
        QCOMPARE(table->item(0, 2)->text(), QString("Completed"));
        QCOMPARE(table->item(0, 2)->foreground().color(), QColor(dark ? "#4ade80" : "#15803d"));
        QCOMPARE(table->item(1, 2)->text(), QString("Failed (error 403)"));
        QCOMPARE(table->item(1, 2)->foreground().color(), QColor(dark ? "#f87171" : "#b91c1c"));
        QVERIFY(table->item(1, 2)->font().bold());
        QCOMPARE(table->item(1, 1)->foreground(), QBrush()); // a title keeps its colour

        // Converter: the file list in the page's colours.
        QVERIFY(named<QFrame>(window, "converter_file_row"));
        QVERIFY(named<QWidget>(window, "converter_content")
                        ->styleSheet()
                        .contains("QFrame#converter_file_row { background-color: " +
                                  e.converter_row));

        // History, import and export, settings: each page's own colours.
        QVERIFY(named<QFrame>(window, "history_card")->styleSheet().contains(e.history_card));
        QVERIFY(named<QLabel>(window, "import_export_subtitle")
                        ->styleSheet()
                        .contains("color: " + e.import_text));
        const QList<QLabel *> settingsLabels =
                window.page_widget("settings")->findChildren<QLabel *>();
        int described = 0;
        for (QLabel *label : settingsLabels) {
            const QString sheet = label->styleSheet();
            if (sheet.startsWith("QLabel { color: ") && sheet.contains("font-weight: 750"))
                described += sheet.contains("color: " + e.settings_text) ? 1 : -1000;
        }
        QVERIFY(described > 0);

        // The sidebar marks the page shown; the spin boxes follow a moment later.
        auto *statsButton = named<QPushButton>(window, "nav_button_statistics");
        QVERIFY(statsButton->property("nav_active").toBool());
        QCOMPARE(statsButton->styleSheet(),
                 window.app_navigation()._build_sidebar_button_style(true));
        auto *spin = named<QSpinBox>(window, "settings_font_size");
        QTRY_COMPARE(spin->styleSheet(), window.app_settings().get_spinbox_style());
    }

    // With TOLBRIN_SCREENSHOT_DIR set, a picture of every page as the switch left it.
    static void savePages(MainWindow &window, const QString &prefix)
    {
        const QString dir = qEnvironmentVariable("TOLBRIN_SCREENSHOT_DIR");
        if (dir.isEmpty())
            return;
        const QString shown = window.current_section();
        for (const QString &key : window.page_keys()) {
            window.show_page(key);
            QTest::qWait(50);
            window.grab().save(QDir(dir).filePath(prefix + "_" + key + ".png"));
        }
        window.show_page(shown);
    }

private slots:
    void initTestCase() { QVERIFY(link_fake_engine("yt-dlp")); }

    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        qunsetenv("TOLBRIN_FAKE_SCRIPT");
    }

    void switch_restyles_every_page()
    {
        auto window = startFullWindow();
        checkLook(*window, "light_theme");
        window->app_theme().apply_enhanced_theme("dark_theme");
        checkLook(*window, "dark_theme");
        savePages(*window, "switched_dark");
        window->app_theme().apply_enhanced_theme("light_theme");
        checkLook(*window, "light_theme");
        savePages(*window, "switched_light");
        // The same theme again leaves every page's own look in place.
        window->app_theme().apply_enhanced_theme("light_theme");
        checkLook(*window, "light_theme");
        QVERIFY(window->close());
    }

    // The page in view has the new look when the switch returns; the hidden ones wait for a free
    // turn of the event loop, or take it just before they are shown.
    void hidden_pages_follow_after_the_switch_or_when_shown()
    {
        auto window = startFullWindow();
        AppTheme &theme = window->app_theme();
        checkLook(*window, "light_theme");
        const int pages = int(window->page_keys().size());
        QCOMPARE(window->current_section(), QString("statistics"));
        QLabel *statsTitle = window->page_widget("statistics")->findChild<QLabel *>("page_title");
        auto *historyCard = named<QFrame>(*window, "history_card");
        QWidget *historyPage = window->page_widget("history");

        theme.apply_enhanced_theme("dark_theme");
        QVERIFY(statsTitle->styleSheet().contains("color: " + expected(true).stats_title));
        QCOMPARE(window->page_widget("statistics")->palette().color(QPalette::Window),
                 QColor(theme_palette(true).page_background));
        QCOMPARE(theme.pending_page_restyles(), pages - 1);
        QVERIFY(historyCard->styleSheet().contains(expected(false).history_card));
        QCOMPARE(historyPage->palette().color(QPalette::Window),
                 QColor(theme_palette(false).page_background));

        window->show_page("history");
        QVERIFY(historyCard->styleSheet().contains(expected(true).history_card));
        QCOMPARE(historyPage->palette().color(QPalette::Window),
                 QColor(theme_palette(true).page_background));
        QCOMPARE(theme.pending_page_restyles(), pages - 2);

        // Switched back before the others had their turn: they all end in the light look.
        window->show_page("statistics");
        theme.apply_enhanced_theme("light_theme");
        QCOMPARE(theme.pending_page_restyles(), pages - 1);
        checkLook(*window, "light_theme");
        QVERIFY(window->close());
    }

    void toggle_changes_the_glyph_and_writes_nothing()
    {
        auto window = startFullWindow();
        const QByteArray stored = configBytes();
        QVERIFY(!stored.isEmpty());
        auto *button = named<QPushButton>(*window, "theme_btn");
        button->click();
        QCOMPARE(button->text(), QString("☀️"));
        checkLook(*window, "dark_theme");
        button->click();
        QCOMPARE(button->text(), QString("🌙"));
        checkLook(*window, "light_theme");
        QCOMPARE(configBytes(), stored);
        QVERIFY(window->close());
    }

    void pages_built_after_a_switch_take_the_theme()
    {
        // The switch comes before the secondary pages exist: it reaches only the first page,
        // and each later page builds itself in the dark colours.
        auto window = std::make_unique<MainWindow>();
        window->app_theme().apply_enhanced_theme("dark_theme");
        QVERIFY(!window->page_widget("statistics"));
        window->show();
        QTRY_VERIFY(window->page_widget("settings"));
        const Expected e = expected(true);
        QVERIFY(named<QLabel>(*window, "hero_title")->styleSheet().contains(e.hero_title));
        QLabel *statsTitle = window->page_widget("statistics")->findChild<QLabel *>("page_title");
        QVERIFY(statsTitle->styleSheet().contains("color: " + e.stats_title));
        QVERIFY(named<QFrame>(*window, "history_card")->styleSheet().contains(e.history_card));
        QVERIFY(named<QLabel>(*window, "import_export_subtitle")
                        ->styleSheet()
                        .contains("color: " + e.import_text));
        QVERIFY(named<QWidget>(*window, "converter_content")
                        ->styleSheet()
                        .contains("background-color: #404040"));
        auto *spin = named<QSpinBox>(*window, "settings_font_size");
        QTRY_COMPARE(spin->styleSheet(), window->app_settings().get_spinbox_style());
        QVERIFY(spin->styleSheet().contains("#22c55e"));
        // The next switch reaches them all.
        window->app_theme().apply_enhanced_theme("light_theme");
        QTRY_COMPARE(window->app_theme().pending_page_restyles(), 0);
        QVERIFY(statsTitle->styleSheet().contains("color: #2c5aa0"));
        QVERIFY(named<QFrame>(*window, "history_card")->styleSheet().contains("#ffffff"));
    }
};

TOLBRIN_GUI_TEST_MAIN(TestGuiTheme)
#include "tst_gui_theme.moc"
