#pragma once

#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// The two themes, their palettes and the font table shared by every page. Only "dark_theme" is
// drawn dark; any other name, "auto" included, is drawn light.
class ThemeManager final
{
public:
    static const QStringList VALID_THEMES; // "light_theme", "dark_theme"

    explicit ThemeManager(const QString &default_theme = QStringLiteral("light_theme"));

    // The name when it is a known theme, else "light_theme" (with a warning).
    QString validate_theme(const QString &name) const;
    QString set_theme(const QString &name);
    QString get_theme() const { return current_theme; }
    bool is_dark_theme() const;

private:
    QString current_theme;
};

bool is_dark_theme_name(const QString &theme_name);

// The colours of one theme by the role they play; every page, card and dialog takes its colours
// from here (theme_roles() lists them by name). Colours that are the same in both themes are
// below the palette.
struct ThemePalette
{
    bool dark{false};

    // The window.
    QString page_background;
    QString card_background;
    QString card_border;
    QString text;
    QString secondary_text; // dialogs and the import page: descriptions, details
    QString title;          // page and section titles
    QString focus_ring;     // the keyboard focus mark on buttons, inputs and check boxes
    QString input_background;
    QString input_border;
    QString input_focus;
    QString input_placeholder; // the hint shown in an empty field
    QString popup_background;
    QString popup_selection;
    QString button_stops[3];
    QString button_hover_stops[3];
    QString button_border;
    QString hover_border;
    QString pressed_stops[2];
    QString disabled_start;
    QString disabled_end_and_border;
    QString disabled_text;
    QString sidebar_stops[4]; // at 0, (0.4 | 0.35), 0.7, 1
    double sidebar_second_stop{0.4};
    QString nav_active_stops[2]; // the sidebar button of the page shown, left to right
    QString nav_active_hover;
    QString status_background;
    QString status_border;
    QString table_background;
    QString table_alternate;
    QString table_header;
    QString table_lines;
    QString table_selection;
    QString tooltip_background;
    QString tooltip_border;
    QString tooltip_text;
    QString group_title;
    QString tab;
    QString tab_hover;
    QString tab_selected_text;
    QString scroll_handle;
    QString scroll_handle_hover;

    // Outcomes: completed, failed and waiting downloads in tables and lists.
    QString success;
    QString error;
    QString warning;

    // Check boxes and spin boxes.
    QString check_accent; // a ticked box's fill and border; the spin boxes' step buttons
    QString check_hover;
    QString check_box_background;
    QString spin_background;
    QString spin_border;
    QString spin_step_hover;

    // Texts of the pages, each on the page or its cards.
    QString strong_title;     // the Add URL page's headline and card titles
    QString caption_text;     // the Add URL page's subtitle and preview details
    QString field_label;      // the Add URL page's field labels
    QString hint_text;        // the converter's file details and field labels
    QString description_text; // the settings page's descriptions
    QString link;

    // Surfaces of the pages.
    QString picture_background; // the frame of a preview picture
    QString picture_border;
    QString list_row; // a row of the converter's file list
    QString progress_track;
    QString empty_list_text; // the converter's empty file list
    QString empty_list_background;
    QString empty_list_border;
    QString empty_queue_text; // the queue's message while it is empty
    QString empty_queue_background;
    QString empty_queue_border;
    QString badge_background; // the About window's version badge
    QString badge_border;
    QString inactive_button_background; // a dialog's button while it cannot be used
    QString inactive_button_text;
    QString inactive_button_border;
};

const ThemePalette &theme_palette(bool dark);

// A role's name and its colour in one theme, for the tables that list every role.
struct ThemeRole
{
    QString name;
    QString colour;
};
// Every role of a theme's palette by its name; each array element is a role of its own
// ("button_stops[1]").
QList<ThemeRole> theme_roles(bool dark);

// Accent colours, the same in both themes, and their 14 % tints: card accent bars, badges,
// banners.
namespace accent {
inline const QString blue = QStringLiteral("#2563eb");
inline const QString green = QStringLiteral("#22c55e");
inline const QString purple = QStringLiteral("#8b5cf6");
inline const QString amber = QStringLiteral("#f59e0b");
inline const QString red = QStringLiteral("#ef4444");
} // namespace accent

// Colours that are the same in both themes.
namespace fixed_colour {
// Text and marks drawn on a coloured ground: buttons, the sidebar, badges.
inline const QString on_colour = QStringLiteral("#ffffff");
// The sidebar's logo box and the glyph it shows when the logo picture is missing.
inline const QString logo_background = QStringLiteral("#ffffff");
inline const QString logo_glyph = QStringLiteral("#1d4ed8");
// Thin rules between the columns of a card.
inline const QString divider = QStringLiteral("rgba(148, 163, 184, 0.38)");
// The statistics cards' rings: downloads, storage, speed.
inline const QString chart_downloads = QStringLiteral("#2c5aa0");
inline const QString chart_storage = QStringLiteral("#27ae60");
inline const QString chart_speed = QStringLiteral("#f39c12");
// The application's base look beneath the window's own style sheet (the tool tips, scroll bars,
// message boxes and progress bars of windows that have no sheet of their own): light whatever
// the theme.
inline const QString base_accent = QStringLiteral("#2c5aa0");
inline const QString base_text = QStringLiteral("#2c3e50");
inline const QString base_background = QStringLiteral("#ffffff");
inline const QString base_line = QStringLiteral("#dcdde1");
inline const QString base_surface = QStringLiteral("#f8f9fa");
inline const QString base_handle = QStringLiteral("#7f8c8d");
} // namespace fixed_colour

// The buttons that say what they do by their colour (the converter's): a base colour, lighter on
// hover, deeper when pressed. The same in both themes.
struct ActionColours
{
    QString base;
    QString hover;
    QString pressed;
};
namespace action_colour {
inline const ActionColours blue{QStringLiteral("#2563eb"), QStringLiteral("#3b82f6"),
                                QStringLiteral("#1d4ed8")};
inline const ActionColours green{QStringLiteral("#16a34a"), QStringLiteral("#22c55e"),
                                 QStringLiteral("#15803d")};
inline const ActionColours red{QStringLiteral("#dc2626"), QStringLiteral("#ef4444"),
                               QStringLiteral("#b91c1c")};
inline const ActionColours violet{QStringLiteral("#7c3aed"), QStringLiteral("#8b5cf6"),
                                  QStringLiteral("#6d28d9")};
inline const ActionColours slate{QStringLiteral("#64748b"), QStringLiteral("#94a3b8"),
                                 QStringLiteral("#475569")};
// Their focus mark, and their ground and text while disabled.
inline const QString focus = QStringLiteral("#93c5fd");
inline const QString disabled = QStringLiteral("#9ca3af");
inline const QString disabled_text = QStringLiteral("#f3f4f6");
} // namespace action_colour

// Relative luminance of a colour as WCAG 2 defines it: 0 for black, 1 for white.
double relative_luminance(const QString &colour);
// WCAG 2 contrast ratio of two colours, from 1 (the same) to 21 (black and white), either order.
double contrast_ratio(const QString &first, const QString &second);

// The placeholder colour for a text field on the given background: that of the theme whose
// placeholder reads better on it (the dark theme's on dark fields, the light theme's on light).
QString placeholder_colour_for(const QString &field_background);
// Text needs at least this ratio against its background to be read comfortably.
inline constexpr double kBodyTextContrast = 4.5;

// A text colour and the background it is read on, named by the roles they play.
struct TextColourPair
{
    QString role;
    QString text;
    QString background;
};
// The pairs of a theme's palette that carry ordinary text (window, cards, inputs, tables, tabs,
// tooltips, status bar, buttons, the pages' own texts); a button's text is taken on the middle of
// its gradient.
QList<TextColourPair> body_text_pairs(bool dark);

// "rgba(r, g, b, 0.14)" for "#rrggbb" and an opacity.
QString accent_tint(const QString &hex_colour, double opacity = 0.14);

// Colours of table cells by status text: the palette's outcome colours. The bright ones read on
// the dark theme's tables; on the light theme's white rows they would fall to 1.6-2.3:1, so that
// theme takes deeper shades of each.
namespace status_colour {
inline QString completed(bool dark)
{
    return theme_palette(dark).success;
}
inline QString failed(bool dark)
{
    return theme_palette(dark).error;
}
inline QString queued(bool dark)
{
    return theme_palette(dark).warning;
}
} // namespace status_colour

// The colour a table cell is drawn in (bold) for its text, trimmed and lower-cased: "completed" or
// "success" anywhere in it gives the completed colour, else "failed" or "error" the failed one,
// else "queued" or "pending" the queued one; any other text keeps its colour (empty result).
QString table_status_colour(const QString &cell_text, bool dark);

// The configured font size as a whole number, or 11 when missing or not a whole number.
int configured_font_size(const QJsonValue &value);
int clamp_font_size(int font_size); // 10..22

// The font table: name -> pixel size ("tiny", "normal", "info", "subtitle", "card", "tab",
// "button", "menu", "title", "page_title").
QMap<QString, int> ui_font_sizes(const QJsonValue &configured_font_size_value);

// The colour of the keyboard focus mark on buttons, inputs and check boxes (the palette's
// focus_ring): it stands out on the theme's page, its cards, its blue or grey buttons and the
// sidebar.
QString focus_ring_colour(bool dark);

// The style sheet every check box gets. tick_image: a picture of the check mark drawn in a ticked
// box (a file path); without it the ticked box is only filled.
QString checkbox_style(const QString &theme_name, int normal_font_px,
                       const QString &tick_image = {});

// The main window's style sheet for a theme and font table.
QString window_style_sheet(const QString &theme_name, const QMap<QString, int> &fonts);

// The dynamic property of the main window that names its theme ("light" or "dark") and the
// value it takes for a theme name.
inline constexpr char kWindowThemeProperty[] = "theme";
QString window_theme_property_value(const QString &theme_name);

// The sheet with every selector placed under the main window whose theme property has the
// given value: "QLabel#x, QMainWindow" becomes "QMainWindow[theme="dark"] QLabel#x,
// QMainWindow[theme="dark"]". The sheet is a list of "selectors { declarations }" rules.
QString scoped_style_sheet(const QString &sheet, const QString &theme_value);

// Both themes' window sheets in one, each under its value of the theme property. Set once on
// the window, a theme switch is a change of the property, so the widgets can be given the new
// look a part of the window at a time instead of all at once.
QString window_style_sheet_all_themes(const QMap<QString, int> &fonts);
