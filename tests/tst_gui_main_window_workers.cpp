// The window's worker handling: the close with downloads running, preview workers that outlive
// their wait, and the information and thumbnail fetch for a queue card.
#include "core/app_info.h"
#include "core/config_manager.h"
#include "core/downloader/download_worker.h"
#include "core/downloader/process_tree.h"
#include "core/downloader/video_info_worker.h"
#include "core/history_manager.h"
#include "core/settings.h"
#include "gui/application.h"
#include "gui/components/download_item_widget.h"
#include "gui/main_window.h"
#include "gui/pages/history_page.h"
#include "gui/pages/queue_page.h"
#include "support/gui_test_main.h"
#include "support/media_fixtures.h"
#include "support/test_env.h"
#include "support/test_http_server.h"
#include "support/test_processes.h"

#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Gives 0 as long as the file is missing, cannot be opened or holds no number yet, so callers can
// poll for a value above 0. It takes the first match in the folder, which is why two downloads
// must not share one.
qint64 pidFrom(const QString &folder, const QString &suffix)
{
    // The engine writes under the download's hidden temporary name.
    const QStringList files =
            QDir(folder).entryList({QStringLiteral("*.") + suffix}, QDir::Files | QDir::Hidden);
    if (files.isEmpty())
        return 0;
    QFile in(QDir(folder).filePath(files.first()));
    return in.open(QIODevice::ReadOnly) ? in.readAll().trimmed().toLongLong() : 0;
}

// Returns before the event loop has run; a download's engine starts and reports while the tests
// wait with the QTRY macros.
std::unique_ptr<MainWindow> startWindow()
{
    auto window = std::make_unique<MainWindow>();
    window->set_config(load_enhanced_configuration());
    window->show();
    return window;
}

} // namespace

// The tests share m_dir, a new folder for each test that holds scripts, pid files and downloads,
// and two environment variables that name the scripts for the download engine and the information
// engine. A variable has to be set before the engine that reads it starts.
class TestGuiMainWindowWorkers : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void closeWithTwoDownloadsRunning();
    void previewWorkersStopTogetherAtClose();
    void queueItemInfoAndThumbnail();
    void finishedAndFailedDownloadsAreRecorded();
};

// Runs once before the tests, and if it fails Qt Test runs none of them. The downloader is
// replaced by the scripted engine, while ffmpeg is the system's own.
void TestGuiMainWindowWorkers::initTestCase()
{
    QVERIFY(!fake_engine_path().isEmpty());
    QVERIFY(link_fake_engine(QStringLiteral("yt-dlp")));
    QVERIFY(link_engine(QStringLiteral("ffmpeg"), QStringLiteral("/usr/bin/ffmpeg")));
}

void TestGuiMainWindowWorkers::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // The variables outlive a test, but the folder with their scripts does not, so a leftover path
    // would point at a deleted file.
    qunsetenv("TOLBRIN_FAKE_SCRIPT");
    qunsetenv("TOLBRIN_FAKE_INFO_SCRIPT");
}

void TestGuiMainWindowWorkers::cleanup()
{
    // Runs after the test function has returned, when its window is already destroyed, so no
    // engine of that window should still be writing into the folder removed here.
    m_dir.reset();
}

void TestGuiMainWindowWorkers::closeWithTwoDownloadsRunning()
{
    const QString script = m_dir->filePath(QStringLiteral("download.txt"));
    // The order of the script matters: the engine writes its own pid file before it starts a
    // child, then names its output, reports some progress and hangs, so that it can end only by
    // being stopped.
    write_script(script, QStringLiteral("pidfile ${OUT:pid}\n"
                                        "spawn_grandchild ${OUT:child}\n"
                                        "print [download] Destination: ${OUT:mp4}\n"
                                        "progress 3 100\n"
                                        "hang\n"));
    qputenv("TOLBRIN_FAKE_SCRIPT", QFile::encodeName(script));

    auto window = startWindow();
    QStringList folders;
    QList<QPointer<DownloadWorker>> workers;
    for (int i = 1; i <= 2; ++i) {
        const QString folder = m_dir->filePath(QStringLiteral("out%1").arg(i));
        QVERIFY(QDir().mkpath(folder));
        folders << folder;
        // Each download gets its own folder, set before the URL is added, so that pidFrom() cannot
        // mix up their pid files.
        window->settings().set(QStringLiteral("default_output_dir"), folder);
        const std::optional<QString> id = window->queue_page().add_url_to_queue(
                QStringLiteral("https://vimeo.com/1000%1").arg(i),
                QVariantMap{{QStringLiteral("title"), QStringLiteral("Clip %1").arg(i)}});
        QVERIFY(id);
        workers << window->queue_page().download_worker(*id);
    }
    // Two free slots: both start at once.
    QTRY_COMPARE(window->queue_page().active_download_count(), 2);
    for (const QPointer<DownloadWorker> &worker : std::as_const(workers))
        QTRY_VERIFY_WITH_TIMEOUT(worker->engine_pid() > 0, 15000);
    QList<qint64> pids;
    for (const QString &folder : std::as_const(folders)) {
        // The script writes the engine's pid before the child's, so once the child's is there the
        // other can be read without a wait. Two downloads give four pids.
        QTRY_VERIFY(pidFrom(folder, QStringLiteral("child")) > 0);
        pids << pidFrom(folder, QStringLiteral("pid")) << pidFrom(folder, QStringLiteral("child"));
    }
    for (qint64 pid : std::as_const(pids))
        QVERIFY(!process_gone(pid));

    QVERIFY(window->close());

    // Both threads ended within the close's wait: nothing had to be kept for later.
    QCOMPARE(window->pending_worker_count(), 0);
    QCOMPARE(window->queue_page().worker_count(), 0);
    for (const QPointer<DownloadWorker> &worker : std::as_const(workers)) {
        // The window may have deleted a worker already, and then the QPointer is null; one that
        // still exists must have ended its thread.
        if (worker)
            QVERIFY(worker->isFinished());
    }
    for (qint64 pid : std::as_const(pids))
        QTRY_VERIFY2(process_gone(pid), qPrintable(QString::number(pid)));
    QVERIFY(QSettings(app_info::ORGANIZATION_DOMAIN, app_info::SETTINGS_APPLICATION)
                    .contains(QStringLiteral("window_geometry")));
    window.reset();
    // With the window gone no worker may be left, so each QPointer must have become null.
    for (const QPointer<DownloadWorker> &worker : std::as_const(workers))
        QVERIFY(!worker);
}

void TestGuiMainWindowWorkers::previewWorkersStopTogetherAtClose()
{
    // Each engine ignores the polite stop, so each worker needs about 3 s (its own kill) to end.
    // The close asks both at once and waits for them together: both end within it. Waited for
    // one after the other with a short wait each, they would outlive the close.
    // The one download slot is taken, so the two added URLs wait and their previews run.
    const QString hang = m_dir->filePath(QStringLiteral("hang.txt"));
    write_script(hang, QStringLiteral("hang\n"));
    qputenv("TOLBRIN_FAKE_SCRIPT", QFile::encodeName(hang));
    auto window = startWindow();
    window->settings().set(QStringLiteral("max_concurrent_downloads"), 1);
    window->settings().set(QStringLiteral("default_output_dir"), m_dir->path());
    QVERIFY(window->queue_page().add_url_to_queue(
            QStringLiteral("https://vimeo.com/1999"),
            QVariantMap{{QStringLiteral("title"), QStringLiteral("Busy")}}));
    // The slot must be in use before the next URLs are added, or one of them could start as a
    // download instead of waiting with a preview.
    QTRY_COMPARE(window->queue_page().active_download_count(), 1);
    QList<qint64> pids;
    for (int i = 0; i < 2; ++i) {
        // The script is read when the engine starts: one script, and pid file, per engine.
        const QString info = m_dir->filePath(QStringLiteral("info%1.txt").arg(i));
        const QString pidFile = m_dir->filePath(QStringLiteral("info%1.pid").arg(i));
        write_script(info, QStringLiteral("pidfile %1\nignore_term\nhang\n").arg(pidFile));
        qputenv("TOLBRIN_FAKE_INFO_SCRIPT", QFile::encodeName(info));
        QVERIFY(window->queue_page().add_url_to_queue(
                QStringLiteral("https://vimeo.com/200%1").arg(i)));
        // Waits for this engine's pid before the next round changes the variable. Its pid file
        // shows that it has read its own script.
        QTRY_VERIFY_WITH_TIMEOUT(read_pid(pidFile) > 0, 15000);
        pids << read_pid(pidFile);
    }
    // Both fetches must still be running here, as the close would otherwise have nothing to stop.
    QCOMPARE(window->preview_fetch_count(), 2);

    QVERIFY(window->close());
    QCOMPARE(window->preview_fetch_count(), 0);
    QCOMPARE(window->pending_worker_count(), 0);
    // These engines ignore the polite stop, so their end shows that the close went as far as
    // killing them.
    for (qint64 pid : std::as_const(pids))
        QTRY_VERIFY2(process_gone(pid), qPrintable(QString::number(pid)));
}

void TestGuiMainWindowWorkers::queueItemInfoAndThumbnail()
{
    QImage picture(64, 36, QImage::Format_RGB32);
    picture.fill(QColor(0x22, 0xc5, 0x5e));
    QByteArray jpeg;
    // The picture is encoded in memory and served by a local server, so the thumbnail is fetched
    // over real HTTP without reaching the internet.
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(picture.save(&buffer, "JPEG"));
    TestHttpServer server;
    TestHttpServer::Response response;
    response.body = jpeg;
    response.content_type = "image/jpeg";
    server.route("/thumb.jpg", response);
    QVERIFY(server.start());
    // The address is asked for after the server has started and is then put into the scripted
    // information, which leads the window to fetch it.
    const QString thumbnail = server.base_url() + QStringLiteral("/thumb.jpg");

    const QString info = m_dir->filePath(QStringLiteral("info.txt"));
    write_script(info,
                 QStringLiteral("print {\"id\": \"abc\", \"title\": \"Fake Clip\", \"uploader\": "
                                "\"Tester\", \"duration\": 12, \"thumbnail\": \"%1\", "
                                "\"webpage_url\": \"https://vimeo.com/3000\"}\n")
                         .arg(thumbnail));
    qputenv("TOLBRIN_FAKE_INFO_SCRIPT", QFile::encodeName(info));

    // The one download slot is taken by a download whose engine hangs, so the second waits.
    const QString hang = m_dir->filePath(QStringLiteral("hang.txt"));
    write_script(hang, QStringLiteral("hang\n"));
    qputenv("TOLBRIN_FAKE_SCRIPT", QFile::encodeName(hang));
    auto window = startWindow();
    window->settings().set(QStringLiteral("max_concurrent_downloads"), 1);
    window->settings().set(QStringLiteral("default_output_dir"), m_dir->path());
    QueuePage &queue = window->queue_page();
    QVERIFY(queue.add_url_to_queue(QStringLiteral("https://vimeo.com/2999"),
                                   QVariantMap{{QStringLiteral("title"), QStringLiteral("Busy")}}));
    QTRY_COMPARE(queue.active_download_count(), 1);

    // Every slot is busy: the new item's information is fetched for its card at once.
    const std::optional<QString> added =
            queue.add_url_to_queue(QStringLiteral("https://vimeo.com/3000"));
    QVERIFY(added);
    const QString id = *added;
    QTRY_COMPARE_WITH_TIMEOUT(queue.item_video_info(id).value(QStringLiteral("title")).toString(),
                              QStringLiteral("Fake Clip"), 15000);
    // Not started yet: its worker takes the fetched information, so the engine is asked once.
    QVERIFY(queue.download_worker(id));
    QCOMPARE(queue.download_worker(id)
                     ->cached_video_info()
                     .value(QStringLiteral("title"))
                     .toString(),
             QStringLiteral("Fake Clip"));
    // The thumbnail comes later than the title, since its address is part of the fetched
    // information.
    QTRY_VERIFY_WITH_TIMEOUT(queue.item_has_thumbnail(id), 15000);
    QTRY_COMPARE(window->preview_fetch_count(), 0);
    // The first download still hangs at this point; closing stops it before the test's folder is
    // removed.
    QVERIFY(window->close());
}

// A finished download is recorded in the history with the file found on disk and its real size,
// a failed one with its folder and "Unknown" size; both while the queue still held the worker.
void TestGuiMainWindowWorkers::finishedAndFailedDownloadsAreRecorded()
{
    const QString script = m_dir->filePath(QStringLiteral("download.txt"));
    // The engine leaves a file of 1536 bytes, and 1536 / 1024 = 1.5, which the history must show
    // as 1.50 KB.
    write_script(script, QStringLiteral("print [download] Destination: ${OUT:mp4}\n"
                                        "touch ${OUT:mp4} 1536\n"
                                        "progress 2 10\n"));
    qputenv("TOLBRIN_FAKE_SCRIPT", QFile::encodeName(script));
    auto window = startWindow();
    const QString folder = m_dir->filePath(QStringLiteral("out"));
    QVERIFY(QDir().mkpath(folder));
    window->settings().set(QStringLiteral("default_output_dir"), folder);
    auto *format = window->findChild<QComboBox *>(QStringLiteral("format_combo"));
    QVERIFY(format);
    // Chosen before the URL is added. The history keeps the short form, so "MKV (Video)" is
    // recorded as "MKV".
    format->setCurrentText(QStringLiteral("MKV (Video)"));
    HistoryManager &history = window->history_manager();
    // The checks count from here, so they do not depend on the history being empty at the start.
    const qsizetype before = history.get_all_entries()->size();

    QVERIFY(window->queue_page().add_url_to_queue(
            QStringLiteral("https://vimeo.com/4242"),
            QVariantMap{{QStringLiteral("title"),
                         QStringLiteral("A <b>clip</b> with a title longer than fifty characters "
                                        "in all")}}));
    QTRY_COMPARE_WITH_TIMEOUT(history.get_all_entries()->size(), before + 1, 20000);

    // Overwrites the script under the same path, so the variable can stay as it is. This is
    // possible because the wait above shows that the first download is finished; the next engine
    // reads the new text, prints an error and exits with 1.
    write_script(script, QStringLiteral("eprint ERROR: [generic] Unsupported URL: x\nexit 1\n"));
    QVERIFY(window->queue_page().add_url_to_queue(
            QStringLiteral("https://vimeo.com/4343"),
            QVariantMap{{QStringLiteral("title"), QStringLiteral("Broken")}}));
    QTRY_COMPARE_WITH_TIMEOUT(history.get_all_entries()->size(), before + 2, 20000);

    const QList<QJsonObject> entries = *history.get_all_entries();
    const auto done = entries.at(before);
    // A long title is cut to 47 characters plus three dots, 50 in all. The tags count as ordinary
    // characters and are stored unchanged.
    QCOMPARE(done.value(QStringLiteral("title")).toString(),
             QStringLiteral("A <b>clip</b> with a title longer than fifty ch..."));
    QCOMPARE(done.value(QStringLiteral("format")).toString(), QStringLiteral("MKV"));
    QCOMPARE(done.value(QStringLiteral("status")).toString(), QStringLiteral("Completed"));
    QCOMPARE(done.value(QStringLiteral("size")).toString(), QStringLiteral("1.50 KB"));
    QVERIFY(QFileInfo(done.value(QStringLiteral("path")).toString()).isFile());
    QCOMPARE(QFileInfo(done.value(QStringLiteral("path")).toString()).dir().path(), folder);
    const auto failed = entries.at(before + 1);
    QCOMPARE(failed.value(QStringLiteral("status")).toString(), QStringLiteral("Failed"));
    QCOMPARE(failed.value(QStringLiteral("title")).toString(), QStringLiteral("Broken"));
    QCOMPARE(failed.value(QStringLiteral("size")).toString(), QStringLiteral("Unknown"));
    // With no file to point at, the entry's path is the output folder itself, whereas the finished
    // entry names a file inside it.
    QCOMPARE(failed.value(QStringLiteral("path")).toString(), folder);
}

TOLBRIN_GUI_TEST_MAIN(TestGuiMainWindowWorkers)
#include "tst_gui_main_window_workers.moc"
