/*
 * Checks how the engine's JSON becomes a VideoInfo and how that goes out again as a map. Small
 * hand-written objects pass through from_json and to_dict and are compared key by key, with odd
 * kinds of values and missing fields among them. Language lists are checked both as fields and as
 * map entries. The last two tests read a captured answer from the fixtures directory; one of them
 * attaches the raw answer and checks that only the download map carries it.
 */
#include "core/utils/video_info.h"
#include "support/test_env.h"
#include "support/test_main.h"

#include <QFile>
#include <QJsonDocument>
#include <QTest>

class TestVideoInfo : public QObject
{
    Q_OBJECT

private slots:
    void from_json_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QVariantMap>("dict");
        // What an empty object must yield: the full set of keys, with text defaults for id, title
        // and url. The {} values are default QVariants, which count as null, so "unknown" stays
        // distinct from an empty string.
        QVariantMap empty{{"id", ""},        {"title", "Unknown Video"}, {"url", ""},
                          {"duration", {}},  {"uploader", {}},           {"view_count", {}},
                          {"thumbnail", {}}, {"filesize", {}},           {"filesize_approx", {}}};
        QTest::newRow("nothing") << QByteArray("{}") << empty;
        QVariantMap emptyTitle = empty;
        QTest::newRow("empty and null title") << QByteArray("{\"title\":\"\"}") << emptyTitle;
        QTest::newRow("null title") << QByteArray("{\"title\":null}") << emptyTitle;
        // Fractions are cut, not rounded: 213.6 gives 213 and 2000.9 gives 2000. The url comes
        // from webpage_url, although the JSON also has a "url" that points at the media file.
        QVariantMap full{{"id", "abc"},
                         {"title", "A Clip"},
                         {"url", "https://vimeo.com/1"},
                         {"duration", qint64(213)},
                         {"uploader", "Someone"},
                         {"view_count", qint64(42)},
                         {"thumbnail", "https://i/t.jpg"},
                         {"filesize", qint64(1000)},
                         {"filesize_approx", qint64(2000)}};
        QTest::newRow("full")
                << QByteArray(
                           "{\"id\":\"abc\",\"title\":\"A "
                           "Clip\",\"webpage_url\":\"https://vimeo.com/1\","
                           "\"url\":\"https://cdn/"
                           "x.mp4\",\"duration\":213.6,\"uploader\":\"Someone\","
                           "\"view_count\":42,\"thumbnail\":\"https://i/t.jpg\",\"filesize\":1000,"
                           "\"filesize_approx\":2000.9}")
                << full;
        // Only the id is carried over from a wrong kind, the number 7 becoming "7". A text
        // duration, a numeric uploader and a view count of 1e300, far beyond what a qint64 holds,
        // all end as null.
        QVariantMap odd = empty;
        odd["id"] = "7";
        QTest::newRow("wrong kinds")
                << QByteArray("{\"id\":7,\"duration\":\"long\",\"view_count\":1e300,"
                              "\"uploader\":5}")
                << odd;
    }
    void from_json()
    {
        QFETCH(QByteArray, json);
        QFETCH(QVariantMap, dict);
        const VideoInfo info = VideoInfo::from_json(QJsonDocument::fromJson(json).object());
        const QVariantMap actual = info.to_dict();
        // QVariantMap keeps its keys sorted, so this compares the key sets whatever the insertion
        // order. It also fails on an extra key, such as a language list that should be absent.
        QCOMPARE(actual.keys(), dict.keys());
        for (auto it = dict.cbegin(); it != dict.cend(); ++it) {
            // Nullness is compared first because a null value also turns into an empty string and
            // would pass for "". The values are then compared as text, so a differing integer type
            // does not matter.
            QCOMPARE(actual.value(it.key()).isNull(), it.value().isNull());
            if (!it.value().isNull())
                QCOMPARE(actual.value(it.key()).toString(), it.value().toString());
        }
    }

    // The offered languages, subtitles and automatic captions apart; the map names them only
    // when there are any.
    void subtitle_languages_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QStringList>("subtitles");
        QTest::addColumn<QStringList>("captions");
        // The list of files given for one language; a language counts only when such a list has an
        // entry.
        const QByteArray file = "[{\"url\":\"https://s/x.vtt\",\"ext\":\"vtt\"}]";
        QTest::newRow("none") << QByteArray("{\"subtitles\":{},\"automatic_captions\":{}}")
                              << QStringList{} << QStringList{};
        // Given as en, de, pt-BR and expected as de, en, pt-BR: the result follows key order, not
        // the order in the text.
        QTest::newRow("subtitles only")
                << QByteArray("{\"subtitles\":{\"en\":" + file + ",\"de\":" + file +
                              ",\"pt-BR\":" + file + "}}")
                << QStringList{"de", "en", "pt-BR"} << QStringList{};
        // live_chat is dropped even though it has a file like the others.
        QTest::newRow("both apart, chat left out")
                << QByteArray("{\"subtitles\":{\"live_chat\":" + file + ",\"fr\":" + file +
                              "},\"automatic_captions\":{\"en-orig\":" + file + ",\"en\":" + file +
                              "}}")
                << QStringList{"fr"} << QStringList{"en", "en-orig"};
        // An empty list and a plain string both rule a language out, and automatic_captions as an
        // array instead of an object gives no captions. The valid "es" beside them is still kept.
        QTest::newRow("no files, wrong kinds")
                << QByteArray("{\"subtitles\":{\"en\":[],\"de\":\"x\",\"es\":" + file +
                              "},\"automatic_captions\":[\"en\"]}")
                << QStringList{"es"} << QStringList{};
    }
    void subtitle_languages()
    {
        QFETCH(QByteArray, json);
        QFETCH(QStringList, subtitles);
        QFETCH(QStringList, captions);
        const VideoInfo info = VideoInfo::from_json(QJsonDocument::fromJson(json).object());
        QCOMPARE(info.subtitle_languages, subtitles);
        QCOMPARE(info.caption_languages, captions);
        const QVariantMap map = info.to_dict();
        QCOMPARE(map.contains("subtitle_languages"), !subtitles.isEmpty());
        QCOMPARE(map.contains("caption_languages"), !captions.isEmpty());
        // For a missing key, value() returns an invalid QVariant whose string list is empty, so
        // these comparisons hold in both cases.
        QCOMPARE(map.value("subtitle_languages").toStringList(), subtitles);
        QCOMPARE(map.value("caption_languages").toStringList(), captions);
    }

    void captured_engine_json()
    {
        QFile file(fixtures_dir() + QStringLiteral("/engine-output/info-dash.json"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const VideoInfo info =
                VideoInfo::from_json(QJsonDocument::fromJson(file.readAll()).object());
        QCOMPARE(info.title, QStringLiteral("manifest"));
        // Both fields are optional and must stay unset here, rather than turn into 0 or an empty
        // string.
        QVERIFY(!info.duration);
        QVERIFY(!info.uploader);
        QCOMPARE(info.id, QStringLiteral("manifest.mpd?v=vimeo"));
    }

    // The engine's answer goes with the information to a download only, compressed, and comes
    // back as it was printed.
    void engine_answer_travels_to_the_download_only()
    {
        QFile file(fixtures_dir() + QStringLiteral("/engine-output/info-dash.json"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray answer = file.readAll();
        VideoInfo info = VideoInfo::from_json(QJsonDocument::fromJson(answer).object());
        // Before an answer is attached the two maps are equal, so the download map has no empty
        // placeholder entry.
        QCOMPARE(info.to_download_dict(), info.to_dict());
        info.set_engine_json(answer);
        QCOMPARE(info.engine_json(), answer);
        QVERIFY(info.compressed_engine_json.size() < answer.size());
        QVERIFY(!info.to_dict().contains(VideoInfo::engine_json_key));
        QVariantMap forDownload = info.to_download_dict();
        // take() also removes the entry, so the comparison after it shows that the answer is the
        // only difference between the two maps.
        QCOMPARE(forDownload.take(VideoInfo::engine_json_key).toByteArray(),
                 info.compressed_engine_json);
        QCOMPARE(forDownload, info.to_dict());
    }
};

TOLBRIN_TEST_MAIN(TestVideoInfo)
#include "tst_video_info.moc"
