// The Add URL page's download settings: format and quality choices, the output folder with its
// Browse and Open buttons, and what a new download takes from them.
#include "core/config_manager.h"
#include "core/download_choices.h"
#include "core/settings.h"
#include "gui/main_window.h"
#include "gui/pages/add_url_page.h"
#include "gui/status_bar.h"
#include "support/file_opener.h"
#include "support/gui_test_main.h"

#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <memory>

class TestGuiAddUrlPage : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<MainWindow> startWindow()
    {
        auto window = std::make_unique<MainWindow>();
        window->set_config(load_enhanced_configuration());
        window->show();
        return window;
    }

private slots:
    void quality_follows_the_format_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("first");
        QTest::newRow("mp3") << "MP3 (Audio)"
                             << "MP3"
                             << "320kbps";
        QTest::newRow("opus") << "OPUS (Audio)"
                              << "OPUS"
                              << "320kbps";
        QTest::newRow("mkv") << "MKV (Video)"
                             << "MKV"
                             << "2160p";
        QTest::newRow("webm") << "WEBM (Video)"
                              << "WEBM"
                              << "2160p";
    }
    void quality_follows_the_format()
    {
        QFETCH(QString, entry);
        QFETCH(QString, word);
        QFETCH(QString, first);
        auto window = startWindow();
        AddUrlPage &page = window->add_url_page();
        auto *format = window->findChild<QComboBox *>(QStringLiteral("format_combo"));
        auto *quality = window->findChild<QComboBox *>(QStringLiteral("quality_combo"));
        QVERIFY(format && quality);
        QCOMPARE(page.selected_format(), QStringLiteral("MP4"));
        QCOMPARE(quality->count(), 4); // the list before any change of format
        format->setCurrentText(entry);
        QCOMPARE(page.selected_format(), word);
        QCOMPARE(page.selected_quality(), first);
        QCOMPARE(quality->count(), download_choices::quality_entries(word).size());
    }

    void open_output_folder_data()
    {
        QTest::addColumn<QString>("folder"); // "<temp>" for an existing folder
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("kind");
        QTest::newRow("empty") << "  "
                               << "No output folder selected"
                               << "warning";
        QTest::newRow("missing") << "/nonexistent/tolbrin"
                                 << "Output folder does not exist"
                                 << "error";
        QTest::newRow("existing") << "<temp>"
                                  << "📁 Opened output folder"
                                  << "success";
    }
    void open_output_folder()
    {
        QFETCH(QString, folder);
        QFETCH(QString, message);
        QFETCH(QString, kind);
        QTemporaryDir temp;
        if (folder == u"<temp>")
            folder = temp.path();
        FileOpener opener;
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &opener, "open");
        auto window = startWindow();
        auto *field = window->findChild<QLineEdit *>(QStringLiteral("output_path_edit"));
        QVERIFY(field);
        field->setText(folder);
        auto *open = window->findChild<QPushButton *>(QStringLiteral("open_output_btn"));
        QVERIFY(open);
        open->click();
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        QCOMPARE(window->app_status_bar().current_message(), message);
        QCOMPARE(window->app_status_bar().current_kind(), kind);
        if (kind == u"success")
            QCOMPARE(opener.opened, QList<QUrl>{QUrl::fromLocalFile(folder)});
        else
            QVERIFY(opener.opened.isEmpty());
    }

    void empty_folder_field_means_downloads()
    {
        auto window = startWindow();
        auto *field = window->findChild<QLineEdit *>(QStringLiteral("output_path_edit"));
        QTest::keyClicks(field, QStringLiteral("/tmp/x"));
        QCOMPARE(window->settings().output_folder(), QStringLiteral("/tmp/x"));
        QCOMPARE(window->add_url_page().download_folder(), QStringLiteral("/tmp/x"));
        field->clear();
        QCOMPARE(window->add_url_page().download_folder(),
                 QDir::home().filePath(QStringLiteral("Downloads")));
    }
};

TOLBRIN_GUI_TEST_MAIN(TestGuiAddUrlPage)
#include "tst_gui_add_url_page.moc"
