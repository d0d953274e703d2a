// The built program driven as a person using assistive technology drives it: through Qt's
// accessibility bridge over AT-SPI. The test runs an X server, a D-Bus session bus and the AT-SPI
// bus and registry of its own; tests/atspi_driver.py (pyatspi) finds the controls by role and
// accessible name, types a loopback HLS URL into "Video URL", validates it, waits for the preview
// title and adds it to the queue. The real yt-dlp and ffmpeg download the video; then the driver
// opens the history page, reads the title from the history table and exports the history as CSV
// through the save dialog. The program ends with SIGTERM, and every process the test started is
// ended with it.
#include "support/end_to_end.h"
#include "support/media_fixtures.h"
#include "support/test_env.h"
#include "support/test_main.h"
#include "support/test_processes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

namespace {

const QString kTitle = QStringLiteral("accessible_clip");
// Each wait inside the driver; the program may be a sanitizer build on a busy machine.
constexpr int kDriverWaitSeconds = 240;

// The first of the places Debian (and older layouts) install a program of at-spi2-core.
QString atSpiProgram(const QString &name)
{
    for (const QString &dir :
         {QStringLiteral("/usr/libexec"), QStringLiteral("/usr/lib/at-spi2-core")}) {
        const QString path = dir + "/" + name;
        if (QFileInfo(path).isExecutable())
            return path;
    }
    return {};
}

// A Python 3 that has pyatspi: Debian's own first, since python3 on PATH may be another one.
QString pythonWithPyatspi()
{
    QStringList candidates{"/usr/bin/python3"};
    const QString onPath = QStandardPaths::findExecutable("python3");
    if (!onPath.isEmpty() && !candidates.contains(onPath))
        candidates << onPath;
    for (const QString &python : std::as_const(candidates)) {
        if (!QFileInfo(python).isExecutable())
            continue;
        QProcess probe;
        probe.setProcessChannelMode(QProcess::MergedChannels);
        probe.start(python, {"-c", "import importlib.util, sys; "
                                   "sys.exit(importlib.util.find_spec('pyatspi') is None)"});
        if (probe.waitForFinished(60000) && probe.exitStatus() == QProcess::NormalExit &&
            probe.exitCode() == 0)
            return python;
        if (probe.state() != QProcess::NotRunning)
            end_process(probe, 5000);
    }
    return {};
}

// A session bus that can start nothing by itself: no service folders, so that every process on
// it is one the test started.
const char kSessionBusConfig[] =
        "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
        " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
        "<busconfig>\n"
        "  <type>session</type>\n"
        "  <listen>unix:tmpdir=%1</listen>\n"
        "  <auth>EXTERNAL</auth>\n"
        "  <policy context=\"default\">\n"
        "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
        "    <allow eavesdrop=\"true\"/>\n"
        "    <allow own=\"*\"/>\n"
        "  </policy>\n"
        "</busconfig>\n";

// The fields of one CSV line (quotes as RFC 4180 writes them).
QStringList csvFields(const QString &line)
{
    QStringList fields;
    QString field;
    bool quoted = false;
    for (int i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        if (quoted) {
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            fields << field;
            field.clear();
        } else {
            field += c;
        }
    }
    fields << field;
    return fields;
}

} // namespace

class TestEndToEndAddUrl : public QObject
{
    Q_OBJECT

private:
    MediaServer m_media;
    QString m_python;
    QString m_busLauncher;
    // Owned here so that every process is ended, whichever check fails.
    EndToEndSession m_session;
    QProcess m_sessionBus;
    QProcess m_atSpiLauncher;
    QString m_busAddress;

    QString driverScript() const { return QDir(source_dir()).filePath("tests/atspi_driver.py"); }

    // The environment of everything on our display and buses.
    QProcessEnvironment environment() const
    {
        QProcessEnvironment env = m_session.environment();
        env.insert("DBUS_SESSION_BUS_ADDRESS", m_busAddress);
        // The bus launcher reads its settings through GSettings; no dconf service here.
        env.insert("GSETTINGS_BACKEND", "memory");
        env.remove("AT_SPI_BUS_ADDRESS");
        env.remove("DBUS_SYSTEM_BUS_ADDRESS");
        return env;
    }

    bool startSessionBus(QString *error)
    {
        const QString config = m_session.home() + "/session-bus.conf";
        QFile file(config);
        if (!file.open(QIODevice::WriteOnly) ||
            file.write(QString::fromLatin1(kSessionBusConfig)
                               .arg(m_session.home() + "/runtime")
                               .toUtf8()) <= 0) {
            *error = "cannot write " + config;
            return false;
        }
        file.close();
        m_sessionBus.setProgram("dbus-daemon");
        m_sessionBus.setArguments({"--config-file=" + config, "--nofork", "--print-address=1"});
        m_sessionBus.setProcessEnvironment(m_session.environment());
        m_sessionBus.setStandardInputFile(QProcess::nullDevice());
        m_sessionBus.setStandardErrorFile(m_session.home() + "/session-bus.log");
        m_sessionBus.start();
        if (!m_sessionBus.waitForStarted(30000)) {
            *error = "dbus-daemon: " + m_sessionBus.errorString();
            return false;
        }
        QByteArray address;
        const bool printed = QTest::qWaitFor(
                [&] {
                    address += m_sessionBus.readAllStandardOutput();
                    return address.contains('\n') || m_sessionBus.state() == QProcess::NotRunning;
                },
                60000);
        if (!printed || !address.contains('\n')) {
            *error = "the session bus gave no address: " +
                     read_text(m_session.home() + "/session-bus.log");
            return false;
        }
        m_busAddress = QString::fromUtf8(address.left(address.indexOf('\n')).trimmed());
        return true;
    }

    // Runs the driver with the given command; its output (stdout) on success, else a failure
    // of the running test with what it printed.
    QByteArray drive(const QStringList &command)
    {
        QProcess driver;
        driver.setProcessEnvironment(environment());
        driver.setWorkingDirectory(m_session.home());
        driver.setStandardInputFile(QProcess::nullDevice());
        QByteArray out;
        QByteArray err;
        driver.start(m_python, QStringList{driverScript(), "--pid",
                                           QString::number(m_session.program().processId()),
                                           "--timeout", QString::number(kDriverWaitSeconds)} +
                                       command);
        if (!driver.waitForStarted(30000)) {
            QTest::qFail(qPrintable("the driver did not start: " + driver.errorString()), __FILE__,
                         __LINE__);
            return {};
        }
        // The driver waits for several things in turn, each up to kDriverWaitSeconds.
        const bool done = QTest::qWaitFor(
                [&] {
                    out += driver.readAllStandardOutput();
                    err += driver.readAllStandardError();
                    return driver.state() == QProcess::NotRunning;
                },
                4 * kDriverWaitSeconds * 1000);
        if (!done)
            end_process(driver, 10000);
        out += driver.readAllStandardOutput();
        err += driver.readAllStandardError();
        if (!done || driver.exitStatus() != QProcess::NormalExit || driver.exitCode() != 0) {
            QTest::qFail(qPrintable("driver " + command.join(' ') + " failed:\n" +
                                    QString::fromUtf8(err) + "\nprogram log:\n" +
                                    read_text(m_session.program_log())),
                         __FILE__, __LINE__);
            return {};
        }
        qInfo("driver %s: %s", qPrintable(command.first()),
              err.trimmed().replace('\n', "; ").constData());
        return out;
    }

    void stopEverything()
    {
        m_session.stop_program();
        end_process(m_atSpiLauncher, 30000);
        end_process(m_sessionBus, 30000);
        m_session.stop_xvfb();
    }

private slots:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable("Xvfb").isEmpty())
            QSKIP("Xvfb is not installed: the program needs an X server of its own here");
        if (QStandardPaths::findExecutable("dbus-daemon").isEmpty())
            QSKIP("dbus-daemon is not installed (package dbus-daemon): AT-SPI needs a session "
                  "bus");
        m_busLauncher = atSpiProgram("at-spi-bus-launcher");
        if (m_busLauncher.isEmpty() || atSpiProgram("at-spi2-registryd").isEmpty())
            QSKIP("at-spi-bus-launcher or at-spi2-registryd is missing (package at-spi2-core)");
        m_python = pythonWithPyatspi();
        if (m_python.isEmpty())
            QSKIP("no Python 3 with pyatspi (package python3-pyatspi): nothing can drive the "
                  "program over AT-SPI");
        QVERIFY2(QFileInfo(program_path()).isExecutable(), qPrintable(program_path()));
        QVERIFY2(QFileInfo::exists(driverScript()), qPrintable(driverScript()));
        QVERIFY(m_session.valid());
        QVERIFY2(m_media.start(), qPrintable(m_media.error()));
        // The title, and so the file name, follows the playlist's name.
        const QString hls = m_media.folder() + "/hls";
        QVERIFY(QFile::copy(hls + "/master.m3u8", hls + "/" + kTitle + ".m3u8"));
    }

    void add_download_and_export_through_accessibility()
    {
        struct Cleanup
        {
            TestEndToEndAddUrl *test;
            ~Cleanup() { test->stopEverything(); }
        } cleanup{this};

        QVERIFY(m_session.write_config({{"max_concurrent_downloads", 2}}));
        QString error;
        QVERIFY2(m_session.start_xvfb(&error), qPrintable(error));
        QVERIFY2(startSessionBus(&error), qPrintable(error));

        // The launcher starts the accessibility bus and announces it on the session bus; the
        // registry is started on that bus when the first client asks for it.
        m_atSpiLauncher.setProgram(m_busLauncher);
        m_atSpiLauncher.setArguments({"--launch-immediately", "--a11y=1"});
        m_atSpiLauncher.setProcessEnvironment(environment());
        m_atSpiLauncher.setStandardInputFile(QProcess::nullDevice());
        m_atSpiLauncher.setStandardOutputFile(m_session.home() + "/at-spi.log");
        m_atSpiLauncher.setStandardErrorFile(m_session.home() + "/at-spi.log", QIODevice::Append);
        m_atSpiLauncher.start();
        QVERIFY2(m_atSpiLauncher.waitForStarted(30000), qPrintable(m_atSpiLauncher.errorString()));
        QProcess ready;
        ready.setProcessEnvironment(environment());
        ready.setProcessChannelMode(QProcess::MergedChannels);
        QByteArray readyOutput;
        const bool registryReady = QTest::qWaitFor(
                [&] {
                    if (m_atSpiLauncher.state() == QProcess::NotRunning)
                        return false;
                    ready.start(m_python, {driverScript(), "--ready"});
                    if (!ready.waitForFinished(120000))
                        end_process(ready, 5000);
                    readyOutput = ready.readAll();
                    return ready.exitStatus() == QProcess::NormalExit && ready.exitCode() == 0;
                },
                240000);
        QVERIFY2(registryReady, qPrintable("the AT-SPI registry did not answer: " +
                                           QString::fromUtf8(readyOutput) + "\n" +
                                           read_text(m_session.home() + "/at-spi.log")));

        QProcessEnvironment env = environment();
        env.insert("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
        env.insert("QT_ACCESSIBILITY", "1");
        QVERIFY2(m_session.start_program(env, &error), qPrintable(error));

        // Type the URL, validate, see the title, add to the queue.
        const QString url = m_media.url_for("/hls/" + kTitle + ".m3u8");
        drive({"add", url, kTitle});
        if (QTest::currentTestFailed())
            return;

        QVERIFY2(QTest::qWaitFor([&] { return m_session.history_complete({kTitle}); }, 300000),
                 qPrintable("history:\n" + read_text(m_session.history_file()) +
                            "\nprogram log:\n" + read_text(m_session.program_log())));
        const QJsonObject entry = m_session.history_by_title().value(kTitle);
        const QString path = entry.value("path").toString();
        const QFileInfo file(path);
        QVERIFY2(file.isFile() && file.size() > 0, qPrintable(path));
        QCOMPARE(file.canonicalPath(), QFileInfo(m_session.output_dir()).canonicalFilePath());
        QCOMPARE(file.completeBaseName(), kTitle);
        QCOMPARE(QDir(m_session.output_dir()).entryList(QDir::Files), QStringList{file.fileName()});
        const QString log = read_text(m_session.program_log());
        QVERIFY2(log.contains("Using engine file: " + QDir(build_dir()).filePath("bin/yt-dlp")),
                 qPrintable(log));

        // The history page's table, as the driver read it through the Table interface.
        const QByteArray listed = drive({"history", kTitle});
        if (QTest::currentTestFailed())
            return;
        const QJsonObject table = QJsonDocument::fromJson(listed).object();
        QStringList header;
        for (const QJsonValue &value : table.value("header").toArray())
            header << value.toString();
        QVERIFY2(header.contains("Title") && header.contains("Status") && header.contains("Path"),
                 listed.constData());
        QJsonArray row;
        for (const QJsonValue &value : table.value("rows").toArray()) {
            if (value.toArray().at(header.indexOf("Title")).toString() == kTitle)
                row = value.toArray();
        }
        QVERIFY2(!row.isEmpty(), listed.constData());
        qInfo("history table: %s", listed.trimmed().constData());
        QVERIFY2(row.at(header.indexOf("Status")).toString().contains("Completed"),
                 listed.constData());
        QCOMPARE(row.at(header.indexOf("Path")).toString(), path);

        // Export through the save dialog, into a folder of the test.
        const QString csv = m_session.home() + "/exported/history.csv";
        QVERIFY(QDir().mkpath(QFileInfo(csv).path()));
        drive({"export", csv});
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(QTest::qWaitFor([&] { return !read_text(csv).isEmpty(); }, 60000),
                 qPrintable(read_text(m_session.program_log())));
        const QStringList lines = read_text(csv).split('\n', Qt::SkipEmptyParts);
        QVERIFY2(lines.size() == 2, qPrintable(read_text(csv)));
        const QStringList csvHeader = csvFields(lines[0].trimmed());
        const QStringList csvRow = csvFields(lines[1].trimmed());
        qInfo("exported CSV row: %s", qPrintable(lines[1].trimmed()));
        QVERIFY2(csvHeader.contains("Title") && csvHeader.contains("Status") &&
                         csvHeader.contains("Path") && csvRow.size() == csvHeader.size(),
                 qPrintable(read_text(csv)));
        QCOMPARE(csvRow.at(csvHeader.indexOf("Title")), kTitle);
        QCOMPARE(csvRow.at(csvHeader.indexOf("Status")), QStringLiteral("Completed"));
        QCOMPARE(csvRow.at(csvHeader.indexOf("Path")), path);
        QVERIFY2(read_text(m_session.program_log()).contains("History exported to " + csv),
                 qPrintable(read_text(m_session.program_log())));

        // A termination signal ends the program by itself.
        QProcess &program = m_session.program();
        program.terminate();
        QVERIFY2(program.waitForFinished(120000), "the program did not end after SIGTERM");
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);

        // The launcher takes the accessibility bus down with it; the registry leaves when the
        // session bus goes. Nothing the test started may stay.
        stopEverything();
        QVERIFY2(QTest::qWaitFor([] { return leftover_processes().isEmpty(); }, 60000),
                 qPrintable(QStringLiteral("processes left: %1").arg(leftover_processes().size())));
    }
};

TOLBRIN_TEST_MAIN(TestEndToEndAddUrl)
#include "tst_end_to_end_add_url.moc"
