#include "gui/theme.h"

#include "core/logging.h"
#include "core/settings.h"
#include "core/theme_manager.h"
#include "gui/main_window.h"
#include "gui/navigation.h"
#include "gui/status_bar.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTemporaryDir>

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
    // Pages restyle their own widgets when they hear of the change.
    w.settings().set(QStringLiteral("theme"), theme_name);
    const bool dark = is_dark_theme_name(theme_name);
    w.setStyleSheet(window_style_sheet(theme_name, get_ui_font_sizes()));
    _apply_title_bar_theme(dark);
    _force_status_bar_theme_update(theme_name);
    w.app_navigation().update_nav_button_states(w.current_section());
    qCInfo(lcTheme).noquote() << QStringLiteral("Applied ") + theme_name + QStringLiteral(" theme");
}

void AppTheme::toggle_theme()
{
    const QString next = is_dark_theme_name(window().current_theme())
                                 ? QStringLiteral("light_theme")
                                 : QStringLiteral("dark_theme");
    apply_enhanced_theme(next);
}

void AppTheme::_apply_title_bar_theme(bool is_dark)
{
    // The native title bar follows the desktop's own theme outside Windows.
    Q_UNUSED(is_dark);
}

void AppTheme::_force_status_bar_theme_update(const QString &theme_name)
{
    Q_UNUSED(theme_name);
    window().app_status_bar()._reset_status_bar_style();
}
