#pragma once

#include "gui/feature_module.h"

#include <QMap>
#include <QString>
#include <QStringList>

class QTimer;
class QWidget;

// Switching the window between the light and the dark theme, and the look-ups every page uses.
// The window carries both themes' style sheets at once, each under its value of the window's
// theme property. A switch changes the property and gives the visible part of the window (its
// frame, sidebar, status bar and current page) the new look at once: the style sheets re-read,
// then each page in view restyles its own widgets from the theme's palette (PageView::restyle).
// The hidden pages follow the same way one at a time as soon as the event loop is free, and at
// the latest just before they are shown. Pages built later take the current theme when they are
// built. Nothing here touches a page's widgets. GUI thread only.
class AppTheme final : public FeatureModule
{
    Q_OBJECT

public:
    explicit AppTheme(MainWindow &window);
    ~AppTheme() override;

    // The theme applied last ("light_theme" until the first switch). Any name but "dark_theme",
    // "auto" included, is drawn light.
    QString current_theme() const { return _current_theme; }

    // Switches the window to a theme. Puts the name into the "theme" setting without writing
    // the configuration file (Save on the settings page and the window's exit write it).
    void apply_enhanced_theme(const QString &theme_name);
    // The Add URL page's theme button: to light from dark, else to dark.
    void toggle_theme();

    // The font table from the window's settings, computed at each call.
    QMap<QString, int> get_ui_font_sizes() const;
    // The check box style of the current theme.
    QString get_checkbox_style() const;

    // Every built page that takes part in the pass under way restyles itself for the current
    // theme (all of them but those still waiting for a switch's look).
    void refresh_all_page_themes();

    // Gives a page built before the last switch the current look now if it has not had it yet
    // (the window calls this before showing a page).
    void restyle_page(const QString &key);
    // How many built pages still wait for the current look.
    int pending_page_restyles() const;

    // Keeps the placeholder of every text field in the window at the theme's placeholder
    // colour. The style sheets of this Qt version draw it in the text colour at half strength
    // (too faint to read) and set it again whenever a field is polished, which changes its
    // palette: so the colour follows each palette change of a field.
    bool eventFilter(QObject *watched, QEvent *event) override;

    // A white check mark on a transparent ground for ticked check boxes: drawn once a run into a
    // temporary folder that goes with the process. Empty when it cannot be written.
    static QString check_tick_image_path();

private:
    void _apply_title_bar_theme(bool is_dark);
    // Asks the status bar to restyle itself.
    void _force_status_bar_theme_update(const QString &theme_name);
    // True when the page is built and takes part in the pass under way (the page being
    // restyled, or any page that has the current look); otherwise logs that its pass was skipped.
    bool takesPart(const QString &key) const;
    // The window's frame (when the visible part is restyled) and the pages of the pass.
    void runRefreshPasses();
    void restyleNextPage();

    QString _current_theme;
    // The keys of the pages that still show the theme of an earlier switch, and of the one being
    // restyled now.
    QStringList m_pagesToRestyle;
    QString m_restylingPage;
    // Restyles the next waiting page once the event loop has nothing else to do.
    QTimer *m_pageRestyle{nullptr};
};
