#pragma once

#include "core/downloader/download_configuration.h"
#include "core/downloader/download_progress.h"
#include "core/downloader/download_status.h"
#include "core/queue_summary.h"
#include "core/utils/video_info.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVariantMap>

#include <deque>
#include <optional>

class DownloadWorker;
class InfoFetchScheduler;
class WorkerReaper;

// The download queue without its widgets: the items in display order, one DownloadWorker each
// until it finishes, fails or is cancelled, the concurrency limit, the start tick, the duplicate
// test of this run and the bounded preview fetches. Lives and is called on the GUI thread; worker
// reports arrive queued and leave as the signals below, carrying the download id.
//
// Confirmations belong to the caller: the actions here act at once. User-facing texts leave
// through message(); nothing here shows anything.
class DownloadQueue final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DownloadQueue)

public:
    static constexpr int queue_limit = 200;
    static constexpr int max_preview_fetches = 2;
    static constexpr int start_tick_ms = 500;
    static constexpr int batch_start_spacing_ms = 200;
    static constexpr int bulk_preview_delay_ms = 300;
    static constexpr int cancel_all_settle_ms = 500;
    // A list's entries are queued a few per turn of the event loop: at most this many, and no
    // more once this much time went by in the turn, the turns this far apart. The budget is a
    // third of a frame: each item gets a card in the window, whose style, layout and paint
    // afterwards take about twice what its making took.
    static constexpr int list_feed_batch = 20;
    static constexpr int list_feed_budget_ms = 1;
    static constexpr int list_feed_interval_ms = 5;

    // An entry of a list on its way into the queue: its own settings (URL, folder, the number
    // before its name) and what the listing told of it (the title its card shows and its file
    // takes).
    struct ListEntry
    {
        DownloadConfiguration config;
        QVariantMap info;
    };

    // With a reaper and an information scheduler of its own (max_preview_fetches at once); the
    // destructor waits for the reaper (up to 10 seconds), so that no worker thread outlives the
    // queue.
    explicit DownloadQueue(QObject *parent = nullptr);
    // With the owner's reaper: the destructor hands every worker over and waits for nothing; the
    // owner waits for the reaper at its close. Previews go through scheduler when given (shared
    // with the owner's other information fetches), else through one of the queue's own.
    explicit DownloadQueue(WorkerReaper *reaper, InfoFetchScheduler *scheduler = nullptr,
                           QObject *parent = nullptr);
    ~DownloadQueue() override;

    // Adds one URL with base_config's settings (its video_url is replaced). known_info is video
    // information the caller already fetched and validated for this very URL: it becomes the
    // worker's cached information, so the engine is not asked again. The caller must make sure it
    // belongs to url; nothing here can tell. Returns the new id, or none when the URL was refused
    // (queue full, duplicate). Starts at once when a slot is free, else fetches a preview. Until
    // something is known, the item shows "Video from {the URL's first 30 characters}...".
    std::optional<QString> add_url(const QString &url, const DownloadConfiguration &base_config,
                                   std::optional<QVariantMap> known_info = std::nullopt);
    // The add of one URL of many: in batch mode the start is deferred by (item count) x 200 ms;
    // an item beyond the limit gets a preview after 300 ms if it still waits by then (unless
    // known_info, as above, already tells what it is). Until something is known, the item shows
    // "Loading video info.".
    std::optional<QString> add_url_bulk(const QString &url,
                                        const DownloadConfiguration &base_config,
                                        std::optional<QVariantMap> known_info = std::nullopt);
    // A list's entries, each queued as its own item in their order, a few per turn of the event
    // loop (see list_feed_batch) so that thousands never hold up the window. Entries beyond the
    // queue's places wait in the "to be queued" list and follow, in order, as places free up (an
    // item removed or cleared). An entry the queue refuses (already queued, completed in this run)
    // is left out quietly and counted: one message tells how many once the list is through.
    void add_list(const QList<ListEntry> &entries);
    int to_be_queued_count() const { return int(m_toBeQueued.size()); }
    QList<ListEntry> to_be_queued() const;
    // Drops the entries still waiting, with a message. cancel_all and clear_all drop them too.
    void cancel_to_be_queued();

    void set_batch_mode(bool on) { m_batchMode = on; }
    bool batch_mode() const { return m_batchMode; }

    // Clamped to 1..5; a raised limit starts waiting items.
    void set_max_concurrent_downloads(int limit);
    int max_concurrent_downloads() const { return m_limit; }
    // On (the default), a new item starts as soon as a slot is free. Off, a new item is held:
    // it waits, with its preview fetched, until start_all or start(id) lets it go. Switched on,
    // held items start as slots free; switched off again, those still waiting are held again,
    // except the ones the user let go.
    void set_auto_start(bool on);
    bool auto_start() const { return m_autoStart; }
    // True for an item that waits for start_all or start(id).
    bool is_held(const QString &id) const;

    // Whole-queue actions, with their messages. cancel_all and clear_all empty the queue and free
    // every slot at once while the stopped workers end; for 500 ms after them nothing starts by
    // itself, but an add still starts at once. Completed URLs stay refused for this run after
    // clear_completed and clear_all.
    void start_all();
    void pause_all();
    void resume_all();
    void cancel_all();
    void clear_all();
    void clear_completed();

    // Lets one waiting item go and starts it at once when a slot is free; else it starts as
    // slots free, in the order of adding.
    void start(const QString &id);

    // One item. pause_resume of a held item starts it (start). cancel keeps the item, as
    // CANCELLED with its configuration, so that retry works; retry works for failed and
    // cancelled items only and returns the new item's id. A retry is the user's own start, so it
    // is never held.
    void pause_resume(const QString &id);
    void cancel(const QString &id);
    std::optional<QString> retry(const QString &id);
    // The retry of a failed or cancelled item with the cookies of a browser (source one of
    // DownloadOptions::cookie_browsers()) or of a cookies.txt file (source its path), the rest of
    // its configuration as it was. Refused, with a message, when retry would refuse or the file
    // cannot be read. The messages never name the file.
    std::optional<QString> retry_with_cookies(const QString &id, DownloadOptions::Cookies kind,
                                              const QString &source);
    void remove(const QString &id);
    void move_up(const QString &id);
    void move_down(const QString &id);

    // Fetches the item's information ahead of its download, for the card, through the
    // information scheduler (within its limit; the rest wait their turn). Nothing for an item
    // whose worker started or already has its information.
    void request_preview(const QString &id);

    int item_count() const { return int(m_items.size()); }
    QStringList ids() const; // display order
    QStringList ids_in_adding_order() const { return m_startOrder; }
    int index_of(const QString &id) const;
    bool contains(const QString &id) const { return index_of(id) >= 0; }
    std::optional<DownloadStatus> status(const QString &id) const;
    std::optional<DownloadConfiguration> config(const QString &id) const;
    // What the item shows: the newest video information map (known at the add, from the preview
    // or from the worker), or the placeholder of its add; empty for an unknown id.
    QVariantMap video_info(const QString &id) const;
    // The item's worker while it is queued or running; none once it finished, failed or was
    // cancelled. Never keep the pointer: the queue deletes the worker when its thread has ended.
    DownloadWorker *worker(const QString &id) const;
    QString url_key(const QString &id) const;
    // Downloads whose thread runs, including a cancelled one still ending (it still holds its
    // engine), except after cancel_all and clear_all, which free every slot at once.
    int active_count() const;
    // Items whose worker has not started yet.
    int waiting_count() const;
    int preview_count() const; // preview fetches whose thread runs (ending ones included)
    // The counts by state and the overall progress, for a one-line summary.
    QueueSummary summary() const;
    bool start_tick_active() const { return m_startTick.isActive(); }

signals:
    void item_added(const QString &id, int index);
    void item_removed(const QString &id);
    void item_moved(const QString &id, int new_index);
    void item_status_changed(const QString &id, int status);
    void item_progress(const QString &id, const DownloadProgress &progress);
    // The item's video information changed (its preview or its worker told more); video_info(id)
    // holds it since.
    void item_info(const QString &id, const QVariantMap &info);
    void item_finished(const QString &id, const QVariantMap &result);
    // message: what the user is told (plain words for a failure the engine names in a known
    // way, else the worker's text); details: the worker's text with the engine's error lines.
    void item_failed(const QString &id, const QString &message, const QString &details);
    // A waiting item's preview. When info.is_list the item's URL is a list: nothing of it was
    // taken for the item (its card, its worker's information).
    void preview_ready(const QString &id, const VideoInfo &info);
    void preview_failed(const QString &id, const QString &message);
    // text for the user; kind "info", "success", "warning" or "error".
    void message(const QString &text, const QString &kind);
    void counts_changed();
    // An item became held or was let go (start, start_all, set_auto_start).
    void item_hold_changed(const QString &id, bool held);
    // Emitted synchronously while the item's worker is still reachable through worker(id), so
    // that the receiver can read its title, configuration and files. status: "Completed" or
    // "Failed".
    void record_history(const QString &id, const QVariantMap &result, const QString &status);
    // The "to be queued" list grew or shrank.
    void to_be_queued_changed(int count);

private:
    struct Item
    {
        QString id;
        quint64 serial{0}; // tells a report of this item's worker from one of an earlier worker
        DownloadConfiguration config;
        DownloadStatus status{DownloadStatus::WAITING};
        DownloadWorker *worker{nullptr};
        bool started{false};
        bool released{false}; // let go by the user while auto-start is off
        double percent{0.0};  // the latest progress report, 0..100
        QString url_key;
        QVariantMap info;   // what the item shows (video_info)
        quint64 preview{0}; // the ticket of its preview fetch, while one is asked for
    };
    // ListEntry: refused quietly (the list's add counts refusals), no preview (the listing
    // told its title).
    enum class AddKind { Single, Bulk, ListEntry };

    std::optional<QString> addUrl(const QString &url, const DownloadConfiguration &base_config,
                                  std::optional<QVariantMap> known_info, AddKind kind);
    // The message that tells why url must not be added now, or none.
    std::optional<QString> duplicateReason(const QString &key) const;
    QString makeId();
    bool idInUse(const QString &id) const;
    // Appends an item with a new, connected worker; the reference lives until the next change.
    Item &appendItem(const QString &id, const DownloadConfiguration &config,
                     const std::optional<QVariantMap> &info, const QVariantMap &shown);
    void connectWorker(Item &item);

    Item *find(const QString &id);
    const Item *find(const QString &id) const;
    Item *findLive(const QString &id, quint64 serial);

    bool slotFree() const { return active_count() < m_limit; }
    bool mayStart(const Item &item) const { return m_autoStart || item.released; }
    bool held(const Item &item) const { return item.worker && !item.started && !mayStart(item); }
    // Lets a held item go; true when it was held.
    bool release(Item &item);
    // Starts the item's worker if it never started and still waits.
    bool startWorker(Item &item);
    void safeStart(const QString &id);
    void startNext();
    void updateStartTick();

    // Detaches the worker from its item and hands it to the reaper, cancelled (stop) or left to
    // end by itself (retire). counts_slot: a stopped worker keeps its slot until its thread ended.
    void stopWorker(Item &item, bool counts_slot);
    void retireWorker(Item &item);
    void rememberEnding(const QString &id, DownloadWorker *worker, bool counts_slot);

    void onStatus(const QString &id, quint64 serial, int status);
    void onProgress(const QString &id, quint64 serial, const DownloadProgress &progress);
    void onInfo(const QString &id, quint64 serial, const QVariantMap &info);
    void onFinished(const QString &id, quint64 serial, const QVariantMap &result);
    void onError(const QString &id, quint64 serial, const QString &message);
    void onThreadEnded(const QString &id, quint64 serial);

    void dropPreview(Item &item);
    Item *findByPreview(quint64 ticket);
    void onPreviewInfo(quint64 ticket, const VideoInfo &info);
    void onPreviewError(quint64 ticket, const QString &message);

    // Queues the next few waiting entries of a list while there are places.
    void feedList();
    void dropToBeQueued();
    // True for a failed or cancelled item, else false with a message.
    bool retriable(const QString &id);
    // Replaces the item id by a new one with config that starts as soon as a slot is free (or
    // none when its URL is queued again meanwhile); text is the message of its start. config is
    // a copy: the old item, which may hold it, goes.
    std::optional<QString> requeue(const QString &id, DownloadConfiguration config,
                                   const QString &text);
    void removeAt(qsizetype index);
    void removeEverything();
    void moveBy(const QString &id, int delta);
    void setStatus(Item &item, DownloadStatus status);
    void say(const QString &text, const QString &kind) { emit message(text, kind); }

    WorkerReaper *m_reaper;
    bool m_ownsReaper;
    QList<Item> m_items;      // display order
    QStringList m_startOrder; // ids in the order of adding
    quint64 m_nextSerial{1};
    int m_limit{2};
    bool m_batchMode{false};
    bool m_autoStart{true};
    bool m_cancelAllInProgress{false};
    QTimer m_startTick;
    std::deque<ListEntry> m_toBeQueued;
    QTimer m_listFeed;
    int m_listQueued{0};  // entries of the lists being queued that became items
    int m_listRefused{0}; // and those the queue refused

    // Workers handed to the reaper whose thread may still run, by id: their ids stay taken, and
    // those in m_slotHolders still hold a download slot.
    QHash<QString, QPointer<DownloadWorker>> m_ending;
    QList<QPointer<DownloadWorker>> m_slotHolders;

    // This run's duplicate tracking.
    QHash<QString, QString> m_sessionKeys; // id -> URL key of every item not yet forgotten
    QSet<QString> m_completedKeys;

    InfoFetchScheduler *m_scheduler;
};
