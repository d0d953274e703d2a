// The figures of the statistics page without widgets: size texts to bytes, what a history adds
// up to, the texts of the three cards, the newest rows and the sizes for width and font size.
#include "core/history_manager.h"
#include "core/statistics_figures.h"
#include "support/test_main.h"

#include <QJsonObject>
#include <QTest>

#include <limits>

using namespace statistics;

namespace {

// Builds one history record with the six keys a full entry has. Format and path are fixed because
// no check here looks at them; the default date serves the tests in which the date plays no part.
// Tests that need a missing key remove it afterwards or build the entry by hand.
HistoryEntry entry(const QString &title, const QString &status, const QString &size,
                   const QString &date = "2025-03-01 14:05")
{
    return HistoryEntry{{"date", date},    {"title", title},   {"size", size},
                        {"format", "MP4"}, {"status", status}, {"path", "/tmp"}};
}

} // namespace

// Qt Test runs the private slots in the order of their declaration, and a slot ending in _data
// fills the table for the slot of the same name. The class has no fields: each test builds its own
// history, so none depends on what another left behind.
class TestStatistics : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives a size text, the bytes expected and whether a warning must be logged. Units
    // are powers of 1024, so 12.5 MB is 12.5 * 1048576 = 13107200.
    void parse_file_size_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<bool>("warns");
        const qint64 max = std::numeric_limits<qint64>::max();
        QTest::newRow("bytes") << "512 B" << qint64(512) << false;
        QTest::newRow("kilobytes") << "2 KB" << qint64(2048) << false;
        QTest::newRow("megabytes with decimals") << "12.5 MB" << qint64(13107200) << false;
        QTest::newRow("gigabytes") << "1.5 GB" << qint64(1610612736) << false;
        QTest::newRow("terabytes") << "1 TB" << qint64(1099511627776) << false;
        // 1.0005 * 1024 is 1024.512; the fraction is dropped.
        QTest::newRow("cut to whole bytes") << "1.0005 KB" << qint64(1024) << false;
        QTest::newRow("no blank") << "700KB" << qint64(716800) << false;
        QTest::newRow("many blanks and tabs") << "  3 \t MB  " << qint64(3145728) << false;
        QTest::newRow("lower case") << "2 mb" << qint64(2097152) << false;
        QTest::newRow("leading point") << ".5 KB" << qint64(512) << false;
        QTest::newRow("trailing point") << "5. B" << qint64(5) << false;
        QTest::newRow("text after the unit") << "4 MB (approx.)" << qint64(4194304) << false;
        // From here to "garbage" the text is not a plain number followed by a known unit. Such
        // texts are ordinary in a history, so they count as 0 bytes and no warning is expected.
        // "1,234 bytes" must give 0 as well, not 234 or 1.
        QTest::newRow("empty") << "" << qint64(0) << false;
        QTest::newRow("blanks only") << "   " << qint64(0) << false;
        QTest::newRow("Unknown") << "Unknown" << qint64(0) << false;
        QTest::newRow("-- MB") << "-- MB" << qint64(0) << false;
        QTest::newRow("Unknown size") << "Unknown size" << qint64(0) << false;
        QTest::newRow("petabytes") << "1.00 PB" << qint64(0) << false;
        QTest::newRow("thousands separator") << "1,234 bytes" << qint64(0) << false;
        QTest::newRow("no unit") << "1234" << qint64(0) << false;
        QTest::newRow("unit first") << "MB 12" << qint64(0) << false;
        QTest::newRow("negative") << "-5 MB" << qint64(0) << false;
        QTest::newRow("exponent") << "1e3 MB" << qint64(0) << false;
        QTest::newRow("binary unit") << "5 MiB" << qint64(0) << false;
        QTest::newRow("garbage") << "banana" << qint64(0) << false;
        // These two consist of digits or points before a known unit, yet form no number. The
        // result is 0 here too, but with a warning.
        QTest::newRow("two points") << "1.2.3 MB" << qint64(0) << true;
        QTest::newRow("point alone") << ". GB" << qint64(0) << true;
        // A TB is 2^40 bytes, so 8388607 TB is 2^63 - 2^40 and still fits a qint64. One TB more is
        // exactly 2^63, one above the maximum, and must be held at the maximum instead of wrapping
        // to a negative size.
        QTest::newRow("largest exact") << "8388607 TB" << qint64(8388607) * 1099511627776 << false;
        QTest::newRow("beyond qint64") << "8388608 TB" << max << false;
        // 400 nines exceed even the range of a double (about 1.8e308); the result is held at the
        // maximum as well.
        QTest::newRow("beyond double") << QString(400, '9') + " B" << max << false;
    }

    void parse_file_size()
    {
        QFETCH(QString, text);
        QFETCH(qint64, bytes);
        QFETCH(bool, warns);
        // The expectation has to be set before the call that logs. Qt Test fails the row if the
        // message never comes. The text is escaped because its points would otherwise match any
        // character.
        if (warns)
            QTest::ignoreMessage(QtWarningMsg,
                                 QRegularExpression("^Error parsing file size '" +
                                                    QRegularExpression::escape(text) + "': "));
        QCOMPARE(_parse_file_size(text), bytes);
    }

    void empty_history()
    {
        // With a total of 0 the percentage has nothing to divide by and must come out as 0%. The
        // large figure is a bare "0 GB", while the details keep two decimals.
        const HistoryFigures figures = summarize_history({});
        QCOMPARE(figures, HistoryFigures{});
        QCOMPARE(downloads_texts(figures).value, QString("0%"));
        QCOMPARE(downloads_texts(figures).details, QString("Completed: 0\nFailed: 0\nTotal: 0"));
        QCOMPARE(storage_texts(figures).value, QString("0 GB"));
        QCOMPARE(storage_texts(figures).details, QString("Downloaded: 0.00 GB\nFiles: 0"));
        QVERIFY(recent_activity({}).isEmpty());
    }

    void history_figures()
    {
        const HistoryList history{
                entry("a", "Completed", "1.5 GB"), entry("b", "Completed", "500 MB"),
                entry("c", "Failed", "Unknown"), entry("d", "Completed", "1,234 bytes"),
                entry("e", "completed", "")};
        const HistoryFigures figures = summarize_history(history);
        // Only the exact text "Completed" counts as completed.
        QCOMPARE(figures.total, 5);
        // "completed" in lower case adds to the total only, so 3 of 5 gives the 60% below. Entry d
        // counts as completed although its size cannot be read.
        QCOMPARE(figures.completed, 3);
        QCOMPARE(figures.failed, 1);
        QCOMPARE(figures.bytes, qint64(1610612736) + 524288000);
        QCOMPARE(downloads_texts(figures).value, QString("60%"));
        QCOMPARE(downloads_texts(figures).details, QString("Completed: 3\nFailed: 1\nTotal: 5"));
        // 2134900736 bytes are about 1.988 GB: one decimal makes it 2.0 on the card, two make it
        // 1.99 in the details. "Files" is the number of entries, not of completed ones.
        QCOMPARE(storage_texts(figures).value, QString("2.0 GB"));
        QCOMPARE(storage_texts(figures).details, QString("Downloaded: 1.99 GB\nFiles: 5"));

        HistoryList four{entry("a", "Completed", "1 MB"), entry("b", "Completed", "1 MB"),
                         entry("c", "Completed", "1 MB"), entry("d", "Failed", "1 MB")};
        QCOMPARE(downloads_texts(summarize_history(four)).value, QString("75%"));
        // An exact half rounds to the even neighbour: 5 of 8 is 62.5 %.
        HistoryList eight;
        for (int i = 0; i < 8; ++i)
            eight << entry("x", i < 5 ? "Completed" : "Failed", "1 B");
        QCOMPARE(downloads_texts(summarize_history(eight)).value, QString("62%"));
        // An entry without a size counts 0 bytes.
        HistoryEntry sizeless = entry("x", "Completed", "");
        // Takes the key away altogether, which is a different case from the empty size text of
        // entry e above.
        sizeless.remove("size");
        QCOMPARE(summarize_history({sizeless}).bytes, qint64(0));
        QCOMPARE(storage_texts(summarize_history({sizeless})).value, QString("0 GB"));
    }

    void only_the_newest_entries_count()
    {
        HistoryList history;
        // Entries are appended oldest first. The first 100 are failures of 1 TB each, so a single
        // one slipping into the figures would show in both the failed count and the bytes.
        for (int i = 0; i < 600; ++i)
            history << entry(QString("video %1").arg(i), i < 100 ? "Failed" : "Completed",
                             i < 100 ? "1 TB" : "1 KB", QString("2025-03-01 %1").arg(i));
        const HistoryFigures figures = summarize_history(history);
        // Of the 600 entries the last 500 count, numbers 100 to 599, at 1 KB each.
        QCOMPARE(figures.total, 500);
        QCOMPARE(figures.completed, 500);
        QCOMPARE(figures.failed, 0);
        QCOMPARE(figures.bytes, qint64(500 * 1024));
        const QList<ActivityRow> rows = recent_activity(history);
        // The rows come newest first, and the place in the list decides what is newest, not the
        // date text: compared as text, "2025-03-01 99" would come after "2025-03-01 599".
        QCOMPARE(rows.size(), 10);
        QCOMPARE(rows.first().video, QString("video 599"));
        QCOMPARE(rows.last().video, QString("video 590"));
    }

    void huge_sizes_saturate()
    {
        HistoryList history;
        // One size of 8000000 TB is still below the 8388608 TB limit, so each parses exactly; it
        // is the sum that passes the limit at the second entry and has to stay at the maximum.
        for (int i = 0; i < 3; ++i)
            history << entry("x", "Completed", "8000000 TB");
        QCOMPARE(summarize_history(history).bytes, std::numeric_limits<qint64>::max());
        QCOMPARE(storage_texts(summarize_history({entry("x", "Completed", "1234.5 GB")})).value,
                 QString("1234.5 GB"));
    }

    void activity_rows()
    {
        HistoryEntry bare{{"status", "Completed"}};
        const QList<ActivityRow> rows =
                recent_activity({entry("old", "Failed", "3 MB", "2025-01-01 10:00"), bare});
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows.at(0), (ActivityRow{"Unknown", "Unknown Video", "Completed", "Unknown"}));
        QCOMPARE(rows.at(1), (ActivityRow{"2025-01-01 10:00", "old", "Failed", "3 MB"}));
    }

    void status_colours()
    {
        // Blanks around the word and its case are ignored here, unlike in the completed count of
        // summarize_history.
        for (const bool dark : {true, false}) {
            const QString green = dark ? "#4ade80" : "#15803d";
            QCOMPARE(activity_status_colour("Completed", dark), green);
            QCOMPARE(activity_status_colour(" completed ", dark), green);
            QCOMPARE(activity_status_colour("FAILED", dark), QString(dark ? "#f87171" : "#b91c1c"));
            for (const char *waiting : {"Queued", "pending", "Waiting"})
                QCOMPARE(activity_status_colour(waiting, dark),
                         QString(dark ? "#fbbf24" : "#b45309"));
            // The whole word must match: a status that merely begins with "Failed" gets an empty
            // string, as does an unlisted one.
            QCOMPARE(activity_status_colour("Failed (error 403)", dark), QString());
            QCOMPARE(activity_status_colour("Cancelled", dark), QString());
        }
    }

    void speeds()
    {
        // Speeds go in as bytes per second; the first list is the cards', the second the workers'.
        const double mb = 1048576;
        CardTexts none = speed_texts({}, {});
        QCOMPARE(none.value, QString("0 MB/s"));
        QCOMPARE(none.details, QString("Current: 0 MB/s\nActive: 0"));
        // Two cards at 2 MB/s and 1 MB/s, one idle: the workers are not asked.
        CardTexts cards = speed_texts({2 * mb, 0, 1 * mb}, {9 * mb});
        // The figure is the mean of the speeds above zero: (2 + 1) / 2 = 1.5. Counting the idle
        // card would give 1.0, and using the worker's 9 MB/s would stand out.
        QCOMPARE(cards.value, QString("1.5 MB/s"));
        QCOMPARE(cards.details, QString("Current: 1.5 MB/s\nActive: 2"));
        // No card shows a speed yet: the workers' records are taken.
        CardTexts workers = speed_texts({0, 0}, {0.5 * mb, 0, -1});
        // Zero and negative records are left out of both the mean and the active count, so only
        // 0.5 MB/s remains.
        QCOMPARE(workers.value, QString("0.5 MB/s"));
        QCOMPARE(workers.details, QString("Current: 0.5 MB/s\nActive: 1"));
    }

    void value_font()
    {
        // The size follows the length of the text: 3 and 4 characters get a larger font than the
        // base, 6 and 8 keep it, and 9 get a smaller one. The last two checks both fit a tenth off
        // the base, rounded: 25.2 to 25, and 18.
        QCOMPARE(value_font_px(28, "75%"), 32);
        QCOMPARE(value_font_px(28, "0 GB"), 32);
        QCOMPARE(value_font_px(28, "2.0 GB"), 28);
        QCOMPARE(value_font_px(28, "123.4 MB"), 28);
        QCOMPARE(value_font_px(28, "1234.5 GB"), 25);
        QCOMPARE(value_font_px(20, "1234.5 GB"), 18);
    }

    void layout_sizes()
    {
        // The narrow window at the usual font size is the base of every formula.
        const StatisticsLayout base = statistics_layout(0, 11);
        // Widths below 1280 and font sizes below 11 are raised to those limits, so neither can
        // shrink the page under its base sizes.
        QCOMPARE(base, statistics_layout(1280, 11));
        QCOMPARE(base, statistics_layout(900, 8));
        QCOMPARE(base.page_title_font, 28);
        QCOMPARE(base.donut_size, 120);
        QCOMPARE(base.donut_border, 8);
        QCOMPARE(base.value_font, 28);
        QCOMPARE(base.card_height, 255);
        QCOMPARE(base.row_height, 40);
        QCOMPARE(base.icon_box, 34);
        QCOMPARE(base.header_padding_h, 10);

        // Widest window, largest font: every gain at its full value.
        const StatisticsLayout large = statistics_layout(4000, 40);
        // The upper limits are a width of 1920 and a font size of 22; anything beyond adds
        // nothing.
        QCOMPARE(large, statistics_layout(1920, 22));
        QCOMPARE(large.page_title_font, 34);
        QCOMPARE(large.card_title_font, 24);
        QCOMPARE(large.donut_size, 175);
        QCOMPARE(large.donut_border, 12);
        QCOMPARE(large.value_font, 40);
        QCOMPARE(large.detail_height, 76);
        QCOMPARE(large.card_height, 340);
        QCOMPARE(large.table_min_height, 290);
        QCOMPARE(large.row_height, 58);
        QCOMPARE(large.cell_padding_v, 18);
        QCOMPARE(large.cell_padding_h, 16);

        // Halfway in width.
        const StatisticsLayout half = statistics_layout(1600, 11);
        // 1600 lies midway between 1280 and 1920, and font size 11 adds nothing. The donut has
        // gained 15 of the 30 that the full width gives; the other 25 on the way to 175 come from
        // the font.
        QCOMPARE(half.donut_size, 135);
        QCOMPARE(half.donut_border, 9);
        // A quarter of the width gain: halves go to the even neighbour (8.5, 16.5, 50.5).
        const StatisticsLayout quarter = statistics_layout(1440, 11);
        // 1440 is 160 of the 640 steps. Rounding halves up would give 9, 17 and 51 here.
        QCOMPARE(quarter.donut_border, 8);
        QCOMPARE(quarter.card_title_font, 16);
        QCOMPARE(quarter.detail_height, 50);
    }

    void theme_colours()
    {
        // Samples from each theme, compared as exact text, so the lower-case hex spelling matters
        // too.
        const StatisticsColours dark = statistics_colours(true);
        const StatisticsColours light = statistics_colours(false);
        QCOMPARE(dark.title, QString("#ffffff"));
        QCOMPARE(light.title, QString("#2c5aa0"));
        QCOMPARE(dark.table_background, QString("#23272f"));
        QCOMPARE(light.header, QString("#f1f5f9"));
        QCOMPARE(light.selection, QString("#dbeafe"));
    }
};

TOLBRIN_TEST_MAIN(TestStatistics)

#include "tst_statistics.moc"
