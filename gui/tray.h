#pragma once

#include "gui/feature_module.h"

#include <QPointer>
#include <QString>
#include <QTimer>

#include <memory>

class QAction;
class QMenu;
class QSystemTrayIcon;

// The system tray icon. With minimize_to_tray on, where the desktop has a tray, closing or
// minimising the window hides it to the icon, whose menu shows it again, pauses or resumes every
// download and quits; the icon's tool tip sums up the queue. Without a tray the window closes and
// minimises as usual.
class AppTray final : public FeatureModule
{
    Q_OBJECT

public:
    explicit AppTray(MainWindow &window);
    ~AppTray() override;

    // Whether this desktop has a system tray at all.
    static bool is_available();
    static QString unavailable_reason()
    {
        return tr("No system tray is available on this desktop");
    }
    // The window goes to the tray instead of closing or minimising: the setting is on and a tray
    // exists, and Quit was not chosen.
    bool hides_window() const;

    // The window's close and minimise ask here first; true when the window went to the tray.
    bool hide_on_close();
    bool hide_on_minimize();

    // The menu's actions.
    void show_window();
    void pause_all();
    void resume_all();
    // Closes the window through its normal close, which stops every worker, and ends the program.
    void quit_application();

    // "Tolbrin — 2 downloading, 3 waiting, 45%".
    QString tooltip_text() const;
    // Makes the icon and its menu (they are made when the tray is first needed).
    void ensure_icon();
    QSystemTrayIcon *icon() const { return m_icon.get(); }
    QMenu *menu() const { return m_menu.get(); }

private:
    void followSetting();
    void scheduleRefresh();
    void refresh();

    std::unique_ptr<QMenu> m_menu;
    std::unique_ptr<QSystemTrayIcon> m_icon;
    QPointer<QAction> m_pauseAction;
    QPointer<QAction> m_resumeAction;
    QTimer m_refresh; // gathers the queue's many reports into one update of the tool tip
    bool m_quitting{false};
};
