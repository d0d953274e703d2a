/*
 * Declares the feature module that registers the converter page with the main window.
 */
#pragma once

#include "gui/feature_module.h"

// The converter page.
class ConvertFormat final : public FeatureModule
{
    Q_OBJECT

public:
    using FeatureModule::FeatureModule;

    void create_converter_page();
    void update_converter_responsive_layout();
};
