/*
 * Keeps three cache sub-folders within an age and a total size, and reports how much they hold.
 * get_cache_manager() hands out the shared manager, whose timer calls cleanup_expired_cache() on
 * the manager's thread. That pass asks the configuration store for its settings, then either
 * empties the folders or deletes by age first and by size second. Deleting by size and clearing
 * everything both work on a listing from regularFiles() and count only the files whose removal
 * succeeded.
 */
#include "core/utils/cache_manager.h"

#include "core/logging.h"
#include "core/utils/config_store.h"
#include "core/utils/file_utils.h"
#include "core/utils/system_utils.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QPointer>
#include <QThread>

#include <algorithm>
#include <memory>

namespace {

struct CachedFile
{
    QString path;
    qint64 size;
    QDateTime modified;
};

// Without a cache folder (no private data folder) there are no sub-folders either; an empty path
// would otherwise mean the working folder.
QString cacheSubfolder(const QString &cache, const QString &name)
{
    return cache.isEmpty() ? QString() : QDir(cache).filePath(name);
}

// Merges the files directly inside the folders into one list, oldest modification first, so that
// callers can delete from the front. Since callers delete what is listed, skipping an empty name
// keeps the working folder's files out of reach.
QList<CachedFile> regularFiles(const QStringList &folders)
{
    QList<CachedFile> files;
    for (const QString &folder : folders) {
        if (folder.isEmpty())
            continue;
        const QFileInfoList entries = QDir(folder).entryInfoList(
                QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        for (const QFileInfo &entry : entries) {
            // isFile() follows links, so it takes the second test to leave out a link to a file.
            if (entry.isFile() && !entry.isSymLink())
                files.append({entry.absoluteFilePath(), entry.size(), entry.lastModified()});
        }
    }
    std::sort(files.begin(), files.end(),
              [](const CachedFile &a, const CachedFile &b) { return a.modified < b.modified; });
    return files;
}

} // namespace

// Members are initialised in the order of their declaration, so m_cacheDir has to be declared
// before the three folders derived from it. Without an application object the timer is connected
// but not started.
CacheManager::CacheManager(QObject *parent)
    : QObject(parent)
    , m_cacheDir(SystemUtils::get_cache_dir())
    , m_videoInfoDir(cacheSubfolder(m_cacheDir, QStringLiteral("video_info")))
    , m_thumbnailsDir(cacheSubfolder(m_cacheDir, QStringLiteral("thumbnails")))
    , m_tempDir(cacheSubfolder(m_cacheDir, QStringLiteral("temp")))
{
    for (const QString &dir : {m_videoInfoDir, m_thumbnailsDir, m_tempDir})
        FileUtils::ensure_directory_exists(dir);
    m_cleanupTimer.setInterval(kCleanupIntervalMs);
    connect(&m_cleanupTimer, &QTimer::timeout, this, &CacheManager::cleanup_expired_cache);
    // The timer starts once the manager's thread runs an event loop (started later when the
    // manager was made elsewhere and handed over).
    if (QCoreApplication::instance())
        QMetaObject::invokeMethod(
                this, [this] { m_cleanupTimer.start(); }, Qt::QueuedConnection);
}

QVariantMap CacheManager::get_cache_stats() const
{
    QVariantMap stats;
    qint64 total = 0;
    const std::pair<const char *, QString> folders[] = {
            {"video_info", m_videoInfoDir}, {"thumbnails", m_thumbnailsDir}, {"temp", m_tempDir}};
    for (const auto &[name, dir] : folders) {
        const qint64 size = FileUtils::get_directory_size(dir);
        // An empty path would make QDir list the working folder, so it counts as zero files.
        const int count =
                dir.isEmpty()
                        ? 0
                        : int(QDir(dir)
                                      .entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot)
                                      .size());
        stats.insert(QLatin1String(name) + QStringLiteral("_size_bytes"), size);
        stats.insert(QLatin1String(name) + QStringLiteral("_files"), count);
        // The total sums these three folders, while enforceCacheLimit() measures m_cacheDir
        // itself.
        total += size;
    }
    stats.insert(QStringLiteral("total_size_bytes"), total);
    stats.insert(QStringLiteral("total_size_mb"), double(total) / (1024.0 * 1024.0));
    stats.insert(QStringLiteral("cache_dir"), m_cacheDir);
    return stats;
}

void CacheManager::cleanup_expired_cache()
{
    bool enabled = true;
    int retention = 7;
    if (ConfigManager *store = get_config_manager()) {
        const Config config = store->load_config();
        enabled = config_flag(config.value(QStringLiteral("cache_enabled")), true);
        retention = config_whole_number(config.value(QStringLiteral("cache_retention_days")), 7);
    }
    // A configured 0 becomes 1 day and 365 becomes 90.
    retention = qBound(1, retention, 90);

    if (!enabled) {
        const int cleared = clear_all_cache();
        qCInfo(lcUtils) << "Cache disabled: cleared" << cleared << "files";
        return;
    }
    int deleted = FileUtils::clean_old_files(m_videoInfoDir, retention, QStringLiteral("*.json"));
    deleted += FileUtils::clean_old_files(m_thumbnailsDir, retention, QStringLiteral("*.jpg"));
    // Temporary files get a fixed 1 here, whatever retention is set.
    deleted += FileUtils::clean_old_files(m_tempDir, 1);
    // The size limit runs last, so files already removed by age no longer count towards it.
    deleted += enforceCacheLimit();
    qCInfo(lcUtils) << "Cache clean-up removed" << deleted << "files";
}

int CacheManager::enforceCacheLimit()
{
    const qint64 size = FileUtils::get_directory_size(m_cacheDir);
    if (size <= kMaxCacheBytes)
        return 0;
    qCWarning(lcUtils) << "Cache size" << size << "bytes is over the limit of" << kMaxCacheBytes;
    // With a limit of 100 and a size of 130 the excess is 30: the oldest files of 20 and 15 go,
    // making 35, and the next newer one stays. A file that cannot be removed adds nothing, so the
    // loop moves on to a newer one.
    const qint64 excess = size - kMaxCacheBytes;
    qint64 removedBytes = 0;
    int removed = 0;
    const QList<CachedFile> files = regularFiles({m_videoInfoDir, m_thumbnailsDir, m_tempDir});
    for (const CachedFile &file : files) {
        if (removedBytes >= excess)
            break;
        if (QFile::remove(file.path)) {
            removedBytes += file.size;
            ++removed;
        }
    }
    qCInfo(lcUtils) << "Cache limit: removed" << removed << "files," << removedBytes << "bytes";
    return removed;
}

// Measures and deletes only files directly inside folder. Sizes of 40, 30 and 20, oldest first,
// total 90; with a limit of 50, removing the 40 leaves exactly 50, which is allowed, so the result
// is 1.
int CacheManager::enforce_folder_limit(const QString &folder, qint64 limit_bytes)
{
    const QList<CachedFile> files = regularFiles({folder});
    qint64 total = 0;
    for (const CachedFile &file : files)
        total += file.size;
    int removed = 0;
    for (const CachedFile &file : files) {
        if (total <= limit_bytes)
            break;
        if (QFile::remove(file.path)) {
            total -= file.size;
            ++removed;
        }
    }
    return removed;
}

int CacheManager::clear_all_cache()
{
    int removed = 0;
    const QList<CachedFile> files = regularFiles({m_videoInfoDir, m_thumbnailsDir, m_tempDir});
    for (const CachedFile &file : files) {
        if (QFile::remove(file.path))
            ++removed;
    }
    qCInfo(lcUtils) << "Cleared" << removed << "cache files";
    return removed;
}

CacheManager *get_cache_manager()
{
    // With an application object the manager lives as its child, on the application's thread,
    // and goes with it; before it exists (or after it is gone, in the exit clean-up) a parentless
    // one is kept here. The lock makes a first call from two threads create one manager.
    static QMutex lock;
    // QPointer turns null when the application deletes the manager, so a later call makes a new
    // one instead of returning a dangling pointer.
    static QPointer<CacheManager> instance;
    static std::unique_ptr<CacheManager> orphan;
    QMutexLocker locker(&lock);
    if (!instance) {
        QCoreApplication *app = QCoreApplication::instance();
        // A QObject and its parent must live on the same thread, so the application can be made
        // the parent directly only here.
        if (app && QThread::currentThread() == app->thread()) {
            instance = new CacheManager(app);
        } else {
            orphan = std::make_unique<CacheManager>();
            if (app) {
                // Made on another thread: hand it to the application's thread, where its timer
                // runs; the application deletes it with its other children.
                orphan->moveToThread(app->thread());
                // Ownership leaves orphan here, so that it does not delete a manager the
                // application will own. setParent() is queued because it has to run on the
                // application's thread.
                CacheManager *manager = orphan.release();
                QMetaObject::invokeMethod(
                        app, [manager, app] { manager->setParent(app); }, Qt::QueuedConnection);
                instance = manager;
            } else {
                // orphan keeps ownership, so callers must not delete the pointer they get.
                instance = orphan.get();
            }
        }
    }
    return instance.data();
}
