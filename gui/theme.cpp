#include "gui/theme.h"

#include "core/logging.h"
#include "core/theme_manager.h"
#include "gui/main_window.h"
#include "gui/navigation.h"
#include "gui/pages/add_url_page.h"
#include "gui/status_bar.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>

#include <exception>

QMap<QString, int> AppTheme::get_ui_font_sizes() const
{
    return ui_font_sizes(window().config().value(QStringLiteral("font_size")));
}

QString AppTheme::get_checkbox_style() const
{
    return checkbox_style(window()._current_theme,
                          get_ui_font_sizes().value(QStringLiteral("normal"), 11));
}

void AppTheme::apply_enhanced_theme(const QString &theme_name)
{
    MainWindow &w = window();
    if (!w.content_stack)
        return;
    try {
        w._current_theme = theme_name;
        const bool dark = is_dark_theme_name(theme_name);
        const QMap<QString, int> fonts = get_ui_font_sizes();
        w.setStyleSheet(window_style_sheet(theme_name, fonts));
        _apply_title_bar_theme(dark);
        w.config().insert(QStringLiteral("theme"), theme_name);
        _force_status_bar_theme_update(theme_name);
        try {
            _update_text_colors_for_theme(theme_name);
        } catch (const std::exception &e) {
            qCDebug(lcTheme) << "Dynamic theme refresh skipped:" << e.what();
        }
        w.app_navigation().update_nav_button_states(w.current_section);
        qCInfo(lcTheme).noquote() << "Applied " + theme_name + " theme";
    } catch (const std::exception &e) {
        qCWarning(lcTheme).noquote() << "Error applying theme: " + QString::fromUtf8(e.what());
    }
}

void AppTheme::toggle_theme()
{
    MainWindow &w = window();
    const QString next = is_dark_theme_name(w._current_theme) ? QStringLiteral("light_theme")
                                                              : QStringLiteral("dark_theme");
    apply_enhanced_theme(next);
    w._current_theme = next;
    if (QPushButton *button = w.findChild<QPushButton *>(QStringLiteral("theme_btn")))
        button->setText(is_dark_theme_name(next) ? QStringLiteral("☀️") : QStringLiteral("🌙"));
    _force_status_bar_theme_update(next);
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

void AppTheme::_update_text_colors_for_theme(const QString &theme_name)
{
    Q_UNUSED(theme_name);
    const QString style = get_checkbox_style();
    const QList<QCheckBox *> boxes = window().findChildren<QCheckBox *>();
    for (QCheckBox *box : boxes)
        box->setStyleSheet(style);
}
