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

namespace {

constexpr int kFormatVersion = 1;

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
const QString kNamePrefix = QStringLiteral("name_prefix"); // only when there is one

// A whole number within low..high, or the fallback for anything else.
int boundedNumber(const QJsonValue &value, int low, int high, int fallback)
{
    if (!value.isDouble())
        return fallback;
    const double number = value.toDouble();
    // The range first: a whole-number test by a cast is undefined for numbers beyond qint64.
    if (!(number >= low && number <= high) || number != std::floor(number))
        return fallback;
    return int(number);
}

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
    const QString url = object.value(kUrl).toString().trimmed();
    if (!is_web_url(url))
        return std::nullopt;

    SavedQueueItem item;
    DownloadConfiguration &config = item.config;
    const DownloadConfiguration defaults;
    config.video_url = url;
    config.output_path = textOr(object.value(kOutputPath), defaults.output_path);
    // A choice the downloader does not offer would only fail later with a less clear reason.
    const QString format = textOr(object.value(kFormat), defaults.format_option);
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
    config.name_prefix = is_playlist_name_prefix(prefix) ? prefix : QString();
    const int status = boundedNumber(object.value(kStatus), 1, 8, to_code(DownloadStatus::WAITING));
    item.status = download_status_from_code(status);
    if (!is_unfinished_status(item.status))
        return std::nullopt;
    return item;
}

} // namespace

bool SavedQueueItem::operator==(const SavedQueueItem &other) const
{
    const DownloadConfiguration &a = config;
    const DownloadConfiguration &b = other.config;
    return status == other.status && a.video_url == b.video_url && a.output_path == b.output_path &&
           a.format_option == b.format_option && a.quality_option == b.quality_option &&
           a.convert_to_mp3 == b.convert_to_mp3 && a.retry_attempts == b.retry_attempts &&
           a.timeout == b.timeout && a.audio_quality == b.audio_quality &&
           a.name_prefix == b.name_prefix;
}

QByteArray serialize_saved_queue(const QList<SavedQueueItem> &items)
{
    QJsonArray list;
    for (const SavedQueueItem &item : items) {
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
                {kStatus, to_code(item.status)},
        };
        if (!config.name_prefix.isEmpty())
            object.insert(kNamePrefix, config.name_prefix);
        list.append(object);
    }
    return QJsonDocument(QJsonObject{{kVersion, kFormatVersion}, {kItems, list}})
            .toJson(QJsonDocument::Indented);
}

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
        if (!item || items.size() >= DownloadQueue::queue_limit) {
            ++result.skipped_items;
            continue;
        }
        items.append(std::move(*item));
    }
    result.items = std::move(items);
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
    QFile file(m_path);
    if (!file.exists())
        return {};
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
    return *parsed.items;
}

bool QueueFile::save(const QList<SavedQueueItem> &items, QString *error) const
{
    if (m_path.isEmpty()) {
        if (error)
            *error = QStringLiteral("there is no private data folder to save it in");
        return false;
    }
    const QString folder = QFileInfo(m_path).absolutePath();
    if (!QDir().mkpath(folder)) {
        if (error)
            *error = QStringLiteral("cannot create the folder ") + folder;
        return false;
    }
    return write_file_atomically(m_path, serialize_saved_queue(items), error);
}

bool QueueFile::remove() const
{
    return !QFile::exists(m_path) || QFile::remove(m_path);
}

void QueueFile::setAside(const QString &reason) const
{
    qCWarning(lcQueue).noquote() << QStringLiteral("Saved download queue ") + m_path +
                                            QStringLiteral(" cannot be used: ") + reason;
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss"));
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

QueuePersistence::QueuePersistence(DownloadQueue &queue, const QString &path, QObject *parent)
    : QObject(parent)
    , m_queue(queue)
    , m_file(path)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(save_delay_ms);
    connect(&m_timer, &QTimer::timeout, this, [this] { save_now(); });
    connect(&queue, &DownloadQueue::item_added, this, &QueuePersistence::schedule);
    connect(&queue, &DownloadQueue::item_removed, this, &QueuePersistence::schedule);
    connect(&queue, &DownloadQueue::item_moved, this, &QueuePersistence::schedule);
    connect(&queue, &DownloadQueue::item_status_changed, this, &QueuePersistence::schedule);
}

void QueuePersistence::set_enabled(bool on)
{
    if (on == m_enabled)
        return;
    m_enabled = on;
    if (on) {
        schedule();
        return;
    }
    m_timer.stop();
    if (!m_file.remove())
        qCWarning(lcQueue).noquote() << QStringLiteral("Could not remove ") + m_file.path();
}

QList<SavedQueueItem> QueuePersistence::snapshot() const
{
    QList<SavedQueueItem> items;
    const QStringList ids = m_queue.ids();
    for (const QString &id : ids) {
        const std::optional<DownloadStatus> status = m_queue.status(id);
        const std::optional<DownloadConfiguration> config = m_queue.config(id);
        if (!status || !config || !is_unfinished_status(*status))
            continue;
        items.append(SavedQueueItem{*config, *status});
    }
    return items;
}

void QueuePersistence::save_now(bool freeze)
{
    m_timer.stop();
    if (m_enabled && !m_frozen) {
        QString error;
        if (m_file.save(snapshot(), &error))
            emit saved();
        else
            qCWarning(lcQueue).noquote()
                    << QStringLiteral("Could not save the download queue: ") + error;
    }
    if (freeze)
        m_frozen = true;
}

int QueuePersistence::restore()
{
    if (!m_enabled)
        return 0;
    const QList<SavedQueueItem> items = m_file.load();
    int added = 0;
    for (const SavedQueueItem &item : items) {
        if (m_queue.add_url_bulk(item.config.video_url, item.config))
            ++added;
    }
    if (!items.isEmpty())
        qCInfo(lcQueue).noquote() << QStringLiteral("Restored %1 of %2 unfinished downloads")
                                             .arg(added)
                                             .arg(items.size());
    return added;
}

void QueuePersistence::schedule()
{
    // Not restarted by later changes: a busy queue is still saved every save_delay_ms.
    if (m_enabled && !m_frozen && !m_timer.isActive())
        m_timer.start();
}
