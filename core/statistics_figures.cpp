/*
 * Turns history entries and live speeds into the totals, texts, rows, sizes and colours that a
 * statistics page draws. summarize_history() reads each size through _parse_file_size() and adds
 * it up; downloads_texts() and storage_texts() then word the result, while speed_texts() and
 * recent_activity() work straight from their lists. Figures stay plain numbers until the last
 * step, where the shown functions put them in the locale's form, so no arithmetic meets localised
 * text. Results depend on the arguments, the language and the theme palette; no totals are kept
 * between calls.
 */
#include "core/statistics_figures.h"

#include "core/logging.h"
#include "core/shown_values.h"
#include "core/theme_manager.h"

#include <QCoreApplication>
#include <QJsonValue>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace statistics {

namespace {

constexpr qint64 kMaxBytes = std::numeric_limits<qint64>::max();
// 2^63: the first double that no longer fits into qint64.
constexpr double kBytesLimit = 9223372036854775808.0;

// printf's rounding (exact ties to even), so that 62.5 reads "62" and 0.25 reads "0.2".
QString fixed(double value, int decimals)
{
    // The largest double has 309 digits before the point, so the buffer holds any finite value
    // with the few decimals used here.
    char text[400];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return shown::c_number(QString::fromLatin1(text));
}

QString field(const HistoryEntry &entry, QLatin1StringView key, const QString &fallback)
{
    // Only an absent or null field takes the fallback; an empty string is returned as it is, and a
    // number becomes its text.
    const QJsonValue value = entry.value(key);
    if (value.isUndefined() || value.isNull())
        return fallback;
    return value.isString() ? value.toString() : value.toVariant().toString();
}

// A card's detail lines, each a source text such as "Completed: %1" with its value.
QString details(std::initializer_list<std::pair<const char *, QString>> lines)
{
    // The texts are looked up at run time, so callers mark each literal with QT_TRANSLATE_NOOP in
    // this same context; otherwise the translation tools would not collect it.
    QStringList out;
    for (const auto &[text, value] : lines)
        out << QCoreApplication::translate("StatisticsFigures", text).arg(value);
    return out.join(u'\n');
}

int rounded(double value)
{
    // Halves go to the even neighbour (the default rounding mode).
    return int(std::nearbyint(value));
}

} // namespace

qint64 _parse_file_size(const QString &size_str)
{
    // These placeholders would fail the pattern below and give 0 anyway; leaving here spares them
    // the match.
    if (size_str.isEmpty() || size_str == u"Unknown" || size_str == u"-- MB" ||
        size_str == u"Unknown size")
        return 0;
    // Only the start is anchored, so text after the unit is ignored. A leading minus does not
    // match, which keeps every result at 0 or above; summarize_history() relies on that.
    static const QRegularExpression pattern(QStringLiteral("^([0-9.]+)\\s*(B|KB|MB|GB|TB)"));
    const QString text = size_str.trimmed().toUpper();
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return 0;
    const QString number = match.captured(1);
    // The pattern admits any mix of digits and points, so "1.2.3 MB" gets this far and is turned
    // away here with a warning.
    if (number.count(u'.') > 1 || number == u".") {
        qCWarning(lcStatistics).noquote()
                << QStringLiteral("Error parsing file size '") + size_str +
                           QStringLiteral("': not a decimal number: ") + number;
        return 0;
    }
    const QString unit = match.captured(2);
    double multiplier = 1.0;
    if (unit == u"KB")
        multiplier = 1024.0;
    else if (unit == u"MB")
        multiplier = 1048576.0;
    else if (unit == u"GB")
        multiplier = 1073741824.0;
    else if (unit == u"TB")
        multiplier = 1099511627776.0;
    bool ok = false;
    const double value = number.toDouble(&ok);
    // A well-formed number that does not fit into a double is simply huge.
    if (!ok || !std::isfinite(value))
        return kMaxBytes;
    const double bytes = value * multiplier;
    // The limit is checked before the cast because converting a double outside the range of qint64
    // is undefined. "9000000 TB" is about 9.9e18 bytes and gives the maximum; "1.5 KB" passes and
    // gives 1536.
    if (bytes >= kBytesLimit)
        return kMaxBytes;
    return qint64(bytes);
}

HistoryFigures summarize_history(const HistoryList &entries)
{
    HistoryFigures figures;
    // The newest entries are at the end of the list: with 620 entries counting starts at index
    // 120, and with 500 or fewer at 0.
    const qsizetype first = std::max<qsizetype>(0, entries.size() - kCountedEntries);
    for (qsizetype i = first; i < entries.size(); ++i) {
        const HistoryEntry &entry = entries.at(i);
        ++figures.total;
        // Any other status adds to the total alone, so completed and failed together can be less
        // than total.
        const QJsonValue status = entry.value(QLatin1StringView("status"));
        if (status == QJsonValue(QStringLiteral("Completed")))
            ++figures.completed;
        else if (status == QJsonValue(QStringLiteral("Failed")))
            ++figures.failed;
        const qint64 bytes =
                _parse_file_size(field(entry, QLatin1StringView("size"), QStringLiteral("0 B")));
        // The room left is compared before adding, since a signed sum past the maximum would be
        // undefined. Once the maximum is reached, the total stays there.
        figures.bytes = bytes > kMaxBytes - figures.bytes ? kMaxBytes : figures.bytes + bytes;
    }
    return figures;
}

QList<ActivityRow> recent_activity(const HistoryList &entries)
{
    QList<ActivityRow> rows;
    //: Stands for a missing time, status or size in the recent activity table.
    const QString unknown = QCoreApplication::translate("StatisticsFigures", "Unknown");
    const QString unknownVideo = QCoreApplication::translate("StatisticsFigures", "Unknown Video");
    // Walks back from the end to put the newest first. The index is signed, so an empty list
    // starts at -1 and gives no rows.
    for (qsizetype i = entries.size() - 1; i >= 0 && rows.size() < kActivityRows; --i) {
        const HistoryEntry &entry = entries.at(i);
        // The fallback words can pass through date_text() and size_text() because both return text
        // they do not recognise unchanged.
        rows.append(ActivityRow{
                shown::date_text(field(entry, QLatin1StringView("date"), unknown)),
                field(entry, QLatin1StringView("title"), unknownVideo),
                field(entry, QLatin1StringView("status"), unknown),
                shown::size_text(field(entry, QLatin1StringView("size"), unknown)),
        });
    }
    return rows;
}

CardTexts downloads_texts(const HistoryFigures &figures)
{
    // The check on total prevents a division by zero, and 100.0 makes the division a
    // floating-point one: 2 of 3 gives 66.67, shown as "67%".
    const QString value = figures.total > 0 ? fixed(100.0 * figures.completed / figures.total, 0) +
                                                      QStringLiteral("%")
                                            : QStringLiteral("0%");
    return {value, details({{QT_TRANSLATE_NOOP("StatisticsFigures", "Completed: %1"),
                             shown::number(figures.completed)},
                            {QT_TRANSLATE_NOOP("StatisticsFigures", "Failed: %1"),
                             shown::number(figures.failed)},
                            {QT_TRANSLATE_NOOP("StatisticsFigures", "Total: %1"),
                             shown::number(figures.total)}})};
}

CardTexts storage_texts(const HistoryFigures &figures)
{
    // 1610612736 bytes are 1.5 GB, shown as "1.5 GB" in the centre and "1.50 GB" in the details.
    // The plain "0 GB" is for exactly no bytes; 10 MB reads "0.0 GB" above "0.01 GB".
    const double gigabytes = double(figures.bytes) / 1073741824.0;
    const QString value = figures.bytes > 0 ? fixed(gigabytes, 1) + QStringLiteral(" GB")
                                            : QStringLiteral("0 GB");
    return {value, details({{QT_TRANSLATE_NOOP("StatisticsFigures", "Downloaded: %1"),
                             fixed(gigabytes, 2) + QStringLiteral(" GB")},
                            {QT_TRANSLATE_NOOP("StatisticsFigures", "Files: %1"),
                             shown::number(figures.total)}})};
}

CardTexts speed_texts(const QList<double> &card_speeds, const QList<double> &worker_speeds)
{
    QList<double> speeds;
    for (double s : card_speeds) {
        if (s > 0)
            speeds.append(s);
    }
    // The two lists are never mixed, so a download present in both is not counted twice.
    if (speeds.isEmpty()) {
        for (double s : worker_speeds) {
            if (s > 0)
                speeds.append(s);
        }
    }
    if (speeds.isEmpty())
        return {QStringLiteral("0 MB/s"),
                details({{QT_TRANSLATE_NOOP("StatisticsFigures", "Current: %1"),
                          QStringLiteral("0 MB/s")},
                         {QT_TRANSLATE_NOOP("StatisticsFigures", "Active: %1"),
                          QStringLiteral("0")}})};
    double sum = 0;
    for (double s : speeds)
        sum += s;
    // A mean, not a sum: speeds of 1048576 and 3145728 give "2.0 MB/s" with 2 active. The empty
    // case has returned above, so the divisor is at least 1.
    const double megabytes = sum / double(speeds.size()) / 1048576.0;
    // A speed: per second, in the ring as in the details.
    return {fixed(megabytes, 1) + QStringLiteral(" MB/s"),
            details({{QT_TRANSLATE_NOOP("StatisticsFigures", "Current: %1"),
                      fixed(megabytes, 1) + QStringLiteral(" MB/s")},
                     {QT_TRANSLATE_NOOP("StatisticsFigures", "Active: %1"),
                      shown::number(speeds.size())}})};
}

QString activity_status_colour(const QString &status, bool dark)
{
    const QString word = status.trimmed().toLower();
    if (word == u"completed")
        return status_colour::completed(dark);
    if (word == u"failed")
        return status_colour::failed(dark);
    if (word == u"queued" || word == u"pending" || word == u"waiting")
        return status_colour::queued(dark);
    return {};
}

int value_font_px(int value_font_size, const QString &text)
{
    // With a base of 28, "62%" gets 32, "1.5 GB" gets 28 and "12.5 MB/s" gets 25. The floor of 18
    // takes effect only for a base below 21.
    if (text.size() <= 4)
        return value_font_size + 4;
    if (text.size() <= 8)
        return value_font_size;
    return std::max(18, value_font_size - 3);
}

StatisticsLayout statistics_layout(int window_width, int font_size)
{
    // An unknown width counts as 1280, where the width adds nothing to any size.
    const double width = window_width > 0 ? window_width : 1280;
    const double f = std::clamp(font_size, 10, 22);
    // Two growth factors from 0 to 1: wg rises between widths 1280 and 1920, fg between font sizes
    // 11 and 22. Width 1600 with font 16 gives 0.5 and about 0.45, so donut_size is 120 + 15 +
    // 11.4, rounded to 146.
    const double wg = std::clamp((width - 1280.0) / 640.0, 0.0, 1.0);
    const double fg = std::clamp((f - 11.0) / 11.0, 0.0, 1.0);
    StatisticsLayout l;
    // Follows the font size itself rather than fg: font 16 at width 1600 gives 27 and is raised to
    // 28, while font 22 at 1920 gives 34.
    l.page_title_font = rounded(std::max(28.0, f + 10 + 2 * wg));
    // From here on each scaled size is its smallest value plus the most that width and font may
    // add, so this one runs from 18 to 26.
    l.activity_title_font = rounded(18 + 2 * wg + 6 * fg);
    l.card_title_font = rounded(16 + 2 * wg + 6 * fg);
    l.detail_font = rounded(11 + 2 * wg + 6 * fg);
    l.table_font = rounded(14 + 2 * wg + 6 * fg);
    l.header_font = rounded(15 + 2 * wg + 6 * fg);
    l.icon_box = rounded(34 + 8 * wg + 8 * fg);
    l.icon_glyph = rounded(22 + 4 * wg + 6 * fg);
    l.donut_size = rounded(120 + 30 * wg + 25 * fg);
    l.donut_border = rounded(8 + 2 * wg + 2 * fg);
    l.value_font = rounded(28 + 4 * wg + 8 * fg);
    l.detail_height = rounded(48 + 10 * wg + 18 * fg);
    l.card_height = rounded(255 + 30 * wg + 55 * fg);
    l.table_min_height = rounded(230 + 40 * wg + 20 * fg);
    l.header_height = rounded(44 + 6 * wg + 8 * fg);
    l.row_height = rounded(40 + 8 * wg + 10 * fg);
    l.cell_padding_v = rounded(10 + 3 * wg + 5 * fg);
    l.cell_padding_h = rounded(8 + 4 * wg + 4 * fg);
    l.header_padding_v = rounded(12 + 3 * wg + 4 * fg);
    l.header_padding_h = 10;
    return l;
}

StatisticsColours statistics_colours(bool dark)
{
    // The values fill the fields of StatisticsColours by position. All are strings, so a swapped
    // pair would still compile; keep both lists in the order of the struct.
    if (dark)
        return {QStringLiteral("#ffffff"), QStringLiteral("#f8fafc"), QStringLiteral("#d1d5db"),
                QStringLiteral("#23272f"), QStringLiteral("#2b313b"), QStringLiteral("#2f3542"),
                QStringLiteral("#475569"), QStringLiteral("#334155")};
    return {QStringLiteral("#2c5aa0"), QStringLiteral("#102a43"), QStringLiteral("#475569"),
            QStringLiteral("#ffffff"), QStringLiteral("#f8fbff"), QStringLiteral("#f1f5f9"),
            QStringLiteral("#cbd5e1"), QStringLiteral("#dbeafe")};
}

} // namespace statistics
