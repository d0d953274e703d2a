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

void start_in_own_process_group(QProcess &process)
{
#if defined(Q_OS_UNIX)
    process.setChildProcessModifier([] { ::setpgid(0, 0); });
#else
    Q_UNUSED(process);
#endif
}

namespace {

void killTree(QProcess &process)
{
#if defined(Q_OS_UNIX)
    const qint64 pid = process.processId();
    if (pid > 0)
        ::kill(-pid_t(pid), SIGKILL);
#endif
    process.kill();
}

} // namespace

ProcessResult run_process(const QString &program, const QStringList &arguments,
                          const ProcessRunOptions &options)
{
    ProcessResult result;
    QProcess process;
    apply_hidden_process_options(process, options.low_priority);
    start_in_own_process_group(process);
    process.setProcessChannelMode(options.merge_channels ? QProcess::MergedChannels
                                                         : QProcess::SeparateChannels);
    if (!options.working_directory.isEmpty())
        process.setWorkingDirectory(options.working_directory);
    if (options.environment)
        process.setProcessEnvironment(*options.environment);

    process.start(program, arguments);
    if (!process.waitForStarted(-1)) {
        result.error_string = process.errorString();
        return result;
    }
    result.started = true;
    if (!options.stdin_data.isEmpty())
        process.write(options.stdin_data);
    process.closeWriteChannel();

    // Short waits so a cancel flag is seen; waitForFinished keeps reading both pipes meanwhile.
    QElapsedTimer clock;
    clock.start();
    constexpr int kSliceMs = 100;
    while (!process.waitForFinished(kSliceMs)) {
        if (process.state() == QProcess::NotRunning)
            break;
        if (options.cancel && options.cancel->load()) {
            result.cancelled = true;
            break;
        }
        if (options.timeout_ms >= 0 && clock.elapsed() >= options.timeout_ms) {
            result.timed_out = true;
            break;
        }
    }
    if (result.cancelled || result.timed_out) {
        killTree(process);
        process.waitForFinished(5000);
        result.error_string =
                result.timed_out ? QStringLiteral("timed out") : QStringLiteral("cancelled");
    }
    result.std_out = decode_process_output(process.readAllStandardOutput());
    result.std_err = decode_process_output(process.readAllStandardError());
    result.crashed =
            process.exitStatus() == QProcess::CrashExit && !result.timed_out && !result.cancelled;
    result.exit_code = process.exitCode();
    if (result.crashed)
        result.error_string = process.errorString();
    return result;
}
