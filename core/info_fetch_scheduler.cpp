#include "core/info_fetch_scheduler.h"

#include "core/downloader/video_info_worker.h"
#include "core/logging.h"
#include "core/worker_reaper.h"

#include <QDeadlineTimer>
#include <QThread>

#include <algorithm>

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
    const QList<quint64> tickets = m_running.keys();
    for (quint64 ticket : tickets)
        release(ticket, true);
    // A fetch thread must not outlive the reaper that deletes its object.
    if (m_ownsReaper && !m_reaper->wait_all(QDeadlineTimer(10000)))
        qCWarning(lcWorkers) << "Information fetches still running after the scheduler's close";
}

quint64 InfoFetchScheduler::request(const QString &url, Kind kind)
{
    Fetch fetch;
    fetch.ticket = m_nextTicket++;
    fetch.url = url;
    fetch.kind = kind;
    enqueue(fetch);
    pump();
    return fetch.ticket;
}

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

void InfoFetchScheduler::cancel(quint64 ticket)
{
    const auto waiting =
            std::find_if(m_waiting.begin(), m_waiting.end(),
                         [ticket](const Fetch &fetch) { return fetch.ticket == ticket; });
    if (waiting != m_waiting.end()) {
        m_waiting.erase(waiting);
        return;
    }
    if (m_running.contains(ticket))
        release(ticket, true);
}

bool InfoFetchScheduler::is_running(quint64 ticket) const
{
    return m_running.contains(ticket);
}

int InfoFetchScheduler::running_count() const
{
    int count = int(m_running.size());
    for (const Ending &ending : m_ending) {
        if (ending.worker && ending.worker->isRunning())
            ++count;
    }
    return count;
}

int InfoFetchScheduler::running_count(Kind kind) const
{
    int count = int(std::count_if(m_running.cbegin(), m_running.cend(),
                                  [kind](const Fetch &fetch) { return fetch.kind == kind; }));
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

void InfoFetchScheduler::pump()
{
    m_ending.removeIf([](const Ending &ending) { return ending.worker.isNull(); });
    const auto fill = [this] {
        while (!m_waiting.isEmpty() && running_count() < m_limit)
            start(m_waiting.takeFirst());
    };
    fill();
    makeRoomForValidations();
    // A stopped preview whose thread had already ended freed its place at once.
    fill();
}

void InfoFetchScheduler::makeRoomForValidations()
{
    int freeing = int(std::count_if(m_ending.cbegin(), m_ending.cend(), [](const Ending &ending) {
        return ending.making_room && ending.worker && ending.worker->isRunning();
    }));
    const int waiting = waiting_count(Kind::Validation);
    while (freeing < waiting) {
        // The preview that started last has done the least.
        quint64 newest = 0;
        for (const Fetch &fetch : std::as_const(m_running)) {
            if (fetch.kind == Kind::Preview && fetch.ticket > newest)
                newest = fetch.ticket;
        }
        if (newest == 0)
            return;
        Fetch again = m_running.value(newest);
        release(newest, true, true);
        again.worker = nullptr;
        // First among the waiting previews: it was asked for before them.
        const auto firstPreview =
                std::find_if(m_waiting.begin(), m_waiting.end(),
                             [](const Fetch &waiting) { return waiting.kind == Kind::Preview; });
        m_waiting.insert(firstPreview, again);
        ++freeing;
    }
}

void InfoFetchScheduler::start(Fetch fetch)
{
    auto *worker = new VideoInfoWorker(fetch.url);
    worker->set_background(fetch.kind == Kind::Preview);
    fetch.worker = worker;
    const quint64 ticket = fetch.ticket;
    m_running.insert(ticket, fetch);
    // Queued and checked against the table: a report already on its way when the fetch was
    // cancelled finds no fetch of its own and is dropped.
    connect(
            worker, &VideoInfoWorker::info_fetched, this,
            [this, ticket](const VideoInfo &info) { onFetched(ticket, info); },
            Qt::QueuedConnection);
    connect(
            worker, &VideoInfoWorker::error_occurred, this,
            [this, ticket](const QString &message) { onFailed(ticket, message); },
            Qt::QueuedConnection);
    // Posted after every report of the run: it finds the fetch still here only when the run
    // ended without either signal.
    connect(
            worker, &QThread::finished, this, [this, ticket] { onThreadEnded(ticket); },
            Qt::QueuedConnection);
    worker->start();
}

void InfoFetchScheduler::release(quint64 ticket, bool stop, bool making_room)
{
    const Fetch fetch = m_running.take(ticket);
    VideoInfoWorker *worker = fetch.worker;
    if (!worker)
        return;
    disconnect(worker, nullptr, this, nullptr);
    if (worker->isRunning()) {
        m_ending.append({worker, fetch.kind, making_room});
        // Its place frees when the thread has ended.
        connect(worker, &QThread::finished, this, &InfoFetchScheduler::pump, Qt::QueuedConnection);
    }
    if (stop)
        m_reaper->stop(worker);
    else
        m_reaper->retire(worker);
}

void InfoFetchScheduler::onFetched(quint64 ticket, const VideoInfo &info)
{
    if (!m_running.contains(ticket))
        return;
    release(ticket, false);
    emit fetched(ticket, info);
    pump();
}

void InfoFetchScheduler::onFailed(quint64 ticket, const QString &message)
{
    if (!m_running.contains(ticket))
        return;
    release(ticket, false);
    emit failed(ticket, message);
    pump();
}

void InfoFetchScheduler::onThreadEnded(quint64 ticket)
{
    if (!m_running.contains(ticket))
        return;
    release(ticket, false);
    qCWarning(lcWorkers) << "Information fetch ended without a result";
    emit failed(ticket,
                QStringLiteral("Error fetching video info: the engine ended without a result"));
    pump();
}
