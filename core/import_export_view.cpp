/*
 * Adds one share for window width and one for font size to a base, and rounds only the sum, so
 * half a pixel from each can make a whole one. The result depends on the two arguments alone.
 */
#include "core/import_export_view.h"

#include "core/window_layout.h"

#include <algorithm>

namespace import_export_view {

Sizes sizes(int window_width, int font_size)
{
    // 0 at 1280 px, 0.5 at 1600, 1 from 1920 on; outside that range the width changes nothing.
    const double g = std::clamp((window_width - 1280) / 640.0, 0.0, 1.0);
    const int clamped = std::clamp(font_size, 10, 22);
    // A size of 10 gives -1/11, clamped to 0, so 10 and 11 yield the same sizes.
    const double f = std::clamp((clamped - 11) / 11.0, 0.0, 1.0);
    const auto size = [g, f](double base, double a, double b) {
        // At 1600 px and font size 11, button_width is 230 + 32.5 = 262.5, rounded to the even
        // 262.
        return round_half_even(base + a * g + b * f);
    };
    Sizes s;
    s.margin_sides = size(24, 8, 0);
    s.margin_top = size(18, 6, 0);
    s.margin_bottom = size(16, 4, 0);
    s.page_spacing = size(16, 8, 0);
    s.card_gap = size(18, 8, 0);
    s.card_height = size(280, 50, 50);
    s.card_margin_sides = size(18, 6, 4);
    s.card_margin_vertical = size(16, 4, 4);
    s.card_spacing = size(12, 4, 2);
    s.accent_height = size(5, 2, 0);
    s.icon_badge = size(50, 14, 10);
    s.icon_font = size(28, 6, 7);
    s.eyebrow_font = size(11, 1, 4);
    s.card_title_font = size(19, 2, 6);
    s.description_font = size(13, 2, 5);
    s.feature_font = size(12, 2, 5);
    s.button_font = size(14, 2, 6);
    s.button_width = size(230, 65, 70);
    s.button_height = size(48, 8, 12);
    s.subtitle_font = size(14, 2, 5);
    s.safety_height = size(120, 24, 30);
    s.safety_margin_sides = size(18, 6, 0);
    s.safety_margin_vertical = size(14, 4, 3);
    s.safety_spacing = size(16, 6, 0);
    s.safety_icon_badge = size(48, 12, 8);
    s.safety_title_font = size(17, 2, 6);
    s.safety_text_font = size(12, 2, 5);
    s.badge_width = size(132, 28, 24);
    s.badge_height = size(66, 12, 16);
    s.badge_font = size(13, 2, 5);
    return s;
}

} // namespace import_export_view
