// A long list in the window: the real yt-dlp lists an RSS feed of 5000 items on loopback (the
// generic extractor reads a feed as a list) into the playlist dialog, against the same listing
// run bare in the same run, the order alternating. Prints each round's time to the first 50
// entries shown and to the whole list, their ratios to the bare run (target: within 1.1), the
// event loop's lateness while the dialog lists (a 1 ms precise timer: p99, max; target: no stall
// over 16 ms) and the memory the listed entries take. Then the window queues the 5000 entries
// (200 places, the rest waiting to be queued), with the lateness while it does.
//
// TOLBRIN_BENCH_ROUNDS sets the number of rounds (default 3), TOLBRIN_BENCH_ENTRIES the list's
// size (default 5000).
#include "bench_gui.h"
#include "bench_stats.h"
#include "core/download_service.h"
#include "core/path_manager.h"
#include "core/playlist/playlist_listing.h"
#include "core/playlist/playlist_model.h"
#include "core/worker_reaper.h"
#include "gui/playlist_dialog.h"
#include "support/media_fixtures.h"
#include "support/test_processes.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kFirst = 50;
constexpr double kTargetRatio = 1.1;

struct Timing
{
    double first{0}; // seconds to the first kFirst entries
    double whole{0}; // seconds to the end of the listing
    int entries{0};
};

// The listing as a bare engine run: lines counted as they arrive.
Timing listBare(const QString &url)
{
    Timing timing;
    QProcess engine;
    QElapsedTimer clock;
    QByteArray pending;
    QObject::connect(&engine, &QProcess::readyReadStandardOutput, [&] {
        pending += engine.readAllStandardOutput();
        qsizetype end;
        while ((end = pending.indexOf('\n')) >= 0) {
            pending.remove(0, end + 1);
            if (++timing.entries == kFirst)
                timing.first = clock.elapsed() / 1000.0;
        }
    });
    QEventLoop loop;
    QObject::connect(&engine, &QProcess::finished, &loop, &QEventLoop::quit);
    clock.start();
    engine.start(get_engine_exe_path(QStringLiteral("yt-dlp")),
                 build_playlist_listing_arguments(url, 30, 3));
    loop.exec();
    timing.whole = clock.elapsed() / 1000.0;
    return timing;
}

// The listing into the dialog, until its model holds every entry.
Timing listInDialog(const QString &url, WorkerReaper &reaper, std::vector<double> *lateness,
                    double *rssGrowthMb)
{
    Timing timing;
    const double rssBefore = rss_mb();
    auto dialog = std::make_unique<PlaylistDialog>(url, reaper);
    dialog->show();
    LatenessProbe probe;
    QElapsedTimer clock;
    QObject::connect(&dialog->model(), &QAbstractItemModel::rowsInserted, [&] {
        if (timing.first == 0 && dialog->model().rowCount() >= kFirst)
            timing.first = clock.elapsed() / 1000.0;
    });
    clock.start();
    dialog->start_listing();
    run_event_loop_until([&] { return !dialog->listing(); }, 600000);
    timing.whole = clock.elapsed() / 1000.0;
    timing.entries = dialog->model().rowCount();
    *lateness = probe.lateness();
    *rssGrowthMb = rss_mb() - rssBefore;
    dialog.reset();
    reaper.wait_all(QDeadlineTimer(10000));
    return timing;
}

QString writeFeed(const MediaServer &media, int count)
{
    QByteArray feed = "<?xml version=\"1.0\"?><rss version=\"2.0\"><channel>"
                      "<title>Bench Feed</title><link>http://127.0.0.1/</link>"
                      "<description>Clips</description>";
    const QByteArray clip = media.hls_url().toUtf8();
    for (int i = 1; i <= count; ++i) {
        const QByteArray url = clip + "&amp;n=" + QByteArray::number(i);
        feed += "<item><title>Clip " + QByteArray::number(i) + "</title><link>" + url +
                "</link><enclosure url=\"" + url + "\" type=\"video/mp4\" length=\"1\"/></item>";
    }
    feed += "</channel></rss>";
    QFile out(QDir(media.folder()).filePath(QStringLiteral("hls/feed.xml")));
    if (out.open(QIODevice::WriteOnly))
        out.write(feed);
    return media.url_for(QStringLiteral("/hls/feed.xml"));
}

void printLateness(const char *what, const std::vector<double> &late)
{
    const auto stalls = std::count_if(late.begin(), late.end(), [](double ms) { return ms > 16; });
    std::printf("  %s: event-loop lateness over %zu ticks: p99 %.3f ms, max %.3f ms, %lld "
                "ticks later than 16 ms\n",
                what, late.size(), percentile(late, 0.99), percentile(late, 1.0),
                static_cast<long long>(stalls));
}

} // namespace

int main(int argc, char **argv)
{
    prepare_bench_environment();
    mark_child_processes();
    TestHome home;
    TolbrinApplication app(argc, argv);
    const int rounds = bench_env_int("TOLBRIN_BENCH_ROUNDS", 3);
    const int count = bench_env_int("TOLBRIN_BENCH_ENTRIES", 5000);
    if (!link_real_engines()) {
        std::fprintf(stderr, "engines not found\n");
        return 1;
    }
    MediaServer media;
    if (!media.start()) {
        std::fprintf(stderr, "media: %s\n", qPrintable(media.error()));
        return 1;
    }
    const QString url = writeFeed(media, count);
    std::printf("Playlist: the real yt-dlp lists a %d-item RSS feed on loopback into the playlist "
                "dialog vs the same listing run bare, %d rounds\n",
                count, rounds);

    WorkerReaper reaper;
    std::vector<double> firstRatios;
    std::vector<double> wholeRatios;
    std::vector<double> allLateness;
    double rssGrowth = 0;
    for (int round = 0; round < rounds; ++round) {
        Timing bare;
        Timing shown;
        std::vector<double> lateness;
        const bool bareFirst = round % 2 == 0;
        if (bareFirst)
            bare = listBare(url);
        double growth = 0;
        shown = listInDialog(url, reaper, &lateness, &growth);
        // Later rounds reuse what the first one's dialog freed: the largest growth tells.
        rssGrowth = std::max(rssGrowth, growth);
        if (!bareFirst)
            bare = listBare(url);
        allLateness.insert(allLateness.end(), lateness.begin(), lateness.end());
        firstRatios.push_back(shown.first / bare.first);
        wholeRatios.push_back(shown.whole / bare.whole);
        std::printf("  round %d (%s first): first %d entries %.3f s dialog, %.3f s bare (ratio "
                    "%.3f) | whole list %.3f s dialog (%d entries), %.3f s bare (%d lines) "
                    "(ratio %.3f) | dialog lateness p99 %.3f ms, max %.3f ms\n",
                    round + 1, bareFirst ? "bare" : "dialog", kFirst, shown.first, bare.first,
                    firstRatios.back(), shown.whole, shown.entries, bare.whole, bare.entries,
                    wholeRatios.back(), percentile(lateness, 0.99), percentile(lateness, 1.0));
    }
    print_spread("  ", "first-entries", "bare", firstRatios, "dialog");
    print_spread("  ", "whole-list", "bare", wholeRatios, "dialog");
    printLateness("while listing", allLateness);
    std::printf("  memory: %.1f MB more with %d entries listed in the dialog (largest round)\n",
                rssGrowth, count);

    // Queueing the whole list in the window: 200 places, the rest waits to be queued.
    auto window = start_bench_window(1, QDir(media.folder()).filePath(QStringLiteral("out")));
    window->settings().set(QStringLiteral("auto_start_downloads"), false);
    QList<PlaylistEntry> entries;
    for (int i = 1; i <= count; ++i) {
        PlaylistEntry entry;
        entry.index = i;
        entry.url = media.hls_url() + QStringLiteral("&n=%1").arg(i);
        entry.title = QStringLiteral("Clip %1").arg(i);
        entries << entry;
    }
    DownloadService &service = window->download_service();
    LatenessProbe probe;
    // The probe ticks before the list is handed over: a stall in the hand-over itself counts.
    run_event_loop(50);
    probe.reset();
    run_event_loop(20);
    QElapsedTimer clock;
    clock.start();
    service.add_list_entries(entries, {QStringLiteral("Bench Feed"), count, true, true});
    const double handed = clock.nsecsElapsed() / 1e6;
    run_event_loop_until([&] { return service.item_count() >= 200; }, 600000);
    const double queued = clock.elapsed() / 1000.0;
    run_event_loop(500);
    std::printf("  queueing %d entries: handed over in %.1f ms, 200 queued in %.3f s, %d waiting "
                "to be queued\n",
                count, handed, queued, service.to_be_queued_count());
    for (const auto &[late, cpu] : probe.stalls())
        std::printf("    stall: %.1f ms late, %.1f ms of it on the GUI thread's CPU\n", late, cpu);
    printLateness("while queueing", probe.lateness());

    const double firstMedian = median(firstRatios);
    const double wholeMedian = median(wholeRatios);
    const double worst = std::max(percentile(allLateness, 1.0), percentile(probe.lateness(), 1.0));
    std::printf("  targets: within %.1f of the bare listing (first entries %.3f: %s; whole list "
                "%.3f: %s); no stall over 16 ms (max %.1f ms: %s)\n",
                kTargetRatio, firstMedian, firstMedian <= kTargetRatio ? "met" : "missed",
                wholeMedian, wholeMedian <= kTargetRatio ? "met" : "missed", worst,
                worst <= 16 ? "met" : "missed");
    service.clear_all();
    run_event_loop(200);
    window.reset();
    return 0;
}
