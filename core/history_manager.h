#pragma once

#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QThread>

#include <memory>

// One history entry: a JSON object with the text fields "date", "title", "size", "format",
// "status" and "path". Entries read from the file are kept exactly as they were read (extra keys
// included); the store does not check their fields.
using HistoryEntry = QJsonObject;
using HistoryList = QList<HistoryEntry>;

namespace history {

inline constexpr int kMaxEntries = 1000;
inline constexpr auto kFileName = "download_history.json";
// The largest file loaded: 1000 entries take a few hundred kilobytes even with long paths.
inline constexpr qint64 kMaxFileBytes = 8 * 1024 * 1024;

// An entry with the fields in their usual form; date is now in local time ("2025-03-01 14:05").
// Empty title, size, format and path become "Unknown Video", "Unknown", "Unknown", "Unknown".
HistoryEntry make_entry(const QString &title, const QString &size, const QString &format,
                        const QString &status, const QString &path);

// The file's text: a JSON array, 2-space indentation, the entry keys date, title, size, format,
// status, path first and in that order (any others after them), non-ASCII written as is, [] when
// empty.
QByteArray serialize(const HistoryList &entries);

} // namespace history

struct HistorySaves;
class WorkerReaper;

// Keeps the list of finished and failed downloads in "download_history.json". The list is one
// object for the store's whole life: get_all_entries() hands out that object, and trimming and
// clearing change it in place. Used on the GUI thread; the file is written in the background by a
// writer thread that runs while there is something to save and ends through the reaper.
class HistoryManager final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(HistoryManager)

public:
    // history_file: empty means "download_history.json" in the configuration folder; without a
    // private configuration folder the history lives in memory only and is not saved. reaper: the
    // owner's, whose close waits for a save under way; without one the store keeps a reaper of
    // its own.
    explicit HistoryManager(QObject *parent = nullptr, const QString &history_file = {},
                            WorkerReaper *reaper = nullptr);
    // Waits at most 2 seconds for a save under way to write what is still pending; a save still
    // running then is left to finish, and the file holds the previous complete history.
    ~HistoryManager() override;

    // The live list, not a copy; the same object before and after add_entry and clear_history.
    std::shared_ptr<HistoryList> get_all_entries() const { return m_history; }

    // Appends, trims to the newest 1000 and saves in the background.
    void add_entry(const HistoryEntry &entry);
    // Empties the list in place and saves [] in the background.
    void clear_history();

    QString history_file() const { return m_historyFile; }

    // Waits until every save started so far has reached the file (or failed); false on time-out.
    bool wait_for_pending_saves(int timeout_ms = 5000) const;

signals:
    // The live list changed (an entry added or the history cleared).
    void history_changed();

private:
    // A file that cannot be loaded (damaged, not a list, too large) is renamed to
    // "download_history.json.corrupted_<time>", so that no later save replaces it.
    void loadFromDisk();
    void setAside(const QString &reason);
    void saveToDisk();

    QString m_historyFile;
    std::shared_ptr<HistoryList> m_history;
    std::shared_ptr<HistorySaves> m_saves;
    std::unique_ptr<WorkerReaper> m_ownReaper;
    WorkerReaper *m_reaper;
    QPointer<QThread> m_writer; // the latest writer started; the reaper deletes it
};
