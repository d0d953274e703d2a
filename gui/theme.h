#pragma once

#include "gui/feature_module.h"

#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>

class QTimer;
class QWidget;

// Switching the window between the light and the dark theme, and the look-ups every page uses.
// The window carries both themes' style sheets at once, each under its value of the window's
// theme property. A switch changes the property and gives the visible part of the window (its
// frame, sidebar, status bar and current page) the new look at once: the style sheets re-read,
// then fixed passes over the widgets that carry style sheets of their own, then the page's theme
// hook, so that a page's own look comes last. The hidden pages follow the same way one at a time
// as soon as the event loop is free, and at the latest just before they are shown. Pages built
// later take the current theme when they are built. GUI thread only.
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

    // Refresh passes; each reaches only the widgets that exist.
    void update_page_title_colors();
    void update_all_label_colors();
    void update_input_field_colors();
    void refresh_all_page_themes();
    void _apply_title_bar_theme(bool is_dark);
    void _force_status_bar_theme_update(const QString &theme_name);
    // Gives every check box the check box style.
    void _update_text_colors_for_theme(const QString &theme_name);

    // Gives a page built before the last switch the current look now if it has not had it yet
    // (the window calls this before showing a page).
    void restyle_page(QWidget *page);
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
    // True when the page is built and takes part in the pass under way (the page being
    // restyled, or any page that has the current look); otherwise logs that its pass was skipped.
    bool pageBuilt(const QString &key) const;
    // The widgets of a type that the pass under way restyles: those of the page being restyled,
    // or all but those inside pages that still wait for the current look.
    template<typename T>
    QList<T *> styledWidgets() const;
    bool waitsForRestyle(const QWidget *widget) const;
    // The refresh passes and the pages' hooks, in their order, over the part being restyled.
    void runRefreshPasses();
    void restyleNextPage();
    void restyleContentCards();
    void restylePageTitles();
    void restyleTables();

    QString _current_theme;
    // The spin boxes take their style a moment after a switch; switches in a row share one.
    QTimer *m_spinboxFix{nullptr};
    // Pages that still show the theme of an earlier switch, and the one being restyled now.
    QList<QPointer<QWidget>> m_pagesToRestyle;
    QPointer<QWidget> m_restylingPage;
    // Restyles the next waiting page once the event loop has nothing else to do.
    QTimer *m_pageRestyle{nullptr};
};
