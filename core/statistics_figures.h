#pragma once

#include "core/history_manager.h"

#include <QList>
#include <QString>
#include <QtGlobal>

// The figures of the statistics page, without widgets: what the history and the live speeds add
// up to, the texts the three cards show, the rows of the activity table and the sizes and colours
// of the page for a window width, font size and theme.
namespace statistics {

// The newest entries that are counted, and the newest that the activity table shows.
inline constexpr int kCountedEntries = 500;
inline constexpr int kActivityRows = 10;

// Bytes of a size text such as "12.5 MB", "700KB" or "1 tb" (B, KB, MB, GB, TB, powers of 1024),
// cut to a whole number; 0 for empty, unknown or unreadable texts. Sizes beyond the range of
// qint64 saturate at its maximum.
qint64 _parse_file_size(const QString &size_str);

// What the newest kCountedEntries history entries add up to. Only the exact status texts
// "Completed" and "Failed" are counted as such; an entry without a size counts 0 bytes.
struct HistoryFigures
{
    int total{0};
    int completed{0};
    int failed{0};
    qint64 bytes{0}; // saturates at the maximum of qint64

    bool operator==(const HistoryFigures &) const = default;
};
HistoryFigures summarize_history(const HistoryList &entries);

// One row of the activity table, with "Unknown" ("Unknown Video" for the title) for a missing
// field.
struct ActivityRow
{
    QString time;
    QString video;
    QString status;
    QString size;

    bool operator==(const ActivityRow &) const = default;
};
// The newest kActivityRows entries, newest first.
QList<ActivityRow> recent_activity(const HistoryList &entries);

// A card's centre text and its detail lines ("Name: value", one a line).
struct CardTexts
{
    QString value;
    QString details;
};
CardTexts downloads_texts(const HistoryFigures &figures);
CardTexts storage_texts(const HistoryFigures &figures);
// The mean of the cards' speeds above 0 (bytes per second); the workers' speeds are taken only
// when no card has one.
CardTexts speed_texts(const QList<double> &card_speeds, const QList<double> &worker_speeds);

// The colour of a status cell by its text (trimmed, any case): green for completed, red for
// failed, amber for queued, pending and waiting; empty for any other text.
QString activity_status_colour(const QString &status, bool dark);

// The pixel size of a card's centre text: larger for short texts, smaller for long ones.
int value_font_px(int value_font_size, const QString &text);

// Pixel sizes of the page for a window width (0: not known yet) and a configured font size.
struct StatisticsLayout
{
    int page_title_font{0};
    int activity_title_font{0};
    int card_title_font{0};
    int detail_font{0};
    int table_font{0};
    int header_font{0};
    int icon_box{0};
    int icon_glyph{0};
    int donut_size{0};
    int donut_border{0};
    int value_font{0};
    int detail_height{0};
    int card_height{0};
    int table_min_height{0};
    int header_height{0};
    int row_height{0};
    int cell_padding_v{0};
    int cell_padding_h{0};
    int header_padding_v{0};
    int header_padding_h{0};

    bool operator==(const StatisticsLayout &) const = default;
};
StatisticsLayout statistics_layout(int window_width, int font_size);

struct StatisticsColours
{
    QString title;
    QString table_text;
    QString details;
    QString table_background;
    QString alternate_rows;
    QString header;
    QString lines;
    QString selection;

    bool operator==(const StatisticsColours &) const = default;
};
StatisticsColours statistics_colours(bool dark);

} // namespace statistics
