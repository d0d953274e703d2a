/*
 * Runs the event-driven fetcher against a local HTTP server and checks what it reports and what it
 * stores. A Recorder collects the two signals, image ready and failed, by identifier, and
 * fetchOne() wraps a single request from start to end. Tests that need several requests or a
 * cancel drive a fetcher themselves and spin the event loop until pending_count() reaches the
 * expected value. A request that is neither cancelled, replaced nor abandoned must report exactly
 * once. The server's request counts and the cache folder are shared by the tests, hence the
 * differences in counts and the separate identifiers.
 */
#include "core/utils/cache_manager.h"
#include "core/utils/system_utils.h"
#include "core/utils/thumbnail_fetcher.h"
#include "support/test_env.h"
#include "support/test_http_server.h"
#include "support/test_main.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QImageReader>
#include <QRegularExpression>
#include <QSslConfiguration>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Generous: a loaded machine may be slow, and nothing here is measured against it.
constexpr int kWaitMs = 30000;

// Encodes a one-colour picture in memory. Its dimensions are what the tests recognise it by.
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

// Everything a fetcher reported for one identifier.
struct Outcome
{
    // Lists instead of a last value, so that a second report for the same request, or an image
    // together with a failure, is visible.
    QList<QImage> images;
    QStringList failures;
    int reports() const { return int(images.size() + failures.size()); }
};

// Records the reports of one fetcher by identifier.
class Recorder final
{
public:
    // Must be built before the first fetch to see every report. The connections belong to
    // m_context and end with it, so a recorder may be destroyed before its fetcher. It keeps no
    // reference to the fetcher and may outlive it too.
    explicit Recorder(ThumbnailFetcher &fetcher)
    {
        QObject::connect(&fetcher, &ThumbnailFetcher::thumbnail_ready, &m_context,
                         [this](const QString &id, const QImage &image) {
                             m_outcomes[id].images.append(image);
                         });
        QObject::connect(&fetcher, &ThumbnailFetcher::thumbnail_failed, &m_context,
                         [this](const QString &id, const QString &reason) {
                             m_outcomes[id].failures.append(reason);
                         });
    }

    // An identifier without reports gives an empty Outcome, so tests can ask for it without
    // checking first.
    Outcome outcome(const QString &id) const { return m_outcomes.value(id); }
    // Counts over all identifiers, so a report under a name the test did not expect is noticed as
    // well.
    int total() const
    {
        int count = 0;
        for (const Outcome &outcome : m_outcomes)
            count += outcome.reports();
        return count;
    }

private:
    // The context object of both connections. Being a QObject it also makes the recorder
    // impossible to copy, which the captured this pointer relies on.
    QObject m_context;
    QHash<QString, Outcome> m_outcomes;
};

// One request to its end on a fetcher of its own.
Outcome fetchOne(const QString &url, const QString &id, int timeout_ms = 3000)
{
    // Declared before the recorder, so the recorder and its connections go first when the function
    // returns.
    ThumbnailFetcher fetcher;
    fetcher.set_timeout_ms(timeout_ms);
    Recorder recorder(fetcher);
    fetcher.fetch(id, url);
    // Spins the event loop, without which the fetcher makes no progress. It relies on the report
    // having been delivered by the time the count is zero, since the outcome is read straight
    // after.
    if (!QTest::qWaitFor([&] { return fetcher.pending_count() == 0; }, kWaitMs))
        qWarning("the fetch did not end");
    return recorder.outcome(id);
}

// Builds the path by hand as a check on ThumbnailFetcher::cache_file(). The key must already be
// fit for a file name; unsafe or empty identifiers go through cache_key() first.
QString cacheFile(const QString &key)
{
    return QDir(SystemUtils::get_cache_dir())
            .filePath(QStringLiteral("thumbnails/") + key + QStringLiteral(".jpg"));
}

// Gives an invalid QSize for a missing file, for garbage and for any format but JPEG, so comparing
// the result with an expected size also proves that the file is there and is a JPEG.
QSize storedSize(const QString &path)
{
    QImageReader reader(path);
    if (reader.format() != "jpeg")
        return {};
    return reader.size();
}

// Plants a cache file of a chosen age. The age is set after the save because writing renews the
// modification time, and is not attempted if the save failed; false means that either step failed.
bool storeCached(const QString &key, const QSize &size, qint64 age_seconds)
{
    QImage cached(size, QImage::Format_RGB32);
    cached.fill(Qt::red);
    return cached.save(cacheFile(key), "JPEG", ThumbnailFetcher::kJpegQuality) &&
           set_file_age(cacheFile(key), age_seconds);
}

} // namespace

class TestThumbnailFetcher : public QObject
{
    Q_OBJECT

private:
    // Shared by all tests, so request counts are cumulative; a test on a path that others also use
    // has to compare with the count it started from.
    TestHttpServer m_server;
    QString url(const char *path) const { return m_server.base_url() + QLatin1String(path); }

private slots:
    void initTestCase()
    {
        m_server.route("/wide.png", imageResponse(encodedImage(640, 360, "PNG"), "image/png"));
        m_server.route("/small.jpg", imageResponse(encodedImage(200, 100, "JPEG"), "image/jpeg"));
        m_server.route("/tall.png", imageResponse(encodedImage(100, 400, "PNG"), "image/png"));
        m_server.route("/text", imageResponse("<html>not an image</html>", "text/html"));
        TestHttpServer::Response slow = imageResponse(encodedImage(640, 360, "PNG"), "image/png");
        // Leaves a window in which a test can cancel or replace a request that the server has
        // already received.
        slow.delay_ms = 300;
        m_server.route("/slow", slow);
        // The same answer under a second path, so that later requests can be timed like /slow
        // without changing its count.
        m_server.route("/slow-too", slow);
        TestHttpServer::Response silent;
        // Keeps a request open until the time limit, a cancel or the end of the fetcher.
        silent.never_answer = true;
        m_server.route("/silent", silent);
        TestHttpServer::Response loop;
        loop.status = 302;
        loop.headers.append(qMakePair(QByteArray("Location"), QByteArray("/loop")));
        m_server.route("/loop", loop);
        // Chains of distinct addresses: /five/1 … /five/5 redirect onwards and /five/6 is the
        // image, five redirects in all; /six has one more.
        for (const QByteArray &chain : {QByteArray("/five/"), QByteArray("/six/")}) {
            // Each address differs from the last, so the request counts show at which hop the
            // fetcher stopped.
            const int redirects = chain == "/five/" ? 5 : 6;
            for (int i = 1; i <= redirects; ++i) {
                TestHttpServer::Response next;
                next.status = 302;
                next.headers.append(
                        qMakePair(QByteArray("Location"), chain + QByteArray::number(i + 1)));
                m_server.route(chain + QByteArray::number(i), next);
            }
            // The longer chain ends in a real image too, so its failure can come from the redirect
            // limit alone and not from a missing page.
            m_server.route(chain + QByteArray::number(redirects + 1),
                           imageResponse(encodedImage(200, 100, "JPEG"), "image/jpeg"));
        }
        // A redirect out of HTTP to a local file, to show that the target is checked as well as
        // the first address.
        TestHttpServer::Response toFile;
        toFile.status = 302;
        toFile.headers.append(
                qMakePair(QByteArray("Location"), QByteArray("file:///etc/hostname")));
        m_server.route("/to-file", toFile);
        TestHttpServer::Response hop;
        hop.status = 301;
        hop.headers.append(qMakePair(QByteArray("Location"), QByteArray("/small.jpg")));
        m_server.route("/hop", hop);
        // Just 1024 bytes above the limit. The bytes are no image, but the expected warnings are
        // about size.
        const QByteArray huge(ThumbnailFetcher::kMaxBodyBytes + 1024, 'x');
        m_server.route("/huge", imageResponse(huge, "image/jpeg"));
        TestHttpServer::Response hugeUnannounced = imageResponse(huge, "image/jpeg");
        // Here the excess must be reported as "answer larger", not as the "answer too large" of
        // the announced body.
        hugeUnannounced.content_length = -2;
        m_server.route("/huge-unannounced", hugeUnannounced);
        QVERIFY(m_server.start());
    }

    // The limit is a box of 320x180 with proportions kept and no enlarging. 100x400 has to shrink
    // to 180 / 400 = 0.45 of its size, giving 45x180, while 200x100 stays as it is.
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
        const Outcome outcome = fetchOne(url(path.constData()), id);
        // Compared before the images, so a failing row prints the reason the fetcher gave.
        QCOMPARE(outcome.failures, QStringList());
        QCOMPARE(outcome.images.size(), 1);
        QCOMPARE(outcome.images.first().size(), expected);
        // The fetch had an address and this call has none, yet both must name the same file: a
        // non-empty identifier alone makes the key.
        const QString key = ThumbnailFetcher::cache_key(id, {});
        QVERIFY(!key.contains(u'/'));
        // The path that the fetcher publishes must be the one worked out by hand in this test.
        QCOMPARE(ThumbnailFetcher::cache_file(id, {}), cacheFile(key));
        QCOMPARE(storedSize(cacheFile(key)), expected);
        // Written through a temporary file that was renamed over the cache file.
        QVERIFY(!QFile::exists(cacheFile(key) + QStringLiteral(".tmp")));

        // The request carried the browser User-Agent.
        const auto requests = m_server.requests();
        // For the redirect row this is the request to the target, so the header has to be sent
        // again after a hop.
        QCOMPARE(requests.last().headers.value("user-agent"), ThumbnailFetcher::user_agent);
    }

    // The warning patterns are anchored at the start and tell the causes apart: a wrong scheme or
    // missing host, an HTTP status, the time limit, a refused redirect and the two kinds of
    // oversized answer.
    void failure_reports_no_image_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("warning");
        const QString base = m_server.base_url();
        QTest::newRow("not an image")
                << base + QStringLiteral("/text")
                << QStringLiteral("^Failed to create QPixmap from downloaded data: ");
        QTest::newRow("404") << base + QStringLiteral("/missing")
                             << QStringLiteral("^Thumbnail unavailable: HTTP 404");
        QTest::newRow("never answers")
                << base + QStringLiteral("/silent")
                << QStringLiteral("^Thumbnail unavailable due to network issue: no answer within");
        QTest::newRow("redirect loop")
                << base + QStringLiteral("/loop") << QStringLiteral("^Thumbnail unavailable");
        QTest::newRow("redirect to file")
                << base + QStringLiteral("/to-file")
                << QStringLiteral(
                           "^Thumbnail unavailable: refused redirect to file:///etc/hostname");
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

    void failure_reports_no_image()
    {
        QFETCH(QString, address);
        QFETCH(QString, warning);
        // Turns "redirect to file" into "bad_redirect_to_file", a name that is unique to the row
        // and needs no cleaning for cacheFile().
        const QString id = QStringLiteral("bad_") +
                           QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_');
        // Set before the fetch starts. The row fails if the warning never comes, so the message is
        // required and not merely silenced.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(warning));
        // Short enough for the silent server, long enough to push the large bodies through.
        const int limit = address.contains(QStringLiteral("huge")) ? 8000 : 500;
        const Outcome outcome = fetchOne(address, id, limit);
        QCOMPARE(outcome.images.size(), 0);
        // A failure is reported once and with a reason, so that a caller waiting for an answer
        // gets one.
        QCOMPARE(outcome.failures.size(), 1);
        QVERIFY(!outcome.failures.first().isEmpty());
        QVERIFY(!QFile::exists(cacheFile(id)));
    }

    // Tests both sides of the limit: five redirects still lead to the image, a sixth does not.
    void redirect_limit()
    {
        const Outcome five = fetchOne(url("/five/1"), QStringLiteral("five_redirects"));
        QCOMPARE(five.failures, QStringList());
        QCOMPARE(five.images.size(), 1);
        QCOMPARE(five.images.first().size(), QSize(200, 100));

        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral(
                                     "^Thumbnail unavailable: more than 5 redirects")));
        const Outcome six = fetchOne(url("/six/1"), QStringLiteral("six_redirects"));
        QCOMPARE(six.images.size(), 0);
        QCOMPARE(six.failures.size(), 1);
        // Requests 1 to 6 use up the five redirects allowed. The answer to /six/6 is the sixth
        // redirect, which is refused before /six/7 is asked.
        QCOMPARE(m_server.request_count("/six/6"), 1);
        QCOMPARE(m_server.request_count("/six/7"), 0);
        QVERIFY(!QFile::exists(cacheFile(QStringLiteral("six_redirects"))));
    }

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
        // No served image is stored as 64x36, so that size in the result means the cache was used.
        QVERIFY(storeCached(id, QSize(64, 36), qint64(age_days) * 86400));
        const int before = m_server.request_count("/wide.png");

        const Outcome outcome = fetchOne(url("/wide.png"), id);
        QCOMPARE(outcome.images.size(), 1);
        QCOMPARE(m_server.request_count("/wide.png") - before, fetched ? 1 : 0);
        QCOMPARE(outcome.images.first().size(), fetched ? QSize(320, 180) : QSize(64, 36));
        // A file of 29 days must be left alone. One of 31 days must be replaced on disk, or every
        // later fetch would download again.
        QCOMPARE(storedSize(cacheFile(id)), fetched ? QSize(320, 180) : QSize(64, 36));
    }

    void cache_hit_needs_no_network()
    {
        const QString id = QStringLiteral("cached_only");
        QVERIFY(storeCached(id, QSize(80, 45), 3600));
        ThumbnailFetcher fetcher;
        Recorder recorder(fetcher);
        // No route exists for this path, so going to the network would raise its count and end
        // without an image.
        fetcher.fetch(id, url("/never-asked"));
        // Reported later, never from inside fetch().
        QCOMPARE(recorder.total(), 0);
        // A cache hit counts as pending until it has been reported, so callers can wait for it in
        // the same way as for a download.
        QCOMPARE(fetcher.pending_count(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(fetcher.pending_count(), 0, kWaitMs);
        const Outcome outcome = recorder.outcome(id);
        QCOMPARE(outcome.failures, QStringList());
        QCOMPARE(outcome.images.size(), 1);
        QCOMPARE(outcome.images.first().size(), QSize(80, 45));
        QCOMPARE(m_server.request_count("/never-asked"), 0);
    }

    void damaged_cache_file_is_replaced()
    {
        const QString id = QStringLiteral("damaged");
        QFile file(cacheFile(id));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Fresh but undecodable: the age check passes, so the failed decoding has to send the
        // fetcher to the network.
        file.write("garbage");
        file.close();
        const Outcome outcome = fetchOne(url("/small.jpg"), id);
        QCOMPARE(outcome.images.size(), 1);
        QCOMPARE(storedSize(cacheFile(id)), QSize(200, 100));
    }

    // When the identifier is empty, the address must make the key; a common file would give the
    // second fetch the first one's 200x100 image.
    void empty_ids_of_different_addresses_do_not_share_a_file()
    {
        const QString a = ThumbnailFetcher::cache_key({}, url("/small.jpg"));
        const QString b = ThumbnailFetcher::cache_key({}, url("/wide.png"));
        QVERIFY(a != b);
        // Both fetches report under the empty identifier. They stay apart because fetchOne() uses
        // a new fetcher and recorder each time.
        const Outcome first = fetchOne(url("/small.jpg"), {});
        const Outcome second = fetchOne(url("/wide.png"), {});
        QCOMPARE(first.images.size(), 1);
        QCOMPARE(second.images.size(), 1);
        QCOMPARE(first.images.first().size(), QSize(200, 100));
        QCOMPARE(second.images.first().size(), QSize(320, 180));
        QCOMPARE(storedSize(cacheFile(a)), QSize(200, 100));
        QCOMPARE(storedSize(cacheFile(b)), QSize(320, 180));
    }

    // Mixes delayed and quick answers on one fetcher, so requests finish in another order than
    // they were made and each image must still arrive under its own identifier.
    void many_requests_on_one_fetcher()
    {
        ThumbnailFetcher fetcher;
        Recorder recorder(fetcher);
        constexpr int kCount = 16;
        for (int i = 0; i < kCount; ++i)
            fetcher.fetch(QStringLiteral("many_%1").arg(i), url(i % 2 ? "/small.jpg" : "/slow"));
        // The event loop has not run since the first fetch, so none can have ended yet.
        QCOMPARE(fetcher.pending_count(), kCount);
        QTRY_COMPARE_WITH_TIMEOUT(fetcher.pending_count(), 0, kWaitMs);
        // Together with the one image per identifier checked below, this rules out extra reports
        // under other names.
        QCOMPARE(recorder.total(), kCount);
        for (int i = 0; i < kCount; ++i) {
            const QString id = QStringLiteral("many_%1").arg(i);
            const QSize expected = i % 2 ? QSize(200, 100) : QSize(320, 180);
            const Outcome outcome = recorder.outcome(id);
            QCOMPARE(outcome.failures, QStringList());
            QCOMPARE(outcome.images.size(), 1);
            QCOMPARE(outcome.images.first().size(), expected);
            QCOMPARE(storedSize(cacheFile(id)), expected);
        }
    }

    void requests_are_served_side_by_side()
    {
        // None of these is ever answered, so the server seeing all of them means they were in
        // flight at the same time.
        ThumbnailFetcher fetcher;
        Recorder recorder(fetcher);
        // The time limit row above asks for /silent as well, so its requests must not be counted
        // here.
        const int before = m_server.request_count("/silent");
        constexpr int kCount = 5;
        for (int i = 0; i < kCount; ++i)
            fetcher.fetch(QStringLiteral("side_%1").arg(i), url("/silent"));
        QTRY_COMPARE_WITH_TIMEOUT(m_server.request_count("/silent") - before, kCount, kWaitMs);
        QCOMPARE(fetcher.pending_count(), kCount);

        // Takes effect at once: the count is zero before the event loop runs again.
        fetcher.cancel_all();
        QCOMPARE(fetcher.pending_count(), 0);
        // The same fetcher serves on afterwards; the cancelled ones stay silent.
        fetcher.fetch(QStringLiteral("after_cancel_all"), url("/small.jpg"));
        QTRY_COMPARE_WITH_TIMEOUT(fetcher.pending_count(), 0, kWaitMs);
        QCOMPARE(recorder.outcome(QStringLiteral("after_cancel_all")).images.size(), 1);
        // The single report is that of the later fetch, so the five cancelled ones gave neither an
        // image nor a failure.
        QCOMPARE(recorder.total(), 1);
    }

    void cancel_reports_nothing()
    {
        ThumbnailFetcher fetcher;
        Recorder recorder(fetcher);
        const int slowBefore = m_server.request_count("/slow");

        // Cancelled while its request is with the server.
        fetcher.fetch(QStringLiteral("cancelled_running"), url("/slow"));
        // Waits until the server has the request, so the cancel below hits one that is really
        // under way.
        QTRY_COMPARE_WITH_TIMEOUT(m_server.request_count("/slow") - slowBefore, 1, kWaitMs);
        // Cancelled before it started.
        fetcher.fetch(QStringLiteral("cancelled_early"), url("/not-asked"));
        // No events have been processed since this fetch, so its request must never leave; the
        // count for /not-asked proves it below.
        fetcher.cancel(QStringLiteral("cancelled_early"));
        fetcher.cancel(QStringLiteral("cancelled_running"));
        // An unknown identifier is no error and must not disturb the other requests.
        fetcher.cancel(QStringLiteral("never_fetched"));
        QCOMPARE(fetcher.pending_count(), 0);

        // Sent after the cancelled one with the same delay, so answered after it would have been.
        fetcher.fetch(QStringLiteral("witness"), url("/slow-too"));
        // Waiting for the witness gives a late answer to the cancelled request time to show up.
        // Checking straight after the cancel would pass even if a report was still on its way.
        QTRY_COMPARE_WITH_TIMEOUT(fetcher.pending_count(), 0, kWaitMs);
        QCOMPARE(recorder.outcome(QStringLiteral("witness")).images.size(), 1);
        QCOMPARE(recorder.total(), 1);
        QCOMPARE(m_server.request_count("/not-asked"), 0);
        // Cancelling must stop the cache write too, not just the signal.
        QVERIFY(!QFile::exists(cacheFile(QStringLiteral("cancelled_running"))));
    }

    void newer_fetch_replaces_older()
    {
        ThumbnailFetcher fetcher;
        Recorder recorder(fetcher);
        const QString id = QStringLiteral("replaced");
        const int slowBefore = m_server.request_count("/slow");
        fetcher.fetch(id, url("/slow"));
        // The older request has to be with the server before it is replaced, otherwise the test
        // would cover just a request that never started.
        QTRY_COMPARE_WITH_TIMEOUT(m_server.request_count("/slow") - slowBefore, 1, kWaitMs);
        fetcher.fetch(id, url("/small.jpg"));
        // The new fetch takes the old one's place under the identifier instead of adding a second
        // entry.
        QCOMPARE(fetcher.pending_count(), 1);
        // Answered later than the replaced request would have been, so a stray report or cache
        // write from that one would have happened by the time the count is zero.
        fetcher.fetch(QStringLiteral("witness2"), url("/slow-too"));
        QTRY_COMPARE_WITH_TIMEOUT(fetcher.pending_count(), 0, kWaitMs);
        const Outcome outcome = recorder.outcome(id);
        QCOMPARE(outcome.failures, QStringList());
        QCOMPARE(outcome.images.size(), 1);
        QCOMPARE(outcome.images.first().size(), QSize(200, 100));
        // A late write by the older request would leave a 320x180 file here.
        QCOMPARE(storedSize(cacheFile(id)), QSize(200, 100));
    }

    // A receiver calls fetch() from inside the ready signal, so the fetcher must have its own
    // records in order before it emits.
    void receiver_may_fetch_again()
    {
        ThumbnailFetcher fetcher;
        Recorder recorder(fetcher);
        QObject context;
        connect(&fetcher, &ThumbnailFetcher::thumbnail_ready, &context,
                [&](const QString &id, const QImage &) {
                    if (id == u"chain_1")
                        fetcher.fetch(QStringLiteral("chain_2"), url("/small.jpg"));
                });
        fetcher.fetch(QStringLiteral("chain_1"), url("/wide.png"));
        // Waits for two reports and not for an empty queue, because the second request comes into
        // being during the report of the first.
        QTRY_COMPARE_WITH_TIMEOUT(recorder.total(), 2, kWaitMs);
        QCOMPARE(recorder.outcome(QStringLiteral("chain_2")).images.size(), 1);
        QCOMPARE(fetcher.pending_count(), 0);
    }

    // Storing a new thumbnail must bring the folder back under its limit by removing the oldest
    // files.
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
            // These bytes are no JPEG, which does not matter: trimming goes by size and age, and
            // no test fetches these names.
            file.write(block);
            file.close();
            // old_00 is made 100 hours old and old_11 89 hours, far less than 29 days, so any
            // removal is due to the size limit.
            QVERIFY(set_file_age(path, 3600 * (100 - i)));
        }
        QCOMPARE(fetchOne(url("/small.jpg"), QStringLiteral("newest")).images.size(), 1);

        qint64 total = 0;
        const QFileInfoList left = QDir(folder).entryInfoList(QDir::Files);
        for (const QFileInfo &info : left)
            total += info.size();
        QVERIFY(total <= CacheManager::kMaxThumbnailBytes);
        QVERIFY(!QFile::exists(QDir(folder).filePath(QStringLiteral("old_00.jpg"))));
        QVERIFY(!QFile::exists(QDir(folder).filePath(QStringLiteral("old_01.jpg"))));
        QVERIFY(QFile::exists(QDir(folder).filePath(QStringLiteral("old_11.jpg"))));
        // The file whose arrival caused the trimming is the youngest and must not fall victim to
        // it.
        QVERIFY(QFile::exists(cacheFile(QStringLiteral("newest"))));
        for (int i = 0; i < 12; ++i)
            QFile::remove(QDir(folder).filePath(
                    QStringLiteral("old_%1.jpg").arg(i, 2, 10, QLatin1Char('0'))));
    }

    void https_is_verified()
    {
        QTemporaryDir certDir;
        const TestCertificates certs = make_test_certificates(certDir.path());
        if (!certs.ok)
            QSKIP("openssl could not make test certificates");
        TestHttpServer tls;
        // The chain is given with the server's certificate first and its authority after it.
        tls.use_tls({certs.server, certs.ca}, certs.server_key);
        tls.route("/wide.png", imageResponse(encodedImage(640, 360, "PNG"), "image/png"));
        TestHttpServer::Response downgrade;
        downgrade.status = 302;
        // A full address on the plain server, so following it would leave TLS. The path does serve
        // an image, which means that a fetcher which followed it would succeed.
        downgrade.headers.append(qMakePair(QByteArray("Location"), url("/small.jpg").toUtf8()));
        tls.route("/down", downgrade);
        QVERIFY(tls.start());
        const QString address = tls.base_url() + QStringLiteral("/wide.png");

        // Unknown authority: refused.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("network issue")));
        // Runs before the authority is added, so the certificate cannot be checked against
        // anything known.
        const Outcome untrusted = fetchOne(address, QStringLiteral("tls_untrusted"));
        QCOMPARE(untrusted.images.size(), 0);
        QCOMPARE(untrusted.failures.size(), 1);

        // Trusted authority: fetched, by address and by the certificate's host name.
        const QSslConfiguration original = QSslConfiguration::defaultConfiguration();
        QSslConfiguration trusting = original;
        trusting.addCaCertificate(certs.ca);
        // This default applies to the whole process. The outcomes are therefore collected first
        // and compared after it is restored: a failing QCOMPARE returns at once and would
        // otherwise leave the test authority in place for later tests.
        QSslConfiguration::setDefaultConfiguration(trusting);
        const Outcome byAddress = fetchOne(address, QStringLiteral("tls_trusted"));
        QString byName = address;
        byName.replace(QStringLiteral("127.0.0.1"), QStringLiteral("localhost"));
        // The separate identifier keeps this from being answered out of the cache file of the
        // fetch before.
        const Outcome byHostName = fetchOne(byName, QStringLiteral("tls_by_name"));
        // Never from HTTPS down to plain HTTP.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral(
                                     "^Thumbnail unavailable: refused redirect to http://")));
        const int plainBefore = m_server.request_count("/small.jpg");
        // Made while the authority is still trusted, so the TLS part succeeds and the refusal is
        // about the redirect itself.
        const Outcome downgraded =
                fetchOne(tls.base_url() + QStringLiteral("/down"), QStringLiteral("tls_down"));
        QSslConfiguration::setDefaultConfiguration(original);
        QCOMPARE(downgraded.images.size(), 0);
        QCOMPARE(downgraded.failures.size(), 1);
        // The plain server was not even asked: the target is refused before a connection is made.
        QCOMPARE(m_server.request_count("/small.jpg"), plainBefore);
        QCOMPARE(byAddress.images.size(), 1);
        QCOMPARE(byAddress.images.first().size(), QSize(320, 180));
        QCOMPARE(byHostName.images.size(), 1);
        QCOMPARE(byHostName.images.first().size(), QSize(320, 180));
    }

    void destroyed_while_running_reports_nothing()
    {
        auto fetcher = std::make_unique<ThumbnailFetcher>();
        // Outlives the fetcher here, since the fetcher is destroyed by hand further down, and so
        // can still tell whether its destruction reported anything.
        Recorder recorder(*fetcher);
        const int before = m_server.request_count("/silent");
        fetcher->fetch(QStringLiteral("abandoned"), url("/silent"));
        // Makes sure that the request is open at the server when the fetcher goes.
        QTRY_COMPARE_WITH_TIMEOUT(m_server.request_count("/silent") - before, 1, kWaitMs);
        fetcher.reset(); // must neither wait for the time limit nor crash
        // Delivers whatever might have been queued during destruction, so a late report would be
        // counted below.
        QCoreApplication::processEvents();
        QCOMPARE(recorder.total(), 0);
        QVERIFY(!QFile::exists(cacheFile(QStringLiteral("abandoned"))));
    }
};

TOLBRIN_TEST_MAIN(TestThumbnailFetcher)
#include "tst_thumbnail_fetcher.moc"
