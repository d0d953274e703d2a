// The statistics page's refresh in the real window, offscreen: 1000 history entries and 5
// downloads run by the scripted fake engine (4 progress lines a second each), the statistics
// page shown, so that the window refreshes it on every progress report. On each report this
// program also times, on the GUI thread, one more refresh (AppStatistics::
// update_statistics_display, the call the window makes) and, as the baseline of the same
// moment, the least a refresh must do: the speed card's texts from the live speeds alone. The
// ratio refresh/baseline says what the rest of the refresh (the cached history figures, the
// other cards, the layout check) costs on top of it.
//
// TOLBRIN_BENCH_SECONDS sets how long the downloads report (default 20 s). Target: under 2 ms of
// GUI thread time per refresh.
#include "bench_gui.h"
#include "bench_stats.h"
#include "core/download_service.h"
#include "core/history_manager.h"
#include "core/statistics_figures.h"
#include "core/utils/system_utils.h"
#include "gui/pages/queue_page.h"
#include "gui/pages/statistics_page.h"
#include "gui/statistics.h"
#include "support/media_fixtures.h"
#include "support/test_env.h"
#include "support/test_processes.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

// The history size only sets how much the cached figures cover. kDownloads is used three times and
// must agree: the slots given to the window, the URLs queued, and the number of speeds waited for
// before timing starts.
constexpr int kHistory = 1000;
constexpr int kDownloads = 5;

void printSeries(const char *what, const std::vector<double> &ms)
{
    std::printf("  %-44s median %6.3f ms, p99 %6.3f ms, max %6.3f ms\n", what, percentile(ms, 0.5),
                percentile(ms, 0.99), percentile(ms, 1.0));
}

// Writes count made-up entries to the history file in the config folder, every tenth failed: 1000
// entries give 100 failed and 900 completed. Days stay within 01 to 28, so each date is valid;
// entry 59 gets "2025-03-04 10:59" and "69.5 MB". Must run before the window is started, which
// reads the file then. False when the file cannot be opened or is written short.
bool writeHistory(int count)
{
    HistoryList entries;
    for (int i = 0; i < count; ++i) {
        const bool failed = i % 10 == 0;
        entries.append(HistoryEntry{
                {QStringLiteral("date"), QStringLiteral("2025-03-%1 10:%2")
                                                 .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                                                 .arg(i % 60, 2, 10, QLatin1Char('0'))},
                {QStringLiteral("title"), QStringLiteral("Bench video %1").arg(i)},
                {QStringLiteral("size"), QStringLiteral("%1.5 MB").arg(10 + i % 90)},
                {QStringLiteral("format"), QStringLiteral("MP4")},
                {QStringLiteral("status"),
                 failed ? QStringLiteral("Failed") : QStringLiteral("Completed")},
                {QStringLiteral("path"), QStringLiteral("/tmp")}});
    }
    const QString folder = SystemUtils::get_config_dir();
    QDir().mkpath(folder);
    QFile file(QDir(folder).filePath(QLatin1String(history::kFileName)));
    // Serialized once, so the length compared is that of the very bytes written; a failed write
    // returns -1 and never matches.
    const QByteArray bytes = history::serialize(entries);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace

int main(int argc, char **argv)
{
    // The environment is prepared before the application object exists, because Qt picks its
    // platform while constructing it.
    prepare_bench_environment();
    mark_child_processes();
    TestHome home;
    TolbrinApplication app(argc, argv);
    apply_modern_application_style(app, load_enhanced_configuration());
    // A command-line argument wins over the environment variable. Text that is no number reads as
    // 0 and is raised to 1 second.
    const int seconds =
            argc > 1 ? std::max(1, atoi(argv[1])) : bench_env_int("TOLBRIN_BENCH_SECONDS", 20);

    QTemporaryDir work;
    if (!link_bench_engines())
        return 1;
    const QString script = work.filePath(QStringLiteral("download.txt"));
    // One progress line every 250 ms, so four a second. The 30 extra seconds cover the longest
    // wait for all downloads to report, so that none runs out of lines while being timed: the
    // default 20 s gives (20 + 30) * 4 = 200 lines, 50 s.
    write_script(script, QStringLiteral("print [download] Destination: ${OUT:mp4}\n"
                                        "progress %1 250\n")
                                 .arg((seconds + 30) * 4));
    // Set before anything is queued, since an engine process inherits the environment as it is
    // when started.
    qputenv("TOLBRIN_FAKE_SCRIPT", QFile::encodeName(script));
    if (!writeHistory(kHistory))
        std::fprintf(stderr, "the history file was not written\n");

    QDir().mkpath(work.filePath(QStringLiteral("out")));
    // As many slots as downloads, so that all five run at once and none waits in the queue.
    auto window = start_bench_window(kDownloads, work.filePath(QStringLiteral("out")));
    // The page has to be there before it is shown and before its pointer is taken for the baseline
    // below.
    if (!run_event_loop_until([&] { return window->page_widget(QStringLiteral("statistics")); },
                              30000))
        std::fprintf(stderr, "the statistics page was not built\n");
    window->show_page(QStringLiteral("statistics"));
    run_event_loop(500);
    // Read back from the window instead of repeating kHistory, so the report tells what was really
    // loaded.
    const qsizetype stored = window->history_manager().get_all_entries()->size();

    QueuePage &queue = window->queue_page();
    for (int i = 0; i < kDownloads; ++i) {
        const QString url = QStringLiteral("https://vimeo.com/%1").arg(700000 + i);
        queue.add_url_to_queue(url, QVariantMap{{QStringLiteral("title"),
                                                 QStringLiteral("Bench clip %1").arg(i)}});
    }
    // Timing starts only once each download has a speed, which keeps the start-up phase out of the
    // series.
    if (!run_event_loop_until(
                [&] { return window->download_service().worker_speeds().size() == kDownloads; },
                30000))
        std::fprintf(stderr, "not every download reported: %lld\n",
                     qlonglong(window->download_service().worker_speeds().size()));

    AppStatistics &statistics = window->app_statistics();
    StatisticsPage *page = statistics.statistics_page();
    std::vector<double> refreshCpu, refreshWall, baselineCpu, ratios;
    // The lambda holds local variables by reference and runs inside the emitting call, so refresh
    // and baseline see the same speeds with no event handled between them. Three CPU readings
    // split the work: 10.0, 10.6 and 10.8 ms would give a refresh of 0.6, a baseline of 0.2 and a
    // ratio of 3.
    const QMetaObject::Connection timing =
            QObject::connect(&window->download_service(), &DownloadService::item_progress, [&] {
                QElapsedTimer clock;
                const double cpu0 = thread_cpu_ms();
                clock.start();
                statistics.update_statistics_display();
                const double cpu1 = thread_cpu_ms();
                refreshWall.push_back(double(clock.nsecsElapsed()) / 1e6);
                const statistics::CardTexts speed = statistics::speed_texts(
                        queue.card_speeds(), window->download_service().worker_speeds());
                page->_update_donut_card(StatisticsPage::Card::Speed, speed.value, speed.details);
                const double cpu2 = thread_cpu_ms();
                refreshCpu.push_back(cpu1 - cpu0);
                baselineCpu.push_back(cpu2 - cpu1);
                // A baseline too short for the clock to register would divide by zero, so ratios
                // may hold fewer values than the other series.
                if (cpu2 > cpu1)
                    ratios.push_back((cpu1 - cpu0) / (cpu2 - cpu1));
            });
    const double gui0 = thread_cpu_seconds();
    QElapsedTimer wall;
    wall.start();
    run_event_loop(seconds * 1000);
    // The rate and the CPU share use the time that really passed, not the seconds asked for.
    const double wallS = wall.elapsed() / 1000.0;
    const double guiS = thread_cpu_seconds() - gui0;
    // Reports that still arrive while the downloads are cancelled must not enter the series.
    QObject::disconnect(timing);

    std::printf("Statistics refresh: the window offscreen on the statistics page, %lld history "
                "entries, %d downloads (fake engine, 4 progress lines/s each), %d s\n",
                qlonglong(stored), kDownloads, seconds);
    std::printf("  progress reports: %zu (%.1f/s); GUI thread CPU over the run %.2f s = %.2f %% "
                "of one core (the window's own refreshes and this program's second one "
                "included)\n",
                refreshCpu.size(), double(refreshCpu.size()) / wallS, guiS, 100 * guiS / wallS);
    printSeries("refresh (GUI thread CPU)", refreshCpu);
    printSeries("refresh (wall)", refreshWall);
    printSeries("baseline: the speed card alone (CPU)", baselineCpu);
    print_spread("  ", "refresh/baseline", "speed card alone", ratios, "refresh");
    // The verdict rests on the 99th percentile, not the median, and is only printed: a missed
    // target leaves the result passed to finish_tests at 0.
    const double p99 = percentile(refreshCpu, 0.99);
    std::printf("  target: under 2 ms of GUI thread time per refresh (median %.3f ms, p99 %.3f "
                "ms: %s)\n",
                percentile(refreshCpu, 0.5), p99, p99 < 2 ? "met" : "MISSED");

    // The downloads are stopped first, then the window is destroyed while the application object
    // still exists. The queue, statistics and page references point into the window and must not
    // be used after the reset.
    window->download_service().cancel_all();
    window->close();
    window.reset();
    return finish_tests(0);
}
