#pragma once

#include "gui/feature_module.h"

#include <memory>

class QDialog;
class QWidget;

// The About window and the dark title bar for dialogs.
class AppDialogs final : public FeatureModule
{
    Q_OBJECT

public:
    using FeatureModule::FeatureModule;

    // Shows the About window modally; returns when it is closed.
    void show_about();
    // The About window, built but not shown.
    std::unique_ptr<QDialog> create_about_dialog();
    void _apply_dark_title_bar_to_dialog(QWidget *dialog);
};
