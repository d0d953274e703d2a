#pragma once

#include "gui/feature_module.h"

// The history page.
class HistoryPage final : public FeatureModule
{
    Q_OBJECT

public:
    using FeatureModule::FeatureModule;

    void create_history_page();
};
