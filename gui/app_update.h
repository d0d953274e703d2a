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
};
