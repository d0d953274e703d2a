#include "core/history_manager.h"

#include "core/logging.h"
#include "core/utils/file_utils.h"
#include "core/utils/system_utils.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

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

// Writes snapshots one at a time on a thread of its own, started with the first save. Only the
// newest snapshot not yet written is kept, so the file never goes back to an older state.
class HistoryWriter final
{
public:
    explicit HistoryWriter(QString path)
        : m_path(std::move(path))
    {
    }

    // Destroyed only with no thread left to join: after stop() succeeded, or with no save ever
    // started. (A thread stuck in a write is never joined; see ~HistoryManager.)
    ~HistoryWriter() = default;

    HistoryWriter(const HistoryWriter &) = delete;
    HistoryWriter &operator=(const HistoryWriter &) = delete;

    void submit(HistoryList snapshot)
    {
        std::lock_guard lock(m_mutex);
        m_pending = std::move(snapshot);
        if (m_thread.joinable()) {
            m_wake.notify_one();
            return;
        }
        try {
            m_thread = std::thread(&HistoryWriter::run, this);
        } catch (const std::system_error &e) {
            // The snapshot stays pending; the next save tries to start the thread again.
            qCWarning(lcHistoryManager) << "Could not start background history save:" << e.what();
        }
    }

    // True once nothing is pending or being written.
    bool waitIdle(int timeout_ms)
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::milliseconds(timeout_ms),
                                  [this] { return !m_pending.has_value() && !m_writing; });
    }

    // Asks the thread to write what is still pending and end, and joins it when it does within
    // timeout_ms. False when a write is still running: the thread is then left to it.
    bool stop(int timeout_ms)
    {
        std::unique_lock lock(m_mutex);
        if (!m_thread.joinable())
            return true;
        m_stopping = true;
        m_wake.notify_one();
        if (!m_changed.wait_for(lock, std::chrono::milliseconds(timeout_ms),
                                [this] { return m_ended; }))
            return false;
        lock.unlock();
        m_thread.join();
        return true;
    }

private:
    void run()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_wake.wait(lock, [this] { return m_pending.has_value() || m_stopping; });
            if (!m_pending) {
                m_ended = true;
                m_changed.notify_all();
                return;
            }
            const HistoryList snapshot = std::move(*m_pending);
            m_pending.reset();
            m_writing = true;
            lock.unlock();
            write(snapshot);
            lock.lock();
            m_writing = false;
            m_changed.notify_all();
        }
    }

    void write(const HistoryList &snapshot)
    {
        const QString folder = QFileInfo(m_path).absolutePath();
        if (!QDir().mkpath(folder)) {
            qCWarning(lcHistoryManager).noquote()
                    << "Could not save history to disk: cannot create folder" << folder;
            return;
        }
        QString error;
        if (!write_file_atomically(m_path, history::serialize(snapshot), &error))
            qCWarning(lcHistoryManager).noquote() << "Could not save history to disk:" << error;
        else
            qCDebug(lcHistoryManager) << "History saved," << snapshot.size() << "entries";
    }

    const QString m_path;
    std::mutex m_mutex;
    std::condition_variable m_wake;    // a snapshot or the stop for the thread
    std::condition_variable m_changed; // a write done, or the thread ended
    std::optional<HistoryList> m_pending;
    bool m_writing{false};
    bool m_stopping{false};
    bool m_ended{false};
    std::thread m_thread;
};

HistoryManager::HistoryManager(QObject *parent, const QString &history_file)
    : QObject(parent)
    , m_historyFile(history_file.isEmpty() ? defaultHistoryFile() : history_file)
    , m_history(std::make_shared<HistoryList>())
    , m_writer(std::make_unique<HistoryWriter>(m_historyFile))
{
    loadFromDisk();
}

HistoryManager::~HistoryManager()
{
    if (m_writer->stop(kExitWaitMs))
        return;
    qCWarning(lcHistoryManager) << "A history save is still running; it is left to finish";
    // Destroying the writer would mean joining a thread stuck in a write. It is left to that
    // thread instead, which ends by itself once the write returns; should the process end first,
    // the atomic rename leaves the previous complete file in place.
    static_cast<void>(m_writer.release());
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
    const QByteArray content = file.read(history::kMaxFileBytes + 1);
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
    m_writer->submit(std::move(snapshot));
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
    return m_writer->waitIdle(timeout_ms);
}
