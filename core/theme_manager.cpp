/*
 * Holds the colours of a light and a dark theme and builds Qt style sheets from them. makeDark()
 * and makeLight() fill one palette each, theme_palette() hands them out, and the sheets, the role
 * list and the contrast pairs read from there. window_style_sheet() writes the rules of one theme,
 * scoped_style_sheet() ties them to a property of the main window, and
 * window_style_sheet_all_themes() joins both results. ThemeManager only keeps a validated theme
 * name; the free functions take the theme as an argument and do not consult it.
 */
#include "core/theme_manager.h"

#include "core/logging.h"
#include "core/utils/config_store.h"

#include <QColor>

#include <algorithm>
#include <cmath>

// The names validate_theme() accepts. A name added here would still get the light colours, because
// is_dark_theme_name() compares with "dark_theme" alone.
const QStringList ThemeManager::VALID_THEMES{QStringLiteral("light_theme"),
                                             QStringLiteral("dark_theme")};

// validate_theme() may run before the object is complete, since it reads only the static list and
// no member.
ThemeManager::ThemeManager(const QString &default_theme)
    : current_theme(validate_theme(default_theme))
{
}

QString ThemeManager::validate_theme(const QString &name) const
{
    // The match is exact, case included: "Dark_Theme" is logged and becomes light_theme.
    if (VALID_THEMES.contains(name))
        return name;
    qCWarning(lcThemeManager).noquote() << QStringLiteral("Invalid theme requested: ") + name +
                                                   QStringLiteral(". Falling back to light_theme.");
    return QStringLiteral("light_theme");
}

QString ThemeManager::set_theme(const QString &name)
{
    // The result is the theme now in force, which differs from the requested name when that was
    // invalid; a caller that stores or shows the theme should use the returned one.
    current_theme = validate_theme(name);
    return current_theme;
}

bool ThemeManager::is_dark_theme() const
{
    return is_dark_theme_name(current_theme);
}

bool is_dark_theme_name(const QString &theme_name)
{
    // Every other name, an unknown or empty one included, counts as light, and nothing is logged.
    return theme_name == u"dark_theme";
}

namespace {

// Fills the palette field by field. makeLight() sets the same colours in the same order, so a new
// field needs a line in both, and one in theme_roles() to be listed there.
ThemePalette makeDark()
{
    ThemePalette p;
    // makeLight() does not assign this field and leaves it as ThemePalette starts it.
    p.dark = true;
    p.page_background = QStringLiteral("#2d2d2d");
    p.card_background = QStringLiteral("#404040");
    p.card_border = QStringLiteral("#555555");
    p.text = QStringLiteral("#ffffff");
    p.secondary_text = QStringLiteral("#d1d5db");
    p.title = QStringLiteral("#ffffff");
    p.input_background = QStringLiteral("#4a5568");
    p.input_border = QStringLiteral("#718096");
    p.input_focus = QStringLiteral("#81c784");
    p.input_placeholder = QStringLiteral("#cbd5e1");
    p.popup_background = QStringLiteral("#2f3542");
    p.popup_selection = QStringLiteral("#334155");
    // The three stops of the diagonal button gradient, placed at 0, 0.45 and 1 by
    // window_style_sheet(). The middle one is also the flat colour of message box buttons and the
    // background body_text_pairs() uses for button text.
    p.button_stops[0] = QStringLiteral("#3b4658");
    p.button_stops[1] = QStringLiteral("#222b38");
    p.button_stops[2] = QStringLiteral("#121821");
    p.button_hover_stops[0] = QStringLiteral("#5b6678");
    p.button_hover_stops[1] = QStringLiteral("#354052");
    p.button_hover_stops[2] = QStringLiteral("#1f2937");
    p.button_border = QStringLiteral("#4b5563");
    p.hover_border = QStringLiteral("#7dd3fc");
    p.pressed_stops[0] = QStringLiteral("#111827");
    p.pressed_stops[1] = QStringLiteral("#020617");
    p.disabled_start = QStringLiteral("#22c55e");
    // Serves twice, as the end of the disabled gradient and as the border of disabled buttons, so
    // a change shows in both places.
    p.disabled_end_and_border = QStringLiteral("#334155");
    p.disabled_text = QStringLiteral("#f8f8f9");
    p.sidebar_stops[0] = QStringLiteral("#2c3e50");
    p.sidebar_stops[1] = QStringLiteral("#34495e");
    p.sidebar_stops[2] = QStringLiteral("#1a252f");
    p.sidebar_stops[3] = QStringLiteral("#0f1419");
    // The position of the second sidebar colour, not a colour. It has to stay between 0 and 0.7,
    // the places of its neighbours in the gradient, to keep the stops in order.
    p.sidebar_second_stop = 0.4;
    p.status_background = QStringLiteral("#353535");
    p.status_border = QStringLiteral("#555555");
    p.table_background = QStringLiteral("#23272f");
    p.table_alternate = QStringLiteral("#2b313b");
    p.table_header = QStringLiteral("#2f3542");
    p.table_lines = QStringLiteral("#475569");
    p.table_selection = QStringLiteral("#334155");
    p.tooltip_background = QStringLiteral("#1f2937");
    p.tooltip_border = QStringLiteral("#22c55e");
    p.tooltip_text = QStringLiteral("#ffffff");
    p.group_title = QStringLiteral("#ffffff");
    p.tab = QStringLiteral("#353535");
    p.tab_hover = QStringLiteral("#4a4a4a");
    p.tab_selected_text = QStringLiteral("#22c55e");
    p.scroll_handle = QStringLiteral("#718096");
    p.scroll_handle_hover = QStringLiteral("#a0aec0");
    // Style sheets read rgba() text, but QColor's string constructor does not. Such a value
    // therefore cannot go through relative_luminance() or accent_tint(), which need "#rrggbb" or a
    // colour name.
    p.nav_active_stops[0] = QStringLiteral("rgba(90, 110, 130, 0.95)");
    p.nav_active_stops[1] = QStringLiteral("rgba(65, 82, 100, 0.92)");
    p.nav_active_hover = QStringLiteral("rgba(110, 130, 150, 0.95)");
    // Marks keyboard focus on cards, buttons, inputs and check boxes alike, so it has to stand out
    // against several backgrounds.
    p.focus_ring = QStringLiteral("#facc15");
    p.success = QStringLiteral("#4ade80");
    p.error = QStringLiteral("#f87171");
    p.warning = QStringLiteral("#fbbf24");
    // Both the border of the empty box and the fill of the ticked one in checkbox_style().
    p.check_accent = QStringLiteral("#22c55e");
    p.check_hover = QStringLiteral("#4ade80");
    p.check_box_background = QStringLiteral("#2d2d2d");
    p.spin_background = QStringLiteral("#353535");
    p.spin_border = QStringLiteral("#555555");
    p.spin_step_hover = QStringLiteral("#16a34a");
    p.strong_title = QStringLiteral("#ffffff");
    p.caption_text = QStringLiteral("#e2e8f0");
    p.field_label = QStringLiteral("#f1f5f9");
    p.hint_text = QStringLiteral("#cbd5e1");
    p.description_text = QStringLiteral("#d1d5db");
    p.link = QStringLiteral("#93c5fd");
    p.picture_background = QStringLiteral("#2f3542");
    p.picture_border = QStringLiteral("#475569");
    p.list_row = QStringLiteral("#353535");
    p.progress_track = QStringLiteral("#2d2d2d");
    p.empty_list_text = QStringLiteral("#a0aec0");
    p.empty_list_background = QStringLiteral("#353535");
    p.empty_list_border = QStringLiteral("#555555");
    p.empty_queue_text = QStringLiteral("#f8fafc");
    p.empty_queue_background = QStringLiteral("#353535");
    p.empty_queue_border = QStringLiteral("#64748b");
    // Partly transparent, so the colour seen depends on what lies beneath; the same limits for
    // QColor apply as for the navigation colours.
    p.badge_background = QStringLiteral("rgba(37, 99, 235, 0.22)");
    p.badge_border = QStringLiteral("#60a5fa");
    p.inactive_button_background = QStringLiteral("#4b5563");
    p.inactive_button_text = QStringLiteral("#cbd5e1");
    p.inactive_button_border = QStringLiteral("#64748b");
    return p;
}

// The light counterpart of makeDark(), with the same set of colour fields.
ThemePalette makeLight()
{
    ThemePalette p;
    p.page_background = QStringLiteral("#f5f6fa");
    p.card_background = QStringLiteral("#ffffff");
    p.card_border = QStringLiteral("#e8e9ea");
    p.text = QStringLiteral("#2c3e50");
    p.secondary_text = QStringLiteral("#5b6575");
    p.title = QStringLiteral("#2c5aa0");
    p.input_background = QStringLiteral("#ffffff");
    p.input_border = QStringLiteral("#2c5aa0");
    p.input_focus = QStringLiteral("#1e3a6f");
    p.input_placeholder = QStringLiteral("#64748b");
    p.popup_background = QStringLiteral("#ffffff");
    p.popup_selection = QStringLiteral("#dbeafe");
    // Button text is white in this theme too, so these stops have to stay dark enough for it
    // although the rest of the palette is light.
    p.button_stops[0] = QStringLiteral("#2563eb");
    p.button_stops[1] = QStringLiteral("#1d4ed8");
    p.button_stops[2] = QStringLiteral("#0f2f7a");
    p.button_hover_stops[0] = QStringLiteral("#3b82f6");
    p.button_hover_stops[1] = QStringLiteral("#2563eb");
    p.button_hover_stops[2] = QStringLiteral("#1e40af");
    p.button_border = QStringLiteral("#1e40af");
    p.hover_border = QStringLiteral("#60a5fa");
    p.pressed_stops[0] = QStringLiteral("#111827");
    p.pressed_stops[1] = QStringLiteral("#020617");
    p.disabled_start = QStringLiteral("#380a38");
    p.disabled_end_and_border = QStringLiteral("#bfdbfe");
    p.disabled_text = QStringLiteral("#f4f5f5");
    p.sidebar_stops[0] = QStringLiteral("#1e40af");
    p.sidebar_stops[1] = QStringLiteral("#1d4ed8");
    p.sidebar_stops[2] = QStringLiteral("#1e3a8a");
    p.sidebar_stops[3] = QStringLiteral("#102a63");
    // Slightly higher up than the 0.4 of the dark theme; the same bounds of 0 and 0.7 apply.
    p.sidebar_second_stop = 0.35;
    p.status_background = QStringLiteral("#ffffff");
    p.status_border = QStringLiteral("#e8e9ea");
    p.table_background = QStringLiteral("#ffffff");
    p.table_alternate = QStringLiteral("#f8fbff");
    p.table_header = QStringLiteral("#f8fafc");
    p.table_lines = QStringLiteral("#cbd5e1");
    p.table_selection = QStringLiteral("#dbeafe");
    p.tooltip_background = QStringLiteral("#2c5aa0");
    p.tooltip_border = QStringLiteral("#1e40af");
    p.tooltip_text = QStringLiteral("#ffffff");
    p.group_title = QStringLiteral("#1e3a6f");
    p.tab = QStringLiteral("#f5f6fa");
    p.tab_hover = QStringLiteral("#f8f9fa");
    p.tab_selected_text = QStringLiteral("#1e3a6f");
    p.scroll_handle = QStringLiteral("#bdc3c7");
    p.scroll_handle_hover = QStringLiteral("#95a5a6");
    p.nav_active_stops[0] = QStringLiteral("rgba(59, 130, 246, 0.95)");
    p.nav_active_stops[1] = QStringLiteral("rgba(37, 99, 235, 0.92)");
    p.nav_active_hover = QStringLiteral("rgba(96, 165, 250, 1.0)");
    p.focus_ring = QStringLiteral("#f59e0b");
    p.success = QStringLiteral("#15803d");
    p.error = QStringLiteral("#b91c1c");
    p.warning = QStringLiteral("#b45309");
    p.check_accent = QStringLiteral("#2c5aa0");
    p.check_hover = QStringLiteral("#1e3a6f");
    p.check_box_background = QStringLiteral("#ffffff");
    p.spin_background = QStringLiteral("#ffffff");
    p.spin_border = QStringLiteral("#2c5aa0");
    p.spin_step_hover = QStringLiteral("#1e3a6f");
    p.strong_title = QStringLiteral("#1e3a8a");
    p.caption_text = QStringLiteral("#475569");
    p.field_label = QStringLiteral("#475569");
    p.hint_text = QStringLiteral("#5b6575");
    p.description_text = QStringLiteral("#2c3e50");
    p.link = QStringLiteral("#2563eb");
    p.picture_background = QStringLiteral("#f5f6fa");
    p.picture_border = QStringLiteral("#e8e9ea");
    p.list_row = QStringLiteral("#f8fafc");
    p.progress_track = QStringLiteral("#e5e7eb");
    p.empty_list_text = QStringLiteral("#7f8c8d");
    // Lets the surface beneath show through. It has no luminance of its own: relative_luminance()
    // ignores alpha and would treat it as black, so a contrast figure for it would be meaningless.
    p.empty_list_background = QStringLiteral("transparent");
    p.empty_list_border = QStringLiteral("#e8e9ea");
    p.empty_queue_text = QStringLiteral("#475569");
    p.empty_queue_background = QStringLiteral("#ffffff");
    p.empty_queue_border = QStringLiteral("#cbd5e1");
    p.badge_background = QStringLiteral("rgba(37, 99, 235, 0.12)");
    p.badge_border = QStringLiteral("#2563eb");
    p.inactive_button_background = QStringLiteral("#cbd5e1");
    p.inactive_button_text = QStringLiteral("#64748b");
    p.inactive_button_border = QStringLiteral("#94a3b8");
    return p;
}

// Gives "13px" for 13. The unit is part of the text, so the sheet templates must not add it again.
QString px(int value)
{
    return QString::number(value) + QStringLiteral("px");
}

} // namespace

const ThemePalette &theme_palette(bool dark)
{
    // Both palettes are built on the first call, whichever theme is asked for, and live until the
    // program ends. Callers may therefore keep the reference, and placeholder_colour_for() can
    // hold fields of both at once. The language makes this first initialisation safe when several
    // threads arrive together.
    static const ThemePalette darkPalette = makeDark();
    static const ThemePalette lightPalette = makeLight();
    return dark ? darkPalette : lightPalette;
}

// Lists the palette's colours with their field names, in a fixed order. The list is written by
// hand: a field left out here causes no compile error, it is simply absent from the result. The
// dark flag and sidebar_second_stop are not in it, as they are not colours.
QList<ThemeRole> theme_roles(bool dark)
{
    const ThemePalette &p = theme_palette(dark);
    QList<ThemeRole> roles;
    const auto add = [&roles](const char *name, const QString &colour) {
        roles.append({QLatin1String(name), colour});
    };
    // Names each stop by its index from 0, such as "button_stops[0]" to "button_stops[2]". The
    // pointer carries no length, so count must not exceed the size of the array; a larger one
    // would read past its end.
    const auto addStops = [&roles](const char *name, const QString *stops, int count) {
        for (int i = 0; i < count; ++i)
            roles.append({QStringLiteral("%1[%2]").arg(QLatin1String(name)).arg(i), stops[i]});
    };
    add("page_background", p.page_background);
    add("card_background", p.card_background);
    add("card_border", p.card_border);
    add("text", p.text);
    add("secondary_text", p.secondary_text);
    add("title", p.title);
    add("focus_ring", p.focus_ring);
    add("input_background", p.input_background);
    add("input_border", p.input_border);
    add("input_focus", p.input_focus);
    add("input_placeholder", p.input_placeholder);
    add("popup_background", p.popup_background);
    add("popup_selection", p.popup_selection);
    addStops("button_stops", p.button_stops, 3);
    addStops("button_hover_stops", p.button_hover_stops, 3);
    add("button_border", p.button_border);
    add("hover_border", p.hover_border);
    addStops("pressed_stops", p.pressed_stops, 2);
    add("disabled_start", p.disabled_start);
    add("disabled_end_and_border", p.disabled_end_and_border);
    add("disabled_text", p.disabled_text);
    // Only the four colours; the position of the second one is not listed.
    addStops("sidebar_stops", p.sidebar_stops, 4);
    addStops("nav_active_stops", p.nav_active_stops, 2);
    add("nav_active_hover", p.nav_active_hover);
    add("status_background", p.status_background);
    add("status_border", p.status_border);
    add("table_background", p.table_background);
    add("table_alternate", p.table_alternate);
    add("table_header", p.table_header);
    add("table_lines", p.table_lines);
    add("table_selection", p.table_selection);
    add("tooltip_background", p.tooltip_background);
    add("tooltip_border", p.tooltip_border);
    add("tooltip_text", p.tooltip_text);
    add("group_title", p.group_title);
    add("tab", p.tab);
    add("tab_hover", p.tab_hover);
    add("tab_selected_text", p.tab_selected_text);
    add("scroll_handle", p.scroll_handle);
    add("scroll_handle_hover", p.scroll_handle_hover);
    add("success", p.success);
    add("error", p.error);
    add("warning", p.warning);
    add("check_accent", p.check_accent);
    add("check_hover", p.check_hover);
    add("check_box_background", p.check_box_background);
    add("spin_background", p.spin_background);
    add("spin_border", p.spin_border);
    add("spin_step_hover", p.spin_step_hover);
    add("strong_title", p.strong_title);
    add("caption_text", p.caption_text);
    add("field_label", p.field_label);
    add("hint_text", p.hint_text);
    add("description_text", p.description_text);
    add("link", p.link);
    add("picture_background", p.picture_background);
    add("picture_border", p.picture_border);
    add("list_row", p.list_row);
    add("progress_track", p.progress_track);
    add("empty_list_text", p.empty_list_text);
    add("empty_list_background", p.empty_list_background);
    add("empty_list_border", p.empty_list_border);
    add("empty_queue_text", p.empty_queue_text);
    add("empty_queue_background", p.empty_queue_background);
    add("empty_queue_border", p.empty_queue_border);
    add("badge_background", p.badge_background);
    add("badge_border", p.badge_border);
    add("inactive_button_background", p.inactive_button_background);
    add("inactive_button_text", p.inactive_button_text);
    add("inactive_button_border", p.inactive_button_border);
    return roles;
}

// The relative luminance as WCAG defines it, from 0 for black to 1 for white. Alpha is ignored,
// and a text that QColor cannot read gives 0, just like black, without any sign of the error.
double relative_luminance(const QString &colour)
{
    const QColor rgb(colour);
    // Undoes the sRGB transfer curve, since the weights below hold for linear light only. Very
    // dark channels use the straight part; the mid grey #808080 has channels of about 0.502, which
    // become about 0.216.
    const auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    // The weights add up to 1, so white gives exactly the top of the range; pure red gives 0.2126.
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) +
           0.0722 * linear(rgb.blueF());
}

double contrast_ratio(const QString &first, const QString &second)
{
    const double a = relative_luminance(first);
    const double b = relative_luminance(second);
    // The lighter colour goes on top, so the order of the arguments does not matter and the result
    // is at least 1. Black and white give 1.05 / 0.05 = 21, the highest ratio; the added 0.05 also
    // keeps the divisor above 0.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

// Names the combinations of text and background that the sheets produce, each with its text colour
// before its background. They are repeated here by hand, so when a rule puts text on another
// background the matching pair has to follow, or a contrast figure taken from it describes
// something no longer shown.
QList<TextColourPair> body_text_pairs(bool dark)
{
    const ThemePalette &p = theme_palette(dark);
    // The sheet writes button text as a literal #ffffff, not as a palette colour, so the pairs
    // have to do the same. Gradients are represented by one stop: the middle one normally and on
    // hover, the first when pressed.
    const QString white = QStringLiteral("#ffffff");
    return {
            {QStringLiteral("text on page"), p.text, p.page_background},
            {QStringLiteral("text on card"), p.text, p.card_background},
            {QStringLiteral("text in input"), p.text, p.input_background},
            {QStringLiteral("placeholder in input"), p.input_placeholder, p.input_background},
            {QStringLiteral("text in drop-down list"), p.text, p.popup_background},
            {QStringLiteral("text on drop-down selection"), p.text, p.popup_selection},
            {QStringLiteral("secondary text on card"), p.secondary_text, p.card_background},
            {QStringLiteral("secondary text on page"), p.secondary_text, p.page_background},
            {QStringLiteral("title on page"), p.title, p.page_background},
            {QStringLiteral("title on card"), p.title, p.card_background},
            {QStringLiteral("status bar text"), p.text, p.status_background},
            {QStringLiteral("table text"), p.text, p.table_background},
            {QStringLiteral("table text, alternate row"), p.text, p.table_alternate},
            {QStringLiteral("table text, selected row"), p.text, p.table_selection},
            {QStringLiteral("table header text"), p.text, p.table_header},
            {QStringLiteral("tooltip text"), p.tooltip_text, p.tooltip_background},
            {QStringLiteral("group box title"), p.group_title, p.card_background},
            {QStringLiteral("tab text"), p.text, p.tab},
            {QStringLiteral("tab text on hover"), p.text, p.tab_hover},
            {QStringLiteral("selected tab text"), p.tab_selected_text, p.card_background},
            {QStringLiteral("button text"), white, p.button_stops[1]},
            {QStringLiteral("button text on hover"), white, p.button_hover_stops[1]},
            {QStringLiteral("button text when pressed"), white, p.pressed_stops[0]},
            {QStringLiteral("message box button text"), white, p.button_stops[1]},
            {QStringLiteral("spin box text"), p.text, p.spin_background},
            {QStringLiteral("strong title on page"), p.strong_title, p.page_background},
            {QStringLiteral("strong title on card"), p.strong_title, p.card_background},
            {QStringLiteral("caption on page"), p.caption_text, p.page_background},
            {QStringLiteral("caption on card"), p.caption_text, p.card_background},
            {QStringLiteral("field label on card"), p.field_label, p.card_background},
            {QStringLiteral("hint on card"), p.hint_text, p.card_background},
            {QStringLiteral("hint on list row"), p.hint_text, p.list_row},
            {QStringLiteral("text on list row"), p.text, p.list_row},
            {QStringLiteral("description on card"), p.description_text, p.card_background},
            {QStringLiteral("link on card"), p.link, p.card_background},
            {QStringLiteral("empty queue message"), p.empty_queue_text, p.empty_queue_background},
            {QStringLiteral("success on table"), p.success, p.table_background},
            {QStringLiteral("error on table"), p.error, p.table_background},
            {QStringLiteral("warning on table"), p.warning, p.table_background},
    };
}

QString accent_tint(const QString &hex_colour, double opacity)
{
    const QColor colour(hex_colour);
    // "#22c55e" with 0.15 becomes "rgba(34, 197, 94, 0.15)". The number is written with a decimal
    // point whatever the locale, as style sheets need. An alpha already in the input is dropped in
    // favour of the opacity.
    return QStringLiteral("rgba(%1, %2, %3, %4)")
            .arg(colour.red())
            .arg(colour.green())
            .arg(colour.blue())
            .arg(opacity);
}

// Looks for words anywhere in the cell, so "Failed: no network" is still coloured. The order
// decides when several occur: "completed with errors" gets the completed colour, because that test
// comes first. A text without any of the words gives an empty string.
QString table_status_colour(const QString &cell_text, bool dark)
{
    const QString text = cell_text.trimmed().toLower();
    const auto has = [&text](const char *word) { return text.contains(QLatin1String(word)); };
    if (has("completed") || has("success"))
        return status_colour::completed(dark);
    if (has("failed") || has("error"))
        return status_colour::failed(dark);
    if (has("queued") || has("pending"))
        return status_colour::queued(dark);
    return {};
}

int configured_font_size(const QJsonValue &value)
{
    // 11 is the fallback handed over for a value that gives no whole number. The range is not
    // limited here; ui_font_sizes() does that with clamp_font_size().
    return config_whole_number(value, 11);
}

int clamp_font_size(int font_size)
{
    // 8 gives 10 and 30 gives 22. statistics_layout() limits its font size to the same range with
    // its own numbers, so the two have to be changed together.
    return std::clamp(font_size, 10, 22);
}

QMap<QString, int> ui_font_sizes(const QJsonValue &configured_font_size_value)
{
    // First read, then limited: everything below relies on f being within 10 and 22.
    const int f = clamp_font_size(configured_font_size(configured_font_size_value));
    // A size of 11 gives 10 for tiny, 12 for info, 13 for subtitle and card, 14 for tab, button
    // and menu, 17 for title and 21 for page_title. At 22 the largest is 32, so the upper bounds
    // begin to matter only if the range of clamp_font_size() is widened. window_style_sheet()
    // looks sizes up by these names.
    return {
            {QStringLiteral("tiny"), std::max(9, f - 1)},
            {QStringLiteral("normal"), f},
            {QStringLiteral("info"), std::min(f + 1, 24)},
            {QStringLiteral("subtitle"), std::min(f + 2, 25)},
            {QStringLiteral("card"), std::min(f + 2, 25)},
            {QStringLiteral("tab"), std::min(f + 3, 26)},
            {QStringLiteral("button"), std::min(f + 3, 26)},
            {QStringLiteral("menu"), std::min(f + 3, 26)},
            {QStringLiteral("title"), std::min(f + 6, 30)},
            {QStringLiteral("page_title"), std::min(f + 10, 34)},
    };
}

QString focus_ring_colour(bool dark)
{
    return theme_palette(dark).focus_ring;
}

QString checkbox_style(const QString &theme_name, int normal_font_px, const QString &tick_image)
{
    const bool dark = is_dark_theme_name(theme_name);
    const ThemePalette &p = theme_palette(dark);
    // The strings are inserted in one pass, so a percent sign in the path of the tick image is not
    // taken for a marker. The checked rule stands after the hover rule and wins when both apply,
    // which keeps the accent border on a ticked box under the mouse. Without an image %6 is empty
    // and a ticked box shows by its fill alone.
    return QStringLiteral("QCheckBox { color: %1; font-size: %2; font-weight: 700; spacing: 10px; "
                          "padding: 8px; background: transparent; }\n"
                          "QCheckBox::indicator { width: 20px; height: 20px; border: 2px solid "
                          "%3; border-radius: 5px; background-color: %4; }\n"
                          "QCheckBox::indicator:hover { border-color: %5; }\n"
                          "QCheckBox::indicator:checked { background-color: %3; border-color: "
                          "%3; %6}\n"
                          // The same outer size as without focus: 2 px of the padding become the
                          // focus border.
                          "QCheckBox:focus { border: 2px solid %7; border-radius: 8px; padding: "
                          "6px; }\n")
            .arg(p.text, px(normal_font_px), p.check_accent, p.check_box_background, p.check_hover,
                 tick_image.isEmpty() ? QString()
                                      : QStringLiteral("image: url(\"%1\"); ").arg(tick_image),
                 p.focus_ring);
}

// Builds the sheet of one theme block by block; each block numbers its markers from %1 afresh. The
// rules must stay free of nested braces, comments and commas inside a selector's quotes, because
// scoped_style_sheet() cuts the text at braces and commas without parsing it. Within a block,
// states that can occur together are ordered so that the later one wins.
QString window_style_sheet(const QString &theme_name, const QMap<QString, int> &fonts)
{
    const bool dark = is_dark_theme_name(theme_name);
    const ThemePalette &p = theme_palette(dark);
    // A name missing from the map gives 11 without a warning, so a misspelt one shows only as text
    // of the wrong size.
    const auto font = [&fonts](const char *name) { return fonts.value(QLatin1String(name), 11); };
    // A template for the normal and hover gradients, running from the top left to the bottom right
    // corner. The finished gradients contain no percent signs, so they can be inserted into the
    // blocks below without disturbing their markers.
    const QString diagonal = QStringLiteral(
            "qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 %1, stop:0.45 %2, stop:1 %3)");
    const QString button = diagonal.arg(p.button_stops[0], p.button_stops[1], p.button_stops[2]);
    const QString buttonHover =
            diagonal.arg(p.button_hover_stops[0], p.button_hover_stops[1], p.button_hover_stops[2]);
    // Two stops only, so the shared three-stop template does not fit; the disabled gradient has
    // the same form.
    const QString pressed =
            QStringLiteral("qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 %1, stop:1 %2)")
                    .arg(p.pressed_stops[0], p.pressed_stops[1]);
    const QString disabled =
            QStringLiteral("qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 %1, stop:1 %2)")
                    .arg(p.disabled_start, p.disabled_end_and_border);
    // Runs from top to bottom. The position is a number and needs an arg() call of its own between
    // the strings; each call fills the lowest markers still open, so the calls must stay in this
    // order.
    const QString sidebar =
            QStringLiteral("qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 %1, "
                           "stop:%2 %3, stop:0.7 %4, stop:1 %5)")
                    .arg(p.sidebar_stops[0])
                    .arg(p.sidebar_second_stop)
                    .arg(p.sidebar_stops[1], p.sidebar_stops[2], p.sidebar_stops[3]);

    QString sheet;
    // The QWidget selector also matches subclasses, so this gives every widget the page
    // background. Labels and check boxes on cards or in the sidebar need the transparent rules
    // below, or they would paint page-coloured boxes over their parent.
    sheet += QStringLiteral("QMainWindow, QWidget { background-color: %1; color: %2; }\n"
                            "QStackedWidget#content_stack { background-color: %1; border: none; "
                            "}\n")
                     .arg(p.page_background, p.text);
    // Text here is white in both themes, which relies on both sidebar gradients being dark. The
    // logo frame and the settings button name their ids, which makes their rules more specific
    // than the transparent one for all widgets in the sidebar.
    sheet += QStringLiteral("QWidget#sidebar_container { background: %1; }\n"
                            "QWidget#sidebar_container QWidget { background: transparent; color: "
                            "#ffffff; }\n"
                            "QWidget#sidebar_container QFrame#logo_container { background-color: "
                            "#ffffff; border: 1px solid rgba(255, 255, 255, 0.25); border-radius: "
                            "12px; }\n"
                            "QWidget#sidebar_container QPushButton#sidebar_settings_button { "
                            "background-color: rgba(0, 0, 0, 0.22); color: #ffffff; "
                            "border-radius: 8px; text-align: left; padding-left: 28px; font-size: "
                            "14px; font-weight: 800; }\n"
                            "QWidget#sidebar_container QPushButton#sidebar_settings_button:hover "
                            "{ background-color: rgba(255, 255, 255, 0.16); }\n")
                     .arg(sidebar);
    // The class selectors match a dynamic property named "class" on the widget, not its C++ type.
    // A widget whose property is set after the sheet was applied has to be polished again before
    // it changes its look.
    sheet +=
            QStringLiteral("QFrame[class=\"content-card\"] { background-color: %1; border: 1px "
                           "solid %2; border-radius: 16px; padding: 24px; margin: 8px; }\n"
                           "QFrame[class=\"content-card\"]:hover { border-color: %3; }\n"
                           "QFrame[class=\"content-card\"] QLabel, QFrame[class=\"content-card\"] "
                           "QCheckBox { background: transparent; }\n"
                           "QFrame#download_item_widget:focus { border: 2px solid %4; }\n")
                    .arg(p.card_background, p.card_border, p.hover_border, focus_ring_colour(dark));
    // Page titles are 2 pixels larger than the size in the map: a configured 11 gives 21 there and
    // 23px here.
    sheet += QStringLiteral("QLabel[class=\"page-title\"], QLabel#page_title { color: %1; "
                            "font-size: %2; font-weight: 900; margin-bottom: 17px; background: "
                            "transparent; }\n"
                            "QLabel#content_title { color: %3; font-size: %4; font-weight: 800; "
                            "background: transparent; }\n"
                            "QLabel#settings_label { color: %3; font-size: %5; font-weight: 900; "
                            "}\n")
                     .arg(p.title, px(font("page_title") + 2), p.text, px(font("title")),
                          px(font("normal")));
    // On focus the border grows from 1 to 2 pixels and the padding shrinks from 14 and 30 to 13
    // and 29, so the button keeps its outer size and its neighbours do not move. The pressed rule
    // follows hover and focus because a pressed button is usually in those states too. %10 is read
    // as one marker, stays open after the nine strings and is filled by the second arg().
    sheet += QStringLiteral(
                     "QPushButton[class=\"modern-primary\"], "
                     "QPushButton[class=\"modern-secondary\"] { background: %1; color: #ffffff; "
                     "border: 1px solid %2; border-radius: 10px; padding: 14px 30px; min-width: "
                     "118px; min-height: 26px; font-size: %3; font-weight: 800; }\n"
                     "QPushButton[class=\"modern-primary\"]:hover, "
                     "QPushButton[class=\"modern-secondary\"]:hover { background: %4; "
                     "border-color: %5; }\n"
                     "QPushButton[class=\"modern-primary\"]:focus, "
                     "QPushButton[class=\"modern-secondary\"]:focus { border: 2px solid %10; "
                     "padding: 13px 29px; }\n"
                     "QPushButton[class=\"modern-primary\"]:pressed, "
                     "QPushButton[class=\"modern-secondary\"]:pressed { background: %6; }\n"
                     "QPushButton[class=\"modern-primary\"]:disabled, "
                     "QPushButton[class=\"modern-secondary\"]:disabled { background: %7; color: "
                     "%8; border: 1px solid %9; border-radius: 8px; padding: 14px 34px; }\n")
                     .arg(button, p.button_border, px(font("button")), buttonHover, p.hover_border,
                          pressed, disabled, p.disabled_text, p.disabled_end_and_border)
                     .arg(focus_ring_colour(dark));
    // The border is 2 pixels wide with and without focus and only changes colour, so the text
    // inside does not shift. The list of a combo box is a separate item view and takes its own
    // colours; without them it would get the page background.
    sheet += QStringLiteral(
                     "QLineEdit[class=\"modern-input\"], QPlainTextEdit, QTextEdit, "
                     "QComboBox[class=\"modern-combo\"], QSpinBox { background-color: %1; color: "
                     "%2; border: 2px solid %3; border-radius: 12px; padding: 12px 16px; "
                     "min-height: 20px; font-size: %4; }\n"
                     "QLineEdit[class=\"modern-input\"]:focus, QPlainTextEdit:focus, "
                     "QTextEdit:focus, QComboBox[class=\"modern-combo\"]:focus, QSpinBox:focus { "
                     "border-color: %5; }\n"
                     "QComboBox[class=\"modern-combo\"]::drop-down { width: 30px; border: none; "
                     "}\n"
                     "QComboBox QAbstractItemView { background-color: %6; color: %2; "
                     "selection-background-color: %7; selection-color: %2; }\n")
                     .arg(p.input_background, p.text, p.input_border, px(font("normal")),
                          focus_ring_colour(dark), p.popup_background, p.popup_selection);
    // A height of 0 removes the arrow buttons at both ends. The minimum height keeps the handle
    // large enough to grab on long pages, where it would otherwise shrink with the visible share.
    sheet += QStringLiteral("QScrollBar:vertical { background: transparent; width: 10px; }\n"
                            "QScrollBar::handle:vertical { background: %1; border-radius: 5px; "
                            "min-height: 24px; }\n"
                            "QScrollBar::handle:vertical:hover { background: %2; }\n"
                            "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { "
                            "height: 0px; }\n")
                     .arg(p.scroll_handle, p.scroll_handle_hover);
    // Tooltips have a background and text colour of their own in each theme, so the pair has to be
    // changed together to stay readable.
    sheet += QStringLiteral("QToolTip { background-color: %1; color: %2; border: 1px solid %3; "
                            "border-radius: 8px; padding: 8px 12px; font-size: %4; font-weight: "
                            "700; }\n")
                     .arg(p.tooltip_background, p.tooltip_text, p.tooltip_border, px(font("tiny")));
    // The second rule removes the frame that some styles draw around each widget in the status
    // bar.
    sheet += QStringLiteral("QStatusBar { background-color: %1; border-top: 1px solid %2; color: "
                            "%3; font-size: %4; }\n"
                            "QStatusBar::item { border: none; }\n")
                     .arg(p.status_background, p.status_border, p.text, px(font("tiny")));
    // The grid is made invisible and each cell draws a line at its bottom instead, so rows are
    // separated but columns are not; only the header has lines between its columns. Cells and
    // header use different names for their font, though both come to the same size in
    // ui_font_sizes().
    sheet += QStringLiteral("QTableWidget, QTableView { background-color: %1; "
                            "alternate-background-color: %2; selection-background-color: %3; "
                            "selection-color: %4; gridline-color: transparent; border-radius: "
                            "14px; font-size: %5; font-weight: 600; }\n"
                            "QTableWidget::item, QTableView::item { padding: 18px; border-bottom: "
                            "1px solid %6; }\n"
                            "QHeaderView::section { background-color: %7; color: %4; padding: "
                            "16px; border: none; border-right: 1px solid %6; border-bottom: 2px "
                            "solid %6; font-size: %8; font-weight: 800; }\n")
                     .arg(p.table_background, p.table_alternate, p.table_selection, p.text,
                          px(font("card")), p.table_lines, p.table_header, px(font("subtitle")));
    // The border colour is the one of the cards, while the title has its own palette entry.
    sheet += QStringLiteral("QGroupBox { background-color: %1; border: 2px solid %2; "
                            "border-radius: 12px; font-weight: 700; }\n"
                            "QGroupBox::title { color: %3; }\n")
                     .arg(p.card_background, p.card_border, p.group_title);
    // The selected tab takes the background of the pane, so the two look like one surface; this is
    // why body_text_pairs() measures its text against the card colour. It is set apart by weight,
    // not size: at a configured 11 it has 13px against 14px for the others.
    sheet += QStringLiteral("QTabWidget::pane { background-color: %1; border: 1px solid %2; "
                            "border-radius: 8px; }\n"
                            "QTabBar::tab { background-color: %3; color: %4; border: 1px solid "
                            "%2; border-top-left-radius: 8px; border-top-right-radius: 8px; "
                            "padding: 14px 24px; margin: 4px; font-size: %5; font-weight: 700; }\n"
                            "QTabBar::tab:selected { background-color: %1; color: %6; font-size: "
                            "%7; font-weight: 900; }\n"
                            "QTabBar::tab:hover { background-color: %8; }\n")
                     .arg(p.card_background, p.card_border, p.tab, p.text, px(font("tab")),
                          p.tab_selected_text, px(font("subtitle")), p.tab_hover);
    // Covers text only. The box, its tick and the focus border come from checkbox_style(), which
    // has to be applied separately where they are wanted.
    sheet += QStringLiteral("QCheckBox { color: %1; background: transparent; font-size: %2; "
                            "font-weight: 600; }\n")
                     .arg(p.text, px(font("normal")));
    // These buttons use the middle stops as flat colours instead of the gradients. The text is a
    // literal white here too, so both stops must stay dark enough for it.
    sheet += QStringLiteral("QMessageBox { background-color: %1; color: %2; border: 1px solid "
                            "%3; border-radius: 12px; }\n"
                            "QMessageBox QPushButton { background-color: %4; color: #ffffff; "
                            "border-radius: 8px; padding: 8px 16px; min-width: 90px; "
                            "font-weight: 700; }\n"
                            "QMessageBox QPushButton:hover { background-color: %5; }\n")
                     .arg(p.card_background, p.text, p.card_border, p.button_stops[1],
                          p.button_hover_stops[1]);
    return sheet;
}

QString window_theme_property_value(const QString &theme_name)
{
    // The value the main window's theme property must hold for the scoped rules to match. It
    // differs from the theme name: "dark_theme" gives "dark", and any other name gives "light".
    return is_dark_theme_name(theme_name) ? QStringLiteral("dark") : QStringLiteral("light");
}

// Rewrites each rule so that it applies only inside a main window whose theme property has the
// given value. It walks from brace to brace, changes the selectors and copies the declarations
// unchanged, one rule a line. An empty sheet gives an empty result.
QString scoped_style_sheet(const QString &sheet, const QString &theme_value)
{
    static const QString window = QStringLiteral("QMainWindow");
    // Gives QMainWindow[name="dark"] with the property's name in place of name. Qt compares the
    // property as text, so the value set on the window must be spelt exactly the same.
    const QString scope = QStringLiteral("%1[%2=\"%3\"]")
                                  .arg(window, QLatin1String(kWindowThemeProperty), theme_value);
    QString scoped;
    qsizetype from = 0;
    for (;;) {
        // The closing brace is searched from the opening one, so each pass takes one complete
        // rule. When either is missing the loop ends, and whatever text remains is dropped.
        const qsizetype open = sheet.indexOf(u'{', from);
        const qsizetype close = open < 0 ? -1 : sheet.indexOf(u'}', open);
        if (close < 0)
            break;
        QStringList selectors;
        // Each selector in a list needs the condition of its own. With a prefix before the whole
        // list only the first would be limited, and the others would apply in both themes.
        const QStringList parts = sheet.mid(from, open - from).split(u',');
        for (const QString &part : parts) {
            // Removes the line break left over from the rule before, which would otherwise hide a
            // leading QMainWindow from the test below.
            const QString selector = part.trimmed();
            if (selector.isEmpty())
                continue;
            // The window itself takes the condition; everything else must lie inside it.
            const bool isWindow =
                    selector.startsWith(window) && (selector.size() == window.size() ||
                                                    !selector.at(window.size()).isLetterOrNumber());
            // For "QMainWindow, QWidget" the first becomes the scope alone and the second the
            // scope followed by " QWidget". What follows the class name, such as a state or an id,
            // is kept after the condition. A longer class name that merely begins with QMainWindow
            // is treated as a descendant.
            if (isWindow)
                selectors << scope + selector.mid(window.size());
            else
                selectors << scope + u' ' + selector;
        }
        // A block without any selector is left out, since a bare declaration block would not be a
        // valid rule. The copied part includes both braces.
        if (!selectors.isEmpty())
            scoped += selectors.join(QStringLiteral(", ")) + u' ' +
                      sheet.mid(open, close - open + 1) + u'\n';
        // Continues behind the closing brace, so the next selector list starts with the text
        // between the two rules.
        from = close + 1;
    }
    return scoped;
}

QString window_style_sheet_all_themes(const QMap<QString, int> &fonts)
{
    // Carries both themes in one sheet. The window's property has one value at a time, so only one
    // half matches and their order does not matter. Changing the theme then takes a new property
    // value and a fresh polish instead of another sheet; changed font sizes do need the sheet to
    // be built again.
    return scoped_style_sheet(window_style_sheet(QStringLiteral("light_theme"), fonts),
                              window_theme_property_value(QStringLiteral("light_theme"))) +
           scoped_style_sheet(window_style_sheet(QStringLiteral("dark_theme"), fonts),
                              window_theme_property_value(QStringLiteral("dark_theme")));
}

QString placeholder_colour_for(const QString &field_background)
{
    // The names refer to the themes, not the shades: the light theme's placeholder is the darker
    // grey of the two.
    const QString &light = theme_palette(false).input_placeholder;
    const QString &dark = theme_palette(true).input_placeholder;
    // Goes by the field's actual background instead of the current theme. White selects the light
    // theme's #64748b and #4a5568 the dark theme's #cbd5e1; equal ratios go to the light one. The
    // background must be a colour QColor can read, or it is judged as black.
    return contrast_ratio(dark, field_background) > contrast_ratio(light, field_background) ? dark
                                                                                            : light;
}
