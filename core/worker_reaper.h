#pragma once

#include <QDeadlineTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QThread>

#include <functional>

// One way to end a worker thread. A worker that is asked to stop is handed over here: it stays
// referenced until its thread has ended and is deleted then, never while its thread runs. The
// owner's close waits for every pending worker against one deadline.
//
// Our workers run no event loop, so nothing here calls quit(): a worker stops through its own
// cancel() (or requestInterruption()) and ends its run() by itself.
class WorkerReaper final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(WorkerReaper)

public:
    explicit WorkerReaper(QObject *parent = nullptr);
    // Waits for nothing: workers still running here are left to the process's exit (logged).
    ~WorkerReaper() override;

    // Asks the worker to stop with its own cancel() and takes it over.
    template<typename Worker>
    void stop(Worker *worker)
    {
        if (!worker)
            return;
        worker->cancel();
        worker->requestInterruption();
        retire(worker);
    }

    // Takes over a worker that was already asked to stop, or that ends by itself: deleted as soon
    // as its thread has ended (at once when it never started or has already ended).
    void retire(QThread *worker);

    // Workers whose thread has not ended yet.
    int pending_count() const;

    // Waits until every pending worker's thread has ended or the deadline passed, whichever comes
    // first, and deletes those that ended. True when none is pending any more. Safe without a
    // running event loop (at exit).
    bool wait_all(QDeadlineTimer deadline);

signals:
    // The last pending worker has ended.
    void all_ended();

private:
    void release(QThread *worker);

    QList<QPointer<QThread>> m_pending;
};
