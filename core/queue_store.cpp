/*
 * Turns a download queue into JSON and back, and keeps that JSON on disk while persistence is
 * enabled. A queue change starts a timer; when it fires, snapshots are taken on the queue's thread
 * and handed to a worker that writes them, so the worker does not touch the queue itself. A direct
 * save first waits for that worker, which keeps two writes from overlapping. On restore the path
 * runs backwards: the file is size-checked, parsed entry by entry and fed into the queue, while a
 * file that is unusable as a whole is moved out of the way. Restoring requires persistence to be
 * enabled first, and should follow before the first delayed save replaces the old file.
 */
#include "core/queue_store.h"

#include "core/download_queue.h"
#include "core/logging.h"
#include "core/playlist/playlist_naming.h"
#include "core/url_services.h"
#include "core/utils/file_utils.h"
#include "core/utils/system_utils.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

// Written into the file and compared for equality on reading. Raising it without teaching
// parse_saved_queue the older number would make existing files count as unusable and be set aside.
constexpr int kFormatVersion = 1;

// The writer and the parser share these keys. Renaming one changes the file format: older files
// would silently lose that field, or be rejected whole if it is the version or the item list.
const QString kVersion = QStringLiteral("version");
const QString kItems = QStringLiteral("items");
const QString kUrl = QStringLiteral("url");
const QString kOutputPath = QStringLiteral("output_path");
const QString kFormat = QStringLiteral("format");
const QString kQuality = QStringLiteral("quality");
const QString kConvertToMp3 = QStringLiteral("convert_to_mp3");
const QString kAudioQuality = QStringLiteral("audio_quality");
const QString kRetryAttempts = QStringLiteral("retry_attempts");
const QString kTimeout = QStringLiteral("timeout");
const QString kStatus = QStringLiteral("status");
const QString kNamePrefix = QStringLiteral("name_prefix");  // only when there is one
const QString kToBeQueued = QStringLiteral("to_be_queued"); // only when entries wait
const QString kTitle = QStringLiteral("title");             // of a waiting entry
const QString kOptions = QStringLiteral("options");         // only when any is chosen

// A whole number within low..high, or the fallback for anything else.
int boundedNumber(const QJsonValue &value, int low, int high, int fallback)
{
    if (!value.isDouble())
        return fallback;
    // Out-of-range numbers are not clamped. With 1..10, 3.0 gives 3, while 11 and 3.5 (whose floor
    // is 3) both give the fallback.
    const double number = value.toDouble();
    // The range first: a whole-number test by a cast is undefined for numbers beyond qint64.
    if (!(number >= low && number <= high) || number != std::floor(number))
        return fallback;
    return int(number);
}

// Only a value of another kind, or a missing one, takes the fallback; an empty string is text and
// is kept.
QString textOr(const QJsonValue &value, const QString &fallback)
{
    return value.isString() ? value.toString() : fallback;
}

// One entry, or none when it cannot be downloaded as it stands.
std::optional<SavedQueueItem> parseItem(const QJsonValue &value)
{
    if (!value.isObject())
        return std::nullopt;
    const QJsonObject object = value.toObject();
    // A missing or non-text URL becomes an empty string here, so is_web_url is what decides about
    // it.
    const QString url = object.value(kUrl).toString().trimmed();
    if (!is_web_url(url))
        return std::nullopt;

    SavedQueueItem item;
    DownloadConfiguration &config = item.config;
    // A default-constructed configuration supplies the fallbacks, so a changed default also
    // applies to saved entries that lack the field.
    const DownloadConfiguration defaults;
    config.video_url = url;
    config.output_path = textOr(object.value(kOutputPath), defaults.output_path);
    // A choice the downloader does not offer would only fail later with a less clear reason.
    const QString format = textOr(object.value(kFormat), defaults.format_option);
    // A format of the wrong kind has already become the default, but text that is in neither list
    // drops the whole entry. Quality is treated the same way below.
    if (!DownloadConfiguration::video_formats().contains(format) &&
        !DownloadConfiguration::audio_formats().contains(format))
        return std::nullopt;
    config.format_option = format;
    const QString quality = textOr(object.value(kQuality), defaults.quality_option);
    if (!DownloadConfiguration::video_qualities().contains(quality) &&
        !DownloadConfiguration::audio_qualities().contains(quality))
        return std::nullopt;
    config.quality_option = quality;
    const QJsonValue mp3 = object.value(kConvertToMp3);
    config.convert_to_mp3 = mp3.isBool() ? mp3.toBool() : defaults.convert_to_mp3;
    config.audio_quality = textOr(object.value(kAudioQuality), defaults.audio_quality);
    config.retry_attempts =
            boundedNumber(object.value(kRetryAttempts), 1, 10, defaults.retry_attempts);
    config.timeout = boundedNumber(object.value(kTimeout), 5, 120, defaults.timeout);
    // Nothing else than a number and a dash: the prefix becomes part of a file name.
    const QString prefix = textOr(object.value(kNamePrefix), {});
    // An unacceptable prefix is only emptied; the entry itself is still downloaded, without one.
    config.name_prefix = is_playlist_name_prefix(prefix) ? prefix : QString();
    config.options = DownloadOptions::from_json(object.value(kOptions).toObject());
    // Waiting entries are saved without a status, so the fallback WAITING is what lets them pass
    // the unfinished test below.
    const int status = boundedNumber(object.value(kStatus), 1, 8, to_code(DownloadStatus::WAITING));
    item.status = download_status_from_code(status);
    if (!is_unfinished_status(item.status))
        return std::nullopt;
    return item;
}

} // namespace

// Compares field by field, so a new setting must be added here as well as in itemObject and
// parseItem; otherwise two items differing only in it would count as equal.
bool SavedQueueItem::operator==(const SavedQueueItem &other) const
{
    const DownloadConfiguration &a = config;
    const DownloadConfiguration &b = other.config;
    return status == other.status && a.video_url == b.video_url && a.output_path == b.output_path &&
           a.format_option == b.format_option && a.quality_option == b.quality_option &&
           a.convert_to_mp3 == b.convert_to_mp3 && a.retry_attempts == b.retry_attempts &&
           a.timeout == b.timeout && a.audio_quality == b.audio_quality &&
           a.name_prefix == b.name_prefix && a.options == b.options && title == other.title;
}

namespace {

// The waiting flag decides between title and status: a waiting entry gets its title if it has one,
// a queue item gets its status code and its title is not written.
QJsonObject itemObject(const SavedQueueItem &item, bool waiting)
{
    const DownloadConfiguration &config = item.config;
    QJsonObject object{
            {kUrl, config.video_url},
            {kOutputPath, config.output_path},
            {kFormat, config.format_option},
            {kQuality, config.quality_option},
            {kConvertToMp3, config.convert_to_mp3},
            {kAudioQuality, config.audio_quality},
            {kRetryAttempts, config.retry_attempts},
            {kTimeout, config.timeout},
    };
    if (waiting) {
        if (!item.title.isEmpty())
            object.insert(kTitle, item.title);
    } else {
        object.insert(kStatus, to_code(item.status));
    }
    if (!config.name_prefix.isEmpty())
        object.insert(kNamePrefix, config.name_prefix);
    if (!config.options.is_default())
        object.insert(kOptions, config.options.to_json());
    return object;
}

} // namespace

// The item list is written even when empty, because the parser rejects a file without one. The key
// for waiting entries is optional in both directions.
QByteArray serialize_saved_queue(const QList<SavedQueueItem> &items,
                                 const QList<SavedQueueItem> &waiting)
{
    QJsonArray list;
    for (const SavedQueueItem &item : items)
        list.append(itemObject(item, false));
    QJsonObject root{{kVersion, kFormatVersion}, {kItems, list}};
    if (!waiting.isEmpty()) {
        QJsonArray entries;
        for (const SavedQueueItem &entry : waiting)
            entries.append(itemObject(entry, true));
        root.insert(kToBeQueued, entries);
    }
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

// Faults of the whole file return early with the error set and items left empty; faults of a
// single entry only raise skipped_items, which counts both lists together.
SavedQueueParse parse_saved_queue(const QByteArray &text)
{
    SavedQueueParse result;
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(text, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        result.error = parseError.errorString() + QStringLiteral(" at offset ") +
                       QString::number(parseError.offset);
        return result;
    }
    if (!document.isObject()) {
        result.error = QStringLiteral("the file does not hold a JSON object");
        return result;
    }
    const QJsonObject root = document.object();
    // A later format this build does not know is not guessed at.
    if (root.value(kVersion).toDouble(-1) != kFormatVersion) {
        result.error = QStringLiteral("unknown format version");
        return result;
    }
    if (!root.value(kItems).isArray()) {
        result.error = QStringLiteral("no item list");
        return result;
    }
    QList<SavedQueueItem> items;
    const QJsonArray list = root.value(kItems).toArray();
    for (const QJsonValue &value : list) {
        std::optional<SavedQueueItem> item = parseItem(value);
        // Entries beyond the limit are counted as skipped, just like unusable ones. The limit is
        // applied after parsing, so unusable entries do not use up places.
        if (!item || items.size() >= DownloadQueue::queue_limit) {
            ++result.skipped_items;
            continue;
        }
        items.append(std::move(*item));
    }
    // Set only after the whole-file checks have passed. A list that ends up empty because every
    // entry was skipped is still a usable file and is not set aside.
    result.items = std::move(items);
    // A missing key, or one that is not an array, gives an empty array, so a file without waiting
    // entries needs no special case.
    const QJsonArray waiting = root.value(kToBeQueued).toArray();
    for (const QJsonValue &value : waiting) {
        std::optional<SavedQueueItem> entry = parseItem(value);
        if (!entry || result.waiting.size() >= max_saved_waiting) {
            ++result.skipped_items;
            continue;
        }
        // The status is forced because a stored one, if present, has no meaning for an entry that
        // is not in the queue yet.
        entry->status = DownloadStatus::WAITING;
        entry->title = textOr(value.toObject().value(kTitle), {});
        result.waiting.append(std::move(*entry));
    }
    return result;
}

bool is_unfinished_status(DownloadStatus status)
{
    return status != DownloadStatus::COMPLETED && status != DownloadStatus::CANCELLED;
}

const QString QueueFile::file_name = QStringLiteral("download_queue.json");

QueueFile::QueueFile(const QString &path)
    : m_path(path)
{
}

QString QueueFile::default_path()
{
    const QString folder = SystemUtils::get_config_dir();
    return folder.isEmpty() ? QString() : QDir(folder).filePath(file_name);
}

QList<SavedQueueItem> QueueFile::load() const
{
    return load_all().items.value_or(QList<SavedQueueItem>());
}

// Every failure returns an empty result with no error text; the reason goes to the log through
// setAside. Callers therefore cannot tell a missing file from a damaged one. An empty path takes
// the missing-file route.
SavedQueueParse QueueFile::load_all() const
{
    QFile file(m_path);
    if (!file.exists())
        return {};
    // The limit is 32 * 1024 * 1024 = 33554432 bytes; a file of exactly that size is still read.
    if (file.size() > max_file_size) {
        setAside(QStringLiteral("larger than %1 bytes").arg(max_file_size));
        return {};
    }
    if (!file.open(QIODevice::ReadOnly)) {
        setAside(file.errorString());
        return {};
    }
    // Read with a bound too: the size may have changed since it was looked at.
    const QByteArray text = read_with_limit(file, max_file_size);
    // Closed before the checks below, since they may rename the file and Windows can refuse that
    // while it is open.
    file.close();
    if (text.size() > max_file_size) {
        setAside(QStringLiteral("larger than %1 bytes").arg(max_file_size));
        return {};
    }
    SavedQueueParse parsed = parse_saved_queue(text);
    if (!parsed.items) {
        setAside(parsed.error);
        return {};
    }
    if (parsed.skipped_items > 0)
        qCWarning(lcQueue).noquote() << QStringLiteral("Left out %1 unusable entries of %2")
                                                .arg(parsed.skipped_items)
                                                .arg(m_path);
    return parsed;
}

// Saves an empty waiting list, so waiting entries already in the file are gone afterwards.
bool QueueFile::save(const QList<SavedQueueItem> &items, QString *error) const
{
    return save(items, {}, error);
}

bool QueueFile::save(const QList<SavedQueueItem> &items, const QList<SavedQueueItem> &waiting,
                     QString *error) const
{
    if (m_path.isEmpty()) {
        if (error)
            *error = QStringLiteral("there is no private data folder to save it in");
        return false;
    }
    // The folder may not exist before the first save; mkpath also succeeds when it is already
    // there.
    const QString folder = QFileInfo(m_path).absolutePath();
    if (!QDir().mkpath(folder)) {
        if (error)
            *error = QStringLiteral("cannot create the folder ") + folder;
        return false;
    }
    return write_file_atomically(m_path, serialize_saved_queue(items, waiting), error);
}

// A file that does not exist counts as removed, so an empty path succeeds too.
bool QueueFile::remove() const
{
    return !QFile::exists(m_path) || QFile::remove(m_path);
}

void QueueFile::setAside(const QString &reason) const
{
    qCWarning(lcQueue).noquote() << QStringLiteral("Saved download queue ") + m_path +
                                            QStringLiteral(" cannot be used: ") + reason;
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss"));
    // The stamp has a resolution of one second. If the name is taken, "_1", "_2" and so on are
    // appended until a free one is found, because QFile::rename does not overwrite an existing
    // file.
    QString aside = m_path + QStringLiteral(".corrupted_") + stamp;
    for (int n = 1; QFileInfo::exists(aside); ++n)
        aside = m_path + QStringLiteral(".corrupted_") + stamp + u'_' + QString::number(n);
    // Renamed rather than copied: the next save would replace it anyway, and a damaged file
    // must not be reported again at every start.
    if (QFile::rename(m_path, aside))
        qCWarning(lcQueue).noquote()
                << QStringLiteral("Set the damaged queue file aside as ") + aside;
    else if (!QFile::remove(m_path))
        qCWarning(lcQueue).noquote() << QStringLiteral("Could not set aside ") + m_path;
}

// Writes the scheduled saves on a thread of its own, started with the first one: what is handed
// over replaces a snapshot not yet written, so the file never goes back to an older state. Only
// the standard library's thread and locks, which the thread checker of the test builds sees.
class QueuePersistence::Writer
{
public:
    // Holds its own lists, so the worker can write them while the queue goes on changing.
    struct Snapshot
    {
        QList<SavedQueueItem> items;
        QList<SavedQueueItem> waiting;
    };

    Writer(QueueFile file, QueuePersistence *owner)
        : m_file(std::move(file))
        , m_owner(owner)
    {
    }
    Q_DISABLE_COPY_MOVE(Writer)

    // What is pending is written first.
    ~Writer()
    {
        {
            // The flag is set under the mutex so that the worker cannot test its condition, miss
            // the notification and then sleep forever while join waits for it.
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_changed.notify_all();
        // Not joinable when nothing was ever submitted, as the thread starts with the first
        // snapshot.
        if (m_thread.joinable())
            m_thread.join();
    }

    void submit(Snapshot snapshot)
    {
        {
            std::lock_guard lock(m_mutex);
            // Overwrites a snapshot not yet begun: if A is being written while B and then C
            // arrive, the file receives A and then C.
            m_pending = std::move(snapshot);
            if (!m_thread.joinable())
                m_thread = std::thread([this] { run(); });
        }
        m_changed.notify_all();
    }

    // Returns once nothing is being written; a snapshot not yet begun is dropped, or with
    // drop_pending false written first.
    void wait_idle(bool drop_pending)
    {
        std::unique_lock lock(m_mutex);
        if (drop_pending)
            m_pending.reset();
        // Both conditions are needed: during a write nothing may be pending although the file is
        // still being changed. The caller blocks for as long as that write takes. This cannot
        // deadlock with the worker, which only posts its report and does not wait for the caller's
        // event loop.
        m_changed.wait(lock, [this] { return !m_pending && !m_writing; });
    }

private:
    // The mutex is held except while sleeping and while writing. Each round takes one snapshot,
    // writes it, then looks again for a newer one.
    void run()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_changed.wait(lock, [this] { return m_pending || m_stop; });
            // Pending work is tested rather than the stop flag, so a snapshot handed over just
            // before destruction is still written; the next round then finds nothing and ends.
            if (!m_pending)
                return;
            const Snapshot snapshot = std::move(*m_pending);
            // Moving out of the optional leaves it engaged, so without the reset the emptied
            // snapshot would be written in the next round.
            m_pending.reset();
            // Set before unlocking, so that wait_idle never sees a moment with neither a pending
            // nor a running save while one is about to start.
            m_writing = true;
            // Released for the disk work, otherwise submit would block the queue's thread until
            // the write ends.
            lock.unlock();
            QString error;
            const bool saved = m_file.save(snapshot.items, snapshot.waiting, &error);
            if (!saved)
                qCWarning(lcQueue).noquote()
                        << QStringLiteral("Could not save the download queue: ") + error;
            else
                QMetaObject::invokeMethod(
                        m_owner, [owner = m_owner] { emit owner->saved(); }, Qt::QueuedConnection);
            lock.lock();
            m_writing = false;
            m_changed.notify_all();
        }
    }

    // A constant copy of its own, which the worker reads without the lock.
    const QueueFile m_file;
    QueuePersistence *const m_owner; // outlives the thread: its destructor joins it
    std::mutex m_mutex;
    std::condition_variable m_changed;
    // This and the two flags below are shared between the threads and may only be touched with
    // m_mutex held.
    std::optional<Snapshot> m_pending;
    bool m_writing{false};
    bool m_stop{false};
    std::thread m_thread;
};

// Persistence starts disabled: the connections exist from the beginning, but schedule ignores
// changes until set_enabled(true). The writer copies m_file, so m_file has to stay declared before
// m_writer.
QueuePersistence::QueuePersistence(DownloadQueue &queue, const QString &path, QObject *parent)
    : QObject(parent)
    , m_queue(queue)
    , m_file(path)
    , m_writer(std::make_unique<Writer>(m_file, this))
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(save_delay_ms);
    connect(&m_timer, &QTimer::timeout, this, &QueuePersistence::saveInBackground);
    connect(&queue, &DownloadQueue::item_added, this, &QueuePersistence::schedule);
    connect(&queue, &DownloadQueue::item_removed, this, &QueuePersistence::schedule);
    connect(&queue, &DownloadQueue::item_moved, this, &QueuePersistence::schedule);
    connect(&queue, &DownloadQueue::item_status_changed, this, &QueuePersistence::schedule);
    connect(&queue, &DownloadQueue::to_be_queued_changed, this, &QueuePersistence::schedule);
}

// A change for which only the timer is running is not written here; save_now has to be called
// beforehand to keep it.
QueuePersistence::~QueuePersistence()
{
    // Before the members and the QObject go: the writer's last report is posted by then.
    m_writer.reset();
}

// Turning it on only starts the timer, so the old file survives for save_delay_ms. A restore has
// to happen within that time, or the current queue is saved over what was to be restored.
void QueuePersistence::set_enabled(bool on)
{
    if (on == m_enabled)
        return;
    m_enabled = on;
    if (on) {
        schedule();
        return;
    }
    // The timer goes first so that it cannot submit again, then the running write ends, and only
    // then is the file removed.
    m_timer.stop();
    // A save on its way would bring the file back.
    m_writer->wait_idle(true);
    if (!m_file.remove())
        qCWarning(lcQueue).noquote() << QStringLiteral("Could not remove ") + m_file.path();
}

// Items whose status or configuration the queue no longer gives are left out, as are completed and
// cancelled ones, so the result can be shorter than the list of ids.
QList<SavedQueueItem> QueuePersistence::snapshot() const
{
    QList<SavedQueueItem> items;
    const QStringList ids = m_queue.ids();
    for (const QString &id : ids) {
        const std::optional<DownloadStatus> status = m_queue.status(id);
        const std::optional<DownloadConfiguration> config = m_queue.config(id);
        if (!status || !config || !is_unfinished_status(*status))
            continue;
        items.append(SavedQueueItem{*config, *status, {}});
    }
    return items;
}

// An entry without a title in its information gets an empty one, which the writer of the file then
// omits.
QList<SavedQueueItem> QueuePersistence::waiting_snapshot() const
{
    const QList<DownloadQueue::ListEntry> entries = m_queue.to_be_queued();
    QList<SavedQueueItem> waiting;
    waiting.reserve(entries.size());
    for (const DownloadQueue::ListEntry &entry : entries)
        waiting.append(SavedQueueItem{entry.config, DownloadStatus::WAITING,
                                      entry.info.value(QStringLiteral("title")).toString()});
    return waiting;
}

// A failure is only logged, and the saved signal is then not emitted. Freezing also takes effect
// when disabled, and nothing in this class undoes it. Without it, downloads cancelled during
// shutdown would drop out of the snapshot, and a later save would lose them.
void QueuePersistence::save_now(bool freeze)
{
    m_timer.stop();
    if (m_enabled && !m_frozen) {
        // In order: a scheduled save still on its way is written first.
        m_writer->wait_idle(true);
        QString error;
        if (m_file.save(snapshot(), waiting_snapshot(), &error))
            emit saved();
        else
            qCWarning(lcQueue).noquote()
                    << QStringLiteral("Could not save the download queue: ") + error;
    }
    if (freeze)
        m_frozen = true;
}

// The snapshots are taken when the timer fires, not when the change happened, so they contain
// everything that changed in between.
void QueuePersistence::saveInBackground()
{
    if (m_enabled && !m_frozen)
        m_writer->submit({snapshot(), waiting_snapshot()});
}

// The returned number covers queue items only, not waiting entries. The saved status is not passed
// on, and an item the queue refuses is left out of the count.
int QueuePersistence::restore()
{
    if (!m_enabled)
        return 0;
    const SavedQueueParse saved = m_file.load_all();
    const QList<SavedQueueItem> items = saved.items.value_or(QList<SavedQueueItem>());
    int added = 0;
    for (const SavedQueueItem &item : items) {
        if (m_queue.add_url_bulk(item.config.video_url, item.config))
            ++added;
    }
    if (!items.isEmpty())
        qCInfo(lcQueue).noquote() << QStringLiteral("Restored %1 of %2 unfinished downloads")
                                             .arg(added)
                                             .arg(items.size());
    // Comes after the queue items, so that these are offered to the queue before the list entries.
    if (!saved.waiting.isEmpty()) {
        QList<DownloadQueue::ListEntry> entries;
        entries.reserve(saved.waiting.size());
        for (const SavedQueueItem &entry : saved.waiting) {
            QVariantMap info;
            if (!entry.title.isEmpty())
                info.insert(QStringLiteral("title"), entry.title);
            entries.append({entry.config, info});
        }
        m_queue.add_list(entries);
        qCInfo(lcQueue).noquote()
                << QStringLiteral("%1 list entries wait to be queued again").arg(entries.size());
    }
    return added;
}

// Changes at 0, 200 and 450 ms lead to one save at about 500 ms holding all three; a change at 600
// ms starts a new delay that ends at about 1100 ms.
void QueuePersistence::schedule()
{
    // Not restarted by later changes: a busy queue is still saved every save_delay_ms.
    if (m_enabled && !m_frozen && !m_timer.isActive())
        m_timer.start();
}
