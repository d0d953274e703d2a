// The engine's failures in plain words: captured yt-dlp error output (tests/fixtures/
// engine-output/errors) read as the download worker passes it on.
#include "core/downloader/engine_errors.h"
#include "support/media_fixtures.h"
#include "support/test_env.h"
#include "support/test_main.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Feeds error output saved from the engine to the functions that turn it into a summary, an advice
// and an offer to update or to use cookies, and compares the results with fixed texts. Most tests
// come in pairs: Qt Test runs the function ending in _data first to fill a table, then calls its
// partner once for each row. The partner fetches its columns by name and loads the capture with
// captured_engine_error(). The strings below are the expected summaries, so a reworded summary has
// to be changed here as well.
const char *const kPrivate = "This video is private.";
const char *const kRemoved = "This video has been removed or is unavailable.";
const char *const kAge = "This video needs an age check with a signed-in account.";
const char *const kSignIn = "This video needs a signed-in account.";
const char *const kGeo = "This video is not available in your country.";
const char *const kForbidden = "The site refused the download (access forbidden).";
const char *const kTooMany = "The site is refusing requests for now (too many requests).";
const char *const kFormat = "The chosen format or quality is not available for this video.";
const char *const kNetwork = "The site could not be reached.";
const char *const kDiskFull = "The disk is full.";
const char *const kFfmpeg = "ffmpeg, which finishes this download, was not found.";
const char *const kUnsupported = "This address is not a video Tolbrin can download.";
const char *const kNotFound = "The page was not found.";
const char *const kCookies = "The browser's cookies could not be read.";

} // namespace

// Qt Test finds the tests through the private slots. The class has no data members, so a test can
// be run alone or in another order.
class TestEngineErrors : public QObject
{
    Q_OBJECT

private slots:
    // Failures an old engine typically causes: only these offer to update yt-dlp.
    void old_engine_failures_data()
    {
        // QFETCH looks a column up by this name and with this type, so the declaration and the
        // fetch must change together.
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("old_engine");
        // The same capture is judged under two addresses. With "http-403-page" the YouTube address
        // gives true and the loopback one false, so the result depends on the URL as well as on
        // the text.
        const QString youtube = QStringLiteral("https://www.youtube.com/watch?v=Lk8wE2qT6mv");
        const QString loopback = QStringLiteral("http://127.0.0.1:18765/page");
        QTest::newRow("bot check") << "sign-in" << youtube << true;
        // A broken extractor counts at an address outside the known services too, unlike the
        // unsupported URL and the 403 below.
        QTest::newRow("extractor broke") << "unknown-extractor" << loopback << true;
        QTest::newRow("unsupported URL of a known service") << "unsupported-url" << youtube << true;
        QTest::newRow("unsupported URL elsewhere") << "unsupported-url" << loopback << false;
        QTest::newRow("403 from a known service") << "http-403-page" << youtube << true;
        QTest::newRow("403 elsewhere") << "http-403-page" << loopback << false;
        QTest::newRow("private video") << "private-video" << youtube << false;
        QTest::newRow("disk full") << "disk-full" << youtube << false;
        // A null file name means that there is no capture to load. The output stays empty, and an
        // empty output must not suggest an old engine.
        QTest::newRow("no engine text") << QString() << youtube << false;
    }
    void old_engine_failures()
    {
        QFETCH(QString, file);
        QFETCH(QString, url);
        QFETCH(bool, old_engine);
        const QString output = file.isEmpty() ? QString() : captured_engine_error(file);
        // Without this check a capture that loads as empty text would let the rows that expect
        // false pass without testing anything.
        QVERIFY(file.isEmpty() || !output.isEmpty());
        QCOMPARE(failure_suggests_old_engine(output, url), old_engine);
    }

    // Failures that the cookies of a signed-in browser mend: only these offer cookies, and never
    // the same cookies twice.
    void cookies_mend_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("mended");
        // This capture is also the bot check of the old-engine table, so one failure can lead to
        // both offers: an update and cookies.
        QTest::newRow("sign-in and bot check") << "sign-in" << true;
        QTest::newRow("members only") << "members-only" << true;
        QTest::newRow("age check") << "age-check" << true;
        // A private video is not treated as mendable, although it too is about who may watch.
        QTest::newRow("private video") << "private-video" << false;
        QTest::newRow("geo-blocked") << "geo-blocked" << false;
        QTest::newRow("geo restriction") << "geo-restriction" << false;
        QTest::newRow("403 of the page") << "http-403-page" << false;
        // In this row and the next the browser's cookies could not be read in the first place, so
        // offering cookies would lead back to the same failure.
        QTest::newRow("no firefox profile") << "cookies-firefox-missing" << false;
        QTest::newRow("damaged cookie database") << "cookies-database-broken" << false;
        QTest::newRow("unknown extractor failure") << "unknown-extractor" << false;
    }
    void cookies_mend()
    {
        QFETCH(QString, file);
        QFETCH(bool, mended);
        const QString output = captured_engine_error(file);
        // Most rows expect false, which an empty output could also give, so the capture has to
        // hold text.
        QVERIFY2(!output.isEmpty(), qPrintable(file));
        QCOMPARE(failure_needs_cookies(output), mended);
        const std::optional<EngineFailure> failure = describe_engine_failure(output);
        // The unknown extractor failure has no description at all. The && stops at the empty
        // optional, so that row compares false with false and nothing is dereferenced.
        QCOMPARE(failure && failure->cookies_help, mended);
        if (mended) {
            // Just the fixed beginning of the advice is compared; what follows "signed in to " is
            // left open.
            QVERIFY2(
                    failure->advice.startsWith(QStringLiteral("Retry with the cookies of a browser "
                                                              "where you are signed in to ")),
                    qPrintable(failure->advice));
        }

        // A fresh, empty home for each row keeps the browser profiles of the machine that runs the
        // test out of the result.
        QTemporaryDir home;
        QVERIFY(home.isValid());
        const DownloadOptions none;
        // No browser profile: a cookies file, which the user still has to choose.
        const std::optional<CookieOffer> fileOffer = cookie_offer(output, none, home.path());
        // For failures that cookies do not mend there must be no offer, whatever profiles exist.
        // The dereferences that follow are therefore guarded by mended.
        QCOMPARE(fileOffer.has_value(), mended);
        if (mended)
            QCOMPARE(*fileOffer, (CookieOffer{DownloadOptions::Cookies::File, {}}));
        // Firefox before the others, whatever else is installed.
        QVERIFY(QDir(home.path()).mkpath(QStringLiteral(".config/chromium")));
        // With a Chromium profile as the sole one, the offer changes from a file to that browser.
        // This has to be checked before the Firefox folder is made, because Firefox then takes its
        // place.
        if (mended)
            QCOMPARE(cookie_offer(output, none, home.path())->browser, QStringLiteral("chromium"));
        QVERIFY(QDir(home.path()).mkpath(QStringLiteral(".mozilla/firefox")));
        // Both profile folders exist now, so this result shows the preference and not just which
        // browser was found.
        const std::optional<CookieOffer> offer = cookie_offer(output, none, home.path());
        QCOMPARE(offer.has_value(), mended);
        if (mended)
            QCOMPARE(*offer,
                     (CookieOffer{DownloadOptions::Cookies::Browser, QStringLiteral("firefox")}));

        // A download that already had cookies is not offered them again; the advice says the
        // account they came from cannot watch the video.
        DownloadOptions withBrowser;
        withBrowser.cookies = DownloadOptions::Cookies::Browser;
        withBrowser.cookies_browser = QStringLiteral("firefox");
        DownloadOptions withFile;
        withFile.cookies = DownloadOptions::Cookies::File;
        // The file is not created. The offer and the advice are worked out from the chosen
        // options, and the path serves as a recognisable string for the last check.
        withFile.cookies_file = home.filePath(QStringLiteral("cookies.txt"));
        QVERIFY(!cookie_offer(output, withBrowser, home.path()));
        QVERIFY(!cookie_offer(output, withFile, home.path()));
        const std::optional<EngineFailure> afterBrowser =
                describe_engine_failure(output, withBrowser);
        const std::optional<EngineFailure> afterFile = describe_engine_failure(output, withFile);
        // The cookie options must not change whether a failure is recognised, just what is
        // advised.
        QCOMPARE(afterBrowser.has_value(), failure.has_value());
        // The unknown failure ends here, since the comparisons below dereference the descriptions.
        if (!failure)
            return;
        // The summary says what went wrong and stays the same with or without cookies; the advice
        // is the part that may differ.
        QCOMPARE(afterBrowser->summary, failure->summary);
        QCOMPARE(afterFile->summary, failure->summary);
        // Where cookies do not help, having used them makes no difference, so the advice must
        // match word for word.
        if (!mended) {
            QCOMPARE(afterBrowser->advice, failure->advice);
            QCOMPARE(afterFile->advice, failure->advice);
            return;
        }
        // The option holds "firefox" in lower case, while the advice shows the browser's display
        // name.
        QCOMPARE(afterBrowser->advice,
                 QStringLiteral("The account signed in to Firefox cannot watch it: sign in there "
                                "with one that can, then retry."));
        QCOMPARE(afterFile->advice,
                 QStringLiteral("The account of the cookies file cannot watch it: export the "
                                "cookies of one that can, then retry."));
        // The text shown to the user speaks of "the cookies file" and must not give away its path.
        QVERIFY(!afterFile->text().contains(withFile.cookies_file));
    }

    void captured_output_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("summary"); // empty: not a known failure
        // Qt Test turns these plain character strings into QString, which is why both columns are
        // declared with that type.
        QTest::newRow("unsupported URL") << "unsupported-url" << kUnsupported;
        QTest::newRow("private") << "private-video" << kPrivate;
        QTest::newRow("removed by the uploader") << "removed-video" << kRemoved;
        QTest::newRow("account terminated") << "removed-account" << kRemoved;
        QTest::newRow("age check") << "age-check" << kAge;
        QTest::newRow("sign-in check") << "sign-in" << kSignIn;
        // Members-only videos share the summary of the sign-in check, while the age check above
        // has one of its own.
        QTest::newRow("members only") << "members-only" << kSignIn;
        // Reading the browser's cookies failed: the engine's traceback, no "ERROR:" line.
        QTest::newRow("no firefox profile") << "cookies-firefox-missing" << kCookies;
        QTest::newRow("no chromium profile") << "cookies-chromium-missing" << kCookies;
        QTest::newRow("damaged cookie database") << "cookies-database-broken" << kCookies;
        QTest::newRow("geo-blocked, three lines") << "geo-blocked" << kGeo;
        QTest::newRow("geo restriction") << "geo-restriction" << kGeo;
        QTest::newRow("403 of the page") << "http-403-page" << kForbidden;
        QTest::newRow("403 of the media") << "http-403-media" << kForbidden;
        QTest::newRow("429") << "http-429" << kTooMany;
        QTest::newRow("format") << "format-unavailable" << kFormat;
        // Four different network errors, from an unknown name to a refused connection, must end in
        // the same summary.
        QTest::newRow("name not known") << "name-resolution" << kNetwork;
        QTest::newRow("name resolution, temporary") << "name-resolution-temporary" << kNetwork;
        QTest::newRow("network unreachable") << "network-unreachable" << kNetwork;
        QTest::newRow("connection refused") << "connection-refused" << kNetwork;
        QTest::newRow("disk full") << "disk-full" << kDiskFull;
        QTest::newRow("merge without ffmpeg") << "ffmpeg-missing-merge" << kFfmpeg;
        QTest::newRow("conversion without ffmpeg") << "ffmpeg-missing-postprocess" << kFfmpeg;
        // The empty summary makes this the one row that expects no description.
        QTest::newRow("unknown extractor failure") << "unknown-extractor"
                                                   << "";
    }
    void captured_output()
    {
        QFETCH(QString, file);
        QFETCH(QString, summary);
        const QString output = captured_engine_error(file);
        QVERIFY2(!output.isEmpty(), qPrintable(file));
        const std::optional<EngineFailure> failure = describe_engine_failure(output);
        // One comparison covers both kinds of row: a summary in the table demands a description,
        // and an empty one demands that there is none.
        QCOMPARE(failure.has_value(), !summary.isEmpty());
        if (!failure)
            return;
        QCOMPARE(failure->summary, summary);
        QVERIFY(!failure->advice.isEmpty());
        // The full text is the two parts with a single space between them, so each part has to
        // read as a complete sentence.
        QCOMPARE(failure->text(), failure->summary + u' ' + failure->advice);
        // As the worker passes it on: after a text of its own, or after the end of a download
        // step's message with the engine's lines below it.
        QCOMPARE(describe_engine_failure(QStringLiteral("yt-dlp info error: ") + output)->summary,
                 summary);
        // This prefix ends in a line break, so the capture keeps its own lines. With the prefix
        // above, the first captured line starts in the middle of a line, and both must be
        // recognised.
        QCOMPARE(describe_engine_failure(
                         QStringLiteral("yt-dlp download failed with exit code 1\n") + output)
                         ->summary,
                 summary);
    }

    void the_existing_404_capture()
    {
        // This capture lies directly in engine-output and not in its errors folder, so it is
        // opened by its path.
        QFile file(
                QDir(fixtures_dir()).filePath(QStringLiteral("engine-output/info-404.stderr.txt")));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const std::optional<EngineFailure> failure =
                describe_engine_failure(QString::fromUtf8(file.readAll()));
        // An empty optional must fail here, before the next line dereferences it.
        QVERIFY(failure);
        QCOMPARE(failure->summary, QString::fromLatin1(kNotFound));
    }

    void texts_the_table_does_not_know_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "";
        QTest::newRow("worker's own, no engine line") << "yt-dlp download failed with exit code 1";
        QTest::newRow("fetch time limit") << "Video information fetch timed out after 45 seconds.";
        // The file name contains "Private video" and "removed". A search through the whole output
        // would report a private or removed video, although no error line says so.
        QTest::newRow("known words outside an error line")
                << "[download] Destination: /home/user/Downloads/Private video, removed.mp4\n"
                   "yt-dlp download failed with exit code 2";
        // "Video unavailable" stands in a warning here, and a warning must not be described as a
        // failure.
        QTest::newRow("a warning") << "WARNING: [youtube] Video unavailable in some formats";
    }
    void texts_the_table_does_not_know()
    {
        QFETCH(QString, text);
        QVERIFY(!describe_engine_failure(text));
    }

    void the_unsupported_url_wins_over_the_words_in_it()
    {
        // The address contains "private-video" and "403". If those words were matched before the
        // unsupported URL, the user would read that the video is private or that access was
        // forbidden.
        const std::optional<EngineFailure> failure = describe_engine_failure(
                QStringLiteral("ERROR: Unsupported URL: https://example.org/private-video/403"));
        QVERIFY(failure);
        QCOMPARE(failure->summary, QString::fromLatin1(kUnsupported));
    }

    // Joins two captures, the refused media first and the private video after it. The first alone
    // gives the access-forbidden summary, so the result shows that the later reason takes
    // precedence.
    void a_private_video_page_refused_is_still_private()
    {
        // The site's page refused and the extractor's reason on the last line: the reason counts.
        const std::optional<EngineFailure> failure =
                describe_engine_failure(captured_engine_error(QStringLiteral("http-403-media")) +
                                        captured_engine_error(QStringLiteral("private-video")));
        QVERIFY(failure);
        QCOMPARE(failure->summary, QString::fromLatin1(kPrivate));
    }
};

// The Q_OBJECT class is defined in this source file, so the moc output has to be included here,
// after the class; otherwise its meta-object code would be missing at link time.
TOLBRIN_TEST_MAIN(TestEngineErrors)
#include "tst_engine_errors.moc"
