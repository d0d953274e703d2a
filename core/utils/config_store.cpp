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

#include <cmath>

const QString ConfigManager::config_file = QStringLiteral("config.json");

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
            {QStringLiteral("quality_presets"),
             QJsonObject{{QStringLiteral("high"), preset("1080p", "320kbps")},
                         {QStringLiteral("medium"), preset("720p", "192kbps")},
                         {QStringLiteral("low"), preset("480p", "128kbps")}}},
    };
}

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

int config_whole_number(const QJsonValue &value, int fallback)
{
    if (value.isDouble()) {
        const double number = value.toDouble();
        if (std::isfinite(number) && number == std::floor(number) && std::abs(number) < 1e9)
            return int(number);
        return fallback;
    }
    if (value.isString()) {
        bool ok = false;
        const int number = value.toString().trimmed().toInt(&ok);
        return ok ? number : fallback;
    }
    return fallback;
}

bool config_flag(const QJsonValue &value, bool fallback)
{
    return value.isBool() ? value.toBool() : fallback;
}

QByteArray serialize_config(const Config &config)
{
    return QJsonDocument(config).toJson(QJsonDocument::Indented);
}

ConfigManager::ConfigManager(const QString &config_dir)
    : m_configPath(QDir(config_dir).filePath(config_file))
    , m_defaults(::default_config())
{
    if (config_dir.isEmpty() || !QDir().mkpath(config_dir))
        m_error = QStringLiteral("cannot create the configuration folder ") + config_dir;
}

Config ConfigManager::mergeAndValidate(const Config &defaults, const QJsonObject &loaded) const
{
    Config merged = defaults;
    for (auto it = loaded.begin(); it != loaded.end(); ++it) {
        const auto known = defaults.constFind(it.key());
        if (known == defaults.constEnd()) {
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
    if (m_cachedConfig && !m_cachedConfig->isEmpty() && exists &&
        file_mtime_ns(m_configPath) == m_lastModifiedNs)
        return *m_cachedConfig;

    Config result = m_defaults;
    if (exists) {
        const qint64 mtime = file_mtime_ns(m_configPath);
        QFile file(m_configPath);
        if (!file.open(QIODevice::ReadOnly)) {
            qCCritical(lcConfigManager).noquote()
                    << QStringLiteral("Error loading configuration: ") + file.errorString();
        } else {
            QJsonParseError parseError;
            const QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &parseError);
            if (parseError.error != QJsonParseError::NoError) {
                qCCritical(lcConfigManager).noquote()
                        << QStringLiteral("Invalid JSON in config file: ") +
                                   parseError.errorString() + QStringLiteral(" at offset ") +
                                   QString::number(parseError.offset);
                const QString copy =
                        m_configPath + QStringLiteral(".corrupted_") +
                        QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss"));
                QString error;
                if (copy_file_with_times(m_configPath, copy, &error))
                    qCWarning(lcConfigManager).noquote()
                            << QStringLiteral("Copied the damaged configuration to ") + copy;
                else
                    qCWarning(lcConfigManager).noquote()
                            << QStringLiteral("Could not copy the damaged configuration: ") + error;
            } else if (!document.isObject()) {
                qCCritical(lcConfigManager)
                        << "Error loading configuration: the file does not hold a JSON object";
            } else {
                result = mergeAndValidate(m_defaults, document.object());
                m_lastModifiedNs = mtime;
            }
        }
    } else {
        saveLocked(result);
        qCInfo(lcConfigManager) << "Created default configuration file";
    }
    m_cachedConfig = result;
    return result;
}

bool ConfigManager::save_config(const Config &config, QString *error)
{
    QMutexLocker lock(&m_mutex);
    return saveLocked(config, error);
}

bool ConfigManager::saveLocked(const Config &config, QString *error)
{
    const QString dir = QFileInfo(m_configPath).absolutePath();
    if (!QDir().mkpath(dir)) {
        const QString reason = QStringLiteral("cannot create the folder ") + dir;
        qCCritical(lcConfigManager).noquote()
                << QStringLiteral("Error saving configuration: ") + reason;
        if (error)
            *error = reason;
        return false;
    }
    if (QFileInfo::exists(m_configPath)) {
        QString backupError;
        if (!copy_file_with_times(m_configPath, m_configPath + QStringLiteral(".backup"),
                                  &backupError))
            qCWarning(lcConfigManager).noquote()
                    << QStringLiteral("Could not create config backup: ") + backupError;
    }
    QString reason;
    if (!write_file_atomically(m_configPath, serialize_config(config), &reason)) {
        qCCritical(lcConfigManager).noquote()
                << QStringLiteral("Error saving configuration: ") + reason;
        if (error)
            *error = reason;
        return false;
    }
    m_cachedConfig = config;
    m_lastModifiedNs = file_mtime_ns(m_configPath);
    qCInfo(lcConfigManager) << "Configuration saved successfully";
    return true;
}

namespace {
QMutex g_storeMutex;
std::unique_ptr<ConfigManager> g_store;
} // namespace

ConfigManager *get_config_manager()
{
    QMutexLocker lock(&g_storeMutex);
    if (!g_store) {
        auto store = std::make_unique<ConfigManager>(SystemUtils::get_config_dir());
        if (!store->error().isEmpty()) {
            qCCritical(lcConfigManager).noquote()
                    << QStringLiteral("Error creating the configuration store: ") + store->error();
            return nullptr;
        }
        g_store = std::move(store);
    }
    return g_store.get();
}

void reset_config_manager_for_tests()
{
    QMutexLocker lock(&g_storeMutex);
    g_store.reset();
}
