/*
 * Loads, repairs and saves the application's configuration on top of the store that
 * get_config_manager() returns. At load the stored values go through validate_and_fix_config(),
 * which replaces unusable ones in place and logs most of its repairs; without a store the caller
 * gets get_fallback_config() instead, which skips the repair. Loading does not write repaired
 * values back, so they reach the store only when a caller passes them to
 * save_enhanced_configuration().
 */
#include "core/config_manager.h"

#include "core/logging.h"
#include "core/ui_language.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>

namespace {

// A number setting with its inclusive limits. The fallback must itself lie between low and high,
// or each load would replace a bad value with another bad one.
struct Range
{
    const char *key;
    int low;
    int high;
    int fallback;
};

constexpr Range kRanges[] = {
        {"max_concurrent_downloads", 1, 5, 2}, {"font_size", 8, 24, 11},
        {"network_timeout", 5, 120, 30},       {"retry_attempts", 1, 10, 3},
        {"cache_retention_days", 1, 90, 7},    {"history_retention_days", 1, 365, 30},
};

// Settings that must be stored as true or false. A new switch has to be listed here to have values
// of another type converted.
constexpr const char *kSwitches[] = {
        "monitor_clipboard",       "auto_add_clipboard",      "convert_to_mp3",
        "auto_start_downloads",    "remember_window_state",   "minimize_to_tray",
        "completion_notification", "debug_logging",           "save_logs",
        "cache_enabled",           "thumbnail_cache_enabled", "auto_update_engines",
        "remember_queue",
};

// Reads a value of another type as a switch: zero, an empty string, an empty array or object and
// null give false, the rest true. A string counts by being non-empty, not by what it says.
bool truthy(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Bool:
        return value.toBool();
    case QJsonValue::Double:
        return value.toDouble() != 0.0;
    case QJsonValue::String:
        return !value.toString().isEmpty();
    case QJsonValue::Array:
        return !value.toArray().isEmpty();
    case QJsonValue::Object:
        return !value.toObject().isEmpty();
    default:
        return false;
    }
}

} // namespace

Config &validate_and_fix_config(Config &config)
{
    // A missing theme, or one that is not a string, reads as an empty string here and so ends up
    // as light_theme too.
    const QString theme = config.value(QStringLiteral("theme")).toString();
    if (theme != u"light_theme" && theme != u"dark_theme" && theme != u"auto") {
        qCWarning(lcConfigManager).noquote()
                << QStringLiteral("Invalid theme '") +
                           config.value(QStringLiteral("theme")).toVariant().toString() +
                           QStringLiteral("', using light_theme");
        config.insert(QStringLiteral("theme"), QStringLiteral("light_theme"));
    }

    // Unlike the theme, a missing language is left missing; only a value that is present and not
    // among the choices is replaced.
    if (const QJsonValue language = config.value(QStringLiteral("language"));
        !language.isUndefined() && !ui_language::choices().contains(language.toString())) {
        qCWarning(lcConfigManager).noquote() << QStringLiteral("Invalid language '") +
                                                        language.toVariant().toString() +
                                                        QStringLiteral("', using system");
        config.insert(QStringLiteral("language"), QStringLiteral("system"));
    }

    for (const Range &range : kRanges) {
        const QString key = QLatin1String(range.key);
        // Absent keys are not filled in, so readers of the configuration still need defaults of
        // their own.
        if (!config.contains(key))
            continue;
        const QJsonValue value = config.value(key);
        // A value that is not a number reads as one below the lower limit and so can never pass as
        // in range. For font_size (8 to 24, default 11), 30 is replaced by 11, and so is the
        // string "12", because isDouble() is false for it.
        const double number = value.toDouble(double(range.low) - 1.0);
        if (value.isDouble() && number >= range.low && number <= range.high)
            continue;
        qCWarning(lcConfigManager).noquote()
                << QStringLiteral("Config value %1=%2 is outside %3..%4, using default %5")
                           .arg(key, value.toVariant().toString())
                           .arg(range.low)
                           .arg(range.high)
                           .arg(range.fallback);
        config.insert(key, range.fallback);
    }

    const QString outputDir = config.value(QStringLiteral("default_output_dir")).toString();
    if (!outputDir.isEmpty()) {
        // The cleaned path serves only the check and the creation of the folder; a usable setting
        // stays in the configuration as it was written.
        const QString normalised = QDir::cleanPath(QDir::fromNativeSeparators(outputDir));
        if (!QFileInfo(normalised).isDir()) {
            // The folder is looked at again after mkpath(), so that only one that is really there
            // counts as created. Otherwise the setting is cleared, and later code sees an empty
            // string, the same as in the fallback configuration.
            if (QDir().mkpath(normalised) && QFileInfo(normalised).isDir()) {
                qCInfo(lcConfigManager).noquote()
                        << QStringLiteral("Created output directory: ") + normalised;
            } else {
                qCWarning(lcConfigManager).noquote()
                        << QStringLiteral("Cannot create output directory ") + normalised +
                                   QStringLiteral(", clearing default_output_dir");
                config.insert(QStringLiteral("default_output_dir"), QString());
            }
        }
    }

    // Values that are already boolean are not touched, and absent switches stay absent. The number
    // 1 becomes true and null becomes false, without a log line.
    for (const char *name : kSwitches) {
        const QString key = QLatin1String(name);
        if (config.contains(key) && !config.value(key).isBool())
            config.insert(key, truthy(config.value(key)));
    }
    return config;
}

// Holds only part of the settings: network_timeout or remember_queue, for example, are absent. Its
// theme, font size and download count pass validate_and_fix_config() unchanged and should go on
// doing so when edited.
Config get_fallback_config()
{
    return Config{
            {QStringLiteral("app_version"), QStringLiteral("2.0.0")},
            {QStringLiteral("theme"), QStringLiteral("light_theme")},
            {QStringLiteral("font_size"), 11},
            {QStringLiteral("max_concurrent_downloads"), 2},
            {QStringLiteral("default_output_dir"), QString()},
            {QStringLiteral("default_format"), QStringLiteral("MP4")},
            {QStringLiteral("default_quality"), QStringLiteral("720p")},
            {QStringLiteral("convert_to_mp3"), false},
            {QStringLiteral("monitor_clipboard"), false},
            {QStringLiteral("auto_add_clipboard"), false},
            {QStringLiteral("auto_start_downloads"), true},
            {QStringLiteral("remember_window_state"), true},
            {QStringLiteral("completion_notification"), true},
            {QStringLiteral("debug_logging"), false},
            {QStringLiteral("save_logs"), true},
            {QStringLiteral("cache_enabled"), true},
            {QStringLiteral("first_run"), true},
            {QStringLiteral("auto_update_engines"), true},
    };
}

Config load_enhanced_configuration()
{
    ConfigManager *store = get_config_manager();
    if (!store) {
        qCCritical(lcConfigManager) << "Error loading configuration: the store cannot be created";
        qCWarning(lcConfigManager) << "Using fallback configuration";
        return get_fallback_config();
    }
    Config config = store->load_config();
    validate_and_fix_config(config);
    qCInfo(lcConfigManager).noquote()
            << QStringLiteral("Configuration loaded: theme=") +
                       config.value(QStringLiteral("theme")).toString() +
                       QStringLiteral(", output folder='") +
                       config.value(QStringLiteral("default_output_dir")).toString() +
                       QStringLiteral("', format=") +
                       config.value(QStringLiteral("default_format")).toString() +
                       QStringLiteral(", concurrent downloads=") +
                       QString::number(
                               config.value(QStringLiteral("max_concurrent_downloads")).toInt());
    return config;
}

// Hands config over as it is, without validate_and_fix_config(). True says that a store was there
// to take it, not that the data has been written.
bool save_enhanced_configuration(const Config &config)
{
    ConfigManager *store = get_config_manager();
    if (!store) {
        qCCritical(lcConfigManager) << "Error saving configuration: the store cannot be reached";
        return false;
    }
    store->save_config(config);
    return true;
}
