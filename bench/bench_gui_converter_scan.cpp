// The converter's folder scan on a generated tree of files (1 % of them media, the rest other
// files, spread over nested folders), against find with the same filter, alternating, in the same
// run: per round the wall-time ratio scan / find (target at most 1.5), then its spread. Then the
// scan through the converter page of a real window (offscreen), with a timer on the GUI thread
// measuring the longest gap of its event loop while the scan runs (target at most 16 ms), and,
// apart, the time the page takes to list the files found.
//
// Usage: bench_gui_converter_scan [rounds] [files]   (defaults: 5 100000)

#include "bench_stats.h"
#include "core/config_manager.h"
#include "core/converter_folder_scan_worker.h"
#include "core/converter_view.h"
#include "gui/application.h"
#include "gui/main_window.h"
#include "gui/pages/converter_page.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// folders of 100 files each, in groups of 100 folders; every hundredth file is media, with the
// extensions and letter cases taking turns.
bool makeTree(const QString &root, int files)
{
    const QStringList media{".mp4", ".MKV", ".mp3", ".Flac", ".webm", ".OPUS"};
    const QStringList other{".txt", ".jpg", ".srt", ".nfo", ".json"};
    for (int i = 0; i < files; ++i) {
        const QString folder =
                QStringLiteral("%1/group%2/folder%3").arg(root).arg(i / 10000).arg((i / 100) % 100);
        if (i % 100 == 0 && !QDir().mkpath(folder))
            return false;
        const QString extension =
                i % 100 == 50 ? media.at((i / 100) % media.size()) : other.at(i % other.size());
        QFile file(QStringLiteral("%1/file%2%3").arg(folder).arg(i).arg(extension));
        if (!file.open(QIODevice::WriteOnly))
            return false;
    }
    return true;
}

double scanSeconds(const QString &root, qsizetype *found)
{
    ConverterFolderScanWorker worker(root, converter_view::input_extensions());
    QObject::connect(
            &worker, &ConverterFolderScanWorker::scan_completed, &worker,
            [found](const QString &, const QStringList &paths) { *found = paths.size(); },
            Qt::DirectConnection);
    QElapsedTimer timer;
    timer.start();
    worker.start();
    worker.wait();
    return double(timer.nsecsElapsed()) / 1e9;
}

double findSeconds(const QString &root, qsizetype *found)
{
    QStringList args{root, QStringLiteral("-type"), QStringLiteral("f"), QStringLiteral("(")};
    const QStringList extensions = converter_view::input_extensions();
    for (qsizetype i = 0; i < extensions.size(); ++i) {
        if (i > 0)
            args << QStringLiteral("-o");
        args << QStringLiteral("-iname") << u'*' + extensions.at(i);
    }
    args << QStringLiteral(")");
    QProcess find;
    QElapsedTimer timer;
    timer.start();
    find.start(QStringLiteral("find"), args);
    find.waitForFinished(-1);
    const QByteArray out = find.readAllStandardOutput();
    const double seconds = double(timer.nsecsElapsed()) / 1e9;
    *found = out.count('\n');
    return seconds;
}

} // namespace

int main(int argc, char *argv[])
{
    QTemporaryDir home;
    qputenv("HOME", QFile::encodeName(home.path())); // never touch a real user's files
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    TolbrinApplication app(argc, argv);
    const QStringList cli = app.arguments();
    const int rounds = cli.size() > 1 ? std::max(1, cli.at(1).toInt()) : 5;
    const int files = cli.size() > 2 ? std::max(100, cli.at(2).toInt()) : 100000;

    const QString root = home.filePath(QStringLiteral("tree"));
    QElapsedTimer making;
    making.start();
    if (!makeTree(root, files)) {
        std::fprintf(stderr, "could not make the tree\n");
        return 1;
    }
    std::printf("%d files (%d media) made in %.1f s; %d rounds, alternating\n", files, files / 100,
                double(making.elapsed()) / 1000.0, rounds);

    // Unmeasured once each, so that both find the tree in the cache alike.
    qsizetype scanFound = 0;
    qsizetype findFound = 0;
    scanSeconds(root, &scanFound);
    findSeconds(root, &findFound);
    if (scanFound != findFound) {
        std::fprintf(stderr, "scan found %lld, find %lld\n", qint64(scanFound), qint64(findFound));
        return 1;
    }
    std::vector<double> ratios;
    for (int round = 0; round < rounds; ++round) {
        double scan = 0;
        double find = 0;
        if (round % 2 == 0) {
            scan = scanSeconds(root, &scanFound);
            find = findSeconds(root, &findFound);
        } else {
            find = findSeconds(root, &findFound);
            scan = scanSeconds(root, &scanFound);
        }
        ratios.push_back(scan / find);
        std::printf("round %d: scan %.3f s, find %.3f s, ratio %.3f (%lld files found)\n",
                    round + 1, scan, find, ratios.back(), qint64(scanFound));
    }
    const auto spread = [](const char *what, const std::vector<double> &values) {
        const auto [low, high] = std::minmax_element(values.begin(), values.end());
        std::printf("%s over %zu rounds: min %.3f, median %.3f, max %.3f\n", what, values.size(),
                    *low, median(values), *high);
    };
    spread("wall-time ratio scan/find (target <= 1.5)", ratios);

    // Through the page: the GUI thread's longest wait between two timer ticks.
    MainWindow window;
    window.set_config(load_enhanced_configuration());
    window.show();
    while (!window.page_keys().contains(QStringLiteral("converter")))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    window.show_page(QStringLiteral("converter"));
    ConvertFormat &page = window.convert_format();
    page.set_folder_chooser([&root](const QString &, const QString &) { return root; });

    std::vector<double> idleGaps;
    std::vector<double> scanGaps;
    std::vector<double> listing;
    for (int round = 0; round < rounds; ++round) {
        page.clear_converter_files();
        // The same loop idle first: the timer's own granularity.
        QElapsedTimer clock;
        clock.start();
        qint64 last = clock.nsecsElapsed();
        double idleMax = 0;
        QTimer idle;
        idle.setInterval(1);
        idle.setTimerType(Qt::PreciseTimer);
        QObject::connect(&idle, &QTimer::timeout, [&] {
            const qint64 now = clock.nsecsElapsed();
            idleMax = std::max(idleMax, double(now - last) / 1e6);
            last = now;
        });
        idle.start();
        while (clock.elapsed() < 300)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        idle.stop();

        double scanMax = 0;
        double listMs = 0;
        bool scanning = true;
        QTimer tick;
        tick.setInterval(1);
        tick.setTimerType(Qt::PreciseTimer);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            const qint64 now = clock.nsecsElapsed();
            const double gap = double(now - last) / 1e6;
            last = now;
            if (!scanning)
                return;
            if (page.converter_files().isEmpty()) {
                scanMax = std::max(scanMax, gap);
            } else {
                listMs = gap; // this gap held the listing of the result
                scanning = false;
            }
        });
        bool ended = false;
        QObject::connect(&page, &ConvertFormat::folder_scan_ended, &tick, [&] { ended = true; });
        last = clock.nsecsElapsed();
        tick.start();
        page.add_converter_folder();
        while (!ended || scanning)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        tick.stop();
        idleGaps.push_back(idleMax);
        scanGaps.push_back(scanMax);
        listing.push_back(listMs);
        std::printf("page round %d: longest event-loop gap idle %.1f ms, while scanning %.1f ms; "
                    "listing the %lld files found %.1f ms\n",
                    round + 1, idleMax, scanMax, qint64(page.converter_files().size()), listMs);
    }
    spread("longest gap idle, ms", idleGaps);
    spread("longest gap while scanning, ms (target <= 16)", scanGaps);
    spread("listing the found files, ms", listing);
    window.close();
    return 0;
}
