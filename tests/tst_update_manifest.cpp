/*
 * Checks the manifest fetch, the settings loader, the platform and package lookups and the version
 * comparison against known inputs. Network tests put a prepared response on the local HTTPS
 * fixture, take settings that point at it, run the fetch, and then inspect the result, the
 * messages given to the reporter and the requests the server received. The fixture is started once
 * and shared, so a test has to set its route before it fetches. A message handler installed at the
 * start collects the log of the whole run, and the closing step searches it, so the tests feed
 * that check simply by running.
 */
#include "core/update/manifest.h"
#include "core/update/update_http.h"
#include "core/update/update_settings.h"
#include "core/update/version_compare.h"
#include "support/test_env.h"
#include "support/test_main.h"
#include "support/update_test_support.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QMutex>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

namespace {

// This has to be the path that m_https.settings() points at by default, because tests route it and
// then fetch with those settings unchanged. Some tests also serve it from a plain HTTP server,
// where a request would prove that a refused address was contacted after all.
const QByteArray kManifestPath = "/tolbrin-updater/manifest.php";

// Filled by captureLog throughout the run and read once in cleanupTestCase. The mutex is needed
// because one test fetches on a second thread, and a message handler runs on whichever thread
// logs.
QStringList g_log;
QMutex g_logMutex;
// Stays null until initTestCase stores the handler it displaced, which is why captureLog tests it
// before calling.
QtMessageHandler g_previousHandler = nullptr;

// Stores the category and the text as one line, so that the later search covers both, and then
// passes the message on so it still reaches the usual test output.
void captureLog(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    {
        // The inner scope releases the lock before the previous handler runs, so slow output on
        // one thread does not block another thread that wants to log.
        QMutexLocker lock(&g_logMutex);
        // A message context may carry no category. The line then begins with a space instead of
        // reading through a null pointer.
        g_log << QString::fromLatin1(context.category ? context.category : "") + u' ' + message;
    }
    if (g_previousHandler)
        g_previousHandler(type, context, message);
}

QByteArray json(const QJsonObject &object)
{
    return QJsonDocument(object).toJson();
}

// The smallest manifest that serves both the fetch tests and the engine lookups. Packages are
// keyed directly by platform, while engines are keyed by engine name first and hold their versions
// beside the platform entries. engineVersionsFromManifest relies on the exact values "2026.07" and
// "1", so change them together.
QJsonObject validManifest()
{
    return QJsonObject{
            {"latest_version", "2.0.1"},
            {"changelog", "Fixes"},
            {"packages",
             QJsonObject{{"linux_x64", QJsonObject{{"url", "https://example.invalid/p.zip"},
                                                   {"sha256", "ab"}}}}},
            {"engines",
             QJsonObject{{"engine_bundle",
                          QJsonObject{{"latest_version", "2026.07"},
                                      {"latest_versions", QJsonObject{{"yt_dlp", "1"}}},
                                      {"linux_x64", QJsonObject{{"url", "https://x"}}}}}}}};
}

// Leaves the status at the default of Response; failures() overrides it afterwards for the rows
// that need an HTTP error.
TestHttpServer::Response ok(const QByteArray &body)
{
    TestHttpServer::Response response;
    response.body = body;
    response.content_type = "application/json";
    return response;
}

} // namespace

class TestUpdateManifest final : public QObject
{
    Q_OBJECT

private slots:
    // The server has to be running before any test asks for its settings. Debug output is switched
    // on for all categories so that the secrecy check at the end sees the most detailed log, not
    // only warnings.
    void initTestCase()
    {
        QVERIFY(m_https.start());
        QLoggingCategory::setFilterRules(QStringLiteral("*.debug=true"));
        g_previousHandler = qInstallMessageHandler(captureLog);
    }
    void cleanupTestCase()
    {
        // Restoring the handler first means nothing logged from here on is added to g_log, and the
        // non-recursive mutex can be held for the whole loop without captureLog trying to take it
        // again.
        qInstallMessageHandler(g_previousHandler);
        // Nothing the updater logged may reveal the manifest address or its token.
        const UpdateSettings settings = m_https.settings();
        QMutexLocker lock(&g_logMutex);
        // Without this check an empty log, for example after a failed handler installation, would
        // let the loop pass without examining anything.
        QVERIFY(!g_log.isEmpty());
        for (const QString &line : std::as_const(g_log)) {
            QVERIFY2(!line.contains(settings.manifest_token), qPrintable(line));
            QVERIFY2(!line.contains(QStringLiteral("tolbrin-updater")), qPrintable(line));
            QVERIFY2(!line.contains(QStringLiteral("secret-path")), qPrintable(line));
        }
    }

    // Goes through the successful path with a reporter attached and expects it to stay quiet:
    // messages are for failures only.
    void validManifestSendsTheThreeHeaders()
    {
        m_https.server->route(kManifestPath, ok(json(validManifest())));
        RecordingReporter reporter;
        const UpdateSettings settings = m_https.settings();
        const std::optional<QJsonObject> manifest = fetch_update_manifest(settings, &reporter);
        QVERIFY(manifest);
        QCOMPARE(manifest->value("latest_version").toString(), QStringLiteral("2.0.1"));
        QVERIFY(reporter.messages.isEmpty());
        // The shared server keeps the requests of earlier tests too, so only the last one belongs
        // to this fetch. Header names are looked up in lower case.
        const TestHttpServer::Request request = m_https.server->requests().last();
        QCOMPARE(request.headers.value("user-agent"), QByteArray("Tolbrin/2.0.0"));
        QCOMPARE(request.headers.value("accept"), QByteArray("application/json"));
        QCOMPARE(request.headers.value("x-tolbrin-update-token"), settings.manifest_token.toUtf8());
    }

    // Each row gives a server answer and the outcome it must lead to. Answers that are readable
    // but have the wrong content are Invalid and shown as an error with the exact reason; a bad
    // status or a body that is not JSON gives the softer "not available yet" warning.
    void failures_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        // The enum is carried as an int so that QCOMPARE can print both values when a row fails.
        QTest::addColumn<int>("failure");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("kind");
        const QString unavailable = QStringLiteral(
                "⚠️ Tolbrin update information is not available yet. Please try again later.");
        QTest::newRow("root array")
                << 200 << QByteArray("[1, 2]") << int(ManifestFailure::Invalid)
                << QStringLiteral("❌ Update check failed: Manifest root must be a JSON object")
                << QStringLiteral("error");
        QTest::newRow("no latest_version")
                << 200 << QByteArray("{\"packages\": {}}") << int(ManifestFailure::Invalid)
                << QStringLiteral("❌ Update check failed: Manifest missing latest_version")
                << QStringLiteral("error");
        // An absent packages entry and one of the wrong type, as in the next row, must produce the
        // same message.
        QTest::newRow("no packages")
                << 200 << QByteArray("{\"latest_version\": \"2.0.1\", \"engines\": {}}")
                << int(ManifestFailure::Invalid)
                << QStringLiteral("❌ Update check failed: Manifest missing packages object")
                << QStringLiteral("error");
        QTest::newRow("packages not an object")
                << 200 << QByteArray("{\"latest_version\": \"2.0.1\", \"packages\": []}")
                << int(ManifestFailure::Invalid)
                << QStringLiteral("❌ Update check failed: Manifest missing packages object")
                << QStringLiteral("error");
        QTest::newRow("not json") << 200 << QByteArray("<html>maintenance</html>")
                                  << int(ManifestFailure::InvalidJson) << unavailable
                                  << QStringLiteral("warning");
        // The bytes 0xff and 0xfe can never occur in UTF-8. The row expects Invalid, not
        // InvalidJson, so the encoding has to be judged separately from the JSON syntax; otherwise
        // the user would be told to try again later.
        QTest::newRow("not utf-8")
                << 200 << QByteArray("{\"latest_version\": \"2.0.1\xff\xfe\", \"packages\": {}}")
                << int(ManifestFailure::Invalid)
                << QStringLiteral("❌ Update check failed: Manifest is not valid UTF-8 text")
                << QStringLiteral("error");
        // "oops" and "denied" are not JSON either, yet these rows expect Unavailable: the status
        // decides before the body is looked at.
        QTest::newRow("http 500") << 500 << QByteArray("oops") << int(ManifestFailure::Unavailable)
                                  << unavailable << QStringLiteral("warning");
        QTest::newRow("http 403") << 403 << QByteArray("denied")
                                  << int(ManifestFailure::Unavailable) << unavailable
                                  << QStringLiteral("warning");
    }
    // Runs each row twice against the same route, with and without a reporter, to show that
    // reporting has no influence on the returned failure. Exactly one message is allowed, so a
    // fetch that reported at two levels would fail here.
    void failures()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, failure);
        QFETCH(QString, message);
        QFETCH(QString, kind);
        TestHttpServer::Response response = ok(body);
        response.status = status;
        m_https.server->route(kManifestPath, response);
        RecordingReporter reporter;
        const ManifestFetchResult result =
                fetch_update_manifest_result(m_https.settings(), &reporter);
        QVERIFY(!result.manifest);
        QCOMPARE(int(result.failure), failure);
        QCOMPARE(reporter.messages.size(), 1);
        QCOMPARE(reporter.messages.first().text, message);
        QCOMPARE(reporter.messages.first().kind, kind);

        // Silent: the same outcome, nothing shown.
        const ManifestFetchResult silent =
                fetch_update_manifest_result(m_https.settings(), nullptr);
        QCOMPARE(int(silent.failure), failure);
    }

    // The moment of the stall decides the class of failure: silence before any answer counts as
    // Unavailable, while a body that stops arriving after the answer has begun counts as Invalid.
    void stallingServerTimesOut_data()
    {
        QTest::addColumn<bool>("midBody");
        QTest::addColumn<int>("failure");
        QTest::newRow("no answer") << false << int(ManifestFailure::Unavailable);
        QTest::newRow("stalls while reading") << true << int(ManifestFailure::Invalid);
    }
    void stallingServerTimesOut()
    {
        QFETCH(bool, midBody);
        QFETCH(int, failure);
        // The body is all blanks, which would not parse as JSON even if it arrived in full. The
        // check for "timed out" below is therefore what proves that the timer ended the fetch and
        // not the parser.
        TestHttpServer::Response response = ok(QByteArray(64 * 1024, ' '));
        if (midBody)
            response.chunk_delay_ms = 3000;
        else
            response.never_answer = true;
        m_https.server->route("/stall", response);
        UpdateSettings settings = m_https.settings(QStringLiteral("/stall"));
        // Well below the 3000 ms chunk delay, so the timeout fires during the first pause and the
        // row still finishes quickly.
        settings.timeout_ms = 300;
        RecordingReporter reporter;
        const ManifestFetchResult result = fetch_update_manifest_result(settings, &reporter);
        QVERIFY(!result.manifest);
        QCOMPARE(int(result.failure), failure);
        QVERIFY2(result.error.contains(QStringLiteral("timed out")), qPrintable(result.error));
    }

    // The plain server offers a perfectly good manifest, so following the redirect would succeed
    // and be noticed. Zero requests there also means the token header was never sent over an
    // unencrypted connection.
    void redirectToHttpIsRefusedAndTokenStaysHome()
    {
        TestHttpServer plain;
        // The server must be started before its base URL is used in the Location header.
        QVERIFY(plain.start());
        plain.route(kManifestPath, ok(json(validManifest())));
        TestHttpServer::Response redirect;
        redirect.status = 302;
        redirect.headers = {{"Location", (plain.base_url().toUtf8() + kManifestPath)}};
        m_https.server->route("/moved", redirect);
        RecordingReporter reporter;
        const ManifestFetchResult result =
                fetch_update_manifest_result(m_https.settings(QStringLiteral("/moved")), &reporter);
        QVERIFY(!result.manifest);
        QCOMPARE(int(result.failure), int(ManifestFailure::Unavailable));
        QCOMPARE(plain.request_count(kManifestPath), 0);
    }

    // The same route and settings work in validManifestSendsTheThreeHeaders; only the extra
    // certificates are removed here, so the refusal can come only from the TLS check. It is
    // expected as Unavailable, like other connection failures.
    void untrustedCertificateIsRefused()
    {
        m_https.server->route(kManifestPath, ok(json(validManifest())));
        UpdateSettings settings = m_https.settings();
        settings.extra_ca_certificates.clear();
        const ManifestFetchResult result = fetch_update_manifest_result(settings, nullptr);
        QVERIFY(!result.manifest);
        QCOMPARE(int(result.failure), int(ManifestFailure::Unavailable));
    }

    // %1 stands for the port of the plain server started in the test, so a request sent in spite
    // of the wrong scheme would reach a server that counts it.
    void nonHttpsAddressIsRefusedBeforeAnyRequest_data()
    {
        QTest::addColumn<QString>("address");
        QTest::newRow("http") << QStringLiteral("http://127.0.0.1:%1/tolbrin-updater/manifest.php");
        QTest::newRow("ftp") << QStringLiteral("ftp://127.0.0.1:%1/tolbrin-updater/manifest.php");
        QTest::newRow("no scheme") << QStringLiteral("127.0.0.1:%1/tolbrin-updater/manifest.php");
        QTest::newRow("empty") << QString();
    }
    void nonHttpsAddressIsRefusedBeforeAnyRequest()
    {
        QFETCH(QString, address);
        TestHttpServer plain;
        QVERIFY(plain.start());
        plain.route(kManifestPath, ok(json(validManifest())));
        UpdateSettings settings = m_https.settings();
        // The empty row has no %1 to fill, and calling arg() on it would only produce a Qt
        // warning.
        settings.manifest_url = address.isEmpty() ? address : address.arg(plain.port());
        RecordingReporter reporter;
        const ManifestFetchResult result = fetch_update_manifest_result(settings, &reporter);
        QVERIFY(!result.manifest);
        // A bad address is a configuration error, so it is Invalid with an "error" message, unlike
        // a server that cannot be reached, which is Unavailable with a "warning".
        QCOMPARE(int(result.failure), int(ManifestFailure::Invalid));
        QCOMPARE(plain.requests().size(), 0);
        QCOMPARE(reporter.messages.size(), 1);
        QCOMPARE(reporter.messages.first().kind, QStringLiteral("error"));
    }

    // Provokes three different failure texts with one reporter, which gathers the messages of all
    // the calls before they are searched: an HTTP error, a TLS error and a failed host lookup.
    // Each comes from another layer and could quote the address in its own way.
    void secretsNeverReachLogOrMessages()
    {
        // A secret-looking address: its path and query must not appear anywhere.
        TestHttpServer::Response missing;
        missing.status = 404;
        m_https.server->route("/secret-path/manifest.php", missing);
        UpdateSettings settings = m_https.settings(QStringLiteral("/secret-path/manifest.php?k=1"));
        RecordingReporter reporter;
        QVERIFY(!fetch_update_manifest(settings, &reporter));
        settings.extra_ca_certificates.clear(); // TLS failure text
        QVERIFY(!fetch_update_manifest(settings, &reporter));
        // Here the marker moves into the host name, since lookup errors tend to name the host. The
        // .invalid domain is reserved and never resolves, so no outside server is involved.
        settings.manifest_url =
                QStringLiteral("https://secret-path.invalid/tolbrin-updater/manifest.php");
        QVERIFY(!fetch_update_manifest(settings, &reporter));
        for (const QString &text : reporter.texts()) {
            QVERIFY(!text.contains(settings.manifest_token));
            QVERIFY(!text.contains(QStringLiteral("secret-path")));
        }
        // cleanupTestCase checks the whole log of the run.
    }

    // Shows that the fetch needs nothing from the main thread when it has no reporter. The result
    // is written through a reference, and wait() both keeps the locals alive long enough and
    // orders the write before the read, so no lock is needed.
    void silentFetchWorksOnAnotherThread()
    {
        m_https.server->route(kManifestPath, ok(json(validManifest())));
        const UpdateSettings settings = m_https.settings();
        std::optional<QJsonObject> manifest;
        std::unique_ptr<QThread> thread(
                QThread::create([&] { manifest = fetch_update_manifest(settings, nullptr); }));
        thread->start();
        QVERIFY(thread->wait(20000));
        QVERIFY(manifest);
    }

    // Loads the same file three ways to fix the precedence: values come from the file, an
    // environment variable replaces just its own key, and a missing file with an empty environment
    // yields an empty address without failing.
    void settingsComeFromFileOrEnvironment()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(UPDATE_SETTINGS_FILE_NAME);
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        // The text covers the accepted syntax: a comment line, blanks around the equals sign, and
        // a quoted value whose quotes must not become part of the token.
        out.write("# installation settings\nUPDATE_MANIFEST_URL = "
                  "https://a.example/tolbrin-updater/manifest.php\n"
                  "UPDATE_MANIFEST_TOKEN=\"filetoken\"\n");
        // Closing flushes the buffered text; without it the loader could read an empty file.
        out.close();
        QProcessEnvironment env;
        UpdateSettings settings = load_update_settings_from(file, env);
        QCOMPARE(settings.manifest_url,
                 QStringLiteral("https://a.example/tolbrin-updater/manifest.php"));
        QCOMPARE(settings.manifest_token, QStringLiteral("filetoken"));
        // Only the token is overridden, so the address checked afterwards must still be the one
        // from the file.
        env.insert(QStringLiteral("UPDATE_MANIFEST_TOKEN"), QStringLiteral("envtoken"));
        settings = load_update_settings_from(file, env);
        QCOMPARE(settings.manifest_token, QStringLiteral("envtoken"));
        QCOMPARE(settings.manifest_url,
                 QStringLiteral("https://a.example/tolbrin-updater/manifest.php"));
        settings = load_update_settings_from(dir.filePath(QStringLiteral("none.ini")), {});
        QVERIFY(settings.manifest_url.isEmpty());
    }

    // The rows fix the fallbacks as well as the plain cases. Case is ignored ("AArch64" gives
    // arm64), an unfamiliar processor such as riscv64 becomes x64, freebsd is treated as linux,
    // and an empty system name ends up as windows_x64.
    void platformKey_data()
    {
        QTest::addColumn<QString>("os");
        QTest::addColumn<QString>("arch");
        QTest::addColumn<QString>("key");
        QTest::newRow("linux arm64") << "linux"
                                     << "arm64"
                                     << "linux_arm64";
        QTest::newRow("linux aarch64") << "linux"
                                       << "AArch64"
                                       << "linux_arm64";
        QTest::newRow("linux x86_64") << "linux"
                                      << "x86_64"
                                      << "linux_x64";
        QTest::newRow("linux riscv") << "linux"
                                     << "riscv64"
                                     << "linux_x64";
        QTest::newRow("windows arm64") << "windows"
                                       << "arm64"
                                       << "windows_arm64";
        QTest::newRow("macos arm64") << "macos"
                                     << "arm64"
                                     << "macos_arm64";
        QTest::newRow("macos x64") << "darwin"
                                   << "x86_64"
                                   << "macos_x64";
        QTest::newRow("freebsd") << "freebsd"
                                 << "x86_64"
                                 << "linux_x64";
        QTest::newRow("unknown") << ""
                                 << ""
                                 << "windows_x64";
    }
    void platformKey()
    {
        QFETCH(QString, os);
        QFETCH(QString, arch);
        QFETCH(QString, key);
        QCOMPARE(platform_key_for(os, arch), key);
        // Ties this test to Linux hosts: the real platform is queried here, and any other system
        // would fail every row.
        QVERIFY(get_platform_key().startsWith(QStringLiteral("linux_")));
    }

    // package selects which lookup is called, and an empty message means that the lookup must
    // succeed. A missing engines section and a missing engine share one message, whereas a section
    // of the wrong type has its own.
    void lookups_data()
    {
        QTest::addColumn<QByteArray>("manifest");
        QTest::addColumn<bool>("package");
        QTest::addColumn<QString>("message");
        QTest::newRow("no package") << QByteArray("{\"packages\": {}}") << true
                                    << "No update package found for platform: linux_x64";
        QTest::newRow("package not object")
                << QByteArray("{\"packages\": {\"linux_x64\": \"x\"}}") << true
                << "No update package found for platform: linux_x64";
        // An empty url counts as missing, just like the absent key in the "engine url missing"
        // row.
        QTest::newRow("package url empty")
                << QByteArray("{\"packages\": {\"linux_x64\": {\"url\": \"\"}}}") << true
                << "Package URL missing for platform: linux_x64";
        QTest::newRow("package ok")
                << QByteArray("{\"packages\": {\"linux_x64\": {\"url\": \"https://x\"}}}") << true
                << QString();
        QTest::newRow("engines not object") << QByteArray("{\"engines\": []}") << false
                                            << "Manifest engines section is missing or invalid";
        QTest::newRow("no engines")
                << QByteArray("{}") << false << "Engine not found in manifest: engine_bundle";
        QTest::newRow("bundle missing") << QByteArray("{\"engines\": {\"other\": {}}}") << false
                                        << "Engine not found in manifest: engine_bundle";
        QTest::newRow("no platform")
                << QByteArray("{\"engines\": {\"engine_bundle\": {\"windows_x64\": {\"url\": "
                              "\"u\"}}}}")
                << false << "No engine_bundle package found for platform: linux_x64";
        QTest::newRow("engine url missing")
                << QByteArray("{\"engines\": {\"engine_bundle\": {\"linux_x64\": {\"sha256\": "
                              "\"a\"}}}}")
                << false << "engine_bundle URL missing for platform: linux_x64";
        QTest::newRow("engine ok")
                << QByteArray(
                           "{\"engines\": {\"engine_bundle\": {\"linux_x64\": {\"url\": \"u\"}}}}")
                << false << QString();
    }
    // The platform is passed in explicitly, so the expected texts hold on every processor. On
    // failure, exactly one error must have been reported; a silent empty result would leave the
    // user without a reason.
    void lookups()
    {
        QFETCH(QByteArray, manifest);
        QFETCH(bool, package);
        QFETCH(QString, message);
        const QJsonObject object = QJsonDocument::fromJson(manifest).object();
        RecordingReporter reporter;
        const bool found =
                package ? get_manifest_package_for_current_platform(object, "linux_x64", &reporter)
                                  .has_value()
                        : get_manifest_engine_for_current_platform(object, "engine_bundle",
                                                                   "linux_x64", &reporter)
                                  .has_value();
        QCOMPARE(found, message.isEmpty());
        if (!message.isEmpty()) {
            QCOMPARE(reporter.messages.size(), 1);
            QCOMPARE(reporter.messages.first().text, message);
            QCOMPARE(reporter.messages.first().kind, QStringLiteral("error"));
        }
    }

    // Lookups of an unknown engine or in an empty manifest return empty values instead of failing,
    // so callers can test for emptiness.
    void engineVersionsFromManifest()
    {
        const QJsonObject manifest = validManifest();
        QCOMPARE(get_engine_latest_version(manifest, "engine_bundle"), QStringLiteral("2026.07"));
        QCOMPARE(get_engine_latest_versions(manifest, "engine_bundle").value("yt_dlp").toString(),
                 QStringLiteral("1"));
        QCOMPARE(get_engine_latest_version(manifest, "nothing"), QString());
        QVERIFY(get_engine_latest_versions(QJsonObject{}, "engine_bundle").isEmpty());
    }

    // newer and valid are separate because a false result has two meanings: the version is not
    // newer, or it could not be compared. Only the second one fills the error text.
    void versionComparer_data()
    {
        QTest::addColumn<QString>("latest");
        QTest::addColumn<QString>("current");
        QTest::addColumn<bool>("newer");
        QTest::addColumn<bool>("valid");
        QTest::newRow("newer patch") << "2.0.1"
                                     << "2.0.0" << true << true;
        QTest::newRow("equal") << "2.0.0"
                               << "2.0.0" << false << true;
        QTest::newRow("older") << "1.9.9"
                               << "2.0.0" << false << true;
        // Compared as text, "2.0.10" would sort before "2.0.9" because '1' is less than '9';
        // compared by number, 10 is greater than 9.
        QTest::newRow("numeric not text") << "2.0.10"
                                          << "2.0.9" << true << true;
        QTest::newRow("dated") << "2026.07.09"
                               << "2026.07.04" << true << true;
        // The numeric part alone would be newer, but the suffix makes the whole string invalid,
        // and an invalid version must never be reported as newer.
        QTest::newRow("suffix") << "2.0.1-beta"
                                << "2.0.0" << false << false;
        QTest::newRow("word") << "latest"
                              << "2.0.0" << false << false;
        QTest::newRow("separator") << "2.0.1/../x"
                                   << "2.0.0" << false << false;
    }
    void versionComparer()
    {
        QFETCH(QString, latest);
        QFETCH(QString, current);
        QFETCH(bool, newer);
        QFETCH(bool, valid);
        QString error;
        QCOMPARE(is_newer_version(latest, current, &error), newer);
        QCOMPARE(error.isEmpty(), valid);
    }

private:
    // Shared by all tests of the class, so routes and recorded requests carry over from one to the
    // next. Tests that need other settings change their own local object.
    HttpsFixture m_https;
};

// The .moc include below is required because the Q_OBJECT class is declared in a source file and
// not in a header.
TOLBRIN_TEST_MAIN(TestUpdateManifest)

#include "tst_update_manifest.moc"
