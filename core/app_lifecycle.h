#pragma once

#include <QObject>
#include <QSocketNotifier>

#include <memory>

// The exit clean-up: a large cache is cleaned, temporary files older than an hour go. Never
// throws; harmless when run more than once.
void cleanup_application();

// Cache size above which the exit clean-up cleans the cache (500 MiB; exactly that is not more).
inline constexpr qint64 kExitCleanupCacheThreshold = 524288000;

// Hands SIGTERM and SIGINT over to the thread that owns this object, through a self-pipe: the
// signal handler only writes one byte; everything else happens in signalReceived's receivers.
class SignalWatcher final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SignalWatcher)

public:
    // Installs the handlers; signals that arrive before a watcher exists are remembered.
    static void install_handlers();
    // The signal caught before any watcher existed, or 0.
    static int pending_signal();

    explicit SignalWatcher(QObject *parent = nullptr);
    ~SignalWatcher() override;

signals:
    void signalReceived(int signal_number);

private:
    void readSignal();

    std::unique_ptr<QSocketNotifier> m_notifier;
};
