#pragma once

#include "core/downloader/download_options.h"
#include "core/utils/video_info.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class VideoInfoWorker;
class WorkerReaper;

// Every information fetch of the engine goes through one list and one limit: URL validations the
// user waits for, then the previews of waiting queue items. Each run is a VideoInfoWorker: a
// validation runs alone; previews asked for together (in one turn of the event loop, or while
// the limit was taken) share one engine run, which answers them one after another, because
// starting the engine costs far more than answering a URL. At most limit() runs at once,
// stopped ones that are still ending included, so that the engines started for information never
// outnumber the limit. A validation never waits for previews: when the limit is taken, running
// previews are stopped and asked again later. GUI thread only; results arrive queued and leave
// as the signals below, carrying the ticket request() gave.
class InfoFetchScheduler final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(InfoFetchScheduler)

public:
    // A validation goes before every waiting preview and runs at the usual priority; a preview
    // gets only the CPU nobody else wants (its download makes it unnecessary if it starts first).
    enum class Kind { Validation, Preview };
    // The most previews one engine run is asked for.
    static constexpr int max_previews_per_run = 50;

    // With a reaper of its own, which the destructor waits for (up to 10 seconds); with the
    // owner's, the destructor hands every worker over and waits for nothing.
    explicit InfoFetchScheduler(int limit, WorkerReaper *reaper = nullptr,
                                QObject *parent = nullptr);
    ~InfoFetchScheduler() override;

    // Queues a fetch of url. A validation starts at once when the limit allows; a preview waits
    // for the end of the event loop's turn, for the previews asked with it. Returns its ticket
    // (never 0).
    // cookies: what a validation's engine reads (previews, which share runs, read none).
    quint64 request(const QString &url, Kind kind, const DownloadOptions &cookies = {});
    // Drops a waiting fetch, or a running one: its run is stopped once none of its fetches is
    // left (its thread keeps its place until it has ended). Nothing is reported for the ticket
    // afterwards; an unknown ticket is ignored. A preview stopped to make room for a validation
    // keeps its ticket and waits again.
    void cancel(quint64 ticket);

    bool is_running(quint64 ticket) const;

    int limit() const { return m_limit; }
    // Runs (engines) that go on now, those stopped or answered and still ending included; of one
    // kind when given.
    int running_count() const;
    int running_count(Kind kind) const;
    int waiting_count(Kind kind) const;

signals:
    void fetched(quint64 ticket, const VideoInfo &info);
    // message: the worker's text ("Error fetching video info: ...").
    void failed(quint64 ticket, const QString &message);

private:
    struct Fetch
    {
        quint64 ticket{0}; // 0 once answered or dropped
        QString url;
        Kind kind{Kind::Validation};
        DownloadOptions cookies;
    };
    // One engine run: its worker's indexes are those of fetches.
    struct Run
    {
        quint64 id{0}; // never reused, unlike a worker's address
        VideoInfoWorker *worker{nullptr};
        Kind kind{Kind::Validation};
        QList<Fetch> fetches;

        bool answering() const;
    };
    struct Ending
    {
        QPointer<VideoInfoWorker> worker;
        Kind kind{Kind::Validation};
        bool making_room{false}; // previews stopped for a waiting validation
    };

    void schedulePump();
    void pump();
    // Stops running previews, and queues their unanswered fetches again, until ending threads
    // will free a place for each waiting validation.
    void makeRoomForValidations();
    void start(QList<Fetch> fetches);
    void enqueue(const Fetch &fetch);
    // Puts fetches back before the waiting previews, in their order.
    void requeuePreviews(const QList<Fetch> &fetches);
    Run *findRun(quint64 ticket);
    // Takes a run out of the table; its worker goes to the reaper (asked to stop when stop) and
    // keeps its place until its thread has ended.
    void release(quint64 run, bool stop, bool making_room = false);
    // The ticket of the run's fetch at index, taken out of the run (0: nobody waits for it).
    quint64 takeTicket(quint64 run, int index);
    void onFetched(quint64 run, int index, const VideoInfo &info);
    void onFailed(quint64 run, int index, const QString &message);
    void onThreadEnded(quint64 run);

    WorkerReaper *m_reaper;
    bool m_ownsReaper;
    const int m_limit;
    quint64 m_nextTicket{1};
    quint64 m_nextRun{1};
    bool m_pumpScheduled{false};
    QList<Fetch> m_waiting;        // validations first, then previews, in request order
    QHash<quint64, Run> m_running; // by run id
    QList<Ending> m_ending;        // released, thread maybe still running
};
