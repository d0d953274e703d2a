#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class MainWindow;
class QLocalSocket;
class QSocketNotifier;

// The running instance's end of the hand-over (core/command_line.h): listens on this user's
// socket, accepts connections from the same user only, and reports each complete request.
class SingleInstanceServer final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SingleInstanceServer)

public:
    // A request that is not complete within this time is dropped.
    static constexpr int request_timeout_ms = 5000;
    // Connections served at once; more are closed as they come, so that idle connections cannot
    // use up the descriptors the rest of the program needs.
    static constexpr int max_connections = 32;
    // After a failed accept (no descriptor left) the server looks again after this pause.
    static constexpr int accept_retry_ms = 200;

    explicit SingleInstanceServer(const QString &socket_path, QObject *parent = nullptr);
    // Stops listening and removes the socket file, unless it is another one by now.
    ~SingleInstanceServer() override;

    // Listens, replacing the socket file a crashed instance left behind; a socket on which a
    // process listens is never replaced. False (with *error) when another instance answers
    // there or the socket cannot be made. Accept errors later never end the listening.
    bool listen(QString *error = nullptr);
    QString socket_path() const { return m_path; }

signals:
    // urls: the http(s) URLs handed over, possibly none (then: show the window).
    void request_received(const QStringList &urls, const QStringList &ignored);

private:
    void acceptPending();
    void serve(QLocalSocket *socket);

    QString m_path;
    int m_fd{-1};
    // The socket file this server made, to remove that one only.
    quint64 m_device{0};
    quint64 m_inode{0};
    QSocketNotifier *m_notifier{nullptr};
    int m_connections{0};
    bool m_acceptFailureLogged{false};
    bool m_refusalLogged{false};
};

// What a hand-over does in the running window: shows and raises it, and queues each URL through
// the queue page as if added by hand. ignored: arguments that were not http(s) URLs, logged.
void open_in_window(MainWindow &window, const QStringList &urls, const QStringList &ignored);
