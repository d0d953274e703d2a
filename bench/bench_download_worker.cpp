// Cost of the download worker around the engine: the same downloads from a loopback server run
// (a) through DownloadWorkers and (b) as the bare yt-dlp command lines, at the same concurrency,
// alternating which goes first. Prints each round's wall-time and CPU ratios (worker / bare; CPU
// of this process and its ended children), their min / median / max over the rounds, the ratios
// of the totals, and the cost of parsing one progress line.
#include "bench_stats.h"
#include "core/downloader/download_worker.h"
#include "core/path_manager.h"
#include "support/media_fixtures.h"
#include "support/test_env.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <sys/resource.h>
#include <vector>

namespace {

// The cost of a whole batch of jobs, not of a single download; also used to add up the batches of
// all rounds.
struct Cost
{
    double wall_s{0};
    double cpu_s{0};
};

// One running total of user and system time for this process and its ended children. Adding both
// makes the variants comparable, because the worker's overhead falls in this process and the
// engine's work in the children. Only differences between two calls are meaningful.
double cpuSeconds()
{
    rusage self{};
    rusage children{};
    ::getrusage(RUSAGE_SELF, &self);
    ::getrusage(RUSAGE_CHILDREN, &children);
    auto seconds = [](const timeval &t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
    return seconds(self.ru_utime) + seconds(self.ru_stime) + seconds(children.ru_utime) +
           seconds(children.ru_stime);
}

// The title sits beside the configuration because each variant hands it over differently: as
// cached video info to the worker, as part of the output template to the bare command.
struct Job
{
    DownloadConfiguration config;
    QString title;
};

// Runs the jobs at the given concurrency; start(job, done) begins one and calls done when over.
Cost runAll(const QList<Job> &jobs, int concurrency,
            const std::function<void(const Job &, std::function<void()>)> &start)
{
    // The loop ends only from the last completion, so the list must not be empty. start must also
    // report completion later, from the event loop: a quit() before exec() has no effect.
    QEventLoop loop;
    int next = 0;
    int running = 0;
    int finished = 0;
    const double cpu0 = cpuSeconds();
    QElapsedTimer clock;
    clock.start();
    // A std::function, because the completion callback calls fill again. The captures by reference
    // hold since this frame stays alive in loop.exec() until the last job is over.
    std::function<void()> fill = [&] {
        // With six jobs at concurrency 3, the first call starts jobs 0 to 2; each completion then
        // frees one slot and starts one more, until next reaches 6.
        while (running < concurrency && next < jobs.size()) {
            ++running;
            start(jobs.at(next++), [&] {
                --running;
                ++finished;
                if (finished == jobs.size())
                    loop.quit();
                else
                    fill();
            });
        }
    };
    fill();
    loop.exec();
    // Braced initializers are evaluated left to right, so the clock is read before the CPU total.
    return {clock.elapsed() / 1000.0, cpuSeconds() - cpu0};
}

// Counts reported errors in *failures. A failed job still finishes its thread and so still calls
// done, which keeps the batch moving.
Cost runWorkers(const QList<Job> &jobs, int concurrency, int *failures)
{
    return runAll(jobs, concurrency, [failures](const Job &job, std::function<void()> done) {
        auto *worker = new DownloadWorker(job.config, QStringLiteral("video_bench"));
        worker->set_cached_video_info({{QStringLiteral("title"), job.title}});
        // With the worker as context object, the slot runs in the thread that created it, the one
        // running the loop. The counter therefore needs no lock even when the signal comes from
        // the download thread.
        QObject::connect(worker, &DownloadWorker::error_occurred, worker,
                         [failures](const QString &, const QString &message) {
                             ++*failures;
                             std::fprintf(stderr, "worker error: %s\n", qPrintable(message));
                         });
        // Delivered through the event loop, as runAll() requires. deleteLater() leaves the object
        // alive until its pending slot calls have returned.
        QObject::connect(worker, &QThread::finished, worker, [worker, done] {
            worker->deleteLater();
            done();
        });
        worker->start();
    });
}

// The pointer failures is captured by value in both lambdas, so the exit handler needs no
// reference to this function's parameters.
Cost runBare(const QList<Job> &jobs, int concurrency, const QString &engine,
             const QString &ffmpegFolder, int *failures)
{
    return runAll(jobs, concurrency, [&, failures](const Job &job, std::function<void()> done) {
        auto *process = new QProcess;
        process->setProcessChannelMode(QProcess::MergedChannels);
        // The output is read and dropped so that it does not pile up in QProcess's buffer during
        // the download.
        QObject::connect(process, &QProcess::readyRead, process, [process] { process->readAll(); });
        QObject::connect(process, &QProcess::finished, process,
                         [process, done, failures](int code) {
                             if (code != 0)
                                 ++*failures;
                             // The process is emitting this very signal, so it must not be deleted
                             // directly here.
                             process->deleteLater();
                             done();
                         });
        QDir().mkpath(job.config.output_path);
        // yt-dlp fills in %(ext)s itself: "Clip 0.%(ext)s" becomes "Clip 0.mp4" for an MP4 result.
        const QString output =
                QDir(job.config.output_path).filePath(job.title + QStringLiteral(".%(ext)s"));
        process->start(engine, build_download_arguments(job.config, ffmpegFolder, output));
    });
}

// Even indices are HLS to MP4, odd ones DASH to MKV, three of each. The tag names a folder of its
// own for the batch, because yt-dlp can skip a download whose finished file is already there.
QList<Job> makeJobs(const MediaServer &media, const QString &root, const QString &tag)
{
    QList<Job> jobs;
    for (int i = 0; i < 6; ++i) {
        Job job;
        job.config.video_url = i % 2 == 0 ? media.hls_url() : media.dash_url();
        job.config.format_option = i % 2 == 0 ? QStringLiteral("MP4") : QStringLiteral("MKV");
        job.config.quality_option = QStringLiteral("720p");
        job.config.output_path = QDir(root).filePath(tag);
        job.title = QStringLiteral("Clip %1").arg(i);
        jobs << job;
    }
    return jobs;
}

// Mean time to parse one line and update the progress record, over at least 200000 lines. Trimming
// is part of the measured time; reading the file is not.
double parseNsPerLine()
{
    QFile file(fixtures_dir() + QStringLiteral("/engine-output/download-mp4-dash-merge.txt"));
    QStringList lines;
    if (file.open(QIODevice::ReadOnly))
        lines = QString::fromUtf8(file.readAll()).split(u'\n');
    // When the recorded output cannot be opened, one typical progress line stands in for it, which
    // also keeps the division below from dividing by zero.
    if (lines.isEmpty())
        lines << QStringLiteral("[download]  48.1% of ~  32.88KiB at    2.64MiB/s ETA 00:00");
    DownloadProgress progress(QStringLiteral("video_bench"));
    // 400 lines give 501 rounds and 200400 parsed lines; a single line gives 200001 rounds.
    const int rounds = 200000 / int(lines.size()) + 1;
    QElapsedTimer clock;
    clock.start();
    qint64 count = 0;
    double sink = 0;
    for (int r = 0; r < rounds; ++r) {
        for (const QString &line : std::as_const(lines)) {
            const EngineLine parsed = parse_engine_line(line.trimmed());
            // Lines without a percentage or speed leave the last known value in place, while the
            // remaining time is overwritten by each line.
            if (parsed.percentage)
                progress.progress_percentage = *parsed.percentage;
            if (parsed.speed_bytes_per_sec)
                progress.speed_bytes_per_sec = *parsed.speed_bytes_per_sec;
            progress.eta_seconds = parsed.eta_seconds;
            progress.update_formatted_fields();
            sink += progress.progress_percentage;
            ++count;
        }
    }
    const double ns = double(clock.nsecsElapsed()) / double(count);
    // Testing the sum makes the result depend on the loop's work, so the optimizer cannot discard
    // it.
    return sink < 0 ? 0 : ns;
}

} // namespace

int main(int argc, char **argv)
{
    TestHome home;
    QCoreApplication app(argc, argv);
    if (!link_real_engines()) {
        std::fprintf(stderr, "engines not found\n");
        return 1;
    }
    MediaServer media;
    if (!media.start()) {
        std::fprintf(stderr, "media: %s\n", qPrintable(media.error()));
        return 1;
    }
    const QString engine = get_engine_exe_path(QStringLiteral("yt-dlp"));
    // build_download_arguments() is given the folder that holds ffmpeg, not the program's path.
    const QString ffmpegFolder =
            QFileInfo(get_engine_exe_path(QStringLiteral("ffmpeg"))).absolutePath();
    const int rounds = argc > 1 ? qMax(1, atoi(argv[1])) : 4;

    QTemporaryDir out;
    std::printf("Downloads of 6 loopback clips (3 HLS MP4, 3 DASH MKV merges), %d rounds\n",
                rounds);
    // One unmeasured pass first: the very first engine runs of the process pay for cold caches,
    // which would otherwise land on whichever variant runs first.
    {
        // Failures of the warm-up are counted apart, so they do not mark the measured results.
        int ignored = 0;
        runBare(makeJobs(media, out.path(), QStringLiteral("warmup_b")), 3, engine, ffmpegFolder,
                &ignored);
        runWorkers(makeJobs(media, out.path(), QStringLiteral("warmup_w")), 3, &ignored);
    }
    // At 1 the six downloads run one after another; at 3 they share the machine.
    for (const int concurrency : {1, 3}) {
        Cost worker;
        Cost bare;
        std::vector<double> wallRatios;
        std::vector<double> cpuRatios;
        int failures = 0;
        std::printf("concurrency %d:\n", concurrency);
        for (int round = 0; round < rounds; ++round) {
            // Round 0 at concurrency 3 writes to "c3_r0_w" and "c3_r0_b", so no run meets the
            // files of another.
            const QString tag = QStringLiteral("c%1_r%2").arg(concurrency).arg(round);
            const QList<Job> workerJobs = makeJobs(media, out.path(), tag + QStringLiteral("_w"));
            const QList<Job> bareJobs = makeJobs(media, out.path(), tag + QStringLiteral("_b"));
            Cost w;
            Cost b;
            if (round % 2 == 0) {
                w = runWorkers(workerJobs, concurrency, &failures);
                b = runBare(bareJobs, concurrency, engine, ffmpegFolder, &failures);
            } else {
                b = runBare(bareJobs, concurrency, engine, ffmpegFolder, &failures);
                w = runWorkers(workerJobs, concurrency, &failures);
            }
            worker.wall_s += w.wall_s;
            worker.cpu_s += w.cpu_s;
            bare.wall_s += b.wall_s;
            bare.cpu_s += b.cpu_s;
            wallRatios.push_back(w.wall_s / b.wall_s);
            cpuRatios.push_back(w.cpu_s / std::max(1e-9, b.cpu_s));
            std::printf("  round %d: worker wall %.2fs cpu %.2fs | bare wall %.2fs cpu %.2fs | "
                        "wall ratio %.3f, cpu ratio %.3f\n",
                        round + 1, w.wall_s, w.cpu_s, b.wall_s, b.cpu_s, wallRatios.back(),
                        cpuRatios.back());
        }
        print_spread("  ", "wall-time", "bare", wallRatios);
        print_spread("  ", "CPU-time", "bare", cpuRatios);
        // The failure count covers both variants and all rounds of this concurrency; a single
        // failure marks the line, since a download that broke off makes the times incomparable.
        std::printf("  totals: worker wall %.2fs cpu %.2fs | bare wall %.2fs cpu %.2fs | "
                    "wall ratio %.3f, cpu ratio %.3f%s\n",
                    worker.wall_s, worker.cpu_s, bare.wall_s, bare.cpu_s,
                    worker.wall_s / bare.wall_s, worker.cpu_s / bare.cpu_s,
                    failures ? " (FAILURES)" : "");
    }
    const double ns = parseNsPerLine();
    // 2500 ns per line at 4 lines/s is 10000 ns of work per second, printed as 0.001000 %.
    std::printf("progress line parse + record update: %.0f ns/line; at 4 lines/s per download "
                "that is %.6f %% of one core per download\n",
                ns, ns * 4 / 1e9 * 100);
    return 0;
}
