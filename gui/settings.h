#pragma once

#include "core/utils/config_store.h"
#include "gui/feature_module.h"
#include "gui/page_view.h"

#include <QString>

#include <memory>

struct EngineStatusReport;
struct SettingsPageWidgets;

// The configuration hand-over to the window, and the settings page. The page keeps no values of
// its own: its controls show the window's settings and Save writes them back.
class AppSettings final
    : public FeatureModule
    , public PageView
{
    Q_OBJECT

public:
    explicit AppSettings(MainWindow &window);
    ~AppSettings() override;

    // The page as a view of the window (see PageView).
    QString page_key() const override;
    void build() override;
    void relayout(const ResponsiveProfile &profile) override;
    void restyle(const ThemePalette &palette) override;

    void set_config(const Config &config);
    // Restores the window geometry once the configuration arrived, when remember_window_state
    // says so, and fills the page's controls from the settings when the page exists.
    void loadSettings();
    // Applies the stored choices that wait until the window is up (clipboard monitoring).
    void _apply_pending_config();

    // The page and its tabs, in tab order.
    void create_settings_page();
    void create_general_settings_tab();
    void create_download_settings_tab();
    void create_interface_settings_tab();
    void create_clipboard_settings_tab();
    void create_tools_settings_tab();
    void create_engines_settings_tab();
    void create_advanced_settings_tab();
    // The defaults of the download options, and the connection (proxy, user agent, own engine
    // arguments).
    void create_options_settings_tab();

    // Actions.
    void browse_settings_output_dir();
    void open_log_folder();
    // Stores every control, writes the configuration file and applies what takes effect at
    // once. False when the file could not be written (the user is told why).
    bool save_all_settings();
    // Asks first; then puts every control to its default and saves.
    void reset_settings_to_defaults();
    void _apply_advanced_runtime_settings();
    void _apply_cache_runtime_settings();
    void apply_saved_font_size(int font_size);

    // The Engines tab's health summary; connected to the update module's status signal.
    void show_engine_status(const QString &summary, const QString &details, bool checking);
    // Check for Updates reads "Checking..." and is disabled while the check runs.
    void show_update_check_running(bool running);
    // Each engine's version, source and age; the update action beside an out-of-date yt-dlp.
    void show_engine_report(const EngineStatusReport &report);
    // A line in the Recent Clipboard Activity list; dropped while the page does not exist.
    void log_clipboard_activity(const QString &line);

    // Look and layout.
    QString get_spinbox_style() const;
    void update_settings_responsive_layout();
    void _apply_settings_responsive_text_styles();
    void _apply_settings_fixed_button_sizes();
    void _update_settings_footer_visibility();

protected:
    // The tab widget's own resizes fit its titles (the window's resize comes before the page has
    // given the tabs their new width).
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Writes the settings to the configuration file (a failure is logged by the settings).
    void _save_config_change();
    // Gives the page's spin boxes the spin box style of the current theme.
    void apply_spinbox_fix();
    // Puts the values of source into the controls (missing keys: the defaults). Live controls
    // (clipboard monitoring) act on the change as when ticked by hand.
    void fillControls(const Config &source);
    // The controls' values into the settings, clipboard monitoring excepted.
    void storeControls();
    void onSettingChanged(const QString &key);
    void scheduleResponsiveLayout();
    // Narrows the tabs' padding until their titles fit the page's width in one row.
    void fitSettingsTabs();
    // The engine source and channel drop-downs show the configuration.
    void showEngineSourceChoices();
    // Why the Options tab's choices cannot be saved (empty when they can): a proxy or own
    // arguments that cannot be used, and with with_options, a download option.
    QString optionsProblem(bool with_options) const;

    std::unique_ptr<SettingsPageWidgets> m_ui;
    // Until set_config, the settings are the defaults, which must not restore a geometry the
    // stored configuration forbids.
    bool m_configReceived{false};
};
