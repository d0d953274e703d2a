// Start cost of yt-dlp as the engine update installs it (the platform-independent zipapp, run by
// the system's python3) against the system's packaged yt-dlp: both print their version, the
// order alternating each round. yt-dlp runs once per download and once per preview, so this is
// what every one of them pays on top. Prints each round's times and the ratios zipapp / packaged,
// their min / median / max, for the zipapp started through its "#!/usr/bin/env python3" line and
// through /usr/bin/python3 directly (a python3 shim first on PATH shows up as the difference).
#include "bench_stats.h"
#include "core/process_runner.h"
#include "support/release_host.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

namespace {

// Wall time of one run in milliseconds; negative when it failed.
double timeRun(const QString &program, const QStringList &arguments)
{
    QElapsedTimer clock;
    clock.start();
    ProcessRunOptions options;
    options.timeout_ms = 60000;
    const ProcessResult result = run_process(program, arguments, options);
    const double ms = double(clock.nsecsElapsed()) / 1e6;
    return result.started && !result.timed_out && result.exit_code == 0 ? ms : -1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(3, QString::fromLocal8Bit(argv[1]).toInt()) : 15;
    const QString packaged = QStringLiteral("/usr/bin/yt-dlp");
    const QString python = QStringLiteral("/usr/bin/python3");
    if (!QFileInfo(packaged).isExecutable() || !QFileInfo(python).isExecutable()) {
        std::fprintf(stderr, "needs /usr/bin/yt-dlp and /usr/bin/python3\n");
        return 1;
    }
    QTemporaryDir work;
    QString error;
    const QByteArray zipapp = build_ytdlp_zipapp(QStringLiteral("2026.12.01"), work.path(), &error);
    if (zipapp.isEmpty()) {
        std::fprintf(stderr, "cannot build the zipapp: %s\n", qPrintable(error));
        return 1;
    }
    const QString installed = work.filePath(QStringLiteral("yt-dlp"));
    QFile file(installed);
    if (!file.open(QIODevice::WriteOnly) || file.write(zipapp) != zipapp.size())
        return 1;
    file.close();
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    const QStringList version{QStringLiteral("--version")};
    // One run of each first: the page cache holds every file from here on.
    timeRun(packaged, version);
    timeRun(installed, version);
    timeRun(python, QStringList{installed} + version);

    std::vector<double> viaShebang;
    std::vector<double> viaPython;
    std::printf("yt-dlp --version, %d rounds (ms): packaged, zipapp via #!, zipapp via %s\n",
                rounds, qPrintable(python));
    for (int round = 0; round < rounds; ++round) {
        double base = 0;
        double shebang = 0;
        double direct = 0;
        if (round % 2 == 0) {
            base = timeRun(packaged, version);
            shebang = timeRun(installed, version);
            direct = timeRun(python, QStringList{installed} + version);
        } else {
            direct = timeRun(python, QStringList{installed} + version);
            shebang = timeRun(installed, version);
            base = timeRun(packaged, version);
        }
        if (base <= 0 || shebang <= 0 || direct <= 0) {
            std::fprintf(stderr, "a run failed in round %d\n", round + 1);
            return 1;
        }
        viaShebang.push_back(shebang / base);
        viaPython.push_back(direct / base);
        std::printf("  round %2d: %7.1f  %7.1f  %7.1f   ratios %.2f  %.2f\n", round + 1, base,
                    shebang, direct, shebang / base, direct / base);
    }
    print_spread("", "start", "packaged", viaShebang, "zipapp via #!");
    print_spread("", "start", "packaged", viaPython, "zipapp via /usr/bin/python3");
    return 0;
}
