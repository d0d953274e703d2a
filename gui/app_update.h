#pragma once

#include "gui/feature_module.h"

// Update checks, engine and application updates.
class AppUpdate final : public FeatureModule
{
    Q_OBJECT

public:
    using FeatureModule::FeatureModule;

    // The background check armed 2 s after start-up.
    void start_startup_update_checks();
    // Recheck Engines; from_button opens the Engine Health dialog at the end.
    void check_engine_status(bool from_button = false);
    // Update Engines.
    void update_engines();
    // The manual application update check.
    void check_for_updates();

signals:
    // checking is true while a check runs and false when it is done.
    void engine_status_changed(const QString &summary, const QString &details, bool checking);
    void engine_update_running_changed(bool running);
};
