/*
 * Serves a local socket in the running instance and turns what another start sends into work for
 * the main window. listen() opens the socket and puts a notifier on it; an activation runs
 * acceptPending(), which checks the peer's uid and the number of open connections before serve()
 * reads the request. A decoded request is acknowledged and reported through request_received, and
 * open_in_window() carries out such a request. Accepting, reading and timing out are callbacks of
 * the Qt event loop, so they share the counter and log flags without locks.
 */
#include "gui/single_instance.h"

#include "core/command_line.h"
#include "core/download_service.h"
#include "core/logging.h"
#include "gui/main_window.h"

#include <QFile>
#include <QLocalSocket>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <memory>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The uid of the process at the other end of a local socket, or -1 when it cannot be told.
qint64 peerUid(int fd)
{
    ucred credentials{};
    socklen_t size = sizeof(credentials);
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0 ||
        size != sizeof(credentials))
        return -1;
    // Widened because uid_t is unsigned: 4294967295 stays positive here and is not mistaken for
    // the -1 of a failed lookup.
    return qint64(credentials.uid);
}

QString errnoText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

SingleInstanceServer::SingleInstanceServer(const QString &socket_path, QObject *parent)
    : QObject(parent)
    , m_path(socket_path)
{
}

SingleInstanceServer::~SingleInstanceServer()
{
    // The notifier goes first, so it never watches a descriptor that is closed or already reused.
    delete m_notifier;
    if (m_fd < 0)
        return;
    ::close(m_fd);
    struct stat st
    {
    };
    const QByteArray path = QFile::encodeName(m_path);
    // Device and inode together tell whether the path still names the file recorded in listen().
    if (::lstat(path.constData(), &st) == 0 && quint64(st.st_dev) == m_device &&
        quint64(st.st_ino) == m_inode)
        ::unlink(path.constData());
}

// A call after a success returns true at once. A failure leaves m_fd at -1, so the call can be
// repeated and the destructor touches no file.
bool SingleInstanceServer::listen(QString *error)
{
    auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    if (m_fd >= 0)
        return true;
    const QByteArray path = QFile::encodeName(m_path);
    int fd = open_local_socket(m_path, LocalSocketRole::Listen);
    // Relies on open_local_socket() leaving its cause in errno. EADDRINUSE alone does not tell a
    // live socket from a leftover file, hence the question to instance_listens() before the
    // unlink. The second open is the last try; its failure is reported below like that of the
    // first.
    if (fd < 0 && errno == EADDRINUSE) {
        // Either an instance that answers there, or the file of one that crashed.
        if (instance_listens(m_path))
            return fail(QStringLiteral("another instance listens on ") + m_path);
        qCWarning(lcMain).noquote()
                << QStringLiteral("Removing the stale instance socket ") + m_path;
        ::unlink(path.constData());
        fd = open_local_socket(m_path, LocalSocketRole::Listen);
    }
    if (fd < 0)
        return fail(m_path + QStringLiteral(": ") + errnoText(errno));
    // The folder is the user's alone already; the socket is as well.
    ::chmod(path.constData(), 0600);
    struct stat st
    {
    };
    if (::lstat(path.constData(), &st) == 0) {
        m_device = quint64(st.st_dev);
        m_inode = quint64(st.st_ino);
    }
    m_fd = fd;
    m_notifier = new QSocketNotifier(qintptr(fd), QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SingleInstanceServer::acceptPending);
    return true;
}

// Takes connections until accept4() finds the backlog empty. It reports that as EAGAIN only when
// m_fd is non-blocking; on a blocking descriptor the loop would stall the event loop here.
void SingleInstanceServer::acceptPending()
{
    for (;;) {
        const int client = ::accept4(m_fd, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (client < 0) {
            const int why = errno;
            // An interrupting signal, or a client that left before its turn, says nothing about
            // the next connection.
            if (why == EINTR || why == ECONNABORTED)
                continue;
            if (why == EAGAIN || why == EWOULDBLOCK)
                return;
            // No descriptor or memory left: the connection waits in the backlog and the server
            // keeps listening. The notifier would fire again at once, so it rests a moment.
            if (!m_acceptFailureLogged)
                qCWarning(lcMain).noquote()
                        << QStringLiteral("Could not accept an instance connection: ") +
                                   errnoText(why);
            // One warning per run of failures: with a pause of 200 ms, a lasting shortage would
            // otherwise log about five a second.
            m_acceptFailureLogged = true;
            m_notifier->setEnabled(false);
            QTimer::singleShot(accept_retry_ms, this, [this] { m_notifier->setEnabled(true); });
            return;
        }
        m_acceptFailureLogged = false;
        const qint64 uid = peerUid(client);
        // Checked before the limit, so connections of other users take none of the 32 places. The
        // -1 of a failed lookup equals no uid and is refused here as well.
        if (uid != qint64(::getuid())) {
            qCWarning(lcMain) << "Refused an instance connection from uid" << uid;
            ::close(client);
            continue;
        }
        if (m_connections >= max_connections) {
            if (!m_refusalLogged)
                qCWarning(lcMain) << "Refused instance connections beyond" << max_connections
                                  << "at once";
            m_refusalLogged = true;
            ::close(client);
            continue;
        }
        auto *socket = new QLocalSocket(this);
        if (!socket->setSocketDescriptor(qintptr(client), QLocalSocket::ConnectedState,
                                         QIODevice::ReadWrite)) {
            qCWarning(lcMain).noquote()
                    << QStringLiteral("Could not serve an instance connection: ") +
                               socket->errorString();
            ::close(client);
            delete socket;
            continue;
        }
        ++m_connections;
        // Counts down when the socket object goes, however its request ended. A socket that failed
        // above was deleted before this connection was made, so it cannot lower a count it never
        // raised.
        connect(socket, &QObject::destroyed, this, [this] {
            --m_connections;
            m_refusalLogged = false;
        });
        serve(socket);
    }
}

// The timer is a child of the socket and the readyRead handler holds the decoder, so deleting the
// socket frees both.
void SingleInstanceServer::serve(QLocalSocket *socket)
{
    auto decoder = std::make_shared<instance_message::RequestDecoder>();
    auto *timeout = new QTimer(socket);
    timeout->setSingleShot(true);
    connect(timeout, &QTimer::timeout, socket, [socket] {
        qCWarning(lcMain) << "Dropped an instance request that did not complete";
        socket->abort();
        socket->deleteLater();
    });
    // Started once and not renewed by arriving data: a client that sends one byte a second is
    // still cut off after 5 s.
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
            socket->deleteLater();
            return;
        }
        // The answer goes out before the signal, so the client does not wait while the URLs are
        // queued.
        socket->write(QByteArray(instance_message::accepted) + '\n');
        socket->flush();
        socket->disconnectFromServer();
        // The socket is deleted through deleteLater(), so it and the decoder still exist here even
        // if the disconnect is already complete.
        emit request_received(decoder->urls(), decoder->ignored());
    });
}

void open_in_window(MainWindow &window, const QStringList &urls, const QStringList &ignored)
{
    for (const QString &argument : ignored)
        qCWarning(lcMain).noquote()
                << QStringLiteral("Ignored an argument that is not an http(s) URL: ") + argument;
    window.show();
    // Clears the minimized bit alone, so a maximized window comes back maximized.
    window.setWindowState(window.windowState() & ~Qt::WindowMinimized);
    window.raise();
    window.activateWindow();
    if (urls.isEmpty() && ignored.isEmpty())
        qCInfo(lcMain) << "Window shown for another start";
    for (const QString &url : urls) {
        // add_url() is tried only when queue_whole_list() returns false. A URL that both turn down
        // is logged, and the loop goes on with the next.
        if (window.download_service().queue_whole_list(url))
            qCInfo(lcMain).noquote()
                    << QStringLiteral("📥 Listing a playlist from the command line: ") + url;
        else if (window.download_service().add_url(url))
            qCInfo(lcMain).noquote() << QStringLiteral("📥 Queued from the command line: ") + url;
        else
            qCWarning(lcMain).noquote()
                    << QStringLiteral("Not queued from the command line: ") + url;
    }
}
