#include "gui/clipboard.h"

#include "core/logging.h"
#include "core/window_layout.h"
#include "gui/main_window.h"
#include "gui/pages/add_url_page.h"
#include "gui/settings.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QPlainTextEdit>

#include <exception>

ClipboardManager::ClipboardManager(int interval_ms, QObject *parent)
    : QObject(parent)
    , clipboard(QGuiApplication::clipboard())
    , interval(interval_ms)
{
    timer.setInterval(interval);
    connect(&timer, &QTimer::timeout, this, &ClipboardManager::check_clipboard);
}

void ClipboardManager::start()
{
    if (timer.isActive())
        return;
    timer.start(interval);
    qCInfo(lcClipboard) << "Clipboard monitoring started";
}

void ClipboardManager::stop()
{
    timer.stop();
    qCInfo(lcClipboard) << "Clipboard monitoring stopped";
}

void ClipboardManager::check_clipboard()
{
    if (_clipboard_checking)
        return;
    _clipboard_checking = true;
    try {
        const QString text = clipboard ? clipboard->text().trimmed() : QString();
        if (!text.isEmpty() && text != last_text) {
            last_text = text;
            int count = 0;
            const QString url = single_url_from_text(text, &count);
            if (count > 1) {
                qCInfo(lcClipboard) << "Clipboard holds" << count
                                    << "URLs; use the batch download for several URLs";
            } else if (!url.isEmpty()) {
                qCInfo(lcClipboard).noquote() << "URL detected on the clipboard: " + url;
                emit url_detected(url);
            }
        }
    } catch (const std::exception &e) {
        qCWarning(lcClipboard).noquote() << "Clipboard error: " + QString::fromUtf8(e.what());
    }
    _clipboard_checking = false;
}

void AppClipboard::toggle_clipboard_monitoring(bool enabled)
{
    MainWindow &w = window();
    try {
        w.clipboard_monitoring_enabled = enabled;
        ClipboardManager *monitor = w.clipboard_manager;
        if (!monitor || monitor->is_running() == enabled)
            return;
        QPlainTextEdit *activityLog = w.app_settings().clipboard_log;
        if (enabled) {
            monitor->start();
            if (activityLog)
                activityLog->setPlaceholderText(
                        QStringLiteral("Monitoring clipboard for video URLs..."));
            w.show_message(QStringLiteral("📎 Clipboard monitoring enabled"),
                           QStringLiteral("success"));
        } else {
            monitor->stop();
            if (activityLog)
                activityLog->setPlaceholderText(
                        QStringLiteral("Clipboard monitoring is disabled."));
            w.show_message(QStringLiteral("📎 Clipboard monitoring disabled"),
                           QStringLiteral("info"));
        }
        w.config().insert(QStringLiteral("monitor_clipboard"), enabled);
        w._save_config_change();
        for (QCheckBox *box : {w.add_url_page().main_clipboard_toggle.data(),
                               w.app_settings().clipboard_toggle.data()}) {
            if (box)
                box->setChecked(enabled);
        }
    } catch (const std::exception &e) {
        qCWarning(lcClipboard).noquote()
                << "Error toggling clipboard monitoring: " + QString::fromUtf8(e.what());
    }
}
