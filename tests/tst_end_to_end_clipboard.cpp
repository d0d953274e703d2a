// The built program as a user runs it: a window on an X server of the test's own (Xvfb), the
// clipboard monitor on with automatic adding, and four video URLs copied with xclip one after
// another. The real yt-dlp and ffmpeg download them from a loopback HLS server; the test watches
// the program's processes to see that no more than two downloads run at once, waits for four
// completed history entries with their files, and ends the program with SIGTERM.
#include "core/downloader/process_tree.h"
#include "support/media_fixtures.h"
#include "support/test_env.h"
#include "support/test_main.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace {

constexpr int kUrlCount = 4;
constexpr int kDownloadLimit = 2;
// Every media segment is answered this late, so that the downloads overlap and the queue has to
// hold the later ones back.
constexpr int kSegmentDelayMs = 4000;

QString programPath()
{
    return QDir(build_dir()).filePath("tolbrin");
}

QByteArray commandLine(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/cmdline").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// A yt-dlp run that downloads, as opposed to one that only asks for information or a version.
bool isEngineDownload(const QByteArray &cmdline)
{
    const QList<QByteArray> args = cmdline.split('\0');
    // yt-dlp is a script: the interpreter comes first, the script second.
    bool engine = false;
    for (int i = 0; i < std::min<qsizetype>(2, args.size()); ++i) {
        if (QFileInfo(QString::fromLocal8Bit(args[i])).fileName() == "yt-dlp")
            engine = true;
    }
    if (!engine)
        return false;
    for (const QByteArray &arg : args) {
        if (arg == "-J" || arg == "--dump-single-json" || arg == "-j" || arg == "--dump-json" ||
            arg == "--version" || arg == "-U" || arg == "--update" || arg == "--simulate" ||
            arg == "-s")
            return false;
    }
    return true;
}

qint64 parentOf(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    // "pid (name) state ppid ...": the name may hold anything, so read after its last ')'.
    const QByteArray stat = file.readAll();
    const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 1).simplified().split(' ');
    return fields.size() > 1 ? fields[1].toLongLong() : 0;
}

// Counts the program's yt-dlp downloads alive at once, from a thread of its own so that no
// sample is lost while the test waits.
class DownloadSampler final
{
public:
    explicit DownloadSampler(qint64 root)
        : m_root(root)
        , m_thread([this] { run(); })
    {
    }
    ~DownloadSampler() { stop(); }
    void stop()
    {
        m_stop = true;
        if (m_thread.joinable())
            m_thread.join();
    }
    int maximum() const { return m_max.load(); }
    int current() const { return m_current.load(); }
    int distinct() const { return m_distinct.load(); }

private:
    void run()
    {
        QList<qint64> seen;
        while (!m_stop.load()) {
            int alive = 0;
            const QList<qint64> tree = process_table::descendants(m_root);
            for (qint64 pid : tree) {
                const char state = process_table::state(pid);
                if (state == 0 || state == 'Z' || state == 'X')
                    continue;
                if (!isEngineDownload(commandLine(pid)))
                    continue;
                // A child the engine forked shows the engine's command line until it execs.
                if (isEngineDownload(commandLine(parentOf(pid))))
                    continue;
                ++alive;
                if (!seen.contains(pid))
                    seen << pid;
            }
            m_current = alive;
            if (alive > m_max.load())
                m_max = alive;
            m_distinct = int(seen.size());
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }

    qint64 m_root;
    std::atomic_bool m_stop{false};
    std::atomic_int m_max{0};
    std::atomic_int m_current{0};
    std::atomic_int m_distinct{0};
    std::thread m_thread;
};

// Ends a process the test started, politely first; waits until it is gone.
void endProcess(QProcess &process, int grace_ms)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(grace_ms)) {
        process.kill();
        process.waitForFinished(10000);
    }
}

QString readText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

class TestEndToEndClipboard : public QObject
{
    Q_OBJECT

private:
    MediaServer m_media;
    QTemporaryDir m_home{QDir::tempPath() + "/tolbrin-e2e-home-XXXXXX"};
    QTemporaryDir m_out{QDir::tempPath() + "/tolbrin-e2e-out-XXXXXX"};
    QString m_display;
    // Owned here so that every one of them is ended, whichever check fails.
    QProcess m_xvfb;
    QProcess m_program;
    std::vector<std::unique_ptr<QProcess>> m_clipboardOwners;

    QString dataDir() const
    {
        return m_home.path() + "/.local/share/Tolbrin/Tolbrin Media Downloader & Converter";
    }
    QString historyFile() const { return dataDir() + "/config/download_history.json"; }
    QString programLog() const { return m_home.path() + "/program.log"; }

    bool startXvfb()
    {
        // -displayfd 1: the server picks a free display and writes its number to our pipe.
        m_xvfb.setProgram("Xvfb");
        m_xvfb.setArguments(
                {"-displayfd", "1", "-screen", "0", "1920x1080x24", "-nolisten", "tcp"});
        m_xvfb.setStandardInputFile(QProcess::nullDevice());
        m_xvfb.setStandardErrorFile(m_home.path() + "/xvfb.log");
        m_xvfb.start();
        if (!m_xvfb.waitForStarted(30000))
            return false;
        QByteArray number;
        const bool ready = QTest::qWaitFor(
                [&] {
                    number += m_xvfb.readAllStandardOutput();
                    return number.contains('\n') || m_xvfb.state() == QProcess::NotRunning;
                },
                60000);
        if (!ready || !number.contains('\n'))
            return false;
        m_display = ":" + QString::fromLatin1(number.trimmed());
        return true;
    }

    void writeConfig()
    {
        QDir().mkpath(dataDir() + "/config");
        const QJsonObject config{
                {"first_run", false},
                {"monitor_clipboard", true},
                {"auto_add_clipboard", true},
                {"max_concurrent_downloads", kDownloadLimit},
                {"default_output_dir", m_out.path()},
                {"check_for_updates", false},
                {"auto_update_engines", false},
        };
        QFile file(dataDir() + "/config/config.json");
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write(QJsonDocument(config).toJson()) > 0);
    }

    QProcessEnvironment programEnvironment() const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        const QString home = m_home.path();
        env.insert("HOME", home);
        env.insert("XDG_CONFIG_HOME", home + "/.config");
        env.insert("XDG_DATA_HOME", home + "/.local/share");
        env.insert("XDG_CACHE_HOME", home + "/.cache");
        env.insert("XDG_RUNTIME_DIR", home + "/runtime");
        env.insert("DISPLAY", m_display);
        // The test itself may run offscreen; the program shows its window on our X server.
        env.insert("QT_QPA_PLATFORM", "xcb");
        env.remove("WAYLAND_DISPLAY");
        env.remove("XAUTHORITY");
        env.remove("SESSION_MANAGER");
        return env;
    }

    // Puts text on the X clipboard. xclip stays in the foreground (-quiet) serving it until
    // another client takes the selection over; the next copy does that, and the cleanup ends
    // the last one.
    bool copyToClipboard(const QString &text)
    {
        auto xclip = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", m_display);
        env.remove("XAUTHORITY");
        xclip->setProcessEnvironment(env);
        xclip->setStandardOutputFile(QProcess::nullDevice());
        xclip->setStandardErrorFile(QProcess::nullDevice());
        xclip->start("xclip", {"-selection", "clipboard", "-quiet"});
        if (!xclip->waitForStarted(30000))
            return false;
        xclip->write(text.toUtf8());
        xclip->closeWriteChannel();
        if (!xclip->waitForBytesWritten(30000) && xclip->bytesToWrite() > 0)
            return false;
        m_clipboardOwners.push_back(std::move(xclip));
        return true;
    }

    // The history entry per title, as the program wrote it.
    QHash<QString, QJsonObject> historyByTitle() const
    {
        QHash<QString, QJsonObject> entries;
        const QJsonArray list = QJsonDocument::fromJson(readText(historyFile()).toUtf8()).array();
        for (const QJsonValue &value : list)
            entries.insert(value.toObject().value("title").toString(), value.toObject());
        return entries;
    }

    bool historyComplete(const QStringList &titles) const
    {
        const QHash<QString, QJsonObject> entries = historyByTitle();
        for (const QString &title : titles) {
            const QJsonObject entry = entries.value(title);
            if (entry.value("status").toString() != "Completed")
                return false;
        }
        return true;
    }

    void stopEverything()
    {
        endProcess(m_program, 60000);
        for (const auto &xclip : m_clipboardOwners)
            endProcess(*xclip, 10000);
        m_clipboardOwners.clear();
        endProcess(m_xvfb, 10000);
    }

private slots:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable("Xvfb").isEmpty())
            QSKIP("Xvfb is not installed: the program needs an X server of its own here");
        if (QStandardPaths::findExecutable("xclip").isEmpty())
            QSKIP("xclip is not installed: nothing can put URLs on the X clipboard");
        QVERIFY2(QFileInfo(programPath()).isExecutable(), qPrintable(programPath()));
        QVERIFY(m_home.isValid());
        QVERIFY(m_out.isValid());
        QVERIFY2(m_media.start(), qPrintable(m_media.error()));

        // Four videos, each under a name of its own (the title and so the file name follow the
        // playlist's name).
        const QString hls = m_media.folder() + "/hls";
        for (int i = 1; i <= kUrlCount; ++i)
            QVERIFY(QFile::copy(hls + "/master.m3u8", hls + QStringLiteral("/clip%1.m3u8").arg(i)));
        const QStringList segments = QDir(hls).entryList({"*.ts"}, QDir::Files);
        QVERIFY(!segments.isEmpty());
        for (const QString &segment : segments) {
            QFile file(hls + "/" + segment);
            QVERIFY(file.open(QIODevice::ReadOnly));
            TestHttpServer::Response response;
            response.body = file.readAll();
            response.content_type = "video/mp2t";
            response.delay_ms = kSegmentDelayMs;
            m_media.server().route("/hls/" + segment.toUtf8(), response);
        }
    }

    void clipboard_urls_download_two_at_a_time()
    {
        struct Cleanup
        {
            TestEndToEndClipboard *test;
            ~Cleanup() { test->stopEverything(); }
        } cleanup{this};

        QDir().mkpath(m_home.path() + "/runtime");
        QFile::setPermissions(m_home.path() + "/runtime",
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        writeConfig();
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(startXvfb(),
                 qPrintable("Xvfb did not start: " + readText(m_home.path() + "/xvfb.log")));

        // No engine links in this HOME: the program takes the real engines beside it (bin/).
        QVERIFY(QFileInfo(QDir(build_dir()).filePath("bin/yt-dlp")).exists());
        QVERIFY(!QFileInfo::exists(dataDir() + "/engines/yt-dlp"));

        m_program.setProgram(programPath());
        m_program.setProcessEnvironment(programEnvironment());
        m_program.setWorkingDirectory(m_home.path());
        m_program.setStandardInputFile(QProcess::nullDevice());
        m_program.setStandardOutputFile(programLog(), QIODevice::Append);
        m_program.setStandardErrorFile(programLog(), QIODevice::Append);
        m_program.start();
        QVERIFY2(m_program.waitForStarted(30000), qPrintable(m_program.errorString()));
        DownloadSampler sampler(m_program.processId());

        QStringList urls;
        QStringList titles;
        for (int i = 1; i <= kUrlCount; ++i) {
            urls << m_media.url_for(QStringLiteral("/hls/clip%1.m3u8").arg(i));
            titles << QStringLiteral("clip%1").arg(i);
        }

        // One URL at a time: the monitor looks about once a second and sees only the latest.
        for (const QString &url : std::as_const(urls)) {
            QVERIFY(copyToClipboard(url));
            const QString seen = "URL detected on the clipboard: " + url;
            QVERIFY2(QTest::qWaitFor(
                             [&] {
                                 return readText(programLog()).contains(seen) ||
                                        m_program.state() == QProcess::NotRunning;
                             },
                             120000),
                     qPrintable("the program did not take " + url + "\n" + readText(programLog())));
            QVERIFY2(m_program.state() == QProcess::Running, qPrintable(readText(programLog())));
        }

        // Each xclip but the last has handed the clipboard over and ended by itself.
        QVERIFY(QTest::qWaitFor(
                [&] {
                    for (std::size_t i = 0; i + 1 < m_clipboardOwners.size(); ++i) {
                        if (m_clipboardOwners[i]->state() != QProcess::NotRunning)
                            return false;
                    }
                    return true;
                },
                60000));

        // The segments come slowly, so two downloads overlap; never a third.
        QVERIFY2(QTest::qWaitFor([&] { return sampler.maximum() >= kDownloadLimit; }, 120000),
                 qPrintable(QStringLiteral("at most %1 download(s) ran at once\n")
                                    .arg(sampler.maximum()) +
                            readText(programLog())));

        QVERIFY2(QTest::qWaitFor([&] { return historyComplete(titles); }, 180000),
                 qPrintable("history:\n" + readText(historyFile()) + "\nprogram log:\n" +
                            readText(programLog())));
        sampler.stop();
        // The real engines beside the program did the work.
        const QString log = readText(programLog());
        QVERIFY2(log.contains("Using engine file: " + QDir(build_dir()).filePath("bin/yt-dlp")),
                 qPrintable(log));
        QVERIFY2(log.contains("Using engine file: " + QDir(build_dir()).filePath("bin/ffmpeg")),
                 qPrintable(log));
        qInfo("downloads seen: %d, at most %d at once", sampler.distinct(), sampler.maximum());
        QVERIFY2(sampler.maximum() <= kDownloadLimit,
                 qPrintable(QStringLiteral("%1 downloads ran at once").arg(sampler.maximum())));
        QCOMPARE(sampler.distinct(), kUrlCount);

        const QHash<QString, QJsonObject> entries = historyByTitle();
        const QString outDir = QFileInfo(m_out.path()).canonicalFilePath();
        QStringList files;
        for (const QString &title : std::as_const(titles)) {
            const QJsonObject entry = entries.value(title);
            const QString path = entry.value("path").toString();
            const QFileInfo file(path);
            QVERIFY2(file.isFile() && file.size() > 0, qPrintable(title + ": " + path));
            QCOMPARE(file.canonicalPath(), outDir);
            QCOMPARE(file.completeBaseName(), title);
            QVERIFY2(entry.value("size").toString() != "Unknown" &&
                             !entry.value("size").toString().isEmpty(),
                     qPrintable(title + ": " + entry.value("size").toString()));
            files << file.fileName();
        }
        QStringList present = QDir(m_out.path()).entryList(QDir::Files, QDir::Name);
        files.sort();
        QCOMPARE(present, files);

        // A termination signal ends the program by itself.
        m_program.terminate();
        QVERIFY2(m_program.waitForFinished(120000), "the program did not end after SIGTERM");
        QCOMPARE(m_program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(m_program.exitCode(), 0);
    }
};

TOLBRIN_TEST_MAIN(TestEndToEndClipboard)
#include "tst_end_to_end_clipboard.moc"
