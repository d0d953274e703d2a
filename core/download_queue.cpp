#include "core/download_queue.h"

#include "core/downloader/download_worker.h"
#include "core/downloader/engine_errors.h"
#include "core/downloader/url_key.h"
#include "core/info_fetch_scheduler.h"
#include "core/logging.h"
#include "core/worker_reaper.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFileInfo>

#include <algorithm>

namespace {

const QString info = QStringLiteral("info");
const QString success = QStringLiteral("success");
const QString warning = QStringLiteral("warning");
const QString error = QStringLiteral("error");

qint64 now_seconds()
{
    return QDateTime::currentSecsSinceEpoch();
}

// What an item shows until its information is known.
QVariantMap placeholder(const QString &title, const QString &uploader, const QString &url)
{
    return {{QStringLiteral("title"), title},
            {QStringLiteral("uploader"), uploader},
            {QStringLiteral("duration"), 0},
            {QStringLiteral("url"), url}};
}

} // namespace

DownloadQueue::DownloadQueue(QObject *parent)
    : DownloadQueue(nullptr, nullptr, parent)
{
}

DownloadQueue::DownloadQueue(WorkerReaper *reaper, InfoFetchScheduler *scheduler, QObject *parent)
    : QObject(parent)
    , m_reaper(reaper ? reaper : new WorkerReaper(this))
    , m_ownsReaper(!reaper)
    , m_scheduler(scheduler ? scheduler
                            : new InfoFetchScheduler(max_preview_fetches, m_reaper, this))
{
    qRegisterMetaType<DownloadProgress>();
    qRegisterMetaType<VideoInfo>();
    m_startTick.setInterval(start_tick_ms);
    connect(&m_startTick, &QTimer::timeout, this, &DownloadQueue::startNext);
    m_listFeed.setInterval(list_feed_interval_ms);
    connect(&m_listFeed, &QTimer::timeout, this, &DownloadQueue::feedList);
    connect(m_scheduler, &InfoFetchScheduler::fetched, this, &DownloadQueue::onPreviewInfo);
    connect(m_scheduler, &InfoFetchScheduler::failed, this, &DownloadQueue::onPreviewError);
}

DownloadQueue::~DownloadQueue()
{
    m_startTick.stop();
    m_listFeed.stop();
    for (Item &item : m_items) {
        dropPreview(item);
        if (item.worker)
            stopWorker(item, false);
    }
    // A scheduler of our own hands its workers to the reaper before the reaper goes.
    if (m_scheduler->parent() == this)
        delete m_scheduler;
    // A worker thread must not outlive the reaper that deletes its object: with a reaper of our
    // own, this is the owner's close.
    if (m_ownsReaper && !m_reaper->wait_all(QDeadlineTimer(10000)))
        qCWarning(lcQueue) << "Download workers still running after the queue's close";
}

std::optional<QString> DownloadQueue::add_url(const QString &url,
                                              const DownloadConfiguration &base_config,
                                              std::optional<QVariantMap> known_info)
{
    return addUrl(url, base_config, std::move(known_info), AddKind::Single);
}

std::optional<QString> DownloadQueue::add_url_bulk(const QString &url,
                                                   const DownloadConfiguration &base_config,
                                                   std::optional<QVariantMap> known_info)
{
    return addUrl(url, base_config, std::move(known_info), AddKind::Bulk);
}

std::optional<QString> DownloadQueue::addUrl(const QString &url,
                                             const DownloadConfiguration &base_config,
                                             std::optional<QVariantMap> known_info, AddKind kind)
{
    if (m_items.size() >= queue_limit) {
        if (kind == AddKind::ListEntry)
            return std::nullopt;
        say(tr("⚠️ Queue limit reached (%n items). Please finish or clear some downloads "
               "before adding more.",
               nullptr, queue_limit),
            warning);
        return std::nullopt;
    }
    const QString key = normalize_download_url(url);
    if (const auto reason = duplicateReason(key)) {
        if (kind != AddKind::ListEntry)
            say(*reason, warning);
        return std::nullopt;
    }

    const QString id = makeId();
    DownloadConfiguration config = base_config;
    config.video_url = url;
    // An empty map tells nothing: the worker then fetches for itself.
    const bool has_info = known_info && !known_info->isEmpty();
    // Decided before the new item counts: will it have to wait for a slot?
    const bool slots_busy = !slotFree();
    {
        // Shown without the engine's own answer, which only the worker keeps.
        QVariantMap shown;
        if (has_info) {
            shown = *known_info;
        } else if (kind == AddKind::Single) {
            //: %1: the first 30 characters of the video's address
            const QString title = tr("Video from %1...").arg(url.left(30));
            //: The uploader of a video not known yet
            shown = placeholder(title, tr("Unknown"), url);
        } else {
            shown = placeholder(tr("Loading video info."), tr("Please wait..."), url);
        }
        shown.remove(VideoInfo::engine_json_key);
        Item &item = appendItem(id, config, has_info ? known_info : std::nullopt, shown);
        item.url_key = key;
    }
    m_sessionKeys.insert(id, key);
    const int position = int(m_items.size());
    emit item_added(id, position - 1);

    if (!m_autoStart)
        emit item_hold_changed(id, true);

    if (kind == AddKind::Bulk && m_batchMode) {
        // Spread the engines' starts out over time instead of starting a whole batch at once.
        QTimer::singleShot(position * batch_start_spacing_ms, this, [this, id] { safeStart(id); });
    } else if (Item *item = find(id); item && !slots_busy && mayStart(*item)) {
        // Looked up again: a receiver of item_added may have changed the queue.
        startWorker(*item);
    }

    // A held item waits for the user, however many slots are free.
    const bool waits = slots_busy || !m_autoStart;
    if (kind == AddKind::Single && !has_info && waits) {
        // The worker will not start soon: the card gets its information meanwhile.
        request_preview(id);
    } else if (kind == AddKind::Bulk && (position > m_limit || !m_autoStart)) {
        QTimer::singleShot(bulk_preview_delay_ms, this, [this, id] { request_preview(id); });
    }
    updateStartTick();
    emit counts_changed();
    return id;
}

std::optional<QString> DownloadQueue::duplicateReason(const QString &key) const
{
    if (key.isEmpty())
        return std::nullopt;
    for (const Item &item : m_items) {
        if (item.worker && item.url_key == key)
            return tr("⚠️ This video is already in the current queue or downloading.");
    }
    if (m_completedKeys.contains(key))
        return tr("⚠️ This video is already downloaded in this app session.");
    for (auto it = m_sessionKeys.cbegin(); it != m_sessionKeys.cend(); ++it) {
        if (it.value() == key && contains(it.key()))
            return tr("⚠️ This video is already in the current queue.");
    }
    return std::nullopt;
}

QString DownloadQueue::makeId()
{
    const qint64 seconds = now_seconds();
    // The item count alone repeats after removals within one second; an id must never name two
    // items, nor an item and a worker that is still ending.
    for (qsizetype n = m_items.size();; ++n) {
        const QString id = QStringLiteral("video_%1_%2").arg(seconds).arg(n);
        if (!idInUse(id))
            return id;
    }
}

bool DownloadQueue::idInUse(const QString &id) const
{
    if (contains(id))
        return true;
    const auto it = m_ending.constFind(id);
    return it != m_ending.cend() && !it.value().isNull();
}

DownloadQueue::Item &DownloadQueue::appendItem(const QString &id,
                                               const DownloadConfiguration &config,
                                               const std::optional<QVariantMap> &info,
                                               const QVariantMap &shown)
{
    Item item;
    item.id = id;
    item.serial = m_nextSerial++;
    item.config = config;
    item.info = shown;
    item.worker = new DownloadWorker(config, id, this);
    if (info)
        item.worker->set_cached_video_info(*info);
    m_items.append(item);
    m_startOrder.append(id);
    Item &added = m_items.last();
    connectWorker(added);
    return added;
}

void DownloadQueue::connectWorker(Item &item)
{
    DownloadWorker *worker = item.worker;
    const QString id = item.id;
    const quint64 serial = item.serial;
    // Queued and checked against the serial: a report that was already on its way when the
    // worker was detached finds no item of its own and is dropped.
    connect(
            worker, &DownloadWorker::status_changed, this,
            [this, id, serial](const QString &, int status) { onStatus(id, serial, status); },
            Qt::QueuedConnection);
    connect(
            worker, &DownloadWorker::progress_updated, this,
            [this, id, serial](const DownloadProgress &progress) {
                onProgress(id, serial, progress);
            },
            Qt::QueuedConnection);
    connect(
            worker, &DownloadWorker::video_info_fetched, this,
            [this, id, serial](const QString &, const QVariantMap &map) {
                onInfo(id, serial, map);
            },
            Qt::QueuedConnection);
    connect(
            worker, &DownloadWorker::download_finished, this,
            [this, id, serial](const QString &, const QVariantMap &result) {
                onFinished(id, serial, result);
            },
            Qt::QueuedConnection);
    connect(
            worker, &DownloadWorker::error_occurred, this,
            [this, id, serial](const QString &, const QString &text) { onError(id, serial, text); },
            Qt::QueuedConnection);
    // Posted after every report of the run, so it finds the worker still attached only when the
    // run ended without a finish or failure (a cancel that did not come through the queue).
    connect(
            worker, &QThread::finished, this, [this, id, serial] { onThreadEnded(id, serial); },
            Qt::QueuedConnection);
}

DownloadQueue::Item *DownloadQueue::find(const QString &id)
{
    const int index = index_of(id);
    return index < 0 ? nullptr : &m_items[index];
}

const DownloadQueue::Item *DownloadQueue::find(const QString &id) const
{
    const int index = index_of(id);
    return index < 0 ? nullptr : &m_items.at(index);
}

DownloadQueue::Item *DownloadQueue::findLive(const QString &id, quint64 serial)
{
    Item *item = find(id);
    return item && item->serial == serial && item->worker ? item : nullptr;
}

void DownloadQueue::set_max_concurrent_downloads(int limit)
{
    m_limit = std::clamp(limit, 1, 5);
    startNext();
    emit counts_changed();
}

void DownloadQueue::set_auto_start(bool on)
{
    if (m_autoStart == on)
        return;
    QStringList changed;
    for (const Item &item : std::as_const(m_items)) {
        if (item.worker && !item.started && !item.released)
            changed << item.id;
    }
    m_autoStart = on;
    qCInfo(lcQueue) << "Auto-start of new downloads:" << on;
    for (const QString &id : std::as_const(changed))
        emit item_hold_changed(id, !on);
    // Switched on, the held items take the free slots now; switched off, the tick may rest.
    startNext();
}

bool DownloadQueue::is_held(const QString &id) const
{
    const Item *item = find(id);
    return item && held(*item);
}

bool DownloadQueue::release(Item &item)
{
    const bool was_held = held(item);
    item.released = true;
    if (was_held)
        emit item_hold_changed(item.id, false);
    return was_held;
}

// Scheduling

bool DownloadQueue::startWorker(Item &item)
{
    // A worker runs once: one that started (and maybe finished) is never started again.
    if (!item.worker || item.started || item.worker->isRunning() || item.worker->isFinished() ||
        item.worker->current_status() != DownloadStatus::WAITING)
        return false;
    // The worker fetches the information itself now; a preview would ask the engine twice.
    dropPreview(item);
    item.started = true;
    item.worker->start();
    qCDebug(lcQueue) << "Started download" << item.id;
    return true;
}

void DownloadQueue::safeStart(const QString &id)
{
    Item *item = find(id);
    if (item && slotFree() && mayStart(*item))
        startWorker(*item);
    updateStartTick();
    emit counts_changed();
}

void DownloadQueue::startNext()
{
    if (m_cancelAllInProgress)
        return;
    // The order of adding, not the display order: moving a card does not jump the queue.
    for (const QString &id : std::as_const(m_startOrder)) {
        if (!slotFree())
            break;
        if (Item *item = find(id); item && mayStart(*item))
            startWorker(*item);
    }
    updateStartTick();
    emit counts_changed();
}

void DownloadQueue::updateStartTick()
{
    // An idle queue, or one whose waiting items are all held, must not wake the program twice a
    // second.
    const bool startable = std::any_of(m_items.cbegin(), m_items.cend(), [this](const Item &item) {
        return item.worker && !item.started && mayStart(item);
    });
    if (startable) {
        if (!m_startTick.isActive())
            m_startTick.start();
    } else {
        m_startTick.stop();
    }
}

int DownloadQueue::active_count() const
{
    int count = 0;
    for (const Item &item : m_items) {
        if (item.worker && item.worker->isRunning())
            ++count;
    }
    for (const QPointer<DownloadWorker> &worker : m_slotHolders) {
        if (worker && worker->isRunning())
            ++count;
    }
    return count;
}

int DownloadQueue::waiting_count() const
{
    return int(std::count_if(m_items.cbegin(), m_items.cend(),
                             [](const Item &item) { return item.worker && !item.started; }));
}

QueueSummary DownloadQueue::summary() const
{
    QueueSummary summary;
    double progress = 0.0;
    int counted = 0;
    for (const Item &item : m_items) {
        switch (item.status) {
        case DownloadStatus::WAITING:
            ++summary.waiting;
            break;
        case DownloadStatus::FETCHING:
        case DownloadStatus::DOWNLOADING:
        case DownloadStatus::CONVERTING:
            ++summary.downloading;
            break;
        case DownloadStatus::PAUSED:
            ++summary.paused;
            break;
        case DownloadStatus::COMPLETED:
            ++summary.completed;
            break;
        case DownloadStatus::CANCELLED:
        case DownloadStatus::ERROR:
            ++summary.failed;
            continue;
        }
        progress += item.status == DownloadStatus::COMPLETED ? 100.0 : item.percent;
        ++counted;
    }
    if (summary.downloading + summary.waiting + summary.paused > 0)
        summary.percent = int(progress / counted);
    return summary;
}

int DownloadQueue::preview_count() const
{
    return m_scheduler->running_count(InfoFetchScheduler::Kind::Preview);
}

// Ending workers

void DownloadQueue::rememberEnding(const QString &id, DownloadWorker *worker, bool counts_slot)
{
    // Prune what the reaper already deleted.
    for (auto it = m_ending.begin(); it != m_ending.end();) {
        if (it.value().isNull())
            it = m_ending.erase(it);
        else
            ++it;
    }
    m_slotHolders.removeAll(QPointer<DownloadWorker>());
    m_ending.insert(id, worker);
    if (!counts_slot)
        return;
    m_slotHolders.append(worker);
    // Its slot frees when the thread has ended; the tick may be stopped by then.
    connect(worker, &QThread::finished, this, &DownloadQueue::startNext, Qt::QueuedConnection);
}

void DownloadQueue::stopWorker(Item &item, bool counts_slot)
{
    DownloadWorker *worker = item.worker;
    item.worker = nullptr;
    disconnect(worker, nullptr, this, nullptr);
    if (worker->isRunning())
        rememberEnding(item.id, worker, counts_slot);
    m_reaper->stop(worker);
}

void DownloadQueue::retireWorker(Item &item)
{
    DownloadWorker *worker = item.worker;
    item.worker = nullptr;
    disconnect(worker, nullptr, this, nullptr);
    if (worker->isRunning())
        rememberEnding(item.id, worker, false);
    m_reaper->retire(worker);
}

// Worker reports

void DownloadQueue::setStatus(Item &item, DownloadStatus status)
{
    item.status = status;
    emit item_status_changed(item.id, to_code(status));
}

void DownloadQueue::onStatus(const QString &id, quint64 serial, int status)
{
    const DownloadStatus reported = download_status_from_code(status);
    // The end states are taken from download_finished and error_occurred, which follow: an item
    // shown COMPLETED or ERROR has been handed to the history and left its worker.
    if (reported == DownloadStatus::COMPLETED || reported == DownloadStatus::ERROR)
        return;
    if (Item *item = findLive(id, serial))
        setStatus(*item, reported);
}

void DownloadQueue::onProgress(const QString &id, quint64 serial, const DownloadProgress &progress)
{
    if (Item *item = findLive(id, serial)) {
        item->percent = std::clamp(progress.progress_percentage, 0.0, 100.0);
        emit item_progress(id, progress);
    }
}

void DownloadQueue::onInfo(const QString &id, quint64 serial, const QVariantMap &map)
{
    if (Item *item = findLive(id, serial); item && !map.isEmpty()) {
        item->info = map;
        emit item_info(id, map);
    }
}

void DownloadQueue::onFinished(const QString &id, quint64 serial, const QVariantMap &result)
{
    Item *item = findLive(id, serial);
    if (!item)
        return;
    // Completed, also when skipped: the same file is not to be fetched again in this run.
    m_completedKeys.insert(item->url_key);
    if (result.value(QStringLiteral("skipped_existing_file")).toBool()) {
        QString path;
        for (const char *field : {"final_file_path", "file_path", "downloaded_file_path", "file"}) {
            path = result.value(QLatin1String(field)).toString();
            if (!path.isEmpty())
                break;
        }
        say(tr("⚠️ File already exists. Skipped download: %1").arg(QFileInfo(path).fileName()),
            warning);
    } else {
        emit record_history(id, result, QStringLiteral("Completed"));
    }
    // The receivers of record_history may have changed the queue.
    item = findLive(id, serial);
    if (!item)
        return;
    retireWorker(*item);
    setStatus(*item, DownloadStatus::COMPLETED);
    emit item_finished(id, result);
    startNext();
}

void DownloadQueue::onError(const QString &id, quint64 serial, const QString &text)
{
    Item *item = findLive(id, serial);
    if (!item)
        return;
    // The same URL may be added again after a failure.
    m_sessionKeys.remove(id);
    // The engine's words stay in the details; a failure it names in a known way is told in
    // plain words instead: to the user in their language, to the history in English.
    QString details = text;
    QString english = text;
    QString englishDetails = text;
    if (item->worker) {
        if (const QString worker = item->worker->error_in_english(); !worker.isEmpty())
            english = englishDetails = worker;
        const QString engine = item->worker->engine_error_output();
        if (!engine.isEmpty() && !details.contains(engine))
            details += u'\n' + engine;
        if (!engine.isEmpty() && !englishDetails.contains(engine))
            englishDetails += u'\n' + engine;
    }
    const std::optional<EngineFailure> known =
            describe_engine_failure(details, item->config.options);
    const QString shown = known ? known->text() : text;
    const std::optional<EngineFailure> recorded =
            describe_engine_failure(englishDetails, item->config.options, Wording::English);
    //: %1: what failed, as "The disk is full. Free some space or choose another download folder,
    //: then retry."
    say(tr("Download error: %1").arg(shown), error);
    emit record_history(
            id, QVariantMap{{QStringLiteral("error"), recorded ? recorded->text() : english}},
            QStringLiteral("Failed"));
    item = findLive(id, serial);
    if (!item)
        return;
    retireWorker(*item);
    setStatus(*item, DownloadStatus::ERROR);
    emit item_failed(id, shown, details);
    startNext();
}

void DownloadQueue::onThreadEnded(const QString &id, quint64 serial)
{
    Item *item = findLive(id, serial);
    if (!item)
        return;
    qCWarning(lcQueue) << "Download ended without a result:" << id;
    m_sessionKeys.remove(id);
    retireWorker(*item);
    setStatus(*item, DownloadStatus::CANCELLED);
    startNext();
}

// Previews

void DownloadQueue::request_preview(const QString &id)
{
    Item *item = find(id);
    if (!item || !item->worker || item->started || item->preview ||
        !item->worker->cached_video_info().isEmpty() ||
        item->worker->current_status() != DownloadStatus::WAITING)
        return;
    item->preview = m_scheduler->request(item->config.video_url, InfoFetchScheduler::Kind::Preview);
}

DownloadQueue::Item *DownloadQueue::findByPreview(quint64 ticket)
{
    for (Item &item : m_items) {
        if (item.preview == ticket)
            return &item;
    }
    return nullptr;
}

void DownloadQueue::onPreviewInfo(quint64 ticket, const VideoInfo &fetched)
{
    Item *item = findByPreview(ticket);
    if (!item)
        return; // another client's fetch
    item->preview = 0;
    const QString id = item->id;
    if (fetched.is_list) {
        // A playlist or a channel: the owner queues its entries in the item's place. The worker
        // never takes the list's answer for a video's.
        emit preview_ready(id, fetched);
        return;
    }
    const QVariantMap map = fetched.to_dict();
    // Too late for a worker that started meanwhile: it fetched its own.
    if (item->worker && !item->started)
        item->worker->set_cached_video_info(fetched.to_download_dict());
    item->info = map;
    emit preview_ready(id, fetched);
    emit item_info(id, map);
}

void DownloadQueue::onPreviewError(quint64 ticket, const QString &text)
{
    Item *item = findByPreview(ticket);
    if (!item)
        return;
    item->preview = 0;
    // The download does not depend on its preview: it fetches again when it starts.
    // The worker has logged why, in English; text is in the window's language.
    qCWarning(lcQueue).noquote() << "Could not fetch info for queue item" << item->id;
    emit preview_failed(item->id, text);
}

void DownloadQueue::dropPreview(Item &item)
{
    if (item.preview)
        m_scheduler->cancel(std::exchange(item.preview, 0));
}

// Actions

void DownloadQueue::start_all()
{
    const bool any_worker = std::any_of(m_items.cbegin(), m_items.cend(),
                                        [](const Item &item) { return item.worker; });
    if (!any_worker) {
        say(tr("No downloads to start"), info);
        return;
    }
    // Every held item goes, also those beyond the free slots: they follow as slots free.
    for (Item &item : m_items)
        release(item);
    updateStartTick();
    const int before = active_count();
    if (before >= m_limit) {
        //: %1 of at most %2 downloads run
        say(tr("Already running maximum downloads (%1/%2)").arg(before).arg(m_limit), info);
        return;
    }
    startNext();
    const int started = active_count() - before;
    if (started > 0)
        say(tr("▶️ Started %n download(s)", nullptr, started), success);
    else
        say(tr("No waiting downloads to start"), info);
}

void DownloadQueue::pause_all()
{
    int paused = 0;
    for (const Item &item : std::as_const(m_items)) {
        if (item.worker && can_pause(item.worker->current_status())) {
            item.worker->pause();
            ++paused;
        }
    }
    if (paused > 0)
        say(tr("⏸️ Paused %n downloads", nullptr, paused), info);
    else
        say(tr("No active downloads to pause"), info);
}

void DownloadQueue::resume_all()
{
    int resumed = 0;
    for (const Item &item : std::as_const(m_items)) {
        if (item.worker && can_resume(item.worker->current_status())) {
            item.worker->resume();
            ++resumed;
        }
    }
    if (resumed > 0)
        say(tr("⏯️ Resumed %n downloads", nullptr, resumed), success);
    else
        say(tr("No paused downloads to resume"), info);
}

void DownloadQueue::add_list(const QList<ListEntry> &entries)
{
    if (entries.isEmpty())
        return;
    m_toBeQueued.insert(m_toBeQueued.end(), entries.cbegin(), entries.cend());
    emit to_be_queued_changed(to_be_queued_count());
    feedList();
}

QList<DownloadQueue::ListEntry> DownloadQueue::to_be_queued() const
{
    return QList<ListEntry>(m_toBeQueued.cbegin(), m_toBeQueued.cend());
}

void DownloadQueue::cancel_to_be_queued()
{
    const int dropped = to_be_queued_count();
    if (dropped == 0) {
        say(tr("No list entries are waiting to be queued"), info);
        return;
    }
    dropToBeQueued();
    say(tr("⏹️ %n list entries will not be queued", nullptr, dropped), warning);
}

void DownloadQueue::dropToBeQueued()
{
    m_listFeed.stop();
    m_listQueued = 0;
    m_listRefused = 0;
    if (m_toBeQueued.empty())
        return;
    m_toBeQueued.clear();
    emit to_be_queued_changed(0);
}

void DownloadQueue::feedList()
{
    int fed = 0;
    QElapsedTimer turn;
    turn.start();
    while (!m_toBeQueued.empty() && fed < list_feed_batch && m_items.size() < queue_limit &&
           (fed == 0 || turn.nsecsElapsed() < list_feed_budget_ms * qint64(1000000))) {
        const ListEntry entry = std::move(m_toBeQueued.front());
        m_toBeQueued.pop_front();
        ++fed;
        if (addUrl(entry.config.video_url, entry.config, entry.info, AddKind::ListEntry))
            ++m_listQueued;
        else
            ++m_listRefused;
    }
    if (fed > 0)
        emit to_be_queued_changed(to_be_queued_count());
    if (!m_toBeQueued.empty()) {
        // Full: the rest waits until an item leaves (removeAt feeds again).
        if (m_items.size() < queue_limit) {
            if (!m_listFeed.isActive())
                m_listFeed.start();
        } else {
            m_listFeed.stop();
        }
        return;
    }
    m_listFeed.stop();
    if (m_listRefused > 0)
        //: %n entries queued, %1 entries left out
        say(tr("⚠️ Queued %n entries of the list; %1 were left out: already in the queue or "
               "downloaded in this session.",
               nullptr, m_listQueued)
                    .arg(m_listRefused),
            warning);
    else if (m_listQueued > 0)
        say(tr("✅ Queued %n entries of the list", nullptr, m_listQueued), success);
    m_listQueued = 0;
    m_listRefused = 0;
}

void DownloadQueue::removeEverything()
{
    dropToBeQueued();
    // No waiting item may start while the stopped workers are still on their way out; an add
    // still starts at once when a slot is free.
    m_cancelAllInProgress = true;
    QTimer::singleShot(cancel_all_settle_ms, this, [this] {
        m_cancelAllInProgress = false;
        startNext();
    });
    for (Item &item : m_items) {
        dropPreview(item);
        if (item.worker)
            stopWorker(item, false);
    }
    // Every slot is free at once, even while stopped threads still end.
    m_slotHolders.clear();
    const QList<Item> removed = std::exchange(m_items, {});
    m_startOrder.clear();
    // Their URLs may be added again, except those completed in this run.
    for (const Item &item : removed) {
        m_sessionKeys.remove(item.id);
        emit item_removed(item.id);
    }
    updateStartTick();
    emit counts_changed();
}

void DownloadQueue::cancel_all()
{
    removeEverything();
    say(tr("⏹️ All downloads cancelled"), warning);
}

void DownloadQueue::clear_all()
{
    removeEverything();
    say(tr("🗑️ Cleared all downloads from queue"), warning);
}

void DownloadQueue::clear_completed()
{
    int cleared = 0;
    for (qsizetype i = m_items.size() - 1; i >= 0; --i) {
        if (m_items.at(i).status == DownloadStatus::COMPLETED) {
            // The key stays in the completed set: the same file is not fetched again this run.
            removeAt(i);
            ++cleared;
        }
    }
    if (cleared > 0)
        say(tr("🗑️ Cleared %n completed downloads", nullptr, cleared), info);
    else
        say(tr("No completed downloads to clear"), info);
    emit counts_changed();
}

void DownloadQueue::start(const QString &id)
{
    Item *item = find(id);
    if (!item || !item->worker || item->started)
        return;
    release(*item);
    if (!m_cancelAllInProgress && slotFree() && startWorker(*item))
        say(tr("▶️ Started download: %1").arg(id), success);
    else
        say(tr("⏳ Download will start when a slot is free: %1").arg(id), info);
    updateStartTick();
    emit counts_changed();
}

void DownloadQueue::pause_resume(const QString &id)
{
    const Item *item = find(id);
    if (!item || !item->worker) {
        qCDebug(lcQueue) << "Pause or resume without a worker:" << id;
        return;
    }
    if (held(*item)) {
        start(id);
        return;
    }
    const DownloadStatus current = item->worker->current_status();
    if (can_resume(current)) {
        item->worker->resume();
        say(tr("▶️ Resumed download: %1").arg(id), info);
    } else if (can_pause(current)) {
        item->worker->pause();
        say(tr("⏸️ Paused download: %1").arg(id), info);
    } else {
        say(tr("Cannot pause/resume download in current state"), warning);
    }
}

void DownloadQueue::cancel(const QString &id)
{
    Item *item = find(id);
    if (!item)
        return;
    dropPreview(*item);
    if (!item->worker) {
        qCDebug(lcQueue) << "Nothing to cancel:" << id;
        return;
    }
    // Its slot stays taken until the engine is gone.
    stopWorker(*item, true);
    m_sessionKeys.remove(id);
    setStatus(*item, DownloadStatus::CANCELLED);
    startNext();
    say(tr("🛑 Download cancelled: %1").arg(id), warning);
}

bool DownloadQueue::retriable(const QString &id)
{
    const Item *old = find(id);
    if (old && !old->worker &&
        (old->status == DownloadStatus::ERROR || old->status == DownloadStatus::CANCELLED))
        return true;
    say(tr("Could not retry download because the original worker was not found."), warning);
    return false;
}

std::optional<QString> DownloadQueue::retry(const QString &id)
{
    if (!retriable(id))
        return std::nullopt;
    return requeue(id, find(id)->config, tr("🔄 Retrying download..."));
}

std::optional<QString> DownloadQueue::retry_with_cookies(const QString &id,
                                                         DownloadOptions::Cookies kind,
                                                         const QString &source)
{
    const bool known = kind == DownloadOptions::Cookies::File
                               ? !source.isEmpty()
                               : kind == DownloadOptions::Cookies::Browser &&
                                         DownloadOptions::cookie_browsers().contains(source);
    if (!known) {
        // The caller offers only browsers of the list and a chosen file. The source is not
        // logged: it may be the path of a cookies file.
        qCWarning(lcQueue) << "Retry with cookies of an unknown source:" << id;
        return std::nullopt;
    }
    if (!retriable(id))
        return std::nullopt;
    DownloadConfiguration config = find(id)->config;
    config.options.cookies = kind;
    QString text;
    if (kind == DownloadOptions::Cookies::Browser) {
        config.options.cookies_browser = source;
        //: %1: a browser, as "Firefox"
        text = tr("🍪 Retrying with the cookies from %1").arg(cookie_browser_title(source));
    } else {
        config.options.cookies_file = source;
        text = tr("🍪 Retrying with the cookies file");
    }
    if (const QString problem = cookies_problem(config.options); !problem.isEmpty()) {
        say(QStringLiteral("⚠️ ") + problem, warning);
        return std::nullopt;
    }
    return requeue(id, config, text);
}

std::optional<QString> DownloadQueue::requeue(const QString &id, DownloadConfiguration config,
                                              const QString &text)
{
    const QString key = find(id)->url_key;
    // The URL may have been added again since the failure or cancel freed it.
    if (const auto reason = duplicateReason(key)) {
        say(*reason, warning);
        return std::nullopt;
    }
    removeAt(index_of(id));

    QString new_id = QStringLiteral("%1_retry_%2").arg(id).arg(now_seconds());
    for (int n = 2; idInUse(new_id); ++n)
        new_id = QStringLiteral("%1_retry_%2_%3").arg(id).arg(now_seconds()).arg(n);
    {
        Item &added = appendItem(new_id, config, std::nullopt,
                                 placeholder(tr("Retrying download..."), QStringLiteral("Tolbrin"),
                                             config.video_url));
        added.url_key = key;
        added.released = true;
    }
    // The retry is in the queue: the same URL added meanwhile is a duplicate.
    m_sessionKeys.insert(new_id, key);
    emit item_added(new_id, int(m_items.size()) - 1);
    if (Item *added = find(new_id); added && slotFree())
        startWorker(*added);
    say(text, info);
    updateStartTick();
    emit counts_changed();
    return new_id;
}

void DownloadQueue::remove(const QString &id)
{
    const int index = index_of(id);
    if (index < 0)
        return;
    removeAt(index);
    startNext();
}

void DownloadQueue::removeAt(qsizetype index)
{
    Item &item = m_items[index];
    const QString id = item.id;
    dropPreview(item);
    m_sessionKeys.remove(id);
    // Only finished, failed and cancelled items are offered for removal; any other still has a
    // worker, which is stopped rather than destroyed under its running thread.
    if (item.worker)
        stopWorker(item, true);
    m_items.removeAt(index);
    m_startOrder.removeAll(id);
    emit item_removed(id);
    updateStartTick();
    emit counts_changed();
    // A place freed: a list's waiting entries move up.
    if (!m_toBeQueued.empty() && !m_listFeed.isActive())
        m_listFeed.start();
}

void DownloadQueue::move_up(const QString &id)
{
    moveBy(id, -1);
}

void DownloadQueue::move_down(const QString &id)
{
    moveBy(id, 1);
}

void DownloadQueue::moveBy(const QString &id, int delta)
{
    const int index = index_of(id);
    if (index < 0) {
        qCDebug(lcQueue) << "Move of an unknown item:" << id;
        return;
    }
    const int target = index + delta;
    if (target < 0) {
        say(tr("This item is already at the top"), info);
        return;
    }
    if (target >= m_items.size()) {
        say(tr("This item is already at the bottom"), info);
        return;
    }
    // Display order only: the order in which waiting items start stays the order of adding.
    m_items.swapItemsAt(index, target);
    emit item_moved(id, target);
    say(delta < 0 ? tr("⬆️ Moved item up") : tr("⬇️ Moved item down"), info);
}

// Accessors

QStringList DownloadQueue::ids() const
{
    QStringList result;
    result.reserve(m_items.size());
    for (const Item &item : m_items)
        result.append(item.id);
    return result;
}

int DownloadQueue::index_of(const QString &id) const
{
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        if (m_items.at(i).id == id)
            return int(i);
    }
    return -1;
}

std::optional<DownloadStatus> DownloadQueue::status(const QString &id) const
{
    const Item *item = find(id);
    return item ? std::optional(item->status) : std::nullopt;
}

std::optional<DownloadConfiguration> DownloadQueue::config(const QString &id) const
{
    const Item *item = find(id);
    return item ? std::optional(item->config) : std::nullopt;
}

QVariantMap DownloadQueue::video_info(const QString &id) const
{
    const Item *item = find(id);
    return item ? item->info : QVariantMap();
}

DownloadWorker *DownloadQueue::worker(const QString &id) const
{
    const Item *item = find(id);
    return item ? item->worker : nullptr;
}

QString DownloadQueue::url_key(const QString &id) const
{
    const Item *item = find(id);
    return item ? item->url_key : QString();
}
