// Download options with Debian's yt-dlp and ffmpeg against a clip served as HLS on 127.0.0.1:
// a cookies file the server requires, a rate limit, a proxy that sees the requests, a section,
// embedded metadata, and the user's own arguments, refused or passed on. Subtitles and chapters
// come from pages the engine's generic extractor reads: an HTML5 video with WebVTT tracks, and a
// page whose schema.org VideoObject (JSON-LD) names the clip's parts.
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
#include <QJsonArray>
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

// ffprobe's view of a file as JSON, with what the show arguments ask for: "-show_format" its
// "format" (duration, tags), "-show_streams" and "-show_chapters" its "streams" and "chapters".
QJsonObject probe(const QString &path, const QStringList &show)
{
    QProcess ffprobe;
    ffprobe.start(QStandardPaths::findExecutable(QStringLiteral("ffprobe")),
                  QStringList{QStringLiteral("-v"), QStringLiteral("error")} + show +
                          QStringList{QStringLiteral("-of"), QStringLiteral("json"), path});
    if (!ffprobe.waitForFinished(30000))
        return {};
    return QJsonDocument::fromJson(ffprobe.readAllStandardOutput()).object();
}

// Two cues for each language, over the clip's two seconds.
QByteArray webVtt(const QByteArray &first, const QByteArray &second)
{
    return "WEBVTT\n\n00:00:00.000 --> 00:00:01.000\n" + first +
           "\n\n00:00:01.000 --> 00:00:02.000\n" + second + "\n";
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
        servePages();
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
        const QJsonObject format =
                probe(file, {QStringLiteral("-show_format")}).value("format").toObject();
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

    // Subtitles beside the file (as the site gives them, or converted), embedded into MP4 and
    // MKV, and chapters embedded, with the page read by the download itself or the validated
    // answer handed to it (read by the engine from a file). What ffprobe finds in the file and
    // what lies in the folder afterwards: the file, the subtitles asked to stay beside it,
    // nothing else.
    void subtitles_and_chapters_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("format");
        QTest::addColumn<DownloadOptions>("options");
        QTest::addColumn<bool>("validated");
        QTest::addColumn<QStringList>("beside");    // after the file's base name
        QTest::addColumn<QStringList>("languages"); // subtitle streams' tags in the file
        QTest::addColumn<QStringList>("chapters");  // chapter titles in the file

        DownloadOptions english;
        english.subtitle_languages = {QStringLiteral("en")};
        QTest::newRow("beside") << "subtitled"
                                << "MP4" << english << false << QStringList{".en.vtt"}
                                << QStringList{} << QStringList{};
        DownloadOptions srt = english;
        srt.subtitle_languages << QStringLiteral("de");
        srt.subtitles_as_srt = true;
        QTest::newRow("beside as SRT") << "subtitled"
                                       << "MP4" << srt << false << QStringList{".de.srt", ".en.srt"}
                                       << QStringList{} << QStringList{};
        DownloadOptions embedded = english;
        embedded.embed_subtitles = true;
        QTest::newRow("embedded in MP4") << "subtitled"
                                         << "MP4" << embedded << false << QStringList{}
                                         << QStringList{"eng"} << QStringList{};
        QTest::newRow("embedded in MP4, validated") << "subtitled"
                                                    << "MP4" << embedded << true << QStringList{}
                                                    << QStringList{"eng"} << QStringList{};
        DownloadOptions both = embedded;
        both.subtitle_languages << QStringLiteral("de");
        QTest::newRow("embedded in MKV") << "subtitled"
                                         << "MKV" << both << false << QStringList{}
                                         << QStringList{"eng", "deu"} << QStringList{};
        DownloadOptions chapters;
        chapters.embed_chapters = true;
        const QStringList parts{"Opening", "Closing"};
        QTest::newRow("chapters in MP4")
                << "chaptered"
                << "MP4" << chapters << false << QStringList{} << QStringList{} << parts;
        QTest::newRow("chapters in MKV, validated")
                << "chaptered"
                << "MKV" << chapters << true << QStringList{} << QStringList{} << parts;
    }
    void subtitles_and_chapters()
    {
        QFETCH(QString, page);
        QFETCH(QString, format);
        QFETCH(DownloadOptions, options);
        QFETCH(bool, validated);
        QFETCH(QStringList, beside);
        QFETCH(QStringList, languages);
        QFETCH(QStringList, chapters);

        DownloadConfiguration wanted =
                config(pageUrl(page), QStringLiteral("tracks_") + QTest::currentDataTag());
        wanted.format_option = format;
        wanted.options = options;
        std::optional<VideoInfo> info;
        if (validated) {
            info = fetch_video_info(wanted.video_url);
            QVERIFY(info);
        }
        WorkerRecorder *rec = nullptr;
        auto worker = run(wanted, &rec, info ? info->to_download_dict() : QVariantMap());
        QCOMPARE(rec->errors, QStringList{});
        QCOMPARE(rec->results.size(), 1);
        const QString file = rec->results.first().value("final_file_path").toString();
        const QFileInfo media(file);
        QCOMPARE(media.suffix(), format.toLower());
        QCOMPARE(media.absolutePath(), QFileInfo(wanted.output_path).absoluteFilePath());
        QVERIFY(media.size() > 1000);

        QStringList expected{media.fileName()};
        for (const QString &tail : std::as_const(beside))
            expected << media.completeBaseName() + tail;
        expected.sort();
        QCOMPARE(QDir(wanted.output_path)
                         .entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name),
                 expected);
        for (const QString &tail : std::as_const(beside)) {
            const QByteArray text = readFile(media.path() + u'/' + media.completeBaseName() + tail);
            QVERIFY2(text.contains("-->"), text.constData());
        }

        const QJsonObject probed =
                probe(file, {QStringLiteral("-show_streams"), QStringLiteral("-show_chapters")});
        QStringList tags;
        for (const QJsonValue &stream : probed.value("streams").toArray()) {
            if (stream["codec_type"].toString() == u"subtitle")
                tags << stream["tags"]["language"].toString();
        }
        QStringList titles;
        for (const QJsonValue &chapter : probed.value("chapters").toArray())
            titles << chapter["tags"]["title"].toString();
        qInfo().noquote()
                << media.fileName() << "subtitle streams" << tags << "chapters"
                << QJsonDocument(probed.value("chapters").toArray()).toJson(QJsonDocument::Compact);
        QCOMPARE(tags, languages);
        QCOMPARE(titles, chapters);

        // The bar follows the file's own transfer: a subtitle's download is never its 100%.
        for (const DownloadProgress &report : std::as_const(rec->progress_reports)) {
            if (report.progress_percentage > 0) {
                QVERIFY2(report.progress_percentage < 100,
                         qPrintable(QString::number(report.progress_percentage)));
                break;
            }
        }
    }

    // The information a validation gives names the languages the page offers subtitles in;
    // the generic extractor knows no automatic captions.
    void validated_information_names_the_languages()
    {
        const std::optional<VideoInfo> info =
                fetch_video_info(pageUrl(QStringLiteral("subtitled")));
        QVERIFY(info);
        QCOMPARE(info->subtitle_languages, (QStringList{"de", "en"}));
        const QVariantMap map = info->to_dict();
        QCOMPARE(map.value("subtitle_languages").toStringList(), (QStringList{"de", "en"}));
        QVERIFY(!map.contains("caption_languages"));
        const std::optional<VideoInfo> plain = fetch_video_info(m_media.hls_url());
        QVERIFY(plain);
        QVERIFY(!plain->to_dict().contains("subtitle_languages"));
    }

private:
    // The pages of the subtitles and chapters tests, around the DASH clip (separate video and
    // audio, so the engine merges them before it embeds anything).
    void servePages()
    {
        TestHttpServer &server = m_media.server();
        server.route("/pages/en.vtt",
                     TestHttpServer::Response{200, webVtt("Hello", "World"), {}, "text/vtt"});
        server.route("/pages/de.vtt",
                     TestHttpServer::Response{200, webVtt("Hallo", "Welt"), {}, "text/vtt"});
        server.route("/pages/subtitled.html",
                     TestHttpServer::Response{
                             200,
                             "<!DOCTYPE html><html><head><title>Subtitled clip</title></head>"
                             "<body><video controls>"
                             "<source src=\"/dash/manifest.mpd\" type=\"application/dash+xml\">"
                             "<track kind=\"subtitles\" srclang=\"en\" label=\"English\" "
                             "src=\"en.vtt\">"
                             "<track kind=\"subtitles\" srclang=\"de\" label=\"Deutsch\" "
                             "src=\"de.vtt\">"
                             "</video></body></html>",
                             {},
                             "text/html"});
        const QByteArray manifest = m_media.server().base_url().toUtf8() + "/dash/manifest.mpd";
        server.route("/pages/chaptered.html",
                     TestHttpServer::Response{
                             200,
                             "<!DOCTYPE html><html><head><title>Chaptered clip</title>"
                             "<script type=\"application/ld+json\">"
                             "{\"@context\":\"https://schema.org\",\"@type\":\"VideoObject\","
                             "\"name\":\"Chaptered clip\",\"duration\":\"PT2S\",\"contentUrl\":\"" +
                                     manifest +
                                     "\",\"hasPart\":["
                                     "{\"@type\":\"Clip\",\"name\":\"Opening\",\"startOffset\":0,"
                                     "\"endOffset\":1},"
                                     "{\"@type\":\"Clip\",\"name\":\"Closing\",\"startOffset\":1,"
                                     "\"endOffset\":2}]}"
                                     "</script></head><body></body></html>",
                             {},
                             "text/html"});
    }

    QString pageUrl(const QString &page) const
    {
        return m_media.url_for(QStringLiteral("/pages/%1.html").arg(page));
    }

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
                                               WorkerRecorder **recorder,
                                               const QVariantMap &validated = {})
    {
        static int n = 0;
        auto worker =
                std::make_unique<DownloadWorker>(config, QStringLiteral("video_9_%1").arg(++n));
        if (!validated.isEmpty())
            worker->set_cached_video_info(validated);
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
