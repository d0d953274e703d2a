#pragma once

#include "gui/feature_module.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

class QClipboard;

// Watches the system clipboard and reports each newly copied single URL.
class ClipboardManager final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ClipboardManager)

public:
    explicit ClipboardManager(int interval_ms = 1000, QObject *parent = nullptr);

    void start();
    void stop();
    bool is_running() const { return m_timer.isActive(); }
    void check_clipboard();

signals:
    void url_detected(const QString &url);

private:
    QClipboard *m_clipboard{nullptr};
    QString m_lastText;
    QTimer m_timer;
    int m_interval{1000};
    bool m_checking{false};
};

// The clipboard monitoring switch. The choice is the "monitor_clipboard" setting; this module
// runs the monitor that follows it and keeps the log of what was done with what it found, which
// the settings page shows once it is built.
class AppClipboard final : public FeatureModule
{
    Q_OBJECT

public:
    // Lines of the activity log kept; older ones are dropped.
    static constexpr int max_activity_lines = 1000;

    explicit AppClipboard(MainWindow &window);

    // Stores the choice, starts or stops the monitor and tells the user.
    void toggle_clipboard_monitoring(bool enabled);
    bool is_monitoring() const { return m_monitor.is_running(); }
    // Stops the monitor without changing the stored choice (the window's close).
    void stop_monitor() { m_monitor.stop(); }

    // One line of the activity log ("Detected URL: ...", "Auto-added to queue: ...").
    void log_activity(const QString &line);
    // The log so far, oldest first.
    QStringList activity() const { return m_activity; }

signals:
    // A newly copied single URL, while monitoring is on; the window decides what to do with it.
    void url_detected(const QString &url);
    void activity_logged(const QString &line);

private:
    ClipboardManager m_monitor;
    QStringList m_activity;
};
