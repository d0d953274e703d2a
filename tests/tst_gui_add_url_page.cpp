// The Add URL page's download settings: format and quality choices, the output folder with its
// Browse and Open buttons, and what a new download takes from them.
#include "core/config_manager.h"
#include "core/download_choices.h"
#include "core/download_service.h"
#include "core/settings.h"
#include "gui/download_options_widget.h"
#include "gui/main_window.h"
#include "gui/pages/add_url_page.h"
#include "gui/status_bar.h"
#include "support/file_opener.h"
#include "support/gui_test_main.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <memory>

// Drives the Add URL page inside a real main window: the tests find widgets by their object names,
// change or click them, and then read what the page, the status bar, the settings and the download
// service report. Each test starts a window of its own through startWindow(). Direct clicks and
// edits are checked at once, while the cookie test answers through the event loop and has to be
// waited for. Renaming a widget's object name therefore breaks these tests even when the page
// still works.
class TestGuiAddUrlPage : public QObject
{
    Q_OBJECT

private:
    // The configuration is set before the window is shown. The caller owns the window, which is
    // destroyed when the test function returns, also after a failed check.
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
        // The entry is the text shown in the format list, the word is what the page returns for
        // it, and first is the quality expected to be selected after the change.
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("first");
        QTest::newRow("mp3") << "MP3 (Audio)"
                             << "MP3"
                             << "320kbps";
        QTest::newRow("opus") << "OPUS (Audio)"
                              << "OPUS"
                              << "320kbps";
        // Video formats start with a picture height, while the audio formats above start with a
        // bit rate, so a list that was not refilled would show.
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
        // findChild() gives null when no widget has that name and type, so this fails cleanly
        // instead of crashing below.
        QVERIFY(format && quality);
        // The rows leave MP4 out because a new window starts with it, and choosing it again would
        // change nothing.
        QCOMPARE(page.selected_format(), QStringLiteral("MP4"));
        QCOMPARE(quality->count(), 4); // the list before any change of format
        format->setCurrentText(entry);
        QCOMPARE(page.selected_format(), word);
        // The first quality must be selected after the change, and not a leftover from the list
        // for MP4.
        QCOMPARE(page.selected_quality(), first);
        // The expected count comes from the shared table of choices, so adding a quality there
        // does not break this test.
        QCOMPARE(quality->count(), download_choices::quality_entries(word).size());
    }

    void open_output_folder_data()
    {
        QTest::addColumn<QString>("folder"); // "<temp>" for an existing folder
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("kind");
        // Two spaces count as an empty field, so the input is not taken for a folder that is
        // missing.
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
        // The table is filled before this function creates its temporary folder, so the row holds
        // a marker that is replaced with the real path here.
        if (folder == u"<temp>")
            folder = temp.path();
        FileOpener opener;
        // File URLs now go to the opener's slot named "open" instead of the desktop, so no file
        // manager starts and the test can see what was asked for.
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &opener, "open");
        auto window = startWindow();
        auto *field = window->findChild<QLineEdit *>(QStringLiteral("output_path_edit"));
        QVERIFY(field);
        field->setText(folder);
        auto *open = window->findChild<QPushButton *>(QStringLiteral("open_output_btn"));
        QVERIFY(open);
        // click() runs the connected slots before it returns, so the message can be read without
        // waiting.
        open->click();
        // Removed before the comparisons, because a failing QCOMPARE leaves the function at once
        // and would skip this line.
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        QCOMPARE(window->app_status_bar().current_message(), message);
        QCOMPARE(window->app_status_bar().current_kind(), kind);
        // Success means exactly one opened URL, that of the folder. In the two refused cases
        // nothing may be opened at all.
        if (kind == u"success")
            QCOMPARE(opener.opened, QList<QUrl>{QUrl::fromLocalFile(folder)});
        else
            QVERIFY(opener.opened.isEmpty());
    }

    void empty_folder_field_means_downloads()
    {
        auto window = startWindow();
        auto *field = window->findChild<QLineEdit *>(QStringLiteral("output_path_edit"));
        // Sends a key event for each character, as a user would, so the field also emits
        // textEdited, which setText() does not.
        QTest::keyClicks(field, QStringLiteral("/tmp/x"));
        // The setting and the page must both have the typed folder already, without Enter being
        // pressed or the field losing the focus.
        QCOMPARE(window->settings().output_folder(), QStringLiteral("/tmp/x"));
        QCOMPARE(window->add_url_page().download_folder(), QStringLiteral("/tmp/x"));
        field->clear();
        // An empty field does not give an empty path: the page falls back to Downloads in the home
        // folder.
        QCOMPARE(window->add_url_page().download_folder(),
                 QDir::home().filePath(QStringLiteral("Downloads")));
    }

    // Test cookies: offered beside the cookies choice, idle without cookies; without an address
    // it says where to put one; a cookies file that cannot be read is said on the card and in
    // the status bar, and the button comes back; an edit meanwhile leaves the running test
    // alone, and the answer for cookies changed since is not shown.
    void test_cookies_says_what_came_of_it()
    {
        auto window = startWindow();
        DownloadOptionsWidget *more = window->add_url_page().more_options();
        QVERIFY(more);
        // The options are shut when the window starts, so they have to be opened before the button
        // can count as visible.
        window->findChild<QPushButton *>(QStringLiteral("more_options_button"))->click();
        QPushButton *test = more->test_cookies_button();
        // isVisibleTo() asks whether the button would show within this window, so the result does
        // not depend on the window itself being on screen.
        QVERIFY(test && test->isVisibleTo(window.get()));
        QVERIFY(!test->accessibleName().isEmpty() && !test->toolTip().isEmpty());
        QVERIFY(!test->isEnabled());
        QComboBox *cookies = more->cookies_box();
        // The entry is found by its stored value "file" and not by its label, so the label can be
        // reworded freely.
        cookies->setCurrentIndex(cookies->findData(QStringLiteral("file")));
        QVERIFY(test->isEnabled());
        QTemporaryDir folder;
        // The file is not created, so reading it fails in the same way on every machine.
        more->cookies_file_edit()->setText(folder.filePath(QStringLiteral("gone.txt")));

        // The URL field is still empty, so the answer is an immediate warning and no test starts.
        test->click();
        QVERIFY(more->cookie_test_label()->isVisibleTo(window.get()));
        QVERIFY(more->cookie_test_label()->text().contains(QStringLiteral("URL field")));
        QCOMPARE(window->app_status_bar().current_kind(), QStringLiteral("warning"));

        window->findChild<QLineEdit *>(QStringLiteral("url_input"))
                ->setText(QStringLiteral("https://vimeo.com/70"));
        test->click();
        QVERIFY(!test->isEnabled());
        // Editing an option that has nothing to do with cookies must not enable the button while
        // the test is still running.
        more->rate_edit()->setText(QStringLiteral("2M"));
        QVERIFY(!test->isEnabled());
        // QTRY_VERIFY keeps the event loop running until the condition holds or its time is up; a
        // plain check would come before the answer.
        QTRY_VERIFY(test->isEnabled());
        QCOMPARE(more->cookie_test_label()->text(),
                 QStringLiteral("❌ The test with these cookies failed: The chosen cookies file "
                                "cannot be read."));
        QCOMPARE(window->app_status_bar().current_kind(), QStringLiteral("error"));

        // The answer arrives on the event loop, after the file is changed here.
        test->click();
        more->cookies_file_edit()->setText(folder.filePath(QStringLiteral("other.txt")));
        // The button must come back even though the answer is discarded, or no further test could
        // be started.
        QTRY_VERIFY(test->isEnabled());
        QVERIFY(!more->cookie_test_label()->isVisibleTo(window.get()));
        // Another choice has not been tested.
        cookies->setCurrentIndex(0);
        QVERIFY(!more->cookie_test_label()->isVisibleTo(window.get()));
        QVERIFY(window->close());
    }

    // More options: shut at first; what is chosen there goes with the items added next (the
    // format card's changes keep it); a choice that cannot be used is said and left out; the
    // stored defaults reach the card.
    void more_options_go_with_the_next_items()
    {
        auto window = startWindow();
        // Automatic starting is switched off because an item is added below just to look at the
        // choices stored with it.
        window->settings().set(QStringLiteral("auto_start_downloads"), false);
        AddUrlPage &page = window->add_url_page();
        DownloadOptionsWidget *more = page.more_options();
        QVERIFY(more);
        auto *open = window->findChild<QPushButton *>(QStringLiteral("more_options_button"));
        QVERIFY(open && !open->accessibleName().isEmpty());
        QVERIFY(!more->isVisibleTo(window.get()));
        open->click();
        QVERIFY(more->isVisibleTo(window.get()));

        more->subtitle_edit()->setText(QStringLiteral("en, de"));
        more->metadata_box()->setChecked(true);
        more->sponsorblock_box()->setCurrentIndex(1); // remove
        // Removing segments without naming a category is a problem that is reported on the card;
        // ticking "sponsor" below clears it.
        QCOMPARE(more->problem(), QStringLiteral("Choose at least one SponsorBlock category."));
        QVERIFY(more->problem_label()->isVisibleTo(window.get()));
        more->category_box(QStringLiteral("sponsor"))->setChecked(true);
        QCOMPARE(more->problem(), QString());
        // "fast" is not a rate. It stays in the field on purpose, so the comparison below shows
        // that one unusable choice does not hold back the others.
        more->rate_edit()->setText(QStringLiteral("fast"));
        QVERIFY(!more->problem().isEmpty());
        more->file_name_box()->setCurrentIndex(more->file_name_box()->findData("uploader_title"));
        QCOMPARE(more->file_name_preview()->text(),
                 QStringLiteral("File name: Uploader - Video title"));

        DownloadService &service = window->download_service();
        // Starts from default options and sets just what was chosen above. As the whole object is
        // compared, an option that changed by mistake fails the test too.
        DownloadOptions expected;
        // The typed text "en, de" must arrive as two entries, without the comma or the space.
        expected.subtitle_languages = {QStringLiteral("en"), QStringLiteral("de")};
        expected.embed_metadata = true;
        expected.sponsorblock = DownloadOptions::SponsorBlock::Remove;
        expected.sponsorblock_categories = {QStringLiteral("sponsor")};
        expected.file_name_preset = QStringLiteral("uploader_title");
        // The unreadable rate is left out.
        QCOMPARE(service.next_item_choices().options, expected);
        // Another format keeps the options.
        auto *formats = window->findChild<QComboBox *>(QStringLiteral("format_combo"));
        QVERIFY(formats);
        formats->setCurrentIndex(formats->findText(QStringLiteral("MKV (Video)")));
        QCOMPARE(service.next_item_choices().options, expected);
        // The title is handed over with the address, and the returned id is empty if nothing was
        // added, so it is checked before use.
        const std::optional<QString> id =
                service.add_url(QStringLiteral("https://vimeo.com/70"),
                                QVariantMap{{QStringLiteral("title"), QStringLiteral("T")}});
        QVERIFY(id);
        // The options must be stored with the item itself and not just be offered for the next
        // one.
        QCOMPARE(service.config(*id)->options, expected);

        // The stored defaults reach the card.
        DownloadOptions defaults;
        defaults.embed_chapters = true;
        // Storing new defaults replaces everything on the card: chapters are switched on, and the
        // metadata box ticked earlier is cleared.
        window->settings().set(QStringLiteral("default_download_options"), defaults.to_json());
        QCOMPARE(service.next_item_choices().options, defaults);
        QVERIFY(more->chapters_box()->isChecked());
        QVERIFY(!more->metadata_box()->isChecked());
        // Puts the stored defaults back to an empty object and empties the queue, so that neither
        // is left over when the window closes.
        window->settings().set(QStringLiteral("default_download_options"), QJsonObject());
        service.clear_all();
        QVERIFY(window->close());
    }
};

// As the class is defined in this source file, its moc output is included after it.
TOLBRIN_GUI_TEST_MAIN(TestGuiAddUrlPage)
#include "tst_gui_add_url_page.moc"
