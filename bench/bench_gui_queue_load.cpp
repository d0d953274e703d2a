// The window's cost with a full queue: the real MainWindow, offscreen, on the queue page.
// (A) the idle window with an empty queue; (B) 200 cards, of which 5 download with the scripted
// fake engine (4 progress lines a second each) and 195 wait for a slot. Prints, for both, the GUI
// thread's CPU share, the event loop's lateness (a 1 ms precise timer's interval beyond 1 ms: p50,
// p99, max) and the resident memory, then the targets. The probe timer runs in both phases, so
// its own cost is in the idle figure too; B is also printed above A.
//
// TOLBRIN_BENCH_SECONDS sets the length of B (default 60 s); A lasts min(10 s, that).
#include "bench_gui.h"
#include "bench_stats.h"
#include "core/download_service.h"
#include "core/downloader/download_progress.h"
#include "core/downloader/download_status.h"
#include "gui/components/download_item_widget.h"
#include "gui/pages/queue_page.h"
#include "support/media_fixtures.h"
#include "support/test_env.h"
#include "support/test_processes.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <utility>
#include <vector>

namespace {

constexpr int kCards = 200;
// Also the number countStatus must reach before the loaded phase starts. The phase label and the
// target text in main spell out 200 and 5 as literals, so a change to either constant has to be
// repeated there.
constexpr int kLimit = 5;

// One measured stretch of the event loop. Both shares are percentages of a single core over the
// wall time: 1.5 s of CPU in 60 s gives 2.5 %. The process figure sums its threads, so it can pass
// 100 where the GUI thread's cannot.
struct Phase
{
    double wall_s{0};
    double gui_cpu_s{0};
    double process_cpu_s{0};
    std::vector<double> late_ms;
    // Each pair holds the lateness in ms first, then the ms of CPU the GUI thread used in that
    // stall; a low second value means the thread was waiting or not scheduled.
    std::vector<std::pair<double, double>> stalls;

    double gui_share() const { return 100 * gui_cpu_s / wall_s; }
    double process_share() const { return 100 * process_cpu_s / wall_s; }
};

// Runs the event loop for the given time and measures it.
Phase measure(LatenessProbe &probe, int seconds)
{
    Phase phase;
    // One probe serves both phases, so ticks from start-up or from adding the cards are dropped
    // here.
    probe.reset();
    // The CPU counters are running totals: only the difference between two readings belongs to the
    // phase. Must be called on the GUI thread, whose time the first one is meant to give.
    const double gui0 = thread_cpu_seconds();
    const double process0 = process_cpu_seconds();
    QElapsedTimer clock;
    clock.start();
    run_event_loop(seconds * 1000);
    // The time that really passed, not the seconds asked for: a late event loop can run over, and
    // the shares must be divided by the same stretch the CPU was counted in.
    phase.wall_s = clock.elapsed() / 1000.0;
    phase.gui_cpu_s = thread_cpu_seconds() - gui0;
    phase.process_cpu_s = process_cpu_seconds() - process0;
    phase.late_ms = probe.lateness();
    phase.stalls = probe.stalls();
    return phase;
}

void printPhase(const char *name, const Phase &phase)
{
    const auto over16 = std::count_if(phase.late_ms.begin(), phase.late_ms.end(),
                                      [](double ms) { return ms > 16; });
    std::printf("  %s: %.1f s, GUI thread CPU %.2f s = %.2f %% of one core (whole process "
                "%.2f %%)\n",
                name, phase.wall_s, phase.gui_cpu_s, phase.gui_share(), phase.process_share());
    std::printf("    event-loop lateness over %zu ticks: p50 %.3f ms, p99 %.3f ms, max %.3f ms, "
                "%ld ticks later than 16 ms\n",
                phase.late_ms.size(), percentile(phase.late_ms, 0.5),
                percentile(phase.late_ms, 0.99), percentile(phase.late_ms, 1.0), long(over16));
    // At most the first ten stalls, fewer if the list is shorter. The parentheses matter: with
    // braces, the vector would be deduced as one holding the two iterators.
    for (const auto &[late, cpu] :
         std::vector(phase.stalls.begin(),
                     phase.stalls.begin() + std::min<ptrdiff_t>(10, phase.stalls.size())))
        std::printf("    stall %.1f ms: the GUI thread ran %.1f ms of CPU in it\n", late, cpu);
}

// Asks each card on the page for the status it shows, so a change counts once it has reached the
// widget. Ids without a card are skipped.
int countStatus(QueuePage &page, DownloadStatus status)
{
    int n = 0;
    for (const QString &id : page.item_ids()) {
        if (DownloadItemWidget *card = page.card(id); card && card->status() == int(status))
            ++n;
    }
    return n;
}

} // namespace

int main(int argc, char **argv)
{
    prepare_bench_environment();
    mark_child_processes();
    TestHome home;
    TolbrinApplication app(argc, argv);
    apply_modern_application_style(app, load_enhanced_configuration());
    // The command line wins over the environment variable; an argument that is not a number reads
    // as 0 and is raised to 1.
    const int seconds =
            argc > 1 ? qMax(1, atoi(argv[1])) : bench_env_int("TOLBRIN_BENCH_SECONDS", 60);
    const int idleSeconds = std::min(10, seconds);

    QTemporaryDir work;
    if (!link_bench_engines())
        return 1;
    // Longer than the measurement, so that no download ends and no waiting item starts in it.
    const QString script = work.filePath(QStringLiteral("download.txt"));
    // Four steps of 250 ms make a second. For 60 s the count is (60 + 30) * 4 = 360 steps, or 90 s
    // of output.
    write_script(script, QStringLiteral("print [download] Destination: ${OUT:mp4}\n"
                                        "progress %1 250\n")
                                 .arg((seconds + 30) * 4));
    qputenv("TOLBRIN_FAKE_SCRIPT", QFile::encodeName(script));

    std::printf("Queue page load: the window offscreen, %d cards, %d downloading (fake engine, "
                "4 progress lines/s each), the rest waiting; %d s idle, %d s loaded\n",
                kCards, kLimit, idleSeconds, seconds);
    QDir().mkpath(work.filePath(QStringLiteral("out")));
    auto window = start_bench_window(kLimit, work.filePath(QStringLiteral("out")));
    QueuePage &page = window->queue_page();
    // Only reported, the run goes on: with a lower limit the wait for kLimit running downloads
    // below would time out.
    if (window->download_service().max_concurrent_downloads() != kLimit)
        std::fprintf(stderr, "the download limit is %d\n",
                     window->download_service().max_concurrent_downloads());
    LatenessProbe probe;
    run_event_loop(2000); // start-up work settles

    const Phase idle = measure(probe, idleSeconds);
    // Read before any card exists: the baseline for both memory increases printed at the end.
    const double idleRss = rss_mb();

    QElapsedTimer addClock;
    addClock.start();
    for (int i = 0; i < kCards; ++i) {
        const QString url = QStringLiteral("https://vimeo.com/%1").arg(900000 + i);
        const QVariantMap info{{QStringLiteral("title"), QStringLiteral("Bench clip %1").arg(i)},
                               {QStringLiteral("uploader"), QStringLiteral("Bench")},
                               {QStringLiteral("duration"), 120},
                               {QStringLiteral("url"), url}};
        if (!page.add_url_to_queue(url, info))
            std::fprintf(stderr, "add %d refused\n", i);
    }
    // The time in the add calls alone. The clock keeps running, so the next reading also includes
    // the wait for the downloads to start.
    const double addMs = double(addClock.nsecsElapsed()) / 1e6;
    // A timeout after 30 s does not end the run; the result line is marked instead.
    const bool started = run_event_loop_until(
            [&] { return countStatus(page, DownloadStatus::DOWNLOADING) == kLimit; }, 30000);
    const double addedWallMs = double(addClock.nsecsElapsed()) / 1e6;
    run_event_loop(1000);
    const double cardsRss = rss_mb();

    int progressReports = 0;
    // Connected only for the measured stretch, so reports from the start of the downloads are left
    // out. Five downloads at 4 lines a second print about 20 lines/s, to compare with the rate
    // printed below.
    const QMetaObject::Connection counting =
            QObject::connect(&window->download_service(), &DownloadService::item_progress,
                             [&progressReports] { ++progressReports; });
    const Phase loaded = measure(probe, seconds);
    QObject::disconnect(counting);
    const double loadedRss = rss_mb();
    // Counted before anything is cancelled: 5 and 195 here show that the load stayed constant
    // throughout.
    const int downloading = countStatus(page, DownloadStatus::DOWNLOADING);
    const int waiting = countStatus(page, DownloadStatus::WAITING);

    std::printf("  adding %d cards: %.0f ms in the calls, %.0f ms until %d downloads ran%s\n",
                kCards, addMs, addedWallMs, kLimit, started ? "" : " (NOT ALL STARTED)");
    printPhase("A idle, empty queue", idle);
    printPhase("B 200 cards, 5 downloading", loaded);
    std::printf("    progress reports received: %d (%.1f/s); at the end %d downloading, %d "
                "waiting, %d cards\n",
                progressReports, progressReports / loaded.wall_s, downloading, waiting,
                page.item_count());
    std::printf("  GUI thread CPU ratio loaded/idle %.2f\n", loaded.gui_share() / idle.gui_share());
    std::printf("  RSS: idle %.1f MB, with 200 cards %.1f MB (+%.1f MB), after the load %.1f MB "
                "(+%.1f MB)\n",
                idleRss, cardsRss, cardsRss - idleRss, loadedRss, loadedRss - idleRss);
    const double maxLate = percentile(loaded.late_ms, 1.0);
    // A difference in percentage points, unlike the ratio above: 2 % idle and 3.5 % loaded give
    // 1.5 here and 1.75 there.
    const double aboveIdle = loaded.gui_share() - idle.gui_share();
    // Judges the loaded phase only, and memory by the reading taken before it. Exactly 16 ms still
    // meets its target, exactly 5 % or 40 MB does not. A missed target is only printed; it is not
    // passed on to the exit code.
    std::printf("  targets: no stall above 16 ms (max %.1f ms: %s); under 5 %% of one core (%.2f "
                "%%: %s; %.2f %% above the idle window, whose figure is mostly the 1 ms probe "
                "itself: %s); under 40 MB for 200 cards (+%.1f MB: %s)\n",
                maxLate, maxLate <= 16 ? "met" : "MISSED", loaded.gui_share(),
                loaded.gui_share() < 5 ? "met" : "MISSED", aboveIdle,
                aboveIdle < 5 ? "met" : "MISSED", cardsRss - idleRss,
                cardsRss - idleRss < 40 ? "met" : "MISSED");

    // The script outlasts the measurement, so the downloads are still running here and are
    // cancelled before their window goes.
    window->download_service().cancel_all();
    window->close();
    window.reset();
    return finish_tests(0);
}
