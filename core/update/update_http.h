#pragma once

#include <QByteArray>
#include <QList>
#include <QNetworkRequest>
#include <QPair>
#include <QString>
#include <QUrl>

#include <functional>

struct UpdateSettings;

// One HTTPS GET of the updater: TLS with certificate and host-name verification, a time-out
// for connecting and for each read (restarted by every sign of life), the body handed over in
// blocks. Runs a local event loop on the calling thread, which may be any thread.
struct UpdateHttpRequest
{
    QUrl url;
    QList<QPair<QByteArray, QByteArray>> headers;
    QNetworkRequest::RedirectPolicy redirect_policy{QNetworkRequest::NoLessSafeRedirectPolicy};
    qint64 block_size{262144};
    qint64 max_body_bytes{-1}; // -1: no limit
};

struct UpdateHttpResult
{
    bool ok{false};
    bool response_started{false}; // a status line and headers arrived
    bool timed_out{false};
    bool aborted_by_sink{false};
    int http_status{0};
    qint64 content_length{-1}; // -1: the server sent none
    qint64 received{0};
    QUrl final_url;        // where the body came from, after redirects
    QList<QUrl> redirects; // each address a redirect led to, in order
    QString error;         // in the user's language, free of the request's address
};

// Called with each block of the body (block_size bytes, the last one shorter). Returning false
// ends the request as failed with *error.
using UpdateHttpSink = std::function<bool(const QByteArray &block, QString *error)>;
// Called once when the status and headers are known and the status is a success.
using UpdateHttpStarted = std::function<void(const UpdateHttpResult &result)>;

UpdateHttpResult update_http_get(const UpdateHttpRequest &request, const UpdateSettings &settings,
                                 const UpdateHttpSink &sink, const UpdateHttpStarted &started = {});

// "User-Agent" value of every request: "Tolbrin/" + APP_VERSION.
QByteArray update_user_agent();
