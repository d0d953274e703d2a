#include "gui/theme.h"

#include "core/logging.h"
#include "core/platform.h"
#include "core/settings.h"
#include "core/theme_manager.h"
#include "core/title_bar.h"
#include "gui/download_item_widget.h"
#include "gui/main_window.h"
#include "gui/navigation.h"
#include "gui/page_view.h"
#include "gui/pages/add_url_page.h"
#include "gui/settings.h"
#include "gui/status_bar.h"
#include "gui/widget_updates.h"

#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QStyle>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>

namespace {

constexpr int kFrameMs = 16;

QString px(int value)
{
    return QString::number(value) + QStringLiteral("px");
}

// Makes a widget and everything inside it read the style sheets again, as a change of the
// window's sheet would for the whole window, leaving out the widgets in skip and what they hold.
// Widgets not polished yet get the current rules when they are first shown.
void repolishTree(QWidget *widget, const QList<QPointer<QWidget>> &skip = {})
{
    if (!widget->testAttribute(Qt::WA_WState_Polished) || skip.contains(widget))
        return;
    QStyle *style = widget->style();
    style->unpolish(widget);
    style->polish(widget);
    QEvent change(QEvent::StyleChange);
    QCoreApplication::sendEvent(widget, &change);
    widget->update();
    const QObjectList children = widget->children();
    for (QObject *child : children) {
        if (child->isWidgetType())
            repolishTree(static_cast<QWidget *>(child), skip);
    }
}

} // namespace

AppTheme::AppTheme(MainWindow &window)
    : FeatureModule(window)
    , _current_theme(ThemeManager().get_theme())
    , m_spinboxFix(new QTimer(this))
    , m_pageRestyle(new QTimer(this))
{
    m_pageRestyle->setSingleShot(true);
    connect(m_pageRestyle, &QTimer::timeout, this, &AppTheme::restyleNextPage);
    m_spinboxFix->setSingleShot(true);
    m_spinboxFix->setInterval(100);
    qApp->installEventFilter(this);
    connect(m_spinboxFix, &QTimer::timeout, this,
            [this] { this->window().app_settings().apply_spinbox_fix(); });
}

AppTheme::~AppTheme() = default;

bool AppTheme::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::PaletteChange || !watched->isWidgetType())
        return false;
    auto *field = static_cast<QWidget *>(watched);
    if (!qobject_cast<QLineEdit *>(field) && !qobject_cast<QPlainTextEdit *>(field) &&
        !qobject_cast<QTextEdit *>(field))
        return false;
    // Fields of this window only: a window of its own keeps its own colours.
    bool inWindow = false;
    for (const QWidget *part = field; part && !inWindow; part = part->parentWidget())
        inWindow = part == &window();
    if (!inWindow)
        return false;
    // By the field's own ground, so a page still waiting for a switch's new look keeps the old
    // one throughout, hint included.
    QPalette palette = field->palette();
    const QColor colour(
            placeholder_colour_for(palette.color(field->backgroundRole()).name(QColor::HexRgb)));
    if (palette.color(QPalette::PlaceholderText) == colour)
        return false;
    // All colour groups: the hint keeps its colour when the window loses the focus.
    palette.setColor(QPalette::PlaceholderText, colour);
    field->setPalette(palette); // a palette change again, which finds the colour in place
    return false;
}

QMap<QString, int> AppTheme::get_ui_font_sizes() const
{
    return ui_font_sizes(window().settings().value(QStringLiteral("font_size")));
}

QString AppTheme::get_checkbox_style() const
{
    return checkbox_style(window().current_theme(),
                          get_ui_font_sizes().value(QStringLiteral("normal"), 11),
                          check_tick_image_path());
}

QString AppTheme::check_tick_image_path()
{
    static const QString path = [] {
        // A plain folder name: the style sheet's url() takes it as written.
        static QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/tolbrin-XXXXXX"));
        if (!folder.isValid())
            return QString();
        // The indicator is 20 px with a 2 px border: the mark fills the 16 px inside.
        QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::white, 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        QPainterPath tick;
        tick.moveTo(3.2, 8.4);
        tick.lineTo(6.6, 11.8);
        tick.lineTo(12.8, 4.4);
        painter.drawPath(tick);
        painter.end();
        const QString file = folder.filePath(QStringLiteral("check_tick.png"));
        if (!image.save(file, "PNG")) {
            qCWarning(lcTheme).noquote()
                    << QStringLiteral("Could not write the check mark: ") + file;
            return QString();
        }
        return file;
    }();
    return path;
}

void AppTheme::apply_enhanced_theme(const QString &theme_name)
{
    MainWindow &w = window();
    // Until the window has its page stack there is nothing to style; the window applies its
    // theme once it is built.
    QWidget *current = w.current_page();
    if (!current)
        return;
    _current_theme = theme_name;
    const bool dark = is_dark_theme_name(theme_name);
    const QString value = window_theme_property_value(theme_name);
    const bool switched = w.property(kWindowThemeProperty).toString() != value;
    w.setProperty(kWindowThemeProperty, value);
    const QString sheet = window_style_sheet_all_themes(get_ui_font_sizes());
    if (w.styleSheet() != sheet) {
        // A new sheet (the first one, or new font sizes) re-polishes every widget.
        w.setStyleSheet(sheet);
        m_pagesToRestyle.clear();
    } else if (switched) {
        // The visible part now; the other pages wait for their turn.
        for (const QString &key : w.page_keys()) {
            QWidget *page = w.page_widget(key);
            if (page && page != current && !m_pagesToRestyle.contains(page))
                m_pagesToRestyle.append(page);
        }
        repolishTree(&w, m_pagesToRestyle);
    }
    _apply_title_bar_theme(dark);
    w.settings().set(QStringLiteral("theme"), theme_name);
    runRefreshPasses();
    m_spinboxFix->start();
    // The hidden pages begin a frame later, after the switched part of the window is painted.
    if (!m_pagesToRestyle.isEmpty())
        m_pageRestyle->start(kFrameMs);
    qCInfo(lcTheme).noquote() << QStringLiteral("Applied ") + theme_name + QStringLiteral(" theme");
}

void AppTheme::restyle_page(QWidget *page)
{
    if (!page || !m_pagesToRestyle.removeOne(page))
        return;
    repolishTree(page);
    // The same passes in the same order as a switch, over this page alone.
    m_restylingPage = page;
    runRefreshPasses();
    m_restylingPage = nullptr;
    qCDebug(lcTheme).noquote() << QStringLiteral("Restyled the ") + page->objectName() +
                                          QStringLiteral(" for ") + _current_theme;
}

void AppTheme::runRefreshPasses()
{
    if (!m_restylingPage)
        _force_status_bar_theme_update(_current_theme);
    _update_text_colors_for_theme(_current_theme);
    update_page_title_colors();
    update_all_label_colors();
    update_input_field_colors();
    refresh_all_page_themes();
}

int AppTheme::pending_page_restyles() const
{
    return int(std::count_if(m_pagesToRestyle.cbegin(), m_pagesToRestyle.cend(),
                             [](const QPointer<QWidget> &page) { return !page.isNull(); }));
}

void AppTheme::restyleNextPage()
{
    m_pagesToRestyle.removeAll(nullptr);
    if (m_pagesToRestyle.isEmpty())
        return;
    restyle_page(m_pagesToRestyle.first());
    // One page per turn of the event loop, so input and painting go on in between.
    if (!m_pagesToRestyle.isEmpty())
        m_pageRestyle->start(0);
}

bool AppTheme::waitsForRestyle(const QWidget *widget) const
{
    for (const QWidget *part = widget; part; part = part->parentWidget()) {
        for (const QPointer<QWidget> &page : m_pagesToRestyle) {
            if (page == part)
                return true;
        }
    }
    return false;
}

template<typename T>
QList<T *> AppTheme::styledWidgets() const
{
    if (m_restylingPage)
        return m_restylingPage->findChildren<T *>();
    QList<T *> widgets = window().findChildren<T *>();
    if (!m_pagesToRestyle.isEmpty())
        widgets.removeIf([this](const T *widget) { return waitsForRestyle(widget); });
    return widgets;
}

void AppTheme::toggle_theme()
{
    const QString next = is_dark_theme_name(_current_theme) ? QStringLiteral("light_theme")
                                                            : QStringLiteral("dark_theme");
    apply_enhanced_theme(next);
    _current_theme = next;
    window().add_url_page().set_theme_button_glyph(is_dark_theme_name(next));
    update_input_field_colors();
    _force_status_bar_theme_update(next);
}

bool AppTheme::pageBuilt(const QString &key) const
{
    QWidget *page = window().page_widget(key);
    if (page && (m_restylingPage ? m_restylingPage == page : !waitsForRestyle(page)))
        return true;
    qCDebug(lcTheme).noquote() << QStringLiteral("Theme refresh skipped: the ") + key +
                                          (page ? QStringLiteral(" page takes it later")
                                                : QStringLiteral(" page is not built yet"));
    return false;
}

void AppTheme::_apply_title_bar_theme(bool is_dark)
{
    // Only Windows needs asking; elsewhere the native title bar follows the desktop's theme.
    const std::optional<DarkTitleBarRequest> request =
            window_title_bar_request(platform::current_system(), is_dark);
    if (!request)
        return;
    if (!apply_title_bar_request(quintptr(window().winId()), *request))
        qCDebug(lcTheme) << "Could not apply title bar theme: the window manager refused it";
}

void AppTheme::_force_status_bar_theme_update(const QString &theme_name)
{
    Q_UNUSED(theme_name); // the status bar reads the current theme itself
    window().app_status_bar()._reset_status_bar_style();
}

void AppTheme::_update_text_colors_for_theme(const QString &theme_name)
{
    Q_UNUSED(theme_name); // the check box style is that of the current theme
    const QString style = get_checkbox_style();
    const QList<QCheckBox *> boxes = styledWidgets<QCheckBox>();
    for (QCheckBox *box : boxes)
        set_style_sheet_if_changed(box, style);
}

void AppTheme::update_page_title_colors()
{
    const QMap<QString, int> fonts = get_ui_font_sizes();
    const QString colour = theme_palette(is_dark_theme_name(_current_theme)).title;
    const QString pageTitle =
            QStringLiteral("color: %1; font-size: %2; font-weight: 700; margin-bottom: 16px;")
                    .arg(colour, px(fonts.value(QStringLiteral("page_title"), 21)));
    const QString sectionTitle =
            QStringLiteral("color: %1; font-size: %2; font-weight: 600; margin-bottom: 16px;")
                    .arg(colour, px(fonts.value(QStringLiteral("title"), 17)));
    const QList<QLabel *> labels = styledWidgets<QLabel>();
    for (QLabel *label : labels) {
        const QString name = label->objectName();
        if (name == u"page_title")
            set_style_sheet_if_changed(label, pageTitle);
        else if (name == u"content_title")
            set_style_sheet_if_changed(label, sectionTitle);
    }
}

void AppTheme::update_all_label_colors()
{
    // Labels styled with the light theme's text colour take the title colour; texts set in
    // paragraph style (line-height 1.5) swap their secondary colours.
    const bool dark = is_dark_theme_name(_current_theme);
    const QString title = theme_palette(dark).title;
    const QString paragraph = dark ? QStringLiteral("#d1d5db") : QStringLiteral("#2c5aa0");
    const QStringList paragraphFrom =
            dark ? QStringList{QStringLiteral("#2c5aa0"), QStringLiteral("#e5e7eb")}
                 : QStringList{QStringLiteral("#d1d5db"), QStringLiteral("#e5e7eb")};
    const QList<QLabel *> labels = styledWidgets<QLabel>();
    for (QLabel *label : labels) {
        const QString sheet = label->styleSheet();
        if (sheet.isEmpty())
            continue;
        QString updated = sheet;
        updated.replace(QStringLiteral("#2c3e50"), title, Qt::CaseInsensitive);
        if (updated.contains(QStringLiteral("line-height: 1.5"))) {
            for (const QString &from : paragraphFrom)
                updated.replace(from, paragraph, Qt::CaseInsensitive);
        }
        if (updated != sheet)
            label->setStyleSheet(updated);
    }
}

void AppTheme::update_input_field_colors()
{
    const bool dark = is_dark_theme_name(_current_theme);
    const ThemePalette &p = theme_palette(dark);
    const int font = std::max(14, get_ui_font_sizes().value(QStringLiteral("normal"), 11));
    // The keyboard focus keeps its mark, as everywhere else in the window. The placeholder is
    // drawn in the text colour at half strength: the style sheet engine of this Qt version
    // derives it so and overrides any palette colour given.
    const QString box = QStringLiteral("background-color: %1; color: %2; border: 2px solid %3; "
                                       "border-radius: 12px; padding: 12px 16px; font-size: %4;")
                                .arg(p.input_background, p.text, p.input_border, px(font));
    const QString edit = QStringLiteral("QLineEdit { %1 }\nQLineEdit:focus { border: 2px solid "
                                        "%2; }\n")
                                 .arg(box, focus_ring_colour(dark));
    const QString combo =
            QStringLiteral("QComboBox { %1 font-weight: 700; }\n"
                           "QComboBox:focus { border: 2px solid %2; }\n"
                           "QComboBox::drop-down { width: 30px; border: none; }\n"
                           "QComboBox::down-arrow { width: 0px; height: 0px; border-left: 6px "
                           "solid transparent; border-right: 6px solid transparent; border-top: "
                           "6px solid %3; }\n"
                           "QComboBox QAbstractItemView { background-color: %4; color: %5; "
                           "selection-background-color: %6; selection-color: %5; }\n")
                    .arg(box, focus_ring_colour(dark), p.input_border, p.popup_background, p.text,
                         p.popup_selection);
    const QList<QLineEdit *> edits = styledWidgets<QLineEdit>();
    for (QLineEdit *field : edits) {
        // The text parts of spin boxes and editable drop-downs belong to their owner's look.
        QWidget *owner = field->parentWidget();
        if (qobject_cast<QAbstractSpinBox *>(owner) || qobject_cast<QComboBox *>(owner))
            continue;
        set_style_sheet_if_changed(field, edit);
    }
    const QList<QComboBox *> combos = styledWidgets<QComboBox>();
    for (QComboBox *choice : combos) {
        if (choice->property("class").toString() == u"modern-combo")
            set_style_sheet_if_changed(choice, combo);
    }
}

void AppTheme::restyleContentCards()
{
    const ThemePalette &p = theme_palette(is_dark_theme_name(_current_theme));
    const QString card = QStringLiteral("QFrame[class=\"content-card\"] { background-color: %1; "
                                        "border: 1px solid %2; border-radius: 16px; padding: "
                                        "24px; color: %3; }\n"
                                        "QFrame[class=\"content-card\"]:hover { border-color: %4; "
                                        "}\n")
                                 .arg(p.card_background, p.card_border, p.text, p.hover_border);
    const QList<QFrame *> frames = styledWidgets<QFrame>();
    for (QFrame *frame : frames) {
        // Queue cards take their look from the queue's list, restyled just before.
        if (frame->property("class").toString() != u"content-card" ||
            qobject_cast<DownloadItemWidget *>(frame))
            continue;
        set_style_sheet_if_changed(frame, card);
    }
}

void AppTheme::restylePageTitles()
{
    const QString colour = theme_palette(is_dark_theme_name(_current_theme)).title;
    const QString style =
            QStringLiteral("color: %1; font-size: 28px; font-weight: 700;").arg(colour);
    const QList<QLabel *> labels = styledWidgets<QLabel>();
    for (QLabel *label : labels) {
        if (label->objectName() == u"page_title" ||
            label->property("class").toString() == u"page-title")
            set_style_sheet_if_changed(label, style);
    }
}

void AppTheme::restyleTables()
{
    // Item tables only: a table on a model of its own (the history) is coloured by its model
    // and styled by its page.
    const bool dark = is_dark_theme_name(_current_theme);
    const ThemePalette &p = theme_palette(dark);
    const QString style =
            QStringLiteral("QTableWidget { background-color: %1; alternate-background-color: %2; "
                           "color: %3; selection-background-color: %4; selection-color: %3; "
                           "gridline-color: transparent; font-size: 17px; font-weight: 700; }\n"
                           "QTableWidget::item { padding: 20px; border-bottom: 1px solid %5; }\n"
                           "QHeaderView::section { background-color: %6; color: %3; font-size: "
                           "%7; font-weight: 900; padding: 16px; border: none; border-right: 1px "
                           "solid %5; border-bottom: 2px solid %5; }\n"
                           "QScrollBar:vertical { background: transparent; width: 12px; }\n"
                           "QScrollBar::handle:vertical { background: %8; border-radius: 6px; "
                           "min-height: 30px; }\n"
                           "QScrollBar::handle:vertical:hover { background: #94a3b8; }\n")
                    .arg(p.table_background, p.table_alternate, p.text, p.table_selection,
                         p.table_lines, p.table_header,
                         px(get_ui_font_sizes().value(QStringLiteral("card"), 13)),
                         dark ? QStringLiteral("#64748b") : QStringLiteral("#cbd5e1"));
    const QList<QTableWidget *> tables = styledWidgets<QTableWidget>();
    for (QTableWidget *table : tables) {
        set_style_sheet_if_changed(table, style);
        for (int row = 0; row < table->rowCount(); ++row) {
            for (int column = 0; column < table->columnCount(); ++column) {
                QTableWidgetItem *item = table->item(row, column);
                if (!item)
                    continue;
                const QString colour = table_status_colour(item->text(), dark);
                if (colour.isEmpty())
                    continue;
                if (item->foreground().color() != QColor(colour))
                    item->setForeground(QColor(colour));
                if (!item->font().bold()) {
                    QFont font = item->font();
                    font.setBold(true);
                    item->setFont(font);
                }
            }
        }
    }
}

void AppTheme::refresh_all_page_themes()
{
    MainWindow &w = window();
    const QString theme = _current_theme;
    restyleContentCards();
    restylePageTitles();
    restyleTables();
    if (!m_restylingPage) // the sidebar is restyled with the visible part
        w.app_navigation().update_nav_button_states(w.current_section());
    // The pages' own looks come last, over what the passes above set.
    const ThemePalette &palette = theme_palette(is_dark_theme_name(theme));
    for (PageView *view : w.page_views()) {
        if (pageBuilt(view->page_key()))
            view->restyle(palette);
    }
    w.update();
    if (!m_restylingPage)
        qCInfo(lcTheme).noquote() << QStringLiteral("Refreshed all page themes for ") + theme;
}
