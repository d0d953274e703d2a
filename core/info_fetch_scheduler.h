#pragma once

#include "core/utils/video_info.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class VideoInfoWorker;
class WorkerReaper;

// Every information fetch of the engine (a VideoInfoWorker each) goes through one list and one
// limit: URL validations the user waits for, then the previews of waiting queue items. At most
// limit() fetch threads run at once, stopped ones that are still ending included, so that the
// engines started for information never outnumber the limit. A validation never waits for
// previews: when the limit is taken, running previews are stopped and asked again later. GUI
// thread only; results arrive queued and leave as the signals below, carrying the ticket
// request() gave.
class InfoFetchScheduler final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(InfoFetchScheduler)

public:
    // A validation goes before every waiting preview and runs at the usual priority; a preview
    // gets only the CPU nobody else wants (its download makes it unnecessary if it starts first).
    enum class Kind { Validation, Preview };

    // With a reaper of its own, which the destructor waits for (up to 10 seconds); with the
    // owner's, the destructor hands every worker over and waits for nothing.
    explicit InfoFetchScheduler(int limit, WorkerReaper *reaper = nullptr,
                                QObject *parent = nullptr);
    ~InfoFetchScheduler() override;

    // Queues a fetch of url; it starts at once when the limit allows. Returns its ticket (never 0).
    quint64 request(const QString &url, Kind kind);
    // Drops a waiting fetch, or stops a running one (its thread keeps its place until it has
    // ended). Nothing is reported for the ticket afterwards; an unknown ticket is ignored.
    // A preview stopped to make room for a validation keeps its ticket and waits again.
    void cancel(quint64 ticket);

    bool is_running(quint64 ticket) const;

    int limit() const { return m_limit; }
    // Fetch threads that run now, those of stopped or answered fetches still ending included;
    // of one kind when given.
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
        quint64 ticket{0};
        QString url;
        Kind kind{Kind::Validation};
        VideoInfoWorker *worker{nullptr}; // while running
    };
    struct Ending
    {
        QPointer<VideoInfoWorker> worker;
        Kind kind{Kind::Validation};
        bool making_room{false}; // a preview stopped for a waiting validation
    };

    void pump();
    // Stops running previews, and queues them again, until their ending threads will free a
    // place for each waiting validation.
    void makeRoomForValidations();
    void start(Fetch fetch);
    void enqueue(const Fetch &fetch);
    // Takes a running fetch out of the table; its worker goes to the reaper (asked to stop when
    // stop) and keeps its place until its thread has ended.
    void release(quint64 ticket, bool stop, bool making_room = false);
    void onFetched(quint64 ticket, const VideoInfo &info);
    void onFailed(quint64 ticket, const QString &message);
    void onThreadEnded(quint64 ticket);

    WorkerReaper *m_reaper;
    bool m_ownsReaper;
    const int m_limit;
    quint64 m_nextTicket{1};
    QList<Fetch> m_waiting;          // validations first, then previews, each in request order
    QHash<quint64, Fetch> m_running; // by ticket
    QList<Ending> m_ending;          // released, thread maybe still running
};
