#pragma once

#include "core/downloader/download_configuration.h"
#include "core/downloader/download_status.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>
#include <optional>

class DownloadQueue;

// The unfinished downloads kept across a restart: each one's settings and the status it had.
// A restored item always begins as waiting; the status is kept for the log and for tests.
struct SavedQueueItem
{
    DownloadConfiguration config;
    DownloadStatus status{DownloadStatus::WAITING};
    // Only for a list entry still waiting for a place in the queue: the title its card shows.
    QString title;

    bool operator==(const SavedQueueItem &other) const;
};

// The queue file's text: {"version": 1, "items": [{"url", "output_path", "format", "quality",
// "convert_to_mp3", "audio_quality", "retry_attempts", "timeout", "status"}, ...]}, UTF-8,
// indented; an item downloaded as an entry of a list also has its "name_prefix", and one with
// download options its "options" (DownloadOptions::to_json). The entries of
// lists still waiting for a place in the queue follow, in their order, as "to_be_queued": the
// same objects without "status", with the "title" the listing gave (the key is left out when
// none waits).
QByteArray serialize_saved_queue(const QList<SavedQueueItem> &items,
                                 const QList<SavedQueueItem> &waiting = {});

struct SavedQueueParse
{
    // None when the file as a whole cannot be used (not JSON, not an object, no item list).
    std::optional<QList<SavedQueueItem>> items;
    QList<SavedQueueItem> waiting; // the list entries waiting to be queued
    QString error;                 // why the file cannot be used
    int skipped_items{0}; // entries of a usable file that were left out (bad URL, wrong kinds)
};

// Reads the queue file's text. Entries that cannot be used are skipped one by one; unknown keys
// are ignored; a text or number of the wrong kind in an optional field takes its default. At
// most DownloadQueue::queue_limit items are taken, and at most max_saved_waiting entries waiting
// to be queued.
constexpr int max_saved_waiting = 50000;
SavedQueueParse parse_saved_queue(const QByteArray &text);

// True for what a restart should bring back: anything not completed and not cancelled.
bool is_unfinished_status(DownloadStatus status);

// The queue file in the configuration folder: "download_queue.json".
class QueueFile final
{
public:
    // Room for the queue's items and tens of thousands of list entries waiting to be queued.
    static constexpr qint64 max_file_size = 32 * 1024 * 1024;
    static const QString file_name;

    explicit QueueFile(const QString &path);

    // The file in the configuration folder of this user; empty without a private data folder
    // (then nothing is loaded or saved).
    static QString default_path();
    QString path() const { return m_path; }

    // The saved items; none when there is no file. A file that cannot be read or parsed, or is
    // larger than max_file_size, is renamed to "<name>.corrupted_<yyyyMMdd_HHmmss>" and gives
    // an empty list: never fatal.
    QList<SavedQueueItem> load() const;
    // The same, with the list entries waiting to be queued.
    SavedQueueParse load_all() const;
    // Through "<name>.tmp", flushed and renamed over the file. False (with *error) on failure;
    // the old file is then unchanged.
    bool save(const QList<SavedQueueItem> &items, QString *error = nullptr) const;
    bool save(const QList<SavedQueueItem> &items, const QList<SavedQueueItem> &waiting,
              QString *error = nullptr) const;
    bool remove() const;

private:
    void setAside(const QString &reason) const;

    QString m_path;
};

// Keeps a DownloadQueue's unfinished items and the list entries waiting to be queued in a
// QueueFile while enabled: every change of the queue schedules one save, coalesced over
// save_delay_ms. GUI thread, like the queue; the scheduled saves are written by a thread of
// their own (thousands of waiting entries take longer to write than the window may wait), in
// their order, the newest snapshot replacing one not yet written.
class QueuePersistence final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(QueuePersistence)

public:
    static constexpr int save_delay_ms = 500;

    // Turning it on saves soon; turning it off removes the file, so that nothing old comes back
    // when it is turned on again.
    void set_enabled(bool on);
    bool enabled() const { return m_enabled; }

    QueuePersistence(DownloadQueue &queue, const QString &path, QObject *parent = nullptr);
    // Waits for a save still being written.
    ~QueuePersistence() override;

    // The queue's unfinished items as they would be saved, in display order.
    QList<SavedQueueItem> snapshot() const;
    // The list entries waiting to be queued, in their order.
    QList<SavedQueueItem> waiting_snapshot() const;
    // Writes now when enabled (pending saves included) and returns once it is written; the close
    // calls it before the downloads are stopped. Afterwards, with freeze, no further change is
    // saved.
    void save_now(bool freeze = false);
    // Adds the saved items through the queue's normal add (limit and duplicate test apply), then
    // hands the saved waiting entries to the queue's list feed; returns how many items were
    // added. Does nothing when disabled.
    int restore();

    QString path() const { return m_file.path(); }
    bool save_pending() const { return m_timer.isActive(); }

signals:
    // A save reached the file (after save_now, or once a scheduled save is written).
    void saved();

private:
    class Writer;
    void schedule();
    void saveInBackground();

    DownloadQueue &m_queue;
    QueueFile m_file;
    std::unique_ptr<Writer> m_writer;
    QTimer m_timer;
    bool m_enabled{false};
    bool m_frozen{false};
    bool m_restoring{false};
};
