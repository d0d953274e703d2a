#include "core/downloader/process_tree.h"

#include "core/logging.h"

#include <QDir>
#include <QFile>
#include <QHash>

#include <cerrno>
#include <csignal>
#include <poll.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>

#if defined(Q_OS_LINUX)
#include <sys/pidfd.h>
#endif

namespace {

struct StatLine
{
    char state{0};
    qint64 ppid{-1};
    qint64 pgrp{-1};
    quint64 start_time{0};
};

// /proc/<pid>/stat: "pid (comm) state ppid pgrp session ... starttime(22nd)". comm may hold
// blanks and parentheses, so fields are counted from the last ')'.
bool readStat(qint64 pid, StatLine *out)
{
    QFile file(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray line = file.readAll();
    const int close = line.lastIndexOf(')');
    if (close < 0)
        return false;
    const QList<QByteArray> fields = line.mid(close + 2).split(' ');
    // fields[0] is field 3 (state); starttime is field 22 -> index 19.
    if (fields.size() < 20 || fields[0].isEmpty())
        return false;
    out->state = fields[0].at(0);
    out->ppid = fields[1].toLongLong();
    out->pgrp = fields[2].toLongLong();
    out->start_time = fields[19].toULongLong();
    return true;
}

} // namespace

namespace process_table {

QList<qint64> descendants(qint64 pid)
{
    QList<qint64> result;
    if (pid <= 0)
        return result;
    // Children per parent from one pass over the table.
    QHash<qint64, QList<qint64>> children;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString &entry : entries) {
        bool isPid = false;
        const qint64 candidate = entry.toLongLong(&isPid);
        if (!isPid)
            continue;
        StatLine stat;
        if (readStat(candidate, &stat))
            children[stat.ppid].append(candidate);
    }
    QList<qint64> frontier{pid};
    while (!frontier.isEmpty()) {
        const qint64 parent = frontier.takeFirst();
        const QList<qint64> kids = children.value(parent);
        for (const qint64 kid : kids) {
            if (result.contains(kid) || kid == pid)
                continue;
            result.append(kid);
            frontier.append(kid);
        }
    }
    return result;
}

char state(qint64 pid)
{
    StatLine stat;
    return readStat(pid, &stat) ? stat.state : char(0);
}

qint64 group_of(qint64 pid)
{
    StatLine stat;
    return readStat(pid, &stat) ? stat.pgrp : -1;
}

quint64 start_time(qint64 pid)
{
    StatLine stat;
    return readStat(pid, &stat) ? stat.start_time : 0;
}

} // namespace process_table

ProcessTree::ProcessTree(qint64 pid)
    : m_pid(pid)
{
#if defined(Q_OS_LINUX)
    if (pid > 0)
        m_pidfd = int(::syscall(SYS_pidfd_open, pid_t(pid), 0));
#endif
}

ProcessTree::~ProcessTree()
{
    if (m_suspended)
        resume();
    if (m_pidfd >= 0)
        ::close(m_pidfd);
}

bool ProcessTree::signalEngine(int sig) const
{
    if (m_pid <= 0)
        return false;
#if defined(Q_OS_LINUX)
    if (m_pidfd >= 0)
        return ::syscall(SYS_pidfd_send_signal, m_pidfd, sig, nullptr, 0) == 0;
#endif
    return ::kill(pid_t(m_pid), sig) == 0;
}

void ProcessTree::signalGroup(int sig) const
{
    // The group id is the engine's pid, which cannot be recycled while the engine is unreaped.
    if (m_pid > 0 && alive())
        ::killpg(pid_t(m_pid), sig);
}

bool ProcessTree::alive() const
{
    if (m_pid <= 0)
        return false;
#if defined(Q_OS_LINUX)
    if (m_pidfd >= 0)
        return ::syscall(SYS_pidfd_send_signal, m_pidfd, 0, nullptr, 0) == 0;
#endif
    return ::kill(pid_t(m_pid), 0) == 0;
}

bool ProcessTree::exited() const
{
    if (!alive())
        return true;
    return process_table::state(m_pid) == 'Z';
}

bool ProcessTree::wait_for_exit(int timeout_ms) const
{
#if defined(Q_OS_LINUX)
    if (m_pidfd >= 0) {
        pollfd fd{m_pidfd, POLLIN, 0};
        int rc;
        do {
            rc = ::poll(&fd, 1, timeout_ms);
        } while (rc < 0 && errno == EINTR);
        return rc > 0;
    }
#endif
    for (int waited = 0; waited < timeout_ms; waited += 20) {
        if (exited())
            return true;
        ::usleep(20000);
    }
    return exited();
}

void ProcessTree::suspend()
{
    if (m_suspended || exited())
        return;
    // Descendants first, deepest last seen: a parent stopped before its child could otherwise
    // not react to the child's state; the group signal then catches anything forked meanwhile.
    const QList<qint64> kids = process_table::descendants(m_pid);
    for (const qint64 kid : kids) {
        if (process_table::group_of(kid) == m_pid)
            continue; // reached by the group signal below
        if (::kill(pid_t(kid), SIGSTOP) == 0)
            m_stoppedOutsideGroup.append({kid, process_table::start_time(kid)});
        else
            qCDebug(lcDownloader) << "Could not suspend descendant" << kid;
    }
    signalGroup(SIGSTOP);
    if (!signalEngine(SIGSTOP))
        qCWarning(lcDownloader) << "Could not suspend the engine process" << m_pid;
    m_suspended = true;
}

void ProcessTree::resume()
{
    if (!m_suspended)
        return;
    m_suspended = false;
    signalEngine(SIGCONT);
    signalGroup(SIGCONT);
    for (const Stopped &stopped : std::as_const(m_stoppedOutsideGroup)) {
        // Only the very process we stopped: a recycled pid has another start time.
        if (process_table::start_time(stopped.pid) == stopped.start_time)
            ::kill(pid_t(stopped.pid), SIGCONT);
    }
    m_stoppedOutsideGroup.clear();
}

void ProcessTree::terminate()
{
    resume(); // a stopped process would not act on the request until continued
    signalGroup(SIGTERM);
    signalEngine(SIGTERM);
}

void ProcessTree::kill()
{
    signalGroup(SIGKILL);
    signalEngine(SIGKILL);
}
