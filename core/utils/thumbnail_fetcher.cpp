#include "core/utils/thumbnail_fetcher.h"

#include "core/logging.h"
#include "core/utils/cache_manager.h"
#include "core/utils/file_utils.h"
#include "core/utils/system_utils.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUrl>

const QByteArray ThumbnailFetcher::user_agent = QByteArrayLiteral(
        "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
        "Chrome/91.0.4472.124 Safari/537.36");

namespace {

bool isWebScheme(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == u"http" || scheme == u"https";
}

// A fresh, readable cached copy, or a null image (a stale copy is deleted on the way).
QImage loadFromCache(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isFile())
        return {};
    const double ageDays =
            double(info.lastModified().msecsTo(QDateTime::currentDateTime())) / 86400000.0;
    if (ageDays >= CacheManager::kThumbnailFreshDays) {
        if (!QFile::remove(path))
            qCDebug(lcUtils) << "Could not delete old thumbnail" << path;
        return {};
    }
    QImage image(path);
    if (image.isNull())
        qCDebug(lcUtils) << "Cached thumbnail does not load, fetching again:" << path;
    return image;
}

void storeInCache(const QString &path, const QImage &image)
{
    if (path.isEmpty())
        return; // no cache folder: nothing is kept
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "JPEG", ThumbnailFetcher::kJpegQuality)) {
        qCWarning(lcUtils).noquote() << "Failed to cache thumbnail:" << path << "cannot encode";
        return;
    }
    // Written beside the cache file and renamed over it: a reader never sees half a thumbnail.
    QString error;
    if (!write_file_atomically(path, jpeg, &error)) {
        qCWarning(lcUtils).noquote() << "Failed to cache thumbnail:" << error;
        return;
    }
    CacheManager::enforce_folder_limit(QFileInfo(path).absolutePath(),
                                       CacheManager::kMaxThumbnailBytes);
}

} // namespace

struct ThumbnailFetcher::Request
{
    Request() = default;
    Request(const Request &) = delete;
    Request &operator=(const Request &) = delete;

    // Whoever drops a request lets go of its reply: no signal of it reaches the fetcher again.
    ~Request()
    {
        if (!reply)
            return;
        // The fetcher's handlers are connected with the reply as their context.
        if (deadline) {
            deadline->stop();
            QObject::disconnect(deadline, nullptr, reply, nullptr);
        }
        QObject::disconnect(reply, nullptr, reply, nullptr);
        if (!reply->isFinished())
            reply->abort();
        reply->deleteLater();
    }

    quint64 serial{0};
    QString url;
    QString cache_file;
    QNetworkReply *reply{nullptr};
    QTimer *deadline{nullptr}; // a child of the reply
    int timeout_ms{0};
    QByteArray body;
    QString refusal; // why the transfer was aborted, when it was
    bool timed_out{false};
};

ThumbnailFetcher::ThumbnailFetcher(QObject *parent)
    : QObject(parent)
    , m_network(new QNetworkAccessManager(this))
{
    // Qt's own rule is ours: http or https only, never from HTTPS down to plain HTTP. (Vetting
    // each hop with the user-verified policy instead made Qt 6.4 end chains of redirects after
    // two or four hops with status 100 and no body when the server closes every connection.)
    m_network->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

ThumbnailFetcher::~ThumbnailFetcher()
{
    cancel_all();
}

void ThumbnailFetcher::set_timeout_ms(int timeout_ms)
{
    m_timeoutMs = timeout_ms > 0 ? timeout_ms : kDefaultTimeoutMs;
}

QString ThumbnailFetcher::cache_key(const QString &video_id, const QString &thumbnail_url)
{
    if (!video_id.trimmed().isEmpty())
        return FileUtils::sanitize_filename(video_id);
    const QByteArray digest =
            QCryptographicHash::hash(thumbnail_url.toUtf8(), QCryptographicHash::Sha1).toHex();
    return QStringLiteral("url_") + QString::fromLatin1(digest);
}

QString ThumbnailFetcher::cache_file(const QString &video_id, const QString &thumbnail_url)
{
    const QString cache = SystemUtils::get_cache_dir();
    if (cache.isEmpty())
        return {};
    const QDir thumbnails(QDir(cache).filePath(QStringLiteral("thumbnails")));
    return thumbnails.filePath(cache_key(video_id, thumbnail_url) + QStringLiteral(".jpg"));
}

QImage ThumbnailFetcher::fit_thumbnail(const QImage &image)
{
    if (image.width() <= kMaxWidth && image.height() <= kMaxHeight)
        return image;
    return image.scaled(kMaxWidth, kMaxHeight, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

void ThumbnailFetcher::fetch(const QString &id, const QString &url)
{
    cancel(id);
    auto request = std::make_unique<Request>();
    request->serial = m_nextSerial++;
    request->url = url;
    const quint64 serial = request->serial;
    m_requests.emplace(id, std::move(request));
    // Even a cache hit is reported later, so a caller never gets a signal from inside fetch().
    QMetaObject::invokeMethod(
            this, [this, id, serial] { begin(id, serial); }, Qt::QueuedConnection);
}

void ThumbnailFetcher::cancel(const QString &id)
{
    take(id);
}

void ThumbnailFetcher::cancel_all()
{
    // The table is emptied before any reply is let go, so nothing can find a request half gone.
    auto requests = std::move(m_requests);
    m_requests.clear();
    requests.clear();
}

std::unique_ptr<ThumbnailFetcher::Request> ThumbnailFetcher::take(const QString &id)
{
    const auto it = m_requests.find(id);
    if (it == m_requests.end())
        return {};
    std::unique_ptr<Request> request = std::move(it->second);
    m_requests.erase(it);
    return request;
}

void ThumbnailFetcher::fail(const QString &id, Failure kind, const QString &detail)
{
    // The log keeps the wording it has always had, which people search logs for.
    QString logLine;
    QString reason = detail;
    switch (kind) {
    case Failure::Unavailable:
        logLine = QStringLiteral("Thumbnail unavailable: ") + detail;
        break;
    case Failure::Network:
        logLine = QStringLiteral("Thumbnail unavailable due to network issue: ") + detail;
        break;
    case Failure::Undecodable:
        logLine = QStringLiteral("Failed to create QPixmap from downloaded data: ") + detail;
        reason = QStringLiteral("not an image: ") + detail;
        break;
    }
    qCWarning(lcUtils).noquote() << logLine;
    emit thumbnail_failed(id, reason);
}

void ThumbnailFetcher::begin(const QString &id, quint64 serial)
{
    const auto it = m_requests.find(id);
    if (it == m_requests.end() || it->second->serial != serial)
        return; // cancelled or replaced before it started
    Request *const request = it->second.get();

    request->cache_file = cache_file(id, request->url);
    const QImage cached = loadFromCache(request->cache_file);
    if (!cached.isNull()) {
        take(id);
        emit thumbnail_ready(id, cached);
        return;
    }

    const QUrl url(request->url.trimmed());
    if (!url.isValid() || !isWebScheme(url) || url.host().isEmpty()) {
        const QString reason = QStringLiteral("not an http(s) address: ") + request->url;
        take(id);
        fail(id, Failure::Unavailable, reason);
        return;
    }

    QNetworkRequest get(url);
    get.setRawHeader(QByteArrayLiteral("User-Agent"), user_agent);
    get.setMaximumRedirectsAllowed(kMaxRedirects);
    // Certificates and host names are verified by default; no error is ever ignored here.
    QNetworkReply *reply = m_network->get(get);
    request->reply = reply;

    // The whole request, redirects included, must be done within the limit; a transfer timeout
    // alone would let a server that trickles bytes hold the request for ever.
    request->deadline = new QTimer(reply);
    request->deadline->setSingleShot(true);
    connect(request->deadline, &QTimer::timeout, reply, [request, reply] {
        request->timed_out = true;
        reply->abort(); // reports finished at once; the request is gone after this line
    });
    connect(reply, &QNetworkReply::metaDataChanged, reply, [request, reply] {
        const qint64 announced = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
        if (announced > kMaxBodyBytes) {
            request->refusal = QStringLiteral("answer too large (%1 bytes)").arg(announced);
            reply->abort();
        }
    });
    // Without a Content-Length the body is counted as it comes.
    connect(reply, &QNetworkReply::readyRead, reply, [request, reply] {
        request->body.append(reply->readAll());
        if (request->body.size() > kMaxBodyBytes) {
            request->refusal = QStringLiteral("answer larger than %1 bytes").arg(kMaxBodyBytes);
            request->body.clear();
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::finished, reply, [this, id, serial] { complete(id, serial); });
    request->timeout_ms = m_timeoutMs;
    request->deadline->start(request->timeout_ms);
}

void ThumbnailFetcher::complete(const QString &id, quint64 serial)
{
    const auto it = m_requests.find(id);
    if (it == m_requests.end() || it->second->serial != serial)
        return;
    const std::unique_ptr<Request> request = take(id);
    QNetworkReply *const reply = request->reply;
    const QString address = QUrl(request->url.trimmed()).toDisplayString();

    if (request->timed_out) {
        fail(id, Failure::Network,
             QStringLiteral("no answer within %1 ms from %2")
                     .arg(request->timeout_ms)
                     .arg(address));
        return;
    }
    if (!request->refusal.isEmpty()) {
        fail(id, Failure::Unavailable, request->refusal);
        return;
    }
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QNetworkReply::NetworkError error = reply->error();
    // Answers outside 2xx that Qt does not count as errors: a 3xx without a target, a 1xx.
    if ((error == QNetworkReply::NoError && status != 0 && (status < 200 || status >= 300)) ||
        (error != QNetworkReply::NoError && status >= 400)) {
        fail(id, Failure::Unavailable, QStringLiteral("HTTP %1 from %2").arg(status).arg(address));
        return;
    }
    if (error == QNetworkReply::TooManyRedirectsError) {
        fail(id, Failure::Unavailable,
             QStringLiteral("more than %1 redirects from %2").arg(kMaxRedirects).arg(address));
        return;
    }
    if (error == QNetworkReply::InsecureRedirectError ||
        error == QNetworkReply::ProtocolUnknownError) {
        // A redirect the policy refuses; the address asked for itself was checked before.
        const QUrl target = reply->url().resolved(
                QUrl::fromEncoded(reply->rawHeader(QByteArrayLiteral("Location"))));
        fail(id, Failure::Unavailable,
             QStringLiteral("refused redirect to %1 (%2)")
                     .arg(target.toDisplayString(), reply->errorString()));
        return;
    }
    if (error != QNetworkReply::NoError) {
        fail(id, Failure::Network, reply->errorString());
        return;
    }

    request->body.append(reply->readAll());
    QBuffer buffer(&request->body);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    const QImage decoded = reader.read();
    if (decoded.isNull()) {
        fail(id, Failure::Undecodable,
             QStringLiteral("%1 (%2)").arg(reader.errorString(), address));
        return;
    }
    const QImage image = fit_thumbnail(decoded);
    storeInCache(request->cache_file, image);
    emit thumbnail_ready(id, image);
}
