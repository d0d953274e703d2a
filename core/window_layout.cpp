/*
 * Computes sizes, spacings and colours for the main window, its sidebar, the status bar and the
 * About window, and holds the table of sidebar pages. The font-driven functions clamp the font
 * size first and grow from 11 points, so smaller fonts get the same sizes as 11. Results feed one
 * another: client_room yields the room that caps minimum_window_size and initial_window_size, and
 * sidebar_responsive_values yields the heights sidebar_gap_for subtracts. Apart from the page
 * table, built once, no state is kept.
 */
#include "core/window_layout.h"

#include "core/theme_manager.h"

#include <algorithm>
#include <cmath>

namespace {

// One row of sizes for a range of window widths. Margins are in QMargins order: left, top, right,
// bottom.
struct ModeRow
{
    const char *mode;
    QMargins margins;
    int card_spacing;
    int tab_spacing;
    int input_height;
    QSize tools;
    QSize engine;
    QSize footer;
};

// Button heights are the base heights; the font extra is added to them.
const ModeRow kModes[] = {
        {"compact", {14, 12, 14, 12}, 10, 10, 38, {290, 50}, {260, 45}, {220, 50}},
        {"normal", {16, 14, 16, 14}, 12, 12, 40, {310, 52}, {270, 46}, {230, 52}},
        {"large", {20, 18, 20, 18}, 14, 14, 42, {330, 54}, {280, 48}, {240, 54}},
        {"wide", {24, 22, 24, 22}, 16, 16, 44, {350, 56}, {300, 50}, {250, 56}},
};

// The bounds differ in kind: 1320 is still compact and 1321 is normal, but 1500 is already large
// and 1700 already wide.
const ModeRow &modeFor(int width)
{
    if (width <= 1320)
        return kModes[0];
    if (width < 1500)
        return kModes[1];
    if (width < 1700)
        return kModes[2];
    return kModes[3];
}

} // namespace

int round_half_even(double value)
{
    // nearbyint follows the current floating-point rounding mode; halves go to even because that
    // is the default mode, so changing the mode would change the layout.
    return int(std::nearbyint(value));
}

ResponsiveProfile responsive_profile(int width, int font_size)
{
    const int f = clamp_font_size(font_size);
    // Two pixels for each point above 11. Font 13 in a 1400 px window gives 4, so the normal row's
    // tools button becomes 310 x 56 and its input 44 high.
    const int extra = std::max(0, f - 11) * 2;
    const ModeRow &row = modeFor(width);
    ResponsiveProfile profile;
    profile.mode = QLatin1String(row.mode);
    profile.card_margins = row.margins;
    profile.card_spacing = row.card_spacing;
    profile.tab_spacing = row.tab_spacing;
    // The input field stops growing at 8 extra pixels, reached at font 15, while the buttons below
    // take the full extra.
    profile.input_height = row.input_height + std::min(extra, 8);
    profile.tools_button_size = QSize(row.tools.width(), row.tools.height() + extra);
    profile.engine_button_size = QSize(row.engine.width(), row.engine.height() + extra);
    profile.settings_footer_button_size = QSize(row.footer.width(), row.footer.height() + extra);
    profile.font_size = f;
    return profile;
}

QSize minimum_window_size(int font_size, std::optional<QSize> room)
{
    const int x = std::max(0, clamp_font_size(font_size) - 11);
    // Font 22 gives x = 11 and so 1280 + 374 = 1654 by 760 + 209 = 969, just under both caps.
    int width = 1280 + std::min(380, 34 * x);
    int height = 760 + std::min(210, 19 * x);
    if (room && room->isValid()) {
        // The 80 px reserve never pushes the width below 1280, but the room itself can. With 1654
        // wanted, a room of 1366 gives 1286, a room of 1300 gives 1280 and a room of 1024 gives
        // 1024. Height works the same way with 760.
        width = std::min({width, std::max(1280, room->width() - 80), room->width()});
        height = std::min({height, std::max(760, room->height() - 80), room->height()});
    }
    return {width, height};
}

QSize client_room(const QSize &available, const QMargins &frame)
{
    // At least 1 px each way keeps the result a valid QSize; a negative one would fail isValid()
    // in the functions above and below, and their cap would be skipped.
    return {std::max(1, available.width() - frame.left() - frame.right()),
            std::max(1, available.height() - frame.top() - frame.bottom())};
}

QSize initial_window_size(const QSize &wanted, const QSize &minimum, std::optional<QSize> room)
{
    // The room is applied after the minimum, so it wins when the two conflict.
    QSize size = wanted.expandedTo(minimum);
    if (room && room->isValid())
        size = size.boundedTo(*room);
    return size;
}

int sidebar_width_for(int window_width)
{
    // The lower limit holds up to a width of 818 and the upper one from 1273 on, so a window of
    // 1280 or wider has a 280 px sidebar.
    return std::clamp(int(std::floor(0.22 * window_width)), 180, 280);
}

int sidebar_gap_for(int sidebar_height, const SidebarValues &values)
{
    // Six page buttons, the settings button, the logo box and the 1 px line above the settings;
    // eleven gaps and half a gap between the line and the settings button.
    const int fixed =
            values.logo_height + 6 * values.nav_button_height + values.settings_button_height + 1;
    // With the default values the fixed part is 130 + 330 + 54 + 1 = 515. A height of 700 leaves
    // 185 / 11.5, a gap of 16; from 584 down the gap is 6, and below that the content no longer
    // fits.
    const int gap = int(std::floor((sidebar_height - fixed) / 11.5));
    return std::clamp(gap, 6, 20);
}

SidebarValues sidebar_responsive_values(int font_size)
{
    // The divisions by x below are whole-number ones, so those sizes move in steps: font 14 gives
    // x = 3, which leaves the navigation font at 14 and raises the icon to 33. The two paddings
    // shrink as the font grows.
    const int x = std::max(0, clamp_font_size(font_size) - 11);
    SidebarValues v;
    v.nav_font_size = std::clamp(14 + x / 4, 14, 17);
    v.icon_size = std::clamp(32 + x / 2, 32, 38);
    v.nav_button_height = std::clamp(55 + x, 55, 68);
    v.settings_button_height = std::clamp(54 + x, 54, 68);
    v.logo_height = std::clamp(130 + 2 * x, 130, 150);
    v.logo_pixmap_width = std::clamp(220 + 2 * x, 220, 245);
    v.logo_pixmap_height = std::clamp(120 + x, 120, 138);
    v.fallback_logo_font = std::clamp(36 + x, 36, 44);
    v.active_padding_left = std::max(20, 24 - x / 4);
    v.inactive_padding_left = std::max(22, 28 - x / 3);
    return v;
}

const QList<NavigationPage> &navigation_pages()
{
    // English source texts, marked for the translation tools; the sidebar shows them translated.
    const auto text = [](const char *source) { return QString::fromUtf8(source); };
    // Built on the first call and never changed, so references and pointers to its entries stay
    // valid. The literals double as translation lookup keys: editing one detaches it from its
    // existing translations.
    static const QList<NavigationPage> pages{
            {QStringLiteral("add_url"), text(QT_TRANSLATE_NOOP("AppNavigation", "ADD URL")),
             QStringLiteral("assets/icons/add_url_48.png"),
             text(QT_TRANSLATE_NOOP("AppNavigation", "Add new videos to download")),
             text(QT_TRANSLATE_NOOP("AppNavigation", "Add Video URL"))},
            {QStringLiteral("queue"), text(QT_TRANSLATE_NOOP("AppNavigation", "QUEUE")),
             QStringLiteral("assets/icons/Queue_48.png"),
             text(QT_TRANSLATE_NOOP("AppNavigation", "Manage your download queue")),
             text(QT_TRANSLATE_NOOP("AppNavigation", "Download Queue"))},
            {QStringLiteral("converter"), text(QT_TRANSLATE_NOOP("AppNavigation", "CONVERTER")),
             QStringLiteral("assets/icons/converter_48.png"),
             text(QT_TRANSLATE_NOOP("AppNavigation", "Convert video files to MP3")),
             text(QT_TRANSLATE_NOOP("AppNavigation", "File Converter"))},
            {QStringLiteral("statistics"), text(QT_TRANSLATE_NOOP("AppNavigation", "STATISTICS")),
             QStringLiteral("assets/icons/statistics_48.png"),
             text(QT_TRANSLATE_NOOP("AppNavigation", "View download statistics and progress")),
             text(QT_TRANSLATE_NOOP("AppNavigation", "Statistics & Analytics"))},
            {QStringLiteral("history"),
             text(QT_TRANSLATE_NOOP("AppNavigation", "DOWNLOAD HISTORY")),
             QStringLiteral("assets/icons/download_history_48.png"),
             text(QT_TRANSLATE_NOOP("AppNavigation", "View completed downloads")),
             text(QT_TRANSLATE_NOOP("AppNavigation", "Download History"))},
            {QStringLiteral("import_export"),
             text(QT_TRANSLATE_NOOP("AppNavigation", "IMPORT/EXPORT")),
             QStringLiteral("assets/icons/import_export_48.png"),
             text(QT_TRANSLATE_NOOP("AppNavigation", "Import URLs from file or export queue")),
             text(QT_TRANSLATE_NOOP("AppNavigation", "Import/Export"))},
            {QStringLiteral("settings"),
             text(QT_TRANSLATE_NOOP("AppNavigation", "⚙️  SETTINGS")), QString(), QString(),
             text(QT_TRANSLATE_NOOP("AppNavigation", "Settings & Preferences"))},
    };
    return pages;
}

// Keys match exactly, including case. The pointer refers to the shared table, so the caller must
// not delete it.
const NavigationPage *navigation_page(const QString &key)
{
    for (const NavigationPage &page : navigation_pages()) {
        if (page.key == key)
            return &page;
    }
    return nullptr;
}

namespace status_message {

QString normalized_kind(const QString &kind)
{
    // The comparison is case-sensitive: "Error" becomes "info", and so gets the shorter duration
    // and no log entry.
    if (kind == u"success" || kind == u"warning" || kind == u"error")
        return kind;
    return QStringLiteral("info");
}

int duration_ms(const QString &kind, std::optional<int> duration)
{
    // A given duration is used unchanged, even 0, whatever the kind.
    if (duration)
        return *duration;
    return normalized_kind(kind) == u"info" ? 5000 : 8000;
}

int clear_delay_ms(const QString &kind, std::optional<int> duration)
{
    return duration_ms(kind, duration) + 500;
}

bool is_logged(const QString &kind)
{
    return normalized_kind(kind) != u"info";
}

QString kind_colour(const QString &kind, const QString &theme_name)
{
    // The theme matters to the meaning: #ef4444 is the error colour on dark but the warning colour
    // on light.
    const bool dark = is_dark_theme_name(theme_name);
    const QString k = normalized_kind(kind);
    if (k == u"success")
        return dark ? QStringLiteral("#22c55e") : QStringLiteral("#16a34a");
    if (k == u"warning")
        return dark ? QStringLiteral("#f87171") : QStringLiteral("#ef4444");
    if (k == u"error")
        return dark ? QStringLiteral("#ef4444") : QStringLiteral("#dc2626");
    return dark ? QStringLiteral("#f8cf38") : QStringLiteral("#2c5aa0");
}

QString separator_colour(const QString &theme_name)
{
    return is_dark_theme_name(theme_name) ? QStringLiteral("#9ca3af") : QStringLiteral("#94a3b8");
}

} // namespace status_message

AboutMetrics about_metrics(int font_size, std::optional<QSize> available_screen)
{
    const int f0 = clamp_font_size(font_size);
    // Position between font 11 (0.0) and font 22 (1.0), by which each size below is interpolated.
    // Font 16 gives 5/11, so the width is 963.6, rounded to 964.
    const double f = std::clamp((f0 - 11) / 11.0, 0.0, 1.0);
    AboutMetrics m;
    int width = round_half_even(900 + 140 * f);
    int height = round_half_even(720 + 120 * f);
    if (available_screen && available_screen->isValid()) {
        // Keeps 100 px of the screen free, but does not shrink below 760 x 620 for it. At font 11
        // a 1366 x 768 screen leaves the width at 900 and cuts the height from 720 to 668.
        width = std::min(width, std::max(760, available_screen->width() - 100));
        height = std::min(height, std::max(620, available_screen->height() - 100));
    }
    m.size = QSize(width, height);
    // Taken from the already capped size, so the minimum never exceeds the size the window opens
    // with: a height cut to 620 also lowers the minimum from 650 to 620.
    m.minimum = QSize(std::min(820, width), std::min(650, height));
    m.hero_title = round_half_even(25 + 4 * f);
    m.hero_subtitle = round_half_even(14 + 3 * f);
    m.card_title = round_half_even(18 + 3 * f);
    m.body = round_half_even(13 + 3 * f);
    m.small = round_half_even(12 + 2 * f);
    m.button = round_half_even(14 + 3 * f);
    m.badge = round_half_even(50 + 6 * f);
    m.badge_icon = round_half_even(24 + 3 * f);
    m.close_button = QSize(round_half_even(170 + 30 * f), round_half_even(42 + 8 * f));
    return m;
}
