#pragma once

#include "core/utils/video_info.h"

#include <QString>

#include <optional>

// What the Add URL page shows, worked out without widgets: the preview's texts and the sizes that
// follow the window's width.
namespace add_url_view {

// Whole minutes, a colon and two-digit seconds (62:05; hours are not split off); "Unknown"
// without a duration.
QString duration_text(std::optional<qint64> seconds);
// "👤 {uploader} • ⏱️ {duration}", then " • 👁️ {views} views" when the count is known,
// the count with commas between groups of three digits.
QString details_text(const VideoInfo &info);
// 1234567 -> "1,234,567".
QString grouped_number(qint64 value);

// Sizes for a window width and the button font size.
struct Sizes
{
    bool tiny{false};  // width <= 1320
    double growth{0};  // (width - 1280) / 640 within 0..1
    int lower_gap{14}; // between the preview and the settings card
    // Quick Add, Validate URL, Cancel, Batch Download.
    int action_font{14};
    int action_padding_v{6};
    int action_padding_h{12};
    // Add to Queue, Clear, Browse, Open.
    int secondary_font{14};
    int secondary_padding_v{6};
    int secondary_padding_h{18};
    // Preview.
    int thumbnail_max_width{190};
    int preview_title_font{12};
    int preview_details_font{10};
    // Information cards.
    int info_card_height{75};
    int info_icon_box{36};
    int info_icon_font{24};
    int info_title_font{14};
    int info_subtitle_font{11};
};

Sizes sizes_for(int window_width, int button_font);
// A natural size grown with the window: natural + round(natural * share * growth).
int grown(int natural, double share, double growth);
// The thumbnail's width for the preview card's inner width and the Add to Queue button's width,
// within 190 .. the band's maximum; the height is max(107, round(width * 9 / 16)).
int thumbnail_width(int card_inner_width, int add_button_width, int band_max);
int thumbnail_height(int width);

} // namespace add_url_view
