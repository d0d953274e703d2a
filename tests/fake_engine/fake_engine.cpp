// A scripted stand-in for yt-dlp (and other engines) in tests that need exact output, timing or
// exit codes. Placed or linked as "yt-dlp" where the engine locator looks, it acts as yt-dlp.
//
// The script is chosen by environment variables:
//   TOLBRIN_FAKE_INFO_SCRIPT  script file for information fetches (--dump-single-json)
//   TOLBRIN_FAKE_SCRIPT       script file for every other run (and for fetches without the above)
//   TOLBRIN_FAKE_SCRIPT_TEXT  the script itself, used when no file applies
// Without any script: "--version" prints "2023.03.04"; anything else exits 0 silently.
//
// A download asked to write its information with "--print-to-file video:%()j FILE" runs as
// yt-dlp does: the information script first (its output taken as the information), then, if
// that ended with 0, the line "[info] Writing '%()j' to: FILE", the information as one line
// appended to FILE, and the download script. An information script ending otherwise has its
// output printed and ends the run with its code.
//
// An information fetch of several URLs runs the information script once for each, as the engine
// answers each in its turn: ${URL} names the URL, the script's output is printed as one line, or
// "null" when the script ended with an error (its stderr lines come first); the run ends with 1
// when any URL failed.
//
// Script: one command a line, "#" starts a comment. In texts, ${OUT:ext} is the "-o" template
// with "%(ext)s" replaced by ext and "%%" by "%", ${URL} the last argument (the URL answered
// now), ${PID} the fake's pid.
//   print TEXT            a line on stdout          eprint TEXT   a line on stderr
//   raw HEX               bytes on stdout, e.g. "raw c3 28 0a" (no line end added)
//   replay FILE [MS]      the lines of a captured output, MS ms apart; a last line "exit N"
//                         sets the exit code instead of being printed. FILE relative to
//                         TOLBRIN_FIXTURES/engine-output when not absolute.
//   cat FILE              a file's bytes on stdout
//   progress N MS         N progress lines 0..100 %, MS ms apart
//   sleep MS              wait
//   hang                  wait for ever (until a signal ends the fake)
//   ignore_term           SIGTERM is ignored from here on
//   spawn_grandchild FILE a child process that waits for ever; its pid goes into FILE
//   spawn_detached FILE   the same, the child in a process group of its own
//   pidfile FILE          the fake's pid into FILE
//   args_to FILE          the arguments, one a line, into FILE
//   args_append FILE      the same appended to FILE, then a line "--" (one block per run)
//   touch PATH SIZE       a file of SIZE bytes at PATH (${OUT:ext} allowed)
//   exit N                end now with code N (default at the script's end: 0)
//   when_url TEXT COMMAND the command only when the URL contains TEXT

#include <QByteArray>
#include <QFile>
#include <QJsonDocument>
#include <QList>
#include <QString>
#include <QStringList>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QStringList g_args;
int g_exitCode = 0;
QByteArray *g_capture = nullptr; // takes stdout while the information script runs
QString g_url;                   // the URL answered now, when several are asked for

void writeAll(int fd, const QByteArray &bytes)
{
    if (fd == 1 && g_capture) {
        g_capture->append(bytes);
        return;
    }
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n <= 0)
            return;
        done += n;
    }
}

void sleepMs(long ms)
{
    if (ms > 0)
        ::usleep(useconds_t(ms) * 1000);
}

QString outputTemplate()
{
    const qsizetype at = g_args.indexOf(QStringLiteral("-o"));
    return at >= 0 && at + 1 < g_args.size() ? g_args.at(at + 1) : QStringLiteral("out.%(ext)s");
}

QString currentUrl()
{
    if (!g_url.isEmpty())
        return g_url;
    return g_args.isEmpty() ? QString() : g_args.last();
}

QString expand(QString text)
{
    qsizetype start;
    while ((start = text.indexOf(QStringLiteral("${OUT:"))) >= 0) {
        const qsizetype end = text.indexOf(u'}', start);
        if (end < 0)
            break;
        const QString ext = text.mid(start + 6, end - start - 6);
        QString out = outputTemplate();
        out.replace(QStringLiteral("%(ext)s"), ext);
        out.replace(QStringLiteral("%%"), QStringLiteral("%")); // as the engine reads "%%"
        text.replace(start, end - start + 1, out);
    }
    text.replace(QStringLiteral("${URL}"), currentUrl());
    text.replace(QStringLiteral("${PID}"), QString::number(::getpid()));
    return text;
}

void writePid(const QString &file, pid_t pid)
{
    QFile out(file);
    if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        out.write(QByteArray::number(pid) + '\n');
}

void spawnGrandchild(const QString &pidFile, bool ownGroup)
{
    const QByteArray path = QFile::encodeName(pidFile);
    const pid_t child = ::fork();
    if (child == 0) {
        if (ownGroup)
            ::setpgid(0, 0);
        // Ends with its parent, so a test never leaves it behind.
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        ::signal(SIGTERM, SIG_DFL);
        for (;;)
            ::pause();
    }
    if (child > 0)
        writePid(QString::fromLocal8Bit(path), child);
}

QString fixturePath(const QString &file)
{
    if (file.startsWith(u'/'))
        return file;
    return qEnvironmentVariable("TOLBRIN_FIXTURES") + QStringLiteral("/engine-output/") + file;
}

void replay(const QString &file, long intervalMs)
{
    QFile in(fixturePath(file));
    if (!in.open(QIODevice::ReadOnly)) {
        writeAll(2, "fake_engine: cannot read " + QFile::encodeName(file) + '\n');
        g_exitCode = 2;
        return;
    }
    QList<QByteArray> lines = in.readAll().split('\n');
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    if (!lines.isEmpty() && lines.last().startsWith("exit ")) {
        g_exitCode = lines.last().mid(5).toInt();
        lines.removeLast();
    }
    for (const QByteArray &line : std::as_const(lines)) {
        writeAll(1, line + '\n');
        sleepMs(intervalMs);
    }
}

// Runs one command; false ends the script.
bool runCommand(const QString &line)
{
    const QString trimmed = line.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith(u'#'))
        return true;
    const qsizetype space = trimmed.indexOf(u' ');
    const QString command = space < 0 ? trimmed : trimmed.left(space);
    const QString rest =
            space < 0 ? QString() : line.mid(line.indexOf(command) + command.size() + 1);
    const QStringList words = rest.split(u' ', Qt::SkipEmptyParts);

    if (command == u"print") {
        writeAll(1, expand(rest).toUtf8() + '\n');
    } else if (command == u"eprint") {
        writeAll(2, expand(rest).toUtf8() + '\n');
    } else if (command == u"raw") {
        QByteArray bytes;
        for (const QString &hex : words)
            bytes.append(char(hex.toInt(nullptr, 16)));
        writeAll(1, bytes);
    } else if (command == u"replay") {
        replay(words.value(0), words.value(1).toLong());
    } else if (command == u"cat") {
        QFile in(fixturePath(rest.trimmed()));
        if (in.open(QIODevice::ReadOnly))
            writeAll(1, in.readAll());
    } else if (command == u"progress") {
        const int count = qMax(1, words.value(0).toInt());
        const long interval = words.value(1).toLong();
        for (int i = 0; i < count; ++i) {
            const double percent = count == 1 ? 100.0 : 100.0 * i / (count - 1);
            const QByteArray text = QByteArray("[download] ") +
                                    QByteArray::number(percent, 'f', 1).rightJustified(5, ' ') +
                                    "% of ~   1.00MiB at    1.50MiB/s ETA 00:0" +
                                    QByteArray::number(i % 10) + " (frag " + QByteArray::number(i) +
                                    "/" + QByteArray::number(count) + ")\n";
            writeAll(1, text);
            sleepMs(interval);
        }
    } else if (command == u"sleep") {
        sleepMs(words.value(0).toLong());
    } else if (command == u"hang") {
        for (;;)
            ::pause();
    } else if (command == u"ignore_term") {
        ::signal(SIGTERM, SIG_IGN);
    } else if (command == u"spawn_grandchild") {
        spawnGrandchild(expand(rest.trimmed()), false);
    } else if (command == u"spawn_detached") {
        spawnGrandchild(expand(rest.trimmed()), true);
    } else if (command == u"pidfile") {
        writePid(expand(rest.trimmed()), ::getpid());
    } else if (command == u"args_to") {
        QFile out(expand(rest.trimmed()));
        if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            out.write(g_args.join(u'\n').toUtf8() + '\n');
    } else if (command == u"args_append") {
        QFile out(expand(rest.trimmed()));
        if (out.open(QIODevice::WriteOnly | QIODevice::Append))
            out.write(g_args.join(u'\n').toUtf8() + "\n--\n");
    } else if (command == u"touch") {
        const qsizetype last = rest.trimmed().lastIndexOf(u' ');
        const QString path = expand(rest.trimmed().left(last));
        const qint64 size = rest.trimmed().mid(last + 1).toLongLong();
        QFile out(path);
        if (out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            out.write(QByteArray(size, 'x'));
    } else if (command == u"when_url") {
        if (words.isEmpty() || !currentUrl().contains(words.first()))
            return true;
        return runCommand(rest.mid(rest.indexOf(words.first()) + words.first().size()));
    } else if (command == u"exit") {
        g_exitCode = words.value(0).toInt();
        return false;
    } else {
        writeAll(2, "fake_engine: unknown command " + command.toUtf8() + '\n');
    }
    return true;
}

QString loadScript()
{
    const bool info = g_args.contains(QStringLiteral("--dump-single-json"));
    QStringList files;
    if (info)
        files << qEnvironmentVariable("TOLBRIN_FAKE_INFO_SCRIPT");
    files << qEnvironmentVariable("TOLBRIN_FAKE_SCRIPT");
    for (const QString &file : std::as_const(files)) {
        if (file.isEmpty())
            continue;
        QFile in(file);
        if (in.open(QIODevice::ReadOnly))
            return QString::fromUtf8(in.readAll());
    }
    return qEnvironmentVariable("TOLBRIN_FAKE_SCRIPT_TEXT");
}

} // namespace

int main(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i)
        g_args << QString::fromLocal8Bit(argv[i]);

    const qsizetype printAt = g_args.indexOf(QStringLiteral("--print-to-file"));
    const QString infoFile = qEnvironmentVariable("TOLBRIN_FAKE_INFO_SCRIPT");
    if (printAt >= 0 && printAt + 2 < g_args.size() && !infoFile.isEmpty()) {
        QFile in(infoFile);
        if (in.open(QIODevice::ReadOnly)) {
            QByteArray captured;
            g_capture = &captured;
            for (const QString &line : QString::fromUtf8(in.readAll()).split(u'\n')) {
                if (!runCommand(line))
                    break;
            }
            g_capture = nullptr;
            if (g_exitCode != 0) {
                writeAll(1, captured);
                return g_exitCode;
            }
            QString target = g_args.at(printAt + 2);
            target.replace(QStringLiteral("%%"), QStringLiteral("%"));
            QString printed = g_args.at(printAt + 1);
            printed = printed.mid(printed.indexOf(u':') + 1);
            writeAll(1, "[info] Writing '" + printed.toUtf8() + "' to: " + target.toUtf8() + '\n');
            const QJsonDocument document = QJsonDocument::fromJson(captured);
            QByteArray answer = document.isNull() ? captured.trimmed()
                                                  : document.toJson(QJsonDocument::Compact);
            answer.replace('\n', ' ');
            QFile out(target);
            if (out.open(QIODevice::WriteOnly | QIODevice::Append))
                out.write(answer + '\n');
        }
    }

    const QString script = loadScript();
    QStringList urls;
    for (const QString &arg : std::as_const(g_args)) {
        if (arg.startsWith(QLatin1String("http://")) || arg.startsWith(QLatin1String("https://")))
            urls << arg;
    }
    if (g_args.contains(QStringLiteral("--dump-single-json")) && urls.size() > 1) {
        int failed = 0;
        for (const QString &url : std::as_const(urls)) {
            g_url = url;
            g_exitCode = 0;
            QByteArray captured;
            g_capture = &captured;
            for (const QString &line : script.split(u'\n')) {
                if (!runCommand(line))
                    break;
            }
            g_capture = nullptr;
            if (g_exitCode != 0) {
                failed = 1;
                writeAll(1, "null\n");
                continue;
            }
            const QJsonDocument document = QJsonDocument::fromJson(captured);
            QByteArray answer = document.isNull() ? captured.trimmed()
                                                  : document.toJson(QJsonDocument::Compact);
            answer.replace('\n', ' ');
            writeAll(1, answer + '\n');
        }
        return failed;
    }
    if (script.isEmpty()) {
        if (g_args.contains(QStringLiteral("--version")))
            writeAll(1, "2023.03.04\n");
        return 0;
    }
    const QStringList lines = script.split(u'\n');
    for (const QString &line : lines) {
        if (!runCommand(line))
            break;
    }
    return g_exitCode;
}
