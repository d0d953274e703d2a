#pragma once

// Sizes of the Import / Export page, worked out without widgets. They follow the window's width
// (1280..1920 px) and the configured font size (11..22) linearly; each is rounded half to even.
namespace import_export_view {

struct Sizes
{
    int margin_sides{24}, margin_top{18}, margin_bottom{16};
    int page_spacing{16}, card_gap{18};
    int card_height{280};
    int card_margin_sides{18}, card_margin_vertical{16}, card_spacing{12};
    int accent_height{5};
    int icon_badge{50}, icon_font{28};
    int eyebrow_font{11};
    int card_title_font{19}, description_font{13}, feature_font{12};
    int button_font{14}, button_width{230}, button_height{48};
    int subtitle_font{14};
    int safety_height{120}, safety_margin_sides{18}, safety_margin_vertical{14}, safety_spacing{16};
    int safety_icon_badge{48};
    int safety_title_font{17}, safety_text_font{12};
    int badge_width{132}, badge_height{66}, badge_font{13};
};

// window_width: the last known width (1280 before the first resize); font_size: the configured
// size (any whole number; clamped to 10..22).
Sizes sizes(int window_width, int font_size);

} // namespace import_export_view
