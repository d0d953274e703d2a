#pragma once

#include "core/update/update_settings.h"

#include <QDate>
#include <QJsonObject>
#include <QString>
#include <QUrl>

#include <atomic>
#include <optional>

class UpdateReporter;

// Where Update Engines takes its engines from: yt-dlp and Deno from their projects' own release
// downloads, or the engine bundle of the update manifest. The choices are configuration keys so
// that a person (or a test) can point them elsewhere.
namespace engine_source {
inline const QString automatic = QStringLiteral("auto"); // releases unless a manifest is set
inline const QString manifest = QStringLiteral("manifest");
inline const QString releases = QStringLiteral("releases");
} // namespace engine_source

inline const QString kOfficialYtdlpReleaseUrl =
        QStringLiteral("https://github.com/yt-dlp/yt-dlp/releases/latest/download");
inline const QString kOfficialYtdlpNightlyReleaseUrl =
        QStringLiteral("https://github.com/yt-dlp/yt-dlp-nightly-builds/releases/latest/download");
inline const QString kOfficialDenoReleaseUrl =
        QStringLiteral("https://github.com/denoland/deno/releases/latest/download");

// A release file larger than this is refused while it downloads (yt-dlp's zipapp is a few MB,
// Deno's zip some tens of MB); a checksum file larger than kMaxChecksumBytes likewise.
inline constexpr qint64 kMaxReleaseFileBytes = 256LL * 1024 * 1024;
inline constexpr qint64 kMaxChecksumBytes = 1024 * 1024;
// yt-dlp older than this (by the date in its version) is out of date.
inline constexpr int kEngineOutOfDateDays = 60;

// The release settings as the configuration holds them, repaired: an unknown source is "auto",
// an unknown channel "stable", an empty address the official one.
struct EngineReleaseSettings
{
    QString source{engine_source::automatic};
    QString channel{QStringLiteral("stable")}; // "stable" or "nightly"
    QString ytdlp_release_url{kOfficialYtdlpReleaseUrl};
    QString deno_release_url{kOfficialDenoReleaseUrl};

    // The folder of the release files for the channel: the official nightly address when the
    // channel is nightly and the address is the official stable one, else the address itself.
    QString ytdlp_base_url() const;
};
EngineReleaseSettings engine_release_settings(const QJsonObject &config);

// True when Update Engines takes the releases: source "releases", or "auto" without a manifest
// address.
bool engine_update_uses_releases(const EngineReleaseSettings &release,
                                 const UpdateSettings &update);

// The digest for file_name in a checksum file: lines "<hex>  <name>" or "<hex> *<name>"
// (sha256sum's text and binary forms), or, when accept_bare is set, a file holding one bare
// digest (Deno's ".sha256sum" of a single file). None when there is no such line or the digest
// is not 64 hexadecimal digits: verification then fails closed.
std::optional<QString> checksum_for_file(const QString &checksum_text, const QString &file_name,
                                         bool accept_bare = false);

// Deno's release file for this machine: "deno-x86_64-unknown-linux-gnu.zip" or
// "deno-aarch64-unknown-linux-gnu.zip"; empty when Deno publishes none for it.
QString deno_release_file_name(const QString &platform_key);

// The release version named by the address a "latest" download ended at
// (".../download/2026.07.04/SHA2-256SUMS" gives "2026.07.04"); empty when there is none.
QString release_version_from_url(const QUrl &final_url);

// The date in a yt-dlp version ("2023.03.04", "2026.07.04.123456" for nightly builds); invalid
// when the version holds none.
QDate ytdlp_version_date(const QString &version);
// "3 years old", "5 months old", "12 days old", "today" (in the user's language); empty for an
// invalid date.
QString engine_age_text(const QDate &version_date, const QDate &today);
bool ytdlp_out_of_date(const QString &version, const QDate &today);

// Where an engine file comes from, for the Engines tab: "configured path" when the configuration
// names it, "Tolbrin's engines folder", "system package" when it is (or links to) a file under
// /usr, else "Tolbrin's bin folder"; in the user's language.
QString engine_source_text(const QString &engine_path, const QString &configured_path);

// True when python3 can be found on PATH (the yt-dlp zipapp runs on it).
bool python3_available();

// Installs yt-dlp and Deno from their releases into the engines folder: the checksum file first,
// then the file, its digest checked before anything is installed, then the safe replacement
// (verified file -> temporary file in the engines folder -> rename over), the copy it replaces
// kept as "<name>.previous" for restore_previous_engine. Fails closed: a missing checksum file, no
// line for the file, a mismatch, a redirect away from https, a body over the size ceiling or cut
// short installs nothing and leaves nothing behind.
class ReleaseEngineUpdater final
{
public:
    struct Options
    {
        QString install_dir; // empty: the per-user engines folder
        qint64 max_file_bytes{kMaxReleaseFileBytes};
        const std::atomic_bool *cancel{nullptr};
        bool require_python{true}; // refuse the zipapp when python3 cannot be found
        bool show_progress{true};  // the progress dialog (off for the automatic update)
    };

    struct Outcome
    {
        bool ok{false};
        bool installed{false}; // false with ok: already up to date
        QString version;       // the installed (or current) version
        QString path;          // the engine file
        QString error;         // in the user's language
    };

    ReleaseEngineUpdater(UpdateReporter &reporter, UpdateSettings settings,
                         EngineReleaseSettings release);
    ReleaseEngineUpdater(UpdateReporter &reporter, UpdateSettings settings,
                         EngineReleaseSettings release, Options options);

    // The whole Update Engines action on the releases: yt-dlp, then Deno. config receives
    // "ytdlp_path" and "engine_versions" for what was installed. True when both are current now.
    bool update_engines(QJsonObject &config);

    Outcome install_ytdlp();
    Outcome install_deno();

    QString install_dir() const;

private:
    UpdateReporter &m_reporter;
    UpdateSettings m_settings;
    EngineReleaseSettings m_release;
    Options m_options;
};

// What the daily check found out about yt-dlp's releases.
struct YtdlpReleaseCheck
{
    bool ok{false};
    bool newer_available{false};
    QString latest_version; // from the release address; may be empty
    QString latest_sha256;
    QString installed_version;
    QString error;
};
// Fetches the channel's checksum file and compares it with the active yt-dlp: the installed copy's
// digest when it came from the releases, else its version against the release's. Any thread.
YtdlpReleaseCheck check_ytdlp_release(const QJsonObject &config, const UpdateSettings &settings,
                                      const QString &install_dir = {},
                                      const std::atomic_bool *cancel = nullptr);

// Puts "<engine>.previous" of the engines folder back in place (the replaced copy becomes the
// new ".previous"); with no previous copy, removes the engines folder's copy so that the one found
// next (the system's) is used again. engine_name as get_engine_binary_name takes it.
bool restore_previous_engine(const QString &engine_name, const QString &install_dir = {},
                             QString *error = nullptr);
// True when restore_previous_engine has something to restore.
bool can_restore_previous_engine(const QString &engine_name, const QString &install_dir = {});

// Restore Previous Engine for the engines the releases install: yt-dlp as restore_previous_engine
// does; Deno only from a kept previous copy (there is no system Deno to fall back to). The
// display names of those put back, in order; on a failure *error says why (in the user's
// language) and the rest is left.
QStringList restore_previous_release_engines(const QString &install_dir = {},
                                             QString *error = nullptr);
