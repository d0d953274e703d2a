#pragma once

#include "core/downloader/download_configuration.h"
#include "core/downloader/download_progress.h"
#include "core/downloader/download_status.h"
#include "core/history_manager.h"
#include "core/playlist/playlist_listing.h"
#include "core/queue_summary.h"
#include "core/utils/video_info.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <deque>
#include <memory>
#include <optional>

class DownloadQueue;
class DownloadWorker;
class InfoFetchScheduler;
class QueuePersistence;
class QTimer;
class Settings;
class ThumbnailFetcher;
class WorkerReaper;

// The application's downloads: the queue and its file across restarts, the information fetches
// of URL validations and of waiting items' previews (one scheduler, one limit), the thumbnails
// the items show, the history entry of every ended download, and the settings a new item takes.
// Made by the application with its other shared services; the pages, the clipboard, the import,
// the tray, the notifications and the single instance command it through the operations below
// and show what its signals tell. GUI thread only.
//
// Confirmations belong to the caller: the actions here act at once. User-facing texts leave
// through message(); nothing here shows anything.
class DownloadService final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DownloadService)

public:
    // The choices of the Add URL page's download settings card that a new item takes. They
    // start from the stored defaults ("default_format", "default_quality", "convert_to_mp3") and
    // follow them when they change; the card changes them for the items that follow, without
    // storing them.
    struct Choices
    {
        QString format;  // the format word: "MP4", "MP3", ...
        QString quality; // "1080p", "320kbps", ...
        bool convert_to_mp3{false};
        // Cookies, subtitles, SponsorBlock, embedding, names, section, rate: from
        // "default_download_options", changed under the card's "More options".
        DownloadOptions options;

        bool operator==(const Choices &other) const = default;
    };

    // What a list added at once came to.
    struct BulkAdd
    {
        QStringList added; // the new ids, in order
        int skipped{0};    // refused (duplicate, queue full)
        int lists{0};      // playlists and channels being listed
    };

    // One information fetch at a time in the packaged application, two in a development run.
    static int default_info_fetch_limit();

    // queue_file: where the unfinished downloads are kept while "remember_queue" is on. The
    // workers go to reaper when they are stopped; the owner waits for it at its close.
    DownloadService(Settings &settings, HistoryManager &history, WorkerReaper &reaper,
                    const QString &queue_file, QObject *parent = nullptr);
    // Keeps what the queue holds for the next start (unless stop_all came first).
    ~DownloadService() override;

    // ---- What a new item takes ----------------------------------------------------------------

    Choices next_item_choices() const { return m_choices; }
    void set_next_item_choices(const Choices &choices);
    // The format and quality from the stored defaults again; a stored format that is not offered
    // gives the first one, a quality the format does not offer the first it offers (for the first
    // format, the first of the qualities offered before any format is chosen).
    void apply_default_choices();
    // The configured output folder, or the user's "Downloads" folder when none is set.
    QString download_folder() const;
    // The choices (options included), the folder and the network settings ("network_timeout",
    // "retry_attempts").
    DownloadConfiguration new_item_settings() const;

    // ---- Adding -------------------------------------------------------------------------------

    // One URL with the settings of a new item; the queue's limit and duplicate test apply (the
    // queue says why it refuses). known_info: what a validation learnt about this very URL.
    std::optional<QString> add_url(const QString &url,
                                   std::optional<QVariantMap> known_info = std::nullopt);
    // The URL the last validation previewed: it takes the preview's information and picture when
    // url is that URL (by its key), and the preview is used up; any other URL is added as by
    // add_url.
    std::optional<QString> add_validated_url(const QString &url);
    // One URL of many: while a list is being added its start is staggered (the queue's batch
    // mode).
    std::optional<QString> add_url_bulk(const QString &url,
                                        std::optional<QVariantMap> known_info = std::nullopt);
    // A list at once, in order, starts staggered. Playlist and channel addresses among them are
    // listed and their entries queued (queue_whole_list), counted in lists.
    BulkAdd add_urls(const QStringList &urls);
    // A list in paced batches (5 URLs, then 50 ms), so that a long list never holds up the
    // window; a list given while one is still being added joins it. Reports quick_add_progress
    // after each batch and quick_add_finished at the end.
    void quick_add_urls(const QStringList &urls);
    bool quick_add_running() const { return m_quickAddRunning; }
    int quick_add_count() const { return m_quickAddCount; }
    int quick_add_total() const { return m_quickAddTotal; }
    int quick_add_waiting() const { return int(m_quickAddWaiting.size()); }
    // True while a list is being added or validated: new items start staggered, and the queue
    // page keeps its empty-queue text hidden.
    bool batch_import_mode() const;

    // ---- Lists --------------------------------------------------------------------------------

    // How a list's picked entries are queued.
    struct ListChoices
    {
        QString title;          // the list's title (its folder's name)
        int count{0};           // the list's size, for the digits of the numbers
        bool own_folder{false}; // into a folder named after the list, inside the download folder
        bool numbered{false};   // "007 - " before each name, its number in the list
    };
    // Each picked entry (in list order) queued as its own item with a new item's settings and
    // the listing's title for it; entries beyond the queue's places wait to be queued (see
    // DownloadQueue::add_list). Thousands are handed to the queue in slices
    // (list_hand_over_slice a turn of the event loop), so that the window never waits for them;
    // until then they count as waiting.
    void add_list_entries(const QList<PlaylistEntry> &entries, const ListChoices &choices);
    static constexpr int list_hand_over_slice = 250;
    int to_be_queued_count() const;
    // Drops every entry still waiting, with a message.
    void cancel_to_be_queued();
    // Where nobody is asked (Quick Add, the clipboard's auto-add, the command line, a pasted or
    // imported list): a playlist's or a channel's address (is_list_url) is listed flat in a worker
    // of its own and every available entry is queued in list order as it is found, with
    // messages. False, doing nothing, for any other URL. Lists found only from the engine's
    // answer are queued the same way when the item's information arrives.
    bool queue_whole_list(const QString &url);
    // Lists being listed for queue_whole_list.
    int whole_list_count() const { return int(m_listings.size()); }
    // The entries of a list that the engine's answer names (see playlist_from_answer).
    static PlaylistAnswer list_in_answer(const VideoInfo &info);

    // ---- URL validation -----------------------------------------------------------------------

    // Validates one typed URL afresh (whatever was cancelled before), with the cookies the next
    // items take: validation_ready or validation_failed follows.
    void validate(const QString &url);
    // Asks the engine about url with the cookies of options, as a validation does, and tells
    // what came of it with cookie_test_finished; nothing is previewed or queued. A test asked
    // while one runs replaces it.
    void test_cookies(const QString &url, const DownloadOptions &options);
    bool cookie_test_running() const { return m_cookieTest != 0; }
    // Validates a list (an import): each URL that validates is added with what was learnt about
    // it (the engine's page address, else the URL itself); one that fails is dropped after
    // validation_failed.
    void validate_batch(const QStringList &urls);
    // Empties the waiting validations, stops the running ones and drops results on their way.
    // Quiet.
    void stop_validations();
    int active_validation_count() const;
    int waiting_validation_count() const;
    bool validation_cancelled() const { return m_validationCancelled; }
    // How many information fetches (validations and previews together) run at once.
    int max_info_fetches() const;

    // The last previewed validation (of one typed URL): its information when url has the same
    // key as the URL that was validated.
    std::optional<VideoInfo> preview_for(const QString &url) const;
    void forget_preview();

    // ---- The queue ----------------------------------------------------------------------------

    // Whole-queue actions, with their messages. cancel_all and clear_all also stop the URL
    // validations and the listings of whole lists, which would queue more behind the user's
    // back.
    void start_all();
    void pause_all();
    void resume_all();
    void cancel_all();
    void clear_all();
    void clear_completed();
    // One item.
    void start(const QString &id);
    void pause_resume(const QString &id);
    void cancel(const QString &id);
    std::optional<QString> retry(const QString &id);
    // DownloadQueue::retry_with_cookies: the item's own configuration with these cookies.
    std::optional<QString> retry_with_cookies(const QString &id, DownloadOptions::Cookies kind,
                                              const QString &source);
    void remove(const QString &id);
    void move_up(const QString &id);
    void move_down(const QString &id);
    void request_preview(const QString &id);
    // The window's close: keeps the unfinished downloads for the next start, then stops every
    // download, validation, preview and thumbnail quietly (each item leaves with item_removed).
    void stop_all();

    int item_count() const;
    QStringList ids() const; // display order
    QStringList ids_in_adding_order() const;
    bool contains(const QString &id) const;
    std::optional<DownloadStatus> status(const QString &id) const;
    std::optional<DownloadConfiguration> config(const QString &id) const;
    QVariantMap video_info(const QString &id) const;
    bool is_held(const QString &id) const;
    // The item's worker while it is queued or running (see DownloadQueue::worker).
    DownloadWorker *worker(const QString &id) const;
    int active_count() const;
    // Items whose worker has not ended yet (waiting or running).
    int worker_count() const;
    QueueSummary summary() const;
    int max_concurrent_downloads() const;
    bool auto_start() const;
    // The speed in the latest progress record of each downloading item's worker.
    QList<double> worker_speeds() const;
    // Preview fetches and thumbnail downloads still running.
    int preview_fetch_count() const;
    // Keeps the unfinished downloads across a restart while "remember_queue" is on.
    QueuePersistence &persistence() const { return *m_persistence; }
    // True while an ended download's entry is handed to the history store, whose change signal
    // then comes from within history_recorded's making.
    bool recording_history() const { return m_recordingHistory; }

signals:
    // The queue (as DownloadQueue's signals of the same names).
    void item_added(const QString &id, int index);
    void item_removed(const QString &id);
    void item_moved(const QString &id, int new_index);
    void item_status_changed(const QString &id, int status);
    void item_progress(const QString &id, const DownloadProgress &progress);
    void item_info(const QString &id, const QVariantMap &info);
    void item_finished(const QString &id, const QVariantMap &result);
    void item_failed(const QString &id, const QString &message, const QString &details);
    void item_hold_changed(const QString &id, bool held);
    void counts_changed();
    void to_be_queued_changed(int count);
    // The picture an item shows: the preview's, handed over with it, or its own download.
    void item_thumbnail(const QString &id, const QImage &image);
    // An ended download's entry, added to the history store.
    void history_recorded(const QString &id, const HistoryEntry &entry);
    // The choices a new item takes changed.
    void choices_changed();
    void quick_add_progress(int done, int total);
    void quick_add_finished(int count);
    // A typed URL's validation: its information, then (when it has one) its picture.
    void validation_ready(const QString &url, const VideoInfo &info);
    // A typed URL's validation found a list (a playlist, a channel, a feed): the user picks its
    // entries (add_list_entries). Nothing is previewed.
    void list_found(const QString &url, const PlaylistSummary &summary,
                    const QList<PlaylistEntry> &entries);
    void preview_thumbnail_ready(const QImage &image);
    // batch: the URL was one of a list.
    void validation_failed(const QString &url, const QString &message, bool batch);
    // text for the user; kind "info", "success", "warning" or "error".
    void message(const QString &text, const QString &kind);
    // What test_cookies found, in plain words.
    void cookie_test_finished(bool worked, const QString &text);

private:
    struct Validation
    {
        QString url;
        bool batch{false};
    };
    struct Preview
    {
        QString key; // of the URL that was validated
        VideoInfo info;
        QImage picture;
    };

    void connectQueue();
    void onSettingChanged(const QString &key);
    void onRememberQueueChanged();
    std::optional<QString> addUrl(const QString &url, std::optional<QVariantMap> known_info,
                                  bool bulk, const QImage &picture = {});
    void onItemAdded(const QString &id, int index);
    void fetchThumbnail(const QString &id, const QVariantMap &info);
    void onThumbnailReady(const QString &request, const QImage &image);
    void onThumbnailFailed(const QString &request);
    void requestValidation(const QString &url, bool batch);
    void onValidationFetched(quint64 ticket, const VideoInfo &info);
    void onValidationFailed(quint64 ticket, const QString &text);
    void processQuickAddBatch();
    // A list found where nobody is asked (an import, a queued item's preview): every available
    // entry is queued in list order, in place of replaced_id when given.
    void queueWholeList(const QString &url, const VideoInfo &info, const QString &replaced_id);
    // Records an ended download in the history while the queue still holds its worker.
    void _add_to_download_history(const QString &video_id, const QVariantMap &metrics,
                                  const QString &status);

    void stopListings();
    // Hands the next slice of the lists given to add_list_entries to the queue; all of them with
    // everything.
    void handOverLists(bool everything = false);
    void dropHandOvers();

    Settings &m_settings;
    HistoryManager &m_history;
    WorkerReaper &m_reaper;
    QList<PlaylistListing *> m_listings; // queue_whole_list's, until they end
    // Lists given to add_list_entries and not yet handed to the queue, in order.
    struct ListHandOver
    {
        QList<PlaylistEntry> entries;
        qsizetype next{0};
        DownloadConfiguration settings; // with the list's folder
        ListChoices choices;
    };
    std::deque<ListHandOver> m_handOvers;
    int m_handOverWaiting{0}; // their available entries not yet handed over
    QTimer *m_handOverTimer{nullptr};
    std::unique_ptr<InfoFetchScheduler> m_scheduler;
    std::unique_ptr<DownloadQueue> m_queue;
    // After the queue, so that it goes first: it watches the queue.
    std::unique_ptr<QueuePersistence> m_persistence;
    std::unique_ptr<ThumbnailFetcher> m_thumbnails;
    bool m_restoreDone{false};

    Choices m_choices;

    int m_addingList{0}; // lists being added now (add_urls)
    bool m_quickAddRunning{false};
    QStringList m_quickAddWaiting;
    int m_quickAddCount{0};
    int m_quickAddTotal{0};

    QHash<quint64, Validation> m_validations; // by scheduler ticket, until handled
    quint64 m_cookieTest{0};                  // the running cookie test's ticket
    bool m_validationCancelled{false};
    std::optional<Preview> m_preview;

    // The picture the add being made hands to its new item.
    QImage m_handedPicture;
    // Items that have a picture or whose thumbnail is being downloaded: none is asked twice.
    QSet<QString> m_pictured;
    bool m_recordingHistory{false};
};
