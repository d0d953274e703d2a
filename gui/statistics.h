#pragma once

#include "gui/feature_module.h"

// The statistics page.
class AppStatistics final : public FeatureModule
{
    Q_OBJECT

public:
    using FeatureModule::FeatureModule;

    void create_statistics_page();
    // Recomputed each time the page is shown.
    void update_statistics_display();
    void update_statistics_responsive_layout();
};
