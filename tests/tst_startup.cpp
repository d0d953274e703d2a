// Starts the real tolbrin executable offscreen with a temporary HOME.
#include "support/test_env.h"
#include "support/test_main.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTest>

#include <csignal>

namespace {

const QString kStarted = QStringLiteral("Application started successfully");

class Tolbrin
{
public:
    explicit Tolbrin(const QString &home, const QProcessEnvironment &extra = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(extra);
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        m_process.setProcessEnvironment(env);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(build_dir() + QStringLiteral("/tolbrin"), {});
    }
    ~Tolbrin()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }

    bool waitFor(const QString &text, int timeoutMs = 20000)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < timeoutMs) {
            m_output += QString::fromUtf8(m_process.readAll());
            if (m_output.contains(text))
                return true;
            if (m_process.state() == QProcess::NotRunning)
                return false;
            m_process.waitForReadyRead(100);
        }
        return false;
    }

    // The exit code; -1 when it did not end in time (a minute: a sanitizer build on a busy
    // machine saves slowly), -2 when it crashed.
    int stop(int signal)
    {
        ::kill(pid_t(m_process.processId()), signal);
        if (!m_process.waitForFinished(60000)) {
            m_output += QString::fromUtf8(m_process.readAll());
            return -1;
        }
        m_output += QString::fromUtf8(m_process.readAll());
        return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -2;
    }

    QString output() const { return m_output; }

private:
    QProcess m_process;
    QString m_output;
};

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT

    TestHome m_home;

private slots:
    void first_start_and_sigterm()
    {
        QTemporaryDir home;
        Tolbrin app(home.path());
        QVERIFY2(app.waitFor(kStarted), qPrintable(app.output()));
        const QString data =
                home.path() +
                QStringLiteral("/.local/share/Tolbrin/Tolbrin Media Downloader & Converter");
        const QJsonObject config =
                QJsonDocument::fromJson(readAll(data + QStringLiteral("/config/config.json")))
                        .object();
        QCOMPARE(config.size(), 56);
        QCOMPARE(config.value(QStringLiteral("first_run")), QJsonValue(false));
        QVERIFY(QFile::exists(data + QStringLiteral("/logs/tolbrin.log")));
        QVERIFY(app.output().contains(QStringLiteral("📝 Log file: ") + data +
                                      QStringLiteral("/logs/tolbrin.log")));

        // A temporary file older than an hour goes with the clean-up the signal runs.
        QVERIFY(QDir().mkpath(data + QStringLiteral("/cache/temp")));
        const QString stale = data + QStringLiteral("/cache/temp/stale.part");
        QFile file(stale);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        set_file_age(stale, 2 * 3600);

        QCOMPARE(app.stop(SIGTERM), 0);
        QVERIFY2(app.output().contains(QStringLiteral("Received signal 15")),
                 qPrintable(app.output()));
        // Once: the signal's clean-up and the one at exit are the same.
        QCOMPARE(app.output().count(QStringLiteral("Application clean-up finished")), 1);
        QVERIFY(!QFile::exists(stale));
        // The file log carries the long layout, with the channel.
        QVERIFY(readAll(data + QStringLiteral("/logs/tolbrin.log"))
                        .contains(" | TolbrinMain | WARNING | "));

        // A second start keeps first_run false and ends on SIGINT as well.
        Tolbrin again(home.path());
        QVERIFY(again.waitFor(kStarted));
        QCOMPARE(again.stop(SIGINT), 0);
    }

    // The language a start installs: the configuration's, or with "system" the first of the
    // system's languages that Tolbrin speaks.
    void the_language_of_the_configuration_or_the_system_data()
    {
        QTest::addColumn<QString>("configured");
        QTest::addColumn<QString>("system");
        QTest::addColumn<QString>("installed");
        QTest::newRow("German configured") << "de"
                                           << "C"
                                           << "de";
        QTest::newRow("system Spanish") << "system"
                                        << "es_ES.UTF-8"
                                        << "es";
        QTest::newRow("English over a German system") << "en"
                                                      << "de_DE.UTF-8"
                                                      << "en";
    }
    void the_language_of_the_configuration_or_the_system()
    {
        QFETCH(QString, configured);
        QFETCH(QString, system);
        QFETCH(QString, installed);
        QTemporaryDir home;
        const QString config =
                home.path() + QStringLiteral("/.local/share/Tolbrin/Tolbrin Media Downloader & "
                                             "Converter/config/config.json");
        QVERIFY(QDir().mkpath(QFileInfo(config).path()));
        QFile file(config);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(QJsonObject{{QStringLiteral("language"), configured},
                                             {QStringLiteral("first_run"), false}})
                           .toJson());
        file.close();
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("LANG"), system);
        environment.insert(QStringLiteral("LANGUAGE"), system.section(u'.', 0, 0));
        environment.insert(QStringLiteral("LC_ALL"), QString());
        Tolbrin app(home.path(), environment);
        QVERIFY2(app.waitFor(kStarted), qPrintable(app.output()));
        QVERIFY2(app.output().contains(QStringLiteral("Language: ") + installed + u'\n'),
                 qPrintable(app.output()));
        QCOMPARE(app.stop(SIGTERM), 0);
    }

    void bad_configuration_files_still_start_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("unparsable") << QByteArray("{");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("binary") << QByteArray("\x89PNG\r\n\x1a\n\x00\x00", 10);
        QTest::newRow("not an object") << QByteArray("[\"a\"]");
        QTest::newRow("wrong kinds and ranges")
                << QByteArray("{\"font_size\": 300, \"theme\": 5, \"save_logs\": \"no\", "
                              "\"my_key\": {\"x\": 1}}");
    }

    void bad_configuration_files_still_start()
    {
        QFETCH(QByteArray, content);
        QTemporaryDir home;
        const QString configDir =
                home.path() +
                QStringLiteral("/.local/share/Tolbrin/Tolbrin Media Downloader & Converter/config");
        QVERIFY(QDir().mkpath(configDir));
        QFile file(configDir + QStringLiteral("/config.json"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();

        Tolbrin app(home.path());
        QVERIFY2(app.waitFor(kStarted), qPrintable(app.output()));
        // With defaults there is no output folder: the window sets one a moment later and saves
        // again. Waited for, so that the files below are the same on a fast or a slow machine.
        QVERIFY2(app.waitFor(QStringLiteral("Default output folder set to")),
                 qPrintable(app.output()));
        {
            // The program's output says why when it does not end cleanly (a sanitizer's report).
            const int code = app.stop(SIGTERM);
            QVERIFY2(code == 0,
                     qPrintable(QStringLiteral("exit code %1; the output's end: ").arg(code) +
                                app.output().right(3000)));
        }
        // A file that could not be read as JSON is not lost: it was copied aside at the load.
        if (QJsonDocument::fromJson(content).isNull()) {
            const QStringList copies = QDir(configDir).entryList(
                    {QStringLiteral("config.json.corrupted_*")}, QDir::Files);
            QVERIFY2(!copies.isEmpty(), qPrintable(QDir(configDir).entryList().join(u' ')));
            QCOMPARE(readAll(configDir + u'/' + copies.first()), content);
        }
        // The backup is the file as it was before the last save: a whole, valid configuration.
        QVERIFY(QJsonDocument::fromJson(readAll(configDir + QStringLiteral("/config.json.backup")))
                        .isObject());
        const QJsonObject config =
                QJsonDocument::fromJson(readAll(configDir + QStringLiteral("/config.json")))
                        .object();
        QCOMPARE(config.value(QStringLiteral("first_run")), QJsonValue(false));
        QVERIFY(!QFile::exists(configDir + QStringLiteral("/config.json.tmp")));
    }

    void unwritable_log_file_falls_back_to_the_console()
    {
        QTemporaryDir home;
        const QString logs =
                home.path() +
                QStringLiteral("/.local/share/Tolbrin/Tolbrin Media Downloader & Converter/logs");
        QVERIFY(QDir().mkpath(logs + QStringLiteral("/tolbrin.log"))); // a folder in the way
        Tolbrin app(home.path());
        QVERIFY2(app.waitFor(kStarted), qPrintable(app.output()));
        QVERIFY(app.output().contains(
                QStringLiteral("⚠️  Warning: Could not setup file logging: ")));
        QCOMPARE(app.stop(SIGTERM), 0);
    }

    void unusable_data_folder_still_starts()
    {
        // HOME is a plain file: no data folder, no ~/.tolbrin; the temporary folder takes over.
        QTemporaryDir dir;
        QFile home(dir.filePath(QStringLiteral("home")));
        QVERIFY(home.open(QIODevice::WriteOnly));
        home.close();
        Tolbrin app(dir.filePath(QStringLiteral("home")));
        QVERIFY2(app.waitFor(kStarted), qPrintable(app.output()));
        QCOMPARE(app.stop(SIGTERM), 0);
    }
};

TOLBRIN_TEST_MAIN(TestStartup)
#include "tst_startup.moc"
