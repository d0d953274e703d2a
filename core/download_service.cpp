/*
 * Sits between the user's URLs and settings and the download queue: it turns each URL into an
 * item, a whole list or a previewed validation, and passes the queue's signals on. Answers of the
 * shared information scheduler come back by ticket and end in a preview, a bulk add, a list or a
 * cookie test result. Lists go through m_handOvers in slices, so the count of entries to be queued
 * is split between this service and the queue. Thumbnails are tracked by item id in m_pictured.
 * Stopping follows an order: validations, listings and hand-overs end before the queue is emptied,
 * and at the close the queue is saved first.
 */
#include "core/download_service.h"

#include "core/download_choices.h"
#include "core/download_queue.h"
#include "core/downloader/download_worker.h"
#include "core/downloader/engine_errors.h"
#include "core/downloader/url_key.h"
#include "core/downloader/video_info_worker.h"
#include "core/history_records.h"
#include "core/info_fetch_scheduler.h"
#include "core/logging.h"
#include "core/path_manager.h"
#include "core/playlist/playlist_naming.h"
#include "core/queue_store.h"
#include "core/settings.h"
#include "core/url_import.h"
#include "core/url_services.h"
#include "core/utils/thumbnail_fetcher.h"
#include "core/worker_reaper.h"

#include <QDateTime>
#include <QDir>
#include <QJsonDocument>
#include <QSignalBlocker>
#include <QTimer>

#include <algorithm>
#include <deque>

namespace {

// The thumbnail request of the last validated preview; queue items are asked for by their ids
// ("video_…").
const QString kPreviewThumbnail = QStringLiteral("add_url_preview");

// Keeps word when one of the offered entries has it as its format word, and otherwise falls back
// to the first entry's word, so a stored setting that is no longer offered does not reach an item.
// With no entries at all, value(0) is an empty string, not an access out of range.
QString offeredFormat(const QString &word)
{
    const QStringList entries = download_choices::format_entries();
    for (const QString &entry : entries) {
        if (download_choices::format_word(entry) == word)
            return word;
    }
    return download_choices::format_word(entries.value(0));
}

// A quality the format does not offer gives the first one offered: for the default format, the
// first of the qualities offered before any format was chosen.
QString offeredQuality(const QString &format, const QString &quality)
{
    const QStringList entries = download_choices::quality_entries(format);
    if (entries.contains(quality))
        return quality;
    const QString first =
            download_choices::format_word(download_choices::format_entries().value(0));
    return format == first ? download_choices::initial_quality_entries().value(0)
                           : entries.value(0);
}

} // namespace

// The limit of the one scheduler that URL validations, cookie tests and the queue's previews
// share, so with a limit of 1 a running preview keeps a validation waiting.
int DownloadService::default_info_fetch_limit()
{
    return PathManager::is_frozen() ? 1 : 2;
}

// The queue is built on the scheduler's pointer and the persistence on the queue, so these members
// depend on each other in that order. The reaper, the settings and the history are held by
// reference and must outlive the service.
DownloadService::DownloadService(Settings &settings, HistoryManager &history, WorkerReaper &reaper,
                                 const QString &queue_file, QObject *parent)
    : QObject(parent)
    , m_settings(settings)
    , m_history(history)
    , m_reaper(reaper)
    , m_scheduler(std::make_unique<InfoFetchScheduler>(default_info_fetch_limit(), &reaper))
    , m_queue(std::make_unique<DownloadQueue>(&reaper, m_scheduler.get()))
    , m_persistence(std::make_unique<QueuePersistence>(*m_queue, queue_file))
    , m_thumbnails(std::make_unique<ThumbnailFetcher>())
{
    // The limit and the auto-start rule are in place before onRememberQueueChanged, at the end,
    // can bring saved items back; otherwise those would be added under the queue's defaults.
    m_queue->set_max_concurrent_downloads(settings.max_concurrent_downloads());
    m_queue->set_auto_start(settings.flag(QStringLiteral("auto_start_downloads")));
    // Set directly, without a signal: apply_default_choices starts from a copy of m_choices, so
    // these two are carried along when it fills in the format and the quality.
    m_choices.convert_to_mp3 = settings.flag(QStringLiteral("convert_to_mp3"));
    m_choices.options = DownloadOptions::from_json(
            settings.value(QStringLiteral("default_download_options")).toObject());
    apply_default_choices();
    connect(&settings, &Settings::changed, this, &DownloadService::onSettingChanged);
    connect(m_scheduler.get(), &InfoFetchScheduler::fetched, this,
            &DownloadService::onValidationFetched);
    connect(m_scheduler.get(), &InfoFetchScheduler::failed, this,
            &DownloadService::onValidationFailed);
    connect(m_thumbnails.get(), &ThumbnailFetcher::thumbnail_ready, this,
            &DownloadService::onThumbnailReady);
    connect(m_thumbnails.get(), &ThumbnailFetcher::thumbnail_failed, this,
            [this](const QString &request) { onThumbnailFailed(request); });
    connectQueue();
    // Last, after connectQueue, so that the items a restore adds pass through onItemAdded and the
    // other handlers like any new item.
    onRememberQueueChanged();
}

DownloadService::~DownloadService()
{
    // Ended without the window's close (a termination signal): what the queue holds now is what
    // the next start brings back.
    m_persistence->save_now(true);
    // The listings are made without a parent, so nothing would end them with the service; this
    // hands them to the reaper, which must still exist here.
    stopListings();
}

void DownloadService::connectQueue()
{
    DownloadQueue *queue = m_queue.get();
    connect(queue, &DownloadQueue::item_added, this, &DownloadService::onItemAdded);
    connect(queue, &DownloadQueue::item_removed, this, [this](const QString &id) {
        // The thumbnail state goes before the removal is passed on, so a receiver finds nothing of
        // the item left here and a fetch under way is cancelled.
        m_pictured.remove(id);
        m_thumbnails->cancel(id);
        emit item_removed(id);
    });
    connect(queue, &DownloadQueue::item_moved, this, &DownloadService::item_moved);
    connect(queue, &DownloadQueue::item_status_changed, this,
            &DownloadService::item_status_changed);
    connect(queue, &DownloadQueue::item_progress, this, &DownloadService::item_progress);
    connect(queue, &DownloadQueue::item_info, this,
            [this](const QString &id, const QVariantMap &info) {
                // Information can be reported several times for one item. The thumbnail is still
                // asked for once, because fetchThumbnail skips ids already in m_pictured.
                emit item_info(id, info);
                fetchThumbnail(id, info);
            });
    connect(queue, &DownloadQueue::preview_ready, this,
            [this](const QString &id, const VideoInfo &info) {
                // A preview that turns out to be a list makes its item give way: the id goes along
                // as replaced_id and the list's entries are queued instead. Previews of single
                // videos need nothing here, as item_info brings what they tell.
                if (info.is_list)
                    queueWholeList(info.url, info, id);
            });
    connect(queue, &DownloadQueue::item_finished, this, &DownloadService::item_finished);
    connect(queue, &DownloadQueue::item_failed, this, &DownloadService::item_failed);
    connect(queue, &DownloadQueue::item_hold_changed, this, &DownloadService::item_hold_changed);
    connect(queue, &DownloadQueue::counts_changed, this, &DownloadService::counts_changed);
    // The count the queue sends is left aside, since it lacks the entries still in m_handOvers;
    // to_be_queued_count adds both.
    connect(queue, &DownloadQueue::to_be_queued_changed, this,
            [this] { emit to_be_queued_changed(to_be_queued_count()); });
    connect(queue, &DownloadQueue::message, this, &DownloadService::message);
    // Emitted while the worker is still held: the entry reads its title, format and files.
    connect(queue, &DownloadQueue::record_history, this,
            &DownloadService::_add_to_download_history);
}

// Applies a changed setting at once. Those about new items go through a changed copy of m_choices,
// so that set_next_item_choices can compare it with the current one; items already queued keep the
// configuration they were added with.
void DownloadService::onSettingChanged(const QString &key)
{
    if (key == u"max_concurrent_downloads") {
        m_queue->set_max_concurrent_downloads(m_settings.max_concurrent_downloads());
    } else if (key == u"auto_start_downloads") {
        m_queue->set_auto_start(m_settings.flag(QStringLiteral("auto_start_downloads")));
    } else if (key == u"remember_queue") {
        onRememberQueueChanged();
    } else if (key == u"default_format" || key == u"default_quality") {
        apply_default_choices();
    } else if (key == u"convert_to_mp3") {
        Choices choices = m_choices;
        choices.convert_to_mp3 = m_settings.flag(QStringLiteral("convert_to_mp3"));
        set_next_item_choices(choices);
    } else if (key == u"default_download_options") {
        Choices choices = m_choices;
        choices.options = DownloadOptions::from_json(
                m_settings.value(QStringLiteral("default_download_options")).toObject());
        set_next_item_choices(choices);
    }
}

void DownloadService::onRememberQueueChanged()
{
    const bool on = m_settings.flag(QStringLiteral("remember_queue"));
    m_persistence->set_enabled(on);
    // The saved downloads come back once, when the setting is first seen on: at start-up from
    // the stored configuration, or when the user turns it on.
    if (on && !m_restoreDone) {
        // Stays set for the rest of the run, so switching the setting off and on again does not
        // add the saved downloads a second time.
        m_restoreDone = true;
        m_persistence->restore();
    }
}

// ---- What a new item takes --------------------------------------------------------------------

void DownloadService::set_next_item_choices(const Choices &choices)
{
    // Equal choices end here without a signal, so a receiver of choices_changed that writes the
    // same choices back does not start a loop.
    if (choices == m_choices)
        return;
    m_choices = choices;
    emit choices_changed();
}

void DownloadService::apply_default_choices()
{
    Choices choices = m_choices;
    // The format is settled first because the qualities on offer depend on it: a stored quality is
    // checked against the format that was really chosen, not against the stored word.
    choices.format = offeredFormat(m_settings.text(QStringLiteral("default_format")));
    choices.quality =
            offeredQuality(choices.format, m_settings.text(QStringLiteral("default_quality")));
    set_next_item_choices(choices);
}

QString DownloadService::download_folder() const
{
    // A folder setting of nothing but spaces counts as empty and gives Downloads in the home
    // folder.
    const QString folder = m_settings.output_folder().trimmed();
    return folder.isEmpty() ? QDir::home().filePath(QStringLiteral("Downloads")) : folder;
}

// A snapshot of the choices and settings of this moment: later changes reach later items only.
// video_url stays unset, for the queue or handOverLists to fill in for each item.
DownloadConfiguration DownloadService::new_item_settings() const
{
    DownloadConfiguration base;
    base.output_path = download_folder();
    base.format_option = m_choices.format;
    base.quality_option = m_choices.quality;
    base.convert_to_mp3 = m_choices.convert_to_mp3;
    base.options = m_choices.options;
    base.timeout = m_settings.whole_number(QStringLiteral("network_timeout"));
    base.retry_attempts = m_settings.whole_number(QStringLiteral("retry_attempts"));
    return base;
}

// ---- Lists ------------------------------------------------------------------------------------

namespace {

// Both the count added to m_handOverWaiting and the selection in handOverLists use this test. They
// must agree, or the waiting count would not come back to zero.
bool isQueueable(const PlaylistEntry &entry)
{
    return entry.available && !entry.url.isEmpty();
}

int queueableCount(const QList<PlaylistEntry> &entries)
{
    return int(std::count_if(entries.cbegin(), entries.cend(), isQueueable));
}

} // namespace

// Takes one batch of entries with the settings as they are now, so the whole batch gets the same
// folder, format and options even when it is handed over in many slices. It joins behind batches
// still waiting, and the first slice goes out before this returns. A batch without a queueable
// entry is dropped silently; callers tell the user.
void DownloadService::add_list_entries(const QList<PlaylistEntry> &entries,
                                       const ListChoices &choices)
{
    ListHandOver list;
    list.entries = entries;
    list.settings = new_item_settings();
    if (choices.own_folder)
        list.settings.output_path = playlist_folder(list.settings.output_path, choices.title);
    list.choices = choices;
    const int queueable = queueableCount(entries);
    if (queueable == 0)
        return;
    // Raised before the hand-over, which lowers it again by what it passes on.
    m_handOverWaiting += int(queueable);
    m_handOvers.push_back(std::move(list));
    handOverLists();
}

// Passes waiting entries to the queue, a slice per turn of the event loop, or all of them when
// everything is set. A slice may span lists: with a slice of 100 and lists of 70 and 50 queueable
// entries, the first call passes 70 and 30 and the second the remaining 20. Entries that cannot be
// queued are stepped over and do not count towards the slice.
void DownloadService::handOverLists(bool everything)
{
    QList<DownloadQueue::ListEntry> items;
    while (!m_handOvers.empty() && (everything || items.size() < list_hand_over_slice)) {
        ListHandOver &list = m_handOvers.front();
        while (list.next < list.entries.size() &&
               (everything || items.size() < list_hand_over_slice)) {
            // next moves on before the test, so a skipped entry is not looked at again, and the
            // following slice resumes right behind the last one read.
            const PlaylistEntry &entry = list.entries.at(list.next++);
            if (!isQueueable(entry))
                continue;
            DownloadQueue::ListEntry item;
            item.config = list.settings;
            item.config.video_url = entry.url;
            // The number comes from the entry's own index in the playlist, not from its place
            // among the entries handed over, so skipped entries do not shift it.
            if (list.choices.numbered)
                item.config.name_prefix = playlist_name_prefix(entry.index, list.choices.count);
            item.info.insert(QStringLiteral("title"), playlist_entry_display_title(entry));
            if (entry.duration)
                item.info.insert(QStringLiteral("duration"), *entry.duration);
            items << item;
        }
        // This destroys what the reference list points to; nothing may use list after it.
        if (list.next >= list.entries.size())
            m_handOvers.pop_front();
    }
    // Lowered before add_list because the queue's to_be_queued_changed is answered with the sum of
    // both counts. With 120 waiting and 100 in this slice, 20 stay here; lowered afterwards, the
    // 100 would be counted twice in that signal.
    m_handOverWaiting -= int(items.size());
    // The queue's signal tells the new count, these included.
    m_queue->add_list(items);
    if (!m_handOvers.empty()) {
        if (!m_handOverTimer) {
            // Made at the first list that needs a second slice and then reused. The interval of 0
            // runs the next slice once the event loop comes round, so the window can handle its
            // events in between.
            m_handOverTimer = new QTimer(this);
            m_handOverTimer->setSingleShot(true);
            m_handOverTimer->setInterval(0);
            connect(m_handOverTimer, &QTimer::timeout, this, [this] { handOverLists(); });
        }
        m_handOverTimer->start();
    }
}

// Forgets entries not yet handed to the queue; those the queue already holds are for its own
// actions to drop. The signal goes out only when something was waiting, and after the count is
// zero, so that it carries the right total.
void DownloadService::dropHandOvers()
{
    if (m_handOverTimer)
        m_handOverTimer->stop();
    m_handOvers.clear();
    const bool had = m_handOverWaiting > 0;
    m_handOverWaiting = 0;
    if (had)
        emit to_be_queued_changed(to_be_queued_count());
}

PlaylistAnswer DownloadService::list_in_answer(const VideoInfo &info)
{
    // An answer that is not valid JSON gives an empty object here, not an error.
    return playlist_from_answer(QJsonDocument::fromJson(info.engine_json()).object());
}

// Queues a list whose complete answer is already at hand, from a preview or a batch validation. An
// item named by replaced_id is removed first, which frees its place for the entries, and it goes
// even when the list turns out to have nothing to download.
void DownloadService::queueWholeList(const QString &url, const VideoInfo &info,
                                     const QString &replaced_id)
{
    const PlaylistAnswer answer = list_in_answer(info);
    const QString title = answer.summary.title.isEmpty() ? url : answer.summary.title;
    if (!replaced_id.isEmpty())
        m_queue->remove(replaced_id);
    // Checked here because add_list_entries drops an empty batch without a word, and the user
    // should learn why nothing was queued.
    const int available = queueableCount(answer.entries);
    if (available == 0) {
        emit message(tr("The playlist \"%1\" has no entries that can be downloaded").arg(title),
                     QStringLiteral("warning"));
        return;
    }
    ListChoices choices;
    choices.title = answer.summary.title;
    // Without a stated count, the number of entries in the answer is taken, those that cannot be
    // downloaded included.
    choices.count = answer.summary.count.value_or(int(answer.entries.size()));
    add_list_entries(answer.entries, choices);
    //: %1: the playlist's title
    emit message(
            tr("📃 Playlist \"%1\": %n entries go into the queue", nullptr, available).arg(title),
            QStringLiteral("success"));
}

// Starts a listing for a URL that looks like a list and returns before anything is known of it.
// True therefore means that the URL is taken care of, not that it is a list or has entries; false
// tells the caller to add it as a single video. Entries are queued batch by batch as they are
// found, and listing_ended sends the closing message.
bool DownloadService::queue_whole_list(const QString &url)
{
    if (!is_list_url(url))
        return false;
    const QString address = url.trimmed();
    auto *listing = new PlaylistListing(address);
    // Shared by the three handlers below, which run after this function has returned; the
    // connections keep both values alive.
    auto summary = std::make_shared<PlaylistSummary>();
    auto queued = std::make_shared<int>(0);
    connect(listing, &PlaylistListing::summary_known, this,
            [summary](const PlaylistSummary &known) { *summary = known; });
    connect(listing, &PlaylistListing::entries_found, this,
            [this, summary, queued](const QList<PlaylistEntry> &entries) {
                ListChoices choices;
                choices.title = summary->title;
                // Read afresh for each batch. Entries that arrive before the summary get an empty
                // title and a count of 0.
                choices.count = summary->count.value_or(0);
                *queued += queueableCount(entries);
                add_list_entries(entries, choices);
            });
    connect(listing, &PlaylistListing::listing_ended, this,
            [this, listing, summary, queued, address](PlaylistListing::Outcome outcome,
                                                      const QString &text) {
                // Done before the outcome is looked at, so each return below leaves the listing
                // already handed over. It has ended by itself, hence retire and not stop.
                m_listings.removeAll(listing);
                m_reaper.retire(listing);
                const QString title = summary->title.isEmpty() ? address : summary->title;
                switch (outcome) {
                case PlaylistListing::Outcome::NotAList:
                    // A single video after all: queued as one.
                    add_url(address);
                    return;
                case PlaylistListing::Outcome::Complete:
                case PlaylistListing::Outcome::CutOff:
                    // queued counts the entries found fit for the queue, not those it accepted;
                    // entries refused as duplicates are told of by the queue's own message. A
                    // listing that was cut off still keeps what it found, but reports it as a
                    // warning with the reason behind it.
                    if (*queued > 0) {
                        emit message(tr("📃 Playlist \"%1\": %n entries go into the queue", nullptr,
                                        *queued)
                                                     .arg(title) +
                                             (text.isEmpty() ? QString() : u' ' + text),
                                     outcome == PlaylistListing::Outcome::Complete
                                             ? QStringLiteral("success")
                                             : QStringLiteral("warning"));
                        return;
                    }
                    emit message(tr("The playlist \"%1\" has no entries that can be downloaded")
                                         .arg(title),
                                 QStringLiteral("warning"));
                    return;
                case PlaylistListing::Outcome::Empty:
                case PlaylistListing::Outcome::Failed:
                    emit message(text, QStringLiteral("error"));
                    return;
                }
            });
    m_listings << listing;
    listing->start();
    emit message(tr("📃 Listing the playlist: its entries go into the queue as they are found"),
                 QStringLiteral("info"));
    return true;
}

void DownloadService::stopListings()
{
    // Emptied before the loop, so m_listings no longer names a listing that the reaper has.
    const QList<PlaylistListing *> listings = std::exchange(m_listings, {});
    for (PlaylistListing *listing : listings) {
        // Without this, a stopped listing could still report entries and refill a queue that was
        // just emptied, and its listing_ended would hand it to the reaper a second time.
        disconnect(listing, nullptr, this, nullptr);
        m_reaper.stop(listing);
    }
}

int DownloadService::to_be_queued_count() const
{
    // Entries on their way count as waiting too: 300 still held here and 50 in the queue's own
    // list give 350.
    return m_queue->to_be_queued_count() + m_handOverWaiting;
}

void DownloadService::cancel_to_be_queued()
{
    // What is still being handed over joins the queue's waiting entries, which go together
    // with one message.
    handOverLists(true);
    m_queue->cancel_to_be_queued();
}

// ---- Adding -----------------------------------------------------------------------------------

std::optional<QString> DownloadService::add_url(const QString &url,
                                                std::optional<QVariantMap> known_info)
{
    return addUrl(url, std::move(known_info), false);
}

std::optional<QString> DownloadService::add_url_bulk(const QString &url,
                                                     std::optional<QVariantMap> known_info)
{
    return addUrl(url, std::move(known_info), true);
}

// Adds the URL with what its validation learned, so the engine is not asked again. URLs are
// compared in normalized form, and one that does not match the preview is added like any other.
// When the queue refuses the URL, the preview is kept.
std::optional<QString> DownloadService::add_validated_url(const QString &url)
{
    if (!m_preview || normalize_download_url(url) != m_preview->key)
        return add_url(url);
    // A copy, because the add emits signals, and a receiver that validates another URL or forgets
    // the preview would change m_preview during the call.
    const Preview preview = *m_preview;
    const std::optional<QString> id =
            addUrl(url, preview.info.to_download_dict(), false, preview.picture);
    if (!id)
        return id;
    // Used up. A picture still on its way is not waited for: the item downloads its own.
    forget_preview();
    return id;
}

std::optional<QString> DownloadService::addUrl(const QString &url,
                                               std::optional<QVariantMap> known_info, bool bulk,
                                               const QImage &picture)
{
    const DownloadConfiguration base = new_item_settings();
    // The queue emits item_added inside the add, before the id is returned, so the picture waits
    // in this member for onItemAdded. It is cleared right after the add, or the next item would
    // get it too.
    m_handedPicture = picture;
    std::optional<QString> id;
    if (bulk) {
        // Worked out anew for each bulk add, since an import may have begun or ended since the
        // last one. In batch mode the queue spaces out the starts: with 5 items, a start is
        // deferred by 5 x 200 ms, one second.
        m_queue->set_batch_mode(batch_import_mode());
        id = m_queue->add_url_bulk(url, base, std::move(known_info));
    } else {
        id = m_queue->add_url(url, base, std::move(known_info));
    }
    m_handedPicture = QImage();
    return id;
}

void DownloadService::onItemAdded(const QString &id, int index)
{
    // The item is announced before its picture, so that a view has something to put the picture
    // on.
    emit item_added(id, index);
    if (!m_handedPicture.isNull()) {
        // Right behind the item: a view shows it before its first paint.
        m_pictured.insert(id);
        emit item_thumbnail(id, m_handedPicture);
        return;
    }
    // A placeholder has no thumbnail address, so nothing is fetched then; the item_info that
    // follows tries again.
    fetchThumbnail(id, m_queue->video_info(id));
}

// Adds the URLs in their order and sorts the outcomes: of five URLs with one list and one
// duplicate, lists is 1, added holds three ids and skipped is 1. lists counts listings started,
// not their entries, which arrive later.
DownloadService::BulkAdd DownloadService::add_urls(const QStringList &urls)
{
    BulkAdd result;
    // Keeps batch_import_mode true during the loop. A counter, not a flag, so that a call made
    // from a signal handler within the loop does not end batch mode for the outer one.
    ++m_addingList;
    for (const QString &url : urls) {
        if (queue_whole_list(url))
            ++result.lists;
        else if (const std::optional<QString> id = add_url_bulk(url))
            result.added << *id;
        else
            ++result.skipped;
    }
    --m_addingList;
    return result;
}

// Begins a paced import, its first batch at once, or extends the one that runs. An extended run
// keeps its count and raises its total: at 10 of 25, five more URLs give 10 of 30.
void DownloadService::quick_add_urls(const QStringList &urls)
{
    if (m_quickAddRunning) {
        // Still pacing: the new list waits behind what is left.
        m_quickAddWaiting.append(urls);
        m_quickAddTotal += int(urls.size());
        emit quick_add_progress(m_quickAddCount, m_quickAddTotal);
        return;
    }
    m_quickAddRunning = true;
    m_quickAddWaiting = urls;
    m_quickAddCount = 0;
    m_quickAddTotal = int(urls.size());
    emit quick_add_progress(0, m_quickAddTotal);
    processQuickAddBatch();
}

void DownloadService::processQuickAddBatch()
{
    // A pause may still be pending when stop_all ends the run; its call then stops here, and no
    // quick_add_finished is sent.
    if (!m_quickAddRunning)
        return;
    // The end is noticed one pause after the last batch, so URLs that come in during that pause
    // still join this run. With batches of 10, 25 URLs go as 10, 10 and 5, and the fourth call
    // reports 25.
    if (m_quickAddWaiting.isEmpty()) {
        m_quickAddRunning = false;
        emit quick_add_finished(m_quickAddCount);
        return;
    }
    // Fixed before the loop, so URLs appended by a signal handler meanwhile wait for a later
    // batch.
    const qsizetype take =
            std::min<qsizetype>(url_import::QUICK_ADD_BATCH, m_quickAddWaiting.size());
    for (qsizetype i = 0; i < take; ++i) {
        // Counted whether the queue took it or refused it (a duplicate); the queue said why.
        const QString url = m_quickAddWaiting.takeFirst();
        if (!queue_whole_list(url))
            add_url_bulk(url);
        ++m_quickAddCount;
    }
    emit quick_add_progress(m_quickAddCount, m_quickAddTotal);
    QTimer::singleShot(url_import::QUICK_ADD_PAUSE_MS, this, [this] { processQuickAddBatch(); });
}

// True while add_urls loops, while a quick add is being paced, or while a batch validation is
// still listed in m_validations. The last is why onValidationFetched removes its entry after the
// add and not before.
bool DownloadService::batch_import_mode() const
{
    if (m_addingList > 0 || m_quickAddRunning)
        return true;
    return std::any_of(m_validations.cbegin(), m_validations.cend(),
                       [](const Validation &validation) { return validation.batch; });
}

// ---- Thumbnails -------------------------------------------------------------------------------

void DownloadService::fetchThumbnail(const QString &id, const QVariantMap &info)
{
    const QString address = info.value(QStringLiteral("thumbnail")).toString();
    // m_pictured holds the ids whose picture was handed over or asked for. An id leaves it when
    // its fetch fails or its item is removed.
    if (address.isEmpty() || m_pictured.contains(id))
        return;
    // Marked before the request, so that a failure, however early it is reported, can take the
    // mark away again.
    m_pictured.insert(id);
    m_thumbnails->fetch(id, address);
}

void DownloadService::onThumbnailReady(const QString &request, const QImage &image)
{
    if (request == kPreviewThumbnail) {
        // Kept with the preview so that add_validated_url can hand it to the new item without
        // another download.
        if (m_preview)
            m_preview->picture = image;
        emit preview_thumbnail_ready(image);
        return;
    }
    // The item may have gone while its picture was on the way; such a picture is dropped.
    if (m_queue->contains(request))
        emit item_thumbnail(request, image);
}

void DownloadService::onThumbnailFailed(const QString &request)
{
    // A later report of the item's information may try again.
    m_pictured.remove(request);
}

// ---- URL validation ---------------------------------------------------------------------------

void DownloadService::validate(const QString &url)
{
    m_validationCancelled = false;
    requestValidation(url, false);
}

// The batch mark makes each answer go straight into the queue, where validate leaves its answer as
// a preview for the user to act on.
void DownloadService::validate_batch(const QStringList &urls)
{
    m_validationCancelled = false;
    for (const QString &url : urls)
        requestValidation(url, true);
}

void DownloadService::test_cookies(const QString &url, const DownloadOptions &options)
{
    // One test at a time: a new one replaces the test still open. The options come from the caller
    // and not from m_choices, so cookies can be tried before they are chosen.
    m_scheduler->cancel(m_cookieTest);
    m_cookieTest = m_scheduler->request(url, InfoFetchScheduler::Kind::Validation, options);
}

void DownloadService::requestValidation(const QString &url, bool batch)
{
    // Asked with the options a new item would take now, cookies included. The ticket is the link
    // from the later answer back to the URL and the batch mark.
    const quint64 ticket =
            m_scheduler->request(url, InfoFetchScheduler::Kind::Validation, m_choices.options);
    m_validations.insert(ticket, {url, batch});
}

void DownloadService::stop_validations()
{
    m_validationCancelled = true;
    // Never killed: each engine is asked to stop and its worker deleted once its thread ended.
    const QList<quint64> tickets = m_validations.keys();
    for (quint64 ticket : tickets)
        m_scheduler->cancel(ticket);
    // A report that still comes for one of these tickets finds no entry and is ignored. A cookie
    // test is not listed here and goes on.
    m_validations.clear();
}

int DownloadService::active_validation_count() const
{
    // Counts the listed validations whose fetch runs; those waiting for a turn and the cookie test
    // are left out.
    return int(std::count_if(m_validations.keyBegin(), m_validations.keyEnd(),
                             [this](quint64 ticket) { return m_scheduler->is_running(ticket); }));
}

int DownloadService::waiting_validation_count() const
{
    // Counted by kind at the scheduler, so a cookie test waiting for its turn is included, unlike
    // in active_validation_count.
    return m_scheduler->waiting_count(InfoFetchScheduler::Kind::Validation);
}

int DownloadService::max_info_fetches() const
{
    return m_scheduler->limit();
}

// Receives every answer of the shared scheduler and picks its own by ticket. In a batch, a list or
// a video goes straight into the queue. A single validation ends in list_found or in a new preview
// with validation_ready, and adding is left to the receiver.
void DownloadService::onValidationFetched(quint64 ticket, const VideoInfo &info)
{
    if (ticket == m_cookieTest) {
        // Cleared before the signal, so that a receiver may start the next test at once without
        // its ticket being wiped.
        m_cookieTest = 0;
        //: %1: the title of the video the engine read
        emit cookie_test_finished(
                true, tr("✅ The cookies work: the engine read \"%1\".").arg(info.title));
        return;
    }
    const auto found = m_validations.constFind(ticket);
    if (found == m_validations.cend())
        return; // a preview's
    // A copy: the signals and adds below can change m_validations, after which the iterator may no
    // longer hold.
    const Validation validation = *found;
    if (info.is_list) {
        if (validation.batch) {
            queueWholeList(validation.url, info, {});
        } else {
            const PlaylistAnswer answer = list_in_answer(info);
            // The earlier preview goes, so that add_validated_url and preview_for cannot match it
            // while a list is being offered.
            forget_preview();
            emit list_found(validation.url, answer.summary, answer.entries);
        }
    } else if (validation.batch) {
        // The engine's page address may be missing: the URL that was validated is added then.
        // Batch mode lasts while this entry is still listed.
        add_url_bulk(info.url.isEmpty() ? validation.url : info.url, info.to_download_dict());
    } else {
        // The key comes from the URL that was validated, not from the address the engine reports,
        // because the former is what the caller will add.
        m_preview = Preview{normalize_download_url(validation.url), info, {}};
        // The previews share one request name, so a picture still on its way for the previous one
        // would otherwise be stored in this preview.
        m_thumbnails->cancel(kPreviewThumbnail);
        emit validation_ready(validation.url, info);
        if (info.thumbnail && !info.thumbnail->isEmpty())
            m_thumbnails->fetch(kPreviewThumbnail, *info.thumbnail);
    }
    // Does no harm when a handler called stop_validations meanwhile and the entry is already gone.
    m_validations.remove(ticket);
}

void DownloadService::onValidationFailed(quint64 ticket, const QString &text)
{
    if (ticket == m_cookieTest) {
        m_cookieTest = 0;
        // The engine's words when nothing plainer is known of them. The site's refusal with the
        // cookies sent points to cookies that are out of date; a failure to read the browser's
        // cookies has its own advice.
        QString reason = VideoInfoWorker::failure_of(text);
        if (const std::optional<EngineFailure> known = describe_engine_failure(text)) {
            //: %1: what the site refused, as "This video needs a signed-in account."
            reason = known->cookies_unreadable
                             ? known->text()
                             : tr("%1 Sign in to the site in the browser again, or export a fresh "
                                  "cookies file, then test again.")
                                       .arg(known->summary);
        }
        // The worker has logged why, in English; text is in the window's language.
        qCWarning(lcQueue) << "Cookie test failed";
        //: %1: why, as "The chosen cookies file cannot be read."
        emit cookie_test_finished(false,
                                  tr("❌ The test with these cookies failed: %1").arg(reason));
        return;
    }
    const auto found = m_validations.constFind(ticket);
    if (found == m_validations.cend())
        return;
    const Validation validation = *found;
    // Removed before the signal, so a receiver that asks how many validations run no longer finds
    // this one; the copy above still has its URL and batch mark.
    m_validations.remove(ticket);
    // The worker has logged why, in English; text is in the window's language.
    qCWarning(lcQueue).noquote() << QStringLiteral("URL validation failed: ") + validation.url;
    emit validation_failed(validation.url, text, validation.batch);
}

// Gives the last single validation's information when url has the same normalized form, and
// nothing for an empty URL or after forget_preview.
std::optional<VideoInfo> DownloadService::preview_for(const QString &url) const
{
    if (m_preview && !url.isEmpty() && normalize_download_url(url) == m_preview->key)
        return m_preview->info;
    return std::nullopt;
}

void DownloadService::forget_preview()
{
    m_preview.reset();
    // A picture that arrives later would still be announced through preview_thumbnail_ready,
    // although its preview is gone.
    m_thumbnails->cancel(kPreviewThumbnail);
}

// ---- History ----------------------------------------------------------------------------------

void DownloadService::_add_to_download_history(const QString &video_id, const QVariantMap &metrics,
                                               const QString &status)
{
    std::optional<DownloadRecordSource> source;
    const DownloadWorker *worker = m_queue->worker(video_id);
    const std::optional<DownloadConfiguration> config = m_queue->config(video_id);
    // The title and the file path come from the worker, which the queue still holds while it emits
    // record_history. Without a worker or a configuration, source stays empty and the entry is
    // made from the metrics and the status alone.
    if (worker && config) {
        source = DownloadRecordSource{
                worker->video_info().value(QStringLiteral("title")).toString(),
                config->format_option, config->output_path, worker->final_file_path()};
    }
    const HistoryEntry entry =
            history_entry_for_download(source, metrics, status, QDateTime::currentDateTime());
    // Set just for the time of add_entry, so that whatever the history signals directly from that
    // call can be told from a change made elsewhere.
    m_recordingHistory = true;
    m_history.add_entry(entry);
    m_recordingHistory = false;
    qCInfo(lcQueue).noquote() << "Recorded in the history:" << video_id << status;
    emit history_recorded(video_id, entry);
}

// ---- The queue --------------------------------------------------------------------------------

void DownloadService::start_all()
{
    m_queue->start_all();
}

void DownloadService::pause_all()
{
    m_queue->pause_all();
}

void DownloadService::resume_all()
{
    m_queue->resume_all();
}

void DownloadService::cancel_all()
{
    // What feeds the queue is stopped before the queue is emptied: validations and listings could
    // add new entries, and a waiting hand-over would refill it on the next turn of the event loop.
    stop_validations();
    stopListings();
    dropHandOvers();
    m_queue->cancel_all();
}

void DownloadService::clear_all()
{
    // The same order as in cancel_all, for the same reason.
    stop_validations();
    stopListings();
    dropHandOvers();
    m_queue->clear_all();
}

void DownloadService::clear_completed()
{
    m_queue->clear_completed();
}

void DownloadService::start(const QString &id)
{
    m_queue->start(id);
}

void DownloadService::pause_resume(const QString &id)
{
    m_queue->pause_resume(id);
}

void DownloadService::cancel(const QString &id)
{
    m_queue->cancel(id);
}

std::optional<QString> DownloadService::retry(const QString &id)
{
    return m_queue->retry(id);
}

std::optional<QString> DownloadService::retry_with_cookies(const QString &id,
                                                           DownloadOptions::Cookies kind,
                                                           const QString &source)
{
    return m_queue->retry_with_cookies(id, kind, source);
}

void DownloadService::remove(const QString &id)
{
    m_queue->remove(id);
}

void DownloadService::move_up(const QString &id)
{
    m_queue->move_up(id);
}

void DownloadService::move_down(const QString &id)
{
    m_queue->move_down(id);
}

void DownloadService::request_preview(const QString &id)
{
    m_queue->request_preview(id);
}

void DownloadService::stop_all()
{
    // Saved before the stop: the stopped items are cancelled, and cancelled items are not kept.
    // Lists still being handed over are kept with the waiting entries.
    handOverLists(true);
    m_persistence->save_now(true);
    stop_validations();
    stopListings();
    forget_preview();
    // Ends a quick add without quick_add_finished; the URLs not yet reached are dropped.
    m_quickAddRunning = false;
    m_quickAddWaiting.clear();
    // Taken before the queue is cleared, since its signals are blocked meanwhile and the removals
    // are announced from this list afterwards.
    const QStringList ids = m_queue->ids();
    {
        // Quietly: the window is closing, there is nobody to tell. The queue hands every
        // worker, cancelled, to the reaper; the close waits for it.
        const QSignalBlocker quiet(m_queue.get());
        m_queue->clear_all();
    }
    // The blocked item_removed signals did not reach the handler that does this item by item, so
    // all of it is cleared here at once.
    m_thumbnails->cancel_all();
    m_pictured.clear();
    for (const QString &id : ids)
        emit item_removed(id);
    emit counts_changed();
}

int DownloadService::item_count() const
{
    return m_queue->item_count();
}

QStringList DownloadService::ids() const
{
    return m_queue->ids();
}

QStringList DownloadService::ids_in_adding_order() const
{
    return m_queue->ids_in_adding_order();
}

bool DownloadService::contains(const QString &id) const
{
    return m_queue->contains(id);
}

std::optional<DownloadStatus> DownloadService::status(const QString &id) const
{
    return m_queue->status(id);
}

std::optional<DownloadConfiguration> DownloadService::config(const QString &id) const
{
    return m_queue->config(id);
}

QVariantMap DownloadService::video_info(const QString &id) const
{
    return m_queue->video_info(id);
}

bool DownloadService::is_held(const QString &id) const
{
    return m_queue->is_held(id);
}

DownloadWorker *DownloadService::worker(const QString &id) const
{
    return m_queue->worker(id);
}

int DownloadService::active_count() const
{
    return m_queue->active_count();
}

// Items that still have a worker, waiting ones included. It differs from active_count, which
// leaves out workers that have not started but includes a cancelled one whose thread is still
// ending.
int DownloadService::worker_count() const
{
    const QStringList all = m_queue->ids();
    return int(std::count_if(all.cbegin(), all.cend(),
                             [this](const QString &id) { return m_queue->worker(id); }));
}

QueueSummary DownloadService::summary() const
{
    return m_queue->summary();
}

int DownloadService::max_concurrent_downloads() const
{
    return m_queue->max_concurrent_downloads();
}

bool DownloadService::auto_start() const
{
    return m_queue->auto_start();
}

// One speed for each downloading item, in display order. Paused, waiting and finished items add
// nothing, so the list may be shorter than active_count and is empty when nothing downloads.
QList<double> DownloadService::worker_speeds() const
{
    QList<double> speeds;
    const QStringList all = m_queue->ids();
    for (const QString &id : all) {
        if (m_queue->status(id) != DownloadStatus::DOWNLOADING)
            continue;
        if (const DownloadWorker *worker = m_queue->worker(id))
            speeds.append(worker->progress().speed_bytes_per_sec);
    }
    return speeds;
}

int DownloadService::preview_fetch_count() const
{
    // Thumbnail downloads count as well, the picture of the validated preview among them, since it
    // goes through the same fetcher.
    return m_queue->preview_count() + m_thumbnails->pending_count();
}
