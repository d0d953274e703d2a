#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// What the program was asked on its command line: tolbrin [--help | --version] [URL...].
struct CommandLineRequest
{
    enum class Action { Run, ShowHelp, ShowVersion, Fail };
    Action action{Action::Run};
    // The http and https URLs, in the order given, each once.
    QStringList urls;
    // Arguments that are not such URLs; the start goes on without them.
    QStringList ignored;
    // What to print for ShowHelp, ShowVersion (stdout) and Fail (stderr).
    QString output;
};

// arguments as the process got them, the program's name first. Options of Qt's own (-platform,
// -style, ...) are accepted and left for the application object.
CommandLineRequest parse_command_line(const QStringList &arguments);

// The text of --version: "Tolbrin 2.0.0".
QString version_text();

// The hand-over of URLs to an instance that is already running, over a local socket. The
// connection carries UTF-8 lines: a greeting, one URL a line, an empty line as the end; the
// answer is one line. No URL at all asks the running instance to show its window.
namespace instance_message {

inline constexpr int max_line_bytes = 8192;
inline constexpr int max_urls = 200;
inline constexpr char greeting[] = "tolbrin-open 1";
inline constexpr char accepted[] = "ok";

QByteArray encode_request(const QStringList &urls);

// Reads a request as it arrives, in pieces of any size.
class RequestDecoder final
{
public:
    enum class State { Incomplete, Complete, Invalid };

    State feed(const QByteArray &data);
    State state() const { return m_state; }
    // Complete: the URLs received (lines that are not http(s) URLs are left out).
    QStringList urls() const { return m_urls; }
    QStringList ignored() const { return m_ignored; }

private:
    void takeLine(const QByteArray &line);

    State m_state{State::Incomplete};
    bool m_greeted{false};
    QByteArray m_partial;
    QStringList m_urls;
    QStringList m_ignored;
};

} // namespace instance_message

// The folder of this user's instance socket and lock, a folder no other user can write: the
// runtime folder ($XDG_RUNTIME_DIR, or Qt's own) when it is private to the user, else "run" in
// Tolbrin's data folder, made private (mode 0700). Never the shared temporary folder. Empty, with
// *error, when neither can be had.
QString instance_folder(QString *error = nullptr);

// The socket of this user's running instance in instance_folder(), one per home folder; empty
// without a folder.
QString instance_socket_path();
// The lock file beside the socket.
QString instance_lock_path();

// Decides which process is this user's running instance: the one holding an exclusive flock on
// the lock file. The lock ends with the process, a crash included; children never inherit it.
class InstanceLock final
{
public:
    enum class State { Held, Busy, Unavailable };

    explicit InstanceLock(const QString &path);
    ~InstanceLock();
    InstanceLock(const InstanceLock &) = delete;
    InstanceLock &operator=(const InstanceLock &) = delete;

    // Takes the lock without waiting. Held: this process is the instance (also when it was
    // taken before); Busy: another process holds it; Unavailable: no lock file (*error says why).
    State acquire(QString *error = nullptr);
    bool held() const { return m_held; }

private:
    QString m_path;
    int m_fd{-1};
    bool m_held{false};
};

enum class LocalSocketRole { Connect, Listen };
// A Unix stream socket connected to, or bound and listening at, path: close-on-exec, a listening
// one also non-blocking. -1 with errno set on failure; binding never replaces a file that is
// there (EADDRINUSE). A path longer than a socket address holds is reached through its folder's
// entry in /proc/self/fd.
int open_local_socket(const QString &path, LocalSocketRole role);

// True when a process listens on the socket at socket_path (nothing is sent).
bool instance_listens(const QString &socket_path);

enum class HandOverResult { Delivered, NoInstance, Failed };
// Connects to socket_path and hands the URLs over, waiting up to timeout_ms for the answer.
// NoInstance when nothing listens there (no socket, or a stale one of a crashed instance).
// Failed, with nothing sent, when the process listening there is another user's.
HandOverResult hand_over_to_instance(const QString &socket_path, const QStringList &urls,
                                     int timeout_ms, QString *error = nullptr);
