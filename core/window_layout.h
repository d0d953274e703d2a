#pragma once

#include <QList>
#include <QMargins>
#include <QSize>
#include <QString>

#include <optional>

// Rounds to the nearest whole pixel, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
int round_half_even(double value);

// Sizes of the main window that follow its width and the configured font size.
struct ResponsiveProfile
{
    QString mode; // "compact", "normal", "large", "wide"
    QMargins card_margins;
    int card_spacing{0};
    int tab_spacing{0};
    int input_height{0};
    QSize tools_button_size;
    QSize engine_button_size;
    QSize settings_footer_button_size;
    int font_size{11}; // clamped to 10..22
};

// width: the window's width; font_size: the configured font size (any whole number).
ResponsiveProfile responsive_profile(int width, int font_size);

// The minimum window size for a font size. room: the client area's room on the screen (see
// client_room) when known; the minimum is capped to stay a little below it and never exceeds it,
// so that the whole window, title bar included, fits a small screen.
QSize minimum_window_size(int font_size, std::optional<QSize> room = std::nullopt);

// The room for a window's client area on a screen: the screen's available area (without panels)
// less the window-manager frame around the client area (title bar and borders).
QSize client_room(const QSize &available, const QMargins &frame);

// The frame assumed while the window manager has not yet told a window its real frame: a title
// bar and thin borders.
inline constexpr QMargins kAssumedWindowFrame{4, 32, 4, 4};

// The size a window opens with: the wanted size, at least the minimum, within the room.
QSize initial_window_size(const QSize &wanted, const QSize &minimum, std::optional<QSize> room);

// The sidebar's width for a window width: 22 % of it within 180..280.
int sidebar_width_for(int window_width);

// Sidebar sizes for a font size.
struct SidebarValues
{
    int nav_font_size{14};
    int icon_size{32};
    int nav_button_height{55};
    int settings_button_height{54};
    int logo_height{130};
    int logo_pixmap_width{220};
    int logo_pixmap_height{120};
    int fallback_logo_font{36};
    int active_padding_left{24};
    int inactive_padding_left{28};
};

SidebarValues sidebar_responsive_values(int font_size);

// The sidebar's vertical gaps (around the logo, after each button, above the settings) for its
// height: 20 px where everything fits, shrunk evenly down to 6 px on a short window.
int sidebar_gap_for(int sidebar_height, const SidebarValues &values);

// One entry of the sidebar, in sidebar order. The texts are English source texts (context
// "AppNavigation"); the sidebar shows their translations.
struct NavigationPage
{
    QString key;
    QString button_text;
    QString icon_file; // relative to the application folder; empty for none
    QString tool_tip;
    QString title_part;
};

const QList<NavigationPage> &navigation_pages();
// The entry of a page key, or nullptr.
const NavigationPage *navigation_page(const QString &key);

// Status-bar message rules.
namespace status_message {
// The English source text; the status bar shows its translation.
inline constexpr char resting_text[] = QT_TRANSLATE_NOOP("AppStatusBar", "🚀 Ready to download");
// Unknown kinds become "info".
QString normalized_kind(const QString &kind);
// The given duration, or 8000 ms for success/warning/error and 5000 ms for info.
int duration_ms(const QString &kind, std::optional<int> duration);
// The clear timer fires this long after the message (duration + 500 ms).
int clear_delay_ms(const QString &kind, std::optional<int> duration);
// Success, warning and error messages are also written to the log.
bool is_logged(const QString &kind);
// "dark_theme" -> dark colours; anything else light.
QString kind_colour(const QString &kind, const QString &theme_name);
QString separator_colour(const QString &theme_name);
} // namespace status_message

// The About window's size and font sizes for a font size.
struct AboutMetrics
{
    QSize size;
    QSize minimum;
    int hero_title{25};
    int hero_subtitle{14};
    int card_title{18};
    int body{13};
    int small{12};
    int button{14};
    int badge{50};
    int badge_icon{24};
    QSize close_button;
};

AboutMetrics about_metrics(int font_size, std::optional<QSize> available_screen = std::nullopt);
