/*
 * Builds the window's sidebar and moves between its pages. create_enhanced_sidebar lays out the
 * logo, the page buttons and the settings button and keeps pointers to them, which the later
 * methods resize and restyle in place. A click or a Ctrl shortcut ends in show_page, which updates
 * the buttons, switches the window's page stack and sets the title. Sizes come from one set of
 * values derived from the font size, the width comes from the window's resize handler, and the
 * vertical gaps follow the sidebar's own height through an event filter. The resizing methods
 * return early while the sidebar does not exist.
 */
#include "gui/navigation.h"

#include "core/app_info.h"
#include "core/logging.h"
#include "core/path_manager.h"
#include "core/settings.h"
#include "core/theme_manager.h"
#include "gui/main_window.h"
#include "gui/statistics.h"
#include "gui/widget_updates.h"

#include <QBoxLayout>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFrame>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QVariant>

#include <algorithm>

namespace {

// The translation of a sidebar text (see navigation_pages()).
QString shown(const QString &source)
{
    // The temporary UTF-8 array lives until the tr call returns, so the pointer stays valid for
    // the lookup. An empty source gives an empty string without a lookup.
    return source.isEmpty() ? QString() : AppNavigation::tr(source.toUtf8().constData());
}

} // namespace

// Tries the path as given first, which for a relative path means the working directory, then below
// the program's root. A directory does not count as a match. An empty result tells the caller to
// show its fallback mark instead of an icon.
QString AppNavigation::find_icon_file(const QString &relative_path)
{
    if (relative_path.isEmpty())
        return {};
    if (QFileInfo(relative_path).isFile())
        return QFileInfo(relative_path).absoluteFilePath();
    const QString besideProgram = QDir(PathManager::app_root()).filePath(relative_path);
    if (QFileInfo(besideProgram).isFile())
        return besideProgram;
    return {};
}

// A profile font size of zero or less means no usable profile, so the configured font size takes
// its place.
SidebarValues AppNavigation::_get_sidebar_responsive_values() const
{
    const int profileFont = window().get_responsive_profile().font_size;
    return sidebar_responsive_values(profileFont > 0 ? profileFont
                                                     : window().settings().font_size());
}

// Builds the whole style sheet of one button from the current theme and sizes, so calling it again
// after a theme or font change gives the new look.
QString AppNavigation::_build_sidebar_button_style(bool is_active) const
{
    const SidebarValues v = _get_sidebar_responsive_values();
    const ThemePalette &p = theme_palette(is_dark_theme_name(window().current_theme()));
    const QString &white = fixed_colour::on_colour;
    if (!is_active) {
        // The place numbers, not their positions in the text, decide what goes where: %4 stands
        // before %3 here but still receives white, the last argument. A new argument must keep the
        // number order.
        return QStringLiteral("QPushButton { background: transparent; color: rgba(255, 255, 255, "
                              "0.96); font-weight: 600; border: none; text-align: left; "
                              "padding-left: %1px; font-size: %2px; margin: 2px 0px; "
                              "border-radius: 8px; }\n"
                              "QPushButton:hover { background: rgba(255, 255, 255, 0.10); color: "
                              "%4; font-weight: 700; }\n"
                              "QPushButton:focus { border: 2px solid %3; }")
                .arg(v.inactive_padding_left)
                .arg(v.nav_font_size)
                .arg(p.focus_ring, white);
    }
    // This text goes in through the first arg call below, and the later calls scan it again, so a
    // colour stop must not contain a percent sign followed by a digit.
    const QString gradient = QStringLiteral("stop:0 %1, stop:1 %2")
                                     .arg(p.nav_active_stops[0], p.nav_active_stops[1]);
    // The active button has a 4 px bar on its left edge. The focus rule therefore draws only the
    // other three sides, which leaves the bar visible while the button has the focus.
    return QStringLiteral("QPushButton { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, %1); "
                          "color: %6; font-weight: 800; border: none; border-left: 4px solid "
                          "%6; text-align: left; padding-left: %2px; font-size: %3px; "
                          "margin: 2px 0px; border-top-left-radius: 0px; "
                          "border-bottom-left-radius: 0px; border-top-right-radius: 10px; "
                          "border-bottom-right-radius: 10px; }\n"
                          "QPushButton:hover { background: %4; color: %6; }\n"
                          "QPushButton:focus { border-top: 2px solid %5; border-right: 2px solid "
                          "%5; border-bottom: 2px solid %5; }")
            .arg(gradient)
            .arg(v.active_padding_left)
            .arg(v.nav_font_size)
            .arg(p.nav_active_hover, p.focus_ring, white);
}

// Needs the window's settings and theme module to exist already. The buttons, layouts and spacers
// are stored as they are made, because update_nav_button_states and apply_sidebar_gaps work on
// them later.
void AppNavigation::create_enhanced_sidebar(QBoxLayout *parent_layout)
{
    MainWindow &w = window();
    const SidebarValues v = _get_sidebar_responsive_values();
    const int sidebarWidth = sidebar_width_for(w.width());

    auto *container = new QWidget(&w);
    container->setObjectName(QStringLiteral("sidebar_container"));
    // Lets this plain QWidget paint a background set by a style sheet.
    container->setAttribute(Qt::WA_StyledBackground, true);
    container->setFixedWidth(sidebarWidth);
    sidebar_container = container;
    auto *column = new QVBoxLayout(container);
    column->setContentsMargins(0, 20, 0, 20);
    column->setSpacing(0);
    sidebar_column = column;

    auto *header = new QWidget(container);
    header->setObjectName(QStringLiteral("sidebar_logo_header"));
    auto *headerLayout = new QVBoxLayout(header);
    headerLayout->setContentsMargins(20, 20, 20, 20);
    sidebar_header_layout = headerLayout;
    auto *logoBox = new QFrame(header);
    logoBox->setObjectName(QStringLiteral("logo_container"));
    // The 40 px are the header's left and right margins of 20 each. A 240 px sidebar gives a 200
    // px box; a 150 px one would give 110, so the minimum of 120 applies.
    logoBox->setFixedSize(std::max(120, sidebarWidth - 40), v.logo_height);
    logoBox->setStyleSheet(QStringLiteral("QFrame#logo_container { background-color: %1; "
                                          "border-radius: 12px; border: 1px solid rgba(255, 255, "
                                          "255, 0.25); }")
                                   .arg(fixed_colour::logo_background));
    sidebar_logo_container = logoBox;
    auto *logoLayout = new QVBoxLayout(logoBox);
    logoLayout->setContentsMargins(10, 10, 10, 10);
    logoLayout->setAlignment(Qt::AlignCenter);
    auto *logo = new QLabel(logoBox);
    logo->setObjectName(QStringLiteral("sidebar_logo_label"));
    logo->setAlignment(Qt::AlignCenter);
    sidebar_logo_label = logo;
    const QString logoPath = PathManager::image_path(QStringLiteral("tolbrin.png"));
    QPixmap logoPixmap;
    // The pixmap is stored only after a successful load. Without it _update_sidebar_logo_size
    // leaves the label alone, and the glyph set below stays.
    if (QFileInfo::exists(logoPath) && logoPixmap.load(logoPath)) {
        sidebar_logo_pixmap = logoPixmap;
    } else {
        logo->setText(QStringLiteral("📺"));
        logo->setStyleSheet(QStringLiteral("QLabel { font-size: %1px; color: %2; background: "
                                           "transparent; }")
                                    .arg(v.fallback_logo_font)
                                    .arg(fixed_colour::logo_glyph));
    }
    logoLayout->addWidget(logo);
    headerLayout->addWidget(logoBox, 0, Qt::AlignHCenter);
    column->addWidget(header);

    int pageNumber = 0;
    for (const NavigationPage &page : navigation_pages()) {
        // Ctrl+1 ... Ctrl+7 open the pages in sidebar order, settings last.
        const QKeySequence shortcutKeys(QStringLiteral("Ctrl+%1").arg(++pageNumber));
        // Made before the settings entry is skipped below, so that settings has its shortcut too
        // and the numbering counts it.
        auto *shortcut = new QShortcut(shortcutKeys, &w);
        shortcut->setContext(Qt::WindowShortcut);
        // The lambda keeps its own copy of the key, since it runs long after this loop has ended.
        const QString pageKey = page.key;
        QObject::connect(shortcut, &QShortcut::activated, &w, [this, pageKey] {
            show_page(pageKey);
            // Looked up when the shortcut fires, not now: the button for this page has not been
            // created yet at this point.
            if (QPushButton *button = nav_buttons.value(pageKey))
                button->setFocus(Qt::ShortcutFocusReason);
        });
        // The settings button is built separately after the loop, at the foot of the sidebar.
        if (page.key == u"settings")
            continue;
        auto *button = new QPushButton(container);
        button->setObjectName(QStringLiteral("nav_button_") + page.key);
        button->setCursor(Qt::PointingHandCursor);
        const QString iconFile = find_icon_file(page.icon_file);
        if (!iconFile.isEmpty()) {
            button->setText(shown(page.button_text));
            button->setIcon(QIcon(iconFile));
            button->setIconSize(QSize(v.icon_size, v.icon_size));
        } else {
            button->setText(QStringLiteral("❓  ") + shown(page.button_text));
        }
        button->setFixedHeight(v.nav_button_height);
        // Read out as the page it opens, without the fallback mark shown when the icon is missing.
        button->setAccessibleName(shown(page.title_part));
        button->setAccessibleDescription(
                tr("Shortcut: %1").arg(shortcutKeys.toString(QKeySequence::NativeText)));
        button->setToolTip(shown(page.tool_tip));
        // The window opens on this page, so its button starts out highlighted.
        const bool active = page.key == u"add_url";
        button->setProperty("nav_active", active);
        button->setStyleSheet(_build_sidebar_button_style(active));
        const QString key = page.key;
        QObject::connect(button, &QPushButton::clicked, &w, [this, key] { show_page(key); });
        nav_buttons.insert(page.key, button);
        column->addWidget(button);
        // The layout owns the spacer once it is added; the list only keeps the pointer so that
        // apply_sidebar_gaps can change its height. The 20 px match the starting margins.
        auto *gap = new QSpacerItem(0, 20, QSizePolicy::Minimum, QSizePolicy::Fixed);
        sidebar_button_gaps.append(gap);
        column->addSpacerItem(gap);
    }
    // Takes up the spare height, which pushes the settings section to the bottom.
    column->addStretch(1);

    auto *settingsSection = new QWidget(container);
    settingsSection->setObjectName(QStringLiteral("sidebar_settings_container"));
    auto *settingsLayout = new QVBoxLayout(settingsSection);
    settingsLayout->setContentsMargins(20, 20, 20, 0);
    settingsLayout->setSpacing(10);
    sidebar_settings_layout = settingsLayout;
    auto *line = new QFrame(settingsSection);
    line->setFixedHeight(1);
    line->setStyleSheet(
            QStringLiteral("background-color: rgba(255, 255, 255, 0.35); border: none;"));
    settingsLayout->addWidget(line);
    // The page table must contain a settings entry, because the pointer is used below without a
    // null check.
    const NavigationPage *settingsPage = navigation_page(QStringLiteral("settings"));
    auto *settingsButton = new QPushButton(shown(settingsPage->button_text), settingsSection);
    settingsButton->setObjectName(QStringLiteral("sidebar_settings_button"));
    settingsButton->setCursor(Qt::PointingHandCursor);
    settingsButton->setAccessibleName(shown(settingsPage->title_part));
    // The number of pages serves as the shortcut's digit, which is right only while settings is
    // the last entry: with seven pages it reads Ctrl+7, the same as the shortcut made in the loop.
    settingsButton->setAccessibleDescription(
            tr("Shortcut: %1")
                    .arg(QKeySequence(QStringLiteral("Ctrl+%1").arg(navigation_pages().size()))
                                 .toString(QKeySequence::NativeText)));
    settingsButton->setFixedHeight(v.settings_button_height);
    settingsButton->setProperty("nav_active", false);
    settingsButton->setStyleSheet(_build_sidebar_button_style(false));
    QObject::connect(settingsButton, &QPushButton::clicked, &w,
                     [this] { show_page(QStringLiteral("settings")); });
    settingsLayout->addWidget(settingsButton);
    nav_buttons.insert(QStringLiteral("settings"), settingsButton);
    column->addWidget(settingsSection);

    parent_layout->addWidget(container);
    // Comes after the logo box, its label and the container width are set, as it computes the
    // logo's size from them.
    _update_sidebar_logo_size();
    // The sidebar's height follows the window's; its gaps follow the height.
    container->installEventFilter(this);
}

// Only watches: the event is passed on to the base class, so the container still handles its own
// resize.
bool AppNavigation::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == sidebar_container && event->type() == QEvent::Resize)
        apply_sidebar_gaps();
    return FeatureModule::eventFilter(watched, event);
}

// Spreads one gap value over the margins and spacers, so a change of height moves all parts of the
// sidebar together.
void AppNavigation::apply_sidebar_gaps()
{
    if (!sidebar_container || !sidebar_column || !sidebar_header_layout || !sidebar_settings_layout)
        return;
    const int gap = sidebar_gap_for(sidebar_container->height(), _get_sidebar_responsive_values());
    // An unchanged gap ends here, which spares a new layout pass for each small step of a window
    // resize.
    if (gap == sidebar_gap)
        return;
    sidebar_gap = gap;
    sidebar_column->setContentsMargins(0, gap, 0, gap);
    // Only the vertical margins change. The 20 px at the sides must stay, because the logo box
    // width is computed from them.
    sidebar_header_layout->setContentsMargins(20, gap, 20, gap);
    // The bottom margin is zero because the column's own bottom margin already leaves the gap
    // below the settings button.
    sidebar_settings_layout->setContentsMargins(20, gap, 20, 0);
    // Whole-number division: a gap of 15 gives a spacing of 7.
    sidebar_settings_layout->setSpacing(gap / 2);
    for (QSpacerItem *spacer : std::as_const(sidebar_button_gaps))
        spacer->changeSize(0, gap, QSizePolicy::Minimum, QSizePolicy::Fixed);
    // Changing a spacer's size does not notify its layout, so without this call the column could
    // keep using the old heights.
    sidebar_column->invalidate();
}

// Called from the window's resize handler with a width already chosen for the new window size. The
// logo follows at once, while the gaps wait for a change in height.
void AppNavigation::set_sidebar_width(int width)
{
    if (!sidebar_container)
        return;
    sidebar_container->setFixedWidth(width);
    _update_sidebar_logo_size();
}

// Fits the box to the sidebar and the logo to the box. With a 240 px sidebar the box is 200 px
// wide, so the logo gets at most 178 px, or less if the font-dependent limit is smaller.
void AppNavigation::_update_sidebar_logo_size()
{
    if (!sidebar_container || !sidebar_logo_container || !sidebar_logo_label)
        return;
    const SidebarValues v = _get_sidebar_responsive_values();
    sidebar_logo_container->setFixedSize(std::max(120, sidebar_container->width() - 40),
                                         v.logo_height);
    if (sidebar_logo_pixmap && !sidebar_logo_pixmap->isNull()) {
        // The box keeps 10 px inside margins and a 1 px border on each side.
        const QSize room(std::min(v.logo_pixmap_width, sidebar_logo_container->width() - 22),
                         std::min(v.logo_pixmap_height, v.logo_height - 22));
        // Scaled again only for a new room: the logo is large and scaled smoothly.
        if (room != sidebar_logo_room) {
            sidebar_logo_room = room;
            // Scales from the stored original, not from the pixmap on show, so repeated resizing
            // does not blur the logo. With the aspect ratio kept, the result may be smaller than
            // the room in one direction.
            sidebar_logo_label->setPixmap(sidebar_logo_pixmap->scaled(room, Qt::KeepAspectRatio,
                                                                      Qt::SmoothTransformation));
        }
    }
}

// Brings every button in line with the given page and with the current font and theme. A key
// without a button leaves none highlighted.
void AppNavigation::update_nav_button_states(const QString &active_page)
{
    const SidebarValues v = _get_sidebar_responsive_values();
    for (auto it = nav_buttons.cbegin(); it != nav_buttons.cend(); ++it) {
        QPushButton *button = it.value();
        if (!button)
            continue;
        const bool active = it.key() == active_page;
        button->setProperty("nav_active", active);
        button->setFixedHeight(it.key() == u"settings" ? v.settings_button_height
                                                       : v.nav_button_height);
        button->setIconSize(QSize(v.icon_size, v.icon_size));
        // The style is rebuilt for each button, not just the two whose state changed, because the
        // theme or font size may have changed since the last call.
        set_style_sheet_if_changed(button, _build_sidebar_button_style(active));
    }
    _update_sidebar_logo_size();
    // The gap depends on the font-dependent sizes as well as the height, so it is worked out again
    // here even when no resize event arrives.
    apply_sidebar_gaps();
}

QWidget *AppNavigation::get_page_widget(const QString &page_id) const
{
    return window().page_widget(page_id);
}

// A key that is not in the page table gives the application name alone.
void AppNavigation::update_window_title(const QString &page_id)
{
    const NavigationPage *page = navigation_page(page_id);
    window().setWindowTitle(page ? app_info::APP_NAME + QStringLiteral(" - ") +
                                            shown(page->title_part)
                                 : app_info::APP_NAME);
}

// The common path for clicks, shortcuts and calls from other modules. The button states and the
// title follow the requested key even when no page is registered under it; the stack then keeps
// its present page and a warning is logged.
void AppNavigation::show_page(const QString &page_id)
{
    MainWindow &w = window();
    update_nav_button_states(page_id);
    // The figures are refreshed before the switch, so the page does not appear with old numbers.
    if (page_id == u"statistics")
        w.app_statistics().update_statistics_display();
    if (w.set_current_page(page_id))
        qCInfo(lcNavigation).noquote() << QStringLiteral("Navigated to page: ") + page_id;
    else
        qCWarning(lcNavigation).noquote()
                << QStringLiteral("Page widget not found for: ") + page_id;
    update_window_title(page_id);
}
