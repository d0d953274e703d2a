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

    QString current_theme;
};

bool is_dark_theme_name(const QString &theme_name);

// Colours of one theme by role.
struct ThemePalette
{
    QString page_background;
    QString card_background;
    QString card_border;
    QString text;
    QString secondary_text; // dialogs
    QString title;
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
};

const ThemePalette &theme_palette(bool dark);

// Accent colours, the same in both themes, and their 14 % tints.
namespace accent {
inline const QString blue = QStringLiteral("#2563eb");
inline const QString green = QStringLiteral("#22c55e");
inline const QString purple = QStringLiteral("#8b5cf6");
inline const QString amber = QStringLiteral("#f59e0b");
inline const QString red = QStringLiteral("#ef4444");
} // namespace accent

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
// tooltips, status bar, buttons); a button's text is taken on the middle of its gradient.
QList<TextColourPair> body_text_pairs(bool dark);

// "rgba(r, g, b, 0.14)" for "#rrggbb" and an opacity.
QString accent_tint(const QString &hex_colour, double opacity = 0.14);

// Colours of table cells by status text. The bright ones read on the dark theme's tables; on the
// light theme's white rows they fall to 1.6-2.3:1, so that theme takes deeper shades of each.
namespace status_colour {
inline QString completed(bool dark)
{
    return dark ? QStringLiteral("#4ade80") : QStringLiteral("#15803d");
}
inline QString failed(bool dark)
{
    return dark ? QStringLiteral("#f87171") : QStringLiteral("#b91c1c");
}
inline QString queued(bool dark)
{
    return dark ? QStringLiteral("#fbbf24") : QStringLiteral("#b45309");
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

// The colour of the keyboard focus mark on buttons, inputs and check boxes: it stands out on the
// theme's page, its cards, its blue or grey buttons and the sidebar.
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
