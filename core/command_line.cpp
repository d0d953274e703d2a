#include "core/command_line.h"

#include "core/app_info.h"
#include "core/url_services.h"

#include <QCommandLineParser>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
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
    parser.setApplicationDescription(
            app_info::SETTINGS_APPLICATION +
            QStringLiteral("\n\nWith URLs, hands them to the running Tolbrin, or starts one with "
                           "them queued. Without, shows the running Tolbrin or starts it."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Shows this help and exits."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Shows the version and exits."));
    parser.addOption(help);
    parser.addOption(version);
    for (const char *name : kQtValueOptions) {
        QCommandLineOption option{QString(QLatin1String(name)), QString(), QStringLiteral("value")};
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char *name : kQtFlagOptions) {
        QCommandLineOption option{QString(QLatin1String(name))};
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    parser.addPositionalArgument(QStringLiteral("URL"),
                                 QStringLiteral("Web addresses (http or https) to download."),
                                 QStringLiteral("[URL...]"));

    CommandLineRequest request;
    if (!parser.parse(arguments)) {
        request.action = CommandLineRequest::Action::Fail;
        request.output = parser.errorText() +
                         QStringLiteral("\nTry 'tolbrin --help' for more information.\n");
        return request;
    }
    if (parser.isSet(help)) {
        request.action = CommandLineRequest::Action::ShowHelp;
        // The first line names the program as a user types it, not by the path it ran from.
        QString text = parser.helpText();
        const qsizetype firstLineEnd = text.indexOf(u'\n');
        text = QStringLiteral("Usage: tolbrin [options] [URL...]") +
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
        if (!is_web_url(url))
            request.ignored.append(argument);
        else if (!request.urls.contains(url) && request.urls.size() < instance_message::max_urls)
            request.urls.append(url);
    }
    return request;
}

namespace instance_message {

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
    data += '\n';
    return data;
}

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
        if (m_state != State::Incomplete) {
            m_partial.clear();
            return m_state;
        }
    }
    m_partial.remove(0, start);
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
    if (!m_greeted) {
        m_greeted = true;
        if (line != greeting)
            m_state = State::Invalid;
        return;
    }
    if (line.isEmpty()) {
        m_state = State::Complete;
        return;
    }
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

QString instance_socket_path()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    // One instance per home folder, so that separate homes (tests, sandboxes) never meet.
    const QByteArray home = QFile::encodeName(QDir::homePath());
    const QByteArray tag =
            QCryptographicHash::hash(home, QCryptographicHash::Sha1).toHex().left(12);
    return QDir(folder).filePath(QStringLiteral("tolbrin-") + QString::fromLatin1(tag) +
                                 QStringLiteral(".socket"));
}

HandOverResult hand_over_to_instance(const QString &socket_path, const QStringList &urls,
                                     int timeout_ms, QString *error)
{
    auto fail = [error](HandOverResult result, const QString &why) {
        if (error)
            *error = why;
        return result;
    };
    const QByteArray path = QFile::encodeName(socket_path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.size() >= qsizetype(sizeof(address.sun_path)))
        return fail(HandOverResult::Failed, QStringLiteral("socket path too long: ") + socket_path);
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));

    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return fail(HandOverResult::Failed, errnoText(errno));
    struct Closer
    {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};

    if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof(address)) != 0) {
        const int why = errno;
        // No socket, or one that nobody listens on any more (a crashed instance).
        if (why == ENOENT || why == ECONNREFUSED)
            return fail(HandOverResult::NoInstance, errnoText(why));
        return fail(HandOverResult::Failed, errnoText(why));
    }

    const QDeadlineTimer deadline(timeout_ms);
    auto waitFor = [&](short events) {
        for (;;) {
            pollfd entry{fd, events, 0};
            const int ready = ::poll(&entry, 1, int(deadline.remainingTime()));
            if (ready < 0 && errno == EINTR)
                continue;
            return ready > 0;
        }
    };
    const QByteArray request = instance_message::encode_request(urls);
    qsizetype sent = 0;
    while (sent < request.size()) {
        if (!waitFor(POLLOUT))
            return fail(HandOverResult::Failed,
                        QStringLiteral("the running instance does not read"));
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
    if (answer.left(answer.indexOf('\n')) != instance_message::accepted)
        return fail(HandOverResult::Failed,
                    QStringLiteral("the running instance refused the URLs"));
    return HandOverResult::Delivered;
}
