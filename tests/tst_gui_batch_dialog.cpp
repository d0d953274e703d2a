// The batch dialog as a user drives it: pasted text, the live count, the validation with its
// limit and results boxes, and the Add URL page's Batch Download button queueing the result.
#include "core/config_manager.h"
#include "core/download_service.h"
#include "core/settings.h"
#include "gui/batch_download_dialog.h"
#include "gui/main_window.h"
#include "gui/pages/add_url_page.h"
#include "gui/pages/queue_page.h"
#include "gui/status_bar.h"
#include "support/gui_test_main.h"
#include "support/media_fixtures.h"
#include "support/test_processes.h"
#include "support/test_window.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

// Runs the action on the next modal widget of type T once it shows.
template<typename T>
void onNextModal(std::function<void(T *)> action)
{
    // Each pass that finds no modal of type T queues another try, so the action can be armed
    // before the modal exists. Arm it before the call that opens the modal: a blocking call
    // returns only once the modal closes, and its nested event loop is what runs this timer.
    QTimer::singleShot(0, qApp, [action] {
        if (auto *modal = qobject_cast<T *>(QApplication::activeModalWidget()))
            action(modal);
        else
            onNextModal<T>(action);
    });
}

// The shown flag tells a box that never appeared from one that appeared with empty text.
struct SeenBox
{
    QString title;
    QString text;
    Qt::TextFormat format{Qt::AutoText};
    bool shown{false};
};

// Answers the next message box with OK and notes what it said.
void noteNextBox(SeenBox &seen)
{
    // The box is captured by reference, so the caller's SeenBox has to outlive the wait. The
    // fields are copied before the click, which closes the box.
    onNextModal<QMessageBox>([&seen](QMessageBox *box) {
        seen = {box->windowTitle(), box->text(), box->textFormat(), true};
        box->button(QMessageBox::Ok)->click();
    });
}

// Numbers start at 0 and no newline follows the last line: a count of 3 with "u%1" gives u0, u1
// and u2.
QString lines(int count, const QString &pattern)
{
    QStringList out;
    for (int i = 0; i < count; ++i)
        out << pattern.arg(i);
    return out.join(u'\n');
}

} // namespace

class TestGuiBatchDialog : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;

    // Needs the directory made by init(), so call it only from within a test.
    std::unique_ptr<MainWindow> startWindow() { return start_test_window(m_dir->path()); }

private slots:
    // Runs once, before the first test. If the link cannot be made, Qt Test skips the test
    // functions, as they depend on the fake engine.
    void initTestCase() { QVERIFY(link_fake_engine(QStringLiteral("yt-dlp"))); }

    // Runs before each test function. Replacing m_dir deletes the previous directory, so no test
    // sees files left there by an earlier one.
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        // Downloads wait for ever; information fetches answer at once.
        use_fake_scripts(m_dir->path(), QStringLiteral("hang\n"),
                         QStringLiteral("print {\"id\": \"x\", \"title\": \"Clip\", "
                                        "\"webpage_url\": \"${URL}\"}\n"));
    }

    void live_count_and_buttons()
    {
        auto window = startWindow();
        BatchDownloadDialog dialog(window.get());
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Batch Download"));
        QVERIFY(dialog.isModal());
        QCOMPARE(dialog.count_label()->text(), QStringLiteral("📹 Video URLs (0 / 100)"));
        QCOMPARE(dialog.information_label()->text(),
                 QStringLiteral("📝 Paste video URLs above to get started — 0 / 100"));
        QVERIFY(!dialog.validate_button()->isEnabled());
        QVERIFY(!dialog.add_button()->isEnabled());
        QVERIFY(dialog.url_text_edit()->placeholderText().startsWith(
                QStringLiteral("Paste video URLs here, one per line...\n\nExample:\n")));
        QCOMPARE(dialog.url_text_edit()->accessibleName(), QStringLiteral("Video URLs"));
        QVERIFY(dialog.url_text_edit()->tabChangesFocus());

        QPlainTextEdit *text = dialog.url_text_edit();
        // An address in capitals is not picked up, so the text counts as holding no video URL
        // although the editor is not empty.
        text->setPlainText(QStringLiteral("HTTPS://VIMEO.COM/1"));
        QCOMPARE(dialog.information_label()->text(),
                 QStringLiteral("⚠️ No clean video URLs detected yet"));
        QVERIFY(!dialog.validate_button()->isEnabled());

        // Three addresses give a count of 2: the closing ")." is dropped from the first, which
        // makes the third its duplicate. Spaces separate addresses as well as newlines do.
        text->setPlainText(QStringLiteral("look: https://vimeo.com/1). https://vimeo.com/2 "
                                          "https://vimeo.com/1"));
        QCOMPARE(dialog.count_label()->text(), QStringLiteral("📹 Video URLs (2 / 100)"));
        QCOMPARE(dialog.information_label()->text(),
                 QStringLiteral("📝 2 video URLs ready to validate — 2 / 100"));
        QVERIFY(dialog.validate_button()->isEnabled());
        QVERIFY(!dialog.add_button()->isEnabled());

        // No box handler is armed here, because a fully valid list reports through the label
        // alone. A blocking box would hold up the test at this click.
        dialog.validate_button()->click();
        QCOMPARE(dialog.information_label()->text(),
                 QStringLiteral("✅ All 2 video URL(s) validated successfully"));
        QVERIFY(dialog.add_button()->isEnabled());
        QCOMPARE(dialog.get_urls(), (QStringList{"https://vimeo.com/1", "https://vimeo.com/2"}));

        // An edit needs a new validation.
        QTest::keyClicks(text, QStringLiteral(" "));
        QVERIFY(!dialog.add_button()->isEnabled());
        text->setPlainText(QStringLiteral("https://vimeo.com/1"));
        QCOMPARE(dialog.information_label()->text(),
                 QStringLiteral("📝 1 video URL ready to validate — 1 / 100"));
        text->clear();
        QVERIFY(dialog.get_urls().isEmpty());
        QVERIFY(!dialog.validate_button()->isEnabled());
        QCOMPARE(dialog.count_label()->text(), QStringLiteral("📹 Video URLs (0 / 100)"));
    }

    void more_than_the_limit()
    {
        auto window = startWindow();
        BatchDownloadDialog dialog(window.get());
        // The addresses are numbered 0 to 119, so keeping the first 100 leaves 0 to 99, and the
        // last one kept ends in 99.
        dialog.url_text_edit()->setPlainText(lines(120, QStringLiteral("https://vimeo.com/%1")));
        QCOMPARE(dialog.count_label()->text(), QStringLiteral("📹 Video URLs (120 / 100)"));
        QCOMPARE(dialog.information_label()->text(),
                 QStringLiteral("⚠️ 120 URLs detected. Only the first 100 will be used."));
        SeenBox seen;
        // Has to come before the click, which does not return while the limit box is open.
        noteNextBox(seen);
        dialog.validate_button()->click();
        QVERIFY(seen.shown);
        QCOMPARE(seen.title, QStringLiteral("Tolbrin Batch Limit"));
        QCOMPARE(seen.text,
                 QStringLiteral("You entered 120 URLs.\n\nTolbrin allows a maximum of 100 URLs "
                                "per batch download.\n\nOnly the first 100 URLs will be used.\n\n"
                                "For larger imports use:\nImport / Export → Import URLs File"));
        // Validation cuts the editor's own text, not just the resulting list, which is why the
        // live count falls from 120 to 100.
        QCOMPARE(dialog.url_text_edit()->toPlainText(),
                 lines(100, QStringLiteral("https://vimeo.com/%1")));
        QCOMPARE(dialog.get_urls().size(), 100);
        QCOMPARE(dialog.get_urls().last(), QStringLiteral("https://vimeo.com/99"));
        QCOMPARE(dialog.count_label()->text(), QStringLiteral("📹 Video URLs (100 / 100)"));
        QCOMPARE(dialog.information_label()->text(),
                 QStringLiteral("✅ All 100 video URL(s) validated successfully"));
        QVERIFY(dialog.add_button()->isEnabled());
    }

    void invalid_addresses_are_listed()
    {
        auto window = startWindow();
        BatchDownloadDialog dialog(window.get());
        // Markup in an address is shown as it is.
        dialog.url_text_edit()->setPlainText(
                QStringLiteral("https://vimeo.com/1\n") +
                lines(9, QStringLiteral("https://example.org/%1&amp;b<i>")) +
                QStringLiteral("\nhttps://www.youtube.com/watch?v=2"));
        // The text holds eleven addresses: a valid one first, nine invalid ones at positions 2 to
        // 10, and a valid one last.
        SeenBox seen;
        noteNextBox(seen);
        dialog.validate_button()->click();
        QVERIFY(seen.shown);
        QCOMPARE(seen.title, QStringLiteral("URL Validation Results"));
        // Plain text format keeps "&amp;" in an address from being turned into "&" on display.
        QCOMPARE(seen.format, Qt::PlainText);
        QStringList expected{QStringLiteral("Invalid URLs:")};
        for (int i = 0; i < 8; ++i)
            expected << QStringLiteral("URL %1: https://example.org/%2&amp;b").arg(i + 2).arg(i);
        // Eight of the nine invalid addresses are listed, and the ninth is only counted.
        expected << QStringLiteral("... and 1 more");
        QCOMPARE(seen.text, expected.join(u'\n'));
        QCOMPARE(dialog.information_label()->text(),
                 QStringLiteral("✅ 2 valid URL(s), 9 invalid URL(s) ignored"));
        QCOMPARE(dialog.get_urls(),
                 (QStringList{"https://vimeo.com/1", "https://www.youtube.com/watch?v=2"}));
        QVERIFY(dialog.add_button()->isEnabled());

        // All failing: no list, Add stays off.
        dialog.url_text_edit()->setPlainText(QStringLiteral("https://example.org/a"));
        // Validated without a box handler, since the outcome is expected in the label only.
        dialog.validate_button()->click();
        QCOMPARE(dialog.information_label()->text(), QStringLiteral("❌ No valid video URLs found"));
        QVERIFY(dialog.get_urls().isEmpty());
        QVERIFY(!dialog.add_button()->isEnabled());
    }

    void keyboard_reaches_every_button()
    {
        auto window = startWindow();
        // Keyboard focus exists only in an active window, so both the main window and the dialog
        // are waited for before any key is sent.
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        BatchDownloadDialog dialog(window.get());
        dialog.show();
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QTRY_COMPARE(QApplication::activeWindow(), &dialog);
        dialog.url_text_edit()->setFocus();
        dialog.url_text_edit()->setPlainText(QStringLiteral("https://vimeo.com/1"));
        // Tab leaves the editor instead of typing a tab character because the editor has
        // tabChangesFocus set.
        QTest::keyClick(dialog.url_text_edit(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), dialog.validate_button());
        // Space presses the focused button. This must come before the next Tab, as Add is disabled
        // until validation succeeds and the tab order skips disabled widgets.
        QTest::keyClick(dialog.validate_button(), Qt::Key_Space);
        QVERIFY(dialog.add_button()->isEnabled());
        QTest::keyClick(dialog.validate_button(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), dialog.add_button());
        QTest::keyClick(dialog.add_button(), Qt::Key_Space);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        for (QPushButton *b : dialog.findChildren<QPushButton *>())
            QVERIFY(!b->accessibleName().isEmpty());
    }

    void batch_button_queues_the_list()
    {
        auto window = startWindow();
        // Only arms the action; the caller then opens the dialog. The text is captured by value
        // because the action runs after this lambda has returned. Validate goes before Add, since
        // clicking a disabled button does nothing.
        const auto fillAndAdd = [](const QString &text) {
            onNextModal<BatchDownloadDialog>([text](BatchDownloadDialog *dialog) {
                dialog->url_text_edit()->setPlainText(text);
                dialog->validate_button()->click();
                dialog->add_button()->click();
            });
        };
        const QString two = QStringLiteral("https://vimeo.com/11 https://vimeo.com/12");
        fillAndAdd(two);
        auto *button = window->findChild<QPushButton *>(QStringLiteral("batch_button"));
        QVERIFY(button);
        // The queue is compared straight after the click without a wait, so the dialog must have
        // been filled, accepted and closed by the time it returns.
        button->click();
        QCOMPARE(window->queue_page().item_count(), 2);
        QCOMPARE(window->app_status_bar().current_message(),
                 QStringLiteral("✅ Added 2 URL(s). Downloads will start automatically."));
        QCOMPARE(window->current_section(), QStringLiteral("queue"));
        // Batch import mode must be off again once the list has been queued.
        QVERIFY(!window->download_service().batch_import_mode());

        // The same two addresses again: the queue stays at 2 and both are reported as skipped.
        // This time the page's slot is called directly instead of through the button.
        fillAndAdd(two);
        window->add_url_page().on_batch_download();
        QCOMPARE(window->queue_page().item_count(), 2);
        QCOMPARE(window->app_status_bar().current_message(),
                 QStringLiteral("⚠️ No new URLs added. 2 duplicate/skipped URL(s)."));

        // Cancel hands nothing over.
        onNextModal<BatchDownloadDialog>([](BatchDownloadDialog *dialog) {
            // A new and valid address, validated as well, so that Cancel is the only thing keeping
            // it out of the queue.
            dialog->url_text_edit()->setPlainText(QStringLiteral("https://vimeo.com/13"));
            dialog->validate_button()->click();
            dialog->findChild<QPushButton *>(QStringLiteral("cancel_btn"))->click();
        });
        window->add_url_page().on_batch_download();
        QCOMPARE(window->queue_page().item_count(), 2);
        // close() returns false when the window refuses to close, so this checks that queued
        // downloads do not hold it open.
        QVERIFY(window->close());
    }
};

TOLBRIN_GUI_TEST_MAIN(TestGuiBatchDialog)
#include "tst_gui_batch_dialog.moc"
