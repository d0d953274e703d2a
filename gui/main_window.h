#pragma once

#include "core/utils/config_store.h"
#include "core/window_layout.h"

#include <QHash>
#include <QMainWindow>
#include <QMap>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>

#include <memory>
#include <optional>

class QSettings;
class QStackedWidget;
class QTimer;

class AddUrlPage;
class AppClipboard;
class AppDialogs;
class AppNavigation;
class AppNotifications;
class AppSettings;
class AppStatistics;
class AppStatusBar;
class AppTheme;
class AppTray;
class AppUpdate;
class ConvertFormat;
class DownloadService;
class HistoryManager;
class HistoryPage;
class ImportExportPage;
class PageView;
class QueuePage;
class Settings;
class WorkerReaper;

// The one window of the application, put together from feature modules. Each module owns its
// page and offers operations; modules reach each other through the accessors below, never
// through another module's widgets. The window owns the services every module shares (the
// settings, the history store, the worker reaper, the downloads) and the page stack. GUI thread
// only.
class MainWindow final : public QMainWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MainWindow)

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // Feature modules.
    ConvertFormat &convert_format() const { return *m_convertFormat; }
    AppUpdate &app_update() const { return *m_appUpdate; }
    AppSettings &app_settings() const { return *m_appSettings; }
    AppTheme &app_theme() const { return *m_appTheme; }
    AppStatistics &app_statistics() const { return *m_appStatistics; }
    AddUrlPage &add_url_page() const { return *m_addUrlPage; }
    QueuePage &queue_page() const { return *m_queuePage; }
    HistoryPage &history_page() const { return *m_historyPage; }
    ImportExportPage &import_export_page() const { return *m_importExportPage; }
    AppNavigation &app_navigation() const { return *m_appNavigation; }
    AppStatusBar &app_status_bar() const { return *m_appStatusBar; }
    AppDialogs &app_dialogs() const { return *m_appDialogs; }
    AppClipboard &app_clipboard() const { return *m_appClipboard; }
    AppNotifications &app_notifications() const { return *m_appNotifications; }
    AppTray &app_tray() const { return *m_appTray; }

    // Shared services.
    Settings &settings() const { return *m_settings; }
    HistoryManager &history_manager() const { return *m_historyManager; }
    // The download queue, the URL validations and the settings a new download takes.
    DownloadService &download_service() const { return *m_downloadService; }
    // Every worker thread that was asked to stop ends here.
    WorkerReaper &worker_reaper() const { return *m_reaper; }
    // The platform settings store that keeps the window geometry.
    QSettings &window_state_store() const { return *m_windowState; }

    // Operations of the modules that nearly every feature uses, offered on the window itself.
    void set_config(const Config &config);
    void start_startup_update_checks();
    void show_message(const QString &message, const QString &msg_type = QStringLiteral("info"),
                      std::optional<int> duration_ms = std::nullopt);
    void show_page(const QString &page_id);
    void update_status_indicators();
    QMap<QString, int> get_ui_font_sizes() const;
    QString get_checkbox_style() const;
    // The theme applied to the window (see AppTheme::current_theme).
    QString current_theme() const;

    // Layout.
    // The responsive profile for the last known width and the configured font size, as the last
    // refresh computed it; the resize handler and the window's size rules refresh it.
    const ResponsiveProfile &get_responsive_profile() const { return m_responsiveProfile; }
    void refresh_responsive_profile();
    int last_known_width() const { return m_lastKnownWidth; }
    void apply_responsive_window_constraints(bool allow_resize = false);
    // The room for the client area on the window's screen (its available area less the frame),
    // or nothing when no screen is known.
    std::optional<QSize> screen_room() const;
    // Shrinks and moves the window so that it, frame included, lies within its screen's
    // available area.
    void fit_to_screen();
    void update_all_responsive_layouts();

    // The page stack. A page builder enters its page under its key; navigation shows one. Only
    // the Add URL page is built with the window; the others follow its first painted frame.
    void initialize_all_pages();
    // Every page, in the order the pages are built (the Add URL page first).
    const QList<PageView *> &page_views() const { return m_pageViews; }
    PageView *page_view(const QString &key) const;
    void register_page(const QString &key, QWidget *page);
    QWidget *page_widget(const QString &key) const;
    QStringList page_keys() const;
    // Shows a registered page; false when none is registered under the key.
    bool set_current_page(const QString &key);
    QString current_section() const { return m_currentSection; }
    QWidget *current_page() const;

    // Preview fetches and thumbnail downloads still running.
    int preview_fetch_count() const;

    // Workers asked to stop whose thread has not ended yet.
    int pending_worker_count() const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // On a first run (or without a folder), the Downloads folder becomes the output folder.
    void _check_and_set_output_folder();

    bool m_shownOnce{false};
    bool m_firstFramePainted{false};
    bool m_windowIconLoaded{false};
    bool m_secondaryPagesBuilt{false};
    void init_ui();
    void initialize_secondary_pages();
    // A URL the clipboard monitor reported: into the URL field, or with auto-add into the queue.
    void _on_clipboard_url_detected(const QString &url);
    // What the first frame does not need: the window icon, then the other pages.
    void finish_start_up();
    void load_window_icon();
    void initialize_heavy_components();
    // Asks every download and preview worker to stop and hands them to the reaper.
    void stop_all_workers();
    void save_config_on_exit();

    // Services first: the modules and the widgets use them until they are gone.
    std::unique_ptr<Settings> m_settings;
    std::unique_ptr<WorkerReaper> m_reaper;
    std::unique_ptr<QSettings> m_windowState;
    std::unique_ptr<HistoryManager> m_historyManager;
    std::unique_ptr<DownloadService> m_downloadService;

    std::unique_ptr<ConvertFormat> m_convertFormat;
    std::unique_ptr<AppUpdate> m_appUpdate;
    std::unique_ptr<AppSettings> m_appSettings;
    std::unique_ptr<AppTheme> m_appTheme;
    std::unique_ptr<AppStatistics> m_appStatistics;
    std::unique_ptr<AddUrlPage> m_addUrlPage;
    std::unique_ptr<QueuePage> m_queuePage;
    std::unique_ptr<HistoryPage> m_historyPage;
    std::unique_ptr<ImportExportPage> m_importExportPage;
    std::unique_ptr<AppNavigation> m_appNavigation;
    std::unique_ptr<AppStatusBar> m_appStatusBar;
    std::unique_ptr<AppDialogs> m_appDialogs;
    std::unique_ptr<AppClipboard> m_appClipboard;
    std::unique_ptr<AppNotifications> m_appNotifications;
    std::unique_ptr<AppTray> m_appTray;

    QList<PageView *> m_pageViews; // the page modules above, in build order

    QStackedWidget *m_contentStack{nullptr};
    QHash<QString, QPointer<QWidget>> m_pageWidgets;
    QString m_currentSection{QStringLiteral("add_url")};
    int m_lastKnownWidth{0};
    int m_lastKnownHeight{0};
    ResponsiveProfile m_responsiveProfile;
    bool m_closed{false};
};
