// Every test of a web address that runs before an engine sees it, as one table of addresses
// with a column for each test, and the picking of addresses out of text.
#include "core/downloader/download_configuration.h"
#include "core/url_services.h"
#include "support/test_main.h"

#include <QTest>

#include <algorithm>
#include <utility>

namespace {

// The tests by the names the table uses.
const QList<std::pair<QString, bool (*)(const QString &)>> &urlTests()
{
    // The list is built on the first call and handed out by reference afterwards. A name here is
    // what the table's rows write in their second column, so renaming one means changing the rows
    // that use it; tests() fails on a name it can't find in this list.
    static const QList<std::pair<QString, bool (*)(const QString &)>> tests{
            {QStringLiteral("download"), is_download_service_url},
            {QStringLiteral("batch"), is_batch_service_url},
            {QStringLiteral("quick"), is_quick_service_url},
            {QStringLiteral("dropped"), is_video_url},
            {QStringLiteral("validation"), is_validation_url},
            {QStringLiteral("importable"), is_importable_url},
            {QStringLiteral("web"), is_web_url},
            {QStringLiteral("scheme"), has_web_scheme},
    };
    return tests;
}

// Turns the blank-separated names into a list. Empty parts are skipped, so "" becomes an empty
// list, meaning that no test accepts the address, and a doubled blank between two names does no
// harm. Values go in by position, so url has to stay before accepted_by.
void row(const char *name, const QString &url, const QString &accepted_by)
{
    QTest::newRow(name) << url << accepted_by.split(u' ', Qt::SkipEmptyParts);
}

} // namespace

// Qt Test runs a slot once for each row added by the slot of the same name ending in _data. The
// class keeps no state of its own, so no row depends on what an earlier one left behind.
class TestUrlServices : public QObject
{
    Q_OBJECT

private slots:
    // Each row names the tests that accept the address; every other test refuses it. The
    // columns: download (a download's settings, the known services' domains), batch (the batch
    // dialog), quick (the import page's quick test), dropped (text dropped on the window),
    // validation (the Add URL page before it validates), importable (a line of an import file),
    // web (the command line, the running instance, the saved queue), scheme (the information
    // fetch before it starts the engine).
    void tests_data()
    {
        // Both columns must exist before the first call of row(), and tests() fetches them by
        // these names and types.
        QTest::addColumn<QString>("url");
        QTest::addColumn<QStringList>("accepted_by");
        row("youtube watch", "https://www.youtube.com/watch?v=abc",
            "download batch quick dropped validation importable web scheme");
        // A list's address: the batch dialog and the quick test take it, to be listed.
        row("youtube channel", "https://www.youtube.com/@someone",
            "download batch quick dropped validation importable web scheme");
        row("youtube playlist", "https://www.youtube.com/playlist?list=PL1",
            "download batch quick dropped validation importable web scheme");
        // The channel of the row further up, but on a page that can't be listed, so batch and
        // quick refuse it. lists_by_address_data() holds is_list_url() to the same answer.
        row("youtube channel page", "https://www.youtube.com/@someone/about",
            "download dropped validation importable web scheme");
        row("youtube short link", "https://youtu.be/abc",
            "download batch quick dropped validation importable web scheme");
        row("youtube music", "https://music.youtube.com/watch?v=1",
            "download batch quick dropped validation importable web scheme");
        row("vimeo", "https://vimeo.com/123",
            "download batch quick dropped validation importable web scheme");
        row("dailymotion", "https://www.dailymotion.com/video/x1",
            "download batch quick dropped validation importable web scheme");
        row("facebook watch", "https://www.facebook.com/watch?v=1",
            "download batch quick dropped validation importable web scheme");
        row("facebook profile", "https://www.facebook.com/someone",
            "download dropped validation importable web scheme");
        row("instagram post", "https://www.instagram.com/p/abc/",
            "download batch quick dropped validation importable web scheme");
        // Batch and quick part ways here: the /p/ address above passes both, this one passes batch
        // alone.
        row("instagram reel", "https://www.instagram.com/reel/abc/",
            "download batch dropped validation importable web scheme");
        row("tiktok", "https://www.tiktok.com/@a/video/1",
            "download batch quick dropped validation importable web scheme");
        // The columns don't contain one another: the download test refuses this service although
        // batch and quick know it.
        row("twitter", "https://twitter.com/a/status/1",
            "batch quick dropped validation importable web scheme");
        row("x", "https://x.com/a/status/1", "batch dropped validation importable web scheme");
        // The letters x.com stand at the end of box.com, and the row expects the same answers as
        // for x.com itself.
        row("x inside a longer domain", "https://box.com/file/1",
            "batch dropped validation importable web scheme");
        row("twitch", "https://www.twitch.tv/videos/1",
            "download batch quick dropped validation importable web scheme");
        row("soundcloud", "https://soundcloud.com/a/b",
            "download batch quick dropped validation importable web scheme");
        row("reddit", "https://www.reddit.com/r/a/comments/1",
            "download batch quick dropped validation importable web scheme");
        row("streamable", "https://streamable.com/abc",
            "download batch quick dropped validation importable web scheme");
        row("spotify", "https://open.spotify.com/track/1",
            "batch dropped validation importable web scheme");
        row("unknown service", "https://example.com/video.mp4",
            "dropped validation importable web scheme");
        row("unknown service, no extension", "https://example.com/video",
            "dropped validation importable web scheme");
        row("unknown service, watch path", "https://example.com/watch?v=1",
            "dropped validation importable web scheme");
        // Download, batch, quick and web pay no heed to capitals. The other four refuse this
        // address, though they accept it in small letters.
        row("capital letters", "HTTPS://VIMEO.COM/1", "download batch quick web");
        // The four tests that accept this ignore the outer blanks. The rest judge the text as it
        // comes, so it has to be trimmed before it reaches them.
        row("blanks around", "  https://vimeo.com/1  ", "download batch quick dropped");
        row("blanks around, unknown service", "  http://a.example/v  ", "dropped");
        row("blank inside", "https://vimeo.com/1 2", "download quick validation scheme");
        row("blank inside, unknown service", "https://example.com/a b", "validation scheme");
        row("blank in the host", "http://exa mple.com/vimeo.com/1",
            "download quick validation scheme");
        // Batch refuses the inner space three rows up but lets a tab through, while dropped,
        // importable and web refuse both.
        row("tab inside", "https://vimeo.com/1\tx", "download batch quick validation scheme");
        // Without http or https in front no test accepts the text, not even when it holds a known
        // domain.
        row("ftp", "ftp://vimeo.com/1", "");
        row("ftp, youtube", "ftp://youtube.com/x", "");
        row("ftp, unknown service", "ftp://example.com/file", "");
        row("file", "file:///etc/passwd", "");
        row("no scheme", "vimeo.com/123456", "");
        row("no scheme, youtube", "youtube.com/watch", "");
        row("plain words", "just some words", "");
        row("too short", "https://x", "web scheme");
        row("nine characters", "http://ab", "web scheme");
        row("ten characters", "http://abc", "dropped validation web scheme");
        row("scheme only", "https://", "scheme");
        // Nothing stands between the second and the third slash. Web and importable want a host
        // there; the other six accept the address without one.
        row("no host", "http:///vimeo.com/path", "download batch quick dropped validation scheme");
        // Here vimeo.com ends the query, where download finds it but batch and quick don't. In the
        // next row it stands in the path with a slash after it, and all three find it.
        row("known domain in the query", "http://127.0.0.1:8000/a.mpd?v=vimeo.com",
            "download dropped validation importable web scheme");
        row("ipv6 host with a port", "https://[::1]:8080/vimeo.com/v",
            "download batch quick dropped validation importable web scheme");
        row("short once trimmed", "   http://youtu.be/ ", "download batch quick dropped");
        row("empty", "", "");
        // The download check knows each service by its domain anywhere in the address.
        for (const char *service :
             {"tiktok.com", "facebook.com", "dailymotion.com", "soundcloud.com", "twitch.tv",
              "reddit.com", "streamable.com"}) {
            const QString url = QStringLiteral("https://www.%1/x").arg(QLatin1String(service));
            // QByteArray makes this compare characters; a plain const char pointer against a
            // literal would compare addresses. Facebook is the exception because its domain alone
            // isn't enough for batch and quick, as the profile row shows.
            const bool batch = QByteArray(service) != "facebook.com";
            // For facebook.com the %1 becomes empty and leaves two blanks in a row, which row()
            // skips.
            row(service, url,
                QStringLiteral("download %1 dropped validation importable web scheme")
                        .arg(batch ? QStringLiteral("batch quick") : QString()));
        }
        row("instagram.com", QStringLiteral("https://www.instagram.com/x"),
            QStringLiteral("download dropped validation importable web scheme"));
    }

    void tests()
    {
        QFETCH(QString, url);
        QFETCH(QStringList, accepted_by);
        // The names are checked first because a misspelt one could go unnoticed: if the test it
        // was meant for refuses the address, the loop below finds nothing wrong.
        for (const QString &name : accepted_by)
            QVERIFY2(std::any_of(urlTests().cbegin(), urlTests().cend(),
                                 [&name](const auto &test) { return test.first == name; }),
                     qPrintable(name));
        // Compares in both directions, so accepting too much fails just as refusing too much does.
        // A message such as "quick accepted" means that quick should have refused.
        for (const auto &[name, test] : urlTests())
            QVERIFY2(test(url) == accepted_by.contains(name),
                     qPrintable(name + (accepted_by.contains(name) ? QStringLiteral(" refused")
                                                                   : QStringLiteral(" accepted"))));
        // A download's settings check is the service table's download column.
        QCOMPARE(DownloadConfiguration::is_valid_url(url), accepted_by.contains(u"download"));
    }

    // The count is of lines that are an address as a whole, and the url is filled in when there is
    // exactly one. Two addresses give an empty url and 2, so the count tells "several" from
    // "none".
    void clipboard_text_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("url");
        QTest::addColumn<int>("count");
        QTest::newRow("one url") << "https://e.example/v"
                                 << "https://e.example/v" << 1;
        QTest::newRow("two urls") << "https://e.example/1\nhttps://e.example/2"
                                  << "" << 2;
        QTest::newRow("title then url") << "A title\n  https://e.example/v "
                                        << "https://e.example/v" << 1;
        // An address among other words on its line doesn't count here, whereas
        // extract_urls_from_text() would pick it out.
        QTest::newRow("url mid-line") << "see https://e.example/v now"
                                      << "" << 0;
    }
    void clipboard_text()
    {
        QFETCH(QString, text);
        QFETCH(QString, url);
        QFETCH(int, count);
        // No row expects -1, so a call that leaves the count unset fails the comparison.
        int seen = -1;
        QCOMPARE(single_url_from_text(text, &seen), url);
        QCOMPARE(seen, count);
    }

    void extracts_addresses_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("urls");
        QTest::newRow("one a line") << "https://vimeo.com/1\nhttps://vimeo.com/2"
                                    << QStringList{"https://vimeo.com/1", "https://vimeo.com/2"};
        QTest::newRow("two on a line") << "https://vimeo.com/1   \thttps://vimeo.com/2"
                                       << QStringList{"https://vimeo.com/1", "https://vimeo.com/2"};
        // The brackets, quotes and full stop around an address stay out of it.
        QTest::newRow("inside text")
                << "see (https://vimeo.com/1). and <https://vimeo.com/2> or 'http://x.org/a'"
                << QStringList{"https://vimeo.com/1", "https://vimeo.com/2", "http://x.org/a"};
        QTest::newRow("trailing marks")
                << "https://vimeo.com/1.,);]}" << QStringList{"https://vimeo.com/1"};
        // The search for the scheme minds capitals, although is_web_url() accepts this very
        // address.
        QTest::newRow("capital scheme") << "HTTPS://VIMEO.COM/1" << QStringList();
        QTest::newRow("repeat") << "https://vimeo.com/1 https://vimeo.com/1"
                                << QStringList{"https://vimeo.com/1"};
        QTest::newRow("scheme only") << "https://" << QStringList();
        // The bracket counts as something after the scheme, so an address is found, and is then
        // cut off as a trailing mark. In the row above nothing follows the scheme and nothing is
        // found.
        QTest::newRow("only marks") << "https://)" << QStringList{"https://"};
    }
    void extracts_addresses()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, urls);
        QCOMPARE(extract_urls_from_text(text), urls);
    }

    // Lists known by their address: a playlist or a channel, and a video shown as part of a
    // list (with the addresses of both); everything else waits for the engine's answer.
    void lists_by_address_data()
    {
        // The list column is the answer of is_list_url(), the two after it that of
        // video_in_list(). An empty video means that no pair is expected.
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("list");
        QTest::addColumn<QString>("video");    // of a video shown in a list
        QTest::addColumn<QString>("list_url"); // the same
        // These serve as input and as expected output: whatever the host or the order of
        // parameters, video_in_list() answers with addresses in these two forms.
        const QString watch = QStringLiteral("https://www.youtube.com/watch?v=");
        const QString playlist = QStringLiteral("https://www.youtube.com/playlist?list=");
        QTest::newRow("playlist") << playlist + "PLabc_-1" << true << ""
                                  << "";
        QTest::newRow("playlist, music")
                << "https://music.youtube.com/playlist?list=PLx1" << true << ""
                << "";
        QTest::newRow("playlist without id") << playlist << false << ""
                                             << "";
        // The characters of the id are checked too: letters, digits, "_" and "-" pass in the first
        // row, a quote doesn't.
        QTest::newRow("playlist id with a quote") << playlist + "PL'1" << false << ""
                                                  << "";
        QTest::newRow("channel handle") << "https://www.youtube.com/@someone" << true << ""
                                        << "";
        QTest::newRow("channel videos") << "https://youtube.com/@someone/videos/" << true << ""
                                        << "";
        QTest::newRow("channel id") << "https://m.youtube.com/channel/UC123/streams" << true << ""
                                    << "";
        QTest::newRow("old channel") << "https://www.youtube.com/user/someone" << true << ""
                                     << "";
        QTest::newRow("channel's about page")
                << "https://www.youtube.com/@someone/about" << false << ""
                << "";
        QTest::newRow("video") << watch + "abc" << false << ""
                               << "";
        // Being in a list doesn't make the address a list, so is_list_url() says false while
        // video_in_list() gives both parts. The index parameter is dropped from both.
        QTest::newRow("video in a list")
                << watch + "abc&list=PL9&index=3" << false << watch + "abc" << playlist + "PL9";
        QTest::newRow("list before the video") << "https://youtube.com/watch?list=PL9&v=abc"
                                               << false << watch + "abc" << playlist + "PL9";
        // The video's id comes from the path here and ends up in the v parameter of the watch
        // address.
        QTest::newRow("short link in a list")
                << "https://youtu.be/abc?list=PL9" << false << watch + "abc" << playlist + "PL9";
        QTest::newRow("empty list") << watch + "abc&list=" << false << ""
                                    << "";
        QTest::newRow("other site") << "https://vimeo.com/watch?v=abc&list=PL9" << false << ""
                                    << "";
        // The host has to match as a whole; looking for youtube.com at its start would take this
        // one.
        QTest::newRow("look-alike host")
                << "https://youtube.com.example.org/playlist?list=PL9" << false << ""
                << "";
        QTest::newRow("other scheme") << "ftp://www.youtube.com/playlist?list=PL9" << false << ""
                                      << "";
    }
    void lists_by_address()
    {
        QFETCH(QString, url);
        QFETCH(bool, list);
        QFETCH(QString, video);
        QFETCH(QString, list_url);
        QCOMPARE(is_list_url(url), list);
        const std::optional<VideoInList> both = video_in_list(url);
        // Checked before the members are read, so a row that expects no pair passes without
        // touching them.
        QCOMPARE(both.has_value(), !video.isEmpty());
        if (both) {
            QCOMPARE(both->video_url, video);
            QCOMPARE(both->list_url, list_url);
        }
    }
};

// The moc include that follows is needed because the Q_OBJECT class is defined in a source file;
// without it the class's meta-object code would be missing at link time.
TOLBRIN_TEST_MAIN(TestUrlServices)
#include "tst_url_services.moc"
