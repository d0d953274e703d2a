/*
 * Turns the ends of queue downloads into desktop notices over the session bus. The download
 * service's finished and failed signals reach downloadEnded, which drops them or passes them to
 * the coalescer; the coalescer's ready signal then hands a batch to send, which makes one
 * asynchronous Notify call. The id in the reply is kept in m_shown, and the two bus signals use
 * that set to tell this program's notices from those of other applications.
 */
#include "gui/notifications.h"

#include "core/download_service.h"
#include "core/settings.h"
#include "gui/main_window.h"

#include <QDBusConnection>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QLoggingCategory>
#include <QStringList>
#include <QVariantMap>

#include <algorithm>

namespace {

Q_LOGGING_CATEGORY(lcNotifications, "TolbrinNotifications")

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");
// The action a notification service invokes when the notice itself is clicked.
const QString kDefaultAction = QStringLiteral("default");

} // namespace

AppNotifications::AppNotifications(MainWindow &window)
    : FeatureModule(window)
{
    DownloadService *queue = &window.download_service();
    connect(queue, &DownloadService::item_finished, this,
            [this](const QString &id) { downloadEnded(id, false, {}); });
    connect(queue, &DownloadService::item_failed, this,
            [this](const QString &id, const QString &message) {
                downloadEnded(id, true, message);
            });
    connect(&m_coalescer, &CompletionCoalescer::ready, this, &AppNotifications::send);
}

// Qt counts a minimised window as visible, so isMinimized is asked separately. If one of the four
// conditions fails, the user is taken not to be watching and the notice goes ahead.
bool AppNotifications::userWatchesQueue() const
{
    const MainWindow &w = window();
    return w.isVisible() && !w.isMinimized() && w.isActiveWindow() &&
           w.current_section() == u"queue";
}

void AppNotifications::downloadEnded(const QString &video_id, bool failed, const QString &reason)
{
    if (!window().settings().flag(QStringLiteral("completion_notification")) || userWatchesQueue())
        return;
    // The title is looked up now, while the id is at hand: the coalescer gets text and no id. A
    // record without a title gives an empty string and is still collected.
    const QString title = window().download_service()
                                  .video_info(video_id)
                                  .value(QStringLiteral("title"))
                                  .toString();
    m_coalescer.add({title, failed, reason});
}

bool AppNotifications::busReady()
{
    if (m_busChecked)
        return m_busAvailable;
    // Set before the attempt, so a missing bus is logged once and later calls return false
    // straight away. A bus that appears afterwards is not picked up by this object.
    m_busChecked = true;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        qCDebug(lcNotifications).noquote()
                << "No session bus, so no desktop notifications:" << bus.lastError().message();
        return false;
    }
    // The slots are named by string and matched at run time. Renaming one, or changing its
    // argument types, still compiles but cuts the connection.
    bus.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                SLOT(onActionInvoked(uint, QString)));
    bus.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                SLOT(onNotificationClosed(uint, uint)));
    m_busAvailable = true;
    return true;
}

void AppNotifications::send(const QList<EndedDownload> &ended)
{
    // The setting may have been switched off while the notice was being collected.
    if (!window().settings().flag(QStringLiteral("completion_notification")) || !busReady())
        return;
    const CompletionNotice notice = completion_notice(ended);
    const bool anyFailed = std::any_of(ended.cbegin(), ended.cend(),
                                       [](const EndedDownload &d) { return d.failed; });
    QDBusMessage call =
            QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
    const QVariantMap hints{
            {QStringLiteral("desktop-entry"), QStringLiteral("tolbrin")},
            {QStringLiteral("category"),
             anyFailed ? QStringLiteral("transfer.error") : QStringLiteral("transfer.complete")}};
    // The application name and icon are data; the action's label is read.
    call << QStringLiteral("Tolbrin") << uint(0) << QStringLiteral("tolbrin") << notice.summary
         << notice.body << QStringList{kDefaultAction, tr("Show Tolbrin")} << hints << int(-1);
    // Never blocking: the service may be slow, missing, or (in tests) in this very process.
    auto *watcher =
            new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call), this);
    // Until this reply arrives the notice has no known id, and a click on it would be ignored by
    // onActionInvoked.
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher *finished) {
                const QDBusPendingReply<uint> reply = *finished;
                if (reply.isError())
                    qCDebug(lcNotifications).noquote()
                            << "The notification service did not take the notice:"
                            << reply.error().message();
                else
                    m_shown.insert(reply.value());
                // The watcher is emitting this very signal, so it is deleted later and not here.
                finished->deleteLater();
            });
}

void AppNotifications::onActionInvoked(uint id, const QString &action_key)
{
    if (!m_shown.contains(id) || action_key != kDefaultAction)
        return;
    MainWindow &w = window();
    if (w.isMinimized())
        w.showNormal();
    else
        w.show();
    w.raise();
    w.activateWindow();
    w.show_page(QStringLiteral("queue"));
}

void AppNotifications::onNotificationClosed(uint id, uint)
{
    // Removing an id that the set does not hold does nothing, so closings of other programs'
    // notices need no test.
    m_shown.remove(id);
}
