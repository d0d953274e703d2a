// Real downloads: Debian's yt-dlp and ffmpeg against a tiny clip served as HLS and DASH on
// 127.0.0.1, through DownloadWorker.
#include "core/downloader/download_worker.h"
#include "core/downloader/engine_errors.h"
#include "support/media_fixtures.h"
#include "support/test_env.h"
#include "support/test_main.h"
#include "support/worker_recorder.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <memory>
#include <optional>

namespace {
// Kept as plain ints so that an expected run can be written as a short list and compared with what
// WorkerRecorder collected. A download that transfers something reads W, F, F, D, C, OK; one whose
// output is already there reads W, F, F, OK.
constexpr int W = int(DownloadStatus::WAITING);
constexpr int F = int(DownloadStatus::FETCHING);
constexpr int D = int(DownloadStatus::DOWNLOADING);
constexpr int C = int(DownloadStatus::CONVERTING);
constexpr int OK = int(DownloadStatus::COMPLETED);
} // namespace

// Each test builds a DownloadWorker on an address of the shared media server, lets it run to its
// end while the test's own thread is blocked, then delivers the queued signals and checks the
// recorded errors, statuses and results against the files on disk. The server and the output
// folder live as long as the test object, so tests keep apart by using subfolders of their own
// and, where requests are counted, paths of their own. The helpers at the end attach the recorder
// before the start, because signals sent earlier would be lost.
class TestDownloadReal : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this before the test functions and runs none of them if it fails, so they can
    // rely on the engines being linked and the server being up.
    void initTestCase()
    {
        QVERIFY(link_real_engines());
        QVERIFY2(m_media.start(), qPrintable(m_media.error()));
    }

    // The row name is also used as the name of the output folder. The expected statuses are the
    // same for a plain stream, a merge and an audio extraction: the converting step is reported in
    // each case.
    void downloads_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("quality");
        QTest::addColumn<QString>("final_name");
        QTest::addColumn<QList<int>>("statuses");
        QTest::newRow("mp4 from hls") << "hls"
                                      << "MP4"
                                      << "720p"
                                      << "Sample Clip.mp4" << QList<int>{W, F, F, D, C, OK};
        QTest::newRow("mkv merged from dash") << "dash"
                                              << "MKV"
                                              << "1080p"
                                              << "Sample Clip.mkv" << QList<int>{W, F, F, D, C, OK};
        QTest::newRow("mp3 extracted from hls")
                << "hls"
                << "MP3"
                << "128kbps"
                << "Sample Clip.mp3" << QList<int>{W, F, F, D, C, OK};
    }
    void downloads()
    {
        QFETCH(QString, source);
        QFETCH(QString, format);
        QFETCH(QString, quality);
        QFETCH(QString, final_name);
        QFETCH(QList<int>, statuses);
        const QString folder = m_out.filePath(QString::fromLatin1(QTest::currentDataTag()));
        // Anything other than "hls" in the source column selects the DASH address.
        const QString url = source == u"hls" ? m_media.hls_url() : m_media.dash_url();
        WorkerRecorder *rec = nullptr;
        // The information counts as known by default here, with the title "Sample Clip"; that is
        // where the expected file names come from, not from the served page.
        auto worker = run(url, format, quality, folder, &rec);
        QVERIFY(worker->isFinished());
        // Compared first, so that a failed run shows the error text instead of a bare difference
        // in the status list. The size check on the results likewise has to come before first(),
        // which must not be called on an empty list.
        QCOMPARE(rec->errors, QStringList{});
        QCOMPARE(rec->statuses, statuses);
        QCOMPARE(rec->results.size(), 1);
        const QString expected = QDir(folder).filePath(final_name);
        QCOMPARE(rec->results.first().value("final_file_path").toString(), expected);
        QCOMPARE(rec->results.first().value("file_path").toString(), expected);
        // Only a lower bound, enough to tell real media from an empty or stub file; the exact size
        // depends on the encoder.
        QVERIFY(QFileInfo(expected).size() > 1000);
        QVERIFY(!rec->progress_reports.isEmpty());
        QCOMPARE(rec->progress_reports.last().progress_percentage, 100.0);
    }

    void merged_download_reports_the_merged_file()
    {
        // Two downloads in one folder: the merged file of this one is the result, never the
        // stream the engine deleted after merging, nor the other download's file.
        const QString folder = m_out.filePath(QStringLiteral("merge"));
        QVERIFY(QDir().mkpath(folder));
        QFile other(QDir(folder).filePath(QStringLiteral("Other Download.mp4")));
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.write(QByteArray(5000, 'x'));
        // Closed before the worker starts, so that the 5000 bytes are on disk and no longer in the
        // buffer of the QFile.
        other.close();

        WorkerRecorder *rec = nullptr;
        auto worker = run(m_media.dash_url(), QStringLiteral("MP4"), QStringLiteral("720p"), folder,
                          &rec);
        QCOMPARE(rec->errors, QStringList{});
        QCOMPARE(rec->results.size(), 1);
        const QVariantMap result = rec->results.first();
        const QString merged = QDir(folder).filePath(QStringLiteral("Sample Clip.mp4"));
        QCOMPARE(result.value("final_file_path").toString(), merged);
        QCOMPARE(result.value("file_path").toString(), merged);
        QVERIFY(QFileInfo(merged).size() > 1000);
        const QString downloaded = result.value("downloaded_file_path").toString();
        // When video and audio are fetched separately, yt-dlp puts "f" and the format id before
        // the extension. This field keeps the name of such a stream, while the two fields above
        // name the merged file.
        QVERIFY2(downloaded.contains(QStringLiteral("Sample Clip.f")), qPrintable(downloaded));
        QVERIFY(!QFileInfo::exists(downloaded)); // the engine deleted the merged stream

        // The same download again is skipped: the output is already there.
        WorkerRecorder *again = nullptr;
        // run() uses one fixed item id, so this is the same item with the same address, choices
        // and folder, which is what makes it a repeat and not a second item that needs a name of
        // its own.
        auto second = run(m_media.dash_url(), QStringLiteral("MP4"), QStringLiteral("720p"), folder,
                          &again);
        // The downloading and converting statuses are absent: the run goes from fetching straight
        // to completed.
        QCOMPARE(again->statuses, (QList<int>{W, F, F, OK}));
        QCOMPARE(again->results.first().value("skipped_existing_file").toBool(), true);
        QCOMPARE(again->results.first().value("final_file_path").toString(), merged);
    }

    void information_from_the_engine()
    {
        const QString folder = m_out.filePath(QStringLiteral("info"));
        WorkerRecorder *rec = nullptr;
        // The last argument leaves out the known title, so the worker has to get it from the
        // engine. The file is then called "master", after the playlist, and not "Sample Clip".
        auto worker = run(m_media.hls_url(QStringLiteral("soundcloud.com")), QStringLiteral("MP4"),
                          QStringLiteral("best"), folder, &rec, false);
        QCOMPARE(rec->errors, QStringList{});
        QCOMPARE(rec->infos.size(), 1);
        QCOMPARE(rec->infos.first().value("title").toString(), QStringLiteral("master"));
        QCOMPARE(rec->results.first().value("final_file_path").toString(),
                 QDir(folder).filePath(QStringLiteral("master.mp4")));
    }

    // Built by hand instead of through run(), because the two extra connections must be in place
    // before the worker starts and no title may be set beforehand.
    void one_engine_run_names_the_file_after_the_title()
    {
        const QString folder = m_out.filePath(QStringLiteral("single"));
        DownloadConfiguration config;
        config.video_url = m_media.dash_url();
        config.output_path = folder;
        config.format_option = QStringLiteral("MKV");
        config.quality_option = QStringLiteral("1080p");
        config.timeout = 10;
        config.retry_attempts = 1;
        DownloadWorker worker(config, QStringLiteral("video_2_2"));
        WorkerRecorder rec(&worker);
        QStringList events;
        // Both handlers append to one list, which keeps the order in which the two signals arrive.
        // With this object as the context they run in the test's thread, so the list needs no
        // lock.
        connect(&worker, &DownloadWorker::video_info_fetched, this,
                [&](const QString &, const QVariantMap &info) {
                    events << "info " + info.value("title").toString();
                });
        connect(&worker, &DownloadWorker::progress_updated, this,
                [&](const DownloadProgress &) { events << "progress"; });
        worker.start();
        QVERIFY(worker.wait(120000));
        // wait() blocks without running an event loop, so signals queued by the worker thread are
        // still undelivered at this point. Without these two calls the recorder and the event list
        // would be read too early.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();

        QCOMPARE(rec.errors, QStringList{});
        QCOMPARE(rec.statuses, (QList<int>{W, F, F, D, C, OK}));
        // The title is there before the transfer reports anything.
        QVERIFY(events.size() > 1);
        QCOMPARE(events.first(), QStringLiteral("info manifest"));
        // What the history records.
        QCOMPARE(worker.video_title(), QStringLiteral("manifest"));
        QCOMPARE(worker.video_info().value("title").toString(), QStringLiteral("manifest"));
        const QString expected = QDir(folder).filePath(QStringLiteral("manifest.mkv"));
        QCOMPARE(rec.results.first().value("final_file_path").toString(), expected);
        QVERIFY(QFileInfo(expected).size() > 1000);
        const QString downloaded = rec.results.first().value("downloaded_file_path").toString();
        QVERIFY2(downloaded.contains(QStringLiteral("manifest.f")), qPrintable(downloaded));
        // Hidden files have to be asked for explicitly, otherwise a leftover whose name begins
        // with a dot would go unnoticed. Neither the separate streams nor a temporary file may
        // remain beside the result.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("manifest.mkv")});

        // The same item again (a restart) without information: the file is there, so the run
        // ends as skipped and leaves nothing of its own behind.
        const QDateTime written = QFileInfo(expected).lastModified();
        // The configuration and the item id are those of the first run; together they make the
        // worker treat the existing file as its own output.
        DownloadWorker again(config, QStringLiteral("video_2_2"));
        WorkerRecorder second(&again);
        again.start();
        QVERIFY(again.wait(120000));
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QCOMPARE(second.errors, QStringList{});
        QCOMPARE(second.statuses, (QList<int>{W, F, F, OK}));
        QCOMPARE(second.results.first().value("skipped_existing_file").toBool(), true);
        QCOMPARE(second.results.first().value("final_file_path").toString(), expected);
        // An unchanged modification time shows that the file was left alone, which the path and
        // the status alone would not: a file written again under the same name would pass those
        // checks.
        QCOMPARE(QFileInfo(expected).lastModified(), written);
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("manifest.mkv")});
    }

    // Nothing is known beforehand, so the run already fails while fetching information. The error
    // joins the worker's own prefix to the engine's line, and the run ends with one error and no
    // result.
    void missing_page_fails_with_the_engine_text()
    {
        WorkerRecorder *rec = nullptr;
        auto worker =
                run(m_media.url_for(QStringLiteral("/hls/missing.m3u8")), QStringLiteral("MP4"),
                    QStringLiteral("720p"), m_out.filePath(QStringLiteral("missing")), &rec, false);
        QCOMPARE(rec->errors.size(), 1);
        QVERIFY2(rec->errors.first().startsWith(QStringLiteral("yt-dlp info error: ERROR: ")),
                 qPrintable(rec->errors.first()));
        QVERIFY(rec->errors.first().contains(QStringLiteral("404")));
        QVERIFY(rec->results.isEmpty());
    }

    // What the real engine says of a missing page, read in plain words: from the information
    // fetch's error, or (information known) from the download step's own error lines.
    void missing_page_in_plain_words_data()
    {
        // Decides whether a title is set beforehand, and with it which step is the first to meet
        // the missing page.
        QTest::addColumn<bool>("cached");
        QTest::newRow("information fetch") << false;
        QTest::newRow("download step") << true;
    }
    // The engine's words end up in different places. If fetching the information fails, they are
    // in the reported error and engine_error_output() stays empty. If the download step fails, the
    // reported error has only the exit code and the engine's lines are in engine_error_output().
    void missing_page_in_plain_words()
    {
        QFETCH(bool, cached);
        WorkerRecorder *rec = nullptr;
        auto worker =
                run(m_media.url_for(QStringLiteral("/hls/gone.m3u8")), QStringLiteral("MP4"),
                    QStringLiteral("720p"), m_out.filePath(QStringLiteral("gone")), &rec, cached);
        QCOMPARE(rec->errors.size(), 1);
        if (cached) {
            QCOMPARE(rec->errors.first(),
                     QStringLiteral("yt-dlp download failed with exit code 1"));
            QVERIFY2(worker->engine_error_output().startsWith(QStringLiteral("ERROR: ")),
                     qPrintable(worker->engine_error_output()));
        } else {
            QVERIFY(worker->engine_error_output().isEmpty());
        }
        // Joining both texts lets one call serve both cases: in the first row the second part is
        // empty, in the second row the first part holds nothing but the exit code.
        const std::optional<EngineFailure> failure = describe_engine_failure(
                rec->errors.first() + u'\n' + worker->engine_error_output());
        // Has to come before the summary is read, since an empty optional must not be
        // dereferenced.
        QVERIFY(failure);
        QCOMPARE(failure->summary, QStringLiteral("The page was not found."));
    }

    // The test makes an audio file, serves it with support for ranges, puts its first half where
    // the engine would have left it, and then reads from the server's request log which part was
    // asked for.
    void restarted_download_continues_the_partial_file()
    {
        // A plain audio file served with byte ranges, as a direct link.
        const QString source = m_out.filePath(QStringLiteral("clip.m4a"));
        QProcess ffmpeg;
        // Error output is merged into standard output, so that readAll() below returns ffmpeg's
        // messages when it fails.
        ffmpeg.setProcessChannelMode(QProcess::MergedChannels);
        // Twenty seconds at 128 kbit/s are nominally 320000 bytes, so the lower bound of 100000
        // checked below leaves wide room for the encoder while both halves stay large enough to
        // tell apart.
        ffmpeg.start(QStringLiteral("/usr/bin/ffmpeg"),
                     {"-v", "error", "-y", "-f", "lavfi", "-i", "sine=frequency=440:duration=20",
                      "-c:a", "aac", "-b:a", "128k", source});
        QVERIFY(ffmpeg.waitForFinished(60000));
        QVERIFY2(ffmpeg.exitCode() == 0, ffmpeg.readAll().constData());
        QFile sourceFile(source);
        QVERIFY(sourceFile.open(QIODevice::ReadOnly));
        const QByteArray content = sourceFile.readAll();
        QVERIFY(content.size() > 100000);
        // The route stays registered after this test returns, so the handler holds its own copy of
        // the content. QByteArray shares its data, so the copy costs little.
        m_media.server().route("/direct/clip.m4a", [content](const TestHttpServer::Request &req) {
            TestHttpServer::Response response;
            response.content_type = "audio/mp4";
            response.headers.append(qMakePair(QByteArray("Accept-Ranges"), QByteArray("bytes")));
            const QByteArray range = req.headers.value("range");
            // Only the open form "bytes=N-" is answered with a part of the file. Any other Range
            // value, or none, gets the whole content.
            if (range.startsWith("bytes=") && range.endsWith('-')) {
                // mid(6) drops "bytes=" and chopped(1) drops the dash, so "bytes=160000-" gives
                // 160000.
                const qint64 from = range.mid(6).chopped(1).toLongLong();
                response.status = 206;
                response.body = content.mid(from);
                // The last position is inclusive, hence size minus one. For 320001 bytes asked for
                // from 160000 the header reads "bytes 160000-320000/320001".
                response.headers.append(qMakePair(QByteArray("Content-Range"),
                                                  "bytes " + QByteArray::number(from) + '-' +
                                                          QByteArray::number(content.size() - 1) +
                                                          '/' +
                                                          QByteArray::number(content.size())));
            } else {
                response.body = content;
            }
            return response;
        });

        // What an earlier run (before a restart) left: the first half, under the name the
        // engine writes to for this very URL and these choices.
        DownloadConfiguration config;
        config.video_url = m_media.url_for(QStringLiteral("/direct/clip.m4a"));
        config.output_path = m_out.filePath(QStringLiteral("continued"));
        config.format_option = QStringLiteral("M4A");
        config.quality_option = QStringLiteral("128kbps");
        config.timeout = 10;
        config.retry_attempts = 1;
        QVERIFY(QDir().mkpath(config.output_path));
        // Integer division: with 320001 bytes the part holds 160000, and the next byte wanted has
        // index 160000, so the same number serves as the length here and as the start of the
        // expected range below.
        const qint64 half = content.size() / 2;
        // The base name is derived from the configuration, so the fields must be filled in before
        // this call and must not change before the worker gets them; otherwise the engine would
        // look for another name and start from the beginning. yt-dlp marks unfinished files with
        // ".part".
        const QString part =
                QDir(config.output_path)
                        .filePath(download_temporary_base(config) + QStringLiteral(".m4a.part"));
        QFile partFile(part);
        QVERIFY(partFile.open(QIODevice::WriteOnly));
        QCOMPARE(partFile.write(content.left(half)), half);
        // Flushes the half to disk before the engine looks at its size to decide where to
        // continue.
        partFile.close();

        DownloadWorker worker(config, QStringLiteral("video_2_4"));
        worker.set_cached_video_info({{QStringLiteral("title"), QStringLiteral("Tone")}});
        WorkerRecorder rec(&worker);
        worker.start();
        QVERIFY(worker.wait(120000));
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QCOMPARE(rec.errors, QStringList{});
        QCOMPARE(rec.results.size(), 1);
        const QString final = rec.results.first().value("final_file_path").toString();
        QVERIFY2(QFileInfo(final).size() > 1000, qPrintable(final));
        // The partial file must be gone once it has been completed; if it is not, the message
        // lists what the folder holds.
        QVERIFY2(
                !QFile::exists(part),
                qPrintable(
                        QDir(config.output_path).entryList(QDir::Files | QDir::Hidden).join(u' ')));

        // The engine asked for the rest only.
        QList<QByteArray> ranges;
        const QList<TestHttpServer::Request> requests = m_media.server().requests();
        // The log covers the requests of the whole test object, so it is filtered by path and
        // method. A GET without a Range header adds an empty entry, which neither check below
        // objects to.
        for (const TestHttpServer::Request &request : requests) {
            if (request.path.startsWith("/direct/clip.m4a") && request.method == "GET")
                ranges << request.headers.value("range");
        }
        QVERIFY2(ranges.contains("bytes=" + QByteArray::number(half) + '-'),
                 ranges.join(", ").constData());
        // A range from zero would mean that the engine had thrown the saved half away.
        QVERIFY2(!ranges.contains("bytes=0-"), ranges.join(", ").constData());
    }
    // Information fetched before the download (a preview, a validation) is handed to the engine:
    // the playlist is not extracted a second time, and the file is named as it is without it.
    // Without the engine's answer (only the fields a card shows) the download extracts again.
    void saved_information_spares_an_extraction()
    {
        // A copy under its own name gives this test a request counter that other tests do not
        // touch. QFile::copy() does not overwrite, so it returns false if the target already
        // exists.
        QVERIFY(QFile::copy(QDir(m_media.folder()).filePath(QStringLiteral("hls/master.m3u8")),
                            QDir(m_media.folder()).filePath(QStringLiteral("hls/saved.m3u8"))));
        const QString url = m_media.url_for(QStringLiteral("/hls/saved.m3u8"));
        const QByteArray page = "/hls/saved.m3u8";
        const std::optional<VideoInfo> info = fetch_video_info(url);
        QVERIFY(info);
        QCOMPARE(info->title, QStringLiteral("saved"));
        QVERIFY(info->engine_json().startsWith('{'));
        // How many requests one extraction takes is up to the engine, so the number is measured
        // here and used as the unit for the comparisons below.
        const int byFetch = m_media.server().request_count(page);
        QVERIFY(byFetch > 0);

        // Created before the workers start, so that temporary files made from here on go to a
        // folder that can be inspected. Resetting it deletes that folder, so the listing has to be
        // taken first.
        auto temp = std::make_unique<PrivateTemporaryFolder>();
        WorkerRecorder *reused = nullptr;
        const QString reusedFolder = m_out.filePath(QStringLiteral("saved_reused"));
        auto first = runKnown(url, reusedFolder, info->to_download_dict(), &reused);
        // Read between the two runs, so that each difference belongs to one of them. If the fetch
        // took 2 requests, the counter should stand at 2 here and at 4 after the second run.
        const int afterReuse = m_media.server().request_count(page);
        WorkerRecorder *again = nullptr;
        const QString againFolder = m_out.filePath(QStringLiteral("saved_again"));
        auto second = runKnown(url, againFolder, info->to_dict(), &again);
        const int afterAgain = m_media.server().request_count(page);
        const QStringList leftBehind = savedInformationFiles(temp->folder.path());
        temp.reset();

        QCOMPARE(reused->errors, QStringList{});
        QCOMPARE(again->errors, QStringList{});
        QCOMPARE(reused->statuses, (QList<int>{W, F, F, D, C, OK}));
        QCOMPARE(reused->statuses, again->statuses);
        QCOMPARE(afterReuse, byFetch);              // not extracted again
        QCOMPARE(afterAgain - afterReuse, byFetch); // one whole extraction more
        const QString name = QStringLiteral("saved.mp4");
        QCOMPARE(reused->results.first().value("final_file_path").toString(),
                 QDir(reusedFolder).filePath(name));
        QCOMPARE(again->results.first().value("final_file_path").toString(),
                 QDir(againFolder).filePath(name));
        QVERIFY(QFileInfo(QDir(reusedFolder).filePath(name)).size() > 1000);
        QCOMPARE(QDir(reusedFolder).entryList(QDir::Files | QDir::Hidden), QStringList{name});
        QVERIFY(!reused->progress_reports.isEmpty());
        QCOMPARE(reused->progress_reports.last().progress_percentage, 100.0);
        // What the card and the history are told carries no engine answer.
        QCOMPARE(reused->infos.size(), 1);
        QVERIFY(!reused->infos.first().contains(VideoInfo::engine_json_key));
        // The worker was given the larger set with the engine's answer, yet afterwards it holds
        // only the plain fields.
        QCOMPARE(first->cached_video_info(), info->to_dict());
        QCOMPARE(leftBehind, QStringList{});

        // Once the file is there, the same download with the saved information is skipped
        // without starting the engine.
        WorkerRecorder *skipped = nullptr;
        auto third = runKnown(url, reusedFolder, info->to_download_dict(), &skipped);
        QCOMPARE(skipped->errors, QStringList{});
        QCOMPARE(skipped->statuses, (QList<int>{W, F, F, OK}));
        QCOMPARE(skipped->results.first().value("skipped_existing_file").toBool(), true);
        QCOMPARE(skipped->results.first().value("final_file_path").toString(),
                 QDir(reusedFolder).filePath(name));
        // The counter has not moved since the second run, so the page was not asked for a third
        // time.
        QCOMPARE(m_media.server().request_count(page), afterAgain);
    }

    // The saved addresses of the streams have expired (the server answers 404 for them, and the
    // page now names new ones): the download runs again with the URL, once, and succeeds; the
    // failure of the first run is not reported.
    void expired_saved_information_falls_back_to_the_page()
    {
        QFile mediaList(QDir(m_media.folder()).filePath(QStringLiteral("hls/media.m3u8")));
        QVERIFY(mediaList.open(QIODevice::ReadOnly));
        QByteArray variant = mediaList.readAll();
        // The list is served below from another path, where relative names would lead nowhere.
        // Matching the line break too limits the change to lines that begin with "seg".
        variant.replace("\nseg", "\n/hls/seg"); // the segments where the server keeps them
        // Shared, because the handlers stay registered after this function returns; atomic,
        // because they read it while the test's thread is blocked waiting for the worker.
        auto generation = std::make_shared<std::atomic_int>(1);
        TestHttpServer &server = m_media.server();
        server.route("/expiring/master.m3u8", [generation](const TestHttpServer::Request &) {
            TestHttpServer::Response response;
            response.content_type = "application/vnd.apple.mpegurl";
            response.body = "#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=300000,RESOLUTION=320x240,"
                            "CODECS=\"avc1.42c00d,mp4a.40.2\"\n/expiring/g" +
                            QByteArray::number(generation->load()) + "/media.m3u8\n";
            return response;
        });
        // Only the list whose number equals the current generation exists. While that is 1, g1 is
        // served and g2 answers 404; once it is 2, the roles are swapped.
        for (int g : {1, 2}) {
            const QByteArray path = "/expiring/g" + QByteArray::number(g) + "/media.m3u8";
            server.route(path, [generation, g, variant](const TestHttpServer::Request &) {
                TestHttpServer::Response response;
                response.content_type = "application/vnd.apple.mpegurl";
                if (g == generation->load()) {
                    response.body = variant;
                } else {
                    response.status = 404;
                    response.body = "gone";
                }
                return response;
            });
        }
        const QString url = m_media.url_for(QStringLiteral("/expiring/master.m3u8"));
        const std::optional<VideoInfo> info = fetch_video_info(url);
        QVERIFY(info);
        // Makes sure that the saved answer really contains the address about to expire; without it
        // the run below would not reach the fallback.
        QVERIFY(info->engine_json().contains("/expiring/g1/media.m3u8"));
        // Both counters are read after the information fetch, which made requests of its own, so
        // that a later increase can only come from the download.
        const int pageBefore = server.request_count("/expiring/master.m3u8");
        const int expiredBefore = server.request_count("/expiring/g1/media.m3u8");
        // From here on the saved address is dead and the page names g2. The switch must lie
        // between the fetch and the download.
        generation->store(2);

        auto temp = std::make_unique<PrivateTemporaryFolder>();
        WorkerRecorder *rec = nullptr;
        const QString folder = m_out.filePath(QStringLiteral("expired"));
        auto worker = runKnown(url, folder, info->to_download_dict(), &rec);
        const QStringList leftBehind = savedInformationFiles(temp->folder.path());
        temp.reset();

        QCOMPARE(rec->errors, QStringList{});
        // The error lines of the failed first run must not remain, or a successful download would
        // carry the text of a failure.
        QVERIFY(worker->engine_error_output().isEmpty());
        QCOMPARE(rec->statuses, (QList<int>{W, F, F, D, C, OK}));
        const QString expected = QDir(folder).filePath(QStringLiteral("master.mp4"));
        QCOMPARE(rec->results.first().value("final_file_path").toString(), expected);
        QVERIFY(QFileInfo(expected).size() > 1000);
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("master.mp4")});
        // The saved address was tried, then the page extracted again, once.
        QVERIFY(server.request_count("/expiring/g1/media.m3u8") > expiredBefore);
        QVERIFY(server.request_count("/expiring/master.m3u8") > pageBefore);
        QVERIFY(server.request_count("/expiring/g2/media.m3u8") > 0);
        QCOMPARE(leftBehind, QStringList{});
    }

    // Names are cut to what the file system takes (255 bytes), between characters, and the
    // download ends under that visible name.
    void long_titles_fit_the_file_system_data()
    {
        QTest::addColumn<QString>("title");
        // In UTF-8 the titles take 300, 600, 280 and 200 bytes. The first three exceed the limit
        // and have to be cut; the last fits even with ".mp4", at 204 bytes.
        QTest::newRow("cyrillic") << QString(150, QChar(0x0416));
        QTest::newRow("japanese") << QStringLiteral("日本").repeated(100);
        QTest::newRow("four-byte letters") << QStringLiteral("𠀀").repeated(70);
        QTest::newRow("latin, 200 characters") << QString(200, u'x');
    }
    void long_titles_fit_the_file_system()
    {
        QFETCH(QString, title);
        const QString folder = m_out.filePath(QStringLiteral("long-") +
                                              QString::fromLatin1(QTest::currentDataTag()));
        WorkerRecorder *rec = nullptr;
        auto worker = runKnown(m_media.hls_url(), folder, {{QStringLiteral("title"), title}}, &rec);
        QCOMPARE(rec->errors, QStringList{});
        QCOMPARE(rec->statuses.last(), OK);
        const QString path = rec->results.first().value("final_file_path").toString();
        const QString name = QFileInfo(path).fileName();
        QVERIFY2(name.endsWith(QStringLiteral(".mp4")), qPrintable(name));
        QVERIFY2(!name.startsWith(u'.'), qPrintable(name));
        // The limit counts bytes, not characters, so the name is measured in UTF-8: 150 Cyrillic
        // letters would look short enough by length alone.
        QVERIFY(name.toUtf8().size() <= 255);
        // chopped(4) removes ".mp4"; what remains must be the beginning of the title, with nothing
        // replaced or inserted by the cut.
        QVERIFY(title.startsWith(name.chopped(4)));
        QVERIFY(QFileInfo(path).size() > 1000);
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{name});
    }

    // A name that is taken is never replaced: by a folder, by a file another item of this run
    // produced (finished or finishing at the same time). The later item takes "Title (N)".
    // An entry of a list, numbered: the number goes before its name, also when the name is
    // taken.
    void numbered_entry_names()
    {
        const QString folder = m_out.filePath(QStringLiteral("numbered"));
        const QVariantMap info{{QStringLiteral("title"), QStringLiteral("Sample Clip")}};
        QStringList paths;
        for (int i = 1; i <= 2; ++i) {
            DownloadConfiguration config = downloadConfig(m_media.hls_url(), folder);
            config.name_prefix = QStringLiteral("007 - ");
            // The id differs in each pass while address, title and folder stay the same. The
            // second worker is therefore another item and takes "(2)", where a repeat under the
            // same id would end as skipped.
            DownloadWorker worker(config, QStringLiteral("video_5_%1").arg(i));
            worker.set_cached_video_info(info);
            WorkerRecorder recorder(&worker);
            worker.start();
            finishWorker(worker);
            QCOMPARE(recorder.errors, QStringList{});
            paths << recorder.results.first().value("final_file_path").toString();
        }
        QCOMPARE(paths,
                 (QStringList{QDir(folder).filePath(QStringLiteral("007 - Sample Clip.mp4")),
                              QDir(folder).filePath(QStringLiteral("007 - Sample Clip (2).mp4"))}));
    }

    void taken_names_get_a_free_number()
    {
        const QString folder = m_out.filePath(QStringLiteral("taken"));
        const QVariantMap info{{QStringLiteral("title"), QStringLiteral("Sample Clip")}};
        // A folder occupies the plain name, so the first download already has to move on to "(2)".
        QVERIFY(QDir().mkpath(QDir(folder).filePath(QStringLiteral("Sample Clip.mp4"))));

        WorkerRecorder *first = nullptr;
        auto one = runKnown(m_media.hls_url(), folder, info, &first, QStringLiteral("video_4_1"));
        QCOMPARE(first->errors, QStringList{});
        const QString firstPath = first->results.first().value("final_file_path").toString();
        QCOMPARE(firstPath, QDir(folder).filePath(QStringLiteral("Sample Clip (2).mp4")));

        // Another item with the same title, after the first has finished: not skipped as
        // "already there", and the first's file stays as it is.
        const qint64 firstSize = QFileInfo(firstPath).size();
        WorkerRecorder *second = nullptr;
        auto two = runKnown(m_media.hls_url(QStringLiteral("soundcloud.com")), folder, info,
                            &second, QStringLiteral("video_4_2"));
        QCOMPARE(second->errors, QStringList{});
        // The first item's file has the same title, but it belongs to another id and so does not
        // count as this item's finished output.
        QCOMPARE(second->results.first().value("skipped_existing_file").toBool(), false);
        QCOMPARE(second->results.first().value("final_file_path").toString(),
                 QDir(folder).filePath(QStringLiteral("Sample Clip (3).mp4")));
        QCOMPARE(QFileInfo(firstPath).size(), firstSize);

        // Two at once: each ends with a file of its own.
        WorkerRecorder *third = nullptr;
        WorkerRecorder *fourth = nullptr;
        // Both workers are prepared before either is started, so that the two runs overlap and
        // compete for the next free name.
        auto three = knownWorker(m_media.hls_url(QStringLiteral("dailymotion.com")), folder, info,
                                 &third, QStringLiteral("video_4_3"));
        auto four = knownWorker(m_media.hls_url(QStringLiteral("twitch.tv")), folder, info, &fourth,
                                QStringLiteral("video_4_4"));
        three->start();
        four->start();
        // Waiting for them one after the other is enough, since the second keeps running while the
        // first is waited for.
        finishWorker(*three);
        finishWorker(*four);
        // finishWorker() does not report a time-out, so it is checked here before the results are
        // read.
        QVERIFY(three->isFinished() && four->isFinished());
        QCOMPARE(third->errors + fourth->errors, QStringList{});
        const QStringList paths{third->results.first().value("final_file_path").toString(),
                                fourth->results.first().value("final_file_path").toString()};
        // Which of the two gets "(4)" depends on their timing, so only the difference is checked
        // here and the set of names further down.
        QVERIFY2(paths.first() != paths.last(), qPrintable(paths.join(u' ')));
        for (const QString &path : paths)
            QVERIFY2(QFileInfo(path).size() > 1000, qPrintable(path));
        QStringList files = QDir(folder).entryList(QDir::Files | QDir::Hidden);
        // entryList() sorts by name, which makes the order predictable, and the Files filter
        // leaves out the folder that holds the plain name.
        QCOMPARE(files, (QStringList{"Sample Clip (2).mp4", "Sample Clip (3).mp4",
                                     "Sample Clip (4).mp4", "Sample Clip (5).mp4"}));
    }

    // "%" in the output folder is part of its name, not a field of the engine's template.
    void percent_in_the_folder_is_part_of_its_name()
    {
        const QString folder = m_out.filePath(QStringLiteral("%(title)s at 100%"));
        WorkerRecorder *rec = nullptr;
        auto worker =
                run(m_media.hls_url(), QStringLiteral("MP4"), QStringLiteral("720p"), folder, &rec);
        QCOMPARE(rec->errors, QStringList{});
        const QString expected = QDir(folder).filePath(QStringLiteral("Sample Clip.mp4"));
        QCOMPARE(rec->results.first().value("final_file_path").toString(), expected);
        QVERIFY(QFileInfo(expected).size() > 1000);
        // This is the folder that would appear if the engine filled in the title field.
        QVERIFY(!QFileInfo::exists(m_out.filePath(QStringLiteral("Sample Clip at 100%"))));
    }

private:
    // Routes and request counts pile up over the whole run, so tests compare counts from before
    // and after instead of relying on totals.
    MediaServer m_media;
    QTemporaryDir m_out;

    // The recorder becomes a child of the worker and is handed out as a plain pointer, so it is
    // valid only while the returned worker lives; callers keep the worker even when they never use
    // it. The fixed id makes two calls with equal arguments a repeat of one item.
    std::unique_ptr<DownloadWorker> run(const QString &url, const QString &format,
                                        const QString &quality, const QString &folder,
                                        WorkerRecorder **recorder, bool cached = true)
    {
        auto worker = std::make_unique<DownloadWorker>(downloadConfig(url, folder, format, quality),
                                                       QStringLiteral("video_2_1"));
        // Only the title is given, without an answer from the engine, so the engine still has to
        // extract the page when it downloads.
        if (cached)
            worker->set_cached_video_info(
                    {{QStringLiteral("title"), QStringLiteral("Sample Clip")}});
        *recorder = new WorkerRecorder(worker.get());
        (*recorder)->setParent(worker.get());
        worker->start();
        finishWorker(*worker);
        return worker;
    }

    // What every download here is asked: quick time-outs, one try.
    static DownloadConfiguration downloadConfig(const QString &url, const QString &folder,
                                                const QString &format = QStringLiteral("MP4"),
                                                const QString &quality = QStringLiteral("720p"))
    {
        DownloadConfiguration config;
        config.video_url = url;
        config.output_path = folder;
        config.format_option = format;
        config.quality_option = quality;
        config.timeout = 10;
        config.retry_attempts = 1;
        return config;
    }

    // Waits for a started worker and delivers what it sent.
    static void finishWorker(DownloadWorker &worker)
    {
        worker.wait(120000);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }

    // A download of url into folder with the given known information, not started yet.
    static std::unique_ptr<DownloadWorker> knownWorker(const QString &url, const QString &folder,
                                                       const QVariantMap &known,
                                                       WorkerRecorder **recorder, const QString &id)
    {
        auto worker = std::make_unique<DownloadWorker>(downloadConfig(url, folder), id);
        worker->set_cached_video_info(known);
        *recorder = new WorkerRecorder(worker.get());
        (*recorder)->setParent(worker.get());
        return worker;
    }

    // The same, run to its end.
    std::unique_ptr<DownloadWorker> runKnown(const QString &url, const QString &folder,
                                             const QVariantMap &known, WorkerRecorder **recorder,
                                             const QString &id = QStringLiteral("video_3_1"))
    {
        auto worker = knownWorker(url, folder, known, recorder, id);
        worker->start();
        finishWorker(*worker);
        return worker;
    }

    // The temporary folder while it lives: TMPDIR set to a folder of its own.
    struct PrivateTemporaryFolder
    {
        QTemporaryDir folder;
        // Initialised before the constructor body overwrites the variable, so it holds the old
        // value. The folder itself is created earlier still, in the usual temporary location.
        const QByteArray before = qgetenv("TMPDIR");
        PrivateTemporaryFolder() { qputenv("TMPDIR", QFile::encodeName(folder.path())); }
        ~PrivateTemporaryFolder()
        {
            // qgetenv() returns an empty array both for an unset and for an empty variable, so
            // both end up unset. This body runs before the members are destroyed, so the variable
            // no longer points to the folder when it is deleted.
            if (before.isEmpty())
                qunsetenv("TMPDIR");
            else
                qputenv("TMPDIR", before);
        }
        Q_DISABLE_COPY_MOVE(PrivateTemporaryFolder)
    };

    // The files of the engine's saved information left in the temporary folder.
    static QStringList savedInformationFiles(const QString &folder)
    {
        return QDir(folder).entryList({QStringLiteral("tolbrin-saved-info-*")},
                                      QDir::Files | QDir::Hidden);
    }
};

// The class with Q_OBJECT is defined in a source file, so the generated moc code has to be
// included after it for its signals, slots and test functions to be found.
TOLBRIN_TEST_MAIN(TestDownloadReal)
#include "tst_download_real.moc"
