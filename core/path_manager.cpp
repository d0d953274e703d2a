/*
 * Works out where the program's folders are and finds the engine executables in them. The bin and
 * assets paths are joined onto the executable's folder, while data paths go through
 * user_app_data_dir(), which makes and checks a private folder on each call and returns an empty
 * path when neither of its two places will do. The functions built on it pass that emptiness on
 * instead of choosing another place. The latest reason for having no data folder is kept in a
 * global under a mutex, where data_folder_problem() looks it up. Engine lookup tries the per-user
 * folder before the one beside the executable.
 */
#include "core/path_manager.h"

#include "core/logging.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QMutex>

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kOrgFolder = QStringLiteral("Tolbrin");
const QString kAppFolder = QStringLiteral("Tolbrin Media Downloader & Converter");

QString g_executableDirOverride; // tests only

QMutex g_problemMutex;
QString g_dataFolderProblem; // why no private data folder could be had; empty when one could

QString executableDir()
{
    // The override is tested first so that it wins even when an application object exists;
    // app_root() and the engine search both come through here and follow it.
    if (!g_executableDirOverride.isEmpty())
        return g_executableDirOverride;
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    // Before the application object exists, /proc tells where we run from.
    const QFileInfo self(QStringLiteral("/proc/self/exe"));
    return self.exists() ? QFileInfo(self.symLinkTarget()).absolutePath() : QDir::currentPath();
}

// An empty result means there is no data folder at all. When only the subfolder cannot be made,
// the failure is logged and the path is still returned, so a non-empty result does not prove that
// the folder exists.
QString createdSubdir(const QString &name)
{
    const QString base = PathManager::user_app_data_dir();
    if (base.isEmpty())
        return {};
    const QString dir = QDir(base).filePath(name);
    if (!QDir().mkpath(dir))
        qCWarning(lcPathManager) << "Error creating directory:" << dir;
    return dir;
}

// Why a data folder must not be used, set once it was found so.
void noteDataFolderProblem(const QString &problem)
{
    QMutexLocker lock(&g_problemMutex);
    // user_app_data_dir() reports its result here on every call. Leaving early on an unchanged
    // reason logs the problem once per change rather than once per path lookup, and an empty
    // reason clears it silently.
    if (g_dataFolderProblem == problem)
        return;
    g_dataFolderProblem = problem;
    if (!problem.isEmpty())
        qCCritical(lcPathManager).noquote()
                << QStringLiteral("No private folder for Tolbrin's data: ") + problem +
                           QStringLiteral("; nothing is saved in this session");
}

} // namespace

bool make_private_folder(const QString &path, QString *error)
{
    auto fail = [&](const QString &why) {
        if (error)
            *error = path + QStringLiteral(": ") + why;
        return false;
    };
    if (path.isEmpty())
        return fail(QStringLiteral("no folder given"));
    const QByteArray native = QFile::encodeName(path);
    // mkdir is tried without asking first whether the folder exists. Only ENOENT, a missing
    // parent, leads to a second attempt; other failures, such as the folder being there already,
    // are settled by the stat below.
    if (::mkdir(native.constData(), 0700) != 0 && errno == ENOENT) {
        // Missing parents are made as usual; the folder itself is the private one.
        QDir().mkpath(QFileInfo(path).absolutePath());
        ::mkdir(native.constData(), 0700);
    }
    // Whether it was made now, was there already or could not be made: what is there decides.
    struct stat st
    {
    };
    if (::stat(native.constData(), &st) != 0)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    if (!S_ISDIR(st.st_mode))
        return fail(QStringLiteral("not a folder"));
    // Somebody else's folder (made first in a place both can write) is never used.
    if (st.st_uid != ::geteuid())
        return fail(QStringLiteral("owned by another user (uid %1)").arg(st.st_uid));
    // The mask 077 picks out the group and other permission bits. A folder with mode 0755 gives
    // 055 and is tightened to 0700, while 0700 gives 0 and is left untouched.
    if ((st.st_mode & 077) != 0 && ::chmod(native.constData(), 0700) != 0)
        return fail(QStringLiteral("cannot make it private: ") +
                    QString::fromLocal8Bit(std::strerror(errno)));
    return true;
}

QString PathManager::app_root()
{
    return executableDir();
}

QString PathManager::bin_dir()
{
    return QDir(app_root()).filePath(QStringLiteral("bin"));
}

// Nothing is cached: each call makes or checks the folder again, so a folder deleted during the
// session comes back at the next lookup. The recorded problem is cleared as soon as either place
// works, and is set, with both reasons joined, only when both fail.
QString PathManager::user_app_data_dir()
{
#if defined(Q_OS_WIN)
    const QString appData = qEnvironmentVariable("APPDATA");
    const QString root = appData.isEmpty() ? QDir::homePath() : appData;
    const QString dir = QDir(root).filePath(kOrgFolder + u'/' + kAppFolder);
#elif defined(Q_OS_MACOS)
    const QString dir = QDir::homePath() + QStringLiteral("/Library/Application Support/") +
                        kOrgFolder + u'/' + kAppFolder;
#else
    const QString dir =
            QDir::homePath() + QStringLiteral("/.local/share/") + kOrgFolder + u'/' + kAppFolder;
#endif
    QString why;
    if (make_private_folder(dir, &why)) {
        noteDataFolderProblem({});
        return QDir::cleanPath(dir);
    }
    qCCritical(lcPathManager).noquote()
            << QStringLiteral("Error creating user app-data directory: ") + why;
    const QString fallback = QDir::homePath() + QStringLiteral("/.tolbrin");
    QString fallbackWhy;
    if (make_private_folder(fallback, &fallbackWhy)) {
        noteDataFolderProblem({});
        return QDir::cleanPath(fallback);
    }
    noteDataFolderProblem(why + QStringLiteral("; ") + fallbackWhy);
    return {};
}

QString PathManager::data_folder_problem()
{
    // Called for its side effect of refreshing g_dataFolderProblem. It has to run before the lock
    // is taken, because noteDataFolderProblem() locks the same non-recursive mutex and would
    // otherwise deadlock.
    user_app_data_dir();
    QMutexLocker lock(&g_problemMutex);
    if (g_dataFolderProblem.isEmpty())
        return {};
    return QCoreApplication::translate("PathManager",
                                       "⚠️ Tolbrin has no private folder for its data, so "
                                       "settings, history and the queue are not saved in this "
                                       "session. See the log for why.");
}

QString PathManager::user_engine_dir()
{
    return createdSubdir(QStringLiteral("engines"));
}
QString PathManager::logs_dir()
{
    return createdSubdir(QStringLiteral("logs"));
}
QString PathManager::config_dir()
{
    return createdSubdir(QStringLiteral("config"));
}

QString PathManager::assets_dir()
{
    return QDir(app_root()).filePath(QStringLiteral("assets"));
}
QString PathManager::images_dir()
{
    return QDir(assets_dir()).filePath(QStringLiteral("images"));
}
QString PathManager::icons_dir()
{
    return QDir(assets_dir()).filePath(QStringLiteral("icons"));
}

QString PathManager::image_path(const QString &file_name)
{
    return QDir(images_dir()).filePath(file_name);
}

QString PathManager::resource_dir()
{
    // Tolbrin installs its resources beside the executable (see the install rules), so there is
    // no separate resource folder on this platform.
    return {};
}

void PathManager::set_executable_dir_for_tests(const QString &dir)
{
    g_executableDirOverride = dir;
}

bool PathManager::is_frozen()
{
    // Worked out once, at the first call, and kept for the life of the process. A later change of
    // the test override therefore no longer alters the answer.
    static const bool frozen = [] {
        const QDir dir(executableDir());
        if (dir.exists(QStringLiteral("CMakeCache.txt")))
            return false;
        // With the cache file in /src/build, an executable in /src/build is caught by the check
        // above and one in /src/build/tests by this one. Two levels down already counts as
        // installed.
        QDir parent = dir;
        return !(parent.cdUp() && parent.exists(QStringLiteral("CMakeCache.txt")));
    }();
    return frozen;
}

QString engine_file_name(const QString &base_name)
{
#if defined(Q_OS_WIN)
    return base_name + QStringLiteral(".exe");
#else
    return base_name;
#endif
}

// The order is the priority: an engine in the user's own folder wins over one shipped beside the
// executable. Candidates are not tested for existence here, but asking for user_engine_dir() does
// create that folder. Without a data folder that candidate is left out.
QStringList engine_search_paths(const QString &engine_name)
{
    const QString file = engine_file_name(engine_name);
    QStringList candidates;
    const QString engineDir = PathManager::user_engine_dir();
    if (!engineDir.isEmpty())
        candidates << QDir(engineDir).filePath(file);
    const QString resources = PathManager::resource_dir();
    if (!resources.isEmpty())
        candidates << QDir(resources).filePath(QStringLiteral("bin/") + file);
    candidates << QDir(executableDir()).filePath(QStringLiteral("bin/") + file);
    // app_root() currently returns the same folder as executableDir(), so this entry repeats the
    // previous one and the loop below drops it.
    candidates << QDir(PathManager::app_root()).filePath(QStringLiteral("bin/") + file);

    QStringList unique;
    QStringList seen;
    for (const QString &candidate : std::as_const(candidates)) {
        // Duplicates are compared by cleaned absolute path, so "/opt/bin/../bin/x" and
        // "/opt/bin/x" count as one. The first spelling is the one that is kept, which preserves
        // the order of priority.
        QString key = QDir::cleanPath(QFileInfo(candidate).absoluteFilePath());
#if defined(Q_OS_WIN)
        key = key.toLower();
#endif
        if (seen.contains(key))
            continue;
        seen << key;
        unique << candidate;
    }
    return unique;
}

QString get_engine_exe_path(const QString &base_name, QString *error)
{
    const QStringList candidates = engine_search_paths(base_name);
    for (const QString &candidate : candidates) {
        const QFileInfo info(candidate);
        // A folder that happens to bear the engine's name is passed over, and the search goes on
        // to the next candidate.
        if (info.exists() && info.isFile()) {
            qCInfo(lcPathManager).noquote() << QStringLiteral("Using engine file: ") + candidate;
            return candidate;
        }
    }
    if (error)
        *error = base_name + QStringLiteral(" was not found in the Tolbrin bin folder.");
    return {};
}

void put_engine_dir_on_path()
{
    const QString engines = PathManager::user_engine_dir();
    if (engines.isEmpty())
        return;
    const QString native = QDir::toNativeSeparators(engines);
    const QString path = qEnvironmentVariable("PATH");
    // Makes repeated calls harmless. A folder that is already listed keeps its place, even when it
    // is not the first.
    if (path.split(QDir::listSeparator(), Qt::SkipEmptyParts).contains(native))
        return;
    // With an empty PATH the folder stands alone, since a trailing separator would leave an empty
    // element, which POSIX systems read as the current directory.
    qputenv("PATH",
            QFile::encodeName(path.isEmpty() ? native : native + QDir::listSeparator() + path));
}
