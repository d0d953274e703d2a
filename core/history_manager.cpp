#include "core/history_manager.h"

#include "core/logging.h"
#include "core/utils/file_utils.h"
#include "core/utils/system_utils.h"
#include "core/worker_reaper.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QThread>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>

namespace {

// How long the end of a HistoryManager waits for the save in progress.
constexpr int kExitWaitMs = 2000;

const char *const kEntryKeys[] = {"date", "title", "size", "format", "status", "path"};

void writeIndent(QByteArray &out, int level)
{
    out.append('\n');
    out.append(QByteArray(level * 2, ' '));
}

// A JSON string with the escapes JSON requires; everything else, non-ASCII included, as is.
void writeString(QByteArray &out, const QString &text)
{
    out.append('"');
    QString plain;
    auto flush = [&] {
        out.append(plain.toUtf8());
        plain.clear();
    };
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text.at(i);
        const char16_t u = c.unicode();
        const char *escape = nullptr;
        switch (u) {
        case u'"':
            escape = "\\\"";
            break;
        case u'\\':
            escape = "\\\\";
            break;
        case u'\n':
            escape = "\\n";
            break;
        case u'\r':
            escape = "\\r";
            break;
        case u'\t':
            escape = "\\t";
            break;
        case u'\b':
            escape = "\\b";
            break;
        case u'\f':
            escape = "\\f";
            break;
        default:
            break;
        }
        if (escape) {
            flush();
            out.append(escape);
            continue;
        }
        bool lone = false;
        if (c.isHighSurrogate())
            lone = i + 1 >= n || !text.at(i + 1).isLowSurrogate();
        else if (c.isLowSurrogate())
            lone = i == 0 || !text.at(i - 1).isHighSurrogate();
        if (u < 0x20 || lone) {
            // Control characters must be escaped; a lone surrogate has no UTF-8 form.
            flush();
            out.append(QStringLiteral("\\u%1").arg(uint(u), 4, 16, QLatin1Char('0')).toLatin1());
            continue;
        }
        plain.append(c);
    }
    flush();
    out.append('"');
}

void writeValue(QByteArray &out, const QJsonValue &value, int level);

void writeObject(QByteArray &out, const QJsonObject &object, int level, bool entryOrder)
{
    if (object.isEmpty()) {
        out.append("{}");
        return;
    }
    QStringList keys;
    if (entryOrder) {
        for (const char *key : kEntryKeys) {
            if (object.contains(QLatin1String(key)))
                keys.append(QLatin1String(key));
        }
    }
    const QStringList all = object.keys();
    for (const QString &key : all) {
        if (!keys.contains(key))
            keys.append(key);
    }
    out.append('{');
    bool first = true;
    for (const QString &key : std::as_const(keys)) {
        if (!first)
            out.append(',');
        first = false;
        writeIndent(out, level + 1);
        writeString(out, key);
        out.append(": ");
        writeValue(out, object.value(key), level + 1);
    }
    writeIndent(out, level);
    out.append('}');
}

void writeArray(QByteArray &out, const QJsonArray &array, int level)
{
    if (array.isEmpty()) {
        out.append("[]");
        return;
    }
    out.append('[');
    for (qsizetype i = 0; i < array.size(); ++i) {
        if (i > 0)
            out.append(',');
        writeIndent(out, level + 1);
        writeValue(out, array.at(i), level + 1);
    }
    writeIndent(out, level);
    out.append(']');
}

void writeValue(QByteArray &out, const QJsonValue &value, int level)
{
    switch (value.type()) {
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        out.append("null");
        break;
    case QJsonValue::Bool:
        out.append(value.toBool() ? "true" : "false");
        break;
    case QJsonValue::Double: {
        const double d = value.toDouble();
        if (value.isDouble() && d == double(qint64(d)) && qAbs(d) < 9007199254740992.0)
            out.append(QByteArray::number(qint64(d)));
        else
            out.append(QByteArray::number(d, 'g', QLocale::FloatingPointShortest));
        break;
    }
    case QJsonValue::String:
        writeString(out, value.toString());
        break;
    case QJsonValue::Array:
        writeArray(out, value.toArray(), level);
        break;
    case QJsonValue::Object:
        writeObject(out, value.toObject(), level, false);
        break;
    }
}

// Empty without a private configuration folder: the history is then kept in memory only.
QString defaultHistoryFile()
{
    const QString folder = SystemUtils::get_config_dir();
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return {};
    return QDir(folder).filePath(QLatin1String(history::kFileName));
}

} // namespace

namespace history {

HistoryEntry make_entry(const QString &title, const QString &size, const QString &format,
                        const QString &status, const QString &path)
{
    auto orUnknown = [](const QString &text, const QString &fallback) {
        return text.isEmpty() ? fallback : text;
    };
    HistoryEntry entry;
    entry.insert(QStringLiteral("date"),
                 QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")));
    entry.insert(QStringLiteral("title"), orUnknown(title, QStringLiteral("Unknown Video")));
    entry.insert(QStringLiteral("size"), orUnknown(size, QStringLiteral("Unknown")));
    entry.insert(QStringLiteral("format"), orUnknown(format, QStringLiteral("Unknown")));
    entry.insert(QStringLiteral("status"), status);
    entry.insert(QStringLiteral("path"), orUnknown(path, QStringLiteral("Unknown")));
    return entry;
}

QByteArray serialize(const HistoryList &entries)
{
    QByteArray out;
    if (entries.isEmpty())
        return QByteArrayLiteral("[]");
    out.reserve(entries.size() * 256);
    out.append('[');
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (i > 0)
            out.append(',');
        writeIndent(out, 1);
        writeObject(out, entries.at(i), 1, true);
    }
    out.append("\n]");
    return out;
}

} // namespace history

// What the store and its writer threads share. It lives as long as the last of them: a writer
// left to finish a write at exit keeps it.
struct HistorySaves
{
    explicit HistorySaves(QString file)
        : path(std::move(file))
    {
    }

    const QString path;
    std::mutex mutex;
    std::condition_variable changed; // a write done, or a writer ended
    // Only the newest snapshot not yet written is kept, so the file never goes back to an older
    // state.
    std::optional<HistoryList> pending;
    bool writing{false};        // a snapshot is being written
    bool writer_running{false}; // a writer takes what is pending; none is started meanwhile
};

namespace {

// Writes what is pending, one snapshot at a time, and ends once nothing is: a writer runs only
// while there is something to save, and is never asked to stop (what is pending is written).
// Handed to the reaper as soon as it starts.
class HistoryWriter final : public QThread
{
public:
    explicit HistoryWriter(std::shared_ptr<HistorySaves> saves)
        : m_saves(std::move(saves))
    {
        setObjectName(QStringLiteral("TolbrinHistoryWriter"));
    }
    Q_DISABLE_COPY_MOVE(HistoryWriter)

protected:
    void run() override
    {
        HistorySaves &saves = *m_saves;
        std::unique_lock lock(saves.mutex);
        while (saves.pending) {
            const HistoryList snapshot = std::move(*saves.pending);
            saves.pending.reset();
            saves.writing = true;
            lock.unlock();
            write(saves.path, snapshot);
            lock.lock();
            saves.writing = false;
            saves.changed.notify_all();
        }
        saves.writer_running = false;
        saves.changed.notify_all();
    }

private:
    static void write(const QString &path, const HistoryList &snapshot)
    {
        const QString folder = QFileInfo(path).absolutePath();
        if (!QDir().mkpath(folder)) {
            qCWarning(lcHistoryManager).noquote()
                    << "Could not save history to disk: cannot create folder" << folder;
            return;
        }
        QString error;
        if (!write_file_atomically(path, history::serialize(snapshot), &error))
            qCWarning(lcHistoryManager).noquote() << "Could not save history to disk:" << error;
        else
            qCDebug(lcHistoryManager) << "History saved," << snapshot.size() << "entries";
    }

    const std::shared_ptr<HistorySaves> m_saves;
};

} // namespace

HistoryManager::HistoryManager(QObject *parent, const QString &history_file, WorkerReaper *reaper)
    : QObject(parent)
    , m_historyFile(history_file.isEmpty() ? defaultHistoryFile() : history_file)
    , m_history(std::make_shared<HistoryList>())
    , m_saves(std::make_shared<HistorySaves>(m_historyFile))
    , m_ownReaper(reaper ? nullptr : std::make_unique<WorkerReaper>())
    , m_reaper(reaper ? reaper : m_ownReaper.get())
{
    loadFromDisk();
}

HistoryManager::~HistoryManager()
{
    // What is still pending reaches the file before the store goes, within a limit: a write
    // stuck longer is left to its writer, and should the process end first, the atomic rename
    // leaves the previous complete file in place.
    if (m_writer && !m_writer->wait(QDeadlineTimer(kExitWaitMs)))
        qCWarning(lcHistoryManager) << "A history save is still running; it is left to finish";
}

void HistoryManager::loadFromDisk()
{
    m_history->clear();
    if (m_historyFile.isEmpty())
        return;
    QFile file(m_historyFile);
    if (!file.exists())
        return;
    if (!QFileInfo(m_historyFile).isFile()) {
        // Nothing to load or to keep; saves fail on it and leave it as it is.
        qCWarning(lcHistoryManager).noquote()
                << "Could not load history from disk:" << m_historyFile << "is not a file";
        return;
    }
    // Read with a bound, so that a huge file neither fills the memory nor holds up the window:
    // it is set aside unread. The size is checked again on what was read, as it may have grown.
    if (file.size() > history::kMaxFileBytes) {
        setAside(QStringLiteral("it is larger than %1 bytes").arg(history::kMaxFileBytes));
        return;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcHistoryManager).noquote()
                << "Could not load history from disk:" << file.errorString();
        setAside(file.errorString());
        return;
    }
    const QByteArray content = read_with_limit(file, history::kMaxFileBytes);
    file.close();
    if (content.size() > history::kMaxFileBytes) {
        setAside(QStringLiteral("it is larger than %1 bytes").arg(history::kMaxFileBytes));
        return;
    }
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(content, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        // Qt's reader takes only objects and arrays at the top; a lone number, text, true or
        // null is still valid JSON, just not a list.
        const QJsonDocument wrapped = QJsonDocument::fromJson('[' + content + ']');
        if (wrapped.isArray() && wrapped.array().size() == 1) {
            qCWarning(lcHistoryManager)
                    << "History file did not contain a list. Starting with empty history.";
            setAside(QStringLiteral("it is not a list"));
            return;
        }
        qCWarning(lcHistoryManager).noquote()
                << "Could not load history from disk:" << parseError.errorString() << "at offset"
                << parseError.offset;
        // An empty file holds nothing worth keeping (a write cut off before it began).
        if (!content.isEmpty())
            setAside(parseError.errorString());
        return;
    }
    if (!doc.isArray()) {
        qCWarning(lcHistoryManager)
                << "History file did not contain a list. Starting with empty history.";
        setAside(QStringLiteral("it is not a list"));
        return;
    }
    const QJsonArray array = doc.array();
    m_history->reserve(array.size());
    int skipped = 0;
    for (const QJsonValue &value : array) {
        if (value.isObject())
            m_history->append(value.toObject());
        else
            ++skipped;
    }
    if (skipped > 0) {
        qCWarning(lcHistoryManager)
                << "Ignored" << skipped << "history entries that are not objects";
    }
    qCInfo(lcHistoryManager) << "Loaded" << m_history->size() << "history entries";
}

void HistoryManager::setAside(const QString &reason)
{
    QString error;
    const QString aside = set_file_aside(m_historyFile, &error);
    if (!aside.isEmpty()) {
        qCWarning(lcHistoryManager).noquote()
                << QStringLiteral("Set the unusable history aside as ") + aside +
                           QStringLiteral(" (") + reason + u')';
        return;
    }
    // Kept where it is, and so never written over: this session's history is not saved.
    qCWarning(lcHistoryManager).noquote()
            << QStringLiteral("Could not set the unusable history aside, so the history is not "
                              "saved in this session: ") +
                       error;
    m_historyFile.clear();
}

void HistoryManager::saveToDisk()
{
    if (m_historyFile.isEmpty())
        return;
    HistoryList snapshot = *m_history;
    if (snapshot.size() > history::kMaxEntries)
        snapshot.remove(0, snapshot.size() - history::kMaxEntries);
    {
        std::lock_guard lock(m_saves->mutex);
        m_saves->pending = std::move(snapshot);
        if (m_saves->writer_running)
            return; // the running writer takes it
        m_saves->writer_running = true;
    }
    auto *writer = new HistoryWriter(m_saves);
    writer->start();
    if (!writer->isRunning() && !writer->isFinished()) {
        qCWarning(lcHistoryManager) << "Could not start background history save";
        delete writer;
        // The snapshot stays pending; the next save tries to start a writer again.
        std::lock_guard lock(m_saves->mutex);
        m_saves->writer_running = false;
        return;
    }
    m_writer = writer;
    m_reaper->retire(writer);
}

void HistoryManager::add_entry(const HistoryEntry &entry)
{
    m_history->append(entry);
    if (m_history->size() > history::kMaxEntries)
        m_history->remove(0, m_history->size() - history::kMaxEntries);
    saveToDisk();
    emit history_changed();
}

void HistoryManager::clear_history()
{
    m_history->clear();
    saveToDisk();
    emit history_changed();
}

bool HistoryManager::wait_for_pending_saves(int timeout_ms) const
{
    std::unique_lock lock(m_saves->mutex);
    return m_saves->changed.wait_for(lock, std::chrono::milliseconds(timeout_ms), [this] {
        return !m_saves->pending.has_value() && !m_saves->writing;
    });
}
