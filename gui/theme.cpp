#include "gui/theme.h"

#include "core/logging.h"
#include "core/settings.h"
#include "core/theme_manager.h"
#include "gui/main_window.h"
#include "gui/navigation.h"
#include "gui/status_bar.h"

QMap<QString, int> AppTheme::get_ui_font_sizes() const
{
    return ui_font_sizes(window().settings().value(QStringLiteral("font_size")));
}

QString AppTheme::get_checkbox_style() const
{
    return checkbox_style(window().current_theme(),
                          get_ui_font_sizes().value(QStringLiteral("normal"), 11));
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
