/*
 * Loads a JSON settings file over a table of defaults, keeps the result in memory while the file's
 * modification time stands still, and saves by replacing the file in one step. Loading runs from
 * load_config() through readInto() and parseConfig(), which turns unreadable values into null, to
 * mergeAndValidate(), which puts defaults in place of wrong kinds. Saving runs through
 * saveLocked(), where keepBackup() has to come before the replacement. Both paths share the cached
 * dictionary and two modification times under m_mutex: one tells whether the cache is current, the
 * other whether the file on disk is fit to become the backup.
 */
#include "core/utils/config_store.h"

#include "core/logging.h"
#include "core/update/engine_releases.h"
#include "core/utils/file_utils.h"
#include "core/utils/system_utils.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMutex>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <unistd.h>

// Set during static initialisation, so a ConfigManager must not be built from another source
// file's static initialiser: the name could still be empty there.
const QString ConfigManager::config_file = QStringLiteral("config.json");

// The JSON type of each default also decides what the loader accepts for that key: 3 demands a
// whole number, QString() a text, false a switch. Changing a default's type makes values already
// stored in the old type fall back to the new default.
Config default_config()
{
    auto preset = [](const char *video, const char *audio) {
        return QJsonObject{{QStringLiteral("video"), QLatin1String(video)},
                           {QStringLiteral("audio"), QLatin1String(audio)}};
    };
    // One table for every key: the loader, the merge and the repair read it.
    return Config{
            {QStringLiteral("app_version"), QStringLiteral("2.0.0")},
            {QStringLiteral("first_run"), true},
            {QStringLiteral("last_update_check"), 0},
            {QStringLiteral("check_for_updates"), true},
            {QStringLiteral("auto_update_engines"), true},
            // Where Update Engines takes yt-dlp and Deno from, and the daily release check.
            {QStringLiteral("engine_source"), QStringLiteral("auto")},
            {QStringLiteral("ytdlp_channel"), QStringLiteral("stable")},
            {QStringLiteral("ytdlp_release_url"), kOfficialYtdlpReleaseUrl},
            {QStringLiteral("deno_release_url"), kOfficialDenoReleaseUrl},
            {QStringLiteral("engine_release_last_check"), 0},
            {QStringLiteral("engine_release_notified"), QString()},
            {QStringLiteral("max_concurrent_downloads"), 2},
            {QStringLiteral("default_output_dir"), QString()},
            {QStringLiteral("default_format"), QStringLiteral("MP4")},
            {QStringLiteral("default_quality"), QStringLiteral("720p")},
            {QStringLiteral("convert_to_mp3"), false},
            {QStringLiteral("auto_start_downloads"), true},
            {QStringLiteral("remember_queue"), false},
            {QStringLiteral("retry_attempts"), 3},
            {QStringLiteral("network_timeout"), 30},
            {QStringLiteral("theme"), QStringLiteral("light_theme")},
            {QStringLiteral("font_size"), 11},
            {QStringLiteral("remember_window_state"), true},
            {QStringLiteral("minimize_to_tray"), false},
            {QStringLiteral("show_splash_screen"), true},
            {QStringLiteral("animation_enabled"), true},
            {QStringLiteral("monitor_clipboard"), false},
            {QStringLiteral("auto_add_clipboard"), false},
            {QStringLiteral("clipboard_check_interval"), 250},
            {QStringLiteral("completion_notification"), true},
            {QStringLiteral("show_ffmpeg_warning"), true},
            {QStringLiteral("notification_duration"), 5000},
            {QStringLiteral("keep_download_history"), true},
            {QStringLiteral("history_retention_days"), 30},
            {QStringLiteral("cache_enabled"), true},
            {QStringLiteral("cache_retention_days"), 7},
            {QStringLiteral("thumbnail_cache_enabled"), true},
            {QStringLiteral("thumbnail_cache_retention_days"), 30},
            {QStringLiteral("max_cache_size_mb"), 100},
            {QStringLiteral("debug_logging"), false},
            {QStringLiteral("save_logs"), true},
            {QStringLiteral("log_level"), QStringLiteral("INFO")},
            {QStringLiteral("max_log_files"), 5},
            {QStringLiteral("max_log_size_mb"), 10},
            {QStringLiteral("collect_statistics"), true},
            {QStringLiteral("share_anonymous_stats"), false},
            {QStringLiteral("ytdlp_version"), QString()},
            {QStringLiteral("ffmpeg_path"), QString()},
            {QStringLiteral("use_bundled_ffmpeg"), true},
            {QStringLiteral("custom_ytdlp_args"), QString()},
            {QStringLiteral("proxy_enabled"), false},
            {QStringLiteral("proxy_url"), QString()},
            {QStringLiteral("user_agent"), QString()},
            // The download options a new item starts with (DownloadOptions::to_json): none.
            {QStringLiteral("default_download_options"), QJsonObject()},
            // The window's language: "system" (the system's preferred languages), "en", "de" or
            // "es".
            {QStringLiteral("language"), QStringLiteral("system")},
            {QStringLiteral("quality_presets"),
             QJsonObject{{QStringLiteral("high"), preset("1080p", "320kbps")},
                         {QStringLiteral("medium"), preset("720p", "192kbps")},
                         {QStringLiteral("low"), preset("480p", "128kbps")}}},
    };
}

// Null and array defaults end up as Text too. An array default would therefore have its stored
// arrays refused, because the matching check asks for a string; a key of that sort needs its own
// kind first.
ConfigKind config_kind_of(const QJsonValue &default_value)
{
    switch (default_value.type()) {
    case QJsonValue::Bool:
        return ConfigKind::Bool;
    case QJsonValue::Double:
        return ConfigKind::WholeNumber;
    case QJsonValue::Object:
        return ConfigKind::Object;
    default:
        return ConfigKind::Text;
    }
}

bool config_value_matches_kind(const QJsonValue &value, ConfigKind kind)
{
    switch (kind) {
    case ConfigKind::Bool:
        return value.isBool();
    case ConfigKind::WholeNumber: {
        // JSON "30" is a whole number, "30.0" or "30.5" is not; the parser keeps the difference.
        if (!value.isDouble())
            return false;
        // QJsonValue has one type for all numbers, so the variant made from it is asked whether it
        // holds an integer or a double.
        const int type = value.toVariant().typeId();
        return type == QMetaType::LongLong || type == QMetaType::Int;
    }
    case ConfigKind::Object:
        return value.isObject();
    case ConfigKind::Text:
        return value.isString();
    }
    return false;
}

// More lenient than config_value_matches_kind(): the number 30.0 and the text "30" both give 30
// here, while 30.5 gives the fallback.
int config_whole_number(const QJsonValue &value, int fallback)
{
    if (value.isDouble()) {
        const double number = value.toDouble();
        // The bound keeps the cast within int, whose largest value is 2147483647; casting a double
        // outside that range is undefined. 999999999 passes, 1e9 gives the fallback.
        if (std::isfinite(number) && number == std::floor(number) && std::abs(number) < 1e9)
            return int(number);
        return fallback;
    }
    if (value.isString()) {
        bool ok = false;
        // toInt() clears ok for text such as "12.5", for empty text and for numbers outside int's
        // range, so these give the fallback rather than 0.
        const int number = value.toString().trimmed().toInt(&ok);
        return ok ? number : fallback;
    }
    return fallback;
}

// No conversion is tried: the number 1 and the text "true" both give the fallback.
bool config_flag(const QJsonValue &value, bool fallback)
{
    return value.isBool() ? value.toBool() : fallback;
}

QByteArray serialize_config(const Config &config)
{
    return QJsonDocument(config).toJson(QJsonDocument::Indented);
}

namespace {

// The span of the JSON value the reader stopped at: the number that ends at offset, or the text
// (quotes included) that holds offset. Empty when there is none.
std::pair<qsizetype, qsizetype> refusedValueAt(const QByteArray &text, qsizetype offset,
                                               QJsonParseError::ParseError error)
{
    // The offset is used as an index below, so it is held within the text; text.size() itself
    // stays possible and means the end.
    offset = std::clamp<qsizetype>(offset, 0, text.size());
    if (error == QJsonParseError::IllegalNumber) {
        static const QByteArray numberChars = "0123456789+-.eE";
        qsizetype begin = offset;
        // Widens in both directions from the offset. In {"a":1e999} with offset 10, the closing
        // brace, begin walks back to 5 and end stays at 10, so the span is exactly 1e999.
        while (begin > 0 && numberChars.contains(text.at(begin - 1)))
            --begin;
        qsizetype end = offset;
        while (end < text.size() && numberChars.contains(text.at(end)))
            ++end;
        return {begin, end};
    }
    if (error == QJsonParseError::IllegalUTF8String) {
        const auto isQuote = [&](qsizetype at) {
            // A quote after an odd number of backslashes is escaped and belongs to the text; after
            // an even number it delimits. So \" is passed over, while the quote in \\" ends the
            // string.
            qsizetype backslashes = 0;
            while (at - 1 - backslashes >= 0 && text.at(at - 1 - backslashes) == '\\')
                ++backslashes;
            return text.at(at) == '"' && backslashes % 2 == 0;
        };
        // An offset at the very end has no character to look at, so the search starts one earlier.
        // For an empty text begin is -1 and the loop does not run.
        qsizetype begin = std::min(offset, text.size() - 1);
        while (begin >= 0 && !isQuote(begin))
            --begin;
        qsizetype end = offset;
        while (end < text.size() && !isQuote(end))
            ++end;
        // Both delimiters must be found, or replacing the span would cut into the surrounding
        // JSON. The end is one past the closing quote, so the quotes are replaced together with
        // the text.
        if (begin >= 0 && end < text.size())
            return {begin, end + 1};
    }
    return {0, 0};
}

// Parses the configuration. A value the reader refuses (a number beyond what a double holds,
// text that is not UTF-8) is read as null, so that only its key falls back to its default;
// *refused counts them. Anything else that is not JSON fails as a whole.
QJsonDocument parseConfig(QByteArray text, QJsonParseError *error, int *refused)
{
    *refused = 0;
    // Each pass parses from the start and replaces at most one value, since the reader stops at
    // the first error. The limit of 64 replacements bounds the work on a badly damaged file; after
    // that the error stays set and the caller treats the whole file as invalid.
    for (;;) {
        const QJsonDocument document = QJsonDocument::fromJson(text, error);
        if (error->error == QJsonParseError::NoError || *refused >= 64)
            return document;
        const auto [begin, end] = refusedValueAt(text, error->offset, error->error);
        // An empty span means the error is of another sort, such as a missing comma, and cannot be
        // mended by replacing one value. The error is left set for the caller.
        if (end <= begin)
            return document;
        qCWarning(lcConfigManager).noquote()
                << QStringLiteral("Config value at offset %1 cannot be read (%2)")
                           .arg(begin)
                           .arg(error->errorString());
        // The text may change length here, so offsets reported in later passes count in the
        // altered text, not in the file. A null matches no kind, which is what sends a known key
        // back to its default in mergeAndValidate().
        text.replace(begin, end - begin, "null");
        ++*refused;
    }
}

// True when the file at path would load without any repair.
bool loadsCleanly(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = read_with_limit(file, ConfigManager::max_file_size);
    QJsonParseError error;
    // One byte more than the limit may have been read, which is how an oversized file shows. The
    // plain parser is used instead of parseConfig(), so a file that needs even one value replaced
    // does not count as clean. Values of the wrong kind are not looked at here.
    return text.size() <= ConfigManager::max_file_size &&
           QJsonDocument::fromJson(text, &error).isObject() &&
           error.error == QJsonParseError::NoError;
}

} // namespace

ConfigManager::ConfigManager(const QString &config_dir)
    : m_configPath(QDir(config_dir).filePath(config_file))
    , m_defaults(::default_config())
{
    // An empty folder name is tested first, as the path would otherwise be relative to the current
    // directory. mkpath() also succeeds when the folder is already there.
    if (config_dir.isEmpty() || !QDir().mkpath(config_dir))
        m_error = QStringLiteral("cannot create the configuration folder ") + config_dir;
}

// Lays the loaded values over the defaults one top-level key at a time. A known key needs the
// right kind: "font_size": "12" is a text, so 11 stays. Objects are replaced whole, not merged: a
// stored quality_presets holding just "high" loses "medium" and "low".
Config ConfigManager::mergeAndValidate(const Config &defaults, const QJsonObject &loaded) const
{
    Config merged = defaults;
    for (auto it = loaded.begin(); it != loaded.end(); ++it) {
        const auto known = defaults.constFind(it.key());
        if (known == defaults.constEnd()) {
            // Unknown keys are carried along unchecked, so they are still there when the
            // dictionary is saved again.
            merged.insert(it.key(), it.value());
            continue;
        }
        if (config_value_matches_kind(it.value(), config_kind_of(known.value())))
            merged.insert(it.key(), it.value());
        else
            qCWarning(lcConfigManager).noquote()
                    << QStringLiteral("Config value '") + it.key() +
                               QStringLiteral("' has wrong type, using default");
    }
    return merged;
}

Config ConfigManager::load_config()
{
    QMutexLocker lock(&m_mutex);
    const bool exists = QFileInfo::exists(m_configPath);
    // The cache counts only while the file exists with the recorded time. If the file is deleted
    // while the program runs, the defaults come back and are written, not the cached values.
    if (m_cachedConfig && !m_cachedConfig->isEmpty() && exists &&
        file_mtime_ns(m_configPath) == m_lastModifiedNs)
        return *m_cachedConfig;

    Config result = m_defaults;
    bool missing = !exists;
    if (exists && QFileInfo(m_configPath).size() > max_file_size)
        missing = setAsideOversized();
    else if (exists)
        readInto(result);
    if (missing) {
        // The lock is already held, hence saveLocked(). Nothing is at the path at this point, so
        // keepBackup() returns at once and an existing ".backup" survives.
        saveLocked(result);
        qCInfo(lcConfigManager) << "Created default configuration file";
    }
    m_cachedConfig = result;
    return result;
}

// False means the rename failed and the large file is still in place; load_config() then returns
// the defaults without writing them over it.
bool ConfigManager::setAsideOversized()
{
    // Set aside unread: no configuration is this large, and reading it would take the memory
    // and the start-up time.
    QString error;
    const QString aside = set_file_aside(m_configPath, &error);
    qCCritical(lcConfigManager).noquote()
            << QStringLiteral("Error loading configuration: the file is larger than %1 bytes; ")
                               .arg(max_file_size) +
                       (aside.isEmpty() ? QStringLiteral("could not set it aside: ") + error
                                        : QStringLiteral("set aside as ") + aside);
    return !aside.isEmpty();
}

void ConfigManager::readInto(Config &result)
{
    // Taken before the contents are read. If the file changes in between, the older time is
    // recorded, and the next load sees a difference and reads again; taken afterwards, the change
    // could go unnoticed.
    const qint64 mtime = file_mtime_ns(m_configPath);
    QFile file(m_configPath);
    if (!file.open(QIODevice::ReadOnly)) {
        qCCritical(lcConfigManager).noquote()
                << QStringLiteral("Error loading configuration: ") + file.errorString();
        return;
    }
    // Read with a bound as well: the file may have grown since its size was looked at.
    const QByteArray text = read_with_limit(file, max_file_size);
    if (text.size() > max_file_size) {
        qCCritical(lcConfigManager).noquote()
                << QStringLiteral("Error loading configuration: the file is larger than %1 bytes")
                           .arg(max_file_size);
        return;
    }
    QJsonParseError parseError;
    int refused = 0;
    const QJsonDocument document = parseConfig(text, &parseError, &refused);
    if (parseError.error != QJsonParseError::NoError)
        qCCritical(lcConfigManager).noquote()
                << QStringLiteral("Invalid JSON in config file: ") + parseError.errorString() +
                           QStringLiteral(" at offset ") + QString::number(parseError.offset);
    // Runs also when the file loaded with some values replaced, because the next save would write
    // the defaults for them and the original text would be gone.
    if (parseError.error != QJsonParseError::NoError || refused > 0)
        keepDamagedCopy();
    if (parseError.error != QJsonParseError::NoError)
        return;
    // Valid JSON such as [] passes the parser without an error but has no keys to merge, so result
    // keeps the defaults.
    if (!document.isObject()) {
        qCCritical(lcConfigManager)
                << "Error loading configuration: the file does not hold a JSON object";
        return;
    }
    // Reached only when there is an object to merge. The earlier returns leave both recorded times
    // alone, so a failed read is not recorded as the current state of the file.
    result = mergeAndValidate(m_defaults, document.object());
    m_lastModifiedNs = mtime;
    // With replaced values the file is not marked clean, so keepBackup() will examine it and keep
    // the earlier backup.
    if (refused == 0)
        m_cleanModifiedNs = mtime;
}

// Copies rather than renames, so that "config.json" stays in place and the values that can still
// be read are loaded from it.
void ConfigManager::keepDamagedCopy()
{
    const QString copy = m_configPath + QStringLiteral(".corrupted_") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss"));
    QString error;
    if (copy_file_with_times(m_configPath, copy, &error))
        qCWarning(lcConfigManager).noquote()
                << QStringLiteral("Copied the damaged configuration to ") + copy;
    else
        qCWarning(lcConfigManager).noquote()
                << QStringLiteral("Could not copy the damaged configuration: ") + error;
}

bool ConfigManager::save_config(const Config &config, QString *error)
{
    QMutexLocker lock(&m_mutex);
    return saveLocked(config, error);
}

// Expects m_mutex to be held. The dictionary is written unchecked; kinds are tested on loading.
bool ConfigManager::saveLocked(const Config &config, QString *error)
{
    const QString dir = QFileInfo(m_configPath).absolutePath();
    // Made again on each save, as the folder may have been removed since the constructor ran.
    if (!QDir().mkpath(dir)) {
        const QString reason = QStringLiteral("cannot create the folder ") + dir;
        qCCritical(lcConfigManager).noquote()
                << QStringLiteral("Error saving configuration: ") + reason;
        if (error)
            *error = reason;
        return false;
    }
    // Has to come before the write, which takes the old contents away from this name. A backup
    // that fails is logged and does not stop the save.
    keepBackup();
    QString reason;
    if (!write_file_atomically(m_configPath, serialize_config(config), &reason)) {
        qCCritical(lcConfigManager).noquote()
                << QStringLiteral("Error saving configuration: ") + reason;
        if (error)
            *error = reason;
        return false;
    }
    // The cache and the times change only after a successful write; after a failure they still
    // describe the old file.
    m_cachedConfig = config;
    // Read back from the new file so that the next load_config() finds the same time and answers
    // from the cache.
    m_lastModifiedNs = file_mtime_ns(m_configPath);
    m_cleanModifiedNs = m_lastModifiedNs;
    qCInfo(lcConfigManager) << "Configuration saved successfully";
    return true;
}

void ConfigManager::keepBackup()
{
    if (!QFileInfo::exists(m_configPath))
        return;
    // A file that did not load cleanly (damaged, or changed behind the store's back so that it
    // no longer loads) never replaces the last good backup.
    if (file_mtime_ns(m_configPath) != m_cleanModifiedNs && !loadsCleanly(m_configPath)) {
        qCWarning(lcConfigManager)
                << "Kept the previous config backup: the file being replaced did not load cleanly";
        return;
    }
    const QString backup = m_configPath + QStringLiteral(".backup");
    const QByteArray backupName = QFile::encodeName(backup);
    // link() fails when the new name exists, so the old backup has to go first. ENOENT just means
    // that there was none yet. After the link both names share one file, so the save must go on
    // replacing "config.json" by a rename; writing into it would change the backup too.
    if (::unlink(backupName.constData()) != 0 && errno != ENOENT) {
        qCWarning(lcConfigManager).noquote()
                << QStringLiteral("Could not create config backup: cannot replace ") + backup;
        return;
    }
    // The file about to be replaced becomes the backup as it is (contents and times): the save
    // then renames the new file over the other name, and nothing is written twice.
    if (::link(QFile::encodeName(m_configPath).constData(), backupName.constData()) == 0)
        return;
    // Reached when the link could not be made, for example on a file system without hard links.
    QString backupError;
    if (!copy_file_with_times(m_configPath, backup, &backupError))
        qCWarning(lcConfigManager).noquote()
                << QStringLiteral("Could not create config backup: ") + backupError;
}

namespace {
// Guards the creation and removal of g_store; the store's own contents are guarded by its m_mutex.
QMutex g_storeMutex;
std::unique_ptr<ConfigManager> g_store;
} // namespace

ConfigManager *get_config_manager()
{
    QMutexLocker lock(&g_storeMutex);
    if (!g_store) {
        // Held locally until its error has been checked, so a store that failed is dropped and the
        // next call tries again.
        auto store = std::make_unique<ConfigManager>(SystemUtils::get_config_dir());
        if (!store->error().isEmpty()) {
            qCCritical(lcConfigManager).noquote()
                    << QStringLiteral("Error creating the configuration store: ") + store->error();
            return nullptr;
        }
        g_store = std::move(store);
    }
    // The pointer stays owned by g_store; callers must not delete it.
    return g_store.get();
}

// Destroys the store, so pointers obtained earlier must not be used afterwards, and no other
// thread may still be working with it.
void reset_config_manager_for_tests()
{
    QMutexLocker lock(&g_storeMutex);
    g_store.reset();
}
