// The window's cost around real downloads: 12 loopback HLS clips added through the queue page
// (no known information: the page's own information fetch counts; the previews of waiting items,
// asked for together in one engine run, hand theirs to the downloads) at a limit of 2 until every
// card is completed, against the same 12 downloads run as the bare yt-dlp command lines the
// worker builds, two at a time. All in the same run, the order rotating, fresh folders
// each round, new URLs each round (completed URLs stay refused for the session). Prints each
// round's wall-time ratio (window / bare), their spread, the ratio of the totals and the target.
// A third variant, the bare downloads each preceded by the bare information fetch, tells the
// engine work of the fetch from the cost of the window and the worker.
//
// Two network conditions, each its own rounds: loopback at full speed, where the engines' CPU is
// the whole cost, and media segments answered after 1 s each, where the engines wait as they do
// on the web. TOLBRIN_BENCH_ROUNDS sets the number of rounds (default 3).
#include "bench_gui.h"
#include "bench_stats.h"
#include "core/download_queue.h"
#include "core/download_service.h"
#include "core/downloader/download_status.h"
#include "core/downloader/download_worker.h"
#include "core/downloader/video_info_fetch.h"
#include "core/path_manager.h"
#include "gui/components/download_item_widget.h"
#include "gui/pages/add_url_page.h"
#include "gui/pages/queue_page.h"
#include "support/media_fixtures.h"
#include "support/test_env.h"
#include "support/test_processes.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kDownloads = 12;
constexpr int kLimit = 2;
constexpr int kSegmentDelayMs = 1000;
// The window's downloads reuse the information its previews fetched (one engine start for all the
// waiting items), so they cost hardly more than the bare engine runs.
constexpr double kTargetRatio = 1.05;

struct Clip
{
    QString url;
    QString title; // the name yt-dlp gives it: the playlist's base name
};

// kDownloads playlists of the same clip under names of their own: distinct URL keys and titles,
// so that neither the duplicate test nor the existing-file check treats one as another.
QList<Clip> makeClips(const MediaServer &media, const QString &tag)
{
    QList<Clip> clips;
    const QString hls = QDir(media.folder()).filePath(QStringLiteral("hls"));
    for (int i = 0; i < kDownloads; ++i) {
        const QString name = QStringLiteral("clip_%1_%2").arg(tag).arg(i);
        QFile::copy(QDir(hls).filePath(QStringLiteral("master.m3u8")),
                    QDir(hls).filePath(name + QStringLiteral(".m3u8")));
        clips << Clip{media.url_for(QStringLiteral("/hls/") + name + QStringLiteral(".m3u8")),
                      name};
    }
    return clips;
}

bool allEnded(QueuePage &page, const QStringList &ids, int *failures)
{
    int failed = 0;
    for (const QString &id : ids) {
        DownloadItemWidget *card = page.card(id);
        const int status = card ? card->status() : -1;
        if (status == int(DownloadStatus::ERROR) || status == int(DownloadStatus::CANCELLED))
            ++failed;
        else if (status != int(DownloadStatus::COMPLETED))
            return false;
    }
    *failures += failed;
    return true;
}

// The downloads added through the page; wall seconds until every card ended.
double runWindow(MainWindow &window, const QList<Clip> &clips, const QString &folder, int *failures)
{
    QDir().mkpath(folder);
    window.settings().set(QStringLiteral("default_output_dir"), folder);
    QueuePage &page = window.queue_page();
    QElapsedTimer clock;
    clock.start();
    QStringList ids;
    for (const Clip &clip : clips) {
        if (const std::optional<QString> id = page.add_url_to_queue(clip.url))
            ids << *id;
        else
            ++*failures;
    }
    if (!run_event_loop_until([&] { return allEnded(page, ids, failures); }, 600000))
        std::fprintf(stderr, "the window's downloads did not end\n");
    const double wall = clock.elapsed() / 1000.0;
    page.clear_completed_downloads();
    return wall;
}

// Runs the engine with the arguments; done(exit code) when it ended. Output is read and dropped.
void runEngine(const QString &engine, const QStringList &arguments,
               const std::function<void(int)> &done)
{
    auto *process = new QProcess;
    process->setProcessChannelMode(QProcess::MergedChannels);
    QObject::connect(process, &QProcess::readyRead, process, [process] { process->readAll(); });
    QObject::connect(process, &QProcess::finished, process, [process, done](int code) {
        process->deleteLater();
        done(code);
    });
    process->start(engine, arguments);
}

// The same downloads as bare engine runs, kLimit at a time; wall seconds. With fetchInfo, each
// download is preceded by the information fetch the worker runs (same arguments), as the window
// does for a URL added without known information.
double runBare(const QList<Clip> &clips, const DownloadConfiguration &base, const QString &folder,
               bool fetchInfo, int *failures)
{
    QDir().mkpath(folder);
    const QString engine = get_engine_exe_path(QStringLiteral("yt-dlp"));
    const QString ffmpegFolder =
            QFileInfo(get_engine_exe_path(QStringLiteral("ffmpeg"))).absolutePath();
    QEventLoop loop;
    int next = 0;
    int running = 0;
    int finished = 0;
    QElapsedTimer clock;
    clock.start();
    std::function<void()> fill = [&] {
        while (running < kLimit && next < clips.size()) {
            const Clip &clip = clips.at(next++);
            ++running;
            DownloadConfiguration config = base;
            config.video_url = clip.url;
            config.output_path = folder;
            const QString output = QDir(folder).filePath(clip.title + QStringLiteral(".%(ext)s"));
            const auto ended = [&](int code) {
                if (code != 0)
                    ++*failures;
                --running;
                if (++finished == clips.size())
                    loop.quit();
                else
                    fill();
            };
            const QStringList download = build_download_arguments(config, ffmpegFolder, output);
            if (fetchInfo) {
                const QStringList info =
                        build_info_arguments(clip.url, std::clamp(base.timeout, 5, 120),
                                             std::clamp(base.retry_attempts, 1, 10));
                runEngine(engine, info, [&, download, ended](int code) {
                    if (code != 0)
                        ++*failures;
                    runEngine(engine, download, ended);
                });
            } else {
                runEngine(engine, download, ended);
            }
        }
    };
    fill();
    loop.exec();
    return clock.elapsed() / 1000.0;
}

// What the window gives a new download: the Add URL page's choices, the network settings.
DownloadConfiguration pageSettings(MainWindow &window)
{
    return window.download_service().new_item_settings();
}

int countFiles(const QString &folder)
{
    return int(QDir(folder).entryList({QStringLiteral("*.mp4")}, QDir::Files).size());
}

} // namespace

int main(int argc, char **argv)
{
    prepare_bench_environment();
    mark_child_processes();
    TestHome home;
    TolbrinApplication app(argc, argv);
    apply_modern_application_style(app, load_enhanced_configuration());
    const int rounds = argc > 1 ? qMax(1, atoi(argv[1])) : bench_env_int("TOLBRIN_BENCH_ROUNDS", 3);
    if (!link_real_engines()) {
        std::fprintf(stderr, "engines not found\n");
        return 1;
    }
    MediaServer media;
    if (!media.start()) {
        std::fprintf(stderr, "media: %s\n", qPrintable(media.error()));
        return 1;
    }
    QTemporaryDir out;
    auto window = start_bench_window(kLimit, out.filePath(QStringLiteral("start")));
    const DownloadConfiguration base = pageSettings(*window);
    std::printf("Queue downloads: %d loopback HLS clips through the queue page (limit %d, "
                "information fetched by the page) vs the bare yt-dlp command lines %d at a time "
                "(%s %s), %d rounds\n",
                kDownloads, kLimit, kLimit, qPrintable(base.format_option),
                qPrintable(base.quality_option), rounds);

    // One unmeasured pass of each first: cold caches would land on whichever runs first.
    {
        int ignored = 0;
        runBare(makeClips(media, QStringLiteral("wb")), base,
                out.filePath(QStringLiteral("warmup_b")), false, &ignored);
        runWindow(*window, makeClips(media, QStringLiteral("ww")),
                  out.filePath(QStringLiteral("warmup_w")), &ignored);
    }

    // The rounds of one network condition.
    int conditionIndex = 0;
    const auto measure = [&](const char *condition) {
        std::printf(" %s\n", condition);
        ++conditionIndex; // new URLs for each condition: completed ones stay refused
        // Three variants a round, the order rotating: the window, the bare downloads, and the bare
        // downloads each preceded by the bare information fetch (the engine work the window does).
        enum Variant { Window, Bare, BareInfo };
        const char *const names[] = {"window", "bare", "bare+info"};
        double totals[3] = {0, 0, 0};
        std::vector<double> ratios;
        std::vector<double> infoRatios;
        int failures = 0;
        for (int round = 0; round < rounds; ++round) {
            double wall[3] = {0, 0, 0};
            int files[3] = {0, 0, 0};
            QStringList order;
            for (int k = 0; k < 3; ++k) {
                const int v = (round + k) % 3;
                order << QLatin1String(names[v]);
                const QString tag =
                        QStringLiteral("c%1r%2v%3").arg(conditionIndex).arg(round).arg(v);
                const QList<Clip> clips = makeClips(media, tag);
                const QString folder = out.filePath(tag);
                wall[v] = v == Window ? runWindow(*window, clips, folder, &failures)
                                      : runBare(clips, base, folder, v == BareInfo, &failures);
                files[v] = countFiles(folder);
                totals[v] += wall[v];
            }
            ratios.push_back(wall[Window] / wall[Bare]);
            infoRatios.push_back(wall[Window] / wall[BareInfo]);
            std::printf("  round %d (%s): window %.2f s (%d files) | bare %.2f s (%d files) | "
                        "bare+info %.2f s (%d files) | wall ratio window/bare %.3f, "
                        "window/bare+info %.3f\n",
                        round + 1, qPrintable(order.join(QStringLiteral(", "))), wall[Window],
                        files[Window], wall[Bare], files[Bare], wall[BareInfo], files[BareInfo],
                        ratios.back(), infoRatios.back());
        }
        print_spread("  ", "wall-time", "bare", ratios, "window");
        print_spread("  ", "wall-time", "bare+info", infoRatios, "window");
        const double total = totals[Window] / totals[Bare];
        std::printf("  totals: window %.2f s | bare %.2f s | bare+info %.2f s | wall ratio "
                    "window/bare %.3f, window/bare+info %.3f%s\n",
                    totals[Window], totals[Bare], totals[BareInfo], total,
                    totals[Window] / totals[BareInfo], failures ? " (FAILURES)" : "");
        std::printf("  target: window/bare wall ratio <= %.2f (%.3f: %s)\n", kTargetRatio, total,
                    total <= kTargetRatio ? "met" : "MISSED");
    };
    measure("loopback at full speed (the engines' CPU is the whole cost):");

    // Downloads from the web wait on the network far more than on the CPU. Every media
    // segment answered after a pause, as a slow server would, shows the window's cost where the
    // engine waits.
    const QString hls = QDir(media.folder()).filePath(QStringLiteral("hls"));
    const QStringList segments = QDir(hls).entryList({QStringLiteral("*.ts")}, QDir::Files);
    for (const QString &segment : segments) {
        QFile file(QDir(hls).filePath(segment));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        TestHttpServer::Response response;
        response.body = file.readAll();
        response.content_type = "video/mp2t";
        response.delay_ms = kSegmentDelayMs;
        media.server().route("/hls/" + segment.toUtf8(), response);
    }
    measure("each media segment answered after 1 s (a server slower than the engines):");

    window->close();
    window.reset();
    return finish_tests(0);
}
