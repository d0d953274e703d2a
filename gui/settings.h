#pragma once

#include "core/utils/config_store.h"
#include "gui/feature_module.h"

#include <QPointer>

class QPlainTextEdit;

// The configuration hand-over to the window, and the settings page.
class AppSettings final : public FeatureModule
{
    Q_OBJECT

public:
    using FeatureModule::FeatureModule;

    void set_config(const Config &config);
    // Restores the window geometry when the platform store says so.
    void loadSettings();
    // Applies the stored choices that wait until the window is up (clipboard monitoring).
    void _apply_pending_config();
    void _save_config_change();

    void create_settings_page();
    void update_settings_responsive_layout();

    // A line in the settings page's clipboard activity log; dropped while the page has none.
    void log_clipboard_activity(const QString &line);

private:
    QPointer<QPlainTextEdit> m_clipboardLog;
};
