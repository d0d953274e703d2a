#pragma once

#include "gui/feature_module.h"

#include <QMap>
#include <QString>

// Switching the window between the light and the dark theme, and the look-ups every page uses.
// The theme itself is a setting; pages restyle their own widgets when it changes.
class AppTheme final : public FeatureModule
{
    Q_OBJECT

public:
    using FeatureModule::FeatureModule;

    void apply_enhanced_theme(const QString &theme_name);
    void toggle_theme();
    // The font table from the window's settings, computed at each call.
    QMap<QString, int> get_ui_font_sizes() const;
    // The check box style of the current theme.
    QString get_checkbox_style() const;
    void _apply_title_bar_theme(bool is_dark);
    void _force_status_bar_theme_update(const QString &theme_name);

    // A white check mark on a transparent ground for ticked check boxes: drawn once a run into a
    // temporary folder that goes with the process. Empty when it cannot be written.
    static QString check_tick_image_path();
};
