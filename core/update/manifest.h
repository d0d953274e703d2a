#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

class UpdateReporter;
struct UpdateSettings;

// "<os>_<arch>": os "windows", "macos" or "linux"; arch "arm64" for arm64/aarch64, else "x64".
QString get_platform_key();
// The same rule for given names (os as QSysInfo::productType()/kernelType() report it, arch as
// QSysInfo::currentCpuArchitecture()); an empty os gives "windows_x64".
QString platform_key_for(const QString &os, const QString &architecture);

// The largest manifest accepted, so a broken server cannot fill the memory.
inline constexpr qint64 kMaxManifestBytes = 4 * 1024 * 1024;

// Why a manifest fetch failed, by how the user is told.
enum class ManifestFailure {
    None,
    Unavailable, // no connection, TLS failure, HTTP error status: a warning
    InvalidJson, // body is not JSON: the same warning
    Invalid,     // anything else: an error with its text
};

struct ManifestFetchResult
{
    std::optional<QJsonObject> manifest;
    ManifestFailure failure{ManifestFailure::None};
    QString error; // in the user's language
};

// The body of a manifest response: UTF-8, JSON and the three checks of the root. Nothing is
// logged or shown; failure and error say what a fetch reports.
ManifestFetchResult parse_update_manifest(const QByteArray &body);

// GET of the manifest with "User-Agent", "Accept" and "X-Tolbrin-Update-Token", then UTF-8,
// JSON and the three checks of the root. With a reporter the failure is also shown to the user;
// without one (silent) only the log is written, and the call is safe on any thread.
ManifestFetchResult fetch_update_manifest_result(const UpdateSettings &settings,
                                                 UpdateReporter *reporter);
std::optional<QJsonObject> fetch_update_manifest(const UpdateSettings &settings,
                                                 UpdateReporter *reporter);

// The platform's application package entry, or nothing after showing the error.
std::optional<QJsonObject> get_manifest_package_for_current_platform(const QJsonObject &manifest,
                                                                     const QString &platform_key,
                                                                     UpdateReporter *reporter);
// The platform's member of the named "engines" entry, or nothing after showing the error.
std::optional<QJsonObject> get_manifest_engine_for_current_platform(const QJsonObject &manifest,
                                                                    const QString &engine_name,
                                                                    const QString &platform_key,
                                                                    UpdateReporter *reporter);
// The named entry's "latest_version" (empty when any level is missing).
QString get_engine_latest_version(const QJsonObject &manifest, const QString &engine_name);
// The named entry's "latest_versions" object (empty when missing or not an object).
QJsonObject get_engine_latest_versions(const QJsonObject &manifest, const QString &engine_name);

// A JSON value as text, as a reader of loosely typed manifests expects: strings as they are,
// numbers in their shortest form, anything else empty.
QString manifest_text(const QJsonValue &value);
