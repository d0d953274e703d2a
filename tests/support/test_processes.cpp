/*
 * Finds the processes a test caused through /proc and process_table, and cleans up after it.
 * child_engines() walks the live descendants of this program, while leftover_processes() looks for
 * a token that mark_child_processes() put in the environment, whoever the parent is by then.
 * finish_tests() repeats that second search and kills what remains. The mark has to be set before
 * the first child starts, because a process takes over its environment when it is started.
 */
#include "support/test_processes.h"

#include "core/downloader/process_tree.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QSet>
#include <QTest>
#include <QThread>

#include <csignal>
#include <cstdio>
#include <unistd.h>

qint64 read_pid(const QString &file)
{
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly))
        return 0;
    // Text that is not a number, such as that of a file created but not yet filled, also gives 0,
    // so a caller can poll until the pid is there.
    return in.readAll().trimmed().toLongLong();
}

bool process_stopped(qint64 pid)
{
    return process_table::state(pid) == 'T';
}

bool process_gone(qint64 pid)
{
    const char state = process_table::state(pid);
    return state == 0 || state == 'Z' || state == 'X';
}

namespace {

qint64 parentOf(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray text = stat.readAll();
    // "pid (comm) state ppid ...": the name may hold blanks and parentheses.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    // For "42 (a) b) S 7 ..." the fields start after the last parenthesis: field 0 is the state
    // "S" and field 1 the parent, 7.
    return fields.size() > 1 ? fields.at(1).toLongLong() : 0;
}

} // namespace

QList<qint64> child_engines(const QString &name)
{
    QList<qint64> found;
    QSet<qint64> engineTree; // engines and what they started
    const QList<qint64> all = process_table::descendants(QCoreApplication::applicationPid());
    for (qint64 pid : all) { // parents come before their children
        if (engineTree.contains(parentOf(pid))) {
            // Started by an engine: a helper of its own, or its fork before the exec (still
            // under the engine's name), or a sanitizer's tracer at its exit; not an engine.
            engineTree.insert(pid);
            continue;
        }
        // The kernel keeps at most 15 characters of a command name, so a longer name would never
        // match here. A zombie still has its name, hence the extra process_gone() test.
        QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
        if (comm.open(QIODevice::ReadOnly) && QString::fromUtf8(comm.readAll().trimmed()) == name &&
            !process_gone(pid)) {
            found << pid;
            engineTree.insert(pid);
        }
    }
    return found;
}

void write_script(const QString &path, const QString &text)
{
    QFile out(path);
    // A failed check returns from this function only; the caller runs on with the failure
    // recorded.
    QVERIFY2(out.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(out.errorString()));
    QVERIFY(out.write(text.toUtf8()) == text.toUtf8().size());
}

namespace {

const char kTokenName[] = "TOLBRIN_TEST_PROCESS_TOKEN";

} // namespace

void mark_child_processes()
{
    // The random part keeps the token distinct even when a pid is used again.
    const QByteArray token = QByteArray::number(qint64(::getpid())) + '-' +
                             QByteArray::number(QRandomGenerator::global()->generate64(), 16);
    qputenv(kTokenName, token);
}

QList<qint64> leftover_processes()
{
    const QByteArray token = qgetenv(kTokenName);
    // Without a mark there is nothing to compare with, so no process is reported.
    if (token.isEmpty())
        return {};
    const QByteArray entry = QByteArray(kTokenName) + '=' + token;
    const qint64 self = ::getpid();
    QList<qint64> left;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString &name : entries) {
        bool isPid = false;
        const qint64 pid = name.toLongLong(&isPid);
        if (!isPid || pid == self || process_gone(pid))
            continue;
        QFile environ(QStringLiteral("/proc/%1/environ").arg(pid));
        if (!environ.open(QIODevice::ReadOnly))
            continue; // another user's process, or gone meanwhile
        // Entries in environ end with a zero byte; whole entries are compared, so a longer token
        // with the same beginning does not match. The state is read again because the process may
        // have ended meanwhile.
        if (environ.readAll().split('\0').contains(entry) && !process_gone(pid))
            left << pid;
    }
    return left;
}

namespace {

QByteArray commandLine(qint64 pid)
{
    QFile file(QStringLiteral("/proc/%1/cmdline").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray text = file.readAll();
    text.replace('\0', ' ');
    return text.trimmed();
}

} // namespace

int finish_tests(int result)
{
    const QDeadlineTimer deadline(5000);
    // The first look comes before any sleep, so a program that left nothing behind ends without
    // delay.
    QList<qint64> left = leftover_processes();
    while (!left.isEmpty() && !deadline.hasExpired()) {
        QThread::msleep(50);
        left = leftover_processes();
    }
    if (left.isEmpty())
        return result;
    for (qint64 pid : std::as_const(left)) {
        // Reported before the kill, while the state and command line can still be read.
        std::fprintf(stderr, "FAIL: the tests left process %lld (state %c) behind: %s\n",
                     static_cast<long long>(pid), process_table::state(pid),
                     commandLine(pid).constData());
        ::kill(pid_t(pid), SIGKILL);
        ::kill(pid_t(pid), SIGCONT);
    }
    // A failing result is kept: 3 stays 3, and only 0 becomes 1.
    return result != 0 ? result : 1;
}

void use_fake_scripts(const QString &folder, const QString &download, const QString &info)
{
    const QString downloadPath = folder + QStringLiteral("/download-script.txt");
    const QString infoPath = folder + QStringLiteral("/info-script.txt");
    write_script(downloadPath, download);
    write_script(infoPath, info);
    // Engines started from now on inherit both paths; those already running keep their old
    // environment.
    qputenv("TOLBRIN_FAKE_SCRIPT", QFile::encodeName(downloadPath));
    qputenv("TOLBRIN_FAKE_INFO_SCRIPT", QFile::encodeName(infoPath));
}
