// The Add URL page's texts and sizes, worked out without widgets.
#include "core/add_url_view.h"
#include "support/test_main.h"

#include <QTest>

// Checks the functions of add_url_view against fixed expectations. QtTest runs duration(),
// details() and sizes() once for each row that the _data() method of the same name adds, and
// thumbnail_box() once without a table. Table columns hold plain values, so -1 or an empty string
// means "no value" and is translated before the call.
class TestAddUrlView : public QObject
{
    Q_OBJECT

private slots:
    void duration_data()
    {
        QTest::addColumn<qint64>("seconds"); // -1: none
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << qint64(-1) << "Unknown";
        QTest::newRow("zero") << qint64(0) << "0:00";
        QTest::newRow("59 s") << qint64(59) << "0:59";
        // 3725 s is 62 * 60 + 5, so the minutes run past 59 instead of becoming 1:02:05.
        QTest::newRow("hours are not split off") << qint64(3725) << "62:05";
    }
    void duration()
    {
        QFETCH(qint64, seconds);
        QFETCH(QString, text);
        QCOMPARE(add_url_view::duration_text(seconds < 0 ? std::nullopt
                                                         : std::optional<qint64>(seconds)),
                 text);
    }

    void details_data()
    {
        QTest::addColumn<QString>("uploader"); // empty: none
        QTest::addColumn<qint64>("views");     // -1: none
        QTest::addColumn<QString>("text");
        QTest::newRow("all") << "Chan" << qint64(1500)
                             << "👤 Chan • ⏱️ 1:01 • 👁️ 1,500 views";
        // The two gaps are treated differently: a missing uploader becomes "Unknown", while a
        // missing view count drops its part together with the bullet before it.
        QTest::newRow("no uploader, no views")
                << "" << qint64(-1) << "👤 Unknown • ⏱️ 1:01";
        QTest::newRow("millions") << "A" << qint64(1234567)
                                  << "👤 A • ⏱️ 1:01 • 👁️ 1,234,567 views";
        QTest::newRow("under a thousand")
                << "A" << qint64(999) << "👤 A • ⏱️ 1:01 • 👁️ 999 views";
    }
    void details()
    {
        QFETCH(QString, uploader);
        QFETCH(qint64, views);
        QFETCH(QString, text);
        VideoInfo info;
        // Fixed for all rows, which is why each expected text contains 1:01.
        info.duration = 61;
        // An absent value is left unset instead of being assigned as an empty string, so the row
        // tests the "none" case.
        if (!uploader.isEmpty())
            info.uploader = uploader;
        if (views >= 0)
            info.view_count = views;
        QCOMPARE(add_url_view::details_text(info), text);
    }

    void sizes_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("buttonFont");
        QTest::addColumn<bool>("tiny");
        QTest::addColumn<int>("actionFont");
        QTest::addColumn<int>("thumbnail");
        QTest::addColumn<int>("cardHeight");
        QTest::newRow("smallest") << 1280 << 14 << true << 14 << 190 << 75;
        // 1320 still counts as tiny and 1400 no longer does; the rows leave open where between
        // them the change lies.
        QTest::newRow("tiny edge") << 1320 << 14 << true << 14 << 190 << 75;
        QTest::newRow("normal") << 1400 << 14 << false << 14 << 340 << 68;
        QTest::newRow("large") << 1600 << 14 << false << 15 << 450 << 78;
        QTest::newRow("wide") << 1920 << 14 << false << 16 << 680 << 90;
        // Only the action font follows the button font, here two above it (14 gives 16, 20 gives
        // 22); thumbnail and card height depend on the width alone.
        QTest::newRow("wide, big buttons") << 1920 << 20 << false << 22 << 680 << 90;
    }
    void sizes()
    {
        QFETCH(int, width);
        QFETCH(int, buttonFont);
        QFETCH(bool, tiny);
        QFETCH(int, actionFont);
        QFETCH(int, thumbnail);
        QFETCH(int, cardHeight);
        const add_url_view::Sizes s = add_url_view::sizes_for(width, buttonFont);
        QCOMPARE(s.tiny, tiny);
        QCOMPARE(s.action_font, actionFont);
        QCOMPARE(s.thumbnail_max_width, thumbnail);
        QCOMPARE(s.info_card_height, cardHeight);
        // Has no column of its own because it follows from tiny.
        QCOMPARE(s.lower_gap, tiny ? 10 : 14);
    }

    void thumbnail_box()
    {
        QCOMPARE(add_url_view::thumbnail_width(300, 140, 680), 190); // never below 190
        QCOMPARE(add_url_view::thumbnail_width(900, 140, 340), 340); // the band's maximum
        // This result lies between the limits 190 and 680, so neither of them applies.
        QCOMPARE(add_url_view::thumbnail_width(600, 140, 680), 412);
        // The height is 9/16 of the width: 190 * 9 / 16 = 106.875, rounded to 107.
        QCOMPARE(add_url_view::thumbnail_height(190), 107);
        QCOMPARE(add_url_view::thumbnail_height(680),
                 382); // 382.5: halves go to the even neighbour
    }
};

// Q_OBJECT stands in a .cpp file here, so the generated .moc has to be included below, after the
// class is complete.
TOLBRIN_TEST_MAIN(TestAddUrlView)
#include "tst_add_url_view.moc"
