/*
 * Polls the clipboard on a timer and announces a newly copied web address. ClipboardManager reads
 * the text on each tick and emits url_detected when new text holds a single address. AppClipboard
 * owns one with a 1000 ms interval, passes the signal on, keeps a bounded activity log and
 * switches the polling to match the stored setting.
 */
#include "gui/clipboard.h"

#include "core/logging.h"
#include "core/settings.h"
#include "core/url_services.h"
#include "gui/main_window.h"

#include <QClipboard>
#include <QGuiApplication>

ClipboardManager::ClipboardManager(int interval_ms, QObject *parent)
    : QObject(parent)
    , m_clipboard(QGuiApplication::clipboard())
    , m_interval(interval_ms)
{
    m_timer.setInterval(m_interval);
    connect(&m_timer, &QTimer::timeout, this, &ClipboardManager::check_clipboard);
}

void ClipboardManager::start()
{
    // Starting an active timer again would restart its interval and delay the next check.
    if (m_timer.isActive())
        return;
    m_timer.start(m_interval);
    qCInfo(lcClipboard) << "Clipboard monitoring started";
}

void ClipboardManager::stop()
{
    if (!m_timer.isActive())
        return;
    m_timer.stop();
    qCInfo(lcClipboard) << "Clipboard monitoring stopped";
}

void ClipboardManager::check_clipboard()
{
    // Reading the clipboard can run a nested event loop on some platforms; never twice at once.
    if (m_checking)
        return;
    m_checking = true;
    const QString text = m_clipboard ? m_clipboard->text().trimmed() : QString();
    if (!text.isEmpty() && text != m_lastText) {
        // Stored before the text is examined, so text without a single address is also handled
        // just once. Copying A, B and A again reports A twice, as only the latest text is
        // compared.
        m_lastText = text;
        int count = 0;
        const QString url = single_url_from_text(text, &count);
        if (count > 1) {
            qCInfo(lcClipboard) << "Clipboard holds" << count
                                << "URLs; use the batch download for several URLs";
        } else if (!url.isEmpty()) {
            qCInfo(lcClipboard).noquote()
                    << QStringLiteral("URL detected on the clipboard: ") + url;
            emit url_detected(url);
        }
    }
    m_checking = false;
}

AppClipboard::AppClipboard(MainWindow &window)
    : FeatureModule(window)
    , m_monitor(1000)
{
    connect(&m_monitor, &ClipboardManager::url_detected, this, &AppClipboard::url_detected);
}

void AppClipboard::log_activity(const QString &line)
{
    m_activity.append(line);
    // One line is added per call, so removing one is enough to keep the limit.
    if (m_activity.size() > max_activity_lines)
        m_activity.removeFirst();
    emit activity_logged(line);
}

void AppClipboard::toggle_clipboard_monitoring(bool enabled)
{
    MainWindow &w = window();
    // Every check box showing the choice follows the setting.
    if (w.settings().set(QStringLiteral("monitor_clipboard"), enabled))
        w.settings().save();
    // The setting is handled above even when the monitor already matches; a repeated call ends
    // here without a second message.
    if (m_monitor.is_running() == enabled)
        return;
    if (enabled) {
        m_monitor.start();
        w.show_message(tr("📎 Clipboard monitoring enabled"), QStringLiteral("success"));
    } else {
        m_monitor.stop();
        w.show_message(tr("📎 Clipboard monitoring disabled"), QStringLiteral("info"));
    }
}
