#include "gui/settings.h"

#include "core/logging.h"
#include "core/settings.h"
#include "gui/clipboard.h"
#include "gui/main_window.h"
#include "gui/pages/placeholder_page.h"
#include "gui/theme.h"

#include <QPlainTextEdit>
#include <QSettings>
#include <QTimer>

#include <algorithm>

void AppSettings::loadSettings()
{
    MainWindow &w = window();
    QSettings &store = w.window_state_store();
    const bool remember = store.value(QStringLiteral("remember_window_state"), true).toBool();
    if (remember && store.contains(QStringLiteral("window_geometry"))) {
        w.restoreGeometry(store.value(QStringLiteral("window_geometry")).toByteArray());
        if (w.width() < 1100 || w.height() < 700)
            w.resize(std::max(w.width(), 1100), std::max(w.height(), 700));
    }
    qCInfo(lcSettings) << "Settings loaded successfully";
}

void AppSettings::set_config(const Config &config)
{
    MainWindow &w = window();
    // Every feature hears of the values that differ from what it showed so far.
    w.settings().replace(config);
    qCInfo(lcSettings) << "Applied max concurrent downloads from config: "
                       << w.settings().max_concurrent_downloads();
    w.app_theme().apply_enhanced_theme(w.settings().theme());
    loadSettings();
    w.apply_responsive_window_constraints(true);
    QTimer::singleShot(1000, &w, [&w] { w._check_and_set_output_folder(); });
}

void AppSettings::_apply_pending_config()
{
    MainWindow &w = window();
    if (w.settings().monitor_clipboard())
        w.app_clipboard().toggle_clipboard_monitoring(true);
}

void AppSettings::_save_config_change()
{
    window().settings().save();
}

void AppSettings::create_settings_page()
{
    MainWindow &w = window();
    w.register_page(QStringLiteral("settings"),
                    make_placeholder_page(w, QStringLiteral("settings"),
                                          QStringLiteral("The settings page is not built yet. "
                                                         "Your stored settings still apply.")));
}

void AppSettings::update_settings_responsive_layout() {}

void AppSettings::log_clipboard_activity(const QString &line)
{
    if (m_clipboardLog)
        m_clipboardLog->appendPlainText(line);
}
