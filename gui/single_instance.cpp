#include "gui/single_instance.h"

#include "core/command_line.h"
#include "core/download_service.h"
#include "core/logging.h"
#include "gui/main_window.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>

#include <memory>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The uid of the process at the other end of a local socket, or -1 when it cannot be told.
qint64 peerUid(const QLocalSocket &socket)
{
    ucred credentials{};
    socklen_t size = sizeof(credentials);
    if (::getsockopt(int(socket.socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &credentials,
                     &size) != 0 ||
        size != sizeof(credentials))
        return -1;
    return qint64(credentials.uid);
}

} // namespace

SingleInstanceServer::SingleInstanceServer(const QString &socket_path, QObject *parent)
    : QObject(parent)
    , m_path(socket_path)
    , m_server(new QLocalServer(this))
{
    // The socket file is the user's alone (the runtime folder is private to the user as well).
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstanceServer::onNewConnection);
}

SingleInstanceServer::~SingleInstanceServer()
{
    m_server->close();
}

bool SingleInstanceServer::listen(QString *error)
{
    if (m_server->listen(m_path))
        return true;
    if (m_server->serverError() == QAbstractSocket::AddressInUseError) {
        // Either an instance that started meanwhile, or the file of one that crashed.
        QString why;
        if (hand_over_to_instance(m_path, {}, 2000, &why) != HandOverResult::NoInstance) {
            if (error)
                *error = QStringLiteral("another instance listens on ") + m_path;
            return false;
        }
        qCWarning(lcMain).noquote()
                << QStringLiteral("Removing the stale instance socket ") + m_path;
        QLocalServer::removeServer(m_path);
        if (m_server->listen(m_path))
            return true;
    }
    if (error)
        *error = m_server->errorString();
    return false;
}

void SingleInstanceServer::onNewConnection()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        socket->setParent(this);
        const qint64 uid = peerUid(*socket);
        if (uid != qint64(::getuid())) {
            qCWarning(lcMain) << "Refused an instance connection from uid" << uid;
            socket->abort();
            socket->deleteLater();
            continue;
        }
        serve(socket);
    }
}

void SingleInstanceServer::serve(QLocalSocket *socket)
{
    auto decoder = std::make_shared<instance_message::RequestDecoder>();
    auto *timeout = new QTimer(socket);
    timeout->setSingleShot(true);
    connect(timeout, &QTimer::timeout, socket, [socket] {
        qCWarning(lcMain) << "Dropped an instance request that did not complete";
        socket->abort();
    });
    timeout->start(request_timeout_ms);
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket, decoder, timeout] {
        using State = instance_message::RequestDecoder::State;
        const State state = decoder->feed(socket->readAll());
        if (state == State::Incomplete)
            return;
        timeout->stop();
        if (state == State::Invalid) {
            qCWarning(lcMain) << "Dropped a malformed instance request";
            socket->abort();
            return;
        }
        socket->write(QByteArray(instance_message::accepted) + '\n');
        socket->flush();
        socket->disconnectFromServer();
        emit request_received(decoder->urls(), decoder->ignored());
    });
}

void open_in_window(MainWindow &window, const QStringList &urls, const QStringList &ignored)
{
    for (const QString &argument : ignored)
        qCWarning(lcMain).noquote()
                << QStringLiteral("Ignored an argument that is not an http(s) URL: ") + argument;
    window.show();
    window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.raise();
    window.activateWindow();
    if (urls.isEmpty() && ignored.isEmpty())
        qCInfo(lcMain) << "Window shown for another start";
    for (const QString &url : urls) {
        if (window.download_service().add_url(url))
            qCInfo(lcMain).noquote() << QStringLiteral("📥 Queued from the command line: ") + url;
        else
            qCWarning(lcMain).noquote()
                    << QStringLiteral("Not queued from the command line: ") + url;
    }
}
