#include "support/test_http_server.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSslConfiguration>
#include <QSslServer>
#include <QSslSocket>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

// Lives in the server thread, together with the sockets and timers made from it. Its connections
// use lambdas, so no Q_OBJECT is needed.
class TestHttpServerWorker final : public QObject
{
public:
    explicit TestHttpServerWorker(TestHttpServer *owner)
        : m_owner(owner)
    {
    }

    // Must run in the server thread, because a QObject cannot get a parent that lives in another
    // thread. Port 0 lets the system choose a free one, which port() then reports.
    bool listen()
    {
        if (m_owner->m_tls) {
            auto *server = new QSslServer(this);
            QSslConfiguration config = QSslConfiguration::defaultConfiguration();
            config.setLocalCertificateChain(m_owner->m_chain);
            config.setPrivateKey(m_owner->m_key);
            // The server asks clients for no certificate. This does not affect how a client checks
            // the server.
            config.setPeerVerifyMode(QSslSocket::VerifyNone);
            server->setSslConfiguration(config);
            server->setHandshakeTimeout(5000);
            m_server = server;
        } else {
            m_server = new QTcpServer(this);
        }
        // With QSslServer a connection becomes pending after its handshake, so handle() gets a
        // socket that is ready for HTTP in both modes.
        connect(m_server, &QTcpServer::pendingConnectionAvailable, this, [this] {
            while (QTcpSocket *socket = m_server->nextPendingConnection())
                handle(socket);
        });
        return m_server->listen(QHostAddress::LocalHost, 0);
    }

    quint16 port() const { return m_server ? m_server->serverPort() : 0; }

private:
    // The buffer is shared with the lambda because a request head may arrive in several pieces.
    void handle(QTcpSocket *socket)
    {
        auto buffer = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket, buffer] {
            buffer->append(socket->readAll());
            const int end = buffer->indexOf("\r\n\r\n");
            // Waits for the blank line that ends the head. The property stops a second answer when
            // more bytes follow, such as a request body, which is collected but not parsed.
            if (end < 0 || socket->property("answered").toBool())
                return;
            socket->setProperty("answered", true);
            TestHttpServer::Request request;
            // For "GET /a?b=1 HTTP/1.1" the method is GET and the path "/a?b=1", query included.
            // Splitting at '\n' leaves a '\r' on each line, which trimmed() removes.
            const QList<QByteArray> lines = buffer->left(end).split('\n');
            const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
            request.method = first.value(0);
            request.path = first.value(1);
            for (int i = 1; i < lines.size(); ++i) {
                const int colon = lines[i].indexOf(':');
                if (colon > 0)
                    request.headers.insert(lines[i].left(colon).trimmed().toLower(),
                                           lines[i].mid(colon + 1).trimmed());
            }
            // Runs the handler in the server thread, so a handler that blocks holds up the other
            // connections of this server.
            const TestHttpServer::Response response = m_owner->respond(request);
            // The socket stays open and silent until the client gives up or the server is
            // destroyed.
            if (response.never_answer)
                return;
            // The socket is the timer's context, so if the client leaves during the delay the
            // callback is dropped with it.
            QTimer::singleShot(response.delay_ms, socket,
                               [socket, response] { send(socket, response); });
        });
    }

    static void send(QTcpSocket *socket, const TestHttpServer::Response &response)
    {
        QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + " " +
                          reason(response.status) + "\r\n";
        head += "Content-Type: " + response.content_type + "\r\n";
        // -2 leaves the header out, so the end of the body is marked by the close. A value of 0 or
        // more is sent as given, even if it does not fit the body: 1000 with a 400-byte body looks
        // to the client like a cut transfer. Other negative values use the real size.
        if (response.content_length != -2)
            head += "Content-Length: " +
                    QByteArray::number(response.content_length >= 0 ? response.content_length
                                                                    : response.body.size()) +
                    "\r\n";
        for (const auto &[name, value] : response.headers)
            head += name + ": " + value + "\r\n";
        head += "Connection: close\r\n\r\n";
        socket->write(head);
        if (response.chunk_delay_ms <= 0) {
            socket->write(response.body);
            // disconnectFromHost() closes after the pending bytes have been written, so the body
            // is not cut here.
            socket->disconnectFromHost();
            return;
        }
        auto offset = std::make_shared<qint64>(0);
        // As a child of the socket, the timer ends with it when the client disconnects midway.
        auto *timer = new QTimer(socket);
        QObject::connect(timer, &QTimer::timeout, socket, [socket, response, offset, timer] {
            // One piece of up to 16384 bytes per tick, the first after one delay. A 40000-byte
            // body at 100 ms goes out as 16384, 16384 and 7232 bytes, the last at about 300 ms. An
            // empty body closes on the first tick.
            const QByteArray chunk = response.body.mid(*offset, 16384);
            *offset += chunk.size();
            socket->write(chunk);
            if (*offset >= response.body.size()) {
                timer->stop();
                socket->disconnectFromHost();
            }
        });
        timer->start(response.chunk_delay_ms);
    }

    static QByteArray reason(int status)
    {
        switch (status) {
        case 200:
            return "OK";
        case 206:
            return "Partial Content";
        case 301:
            return "Moved Permanently";
        case 302:
            return "Found";
        case 404:
            return "Not Found";
        case 500:
            return "Internal Server Error";
        default:
            return "Status";
        }
    }

    TestHttpServer *m_owner;
    QTcpServer *m_server{nullptr};
};

TestHttpServer::TestHttpServer() = default;

TestHttpServer::~TestHttpServer()
{
    // The worker's sockets and timers belong to the server thread, so it is deleted there, while
    // the event loop still runs. The blocking call means the destructor must not run in that
    // thread.
    if (m_worker) {
        QMetaObject::invokeMethod(
                m_worker, [this] { delete m_worker; }, Qt::BlockingQueuedConnection);
        m_worker = nullptr;
    }
    m_thread.quit();
    m_thread.wait();
}

// Call before start(): the listener reads these values once, when it is created.
void TestHttpServer::use_tls(const QList<QSslCertificate> &chain, const QSslKey &key)
{
    m_tls = true;
    m_chain = chain;
    m_key = key;
}

bool TestHttpServer::start()
{
    // The QThread object itself lives in the calling thread: the worker is what runs in the
    // server thread, so the blocking call goes to it.
    m_worker = new TestHttpServerWorker(this);
    m_worker->moveToThread(&m_thread);
    m_thread.start();
    bool ok = false;
    // The call waits for the lambda, so the reference to ok stays valid and the port is set when
    // start() returns. On failure the worker remains until the destructor.
    QMetaObject::invokeMethod(
            m_worker,
            [this, &ok] {
                ok = m_worker->listen();
                m_port = m_worker->port();
            },
            Qt::BlockingQueuedConnection);
    return ok;
}

QString TestHttpServer::base_url() const
{
    return (m_tls ? QStringLiteral("https://127.0.0.1:") : QStringLiteral("http://127.0.0.1:")) +
           QString::number(m_port);
}

void TestHttpServer::route(const QByteArray &path, Response response)
{
    route(path, [response](const Request &) { return response; });
}

// path is matched without its query and still percent-encoded. A second route for the same path
// replaces the first, also while the server runs.
void TestHttpServer::route(const QByteArray &path, Handler handler)
{
    QMutexLocker lock(&m_mutex);
    m_routes.insert(path, std::move(handler));
}

void TestHttpServer::serve_folder(const QByteArray &prefix, const QString &folder)
{
    QMutexLocker lock(&m_mutex);
    m_folders.append({prefix, folder});
}

// Returns a copy, so later requests do not change what the caller holds.
QList<TestHttpServer::Request> TestHttpServer::requests() const
{
    QMutexLocker lock(&m_mutex);
    return m_requests;
}

int TestHttpServer::request_count(const QByteArray &path) const
{
    QMutexLocker lock(&m_mutex);
    int count = 0;
    for (const Request &request : m_requests) {
        if (request.path.split('?').value(0) == path)
            ++count;
    }
    return count;
}

// Logs the request before anything is decided, so those that get a 404 or no answer are counted
// too.
TestHttpServer::Response TestHttpServer::respond(const Request &request)
{
    Handler handler;
    QList<QPair<QByteArray, QString>> folders;
    {
        // The handler and folders are copied under the lock and used after it is released. A
        // handler may therefore call route() or requests() itself without deadlocking on the
        // mutex.
        QMutexLocker lock(&m_mutex);
        m_requests.append(request);
        handler = m_routes.value(request.path.split('?').value(0));
        folders = m_folders;
    }
    if (handler)
        return handler(request);
    const QByteArray path = QUrl::fromPercentEncoding(request.path.split('?').value(0)).toUtf8();
    for (const auto &[prefix, folder] : folders) {
        // The added slash keeps "/media" from matching "/media2/a.ts". For "/media/hls/a.ts" the
        // relative path is "hls/a.ts".
        if (!path.startsWith(QByteArray(prefix + '/')))
            continue;
        const QString relative = QString::fromUtf8(path.mid(prefix.size() + 1));
        // Checked after percent-decoding, so "%2e%2e" is caught too, as is a plain name like
        // "a..b". Leaving the loop gives a 404 without trying later folders; a file that cannot be
        // opened ends the same way.
        if (relative.contains(QStringLiteral("..")))
            break;
        QFile file(QDir(folder).filePath(relative));
        if (!file.open(QIODevice::ReadOnly))
            break;
        Response response;
        response.body = file.readAll();
        if (relative.endsWith(QStringLiteral(".m3u8")))
            response.content_type = "application/vnd.apple.mpegurl";
        else if (relative.endsWith(QStringLiteral(".mpd")))
            response.content_type = "application/dash+xml";
        else if (relative.endsWith(QStringLiteral(".mp4")) ||
                 relative.endsWith(QStringLiteral(".m4s")))
            response.content_type = "video/mp4";
        else if (relative.endsWith(QStringLiteral(".ts")))
            response.content_type = "video/mp2t";
        return response;
    }
    Response missing;
    missing.status = 404;
    missing.body = "not found";
    missing.content_type = "text/plain";
    return missing;
}

// Makes a CA, a server key with its request, and a server certificate signed by that CA, valid for
// two days. The file names are relative, so the commands run inside folder.
TestCertificates make_test_certificates(const QString &folder)
{
    TestCertificates result;
    QDir dir(folder);
    auto run = [&](const QStringList &args) {
        QProcess openssl;
        openssl.setWorkingDirectory(folder);
        openssl.start(QStringLiteral("openssl"), args);
        // A missing openssl, a crash, an error status or more than 30 seconds all count as
        // failure.
        return openssl.waitForFinished(30000) && openssl.exitStatus() == QProcess::NormalExit &&
               openssl.exitCode() == 0;
    };
    QFile ext(dir.filePath(QStringLiteral("server.ext")));
    if (!ext.open(QIODevice::WriteOnly))
        return result;
    ext.write("subjectAltName=IP:127.0.0.1,DNS:localhost\nbasicConstraints=CA:FALSE\n");
    ext.close();
    // Each step reads files from the one before, and && stops at the first failure. -nodes leaves
    // the keys unencrypted, so they load without a passphrase.
    const bool ok =
            run({QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                 QStringLiteral("rsa:2048"), QStringLiteral("-nodes"), QStringLiteral("-keyout"),
                 QStringLiteral("ca.key"), QStringLiteral("-out"), QStringLiteral("ca.pem"),
                 QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                 QStringLiteral("/CN=Tolbrin Test CA")}) &&
            run({QStringLiteral("req"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                 QStringLiteral("-nodes"), QStringLiteral("-keyout"), QStringLiteral("server.key"),
                 QStringLiteral("-out"), QStringLiteral("server.csr"), QStringLiteral("-subj"),
                 QStringLiteral("/CN=127.0.0.1")}) &&
            run({QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"),
                 QStringLiteral("server.csr"), QStringLiteral("-CA"), QStringLiteral("ca.pem"),
                 QStringLiteral("-CAkey"), QStringLiteral("ca.key"),
                 QStringLiteral("-CAcreateserial"), QStringLiteral("-out"),
                 QStringLiteral("server.pem"), QStringLiteral("-days"), QStringLiteral("2"),
                 QStringLiteral("-extfile"), QStringLiteral("server.ext")});
    if (!ok)
        return result;
    auto readFile = [&](const QString &name) {
        QFile file(dir.filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    result.ca = QSslCertificate(readFile(QStringLiteral("ca.pem")));
    result.server = QSslCertificate(readFile(QStringLiteral("server.pem")));
    result.server_key = QSslKey(readFile(QStringLiteral("server.key")), QSsl::Rsa);
    result.ca_file = dir.filePath(QStringLiteral("ca.pem"));
    // A file that could not be read gives empty data and so a null object, which is caught here.
    result.ok = !result.ca.isNull() && !result.server.isNull() && !result.server_key.isNull();
    return result;
}
