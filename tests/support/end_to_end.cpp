/*
 * Runs the built program on a private X server with a temporary home, and reads back the history
 * it writes. start_xvfb() has to come before environment(), which copies the display name it
 * found, and that environment is then handed to start_program(). write_config() belongs before the
 * program's start, so that the settings are there to be read. The paths used here hang off home(),
 * and environment() points the program at the same folders. On destruction the program is ended
 * before the X server it draws on, and only then do the temporary folders go.
 */
#include "support/end_to_end.h"

#include "support/test_env.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

QString program_path()
{
    return QDir(build_dir()).filePath(QStringLiteral("tolbrin"));
}

// An empty file and an unreadable one give the same empty text, so a caller cannot tell them
// apart.
QString read_text(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

void end_process(QProcess &process, int grace_ms)
{
    // A process that never started or has already ended needs nothing, so an explicit stop may be
    // followed by the destructor's.
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(grace_ms)) {
        // Still running after grace_ms: it is killed, with up to ten more seconds for the exit to
        // be noticed.
        process.kill();
        process.waitForFinished(10000);
    }
}

EndToEndSession::EndToEndSession()
    : m_home(QDir::tempPath() + QStringLiteral("/tolbrin-e2e-home-XXXXXX"))
    , m_out(QDir::tempPath() + QStringLiteral("/tolbrin-e2e-out-XXXXXX"))
{
    const QString runtime = home() + QStringLiteral("/runtime");
    QDir().mkpath(runtime);
    // The XDG rules want the runtime folder open to its owner alone (mode 0700), which mkpath()
    // does not ensure.
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

EndToEndSession::~EndToEndSession()
{
    stop_program();
    stop_xvfb();
}

QString EndToEndSession::data_dir() const
{
    // This must stay below the XDG_DATA_HOME set in environment(); otherwise config.json would be
    // written, and the history looked for, where the program does not look.
    return home() + QStringLiteral("/.local/share/Tolbrin/Tolbrin Media Downloader & Converter");
}

QString EndToEndSession::history_file() const
{
    return data_dir() + QStringLiteral("/config/download_history.json");
}

bool EndToEndSession::start_xvfb(QString *error)
{
    // -displayfd 1: the server picks a free display and writes its number to our pipe.
    const QString log = home() + QStringLiteral("/xvfb.log");
    m_xvfb.setProgram(QStringLiteral("Xvfb"));
    m_xvfb.setArguments({QStringLiteral("-displayfd"), QStringLiteral("1"),
                         QStringLiteral("-screen"), QStringLiteral("0"),
                         QStringLiteral("1920x1080x24"), QStringLiteral("-nolisten"),
                         QStringLiteral("tcp")});
    m_xvfb.setStandardInputFile(QProcess::nullDevice());
    // Error output goes to a file, which leaves the pipe to the display number and gives the
    // failure message below its text.
    m_xvfb.setStandardErrorFile(log);
    m_xvfb.start();
    if (!m_xvfb.waitForStarted(30000)) {
        *error = m_xvfb.errorString();
        return false;
    }
    QByteArray number;
    const bool ready = QTest::qWaitFor(
            [&] {
                // The number may arrive in pieces, "9" and then "9\n", so it is collected until
                // the newline; stopping earlier could name display :9 instead of :99. A server
                // that exits ends the wait at once.
                number += m_xvfb.readAllStandardOutput();
                return number.contains('\n') || m_xvfb.state() == QProcess::NotRunning;
            },
            60000);
    // The wait also succeeds when the server has exited, so the newline is tested again.
    if (!ready || !number.contains('\n')) {
        *error = QStringLiteral("Xvfb did not start: ") + read_text(log);
        return false;
    }
    m_display = QStringLiteral(":") + QString::fromLatin1(number.trimmed());
    return true;
}

bool EndToEndSession::write_config(const QJsonObject &settings)
{
    QDir().mkpath(data_dir() + QStringLiteral("/config"));
    QJsonObject config{
            {QStringLiteral("first_run"), false},
            {QStringLiteral("default_output_dir"), output_dir()},
            {QStringLiteral("check_for_updates"), false},
            {QStringLiteral("auto_update_engines"), false},
    };
    // insert() replaces a key that is already there, so the caller's settings win over the
    // defaults above.
    for (auto it = settings.begin(); it != settings.end(); ++it)
        config.insert(it.key(), it.value());
    QFile file(data_dir() + QStringLiteral("/config/config.json"));
    return file.open(QIODevice::WriteOnly) && file.write(QJsonDocument(config).toJson()) > 0;
}

QProcessEnvironment EndToEndSession::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("HOME"), home());
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home() + QStringLiteral("/.config"));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home() + QStringLiteral("/.local/share"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), home() + QStringLiteral("/.cache"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), home() + QStringLiteral("/runtime"));
    env.insert(QStringLiteral("DISPLAY"), m_display);
    // The test itself may run offscreen; the program shows its window on our X server.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // What ties the process to the developer's own desktop is taken out: its Wayland display, the
    // X authority file, which belongs to another display, and its session manager.
    env.remove(QStringLiteral("WAYLAND_DISPLAY"));
    env.remove(QStringLiteral("XAUTHORITY"));
    env.remove(QStringLiteral("SESSION_MANAGER"));
    return env;
}

bool EndToEndSession::start_program(const QProcessEnvironment &env, QString *error)
{
    m_program.setProgram(program_path());
    m_program.setProcessEnvironment(env);
    m_program.setWorkingDirectory(home());
    m_program.setStandardInputFile(QProcess::nullDevice());
    // Both streams share one file, so each is opened for appending; truncating would let them
    // overwrite each other and would lose the output of an earlier start.
    m_program.setStandardOutputFile(program_log(), QIODevice::Append);
    m_program.setStandardErrorFile(program_log(), QIODevice::Append);
    m_program.start();
    if (!m_program.waitForStarted(30000)) {
        *error = m_program.errorString();
        return false;
    }
    return true;
}

QHash<QString, QJsonObject> EndToEndSession::history_by_title() const
{
    // Of several entries with one title, the last in the file is kept. A missing file or invalid
    // JSON gives an empty hash, so this can be called before the program has written anything.
    QHash<QString, QJsonObject> entries;
    const QJsonArray list = QJsonDocument::fromJson(read_text(history_file()).toUtf8()).array();
    for (const QJsonValue &value : list)
        entries.insert(value.toObject().value(QStringLiteral("title")).toString(),
                       value.toObject());
    return entries;
}

bool EndToEndSession::history_complete(const QStringList &titles) const
{
    const QHash<QString, QJsonObject> entries = history_by_title();
    for (const QString &title : titles) {
        // A title without an entry yields an empty object, whose status is empty, and so counts as
        // not complete. An empty list of titles gives true.
        if (entries.value(title).value(QStringLiteral("status")).toString() !=
            QStringLiteral("Completed"))
            return false;
    }
    return true;
}

void EndToEndSession::stop_program()
{
    end_process(m_program, 60000);
}

void EndToEndSession::stop_xvfb()
{
    end_process(m_xvfb, 10000);
}
