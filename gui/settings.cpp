#include "gui/settings.h"

#include "core/config_manager.h"
#include "core/logging.h"
#include "gui/clipboard.h"
#include "gui/main_window.h"
#include "gui/pages/add_url_page.h"
#include "gui/pages/placeholder_page.h"
#include "gui/queue_manager.h"
#include "gui/theme.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QSettings>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTimer>

#include <algorithm>
#include <exception>

namespace {

int wholeNumber(const QJsonValue &value, int fallback)
{
    if (value.isDouble())
        return int(value.toDouble());
    if (value.isString()) {
        bool ok = false;
        const int number = value.toString().trimmed().toInt(&ok);
        return ok ? number : fallback;
    }
    return fallback;
}

} // namespace

void AppSettings::loadSettings()
{
    MainWindow &w = window();
    try {
        if (QSettings *store = w.settings) {
            const bool remember =
                    store->value(QStringLiteral("remember_window_state"), true).toBool();
            if (remember && store->contains(QStringLiteral("window_geometry"))) {
                w.restoreGeometry(store->value(QStringLiteral("window_geometry")).toByteArray());
                if (w.width() < 1100 || w.height() < 700)
                    w.resize(std::max(w.width(), 1100), std::max(w.height(), 700));
            }
        }
        const Config &config = w.config();
        if (max_concurrent_spin) {
            const QSignalBlocker blocker(max_concurrent_spin);
            max_concurrent_spin->setValue(
                    wholeNumber(config.value(QStringLiteral("max_concurrent_downloads")), 2));
        }
        if (auto_add_toggle) {
            const QSignalBlocker blocker(auto_add_toggle);
            auto_add_toggle->setChecked(
                    config.value(QStringLiteral("auto_add_clipboard")).toBool(false));
        }
        if (clipboard_toggle) {
            const QSignalBlocker blocker(clipboard_toggle);
            clipboard_toggle->setChecked(
                    config.value(QStringLiteral("monitor_clipboard")).toBool(false));
        }
        w.max_concurrent_downloads =
                wholeNumber(config.value(QStringLiteral("max_concurrent_downloads")), 2);
        w.auto_start_downloads = config.value(QStringLiteral("auto_start_downloads")).toBool(true);
        w.queue_manager->max_concurrent_downloads = w.max_concurrent_downloads;
        qCInfo(lcSettings) << "Settings loaded successfully";
    } catch (const std::exception &e) {
        qCWarning(lcSettings).noquote() << "Error loading settings: " + QString::fromUtf8(e.what());
    }
}

void AppSettings::set_config(const Config &config)
{
    MainWindow &w = window();
    w.config() = config;
    try {
        AddUrlPage &addUrl = w.add_url_page();
        if (addUrl.output_path_edit)
            addUrl.output_path_edit->setText(
                    config.value(QStringLiteral("default_output_dir")).toString());

        const int limit = wholeNumber(config.value(QStringLiteral("max_concurrent_downloads")), 2);
        w.max_concurrent_downloads = limit;
        if (max_concurrent_spin) {
            const QSignalBlocker blocker(max_concurrent_spin);
            max_concurrent_spin->setValue(limit);
        }
        w.queue_manager->max_concurrent_downloads = limit;
        qCInfo(lcSettings) << "Applied max concurrent downloads from config: " << limit;

        w.app_theme().apply_enhanced_theme(
                config.value(QStringLiteral("theme")).toString(QStringLiteral("light_theme")));

        w._pending_clipboard_state =
                config.value(QStringLiteral("monitor_clipboard")).toBool(false);

        loadSettings();
        w.apply_responsive_window_constraints(true);
        if (addUrl.convert_to_mp3_check) {
            const QSignalBlocker blocker(addUrl.convert_to_mp3_check);
            addUrl.convert_to_mp3_check->setChecked(
                    config.value(QStringLiteral("convert_to_mp3")).toBool(false));
        }
        QTimer::singleShot(1000, &w, [&w] { w._check_and_set_output_folder(); });
    } catch (const std::exception &e) {
        qCWarning(lcSettings).noquote() << "Error applying config: " + QString::fromUtf8(e.what());
    }
}

void AppSettings::_apply_pending_config()
{
    MainWindow &w = window();
    try {
        if (!w.content_stack || !w._pending_clipboard_state)
            return;
        if (QCheckBox *box = w.add_url_page().main_clipboard_toggle) {
            const QSignalBlocker blocker(box);
            box->setChecked(true);
        }
        if (clipboard_toggle) {
            const QSignalBlocker blocker(clipboard_toggle);
            clipboard_toggle->setChecked(true);
        }
        w.app_clipboard().toggle_clipboard_monitoring(true);
    } catch (const std::exception &e) {
        qCWarning(lcSettings).noquote()
                << "Error applying pending config: " + QString::fromUtf8(e.what());
    }
}

void AppSettings::_save_config_change()
{
    try {
        if (!save_enhanced_configuration(window().config()))
            throw std::runtime_error("the configuration store did not take the save");
    } catch (const std::exception &e) {
        qCWarning(lcSettings).noquote()
                << "Error saving configuration: " + QString::fromUtf8(e.what());
    }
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
