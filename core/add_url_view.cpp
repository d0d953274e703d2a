/*
 * Turns a video's details into display text and a window width into sizes, keeping no state
 * between calls. details_text builds the preview line from duration_text and grouped_number.
 * sizes_for takes preview and card sizes from fixed width bands but scales the button sizes
 * smoothly; grown and thumbnail_width then work from a growth factor and a band maximum such as
 * Sizes holds.
 */
#include "core/add_url_view.h"

#include "core/window_layout.h"

#include <QCoreApplication>

#include <algorithm>

namespace add_url_view {

QString duration_text(std::optional<qint64> seconds)
{
    if (!seconds)
        //: A video's duration or uploader that the site does not tell.
        return QCoreApplication::translate("AddUrlView", "Unknown");
    // A negative duration counts as zero and shows as 0:00.
    const qint64 whole = std::max<qint64>(0, *seconds);
    return QStringLiteral("%1:%2").arg(whole / 60).arg(whole % 60, 2, 10, QLatin1Char('0'));
}

QString grouped_number(qint64 value)
{
    QString digits = QString::number(value < 0 ? -value : value);
    // Works from the right, so a comma put in never shifts the places still to come: for 1234567,
    // i is 4 (1234,567), then 1 (1,234,567), then -2 ends the loop. Stopping at 0 keeps 123456
    // from getting a leading comma.
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, u',');
    return value < 0 ? u'-' + digits : digits;
}

QString details_text(const VideoInfo &info)
{
    const QString uploader = info.uploader && !info.uploader->isEmpty()
                                     ? *info.uploader
                                     : QCoreApplication::translate("AddUrlView", "Unknown");
    // One pass over each text: the uploader's name may hold "%2" itself.
    if (info.view_count)
        //: %1 is the uploader, %2 the duration, %3 the number of views with its digits grouped.
        return QCoreApplication::translate("AddUrlView",
                                           "👤 %1 • ⏱️ %2 • 👁️ %3 views")
                .arg(uploader, duration_text(info.duration), grouped_number(*info.view_count));
    //: %1 is the uploader, %2 the duration.
    return QCoreApplication::translate("AddUrlView", "👤 %1 • ⏱️ %2")
            .arg(uploader, duration_text(info.duration));
}

Sizes sizes_for(int window_width, int button_font)
{
    Sizes s;
    // A width of 1600 gives 320 / 640 = 0.5. Growth starts below the end of the tiny range: at
    // 1320 it is already 0.0625.
    const double g = std::clamp((window_width - 1280) / 640.0, 0.0, 1.0);
    s.growth = g;
    s.tiny = window_width <= 1320;
    s.lower_gap = s.tiny ? 10 : 14;
    const int b = button_font;
    const int capped = std::min(b, 18);
    // The cap at 18 holds at growth 0 and fades out with growth: for b = 20 the font goes from 18
    // to 18 + (20 - 18 + 2) = 22, which is b + 2, as for smaller fonts.
    s.action_font = capped + round_half_even((b - capped + 2) * g);
    s.action_padding_v = round_half_even(6 + 2 * g);
    s.action_padding_h = round_half_even(12 + 8 * g);
    s.secondary_font = b + round_half_even(2 * g);
    s.secondary_padding_v = round_half_even(6 + 2 * g);
    s.secondary_padding_h = round_half_even((b <= 16 ? 18 : 12) + 6 * g);

    struct Band
    {
        int thumb, title, details, card, iconBox, iconFont, cardTitle, cardSubtitle;
    };
    Band band;
    // The tests run from narrow to wide and each upper bound but the first is exclusive: 1320 is
    // still tiny, 1500 already belongs to the third band.
    if (s.tiny)
        band = {190, 12, 10, 75, 36, 24, 14, 11};
    else if (window_width < 1500)
        band = {340, 16, 13, 68, 38, 24, 15, 11};
    else if (window_width < 1700)
        band = {450, 17, 13, 78, 45, 27, 16, 12};
    else
        band = {680, 18, 14, 90, 48, 30, 17, 13};
    s.thumbnail_max_width = band.thumb;
    s.preview_title_font = band.title;
    s.preview_details_font = band.details;
    s.info_card_height = band.card;
    s.info_icon_box = band.iconBox;
    s.info_icon_font = band.iconFont;
    s.info_title_font = band.cardTitle;
    s.info_subtitle_font = band.cardSubtitle;
    return s;
}

int grown(int natural, double share, double growth)
{
    return natural + round_half_even(natural * share * growth);
}

int thumbnail_width(int card_inner_width, int add_button_width, int band_max)
{
    const int room = card_inner_width - 36 - 12 - add_button_width;
    // The inner max keeps the upper bound from falling below 190, since std::clamp is undefined
    // when its bounds cross. With a room of 402 and a band maximum of 340 the result is 340.
    return std::clamp(room, 190, std::max(190, band_max));
}

int thumbnail_height(int width)
{
    // The floor matches the smallest width: 190 * 9 / 16 = 106.875, rounded to 107.
    return std::max(107, round_half_even(width * 9 / 16.0));
}

} // namespace add_url_view
