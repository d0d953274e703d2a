/*
 * Receives every Qt message of the process, turns it into one escaped line and writes it to stderr
 * and, if one is attached, to a rotating file. g_mutex guards the outputs, while the level is an
 * atomic that can be checked without it. Level changes pass through storeLevel(), which re-runs
 * the category filter, and the handlers must be installed before that. setup_enhanced_logging()
 * replaces the whole configuration; set_level(), attach_file_output() and detach_file_output()
 * change one part of it.
 */
#include "core/logging.h"

#include "core/path_manager.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QMutex>
#include <QRegularExpression>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

// The shared prefix matters: categoryFilter() applies the level only to names that begin with it.
Q_LOGGING_CATEGORY(lcMain, "TolbrinMain")
Q_LOGGING_CATEGORY(lcConfigManager, "TolbrinConfigManager")
Q_LOGGING_CATEGORY(lcUtils, "TolbrinUtils")
Q_LOGGING_CATEGORY(lcPathManager, "TolbrinPathManager")
Q_LOGGING_CATEGORY(lcHistoryManager, "TolbrinHistoryManager")
Q_LOGGING_CATEGORY(lcThemeManager, "TolbrinThemeManager")
Q_LOGGING_CATEGORY(lcDownloader, "TolbrinDownloader")
Q_LOGGING_CATEGORY(lcWorkers, "TolbrinWorkers")
Q_LOGGING_CATEGORY(lcMainWindow, "TolbrinMainWindow")
Q_LOGGING_CATEGORY(lcNavigation, "TolbrinNavigation")
Q_LOGGING_CATEGORY(lcStatusBar, "TolbrinStatusBar")
Q_LOGGING_CATEGORY(lcClipboard, "TolbrinClipboard")
Q_LOGGING_CATEGORY(lcQueue, "TolbrinQueue")
Q_LOGGING_CATEGORY(lcQueuePage, "TolbrinQueuePage")
Q_LOGGING_CATEGORY(lcAddUrlPage, "TolbrinAddUrlPage")
Q_LOGGING_CATEGORY(lcHistoryPage, "TolbrinHistoryPage")
Q_LOGGING_CATEGORY(lcImportExportPage, "TolbrinImportExportPage")
Q_LOGGING_CATEGORY(lcConverter, "TolbrinConverter")
Q_LOGGING_CATEGORY(lcSettings, "TolbrinSettings")
Q_LOGGING_CATEGORY(lcStatistics, "TolbrinStatistics")
Q_LOGGING_CATEGORY(lcTheme, "TolbrinTheme")
Q_LOGGING_CATEGORY(lcAppUpdate, "TolbrinAppUpdate")
Q_LOGGING_CATEGORY(lcDialogs, "TolbrinDialogs")
Q_LOGGING_CATEGORY(lcComponents, "TolbrinComponents")

namespace logging {
namespace {

// Qt has a single type for critical messages, so this flag tells CRITICAL from ERROR. Being per
// thread, it leaves messages logged elsewhere at the same time alone.
thread_local bool t_nextIsCritical = false;

// Size-rotating log file: "tolbrin.log", then ".1" (newest) up to ".N" (oldest).
class RotatingFile final
{
public:
    // Touches no file; open() has to succeed before write() has any effect.
    RotatingFile(QString path, qint64 maxBytes, int backupCount)
        : m_path(std::move(path))
        , m_maxBytes(maxBytes)
        , m_backupCount(backupCount)
    {
    }

    // Also used by rollOver() to start the next file. error must not be null.
    bool open(QString *error)
    {
        // Made private to the user (the log holds addresses and paths), never through a link.
        const int fd = ::open(QFile::encodeName(m_path).constData(),
                              O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) {
            *error = QString::fromLocal8Bit(std::strerror(errno));
            return false;
        }
        // From here the QFile owns the descriptor and closes it; if it refuses, the descriptor is
        // closed by hand.
        if (!m_file.open(fd, QIODevice::WriteOnly | QIODevice::Append,
                         QFileDevice::AutoCloseHandle)) {
            *error = m_file.errorString();
            ::close(fd);
            return false;
        }
        return true;
    }

    void write(const QByteArray &line)
    {
        const qint64 size = m_file.size();
        // An empty file is never rotated, so a line longer than the limit is still written whole.
        // With a limit of 1048576 and 1048500 bytes present, a line of 76 bytes rotates first,
        // while one of 75 does not.
        if (size > 0 && size + line.size() >= m_maxBytes)
            rollOver();
        // Reopening after a rotation can fail; the line then reaches the console only.
        if (!m_file.isOpen())
            return;
        m_file.write(line);
        // Flushed line by line, so that a crash does not lose what QFile had buffered.
        m_file.flush();
    }

private:
    void rollOver()
    {
        m_file.close();
        const QByteArray base = QFile::encodeName(m_path);
        // Runs from the oldest down, so each target name is already vacated. With three backups,
        // .2 replaces .3, then .1 becomes .2, and the live file becomes .1 below. With one backup
        // the loop does nothing and the old .1 is replaced.
        for (int i = m_backupCount - 1; i >= 1; --i) {
            const QByteArray from = base + '.' + QByteArray::number(i);
            const QByteArray to = base + '.' + QByteArray::number(i + 1);
            if (QFile::exists(QString::fromLocal8Bit(from)))
                std::rename(from.constData(), to.constData());
        }
        const QByteArray first = base + ".1";
        std::rename(base.constData(), first.constData());
        // Anything beyond the kept count (left over from a larger setting) goes.
        for (int i = m_backupCount + 1;; ++i) {
            const QString extra = m_path + u'.' + QString::number(i);
            // Stops at the first number that does not exist.
            if (!QFile::exists(extra))
                break;
            QFile::remove(extra);
        }
        QString ignored;
        // Creates a new, empty live file. The reason for a failure is dropped; write() notices by
        // the closed file.
        open(&ignored);
    }

    QString m_path;
    qint64 m_maxBytes;
    int m_backupCount;
    QFile m_file;
};

struct Outputs
{
    Level level{Level::Info};
    bool debugLayout{false};
    std::unique_ptr<RotatingFile> file;
    QString filePath;
};

// Held for a whole write, rotation included, so lines from different threads neither mix nor reach
// a file that is being renamed.
QMutex g_mutex;
Outputs g_outputs;
// Kept outside g_outputs so that messages below the level are dropped without waiting for the
// mutex.
std::atomic<int> g_level{int(Level::Info)};

Level levelOf(QtMsgType type)
{
    // Raises critical messages only: a warning logged under a CriticalMark stays a warning.
    if (t_nextIsCritical && (type == QtCriticalMsg || type == QtFatalMsg))
        return Level::Critical;
    switch (type) {
    case QtDebugMsg:
        return Level::Debug;
    case QtInfoMsg:
        return Level::Info;
    case QtWarningMsg:
        return Level::Warning;
    case QtCriticalMsg:
        return Level::Error;
    case QtFatalMsg:
        return Level::Critical;
    }
    return Level::Info;
}

void messageHandler(QtMsgType type, const QMessageLogContext &context, const QString &rawMessage)
{
    const Level level = levelOf(type);
    // Needed besides categoryFilter(), which leaves Qt's own categories to their previous filter.
    if (int(level) < g_level.load(std::memory_order_relaxed))
        return;
    // One place for every message: what modules log may hold text from outside.
    const QString message = escape_outside_text(rawMessage);
    const QString stamp = format_timestamp(QDateTime::currentDateTime());
    const QString channel = QString::fromLatin1(context.category ? context.category : "default");
    const QString function = bare_function_name(context.function);
    const QString longLine =
            format_long_line(stamp, channel, level, function, context.line, message) + u'\n';

    QMutexLocker lock(&g_mutex);
    // The debug layout affects the console alone; the file gets the long line either way.
    const QByteArray console =
            g_outputs.debugLayout ? longLine.toUtf8()
                                  : (format_short_line(stamp, level, message) + u'\n').toUtf8();
    std::fwrite(console.constData(), 1, size_t(console.size()), stderr);
    std::fflush(stderr);
    if (g_outputs.file)
        g_outputs.file->write(longLine.toUtf8());
}

// Tolbrin's own channels follow the root level; Qt's keep their defaults, filtered again above.
QLoggingCategory::CategoryFilter g_previousFilter = nullptr;

void categoryFilter(QLoggingCategory *category)
{
    if (qstrncmp(category->categoryName(), "Tolbrin", 7) != 0) {
        // Still null while the first installFilter() call has not returned.
        if (g_previousFilter)
            g_previousFilter(category);
        return;
    }
    const int level = g_level.load(std::memory_order_relaxed);
    category->setEnabled(QtDebugMsg, level <= int(Level::Debug));
    category->setEnabled(QtInfoMsg, level <= int(Level::Info));
    category->setEnabled(QtWarningMsg, level <= int(Level::Warning));
    // Stays on at every level because a category cannot tell ERROR from CRITICAL. At level
    // Critical, plain errors are dropped later, in messageHandler().
    category->setEnabled(QtCriticalMsg, true);
}

// The message handler and the category filter, installed once for the whole process.
void installHandlers()
{
    // The static initializer runs once, even with several threads calling. That also protects
    // g_previousFilter: a second assignment would store categoryFilter() itself, which would then
    // call itself without end for Qt's categories.
    static const bool installed = [] {
        qInstallMessageHandler(messageHandler);
        g_previousFilter = QLoggingCategory::installFilter(categoryFilter);
        return true;
    }();
    Q_UNUSED(installed);
}

void storeLevel(Level level)
{
    // Stored before the filter runs, because the filter reads it.
    g_level.store(int(level));
    // Re-run the filter so every existing category sees the new level.
    QLoggingCategory::installFilter(categoryFilter);
}

} // namespace

// Marks all critical messages of this thread during the object's lifetime, not just the next one.
// The flag is not counted, so when two marks nest, the end of the inner one ends both.
CriticalMark::CriticalMark()
{
    t_nextIsCritical = true;
}
CriticalMark::~CriticalMark()
{
    t_nextIsCritical = false;
}

QString level_name(Level level)
{
    switch (level) {
    case Level::Debug:
        return QStringLiteral("DEBUG");
    case Level::Info:
        return QStringLiteral("INFO");
    case Level::Warning:
        return QStringLiteral("WARNING");
    case Level::Error:
        return QStringLiteral("ERROR");
    case Level::Critical:
        return QStringLiteral("CRITICAL");
    }
    return QStringLiteral("INFO");
}

QString format_timestamp(const QDateTime &when)
{
    return when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss,zzz"));
}

// Gives, for example, "<timestamp> | TolbrinQueue | ERROR | pump:42 | text".
QString format_long_line(const QString &timestamp, const QString &channel, Level level,
                         const QString &function, int line, const QString &message)
{
    return timestamp + QStringLiteral(" | ") + channel + QStringLiteral(" | ") + level_name(level) +
           QStringLiteral(" | ") + function + u':' + QString::number(line) + QStringLiteral(" | ") +
           message;
}

QString format_short_line(const QString &timestamp, Level level, const QString &message)
{
    return timestamp + QStringLiteral(" | ") + level_name(level) + QStringLiteral(" | ") + message;
}

QString escape_outside_text(const QString &text)
{
    const auto isControl = [](char16_t c) {
        return c < 0x20 || (c >= 0x7f && c <= 0x9f) || c == 0x2028 || c == 0x2029;
    };
    QString result;
    // Text without such characters, the usual case, is passed on without being rebuilt.
    if (std::any_of(text.cbegin(), text.cend(), [&](QChar c) { return isControl(c.unicode()); })) {
        result.reserve(text.size() + 16);
        for (const QChar c : text) {
            const char16_t u = c.unicode();
            if (!isControl(u))
                result.append(c);
            else if (u == u'\n')
                result.append(QLatin1String("\\n"));
            else if (u == u'\r')
                result.append(QLatin1String("\\r"));
            else if (u == u'\t')
                result.append(QLatin1String("\\t"));
            else if (u > 0xff)
                result.append(QStringLiteral("\\u%1").arg(uint(u), 4, 16, QLatin1Char('0')));
            else
                result.append(QStringLiteral("\\x%1").arg(uint(u), 2, 16, QLatin1Char('0')));
        }
    } else {
        result = text;
    }
    // Skips the regular expression for messages that hold no URL.
    if (!result.contains(QLatin1String("://")))
        return result;
    // The user information ends at the last "@" before the path, query or fragment; a password
    // may hold "@" and ":".
    static const QRegularExpression password(
            QStringLiteral(R"(([A-Za-z][A-Za-z0-9+.-]*://[^/?#\s:@]*):[^/?#\s]*@)"));
    result.replace(password, QStringLiteral("\\1:***@"));
    return result;
}

// Reduces "void InfoFetchScheduler::start(QList<Fetch>)" first to "void
// InfoFetchScheduler::start", then to "start". For a free function such as "char *name(int)", the
// cut at the last blank leaves "*name", and the star is removed at the end.
QString bare_function_name(const char *signature)
{
    if (!signature || !*signature)
        return QStringLiteral("<module>");
    QString name = QString::fromLatin1(signature);
    // The first parenthesis, so a lambda inside a function is logged under the name of that
    // function.
    const int paren = name.indexOf(u'(');
    if (paren > 0)
        name.truncate(paren);
    const int scope = name.lastIndexOf(QStringLiteral("::"));
    if (scope >= 0)
        name = name.mid(scope + 2);
    const int blank = name.lastIndexOf(u' ');
    if (blank >= 0)
        name = name.mid(blank + 1);
    name.remove(u'*');
    name.remove(u'&');
    return name.isEmpty() ? QStringLiteral("<module>") : name;
}

// 0 or less gives 1 MB (1048576 bytes), and 500 gives 100 MB (104857600).
qint64 clamp_max_log_bytes(int max_log_size_mb)
{
    return qint64(qBound(1, max_log_size_mb, 100)) * 1024 * 1024;
}

// At least one, as rollOver() always fills ".1". The live file is not included, so 20 can mean 21
// files.
int clamp_max_log_files(int max_log_files)
{
    return qBound(1, max_log_files, 20);
}

Level level_for(bool debug_mode, bool development_run)
{
    // Debug mode wins over the kind of run.
    if (debug_mode)
        return Level::Debug;
    return development_run ? Level::Info : Level::Warning;
}

Level current_level()
{
    return Level(g_level.load());
}

QString current_log_file()
{
    QMutexLocker lock(&g_mutex);
    return g_outputs.filePath;
}

void set_level(Level level)
{
    // Must come before storeLevel(), whose installFilter() call would otherwise make
    // categoryFilter() the previous filter remembered later.
    installHandlers();
    {
        QMutexLocker lock(&g_mutex);
        g_outputs.level = level;
    }
    storeLevel(level);
}

// Uses the limits as given, without the clamping that setup_enhanced_logging() applies. On failure
// the outputs stay unchanged, and error, which may be null, receives the reason.
bool attach_file_output(const QString &folder, qint64 max_bytes, int backup_count, QString *error)
{
    installHandlers();
    QString reason;
    if (folder.isEmpty() || !QDir().mkpath(folder)) {
        reason = QStringLiteral("cannot create the logs folder ") + folder;
    } else {
        QMutexLocker lock(&g_mutex);
        // An attached file is kept and counts as success, even if the folder or the limits differ.
        if (g_outputs.file)
            return true;
        const QString path = QDir(folder).filePath(QStringLiteral("tolbrin.log"));
        auto file = std::make_unique<RotatingFile>(path, max_bytes, backup_count);
        if (file->open(&reason)) {
            g_outputs.file = std::move(file);
            g_outputs.filePath = path;
            return true;
        }
    }
    if (error)
        *error = reason;
    return false;
}

bool detach_file_output()
{
    std::unique_ptr<RotatingFile> detached;
    {
        QMutexLocker lock(&g_mutex);
        detached = std::move(g_outputs.file);
        // Cleared together with the file, so current_log_file() never names one that is detached.
        g_outputs.filePath.clear();
    }
    return detached != nullptr; // closed as it goes, outside the lock
}

} // namespace logging

void setup_enhanced_logging(bool debug_mode, bool save_logs, int max_log_size_mb, int max_log_files)
{
    using namespace logging;
    const Level level = level_for(debug_mode, !PathManager::is_frozen());

    // Prepared before the lock is taken, so other threads keep logging to the previous file
    // meanwhile. If saving is off or opening fails, this stays null and the swap below leaves no
    // file attached.
    std::unique_ptr<RotatingFile> file;
    QString filePath;
    QString fileError;
    if (save_logs) {
        const QString dir = PathManager::logs_dir();
        if (dir.isEmpty() || !QDir().mkpath(dir)) {
            fileError = QStringLiteral("cannot create the logs folder ") + dir;
        } else {
            filePath = QDir(dir).filePath(QStringLiteral("tolbrin.log"));
            file = std::make_unique<RotatingFile>(filePath, clamp_max_log_bytes(max_log_size_mb),
                                                  clamp_max_log_files(max_log_files));
            if (!file->open(&fileError)) {
                file.reset();
                // An empty path tells the report at the end that there is no file.
                filePath.clear();
            }
        }
    }

    {
        QMutexLocker lock(&g_mutex);
        g_outputs.level = level;
        g_outputs.debugLayout = debug_mode;
        g_outputs.file = std::move(file); // closes the previous file, if any
        g_outputs.filePath = filePath;
    }
    installHandlers();
    storeLevel(level);

    // Printed directly to stdout, so it appears whatever the level; as an info message it would be
    // dropped at level Warning.
    if (!filePath.isEmpty()) {
        const QByteArray text = (QStringLiteral("📝 Log file: ") + filePath + u'\n').toUtf8();
        std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
        std::fflush(stdout);
    } else if (save_logs) {
        const QByteArray text = (QStringLiteral("⚠️  Warning: Could not setup file logging: ") +
                                 fileError + u'\n')
                                        .toUtf8();
        std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
        std::fflush(stdout);
    }
}
