#pragma once

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QString>

#include <memory>
#include <unordered_map>

class QNetworkAccessManager;
class QNetworkReply;

// Fetches video thumbnails for many callers at once through one network manager, on the thread
// it lives in (the GUI thread): from the disk cache when a fresh copy is there, otherwise with
// one GET (HTTP or HTTPS, certificates and host names verified), shrunk to fit 320 x 180 and
// stored as JPEG in the cache's "thumbnails" folder.
//
// Requests are named by an identifier chosen by the caller; a new fetch under a name still being
// served replaces the older one. Results always arrive later through a signal, never from within
// fetch(): thumbnail_ready when there is an image, thumbnail_failed otherwise. A cancelled
// request reports nothing.
class ThumbnailFetcher final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ThumbnailFetcher)

public:
    static constexpr int kDefaultTimeoutMs = 10000;
    static constexpr int kMaxWidth = 320;
    static constexpr int kMaxHeight = 180;
    static constexpr int kJpegQuality = 85;
    static constexpr qint64 kMaxBodyBytes = 20 * 1024 * 1024; // larger answers are refused
    static constexpr int kMaxRedirects = 5;

    explicit ThumbnailFetcher(QObject *parent = nullptr);
    // Cancels whatever is still being served.
    ~ThumbnailFetcher() override;

    // The time each request started from now on may take as a whole, redirects included.
    void set_timeout_ms(int timeout_ms);
    int timeout_ms() const { return m_timeoutMs; }

    void fetch(const QString &id, const QString &url);
    // Stops a request at once; nothing is reported for it. Unknown identifiers are ignored.
    void cancel(const QString &id);
    void cancel_all();
    // Requests accepted and not yet reported or cancelled.
    int pending_count() const { return int(m_requests.size()); }

    static const QByteArray user_agent;
    // "thumbnails" + key + ".jpg": the key is the identifier made safe for a file name; without
    // an identifier, one derived from the address so that different images never share a file.
    static QString cache_key(const QString &video_id, const QString &thumbnail_url);
    // The cache file a request under this identifier and address reads and writes; empty
    // without a cache folder.
    static QString cache_file(const QString &video_id, const QString &thumbnail_url);
    // Shrinks to fit 320 x 180 keeping proportions (smoothly); smaller images are kept as they are.
    static QImage fit_thumbnail(const QImage &image);

signals:
    void thumbnail_ready(const QString &id, const QImage &image);
    // reason: one line for the log or a tooltip, e.g. "HTTP 404 from https://…".
    void thumbnail_failed(const QString &id, const QString &reason);

private:
    struct Request;
    enum class Failure { Unavailable, Network, Undecodable };

    void begin(const QString &id, quint64 serial);
    void complete(const QString &id, quint64 serial);
    void fail(const QString &id, Failure kind, const QString &detail);
    // Takes the request out of the table and lets go of its reply without reporting anything.
    std::unique_ptr<Request> take(const QString &id);

    QNetworkAccessManager *m_network{nullptr}; // a child: one connection pool for every request
    std::unordered_map<QString, std::unique_ptr<Request>> m_requests;
    quint64 m_nextSerial{1};
    int m_timeoutMs{kDefaultTimeoutMs};
};
