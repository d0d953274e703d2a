#include "gui/main_window.h"

#include "core/app_info.h"
#include "core/config_manager.h"
#include "core/download_service.h"
#include "core/history_manager.h"
#include "core/logging.h"
#include "core/path_manager.h"
#include "core/queue_store.h"
#include "core/settings.h"
#include "core/theme_manager.h"
#include "core/url_services.h"
#include "core/worker_reaper.h"
#include "gui/app_update.h"
#include "gui/clipboard.h"
#include "gui/dialogs.h"
#include "gui/navigation.h"
#include "gui/notifications.h"
#include "gui/page_view.h"
#include "gui/pages/add_url_page.h"
#include "gui/pages/converter_page.h"
#include "gui/pages/history_page.h"
#include "gui/pages/import_export_page.h"
#include "gui/pages/queue_page.h"
#include "gui/settings.h"
#include "gui/statistics.h"
#include "gui/status_bar.h"
#include "gui/theme.h"
#include "gui/tray.h"

#include <QCloseEvent>
#include <QDeadlineTimer>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeySequence>
#include <QMimeData>
#include <QResizeEvent>
#include <QScreen>
#include <QSettings>
#include <QShortcut>
#include <QStackedWidget>
#include <QTimer>

namespace {

// Closing the window waits this long, in all, for the workers it stopped. A download engine that
// ignores the polite stop is killed by its worker after 3 s, well inside it.
constexpr int kCloseBudgetMs = 5000;

} // namespace

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent)
    , m_settings(std::make_unique<Settings>())
    , m_reaper(std::make_unique<WorkerReaper>())
    , m_windowState(std::make_unique<QSettings>(app_info::ORGANIZATION_DOMAIN,
                                                app_info::SETTINGS_APPLICATION))
    , m_historyManager(std::make_unique<HistoryManager>(nullptr, QString(), m_reaper.get()))
    , m_downloadService(std::make_unique<DownloadService>(*m_settings, *m_historyManager, *m_reaper,
                                                          QueueFile::default_path()))
{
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
    m_appNotifications = std::make_unique<AppNotifications>(*this);
    m_appTray = std::make_unique<AppTray>(*this);
    connect(m_appClipboard.get(), &AppClipboard::url_detected, this,
            &MainWindow::_on_clipboard_url_detected);
    m_pageViews = {m_addUrlPage.get(),    m_queuePage.get(),   m_convertFormat.get(),
                   m_appStatistics.get(), m_historyPage.get(), m_importExportPage.get(),
                   m_appSettings.get()};

    init_ui();
    m_appSettings->loadSettings();
    connect(m_downloadService.get(), &DownloadService::counts_changed, m_appStatusBar.get(),
            [this] { m_appStatusBar->update_status_indicators(); });
    setAcceptDrops(true);

    // The start tick fills free download slots in the order of adding.
}

MainWindow::~MainWindow()
{
    if (!m_closed) {
        // Destroyed without a close (tests, start-up failures): the threads are still stopped
        // and none of their objects is destroyed while it runs.
        stop_all_workers();
        m_reaper->wait_all(QDeadlineTimer(kCloseBudgetMs));
    }
    // The widgets go before the modules: a widget being destroyed may still emit a signal (a
    // line edit's editingFinished on losing focus) that reaches a module.
    const QList<QWidget *> widgets = findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (QWidget *widget : widgets)
        delete widget;
}

void MainWindow::init_ui()
{
    // The first size and the minimum fit a small screen, title bar included.
    const std::optional<QSize> room = screen_room();
    setMinimumSize(minimum_window_size(11, room));
    resize(initial_window_size(QSize(1360, 820), minimumSize(), room));
    m_lastKnownWidth = width();
    m_lastKnownHeight = height();
    refresh_responsive_profile();
    apply_responsive_window_constraints(false);

    // Ctrl+Q closes the window and ends the program, also while the tray would keep it.
    auto *quit = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), this);
    quit->setContext(Qt::WindowShortcut);
    connect(quit, &QShortcut::activated, this, [this] { m_appTray->quit_application(); });

    // The dark theme's colours beneath the style sheets, as the window's own palette.
    const ThemePalette &dark = theme_palette(true);
    QPalette windowPalette = palette();
    windowPalette.setColor(QPalette::Window, QColor(dark.page_background));
    windowPalette.setColor(QPalette::WindowText, QColor(dark.text));
    windowPalette.setColor(QPalette::Base, QColor(dark.card_background));
    windowPalette.setColor(QPalette::Text, QColor(dark.text));
    setPalette(windowPalette);

    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("central_widget"));
    auto *row = new QHBoxLayout(central);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_appNavigation->create_enhanced_sidebar(row);
    m_contentStack = new QStackedWidget(central);
    m_contentStack->setObjectName(QStringLiteral("content_stack"));
    m_contentStack->setStyleSheet(
            QStringLiteral("QStackedWidget#content_stack { background-color: %1; border: none; }")
                    .arg(theme_palette(false).page_background));
    row->addWidget(m_contentStack, 1);
    setCentralWidget(central);

    initialize_all_pages();
    m_appStatusBar->_create_status_bar();
    m_appNavigation->show_page(QStringLiteral("add_url"));
    QTimer::singleShot(200, this, [this] { initialize_heavy_components(); });
    // The theme is applied by set_config, before the window is shown; showEvent applies the
    // current one to a window shown without a configuration.
}

void MainWindow::load_window_icon()
{
    // Several sizes read from one file and handed to the window system: not needed for the
    // first frame.
    const QString iconPath = PathManager::image_path(QStringLiteral("tolbrin.ico"));
    if (!QFileInfo::exists(iconPath))
        return;
    const QIcon icon(iconPath);
    if (icon.isNull())
        qCWarning(lcMainWindow).noquote()
                << QStringLiteral("Could not load window icon: ") + iconPath;
    else
        setWindowIcon(icon);
}

void MainWindow::finish_start_up()
{
    if (!m_windowIconLoaded) {
        m_windowIconLoaded = true;
        load_window_icon();
    }
    initialize_secondary_pages();
}

void MainWindow::initialize_all_pages()
{
    m_pageWidgets.clear();
    m_secondaryPagesBuilt = false;
    // The first page is the one the window opens on.
    m_pageViews.constFirst()->build();
    // A shown window builds the other pages after its first frame (paintEvent), so they do not
    // hold up the first sight of it. One that is not shown builds them here; one shown but not
    // painted yet (a slow display, a minimised start) gets them two seconds on at the latest.
    QTimer::singleShot(100, this, [this] {
        if (!isVisible() || m_firstFramePainted)
            finish_start_up();
        else
            QTimer::singleShot(2000, this, [this] { finish_start_up(); });
    });
}

void MainWindow::register_page(const QString &key, QWidget *page)
{
    if (!page || !m_contentStack)
        return;
    if (const QPointer<QWidget> old = m_pageWidgets.value(key); old && old != page) {
        m_contentStack->removeWidget(old);
        old->deleteLater();
    }
    page->setObjectName(key + QStringLiteral("_page"));
    m_contentStack->addWidget(page);
    m_pageWidgets.insert(key, page);
}

PageView *MainWindow::page_view(const QString &key) const
{
    for (PageView *view : m_pageViews) {
        if (view->page_key() == key)
            return view;
    }
    return nullptr;
}

QWidget *MainWindow::page_widget(const QString &key) const
{
    return m_pageWidgets.value(key).data();
}

QStringList MainWindow::page_keys() const
{
    QStringList keys;
    for (auto it = m_pageWidgets.cbegin(); it != m_pageWidgets.cend(); ++it) {
        if (it.value())
            keys << it.key();
    }
    keys.sort();
    return keys;
}

bool MainWindow::set_current_page(const QString &key)
{
    m_currentSection = key;
    QWidget *page = page_widget(key);
    if (!page)
        return false;
    // A page hidden during a theme switch takes the new look before it is seen.
    m_appTheme->restyle_page(key);
    m_contentStack->setCurrentWidget(page);
    return true;
}

QWidget *MainWindow::current_page() const
{
    return m_contentStack ? m_contentStack->currentWidget() : nullptr;
}

void MainWindow::initialize_secondary_pages()
{
    if (m_secondaryPagesBuilt)
        return;
    m_secondaryPagesBuilt = true;
    // Pages are built once; a page already registered (a test, a rebuild) is kept.
    for (PageView *view : std::as_const(m_pageViews)) {
        if (!page_widget(view->page_key()))
            view->build();
    }
    update_all_responsive_layouts();
    // Once more after the new pages have had their first layout pass.
    QTimer::singleShot(0, this, [this] { update_all_responsive_layouts(); });
    qCInfo(lcMainWindow) << "Secondary pages initialized after startup";
}

void MainWindow::initialize_heavy_components()
{
    m_appSettings->_apply_pending_config();
}

void MainWindow::refresh_responsive_profile()
{
    int w = m_lastKnownWidth;
    if (w <= 0)
        w = width();
    if (w <= 0)
        w = 1280;
    m_responsiveProfile = ::responsive_profile(w, m_settings->font_size());
}

void MainWindow::apply_responsive_window_constraints(bool allow_resize)
{
    refresh_responsive_profile();
    const ResponsiveProfile &profile = m_responsiveProfile;
    const QSize minimum = minimum_window_size(profile.font_size, screen_room());
    setMinimumSize(minimum);
    if (allow_resize) {
        const QSize wanted = size().expandedTo(minimum);
        if (wanted != size()) {
            resize(wanted);
            m_lastKnownWidth = wanted.width();
            m_lastKnownHeight = wanted.height();
            refresh_responsive_profile();
        }
    }
}

std::optional<QSize> MainWindow::screen_room() const
{
    QScreen *screenOfWindow = screen();
    if (!screenOfWindow)
        screenOfWindow = QGuiApplication::primaryScreen();
    if (!screenOfWindow)
        return std::nullopt;
    // Until the window manager has framed the window, its frame is not known: assume a usual one.
    const QRect frame = frameGeometry();
    const QRect client = geometry();
    const QMargins margins =
            frame == client
                    ? kAssumedWindowFrame
                    : QMargins(client.left() - frame.left(), client.top() - frame.top(),
                               frame.right() - client.right(), frame.bottom() - client.bottom());
    return client_room(screenOfWindow->availableGeometry().size(), margins);
}

void MainWindow::fit_to_screen()
{
    QScreen *screenOfWindow = screen();
    if (!screenOfWindow || isMaximized() || isFullScreen())
        return;
    apply_responsive_window_constraints(false);
    const std::optional<QSize> room = screen_room();
    if (room && (width() > room->width() || height() > room->height()))
        resize(size().boundedTo(*room));
    const QRect available = screenOfWindow->availableGeometry();
    const QRect frame = frameGeometry();
    if (!available.contains(frame)) {
        QPoint topLeft = frame.topLeft();
        topLeft.setX(std::clamp(topLeft.x(), available.left(),
                                std::max(available.left(), available.right() + 1 - frame.width())));
        topLeft.setY(
                std::clamp(topLeft.y(), available.top(),
                           std::max(available.top(), available.bottom() + 1 - frame.height())));
        move(topLeft);
    }
}

void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (styleSheet().isEmpty())
        m_appTheme->apply_enhanced_theme(m_settings->theme());
    // The window opens with the cursor in the URL field, ready for a paste.
    if (!m_shownOnce && m_currentSection == u"add_url")
        m_addUrlPage->focus_url_field();
    m_shownOnce = true;
    fit_to_screen();
    // The window manager reports the real frame once the window is mapped.
    QTimer::singleShot(0, this, [this] { fit_to_screen(); });
}

void MainWindow::paintEvent(QPaintEvent *event)
{
    QMainWindow::paintEvent(event);
    if (m_firstFramePainted)
        return;
    m_firstFramePainted = true;
    // Queued behind the rest of this frame (the children paint after the window itself).
    QTimer::singleShot(0, this, [this] { finish_start_up(); });
}

void MainWindow::update_all_responsive_layouts()
{
    refresh_responsive_profile();
    for (PageView *view : std::as_const(m_pageViews))
        view->relayout(m_responsiveProfile);
}

void MainWindow::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    m_lastKnownWidth = event->size().width();
    m_lastKnownHeight = event->size().height();
    refresh_responsive_profile();
    m_appNavigation->set_sidebar_width(sidebar_width_for(m_lastKnownWidth));
    update_all_responsive_layouts();
    // Pages whose layout depends on their own new size settle after this event.
    QTimer::singleShot(0, this, [this] { update_all_responsive_layouts(); });
}

void MainWindow::set_config(const Config &config)
{
    m_appSettings->set_config(config);
    QTimer::singleShot(1000, this, [this] { _check_and_set_output_folder(); });
}

void MainWindow::start_startup_update_checks()
{
    // The settings page shows the engine check's result: it exists before the check starts.
    finish_start_up();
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

QString MainWindow::current_theme() const
{
    return m_appTheme->current_theme();
}

void MainWindow::_on_clipboard_url_detected(const QString &rawUrl)
{
    const QString url = rawUrl.trimmed();
    if (url.isEmpty() || !m_appClipboard->is_monitoring())
        return;
    // The clipboard module keeps its log; the settings page shows it once it is built.
    if (!m_settings->auto_add_clipboard()) {
        m_addUrlPage->set_url(url);
        m_appClipboard->log_activity(tr("Detected URL: %1").arg(url));
        show_message(tr("📎 Video URL detected from clipboard!"), QStringLiteral("info"));
        return;
    }
    if (m_downloadService->queue_whole_list(url)) {
        // The service tells how the listing goes.
        m_appClipboard->log_activity(tr("Auto-added playlist to queue: %1").arg(url));
        return;
    }
    if (!m_downloadService->add_url(url)) {
        m_addUrlPage->set_url(url);
        m_appClipboard->log_activity(tr("Detected but not added to queue: %1").arg(url));
        return;
    }
    m_appClipboard->log_activity(tr("Auto-added to queue: %1").arg(url));
    show_message(tr("📎 Clipboard URL added to download queue!"), QStringLiteral("success"));
}

void MainWindow::_check_and_set_output_folder()
{
    const bool firstRun = m_settings->flag(QStringLiteral("first_run"));
    if (!firstRun && !m_settings->output_folder().trimmed().isEmpty())
        return;
    const QString folder = QDir(QDir::homePath()).filePath(QStringLiteral("Downloads"));
    qCInfo(lcMainWindow).noquote() << QStringLiteral("Setting default output folder: ") + folder;
    // The settings in memory are the newest (every change to the file goes through them): a
    // change made since start-up must not be replaced by the older file.
    m_settings->set(QStringLiteral("default_output_dir"), folder);
    m_settings->set(QStringLiteral("first_run"), false);
    if (!m_settings->save())
        qCWarning(lcMainWindow) << "Error saving the default output folder";
    show_message(tr("📁 Default output folder set to: %1").arg(folder), QStringLiteral("success"));
}

void MainWindow::dragEnterEvent(QDragEnterEvent *event)
{
    const QMimeData *data = event->mimeData();
    if (data && data->hasText() && is_video_url(data->text().trimmed()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void MainWindow::dropEvent(QDropEvent *event)
{
    const QMimeData *data = event->mimeData();
    const QString text = data && data->hasText() ? data->text().trimmed() : QString();
    if (text.isEmpty() || !is_video_url(text)) {
        event->ignore();
        return;
    }
    m_addUrlPage->set_url(text);
    show_message(tr("📥 URL dropped successfully!"), QStringLiteral("success"));
    show_page(QStringLiteral("add_url"));
    event->acceptProposedAction();
}

int MainWindow::pending_worker_count() const
{
    return m_reaper->pending_count();
}

int MainWindow::preview_fetch_count() const
{
    return m_downloadService->preview_fetch_count();
}

void MainWindow::stop_all_workers()
{
    m_convertFormat->stop_workers();
    // Downloads, validations, previews and thumbnails.
    m_downloadService->stop_all();
    m_appUpdate->stop_workers();
    m_importExportPage->stop_reader();
}

void MainWindow::save_config_on_exit()
{
    // The file may hold changes made since start-up by another part; only the output folder and
    // the theme are this window's to write at exit.
    ConfigManager *store = get_config_manager();
    if (!store) {
        qCWarning(lcMainWindow) << "Error saving config on exit: configuration store unavailable";
        return;
    }
    Config fresh = store->load_config();
    fresh.insert(QStringLiteral("default_output_dir"), m_settings->output_folder());
    fresh.insert(QStringLiteral("theme"), m_settings->theme());
    m_settings->replace(fresh);
    if (m_settings->save())
        qCInfo(lcMainWindow) << "Configuration saved on exit safely";
    else
        qCWarning(lcMainWindow) << "Error saving config on exit: the store did not take the save";
}

void MainWindow::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && isMinimized())
        m_appTray->hide_on_minimize();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // With the tray in use, closing only hides the window; its Quit comes back here.
    if (m_appTray->hide_on_close()) {
        event->ignore();
        return;
    }
    const QDeadlineTimer budget(kCloseBudgetMs);
    qCInfo(lcMainWindow) << "Stopping all active downloads.";
    // Everything is asked to stop first, so the engines wind down together while the window
    // saves its state; then one wait for all of them.
    stop_all_workers();
    if (m_settings->flag(QStringLiteral("remember_window_state"))) {
        m_windowState->setValue(QStringLiteral("window_geometry"), saveGeometry());
        m_windowState->sync();
    }
    save_config_on_exit();
    m_appClipboard->stop_monitor();
    if (!m_reaper->wait_all(budget))
        qCWarning(lcMainWindow) << "Workers still running after the close wait:"
                                << m_reaper->pending_count();
    qCInfo(lcMainWindow) << "Application closing gracefully";
    m_closed = true;
    event->accept();
}
