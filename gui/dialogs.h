#pragma once

#include "gui/feature_module.h"

#include <memory>

class QDialog;
class QWidget;

// The About window, and the title bar of the window's dialogs.
class AppDialogs final : public FeatureModule
{
    Q_OBJECT

public:
    using FeatureModule::FeatureModule;

    // Shows the About window modally; returns when it is closed.
    void show_about();
    // The About window, built but not shown.
    std::unique_ptr<QDialog> create_about_dialog();
    // Readies a dialog or message box of the window before it is shown: its native title bar
    // follows the window's theme (dark in the dark theme, on Windows).
    void prepare_dialog(QWidget *dialog) { _apply_dark_title_bar_to_dialog(dialog); }

private:
    void _apply_dark_title_bar_to_dialog(QWidget *dialog);
};
