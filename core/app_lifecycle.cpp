/*
 * Runs the clean-up at exit and carries termination signals from the signal handler into Qt's
 * event loop. The handler notes the signal number and writes it as a byte into one end of a socket
 * pair; a watcher's notifier wakes on the other end, and readSignal emits the signal. The pair and
 * the noted number belong to the process, not to a watcher, so the handlers can be installed
 * first.
 */
#include "core/app_lifecycle.h"

#include "core/logging.h"
#include "core/utils/cache_manager.h"
#include "core/utils/system_utils.h"

#include <QSocketNotifier>

#include <atomic>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

void cleanup_application()
{
    qCInfo(lcMain) << "🧹 Starting application clean-up";
    if (CacheManager *cache = get_cache_manager()) {
        const QVariantMap stats = cache->get_cache_stats();
        const qint64 total = stats.value(QStringLiteral("total_size_bytes")).toLongLong();
        if (total > kExitCleanupCacheThreshold) {
            qCInfo(lcMain) << "Large cache found (" << total << "bytes), cleaning up";
            cache->cleanup_expired_cache();
        }
    }
    SystemUtils::cleanup_temp_files(1);
    qCInfo(lcMain) << "✅ Application clean-up finished";
}

namespace {

int g_signalPipe[2] = {-1, -1};
volatile std::sig_atomic_t g_pendingSignal = 0;

extern "C" void onTerminationSignal(int signal_number)
{
    // The handler can interrupt code that is about to read errno, and write may change it.
    const int savedErrno = errno;
    g_pendingSignal = signal_number;
    if (g_signalPipe[1] >= 0) {
        const char byte = char(signal_number);
        [[maybe_unused]] const ssize_t n = ::write(g_signalPipe[1], &byte, 1);
    }
    errno = savedErrno;
}

} // namespace

void SignalWatcher::install_handlers()
{
    if (g_signalPipe[0] < 0) {
        // Both ends are non-blocking: a full buffer can't stall the handler, and the loop in
        // readSignal ends once the pair is empty.
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_signalPipe) != 0)
            qCWarning(lcMain) << "Could not create the signal pipe";
    }
    struct sigaction action
    {
    };
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    // Interrupted system calls that can be restarted resume instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
}

int SignalWatcher::pending_signal()
{
    return int(g_pendingSignal);
}

SignalWatcher::SignalWatcher(QObject *parent)
    : QObject(parent)
{
    if (g_signalPipe[0] < 0)
        install_handlers();
    if (g_signalPipe[0] >= 0) {
        m_notifier = std::make_unique<QSocketNotifier>(g_signalPipe[0], QSocketNotifier::Read);
        connect(m_notifier.get(), &QSocketNotifier::activated, this, &SignalWatcher::readSignal);
    }
}

SignalWatcher::~SignalWatcher() = default;

void SignalWatcher::readSignal()
{
    char byte = 0;
    // Bytes written before the watcher existed are still waiting here, so a signal seen through
    // pending_signal is also emitted later. The number is cleared before emitting, so a signal
    // caught during a receiver's work stays noted.
    while (::read(g_signalPipe[0], &byte, 1) == 1) {
        g_pendingSignal = 0;
        emit signalReceived(int(static_cast<unsigned char>(byte)));
    }
}
