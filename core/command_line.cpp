/*
 * Reads the command line and provides what keeps one instance per user and home folder: a lock
 * file, a local socket and the messages sent over it. parse_command_line yields URLs that
 * hand_over_to_instance encodes and sends, and RequestDecoder takes the same format apart on the
 * receiving side. InstanceLock decides who the instance is; the socket only carries requests. Both
 * files lie in instance_folder(), and an empty path from there passes through as a failure of the
 * later calls.
 */
#include "core/command_line.h"

#include "core/app_info.h"
#include "core/path_manager.h"
#include "core/queue_store.h"
#include "core/url_services.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Options the Qt application object reads from the command line, with and without a value.
constexpr const char *kQtValueOptions[] = {
        "platform",        "platformpluginpath",
        "platformtheme",   "plugin",
        "qwindowgeometry", "qwindowtitle",
        "qwindowicon",     "style",
        "stylesheet",      "session",
        "display",         "name",
};
// Both lists hold the names without dashes. A name belongs in the list that fits its use: an
// option with a value placed here would leave its value behind as a positional argument.
constexpr const char *kQtFlagOptions[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};

QString errnoText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

} // namespace

QString version_text()
{
    return QStringLiteral("Tolbrin ") + app_info::APP_VERSION;
}

CommandLineRequest parse_command_line(const QStringList &arguments)
{
    QCommandLineParser parser;
    // Qt's own options come with one dash ("-platform offscreen").
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // The texts of --help and of its errors are in the language main() installed; the program's
    // name and the option names stay as typed.
    parser.setApplicationDescription(
            app_info::SETTINGS_APPLICATION + QStringLiteral("\n\n") +
            QCoreApplication::translate(
                    "CommandLine",
                    "With URLs, hands them to the running Tolbrin, or starts one with "
                    "them queued. Without, shows the running Tolbrin or "
                    "starts it."));
    // Help and version are declared as plain options, so this function only reports the wish and
    // the caller does the printing and exiting.
    const QCommandLineOption help(
            {QStringLiteral("h"), QStringLiteral("help")},
            QCoreApplication::translate("CommandLine", "Shows this help and exits."));
    const QCommandLineOption version(
            {QStringLiteral("v"), QStringLiteral("version")},
            QCoreApplication::translate("CommandLine", "Shows the version and exits."));
    parser.addOption(help);
    parser.addOption(version);
    for (const char *name : kQtValueOptions) {
        // The non-empty value name makes the parser take the next argument as the value. Without
        // it, "-platform offscreen" would leave "offscreen" among the positional arguments, to be
        // tested as a URL.
        QCommandLineOption option{QString(QLatin1String(name)), QString(), QStringLiteral("value")};
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char *name : kQtFlagOptions) {
        QCommandLineOption option{QString(QLatin1String(name))};
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    parser.addPositionalArgument(
            QStringLiteral("URL"),
            QCoreApplication::translate("CommandLine",
                                        "Web addresses (http or https) to download."),
            QStringLiteral("[URL...]"));

    CommandLineRequest request;
    // parse(), unlike process(), neither prints nor ends the program, so an unknown option or a
    // lacking value comes back as Fail with its text.
    if (!parser.parse(arguments)) {
        request.action = CommandLineRequest::Action::Fail;
        request.output = parser.errorText() + u'\n' +
                         QCoreApplication::translate("CommandLine",
                                                     "Try 'tolbrin --help' for more information.") +
                         u'\n';
        return request;
    }
    // Tested before the version, so help wins when both are given.
    if (parser.isSet(help)) {
        request.action = CommandLineRequest::Action::ShowHelp;
        // The first line names the program as a user types it, not by the path it ran from.
        QString text = parser.helpText();
        // Only the first line is replaced; the rest, from its line break on, is kept as Qt wrote
        // it.
        const qsizetype firstLineEnd = text.indexOf(u'\n');
        text = QCoreApplication::translate("CommandLine", "Usage: tolbrin [options] [URL...]") +
               (firstLineEnd >= 0 ? text.mid(firstLineEnd) : QString());
        request.output = text;
        return request;
    }
    if (parser.isSet(version)) {
        request.action = CommandLineRequest::Action::ShowVersion;
        request.output = version_text() + u'\n';
        return request;
    }
    const QStringList positional = parser.positionalArguments();
    for (const QString &argument : positional) {
        const QString url = argument.trimmed();
        // A repeat, or a URL past max_urls, goes into neither list. The cap matches
        // RequestDecoder, which turns the whole request invalid at one entry too many.
        if (!is_web_url(url))
            request.ignored.append(argument);
        else if (!request.urls.contains(url) && request.urls.size() < instance_message::max_urls)
            request.urls.append(url);
    }
    return request;
}

namespace instance_message {

// Without URLs the result is the greeting and the empty line, which is the request to show the
// window. The number of URLs is not limited here, so the caller must stay within max_urls.
QByteArray encode_request(const QStringList &urls)
{
    QByteArray data = QByteArray(greeting) + '\n';
    for (const QString &url : urls) {
        const QByteArray line = url.toUtf8();
        // A line break inside would start another line; such a text is no URL anyway.
        if (line.contains('\n') || line.contains('\r') || line.isEmpty() ||
            line.size() > max_line_bytes)
            continue;
        data += line + '\n';
    }
    // This empty line ends the request, which is why an empty URL must be skipped above: it would
    // cut off the URLs after it.
    data += '\n';
    return data;
}

// Collects bytes until a line is whole and passes it to takeLine. "tolbrin-" followed by "open
// 1\n" in a second call therefore gives one greeting line. Once the state is Complete or Invalid
// it stays so, and further data is dropped.
RequestDecoder::State RequestDecoder::feed(const QByteArray &data)
{
    if (m_state != State::Incomplete)
        return m_state;
    m_partial += data;
    qsizetype start = 0;
    for (;;) {
        const qsizetype end = m_partial.indexOf('\n', start);
        if (end < 0)
            break;
        takeLine(m_partial.mid(start, end - start));
        start = end + 1;
        // Bytes after the closing empty line, or after a bad line, are thrown away.
        if (m_state != State::Incomplete) {
            m_partial.clear();
            return m_state;
        }
    }
    // Drops the lines already taken and keeps the unfinished rest for the next call.
    m_partial.remove(0, start);
    // Limits the memory a sender can fill by never ending its line. takeLine needs its own size
    // test, since a long line may also arrive whole in one piece.
    if (m_partial.size() > max_line_bytes)
        m_state = State::Invalid;
    return m_state;
}

void RequestDecoder::takeLine(const QByteArray &line)
{
    if (line.size() > max_line_bytes) {
        m_state = State::Invalid;
        return;
    }
    // The first line has to be the greeting byte for byte, so another version number in it makes
    // the request invalid.
    if (!m_greeted) {
        m_greeted = true;
        if (line != greeting)
            m_state = State::Invalid;
        return;
    }
    // Tested before trimming: a line of blanks does not end the request but counts as an entry.
    if (line.isEmpty()) {
        m_state = State::Complete;
        return;
    }
    // Rejected lines count as well, so 200 entries of any kind are taken and the next makes the
    // request invalid.
    if (m_urls.size() + m_ignored.size() >= max_urls) {
        m_state = State::Invalid;
        return;
    }
    const QString text = QString::fromUtf8(line).trimmed();
    if (is_web_url(text))
        m_urls.append(text);
    else
        m_ignored.append(text);
}

} // namespace instance_message

namespace {

// A folder owned by this user that no one else can enter.
bool isPrivateFolder(const QString &path)
{
    struct stat st
    {
    };
    // The mask 077 covers the rights of the group and of all others: mode 0700 passes, 0750 leaves
    // 050 and fails. An empty path or a failing stat counts as not private.
    return !path.isEmpty() && ::stat(QFile::encodeName(path).constData(), &st) == 0 &&
           S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}

// "tolbrin-<tag>" + suffix: one instance per home folder, so separate homes (tests, sandboxes)
// never meet.
QString instanceFileName(const QString &suffix)
{
    const QByteArray home = QFile::encodeName(QDir::homePath());
    // The first 12 hex digits of the hash keep the name short and of fixed length, however long
    // the home path is. The same home must give the same tag in each process, or they would not
    // find each other.
    const QByteArray tag =
            QCryptographicHash::hash(home, QCryptographicHash::Sha1).toHex().left(12);
    return QStringLiteral("tolbrin-") + QString::fromLatin1(tag) + suffix;
}

QString inInstanceFolder(const QString &suffix)
{
    const QString folder = instance_folder();
    // An empty folder must give an empty path; joined with the file name it would become a path
    // relative to the current folder.
    return folder.isEmpty() ? QString() : QDir(folder).filePath(instanceFileName(suffix));
}

} // namespace

QString instance_folder(QString *error)
{
    // Qt checks the runtime folder itself (owner and mode 0700) and answers nothing otherwise;
    // checked again here, since a folder another user could write must never be used.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (isPrivateFolder(runtime))
        return runtime;
    // Reached when the runtime folder is lacking or not private. The data folder itself need not
    // be private, as only "run" inside it is used.
    const QString data = PathManager::user_app_data_dir();
    if (data.isEmpty()) {
        if (error)
            *error = QStringLiteral("no private runtime or data folder");
        return {};
    }
    const QString folder = QDir(data).filePath(QStringLiteral("run"));
    QString why;
    if (!make_private_folder(folder, &why)) {
        if (error)
            *error = why;
        return {};
    }
    return folder;
}

QString instance_socket_path()
{
    return inInstanceFolder(QStringLiteral(".socket"));
}

QString instance_lock_path()
{
    return inInstanceFolder(QStringLiteral(".lock"));
}

// Only stores the path; the file is opened by the first acquire().
InstanceLock::InstanceLock(const QString &path)
    : m_path(path)
{
}

InstanceLock::~InstanceLock()
{
    // The lock file stays on disk. If it were removed here, one process could hold a lock on the
    // removed file while another locks a new one of the same name.
    if (m_fd >= 0)
        ::close(m_fd); // releases the lock
}

InstanceLock::State InstanceLock::acquire(QString *error)
{
    if (m_held)
        return State::Held;
    // The descriptor is kept after Busy, so a later call tries the lock again without opening the
    // file a second time.
    if (m_fd < 0) {
        if (m_path.isEmpty()) {
            if (error)
                *error = QStringLiteral("no folder for the lock file");
            return State::Unavailable;
        }
        // Close-on-exec: a download's engine must not keep the lock after Tolbrin has ended.
        m_fd = ::open(QFile::encodeName(m_path).constData(),
                      O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (m_fd < 0) {
            if (error)
                *error = m_path + QStringLiteral(": ") + errnoText(errno);
            return State::Unavailable;
        }
    }
    // Repeats only when a signal interrupted the call. LOCK_NB makes a lock held elsewhere return
    // at once with EWOULDBLOCK, which is Busy and leaves *error untouched.
    for (;;) {
        if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0) {
            m_held = true;
            return State::Held;
        }
        if (errno == EINTR)
            continue;
        if (errno == EWOULDBLOCK)
            return State::Busy;
        if (error)
            *error = m_path + QStringLiteral(": ") + errnoText(errno);
        return State::Unavailable;
    }
}

int open_local_socket(const QString &path, LocalSocketRole role)
{
    // ENOENT makes an empty path look like a missing socket, so hand_over_to_instance answers
    // NoInstance for it.
    if (path.isEmpty()) {
        errno = ENOENT;
        return -1;
    }
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    QByteArray name = QFile::encodeName(path);
    int folderFd = -1;
    // The comparison is >= to leave room for the closing zero byte: with the 108 bytes of Linux, a
    // name of 107 fits and one of 108 takes the detour.
    if (name.size() >= qsizetype(sizeof(address.sun_path))) {
        // A deep home folder makes a long path; its folder held open gives a short one.
        const QFileInfo info(path);
        folderFd = ::open(QFile::encodeName(info.absolutePath()).constData(),
                          O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (folderFd < 0)
            return -1;
        name = "/proc/self/fd/" + QByteArray::number(folderFd) + '/' +
               QFile::encodeName(info.fileName());
    }
    // The folder must stay open until bind or connect is done, because the /proc path leads
    // through its descriptor. The destructor closes it on each way out.
    struct FolderCloser
    {
        int fd;
        ~FolderCloser()
        {
            if (fd >= 0)
                ::close(fd);
        }
    } folderCloser{folderFd};
    // The detour shortens only the folder's part, so a very long file name can still be too long.
    if (name.size() >= qsizetype(sizeof(address.sun_path))) {
        errno = ENAMETOOLONG;
        return -1;
    }
    // The closing zero byte comes from the zeroed address, not from the copy.
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    const int type =
            SOCK_STREAM | SOCK_CLOEXEC | (role == LocalSocketRole::Listen ? SOCK_NONBLOCK : 0);
    const int fd = ::socket(AF_UNIX, type, 0);
    if (fd < 0)
        return -1;
    const auto *raw = reinterpret_cast<const sockaddr *>(&address);
    const bool done = role == LocalSocketRole::Listen
                              ? ::bind(fd, raw, sizeof(address)) == 0 && ::listen(fd, 64) == 0
                              : ::connect(fd, raw, sizeof(address)) == 0;
    if (!done) {
        // close may change errno, and callers decide by the error of bind, listen or connect.
        const int why = errno;
        ::close(fd);
        errno = why;
        return -1;
    }
    return fd;
}

bool instance_listens(const QString &socket_path)
{
    // The listener sees a connection that ends without a byte. Any failure to connect gives false,
    // not just a missing listener.
    const int fd = open_local_socket(socket_path, LocalSocketRole::Connect);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

HandOverResult hand_over_to_instance(const QString &socket_path, const QStringList &urls,
                                     int timeout_ms, QString *error)
{
    auto fail = [error](HandOverResult result, const QString &why) {
        if (error)
            *error = why;
        return result;
    };
    const int fd = open_local_socket(socket_path, LocalSocketRole::Connect);
    if (fd < 0) {
        const int why = errno;
        // No socket, or one that nobody listens on any more (a crashed instance).
        if (why == ENOENT || why == ECONNREFUSED)
            return fail(HandOverResult::NoInstance, errnoText(why));
        return fail(HandOverResult::Failed, socket_path + QStringLiteral(": ") + errnoText(why));
    }
    struct Closer
    {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};

    // The URLs may carry private tokens: they go to a process of this user only.
    ucred peer{};
    // For a connected Unix socket, SO_PEERCRED tells the credentials the listening process had
    // when it called listen. The kernel fills them in, so the other side cannot make them up.
    socklen_t peerSize = sizeof(peer);
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &peerSize) != 0 ||
        peerSize != sizeof(peer))
        return fail(HandOverResult::Failed,
                    QStringLiteral("cannot tell whose process listens on ") + socket_path);
    // This has to come before the first send, so that a foreign process receives nothing.
    if (peer.uid != ::getuid())
        return fail(HandOverResult::Failed,
                    QStringLiteral("the process listening on %1 belongs to another user (uid %2)")
                            .arg(socket_path)
                            .arg(peer.uid));

    // One deadline covers sending and answering together: if sending took 500 of 2000 ms, 1500
    // remain for the answer.
    const QDeadlineTimer deadline(timeout_ms);
    auto waitFor = [&](short events) {
        for (;;) {
            pollfd entry{fd, events, 0};
            // The remaining time is worked out anew after each interruption, so signals do not
            // lengthen the wait. A timeout and a poll error both end as false.
            const int ready = ::poll(&entry, 1, int(deadline.remainingTime()));
            if (ready < 0 && errno == EINTR)
                continue;
            return ready > 0;
        }
    };
    const QByteArray request = instance_message::encode_request(urls);
    qsizetype sent = 0;
    // send may take only part of the request; sent marks where the next round goes on.
    while (sent < request.size()) {
        if (!waitFor(POLLOUT))
            return fail(HandOverResult::Failed,
                        QStringLiteral("the running instance does not read"));
        // MSG_NOSIGNAL turns a connection closed by the other side into an error here; otherwise
        // SIGPIPE could end the program.
        const ssize_t n =
                ::send(fd, request.constData() + sent, size_t(request.size() - sent), MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN)
                continue;
            return fail(HandOverResult::Failed, errnoText(errno));
        }
        sent += n;
    }
    QByteArray answer;
    // The answer may come in pieces, so reading goes on until a line break, the end of the stream,
    // an error or more than 1024 bytes.
    while (!answer.contains('\n')) {
        if (!waitFor(POLLIN))
            return fail(HandOverResult::Failed,
                        QStringLiteral("no answer from the running instance"));
        char buffer[256];
        const ssize_t n = ::recv(fd, buffer, sizeof(buffer), 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        answer.append(buffer, n);
        if (answer.size() > 1024)
            break;
    }
    // Only the text before the first line break counts and it must match exactly: "ok\n" has its
    // break at 2, and left(2) is "ok". Any other line is taken as a refusal.
    if (answer.left(answer.indexOf('\n')) != instance_message::accepted)
        return fail(HandOverResult::Failed,
                    QStringLiteral("the running instance refused the URLs"));
    return HandOverResult::Delivered;
}
