#pragma once

#include "gui/feature_module.h"

// The history page.
class HistoryPage final : public FeatureModule
{
public:
    using FeatureModule::FeatureModule;

    void create_history_page();
};
