/*
 * Checks the pure sizing, font, message, theme and colour rules of the window against fixed
 * expected numbers, without opening a window. Most tests come as a pair: the _data slot fills a
 * table, and the slot of the same name runs once for each row and fetches its values by column
 * name. The other tests compare a few results in sequence, sometimes feeding one function's result
 * into the next, as the laptop case does. The rows sit mainly at the edges of ranges, so a changed
 * threshold shows up as a named row.
 */
#include "core/theme_manager.h"
#include "core/title_bar.h"
#include "core/window_layout.h"
#include "support/test_env.h"
#include "support/test_main.h"

#include <QJsonValue>
#include <QTest>

// Qt Test finds the private slots through the meta-object and pairs foo() with foo_data() by name
// alone. A _data slot renamed without its partner is no longer used, and the QFETCH calls then
// find no data.
class TestWindowLayout : public QObject
{
    Q_OBJECT

private slots:
    void profileModes_data();
    void profileModes();
    void profileFontExtras_data();
    void profileFontExtras();
    void minimumSize_data();
    void minimumSize();
    void clientRoomAndFirstSize();
    void sidebarGaps_data();
    void sidebarGaps();
    void sidebarWidth_data();
    void sidebarWidth();
    void fontTable_data();
    void fontTable();
    void messageTiming_data();
    void messageTiming();
    void themeManager();
    void tableStatusColour_data();
    void tableStatusColour();
    void aboutMetrics();
    void titleBarRequest();
};

void TestWindowLayout::profileModes_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("mode");
    QTest::addColumn<int>("spacing");
    QTest::addColumn<int>("inputHeight");
    // The rows stand on both sides of each change of mode: compact up to 1320, normal from 1321,
    // large from 1500, wide from 1700. Each step adds 2 px to the spacing and 2 px to the input
    // height.
    QTest::newRow("1280") << 1280 << "compact" << 10 << 38;
    QTest::newRow("1320") << 1320 << "compact" << 10 << 38;
    QTest::newRow("1321") << 1321 << "normal" << 12 << 40;
    QTest::newRow("1499") << 1499 << "normal" << 12 << 40;
    QTest::newRow("1500") << 1500 << "large" << 14 << 42;
    QTest::newRow("1699") << 1699 << "large" << 14 << 42;
    QTest::newRow("1700") << 1700 << "wide" << 16 << 44;
}

void TestWindowLayout::profileModes()
{
    QFETCH(int, width);
    QFETCH(QString, mode);
    QFETCH(int, spacing);
    QFETCH(int, inputHeight);
    // The font size stays at 11, so the width alone decides the outcome. One expected spacing
    // serves cards and tabs, which must stay equal.
    const ResponsiveProfile profile = responsive_profile(width, 11);
    QCOMPARE(profile.mode, mode);
    QCOMPARE(profile.card_spacing, spacing);
    QCOMPARE(profile.tab_spacing, spacing);
    QCOMPARE(profile.input_height, inputHeight);
    QCOMPARE(profile.font_size, 11);
}

void TestWindowLayout::profileFontExtras_data()
{
    QTest::addColumn<int>("fontSize");
    QTest::addColumn<int>("inputHeight");
    QTest::addColumn<QSize>("tools");
    QTest::addColumn<QSize>("engine");
    QTest::addColumn<int>("profileFont");
    // The button heights grow by 2 px for each point above 11: at 16 the tools button is 50 + 5 *
    // 2 = 60, at 22 it is 50 + 11 * 2 = 72. Widths stay fixed. The input height gains 8 px by size
    // 16 and no more by 22, and size 10 takes nothing off.
    QTest::newRow("11") << 11 << 38 << QSize(290, 50) << QSize(260, 45) << 11;
    QTest::newRow("16") << 16 << 46 << QSize(290, 60) << QSize(260, 55) << 16;
    QTest::newRow("24 counts as 22") << 24 << 46 << QSize(290, 72) << QSize(260, 67) << 22;
    QTest::newRow("8 counts as 10") << 8 << 38 << QSize(290, 50) << QSize(260, 45) << 10;
}

void TestWindowLayout::profileFontExtras()
{
    QFETCH(int, fontSize);
    QFETCH(int, inputHeight);
    QFETCH(QSize, tools);
    QFETCH(QSize, engine);
    QFETCH(int, profileFont);
    // 1280 is a compact width, whose input height without extras is 38, so any difference in the
    // rows comes from the font.
    const ResponsiveProfile profile = responsive_profile(1280, fontSize);
    QCOMPARE(profile.input_height, inputHeight);
    QCOMPARE(profile.tools_button_size, tools);
    QCOMPARE(profile.engine_button_size, engine);
    QCOMPARE(profile.font_size, profileFont);
}

void TestWindowLayout::minimumSize_data()
{
    QTest::addColumn<int>("fontSize");
    QTest::addColumn<QSize>("screen");
    QTest::addColumn<QSize>("expected");
    const QSize big(3840, 2160);
    // These three rows fit 34 px of width and 19 px of height for each point above 11. Size 16
    // gives 1280 + 5 * 34 = 1450 and 760 + 5 * 19 = 855; size 24 counts as 22 and gives 1280 + 11
    // * 34 = 1654.
    QTest::newRow("11") << 11 << big << QSize(1280, 760);
    QTest::newRow("16") << 16 << big << QSize(1450, 855);
    QTest::newRow("24") << 24 << big << QSize(1654, 969);
    QTest::newRow("no screen") << 16 << QSize() << QSize(1450, 855);
    // The wanted 1654 x 969 does not fit, yet the result does not drop below 1280 x 760 while the
    // screen can hold that.
    QTest::newRow("narrow screen") << 22 << QSize(1300, 800) << QSize(1280, 760);
    // Here the screen is the limit, less 80 px each way: 1600 - 80 = 1520 and 900 - 80 = 820.
    QTest::newRow("1600x900 screen") << 22 << QSize(1600, 900) << QSize(1520, 820);
    // A 1366 x 768 laptop: 741 px without the panel, 705 px without the title bar.
    QTest::newRow("laptop room") << 11 << QSize(1358, 705) << QSize(1280, 705);
    // The available room has the last word: even the 1280 x 760 base gives way when the room is
    // smaller.
    QTest::newRow("tiny room") << 11 << QSize(1000, 600) << QSize(1000, 600);
}

void TestWindowLayout::minimumSize()
{
    QFETCH(int, fontSize);
    QFETCH(QSize, screen);
    QFETCH(QSize, expected);
    // A default QSize is -1 x -1 and so invalid, which lets the table say "no screen" without a
    // column of optionals.
    const std::optional<QSize> available =
            screen.isValid() ? std::optional<QSize>(screen) : std::nullopt;
    QCOMPARE(minimum_window_size(fontSize, available), expected);
}

void TestWindowLayout::clientRoomAndFirstSize()
{
    // The margins run left, top, right, bottom: 1366 - 4 - 4 = 1358 and 741 - 32 - 4 = 705.
    const QSize room = client_room(QSize(1366, 741), QMargins(4, 32, 4, 4));
    QCOMPARE(room, QSize(1358, 705));
    const QSize minimum = minimum_window_size(11, room);
    // The wish for 1360 x 820 is cut to the room on both sides. The minimum passed in was worked
    // out from the same room, so it cannot ask for more than fits.
    QCOMPARE(initial_window_size(QSize(1360, 820), minimum, room), QSize(1358, 705));
    // With no known room, or with plenty of it, the preferred size comes back unchanged.
    QCOMPARE(initial_window_size(QSize(1360, 820), QSize(1280, 760), std::nullopt),
             QSize(1360, 820));
    QCOMPARE(initial_window_size(QSize(1360, 820), QSize(1280, 760), QSize(3840, 2100)),
             QSize(1360, 820));
}

void TestWindowLayout::sidebarGaps_data()
{
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("fontSize");
    QTest::addColumn<int>("gap");
    // The gap stays between 6 and 20 px. At font size 11 a height of 745 still gives the full 20,
    // and 722 already gives 18. The last row shows that a larger font uses up height: 800 px at
    // size 22 leaves only 16.
    QTest::newRow("tall") << 1000 << 11 << 20;
    QTest::newRow("just fits") << 745 << 11 << 20;
    QTest::newRow("760 window") << 722 << 11 << 18;
    QTest::newRow("laptop") << 670 << 11 << 13;
    QTest::newRow("tiny") << 400 << 11 << 6;
    QTest::newRow("large font") << 800 << 22 << 16;
}

void TestWindowLayout::sidebarGaps()
{
    QFETCH(int, height);
    QFETCH(int, fontSize);
    QFETCH(int, gap);
    QCOMPARE(sidebar_gap_for(height, sidebar_responsive_values(fontSize)), gap);
}

void TestWindowLayout::sidebarWidth_data()
{
    QTest::addColumn<int>("window");
    QTest::addColumn<int>("sidebar");
    // The rows fit a share of 22 percent held between 180 and 280 px: 1000 gives 220, 1280 would
    // give 281.6 and is cut to 280, and 500 would give 110 and is raised to 180.
    QTest::newRow("1280 capped") << 1280 << 280;
    QTest::newRow("1000") << 1000 << 220;
    QTest::newRow("500 at least 180") << 500 << 180;
    QTest::newRow("1919") << 1919 << 280;
}

void TestWindowLayout::sidebarWidth()
{
    QFETCH(int, window);
    QFETCH(int, sidebar);
    QCOMPARE(sidebar_width_for(window), sidebar);
}

void TestWindowLayout::fontTable_data()
{
    QTest::addColumn<QJsonValue>("configured");
    QTest::addColumn<QList<int>>("sizes");
    // tiny, normal, info, subtitle, card, tab, button, menu, title, page_title
    QTest::newRow("10") << QJsonValue(10) << QList<int>{9, 10, 11, 12, 12, 13, 13, 13, 16, 20};
    // Each role keeps a fixed distance from the configured size: -1, 0, +1, +2, +2, +3, +3, +3,
    // +6, +10. With 11 the title is 11 + 6 = 17 and the page title 11 + 10 = 21.
    QTest::newRow("11") << QJsonValue(11) << QList<int>{10, 11, 12, 13, 13, 14, 14, 14, 17, 21};
    QTest::newRow("16") << QJsonValue(16) << QList<int>{15, 16, 17, 18, 18, 19, 19, 19, 22, 26};
    QTest::newRow("22") << QJsonValue(22) << QList<int>{21, 22, 23, 24, 24, 25, 25, 25, 28, 32};
    // A whole number outside 10 to 22 is moved to the nearer end of the range.
    QTest::newRow("8 as 10") << QJsonValue(8) << QList<int>{9, 10, 11, 12, 12, 13, 13, 13, 16, 20};
    QTest::newRow("30 as 22") << QJsonValue(30)
                              << QList<int>{21, 22, 23, 24, 24, 25, 25, 25, 28, 32};
    // A value that is not a whole number is treated differently from one out of range: it falls
    // back to 11. So 12.5 gives the table for 11, not the one for 12 or 13.
    QTest::newRow("text as 11") << QJsonValue(QStringLiteral("big"))
                                << QList<int>{10, 11, 12, 13, 13, 14, 14, 14, 17, 21};
    QTest::newRow("missing as 11") << QJsonValue(QJsonValue::Undefined)
                                   << QList<int>{10, 11, 12, 13, 13, 14, 14, 14, 17, 21};
    QTest::newRow("fraction as 11")
            << QJsonValue(12.5) << QList<int>{10, 11, 12, 13, 13, 14, 14, 14, 17, 21};
}

void TestWindowLayout::fontTable()
{
    QFETCH(QJsonValue, configured);
    QFETCH(QList<int>, sizes);
    const QMap<QString, int> table = ui_font_sizes(configured);
    QList<int> actual;
    // A QMap iterates in key order, so the names are looked up one by one to match the column
    // order. A missing name yields -1, which no row expects.
    for (const char *name : {"tiny", "normal", "info", "subtitle", "card", "tab", "button", "menu",
                             "title", "page_title"})
        actual << table.value(QLatin1String(name), -1);
    QCOMPARE(actual, sizes);
}

void TestWindowLayout::messageTiming_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("given");
    QTest::addColumn<QString>("normalized");
    QTest::addColumn<int>("clearAfter");
    QTest::addColumn<bool>("logged");
    // Without a duration, info clears after 5500 ms and the other three kinds after 8500 ms. Only
    // those three are logged.
    QTest::newRow("info") << "info" << -1 << "info" << 5500 << false;
    QTest::newRow("success") << "success" << -1 << "success" << 8500 << true;
    QTest::newRow("warning") << "warning" << -1 << "warning" << 8500 << true;
    QTest::newRow("error") << "error" << -1 << "error" << 8500 << true;
    // A given duration replaces the default and gets 500 ms on top: 30000 + 500 = 30500.
    QTest::newRow("validating 30 s") << "info" << 30000 << "info" << 30500 << false;
    QTest::newRow("debug is info") << "debug" << -1 << "info" << 5500 << false;
}

void TestWindowLayout::messageTiming()
{
    QFETCH(QString, kind);
    QFETCH(int, given);
    QFETCH(QString, normalized);
    QFETCH(int, clearAfter);
    QFETCH(bool, logged);
    // A negative number in the table stands for "no duration given".
    const std::optional<int> duration = given < 0 ? std::nullopt : std::optional<int>(given);
    QCOMPARE(status_message::normalized_kind(kind), normalized);
    // The raw kind is passed here and below, not the normalized one, so "debug" must be treated as
    // info by each function on its own.
    QCOMPARE(status_message::clear_delay_ms(kind, duration), clearAfter);
    QCOMPARE(status_message::is_logged(kind), logged);
}

void TestWindowLayout::themeManager()
{
    // The expectation must be set before the constructor runs, because the warning comes from
    // there. The test also fails if the message never arrives or its text differs.
    QTest::ignoreMessage(QtWarningMsg,
                         "Invalid theme requested: auto. Falling back to light_theme.");
    ThemeManager manager(QStringLiteral("auto"));
    QCOMPARE(manager.get_theme(), QStringLiteral("light_theme"));
    QVERIFY(!manager.is_dark_theme());
    // set_theme returns the name that is now in force, so a caller can notice a fallback.
    QCOMPARE(manager.set_theme(QStringLiteral("dark_theme")), QStringLiteral("dark_theme"));
    QVERIFY(manager.is_dark_theme());
    // Theme names are compared with case, so another spelling does not count as dark.
    QVERIFY(!is_dark_theme_name(QStringLiteral("Dark_Theme")));
    QCOMPARE(theme_palette(true).page_background, QStringLiteral("#2d2d2d"));
    QCOMPARE(theme_palette(false).sidebar_stops[0], QStringLiteral("#1e40af"));
    QCOMPARE(accent_tint(accent::green), QStringLiteral("rgba(34, 197, 94, 0.14)"));
}

void TestWindowLayout::tableStatusColour_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("colour");
    const QString green = "#4ade80", red = "#f87171", amber = "#fbbf24";
    QTest::newRow("completed") << "Completed" << green;
    // Case and surrounding white space, line breaks included, must not affect the match.
    QTest::newRow("success, padded") << "  SUCCESS \n" << green;
    QTest::newRow("failed with a code") << "Failed (error 403)" << red;
    QTest::newRow("error alone") << "Error" << red;
    QTest::newRow("queued") << "queued" << amber;
    QTest::newRow("pending inside") << "Pending retry" << amber;
    // The first rule that matches wins.
    QTest::newRow("completed with errors") << "Completed with errors" << green;
    // With the row above, this fixes the order of the rules: completed before failed or error, and
    // failed before queued. Reordering them would change the colour of mixed texts.
    QTest::newRow("failed while queued") << "Queued item failed" << red;
    QTest::newRow("other status") << "Downloading" << QString();
    QTest::newRow("a file size") << "10 MB" << QString();
    // An empty string as the colour means that no rule matched.
    QTest::newRow("empty") << "" << QString();
}

void TestWindowLayout::tableStatusColour()
{
    QFETCH(QString, text);
    QFETCH(QString, colour);
    // The dark theme's colours; the light theme's are the deeper shades of the same three.
    QCOMPARE(table_status_colour(text, true), colour);
    // The light colour is derived from the dark one, so each row names one colour and still checks
    // both themes. No colour in dark must mean none in light.
    const QString light = colour == u"#4ade80"   ? "#15803d"
                          : colour == u"#f87171" ? "#b91c1c"
                          : colour == u"#fbbf24" ? "#b45309"
                                                 : QString();
    QCOMPARE(table_status_colour(text, false), light);
}

void TestWindowLayout::aboutMetrics()
{
    // Font size 11 on a large screen gives the base values, the f = 0 end of the scale used below.
    const AboutMetrics base = about_metrics(11, QSize(3840, 2160));
    QCOMPARE(base.size, QSize(900, 720));
    QCOMPARE(base.minimum, QSize(820, 650));
    QCOMPARE(base.hero_title, 25);
    QCOMPARE(base.close_button, QSize(170, 42));
    // Size 30 counts as 22, so f = 1 and the hero title reaches its largest value, 25 + 4 = 29.
    const AboutMetrics largest = about_metrics(30, QSize(3840, 2160));
    QCOMPARE(largest.size, QSize(1040, 840));
    QCOMPARE(largest.hero_title, 29);
    // f = 5/11: 25 + 4f = 26.818 -> 27; 170 + 30f = 183.6 -> 184
    const AboutMetrics middle = about_metrics(16, std::nullopt);
    QCOMPARE(middle.hero_title, 27);
    QCOMPARE(middle.close_button.width(), 184);
    // A small screen caps the size, and the minimum follows it.
    const AboutMetrics small = about_metrics(22, QSize(800, 600));
    QCOMPARE(small.size, QSize(760, 620));
    // The base minimum of 820 x 650 would be larger than the window itself here, so the minimum
    // comes down to the window size.
    QCOMPARE(small.minimum, QSize(760, 620));
}

void TestWindowLayout::titleBarRequest()
{
    using platform::System;
    // A request exists only for a dark theme on Windows; in other cases the optional is empty.
    QVERIFY(!dark_title_bar_request(System::Linux, QStringLiteral("dark_theme")));
    QVERIFY(!dark_title_bar_request(System::Windows, QStringLiteral("light_theme")));
    const auto request = dark_title_bar_request(System::Windows, QStringLiteral("dark_theme"));
    // QVERIFY leaves the test function on failure, so an empty optional is not dereferenced below.
    QVERIFY(request);
    QCOMPARE(request->attribute, 20u);
    QCOMPARE(request->value, 1);
    // Unlike the function above, this one also answers for light on Windows, with value 0, so a
    // dark title bar can be switched back.
    QCOMPARE(window_title_bar_request(System::Windows, false)->value, 0);
    QVERIFY(!window_title_bar_request(System::MacOS, true));
}

TOLBRIN_TEST_MAIN(TestWindowLayout)

#include "tst_window_layout.moc"
