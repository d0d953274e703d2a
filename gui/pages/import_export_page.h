#pragma once

#include "gui/feature_module.h"

// The import and export page.
class ImportExportPage final : public FeatureModule
{
    Q_OBJECT

public:
    using FeatureModule::FeatureModule;

    void create_import_export_page();
    void update_import_export_responsive_layout();
};
