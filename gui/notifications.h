#pragma once

#include "core/completion_notices.h"
#include "gui/feature_module.h"

#include <QSet>
#include <QString>

// Desktop notifications when downloads finish or fail, through the freedesktop notification
// service on the session bus (org.freedesktop.Notifications). Downloads that end within a few
// seconds of each other share one notice; none is sent while the user looks at the queue page
// of the active window, or when the "completion_notification" setting is off. Clicking a notice
// brings the window back on the queue page. Without a session bus it stays silent.
class AppNotifications final : public FeatureModule
{
    Q_OBJECT

public:
    explicit AppNotifications(MainWindow &window);

    // Collects the ended downloads into notices; its window can be changed or closed at once.
    CompletionCoalescer &coalescer() { return m_coalescer; }

private slots:
    // Signals of the notification service, for every application's notices.
    void onActionInvoked(uint id, const QString &action_key);
    void onNotificationClosed(uint id, uint reason);

private:
    void downloadEnded(const QString &video_id, bool failed, const QString &reason);
    bool userWatchesQueue() const;
    void send(const QList<EndedDownload> &ended);
    // Connects to the session bus on first use; false (logged once) when there is none.
    bool busReady();

    CompletionCoalescer m_coalescer;
    QSet<uint> m_shown; // ids of this program's notices that the service still shows
    bool m_busChecked{false};
    bool m_busAvailable{false};
};
