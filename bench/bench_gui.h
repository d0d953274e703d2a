#pragma once

// What the window benchmarks share: the environment they run in outside CTest, the window as the
// program starts it, and the clocks they read.
#include "bench_stats.h"
#include "core/config_manager.h"
#include "core/settings.h"
#include "gui/application.h"
#include "gui/main_window.h"
#include "support/media_fixtures.h"
#include "support/test_env.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

#include <cstdio>
#include <functional>
#include <memory>
#include <sys/resource.h>
#include <utility>
#include <vector>

// Offscreen unless the caller chose a platform; the folders the tests get from CTest otherwise.
// Call before the application is made.
inline void prepare_bench_environment()
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (qEnvironmentVariableIsEmpty("TOLBRIN_BUILD_DIR"))
        qputenv("TOLBRIN_BUILD_DIR", TOLBRIN_BENCH_BUILD_DIR);
    if (qEnvironmentVariableIsEmpty("TOLBRIN_FAKE_ENGINE"))
        qputenv("TOLBRIN_FAKE_ENGINE", TOLBRIN_BENCH_FAKE_ENGINE);
    if (qEnvironmentVariableIsEmpty("TOLBRIN_FIXTURES"))
        qputenv("TOLBRIN_FIXTURES", TOLBRIN_BENCH_FIXTURES);
}

// The scripted fake engine as yt-dlp and the system's ffmpeg, where the program looks for its
// engines; says why on stderr when either link fails.
inline bool link_bench_engines()
{
    if (link_fake_engine(QStringLiteral("yt-dlp")) &&
        link_engine(QStringLiteral("ffmpeg"), QStringLiteral("/usr/bin/ffmpeg")))
        return true;
    std::fprintf(stderr, "engine links failed (fake engine: %s)\n", qPrintable(fake_engine_path()));
    return false;
}

// A whole number from the environment, or fallback when unset or not positive.
inline int bench_env_int(const char *name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value > 0 ? value : fallback;
}

// Runs the event loop for the given time. (QTest::qWait sleeps in 10 ms steps between event
// batches, which would hide how late timers fire.)
inline void run_event_loop(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

// Runs the event loop until done() holds (checked every 20 ms) or timeout_ms passed.
inline bool run_event_loop_until(const std::function<bool()> &done, int timeout_ms)
{
    QEventLoop loop;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    QTimer::singleShot(timeout_ms, &loop, &QEventLoop::quit);
    poll.start(20);
    if (!done())
        loop.exec();
    return done();
}

// The window as main() starts it, on the queue page, with the given download limit and folder.
inline std::unique_ptr<MainWindow> start_bench_window(int limit, const QString &folder)
{
    auto window = std::make_unique<MainWindow>();
    window->set_config(load_enhanced_configuration());
    window->show();
    // Pages other than the first are built just after start; a first run then takes the stored
    // configuration over and sets the default folder, which would undo settings made before.
    if (!run_event_loop_until(
                [&] {
                    return window->page_keys().contains(QStringLiteral("queue")) &&
                           !window->settings().flag(QStringLiteral("first_run"));
                },
                30000))
        std::fprintf(stderr, "the window did not finish starting\n");
    window->settings().set(QStringLiteral("max_concurrent_downloads"), limit);
    window->settings().set(QStringLiteral("default_output_dir"), folder);
    window->show_page(QStringLiteral("queue"));
    return window;
}

inline double seconds_of(const timeval &t)
{
    return double(t.tv_sec) + double(t.tv_usec) / 1e6;
}

// CPU seconds (user + system) of the calling thread.
inline double thread_cpu_seconds()
{
    rusage usage{};
    ::getrusage(RUSAGE_THREAD, &usage);
    return seconds_of(usage.ru_utime) + seconds_of(usage.ru_stime);
}

// CPU seconds of the whole process (every thread), without its children.
inline double process_cpu_seconds()
{
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return seconds_of(usage.ru_utime) + seconds_of(usage.ru_stime);
}

// Resident set size in MB, from /proc/self/status (VmRSS).
inline double rss_mb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    return 0;
}

// How late a 1 ms precise timer fires, tick by tick, while the event loop runs.
class LatenessProbe
{
public:
    LatenessProbe()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            const double cpu = thread_cpu_ms();
            if (m_last >= 0) {
                const double late = double(now - m_last - 1000000) / 1e6;
                m_lateMs.push_back(late);
                if (late > 16)
                    m_stalls.push_back({late, cpu - m_lastCpu});
            }
            m_last = now;
            m_lastCpu = cpu;
        });
        m_clock.start();
        m_timer.start();
    }
    // Starts a new series.
    void reset()
    {
        m_lateMs.clear();
        m_stalls.clear();
        m_last = -1;
    }
    std::vector<double> lateness() const { return m_lateMs; }
    // Ticks later than 16 ms: the lateness, and the CPU the GUI thread used in that interval
    // (far less than the interval: the thread waited for a core or in a system call).
    std::vector<std::pair<double, double>> stalls() const { return m_stalls; }

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last{-1};
    double m_lastCpu{0};
    std::vector<double> m_lateMs;
    std::vector<std::pair<double, double>> m_stalls;
};
