#pragma once

#include <QLoggingCategory>
#include <QString>

// One channel per module; the channel name is written into every line of the log file.
Q_DECLARE_LOGGING_CATEGORY(lcMain)
Q_DECLARE_LOGGING_CATEGORY(lcConfigManager)
Q_DECLARE_LOGGING_CATEGORY(lcUtils)
Q_DECLARE_LOGGING_CATEGORY(lcPathManager)
Q_DECLARE_LOGGING_CATEGORY(lcHistoryManager)
Q_DECLARE_LOGGING_CATEGORY(lcThemeManager)
Q_DECLARE_LOGGING_CATEGORY(lcDownloader)
Q_DECLARE_LOGGING_CATEGORY(lcWorkers)
Q_DECLARE_LOGGING_CATEGORY(lcMainWindow)
Q_DECLARE_LOGGING_CATEGORY(lcNavigation)
Q_DECLARE_LOGGING_CATEGORY(lcStatusBar)
Q_DECLARE_LOGGING_CATEGORY(lcClipboard)
Q_DECLARE_LOGGING_CATEGORY(lcQueue)
Q_DECLARE_LOGGING_CATEGORY(lcQueuePage)
Q_DECLARE_LOGGING_CATEGORY(lcAddUrlPage)
Q_DECLARE_LOGGING_CATEGORY(lcHistoryPage)
Q_DECLARE_LOGGING_CATEGORY(lcImportExportPage)
Q_DECLARE_LOGGING_CATEGORY(lcConverter)
Q_DECLARE_LOGGING_CATEGORY(lcSettings)
Q_DECLARE_LOGGING_CATEGORY(lcStatistics)
Q_DECLARE_LOGGING_CATEGORY(lcTheme)
Q_DECLARE_LOGGING_CATEGORY(lcAppUpdate)
Q_DECLARE_LOGGING_CATEGORY(lcDialogs)
Q_DECLARE_LOGGING_CATEGORY(lcComponents)

namespace logging {

// Qt has no level between "critical" and "fatal"; qCCritical is logged as ERROR, and this marks
// the one statement it wraps as CRITICAL.
struct CriticalMark
{
    CriticalMark();
    ~CriticalMark();
    bool once{true};
};

enum class Level { Debug = 10, Info = 20, Warning = 30, Error = 40, Critical = 50 };

QString level_name(Level level);

// "2025-03-01 14:05:09,123", local time.
QString format_timestamp(const QDateTime &when);

// The two line layouts. The long one is used by the file and by the console in debug mode.
QString format_long_line(const QString &timestamp, const QString &channel, Level level,
                         const QString &function, int line, const QString &message);
QString format_short_line(const QString &timestamp, Level level, const QString &message);

// A message as every output writes it, so that text from outside (arguments, socket lines,
// titles, engine output) stays on its own line and shows nothing secret: newline, CR and tab as
// \n, \r, \t; other C0 controls, DEL and C1 controls as \xHH; line and paragraph separators as
// \u2028, \u2029; the password of an address ("scheme://user:password@") as "***". Printable
// text, backslashes included, is left as it is.
QString escape_outside_text(const QString &text);

// "bool ConfigManager::save_config(const QJsonObject &)" -> "save_config"
QString bare_function_name(const char *signature);

// Size limit and kept-file count of the rotating file, after clamping.
qint64 clamp_max_log_bytes(int max_log_size_mb);
int clamp_max_log_files(int max_log_files);

// The level in force: WARNING (DEBUG with debug mode) in an installed build, INFO (DEBUG) in a
// development run.
Level level_for(bool debug_mode, bool development_run);
Level current_level();

// Path of the log file, or empty when file logging is off.
QString current_log_file();

// Run-time changes that keep the other outputs (the console) as they are.
// The level of the root log and of every output.
void set_level(Level level);
// Attaches the rotating "tolbrin.log" in folder (made if missing) unless a file output is
// attached already. False, with the reason in *error, when the file cannot be opened.
bool attach_file_output(const QString &folder, qint64 max_bytes, int backup_count,
                        QString *error = nullptr);
// Detaches and closes the file output; false when none was attached.
bool detach_file_output();

} // namespace logging

#define TOLBRIN_LOG_CRITICAL(category)                                                             \
    for (logging::CriticalMark tolbrin_critical_mark; tolbrin_critical_mark.once;                  \
         tolbrin_critical_mark.once = false)                                                       \
    qCCritical(category)

// Replaces every output of the root log: the console, and the rotating "tolbrin.log" when
// save_logs is on. May be called again at any time.
void setup_enhanced_logging(bool debug_mode = false, bool save_logs = true, int max_log_size_mb = 5,
                            int max_log_files = 5);
