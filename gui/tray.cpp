/*
 * Keeps a tray icon in step with one setting and the download queue, and decides whether closing
 * or minimising hides the window instead. followSetting() runs at construction and when the
 * setting changes, and has the icon and menu built the first time it is on. Queue signals pass
 * through a single-shot timer into refresh(), which updates the tool tip and the menu entries.
 * Quitting raises a flag that makes hides_window() answer no, so the window's close is not turned
 * into a hide.
 */
#include "gui/tray.h"

#include "core/download_service.h"
#include "core/logging.h"
#include "core/queue_summary.h"
#include "core/settings.h"
#include "gui/main_window.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QSystemTrayIcon>

namespace {

const QString kSettingKey = QStringLiteral("minimize_to_tray");
constexpr int kRefreshMs = 500;

} // namespace

AppTray::AppTray(MainWindow &window)
    : FeatureModule(window)
{
    m_refresh.setSingleShot(true);
    m_refresh.setInterval(kRefreshMs);
    connect(&m_refresh, &QTimer::timeout, this, &AppTray::refresh);
    connect(&window.settings(), &Settings::changed, this, [this](const QString &key) {
        if (key == kSettingKey)
            followSetting();
    });
    followSetting();
}

AppTray::~AppTray()
{
    if (m_icon)
        m_icon->hide();
}

bool AppTray::is_available()
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

bool AppTray::hides_window() const
{
    return !m_quitting && is_available() && window().settings().flag(kSettingKey);
}

void AppTray::followSetting()
{
    // Returning here leaves Qt's quit-on-last-window setting untouched, so a desktop without a
    // tray keeps the usual behaviour.
    if (!is_available())
        return;
    const bool on = window().settings().flag(kSettingKey);
    if (on)
        ensure_icon();
    // Once made, the icon is only shown or hidden; its menu and queue connections last as long as
    // this object.
    if (m_icon)
        m_icon->setVisible(on);
    // A dialog closed while the window sits in the tray must not end the program.
    QApplication::setQuitOnLastWindowClosed(!on);
    qCInfo(lcMainWindow) << "Minimize to tray:" << on;
}

void AppTray::ensure_icon()
{
    if (m_icon)
        return;
    MainWindow &w = window();
    m_menu = std::make_unique<QMenu>();
    m_menu->setObjectName(QStringLiteral("tray_menu"));
    //: The tray menu's entry that brings the window back
    QAction *show = m_menu->addAction(tr("Show"), this, &AppTray::show_window);
    show->setObjectName(QStringLiteral("tray_show_action"));
    m_menu->addSeparator();
    m_pauseAction = m_menu->addAction(tr("Pause All"), this, &AppTray::pause_all);
    m_pauseAction->setObjectName(QStringLiteral("tray_pause_action"));
    m_resumeAction = m_menu->addAction(tr("Resume All"), this, &AppTray::resume_all);
    m_resumeAction->setObjectName(QStringLiteral("tray_resume_action"));
    m_menu->addSeparator();
    QAction *quit = m_menu->addAction(tr("Quit"), this, &AppTray::quit_application);
    quit->setObjectName(QStringLiteral("tray_quit_action"));

    m_icon = std::make_unique<QSystemTrayIcon>(w.windowIcon());
    // The icon does not take ownership of the menu. m_menu is declared before m_icon, so the icon
    // is destroyed first and never points to a deleted menu.
    m_icon->setContextMenu(m_menu.get());
    connect(m_icon.get(), &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
                    show_window();
            });
    // Connected here, behind the check for an existing icon, so each signal is connected once and
    // no refresh is scheduled before there is an icon.
    DownloadService *queue = &w.download_service();
    connect(queue, &DownloadService::counts_changed, this, &AppTray::scheduleRefresh);
    connect(queue, &DownloadService::item_status_changed, this, &AppTray::scheduleRefresh);
    connect(queue, &DownloadService::item_progress, this, &AppTray::scheduleRefresh);
    refresh();
}

bool AppTray::hide_on_close()
{
    if (!hides_window())
        return false;
    window().hide();
    return true;
}

bool AppTray::hide_on_minimize()
{
    if (!hides_window())
        return false;
    // Hidden once the minimise has been handled, not inside its own event.
    QTimer::singleShot(0, &window(), [this] {
        // Looked at again because the window may have been restored before this turn of the event
        // loop.
        if (window().isMinimized())
            window().hide();
    });
    return true;
}

void AppTray::show_window()
{
    MainWindow &w = window();
    w.showNormal();
    w.raise();
    w.activateWindow();
}

void AppTray::pause_all()
{
    window().download_service().pause_all();
    // Updates the entries at once instead of waiting for the timer.
    refresh();
}

void AppTray::resume_all()
{
    window().download_service().resume_all();
    refresh();
}

void AppTray::quit_application()
{
    m_quitting = true;
    if (window().close()) {
        // Nothing else ends the program while the window sat in the tray.
        QCoreApplication::quit();
        return;
    }
    // The close was refused, so the flag is taken back and later closes can hide the window again.
    m_quitting = false;
}

QString AppTray::tooltip_text() const
{
    return queue_summary_text(window().download_service().summary());
}

void AppTray::scheduleRefresh()
{
    // A running timer is not restarted, or steady progress reports would put the update off for
    // ever. Reports at 0, 100 and 400 ms give one refresh at 500 ms.
    if (!m_refresh.isActive())
        m_refresh.start();
}

void AppTray::refresh()
{
    if (!m_icon)
        return;
    const QueueSummary summary = window().download_service().summary();
    m_icon->setToolTip(queue_summary_text(summary));
    // With 2 downloading and 0 paused, Pause All is enabled and Resume All is greyed out.
    if (m_pauseAction)
        m_pauseAction->setEnabled(summary.downloading > 0);
    if (m_resumeAction)
        m_resumeAction->setEnabled(summary.paused > 0);
}
