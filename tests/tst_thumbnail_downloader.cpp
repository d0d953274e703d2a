/*
 * Runs the downloader, a worker thread per thumbnail, against a local HTTP server and checks both
 * the image it sends and the JPEG it leaves in the cache folder. initTestCase() sets up routes for
 * images, redirects, silence and oversized bodies. Most tests then go through fetch(), which
 * starts one worker, blocks until it ends and lets the queued signal in. The pictures are plain
 * colour, so their size is what tells a scaled, a cached and a fresh image apart. The server's
 * request counts and the cache folder last for the whole run, so tests use identifiers of their
 * own and compare counts before and after.
 */
#include "core/utils/cache_manager.h"
#include "core/utils/system_utils.h"
#include "core/utils/thumbnail_downloader.h"
#include "support/test_env.h"
#include "support/test_http_server.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QRegularExpression>
#include <QSslConfiguration>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

// Being static, it is constructed before main() and so before a test first asks for the cache
// folder.
static TestHome testHome;

namespace {

// Encodes a one-colour picture in memory, so no image files have to be shipped with the tests. The
// content does not matter, as the tests look at dimensions and file format.
QByteArray encodedImage(int width, int height, const char *format)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(30, 120, 200));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

TestHttpServer::Response imageResponse(const QByteArray &body, const QByteArray &type)
{
    TestHttpServer::Response response;
    response.body = body;
    response.content_type = type;
    return response;
}

// Runs one worker to its end; the image when finished(image) was sent.
std::optional<QImage> fetch(const QString &url, const QString &id, int timeout_ms = 3000)
{
    EnhancedThumbnailDownloader worker(url, id, timeout_ms);
    std::optional<QImage> result;
    int emitted = 0;
    // Lives in the calling thread, so a signal sent from the worker thread is queued and the
    // lambda runs here, without a lock. Declared after result and emitted, it is destroyed before
    // them, which ends the connection while the captured references are still valid.
    QObject receiver;
    QObject::connect(&worker, &EnhancedThumbnailDownloader::finished, &receiver,
                     [&](const QImage &image) {
                         result = image;
                         ++emitted;
                     });
    worker.start();
    // Blocks without running the event loop, so nothing has reached the lambda yet when this
    // returns. The events must therefore be processed after it and before result is read.
    worker.wait();
    QCoreApplication::processEvents(); // deliver the queued signal
    // The optional keeps just the last image, so a doubled signal would go unnoticed without the
    // counter.
    if (emitted > 1)
        qWarning("finished(image) sent %d times", emitted);
    return result;
}

// Spells the path out instead of asking the downloader, which makes it an independent check of
// where files go. The name is used as it stands: identifiers with unsafe characters, or empty
// ones, must first go through cache_key().
QString cacheFile(const QString &id)
{
    return QDir(SystemUtils::get_cache_dir())
            .filePath(QStringLiteral("thumbnails/") + id + QStringLiteral(".jpg"));
}

// The size of a stored JPEG, taken without decoding the picture. A missing file, garbage or
// another format gives an invalid QSize of -1 x -1, which equals none of the expected sizes, so
// one comparison checks existence, format and dimensions.
QSize storedSize(const QString &path)
{
    QImageReader reader(path);
    if (reader.format() != "jpeg")
        return {};
    return reader.size();
}

} // namespace

// One server serves the whole class, and its request counts add up from test to test.
class TestThumbnailDownloader : public QObject
{
    Q_OBJECT

private:
    TestHttpServer m_server;
    QString url(const char *path) const { return m_server.base_url() + QLatin1String(path); }

private slots:
    // Qt Test calls this once before the tests, and skips them if the server does not start.
    void initTestCase()
    {
        m_server.route("/wide.png", imageResponse(encodedImage(640, 360, "PNG"), "image/png"));
        m_server.route("/small.jpg", imageResponse(encodedImage(200, 100, "JPEG"), "image/jpeg"));
        m_server.route("/tall.png", imageResponse(encodedImage(100, 400, "PNG"), "image/png"));
        m_server.route("/text", imageResponse("<html>not an image</html>", "text/html"));
        // With no answer ever coming, the worker's own time limit is what ends the request.
        TestHttpServer::Response silent;
        silent.never_answer = true;
        m_server.route("/silent", silent);
        TestHttpServer::Response loop;
        loop.status = 302;
        loop.headers.append(qMakePair(QByteArray("Location"), QByteArray("/loop")));
        m_server.route("/loop", loop);
        // Following this one would read a local file instead of the network, so the worker has to
        // check the target of a redirect and not just the first address.
        TestHttpServer::Response toFile;
        toFile.status = 302;
        toFile.headers.append(
                qMakePair(QByteArray("Location"), QByteArray("file:///etc/hostname")));
        m_server.route("/to-file", toFile);
        TestHttpServer::Response hop;
        hop.status = 301;
        // The target is a bare path, so it has to be resolved against the address that was asked.
        hop.headers.append(qMakePair(QByteArray("Location"), QByteArray("/small.jpg")));
        m_server.route("/hop", hop);
        // 1024 bytes over the limit, so the body fails on its size before anyone asks whether it
        // is an image.
        const QByteArray huge(EnhancedThumbnailDownloader::kMaxBodyBytes + 1024, 'x');
        m_server.route("/huge", imageResponse(huge, "image/jpeg"));
        // The same body, expected to fail with "answer larger" where the announced one fails with
        // "answer too large".
        TestHttpServer::Response hugeUnannounced = imageResponse(huge, "image/jpeg");
        hugeUnannounced.content_length = -2;
        m_server.route("/huge-unannounced", hugeUnannounced);
        QVERIFY(m_server.start());
    }

    // Runs before each test row and delivers events left over from the previous one, so they
    // cannot show up in the middle of the next.
    void init() { QCoreApplication::processEvents(); }

    // The images must fit into 320x180 with their proportions kept. 640x360 is halved to 320x180;
    // 100x400 is limited by its height, 180 / 400 = 0.45, which gives 45x180; 200x100 already fits
    // and is not enlarged.
    void downloads_fits_and_caches_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QSize>("expected");
        QTest::newRow("640x360 png shrinks")
                << QByteArray("/wide.png") << QStringLiteral("wide") << QSize(320, 180);
        QTest::newRow("200x100 jpeg kept")
                << QByteArray("/small.jpg") << QStringLiteral("small") << QSize(200, 100);
        QTest::newRow("tall keeps proportions")
                << QByteArray("/tall.png") << QStringLiteral("tall") << QSize(45, 180);
        QTest::newRow("one redirect followed")
                << QByteArray("/hop") << QStringLiteral("hop") << QSize(200, 100);
        QTest::newRow("unsafe id made safe")
                << QByteArray("/small.jpg") << QStringLiteral("../../a:b") << QSize(200, 100);
    }

    void downloads_fits_and_caches()
    {
        QFETCH(QByteArray, path);
        QFETCH(QString, id);
        QFETCH(QSize, expected);
        const std::optional<QImage> image = fetch(url(path.constData()), id);
        QVERIFY(image.has_value());
        QCOMPARE(image->size(), expected);
        // The address is left empty here although the worker had one: the file is still found,
        // which shows that a non-empty identifier alone decides the key.
        const QString key = EnhancedThumbnailDownloader::cache_key(id, {});
        // Without a slash the name cannot lead out of the thumbnails folder, whatever the dots in
        // it.
        QVERIFY(!key.contains(u'/'));
        // The fitted image is what gets stored, and as JPEG even where the server sent PNG.
        QCOMPARE(storedSize(cacheFile(key)), expected);

        // The request carried the browser User-Agent.
        const auto requests = m_server.requests();
        // In the redirect row the last request is the one for the target, so the header must
        // survive the hop.
        QCOMPARE(requests.last().headers.value("user-agent"),
                 EnhancedThumbnailDownloader::user_agent);
    }

    // Each row names an address that must yield nothing and the start of the warning that tells
    // why. The addresses without http or without a host must be turned down with the same message.
    void no_image_no_signal_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("warning");
        const QString base = m_server.base_url();
        QTest::newRow("not an image")
                << base + QStringLiteral("/text")
                << QStringLiteral("^Failed to create QPixmap from downloaded data");
        QTest::newRow("404") << base + QStringLiteral("/missing")
                             << QStringLiteral("^Thumbnail unavailable: HTTP 404");
        QTest::newRow("never answers")
                << base + QStringLiteral("/silent")
                << QStringLiteral("^Thumbnail unavailable due to network issue: ");
        QTest::newRow("redirect loop")
                << base + QStringLiteral("/loop") << QStringLiteral("^Thumbnail unavailable");
        QTest::newRow("redirect to file")
                << base + QStringLiteral("/to-file") << QStringLiteral("^Thumbnail unavailable");
        QTest::newRow("huge announced")
                << base + QStringLiteral("/huge")
                << QStringLiteral("^Thumbnail unavailable: answer too large");
        QTest::newRow("huge unannounced")
                << base + QStringLiteral("/huge-unannounced")
                << QStringLiteral("^Thumbnail unavailable: answer larger");
        QTest::newRow("file scheme") << QStringLiteral("file:///etc/hostname")
                                     << QStringLiteral("^Thumbnail unavailable: not an http");
        QTest::newRow("ftp scheme") << QStringLiteral("ftp://127.0.0.1/a.jpg")
                                    << QStringLiteral("^Thumbnail unavailable: not an http");
        QTest::newRow("empty") << QString()
                               << QStringLiteral("^Thumbnail unavailable: not an http");
        QTest::newRow("no host") << QStringLiteral("http:///a.jpg")
                                 << QStringLiteral("^Thumbnail unavailable: not an http");
    }

    void no_image_no_signal()
    {
        QFETCH(QString, address);
        QFETCH(QString, warning);
        // Gives each row a cache name of its own, for example "bad_redirect_loop". It has no
        // unsafe characters, so cacheFile() can use it directly.
        const QString id = QStringLiteral("bad_") +
                           QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_');
        // Must come before the fetch. Qt Test fails the row if the warning does not appear, so
        // this requires the message as well as hiding it.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(warning));
        // Short enough for the silent server, long enough to push the large bodies through.
        const int limit = address.contains(QStringLiteral("huge")) ? 8000 : 500;
        const std::optional<QImage> image = fetch(address, id, limit);
        QVERIFY(!image.has_value());
        QVERIFY(!QFile::exists(cacheFile(id)));
    }

    void redirect_loop_stops()
    {
        // The redirect loop row above asks for the same path, so the difference is what counts.
        const int before = m_server.request_count("/loop");
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("^Thumbnail unavailable")));
        QVERIFY(!fetch(url("/loop"), QStringLiteral("loop2")).has_value());
        // A bounded number of hops. Qt resends a request when the server closes the connection
        // right after answering, so the server may see each hop more than once.
        QVERIFY(m_server.request_count("/loop") - before <=
                4 * (EnhancedThumbnailDownloader::kMaxRedirects + 1));
    }

    // The two rows enclose the age at which a cached file stops being used, with a day to spare on
    // either side.
    void cache_age_decides_data()
    {
        QTest::addColumn<int>("age_days");
        QTest::addColumn<bool>("fetched");
        QTest::newRow("29 days: used") << 29 << false;
        QTest::newRow("31 days: fetched again") << 31 << true;
    }

    void cache_age_decides()
    {
        QFETCH(int, age_days);
        QFETCH(bool, fetched);
        const QString id = QStringLiteral("aged_%1").arg(age_days);
        // No route serves an image that ends up as 64x36, so the size shows whether the result
        // came from the cache or from the server.
        QImage cached(64, 36, QImage::Format_RGB32);
        cached.fill(Qt::red);
        QVERIFY(cached.save(cacheFile(id), "JPEG", 85));
        // Has to follow the save, since writing the file gives it a fresh modification time.
        QVERIFY(set_file_age(cacheFile(id), qint64(age_days) * 86400));
        const int before = m_server.request_count("/wide.png");

        const std::optional<QImage> image = fetch(url("/wide.png"), id);
        QVERIFY(image.has_value());
        QCOMPARE(m_server.request_count("/wide.png") - before, fetched ? 1 : 0);
        QCOMPARE(image->size(), fetched ? QSize(320, 180) : QSize(64, 36));
        // A used file stays as it was, while an expired one is overwritten and not just bypassed.
        QCOMPARE(storedSize(cacheFile(id)), fetched ? QSize(320, 180) : QSize(64, 36));
    }

    void damaged_cache_file_is_replaced()
    {
        const QString id = QStringLiteral("damaged");
        QFile file(cacheFile(id));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The file is new, so its age would let it through. It is the failed decoding that must
        // lead to a download.
        file.write("garbage");
        file.close();
        const std::optional<QImage> image = fetch(url("/small.jpg"), id);
        QVERIFY(image.has_value());
        QCOMPARE(storedSize(cacheFile(id)), QSize(200, 100));
    }

    // With no identifier the key must come from the address. Otherwise the second fetch would find
    // the first one's file and return 200x100 instead of 320x180.
    void empty_ids_of_different_addresses_do_not_share_a_file()
    {
        const QString a = EnhancedThumbnailDownloader::cache_key({}, url("/small.jpg"));
        const QString b = EnhancedThumbnailDownloader::cache_key({}, url("/wide.png"));
        QVERIFY(a != b);
        QCOMPARE(fetch(url("/small.jpg"), {})->size(), QSize(200, 100));
        QCOMPARE(fetch(url("/wide.png"), {})->size(), QSize(320, 180));
    }

    // Twelve workers run at once: the six odd ones write the same file, the six even ones a file
    // each. Whoever wins the race, every worker must still deliver a full image.
    void many_workers_at_once()
    {
        std::vector<std::unique_ptr<EnhancedThumbnailDownloader>> workers;
        int images = 0;
        QObject receiver;
        for (int i = 0; i < 12; ++i) {
            // Half of them share an identifier, so they race on one cache file.
            const QString id = i % 2 ? QStringLiteral("shared") : QStringLiteral("many_%1").arg(i);
            workers.push_back(std::make_unique<EnhancedThumbnailDownloader>(url("/wide.png"), id));
            QObject::connect(workers.back().get(), &EnhancedThumbnailDownloader::finished,
                             &receiver, [&](const QImage &image) {
                                 // Runs in this thread once the events are processed, so the plain
                                 // counter needs no lock.
                                 if (image.size() == QSize(320, 180))
                                     ++images;
                             });
        }
        // All are started before the first wait, otherwise they would run one after another and
        // never meet.
        for (auto &worker : workers)
            worker->start();
        for (auto &worker : workers)
            worker->wait();
        QCoreApplication::processEvents();
        QCOMPARE(images, 12);
        // Several writers have used this file, and it must still be a readable JPEG of the right
        // size.
        QCOMPARE(storedSize(cacheFile(QStringLiteral("shared"))), QSize(320, 180));
    }

    // Storing one more thumbnail must trim the folder to its limit, oldest files first.
    void thumbnail_folder_limit_after_store()
    {
        const QString folder =
                QDir(SystemUtils::get_cache_dir()).filePath(QStringLiteral("thumbnails"));
        // 60 MiB of old thumbnails, 5 MiB each, the lower the number the older.
        const QByteArray block(5 * 1024 * 1024, 'j');
        for (int i = 0; i < 12; ++i) {
            const QString path = QDir(folder).filePath(
                    QStringLiteral("old_%1.jpg").arg(i, 2, 10, QLatin1Char('0')));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(block);
            file.close();
            // Ages run from 100 hours for old_00 down to 89 for old_11, all far below 29 days, so
            // a file that goes is removed for space and not for age.
            QVERIFY(set_file_age(path, 3600 * (100 - i)));
        }
        QVERIFY(fetch(url("/small.jpg"), QStringLiteral("newest")).has_value());

        qint64 total = 0;
        const QFileInfoList left = QDir(folder).entryInfoList(QDir::Files);
        for (const QFileInfo &info : left)
            total += info.size();
        QVERIFY(total <= CacheManager::kMaxThumbnailBytes);
        // Both ends of the age order are checked, which leaves the exact number of removed files
        // open.
        QVERIFY(!QFile::exists(QDir(folder).filePath(QStringLiteral("old_00.jpg"))));
        QVERIFY(!QFile::exists(QDir(folder).filePath(QStringLiteral("old_01.jpg"))));
        QVERIFY(QFile::exists(QDir(folder).filePath(QStringLiteral("old_11.jpg"))));
        QVERIFY(QFile::exists(cacheFile(QStringLiteral("newest"))));
        // Clears the large files away for the tests that follow. For those already gone, remove()
        // just returns false.
        for (int i = 0; i < 12; ++i)
            QFile::remove(QDir(folder).filePath(
                    QStringLiteral("old_%1.jpg").arg(i, 2, 10, QLatin1Char('0'))));
    }

    // The same address is asked first without and then with the test authority known, so trust is
    // the one thing that differs.
    void https_is_verified()
    {
        QTemporaryDir certDir;
        const TestCertificates certs = make_test_certificates(certDir.path());
        if (!certs.ok)
            QSKIP("openssl could not make test certificates");
        TestHttpServer tls;
        // The server's own certificate comes first and the authority that signed it after, the
        // order TLS expects of a chain.
        tls.use_tls({certs.server, certs.ca}, certs.server_key);
        tls.route("/wide.png", imageResponse(encodedImage(640, 360, "PNG"), "image/png"));
        QVERIFY(tls.start());
        const QString address = tls.base_url() + QStringLiteral("/wide.png");

        // Unknown authority: refused.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("network issue")));
        QVERIFY(!fetch(address, QStringLiteral("tls_untrusted")).has_value());

        // Trusted authority: fetched, by address and by the certificate's host name.
        const QSslConfiguration original = QSslConfiguration::defaultConfiguration();
        QSslConfiguration trusting = original;
        trusting.addCaCertificate(certs.ca);
        // The default configuration holds for the whole process, which is how it reaches the
        // worker's requests, and why the original is put back at the end.
        QSslConfiguration::setDefaultConfiguration(trusting);
        QCOMPARE(fetch(address, QStringLiteral("tls_trusted"))->size(), QSize(320, 180));
        QString byName = address;
        byName.replace(QStringLiteral("127.0.0.1"), QStringLiteral("localhost"));
        // Uses a new identifier, as the old one would be answered from the cache without any
        // connection.
        QCOMPARE(fetch(byName, QStringLiteral("tls_by_name"))->size(), QSize(320, 180));
        QSslConfiguration::setDefaultConfiguration(original);
    }

    void destroyed_while_running_stops_quietly()
    {
        auto worker = std::make_unique<EnhancedThumbnailDownloader>(url("/silent"),
                                                                    QStringLiteral("abandoned"));
        worker->start();
        // Gives the thread time to start and send its request, so the worker is destroyed while
        // waiting and not before it began.
        QTest::qWait(50);
        worker.reset(); // must not hang for the full limit nor crash
    }
};

// A QCoreApplication is enough, since QImage works without a GUI application.
QTEST_GUILESS_MAIN(TestThumbnailDownloader)
#include "tst_thumbnail_downloader.moc"
