/*
 * Gets one thumbnail per thread, with run() as the path through the code: the cached file first,
 * then the network, then storing the result and sending it. The constructor fixes the cache file
 * and the time limit before the thread starts, and the worker only reads them. The one thing that
 * changes across threads is the atomic m_cancelled, which the transfer polls. A failure is logged
 * and ends as a null image, so the owner learns of it only by the thread ending without
 * finished(image).
 */
#include "core/utils/thumbnail_downloader.h"

#include "core/logging.h"
#include "core/utils/cache_manager.h"
#include "core/utils/file_utils.h"
#include "core/utils/system_utils.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>
#include <QTimer>

const QByteArray EnhancedThumbnailDownloader::user_agent = QByteArrayLiteral(
        "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
        "Chrome/91.0.4472.124 Safari/537.36");

namespace {

bool isWebScheme(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == u"http" || scheme == u"https";
}

} // namespace

EnhancedThumbnailDownloader::EnhancedThumbnailDownloader(const QString &thumbnail_url,
                                                         const QString &video_id, int timeout_ms,
                                                         QObject *parent)
    : QThread(parent)
    , m_url(thumbnail_url)
    , m_videoId(video_id)
    , m_thumbnailsDir(QDir(SystemUtils::get_cache_dir()).filePath(QStringLiteral("thumbnails")))
    , m_timeoutMs(timeout_ms > 0 ? timeout_ms : kDefaultTimeoutMs)
{
    FileUtils::ensure_directory_exists(m_thumbnailsDir);
    m_cacheFile = QDir(m_thumbnailsDir)
                          .filePath(cache_key(video_id, thumbnail_url) + QStringLiteral(".jpg"));
}

// The wait has to happen here, because run() uses members of this class and they are gone by the
// time the QThread destructor runs.
EnhancedThumbnailDownloader::~EnhancedThumbnailDownloader()
{
    // The owner should wait for the end of the thread; should it not, stop the fetch first.
    if (isRunning()) {
        cancel();
        wait();
    }
}

// An identifier of blanks only counts as missing. With an identifier the address plays no part, so
// a changed address for the same video still finds the old picture until that is stale. Without
// one the key is "url_" and 40 hex digits.
QString EnhancedThumbnailDownloader::cache_key(const QString &video_id,
                                               const QString &thumbnail_url)
{
    if (!video_id.trimmed().isEmpty())
        return FileUtils::sanitize_filename(video_id);
    const QByteArray digest =
            QCryptographicHash::hash(thumbnail_url.toUtf8(), QCryptographicHash::Sha1).toHex();
    return QStringLiteral("url_") + QString::fromLatin1(digest);
}

QImage EnhancedThumbnailDownloader::fit_thumbnail(const QImage &image)
{
    // scaled() would also enlarge, so images that already fit leave here. For larger ones the
    // tighter side decides: 480 x 360 becomes 240 x 180, and 1280 x 720 becomes 320 x 180.
    if (image.width() <= kMaxWidth && image.height() <= kMaxHeight)
        return image;
    return image.scaled(kMaxWidth, kMaxHeight, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

// A cancel that comes after the download has returned still lets the image be stored for next
// time, but nothing is sent.
void EnhancedThumbnailDownloader::run()
{
    QImage image = loadFromCache();
    if (image.isNull() && !m_cancelled) {
        image = download();
        if (!image.isNull())
            store(image);
    }
    if (!image.isNull() && !m_cancelled)
        emit finished(image);
}

QImage EnhancedThumbnailDownloader::loadFromCache()
{
    const QFileInfo info(m_cacheFile);
    if (!info.isFile())
        return {};
    // 86400000 is the number of milliseconds in a day. An age of exactly kFreshDays is already
    // stale; a modification time in the future gives a negative age and counts as fresh.
    const double ageDays =
            double(info.lastModified().msecsTo(QDateTime::currentDateTime())) / 86400000.0;
    if (ageDays >= kFreshDays) {
        if (!QFile::remove(m_cacheFile))
            qCDebug(lcUtils) << "Could not delete old thumbnail" << m_cacheFile;
        return {};
    }
    QImage image(m_cacheFile);
    // The unreadable file stays in place; a successful store() later replaces it.
    if (image.isNull())
        qCDebug(lcUtils) << "Cached thumbnail does not load, fetching again:" << m_cacheFile;
    return image;
}

// Blocks the worker in a local event loop until the reply has finished, then sorts out the result.
// The handlers run in this same thread, so the locals they share need no lock.
QImage EnhancedThumbnailDownloader::download()
{
    const QUrl url(m_url.trimmed());
    if (!url.isValid() || !isWebScheme(url) || url.host().isEmpty()) {
        qCWarning(lcUtils).noquote() << "Thumbnail unavailable: not an http(s) address:" << m_url;
        return {};
    }

    // Made here and not in the constructor: a network manager must be used in the thread it
    // belongs to, and the constructor runs in the creator's thread.
    QNetworkAccessManager network;
    network.setRedirectPolicy(QNetworkRequest::UserVerifiedRedirectPolicy);
    QNetworkRequest request(url);
    request.setRawHeader(QByteArrayLiteral("User-Agent"), user_agent);
    request.setMaximumRedirectsAllowed(kMaxRedirects);
    // Certificates and host names are verified by default; no error is ever ignored here.

    QNetworkReply *reply = network.get(request);
    QByteArray body;
    QString refusal; // why we aborted, when we did
    bool timedOut = false;

    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    // Started once and not restarted by arriving data or redirects, so a server that sends slowly
    // cannot stretch the limit.
    QObject::connect(&deadline, &QTimer::timeout, reply, [&] {
        timedOut = true;
        reply->abort();
    });
    QTimer cancelPoll;
    // cancel() may be called from another thread, where touching the reply is not allowed. It only
    // sets the flag, and this timer looks at it every 100 ms.
    QObject::connect(&cancelPoll, &QTimer::timeout, reply, [&] {
        if (m_cancelled) {
            refusal = QStringLiteral("cancelled");
            reply->abort();
        }
    });
    int redirects = 0;
    QObject::connect(reply, &QNetworkReply::redirected, reply, [&](const QUrl &target) {
        if (++redirects > kMaxRedirects) {
            refusal = QStringLiteral("too many redirects");
            reply->abort();
            return;
        }
        // Only web addresses, and never from HTTPS down to plain HTTP.
        const bool downgrade = reply->url().scheme().toLower() == u"https" &&
                               target.scheme().toLower() != u"https";
        if (isWebScheme(target) && !downgrade) {
            // Under the user-verified policy the reply waits at a redirect until this signal is
            // emitted.
            emit reply->redirectAllowed();
        } else {
            refusal = QStringLiteral("refused redirect to ") + target.toDisplayString();
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [&] {
        // Without a Content-Length this is 0 and passes; the count in readyRead then enforces the
        // limit.
        const qint64 announced = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
        if (announced > kMaxBodyBytes) {
            refusal = QStringLiteral("answer too large (%1 bytes)").arg(announced);
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [&] {
        body.append(reply->readAll());
        // A body of exactly 20,971,520 bytes is still accepted.
        if (body.size() > kMaxBodyBytes) {
            refusal = QStringLiteral("answer larger than %1 bytes").arg(kMaxBodyBytes);
            body.clear();
            reply->abort();
        }
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    deadline.start(m_timeoutMs);
    cancelPoll.start(100);
    // A quit() sent before exec() has no effect, so a reply that has already finished must not
    // enter the loop.
    if (!reply->isFinished())
        loop.exec();
    deadline.stop();
    cancelPoll.stop();

    if (reply->error() == QNetworkReply::NoError && refusal.isEmpty())
        body.append(reply->readAll());
    // What the checks below need is copied out before the reply is deleted.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QNetworkReply::NetworkError error = reply->error();
    const QString errorText = reply->errorString();
    delete reply;

    // Our own aborts are checked before the network error, because abort() leaves an error on the
    // reply that would otherwise be logged as a network issue. A cancel is not logged at all.
    if (m_cancelled)
        return {};
    if (timedOut) {
        qCWarning(lcUtils).noquote()
                << "Thumbnail unavailable due to network issue: no answer within" << m_timeoutMs
                << "ms from" << url.toDisplayString();
        return {};
    }
    if (!refusal.isEmpty()) {
        qCWarning(lcUtils).noquote() << "Thumbnail unavailable:" << refusal;
        return {};
    }
    // Status 0 means that no HTTP status was received, so it is not judged here.
    if (error == QNetworkReply::NoError && status != 0 && (status < 200 || status >= 300)) {
        // A redirect that was not followed any further (too many hops) or an odd answer.
        qCWarning(lcUtils).noquote()
                << "Thumbnail unavailable: HTTP" << status << "from" << url.toDisplayString();
        return {};
    }
    if (error != QNetworkReply::NoError) {
        if (status >= 400)
            qCWarning(lcUtils).noquote()
                    << "Thumbnail unavailable: HTTP" << status << "from" << url.toDisplayString();
        else
            qCWarning(lcUtils).noquote()
                    << "Thumbnail unavailable due to network issue:" << errorText;
        return {};
    }

    QBuffer buffer(&body);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // Applies the orientation stored in the image before it is measured: a 4000 x 3000 photo
    // marked as turned by 90 degrees is read as 3000 x 4000 and shrinks to 135 x 180.
    reader.setAutoTransform(true);
    const QImage decoded = reader.read();
    if (decoded.isNull()) {
        qCWarning(lcUtils).noquote()
                << "Failed to create QPixmap from downloaded data:" << reader.errorString();
        return {};
    }
    return fit_thumbnail(decoded);
}

// A failure here costs only the cached copy: run() still sends the image.
void EnhancedThumbnailDownloader::store(const QImage &image)
{
    // A temporary file of its own per worker, renamed over the cache file: a reader never sees a
    // half-written thumbnail, even when two workers fetch the same one.
    QSaveFile file(m_cacheFile);
    // The order matters: commit() does the rename and is reached only when opening and encoding
    // worked, so a failed encode leaves the old cache file as it was.
    const bool ok = file.open(QIODevice::WriteOnly) && image.save(&file, "JPEG", kJpegQuality) &&
                    file.commit();
    if (!ok) {
        qCWarning(lcUtils).noquote()
                << "Failed to cache thumbnail:" << m_cacheFile << file.errorString();
        file.cancelWriting();
        return;
    }
    // Runs only after a successful store, the one moment this worker makes the folder grow.
    CacheManager::enforce_folder_limit(m_thumbnailsDir, CacheManager::kMaxThumbnailBytes);
}
