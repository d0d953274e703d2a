#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QMetaType>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QThread>

#include <atomic>
#include <memory>
#include <optional>

class ProcessTree;

// A list (a playlist, a channel's videos, a feed) as the engine lists it flat: one line per
// entry as it is found, nothing fetched per entry.

struct PlaylistEntry
{
    int index{0};                   // the entry's place in the list, from 1
    QString url;                    // what a download of the entry gives the engine
    QString title;                  // the site's text: shown as plain text
    std::optional<double> duration; // seconds, when the listing knows it
    bool available{true};           // false: the site marks it private, deleted or for members only
};

struct PlaylistSummary
{
    QString title;
    QString uploader;
    std::optional<int> count; // as the site gives it; the entries listed may be fewer
};

// One line of the flat listing.
struct FlatPlaylistLine
{
    enum class Kind {
        Entry, // an entry of a list; summary holds what the line says of the list
        Video, // a single video's own information: the URL is no list
        Other, // anything else (text, broken JSON)
    };
    Kind kind{Kind::Other};
    PlaylistEntry entry;
    PlaylistSummary summary;
};

// A list's entries as an information fetch's answer names them (with "--flat-playlist": nothing
// fetched per entry). An entry without a URL is listed as unavailable.
struct PlaylistAnswer
{
    PlaylistSummary summary;
    QList<PlaylistEntry> entries;
};
PlaylistAnswer playlist_from_answer(const QJsonObject &object);

// Arguments of the listing run, after the executable.
QStringList build_playlist_listing_arguments(const QString &url, int timeout_seconds, int retries);
FlatPlaylistLine parse_flat_playlist_line(const QByteArray &line);
// The entry's title for a person: the engine's, else the last part of its URL.
QString playlist_entry_display_title(const PlaylistEntry &entry);

// Lists a URL's entries in an engine run of its own thread, reporting them in list order as they
// are found: in batches (at most every 100 ms, or 500 entries), so that a window showing them is
// not woken for every line. Then exactly one listing_ended, none after cancel(). Ended like every
// worker: cancel(), then kept until its thread has ended (WorkerReaper).
class PlaylistListing : public QThread
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PlaylistListing)

public:
    enum class Outcome {
        Complete,
        Empty,    // the engine listed nothing: an empty or private list
        NotAList, // the URL is a single video
        Failed,   // nothing listed; message: why
        CutOff,   // the listing ended early (an error or the time limit); what was listed stays
    };
    Q_ENUM(Outcome)

    explicit PlaylistListing(const QString &url, QObject *parent = nullptr);
    // Asks a still-running engine to stop; never waits for the thread.
    ~PlaylistListing() override;

    QString url() const { return m_url; }
    // Returns at once: the engine is asked to stop and nothing more is reported.
    void cancel();
    bool is_cancelled() const { return m_cancelled.load(); }

signals:
    void summary_known(const PlaylistSummary &summary);
    void entries_found(const QList<PlaylistEntry> &entries);
    // message: for a person, empty when Complete.
    void listing_ended(PlaylistListing::Outcome outcome, const QString &message);

protected:
    void run() override;

private:
    const QString m_url;
    std::atomic_bool m_cancelled{false};
    mutable QMutex m_processMutex; // guards m_engine for cancel() on another thread
    std::unique_ptr<ProcessTree> m_engine;
};

Q_DECLARE_METATYPE(PlaylistEntry)
Q_DECLARE_METATYPE(PlaylistSummary)
