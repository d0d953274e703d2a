/*
 * Runs child processes in two ways: run_process() waits for the end and returns the collected
 * outcome, while StreamingProcess hands out lines as they arrive. Both put the child in a process
 * group of its own before it starts, and the kill helpers depend on that to reach its descendants
 * too. A StreamingProcess is configured first, then started, then read until Finished; its
 * destructor ends a child that still runs.
 */
#include "core/process_runner.h"

#include "core/platform.h"

#include <QElapsedTimer>
#include <QProcess>

#include <csignal>
#include <sys/types.h>
#include <unistd.h>

QString decode_process_output(const QByteArray &bytes)
{
    return QString::fromUtf8(bytes);
}

void start_in_own_process_group(QProcess &process, bool background)
{
#if defined(Q_OS_UNIX)
    // The modifier runs in the child between fork and exec, where only async-signal-safe calls are
    // allowed. setpgid(0, 0) makes the child's pid its group id as well, so a signal to the
    // negated pid reaches the whole group.
    process.setChildProcessModifier([background] {
        ::setpgid(0, 0);
        // A tenth of the share of a normal process on a busy CPU: it still moves on. (The idle
        // scheduling class starved such children for minutes while builds or downloads ran.)
        // Nothing to do when it fails: the child runs at the normal priority.
        if (background && ::nice(10) == -1) {
        }
    });
#else
    Q_UNUSED(process);
    Q_UNUSED(background);
#endif
}

namespace {

void killTree(QProcess &process)
{
#if defined(Q_OS_UNIX)
    const qint64 pid = process.processId();
    // processId() is 0 when nothing runs, and kill() with 0 would signal this program's own group.
    if (pid > 0)
        ::kill(-pid_t(pid), SIGKILL);
#endif
    process.kill();
}

void terminateTree(QProcess &process)
{
#if defined(Q_OS_UNIX)
    const qint64 pid = process.processId();
    if (pid > 0) {
        ::kill(-pid_t(pid), SIGCONT); // a stopped member would not act on SIGTERM
        ::kill(-pid_t(pid), SIGTERM);
    }
#endif
    // Does the work where there are no process groups; on Unix the child has already had the
    // signal through its group.
    process.terminate();
}

} // namespace

ProcessResult run_process(const QString &program, const QStringList &arguments,
                          const ProcessRunOptions &options)
{
    ProcessResult result;
    QProcess process;
    apply_hidden_process_options(process, options.low_priority || options.background);
    start_in_own_process_group(process, options.background);
    process.setProcessChannelMode(options.merge_channels ? QProcess::MergedChannels
                                                         : QProcess::SeparateChannels);
    if (!options.working_directory.isEmpty())
        process.setWorkingDirectory(options.working_directory);
    if (options.environment)
        process.setProcessEnvironment(*options.environment);

    process.start(program, arguments);
    // Waits without a limit, as timeout_ms counts only from the moment the child runs. On failure
    // the result keeps started false and exit_code -1.
    if (!process.waitForStarted(-1)) {
        result.error_string = process.errorString();
        return result;
    }
    result.started = true;
    if (options.on_started)
        options.on_started(process.processId());
    if (!options.stdin_data.isEmpty())
        process.write(options.stdin_data);
    // Done even without input, so a child that reads its input sees the end of it instead of
    // waiting forever.
    process.closeWriteChannel();

    // Short waits so a cancel flag is seen; waitForFinished keeps reading both pipes meanwhile.
    QElapsedTimer clock;
    clock.start();
    constexpr int kSliceMs = 100;
    while (!process.waitForFinished(kSliceMs)) {
        // waitForFinished() also returns false for a process that has already ended, which must
        // not be taken for an expired slice.
        if (process.state() == QProcess::NotRunning)
            break;
        // Checked before the time limit, so a run that meets both conditions is reported as
        // cancelled only.
        if (options.cancel && options.cancel->load()) {
            result.cancelled = true;
            break;
        }
        // Looked at once per slice, so a limit of 250 ms is acted on at about 300 ms.
        if (options.timeout_ms >= 0 && clock.elapsed() >= options.timeout_ms) {
            result.timed_out = true;
            break;
        }
    }
    if (result.cancelled || result.timed_out) {
        if (options.terminate_grace_ms > 0) {
            terminateTree(process);
            if (!process.waitForFinished(options.terminate_grace_ms)) {
                killTree(process);
                // Waits again after the kill so that the child is reaped and its last output can
                // be read below.
                process.waitForFinished(options.terminate_grace_ms);
            }
        } else {
            killTree(process);
            process.waitForFinished(5000);
        }
        result.error_string =
                result.timed_out ? QStringLiteral("timed out") : QStringLiteral("cancelled");
    }
    // Output collected before a time-out or cancel is still returned.
    result.std_out = decode_process_output(process.readAllStandardOutput());
    result.std_err = decode_process_output(process.readAllStandardError());
    // A child killed by a signal reports CrashExit, so one that was ended here on purpose is
    // excluded.
    result.crashed =
            process.exitStatus() == QProcess::CrashExit && !result.timed_out && !result.cancelled;
    result.exit_code = process.exitCode();
    if (result.crashed)
        result.error_string = process.errorString();
    return result;
}

StreamingProcess::StreamingProcess()
    : m_process(std::make_unique<QProcess>())
{
}

StreamingProcess::~StreamingProcess()
{
    if (m_process->state() != QProcess::NotRunning) {
        // Takes down the group first; QProcess's own destructor would kill only the direct child.
        killTree(*m_process);
        m_process->waitForFinished(5000);
    }
}

bool StreamingProcess::start(const QString &program, const QStringList &arguments,
                             bool merge_channels, QString *error)
{
    apply_hidden_process_options(*m_process, m_lowPriority || m_background);
    start_in_own_process_group(*m_process, m_background);
    // Engines get no input: one that reads it sees its end at once instead of waiting on a pipe
    // nobody writes to.
    m_process->setStandardInputFile(QProcess::nullDevice());
    m_process->setProcessChannelMode(merge_channels ? QProcess::MergedChannels
                                                    : QProcess::SeparateChannels);
    // With separate channels and nothing to keep, stderr goes straight to the null device and
    // needs no draining.
    if (!merge_channels && m_stdErrLimit <= 0)
        m_process->setStandardErrorFile(QProcess::nullDevice());
    m_process->start(program, arguments, QIODevice::ReadOnly);
    if (!m_process->waitForStarted(-1)) {
        if (error)
            *error = m_process->errorString();
        return false;
    }
    // Stored because QProcess reports 0 once the child has ended.
    m_pid = m_process->processId();
    return true;
}

void StreamingProcess::drainStdErr()
{
    if (m_stdErrLimit <= 0)
        return;
    // QProcess reads stderr into its own buffer while it waits for stdout; taking it here keeps
    // that buffer from growing for as long as the child writes.
    m_stdErr += m_process->readAllStandardError();
    // Drops the oldest bytes: with a limit of 1000 and 1300 held, the first 300 go.
    if (m_stdErr.size() > m_stdErrLimit)
        m_stdErr.remove(0, m_stdErr.size() - m_stdErrLimit);
}

QByteArray StreamingProcess::std_err()
{
    drainStdErr();
    return m_stdErr;
}

StreamingProcess::ReadResult StreamingProcess::read_line(QString *line, int timeout_ms)
{
    // Each pass tries the cheapest source first: a line already buffered, then bytes QProcess
    // holds, then the end of the output, and only then a wait. Lines beyond the first stay in
    // m_buffer for the next call.
    for (;;) {
        drainStdErr();
        const qsizetype newline = m_buffer.indexOf('\n');
        if (newline >= 0) {
            qsizetype end = newline;
            if (end > 0 && m_buffer.at(end - 1) == '\r')
                --end;
            *line = decode_process_output(m_buffer.left(end));
            m_buffer.remove(0, newline + 1);
            return ReadResult::Line;
        }
        if (m_process->bytesAvailable() > 0) {
            m_buffer += m_process->readAll();
            continue;
        }
        if (m_eof || m_process->state() == QProcess::NotRunning) {
            // An ended child can leave unread output behind. It is taken in and split into lines
            // before the end is declared.
            m_buffer += m_process->readAll();
            if (m_buffer.contains('\n'))
                continue;
            m_eof = true;
            // A last line without a newline is returned once; the buffer is then empty, so the
            // next call gives Finished.
            if (!m_buffer.isEmpty()) {
                *line = decode_process_output(m_buffer);
                m_buffer.clear();
                return ReadResult::Line;
            }
            return ReadResult::Finished;
        }
        if (!m_process->waitForReadyRead(timeout_ms)) {
            // The wait also fails when the child ends, so another pass collects what is left
            // instead of reporting a time-out.
            if (m_process->state() == QProcess::NotRunning || m_process->bytesAvailable() > 0)
                continue;
            return ReadResult::Timeout;
        }
    }
}

bool StreamingProcess::wait_for_finished(int timeout_ms)
{
    // The state is tested first because waitForFinished() returns false for a child that has
    // already ended.
    const bool finished =
            m_process->state() == QProcess::NotRunning || m_process->waitForFinished(timeout_ms);
    drainStdErr();
    return finished;
}

bool StreamingProcess::running() const
{
    return m_process->state() != QProcess::NotRunning;
}

int StreamingProcess::exit_code() const
{
    return m_process->exitCode();
}

bool StreamingProcess::crashed() const
{
    return m_process->exitStatus() == QProcess::CrashExit;
}
