#include "core/worker_reaper.h"

#include "core/logging.h"

WorkerReaper::WorkerReaper(QObject *parent)
    : QObject(parent)
{
}

WorkerReaper::~WorkerReaper()
{
    for (const QPointer<QThread> &worker : std::as_const(m_pending)) {
        if (!worker)
            continue;
        if (worker->isRunning()) {
            // Destroying a QThread that still runs aborts the process; the system reclaims the
            // thread at exit instead.
            qCWarning(lcWorkers).noquote()
                    << "Worker thread still running at exit; left to the system:"
                    << worker->metaObject()->className();
            disconnect(worker, nullptr, this, nullptr);
            continue;
        }
        delete worker.data();
    }
}

void WorkerReaper::retire(QThread *worker)
{
    if (!worker)
        return;
    for (const QPointer<QThread> &kept : std::as_const(m_pending)) {
        if (kept == worker)
            return;
    }
    // Off its old parent's object tree: the parent's destruction must not delete a thread that
    // still runs.
    worker->setParent(nullptr);
    if (!worker->isRunning()) {
        // Never started, or its thread already ended.
        delete worker;
        return;
    }
    m_pending.append(worker);
    // Queued: the finished signal comes from the ending thread; the object is deleted on ours.
    connect(
            worker, &QThread::finished, this, [this, worker] { release(worker); },
            Qt::QueuedConnection);
    // The thread may have ended between the check above and the connection.
    if (worker->isFinished())
        QMetaObject::invokeMethod(
                this, [this, worker] { release(worker); }, Qt::QueuedConnection);
}

void WorkerReaper::release(QThread *worker)
{
    qsizetype index = -1;
    for (qsizetype i = 0; i < m_pending.size(); ++i) {
        if (m_pending.at(i) == worker) {
            index = i;
            break;
        }
    }
    if (index < 0)
        return; // already released
    // finished() is emitted just before the thread really ends: that moment is near, but a
    // thread object is never deleted before it.
    if (worker->isRunning() && !worker->wait(QDeadlineTimer(5000)))
        return;
    m_pending.removeAt(index);
    delete worker;
    if (pending_count() == 0)
        emit all_ended();
}

int WorkerReaper::pending_count() const
{
    int count = 0;
    for (const QPointer<QThread> &worker : m_pending) {
        if (worker)
            ++count;
    }
    return count;
}

bool WorkerReaper::wait_all(QDeadlineTimer deadline)
{
    const QList<QPointer<QThread>> pending = m_pending;
    for (const QPointer<QThread> &worker : pending) {
        if (worker && worker->wait(deadline))
            release(worker);
    }
    m_pending.removeAll(QPointer<QThread>());
    return pending_count() == 0;
}
