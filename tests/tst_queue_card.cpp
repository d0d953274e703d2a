// The rules a queue card follows to show a download: texts cut and formatted from the engine's
// information, the status faces and the speed bands.
#include "core/queue_card.h"
#include "support/test_main.h"

#include <QTest>

using namespace queue_card;

// Checks the functions that turn the engine's information and a status code into the texts,
// buttons and colours of a queue card. Apart from speed_bands, the tests are table driven: Qt Test
// runs the slot ending in _data to fill a table, then runs its partner once per row, where QFETCH
// reads the columns by name. The class has no fields, so no result passes from one test to the
// next.
class TestQueueCard : public QObject
{
    Q_OBJECT

private slots:
    void titles_data()
    {
        QTest::addColumn<QVariantMap>("info");
        QTest::addColumn<QString>("shown");
        const QString sixty(60, u'a');
        QTest::newRow("none") << QVariantMap{} << "Unknown Video";
        QTest::newRow("60 kept") << QVariantMap{{"title", sixty}} << sixty;
        // The limit of 60 characters includes the dots: 61 characters are cut to 57, and the three
        // dots bring the text back to 60.
        QTest::newRow("61 cut") << QVariantMap{{"title", QString(sixty + u'b')}}
                                << QString(57, u'a') + "...";
        // 60 emoji are 120 UTF-16 units but 60 characters: kept whole.
        QString emoji;
        for (int i = 0; i < 60; ++i)
            emoji += QStringLiteral("🎬");
        QTest::newRow("60 emoji kept") << QVariantMap{{"title", emoji}} << emoji;
        // The input has 56 letters and 60 emoji, 116 characters in all, so 57 are kept: the
        // letters and one emoji. A cut after 57 UTF-16 units would split that emoji's surrogate
        // pair and leave half a character.
        QTest::newRow("emoji at the cut")
                << QVariantMap{{"title", QString(QString(56, u'a') + emoji)}}
                << QString(56, u'a') + QStringLiteral("🎬") + "...";
    }
    void titles()
    {
        QFETCH(QVariantMap, info);
        QFETCH(QString, shown);
        QCOMPARE(display_title(info), shown);
    }

    void durations_data()
    {
        QTest::addColumn<QVariant>("duration");
        QTest::addColumn<QString>("shown"); // empty: the label is left as it is
        // There is no hours field, so minutes run past 59: 3725 seconds are 62 * 60 + 5.
        QTest::newRow("over an hour") << QVariant(3725) << "62:05";
        // 213 seconds are 3 * 60 + 33. Rounding 213.6 up would show 3:34.
        QTest::newRow("fraction dropped") << QVariant(213.6) << "3:33";
        QTest::newRow("under a minute") << QVariant(7) << "0:07";
        // A duration of zero is handled like an unknown one, so the card never shows 0:00.
        QTest::newRow("zero") << QVariant(0) << "";
        QTest::newRow("none") << QVariant() << "";
        QTest::newRow("not a number") << QVariant(QStringLiteral("long")) << "";
        // The engine's own answer reaches the card as it stands, whatever number it holds.
        QTest::newRow("beyond any integer") << QVariant(1e300) << "";
        // Converting a double outside the integer's range is undefined in C++, so the range has to
        // be checked before the cast, on the negative side too.
        QTest::newRow("below any integer") << QVariant(-1e300) << "";
    }
    void durations()
    {
        QFETCH(QVariant, duration);
        QFETCH(QString, shown);
        // value_or turns the missing answer into an empty string, which is what the rows without a
        // text expect.
        QCOMPARE(duration_text(duration).value_or(QString()), shown);
    }

    void sizes_data()
    {
        QTest::addColumn<QVariantMap>("info");
        QTest::addColumn<QString>("shown"); // empty: no size known
        QTest::newRow("bytes") << QVariantMap{{"filesize", 1023}} << "1023 B";
        QTest::newRow("kilobytes") << QVariantMap{{"filesize", 1536}} << "1.5 KB";
        // MB is the largest unit used: 5368709120 / 1048576 is 5120, with no step up to GB.
        QTest::newRow("5 GB in MB") << QVariantMap{{"filesize", 5368709120.0}} << "5120.0 MB";
        // A key that is present but holds a null value counts as missing, so the approximate size
        // is used.
        QTest::newRow("approximate when exact is missing")
                << QVariantMap{{"filesize", QVariant()}, {"filesize_approx", 2097152}} << "2.0 MB";
        QTest::newRow("exact first")
                << QVariantMap{{"filesize", 2048}, {"filesize_approx", 2097152}} << "2.0 KB";
        QTest::newRow("beyond any integer") << QVariantMap{{"filesize", 1e300}} << "";
        // An exact size that cannot be held is treated as unknown and does not block the
        // approximate one.
        QTest::newRow("approximate when exact is beyond any integer")
                << QVariantMap{{"filesize", 1e300}, {"filesize_approx", 2048}} << "2.0 KB";
        QTest::newRow("none") << QVariantMap{} << "";
    }
    void sizes()
    {
        QFETCH(QVariantMap, info);
        QFETCH(QString, shown);
        const auto size = file_size(info);
        // size_text takes a plain number, so it is called only when file_size has found one.
        QCOMPARE(size ? size_text(*size) : QString(), shown);
    }

    void format_lines_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<bool>("mp3");
        QTest::addColumn<QString>("line");
        QTest::newRow("mp3") << "MP3" << false << "MP3 • 720p";
        // Ticking the conversion changes nothing when the format is MP3 already, so the line does
        // not read MP3 → MP3.
        QTest::newRow("mp3 ticked too") << "MP3" << true << "MP3 • 720p";
        QTest::newRow("converted") << "MP4" << true << "MP4 → MP3 • 720p";
        QTest::newRow("video") << "MKV" << false << "MKV • 720p";
    }
    void format_lines()
    {
        QFETCH(QString, format);
        QFETCH(bool, mp3);
        QFETCH(QString, line);
        QCOMPARE(format_line(format, QStringLiteral("720p"), mp3), line);
    }

    // The bands' edges: exactly 1 MiB/s is still the middle band, exactly 100 KiB/s the lowest.
    void speed_bands()
    {
        for (bool dark : {false, true}) {
            const QString fast = speed_colour(5e6, dark);
            const QString middle = speed_colour(500000, dark);
            const QString slow = speed_colour(1000, dark);
            // The colours are compared with each other and not with fixed values, so the palette
            // can change as long as the three bands stay distinct within a theme.
            QVERIFY(fast != middle && middle != slow && fast != slow);
            QCOMPARE(speed_colour(1048576, dark), middle);
            // The limits are exclusive: 1048576 is 1024 * 1024 and still middle, and one byte more
            // is fast. In the same way 102400, or 100 * 1024, is slow and 102401 is middle.
            QCOMPARE(speed_colour(1048577, dark), fast);
            QCOMPARE(speed_colour(102400, dark), slow);
            QCOMPARE(speed_colour(102401, dark), middle);
        }
        QVERIFY(speed_colour(5e6, true) != speed_colour(5e6, false));
    }

    void converting_names_what_is_made_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<bool>("mp3");
        QTest::addColumn<QString>("text");
        QTest::newRow("mp3") << "MP3" << false << "🔄 Converting to MP3";
        QTest::newRow("m4a") << "M4A" << false << "🔄 Converting to M4A";
        // The format's name is put in capitals for display, whatever case it arrives in.
        QTest::newRow("flac") << "flac" << false << "🔄 Converting to FLAC";
        // The tick wins over the chosen format, because the file being made is then an MP3.
        QTest::newRow("video, to mp3") << "MP4" << true << "🔄 Converting to MP3";
        QTest::newRow("not known") << "" << false << "🔄 Converting to MP3";
    }
    void converting_names_what_is_made()
    {
        QFETCH(QString, format);
        QFETCH(bool, mp3);
        QFETCH(QString, text);
        QCOMPARE(converting_text(format, mp3), text);
    }

    void status_faces_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("text");
        // The letters must stand in the order in which status_faces appends them: p or r, then c,
        // o, t, x. A row written as "cp" would fail even with the right buttons.
        QTest::addColumn<QString>(
                "buttons"); // p pause, r resume, c cancel, o open, t retry, x remove
        QTest::addColumn<bool>("transfer");
        QTest::addColumn<bool>("pausable"); // the pause (or resume) button acts
        // The pause button is visible here but disabled, which is why "p" goes with a false last
        // column.
        QTest::newRow("waiting") << 1 << "⏳ Waiting in queue"
                                 << "pc" << false << false;
        QTest::newRow("fetching") << 2 << "🔍 Fetching video info"
                                  << "pc" << false << false;
        QTest::newRow("downloading") << 3 << "⬇️ Downloading"
                                     << "pc" << true << true;
        // status_face receives only the code and so cannot know the format. Its text is the MP3
        // wording, while converting_text gives the exact one.
        QTest::newRow("converting") << 4 << "🔄 Converting to MP3"
                                    << "pc" << true << true;
        QTest::newRow("complete") << 5 << "✅ Download complete"
                                  << "ox" << false << false;
        // Nothing is transferred while paused, yet the button stays enabled because it now
        // resumes.
        QTest::newRow("paused") << 6 << "⏸️ Paused"
                                << "rc" << false << true;
        QTest::newRow("cancelled") << 7 << "❌ Cancelled"
                                   << "tx" << false << false;
        QTest::newRow("error") << 8 << "⚠️ Error occurred"
                               << "tx" << false << false;
        // Codes outside 1 to 8 show their number and get the same buttons as a waiting item.
        QTest::newRow("unknown above") << 9 << "Unknown (9)"
                                       << "pc" << false << false;
        QTest::newRow("unknown zero") << 0 << "Unknown (0)"
                                      << "pc" << false << false;
    }
    void status_faces()
    {
        QFETCH(int, code);
        QFETCH(QString, text);
        QFETCH(QString, buttons);
        QFETCH(bool, transfer);
        QFETCH(bool, pausable);
        const StatusFace face = status_face(code);
        QCOMPARE(face.text, text);
        QString shown;
        // Pause and resume are one button with two faces, so pause_as_resume matters only while
        // pause is set.
        if (face.pause)
            shown += face.pause_as_resume ? u'r' : u'p';
        if (face.cancel)
            shown += u'c';
        if (face.open_folder)
            shown += u'o';
        if (face.retry)
            shown += u't';
        if (face.remove)
            shown += u'x';
        QCOMPARE(shown, buttons);
        QCOMPARE(face.shows_transfer, transfer);
        QCOMPARE(face.pause_enabled, pausable);
    }
};

TOLBRIN_TEST_MAIN(TestQueueCard)
#include "tst_queue_card.moc"
