// The update manifest's body as an update check reads it, then every lookup the application and
// engine updates make in it, with the versions they compare.

#include "core/update/manifest.h"
#include "core/update/package_utils.h"
#include "core/update/version_compare.h"
#include "fuzz_support.h"

#include <QJsonArray>

namespace {

// What an update takes from a package entry: the texts it fetches and checks by, and where its
// download stops.
void readPackage(const QJsonObject &package)
{
    for (const char *key : {"url", "filename", "sha256"})
        manifest_text(package.value(QLatin1String(key)));
    const qint64 ceiling = 1024 * 1024;
    // The limit must stay at 1 or more whatever size the package states, be it missing, zero,
    // negative or not a number.
    const qint64 limit = package_size_limit(package, ceiling);
    FUZZ_CHECK(limit >= 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::quiet();
    const ManifestFetchResult result = parse_update_manifest(fuzz::bytes(data, size));
    // A refused manifest must give both a reason other than None and a text to show; an accepted
    // one goes on to the lookups.
    if (!result.manifest) {
        FUZZ_CHECK(result.failure != ManifestFailure::None && !result.error.isEmpty());
        return 0;
    }
    const QJsonObject &manifest = *result.manifest;
    // The untrimmed text is kept, so parse_dotted_version() below also meets surrounding white
    // space, while the comparison gets it trimmed.
    const QString latest = manifest_text(manifest.value(QStringLiteral("latest_version")));
    QString error;
    is_newer_version(latest.trimmed(), QStringLiteral("2.0.0"), &error);
    parse_dotted_version(latest);
    manifest_text(manifest.value(QStringLiteral("changelog")));

    // The fixed keys reach the usual lookups, and the manifest's own keys are added so that
    // entries under unexpected names are read too. A key listed twice only repeats a lookup.
    QStringList platforms{QStringLiteral("linux_x64"), QStringLiteral("linux_arm64"),
                          QStringLiteral("windows_x64"), QStringLiteral("macos_arm64"),
                          get_platform_key()};
    // toObject() gives an empty object when "packages" is missing or of another type, so no keys
    // are added then.
    platforms += manifest.value(QStringLiteral("packages")).toObject().keys();
    QStringList engines{QStringLiteral("yt-dlp"), QStringLiteral("ffmpeg")};
    engines += manifest.value(QStringLiteral("engines")).toObject().keys();
    for (const QString &platform : platforms) {
        if (const auto package =
                    get_manifest_package_for_current_platform(manifest, platform, nullptr))
            readPackage(*package);
        // Engines are looked up for each platform: the five fixed platforms and two fixed engines
        // alone make ten lookups.
        for (const QString &engine : engines)
            if (const auto package = get_manifest_engine_for_current_platform(manifest, engine,
                                                                              platform, nullptr))
                readPackage(*package);
    }
    for (const QString &engine : engines) {
        // The engine comparison uses a date-like version, unlike the application's "2.0.0" above.
        is_newer_version(get_engine_latest_version(manifest, engine).trimmed(),
                         QStringLiteral("2025.01.01"), &error);
        const QJsonObject versions = get_engine_latest_versions(manifest, engine);
        // A value here may be of any JSON type, so it goes through manifest_text() before it is
        // parsed.
        for (auto it = versions.begin(); it != versions.end(); ++it)
            parse_dotted_version(manifest_text(it.value()));
    }
    return 0;
}
