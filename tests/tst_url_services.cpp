// The service table and its three quick tests, as one table of addresses: what a download's
// settings accept, what the batch dialog accepts and what the window's quick test accepts.
#include "core/url_services.h"
#include "support/test_main.h"

#include <QTest>

class TestUrlServices : public QObject
{
    Q_OBJECT

private slots:
    void tests_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("download");
        QTest::addColumn<bool>("batch");
        QTest::addColumn<bool>("quick");

        QTest::newRow("youtube watch")
                << "https://www.youtube.com/watch?v=abc" << true << true << true;
        QTest::newRow("youtube channel")
                << "https://www.youtube.com/@someone" << true << false << false;
        QTest::newRow("youtube short link") << "https://youtu.be/abc" << true << true << true;
        QTest::newRow("youtube music")
                << "https://music.youtube.com/watch?v=1" << true << true << true;
        QTest::newRow("vimeo") << "https://vimeo.com/123" << true << true << true;
        QTest::newRow("dailymotion")
                << "https://www.dailymotion.com/video/x1" << true << true << true;
        QTest::newRow("facebook watch")
                << "https://www.facebook.com/watch?v=1" << true << true << true;
        QTest::newRow("facebook profile")
                << "https://www.facebook.com/someone" << true << false << false;
        QTest::newRow("instagram post")
                << "https://www.instagram.com/p/abc/" << true << true << true;
        QTest::newRow("instagram reel")
                << "https://www.instagram.com/reel/abc/" << true << true << false;
        QTest::newRow("tiktok") << "https://www.tiktok.com/@a/video/1" << true << true << true;
        QTest::newRow("twitter") << "https://twitter.com/a/status/1" << false << true << true;
        QTest::newRow("x") << "https://x.com/a/status/1" << false << true << false;
        // Matched as plain text: any domain ending in the same letter and top-level domain.
        QTest::newRow("x inside a longer domain")
                << "https://box.com/file/1" << false << true << false;
        QTest::newRow("twitch") << "https://www.twitch.tv/videos/1" << true << true << true;
        QTest::newRow("soundcloud") << "https://soundcloud.com/a/b" << true << true << true;
        QTest::newRow("reddit") << "https://www.reddit.com/r/a/comments/1" << true << true << true;
        QTest::newRow("streamable") << "https://streamable.com/abc" << true << true << true;
        QTest::newRow("spotify") << "https://open.spotify.com/track/1" << false << true << false;
        QTest::newRow("unknown service")
                << "https://example.com/video.mp4" << false << false << false;
        QTest::newRow("capital letters") << "HTTPS://VIMEO.COM/1" << true << true << true;
        QTest::newRow("blanks around") << "  https://vimeo.com/1  " << true << true << true;
        QTest::newRow("blank inside") << "https://vimeo.com/1 2" << true << false << true;
        QTest::newRow("ftp") << "ftp://vimeo.com/1" << false << false << false;
        QTest::newRow("no scheme") << "vimeo.com/123456" << false << false << false;
        QTest::newRow("too short") << "https://x" << false << false << false;
        QTest::newRow("short once trimmed") << "   http://youtu.be/ " << true << true << true;
        QTest::newRow("empty") << "" << false << false << false;
    }

    void tests()
    {
        QFETCH(QString, url);
        QFETCH(bool, download);
        QFETCH(bool, batch);
        QFETCH(bool, quick);
        QCOMPARE(is_download_service_url(url), download);
        QCOMPARE(is_batch_service_url(url), batch);
        QCOMPARE(is_quick_service_url(url), quick);
    }
};

TOLBRIN_TEST_MAIN(TestUrlServices)
#include "tst_url_services.moc"
