// Start-up of the real program against an empty window: the time from starting the process to the
// first painted frame of its window, and the resident memory at that frame, for the tolbrin
// executable and for startup_empty_window (an empty QMainWindow of the same size, same Qt), both
// on one Xvfb display that this benchmark starts on a free display number. Rounds alternate which
// program goes first; every round is printed, then the spread of the ratios. Each run gets its
// own empty HOME and XDG folders and is ended (SIGTERM) after the measurement.
//
// TOLBRIN_BENCH_ROUNDS sets the number of rounds (default 12); one warm-up round is not counted.
// TOLBRIN_BENCH_APP runs another build of the program instead (one that has assets/ beside it).
// TOLBRIN_BENCH_NORESET=1 starts the X server with -noreset. By default the server resets when
// its last client leaves, as after every run here, and compiles its keymap again (xkbcomp) for
// the next one: a program that starts waiting on the server soon (the empty window) waits that
// out, one busy building its window meanwhile mostly does not. Without the reset each program's
// time is its own.
#include "bench_stats.h"
#include "support/test_processes.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSize>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <ctime>
#include <optional>
#include <vector>

namespace {

constexpr int kDefaultRounds = 12;
// The resident memory is read once more this long after start: the pages built after the first
// frame are in it, the update checks (2 s after start) are not.
constexpr int kSettledMs = 1500;

qint64 monotonic_ns()
{
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

// VmRSS of a process in kB, 0 when it cannot be read.
qint64 rss_kb(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return 0;
}

struct Run
{
    double first_paint_ms{0};
    qint64 rss_at_paint_kb{0};
    qint64 rss_settled_kb{0};
    QSize size;
};

// An Xvfb server of its own, on the first free display number it finds (-displayfd).
class VirtualDisplay
{
public:
    bool start(bool noReset)
    {
        m_server.setStandardErrorFile(QProcess::nullDevice());
        QStringList arguments{QStringLiteral("-displayfd"),   QStringLiteral("1"),
                              QStringLiteral("-screen"),      QStringLiteral("0"),
                              QStringLiteral("1920x1080x24"), QStringLiteral("-nolisten"),
                              QStringLiteral("tcp")};
        if (noReset)
            arguments << QStringLiteral("-noreset");
        m_server.start(QStringLiteral("Xvfb"), arguments);
        if (!m_server.waitForStarted(10000))
            return false;
        const QDeadlineTimer deadline(15000);
        while (!m_server.canReadLine() && !deadline.hasExpired())
            m_server.waitForReadyRead(int(deadline.remainingTime()));
        const QByteArray number = m_server.readLine().trimmed();
        if (number.isEmpty())
            return false;
        m_display = QStringLiteral(":") + QString::fromLatin1(number);
        return true;
    }
    QString name() const { return m_display; }
    qint64 pid() const { return m_server.processId(); }
    ~VirtualDisplay()
    {
        if (m_server.state() == QProcess::NotRunning)
            return;
        m_server.terminate();
        if (!m_server.waitForFinished(5000)) {
            m_server.kill();
            m_server.waitForFinished(5000);
        }
    }

private:
    QProcess m_server;
    QString m_display;
};

// Starts program on the display with a fresh HOME, waits for its first-frame line, reads its
// memory then and kSettledMs after start, and ends it.
std::optional<Run> measure(const QString &program, const QStringList &arguments,
                           const QString &display)
{
    QTemporaryDir home;
    if (!home.isValid())
        return std::nullopt;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString root = home.path();
    for (const char *sub : {".config", ".local/share", ".local/state", ".cache", "runtime"})
        QDir(root).mkpath(QLatin1String(sub));
    QFile::setPermissions(root + QStringLiteral("/runtime"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    env.insert(QStringLiteral("HOME"), root);
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), root + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), root + QStringLiteral("/.local/share"));
    env.insert(QStringLiteral("XDG_STATE_HOME"), root + QStringLiteral("/.local/state"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), root + QStringLiteral("/.cache"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), root + QStringLiteral("/runtime"));
    env.insert(QStringLiteral("DISPLAY"), display);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("TOLBRIN_REPORT_FIRST_PAINT"), QStringLiteral("1"));
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("XAUTHORITY"));

    QProcess process;
    process.setProcessEnvironment(env);
    process.setWorkingDirectory(root);
    process.setStandardOutputFile(QProcess::nullDevice());
    const qint64 started = monotonic_ns();
    process.start(program, arguments);
    if (!process.waitForStarted(10000)) {
        std::fprintf(stderr, "could not start %s\n", qPrintable(program));
        return std::nullopt;
    }
    Run run;
    bool painted = false;
    const QDeadlineTimer deadline(30000);
    while (!painted && !deadline.hasExpired() && process.state() == QProcess::Running) {
        if (!process.canReadLine()) {
            process.setReadChannel(QProcess::StandardError);
            process.waitForReadyRead(int(deadline.remainingTime()));
            continue;
        }
        const QByteArray line = process.readLine().trimmed();
        if (!line.startsWith("tolbrin-first-paint "))
            continue;
        run.rss_at_paint_kb = rss_kb(process.processId());
        const QList<QByteArray> fields = line.split(' ');
        run.first_paint_ms = double(fields.value(1).toLongLong() - started) / 1e6;
        const QList<QByteArray> size = fields.value(2).split('x');
        run.size = QSize(size.value(0).toInt(), size.value(1).toInt());
        painted = true;
    }
    if (painted) {
        const qint64 settleAt = started + qint64(kSettledMs) * 1000000;
        while (process.state() == QProcess::Running && monotonic_ns() < settleAt) {
            process.waitForReadyRead(
                    int(std::max<qint64>(1, (settleAt - monotonic_ns()) / 1000000)));
            process.readAllStandardError();
        }
        run.rss_settled_kb = rss_kb(process.processId());
    } else {
        std::fprintf(stderr, "%s did not report a first frame:\n%s\n", qPrintable(program),
                     process.readAllStandardError().constData());
    }
    process.terminate();
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished(5000);
    }
    if (!painted)
        return std::nullopt;
    return run;
}

// The parent of a process, 0 when it cannot be read.
qint64 parent_pid(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    // "pid (name) state ppid …": the name may hold spaces, so read after its closing bracket.
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    return fields.value(1).toLongLong();
}

// Whether pid is ancestor or one of its descendants.
bool descends_from(qint64 pid, qint64 ancestor)
{
    for (int depth = 0; pid > 1 && depth < 64; ++depth) {
        if (pid == ancestor)
            return true;
        pid = parent_pid(pid);
    }
    return false;
}

double mb(qint64 kb)
{
    return double(kb) / 1024.0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    mark_child_processes();
    const QString tolbrin =
            qEnvironmentVariable("TOLBRIN_BENCH_APP", QStringLiteral(TOLBRIN_BENCH_APP));
    const QString empty = QStringLiteral(TOLBRIN_BENCH_EMPTY_WINDOW);
    bool ok = false;
    int rounds = qEnvironmentVariableIntValue("TOLBRIN_BENCH_ROUNDS", &ok);
    if (!ok || rounds <= 0)
        rounds = kDefaultRounds;

    int result = 0;
    {
        const bool noReset = qEnvironmentVariableIntValue("TOLBRIN_BENCH_NORESET") == 1;
        VirtualDisplay display;
        if (!display.start(noReset)) {
            std::fprintf(stderr, "could not start Xvfb\n");
            return 1;
        }
        std::printf("Start-up to first paint on Xvfb %s (%s), tolbrin against an empty "
                    "QMainWindow of the same size\n",
                    qPrintable(display.name()),
                    noReset ? "no reset between runs" : "resets after each run");

        // The warm-up round fills the disk cache and tells the window's size.
        const std::optional<Run> warm = measure(tolbrin, {}, display.name());
        if (!warm) {
            std::fprintf(stderr, "tolbrin did not start\n");
            return 1;
        }
        const QStringList emptyArguments{QString::number(warm->size.width()),
                                         QString::number(warm->size.height())};
        if (!measure(empty, emptyArguments, display.name())) {
            std::fprintf(stderr, "the empty window did not start\n");
            return 1;
        }
        std::printf("window %dx%d, %d rounds\n", warm->size.width(), warm->size.height(), rounds);

        std::vector<double> paintRatios, rssRatios, settledRatios;
        std::vector<double> appMs, emptyMs;
        for (int round = 1; round <= rounds; ++round) {
            std::optional<Run> a, e;
            if (round % 2) {
                e = measure(empty, emptyArguments, display.name());
                a = measure(tolbrin, {}, display.name());
            } else {
                a = measure(tolbrin, {}, display.name());
                e = measure(empty, emptyArguments, display.name());
            }
            if (!a || !e) {
                std::printf("round %2d: a run failed\n", round);
                result = 1;
                continue;
            }
            const double paintRatio = a->first_paint_ms / e->first_paint_ms;
            const double rssRatio = double(a->rss_at_paint_kb) / double(e->rss_at_paint_kb);
            const double settledRatio = double(a->rss_settled_kb) / double(e->rss_settled_kb);
            paintRatios.push_back(paintRatio);
            rssRatios.push_back(rssRatio);
            settledRatios.push_back(settledRatio);
            appMs.push_back(a->first_paint_ms);
            emptyMs.push_back(e->first_paint_ms);
            std::printf("round %2d (%s first): first paint tolbrin %6.1f ms, empty %6.1f ms, ratio "
                        "%.3f | RSS at paint %5.1f / %5.1f MB, ratio %.3f | RSS at %d ms %5.1f / "
                        "%5.1f MB, ratio %.3f\n",
                        round, round % 2 ? "empty" : "tolbrin", a->first_paint_ms,
                        e->first_paint_ms, paintRatio, mb(a->rss_at_paint_kb),
                        mb(e->rss_at_paint_kb), rssRatio, kSettledMs, mb(a->rss_settled_kb),
                        mb(e->rss_settled_kb), settledRatio);
            std::fflush(stdout);
            const QList<qint64> left = leftover_processes();
            for (qint64 pid : left) {
                // The X server and what it runs itself (a shell running xkbcomp) are not counted.
                if (!descends_from(pid, display.pid())) {
                    std::printf("round %2d left process %lld behind\n", round,
                                static_cast<long long>(pid));
                    result = 1;
                }
            }
        }
        if (!appMs.empty())
            std::printf("median first paint: tolbrin %.1f ms, empty window %.1f ms\n",
                        median(appMs), median(emptyMs));
        print_spread("", "first paint", "empty window", paintRatios, "tolbrin");
        print_spread("", "RSS at first paint", "empty window", rssRatios, "tolbrin");
        print_spread("", "RSS 1.5 s after start", "empty window", settledRatios, "tolbrin");
        if (!paintRatios.empty())
            std::printf("target: first paint median ratio <= 1.3: %s\n",
                        median(paintRatios) <= 1.3 ? "met" : "NOT met");
    }
    return finish_tests(result);
}
