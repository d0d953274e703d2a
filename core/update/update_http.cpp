#include "core/update/update_http.h"

#include "core/app_info.h"
#include "core/update/update_settings.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslConfiguration>
#include <QThread>
#include <QTimer>

QByteArray update_user_agent()
{
    return "Tolbrin/" + app_info::APP_VERSION.toUtf8();
}

namespace {

// How often a request on a worker thread looks whether its thread was asked to stop.
constexpr int kInterruptionPollMs = 100;

// Qt's error texts often quote the address; the manifest address is a secret of the
// installation, so texts name only what went wrong.
QString redacted(QString text, const QUrl &url)
{
    const QStringList forms = {url.toString(),
                               url.toDisplayString(),
                               url.toString(QUrl::RemoveQuery | QUrl::RemoveFragment),
                               url.toString(QUrl::RemoveUserInfo),
                               url.path(),
                               url.host()};
    for (const QString &form : forms) {
        if (form.size() > 1)
            //: Stands for the update server's address, which error texts do not show
            text.replace(form, QCoreApplication::translate("Update", "<update server>"));
    }
    return text;
}

QString statusText(int status, const QByteArray &reason)
{
    if (reason.isEmpty())
        return QCoreApplication::translate("Update", "HTTP error %1").arg(status);
    //: %1 is the status number, %2 the server's words for it
    return QCoreApplication::translate("Update", "HTTP error %1 (%2)")
            .arg(QString::number(status), QString::fromLatin1(reason));
}

QString tooLarge(qint64 max_bytes)
{
    return QCoreApplication::translate("Update", "Response is larger than %1 bytes")
            .arg(QString::number(max_bytes));
}

} // namespace

UpdateHttpResult update_http_get(const UpdateHttpRequest &request, const UpdateSettings &settings,
                                 const UpdateHttpSink &sink, const UpdateHttpStarted &started)
{
    UpdateHttpResult result;
    if (request.url.scheme().compare(QStringLiteral("https"), Qt::CaseInsensitive) != 0 ||
        request.url.host().isEmpty()) {
        result.error = QCoreApplication::translate("Update", "Only https addresses are allowed");
        return result;
    }

    QNetworkAccessManager manager;
    QNetworkRequest netRequest(request.url);
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    if (!settings.extra_ca_certificates.isEmpty())
        tls.addCaCertificates(settings.extra_ca_certificates);
    netRequest.setSslConfiguration(tls);
    netRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute, request.redirect_policy);
    netRequest.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                            QNetworkRequest::AlwaysNetwork);
    netRequest.setRawHeader("User-Agent", update_user_agent());
    for (const auto &[name, value] : request.headers)
        netRequest.setRawHeader(name, value);

    QNetworkReply *reply = manager.get(netRequest);
    // Keep at most a few blocks in memory: the body goes to the sink as it arrives.
    reply->setReadBufferSize(std::max<qint64>(request.block_size * 4, 1 << 20));

    QEventLoop loop;
    QTimer idle;
    idle.setSingleShot(true);
    idle.setInterval(std::max(1, settings.timeout_ms));
    bool finished = false;
    bool failed = false;

    auto fail = [&](const QString &error) {
        if (failed)
            return;
        failed = true;
        result.error = error;
        reply->abort();
    };

    auto drain = [&](bool all) {
        while (!failed) {
            const qint64 available = reply->bytesAvailable();
            if (available <= 0 || (!all && available < request.block_size))
                return;
            const QByteArray block = reply->read(std::min(available, request.block_size));
            if (block.isEmpty())
                return;
            result.received += block.size();
            if (request.max_body_bytes >= 0 && result.received > request.max_body_bytes) {
                fail(tooLarge(request.max_body_bytes));
                return;
            }
            QString sinkError;
            if (sink && !sink(block, &sinkError)) {
                result.aborted_by_sink = true;
                fail(sinkError.isEmpty() ? QCoreApplication::translate("Update", "Transfer stopped")
                                         : sinkError);
                return;
            }
        }
    };

    auto headersArrived = [&] {
        if (result.response_started || failed)
            return;
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (!status.isValid())
            return;
        // A redirect that is followed reports its own headers first; wait for the final ones.
        const int code = status.toInt();
        if (code >= 300 && code < 400 && reply->hasRawHeader("Location") &&
            request.redirect_policy != QNetworkRequest::ManualRedirectPolicy)
            return;
        result.response_started = true;
        result.http_status = code;
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        result.content_length = length.isValid() ? length.toLongLong() : -1;
        if (code >= 200 && code < 300 && request.max_body_bytes >= 0 &&
            result.content_length > request.max_body_bytes) {
            fail(tooLarge(request.max_body_bytes));
            return;
        }
        if (code < 200 || code >= 300) {
            fail(statusText(
                    code,
                    reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray()));
            return;
        }
        if (started)
            started(result);
    };

    QObject::connect(&idle, &QTimer::timeout, &loop, [&] {
        result.timed_out = true;
        fail(result.response_started
                     ? QCoreApplication::translate("Update", "The read operation timed out")
                     : QCoreApplication::translate("Update", "Connection timed out"));
    });
    QObject::connect(reply, &QNetworkReply::metaDataChanged, &loop, [&] {
        idle.start();
        headersArrived();
    });
    QObject::connect(reply, &QNetworkReply::encrypted, &loop, [&] { idle.start(); });
    QObject::connect(reply, &QNetworkReply::redirected, &loop, [&](const QUrl &to) {
        result.redirects << to;
        idle.start();
    });
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
        idle.start();
        headersArrived();
        if (result.response_started)
            drain(false);
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    // A worker thread asked to stop (the reaper's stop at the window's close) ends its request
    // at once rather than when the server answers or the time-out passes.
    QTimer interruption;
    interruption.setInterval(kInterruptionPollMs);
    QObject::connect(&interruption, &QTimer::timeout, &loop, [&] {
        if (QThread::currentThread()->isInterruptionRequested())
            fail(QCoreApplication::translate("Update", "Transfer stopped"));
    });
    interruption.start();

    idle.start();
    if (!reply->isFinished())
        loop.exec(); // the progress dialog's Cancel stays usable
    idle.stop();
    interruption.stop();

    if (!failed) {
        headersArrived();
        if (result.response_started && reply->error() == QNetworkReply::NoError)
            drain(true);
    }
    if (!failed && reply->error() != QNetworkReply::NoError) {
        failed = true;
        const int code = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (code >= 400)
            result.error = statusText(
                    code,
                    reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray());
        else
            result.error = reply->errorString();
    }
    if (!failed && !result.response_started) {
        failed = true;
        result.error = QCoreApplication::translate("Update", "No response from the server");
    }
    Q_UNUSED(finished);
    result.final_url = reply->url();
    result.error = redacted(result.error, request.url);
    result.ok = !failed;
    return result; // the manager deletes the reply
}
