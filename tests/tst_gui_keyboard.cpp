// The window driven from the keyboard: Enter and Ctrl+V in the URL field, Ctrl+1 ... Ctrl+7 for
// the pages, Delete on a queue card and Ctrl+Q, each with what the status bar then says.
#include "core/download_service.h"
#include "core/downloader/download_status.h"
#include "core/window_layout.h"
#include "gui/components/download_item_widget.h"
#include "gui/main_window.h"
#include "gui/pages/add_url_page.h"
#include "gui/pages/queue_page.h"
#include "gui/status_bar.h"
#include "support/gui_test_main.h"
#include "support/media_fixtures.h"
#include "support/test_processes.h"
#include "support/test_window.h"

#include <QApplication>
#include <QClipboard>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// Clicks answer on the next modal message box once it shows.
void answerNext(QMessageBox::StandardButton answer)
{
    // Looks again at each turn of the event loop until a message box is active, then answers it
    // once. Arm it before the key press that raises the question, because the box may hold that
    // call until it is answered, and arm it anew for every further box.
    QTimer::singleShot(0, qApp, [answer] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (box)
            box->button(answer)->click();
        else
            answerNext(answer);
    });
}

} // namespace

// The fake engine's scripts are chosen through environment variables, which belong to the whole
// process. A test that needs a script therefore sets its variable before it starts its window, and
// init() clears both variables before each test.
class TestGuiKeyboard : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;

    // Qt gives keyboard focus only to widgets of the active window, so the window is activated and
    // waited for before any key is sent. If that fails there is only a warning, and the focus
    // checks in the tests then show it.
    std::unique_ptr<MainWindow> startWindow(const QString &page = {})
    {
        auto window = start_test_window(m_dir->path(), page);
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window.get()))
            qWarning("the window did not become active");
        return window;
    }

    static QLineEdit *urlField(MainWindow &window)
    {
        return window.findChild<QLineEdit *>(QStringLiteral("url_input"));
    }

private slots:
    void init()
    {
        // Runs before each test function. The variables are cleared so that a script from an
        // earlier test, whose folder is deleted here, is not used again.
        QVERIFY(link_fake_engine(QStringLiteral("yt-dlp")));
        m_dir = std::make_unique<QTemporaryDir>();
        qunsetenv("TOLBRIN_FAKE_SCRIPT");
        qunsetenv("TOLBRIN_FAKE_INFO_SCRIPT");
    }

    void urlFieldHasFocusAtStart()
    {
        auto window = startWindow();
        // Focus arrives with the window's activation, which the window system reports later, so it
        // is awaited.
        QTRY_COMPARE(QApplication::focusWidget(), urlField(*window));
        QCOMPARE(urlField(*window)->accessibleName(), QStringLiteral("Video URL"));
    }

    void enterWithoutUrlSaysSo()
    {
        auto window = startWindow();
        QLineEdit *field = urlField(*window);
        field->setFocus();
        // Return is the main key and Enter the one on the number pad; each must trigger the field.
        // The empty field and the malformed address have messages of their own, both set before
        // keyClick returns.
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(status_text(*window), QStringLiteral("Please enter a video URL"));
        QTest::keyClicks(field, "not a url");
        QTest::keyClick(field, Qt::Key_Enter);
        QCOMPARE(status_text(*window),
                 QStringLiteral("Please enter a valid URL starting with http:// or https://"));
    }

    void pasteThenEnterValidates()
    {
        // The information fetch hangs, so the validation is still running at the second Enter.
        qputenv("TOLBRIN_FAKE_SCRIPT", "");
        const QString infoScript = m_dir->filePath(QStringLiteral("info.txt"));
        write_script(infoScript, QStringLiteral("hang\n"));
        qputenv("TOLBRIN_FAKE_INFO_SCRIPT", QFile::encodeName(infoScript));
        // Starting on the queue page makes the later change to add_url visible.
        auto window = startWindow(QStringLiteral("queue"));
        const QString url = QStringLiteral("https://example.com/watch?v=keyboard");
        QGuiApplication::clipboard()->setText(url);
        // Ctrl+V from outside a text field lands in the URL field and shows the Add URL page.
        window->findChild<QPushButton *>(QStringLiteral("nav_button_queue"))->setFocus();
        QTest::keyClick(window.get(), Qt::Key_V, Qt::ControlModifier);
        QLineEdit *field = urlField(*window);
        QCOMPARE(field->text(), url);
        QCOMPARE(window->current_section(), QStringLiteral("add_url"));
        // The text and the page change at once, but the focus may follow later, so only the focus
        // is awaited.
        QTRY_VERIFY(field->hasFocus());
        QVERIFY(status_text(*window).contains(QStringLiteral("pasted")));
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(status_text(*window), QStringLiteral("🔍 Validating URL, please wait."));
        // A second Return during the validation changes only the message; the running check goes
        // on.
        QTest::keyClick(field, Qt::Key_Return);
        QCOMPARE(status_text(*window), QStringLiteral("🔍 Still validating the URL, please wait."));
        // The fetch would hang for ever, so it is cancelled. The validate button becoming enabled
        // again shows that the page has left its validating state.
        window->findChild<QPushButton *>(QStringLiteral("cancel_validate_button"))->click();
        QTRY_VERIFY(
                window->findChild<QPushButton *>(QStringLiteral("validate_button"))->isEnabled());
        window->close();
        // The workers must have ended before the window and the test's folder, which holds their
        // scripts, are destroyed.
        QTRY_COMPARE(window->pending_worker_count(), 0);
    }

    void enterAfterValidationAdds()
    {
        const QString url = QStringLiteral("https://vimeo.com/4242");
        const QString infoScript = m_dir->filePath(QStringLiteral("info.txt"));
        const QString downloadScript = m_dir->filePath(QStringLiteral("download.txt"));
        // Building the answer as JSON takes care of the quoting, and the compact form keeps it on
        // one line, as the script's print command needs.
        const QJsonObject info{{"id", "4242"},
                               {"title", "Keyboard clip"},
                               {"duration", 12.0},
                               {"webpage_url", url}};
        write_script(infoScript, QStringLiteral("print %1\n")
                                         .arg(QString::fromUtf8(QJsonDocument(info).toJson(
                                                 QJsonDocument::Compact))));
        write_script(downloadScript, QStringLiteral("hang\n"));
        qputenv("TOLBRIN_FAKE_INFO_SCRIPT", QFile::encodeName(infoScript));
        qputenv("TOLBRIN_FAKE_SCRIPT", QFile::encodeName(downloadScript));
        auto window = startWindow();
        QLineEdit *field = urlField(*window);
        QTRY_VERIFY(field->hasFocus());
        QTest::keyClicks(field, url);
        QTest::keyClick(field, Qt::Key_Return);
        // The preview appears only after the fake engine has run as a process of its own, hence
        // the longer limit.
        QTRY_VERIFY_WITH_TIMEOUT(window->add_url_page().preview_visible(), 20000);
        QCOMPARE(status_text(*window), QStringLiteral("✅ Video validated successfully!"));
        // The preview is shown: the page's next step is adding it.
        QTest::keyClick(field, Qt::Key_Return);
        // The same key now does something else: with a preview shown, Return adds the video
        // instead of validating again, and the window moves to the queue page.
        QCOMPARE(status_text(*window), QStringLiteral("✅ Added to download queue!"));
        QCOMPARE(window->queue_page().item_count(), 1);
        QCOMPARE(window->current_section(), QStringLiteral("queue"));
        window->close();
        QTRY_COMPARE(window->pending_worker_count(), 0);
    }

    void ctrlNumberOpensPages()
    {
        auto window = startWindow();
        QTRY_COMPARE(window->page_keys().size(), 7);
        const QList<NavigationPage> &pages = navigation_pages();
        QCOMPARE(pages.size(), 7);
        for (int i = 0; i < pages.size(); ++i) {
            // Qt's digit key codes are consecutive, so Key_1 + i goes from Ctrl+1 at i = 0 to
            // Ctrl+7 at i = 6. The order of navigation_pages() thus decides which digit opens
            // which page.
            QTest::keyClick(window.get(), Qt::Key(Qt::Key_1 + i), Qt::ControlModifier);
            QCOMPARE(window->current_section(), pages.at(i).key);
            QVERIFY(window->windowTitle().endsWith(pages.at(i).title_part));
        }
        // Also from inside the URL field.
        QTest::keyClick(window.get(), Qt::Key_1, Qt::ControlModifier);
        urlField(*window)->setFocus();
        QTest::keyClick(urlField(*window), Qt::Key_2, Qt::ControlModifier);
        QCOMPARE(window->current_section(), QStringLiteral("queue"));
    }

    void deleteRemovesFocusedCard()
    {
        const QString script = m_dir->filePath(QStringLiteral("download.txt"));
        write_script(script, QStringLiteral("hang\n"));
        qputenv("TOLBRIN_FAKE_SCRIPT", QFile::encodeName(script));
        auto window = startWindow(QStringLiteral("queue"));
        QueuePage &page = window->queue_page();
        // Two items, so that removing one also shows that the other is left alone.
        const std::optional<QString> first = page.add_url_to_queue(
                QStringLiteral("https://vimeo.com/9101"),
                QVariantMap{{QStringLiteral("title"), QStringLiteral("one")}});
        const std::optional<QString> second = page.add_url_to_queue(
                QStringLiteral("https://vimeo.com/9102"),
                QVariantMap{{QStringLiteral("title"), QStringLiteral("two")}});
        QVERIFY(first && second);
        QTRY_VERIFY(page.card(*first) && page.card(*second));
        DownloadItemWidget *card = page.card(*first);
        QCOMPARE(card->focusPolicy(), Qt::StrongFocus);
        QVERIFY(card->accessibleName().startsWith(QStringLiteral("Download")));
        // Under way (the fake engine hangs), not over.
        QTRY_VERIFY(card->status() == int(DownloadStatus::FETCHING) ||
                    card->status() == int(DownloadStatus::DOWNLOADING));
        card->setFocus();
        QTRY_VERIFY(card->hasFocus());
        // A running download is not over: Delete asks first, and No keeps it.
        answerNext(QMessageBox::No);
        QTest::keyClick(card, Qt::Key_Delete);
        // The question is answered within keyClick, so after No the count can be compared at once.
        QCOMPARE(page.item_count(), 2);
        QVERIFY(page.card(*first));
        answerNext(QMessageBox::Yes);
        QTest::keyClick(card, Qt::Key_Delete);
        // After Yes the running download is cancelled first, so the removal is awaited.
        QTRY_COMPARE(page.item_count(), 1);
        QVERIFY(!page.card(*first));
        QVERIFY(page.card(*second));
        QCOMPARE(window->app_status_bar().current_message(),
                 QStringLiteral("🛑 Download cancelled and removed from the queue"));
        // One that is over goes at once, as its Remove button would.
        window->download_service().cancel(*second);
        QTRY_COMPARE(page.card(*second)->status(), int(DownloadStatus::CANCELLED));
        QTest::keyClick(page.card(*second), Qt::Key_Delete);
        QTRY_COMPARE(page.item_count(), 0);
        QCOMPARE(window->app_status_bar().current_message(),
                 QStringLiteral("🗑️ Removed from the queue"));
        window->close();
        QTRY_COMPARE(window->pending_worker_count(), 0);
    }

    void ctrlQCloses()
    {
        auto window = startWindow();
        QVERIFY(window->isVisible());
        QTest::keyClick(window.get(), Qt::Key_Q, Qt::ControlModifier);
        // The window may close after the key press has returned, so its hiding and the end of its
        // workers are both awaited.
        QTRY_VERIFY(!window->isVisible());
        QTRY_COMPARE(window->pending_worker_count(), 0);
    }
};

TOLBRIN_GUI_TEST_MAIN(TestGuiKeyboard)
#include "tst_gui_keyboard.moc"
