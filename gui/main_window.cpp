#include "gui/main_window.h"

#include "core/app_info.h"
#include "core/config_manager.h"
#include "core/downloader/download_worker.h"
#include "core/logging.h"
#include "core/path_manager.h"
#include "core/theme_manager.h"
#include "core/utils/thumbnail_downloader.h"
#include "gui/app_update.h"
#include "gui/clipboard.h"
#include "gui/components.h"
#include "gui/converter.h"
#include "gui/dialogs.h"
#include "gui/navigation.h"
#include "gui/pages/add_url_page.h"
#include "gui/pages/history_page.h"
#include "gui/pages/import_export_page.h"
#include "gui/pages/queue_page.h"
#include "gui/queue_manager.h"
#include "gui/settings.h"
#include "gui/statistics.h"
#include "gui/status_bar.h"
#include "gui/theme.h"
#include "gui/workers.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QResizeEvent>
#include <QScreen>
#include <QSettings>
#include <QStackedWidget>
#include <QThread>
#include <QTimer>

#include <exception>

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent)
{
    // 1. The base window and the feature modules it is made of.
    setWindowTitle(app_info::APP_NAME);
    m_convertFormat = std::make_unique<ConvertFormat>(*this);
    m_appUpdate = std::make_unique<AppUpdate>(*this);
    m_appSettings = std::make_unique<AppSettings>(*this);
    m_appTheme = std::make_unique<AppTheme>(*this);
    m_appStatistics = std::make_unique<AppStatistics>(*this);
    m_addUrlPage = std::make_unique<AddUrlPage>(*this);
    m_queuePage = std::make_unique<QueuePage>(*this);
    m_historyPage = std::make_unique<HistoryPage>(*this);
    m_importExportPage = std::make_unique<ImportExportPage>(*this);
    m_appNavigation = std::make_unique<AppNavigation>(*this);
    m_appStatusBar = std::make_unique<AppStatusBar>(*this);
    m_appDialogs = std::make_unique<AppDialogs>(*this);
    m_appClipboard = std::make_unique<AppClipboard>(*this);

    // 2. Queue manager and the platform settings store.
    queue_manager = std::make_unique<QueueManager>(2);
    settings = new QSettings(app_info::ORGANIZATION_DOMAIN, app_info::SETTINGS_APPLICATION, this);

    // 3. The history store reads its file at once.
    history_manager = new HistoryManager(this);
    download_history = history_manager->get_all_entries();

    // 4. Counters and limits.
    active_downloads = 0;
    max_concurrent_downloads = 2;
    queue_manager->max_concurrent_downloads = 2;

    // 5. The clipboard monitor, stopped until asked for.
    clipboard_manager = new ClipboardManager(1000, this);
    connect(clipboard_manager, &ClipboardManager::url_detected, this,
            &MainWindow::_on_clipboard_url_detected);
    clipboard_monitoring_enabled = false;

    // 6. Page and theme.
    current_section = QStringLiteral("add_url");
    m_themeManager = std::make_unique<ThemeManager>(QStringLiteral("light_theme"));
    _current_theme = m_themeManager->get_theme();
    _batch_import_mode = false;

    // 7 and 8.
    init_ui();
    m_appSettings->loadSettings();

    // 9 and 10.
    setAcceptDrops(true);
    _validation_queue.clear();
    _active_validations.clear();
    _max_concurrent_validations = PathManager::is_frozen() ? 1 : 2;

    // 11. The start tick fills free download slots.
    _download_start_timer = new QTimer(this);
    _download_start_timer->setInterval(500);
    connect(_download_start_timer, &QTimer::timeout, this,
            [this] { m_queuePage->_start_next_download(); });
    _download_start_timer->start();
}

MainWindow::~MainWindow()
{
    if (_download_start_timer)
        _download_start_timer->stop();
    if (!m_closed) {
        // Destroyed without a close (tests, start-up failures): still never leave a thread
        // object behind that runs.
        stop_download_workers();
        stop_preview_workers();
    }
    wait_for_kept_workers();
}

void MainWindow::init_ui()
{
    setWindowTitle(app_info::APP_NAME);
    setMinimumSize(1280, 760);
    resize(1360, 820);
    _last_known_width = width();
    _last_known_height = height();
    _responsive_profile = get_responsive_profile();
    apply_responsive_window_constraints(false);

    const QString iconPath = PathManager::image_path(QStringLiteral("tolbrin.ico"));
    if (QFileInfo::exists(iconPath)) {
        const QIcon icon(iconPath);
        if (icon.isNull())
            qCWarning(lcMainWindow).noquote() << "Could not load window icon: " + iconPath;
        else
            setWindowIcon(icon);
    }

    QPalette windowPalette = palette();
    windowPalette.setColor(QPalette::Window, QColor(0x2d2d2d));
    windowPalette.setColor(QPalette::WindowText, QColor(0xffffff));
    windowPalette.setColor(QPalette::Base, QColor(0x404040));
    windowPalette.setColor(QPalette::Text, QColor(0xffffff));
    setPalette(windowPalette);

    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("central_widget"));
    auto *row = new QHBoxLayout(central);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_appNavigation->create_enhanced_sidebar(row);
    content_stack = new QStackedWidget(central);
    content_stack->setObjectName(QStringLiteral("content_stack"));
    content_stack->setStyleSheet(
            QStringLiteral("QStackedWidget#content_stack { background-color: #f5f6fa; border: "
                           "none; }"));
    row->addWidget(content_stack, 1);
    setCentralWidget(central);

    initialize_all_pages();
    m_appStatusBar->_create_status_bar();
    m_appNavigation->show_page(QStringLiteral("add_url"));
    QTimer::singleShot(200, this, [this] { initialize_heavy_components(); });
    m_appSettings->_apply_pending_config();
    // The base look of the current theme; set_config applies the stored one.
    m_appTheme->apply_enhanced_theme(_current_theme);
}

void MainWindow::initialize_all_pages()
{
    _page_widgets.clear();
    m_addUrlPage->create_add_url_page();
    QTimer::singleShot(100, this, [this] { initialize_secondary_pages(); });
}

void MainWindow::register_page(const QString &key, QWidget *page)
{
    if (!page || !content_stack)
        return;
    if (const QPointer<QWidget> old = _page_widgets.value(key); old && old != page) {
        content_stack->removeWidget(old);
        old->deleteLater();
    }
    page->setObjectName(key + QStringLiteral("_page"));
    content_stack->addWidget(page);
    _page_widgets.insert(key, page);
}

void MainWindow::initialize_secondary_pages()
{
    try {
        const auto buildIfMissing = [this](const char *key, auto build) {
            if (!_page_widgets.value(QLatin1String(key)))
                build();
        };
        buildIfMissing("queue", [this] { m_queuePage->create_queue_page(); });
        buildIfMissing("converter", [this] { m_convertFormat->create_converter_page(); });
        buildIfMissing("statistics", [this] { m_appStatistics->create_statistics_page(); });
        buildIfMissing("history", [this] { m_historyPage->create_history_page(); });
        buildIfMissing("import_export",
                       [this] { m_importExportPage->create_import_export_page(); });
        buildIfMissing("settings", [this] { m_appSettings->create_settings_page(); });
        update_all_responsive_layouts();
        QTimer::singleShot(0, this, [this] { update_all_responsive_layouts(); });
        qCInfo(lcMainWindow) << "Secondary pages initialized after startup";
    } catch (const std::exception &e) {
        qCWarning(lcMainWindow).noquote()
                << "Error initializing secondary pages: " + QString::fromUtf8(e.what());
    }
}

void MainWindow::initialize_heavy_components()
{
    try {
        if (_pending_clipboard_state)
            m_appClipboard->toggle_clipboard_monitoring(true);
    } catch (const std::exception &e) {
        qCWarning(lcMainWindow).noquote()
                << "Error initializing heavy components: " + QString::fromUtf8(e.what());
    }
}

ResponsiveProfile MainWindow::get_responsive_profile()
{
    int w = _last_known_width;
    if (w <= 0)
        w = width();
    if (w <= 0)
        w = 1280;
    _responsive_profile = responsive_profile(
            w, configured_font_size(m_config.value(QStringLiteral("font_size"))));
    return _responsive_profile;
}

void MainWindow::apply_responsive_window_constraints(bool allow_resize)
{
    try {
        const ResponsiveProfile profile = get_responsive_profile();
        std::optional<QSize> available;
        QScreen *screenOfWindow = screen();
        if (!screenOfWindow)
            screenOfWindow = QGuiApplication::primaryScreen();
        if (screenOfWindow)
            available = screenOfWindow->availableGeometry().size();
        const QSize minimum = minimum_window_size(profile.font_size, available);
        setMinimumSize(minimum);
        if (allow_resize) {
            const QSize wanted = size().expandedTo(minimum);
            if (wanted != size()) {
                resize(wanted);
                _last_known_width = wanted.width();
                _last_known_height = wanted.height();
                get_responsive_profile();
            }
        }
    } catch (const std::exception &e) {
        qCWarning(lcMainWindow).noquote()
                << "Error applying window constraints: " + QString::fromUtf8(e.what());
    }
}

void MainWindow::update_all_responsive_layouts()
{
    try {
        get_responsive_profile();
    } catch (const std::exception &) {
        _responsive_profile = ResponsiveProfile{};
    }
    const auto guarded = [](const char *name, auto operation) {
        try {
            operation();
        } catch (const std::exception &e) {
            qCDebug(lcMainWindow) << "Responsive layout" << name << "skipped:" << e.what();
        }
    };
    guarded("add_url", [this] { m_addUrlPage->update_add_url_responsive_layout(); });
    guarded("settings", [this] { m_appSettings->update_settings_responsive_layout(); });
    guarded("statistics", [this] { m_appStatistics->update_statistics_responsive_layout(); });
    guarded("converter", [this] { m_convertFormat->update_converter_responsive_layout(); });
    guarded("queue", [this] { m_queuePage->update_queue_responsive_layout(); });
    guarded("import_export",
            [this] { m_importExportPage->update_import_export_responsive_layout(); });
}

void MainWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    _last_known_width = event->size().width();
    _last_known_height = event->size().height();
    get_responsive_profile();
    m_appNavigation->set_sidebar_width(sidebar_width_for(_last_known_width));
    update_all_responsive_layouts();
    QTimer::singleShot(0, this, [this] { update_all_responsive_layouts(); });
}

void MainWindow::set_config(const Config &config)
{
    m_appSettings->set_config(config);
}

void MainWindow::start_startup_update_checks()
{
    m_appUpdate->start_startup_update_checks();
}

void MainWindow::show_message(const QString &message, const QString &msg_type,
                              std::optional<int> duration_ms)
{
    m_appStatusBar->show_message(message, msg_type, duration_ms);
}

void MainWindow::show_page(const QString &page_id)
{
    m_appNavigation->show_page(page_id);
}

void MainWindow::update_status_indicators()
{
    m_appStatusBar->update_status_indicators();
}

QMap<QString, int> MainWindow::get_ui_font_sizes() const
{
    return m_appTheme->get_ui_font_sizes();
}

QString MainWindow::get_checkbox_style() const
{
    return m_appTheme->get_checkbox_style();
}

void MainWindow::_save_config_change()
{
    m_appSettings->_save_config_change();
}

void MainWindow::_on_clipboard_url_detected(const QString &rawUrl)
{
    try {
        const QString url = rawUrl.trimmed();
        if (url.isEmpty() || !clipboard_monitoring_enabled)
            return;
        bool autoAdd = m_config.value(QStringLiteral("auto_add_clipboard")).toBool(false);
        // The settings page's check box, once built, decides instead of the stored value.
        if (m_appSettings->auto_add_toggle)
            autoAdd = m_appSettings->auto_add_toggle->isChecked();
        QPlainTextEdit *activityLog = m_appSettings->clipboard_log;
        const auto logLine = [activityLog](const QString &line) {
            if (activityLog)
                activityLog->appendPlainText(line);
        };
        QLineEdit *urlField = m_addUrlPage->url_input;
        if (!autoAdd) {
            if (urlField)
                urlField->setText(url);
            logLine(QStringLiteral("Detected URL: ") + url);
            show_message(QStringLiteral("📎 Video URL detected from clipboard!"),
                         QStringLiteral("info"));
            return;
        }
        if (!m_queuePage->add_url_to_queue(url)) {
            if (urlField)
                urlField->setText(url);
            logLine(QStringLiteral("Detected but not added to queue: ") + url);
            return;
        }
        logLine(QStringLiteral("Auto-added to queue: ") + url);
        show_message(QStringLiteral("📎 Clipboard URL added to download queue!"),
                     QStringLiteral("success"));
    } catch (const std::exception &e) {
        qCWarning(lcMainWindow).noquote()
                << "Error handling clipboard URL: " + QString::fromUtf8(e.what());
    }
}

void MainWindow::_check_and_set_output_folder()
{
    try {
        const bool firstRun = m_config.value(QStringLiteral("first_run")).toBool(false);
        const QString current = m_config.value(QStringLiteral("default_output_dir")).toString();
        if (!firstRun && !current.trimmed().isEmpty())
            return;
        const QString folder = QDir(QDir::homePath()).filePath(QStringLiteral("Downloads"));
        qCInfo(lcMainWindow).noquote() << "Setting default output folder: " + folder;
        if (m_addUrlPage->output_path_edit)
            m_addUrlPage->output_path_edit->setText(folder);
        Config fresh;
        if (ConfigManager *store = get_config_manager())
            fresh = store->load_config();
        else
            qCWarning(lcMainWindow) << "Error loading configuration for the output folder";
        fresh.insert(QStringLiteral("default_output_dir"), folder);
        fresh.insert(QStringLiteral("first_run"), false);
        for (auto it = fresh.constBegin(); it != fresh.constEnd(); ++it)
            m_config.insert(it.key(), it.value());
        if (!save_enhanced_configuration(m_config))
            qCWarning(lcMainWindow) << "Error saving the default output folder";
        show_message(QStringLiteral("📁 Default output folder set to: ") + folder,
                     QStringLiteral("success"));
    } catch (const std::exception &e) {
        qCWarning(lcMainWindow).noquote()
                << "Error setting the output folder: " + QString::fromUtf8(e.what());
    }
}

void MainWindow::dragEnterEvent(QDragEnterEvent *event)
{
    const QMimeData *data = event->mimeData();
    if (data && data->hasText() && AddUrlPage::_is_video_url(data->text().trimmed()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void MainWindow::dropEvent(QDropEvent *event)
{
    try {
        const QMimeData *data = event->mimeData();
        if (!data || !data->hasText()) {
            event->ignore();
            return;
        }
        const QString text = data->text().trimmed();
        if (!AddUrlPage::_is_video_url(text)) {
            event->ignore();
            return;
        }
        if (m_addUrlPage->url_input)
            m_addUrlPage->url_input->setText(text);
        show_message(QStringLiteral("📥 URL dropped successfully!"), QStringLiteral("success"));
        show_page(QStringLiteral("add_url"));
        event->acceptProposedAction();
    } catch (const std::exception &e) {
        show_message(QStringLiteral("Error processing dropped URL: ") + QString::fromUtf8(e.what()),
                     QStringLiteral("error"));
    }
}

void MainWindow::keep_until_finished(QThread *worker)
{
    if (!worker)
        return;
    // Off the window's object tree, so the window's destruction cannot delete it.
    worker->setParent(nullptr);
    m_keptWorkers.append(worker);
    connect(worker, &QThread::finished, worker, &QObject::deleteLater);
    if (worker->isFinished() || !worker->isRunning())
        worker->deleteLater();
}

int MainWindow::pending_worker_count() const
{
    int count = 0;
    for (const QPointer<QThread> &worker : m_keptWorkers) {
        if (worker && worker->isRunning())
            ++count;
    }
    return count;
}

void MainWindow::wait_for_kept_workers()
{
    // The event loop may be gone: wait for each thread here, then delete it. A thread that
    // never ends is left alone rather than destroyed while it runs.
    for (const QPointer<QThread> &worker : std::as_const(m_keptWorkers)) {
        if (!worker)
            continue;
        if (worker->wait(30000)) {
            delete worker.data();
        } else {
            qCWarning(lcMainWindow) << "Worker thread still running at exit; left to the system";
        }
    }
    m_keptWorkers.clear();
}

void MainWindow::stop_download_workers()
{
    const QList<QString> ids = download_workers.keys();
    for (const QString &id : ids) {
        DownloadWorker *worker = download_workers.value(id);
        if (!worker)
            continue;
        worker->cancel();
        worker->requestInterruption();
        worker->quit();
    }
    for (const QString &id : ids) {
        DownloadWorker *worker = download_workers.value(id);
        if (worker && worker->isRunning() && !worker->wait(5000))
            qCWarning(lcMainWindow).noquote()
                    << "Download worker still running after 5 seconds: " + id;
    }
    for (const QString &id : ids) {
        DownloadWorker *worker = download_workers.value(id);
        if (!worker)
            continue;
        if (worker->isRunning()) {
            keep_until_finished(worker);
        } else {
            // Deleted by the event loop, or with the window when the loop has already ended.
            if (!worker->parent())
                worker->setParent(this);
            worker->deleteLater();
        }
    }
    download_workers.clear();
    active_downloads = 0;
}

namespace {

// Asks a preview worker to stop and gives it one second; true when its thread has ended.
template<typename Worker>
bool stopPreviewWorker(Worker *worker)
{
    worker->cancel();
    worker->requestInterruption();
    worker->quit();
    return !worker->isRunning() || worker->wait(1000);
}

} // namespace

void MainWindow::stop_preview_workers()
{
    const auto settle = [this](QThread *worker, bool ended) {
        if (!ended) {
            keep_until_finished(worker);
            return;
        }
        if (!worker->parent())
            worker->setParent(this);
        worker->deleteLater();
    };
    const QList<VideoInfoWorker *> infoWorkers = _info_workers.values();
    _info_workers.clear();
    for (VideoInfoWorker *worker : infoWorkers) {
        if (worker)
            settle(worker, stopPreviewWorker(worker));
    }
    const QList<EnhancedThumbnailDownloader *> thumbnailWorkers = _thumbnail_workers.values();
    _thumbnail_workers.clear();
    for (EnhancedThumbnailDownloader *worker : thumbnailWorkers) {
        if (worker)
            settle(worker, stopPreviewWorker(worker));
    }
}

void MainWindow::_fetch_info_for_queue_item(QueueItemCard *item, const QString &url,
                                            const QString &id)
{
    try {
        if (VideoInfoWorker *previous = _info_workers.take(id)) {
            // A newer request replaces it; the old thread is kept until it ends.
            previous->cancel();
            keep_until_finished(previous);
        }
        auto *worker = new VideoInfoWorker(url, this);
        _info_workers.insert(id, worker);
        const QPointer<QueueItemCard> card(item);
        connect(worker, &VideoInfoWorker::info_fetched, this,
                [this, card, id](const VideoInfo &info) {
                    _on_queue_item_info_fetched(card, info.to_dict(), id);
                });
        connect(worker, &VideoInfoWorker::error_occurred, this, [](const QString &message) {
            qCWarning(lcMainWindow).noquote() << "Could not fetch info for queue item: " + message;
        });
        connect(worker, &QThread::finished, this, [this, worker, id] {
            if (_info_workers.value(id) == worker)
                _info_workers.remove(id);
            if (!m_keptWorkers.contains(worker))
                worker->deleteLater();
        });
        worker->start();
    } catch (const std::exception &e) {
        qCWarning(lcMainWindow).noquote()
                << "Could not start info fetch for queue item: " + QString::fromUtf8(e.what());
    }
}

void MainWindow::_on_queue_item_info_fetched(QueueItemCard *item, const QVariantMap &info,
                                             const QString &id)
{
    try {
        if (info.isEmpty()) {
            qCWarning(lcMainWindow).noquote() << "Ignoring empty video information for " + id;
            return;
        }
        if (item)
            item->update_video_info(info);
        // The worker takes cached information only before it starts; once its thread runs it
        // fetches the information itself.
        if (DownloadWorker *worker = download_workers.value(id);
            worker && !worker->isRunning() && !worker->isFinished())
            worker->set_cached_video_info(info);
        const QString thumbnail = info.value(QStringLiteral("thumbnail")).toString();
        if (!thumbnail.isEmpty() && item)
            _download_thumbnail_for_queue_item(item, thumbnail, id);
    } catch (const std::exception &e) {
        qCWarning(lcMainWindow).noquote()
                << "Error handling queue item info: " + QString::fromUtf8(e.what());
    }
}

void MainWindow::_download_thumbnail_for_queue_item(QueueItemCard *item,
                                                    const QString &thumbnail_url, const QString &id)
{
    try {
        if (EnhancedThumbnailDownloader *previous = _thumbnail_workers.take(id)) {
            previous->cancel();
            keep_until_finished(previous);
        }
        auto *worker = new EnhancedThumbnailDownloader(
                thumbnail_url, id, EnhancedThumbnailDownloader::kDefaultTimeoutMs, this);
        _thumbnail_workers.insert(id, worker);
        const QPointer<QueueItemCard> card(item);
        connect(worker, qOverload<const QImage &>(&EnhancedThumbnailDownloader::finished), this,
                [card](const QImage &image) {
                    if (card && !image.isNull())
                        card->set_thumbnail(QPixmap::fromImage(image));
                });
        QThread *thread = worker;
        connect(thread, &QThread::finished, this, [this, worker, id] {
            if (_thumbnail_workers.value(id) == worker)
                _thumbnail_workers.remove(id);
            if (!m_keptWorkers.contains(worker))
                worker->deleteLater();
        });
        worker->start();
    } catch (const std::exception &e) {
        qCWarning(lcMainWindow).noquote()
                << "Could not start thumbnail fetch: " + QString::fromUtf8(e.what());
    }
}

void MainWindow::save_config_on_exit()
{
    try {
        ConfigManager *store = get_config_manager();
        if (!store)
            throw std::runtime_error("configuration store unavailable");
        Config fresh = store->load_config();
        if (m_addUrlPage->output_path_edit)
            fresh.insert(QStringLiteral("default_output_dir"),
                         m_addUrlPage->output_path_edit->text());
        if (m_config.contains(QStringLiteral("theme")))
            fresh.insert(QStringLiteral("theme"), _current_theme);
        m_config = fresh;
        if (!save_enhanced_configuration(m_config))
            throw std::runtime_error("the store did not take the save");
        qCInfo(lcMainWindow) << "Configuration saved on exit safely";
    } catch (const std::exception &e) {
        qCWarning(lcMainWindow).noquote()
                << "Error saving config on exit: " + QString::fromUtf8(e.what());
    }
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    try {
        qCInfo(lcMainWindow) << "Stopping all active downloads.";
        if (_download_start_timer)
            _download_start_timer->stop();
        stop_download_workers();
        settings->setValue(QStringLiteral("window_geometry"), saveGeometry());
        settings->sync();
        save_config_on_exit();
        clipboard_manager->stop();
        stop_preview_workers();
        qCInfo(lcMainWindow) << "Application closing gracefully";
    } catch (const std::exception &e) {
        qCWarning(lcMainWindow).noquote() << "Error during close: " + QString::fromUtf8(e.what());
    }
    m_closed = true;
    event->accept();
}
