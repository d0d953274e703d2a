#pragma once

#include <QJsonObject>
#include <QRecursiveMutex>
#include <QString>

#include <memory>
#include <optional>

// The configuration dictionary: string keys, JSON values. Kinds matter (see the key table).
using Config = QJsonObject;

// Reads and writes "config.json" in the configuration folder, merged with the built-in defaults.
// One per process (get_config_manager()); safe to use from any thread.
class ConfigManager final
{
public:
    // Fixes config_path and makes the configuration folder; error() says when it could not.
    explicit ConfigManager(const QString &config_dir);

    // Empty when the store is usable.
    QString error() const { return m_error; }

    // A fresh copy on every call; an unchanged file is not read again.
    Config load_config();
    // Writes the dictionary as it is, through a temporary file renamed over "config.json". The
    // file replaced is kept as ".backup" when it loaded cleanly (a hard link where the file
    // system has them, so the configuration is written once); otherwise ".backup" keeps the last
    // one that did. Never throws; returns false (and logs, with the reason in *error) when the
    // write failed, leaving "config.json" as it was.
    bool save_config(const Config &config, QString *error = nullptr);

    QString config_path() const { return m_configPath; }
    const Config &defaults() const { return m_defaults; }

    static const QString config_file; // "config.json"
    // A larger file is no configuration: it is set aside unread ("config.json.corrupted_<time>")
    // and the defaults take its place.
    static constexpr qint64 max_file_size = 1024 * 1024;

private:
    Config mergeAndValidate(const Config &defaults, const QJsonObject &loaded) const;
    bool saveLocked(const Config &config, QString *error = nullptr);
    // True when the oversized file was set aside, so that the defaults take its place.
    bool setAsideOversized();
    // Merges the file into result; a damaged file leaves result as it was.
    void readInto(Config &result);
    // Copies a file that is not valid JSON to "config.json.corrupted_<time>".
    void keepDamagedCopy();
    // Keeps the file about to be replaced as ".backup" when it loaded cleanly.
    void keepBackup();

    QString m_configPath;
    QString m_error;
    Config m_defaults;
    std::optional<Config> m_cachedConfig;
    qint64 m_lastModifiedNs{0};
    // Modification time of the file as it last loaded cleanly or was written here; -1: none.
    qint64 m_cleanModifiedNs{-1};
    QRecursiveMutex m_mutex;
};

// The 48 default keys.
Config default_config();

// Kinds a value must have for its key.
enum class ConfigKind { Text, Bool, WholeNumber, Object };
ConfigKind config_kind_of(const QJsonValue &default_value);
bool config_value_matches_kind(const QJsonValue &value, ConfigKind kind);

// The process-wide store, created on first call. Returns nullptr (and logs) when it cannot be
// created, e.g. the configuration folder cannot be made.
ConfigManager *get_config_manager();
// Tests point the store at a new folder (the next get_config_manager() makes a new one).
void reset_config_manager_for_tests();

// Typed reads of one configuration value. A whole number is a JSON number without a fraction or
// a text holding one ("12", " 12 "); anything else, a missing value included, gives the fallback.
int config_whole_number(const QJsonValue &value, int fallback);
// A switch is a JSON true or false; anything else gives the fallback.
bool config_flag(const QJsonValue &value, bool fallback);

// The configuration as JSON text: sorted keys, 4-space indentation, non-ASCII kept as is.
QByteArray serialize_config(const Config &config);
