#pragma once

#include <QHash>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// The built program run as a user runs it: its window on an X server of the test's own (Xvfb),
// a temporary HOME with its config.json, an output folder of its own, and the real engines
// beside the program (build/bin). Ends what it started, whichever check fails.

// The built program.
QString program_path();
// A text file's content (UTF-8), or empty when it cannot be read.
QString read_text(const QString &path);
// Ends a process the test started, politely first (SIGTERM); waits until it is gone.
void end_process(QProcess &process, int grace_ms);

class EndToEndSession final
{
public:
    EndToEndSession();
    ~EndToEndSession();
    EndToEndSession(const EndToEndSession &) = delete;
    EndToEndSession &operator=(const EndToEndSession &) = delete;

    bool valid() const { return m_home.isValid() && m_out.isValid(); }
    QString home() const { return m_home.path(); }
    QString output_dir() const { return m_out.path(); }
    QString data_dir() const;
    QString history_file() const;
    QString program_log() const { return home() + QStringLiteral("/program.log"); }
    QString display() const { return m_display; }

    // Starts Xvfb on a free display; false (and error) when it did not come up.
    bool start_xvfb(QString *error);
    // Writes config.json: first run done, no update checks, downloads into output_dir(), and
    // the given settings on top.
    bool write_config(const QJsonObject &settings);
    // The environment of the program and its helpers: this HOME and its XDG folders, this
    // display, the xcb platform.
    QProcessEnvironment environment() const;
    // Starts the program with env (stdout and stderr go to program_log()).
    bool start_program(const QProcessEnvironment &env, QString *error);
    QProcess &program() { return m_program; }

    // The history entries per title, as the program wrote them.
    QHash<QString, QJsonObject> history_by_title() const;
    // Each title has a history entry with the status "Completed".
    bool history_complete(const QStringList &titles) const;

    // Ends the program (it has a minute to clean up after SIGTERM).
    void stop_program();
    // Ends the X server; call after every client of it has ended.
    void stop_xvfb();

private:
    QTemporaryDir m_home;
    QTemporaryDir m_out;
    QString m_display;
    QProcess m_xvfb;
    QProcess m_program;
};
