/*
 * Lists the entries of a playlist by running yt-dlp in flat mode on a thread of its own and
 * reading its output line by line. Each line is parsed into an entry, a sign that the address is a
 * single video, or other text kept for error messages. Entries go out in batches through
 * entries_found, after one summary_known, and listing_ended closes the run with an outcome unless
 * it was cancelled. cancel() may come from another thread; it shares an atomic flag and the
 * mutex-guarded m_engine with run(). playlist_from_answer() builds the same entries from one
 * complete JSON answer instead.
 */
#include "core/playlist/playlist_listing.h"

#include "core/downloader/download_options.h"
#include "core/downloader/process_tree.h"
#include "core/downloader/video_info_fetch.h"
#include "core/logging.h"
#include "core/path_manager.h"
#include "core/process_runner.h"
#include "core/utils/config_store.h"
#include "core/wording.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

#include <algorithm>

namespace {

// Entries are reported at most this often, or when this many have gathered.
constexpr qint64 kBatchMs = 100;
// Caps the size of one signal when lines arrive quickly; with a slow engine the time limit above
// is reached first.
constexpr int kBatchEntries = 500;

// The prefix must be in lower case. Anything else, such as a bare video id, does not count as an
// address.
bool isWebUrl(const QString &text)
{
    return text.startsWith(QLatin1String("https://")) || text.startsWith(QLatin1String("http://"));
}

QString textOf(const QJsonObject &object, QLatin1String key)
{
    const QJsonValue value = object.value(key);
    return value.isString() ? value.toString() : QString();
}

// Missing, non-numeric, negative and very large values all give nullopt, so callers need only one
// fallback. The upper bound keeps the conversion to int within range, and a fraction is cut off:
// 12.7 gives 12.
std::optional<int> wholeNumberOf(const QJsonObject &object, QLatin1String key)
{
    const QJsonValue value = object.value(key);
    if (!value.isDouble())
        return std::nullopt;
    const double number = value.toDouble();
    if (number < 0 || number > 1e9)
        return std::nullopt;
    return int(number);
}

// The words that end a listing: shown in the window's language, logged in English.
using EndText = WordedText;

// A source text with its count filled in, translated and in English.
EndText endText(const char *source, int n = -1)
{
    // The English text is made from the source directly, because translate() returns the window's
    // language. Sources have to be marked with the context "PlaylistListing" used below, or their
    // translation is not found. A negative n means that the text has no count.
    QString english = QString::fromUtf8(source);
    if (n >= 0)
        english.replace(QLatin1String("%n"), QString::number(n));
    return {QCoreApplication::translate("PlaylistListing", source, nullptr, n), english};
}

// The count is filled in first, the reason last in one pass: the engine's words may hold "%1"
// themselves.
EndText cutOffText(const EndText &reason, int listed)
{
    //: %1 says why the listing stopped; %n counts the entries listed until then.
    EndText text =
            endText(QT_TRANSLATE_N_NOOP("PlaylistListing",
                                        "The playlist could not be read to its end (%1). The "
                                        "%n entries listed can be downloaded."),
                    listed);
    return {text.shown.arg(reason.shown), text.english.arg(reason.english)};
}

// An entry of the list as the flat listing names it.
PlaylistEntry entryOf(const QJsonObject &object, int index)
{
    // The first of the three keys that holds a web address wins, so a "url" with only an id in it
    // falls through to "webpage_url". An entry without any address stays in the list but is marked
    // unavailable.
    PlaylistEntry entry;
    entry.index = index;
    for (const QLatin1String key :
         {QLatin1String("url"), QLatin1String("webpage_url"), QLatin1String("original_url")}) {
        const QString url = textOf(object, key);
        if (isWebUrl(url)) {
            entry.url = url;
            break;
        }
    }
    entry.title = textOf(object, QLatin1String("title"));
    const QJsonValue duration = object.value(QLatin1String("duration"));
    // A duration that is missing, zero or negative leaves the field at its default.
    if (duration.isDouble() && duration.toDouble() > 0)
        entry.duration = duration.toDouble();
    static const QStringList kUnavailable{QStringLiteral("private"), QStringLiteral("premium_only"),
                                          QStringLiteral("subscriber_only"),
                                          QStringLiteral("needs_auth")};
    static const QStringList kRemovedTitles{QStringLiteral("[Private video]"),
                                            QStringLiteral("[Deleted video]")};
    // Restricted entries are recognised by their availability, removed ones by the placeholder
    // title that stands in for the real one. The title comparison is exact.
    entry.available = !entry.url.isEmpty() &&
                      !kUnavailable.contains(textOf(object, QLatin1String("availability"))) &&
                      !kRemovedTitles.contains(entry.title);
    return entry;
}

} // namespace

// Flat mode names the entries without resolving each video, and prints one JSON object per line,
// which is what parse_flat_playlist_line() expects. The address must stay last, because run()
// inserts the connection arguments just before the final element.
QStringList build_playlist_listing_arguments(const QString &url, int timeout_seconds, int retries)
{
    return {QStringLiteral("--flat-playlist"), QStringLiteral("--yes-playlist"),
            QStringLiteral("--dump-json"),     QStringLiteral("--socket-timeout"),
            QString::number(timeout_seconds),  QStringLiteral("--retries"),
            QString::number(retries),          QStringLiteral("--no-warnings"),
            QStringLiteral("--no-color"),      url};
}

// A line that is not a JSON object comes back with the default kind, and run() keeps it as
// something the engine said.
FlatPlaylistLine parse_flat_playlist_line(const QByteArray &line)
{
    FlatPlaylistLine parsed;
    const QByteArray trimmed = line.trimmed();
    if (!trimmed.startsWith('{'))
        return parsed;
    const QJsonDocument document = QJsonDocument::fromJson(trimmed);
    if (!document.isObject())
        return parsed;
    const QJsonObject object = document.object();
    const std::optional<int> index = wholeNumberOf(object, QLatin1String("playlist_index"));
    // The presence of a usable playlist_index is what tells a list entry from a single video. An
    // object without one carries no entry or summary data here.
    if (!index) {
        parsed.kind = FlatPlaylistLine::Kind::Video;
        return parsed;
    }
    parsed.kind = FlatPlaylistLine::Kind::Entry;

    parsed.entry = entryOf(object, *index);

    // Every entry line repeats the details of its list, so the summary is filled in each time, and
    // run() passes on only the first.
    PlaylistSummary &summary = parsed.summary;
    summary.title = textOf(object, QLatin1String("playlist_title"));
    if (summary.title.isEmpty())
        summary.title = textOf(object, QLatin1String("playlist"));
    summary.uploader = textOf(object, QLatin1String("playlist_uploader"));
    summary.count = wholeNumberOf(object, QLatin1String("playlist_count"));
    if (!summary.count)
        summary.count = wholeNumberOf(object, QLatin1String("n_entries"));
    return parsed;
}

PlaylistAnswer playlist_from_answer(const QJsonObject &object)
{
    PlaylistAnswer answer;
    answer.summary.title = textOf(object, QLatin1String("title"));
    answer.summary.uploader = textOf(object, QLatin1String("uploader"));
    if (answer.summary.uploader.isEmpty())
        answer.summary.uploader = textOf(object, QLatin1String("channel"));
    answer.summary.count = wholeNumberOf(object, QLatin1String("playlist_count"));
    const QJsonArray entries = object.value(QLatin1String("entries")).toArray();
    answer.entries.reserve(entries.size());
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QJsonObject entry = entries.at(i).toObject();
        // The list's own numbers when it gives them, else the places in the answer.
        const int number =
                wholeNumberOf(entry, QLatin1String("playlist_index")).value_or(int(i) + 1);
        answer.entries << entryOf(entry, number);
    }
    // Without a stated count, the number of entries received stands in, unavailable ones included.
    if (!answer.summary.count)
        answer.summary.count = int(answer.entries.size());
    return answer;
}

QString playlist_entry_display_title(const PlaylistEntry &entry)
{
    if (!entry.title.trimmed().isEmpty())
        return entry.title;
    // The engine's own data travels in the URL's fragment; the name is the path's last part.
    const QString name = QUrl(entry.url).fileName();
    return name.isEmpty() ? entry.url : name;
}

PlaylistListing::PlaylistListing(const QString &url, QObject *parent)
    : QThread(parent)
    , m_url(url.trimmed())
{
    // The signals are emitted from run() on the worker thread, and a queued connection to a
    // receiver in another thread can copy only argument types known to Qt's meta-object system.
    qRegisterMetaType<PlaylistEntry>("PlaylistEntry");
    qRegisterMetaType<PlaylistSummary>("PlaylistSummary");
    qRegisterMetaType<QList<PlaylistEntry>>("QList<PlaylistEntry>");
    qRegisterMetaType<PlaylistListing::Outcome>("PlaylistListing::Outcome");
}

PlaylistListing::~PlaylistListing()
{
    // Stops the engine but does not wait for the thread. Qt does not allow a running QThread to be
    // destroyed, so the owner has to let run() finish first.
    QMutexLocker lock(&m_processMutex);
    if (m_engine && !m_engine->exited())
        m_engine->terminate();
}

void PlaylistListing::cancel()
{
    // The flag is set before m_engine is looked at. If the engine is not registered yet there is
    // nothing to terminate here, but run() sees the flag at the top of its loop and leaves.
    m_cancelled.store(true);
    requestInterruption();
    QMutexLocker lock(&m_processMutex);
    if (m_engine && !m_engine->exited()) {
        qCInfo(lcWorkers) << "Cancelling the playlist listing of" << m_url;
        m_engine->terminate();
    }
}

void PlaylistListing::run()
{
    // Every way out of run() goes through this lambda. It drops m_engine first, so a later
    // cancel() cannot act on a process that is done with, and releases the mutex before emitting,
    // so a directly connected slot may call cancel() without deadlock. After a cancellation no
    // listing_ended is sent.
    const auto end = [this](Outcome outcome, const EndText &message) {
        {
            QMutexLocker lock(&m_processMutex);
            m_engine.reset();
        }
        if (m_cancelled.load())
            return;
        if (!message.english.isEmpty())
            qCInfo(lcWorkers).noquote() << "Playlist listing ended:" << message.english;
        emit listing_ended(outcome, message.shown);
    };
    // What other modules say is passed on as they gave it.
    const auto given = [](const QString &text) { return EndText{text, text}; };
    if (!isWebUrl(m_url))
        return end(Outcome::Failed,
                   endText(QT_TRANSLATE_NOOP("PlaylistListing",
                                             "Video URL must start with http:// or https://.")));

    // Read on this thread from the store itself: the settings facade belongs to the GUI thread.
    int timeout = 30;
    int retries = 3;
    if (ConfigManager *manager = get_config_manager()) {
        const Config config = manager->load_config();
        timeout = config_whole_number(config.value(QStringLiteral("network_timeout")), 30);
        retries = config_whole_number(config.value(QStringLiteral("retry_attempts")), 3);
    }
    // Whatever the store holds, the engine gets values within these ranges: a timeout of 600
    // becomes 120, and 0 retries become 1.
    timeout = std::clamp(timeout, 5, 120);
    retries = std::clamp(retries, 1, 10);

    QString locatorError;
    const QString engine = get_engine_exe_path(QStringLiteral("yt-dlp"), &locatorError);
    if (engine.isEmpty())
        return end(Outcome::Failed, given(locatorError));

    // The proxy and the user agent, as for every engine run; a proxy that cannot be used is never
    // left out quietly.
    const ConnectionSettings connection = current_connection_settings();
    if (const QString problem = connection_problem(connection); !problem.isEmpty())
        return end(Outcome::Failed, given(problem));
    QStringList arguments = build_playlist_listing_arguments(m_url, timeout, retries);
    const QStringList extra = connection_arguments(connection);
    // Inserting at size() - 1 keeps the address last and the extras in order. With ten arguments
    // the first extra goes to position 9 and the next to position 10, while the address moves on
    // to 11.
    for (qsizetype i = 0; i < extra.size(); ++i)
        arguments.insert(arguments.size() - 1, extra.at(i));

    StreamingProcess process;
    QString startError;
    if (!process.start(engine, arguments, true, &startError))
        return end(Outcome::Failed, given(startError));
    {
        // From here on cancel() and the destructor can reach the engine, so the pointer is set
        // under the mutex they also take.
        QMutexLocker lock(&m_processMutex);
        m_engine = std::make_unique<ProcessTree>(process.pid());
    }

    // No new line within the fetch's time limit ends the listing with what it found.
    const int idleLimitMs = info_fetch_time_limit_ms(timeout);
    QDeadlineTimer idle(idleLimitMs);
    QElapsedTimer sinceReport;
    sinceReport.start();
    QList<PlaylistEntry> batch;
    QStringList said; // the engine's lines that were neither entries nor a video
    int listed = 0;
    bool summarised = false;
    bool video = false;
    bool timedOut = false;
    const auto report = [&] {
        // exchange hands the gathered entries to the signal and leaves the batch empty for the
        // next round. The timer restarts even when there was nothing to send.
        if (!batch.isEmpty() && !m_cancelled.load())
            emit entries_found(std::exchange(batch, {}));
        sinceReport.restart();
    };

    for (;;) {
        if (m_cancelled.load())
            return end(Outcome::Failed, {});
        if (idle.hasExpired()) {
            timedOut = true;
            break;
        }
        QString line;
        // The wait is at most 100 ms, so cancellation, the idle limit and a waiting batch are
        // looked at regularly even while the engine is silent. Close to the limit it shrinks to
        // the time remaining.
        const auto read =
                process.read_line(&line, int(std::min<qint64>(kBatchMs, idle.remainingTime())));
        if (read == StreamingProcess::ReadResult::Finished)
            break;
        if (read == StreamingProcess::ReadResult::Line) {
            // Any line counts as a sign of life, not just an entry, so a long playlist may take
            // far longer than the limit in total.
            idle.setRemainingTime(idleLimitMs);
            const FlatPlaylistLine parsed = parse_flat_playlist_line(line.toUtf8());
            if (parsed.kind == FlatPlaylistLine::Kind::Entry) {
                if (!summarised && !m_cancelled.load()) {
                    summarised = true;
                    emit summary_known(parsed.summary);
                }
                PlaylistEntry entry = parsed.entry;
                ++listed;
                // An entry numbered 0 takes its place in the output instead: the first one listed
                // becomes 1.
                if (entry.index <= 0)
                    entry.index = listed;
                batch << entry;
            } else if (parsed.kind == FlatPlaylistLine::Kind::Video && listed == 0) {
                video = true;
            } else if (!line.trimmed().isEmpty() && said.size() < 50) {
                said << line;
            }
        }
        if (batch.size() >= kBatchEntries || sinceReport.elapsed() >= kBatchMs)
            report();
    }
    // Sends the last partial batch before any outcome, so a receiver has all the entries when
    // listing_ended arrives.
    report();

    if (timedOut) {
        const int seconds = idleLimitMs / 1000;
        if (listed == 0)
            return end(
                    Outcome::Failed,
                    endText(QT_TRANSLATE_N_NOOP("PlaylistListing",
                                                "Listing the playlist timed out after %n seconds."),
                            seconds));
        //: Why a listing stopped, inside "The playlist could not be read to its end (…)".
        return end(Outcome::CutOff,
                   cutOffText(endText(QT_TRANSLATE_N_NOOP("PlaylistListing",
                                                          "no new entry for %n seconds"),
                                      seconds),
                              listed));
    }
    // The end of the output can come before the process has exited, and the exit code checked next
    // is meaningful only once it has.
    process.wait_for_finished(5000);
    const bool failed = process.crashed() || process.exit_code() != 0;
    const QString detail = engine_failure_detail(said.join(u'\n'), {});
    // The order of these checks decides the outcome. A single video is reported as such even when
    // the engine failed; a failure with no entries is an error, and with some entries a cut-off
    // list. An empty list is reported only after a clean exit.
    if (video && listed == 0)
        return end(Outcome::NotAList, {});
    if (failed && listed == 0) {
        //: %1 is what the engine said.
        const EndText text =
                endText(QT_TRANSLATE_NOOP("PlaylistListing", "Error listing the playlist: %1"));
        // The engine's words go in as an argument to both texts, so a "%1" inside them is not
        // replaced again.
        return end(Outcome::Failed, {text.shown.arg(detail), text.english.arg(detail)});
    }
    if (failed)
        return end(Outcome::CutOff, cutOffText(given(detail), listed));
    if (listed == 0)
        return end(Outcome::Empty,
                   endText(QT_TRANSLATE_NOOP("PlaylistListing", "Playlist is empty or private.")));
    end(Outcome::Complete, {});
}
