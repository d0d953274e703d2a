// The built program as a user runs it: a window on an X server of the test's own (Xvfb), the
// clipboard monitor on with automatic adding, and four video URLs copied with xclip one after
// another. The real yt-dlp and ffmpeg download them from a loopback HLS server; the test watches
// the program's processes to see that no more than two downloads run at once, waits for four
// completed history entries with their files, and ends the program with SIGTERM.
#include "core/downloader/process_tree.h"
#include "support/end_to_end.h"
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

} // namespace

class TestEndToEndClipboard : public QObject
{
    Q_OBJECT

private:
    MediaServer m_media;
    // Owned here so that every process is ended, whichever check fails.
    EndToEndSession m_session;
    std::vector<std::unique_ptr<QProcess>> m_clipboardOwners;

    // Puts text on the X clipboard. xclip stays in the foreground (-quiet) serving it until
    // another client takes the selection over; the next copy does that, and the cleanup ends
    // the last one.
    bool copyToClipboard(const QString &text)
    {
        auto xclip = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("DISPLAY", m_session.display());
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

    void stopEverything()
    {
        m_session.stop_program();
        for (const auto &xclip : m_clipboardOwners)
            end_process(*xclip, 10000);
        m_clipboardOwners.clear();
        m_session.stop_xvfb();
    }

private slots:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable("Xvfb").isEmpty())
            QSKIP("Xvfb is not installed: the program needs an X server of its own here");
        if (QStandardPaths::findExecutable("xclip").isEmpty())
            QSKIP("xclip is not installed: nothing can put URLs on the X clipboard");
        QVERIFY2(QFileInfo(program_path()).isExecutable(), qPrintable(program_path()));
        QVERIFY(m_session.valid());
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

        QVERIFY(m_session.write_config({{"monitor_clipboard", true},
                                        {"auto_add_clipboard", true},
                                        {"max_concurrent_downloads", kDownloadLimit}}));
        QString error;
        QVERIFY2(m_session.start_xvfb(&error), qPrintable(error));

        // No engine links in this HOME: the program takes the real engines beside it (bin/).
        QVERIFY(QFileInfo(QDir(build_dir()).filePath("bin/yt-dlp")).exists());
        QVERIFY(!QFileInfo::exists(m_session.data_dir() + "/engines/yt-dlp"));

        QVERIFY2(m_session.start_program(m_session.environment(), &error), qPrintable(error));
        QProcess &program = m_session.program();
        DownloadSampler sampler(program.processId());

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
                                 return read_text(m_session.program_log()).contains(seen) ||
                                        program.state() == QProcess::NotRunning;
                             },
                             120000),
                     qPrintable("the program did not take " + url + "\n" +
                                read_text(m_session.program_log())));
            QVERIFY2(program.state() == QProcess::Running,
                     qPrintable(read_text(m_session.program_log())));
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
                            read_text(m_session.program_log())));

        QVERIFY2(QTest::qWaitFor([&] { return m_session.history_complete(titles); }, 180000),
                 qPrintable("history:\n" + read_text(m_session.history_file()) +
                            "\nprogram log:\n" + read_text(m_session.program_log())));
        sampler.stop();
        // The real engines beside the program did the work.
        const QString log = read_text(m_session.program_log());
        QVERIFY2(log.contains("Using engine file: " + QDir(build_dir()).filePath("bin/yt-dlp")),
                 qPrintable(log));
        QVERIFY2(log.contains("Using engine file: " + QDir(build_dir()).filePath("bin/ffmpeg")),
                 qPrintable(log));
        qInfo("downloads seen: %d, at most %d at once", sampler.distinct(), sampler.maximum());
        QVERIFY2(sampler.maximum() <= kDownloadLimit,
                 qPrintable(QStringLiteral("%1 downloads ran at once").arg(sampler.maximum())));
        QCOMPARE(sampler.distinct(), kUrlCount);

        const QHash<QString, QJsonObject> entries = m_session.history_by_title();
        const QString outDir = QFileInfo(m_session.output_dir()).canonicalFilePath();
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
        QStringList present = QDir(m_session.output_dir()).entryList(QDir::Files, QDir::Name);
        files.sort();
        QCOMPARE(present, files);

        // A termination signal ends the program by itself.
        program.terminate();
        QVERIFY2(program.waitForFinished(120000), "the program did not end after SIGTERM");
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
    }
};

TOLBRIN_TEST_MAIN(TestEndToEndClipboard)
#include "tst_end_to_end_clipboard.moc"
