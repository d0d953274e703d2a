#pragma once

#include <QImage>
#include <QString>
#include <QThread>
#include <QUrl>

#include <atomic>

// Fetches one video thumbnail on its own thread: from the disk cache when a fresh copy is there,
// otherwise with one GET (HTTP or HTTPS, certificates and host names verified), shrunk to fit
// 320 x 180 and stored as JPEG in the cache's "thumbnails" folder.
//
// finished(image) is sent only when there is an image; the end of the thread itself is reported
// by QThread::finished() as usual. The owner keeps the object until the thread has ended.
class EnhancedThumbnailDownloader final : public QThread
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(EnhancedThumbnailDownloader)

public:
    static constexpr int kDefaultTimeoutMs = 10000;
    static constexpr int kMaxWidth = 320;
    static constexpr int kMaxHeight = 180;
    static constexpr int kJpegQuality = 85;
    static constexpr double kFreshDays = 30.0;
    static constexpr qint64 kMaxBodyBytes = 20 * 1024 * 1024; // larger answers are refused
    static constexpr int kMaxRedirects = 5;

    // timeout_ms: the whole request must be done within it.
    EnhancedThumbnailDownloader(const QString &thumbnail_url, const QString &video_id,
                                int timeout_ms = kDefaultTimeoutMs, QObject *parent = nullptr);
    ~EnhancedThumbnailDownloader() override;

    // The cache file this worker reads and writes.
    QString cache_file() const { return m_cacheFile; }
    // Asks a running fetch to stop early; nothing is emitted then.
    void cancel() { m_cancelled = true; }

    static const QByteArray user_agent;
    // "thumbnails" + key + ".jpg": the key is the identifier made safe for a file name; without
    // an identifier, one derived from the address so that different images never share a file.
    static QString cache_key(const QString &video_id, const QString &thumbnail_url);
    // Shrinks to fit 320 x 180 keeping proportions (smoothly); smaller images are kept as they are.
    static QImage fit_thumbnail(const QImage &image);

signals:
    void finished(const QImage &image);

protected:
    void run() override;

private:
    QImage loadFromCache();
    QImage download();
    void store(const QImage &image);

    QString m_url;
    QString m_videoId;
    QString m_thumbnailsDir;
    QString m_cacheFile;
    int m_timeoutMs;
    std::atomic_bool m_cancelled{false};
};
