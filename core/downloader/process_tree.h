#pragma once

#include <QList>
#include <QtGlobal>

// Control of an engine and everything it started. The engine runs in a process group of its own
// (start_in_own_process_group), so one group signal reaches the whole tree without racing a
// fork; descendants that left the group are found by walking the process table.
//
// The engine itself is addressed through a pidfd where the kernel has them, so a signal can
// never reach an unrelated process that inherited a recycled pid. Thread-safe only under the
// caller's lock: the worker guards its ProcessTree with the lock around the engine handle.
class ProcessTree final
{
public:
    explicit ProcessTree(qint64 pid);
    ~ProcessTree();
    ProcessTree(const ProcessTree &) = delete;
    ProcessTree &operator=(const ProcessTree &) = delete;

    qint64 pid() const { return m_pid; }
    // The engine has not been reaped yet (a zombie counts as present).
    bool alive() const;
    // The engine has ended (exited, zombie or reaped).
    bool exited() const;
    bool suspended() const { return m_suspended; }

    // Every descendant (all generations), then the engine. No-op when already suspended or when
    // the engine is gone.
    void suspend();
    // The engine first, then its group and every process suspend() stopped. The flag is cleared
    // in every case; no-op when not suspended.
    void resume();
    // Continues a suspended tree, then SIGTERM to the engine's whole group.
    void terminate();
    // SIGKILL to the engine's whole group.
    void kill();
    // Waits for the engine to end, at most timeout_ms; true when it ended.
    bool wait_for_exit(int timeout_ms) const;

private:
    bool signalEngine(int sig) const;
    void signalGroup(int sig) const;

    qint64 m_pid{0};
    int m_pidfd{-1};
    bool m_suspended{false};
    struct Stopped
    {
        qint64 pid;
        quint64 start_time;
    };
    QList<Stopped> m_stoppedOutsideGroup;
};

namespace process_table {

// Children and further descendants of pid, parents before their children.
QList<qint64> descendants(qint64 pid);
// The state letter of /proc/<pid>/stat ('R', 'S', 'T', 'Z', ...), or 0 when there is none.
char state(qint64 pid);
// Process group of pid, or -1.
qint64 group_of(qint64 pid);
// Start time in clock ticks since boot, or 0.
quint64 start_time(qint64 pid);

} // namespace process_table
