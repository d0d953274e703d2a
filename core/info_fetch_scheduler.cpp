/*
 * Queues requests for video information and runs them on worker threads within a fixed limit,
 * reporting each outcome as a signal with its ticket. A request enters the waiting list, a pump
 * moves it into a run in the running table, and a report is matched back by run id and index. A
 * run leaves the table when its last ticket is answered or dropped, but a thread still running
 * keeps counting against the limit until it ends, which pumps again. Zeroing a fetch's ticket is
 * the shared mark that nobody waits for it.
 */
#include "core/info_fetch_scheduler.h"

#include "core/downloader/video_info_worker.h"
#include "core/logging.h"
#include "core/worker_reaper.h"

#include <QDeadlineTimer>
#include <QThread>
#include <QTimer>

#include <algorithm>

// A limit below 1 is raised to 1, since with 0 the pump would never start anything. A reaper made
// here is a child of the scheduler, so it still exists while the destructor's body runs.
InfoFetchScheduler::InfoFetchScheduler(int limit, WorkerReaper *reaper, QObject *parent)
    : QObject(parent)
    , m_reaper(reaper ? reaper : new WorkerReaper(this))
    , m_ownsReaper(!reaper)
    , m_limit(std::max(limit, 1))
{
    qRegisterMetaType<VideoInfo>("VideoInfo");
}

InfoFetchScheduler::~InfoFetchScheduler()
{
    m_waiting.clear();
    // The keys are copied because release() erases from the table being walked.
    const QList<quint64> runs = m_running.keys();
    for (quint64 run : runs)
        release(run, true);
    // A fetch thread must not outlive the reaper that deletes its object.
    if (m_ownsReaper && !m_reaper->wait_all(QDeadlineTimer(10000)))
        qCWarning(lcWorkers) << "Information fetches still running after the scheduler's close";
}

bool InfoFetchScheduler::Run::answering() const
{
    return std::any_of(fetches.cbegin(), fetches.cend(),
                       [](const Fetch &fetch) { return fetch.ticket != 0; });
}

quint64 InfoFetchScheduler::request(const QString &url, Kind kind, const DownloadOptions &cookies)
{
    Fetch fetch;
    fetch.ticket = m_nextTicket++;
    fetch.url = url;
    fetch.kind = kind;
    // Cookies are kept for validations only: previews share one worker, which could not hold
    // different cookies for each URL.
    if (kind == Kind::Validation)
        fetch.cookies = cookies_of(cookies);
    enqueue(fetch);
    // The validation may start before this returns, yet the caller has its ticket before any
    // result, because the worker's reports are delivered queued.
    if (kind == Kind::Validation)
        pump();
    else
        schedulePump();
    return fetch.ticket;
}

// Keeps validations ahead of previews, which pump() relies on. With V1, P1, P2 waiting, V2 goes in
// before P1; with no preview waiting, the search gives the end and V2 is appended.
void InfoFetchScheduler::enqueue(const Fetch &fetch)
{
    if (fetch.kind == Kind::Preview) {
        m_waiting.append(fetch);
        return;
    }
    // Behind the validations already waiting, before every preview.
    const auto firstPreview =
            std::find_if(m_waiting.begin(), m_waiting.end(),
                         [](const Fetch &waiting) { return waiting.kind == Kind::Preview; });
    m_waiting.insert(firstPreview, fetch);
}

void InfoFetchScheduler::requeuePreviews(const QList<Fetch> &fetches)
{
    auto at = std::find_if(m_waiting.begin(), m_waiting.end(),
                           [](const Fetch &waiting) { return waiting.kind == Kind::Preview; });
    // Inserting invalidates iterators, so the position is taken anew from each insert and moved
    // one past it, which keeps the order. Tickets 3, 0, 5 put before a waiting 7 give 3, 5, 7; the
    // 0 was already answered or cancelled.
    for (const Fetch &fetch : fetches) {
        if (fetch.ticket != 0)
            at = std::next(m_waiting.insert(at, fetch));
    }
}

// The pointer leads into the running table and holds only until that table changes. Ticket 0 must
// not be asked for, as it would match any answered fetch.
InfoFetchScheduler::Run *InfoFetchScheduler::findRun(quint64 ticket)
{
    for (Run &run : m_running) {
        for (const Fetch &fetch : std::as_const(run.fetches)) {
            if (fetch.ticket == ticket)
                return &run;
        }
    }
    return nullptr;
}

void InfoFetchScheduler::cancel(quint64 ticket)
{
    if (ticket == 0)
        return;
    const auto waiting =
            std::find_if(m_waiting.begin(), m_waiting.end(),
                         [ticket](const Fetch &fetch) { return fetch.ticket == ticket; });
    if (waiting != m_waiting.end()) {
        m_waiting.erase(waiting);
        return;
    }
    Run *run = findRun(ticket);
    if (!run)
        return;
    // The fetch is blanked rather than removed, because the worker reports by position and removal
    // would shift the later ones.
    for (Fetch &fetch : run->fetches) {
        if (fetch.ticket == ticket)
            fetch.ticket = 0;
    }
    // A run nobody waits for any more is stopped; one still answering others goes on.
    if (!run->answering())
        release(run->id, true);
}

bool InfoFetchScheduler::is_running(quint64 ticket) const
{
    return ticket != 0 &&
           std::any_of(m_running.cbegin(), m_running.cend(), [ticket](const Run &run) {
               return std::any_of(run.fetches.cbegin(), run.fetches.cend(),
                                  [ticket](const Fetch &fetch) { return fetch.ticket == ticket; });
           });
}

int InfoFetchScheduler::running_count() const
{
    int count = int(m_running.size());
    // An ending worker that is already deleted or whose thread has finished takes no place, even
    // if its entry has not been swept out yet.
    for (const Ending &ending : m_ending) {
        if (ending.worker && ending.worker->isRunning())
            ++count;
    }
    return count;
}

int InfoFetchScheduler::running_count(Kind kind) const
{
    int count = int(std::count_if(m_running.cbegin(), m_running.cend(),
                                  [kind](const Run &run) { return run.kind == kind; }));
    for (const Ending &ending : m_ending) {
        if (ending.kind == kind && ending.worker && ending.worker->isRunning())
            ++count;
    }
    return count;
}

int InfoFetchScheduler::waiting_count(Kind kind) const
{
    return int(std::count_if(m_waiting.cbegin(), m_waiting.cend(),
                             [kind](const Fetch &fetch) { return fetch.kind == kind; }));
}

void InfoFetchScheduler::schedulePump()
{
    // Several previews asked for in one turn lead to a single pump, so they can be gathered into
    // one run.
    if (m_pumpScheduled)
        return;
    m_pumpScheduled = true;
    QTimer::singleShot(0, this, [this] {
        m_pumpScheduled = false;
        pump();
    });
}

void InfoFetchScheduler::pump()
{
    m_ending.removeIf([](const Ending &ending) { return ending.worker.isNull(); });
    const auto fill = [this] {
        // With a limit of 2 and V1 and 60 previews waiting, V1 gets one run, the first 50 previews
        // the other, and 10 stay waiting.
        while (!m_waiting.isEmpty() && running_count() < m_limit) {
            // Validations come first and run alone; the previews waiting behind them share a run.
            QList<Fetch> fetches{m_waiting.takeFirst()};
            while (fetches.first().kind == Kind::Preview && !m_waiting.isEmpty() &&
                   fetches.size() < max_previews_per_run)
                fetches << m_waiting.takeFirst();
            start(fetches);
        }
    };
    fill();
    makeRoomForValidations();
    // A stopped preview run whose thread had already ended freed its place at once.
    fill();
}

void InfoFetchScheduler::makeRoomForValidations()
{
    // Places already being freed are counted first, so that repeated pumps do not stop more
    // previews than needed: with two validations waiting and one stopped run still ending, only
    // one more is stopped.
    int freeing = int(std::count_if(m_ending.cbegin(), m_ending.cend(), [](const Ending &ending) {
        return ending.making_room && ending.worker && ending.worker->isRunning();
    }));
    const int waiting = waiting_count(Kind::Validation);
    while (freeing < waiting) {
        // The preview run that started last has done the least.
        quint64 newest = 0;
        for (const Run &run : std::as_const(m_running)) {
            if (run.kind == Kind::Preview)
                newest = std::max(newest, run.id);
        }
        // Run ids start at 1, so 0 means no preview run is left to stop; the validations then wait
        // for a run to end.
        if (newest == 0)
            return;
        // Its unanswered previews go first among the waiting ones: they were asked for before.
        requeuePreviews(m_running.value(newest).fetches);
        // Comes after the requeueing, because it erases the run and its fetches.
        release(newest, true, true);
        ++freeing;
    }
}

void InfoFetchScheduler::start(QList<Fetch> fetches)
{
    QStringList urls;
    for (const Fetch &fetch : std::as_const(fetches))
        urls << fetch.url;
    auto *worker = new VideoInfoWorker(urls);
    const Kind kind = fetches.first().kind;
    worker->set_background(kind == Kind::Preview);
    // A validation runs alone, with its own cookies.
    if (kind == Kind::Validation)
        worker->set_cookies(fetches.first().cookies);
    const quint64 id = m_nextRun++;
    // The run is in the table and the signals are connected before the thread starts, so no report
    // can come too early to be matched.
    m_running.insert(id, Run{id, worker, kind, fetches});
    // Queued and checked against the table: a report already on its way when the fetch was
    // cancelled finds no fetch of its own and is dropped.
    connect(
            worker, &VideoInfoWorker::info_fetched, this,
            [this, id](int index, const VideoInfo &info) { onFetched(id, index, info); },
            Qt::QueuedConnection);
    connect(
            worker, &VideoInfoWorker::error_occurred, this,
            [this, id](int index, const QString &message) { onFailed(id, index, message); },
            Qt::QueuedConnection);
    // Posted after every report of the run: it finds fetches still waiting only when the run
    // ended without answering them.
    connect(
            worker, &QThread::finished, this, [this, id] { onThreadEnded(id); },
            Qt::QueuedConnection);
    worker->start();
}

void InfoFetchScheduler::release(quint64 run, bool stop, bool making_room)
{
    const auto found = m_running.constFind(run);
    if (found == m_running.cend())
        return;
    VideoInfoWorker *worker = found->worker;
    const Kind kind = found->kind;
    m_running.erase(found);
    // Must precede the connection to pump() below, which it would otherwise remove as well.
    disconnect(worker, nullptr, this, nullptr);
    if (worker->isRunning()) {
        m_ending.append({worker, kind, making_room});
        // Its place frees when the thread has ended.
        connect(worker, &QThread::finished, this, &InfoFetchScheduler::pump, Qt::QueuedConnection);
    }
    if (stop)
        m_reaper->stop(worker);
    else
        m_reaper->retire(worker);
}

// Exchanging the ticket for 0 makes a second report for the same index yield 0. For tickets 4 and
// 5, index 1 returns 5 and the run goes on; index 0 then returns 4 and releases it unstopped.
quint64 InfoFetchScheduler::takeTicket(quint64 run, int index)
{
    const auto found = m_running.find(run);
    if (found == m_running.end() || index < 0 || index >= found->fetches.size())
        return 0;
    const quint64 ticket = std::exchange(found->fetches[index].ticket, 0);
    // Answered in full: the thread is only ending now.
    if (!found->answering())
        release(run, false);
    return ticket;
}

void InfoFetchScheduler::onFetched(quint64 run, int index, const VideoInfo &info)
{
    const quint64 ticket = takeTicket(run, index);
    if (ticket == 0)
        return;
    emit fetched(ticket, info);
    // Needed when the thread had already ended at its release, since no later finish would then
    // trigger a pump.
    pump();
}

// A failure uses up only its own fetch; the other previews of the run can still be answered.
void InfoFetchScheduler::onFailed(quint64 run, int index, const QString &message)
{
    const quint64 ticket = takeTicket(run, index);
    if (ticket == 0)
        return;
    emit failed(ticket, message);
    pump();
}

void InfoFetchScheduler::onThreadEnded(quint64 run)
{
    const auto found = m_running.constFind(run);
    if (found == m_running.cend())
        return;
    // Collected before the release erases the run. If an engine asked for three previews ends
    // after answering one, the other two tickets each get a failure, so no caller waits forever.
    QList<quint64> unanswered;
    for (const Fetch &fetch : found->fetches) {
        if (fetch.ticket != 0)
            unanswered << fetch.ticket;
    }
    release(run, false);
    for (quint64 ticket : std::as_const(unanswered)) {
        qCWarning(lcWorkers) << "Information fetch ended without a result";
        //: Follows "Error fetching video info: "
        const QString failure = tr("the engine ended without a result");
        emit failed(ticket, VideoInfoWorker::failure_message(failure));
    }
    pump();
}
