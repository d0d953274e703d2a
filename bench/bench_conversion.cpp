// Converts the same generated clip with FileConversionWorker and with the identical ffmpeg command
// line run directly, alternating, and prints per round the wall-time ratio (worker / direct;
// target at most 1.02) and the ratio of the CPU time the children used (user + system of every
// program the worker started), then min / median / max of each ratio over the rounds and the
// worker's own CPU share. Each clip length given is measured in turn.
//
// Usage: bench_conversion [rounds] [format] [quality] [seconds of media, comma-separated]
// (defaults: 5 MP4 720p 6,60). BENCH_FFMPEG=<path> uses that ffmpeg.

#include "bench_stats.h"
#include "core/downloader/conversion_worker.h"
#include "core/platform.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <sys/resource.h>
#include <vector>

namespace {

// A snapshot of running totals since the process began. One snapshot means little alone; the
// runners take one before and one after and subtract.
struct Usage
{
    double self_cpu{0};     // this process, all threads
    double children_cpu{0}; // ended children (ffmpeg, ffprobe)
};

// For example, 1 s and 500000 µs give 1.5.
double seconds(const timeval &tv)
{
    return double(tv.tv_sec) + double(tv.tv_usec) / 1e6;
}

// RUSAGE_CHILDREN counts a child only once it has ended and been waited for, so the second
// snapshot must come after ffmpeg is reaped. Taken earlier, it would miss that run and charge it
// to a later one.
Usage usage()
{
    rusage self{};
    rusage children{};
    getrusage(RUSAGE_SELF, &self);
    getrusage(RUSAGE_CHILDREN, &children);
    return {seconds(self.ru_utime) + seconds(self.ru_stime),
            seconds(children.ru_utime) + seconds(children.ru_stime)};
}

// The cost of one run in seconds: elapsed time, and the growth of both CPU totals between two
// usage() snapshots.
struct Measure
{
    double wall{0};
    double self_cpu{0};
    double children_cpu{0};
};

// Runs one conversion to its end and blocks the calling thread meanwhile. The worker object is
// built before the clock starts, so the time covers only the thread's start, its work and its end.
Measure runWorker(const QString &ffmpeg, const QString &input, const QString &folder,
                  const QString &format, const QString &quality)
{
    FileConversionWorker worker({{input, QFileInfo(input).fileName()}}, folder, format, quality,
                                true, true);
    worker.set_ffmpeg_path(ffmpeg);
    int converted = 0;
    // The direct connection runs the lambda in whichever thread emits. This thread sits in wait()
    // without an event loop, so a queued call would not arrive before converted is read. The plain
    // int needs no lock because it is read only after wait() returned.
    QObject::connect(
            &worker, &FileConversionWorker::conversion_finished, &worker,
            [&](int ok, int, int) { converted = ok; }, Qt::DirectConnection);
    const Usage before = usage();
    QElapsedTimer timer;
    timer.start();
    worker.start();
    worker.wait();
    const double wall = double(timer.nsecsElapsed()) / 1e9;
    const Usage after = usage();
    if (converted != 1)
        std::fprintf(stderr, "worker conversion failed\n");
    return {wall, after.self_cpu - before.self_cpu, after.children_cpu - before.children_cpu};
}

// The baseline for runWorker(): the same clock and snapshots around a bare QProcess, so that the
// two results can be divided by each other.
Measure runDirect(const QString &ffmpeg, const QStringList &args)
{
    QProcess process;
    process.setProgram(ffmpeg);
    process.setArguments(args);
    // ffmpeg takes interactive commands from standard input; the null device keeps it from reading
    // the benchmark's own.
    process.setStandardInputFile(QProcess::nullDevice());
    apply_hidden_process_options(process, true);
    const Usage before = usage();
    QElapsedTimer timer;
    timer.start();
    process.start();
    // -1 lifts the default limit of 30 s, which a long clip could exceed. The wait also reaps the
    // child, which the usage() call below relies on.
    process.waitForFinished(-1);
    const double wall = double(timer.nsecsElapsed()) / 1e9;
    const Usage after = usage();
    if (process.exitCode() != 0)
        std::fprintf(stderr, "direct conversion failed: %s\n",
                     process.readAllStandardError().constData());
    return {wall, after.self_cpu - before.self_cpu, after.children_cpu - before.children_cpu};
}

} // namespace

// One clip length: returns 0 when it could be measured.
int measure(const QTemporaryDir &home, const QString &ffmpeg, int rounds, const QString &format,
            const QString &quality, const QString &length)
{
    // The length is part of the file and folder names, since all lengths share one temporary home.
    const QString input = home.filePath(QStringLiteral("source_%1.mkv").arg(length));
    QProcess make;
    make.start(ffmpeg, {QStringLiteral("-hide_banner"),
                        QStringLiteral("-loglevel"),
                        QStringLiteral("error"),
                        QStringLiteral("-y"),
                        QStringLiteral("-f"),
                        QStringLiteral("lavfi"),
                        QStringLiteral("-i"),
                        QStringLiteral("testsrc2=size=640x360:rate=25:duration=") + length,
                        QStringLiteral("-f"),
                        QStringLiteral("lavfi"),
                        QStringLiteral("-i"),
                        QStringLiteral("sine=frequency=440:duration=") + length,
                        QStringLiteral("-codec:v"),
                        QStringLiteral("mpeg4"),
                        QStringLiteral("-q:v"),
                        QStringLiteral("4"),
                        QStringLiteral("-codec:a"),
                        QStringLiteral("aac"),
                        QStringLiteral("-shortest"),
                        input});
    // The wait also returns false when ffmpeg could not be started, so this covers a bad path, a
    // run beyond two minutes and an error exit.
    if (!make.waitForFinished(120000) || make.exitCode() != 0) {
        std::fprintf(stderr, "could not generate the source clip\n");
        return 1;
    }

    // Both sides convert the same input, so separate folders keep their outputs apart.
    const QString workerFolder = home.filePath(QStringLiteral("worker_%1").arg(length));
    const QString directFolder = home.filePath(QStringLiteral("direct_%1").arg(length));
    QDir().mkpath(workerFolder);
    QDir().mkpath(directFolder);
    // The very command line the worker builds (the MP4 encoder is the software one here).
    const QString directOutput = conversion::output_path_for(input, directFolder, format);
    // The format is lowered and the quality loses its unit: "MP4" becomes "mp4", "192kbps" becomes
    // "192", and "720p" stays as it is. The list is built once and reused for every direct run.
    const std::optional<QStringList> args = conversion::build_arguments(
            input, directOutput, format.toLower(), QString(quality).remove(QStringLiteral("kbps")),
            true, conversion::thread_count(QThread::idealThreadCount()),
            conversion::mp4_encoder_args(conversion::video_adapter_text(), {}));
    if (!args) {
        std::fprintf(stderr, "unsupported format\n");
        return 1;
    }
    std::printf("ffmpeg %s\n", qPrintable(args->join(u' ')));
    std::printf("%d rounds, %s s of 640x360 media to %s %s, alternating\n", rounds,
                qPrintable(length), qPrintable(format), qPrintable(quality));

    // One unmeasured warm-up of each, so that caches are equally warm.
    runDirect(ffmpeg, *args);
    runWorker(ffmpeg, input, workerFolder, format, quality);

    std::vector<double> wallRatios;
    std::vector<double> cpuRatios;
    double workerWall = 0;
    double directWall = 0;
    double workerSelf = 0;
    double workerChildren = 0;
    double directSelf = 0;
    // Even rounds start with the worker and odd ones with the direct run, so that drift in machine
    // load or temperature does not always favour the same side.
    for (int round = 0; round < rounds; ++round) {
        Measure w;
        Measure d;
        if (round % 2 == 0) {
            w = runWorker(ffmpeg, input, workerFolder, format, quality);
            d = runDirect(ffmpeg, *args);
        } else {
            d = runDirect(ffmpeg, *args);
            w = runWorker(ffmpeg, input, workerFolder, format, quality);
        }
        // 3.06 s against 3.00 s gives 1.02, just within the target.
        wallRatios.push_back(w.wall / d.wall);
        // The floor keeps the division defined when the direct run's CPU time reads as zero.
        cpuRatios.push_back(w.children_cpu / std::max(1e-9, d.children_cpu));
        workerWall += w.wall;
        directWall += d.wall;
        workerSelf += w.self_cpu;
        workerChildren += w.children_cpu;
        directSelf += d.self_cpu;
        std::printf("round %d: wall worker %.3f s, direct %.3f s, ratio %.3f | children's CPU "
                    "worker %.3f s, direct %.3f s, ratio %.3f\n",
                    round + 1, w.wall, d.wall, wallRatios.back(), w.children_cpu, d.children_cpu,
                    cpuRatios.back());
    }
    print_spread("", "wall-time", "direct", wallRatios);
    print_spread("", "children's CPU-time", "direct", cpuRatios);
    // Dividing the sums weights each round by its duration: rounds of 2 s / 1 s and 4 s / 4 s give
    // 6 / 5 = 1.2, while their ratios average 1.5.
    std::printf("wall-time ratio of the totals: %.3f (target <= 1.02)\n", workerWall / directWall);
    // With 0.03 s of own CPU over 3 s of wall time this prints 1.00% of one core, and against 12 s
    // of children's CPU 0.25%.
    std::printf("worker's own CPU: %.3f s over %.3f s of wall time = %.2f%% of one core; "
                "%.2f%% of the CPU its children used (direct runner: %.3f s)\n",
                workerSelf, workerWall, 100.0 * workerSelf / workerWall,
                100.0 * workerSelf / std::max(1e-9, workerChildren), directSelf);
    return 0;
}

int main(int argc, char *argv[])
{
    // Declared first and so destroyed last; its destructor removes the clips and all converted
    // files.
    QTemporaryDir home;
    qputenv("HOME", QFile::encodeName(home.path())); // never touch a real user's files
    QCoreApplication app(argc, argv);
    const QStringList cli = app.arguments();
    // toInt() gives 0 for text that is not a number, which becomes one round.
    const int rounds = cli.size() > 1 ? std::max(1, cli.at(1).toInt()) : 5;
    const QString format = cli.size() > 2 ? cli.at(2) : QStringLiteral("MP4");
    const QString quality = cli.size() > 3 ? cli.at(3) : QStringLiteral("720p");
    const QStringList lengths =
            (cli.size() > 4 ? cli.at(4) : QStringLiteral("6,60")).split(u',', Qt::SkipEmptyParts);

    const QString ffmpeg = qEnvironmentVariable(
            "BENCH_FFMPEG", QStandardPaths::findExecutable(QStringLiteral("ffmpeg")));
    if (ffmpeg.isEmpty()) {
        std::fprintf(stderr, "ffmpeg is needed\n");
        return 1;
    }
    // measure() returns 0 or 1, so the sum is the number of lengths that could not be measured. A
    // failed length does not stop the ones after it.
    int failures = 0;
    for (const QString &length : lengths)
        failures += measure(home, ffmpeg, rounds, format, quality, length.trimmed());
    return failures == 0 ? 0 : 1;
}
