#include "core/update/startup_check.h"

#include "core/app_info.h"
#include "core/logging.h"
#include "core/update/engine_updater.h"
#include "core/update/manifest.h"
#include "core/update/version_compare.h"
#include "core/utils/config_store.h"

#include <QCoreApplication>
#include <QThread>

namespace {

const QString kAppUpdate = QStringLiteral("app_update");
const QString kEngineUpdate = QStringLiteral("engine_update");
const QString kCurrent = QStringLiteral("current_app_version");
const QString kLatest = QStringLiteral("latest_app_version");
const QString kBundle = QStringLiteral("latest_engine_bundle");
const QString kError = QStringLiteral("error");

// Both the thread's start and the check itself read the switches through here, so a missing key
// counts as on in both places.
bool switchOn(const QJsonObject &config, const QString &key)
{
    return config_flag(config.value(key), true);
}

} // namespace

// The latest version starts equal to the current one, so a check that ends early reads as up to
// date rather than as an unknown version.
QVariantMap initial_startup_update_result(const QString &current_version)
{
    return {{kAppUpdate, false},        {kEngineUpdate, false}, {kCurrent, current_version},
            {kLatest, current_version}, {kBundle, QString()},   {kError, QString()}};
}

QVariantMap run_startup_update_check(const QJsonObject &config, const UpdateSettings &settings,
                                     const QString &current_version, const std::atomic_bool *cancel)
{
    QVariantMap result = initial_startup_update_result(current_version);
    const bool appPart = switchOn(config, QStringLiteral("check_for_updates"));
    const bool enginePart = switchOn(config, QStringLiteral("auto_update_engines"));
    // Callers may pass no flag at all, in which case the check runs to its end.
    auto stopped = [cancel] { return cancel && cancel->load(); };

    // The manifest is fetched even when both switches are off; start_startup_update_checks is what
    // keeps the thread from starting in that case.
    const std::optional<QJsonObject> manifest = fetch_update_manifest(settings, nullptr);
    if (!manifest) {
        result[kError] = QStringLiteral("Update manifest is temporarily unavailable");
        return result;
    }
    // Stopping leaves the error empty, so a caller can tell a stopped check from a finished one
    // only by its own flag.
    if (stopped())
        return result;

    if (appPart) {
        // A manifest without the key counts as offering the current version. A key that is present
        // but blank leaves the latest version empty, and the comparison below is skipped.
        QString latest = manifest_text(manifest->value(QStringLiteral("latest_version"))).trimmed();
        if (manifest->value(QStringLiteral("latest_version")).isUndefined())
            latest = current_version;
        result[kLatest] = latest;
        const QJsonObject package = manifest->value(QStringLiteral("packages"))
                                            .toObject()
                                            .value(settings.effective_platform_key())
                                            .toObject();
        if (!latest.isEmpty()) {
            QString versionError;
            // A version that cannot be compared ends the whole check: the engine part is skipped
            // too, and the error set here suppresses the notice.
            const bool newer = is_newer_version(latest, current_version, &versionError);
            if (!versionError.isEmpty()) {
                qCWarning(lcAppUpdate).noquote()
                        << QStringLiteral("Startup update check failed: ") + versionError;
                result[kError] = versionError;
                return result;
            }
            // A newer version alone is not enough. If the manifest has no package address for this
            // platform, the user would be sent to an update that cannot be fetched, so none is
            // reported.
            result[kAppUpdate] =
                    newer &&
                    !manifest_text(package.value(QStringLiteral("url"))).trimmed().isEmpty();
        }
    }
    if (stopped())
        return result;

    if (enginePart) {
        const QJsonValue bundle = manifest->value(QStringLiteral("engines"))
                                          .toObject()
                                          .value(QStringLiteral("engine_bundle"));
        // A missing or malformed bundle entry is no error; the engine keys keep their initial
        // values and the application result stands.
        if (bundle.isObject()) {
            const QString bundleVersion =
                    manifest_text(bundle.toObject().value(QStringLiteral("latest_version")))
                            .trimmed();
            const QJsonObject latestVersions =
                    get_engine_latest_versions(*manifest, QStringLiteral("engine_bundle"));
            result[kBundle] = bundleVersion;
            // Either kind of version information is enough to ask for a comparison: a bundle
            // version, or versions of single engines. With neither there is nothing to compare.
            if (!bundleVersion.isEmpty() || !latestVersions.isEmpty())
                result[kEngineUpdate] =
                        should_update_engine_bundle(bundleVersion, latestVersions, config, cancel);
        }
    }
    return result;
}

StartupNotice describe_startup_update_result(const QVariantMap &result)
{
    StartupNotice notice;
    const QString error = result.value(kError).toString();
    if (!error.isEmpty()) {
        qCWarning(lcAppUpdate).noquote()
                << QStringLiteral("Startup update check unavailable: ") + error;
        return notice;
    }
    const bool app = result.value(kAppUpdate).toBool();
    const bool engines = result.value(kEngineUpdate).toBool();
    if (!app && !engines) {
        qCInfo(lcAppUpdate) << "No startup updates are available";
        return notice;
    }
    QStringList blocks{
            QCoreApplication::translate("Update", "Tolbrin found one or more available updates.")};
    if (app)
        //: %1 and %2 are version numbers
        blocks << QCoreApplication::translate("Update",
                                              "APPLICATION UPDATE\nCurrent: v%1\nAvailable: "
                                              "v%2\n\nOpen Settings → Tools and click 'Check for "
                                              "Updates'.")
                          .arg(result.value(kCurrent).toString(), result.value(kLatest).toString());
    if (engines) {
        const QString bundle = result.value(kBundle).toString();
        if (bundle.isEmpty())
            blocks << QCoreApplication::translate(
                    "Update", "ENGINE UPDATE\nOpen Settings → Engines and click 'Update Engines'.");
        else
            //: %1 is the engine bundle's version
            blocks << QCoreApplication::translate("Update",
                                                  "ENGINE UPDATE\nAvailable bundle: %1\n\nOpen "
                                                  "Settings → Engines and click 'Update Engines'.")
                              .arg(bundle);
    }
    blocks << QCoreApplication::translate(
            "Update", "Nothing has been downloaded or installed automatically.");
    notice.show = true;
    notice.title = QCoreApplication::translate("Update", "Tolbrin Updates Available");
    notice.text = blocks.join(QStringLiteral("\n\n"));
    return notice;
}

StartupUpdateCheck::StartupUpdateCheck(UpdateSettings settings, QObject *parent)
    : QThread(parent)
    , m_settings(std::move(settings))
{
    // Qt takes the system thread's name from the object name when the thread starts, so it has to
    // be set before start().
    setObjectName(QStringLiteral("TolbrinStartupUpdateCheck"));
}

bool StartupUpdateCheck::start_startup_update_checks(const QJsonObject &config)
{
    // The flag is never reset, so one object runs at most one check, even after that check has
    // ended. Finding both switches off returns before the flag is set, and a later call with
    // another configuration can still start it.
    if (m_started)
        return false;
    if (!switchOn(config, QStringLiteral("check_for_updates")) &&
        !switchOn(config, QStringLiteral("auto_update_engines"))) {
        qCInfo(lcAppUpdate) << "Startup application and engine update checks are disabled";
        return false;
    }
    m_started = true;
    // run() reads these members without a lock, which holds only because they are written before
    // start() and the second call is turned away above.
    m_config = config;
    if (m_currentVersion.isEmpty())
        m_currentVersion = app_info::APP_VERSION;
    qCInfo(lcAppUpdate) << "Background startup update check started";
    start(QThread::LowPriority);
    return true;
}

void StartupUpdateCheck::run()
{
    QVariantMap result;
    // An exception leaving run() would end the process, so it becomes a result with an error. The
    // map is rebuilt first, so that no half-filled values go out with it.
    try {
        result = run_startup_update_check(m_config, m_settings, m_currentVersion, &m_cancel);
    } catch (const std::exception &e) {
        result = initial_startup_update_result(m_currentVersion);
        result[QStringLiteral("error")] = QString::fromLocal8Bit(e.what());
        qCWarning(lcAppUpdate).noquote()
                << QStringLiteral("Startup update check failed: ") +
                           result.value(QStringLiteral("error")).toString();
    }
    // A cancelled check may have returned a partly filled map that looks like "no update", so it
    // is dropped instead of being reported.
    if (!m_cancel.load())
        emit result_ready(result);
}
