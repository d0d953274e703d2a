// Download options with Debian's yt-dlp and ffmpeg against a clip served as HLS on 127.0.0.1:
// a cookies file the server requires, a rate limit, a proxy that sees the requests, a section,
// embedded metadata, and the user's own arguments, refused or passed on.
#include "core/config_manager.h"
#include "core/downloader/download_worker.h"
#include "core/utils/config_store.h"
#include "support/media_fixtures.h"
#include "support/test_http_server.h"
#include "support/test_main.h"
#include "support/worker_recorder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// ffprobe's view of a file: its format (duration, tags) as JSON.
QJsonObject probeFormat(const QString &path)
{
    QProcess probe;
    probe.start(QStandardPaths::findExecutable(QStringLiteral("ffprobe")),
                {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_format"),
                 QStringLiteral("-of"), QStringLiteral("json"), path});
    if (!probe.waitForFinished(30000))
        return {};
    return QJsonDocument::fromJson(probe.readAllStandardOutput())
            .object()
            .value("format")
            .toObject();
}

} // namespace

class TestDownloadOptionsReal : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(link_real_engines());
        QVERIFY2(m_media.start(), qPrintable(m_media.error()));
        QVERIFY(m_out.isValid());
    }

    void cleanup() { setConnection({}); }

    // The server opens the clip's playlist only to the session's cookie: refused without the
    // cookies file, downloaded with it.
    void cookies_file_opens_a_private_clip()
    {
        const QByteArray master = readFile(QDir(m_media.folder()).filePath("hls/master.m3u8"));
        QVERIFY(!master.isEmpty());
        m_media.server().route("/hls/private.m3u8", [master](const TestHttpServer::Request &r) {
            if (r.headers.value("cookie").contains("session=opensesame"))
                return TestHttpServer::Response{200, master, {}, "application/vnd.apple.mpegurl"};
            return TestHttpServer::Response{403, "no session", {}, "text/plain"};
        });
        const QString url = m_media.url_for(QStringLiteral("/hls/private.m3u8"));

        WorkerRecorder *refused = nullptr;
        auto without = run(config(url, QStringLiteral("no_cookies")), &refused);
        QVERIFY(!refused->errors.isEmpty());
        QVERIFY2(refused->errors.first().contains(QStringLiteral("403")),
                 qPrintable(refused->errors.first()));

        const QString cookies = m_out.filePath(QStringLiteral("cookies.txt"));
        // A cookies file that is not there stops the download: the engine would go on without.
        DownloadConfiguration missing = config(url, QStringLiteral("missing_cookies"));
        missing.options.cookies = DownloadOptions::Cookies::File;
        missing.options.cookies_file = cookies;
        WorkerRecorder *unread = nullptr;
        auto noFile = run(missing, &unread);
        QCOMPARE(unread->errors, QStringList{"The chosen cookies file cannot be read."});

        QFile file(cookies);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("# Netscape HTTP Cookie File\n"
                   "127.0.0.1\tFALSE\t/\tFALSE\t0\tsession\topensesame\n");
        file.close();
        DownloadConfiguration withCookies = config(url, QStringLiteral("cookies"));
        withCookies.options.cookies = DownloadOptions::Cookies::File;
        withCookies.options.cookies_file = cookies;
        WorkerRecorder *opened = nullptr;
        auto with = run(withCookies, &opened);
        QCOMPARE(opened->errors, QStringList{});
        QVERIFY(QFileInfo(opened->results.first().value("final_file_path").toString()).size() >
                1000);
    }

    // The transfer takes at least the time the limit implies for the clip's size.
    void rate_limit_slows_the_transfer()
    {
        qint64 size = 0;
        for (const QFileInfo &segment :
             QDir(QDir(m_media.folder()).filePath("hls")).entryInfoList({QStringLiteral("*.ts")}))
            size += segment.size();
        QVERIFY(size > 20000);
        const qint64 rate = size / 3; // three seconds' worth
        DownloadConfiguration limited = config(m_media.hls_url(), QStringLiteral("rate"));
        limited.options.rate_limit = QString::number(rate);
        QElapsedTimer clock;
        clock.start();
        WorkerRecorder *rec = nullptr;
        auto worker = run(limited, &rec);
        const qint64 took = clock.elapsed();
        QCOMPARE(rec->errors, QStringList{});
        qInfo() << size << "bytes at" << rate << "bytes/s took" << took << "ms";
        QVERIFY2(took >= 2000, qPrintable(QString::number(took)));
    }

    // With the proxy on, every request of the download goes to the proxy: the clip's host does
    // not exist, only the proxy knows it.
    void proxy_sees_the_requests()
    {
        TestHttpServer proxy;
        const QDir hls(QDir(m_media.folder()).filePath("hls"));
        for (const QString &name : hls.entryList(QDir::Files)) {
            const QByteArray body = readFile(hls.filePath(name));
            proxy.route("http://clip.invalid/hls/" + name.toUtf8(),
                        TestHttpServer::Response{200, body, {}, "application/octet-stream"});
        }
        QVERIFY(proxy.start());
        setConnection(proxy.base_url());
        WorkerRecorder *rec = nullptr;
        auto worker = run(config(QStringLiteral("http://clip.invalid/hls/master.m3u8?v=vimeo.com"),
                                 QStringLiteral("proxied")),
                          &rec);
        QCOMPARE(rec->errors, QStringList{});
        QVERIFY(proxy.request_count("http://clip.invalid/hls/master.m3u8") >= 1);
        QVERIFY(proxy.request_count("http://clip.invalid/hls/seg0.ts") >= 1);

        // A proxy that cannot be used stops the download; it is never left out quietly.
        setConnection(QStringLiteral("ftp://127.0.0.1:1"));
        WorkerRecorder *refused = nullptr;
        auto second = run(config(m_media.hls_url(), QStringLiteral("bad_proxy")), &refused);
        QCOMPARE(refused->errors.size(), 1);
        QVERIFY2(refused->errors.first().contains(QStringLiteral("The proxy cannot be used")),
                 qPrintable(refused->errors.first()));
    }

    // A section of the two-second clip, and the metadata embedded into the file.
    void section_and_metadata()
    {
        DownloadConfiguration cut = config(m_media.hls_url(), QStringLiteral("section"));
        cut.format_option = QStringLiteral("MKV");
        cut.options.section_start = QStringLiteral("0.5");
        cut.options.section_end = QStringLiteral("1.5");
        cut.options.embed_metadata = true;
        WorkerRecorder *rec = nullptr;
        auto worker = run(cut, &rec);
        QCOMPARE(rec->errors, QStringList{});
        const QString file = rec->results.first().value("final_file_path").toString();
        const QJsonObject format = probeFormat(file);
        const double duration = format.value("duration").toString().toDouble();
        QVERIFY2(duration > 0.6 && duration < 1.6, qPrintable(QString::number(duration)));
        const QJsonObject tags = format.value("tags").toObject();
        QString title;
        for (auto it = tags.begin(); it != tags.end(); ++it) {
            if (it.key().compare(QStringLiteral("title"), Qt::CaseInsensitive) == 0)
                title = it.value().toString();
        }
        QVERIFY2(!title.isEmpty(), QJsonDocument(tags).toJson().constData());
    }

    // A file name template: the file arrives under the name it makes, inside the folder, even
    // when the template names another folder.
    void file_name_template()
    {
        DownloadConfiguration named = config(m_media.hls_url(), QStringLiteral("named"));
        named.options.file_name_preset = QStringLiteral("custom");
        named.options.file_name_template = QStringLiteral("../%(title)s %(height)dp.%(ext)s");
        WorkerRecorder *rec = nullptr;
        auto worker = run(named, &rec);
        QCOMPARE(rec->errors, QStringList{});
        const QString file = rec->results.first().value("final_file_path").toString();
        QCOMPARE(QFileInfo(file).absolutePath(), QFileInfo(named.output_path).absoluteFilePath());
        QCOMPARE(QFileInfo(file).fileName(), QStringLiteral("_master 240p.mp4"));
        QVERIFY(QFileInfo(file).size() > 1000);
    }

    // The user's own arguments: refused ones stop the download with their names, before any
    // engine runs; the others go to the engine.
    void own_arguments_refused_or_passed()
    {
        setConnection({}, QStringLiteral("--no-mtime --exec 'touch %1'")
                                  .arg(m_out.filePath(QStringLiteral("ran"))));
        WorkerRecorder *refused = nullptr;
        auto worker = run(config(m_media.hls_url(), QStringLiteral("own_refused")), &refused);
        QCOMPARE(refused->errors.size(), 1);
        QVERIFY2(refused->errors.first().contains(QStringLiteral(": --exec")),
                 qPrintable(refused->errors.first()));
        QVERIFY(!QFileInfo::exists(m_out.filePath(QStringLiteral("ran"))));
        QVERIFY(!QFileInfo::exists(m_out.filePath(QStringLiteral("own_refused"))) ||
                QDir(m_out.filePath(QStringLiteral("own_refused"))).isEmpty());

        setConnection({}, QStringLiteral("--no-mtime --concurrent-fragments 1"));
        WorkerRecorder *passed = nullptr;
        auto second = run(config(m_media.hls_url(), QStringLiteral("own_passed")), &passed);
        QCOMPARE(passed->errors, QStringList{});
    }

private:
    // The settings every engine run reads: the proxy (on when given) and the user's own words.
    static void setConnection(const QString &proxy, const QString &own = {})
    {
        ConfigManager *manager = get_config_manager();
        QVERIFY(manager);
        Config config = manager->load_config();
        config.insert(QStringLiteral("proxy_enabled"), !proxy.isEmpty());
        config.insert(QStringLiteral("proxy_url"), proxy);
        config.insert(QStringLiteral("custom_ytdlp_args"), own);
        QVERIFY(manager->save_config(config));
    }

    DownloadConfiguration config(const QString &url, const QString &folder) const
    {
        DownloadConfiguration config;
        config.video_url = url;
        config.output_path = m_out.filePath(folder);
        config.timeout = 10;
        config.retry_attempts = 1;
        return config;
    }

    static std::unique_ptr<DownloadWorker> run(const DownloadConfiguration &config,
                                               WorkerRecorder **recorder)
    {
        static int n = 0;
        auto worker =
                std::make_unique<DownloadWorker>(config, QStringLiteral("video_9_%1").arg(++n));
        *recorder = new WorkerRecorder(worker.get());
        (*recorder)->setParent(worker.get());
        worker->start();
        worker->wait(120000);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        return worker;
    }

    MediaServer m_media;
    QTemporaryDir m_out;
};

TOLBRIN_TEST_MAIN(TestDownloadOptionsReal)
#include "tst_download_options_real.moc"
