// The one way a worker thread ends: asked to stop, kept until its thread has ended, deleted
// then; one deadline for all of them at close.
#include "core/worker_reaper.h"
#include "support/test_env.h"
#include "support/test_main.h"

#include <QCoreApplication>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <atomic>

namespace {

// Runs until cancelled, then takes linger_ms more to wind down, like an engine that is
// terminated and then killed.
class SlowWorker final : public QThread
{
public:
    explicit SlowWorker(int linger_ms)
        : m_lingerMs(linger_ms)
    {
    }
    void cancel() { m_cancelled = true; }
    void finishNow() { m_finishNow = true; }

protected:
    void run() override
    {
        while (!m_cancelled && !m_finishNow)
            msleep(5);
        QDeadlineTimer linger(m_lingerMs);
        while (!linger.hasExpired() && !m_finishNow)
            msleep(5);
    }

private:
    const int m_lingerMs;
    std::atomic_bool m_cancelled{false};
    std::atomic_bool m_finishNow{false};
};

} // namespace

class TestWorkerReaper : public QObject
{
    Q_OBJECT

private slots:
    void stoppedWorkerIsDeletedOnceItsThreadEnds();
    void workerThatNeverRanIsDeletedAtOnce();
    void oneDeadlineForAll();
    void workerOutlivingTheDeadlineIsKept();
    void reaperGoneBeforeTheWorkerLeavesItAlone();
};

void TestWorkerReaper::stoppedWorkerIsDeletedOnceItsThreadEnds()
{
    WorkerReaper reaper;
    QSignalSpy ended(&reaper, &WorkerReaper::all_ended);
    QObject owner;
    auto *worker = new SlowWorker(200);
    worker->setParent(&owner);
    worker->start();
    QPointer<QThread> watch(worker);
    reaper.stop(worker);
    QVERIFY(worker->isInterruptionRequested());
    // Taken off its old parent: the owner's end must not delete a running thread.
    QCOMPARE(worker->parent(), nullptr);
    QCOMPARE(reaper.pending_count(), 1);
    QTRY_VERIFY(!watch);
    QCOMPARE(reaper.pending_count(), 0);
    QCOMPARE(ended.count(), 1);
}

void TestWorkerReaper::workerThatNeverRanIsDeletedAtOnce()
{
    WorkerReaper reaper;
    QPointer<QThread> never(new SlowWorker(0));
    reaper.stop(static_cast<SlowWorker *>(never.data()));
    QVERIFY(!never);

    auto *done = new SlowWorker(0);
    done->finishNow();
    done->start();
    QVERIFY(done->wait(5000));
    QPointer<QThread> watch(done);
    reaper.retire(done);
    QVERIFY(!watch);
    QCOMPARE(reaper.pending_count(), 0);
}

void TestWorkerReaper::oneDeadlineForAll()
{
    // Three workers that each need 600 ms to wind down: asked together, they end together,
    // well inside a 5 s deadline, and every one is deleted without an event loop turning.
    WorkerReaper reaper;
    QList<QPointer<QThread>> watches;
    for (int i = 0; i < 3; ++i) {
        auto *worker = new SlowWorker(600);
        worker->start();
        watches << worker;
        reaper.stop(worker);
    }
    QCOMPARE(reaper.pending_count(), 3);
    QVERIFY(reaper.wait_all(QDeadlineTimer(5000)));
    QCOMPARE(reaper.pending_count(), 0);
    for (const QPointer<QThread> &watch : std::as_const(watches))
        QVERIFY(!watch);
}

void TestWorkerReaper::workerOutlivingTheDeadlineIsKept()
{
    WorkerReaper reaper;
    auto *worker = new SlowWorker(60000);
    worker->start();
    QPointer<QThread> watch(worker);
    reaper.stop(worker);
    QVERIFY(!reaper.wait_all(QDeadlineTimer(100)));
    // Still running, so still here and still counted.
    QVERIFY(watch);
    QCOMPARE(reaper.pending_count(), 1);
    worker->finishNow();
    QTRY_VERIFY(!watch);
    QCOMPARE(reaper.pending_count(), 0);
}

void TestWorkerReaper::reaperGoneBeforeTheWorkerLeavesItAlone()
{
    auto *worker = new SlowWorker(60000);
    worker->start();
    {
        WorkerReaper reaper;
        reaper.stop(worker);
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("still running at exit")));
    }
    // Not deleted while its thread ran; its owner may still end it.
    QVERIFY(worker->isRunning());
    worker->finishNow();
    QVERIFY(worker->wait(5000));
    delete worker;
}

TOLBRIN_TEST_MAIN(TestWorkerReaper)

#include "tst_worker_reaper.moc"
