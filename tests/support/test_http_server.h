#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QPair>
#include <QSslCertificate>
#include <QSslKey>
#include <QString>
#include <QThread>

#include <functional>
#include <memory>

// A small HTTP/1.1 (optionally HTTPS) server on 127.0.0.1 for tests, running in a thread of its
// own so that code under test may block on it. Routes are exact paths (query ignored); a route
// may also serve a folder. Connections are closed after each response.
class TestHttpServer final
{
public:
    struct Response
    {
        int status{200};
        QByteArray body;
        QList<QPair<QByteArray, QByteArray>> headers; // extra headers
        QByteArray content_type{"application/octet-stream"};
        // Send this Content-Length instead of the body's size (-1: the real size; -2: none).
        qint64 content_length{-1};
        int delay_ms{0};          // wait before answering
        bool never_answer{false}; // read the request and stay silent
        int chunk_delay_ms{0};    // pause between 16 KiB chunks of the body
    };
    struct Request
    {
        QByteArray method;
        QByteArray path;                       // with the query
        QHash<QByteArray, QByteArray> headers; // lower-case names
    };
    using Handler = std::function<Response(const Request &)>;

    TestHttpServer();
    ~TestHttpServer();

    // TLS with the given certificate chain and key; call before start().
    void use_tls(const QList<QSslCertificate> &chain, const QSslKey &key);

    bool start();
    quint16 port() const { return m_port; }
    QString base_url() const; // "http://127.0.0.1:<port>" or "https://…"

    void route(const QByteArray &path, Response response);
    void route(const QByteArray &path, Handler handler);
    // GET <prefix>/<file> serves files below folder.
    void serve_folder(const QByteArray &prefix, const QString &folder);

    // Requests seen so far, in order.
    QList<Request> requests() const;
    int request_count(const QByteArray &path) const;

private:
    friend class TestHttpServerWorker;
    Response respond(const Request &request);

    QThread m_thread;
    class TestHttpServerWorker *m_worker{nullptr};
    quint16 m_port{0};
    bool m_tls{false};
    QList<QSslCertificate> m_chain;
    QSslKey m_key;
    mutable QMutex m_mutex;
    QHash<QByteArray, Handler> m_routes;
    QList<QPair<QByteArray, QString>> m_folders;
    QList<Request> m_requests;
};

// A throw-away certificate authority and a server certificate for 127.0.0.1 and localhost, made
// with openssl in a temporary folder.
struct TestCertificates
{
    QSslCertificate ca;
    QSslCertificate server;
    QSslKey server_key;
    QString ca_file; // PEM of the CA
    bool ok{false};
};
TestCertificates make_test_certificates(const QString &folder);
