#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class MainWindow;
class QLocalServer;
class QLocalSocket;

// The running instance's end of the hand-over (core/command_line.h): listens on this user's
// socket, accepts connections from the same user only, and reports each complete request.
class SingleInstanceServer final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SingleInstanceServer)

public:
    // A request that is not complete within this time is dropped.
    static constexpr int request_timeout_ms = 5000;

    explicit SingleInstanceServer(const QString &socket_path, QObject *parent = nullptr);
    ~SingleInstanceServer() override;

    // Listens, replacing the socket file a crashed instance left behind. False (with *error)
    // when another instance answers there or the socket cannot be made.
    bool listen(QString *error = nullptr);
    QString socket_path() const { return m_path; }

signals:
    // urls: the http(s) URLs handed over, possibly none (then: show the window).
    void request_received(const QStringList &urls, const QStringList &ignored);

private:
    void onNewConnection();
    void serve(QLocalSocket *socket);

    QString m_path;
    QLocalServer *m_server;
};

// What a hand-over does in the running window: shows and raises it, and queues each URL through
// the queue page as if added by hand. ignored: arguments that were not http(s) URLs, logged.
void open_in_window(MainWindow &window, const QStringList &urls, const QStringList &ignored);
