#pragma once

#include "gui/feature_module.h"

#include <QObject>
#include <QString>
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
    bool is_running() const { return timer.isActive(); }
    void check_clipboard();

    QClipboard *clipboard{nullptr};
    QString last_text;
    QTimer timer;
    int interval{1000};

signals:
    void url_detected(const QString &url);

private:
    bool _clipboard_checking{false};
};

// The clipboard monitoring switch.
class AppClipboard final : public FeatureModule
{
public:
    using FeatureModule::FeatureModule;

    void toggle_clipboard_monitoring(bool enabled);
};
