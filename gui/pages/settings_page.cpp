/*
 * Builds the settings page, a column of title, tab widget and footer, and keeps its look in step
 * with the theme, font size and window width. build() calls create_settings_page(), which makes a
 * fresh widget record in m_ui, fills it tab by tab through the small factory helpers, and then
 * loads the stored values and runs the styling passes. Later calls to relayout() and restyle()
 * repeat those passes over the widgets recorded in m_ui or found under the page. The tab builders
 * use m_ui without a check, so it must exist before they run.
 */
#include "gui/pages/settings_page.h"

#include "core/download_choices.h"
#include "core/downloader/download_options.h"
#include "core/settings.h"
#include "core/theme_manager.h"
#include "core/utils/cache_manager.h"
#include "gui/app_update.h"
#include "gui/clipboard.h"
#include "gui/dialogs.h"
#include "gui/download_options_widget.h"
#include "gui/main_window.h"
#include "gui/settings.h"
#include "gui/tray.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPolygonF>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// The object name also decides the label's later look: _apply_settings_responsive_text_styles()
// leaves content_title, settings_label and page_title alone, while a label without a name, such as
// a description, gets the shared description style there.
QLabel *plainLabel(const QString &text, QWidget *parent, const QString &objectName = {})
{
    auto *label = new QLabel(text, parent);
    // QLabel detects the format from the text by default, so a text that happens to look like HTML
    // would be rendered as such. Plain text shows angle brackets as typed.
    label->setTextFormat(Qt::PlainText);
    // Wrapping lets a long or translated text grow downwards instead of forcing the page to be as
    // wide as its longest sentence.
    label->setWordWrap(true);
    if (!objectName.isEmpty())
        label->setObjectName(objectName);
    return label;
}

// A square emoji badge on a 14 % tint of its accent colour.
QLabel *makeBadge(const QString &emoji, const QString &accent, bool compact, QWidget *parent)
{
    // The glyph takes about half the side: 25 px in a 52 px square, or 21 px in a 42 px one for
    // the compact headers of the Engines tab. Both are fixed here and do not follow the responsive
    // font size.
    const int side = compact ? 42 : 52;
    const int glyph = compact ? 21 : 25;
    auto *badge = new QLabel(emoji, parent);
    badge->setTextFormat(Qt::PlainText);
    badge->setAlignment(Qt::AlignCenter);
    badge->setFixedSize(side, side);
    // Marks the badge so that the responsive text pass passes over it. Without the mark that pass
    // would replace the style sheet set below, and with it the tint, the border and the glyph
    // size.
    badge->setProperty("settings_accent_label", true);
    badge->setStyleSheet(QStringLiteral("QLabel { background-color: %1; border: 1px solid %2; "
                                        "border-radius: 10px; font-size: %3px; }")
                                 .arg(accent_tint(accent), accent)
                                 .arg(glyph));
    return badge;
}

// What makeCard() hands back: the frame to place in a tab's layout and the inner layout to fill.
// Neither pointer owns anything; the frame belongs to its Qt parent and the body to the frame's
// outer layout.
struct Card
{
    QFrame *frame;
    QVBoxLayout *body;
};

// A content card with a thin accent bar across its top; the caller fills its body.
Card makeCard(SettingsPageWidgets &ui, QWidget *parent, const QString &accent, const QString &name,
              bool engines = false)
{
    // The frame is a child of parent but is not yet in any layout. The caller adds it to the tab's
    // layout, choosing the stretch that gives the card its share of the height.
    auto *frame = new QFrame(parent);
    frame->setProperty("class", QStringLiteral("content-card"));
    // The style sheet below selects by this name, so its padding and margin apply to the card
    // itself and are not inherited by the bar and other frames inside it.
    frame->setObjectName(QStringLiteral("settings_card"));
    // Narrower than a content card's usual padding and margin: a tab's cards share the page's
    // height without scrolling, and at the smallest window that height is short.
    frame->setStyleSheet(QStringLiteral("QFrame#settings_card { padding: 10px; margin: 4px; }"));
    frame->setAccessibleName(name);
    auto *outer = new QVBoxLayout(frame);
    // No margin and no spacing in the outer layout, so the accent bar reaches both sides of the
    // card's content area and the body starts directly under it. The inner distance comes from the
    // body's own margins.
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *bar = new QFrame(frame);
    bar->setObjectName(QStringLiteral("settings_accent_bar"));
    bar->setFixedHeight(engines ? 4 : 5);
    bar->setStyleSheet(QStringLiteral("QFrame { background-color: %1; border: none; "
                                      "border-top-left-radius: 10px; "
                                      "border-top-right-radius: 10px; }")
                               .arg(accent));
    outer->addWidget(bar);
    auto *body = new QVBoxLayout;
    // Starting values: update_settings_responsive_layout() replaces the margins and the spacing of
    // each recorded body with those of the current profile, the first time at the end of
    // create_settings_page().
    body->setContentsMargins(14, 12, 14, 12);
    body->setSpacing(10);
    outer->addLayout(body, 1);
    // Recording the card is what makes later passes reach it. A body missing from card_bodies
    // would keep the starting margins above when the window or the font size changes.
    ui.cards << frame;
    ui.card_bodies << body;
    if (engines)
        ui.engine_cards << frame;
    return {frame, body};
}

// Badge beside title and description; the column's controls go into the returned layout.
QVBoxLayout *addColumn(QBoxLayout *into, QWidget *parent, const QString &emoji,
                       const QString &accent, const QString &title, const QString &description,
                       bool compact = false)
{
    // The header is a row of badge and texts, and the caller's controls follow below it. The
    // widgets are parented to the card frame directly; the layouts are owned by the layout they
    // are added to, so into must end up in the card's body.
    auto *column = new QVBoxLayout;
    column->setSpacing(8);
    auto *header = new QHBoxLayout;
    header->setSpacing(12);
    header->addWidget(makeBadge(emoji, accent, compact, parent), 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(4);
    texts->addWidget(plainLabel(title, parent, QStringLiteral("content_title")));
    // The cards of the Engines tab pass an empty description for two of their columns; skipping
    // the label avoids an empty line and its spacing under the title.
    if (!description.isEmpty())
        texts->addWidget(plainLabel(description, parent));
    header->addLayout(texts, 1);
    column->addLayout(header);
    // Stretch 1 for each column: two columns added to the same row share its width evenly, with
    // the rule from columnRule() keeping its single pixel between them.
    into->addLayout(column, 1);
    return column;
}

// A vertical line between two columns of a card. Its colour is a constant rather than a palette
// entry, so a theme change has nothing to update here.
QFrame *columnRule(QWidget *parent)
{
    auto *rule = new QFrame(parent);
    rule->setObjectName(QStringLiteral("settings_column_rule"));
    rule->setFixedWidth(1);
    rule->setStyleSheet(QStringLiteral("QFrame { background-color: %1; border: none; }")
                                .arg(fixed_colour::divider));
    return rule;
}

// A label for the control beside it. The control is needed for the buddy link, so callers create
// the control first and the label after it, even where the label comes first in the row.
QLabel *fieldLabel(const QString &text, QWidget *parent, QWidget *buddy)
{
    auto *label = plainLabel(text, parent, QStringLiteral("settings_label"));
    // plainLabel() turns wrapping on; in a row with a control that would let a short caption break
    // into two lines when space is tight.
    label->setWordWrap(false);
    // The buddy link tells assistive tools which control this text describes.
    label->setBuddy(buddy);
    return label;
}

// The visible text doubles as the accessible name. A caller whose text is ambiguous out of context
// sets a fuller name afterwards, as the two "Check on startup" boxes do.
QCheckBox *checkBox(const QString &text, const QString &name, QWidget *parent)
{
    auto *box = new QCheckBox(text, parent);
    box->setObjectName(name);
    box->setAccessibleName(text);
    return box;
}

// The range is part of the construction because QSpinBox starts with 0 to 99 and clamps what
// setValue() receives. With that default, a stored time-out of 110 would be shown as 99 although
// the Advanced tab allows up to 120.
QSpinBox *spinBox(int minimum, int maximum, const QString &name, const QString &accessible,
                  QWidget *parent)
{
    auto *spin = new QSpinBox(parent);
    spin->setObjectName(name);
    spin->setRange(minimum, maximum);
    spin->setAccessibleName(accessible);
    return spin;
}

// Fills the box with plain texts in the given order. Code that maps a choice to a stored value by
// its index, as the engine source does, depends on that order; a box whose entries carry data,
// such as the theme, is created empty and filled by the caller.
QComboBox *comboBox(const QStringList &items, const QString &name, const QString &accessible,
                    QWidget *parent)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(name);
    combo->addItems(items);
    combo->setAccessibleName(accessible);
    return combo;
}

// The accessible name is separate from the text because most button texts begin with an emoji that
// a screen reader would read out. The size is left to the caller or to
// _apply_settings_fixed_button_sizes().
QPushButton *pushButton(const QString &text, const QString &name, const QString &accessible,
                        QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setAccessibleName(accessible);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// A tab with its heading and introduction; the tab's cards go into the returned layout. The key
// names the tab in code (its object name is "settings_tab_<key>"); the title is only shown.
std::pair<QWidget *, QVBoxLayout *> beginTab(SettingsPageWidgets &ui, const QString &key,
                                             const QString &title, const QString &heading,
                                             const QString &intro)
{
    auto *tab = new QWidget(ui.tabs);
    // currentTabKey() cuts this prefix off again, so both places must use the same text. The key
    // stays the same in each language, which the translated title does not.
    tab->setObjectName(QStringLiteral("settings_tab_") + key);
    auto *layout = new QVBoxLayout(tab);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->setSpacing(10);
    layout->addWidget(plainLabel(heading, tab, QStringLiteral("content_title")));
    layout->addWidget(plainLabel(intro, tab));
    ui.tabs->addTab(tab, title);
    // The layout is kept with its key because update_settings_responsive_layout() picks the
    // spacing by key: "downloads" and "engines", for example, tighten at different rates as the
    // font grows.
    ui.tab_layouts << SettingsPageWidgets::Tab{key, layout};
    return {tab, layout};
}

// The key of the tab shown (see beginTab).
QString currentTabKey(const SettingsPageWidgets &ui)
{
    // Handles a record whose tab widget is not there yet or is gone, and a tab widget without a
    // current page; both end in an empty key.
    const QWidget *tab = ui.tabs ? ui.tabs->currentWidget() : nullptr;
    const QString prefix = QStringLiteral("settings_tab_");
    // "settings_tab_engines" gives "engines". A name without the prefix gives an empty key, which
    // the footer code treats like a tab that can be saved.
    return tab && tab->objectName().startsWith(prefix) ? tab->objectName().mid(prefix.size())
                                                       : QString();
}

// A styled step button shows no arrow without an image, and the application has no resource
// file: white triangles are drawn once into the cache's temporary folder.
QString stepArrowImage(bool up)
{
    // Without a cache manager, or when the folder cannot be created, there is no place for the
    // image and the path comes back empty.
    const CacheManager *cache = get_cache_manager();
    if (!cache || !QDir().mkpath(cache->temp_dir()))
        return {};
    const QString path = QDir(cache->temp_dir())
                                 .filePath(up ? QStringLiteral("spin_step_up.png")
                                              : QStringLiteral("spin_step_down.png"));
    // An image drawn earlier is reused, also one from a previous run. A change to the drawing
    // below therefore does not show while the old file is still in the folder.
    if (QFileInfo::exists(path))
        return path;
    // Twice the 10 by 6 pixels at which get_spinbox_style() shows the arrow, so the scaled
    // triangle keeps smooth edges.
    QImage image(20, 12, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined contents; without this fill, the area around the triangle could
    // show leftover memory.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    const QPolygonF triangle =
            up ? QPolygonF{{0, 12}, {20, 12}, {10, 0}} : QPolygonF{{0, 0}, {20, 0}, {10, 12}};
    painter.drawPolygon(triangle);
    // The painter has to finish before the image is written and returned from here; until then it
    // still holds the image as its device.
    painter.end();
    // A failed write returns an empty path, so the style sheet is not given the name of a file
    // that was not written.
    return image.save(path, "PNG") ? path : QString();
}

} // namespace

// ---- The page ---------------------------------------------------------------------------------

QString AppSettings::page_key() const
{
    // The same text under which create_settings_page() registers the page with the window. The two
    // belong together.
    return QStringLiteral("settings");
}

void AppSettings::build()
{
    create_settings_page();
}

// The profile passed in is not used: the update reads the current one from the window, so it can
// also be called from places that have no profile at hand, such as the end of
// create_settings_page().
void AppSettings::relayout(const ResponsiveProfile &)
{
    update_settings_responsive_layout();
}

// The palette passed in is not used either; the styling methods look it up from the window's
// current theme name. The window must therefore have switched its theme before it calls this.
void AppSettings::restyle(const ThemePalette &)
{
    // The texts and check boxes take the theme with the responsive sizes.
    update_settings_responsive_layout();
    // Spin boxes have a style sheet of their own that the responsive pass does not touch, so their
    // colours need this separate call.
    apply_spinbox_fix();
}

// Order matters here: the record, the tabs and the footer come first, then the signals, then
// registration, stored values and styling. The later steps look widgets up in m_ui or under the
// page and would miss whatever was created after them.
void AppSettings::create_settings_page()
{
    MainWindow &w = window();
    // The widgets themselves belong to their Qt parents: the page is a child of the window, and
    // the tab widget and the footer are children of the page.
    m_ui = std::make_unique<SettingsPageWidgets>();
    SettingsPageWidgets &ui = *m_ui;
    auto *page = new QWidget(&w);
    ui.page = page;
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(24, 16, 24, 16);
    layout->setSpacing(12);

    auto *title = plainLabel(tr("Settings & Preferences"), page, QStringLiteral("page_title"));
    title->setProperty("class", QStringLiteral("page-title"));
    layout->addWidget(title);

    ui.tabs = new QTabWidget(page);
    ui.tabs->setObjectName(QStringLiteral("settings_tabs"));
    ui.tabs->setAccessibleName(tr("Settings sections"));
    // Tab lands on the bar, not on the tab widget: the bar is what a screen reader names.
    ui.tabs->tabBar()->setAccessibleName(tr("Settings sections"));
    // Resizes of the tab widget go through eventFilter(), which chooses the padding of the tab
    // titles again for the new width.
    ui.tabs->installEventFilter(this);
    layout->addWidget(ui.tabs, 1);
    // The calls fix the order in which the tabs appear. The rest of the code finds a tab by its
    // key and not by its index, so the order can change without touching the footer or spacing
    // rules.
    create_general_settings_tab();
    create_download_settings_tab();
    create_interface_settings_tab();
    create_clipboard_settings_tab();
    create_tools_settings_tab();
    create_engines_settings_tab();
    create_advanced_settings_tab();
    create_options_settings_tab();

    ui.footer = new QWidget(page);
    ui.footer->setObjectName(QStringLiteral("settings_footer_widget"));
    auto *footer = new QHBoxLayout(ui.footer);
    footer->setContentsMargins(0, 0, 0, 0);
    footer->addStretch(1);
    ui.reset_button = pushButton(tr("🔄 Reset to Defaults"), QStringLiteral("settings_reset_btn"),
                                 tr("Reset to Defaults"), ui.footer);
    ui.reset_button->setProperty("class", QStringLiteral("modern-secondary"));
    ui.reset_button->setMinimumSize(200, 44);
    connect(ui.reset_button, &QPushButton::clicked, this, [this] { reset_settings_to_defaults(); });
    footer->addWidget(ui.reset_button);
    ui.save_button = pushButton(tr("💾 Save Settings"), QStringLiteral("settings_save_btn"),
                                tr("Save Settings"), ui.footer);
    ui.save_button->setProperty("class", QStringLiteral("modern-primary"));
    ui.save_button->setMinimumSize(200, 44);
    connect(ui.save_button, &QPushButton::clicked, this, [this] { save_all_settings(); });
    footer->addWidget(ui.save_button);
    layout->addWidget(ui.footer);

    // Connected after the tabs were added. QTabWidget reports a change when its first tab goes in,
    // at a time when the footer does not exist yet; that first report is therefore not seen here,
    // and the call below sets the footer for the opening tab.
    connect(ui.tabs, &QTabWidget::currentChanged, this, [this] {
        _update_settings_footer_visibility();
        // The Engines tab's first show checks the engines unless a check has reported already.
        if (m_ui && currentTabKey(*m_ui) == u"engines")
            window().app_update().ensure_engine_status();
    });
    // A zero timer runs once control returns to the event loop, after the page has been built
    // completely. With this as its context the call is dropped if the object is destroyed first.
    QTimer::singleShot(0, this, [this] { _update_settings_footer_visibility(); });

    // The live clipboard switches and the engine summary.
    connect(ui.clipboard_toggle, &QCheckBox::toggled, this,
            [this](bool on) { window().app_clipboard().toggle_clipboard_monitoring(on); });
    connect(ui.auto_add_toggle, &QCheckBox::toggled, this,
            [this](bool on) { window().settings().set(QStringLiteral("auto_add_clipboard"), on); });
    // Changes made elsewhere in the application arrive with the key of the setting, which lets the
    // page react to that one value instead of loading everything again.
    connect(&w.settings(), &Settings::changed, this,
            [this](const QString &key) { onSettingChanged(key); });
    connect(&w.app_update(), &AppUpdate::engine_status_changed, this,
            &AppSettings::show_engine_status);
    connect(&w.app_update(), &AppUpdate::engine_report_changed, this,
            &AppSettings::show_engine_report);
    connect(&w.app_update(), &AppUpdate::app_update_check_running_changed, this,
            &AppSettings::show_update_check_running);
    // Greys the button out while an update runs, so a second one cannot be started from it. The
    // record and the button are checked because the signal comes from an object that does not
    // depend on this page.
    connect(&w.app_update(), &AppUpdate::engine_update_running_changed, this, [this](bool running) {
        if (m_ui && m_ui->update_engines_button)
            m_ui->update_engines_button->setEnabled(!running);
    });

    w.register_page(QStringLiteral("settings"), page);
    // The controls exist from here on, so they can take the stored values. The two styling calls
    // after it then work on the finished page, which the window already knows.
    loadSettings();
    update_settings_responsive_layout();
    apply_spinbox_fix();
    scheduleResponsiveLayout();
}

// Two cards share the height: the folder card, with a line edit and a chooser button, and the card
// of startup checks, which holds two columns. The controls created here are recorded in m_ui;
// apart from the Browse button they have no signal of their own and are read when the settings are
// saved.
void AppSettings::create_general_settings_tab()
{
    SettingsPageWidgets &ui = *m_ui;
    auto [tab, layout] =
            beginTab(ui, QStringLiteral("general"), tr("General"), tr("⚙ General Preferences"),
                     tr("Choose where Tolbrin saves downloads and control "
                        "which update checks run when the application "
                        "starts."));

    const Card location = makeCard(ui, tab, accent::blue, tr("Download Location"));
    auto *row = new QHBoxLayout;
    QVBoxLayout *column = addColumn(
            row, location.frame, QStringLiteral("📁"), accent::blue, tr("Download Location"),
            tr("Choose the default folder where Tolbrin saves completed downloads."));
    location.body->addLayout(row);
    auto *pathRow = new QHBoxLayout;
    ui.output_path = new QLineEdit(location.frame);
    ui.output_path->setObjectName(QStringLiteral("settings_output_path"));
    ui.output_path->setProperty("class", QStringLiteral("modern-input"));
    ui.output_path->setAccessibleName(tr("Default download directory"));
    pathRow->addWidget(ui.output_path, 1);
    auto *browse =
            //: Opens a folder chooser for the download folder
            pushButton(tr("📂 Browse"), QStringLiteral("settings_browse_btn"),
                       tr("Browse for the default download directory"), location.frame);
    connect(browse, &QPushButton::clicked, this, [this] { browse_settings_output_dir(); });
    pathRow->addWidget(browse);
    column->addLayout(pathRow);
    column->addStretch(1);
    // Stretch 3 here and 2 for the updates card below: of 500 spare pixels the layout would aim
    // for 300 and 200, as far as the cards' minimum heights allow.
    layout->addWidget(location.frame, 3);

    const Card updates = makeCard(ui, tab, accent::green, tr("Updates"));
    auto *columns = new QHBoxLayout;
    columns->setSpacing(18);
    QVBoxLayout *app = addColumn(
            columns, updates.frame, QStringLiteral("🔄"), accent::green, tr("Application Updates"),
            tr("Notify you when a newer Tolbrin application version is available."));
    ui.check_updates = checkBox(tr("Check on startup"), QStringLiteral("settings_check_updates"),
                                updates.frame);
    // Both columns of this card show "Check on startup". Read out without the heading above them
    // they would be indistinguishable, so each box gets a name that says what is checked.
    ui.check_updates->setAccessibleName(tr("Check for application updates on startup"));
    app->addWidget(ui.check_updates);
    app->addStretch(1);
    columns->addWidget(columnRule(updates.frame));
    QVBoxLayout *engines = addColumn(
            columns, updates.frame, QStringLiteral("🛠"), accent::purple, tr("Engine Updates"),
            tr("Notify you when a newer Tolbrin engine package is available."));
    ui.auto_update_engines = checkBox(
            tr("Check on startup"), QStringLiteral("settings_auto_update_engines"), updates.frame);
    ui.auto_update_engines->setAccessibleName(tr("Check for engine updates on startup"));
    engines->addWidget(ui.auto_update_engines);
    engines->addStretch(1);
    updates.body->addLayout(columns, 1);
    layout->addWidget(updates.frame, 2);
}

// Both cards have the same stretch and so divide the height evenly. Each control is created before
// its row is laid out, because fieldLabel() needs it as its buddy.
void AppSettings::create_download_settings_tab()
{
    SettingsPageWidgets &ui = *m_ui;
    auto [tab, layout] =
            beginTab(ui, QStringLiteral("downloads"), tr("Downloads"), tr("📥 Download Preferences"),
                     tr("Control how Tolbrin handles the download queue "
                        "and choose the default format and quality for "
                        "new downloads."));

    const Card behaviour = makeCard(ui, tab, accent::blue, tr("Download Behaviour"));
    auto *row = new QHBoxLayout;
    QVBoxLayout *column = addColumn(row, behaviour.frame, QStringLiteral("⚡"), accent::blue,
                                    tr("Download Behaviour"),
                                    tr("Choose how many downloads Tolbrin can process "
                                       "at once and whether newly added items should "
                                       "start automatically."));
    behaviour.body->addLayout(row, 1);
    // One to five downloads at once. The range also limits what a stored value can show: a stored
    // 8 would appear as 5, and 0 as 1.
    ui.max_downloads = spinBox(1, 5, QStringLiteral("settings_max_downloads"),
                               tr("Concurrent downloads"), behaviour.frame);
    auto *limitRow = new QHBoxLayout;
    limitRow->addWidget(fieldLabel(tr("Concurrent downloads:"), behaviour.frame, ui.max_downloads));
    limitRow->addWidget(ui.max_downloads);
    limitRow->addSpacing(24);
    // Beside the limit rather than under it: the card keeps its height at the smallest window.
    ui.auto_start = checkBox(tr("Auto-start newly added downloads"),
                             QStringLiteral("settings_auto_start"), behaviour.frame);
    limitRow->addWidget(ui.auto_start);
    limitRow->addStretch(1);
    column->addLayout(limitRow);
    ui.remember_queue = checkBox(tr("Restore unfinished downloads at start"),
                                 QStringLiteral("settings_remember_queue"), behaviour.frame);
    column->addWidget(ui.remember_queue);
    // Takes up the spare height under the controls, so that they stay directly below the
    // description when the card is stretched.
    column->addStretch(1);
    layout->addWidget(behaviour.frame, 1);

    const Card defaults = makeCard(ui, tab, accent::purple, tr("Default Download Settings"));
    auto *row2 = new QHBoxLayout;
    QVBoxLayout *column2 =
            addColumn(row2, defaults.frame, QStringLiteral("🎬"), accent::purple,
                      tr("Default Download Settings"),
                      tr("Choose the format and quality Tolbrin uses when new download items "
                         "are created."));
    defaults.body->addLayout(row2, 1);
    // The choices come from download_choices, so this page does not keep lists of its own that
    // could drift from what that header offers.
    ui.default_format =
            comboBox(download_choices::offered_formats(), QStringLiteral("settings_default_format"),
                     tr("Default Format"), defaults.frame);
    ui.default_quality = comboBox(download_choices::offered_qualities(),
                                  QStringLiteral("settings_default_quality"), tr("Default Quality"),
                                  defaults.frame);
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->addWidget(fieldLabel(tr("Default Format"), defaults.frame, ui.default_format), 0, 0);
    grid->addWidget(ui.default_format, 0, 1);
    // Format and quality side by side, as on the Add URL page.
    grid->addWidget(fieldLabel(tr("Default Quality"), defaults.frame, ui.default_quality), 0, 2);
    grid->addWidget(ui.default_quality, 0, 3);
    // Columns 0 to 3 hold the two label and box pairs. The empty column 4 takes the spare width,
    // which keeps the pairs together at the left instead of spreading them over the card.
    grid->setColumnStretch(4, 1);
    column2->addLayout(grid);
    ui.convert_mp3 = checkBox(tr("Convert downloads to MP3"),
                              QStringLiteral("settings_convert_mp3"), defaults.frame);
    column2->addWidget(ui.convert_mp3);
    column2->addStretch(1);
    layout->addWidget(defaults.frame, 1);
}

// Theme and language store an identifier beside each shown text, so a translated entry still maps
// to the same value. The window column adapts to the desktop: without a system tray the tray
// option is shown disabled, together with the reason.
void AppSettings::create_interface_settings_tab()
{
    SettingsPageWidgets &ui = *m_ui;
    auto [tab, layout] = beginTab(ui, QStringLiteral("interface"), tr("Interface"),
                                  tr("🎨 Interface Preferences"),
                                  tr("Choose how Tolbrin looks, how its window "
                                     "behaves, and which desktop notifications are "
                                     "displayed."));

    const Card appearance = makeCard(ui, tab, accent::blue, tr("Appearance"));
    auto *row = new QHBoxLayout;
    QVBoxLayout *column =
            addColumn(row, appearance.frame, QStringLiteral("🎨"), accent::blue, tr("Appearance"),
                      tr("Choose Tolbrin's visual theme and the base "
                         "font size used throughout the application."));
    appearance.body->addLayout(row, 1);
    // The items carry the stored theme names; the shown texts are never read back.
    ui.theme = comboBox({}, QStringLiteral("settings_theme"), tr("Theme"), appearance.frame);
    ui.theme->addItem(tr("Light Theme"), QStringLiteral("light_theme"));
    ui.theme->addItem(tr("Dark Theme"), QStringLiteral("dark_theme"));
    // The same limits, 10 to 22, to which the layout and text passes clamp the profile's font
    // size, so each size that can be chosen here leads to its own result there.
    ui.font_size = spinBox(10, 22, QStringLiteral("settings_font_size"), tr("Font Size"),
                           appearance.frame);
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->addWidget(fieldLabel(tr("Theme"), appearance.frame, ui.theme), 0, 0);
    grid->addWidget(ui.theme, 0, 1);
    grid->addWidget(fieldLabel(tr("Font Size"), appearance.frame, ui.font_size), 0, 2);
    grid->addWidget(ui.font_size, 0, 3);
    // Each language by its own name; the choice takes effect at the next start.
    ui.language = new QComboBox(appearance.frame);
    ui.language->setObjectName(QStringLiteral("settings_language"));
    ui.language->setAccessibleName(tr("Language"));
    ui.language->setToolTip(tr("The language of Tolbrin's window; System follows the "
                               "language of your desktop. It changes at the next "
                               "start."));
    //: The language choice that follows the desktop's language
    ui.language->addItem(tr("System"), QStringLiteral("system"));
    ui.language->addItem(QStringLiteral("English"), QStringLiteral("en"));
    ui.language->addItem(QStringLiteral("Deutsch"), QStringLiteral("de"));
    ui.language->addItem(QStringLiteral("Español"), QStringLiteral("es"));
    grid->addWidget(fieldLabel(tr("Language"), appearance.frame, ui.language), 0, 4);
    grid->addWidget(ui.language, 0, 5);
    grid->setColumnStretch(6, 1);
    column->addLayout(grid);
    column->addStretch(1);
    // With 2 parts here against 5 for the card below, the single row of appearance choices leaves
    // most of the spare height to the two columns of check boxes.
    layout->addWidget(appearance.frame, 2);

    const Card behaviour = makeCard(ui, tab, accent::purple, tr("Window and notifications"));
    auto *columns = new QHBoxLayout;
    columns->setSpacing(18);
    QVBoxLayout *windowColumn =
            addColumn(columns, behaviour.frame, QStringLiteral("🪟"), accent::purple,
                      tr("Window Behaviour"),
                      tr("Control how Tolbrin remembers and minimizes its application window."));
    ui.remember_window = checkBox(tr("Remember window size and position"),
                                  QStringLiteral("settings_remember_window"), behaviour.frame);
    ui.minimize_tray = checkBox(tr("Minimize to system tray"),
                                QStringLiteral("settings_minimize_tray"), behaviour.frame);
    windowColumn->addWidget(ui.remember_window);
    windowColumn->addWidget(ui.minimize_tray);
    if (!AppTray::is_available()) {
        // The stored choice stays shown and saved, for a desktop that has a tray.
        ui.minimize_tray->setEnabled(false);
        ui.minimize_tray->setToolTip(AppTray::unavailable_reason());
        ui.minimize_tray->setAccessibleDescription(AppTray::unavailable_reason());
        windowColumn->addWidget(plainLabel(AppTray::unavailable_reason(), behaviour.frame,
                                           QStringLiteral("settings_tray_unavailable")));
    }
    // Placed after the optional explanation, so the spare height stays at the bottom whether or
    // not that label was added.
    windowColumn->addStretch(1);
    columns->addWidget(columnRule(behaviour.frame));
    QVBoxLayout *notifyColumn = addColumn(
            columns, behaviour.frame, QStringLiteral("🔔"), accent::amber, tr("Notifications"),
            tr("Choose whether Tolbrin displays a desktop notification after "
               "downloads finish."));
    ui.completion_notification =
            checkBox(tr("Notify when downloads complete"),
                     QStringLiteral("settings_completion_notif"), behaviour.frame);
    notifyColumn->addWidget(ui.completion_notification);
    notifyColumn->addStretch(1);
    behaviour.body->addLayout(columns, 1);
    layout->addWidget(behaviour.frame, 5);
}

// The upper card holds the two live switches, whose signals create_settings_page() connects after
// the tabs are built. The lower one shows the activity log, first with the lines collected so far
// and then line by line through a signal.
void AppSettings::create_clipboard_settings_tab()
{
    MainWindow &w = window();
    SettingsPageWidgets &ui = *m_ui;
    auto [tab, layout] = beginTab(ui, QStringLiteral("clipboard"), tr("Clipboard"),
                                  tr("📋 Clipboard Preferences"),
                                  tr("Detect supported video links copied to the "
                                     "clipboard and control what Tolbrin does with "
                                     "those links."));

    const Card switches = makeCard(ui, tab, accent::blue, tr("Clipboard switches"));
    auto *columns = new QHBoxLayout;
    columns->setSpacing(18);
    QVBoxLayout *monitor = addColumn(
            columns, switches.frame, QStringLiteral("📎"), accent::green, tr("Clipboard Monitoring"),
            tr("Automatically detect supported video URLs copied to your clipboard."));
    ui.clipboard_toggle = checkBox(tr("Enable clipboard monitoring"),
                                   QStringLiteral("clipboard_toggle"), switches.frame);
    monitor->addWidget(ui.clipboard_toggle);
    monitor->addStretch(1);
    columns->addWidget(columnRule(switches.frame));
    QVBoxLayout *behaviour = addColumn(
            columns, switches.frame, QStringLiteral("⚙"), accent::purple, tr("Clipboard Behaviour"),
            tr("Choose whether detected video URLs are added directly to the download "
               "queue."));
    ui.auto_add_toggle = checkBox(tr("Automatically add detected URLs to queue"),
                                  QStringLiteral("auto_add_toggle"), switches.frame);
    behaviour->addWidget(ui.auto_add_toggle);
    behaviour->addStretch(1);
    switches.body->addLayout(columns, 1);
    layout->addWidget(switches.frame, 2);

    const Card activity = makeCard(ui, tab, accent::amber, tr("Recent Clipboard Activity"));
    auto *row = new QHBoxLayout;
    QVBoxLayout *column = addColumn(row, activity.frame, QStringLiteral("📋"), accent::amber,
                                    tr("Recent Clipboard Activity"),
                                    tr("Supported URLs detected while clipboard "
                                       "monitoring is active will appear below."));
    activity.body->addLayout(row, 1);
    ui.clipboard_log = new QPlainTextEdit(activity.frame);
    ui.clipboard_log->setObjectName(QStringLiteral("clipboard_log"));
    ui.clipboard_log->setReadOnly(true);
    ui.clipboard_log->setPlaceholderText(
            tr("Clipboard monitoring is disabled. Enable monitoring above to see "
               "detected URLs here."));
    ui.clipboard_log->setAccessibleName(tr("Recent Clipboard Activity"));
    ui.clipboard_log->setMinimumHeight(100);
    column->addWidget(ui.clipboard_log, 1);
    // The clipboard module keeps its log from the start; the page shows it from now on.
    for (const QString &line : w.app_clipboard().activity())
        ui.clipboard_log->appendPlainText(line);
    // Connected after the existing lines were copied: those are appended by the loop, and later
    // ones arrive through the signal. An earlier connection would rely on nothing being logged
    // during the loop.
    connect(&w.app_clipboard(), &AppClipboard::activity_logged, this,
            &AppSettings::log_clipboard_activity);
    layout->addWidget(activity.frame, 3);
}

// The rows are described as data and built in one loop, so a new tool needs one more entry and no
// layout code. The buttons act at once, which is why the footer is hidden on this tab.
void AppSettings::create_tools_settings_tab()
{
    SettingsPageWidgets &ui = *m_ui;
    //: A settings tab: update check, log folder, About
    auto [tab, layout] =
            beginTab(ui, QStringLiteral("tools"), tr("Tools"), tr("🧰 Tolbrin Tools"),
                     tr("Check for application updates, open diagnostic "
                        "logs, and view information about Tolbrin."));
    const Card tools = makeCard(ui, tab, accent::blue, tr("Tools"));
    // One row of the card. The strings are listed in the order the entries below fill them in;
    // since they have the same type, two swapped texts would compile without a warning.
    struct Row
    {
        QString emoji, accent, title, description, button, name;
        std::function<void()> action;
    };
    // The lambdas capture the window behind this reference, not the local name, so they stay
    // usable after the method returns for as long as the window lives. The page is a child of that
    // window.
    MainWindow &w = window();
    const QList<Row> rows = {
            {QStringLiteral("🔄"), accent::green, tr("Application Updates"),
             tr("Check whether a newer Tolbrin application version is available for "
                "your operating system."),
             tr("🔄 Check for Updates"), QStringLiteral("tools_check_updates_btn"),
             [&w] { w.app_update().check_for_updates(); }},
            {QStringLiteral("📋"), accent::purple, tr("Diagnostics & Logs"),
             tr("Open the active Tolbrin log folder for troubleshooting, "
                "diagnostics, and technical support."),
             tr("📂 Open Log Folder"), QStringLiteral("tools_open_log_folder_btn"),
             [this] { open_log_folder(); }},
            {QStringLiteral("ℹ️"), accent::amber, tr("About Tolbrin"),
             tr("View the current Tolbrin version and application information."),
             tr("ℹ️ About Tolbrin"), QStringLiteral("tools_about_btn"),
             [&w] { w.app_dialogs().show_about(); }},
    };
    for (const Row &entry : rows) {
        auto *row = new QHBoxLayout;
        row->setSpacing(14);
        // The returned layout is ignored, since the row's control stands beside the texts and not
        // below them.
        addColumn(row, tools.frame, entry.emoji, entry.accent, entry.title, entry.description);
        auto *button = pushButton(entry.button, entry.name, entry.title, tools.frame);
        button->setFixedSize(230, 42);
        // The connection keeps its own copy of the action, so the local list of rows may go away
        // when the method ends.
        connect(button, &QPushButton::clicked, this, entry.action);
        row->addWidget(button, 0, Qt::AlignVCenter);
        // Recorded so that _apply_settings_fixed_button_sizes() can give the three buttons one
        // common size. The 230 by 42 set above holds until that runs.
        ui.tools_action_buttons << button;
        tools.body->addLayout(row);
    }
    tools.body->addStretch(1);
    layout->addWidget(tools.frame, 1);
    // A check may have started before this page existed. Its signal is connected later, in
    // create_settings_page(), and would not be repeated for a check already under way, so the
    // state is read here, once the buttons are there to show it.
    if (w.app_update().app_update_check_running())
        show_update_check_running(true);
    // Measures the buttons after control has returned to the event loop, when the page is complete
    // and its style and fonts have had a chance to apply.
    QTimer::singleShot(0, this, [this] { _apply_settings_fixed_button_sizes(); });
}

// Three compact cards: the summary with the update source, one line per engine, and the
// maintenance buttons. The work is done by the window's AppUpdate; this method wires buttons to it
// and then picks up what it already knows, because reports may come in before the page is built.
void AppSettings::create_engines_settings_tab()
{
    SettingsPageWidgets &ui = *m_ui;
    MainWindow &w = window();
    auto [tab, layout] = beginTab(ui, QStringLiteral("engines"), tr("Engines"),
                                  tr("🛠 Tolbrin Engine Management"),
                                  tr("Check, maintain, and update the required Tolbrin "
                                     "media engines."));

    const Card health = makeCard(ui, tab, accent::blue, tr("Engine Health"), true);
    auto *row = new QHBoxLayout;
    QVBoxLayout *column = addColumn(row, health.frame, QStringLiteral("✅"), accent::green,
                                    tr("Engine Health"), {}, true);
    health.body->addLayout(row);
    // Engine versions and errors are outside text: never read as markup. Until a check has
    // reported, the summary says so rather than claiming that one runs.
    ui.engine_status_label = plainLabel(tr("🛠 Engines not checked yet"), health.frame,
                                        QStringLiteral("engine_status_label"));
    ui.engine_details_label = plainLabel(QStringLiteral("yt-dlp • FFmpeg • FFprobe • Deno"),
                                         health.frame, QStringLiteral("engine_details_label"));
    ui.engine_python_note =
            plainLabel(tr("⚠️ python3 was not found. yt-dlp from its releases runs on python3: "
                          "install python3 (Debian: apt install python3) before updating "
                          "yt-dlp."),
                       health.frame, QStringLiteral("engine_python_note"));
    // Hidden at first: whether python3 is missing is not known here until a check has reported.
    ui.engine_python_note->setVisible(false);
    column->addWidget(ui.engine_status_label);
    column->addWidget(ui.engine_details_label);
    column->addWidget(ui.engine_python_note);
    // Where Update Engines takes the engines from; saved at once, like everything on this tab.
    auto *sources = new QGridLayout;
    sources->setHorizontalSpacing(10);
    sources->setVerticalSpacing(8);
    //: Where the engines come from: chosen by Tolbrin
    ui.engine_source =
            comboBox({tr("Automatic"), tr("Engine releases"), tr("Update manifest")},
                     QStringLiteral("engine_source_combo"), tr("Engine source"), health.frame);
    ui.engine_source->setToolTip(
            tr("Automatic takes yt-dlp and Deno from their own releases unless an update manifest "
               "is configured"));
    //: yt-dlp's release channel (Stable or Nightly)
    ui.ytdlp_channel =
            comboBox({tr("Stable"), tr("Nightly")}, QStringLiteral("ytdlp_channel_combo"),
                     tr("yt-dlp release channel"), health.frame);
    ui.ytdlp_channel->setToolTip(
            tr("Nightly builds follow site changes within a day; stable releases come every few "
               "weeks"));
    sources->addWidget(fieldLabel(tr("Update source:"), health.frame, ui.engine_source), 0, 0);
    sources->addWidget(ui.engine_source, 0, 1);
    sources->addWidget(fieldLabel(tr("yt-dlp channel:"), health.frame, ui.ytdlp_channel), 1, 0);
    sources->addWidget(ui.ytdlp_channel, 1, 1);
    // An empty third row takes the spare height, so both choices stay at the top beside the
    // summary.
    sources->setRowStretch(2, 1);
    row->addLayout(sources);
    // Called once both boxes exist. Their activated signals are connected further down, and those
    // report choices made by the user, so showing a stored value does not save it again.
    showEngineSourceChoices();
    layout->addWidget(health.frame);

    const Card components = makeCard(ui, tab, accent::purple, tr("Installed Components"), true);
    auto *row2 = new QHBoxLayout;
    QVBoxLayout *column2 = addColumn(row2, components.frame, QStringLiteral("📦"), accent::purple,
                                     tr("Installed Components"), {}, true);
    components.body->addLayout(row2);
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(24);
    grid->setVerticalSpacing(4);
    struct Component
    {
        QString title;
        QString tip;
        QString key;
    };
    const QList<Component> engines = {
            {QStringLiteral("⬇ yt-dlp"), tr("Downloads and metadata"), QStringLiteral("yt_dlp")},
            {QStringLiteral("🎬 FFmpeg"), tr("Conversion and processing"), QStringLiteral("ffmpeg")},
            {QStringLiteral("🔍 FFprobe"), tr("Media analysis"), QStringLiteral("ffprobe")},
            {QStringLiteral("⚡ Deno"), tr("YouTube JavaScript support"), QStringLiteral("deno")}};
    // Each engine gets a cell of two labels, a bold title and a line below it for the details. The
    // lines are appended to engine_lines in the order of the list: yt-dlp, FFmpeg, FFprobe, Deno.
    for (int i = 0; i < engines.size(); ++i) {
        QLabel *label = plainLabel(engines[i].title, components.frame);
        label->setToolTip(engines[i].tip);
        QFont bold = label->font();
        bold.setBold(true);
        label->setFont(bold);
        // Version, where it comes from and, for yt-dlp, its age: filled in by each check.
        QLabel *line = plainLabel(QString(), components.frame,
                                  QStringLiteral("engine_line_") + engines[i].key);
        line->setTextInteractionFlags(Qt::TextSelectableByMouse);
        // section(' ', 1) drops everything up to the first space, so "⬇ yt-dlp" gives "yt-dlp" and
        // the name is read out without its emoji. A title without a space would leave the name
        // empty.
        line->setAccessibleName(tr("%1 version and source").arg(engines[i].title.section(u' ', 1)));
        ui.engine_lines << line;
        auto *cell = new QVBoxLayout;
        cell->setSpacing(2);
        cell->addWidget(label);
        cell->addWidget(line);
        // Fills two columns row by row: index 0 goes to row 0, column 0, index 1 to row 0, column
        // 1, and index 2, FFprobe, to row 1, column 0.
        grid->addLayout(cell, i / 2, i % 2);
    }
    column2->addLayout(grid);
    // Beside the heading, where it takes no height: shown while yt-dlp is out of date.
    ui.update_ytdlp_button = pushButton(tr("⬇ Update yt-dlp"), QStringLiteral("update_ytdlp_btn"),
                                        tr("Update yt-dlp"), components.frame);
    ui.update_ytdlp_button->setToolTip(
            tr("yt-dlp is out of date: download the newest one from its releases"));
    ui.update_ytdlp_button->setVisible(false);
    // Runs the same update as the Update Engines button below; this one is a shortcut placed next
    // to the engine lines.
    connect(ui.update_ytdlp_button, &QPushButton::clicked, this,
            [&w] { w.app_update().update_engines(); });
    row2->addWidget(ui.update_ytdlp_button, 0, Qt::AlignTop);
    layout->addWidget(components.frame);

    const Card maintenance = makeCard(ui, tab, accent::amber, tr("Engine Maintenance"), true);
    auto *row3 = new QHBoxLayout;
    addColumn(row3, maintenance.frame, QStringLiteral("🔄"), accent::amber, tr("Engine Maintenance"),
              tr("Verify the installed engines, or download the newest yt-dlp "
                 "and Deno, checked against their published SHA-256 sums."),
              true);
    maintenance.body->addLayout(row3);

    // The choice is written to the settings and saved immediately, as the footer with the save
    // button is hidden on this tab. The box is read through m_ui in the message, since the local
    // reference ui is not captured.
    connect(ui.engine_source, &QComboBox::activated, this, [this, &w](int index) {
        static const QStringList values{QStringLiteral("auto"), QStringLiteral("releases"),
                                        QStringLiteral("manifest")};
        // value() returns an empty string for an index outside the list, where operator[] would
        // not be allowed to be called.
        w.settings().set(QStringLiteral("engine_source"), values.value(index));
        _save_config_change();
        w.show_message(tr("✅ Engine source: %1").arg(m_ui->engine_source->currentText()),
                       QStringLiteral("success"));
    });
    // Index 1 is Nightly and any other index counts as Stable, which follows the order in which
    // the two entries were added above.
    connect(ui.ytdlp_channel, &QComboBox::activated, this, [this, &w](int index) {
        w.settings().set(QStringLiteral("ytdlp_channel"),
                         index == 1 ? QStringLiteral("nightly") : QStringLiteral("stable"));
        _save_config_change();
        w.show_message(tr("✅ yt-dlp channel: %1").arg(m_ui->ytdlp_channel->currentText()),
                       QStringLiteral("success"));
    });

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    ui.recheck_engines_button =
            pushButton(tr("🔍 Recheck Engines"), QStringLiteral("recheck_engines_btn"),
                       tr("Recheck Engines"), maintenance.frame);
    ui.update_engines_button =
            pushButton(tr("⬇ Update Engines"), QStringLiteral("update_engines_btn"),
                       tr("Update Engines"), maintenance.frame);
    ui.restore_engine_button =
            pushButton(tr("↩ Restore Previous Engine"), QStringLiteral("restore_engine_btn"),
                       tr("Restore previous engine"), maintenance.frame);
    ui.restore_engine_button->setToolTip(
            tr("Put back the yt-dlp (and Deno) that the last update replaced"));
    // The three buttons start at one size and stay equal later, because
    // _apply_settings_fixed_button_sizes() treats them as one group. The loop runs after their
    // creation, so the pointers are set.
    for (QPushButton *button : {ui.recheck_engines_button.data(), ui.update_engines_button.data(),
                                ui.restore_engine_button.data()}) {
        button->setFixedSize(230, 42);
        buttons->addWidget(button);
    }
    connect(ui.recheck_engines_button, &QPushButton::clicked, this,
            [&w] { w.app_update().check_engine_status(true); });
    connect(ui.update_engines_button, &QPushButton::clicked, this,
            [&w] { w.app_update().update_engines(); });
    connect(ui.restore_engine_button, &QPushButton::clicked, this,
            [&w] { w.app_update().restore_previous_engine(); });
    maintenance.body->addLayout(buttons);
    layout->addWidget(maintenance.frame);
    layout->addStretch(1);

    // A report that arrived before the page was built is shown at once; a check under way says
    // so.
    if (const std::optional<EngineStatusReport> &report = w.app_update().last_engine_report())
        show_engine_report(*report);
    // Comes after the stored report on purpose: when both apply, the summary should end with the
    // running check and not with the older result.
    if (w.app_update().engine_check_running())
        show_engine_status(tr("🔧 Checking installed engines..."),
                           tr("Please wait while Tolbrin checks yt-dlp, FFmpeg, "
                              "FFprobe, and Deno..."),
                           true);
    QTimer::singleShot(0, this, [this] { _apply_settings_fixed_button_sizes(); });
}

// Two cards of two columns each, for the network and for logging and cache. Unlike most of the
// other tabs this one also fills in its controls itself, at the end.
void AppSettings::create_advanced_settings_tab()
{
    SettingsPageWidgets &ui = *m_ui;
    auto [tab, layout] =
            beginTab(ui, QStringLiteral("advanced"), tr("Advanced"), tr("⚙ Advanced Preferences"),
                     tr("Configure network reliability, diagnostic "
                        "logging, and Tolbrin's local cache behaviour."));

    // Lays out one line of label, number and unit. An empty unit adds no label, as for the retry
    // attempts, and the stretch at the end keeps the parts together at the left.
    const auto spinRow = [](QVBoxLayout *column, QWidget *parent, const QString &label,
                            QSpinBox *spin, const QString &unit) {
        auto *line = new QHBoxLayout;
        line->addWidget(fieldLabel(label, parent, spin));
        line->addWidget(spin);
        if (!unit.isEmpty())
            line->addWidget(plainLabel(unit, parent));
        line->addStretch(1);
        column->addLayout(line);
    };

    const Card network = makeCard(ui, tab, accent::blue, tr("Network"));
    auto *columns = new QHBoxLayout;
    columns->setSpacing(18);
    QVBoxLayout *timeout = addColumn(
            columns, network.frame, QStringLiteral("🌐"), accent::blue, tr("Network Timeout"),
            tr("Maximum wait for a website response. Recommended: 30 seconds."));
    // The spin box limits the time-out to between 5 and 120 seconds; a time-out of 0, which many
    // network tools read as no limit, cannot be entered.
    ui.timeout = spinBox(5, 120, QStringLiteral("settings_timeout"),
                         tr("Network timeout in seconds"), network.frame);
    spinRow(timeout, network.frame, tr("Timeout:"), ui.timeout,
            //: The unit after the network time-out
            tr("seconds"));
    timeout->addStretch(1);
    columns->addWidget(columnRule(network.frame));
    QVBoxLayout *retry = addColumn(
            columns, network.frame, QStringLiteral("🔁"), accent::green, tr("Retry Attempts"),
            tr("Retries after a temporary network failure. Recommended: 3 attempts."));
    ui.retry =
            spinBox(1, 10, QStringLiteral("settings_retry"), tr("Retry attempts"), network.frame);
    spinRow(retry, network.frame, tr("Attempts:"), ui.retry, {});
    retry->addStretch(1);
    network.body->addLayout(columns, 1);
    layout->addWidget(network.frame, 2);

    const Card diagnostics = makeCard(ui, tab, accent::purple, tr("Logging and cache"));
    auto *columns2 = new QHBoxLayout;
    columns2->setSpacing(18);
    QVBoxLayout *logs = addColumn(
            columns2, diagnostics.frame, QStringLiteral("📝"), accent::purple, tr("Logging & Debug"),
            tr("Control the technical information Tolbrin records for troubleshooting "
               "and support."));
    ui.debug_logging = checkBox(tr("Enable debug logging"),
                                QStringLiteral("settings_debug_logging"), diagnostics.frame);
    ui.save_logs = checkBox(tr("Save logs to file"), QStringLiteral("settings_save_logs"),
                            diagnostics.frame);
    logs->addWidget(ui.debug_logging);
    logs->addWidget(ui.save_logs);
    logs->addStretch(1);
    columns2->addWidget(columnRule(diagnostics.frame));
    QVBoxLayout *cache = addColumn(
            columns2, diagnostics.frame, QStringLiteral("💾"), accent::amber, tr("Cache Management"),
            tr("Store thumbnails and video details locally for faster repeated "
               "loading."));
    ui.cache_enabled = checkBox(tr("Enable caching"), QStringLiteral("settings_cache_enabled"),
                                diagnostics.frame);
    cache->addWidget(ui.cache_enabled);
    ui.cache_retention = spinBox(1, 90, QStringLiteral("settings_cache_retention"),
                                 tr("Cache retention in days"), diagnostics.frame);
    spinRow(cache, diagnostics.frame, tr("Retention:"), ui.cache_retention,
            //: The unit after the cache retention
            tr("days"));
    cache->addStretch(1);
    diagnostics.body->addLayout(columns2, 1);
    layout->addWidget(diagnostics.frame, 4);

    // The controls show the stored values from the start.
    const Settings &settings = window().settings();
    // setValue() clamps to the ranges given above, so an out-of-range entry is shown at the
    // nearest limit: a stored time-out of 300 appears as 120, and a retry count of 0 as 1.
    ui.timeout->setValue(settings.whole_number(QStringLiteral("network_timeout")));
    ui.retry->setValue(settings.whole_number(QStringLiteral("retry_attempts")));
    ui.debug_logging->setChecked(settings.flag(QStringLiteral("debug_logging")));
    ui.save_logs->setChecked(settings.flag(QStringLiteral("save_logs")));
    ui.cache_enabled->setChecked(settings.flag(QStringLiteral("cache_enabled")));
    ui.cache_retention->setValue(settings.whole_number(QStringLiteral("cache_retention_days")));
}

// The cards sit in a scroll area instead of directly in the tab. The lower card checks its fields
// while the user types and shows the first problem at its bottom, through optionsProblem().
void AppSettings::create_options_settings_tab()
{
    SettingsPageWidgets &ui = *m_ui;
    auto [tab, layout] = beginTab(
            //: A settings tab: the defaults of the download options and the connection
            ui, QStringLiteral("options"), tr("Options"),
            tr("🧩 Download Options and Connection"),
            tr("Choose the options new downloads start with, and how Tolbrin's "
               "engines reach websites."));
    // More than a small window's height: the tab's cards scroll, the heading stays.
    auto *area = new QScrollArea(tab);
    ui.options_area = area;
    area->setObjectName(QStringLiteral("settings_options_area"));
    area->setFrameShape(QFrame::NoFrame);
    // The content follows the width of the area, so the labels wrap to it. Without this the
    // content would keep its own size and could leave space at the side or need a horizontal
    // scroll bar.
    area->setWidgetResizable(true);
    // Tab goes to the controls inside, and the area scrolls to the one that has the focus.
    area->setFocusPolicy(Qt::NoFocus);
    area->setAccessibleName(tr("Download options and connection"));
    // Created without a parent; setWidget() below hands it over to the scroll area, which then
    // deletes it. The cards are parented to it, not to the tab, so that they scroll with it.
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("settings_options_content"));
    area->setStyleSheet(QStringLiteral("QScrollArea#settings_options_area, "
                                       "QWidget#settings_options_content, "
                                       "QWidget#download_options { background: transparent; }"));
    auto *cards = new QVBoxLayout(content);
    cards->setContentsMargins(0, 0, 0, 0);
    cards->setSpacing(10);
    area->setWidget(content);
    // Together with the transparent background in the style sheet this lets the tab's own
    // background show between and around the cards.
    area->viewport()->setAutoFillBackground(false);
    layout->addWidget(area, 1);

    const Card defaults = makeCard(ui, content, accent::blue, tr("Default Download Options"));
    auto *row = new QHBoxLayout;
    QVBoxLayout *column =
            addColumn(row, defaults.frame, QStringLiteral("🧩"), accent::blue,
                      tr("Default Download Options"),
                      tr("New downloads start with these choices; the Add URL page's More "
                         "options changes them for the items added next."));
    defaults.body->addLayout(row);
    // Kept in the record because optionsProblem() asks this widget for its own problem when its
    // options are to be checked as well.
    ui.download_options = new DownloadOptionsWidget(QDir::homePath(), defaults.frame);
    column->addWidget(ui.download_options);
    cards->addWidget(defaults.frame);

    const Card connection = makeCard(ui, content, accent::purple, tr("Connection"));
    auto *columns = new QHBoxLayout;
    columns->setSpacing(18);
    QVBoxLayout *proxy =
            addColumn(columns, connection.frame, QStringLiteral("🌐"), accent::purple, tr("Proxy"),
                      tr("Send every engine request (information, previews and downloads) "
                         "through a proxy."));
    ui.proxy_enabled =
            checkBox(tr("Use a proxy"), QStringLiteral("settings_proxy_enabled"), connection.frame);
    ui.proxy_enabled->setToolTip(
            tr("Every engine run goes through the proxy below; a proxy that cannot "
               "be used stops the run instead of going out without it"));
    proxy->addWidget(ui.proxy_enabled);
    ui.proxy_url = new QLineEdit(connection.frame);
    ui.proxy_url->setObjectName(QStringLiteral("settings_proxy_url"));
    ui.proxy_url->setAccessibleName(tr("Proxy address"));
    ui.proxy_url->setToolTip(tr("An http://, https://, socks5:// or socks5h:// "
                                "address with a host and an optional port"));
    auto *proxyRow = new QHBoxLayout;
    //: The proxy's address
    proxyRow->addWidget(fieldLabel(tr("Address:"), connection.frame, ui.proxy_url));
    proxyRow->addWidget(ui.proxy_url, 1);
    proxy->addLayout(proxyRow);
    proxy->addStretch(1);
    columns->addWidget(columnRule(connection.frame));
    QVBoxLayout *engine =
            addColumn(columns, connection.frame, QStringLiteral("🛠"), accent::amber,
                      tr("Engine Arguments"),
                      tr("The browser name websites see, and yt-dlp options of your own for "
                         "downloads."));
    ui.user_agent = new QLineEdit(connection.frame);
    ui.user_agent->setObjectName(QStringLiteral("settings_user_agent"));
    ui.user_agent->setAccessibleName(tr("User agent"));
    ui.user_agent->setToolTip(tr("The user agent every engine run sends; empty for "
                                 "the engine's own"));
    ui.custom_args = new QLineEdit(connection.frame);
    ui.custom_args->setObjectName(QStringLiteral("settings_custom_ytdlp_args"));
    ui.custom_args->setAccessibleName(tr("Own yt-dlp arguments"));
    ui.custom_args->setToolTip(
            tr("yt-dlp options added before the URL of every download, split as a "
               "shell splits words; options that run commands or write outside the "
               "download folder are refused"));
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(12);
    grid->addWidget(fieldLabel(tr("User agent:"), connection.frame, ui.user_agent), 0, 0);
    grid->addWidget(ui.user_agent, 0, 1);
    grid->addWidget(fieldLabel(tr("Own arguments:"), connection.frame, ui.custom_args), 1, 0);
    grid->addWidget(ui.custom_args, 1, 1);
    grid->setColumnStretch(1, 1);
    engine->addLayout(grid);
    engine->addStretch(1);
    connection.body->addLayout(columns);
    ui.connection_problem =
            plainLabel({}, connection.frame, QStringLiteral("settings_connection_problem"));
    // Hidden while there is nothing to report, so it takes no room in the card; the check below
    // shows and hides it with its text.
    ui.connection_problem->hide();
    connection.body->addWidget(ui.connection_problem);
    cards->addWidget(connection.frame);
    cards->addStretch(1);

    // Captures this and not the local ui: the lambda outlives the method, and going through m_ui
    // on each call finds the current record or none. It asks only for connection problems, since a
    // faulty download option would be out of place in this card.
    const auto checkConnection = [this] {
        if (!m_ui || !m_ui->connection_problem)
            return;
        const QString problem = optionsProblem(false);
        m_ui->connection_problem->setText(problem);
        m_ui->connection_problem->setVisible(!problem.isEmpty());
    };
    // The check runs when the switch changes and not just when the address does: a malformed
    // address is ignored while the proxy is off and becomes a problem the moment it is turned on.
    connect(ui.proxy_enabled, &QCheckBox::toggled, this, checkConnection);
    connect(ui.proxy_url, &QLineEdit::textChanged, this, checkConnection);
    connect(ui.custom_args, &QLineEdit::textChanged, this, checkConnection);
}

// Returns the first problem as a text ready to show, or an empty string when there is none. The
// order is download options, proxy, own arguments, so with a bad proxy and bad arguments the user
// sees the proxy first and the arguments after fixing it.
QString AppSettings::optionsProblem(bool with_options) const
{
    if (!m_ui)
        return {};
    // Callers choose whether the options widget is included; the live check of the Connection card
    // passes false.
    if (with_options && m_ui->download_options) {
        if (const QString problem = m_ui->download_options->problem(); !problem.isEmpty())
            return QStringLiteral("⚠️ ") + problem;
    }
    // Looks at the address only while the proxy is switched on. It is trimmed first, so a space
    // picked up when pasting does not count as an error.
    if (m_ui->proxy_enabled && m_ui->proxy_url && m_ui->proxy_enabled->isChecked()) {
        if (const QString problem = proxy_problem(m_ui->proxy_url->text().trimmed());
            !problem.isEmpty())
            return tr("⚠️ The proxy cannot be used: %1").arg(problem);
    }
    // The arguments are checked whether or not the proxy is on. The text goes in untrimmed, and an
    // empty field is judged by own_arguments_problem() like any other content.
    if (m_ui->custom_args) {
        if (const QString problem = own_arguments_problem(m_ui->custom_args->text());
            !problem.isEmpty())
            return QStringLiteral("⚠️ ") + problem;
    }
    return {};
}

// ---- Look and layout --------------------------------------------------------------------------

void AppSettings::_update_settings_footer_visibility()
{
    // Also called from a timer and from the tab signal, so it has to cope with a record or widgets
    // that are not there.
    if (!m_ui || !m_ui->tabs || !m_ui->footer)
        return;
    // The Tools and Engines tabs act at once; there is nothing to save or reset there.
    const QString key = currentTabKey(*m_ui);
    // Named as exceptions rather than as a list of tabs with a footer: a new tab gets the save and
    // reset buttons unless it is added here. An empty key, with no tab selected, also shows them.
    const bool shown = key != u"tools" && key != u"engines";
    m_ui->footer->setVisible(shown);
    // Hiding the footer already hides its buttons. Disabling them as well means that a click()
    // from code has no effect while a tab without a footer is shown.
    for (QPushButton *button : {m_ui->reset_button.data(), m_ui->save_button.data()}) {
        if (button) {
            button->setVisible(shown);
            button->setEnabled(shown);
        }
    }
}

// Applies the window's current profile to the finished page: margins, tab spacing, field heights,
// text styles, button sizes and tab padding. It can be called repeatedly, since each value is set
// from the profile and not derived from the previous one.
void AppSettings::update_settings_responsive_layout()
{
    if (!m_ui || !m_ui->page)
        return;
    const ResponsiveProfile &profile = window().get_responsive_profile();
    for (QVBoxLayout *body : std::as_const(m_ui->card_bodies)) {
        // Entries can be null once their layout has been deleted, and are then skipped.
        if (body) {
            body->setContentsMargins(profile.card_margins);
            body->setSpacing(profile.card_spacing);
        }
    }
    // Larger text leaves less room between the cards of the fuller tabs.
    const int f = std::clamp(profile.font_size, 10, 22);
    // Maps the font size to a factor from 0 at 11 px to 1 at 22 px. Size 10 would give about -0.09
    // and is raised to 0, so the spacing does not grow beyond its normal value.
    const double g = std::clamp((f - 11) / 11.0, 0.0, 1.0);
    for (const SettingsPageWidgets::Tab &tab : std::as_const(m_ui->tab_layouts)) {
        if (!tab.layout)
            continue;
        // Tabs not named below keep the profile's spacing. At font size 16 the factor is 5/11,
        // about 0.45: downloads gets 10 - 3.64, rounded to 6, interface and advanced get 5, and
        // engines gets 6. At 22 they end at 2, 2 and 4.
        int spacing = profile.tab_spacing;
        if (tab.key == u"downloads")
            spacing = int(std::lround(10 - 8 * g));
        else if (tab.key == u"interface" || tab.key == u"advanced")
            spacing = int(std::lround(8 - 6 * g));
        else if (tab.key == u"engines")
            spacing = int(std::lround(8 - 4 * g));
        tab.layout->setSpacing(spacing);
    }
    const QList<QWidget *> inputs = m_ui->page->findChildren<QWidget *>();
    // Finds the entry fields by type, so fields added to any tab, or inside the download options
    // widget, are covered without being registered. The line edit within a spin box is left out:
    // it is sized by the spin box, and a minimum of its own would push against the frame.
    for (QWidget *input : inputs) {
        const bool field = (qobject_cast<QLineEdit *>(input) &&
                            !qobject_cast<QAbstractSpinBox *>(input->parentWidget())) ||
                           qobject_cast<QComboBox *>(input) ||
                           qobject_cast<QAbstractSpinBox *>(input);
        if (field)
            input->setMinimumHeight(profile.input_height);
    }
    _apply_settings_responsive_text_styles();
    _apply_settings_fixed_button_sizes();
    // Clears a minimum set on the frame itself, leaving the height of the card to its layout and
    // contents.
    for (QFrame *card : std::as_const(m_ui->engine_cards)) {
        if (card)
            card->setMinimumHeight(0);
    }
    // A change of font can alter the width of the titles without any resize of the tab widget, so
    // the fit is checked here as well as in eventFilter().
    fitSettingsTabs();
    // The scrolled cards take their new minimum even while their tab is hidden, when no layout
    // request of theirs reaches the scroll area.
    if (m_ui->options_area)
        QCoreApplication::postEvent(m_ui->options_area, new QEvent(QEvent::LayoutRequest));
}

// Refits the tab titles when the tab widget is resized. When Qt delivers the event, width()
// already gives the new size, so fitSettingsTabs() can measure directly.
bool AppSettings::eventFilter(QObject *watched, QEvent *event)
{
    // The type first: a widget being destroyed still sends events, and comparing it with the
    // QPointer would cast what is no longer a tab widget.
    if (event->type() == QEvent::Resize && m_ui && qobject_cast<QTabWidget *>(watched) &&
        watched == m_ui->tabs.data())
        fitSettingsTabs();
    // The result is left to the base class. Returning true here instead would keep the tab widget
    // from handling its own resize.
    return FeatureModule::eventFilter(watched, event);
}

void AppSettings::fitSettingsTabs()
{
    // The tab titles in one row without scroll buttons: longer titles (another language, a
    // larger font) take narrower padding, down to what still reads as a tab.
    QTabWidget *tabs = m_ui ? m_ui->tabs.data() : nullptr;
    // Before the first layout there may be no usable width, and a choice made for it would only
    // have to be made again.
    if (!tabs || tabs->width() <= 0)
        return;
    // Keeps 4 px in reserve, so titles that would fill the bar to its last pixel already get the
    // next narrower padding.
    const int room = tabs->width() - 4;
    // Each restyle costs a polish of the bar: the padding is chosen again only for another width
    // or font size.
    const QSize fittedFor(room, tabs->font().pixelSize() + tabs->font().pointSize() * 1000);
    // The stored size is a key and not a measurement. QFont gives -1 for the unit that was not
    // set, so a font of 14 px yields 14 - 1000 = -986 and one of 10 pt yields -1 + 10000 = 9999;
    // the two units cannot be mistaken for each other at ordinary sizes.
    if (tabs->property("fitted_for").toSize() == fittedFor)
        return;
    // Stored before the bar is restyled: if the new style leads to another call with the same
    // width and font, that call returns at once instead of starting over.
    tabs->setProperty("fitted_for", fittedFor);
    // The padding is set on the bar alone: on the tab widget it would repolish every page.
    QTabBar *bar = tabs->tabBar();
    // Tries the paddings from wide to narrow and stops at the first that fits. 24 stands for no
    // sheet of its own, which leaves the bar to the application's style; starting there each time
    // lets the padding widen again when the window grows. If even 7 is too wide, it stays in
    // place.
    for (const int padding : {24, 18, 14, 10, 7}) {
        const QString sheet = padding == 24 ? QString()
                                            : QStringLiteral("QTabBar::tab { padding-left: %1px; "
                                                             "padding-right: %1px; }")
                                                      .arg(padding);
        if (bar->styleSheet() != sheet)
            bar->setStyleSheet(sheet);
        // The size hint has to be read after the sheet is set, as it is calculated from the
        // padding now in force.
        if (bar->sizeHint().width() <= room)
            return;
    }
}

// Gives the descriptions and check boxes of the page their theme colour and font size. It searches
// the page's children instead of a list, so labels created inside nested widgets are covered too.
void AppSettings::_apply_settings_responsive_text_styles()
{
    if (!m_ui || !m_ui->page)
        return;
    const ThemePalette &palette = theme_palette(is_dark_theme_name(window().current_theme()));
    const int f = std::clamp(window().get_responsive_profile().font_size, 10, 22);
    // The text is 2 px larger than the profile's font but at least 13 px: font size 10 gives 13,
    // 16 gives 18 and 22 gives 24.
    const QString style = QStringLiteral("QLabel { color: %1; font-size: %2px; font-weight: 750; }")
                                  .arg(palette.description_text)
                                  .arg(std::clamp(f + 2, 13, 25));
    const QList<QLabel *> labels = m_ui->page->findChildren<QLabel *>();
    for (QLabel *label : labels) {
        // Headings and field captions get their look elsewhere, and badges carry their own sheet.
        // Anything else counts as description text, including labels that have a different name,
        // such as engine_status_label.
        const QString name = label->objectName();
        if (name == u"content_title" || name == u"settings_label" || name == u"page_title" ||
            label->property("class").toString() == u"page-title" ||
            label->property("settings_accent_label").toBool())
            continue;
        // Setting a style sheet makes Qt polish the widget again even if the text is the same, and
        // this pass runs on each relayout; the comparison limits that work to real changes.
        if (label->styleSheet() != style)
            label->setStyleSheet(style);
    }
    const QString checkboxStyle = window().get_checkbox_style();
    const QList<QCheckBox *> boxes = m_ui->page->findChildren<QCheckBox *>();
    for (QCheckBox *box : boxes) {
        if (box->styleSheet() != checkboxStyle)
            box->setStyleSheet(checkboxStyle);
    }
}

// Works in two steps per group: first find the largest size any button needs, then give that size
// to all of them. It has to run again after a font or profile change, because a fixed size does
// not follow the text.
void AppSettings::_apply_settings_fixed_button_sizes()
{
    if (!m_ui)
        return;
    const ResponsiveProfile &profile = window().get_responsive_profile();
    struct Group
    {
        // The allowances are what is added to the measured text, for padding, border and some air;
        // hint_allowance corrects the button's own suggested height and may be negative.
        QList<QPushButton *> buttons;
        QSize base;
        int width_allowance;
        int height_allowance;
        int hint_allowance;
    };
    const QSize tools = profile.tools_button_size;
    const QSize engines = profile.engine_button_size;
    const QSize footer = profile.settings_footer_button_size;
    QList<QPushButton *> toolButtons;
    for (QPushButton *button : std::as_const(m_ui->tools_action_buttons))
        toolButtons << button;
    // The base sizes are slightly below those of the profile but have a floor. A tools size of 260
    // by 50, for instance, gives max(220, 200) by max(40, 42), that is 220 by 42.
    const QList<Group> groups = {
            {toolButtons,
             {std::max(220, tools.width() - 60), std::max(40, tools.height() - 8)},
             82,
             22,
             0},
            {{m_ui->recheck_engines_button.data(), m_ui->update_engines_button.data(),
              m_ui->restore_engine_button.data()},
             {std::max(220, engines.width() - 30), std::max(40, engines.height() - 4)},
             82,
             22,
             0},
            {{m_ui->reset_button.data(), m_ui->save_button.data()},
             {std::max(200, footer.width() - 30), std::max(42, footer.height() - 8)},
             84,
             22,
             -6},
    };
    // Every button of a group takes the size the largest need among them sets.
    for (const Group &group : groups) {
        // A default QSize is -1 by -1, so the first button measured replaces it entirely. If a
        // group has no live button it stays invalid, but then there is nothing to apply it to
        // either.
        QSize shared;
        for (const QPushButton *button : group.buttons) {
            if (!button)
                continue;
            const QFontMetrics metrics(button->font());
            // Whichever is larger, the base or the text with its allowance: with a base of 220, a
            // text of 120 px stays at 220, while one of 150 px needs 232. This is what keeps
            // longer translations from being cut off.
            const int width =
                    std::max(group.base.width(),
                             metrics.horizontalAdvance(button->text()) + group.width_allowance);
            // Three lower bounds for the height: the base, the line height of the font plus its
            // allowance, and the style's own suggestion. The last one covers a style whose padding
            // is larger than assumed here.
            const int height =
                    std::max({group.base.height(), metrics.height() + group.height_allowance,
                              button->sizeHint().height() + group.hint_allowance});
            shared = shared.expandedTo(QSize(width, height));
        }
        for (QPushButton *button : group.buttons) {
            if (button)
                button->setFixedSize(shared);
        }
    }
}

// Builds the complete sheet for the current theme. The step buttons are given sizes and colours
// here, and the arrows need image files, which stepArrowImage() creates on the first call.
QString AppSettings::get_spinbox_style() const
{
    const ThemePalette &p = theme_palette(is_dark_theme_name(window().current_theme()));
    // The values are passed in one arg() call, which replaces the nine markers in a single pass.
    // In a chain of calls, a percent sign followed by a digit in an image path could be taken for
    // a marker. %4 and %6 receive the same accent, for the step buttons and for focus and
    // selection.
    return QStringLiteral(
                   "QSpinBox { background-color: %1; color: %3; border: 2px solid %2; "
                   "border-radius: 7px; min-width: 82px; max-width: 110px; min-height: 34px; "
                   "max-height: 38px; padding: 2px 22px 2px 6px; font-size: 14px; font-weight: "
                   "bold; "
                   "selection-background-color: %6; selection-color: %9; }\n"
                   "QSpinBox:focus { border-color: %6; }\n"
                   "QSpinBox QLineEdit { font-size: 13px; font-weight: bold; background: "
                   "transparent; color: %3; }\n"
                   "QSpinBox::up-button { subcontrol-origin: border; subcontrol-position: top "
                   "right; width: 20px; height: 16px; background-color: %4; border: none; "
                   "border-top-right-radius: 5px; }\n"
                   "QSpinBox::down-button { subcontrol-origin: border; subcontrol-position: "
                   "bottom right; width: 20px; height: 16px; background-color: %4; border: none; "
                   "border-bottom-right-radius: 5px; }\n"
                   "QSpinBox::up-button:hover, QSpinBox::down-button:hover { background-color: "
                   "%5; }\n"
                   "QSpinBox::up-arrow { image: url(\"%7\"); width: 10px; height: 6px; }\n"
                   "QSpinBox::down-arrow { image: url(\"%8\"); width: 10px; height: 6px; }\n")
            .arg(p.spin_background, p.spin_border, p.text, p.check_accent, p.spin_step_hover,
                 p.check_accent, stepArrowImage(true), stepArrowImage(false),
                 fixed_colour::on_colour);
}

// Called when the page is built and on each theme change, after the colours have been switched. It
// covers the spin boxes of the whole page, wherever they are nested.
void AppSettings::apply_spinbox_fix()
{
    if (!m_ui || !m_ui->page)
        return;
    // Built once for all boxes rather than inside the loop, since each call looks up both arrow
    // images on disk.
    const QString style = get_spinbox_style();
    const QList<QSpinBox *> spins = m_ui->page->findChildren<QSpinBox *>();
    for (QSpinBox *spin : spins) {
        // The alignment is a property of the widget and not part of the style sheet, so it is set
        // separately; setting it again changes nothing.
        spin->setAlignment(Qt::AlignCenter);
        if (spin->styleSheet() != style)
            spin->setStyleSheet(style);
    }
}
