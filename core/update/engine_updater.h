#pragma once

#include "core/update/package_utils.h"
#include "core/update/update_settings.h"

#include <QDate>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <atomic>

class UpdateReporter;
struct WordedText;

// One engine of the bundle, in the fixed order yt-dlp, FFmpeg, FFprobe, Deno.
struct EngineDescriptor
{
    QString display_name;      // "yt-dlp", "FFmpeg", "FFprobe", "Deno"
    QString version_key;       // "yt_dlp", "ffmpeg", "ffprobe", "deno"
    QString base_name;         // "yt-dlp", "ffmpeg", "ffprobe", "deno"
    QString config_key;        // "ytdlp_path", "ffmpeg_path", "ffprobe_path", empty for Deno
    const char *description{}; // English source (context "Update") of EngineItem::description
};
const QList<EngineDescriptor> &engine_descriptors();

// Record passed from the engine check to the Engine Health dialog.
struct EngineItem
{
    QString name;
    QString description; // in the user's language
    bool installed{false};
    QString version; // printed version, "missing" or "unknown"
    QString path;    // empty when not found
    QString expected_name;
    QString source; // "system package", "Tolbrin's engines folder", ... (empty when missing)
    QString age;    // yt-dlp only: "3 years old" from the date in its version
    bool out_of_date{false}; // yt-dlp only: older than kEngineOutOfDateDays
};

// Outcome of the engine check, with the texts of the settings page's summary.
struct EngineStatusReport
{
    QList<EngineItem> items;
    int installed_count{0};
    bool all_installed{false};
    QString summary; // "✅ All 4 Tolbrin engines are installed and ready" or "⚠️ n of 4 ..."
    QString details;
    QString error; // set when the check itself failed
    bool ytdlp_out_of_date{false};
    bool python3_available{true}; // yt-dlp from its releases runs on python3
};

// "yt-dlp"/"ytdlp"/"yt_dlp" -> "yt-dlp", "ffprobe", "deno", anything else "ffmpeg"; with ".exe"
// on Windows.
QString get_engine_binary_name(const QString &engine_name);
// The same for a platform key ("windows_*" gives the ".exe" names).
QString engine_binary_name_for_platform(const QString &engine_name, const QString &platform_key);

// Per-user engine folder in the packaged program, the bin folder beside it otherwise; created.
// Empty when it cannot be had.
QString get_engine_install_dir();

// The engine file the application uses now: the configured path when it exists, else the first
// existing candidate of engine_search_paths; empty when none.
QString get_active_engine_path(const QString &engine_name, const QJsonObject &config);
// Display name -> active path (empty when missing).
QMap<QString, QString> get_active_engine_paths(const QJsonObject &config);

// Time limit of one version read.
inline constexpr int kEngineVersionTimeoutMs = 10000;
// Version text from an engine's output (stdout, or stderr when stdout is empty).
QString parse_engine_version(const QString &engine_name, const QString &std_out,
                             const QString &std_err);
// Runs the engine with "--version" / "-version": the version, "missing" or "unknown".
QString read_engine_version(const QString &engine_name, const QString &engine_path,
                            int timeout_ms = kEngineVersionTimeoutMs,
                            const std::atomic_bool *cancel = nullptr);
// Version key -> version text of the active engines.
QJsonObject get_installed_engine_versions(const QJsonObject &config,
                                          const std::atomic_bool *cancel = nullptr);

// True when any engine with a latest version is missing, older or not comparable and different.
bool compare_engine_versions(const QJsonObject &installed_versions,
                             const QJsonObject &latest_versions);
// True when the bundle should be installed (see the engine update's rules).
bool should_update_engine_bundle(const QString &latest_bundle_version,
                                 const QJsonObject &latest_engine_versions,
                                 const QJsonObject &config,
                                 const std::atomic_bool *cancel = nullptr);

// The engine check behind the Recheck Engines button: paths, versions and summary texts. cancel,
// when set, stops the version reads (those left read "unknown").
// today dates yt-dlp's version (invalid: the current date).
EngineStatusReport check_engine_status(const QJsonObject &config,
                                       const std::atomic_bool *cancel = nullptr, QDate today = {});
// One line of an engine for the Engines tab: "2023.03.04 · system package · 3 years old".
QString engine_item_line(const EngineItem &item);

// Smallest bundle accepted.
inline constexpr qint64 kMinEngineBundleBytes = 1024;

// Installs the manifest's engine bundle: download, size and digest checks, extraction, search of
// the four engines, all-or-nothing replacement, then the configuration keys. Runs on the calling
// thread (a local event loop keeps the progress dialog alive). One installation at a time per
// process: a second call while one runs logs "Engine update already running." and returns.
class EngineUpdater final
{
public:
    struct Options
    {
        QString install_dir;    // empty: get_engine_install_dir()
        QString temp_dir;       // empty: the system's temporary folder
        bool save_config{true}; // write config.json through the store after an installation
        // When set, stops the installation before it changes anything (after the download, before
        // the extraction, before the replacement) and the version reads after it. Once the files
        // are being replaced the replacement is finished, so the engines are the old set or the
        // new one.
        const std::atomic_bool *cancel{nullptr};
        // Where the bundle download stops when the manifest gives no "size".
        qint64 max_package_bytes{kMaxPackageBytes};
    };

    EngineUpdater(UpdateReporter &reporter, UpdateSettings settings);
    EngineUpdater(UpdateReporter &reporter, UpdateSettings settings, Options options);

    // The whole Update Engines action. config is the window's live configuration; on success it
    // receives the new engine keys (and is saved). True only when engines were installed.
    bool update_engines(QJsonObject &config);

    // Steps from a manifest's bundle entry on (used by update_engines and by tests).
    bool install_engine_bundle(QJsonObject &config, const QJsonObject &bundle_entry,
                               const QString &bundle_version, const QJsonObject &latest_versions);

    static bool is_running();

private:
    bool installLocked(QJsonObject &config, const QJsonObject &bundle_entry,
                       const QString &bundle_version, const QJsonObject &latest_versions);
    void fail(const WordedText &error);

    UpdateReporter &m_reporter;
    UpdateSettings m_settings;
    Options m_options;
};
