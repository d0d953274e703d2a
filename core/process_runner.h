#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <atomic>
#include <optional>

// One run of a child process to its end: the single way engines are run when the caller only
// needs the outcome. Arguments travel as a list, never through a shell; both pipes are drained
// while the child runs; output is UTF-8 with undecodable bytes replaced.
struct ProcessRunOptions
{
    int timeout_ms{-1};         // kill the child (and its process group) on expiry; -1: no limit
    bool merge_channels{false}; // stderr into stdout
    bool low_priority{false};   // hidden start with lower priority (Windows)
    QString working_directory;
    std::optional<QProcessEnvironment> environment;
    QByteArray stdin_data;
    const std::atomic_bool *cancel{nullptr}; // polled; a set flag kills the child
};

struct ProcessResult
{
    bool started{false};
    bool timed_out{false};
    bool cancelled{false};
    bool crashed{false};
    int exit_code{-1};
    QString std_out;
    QString std_err;
    QString error_string; // why it did not start, or how it ended abnormally

    bool ok() const { return started && !timed_out && !cancelled && !crashed && exit_code == 0; }
};

ProcessResult run_process(const QString &program, const QStringList &arguments,
                          const ProcessRunOptions &options = {});

// UTF-8 with every undecodable byte replaced by U+FFFD.
QString decode_process_output(const QByteArray &bytes);

class QProcess;
// Puts the child in a process group of its own, so that one signal reaches its whole tree.
void start_in_own_process_group(QProcess &process);
