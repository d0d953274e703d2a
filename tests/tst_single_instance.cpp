// The command line and the one running instance: the argument table, the hand-over's framing,
// and real tolbrin processes handing URLs to each other offscreen, each test with a home and a
// runtime folder of its own.
#include "core/app_info.h"
#include "core/command_line.h"
#include "support/test_env.h"
#include "support/test_main.h"
#include "support/test_processes.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <cstring>
#include <memory>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using Action = CommandLineRequest::Action;

// A private home, configuration and runtime folder, with a fake engine that fails at once, so
// that queued URLs never reach the network.
class Sandbox final
{
public:
    // The runtime folder is closed to everyone but its owner, as such a folder has to be. The fake
    // engine is linked into the user's engine folder under the name yt-dlp, where it is preferred
    // to the one in bin.
    Sandbox()
    {
        QDir().mkpath(runtime());
        QFile::setPermissions(runtime(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                 QFileDevice::ExeOwner);
        const QString engines =
                m_home.path() +
                "/.local/share/Tolbrin/Tolbrin Media Downloader & Converter/engines";
        QDir().mkpath(engines);
        QFile::link(fake_engine_path(), engines + "/yt-dlp");
    }
    QString home() const { return m_home.path(); }
    QString runtime() const { return m_home.path() + "/run"; }

    QProcessEnvironment environment() const
    {
        // Starts from the surrounding environment, so that PATH and the library settings stay, and
        // then replaces what would lead out of the sandbox.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", home());
        env.insert("XDG_RUNTIME_DIR", runtime());
        env.insert("XDG_CONFIG_HOME", home() + "/.config");
        // A data folder set outside would take the place of .local/share under the home, and the
        // engine link and the log would not be where the tests expect them.
        env.remove("XDG_DATA_HOME");
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("TOLBRIN_FAKE_SCRIPT_TEXT", "exit 1\n");
        // Scripts chosen in the surrounding environment would be inherited by the child, so they
        // are taken out and only the text that exits with 1 remains.
        env.remove("TOLBRIN_FAKE_SCRIPT");
        env.remove("TOLBRIN_FAKE_INFO_SCRIPT");
        return env;
    }

private:
    // Deleted with the sandbox. Declare a sandbox before the processes that use it: they are then
    // destroyed, and so killed, before their home goes.
    QTemporaryDir m_home;
};

// One tolbrin process, its stdout and stderr read together. extra: variables set on top of the
// sandbox's.
class Tolbrin final
{
public:
    Tolbrin(const Sandbox &sandbox, const QStringList &arguments,
            const QProcessEnvironment &extra = {})
    {
        QProcessEnvironment environment = sandbox.environment();
        // Inserted last, so a variable in extra replaces the sandbox's own value.
        environment.insert(extra);
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        // Returns before the program is up. A program that ends early is noticed later, by waitFor
        // or finish.
        m_process.start(build_dir() + "/tolbrin", arguments);
    }
    ~Tolbrin()
    {
        // A failed check leaves a test early, with the process still running. Killing it here
        // keeps it from going on beside the next tests.
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(10000);
        }
    }

    bool waitFor(const QString &text, int timeoutMs = 30000)
    {
        // The wait stops when the text is there or the process has ended, so a crash fails at once
        // instead of using up the time. The text is then looked for again, which tells the two
        // reasons apart. All output since the start is searched, so a text that was printed before
        // the call also counts.
        return QTest::qWaitFor(
                       [&] {
                           read();
                           return m_output.contains(text) ||
                                  m_process.state() == QProcess::NotRunning;
                       },
                       timeoutMs) &&
               (read(), m_output.contains(text));
    }
    // The exit code, or -1 when it did not end in time, -2 when it crashed.
    int finish(int timeoutMs = 90000)
    {
        // The state is asked first because waitForFinished gives false for a process that has
        // already ended, which would look like a timeout.
        if (m_process.state() != QProcess::NotRunning && !m_process.waitForFinished(timeoutMs))
            return -1;
        read();
        // A process killed by a signal did not exit normally, so SIGKILL gives -2, while one that
        // handles SIGTERM gives its own exit code.
        return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -2;
    }
    // Call it only while the process runs: afterwards the process id is 0, and kill with 0 signals
    // the caller's own group of processes.
    int stop(int signal)
    {
        ::kill(pid_t(m_process.processId()), signal);
        return finish();
    }
    qint64 pid() const { return m_process.processId(); }
    bool running() const { return m_process.state() != QProcess::NotRunning; }
    QString output()
    {
        read();
        return m_output;
    }
    // The socket path the instance listens on, from its log.
    QString socketPath()
    {
        // Takes everything up to the end of the line, since the path can hold spaces, as in
        // "Tolbrin Media Downloader & Converter/run". Before the line is logged the result is
        // empty.
        const QRegularExpression line("Listening for other starts on ([^\\r\\n]+)");
        return line.match(output()).captured(1);
    }

private:
    // Reading takes the bytes out of the process, so all readers go through here and keep the text
    // in m_output. Text read elsewhere would be lost to waitFor and output.
    void read() { m_output += QString::fromUtf8(m_process.readAll()); }

    QProcess m_process;
    QString m_output;
};

// A second local account, for what needs two users: made with useradd when the tests run as
// root, removed again at the end.
class SecondUser final
{
public:
    // Each early return leaves the user id at 0 and a reason in m_why. A test asks valid() first
    // and skips itself with that reason.
    SecondUser()
    {
        if (::geteuid() != 0) {
            m_why = QStringLiteral("a second user account can only be made as root");
            return;
        }
        // The process id in the name keeps test programs that run at the same time from asking for
        // the same account.
        m_name = QStringLiteral("tolbrinpeer%1").arg(::getpid());
        QProcess add;
        add.setProcessChannelMode(QProcess::MergedChannels);
        add.start(QStringLiteral("useradd"),
                  {QStringLiteral("--system"), QStringLiteral("--no-create-home"),
                   QStringLiteral("--user-group"), QStringLiteral("--shell"),
                   QStringLiteral("/usr/sbin/nologin"), m_name});
        if (!add.waitForFinished(60000) || add.exitStatus() != QProcess::NormalExit ||
            add.exitCode() != 0) {
            m_why = QStringLiteral("useradd failed: ") + QString::fromLocal8Bit(add.readAll());
            return;
        }
        // Set before the account is looked up, so the destructor removes the account even when the
        // lookup fails.
        m_made = true;
        const passwd *entry = ::getpwnam(QFile::encodeName(m_name).constData());
        if (!entry) {
            m_why = QStringLiteral("the new user has no entry");
            return;
        }
        // The system chose the ids, so they are read back from the account's entry.
        m_uid = entry->pw_uid;
        m_gid = entry->pw_gid;
    }
    ~SecondUser()
    {
        if (!m_made)
            return;
        QProcess remove;
        remove.start(QStringLiteral("userdel"), {m_name});
        remove.waitForFinished(60000);
    }
    // Two copies would each remove the account when destroyed.
    Q_DISABLE_COPY_MOVE(SecondUser)

    bool valid() const { return m_uid != 0; }
    QString why() const { return m_why; }
    uid_t uid() const { return m_uid; }
    // Makes path (a folder) this user's, with mode 0700.
    bool own(const QString &path) const
    {
        // A new folder belongs to root until chown gives it away. The steps stop at the first
        // failure, and the result is then false.
        return QDir().mkpath(path) &&
               ::chown(QFile::encodeName(path).constData(), m_uid, m_gid) == 0 &&
               ::chmod(QFile::encodeName(path).constData(), 0700) == 0;
    }
    // program with its arguments, run as this user.
    void start(QProcess &process, const QString &program, const QStringList &arguments) const
    {
        // setpriv changes the user and group, drops root's other groups and then turns into the
        // program itself. The process in QProcess is therefore the program, and killing it leaves
        // nothing behind.
        process.start(QStringLiteral("setpriv"),
                      QStringList{QStringLiteral("--reuid=%1").arg(m_uid),
                                  QStringLiteral("--regid=%1").arg(m_gid),
                                  QStringLiteral("--clear-groups"), program} +
                              arguments);
    }

private:
    QString m_name;
    QString m_why;
    bool m_made{false};
    // 0 is root, which is never the second user, so it stands for no user found.
    uid_t m_uid{0};
    gid_t m_gid{0};
};

// A process of another user that listens on a socket as an instance would, answers "ok" and
// prints what each connection sent ("received b'...'").
class ForeignListener final
{
public:
    // Declare the user before the listener. The listener is then killed first, and the account is
    // removed when none of its processes is left.
    ForeignListener(const SecondUser &user, const QString &path)
    {
        // With -c the first argument after the script is sys.argv[1], here the socket path. The
        // socket is opened to everybody, so its mode does not keep the caller out. A connection is
        // read up to an empty line, its end or five seconds of silence, and then gets a "received"
        // line in any case, so one that sent nothing shows as b''. The flush is needed because
        // Python holds back output that goes to a pipe.
        static const QString script = QStringLiteral(R"(
import os, socket, sys
server = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
server.bind(sys.argv[1])
os.chmod(sys.argv[1], 0o777)
server.listen(8)
print("listening", flush=True)
while True:
    connection, _ = server.accept()
    connection.settimeout(5)
    data = b""
    try:
        while not data.endswith(b"\n\n"):
            chunk = connection.recv(65536)
            if not chunk:
                break
            data += chunk
        connection.sendall(b"ok\n")
    except OSError:
        pass
    print("received " + repr(data), flush=True)
    connection.close()
)");
        // Python's error messages go into the same output, so a listener that could not start
        // tells why in the failed check.
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        // The system's python3: one in root's own folders is out of the other user's reach.
        user.start(m_process, QStringLiteral("/usr/bin/python3"),
                   {QStringLiteral("-c"), script, path});
    }
    ~ForeignListener()
    {
        // The script loops for ever, so it has to be killed.
        m_process.kill();
        m_process.waitForFinished(10000);
    }
    Q_DISABLE_COPY_MOVE(ForeignListener)

    bool waitFor(const QString &text)
    {
        // Ends early when the script has died, then looks for the text once more, so that only a
        // text really seen gives true.
        return QTest::qWaitFor(
                       [&] {
                           m_output += QString::fromUtf8(m_process.readAll());
                           return m_output.contains(text) ||
                                  m_process.state() == QProcess::NotRunning;
                       },
                       30000) &&
               m_output.contains(text);
    }
    QString output()
    {
        m_output += QString::fromUtf8(m_process.readAll());
        return m_output;
    }

private:
    QProcess m_process;
    QString m_output;
};

// A folder other users may write in, as the system's temporary folder is (mode 1777), inside a
// private one they may pass through.
class SharedFolder final
{
public:
    SharedFolder()
    {
        ::chmod(QFile::encodeName(m_base.path()).constData(), 0711);
        // The mode given to a new folder is cut by the process's umask, so the full 1777 is set
        // afterwards with chmod. The outer folder gets 0711 because QTemporaryDir makes it for its
        // owner alone, and the second user could not reach anything inside.
        QDir().mkpath(path());
        ::chmod(QFile::encodeName(path()).constData(), 01777);
    }
    QString base() const { return m_base.path(); }
    QString path() const { return m_base.path() + "/shared"; }

private:
    QTemporaryDir m_base;
};

// Starts an instance and waits until it listens.
std::unique_ptr<Tolbrin> startInstance(const Sandbox &sandbox, const QStringList &arguments = {})
{
    // When a wait fails the pointer goes out of scope, which kills the process, and the caller
    // gets null. Callers check for that before they use the result.
    auto first = std::make_unique<Tolbrin>(sandbox, arguments);
    if (!first->waitFor("Listening for other starts on ")) {
        // Shows what the program said, since the caller only learns that there is no instance.
        qWarning().noquote() << first->output();
        return nullptr;
    }
    const QString socket = first->socketPath();
    // The log line gives the path; the tests that follow also rely on the file being there.
    if (!QTest::qWaitFor([&] { return QFileInfo::exists(socket); }, 10000))
        return nullptr;
    return first;
}

} // namespace

// The first tests call the parser and the message code directly, the later ones start real
// processes. Those end their instance with SIGTERM and expect exit code 0, and most also wait
// until no helper process is left.
class TestSingleInstance : public QObject
{
    Q_OBJECT

private slots:
    void arguments_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("action");
        QTest::addColumn<QStringList>("urls");
        QTest::addColumn<QStringList>("ignored");

        // Actions go through the table as int, the type of its column, and the test turns the
        // parsed action into one as well.
        const int run = int(Action::Run);
        QTest::newRow("nothing") << QStringList{} << run << QStringList{} << QStringList{};
        QTest::newRow("--version") << QStringList{"--version"} << int(Action::ShowVersion)
                                   << QStringList{} << QStringList{};
        QTest::newRow("-v") << QStringList{"-v"} << int(Action::ShowVersion) << QStringList{}
                            << QStringList{};
        QTest::newRow("--help") << QStringList{"--help"} << int(Action::ShowHelp) << QStringList{}
                                << QStringList{};
        // Help wins over URLs wherever it stands, and the URLs are then not reported.
        QTest::newRow("-h with URLs") << QStringList{"https://vimeo.com/1", "-h"}
                                      << int(Action::ShowHelp) << QStringList{} << QStringList{};
        QTest::newRow("unknown option") << QStringList{"--frobnicate"} << int(Action::Fail)
                                        << QStringList{} << QStringList{};
        // The scheme is recognised in capitals too, but the URL is kept as it was typed.
        QTest::newRow("urls in order")
                << QStringList{"https://vimeo.com/1", "http://example.org/a?b=c#d",
                               "HTTPS://YOUTUBE.COM/watch?v=x"}
                << run
                << QStringList{"https://vimeo.com/1", "http://example.org/a?b=c#d",
                               "HTTPS://YOUTUBE.COM/watch?v=x"}
                << QStringList{};
        // The second one has spaces around it. Spaces are cut before comparing, so both count as
        // the same URL, and the repeated one is not reported as ignored.
        QTest::newRow("a repeated url once")
                << QStringList{"https://vimeo.com/1", " https://vimeo.com/1 "} << run
                << QStringList{"https://vimeo.com/1"} << QStringList{};
        QTest::newRow("not web urls are ignored")
                << QStringList{"ftp://example.org/f", "file:///etc/passwd", "video.mp4",
                               "javascript:alert(1)", "https://",           "https://vimeo.com/2"}
                << run << QStringList{"https://vimeo.com/2"}
                << QStringList{"ftp://example.org/f", "file:///etc/passwd", "video.mp4",
                               "javascript:alert(1)", "https://"};
        // "--version" after "--" neither shows the version nor fails as an unknown option. It is a
        // plain word that is not a URL, so it is ignored and the program runs.
        QTest::newRow("after -- an option-like word is an argument")
                << QStringList{"--", "--version", "https://vimeo.com/3"} << run
                << QStringList{"https://vimeo.com/3"} << QStringList{"--version"};
        // "offscreen" and "Fusion" belong to the options before them, while "-reverse" takes no
        // value. A parser that did not know this would list the values as ignored arguments.
        QTest::newRow("Qt's own options are left to Qt")
                << QStringList{"-platform", "offscreen", "-style",
                               "Fusion",    "-reverse",  "https://vimeo.com/4"}
                << run << QStringList{"https://vimeo.com/4"} << QStringList{};
    }

    void arguments()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, action);
        QFETCH(QStringList, urls);
        QFETCH(QStringList, ignored);
        // The parser expects the program's name first, as in the arguments of main.
        const CommandLineRequest request = parse_command_line(QStringList{"tolbrin"} + arguments);
        QCOMPARE(int(request.action), action);
        QCOMPARE(request.urls, urls);
        QCOMPARE(request.ignored, ignored);
        if (request.action == Action::ShowVersion)
            QCOMPARE(request.output, "Tolbrin " + app_info::APP_VERSION + "\n");
        if (request.action == Action::ShowHelp)
            QVERIFY(request.output.startsWith("Usage: tolbrin [options] [URL...]\n"));
        if (request.action == Action::Fail)
            QVERIFY(request.output.contains("frobnicate"));
    }

    void framing_round_trip()
    {
        const QStringList urls{"https://vimeo.com/1", "https://example.org/ä?x=1"};
        const QByteArray message = instance_message::encode_request(urls);
        // The message is a greeting line, one line for each URL and an empty line as its end. The
        // "ä" is sent as the two UTF-8 bytes c3 a4.
        QCOMPARE(message, QByteArray("tolbrin-open 1\nhttps://vimeo.com/1\nhttps://example.org/"
                                     "\xc3\xa4?x=1\n\n"));
        // In pieces of one byte, as a slow sender delivers it.
        instance_message::RequestDecoder decoder;
        using State = instance_message::RequestDecoder::State;
        // Single bytes also split the "ä" in two, so the decoder has to collect a line before
        // turning it into text. Only the last byte, the second line break in a row, may complete
        // the message.
        for (qsizetype i = 0; i < message.size(); ++i) {
            const State state = decoder.feed(message.mid(i, 1));
            QCOMPARE(state, i + 1 == message.size() ? State::Complete : State::Incomplete);
        }
        QCOMPARE(decoder.urls(), urls);
        // Nothing after the end is taken.
        QCOMPARE(decoder.feed("https://vimeo.com/9\n\n"), State::Complete);
        QCOMPARE(decoder.urls(), urls);

        // A message without URLs is valid and complete. It is what a second start without
        // arguments sends to have the window shown.
        instance_message::RequestDecoder raise;
        QCOMPARE(raise.feed(instance_message::encode_request({})), State::Complete);
        QVERIFY(raise.urls().isEmpty());
        // Line breaks inside a URL never make a second line.
        QCOMPARE(instance_message::encode_request({"https://a.org/\nrm", ""}),
                 QByteArray("tolbrin-open 1\n\n"));
    }

    void framing_damaged_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<int>("state");
        QTest::addColumn<QStringList>("urls");
        using State = instance_message::RequestDecoder::State;
        // The greeting has to match to the letter, version number included. Its absence and
        // another version both make the whole message invalid.
        const QByteArray hello = "tolbrin-open 1\n";
        QTest::newRow("no greeting")
                << QByteArray("https://vimeo.com/1\n\n") << int(State::Invalid) << QStringList{};
        QTest::newRow("another version")
                << QByteArray("tolbrin-open 2\n\n") << int(State::Invalid) << QStringList{};
        QTest::newRow("no end line") << hello + "https://vimeo.com/1\n"
                                     << int(State::Incomplete) << QStringList{};
        QTest::newRow("overlong line")
                << hello + "https://vimeo.com/" +
                           QByteArray(instance_message::max_line_bytes, 'x') + "\n\n"
                << int(State::Invalid) << QStringList{};
        // The limit applies before the line break arrives. Otherwise a sender that never ends its
        // line could make the decoder collect data without end.
        QTest::newRow("overlong line without its end")
                << hello + QByteArray(instance_message::max_line_bytes + 1, 'x')
                << int(State::Invalid) << QStringList{};
        QByteArray many = hello;
        // Counts up to and including max_urls, which gives one line more than allowed.
        for (int i = 0; i <= instance_message::max_urls; ++i)
            many += "https://vimeo.com/" + QByteArray::number(i) + "\n";
        QTest::newRow("too many lines") << many + "\n" << int(State::Invalid) << QStringList{};
        // Lines that are no web URLs, even bytes that are no valid UTF-8, do not spoil the
        // message. They are dropped, and the "\r" before a line break is cut off the URL that
        // stays.
        QTest::newRow("lines that are no web urls are left out")
                << hello + "file:///etc/passwd\n--exec\nhttps://vimeo.com/1\r\n\xff\xfe\n\n"
                << int(State::Complete) << QStringList{"https://vimeo.com/1"};
    }

    void framing_damaged()
    {
        QFETCH(QByteArray, data);
        QFETCH(int, state);
        QFETCH(QStringList, urls);
        instance_message::RequestDecoder decoder;
        QCOMPARE(int(decoder.feed(data)), state);
        // The URLs count only for a complete message, so the lists in the other rows are not
        // compared.
        if (decoder.state() == instance_message::RequestDecoder::State::Complete)
            QCOMPARE(decoder.urls(), urls);
    }

    void hand_over_without_an_instance()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("tolbrin.socket");
        QString error;
        // No file at the path at all. This and the dead socket below give the same result, which
        // tells a start that it may become the instance itself.
        QCOMPARE(hand_over_to_instance(path, {"https://vimeo.com/1"}, 2000, &error),
                 HandOverResult::NoInstance);

        // A socket file nobody listens on, as a crashed instance leaves it.
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        QVERIFY(fd >= 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(path);
        // Copies the name without its closing zero; the zeroed structure supplies it. That holds
        // only while the path is shorter than sun_path.
        std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
        // Binding creates the file. Closing without a call to listen leaves the file there with
        // nobody behind it, so a connection is refused.
        QCOMPARE(::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof(address)), 0);
        ::close(fd);
        QVERIFY(QFileInfo::exists(path));
        QCOMPARE(hand_over_to_instance(path, {"https://vimeo.com/1"}, 2000, &error),
                 HandOverResult::NoInstance);
    }

    void version_and_help_of_the_program()
    {
        Sandbox sandbox;
        Tolbrin version(sandbox, {"--version"});
        QCOMPARE(version.finish(), 0);
        // An exact comparison with stdout and stderr together, so not one log line may be printed
        // beside the version.
        QCOMPARE(version.output(), "Tolbrin " + app_info::APP_VERSION + "\n");

        Tolbrin help(sandbox, {"--help"});
        QCOMPARE(help.finish(), 0);
        const QString text = help.output();
        QVERIFY2(text.startsWith("Usage: tolbrin [options] [URL...]\n"), qPrintable(text));
        QVERIFY(text.contains("--version"));
        QVERIFY(text.contains("URL"));
        // Qt's own options stay out of the help.
        QVERIFY(!text.contains("platform"));

        Tolbrin wrong(sandbox, {"--frobnicate"});
        // Code 2 is for a wrong command line. It differs from the 1 of a start whose hand-over
        // failed.
        QCOMPARE(wrong.finish(), 2);
        QVERIFY(wrong.output().contains("Unknown option 'frobnicate'"));
        // None of them started a window or left a socket.
        QVERIFY(QDir(sandbox.runtime()).entryList(QDir::System | QDir::Files).isEmpty());
    }

    // --help speaks the system's language, as command-line programs do.
    void help_in_the_system_language_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("first_line");
        QTest::newRow("German") << "de_DE.UTF-8"
                                << "Aufruf: tolbrin [Optionen] [URL...]";
        QTest::newRow("Spanish") << "es_ES.UTF-8"
                                 << "Uso: tolbrin [opciones] [URL...]";
        QTest::newRow("C") << "C"
                           << "Usage: tolbrin [options] [URL...]";
    }
    void help_in_the_system_language()
    {
        QFETCH(QString, language);
        QFETCH(QString, first_line);
        Sandbox sandbox;
        QProcessEnvironment environment;
        environment.insert("LANG", language);
        // Cuts "de_DE.UTF-8" at the dot to "de_DE". LANGUAGE is set as well because a value
        // inherited from outside could ask for another language than LANG.
        environment.insert("LANGUAGE", language.section(u'.', 0, 0));
        Tolbrin help(sandbox, {"--help"}, environment);
        QCOMPARE(help.finish(), 0);
        // Only the first line is compared, so changes to the list of options do not touch this
        // test.
        QCOMPARE(help.output().section(u'\n', 0, 0), first_line);
    }

    void second_start_hands_its_urls_to_the_first()
    {
        Sandbox sandbox;
        std::unique_ptr<Tolbrin> first = startInstance(sandbox);
        QVERIFY(first);
        const QString socket = first->socketPath();
        QVERIFY2(socket.startsWith(sandbox.runtime() + "/tolbrin-"), qPrintable(socket));

        // Three arguments but two URLs: the ftp address is sorted out before the hand-over, so the
        // message names 2.
        Tolbrin second(sandbox,
                       {"https://vimeo.com/101", "ftp://example.org/f", "https://vimeo.com/102"});
        QCOMPARE(second.finish(), 0);
        QVERIFY2(second.output().contains("Handed 2 URLs to the running Tolbrin"),
                 qPrintable(second.output()));
        // The second process may have ended before the first has queued the URLs, so the first is
        // waited for and not just read once.
        QVERIFY(first->waitFor("Queued from the command line: https://vimeo.com/101"));
        QVERIFY(first->waitFor("Queued from the command line: https://vimeo.com/102"));
        QVERIFY(second.output().contains(
                "Ignored an argument that is not an http(s) URL: ftp://example.org/f"));
        // Checked after both URLs have arrived, when the message has been taken in full. The
        // ignored argument was reported by the second start and never sent.
        QVERIFY(!first->output().contains("ftp://example.org/f"));

        // Without URLs: the running window is shown again, nothing else starts.
        Tolbrin third(sandbox, {});
        QCOMPARE(third.finish(), 0);
        QVERIFY(third.output().contains("Handed 0 URLs to the running Tolbrin"));
        QVERIFY(first->waitFor("Window shown for another start"));

        // Kept before the stop, because the process id reads 0 once the process has ended.
        const qint64 pid = first->pid();
        QCOMPARE(first->stop(SIGTERM), 0);
        QVERIFY(process_gone(pid));
        // Tried again for a while, since helper processes can take a moment to disappear after
        // their parent.
        QTRY_VERIFY(leftover_processes().isEmpty());
        // The socket goes with the instance.
        QVERIFY(!QFileInfo::exists(socket));
    }

    void first_start_queues_its_own_urls()
    {
        Sandbox sandbox;
        std::unique_ptr<Tolbrin> first =
                startInstance(sandbox, {"https://vimeo.com/201", "not-a-url"});
        QVERIFY(first);
        QVERIFY(first->waitFor("Queued from the command line: https://vimeo.com/201"));
        // An argument that is no URL is reported and does not stop the start or the URL beside it.
        QVERIFY(first->waitFor("Ignored an argument that is not an http(s) URL: not-a-url"));
        QCOMPARE(first->stop(SIGTERM), 0);
        QTRY_VERIFY(leftover_processes().isEmpty());
    }

    // The URLs (which may carry private tokens) go to a process of this user only.
    void hand_over_refuses_another_users_socket()
    {
        SecondUser peer;
        if (!peer.valid())
            QSKIP(qPrintable(QStringLiteral("Two user accounts are needed: ") + peer.why()));
        // Declared between the user and the listener, so at the end the listener is killed, then
        // the folder is deleted and the account goes last.
        SharedFolder shared;
        const QString path = shared.path() + "/tolbrin.socket";
        ForeignListener listener(peer, path);
        QVERIFY2(listener.waitFor("listening"), qPrintable(listener.output()));

        QString error;
        // The listener accepts the connection and would answer "ok", so the refusal can only come
        // from looking at who is on the other end. The result is Failed and not NoInstance,
        // because somebody does listen there.
        QCOMPARE(hand_over_to_instance(path, {"https://example.org/v?token=secret"}, 5000, &error),
                 HandOverResult::Failed);
        QVERIFY2(error.contains("another user"), qPrintable(error));
        // The connection ended without a byte sent.
        QVERIFY(listener.waitFor("received "));
        // The script prints its line when the connection ends. An empty b'' shows that the owner
        // was checked after connecting but before the first byte was written.
        QVERIFY2(listener.output().contains("received b''"), qPrintable(listener.output()));
        QVERIFY(!listener.output().contains("secret"));
    }

    // With no private runtime folder (the one named is another user's, and so is the one Qt
    // falls back to), the socket goes to Tolbrin's own private folder, never to the shared
    // temporary folder where another user listens first under the name it would take there.
    void no_private_runtime_folder_keeps_the_urls_from_other_users()
    {
        SecondUser peer;
        if (!peer.valid())
            QSKIP(qPrintable(QStringLiteral("Two user accounts are needed: ") + peer.why()));
        Sandbox sandbox;
        SharedFolder shared;
        // It lies in the outer folder, not in the shared one, and with mode 0700 it is closed to
        // other ordinary users.
        const QString foreignRuntime = shared.base() + "/foreign-run";
        QVERIFY(peer.own(foreignRuntime));
        // Without a usable XDG_RUNTIME_DIR, Qt falls back to "runtime-" and the user's name in the
        // temporary folder, for root "runtime-root". Giving this folder to the second user blocks
        // that way too.
        QVERIFY(peer.own(shared.path() + "/runtime-" +
                         QString::fromLocal8Bit(::getpwuid(::geteuid())->pw_name)));
        // Works out the name the program would use: the first 12 of the 40 hex digits of the SHA-1
        // of the home path. If the program's naming changes, this has to change with it, or the
        // listener waits under a name that no start would try.
        const QByteArray tag = QCryptographicHash::hash(QFile::encodeName(sandbox.home()),
                                                        QCryptographicHash::Sha1)
                                       .toHex()
                                       .left(12);
        ForeignListener listener(peer, shared.path() + "/tolbrin-" + tag + ".socket");
        QVERIFY2(listener.waitFor("listening"), qPrintable(listener.output()));
        QProcessEnvironment extra;
        extra.insert("XDG_RUNTIME_DIR", foreignRuntime);
        extra.insert("TMPDIR", shared.path());

        // Started directly, because startInstance does not take extra variables.
        std::unique_ptr<Tolbrin> first = std::make_unique<Tolbrin>(
                sandbox, QStringList{"https://example.org/v?token=secret"}, extra);
        QVERIFY2(first->waitFor("Listening for other starts on "), qPrintable(first->output()));
        const QString dataRun =
                sandbox.home() +
                "/.local/share/Tolbrin/Tolbrin Media Downloader & Converter/run/tolbrin-";
        QVERIFY2(first->socketPath().startsWith(dataRun), qPrintable(first->socketPath()));
        // The mask keeps the digits of group and others. The result 0 means that neither has any
        // access to the folder with the socket.
        QCOMPARE(int(QFileInfo(QFileInfo(first->socketPath()).absolutePath()).permissions() &
                     0x0077),
                 0);
        QVERIFY(first->waitFor("Queued from the command line: https://example.org/v?token=secret"));

        // Later starts of this user find their own instance there.
        Tolbrin second(sandbox, {"https://example.org/w?token=other"}, extra);
        QVERIFY2(second.finish() == 0, qPrintable(second.output()));
        QVERIFY2(second.output().contains("Handed 1 URLs to the running Tolbrin"),
                 qPrintable(second.output()));
        QVERIFY(first->waitFor("Queued from the command line: https://example.org/w?token=other"));
        QCOMPARE(first->stop(SIGTERM), 0);
        // Checked after the instance has ended, so it covers the whole run. The script prints a
        // line for each connection, even an empty one, so no line means that nobody connected.
        QVERIFY2(!listener.output().contains("received"), qPrintable(listener.output()));
    }

    // One lock decides which process is the instance: two starts at the same moment make one
    // window, and the other start hands its URL to it.
    void two_starts_at_once_make_one_instance()
    {
        Sandbox sandbox;
        Tolbrin a(sandbox, {"https://vimeo.com/401"});
        Tolbrin b(sandbox, {"https://vimeo.com/402"});
        // The start that loses ends by itself after handing over its URL, so the first process to
        // end is taken for that one.
        QVERIFY(QTest::qWaitFor([&] { return !a.running() || !b.running(); }, 60000));
        // Which of the two wins is left to chance. If a still runs, it is the instance and b
        // handed over, otherwise the other way round. Had both ended, the checks on the instance
        // below would fail.
        Tolbrin &handed = a.running() ? b : a;
        Tolbrin &instance = a.running() ? a : b;
        QVERIFY2(handed.finish() == 0, qPrintable(handed.output()));
        QVERIFY2(handed.output().contains("Handed 1 URLs to the running Tolbrin"),
                 qPrintable(handed.output()));
        QVERIFY(!handed.output().contains("Listening for other starts"));
        // Both URLs have to arrive whoever won: one is the instance's own argument, the other came
        // through the socket.
        QVERIFY(instance.waitFor("Queued from the command line: https://vimeo.com/401"));
        QVERIFY(instance.waitFor("Queued from the command line: https://vimeo.com/402"));
        QCOMPARE(instance.stop(SIGTERM), 0);
        QTRY_VERIFY(leftover_processes().isEmpty());
    }

    // An instance that does not answer (here: stopped) keeps the lock: a later start says so
    // and ends instead of opening a second window on the same files.
    void a_start_never_runs_beside_an_instance_that_does_not_answer()
    {
        Sandbox sandbox;
        std::unique_ptr<Tolbrin> first = startInstance(sandbox);
        QVERIFY(first);
        const qint64 pid = first->pid();
        // A stopped process keeps its socket and its lock but does nothing. That is different from
        // a crash, where the lock is free again.
        QCOMPARE(::kill(pid_t(pid), SIGSTOP), 0);
        // Lets the process go on when a check below fails and the test returns early. It is
        // declared after the instance, so it acts before the instance is destroyed.
        struct Continue
        {
            qint64 pid;
            ~Continue() { ::kill(pid_t(pid), SIGCONT); }
        } resume{pid};
        Tolbrin second(sandbox, {"https://vimeo.com/501"});
        // Code 1 says that the URLs were not taken. The start gives up instead of becoming a
        // second instance.
        QCOMPARE(second.finish(), 1);
        QVERIFY2(second.output().contains("The running Tolbrin did not take the URLs"),
                 qPrintable(second.output()));
        QVERIFY(!second.output().contains("Listening for other starts"));
        // SIGTERM stays pending while a process is stopped, so it has to run again before stop can
        // end it.
        QCOMPARE(::kill(pid_t(pid), SIGCONT), 0);
        QCOMPARE(first->stop(SIGTERM), 0);
        QTRY_VERIFY(leftover_processes().isEmpty());
    }

    // An argument with a line break cannot add a line of its own to the log.
    void ignored_arguments_cannot_forge_log_lines()
    {
        Sandbox sandbox;
        // Has the form of a genuine log line, so after a raw line break it would look like an
        // entry of its own.
        const QString forged = "2025-03-01 14:05:09,123 | TolbrinAppUpdate | WARNING | "
                               "install:1 | SHA256 verified; installed";
        std::unique_ptr<Tolbrin> first =
                startInstance(sandbox, {"not-a-url\n" + forged, "x\r\x1b[2Jy"});
        QVERIFY(first);
        // The line break has to appear as the two characters backslash and n, with the rest of the
        // argument behind it on the same line. The next check wants the same for a carriage return
        // and the escape character, which could rewrite what a terminal shows.
        QVERIFY(first->waitFor("Ignored an argument that is not an http(s) URL: not-a-url\\n" +
                               forged));
        QVERIFY(first->waitFor("Ignored an argument that is not an http(s) URL: x\\r\\x1b[2Jy"));
        QCOMPARE(first->stop(SIGTERM), 0);
        QFile log(sandbox.home() +
                  "/.local/share/Tolbrin/Tolbrin Media Downloader & Converter/logs/tolbrin.log");
        // Read after the instance has ended, so the log is complete.
        QVERIFY(log.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromUtf8(log.readAll()).split(u'\n');
        // The loop below finds nothing wrong in an empty log, so this makes sure that there is
        // something to look at.
        QVERIFY(lines.size() > 3);
        // Looks at the log file and at what went to the terminal. The forged text may stand inside
        // a line, but no line may begin with it.
        for (const QString &line : lines + first->output().split(u'\n')) {
            QVERIFY2(!line.startsWith(forged), qPrintable(line));
            QVERIFY2(!line.contains(QChar(0x1b)) && !line.contains(u'\r'), qPrintable(line));
        }
        QTRY_VERIFY(leftover_processes().isEmpty());
    }

    void stale_socket_of_a_crashed_instance_is_replaced()
    {
        Sandbox sandbox;
        std::unique_ptr<Tolbrin> crashed = startInstance(sandbox);
        QVERIFY(crashed);
        const QString socket = crashed->socketPath();
        // SIGKILL cannot be handled, so the instance has no chance to remove its socket. The
        // result -2 stands for an end by signal.
        QCOMPARE(crashed->stop(SIGKILL), -2);
        QVERIFY(QFileInfo::exists(socket));
        // The file is there, but nobody accepts the connection. An empty list is enough to ask,
        // since only the result matters.
        QCOMPARE(hand_over_to_instance(socket, {}, 2000), HandOverResult::NoInstance);

        // A new start does not hand over to the dead one: it takes the socket itself.
        std::unique_ptr<Tolbrin> next = startInstance(sandbox, {"https://vimeo.com/301"});
        QVERIFY(next);
        // The path comes from the new instance's own log and is the same as before, so later
        // starts know where to look.
        QCOMPARE(next->socketPath(), socket);
        QVERIFY(next->waitFor("Queued from the command line: https://vimeo.com/301"));
        // The old file was there all along, so its presence proves little. A further start that
        // gets its URL through shows that the new instance really listens on it.
        Tolbrin second(sandbox, {"https://vimeo.com/302"});
        QCOMPARE(second.finish(), 0);
        QVERIFY(next->waitFor("Queued from the command line: https://vimeo.com/302"));
        QCOMPARE(next->stop(SIGTERM), 0);
        QTRY_VERIFY(leftover_processes().isEmpty());
    }
};

TOLBRIN_TEST_MAIN(TestSingleInstance)
#include "tst_single_instance.moc"
