#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <QVariantMap>

// Looks after the cache folder as a whole: age-based clean-up following the user's cache
// settings, the whole-cache and thumbnail-folder size limits, and clearing everything.
// One per process, made on the GUI thread by get_cache_manager().
class CacheManager final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CacheManager)

public:
    static constexpr qint64 kMaxCacheBytes = 104857600;    // 100 MiB
    static constexpr qint64 kMaxThumbnailBytes = 52428800; // 50 MiB
    static constexpr int kCleanupIntervalMs = 21600000;    // 6 hours
    static constexpr double kThumbnailFreshDays = 30.0;

    explicit CacheManager(QObject *parent = nullptr);

    QString cache_dir() const { return m_cacheDir; }
    QString video_info_dir() const { return m_videoInfoDir; }
    QString thumbnails_dir() const { return m_thumbnailsDir; }
    QString temp_dir() const { return m_tempDir; }

    // total_size_bytes (and per-folder sizes and counts); empty on failure.
    QVariantMap get_cache_stats() const;
    void cleanup_expired_cache();
    // Deletes every regular file directly in video_info, thumbnails and temp; returns the count.
    int clear_all_cache();

    // Deletes the oldest regular files directly in folder until the rest fits limit_bytes; files
    // that vanish or cannot be deleted are skipped. Safe from any thread. Returns the count.
    static int enforce_folder_limit(const QString &folder, qint64 limit_bytes);

private:
    int enforceCacheLimit();

    QString m_cacheDir;
    QString m_videoInfoDir;
    QString m_thumbnailsDir;
    QString m_tempDir;
    QTimer m_cleanupTimer{this}; // a child, so it moves with the manager
};

CacheManager *get_cache_manager();
