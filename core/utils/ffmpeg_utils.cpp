/*
 * Finds an ffmpeg that runs by trying the candidate paths in order and then the bare name,
 * starting each with -version. The answer, the fallback included, is kept under a mutex shared by
 * the process and reused until it expires or is cleared. The installation check takes that path
 * and runs it once more, as the path alone does not prove that the program works.
 */
#include "core/utils/ffmpeg_utils.h"

#include "core/logging.h"
#include "core/path_manager.h"
#include "core/process_runner.h"

#include <QFileInfo>
#include <QMutex>

#include <chrono>
#include <optional>

namespace {

// The time comes from the steady clock, so changing the system clock neither prolongs nor cuts
// short the life of an answer.
struct Remembered
{
    QString path;
    std::chrono::steady_clock::time_point found_at;
};

QMutex g_mutex;
std::optional<Remembered> g_remembered;

void remember(const QString &path)
{
    QMutexLocker lock(&g_mutex);
    g_remembered = Remembered{path, std::chrono::steady_clock::now()};
}

bool runsVersion(const QString &program, int timeoutMs)
{
    ProcessRunOptions options;
    options.timeout_ms = timeoutMs;
    const ProcessResult result = run_process(program, {QStringLiteral("-version")}, options);
    return result.ok();
}

} // namespace

QString FFmpegUtils::get_ffmpeg_path()
{
    {
        // The lock ends with this block: remember() takes the same non-recursive mutex, and other
        // threads need not wait while programs run. Threads may thus search at the same time, and
        // the last answer stays.
        QMutexLocker lock(&g_mutex);
        if (g_remembered && std::chrono::steady_clock::now() - g_remembered->found_at <
                                    std::chrono::seconds(kRememberSeconds))
            return g_remembered->path;
    }

    const QStringList candidates = engine_search_paths(QStringLiteral("ffmpeg"));
    for (const QString &candidate : candidates) {
        if (!QFileInfo::exists(candidate))
            continue;
        if (runsVersion(candidate, 10000)) {
            qCInfo(lcUtils).noquote() << QStringLiteral("FFmpeg works: ") + candidate;
            remember(candidate);
            return candidate;
        }
        qCWarning(lcUtils).noquote()
                << QStringLiteral("FFmpeg candidate does not work, skipping: ") + candidate;
    }

    const QString bare = QStringLiteral("ffmpeg");
    if (runsVersion(bare, 10000)) {
        qCInfo(lcUtils) << "FFmpeg found on the system search path";
        remember(bare);
        return bare;
    }
    qCWarning(lcUtils) << "FFmpeg not found, returning 'ffmpeg' as fallback";
    // The failure is remembered too, so an ffmpeg installed now may go unnoticed for up to 300
    // seconds unless clear_cache() is called.
    remember(bare);
    return bare;
}

bool FFmpegUtils::is_ffmpeg_installed()
{
    const QString path = get_ffmpeg_path();
    ProcessRunOptions options;
    options.timeout_ms = 5000;
    const ProcessResult result = run_process(path, {QStringLiteral("-version")}, options);
    if (!result.started) {
        qCCritical(lcUtils) << "❌ FFmpeg executable not found";
        return false;
    }
    if (result.timed_out || result.crashed) {
        qCCritical(lcUtils).noquote()
                << QStringLiteral("❌ Error checking FFmpeg: ") + result.error_string;
        return false;
    }
    // The exit code is looked at last, after a failed start, a timeout and a crash have been ruled
    // out.
    if (result.exit_code == 0) {
        qCInfo(lcUtils).noquote() << QStringLiteral("✅ FFmpeg is installed and working at: ") +
                                             path;
        return true;
    }
    qCCritical(lcUtils).noquote() << QStringLiteral("❌ FFmpeg found but not working: ") + path;
    return false;
}

// A search already running in another thread can still store its answer after this.
void FFmpegUtils::clear_cache()
{
    QMutexLocker lock(&g_mutex);
    g_remembered.reset();
}
