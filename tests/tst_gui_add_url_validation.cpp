// The Add URL page's validation queue and preview, driven through its buttons with the fake
// engine answering the information fetch: the preview's texts, what Add to Queue hands on, the
// refusals, Cancel, the QUICK: prefix and a list validated two at a time.
#include "core/config_manager.h"
#include "core/download_service.h"
#include "core/downloader/download_worker.h"
#include "core/playlist/playlist_model.h"
#include "core/settings.h"
#include "gui/components/download_item_widget.h"
#include "gui/main_window.h"
#include "gui/pages/add_url_page.h"
#include "gui/pages/queue_page.h"
#include "gui/playlist_dialog.h"
#include "gui/status_bar.h"
#include "support/gui_test_main.h"
#include "support/media_fixtures.h"
#include "support/test_http_server.h"
#include "support/test_processes.h"
#include "support/test_window.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

// Information engines (yt-dlp asked for JSON) that run now, among this program's children.
int runningInfoFetches()
{
    int count = 0;
    for (qint64 pid : child_engines(QStringLiteral("yt-dlp"))) {
        QFile cmdline(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (cmdline.open(QIODevice::ReadOnly) && cmdline.readAll().contains("--dump-single-json"))
            ++count;
    }
    return count;
}

QString infoJson(const QString &title, const QString &page_url, const QString &thumbnail = {})
{
    QJsonObject object{
            {"id", "abc"},        {"title", title},     {"uploader", "Channel <i>Nine</i>"},
            {"duration", 3725.6}, {"view_count", 1500}, {"webpage_url", page_url}};
    if (!thumbnail.isEmpty())
        object.insert("thumbnail", thumbnail);
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

QByteArray jpeg()
{
    QImage image(64, 36, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}

} // namespace

class TestGuiAddUrlValidation : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;

    void setScripts(const QString &info, const QString &download = QStringLiteral("hang\n"))
    {
        static int n = 0;
        const QString infoPath = m_dir->filePath(QStringLiteral("info%1.txt").arg(++n));
        const QString downloadPath = m_dir->filePath(QStringLiteral("download%1.txt").arg(n));
        write_script(infoPath, info);
        write_script(downloadPath, download);
        qputenv("TOLBRIN_FAKE_INFO_SCRIPT", QFile::encodeName(infoPath));
        qputenv("TOLBRIN_FAKE_SCRIPT", QFile::encodeName(downloadPath));
    }

    std::unique_ptr<MainWindow> startWindow() { return start_test_window(m_dir->path()); }

    static QPushButton *button(MainWindow &window, const char *name)
    {
        return window.findChild<QPushButton *>(QLatin1String(name));
    }

    static void type(MainWindow &window, const QString &text)
    {
        window.findChild<QLineEdit *>(QStringLiteral("url_input"))->setText(text);
    }

    static QString message(MainWindow &window) { return status_text(window); }

private slots:
    void initTestCase() { QVERIFY(link_fake_engine(QStringLiteral("yt-dlp"))); }

    void init() { m_dir = std::make_unique<QTemporaryDir>(); }

    // The preview shows the engine's texts as plain text; Add to Queue hands its information and
    // its picture to the new item, so neither the engine nor the picture's server is asked
    // again and the card is never blank. Information validated for one URL never goes with
    // another.
    void preview_and_add_to_queue()
    {
        TestHttpServer server;
        QVERIFY(server.start());
        server.route("/clip.jpg", TestHttpServer::Response{200, jpeg(), {}, "image/jpeg"});
        const QString url = QStringLiteral("https://vimeo.com/123");
        setScripts(QStringLiteral("print %1\n")
                           .arg(infoJson("<b>Clip</b> & more", "https://vimeo.com/123?from=engine",
                                         server.base_url() + QStringLiteral("/clip.jpg"))));
        auto window = startWindow();
        AddUrlPage &page = window->add_url_page();
        type(*window, url);
        button(*window, "validate_button")->click();
        QCOMPARE(button(*window, "validate_button")->text(), QStringLiteral("🔍 Validating..."));
        QVERIFY(!button(*window, "validate_button")->isEnabled());
        QVERIFY(button(*window, "cancel_validate_button")->isVisibleTo(window.get()));
        QTRY_VERIFY_WITH_TIMEOUT(page.preview_visible(), 20000);
        QCOMPARE(message(*window), QStringLiteral("✅ Video validated successfully!"));
        QCOMPARE(page.preview_title(), QStringLiteral("<b>Clip</b> & more"));
        QCOMPARE(window->findChild<QLabel *>(QStringLiteral("preview_title_label"))->textFormat(),
                 Qt::PlainText);
        QCOMPARE(page.preview_details(),
                 QStringLiteral(
                         "👤 Channel <i>Nine</i> • ⏱️ 62:05 • 👁️ 1,500 views"));
        QCOMPARE(button(*window, "validate_button")->text(), QStringLiteral("🔍 Validate URL"));
        QVERIFY(!button(*window, "cancel_validate_button")->isVisibleTo(window.get()));
        QTRY_VERIFY_WITH_TIMEOUT(page.has_preview_thumbnail(), 20000);

        button(*window, "add_to_queue_button")->click();
        QCOMPARE(message(*window), QStringLiteral("✅ Added to download queue!"));
        QVERIFY(!page.preview_visible());
        QCOMPARE(page.url(), QString());
        QueuePage &queue = window->queue_page();
        QCOMPARE(queue.item_count(), 1);
        const QString id = queue.item_ids().first();
        QCOMPARE(window->download_service().config(id)->video_url, url);
        QCOMPARE(queue.download_worker(id)->cached_video_info().value("title").toString(),
                 QStringLiteral("<b>Clip</b> & more"));
        QVERIFY(queue.item_has_thumbnail(id));
        QCOMPARE(server.request_count("/clip.jpg"), 1);

        // Validated one URL, then typed another before adding: the new item learns nothing
        // from the preview.
        setScripts(QStringLiteral("print %1\n").arg(infoJson("First", "https://vimeo.com/1")));
        type(*window, QStringLiteral("https://vimeo.com/1"));
        button(*window, "validate_button")->click();
        QTRY_VERIFY_WITH_TIMEOUT(page.preview_visible(), 20000);
        type(*window, QStringLiteral("https://vimeo.com/2"));
        button(*window, "add_to_queue_button")->click();
        QCOMPARE(queue.item_count(), 2);
        const QString second = queue.item_ids().last();
        QCOMPARE(window->download_service().config(second)->video_url,
                 QStringLiteral("https://vimeo.com/2"));
        QVERIFY(queue.download_worker(second)->cached_video_info().isEmpty());
        QVERIFY(queue.card(second)->findChild<QLabel *>() != nullptr);
        QVERIFY(window->close());
    }

    void refused_input_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << "   "
                               << "Please enter a video URL";
        QTest::newRow("other scheme")
                << "ftp://vimeo.com/123"
                << "Please enter a valid URL starting with http:// or https://";
        QTest::newRow("too short") << "http://ab"
                                   << "Please enter a valid URL starting with http:// or https://";
    }
    void refused_input()
    {
        QFETCH(QString, text);
        QFETCH(QString, message);
        setScripts(QStringLiteral("exit 1\n"));
        auto window = startWindow();
        type(*window, text);
        button(*window, "validate_button")->click();
        QCOMPARE(this->message(*window), message);
        QVERIFY(button(*window, "validate_button")->isEnabled());
        QVERIFY(!button(*window, "cancel_validate_button")->isVisibleTo(window.get()));
        QVERIFY(!window->findChild<QProgressBar *>(QStringLiteral("validate_progress"))
                         ->isVisibleTo(window.get()));
        QCOMPARE(window->download_service().active_validation_count(), 0);
        QVERIFY(window->close());
    }

    // A failed validation tells the user what to do, keeps the engine's words in the log and
    // adds nothing; Quick Add and the QUICK: prefix queue without asking the engine.
    void failure_and_quick_adds()
    {
        setScripts(QStringLiteral("eprint ERROR: [generic] Unable to download webpage\nexit 1\n"));
        auto window = startWindow();
        AddUrlPage &page = window->add_url_page();
        QueuePage &queue = window->queue_page();
        type(*window, QStringLiteral("https://vimeo.com/404"));
        button(*window, "validate_button")->click();
        QTRY_COMPARE_WITH_TIMEOUT(message(*window),
                                  QStringLiteral("URL validation failed. Check internet or try "
                                                 "Quick Add."),
                                  20000);
        QVERIFY(button(*window, "validate_button")->isEnabled());
        QVERIFY(!page.preview_visible());
        QCOMPARE(queue.item_count(), 0);

        type(*window, QStringLiteral("QUICK: https://vimeo.com/7QUICK:"));
        button(*window, "validate_button")->click();
        QCOMPARE(message(*window), QStringLiteral("✅ Added to queue (no validation)"));
        QCOMPARE(window->download_service().config(queue.item_ids().first())->video_url,
                 QStringLiteral("https://vimeo.com/7"));
        QCOMPARE(window->current_page(), window->page_widget(QStringLiteral("queue")));
        QCOMPARE(window->download_service().active_validation_count() +
                         window->download_service().waiting_validation_count(),
                 0);

        type(*window, QStringLiteral("https://vimeo.com/8"));
        button(*window, "quick_add_button")->click();
        QCOMPARE(message(*window), QStringLiteral("✅ Added to queue (no validation)"));
        QCOMPARE(queue.item_count(), 2);
        // Already queued: the queue says so, and no success follows.
        type(*window, QStringLiteral("https://vimeo.com/8"));
        button(*window, "quick_add_button")->click();
        QVERIFY2(message(*window).startsWith(QStringLiteral("⚠️ This video is already")),
                 qPrintable(message(*window)));
        QCOMPARE(page.url(), QStringLiteral("https://vimeo.com/8"));
        QCOMPARE(queue.item_count(), 2);
        QVERIFY(window->close());
    }

    // Cancel stops the engine; a result still on its way is dropped, and the next validation
    // works as usual. Cancel All on the queue page stops validations the same way.
    void cancel_drops_the_late_result()
    {
        setScripts(QStringLiteral("sleep 1500\nprint %1\n").arg(infoJson("Late", "")));
        auto window = startWindow();
        AddUrlPage &page = window->add_url_page();
        type(*window, QStringLiteral("https://vimeo.com/55"));
        button(*window, "validate_button")->click();
        QTRY_COMPARE(runningInfoFetches(), 1);
        button(*window, "cancel_validate_button")->click();
        QCOMPARE(message(*window), QStringLiteral("Validation cancelled"));
        QCOMPARE(window->download_service().active_validation_count(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(window->pending_worker_count(), 0, 10000);
        QCOMPARE(runningInfoFetches(), 0);
        QTest::qWait(200);
        QVERIFY(!page.preview_visible());

        setScripts(QStringLiteral("print %1\n").arg(infoJson("Next", "https://vimeo.com/56")));
        type(*window, QStringLiteral("https://vimeo.com/56"));
        button(*window, "validate_button")->click();
        QTRY_VERIFY_WITH_TIMEOUT(page.preview_visible(), 20000);
        QCOMPARE(page.preview_title(), QStringLiteral("Next"));
        QVERIFY(window->close());
    }

    // A list validates at most two at a time; each URL that validates is queued with what was
    // learnt about it, a failed one is dropped, and batch mode ends when the list has drained.
    void list_validates_two_at_a_time()
    {
        setScripts(QStringLiteral("sleep 300\nprint %1\n").arg(infoJson("Listed", "")),
                   QStringLiteral("hang\n"));
        auto window = startWindow();
        window->settings().set(QStringLiteral("max_concurrent_downloads"), 1);
        DownloadService &downloads = window->download_service();
        QCOMPARE(downloads.max_info_fetches(), 2);
        QStringList urls;
        for (int i = 0; i < 8; ++i)
            urls << QStringLiteral("https://vimeo.com/60%1").arg(i);
        int most = 0;
        QTimer sampler;
        connect(&sampler, &QTimer::timeout, this,
                [&most] { most = std::max(most, runningInfoFetches()); });
        sampler.start(10);
        downloads.validate_batch(urls);
        QVERIFY(downloads.batch_import_mode());
        QTRY_COMPARE_WITH_TIMEOUT(window->queue_page().item_count(), 8, 30000);
        QTRY_VERIFY(!downloads.batch_import_mode());
        sampler.stop();
        QVERIFY2(most <= 2, qPrintable(QString::number(most)));
        QCOMPARE(most, 2);
        // The engine's page URL was empty: the URL that was validated is queued.
        QueuePage &queue = window->queue_page();
        QStringList queued;
        for (const QString &id : queue.item_ids()) {
            queued << window->download_service().config(id)->video_url;
            QCOMPARE(queue.download_worker(id)->cached_video_info().value("title").toString(),
                     QStringLiteral("Listed"));
        }
        // In the order their validations ended.
        queued.sort();
        QCOMPARE(queued, urls);
        QVERIFY(window->close());
    }

    // A URL whose answer is a list opens the picker instead of a preview; Queue puts the picked
    // entries into the queue. A video shown as part of a list asks first: this video (the
    // default) validates as before, the whole list is listed in the picker.
    void lists_are_picked_from_the_page()
    {
        setScripts(
                QStringLiteral("when_url /list print {\"_type\":\"playlist\",\"title\":\"Mix <b>\","
                               "\"entries\":[{\"url\":\"https://vimeo.com/71\",\"title\":\"One\"},"
                               "{\"url\":\"https://vimeo.com/72\",\"title\":\"Two\"},{\"url\":"
                               "\"https://vimeo.com/73\",\"title\":\"[Deleted video]\"}]}\n"
                               "when_url /list exit 0\n"
                               "print %1\n")
                        .arg(infoJson("Single", "https://www.youtube.com/watch?v=abc")),
                QStringLiteral("replay flat-playlist-rss.jsonl\n"));
        auto window = startWindow();
        window->settings().set(QStringLiteral("auto_start_downloads"), false);
        AddUrlPage &page = window->add_url_page();
        type(*window, QStringLiteral("https://vimeo.com/list/9"));
        button(*window, "validate_button")->click();
        QTRY_VERIFY_WITH_TIMEOUT(page.playlist_dialog() && page.playlist_dialog()->isVisible(),
                                 20000);
        PlaylistDialog *dialog = page.playlist_dialog();
        QVERIFY(!page.preview_visible());
        QVERIFY(button(*window, "validate_button")->isEnabled());
        QCOMPARE(dialog->summary_label()->text(), QStringLiteral("Mix <b> · 3 entries"));
        QCOMPARE(dialog->model().rowCount(), 3);
        QVERIFY(dialog->settings_label()->text().startsWith(
                QStringLiteral("Each entry downloads as MP4")));
        QCOMPARE(dialog->queue_button()->text(), QStringLiteral("Queue 2 Download(s)"));
        dialog->queue_button()->click();
        QTRY_VERIFY(!page.playlist_dialog());
        QTRY_COMPARE(window->queue_page().item_count(), 2);
        // The page tells at once; the queue tells once the list is through, which may come
        // first when the entries fit into one turn.
        const QStringList told{QStringLiteral("📃 2 entries of \"Mix <b>\" go into the queue"),
                               QStringLiteral("✅ Queued 2 entries of the list")};
        QVERIFY2(told.contains(message(*window)), qPrintable(message(*window)));
        QCOMPARE(page.url(), QString());
        window->download_service().clear_all();

        // A video in a list: the question, its default, then each answer.
        window->show_page(QStringLiteral("add_url"));
        const QString both = QStringLiteral("https://www.youtube.com/watch?v=abc&list=PL9");
        type(*window, both);
        button(*window, "validate_button")->click();
        QTRY_VERIFY(page.video_or_list_question() && page.video_or_list_question()->isVisible());
        QMessageBox *question = page.video_or_list_question();
        QCOMPARE(question->defaultButton()->objectName(), QStringLiteral("this_video_button"));
        question->defaultButton()->click();
        QTRY_VERIFY_WITH_TIMEOUT(page.preview_visible(), 20000);
        QCOMPARE(page.preview_title(), QStringLiteral("Single"));
        QVERIFY(!page.playlist_dialog());

        type(*window, both);
        button(*window, "validate_button")->click();
        QTRY_VERIFY(page.video_or_list_question() && page.video_or_list_question()->isVisible());
        page.video_or_list_question()
                ->findChild<QPushButton *>(QStringLiteral("whole_list_button"))
                ->click();
        QTRY_VERIFY(page.playlist_dialog() && page.playlist_dialog()->isVisible());
        // Listed by its own engine run, flat.
        QTRY_COMPARE_WITH_TIMEOUT(page.playlist_dialog()->model().rowCount(), 3, 20000);
        page.playlist_dialog()->reject();
        QTRY_VERIFY(!page.playlist_dialog());
        QCOMPARE(message(*window), QStringLiteral("Playlist download cancelled"));
        QCOMPARE(window->queue_page().item_count(), 0);
        QVERIFY(window->close());
    }
};

TOLBRIN_GUI_TEST_MAIN(TestGuiAddUrlValidation)
#include "tst_gui_add_url_validation.moc"
