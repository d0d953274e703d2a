#pragma once

#include "core/utils/config_store.h"
#include "gui/feature_module.h"

#include <QPointer>

class QCheckBox;
class QPlainTextEdit;
class QSpinBox;

// The configuration hand-over to the window, and the settings page.
class AppSettings final : public FeatureModule
{
public:
    using FeatureModule::FeatureModule;

    void set_config(const Config &config);
    void loadSettings();
    void _apply_pending_config();
    void _save_config_change();

    void create_settings_page();
    void update_settings_responsive_layout();

    // Controls of the settings page that other features read; null until the page is built.
    QPointer<QCheckBox> auto_add_toggle;
    QPointer<QCheckBox> clipboard_toggle;
    QPointer<QPlainTextEdit> clipboard_log;
    QPointer<QSpinBox> max_concurrent_spin;
};
