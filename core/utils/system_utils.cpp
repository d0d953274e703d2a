/*
 * Works out the application's folders, clears old temporary files and reads disk space. The
 * config, logs and cache getters go through subdir(), which builds on get_app_data_dir(), so a
 * missing data folder comes out of them as an empty path. Folders are made when asked for, so
 * these getters also write to the disk.
 */
#include "core/utils/system_utils.h"

#include "core/logging.h"
#include "core/path_manager.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/statvfs.h>

namespace {

QString subdir(const QString &name)
{
    const QString base = SystemUtils::get_app_data_dir();
    // An empty base must stop here: QDir would take it as the current directory and the folder
    // would be made there.
    if (base.isEmpty())
        return {};
    const QString dir = QDir(base).filePath(name);
    // The result is not looked at, so a returned path does not prove that the folder exists.
    QDir().mkpath(dir);
    return dir;
}

} // namespace

QString SystemUtils::get_app_data_dir()
{
    // No fallback to the temporary folder: other users can write there, and a folder they made
    // first under a known name would get Tolbrin's files. Without a private folder nothing is
    // saved (PathManager logs why).
    return PathManager::user_app_data_dir();
}

QString SystemUtils::get_config_dir()
{
    return subdir(QStringLiteral("config"));
}
QString SystemUtils::get_logs_dir()
{
    return subdir(QStringLiteral("logs"));
}

QString SystemUtils::get_cache_dir()
{
    const QString cache = subdir(QStringLiteral("cache"));
    if (cache.isEmpty())
        return {};
    for (const char *name : {"video_info", "thumbnails", "temp", "downloads"})
        QDir().mkpath(QDir(cache).filePath(QLatin1String(name)));
    return cache;
}

QString SystemUtils::find_app_root()
{
    return PathManager::app_root();
}

bool SystemUtils::is_frozen()
{
    return PathManager::is_frozen();
}

int SystemUtils::cleanup_temp_files(double max_age_hours)
{
    const QString cache = get_cache_dir();
    const QDir temp(QDir(cache).filePath(QStringLiteral("temp")));
    if (cache.isEmpty() || !temp.exists())
        return 0;
    // Fractions of an hour count: 0.5 gives 1,800,000 ms. A file changed exactly at the cutoff is
    // kept.
    const QDateTime cutoff =
            QDateTime::currentDateTime().addMSecs(-qint64(max_age_hours * 3600.0 * 1000.0));
    int deleted = 0;
    const QFileInfoList files =
            temp.entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &file : files) {
        // Links are left alone, since isFile() and lastModified() describe the target and not the
        // link. Sub-folders are not entered.
        if (!file.isFile() || file.isSymLink() || file.lastModified() >= cutoff)
            continue;
        if (QFile::remove(file.absoluteFilePath()))
            ++deleted;
    }
    qCInfo(lcUtils).noquote() << QStringLiteral("Cleaned up %1 temporary files").arg(deleted);
    return deleted;
}

std::pair<qint64, qint64> SystemUtils::get_disk_usage(const QString &path)
{
    struct statvfs st
    {
    };
    if (::statvfs(QFile::encodeName(path).constData(), &st) != 0) {
        qCCritical(lcUtils).noquote() << QStringLiteral("Error getting disk usage for ") + path +
                                                 QStringLiteral(": ") +
                                                 QString::fromLocal8Bit(strerror(errno));
        return {0, 0};
    }
    // statvfs counts blocks in units of f_frsize, not f_bsize. Both factors are widened before
    // multiplying so that large disks do not overflow a narrower type.
    return {qint64(st.f_frsize) * qint64(st.f_blocks), qint64(st.f_frsize) * qint64(st.f_bavail)};
}
