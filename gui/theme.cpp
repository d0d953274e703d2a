#include "gui/theme.h"

#include "core/logging.h"
#include "core/platform.h"
#include "core/settings.h"
#include "core/theme_manager.h"
#include "core/title_bar.h"
#include "gui/main_window.h"
#include "gui/navigation.h"
#include "gui/page_view.h"
#include "gui/pages/add_url_page.h"
#include "gui/status_bar.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStyle>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>

#include <algorithm>

namespace {

constexpr int kFrameMs = 16;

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
    , m_pageRestyle(new QTimer(this))
{
    m_pageRestyle->setSingleShot(true);
    connect(m_pageRestyle, &QTimer::timeout, this, &AppTheme::restyleNextPage);
    qApp->installEventFilter(this);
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
        QList<QPointer<QWidget>> hidden;
        for (const QString &key : w.page_keys()) {
            QWidget *page = w.page_widget(key);
            if (page && page != current) {
                hidden.append(page);
                if (!m_pagesToRestyle.contains(key))
                    m_pagesToRestyle.append(key);
            }
        }
        repolishTree(&w, hidden);
    }
    _apply_title_bar_theme(dark);
    w.settings().set(QStringLiteral("theme"), theme_name);
    runRefreshPasses();
    // The hidden pages begin a frame later, after the switched part of the window is painted.
    if (!m_pagesToRestyle.isEmpty())
        m_pageRestyle->start(kFrameMs);
    qCInfo(lcTheme).noquote() << QStringLiteral("Applied ") + theme_name + QStringLiteral(" theme");
}

void AppTheme::restyle_page(const QString &key)
{
    QWidget *page = window().page_widget(key);
    if (!m_pagesToRestyle.removeOne(key) || !page)
        return;
    repolishTree(page);
    // The same pass as a switch, over this page alone.
    m_restylingPage = key;
    runRefreshPasses();
    m_restylingPage.clear();
    qCDebug(lcTheme).noquote() << QStringLiteral("Restyled the ") + page->objectName() +
                                          QStringLiteral(" for ") + _current_theme;
}

void AppTheme::runRefreshPasses()
{
    // The window's frame goes with the visible part: the status bar and the sidebar.
    if (m_restylingPage.isEmpty()) {
        _force_status_bar_theme_update(_current_theme);
        window().app_navigation().update_nav_button_states(window().current_section());
    }
    refresh_all_page_themes();
}

int AppTheme::pending_page_restyles() const
{
    return int(std::count_if(m_pagesToRestyle.cbegin(), m_pagesToRestyle.cend(),
                             [this](const QString &key) { return window().page_widget(key); }));
}

void AppTheme::restyleNextPage()
{
    m_pagesToRestyle.removeIf([this](const QString &key) { return !window().page_widget(key); });
    if (m_pagesToRestyle.isEmpty())
        return;
    restyle_page(m_pagesToRestyle.first());
    // One page per turn of the event loop, so input and painting go on in between.
    if (!m_pagesToRestyle.isEmpty())
        m_pageRestyle->start(0);
}

void AppTheme::toggle_theme()
{
    const QString next = is_dark_theme_name(_current_theme) ? QStringLiteral("light_theme")
                                                            : QStringLiteral("dark_theme");
    apply_enhanced_theme(next);
    _current_theme = next;
    window().add_url_page().set_theme_button_glyph(is_dark_theme_name(next));
    _force_status_bar_theme_update(next);
}

bool AppTheme::takesPart(const QString &key) const
{
    const bool built = window().page_widget(key) != nullptr;
    if (built &&
        (m_restylingPage.isEmpty() ? !m_pagesToRestyle.contains(key) : m_restylingPage == key))
        return true;
    qCDebug(lcTheme).noquote() << QStringLiteral("Theme refresh skipped: the ") + key +
                                          (built ? QStringLiteral(" page takes it later")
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
    window().app_status_bar().restyle();
}

void AppTheme::refresh_all_page_themes()
{
    MainWindow &w = window();
    const ThemePalette &palette = theme_palette(is_dark_theme_name(_current_theme));
    // Each page restyles its own widgets: what it sets is the whole of its look.
    for (PageView *view : w.page_views()) {
        if (takesPart(view->page_key()))
            view->restyle(palette);
    }
    w.update();
    if (m_restylingPage.isEmpty())
        qCInfo(lcTheme).noquote() << QStringLiteral("Refreshed all page themes for ") +
                                             _current_theme;
}
