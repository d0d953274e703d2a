// The Import / Export page as a user drives it: importing URL files (the large-batch question,
// the choice between validation and Quick Add, the paced quick add, files that hold no URL or
// no text) and exporting the queue to a file that imports again. The fake engine stands in for
// yt-dlp: information fetches print a line of JSON, downloads wait.
#include "core/config_manager.h"
#include "core/download_service.h"
#include "core/settings.h"
#include "core/url_import.h"
#include "gui/main_window.h"
#include "gui/pages/add_url_page.h"
#include "gui/pages/import_export_page.h"
#include "gui/pages/queue_page.h"
#include "gui/status_bar.h"
#include "support/gui_test_main.h"
#include "support/media_fixtures.h"
#include "support/test_processes.h"
#include "support/test_window.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <sys/stat.h>

namespace {

// Queues a check that runs at the next turn of an event loop, including the loop a dialog runs for
// itself, and queues another for as long as the active modal widget is not a T. Call it before the
// step that opens the dialog: a blocking dialog would keep a later call from being reached. Each
// call serves one dialog. There is no time limit, so use it only where a dialog of that type is
// sure to come.
template<typename T>
void onNextModal(std::function<void(T *)> action)
{
    // With qApp as the context object the check runs in the GUI thread and is dropped once the
    // application object is gone. The action is captured by copy, so it survives from one check to
    // the next.
    QTimer::singleShot(0, qApp, [action] {
        if (auto *modal = qobject_cast<T *>(QApplication::activeModalWidget()))
            action(modal);
        else
            onNextModal<T>(action);
    });
}

// Answers the choice dialog with one of its buttons and notes its headline.
void answerChoice(const char *button, QString *found = nullptr)
{
    // The timer fires after this function has returned, so the lambda keeps its own copy of the
    // button's object name.
    const QString name = QLatin1String(button);
    onNextModal<QDialog>([name, found](QDialog *dialog) {
        // A QMessageBox is a QDialog too, so the type alone does not prove that this is the choice
        // dialog. Any other dialog is rejected, which ends its loop and lets the test go on to its
        // own checks instead of hanging.
        if (dialog->objectName() != u"batch_import_choice_dialog") {
            qWarning("unexpected modal dialog");
            dialog->reject();
            return;
        }
        // The headline is read before the click, while the dialog is surely still there. The
        // string that found points to is written later than the call, so it must live until the
        // dialog has been answered.
        if (found)
            *found = dialog->findChild<QLabel *>(QStringLiteral("choice_found_label"))->text();
        dialog->findChild<QPushButton *>(name)->click();
    });
}

// Gives count consecutive addresses: numbered(3, 900) ends in 900, 901 and 902. Tests choose start
// numbers far apart so that their lists overlap only on purpose.
QStringList numbered(int count, int first)
{
    QStringList out;
    for (int i = 0; i < count; ++i)
        out << QStringLiteral("https://vimeo.com/%1").arg(first + i);
    return out;
}

} // namespace

// Each test function, and each data row, gets a new m_dir from init() and starts its own window on
// it. The window is a local of the test, so it is gone before the next init() replaces the folder
// under it.
class TestGuiImportExport : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;

    std::unique_ptr<MainWindow> startWindow()
    {
        return start_test_window(m_dir->path(), QStringLiteral("import_export"));
    }

    // The path is returned even when the file could not be opened. The data is flushed when f is
    // destroyed on return, so the caller can read the file at once.
    QString file(const QString &name, const QByteArray &bytes)
    {
        const QString path = m_dir->filePath(name);
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
        return path;
    }

    static QString message(MainWindow &window) { return status_text(window); }

    // Imports the file and waits until it has been read.
    static void importFile(MainWindow &window, const QString &path)
    {
        // The chooser is replaced so that no file dialog opens. The wait runs the event loop,
        // which is also what lets a check queued by onNextModal run. A failed QVERIFY leaves only
        // this helper: the failure is recorded, but the calling test goes on.
        ImportExportPage &page = window.import_export_page();
        page.set_open_file_chooser([path] { return path; });
        page.import_urls_from_file();
        QVERIFY(QTest::qWaitFor([&page] { return !page.import_reading(); }, 20000));
    }

private slots:
    // Runs once, ahead of the first init(): the scripts that init() sets are for the fake engine
    // linked here.
    void initTestCase() { QVERIFY(link_fake_engine(QStringLiteral("yt-dlp"))); }

    void init()
    {
        // Replacing the pointer destroys the previous folder with all its files, so names such as
        // queue.txt or urls.fifo are free again for every test and row.
        m_dir = std::make_unique<QTemporaryDir>();
        // Downloads wait for ever; information fetches answer at once.
        use_fake_scripts(m_dir->path(), QStringLiteral("hang\n"),
                         QStringLiteral("print {\"id\": \"x\", \"title\": \"Clip\", "
                                        "\"webpage_url\": \"${URL}\"}\n"));
    }

    void page_texts_and_names()
    {
        auto window = startWindow();
        QWidget *page = window->page_widget(QStringLiteral("import_export"));
        QVERIFY(page);
        QStringList texts;
        for (QLabel *label : page->findChildren<QLabel *>())
            texts << label->text();
        // Each label must match as a whole, line break included. On failure QVERIFY2 prints the
        // text that was not found.
        for (const char *expected :
             {"Import / Export", "TXT BATCH INPUT", "Import URLs", "QUEUE BACKUP", "Export Queue",
              "Batch Import Safety", "100\nURL MAXIMUM"})
            QVERIFY2(texts.contains(QString::fromUtf8(expected)), expected);
        auto *import = page->findChild<QPushButton *>(QStringLiteral("import_urls_button"));
        auto *exportButton = page->findChild<QPushButton *>(QStringLiteral("export_queue_button"));
        QVERIFY(import && exportButton);
        QCOMPARE(import->text(), QStringLiteral("📁  Import URLs from File"));
        QCOMPARE(exportButton->text(), QStringLiteral("💾  Export Current Queue"));
        // The accessible names leave out the emoji and the extra spaces of the visible text.
        QCOMPARE(import->accessibleName(), QStringLiteral("Import URLs from File"));
        QCOMPARE(exportButton->accessibleName(), QStringLiteral("Export Current Queue"));
        // A bit test, so a policy that adds click focus to tab focus passes too.
        QVERIFY(import->focusPolicy() & Qt::TabFocus);
        // The sizes follow the window: 1360 wide with font 11 gives 280 + 50 * 0.125.
        QTRY_COMPARE(import->height(), 49);
    }

    void large_file_quick_add()
    {
        auto window = startWindow();
        ImportExportPage &page = window->import_export_page();
        QueuePage &queue = window->queue_page();
        // The addresses run from 1000 to 1149, so the first hundred end at 1099. The checks at the
        // end of the test rely on this.
        const QString path =
                file(QStringLiteral("many.txt"), numbered(150, 1000).join(u'\n').toUtf8());

        // Cancel at the question imports nothing.
        QString boxTitle, boxText;
        // The handler writes to locals by reference. That holds because the test stays in this
        // function, waiting for boxText, until the box has been answered.
        onNextModal<QMessageBox>([&](QMessageBox *box) {
            boxTitle = box->windowTitle();
            boxText = box->text();
            box->button(QMessageBox::Cancel)->click();
        });
        importFile(*window, path);
        QTRY_VERIFY(!boxText.isEmpty());
        QCOMPARE(boxTitle, QStringLiteral("Large Batch — Tolbrin"));
        QVERIFY(boxText.startsWith(
                QStringLiteral("⚠️ Your file contains 150 valid URLs.\n\n")));
        QVERIFY(boxText.contains(QStringLiteral("Only the FIRST 100 URLs will be imported.")));
        QVERIFY(boxText.endsWith(QStringLiteral("Do you want to continue?")));
        QCOMPARE(queue.item_count(), 0);

        // Yes, then Quick Add: the first 100 go to the queue in paced batches.
        QString found;
        // The choice dialog's handler is armed from inside this one, not beforehand. Armed
        // earlier, it would meet the message box first, take it for a QDialog and reject it. It
        // has to come before the click on Yes, since the choice dialog may open as a result of
        // that click.
        onNextModal<QMessageBox>([&found](QMessageBox *box) {
            answerChoice("quick_add_all_button", &found);
            box->button(QMessageBox::Yes)->click();
        });
        importFile(*window, path);
        // Both dialogs may still be open when the reading is over, so the start of the quick add
        // is awaited. By then the headline has been noted.
        QTRY_VERIFY(page.quick_add_running());
        // The headline says 100, not 150: the list is cut to the maximum before the choice is
        // offered.
        QCOMPARE(found, QStringLiteral("Found 100 valid URLs ready to import"));
        QCOMPARE(page.quick_add_total(), 100);
        QVERIFY(window->download_service().batch_import_mode());
        QCOMPARE(window->current_section(), QStringLiteral("queue"));

        // A second list while the first still waits joins it; nothing of the first is lost.
        QVERIFY(page.quick_add_waiting() > 0);
        // Twelve new addresses and one repeat make 13, so the running total grows from 100 to 113.
        QStringList second = numbered(12, 5000);
        second << QStringLiteral("https://vimeo.com/1000"); // already queued: refused
        page.quick_add_urls(second);
        QCOMPARE(page.quick_add_total(), 113);

        QTRY_VERIFY_WITH_TIMEOUT(!page.quick_add_running(), 60000);
        // The count includes the refused repeat, while the queue holds only what was accepted: 100
        // + 12 = 112.
        QCOMPARE(page.quick_add_count(), 113);
        QCOMPARE(message(*window), QStringLiteral("⚡ Quick added 113 URLs to queue"));
        QCOMPARE(queue.item_count(), 112);
        QVERIFY(!window->download_service().batch_import_mode());
        // Checks order as well as content. Index 99 is the hundredth address of the file, 1099,
        // and the last is 5000 + 11, so the second list came after the whole of the first.
        const QStringList ids = window->download_service().ids_in_adding_order();
        QCOMPARE(window->download_service().config(ids.first())->video_url,
                 QStringLiteral("https://vimeo.com/1000"));
        QCOMPARE(window->download_service().config(ids.at(99))->video_url,
                 QStringLiteral("https://vimeo.com/1099"));
        QCOMPARE(window->download_service().config(ids.last())->video_url,
                 QStringLiteral("https://vimeo.com/5011"));
        // The downloads still hang here and no dialog handler is armed, so the close has to be
        // accepted without a question.
        QVERIFY(window->close());
    }

    void validated_import()
    {
        auto window = startWindow();
        QueuePage &queue = window->queue_page();
        // CRLF line ends, a byte-order mark before the first URL, blank lines and a non-URL.
        QByteArray bytes("\xef\xbb\xbf");
        // The join puts CRLF between the addresses only. The last one gets its line end from the
        // text appended next, which goes on with a blank line and the non-URL.
        bytes += numbered(12, 200).join(QStringLiteral("\r\n")).toUtf8();
        bytes += "\r\n\r\nnot a url\r\n";
        const QString path = file(QStringLiteral("twelve.txt"), bytes);
        // Twelve is below the maximum, so the choice dialog is the first to appear and its handler
        // can be armed directly.
        answerChoice("validate_all_button");
        importFile(*window, path);
        // The estimate depends on how many fetches run at once, so that number is asked of the
        // service. 12.0 keeps the division in floating point: with 5 fetches, 12.0 / 5 * 4 gives
        // "9.6", where whole numbers would give 8.
        const int threads = window->download_service().max_info_fetches();
        QTRY_COMPARE(message(*window),
                     QStringLiteral("📥 Queued 12 URLs for parallel validation\n⏱️ Estimated "
                                    "time: %1 seconds")
                             .arg(QString::number(12.0 / threads * 4, 'f', 1)));
        QCOMPARE(window->current_section(), QStringLiteral("queue"));
        QTRY_COMPARE_WITH_TIMEOUT(queue.item_count(), 12, 60000);
        QTRY_VERIFY_WITH_TIMEOUT(!window->download_service().batch_import_mode(), 30000);
        QStringList urls;
        for (const QString &id : window->download_service().ids_in_adding_order())
            urls << window->download_service().config(id)->video_url;
        // Parallel fetches can end in any order, so both lists are sorted before they are
        // compared.
        urls.sort();
        QStringList expected = numbered(12, 200);
        expected.sort();
        QCOMPARE(urls, expected);
        QVERIFY(window->close());
    }

    void small_files_and_line_ends()
    {
        auto window = startWindow();
        QueuePage &queue = window->queue_page();
        // Five, with CR line ends: validated without asking.
        importFile(*window, file(QStringLiteral("cr.txt"), numbered(5, 300).join(u'\r').toUtf8()));
        // Compared without waiting: the message must be in place by the time the reading is over.
        // Were a lone CR not taken as a line end, the five addresses would be one line.
        QCOMPARE(message(*window), QStringLiteral("📥 Validating 5 URLs..."));
        QTRY_COMPARE_WITH_TIMEOUT(queue.item_count(), 5, 60000);
        // One, after a byte-order mark, LF ended.
        importFile(*window, file(QStringLiteral("bom.txt"),
                                 QByteArray("\xef\xbb\xbfhttps://vimeo.com/777\n")));
        QTRY_COMPARE_WITH_TIMEOUT(queue.item_count(), 6, 60000);
        // The first five were in the queue before the second file was read, so the last id belongs
        // to that file. Its address must come out without the byte-order mark.
        const QString last = window->download_service().ids_in_adding_order().last();
        QCOMPARE(window->download_service().config(last)->video_url,
                 QStringLiteral("https://vimeo.com/777"));
        QVERIFY(window->close());
    }

    void files_without_urls_data()
    {
        // A leading "*" marks a prefix, used for errors whose remaining text is not fixed here.
        // Those rows also expect the status bar's error kind.
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("expected"); // the message, or its start with "*"
        QTest::newRow("blank") << QByteArray("\n \r\n\t\n") << "No URLs found in file";
        QTest::newRow("no url") << QByteArray("hello\nftp://example.org/file\n")
                                << "No valid video URLs found in file";
        // The line is 18 + 1048576 bytes long. It is dropped before addresses are looked for, so
        // the file counts as empty and does not get the "No valid video URLs" message.
        QTest::newRow("only an overlong line")
                << QByteArray("https://vimeo.com/" + QByteArray(1024 * 1024, 'x'))
                << "No URLs found in file";
        QByteArray binary;
        // 37 is odd, so i * 37 runs through all 256 byte values before it repeats, 16 times in
        // 4096 bytes. That includes zero bytes and sequences that are not UTF-8.
        for (int i = 0; i < 4096; ++i)
            binary += char((i * 37) & 0xff);
        QTest::newRow("binary") << binary << "*Error importing URLs: ";
        // The byte E9 followed by a line end is not valid UTF-8. The whole file is refused,
        // although its line starts like a good address.
        QTest::newRow("latin-1") << QByteArray("https://vimeo.com/caf\xe9\n")
                                 << "*Error importing URLs: ";
    }
    void files_without_urls()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, expected);
        auto window = startWindow();
        importFile(*window, file(QStringLiteral("bad.txt"), bytes));
        if (expected.startsWith(u'*')) {
            QVERIFY2(message(*window).startsWith(expected.mid(1)), qPrintable(message(*window)));
            QCOMPARE(window->app_status_bar().current_kind(), QStringLiteral("error"));
        } else {
            QCOMPARE(message(*window), expected);
        }
        // Whatever the message, a refused file must leave nothing behind: no item, no address
        // waiting for validation and no batch mode left on.
        QCOMPARE(window->queue_page().item_count(), 0);
        QCOMPARE(window->download_service().waiting_validation_count(), 0);
        QVERIFY(!window->download_service().batch_import_mode());
    }

    void export_writes_each_items_url()
    {
        auto window = startWindow();
        ImportExportPage &page = window->import_export_page();
        // asked and target are captured by reference: the counter shows whether the chooser was
        // called, and a new value of target redirects the next export.
        int asked = 0;
        QString target = m_dir->filePath(QStringLiteral("queue.txt"));
        page.set_save_file_chooser([&](const QString &proposed) {
            ++asked;
            if (proposed != u"download_queue.txt")
                qWarning("unexpected proposed name");
            return target;
        });
        page.export_queue();
        QCOMPARE(message(*window), QStringLiteral("No downloads in queue to export"));
        // An empty queue is reported before the user is asked for a file name.
        QCOMPARE(asked, 0);

        // The engine's stream address in the item's information is not what is written.
        const QStringList urls = numbered(3, 900);
        for (const QString &url : urls)
            QVERIFY(window->queue_page().add_url_to_queue(
                    url, QVariantMap{{QStringLiteral("title"), url},
                                     {QStringLiteral("url"),
                                      QStringLiteral("https://cdn.example/stream?expires=1")}}));
        page.export_queue();
        QCOMPARE(asked, 1);
        QCOMPARE(message(*window), QStringLiteral("📤 Queue exported to ") + target);
        QFile written(target);
        QVERIFY(written.open(QIODevice::ReadOnly));
        // The file is opened without text translation, so this compares the exact bytes: one
        // address per line in queue order, with a line end after the last one too.
        QCOMPARE(written.readAll(), (urls.join(u'\n') + u'\n').toUtf8());
        // Reads the file back through the import's own reader, so the two formats cannot drift
        // apart unnoticed.
        QCOMPARE(url_import::read_url_file(target).urls, urls);

        // A folder that does not exist: an error, nothing written.
        target = m_dir->filePath(QStringLiteral("missing/queue.txt"));
        page.export_queue();
        QVERIFY(message(*window).startsWith(QStringLiteral("Error exporting queue: ")));
        QVERIFY(!QFile::exists(target));
        QVERIFY(window->close());
    }

    // An import reading a FIFO that nobody writes to waits for a writer. Closing the window (or
    // destroying it unclosed) asks the reader to stop and waits for it only within the close's
    // one deadline: the reader ends well inside it and is gone, its thread with it.
    void closing_while_an_import_waits_on_a_fifo_data()
    {
        QTest::addColumn<bool>("closed");
        QTest::newRow("window closed") << true;
        QTest::newRow("window destroyed unclosed") << false;
    }
    void closing_while_an_import_waits_on_a_fifo()
    {
        QFETCH(bool, closed);
        const QString fifo = m_dir->filePath(QStringLiteral("urls.fifo"));
        // mkfifo fails if the name exists, so this relies on the new folder each row gets. It
        // returns 0 on success.
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        auto window = startWindow();
        ImportExportPage &page = window->import_export_page();
        // importFile() cannot be used here: it waits for the reading to end, and this reading does
        // not end by itself.
        page.set_open_file_chooser([fifo] { return fifo; });
        page.import_urls_from_file();
        QVERIFY(page.import_reading());
        // The QPointer turns null when the reader is deleted, which is how the end of the test
        // sees that it is gone.
        const QPointer<UrlImportReader> reader = page.findChild<UrlImportReader *>();
        QVERIFY(reader);
        // A thread does not run the moment it is started. Without this wait the window could be
        // closed before the reader had begun, and the case would not be tested.
        QVERIFY(QTest::qWaitFor([&reader] { return reader->isRunning(); }, 5000));
        QTest::qWait(300); // nobody writes: the reader goes on waiting
        QVERIFY(reader && reader->isRunning());
        QVERIFY(page.import_reading());
        if (closed) {
            QVERIFY(window->close());
            QVERIFY(!page.import_reading());
            QCOMPARE(window->pending_worker_count(), 0);
        }
        // In the unclosed row this is what stops the reader. In the other row the close has
        // already done so.
        window.reset();
        // Deleted only once its thread had ended.
        QVERIFY(!reader);
    }

    void quick_service_test()
    {
        // Outer spaces and upper case are accepted. Refused are an x.com address with just a name
        // and a number in its path, a host outside the accepted ones, and a short address with
        // neither scheme nor video id.
        QVERIFY(ImportExportPage::_is_basic_video_url(QStringLiteral("  HTTPS://VIMEO.COM/1 ")));
        QVERIFY(!ImportExportPage::_is_basic_video_url(QStringLiteral("https://x.com/a/1")));
        QVERIFY(!ImportExportPage::_is_basic_video_url(QStringLiteral("https://example.org/v")));
        QVERIFY(!ImportExportPage::_is_basic_video_url(QStringLiteral("youtu.be/")));
    }
};

// The .moc include must stay below the class: a Q_OBJECT class declared in a .cpp file needs its
// meta-object code compiled in the same file.
TOLBRIN_GUI_TEST_MAIN(TestGuiImportExport)
#include "tst_gui_import_export.moc"
