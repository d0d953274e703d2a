#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

// One run of a child process to its end: the single way engines are run when the caller only
// needs the outcome. Arguments travel as a list, never through a shell; both pipes are drained
// while the child runs; output is UTF-8 with undecodable bytes replaced.
struct ProcessRunOptions
{
    int timeout_ms{-1};         // kill the child (and its process group) on expiry; -1: no limit
    bool merge_channels{false}; // stderr into stdout
    bool low_priority{false};   // hidden start with lower priority (Windows)
    bool background{false};     // a small CPU share, on every platform (see below)
    QString working_directory;
    std::optional<QProcessEnvironment> environment;
    QByteArray stdin_data;
    const std::atomic_bool *cancel{nullptr}; // polled; a set flag kills the child
    // On time-out or cancel: SIGTERM to the child's group first, SIGKILL after this many ms if
    // it has not ended (0: SIGKILL at once).
    int terminate_grace_ms{0};
    // Called on the running thread once the child runs, with its pid (its process group id).
    std::function<void(qint64 pid)> on_started;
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
// background: the child runs at nice 10, yielding most of a busy CPU to normal processes (work
// nobody waits for).
void start_in_own_process_group(QProcess &process, bool background = false);

// A child whose output is read line by line as it arrives (an engine download, an ffmpeg
// conversion). Started hidden, in a process group of its own, arguments as a list, with the null
// device as its input. Lines are split on "\n" (a trailing "\r" is dropped); an unfinished last
// line is returned when the output ends. Belongs to the thread that made it; other threads act on
// the child by its pid.
class StreamingProcess final
{
public:
    StreamingProcess();
    // Kills the child's group if it still runs and reaps it.
    ~StreamingProcess();
    StreamingProcess(const StreamingProcess &) = delete;
    StreamingProcess &operator=(const StreamingProcess &) = delete;

    // Before start(), with separate channels: stderr is drained beside stdout and its last
    // max_bytes kept for std_err() instead of being discarded.
    void keep_std_err(qsizetype max_bytes) { m_stdErrLimit = max_bytes; }
    // Before start(): a lower priority where hidden children have one (Windows), for long
    // encodes that should not slow the desktop down.
    void set_low_priority(bool low) { m_lowPriority = low; }
    // Before start(): the child runs at nice 10 (see start_in_own_process_group()).
    void set_background(bool background) { m_background = background; }

    // merge_channels: stderr into stdout; otherwise stderr is read and discarded, or kept as
    // keep_std_err() asked.
    bool start(const QString &program, const QStringList &arguments, bool merge_channels = true,
               QString *error = nullptr);
    qint64 pid() const { return m_pid; }

    enum class ReadResult { Line, Timeout, Finished };
    // A whole line when one is there or arrives within timeout_ms; Finished once the output
    // ended and every line was returned.
    ReadResult read_line(QString *line, int timeout_ms);
    bool wait_for_finished(int timeout_ms);
    bool running() const;
    int exit_code() const;
    bool crashed() const;
    // The kept tail of stderr (see keep_std_err()); complete once wait_for_finished() was true.
    QByteArray std_err();

private:
    void drainStdErr();

    std::unique_ptr<QProcess> m_process;
    QByteArray m_buffer;
    QByteArray m_stdErr;
    qsizetype m_stdErrLimit{0};
    qint64 m_pid{0};
    bool m_eof{false};
    bool m_lowPriority{false};
    bool m_background{false};
};
