// A theme switch in the real window, offscreen, with every page built and shown once, 20 queue
// cards (one downloading with the scripted fake engine, which then waits; the rest waiting for
// a slot), a file in the converter and 200 history entries. Each round switches to the other
// theme with AppTheme::apply_enhanced_theme and times the call on the GUI thread (wall and
// thread CPU), then the events it left (the repaint and the zero-delay layout passes), then the
// time until the hidden pages, restyled one per turn of the event loop, all have the new look.
//
// Baseline, in the same round: the window's style sheet set anew, which makes Qt re-polish every
// widget of the window at once (what a switch costs that restyles every page in one go). The
// ratio switch/baseline says how much of that the visible part of the window and the passes take,
// independently of the machine's speed. The window's own sheet is set back afterwards, untimed.
//
// TOLBRIN_BENCH_ROUNDS sets the number of rounds (default 40). Target: a switch under 100 ms.
#include "bench_gui.h"
#include "bench_stats.h"
#include "core/download_service.h"
#include "core/history_manager.h"
#include "core/theme_manager.h"
#include "core/utils/system_utils.h"
#include "gui/pages/converter_page.h"
#include "gui/pages/queue_page.h"
#include "gui/theme.h"
#include "support/media_fixtures.h"
#include "support/test_env.h"
#include "support/test_processes.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

constexpr int kCards = 20;
constexpr int kHistory = 200;

void printSeries(const char *what, const std::vector<double> &ms)
{
    std::printf("  %-40s median %7.2f ms, p99 %7.2f ms, min %7.2f ms, max %7.2f ms\n", what,
                percentile(ms, 0.5), percentile(ms, 0.99), percentile(ms, 0.0),
                percentile(ms, 1.0));
}

// The history file the window reads at start: count entries, every tenth failed.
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
                 failed ? QStringLiteral("Failed (error 403)") : QStringLiteral("Completed")},
                {QStringLiteral("path"), QStringLiteral("/tmp")}});
    }
    const QString folder = SystemUtils::get_config_dir();
    QDir().mkpath(folder);
    QFile file(QDir(folder).filePath(QLatin1String(history::kFileName)));
    return file.open(QIODevice::WriteOnly) &&
           file.write(history::serialize(entries)) == qint64(history::serialize(entries).size());
}

} // namespace

int main(int argc, char **argv)
{
    prepare_bench_environment();
    mark_child_processes();
    TestHome home;
    TolbrinApplication app(argc, argv);
    apply_modern_application_style(app, load_enhanced_configuration());
    const int rounds =
            argc > 1 ? std::max(2, atoi(argv[1])) : bench_env_int("TOLBRIN_BENCH_ROUNDS", 40);

    QTemporaryDir work;
    if (!link_bench_engines())
        return 1;
    const QString script = work.filePath(QStringLiteral("download.txt"));
    write_script(script, QStringLiteral("print [download] Destination: ${OUT:mp4}\n"
                                        "print [download]  10.0% of  100.00MiB at    2.00MiB/s "
                                        "ETA 00:45\n"
                                        "hang\n"));
    qputenv("TOLBRIN_FAKE_SCRIPT", QFile::encodeName(script));
    if (!writeHistory(kHistory))
        std::fprintf(stderr, "the history file was not written\n");

    QDir().mkpath(work.filePath(QStringLiteral("out")));
    auto window = start_bench_window(1, work.filePath(QStringLiteral("out")));
    if (!run_event_loop_until([&] { return window->page_keys().size() >= 7; }, 30000))
        std::fprintf(stderr, "not every page was built: %s\n",
                     qPrintable(window->page_keys().join(QStringLiteral(", "))));
    for (int i = 0; i < kCards; ++i) {
        const QString url = QStringLiteral("https://vimeo.com/%1").arg(800000 + i);
        window->queue_page().add_url_to_queue(
                url,
                QVariantMap{{QStringLiteral("title"), QStringLiteral("Bench clip %1").arg(i)}});
    }
    const QString media = work.filePath(QStringLiteral("clip.mp4"));
    QFile clip(media);
    if (clip.open(QIODevice::WriteOnly))
        clip.write("bench");
    clip.close();
    window->convert_format().set_files_chooser([media] { return QStringList{media}; });
    window->convert_format().add_converter_files();
    for (const QString &key : window->page_keys()) {
        window->show_page(key);
        run_event_loop(50);
    }
    window->show_page(QStringLiteral("settings"));
    run_event_loop(1000);
    const int widgets = int(window->findChildren<QWidget *>().size());
    std::printf("Theme switch: the window offscreen with %lld pages built and shown, %d queue "
                "cards, %d history entries, %d widgets; %d rounds\n",
                qlonglong(window->page_keys().size()), kCards, kHistory, widgets, rounds);

    AppTheme &theme = window->app_theme();
    std::vector<double> switchMs, switchCpuMs, settleMs, everyPageMs, sheetMs, sheetCpuMs, ratios,
            cpuRatios;
    for (int round = 0; round < rounds; ++round) {
        const QString next = is_dark_theme_name(theme.current_theme())
                                     ? QStringLiteral("light_theme")
                                     : QStringLiteral("dark_theme");
        const QString other = is_dark_theme_name(next) ? QStringLiteral("light_theme")
                                                       : QStringLiteral("dark_theme");
        QElapsedTimer clock;
        const double cpu0 = thread_cpu_ms();
        clock.start();
        theme.apply_enhanced_theme(next);
        const double call = double(clock.nsecsElapsed()) / 1e6;
        switchCpuMs.push_back(thread_cpu_ms() - cpu0);
        // The repaint and the layout passes queued for the next turn of the event loop.
        QCoreApplication::processEvents();
        settleMs.push_back(double(clock.nsecsElapsed()) / 1e6);
        switchMs.push_back(call);
        // The hidden pages, one per turn of the event loop.
        while (theme.pending_page_restyles() > 0 && clock.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        everyPageMs.push_back(double(clock.nsecsElapsed()) / 1e6);
        run_event_loop(150); // the spin box restyle 100 ms later, outside the timing

        // The baseline: the window's sheet set anew, which re-polishes every widget at once.
        const QString sheet = window->styleSheet();
        const double sheetCpu0 = thread_cpu_ms();
        clock.restart();
        window->setStyleSheet(sheet + QStringLiteral("\n"));
        const double whole = double(clock.nsecsElapsed()) / 1e6;
        sheetCpuMs.push_back(thread_cpu_ms() - sheetCpu0);
        window->setStyleSheet(sheet);
        QCoreApplication::processEvents();
        sheetMs.push_back(whole);
        ratios.push_back(call / whole);
        cpuRatios.push_back(switchCpuMs.back() / sheetCpuMs.back());
        run_event_loop(20);
    }

    printSeries("switch (apply_enhanced_theme, wall)", switchMs);
    printSeries("switch (GUI thread CPU)", switchCpuMs);
    printSeries("switch and the events it left", settleMs);
    printSeries("until every hidden page has the new look", everyPageMs);
    printSeries("baseline: the whole window re-polished, wall", sheetMs);
    printSeries("baseline: the whole window re-polished, CPU", sheetCpuMs);
    print_spread("  ", "wall", "whole window re-polished", ratios, "switch");
    print_spread("  ", "GUI thread CPU", "whole window re-polished", cpuRatios, "switch");
    const double p99 = percentile(switchMs, 0.99);
    std::printf("  target: a switch under 100 ms (wall median %.1f ms, p99 %.1f ms: %s; GUI "
                "thread CPU median %.1f ms, p99 %.1f ms: %s)\n",
                percentile(switchMs, 0.5), p99, p99 < 100 ? "met" : "MISSED",
                percentile(switchCpuMs, 0.5), percentile(switchCpuMs, 0.99),
                percentile(switchCpuMs, 0.99) < 100 ? "met" : "MISSED");

    window->download_service().cancel_all();
    window->close();
    window.reset();
    return finish_tests(0);
}
