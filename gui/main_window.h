#pragma once

#include "core/history_manager.h"
#include "core/ordered_map.h"
#include "core/utils/config_store.h"
#include "core/window_layout.h"

#include <QHash>
#include <QList>
#include <QMainWindow>
#include <QMap>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>

#include <memory>
#include <optional>

class QSettings;
class QStackedWidget;
class QThread;
class QTimer;

class AddUrlPage;
class AppClipboard;
class AppDialogs;
class AppNavigation;
class AppSettings;
class AppStatistics;
class AppStatusBar;
class AppTheme;
class AppUpdate;
class ClipboardManager;
class ConvertFormat;
class DownloadWorker;
class EnhancedThumbnailDownloader;
class HistoryPage;
class ImportExportPage;
class QueueItemCard;
class QueueManager;
class QueuePage;
class ThemeManager;
class VideoInfoWorker;

// The one window of the application. It is put together from feature modules, each adding the
// operations of one feature; the modules share the state below and reach each other through the
// accessors. Everything here runs on the GUI thread.
class MainWindow final : public QMainWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MainWindow)

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // Feature modules, in the order the window composes them.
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

    // The live configuration dictionary.
    Config &config() { return m_config; }
    const Config &config() const { return m_config; }

    // Operations of the modules that nearly every feature uses, offered on the window itself.
    void set_config(const Config &config);
    void start_startup_update_checks();
    void show_message(const QString &message, const QString &msg_type = QStringLiteral("info"),
                      std::optional<int> duration_ms = std::nullopt);
    void show_page(const QString &page_id);
    void update_status_indicators();
    QMap<QString, int> get_ui_font_sizes() const;
    QString get_checkbox_style() const;
    void _save_config_change();

    // The window's own operations.
    ResponsiveProfile get_responsive_profile();
    void apply_responsive_window_constraints(bool allow_resize = false);
    void update_all_responsive_layouts();
    void initialize_all_pages();
    // A page builder enters its page into the page stack under its key.
    void register_page(const QString &key, QWidget *page);
    void _fetch_info_for_queue_item(QueueItemCard *item, const QString &url, const QString &id);
    void _on_queue_item_info_fetched(QueueItemCard *item, const QVariantMap &info,
                                     const QString &id);
    void _download_thumbnail_for_queue_item(QueueItemCard *item, const QString &thumbnail_url,
                                            const QString &id);
    void _on_clipboard_url_detected(const QString &url);
    void _check_and_set_output_folder();

    // Keeps a worker thread referenced until it ends, then deletes it. Used for workers that
    // are still running after they were asked to stop: no thread object is destroyed while its
    // thread runs.
    void keep_until_finished(QThread *worker);
    // Workers waiting for their thread to end.
    int pending_worker_count() const;

    // Shared state.
    QSettings *settings{nullptr};
    std::unique_ptr<QueueManager> queue_manager;
    OrderedMap<QString, DownloadWorker *> download_workers;
    OrderedMap<QString, QPointer<QueueItemCard>> download_items;
    int active_downloads{0};
    int max_concurrent_downloads{2};
    bool auto_start_downloads{true};
    HistoryManager *history_manager{nullptr};
    // The store's live list, never a copy.
    std::shared_ptr<HistoryList> download_history;
    QHash<QString, VideoInfoWorker *> _info_workers;
    QHash<QString, EnhancedThumbnailDownloader *> _thumbnail_workers;
    std::optional<QVariantMap> _last_video_info;
    ClipboardManager *clipboard_manager{nullptr};
    bool clipboard_monitoring_enabled{false};
    QString current_section{QStringLiteral("add_url")};
    QString _current_theme{QStringLiteral("light_theme")};
    bool _batch_import_mode{false};
    QStringList _validation_queue;
    QVariantMap _active_validations;
    int _max_concurrent_validations{1};
    QTimer *_download_start_timer{nullptr};
    int _last_known_width{0};
    int _last_known_height{0};
    ResponsiveProfile _responsive_profile;
    QStackedWidget *content_stack{nullptr};
    QHash<QString, QPointer<QWidget>> _page_widgets;
    // The stored monitor_clipboard choice, applied shortly after start-up.
    bool _pending_clipboard_state{false};

protected:
    void resizeEvent(QResizeEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void init_ui();
    void initialize_secondary_pages();
    void initialize_heavy_components();
    void stop_download_workers();
    void stop_preview_workers();
    void save_config_on_exit();
    void wait_for_kept_workers();

    Config m_config;
    std::unique_ptr<ThemeManager> m_themeManager;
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
    QList<QPointer<QThread>> m_keptWorkers;
    bool m_closed{false};
};
