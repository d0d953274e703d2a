/*
 * Finds the four external engines, reads their versions, and replaces them together from the
 * manifest's engine bundle. The descriptor list drives nearly everything: lookups, version reads,
 * comparisons and the status report loop over it, and engine names are normalised before they are
 * matched against it. An update runs from the manifest entry through a comparison with what is
 * installed to installLocked, which downloads, verifies, extracts and replaces, and then writes
 * the new paths and versions into the caller's config. One process-wide flag lets a single update
 * run at a time, so the public entry points take it before calling installLocked. Failures inside
 * installLocked leave the config untouched, because it is written only after the files have been
 * replaced.
 */
#include "core/update/engine_updater.h"

#include "core/logging.h"
#include "core/path_manager.h"
#include "core/process_runner.h"
#include "core/update/engine_releases.h"
#include "core/update/manifest.h"
#include "core/update/package_utils.h"
#include "core/update/update_reporter.h"
#include "core/update/update_text.h"
#include "core/update/version_compare.h"
#include "core/utils/config_store.h"
#include "core/utils/ffmpeg_utils.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTemporaryFile>

namespace {

// Shared by every EngineUpdater in the process, not one per object, so two updaters with different
// settings still exclude each other. RunningMark sets and clears it.
std::atomic_bool g_engineUpdateRunning{false};

// Maps spellings of an engine name to one of four base names by trimming, lower-casing, turning
// "_" into "-" and dropping ".exe": "YT_DLP.exe" becomes "yt-dlp". Display names such as "FFprobe"
// pass through it as well, which installLocked relies on. A name that matches nothing, the empty
// one included, becomes "ffmpeg", so callers never get an empty base name.
QString normalisedEngine(const QString &engine_name)
{
    QString name = engine_name.trimmed().toLower();
    name.replace(u'_', u'-');
    if (name.endsWith(QLatin1String(".exe")))
        name.chop(4);
    if (name == QLatin1String("yt-dlp") || name == QLatin1String("ytdlp"))
        return QStringLiteral("yt-dlp");
    if (name == QLatin1String("ffprobe"))
        return QStringLiteral("ffprobe");
    if (name == QLatin1String("deno"))
        return QStringLiteral("deno");
    return QStringLiteral("ffmpeg");
}

// Returns a reference into the static descriptor list, so it stays valid for the life of the
// program and callers may hold on to it.
const EngineDescriptor &descriptorFor(const QString &engine_name)
{
    const QString base = normalisedEngine(engine_name);
    for (const EngineDescriptor &descriptor : engine_descriptors()) {
        if (descriptor.base_name == base)
            return descriptor;
    }
    // Index 1 is the FFmpeg row, the same default normalisedEngine uses. Reordering the list would
    // change which engine this fallback names.
    return engine_descriptors().at(1);
}

// An empty path is rejected first, so "no engine found" can be passed straight in. Links are
// followed by QFileInfo, so a link to a file counts and a dangling one does not.
bool isFile(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isFile();
}

// Temporary file name suffix from a package file name: ".tar.gz", its extension, or ".zip".
QString packageSuffix(const QString &file_name)
{
    const QString lower = file_name.trimmed().toLower();
    if (lower.endsWith(QLatin1String(".tar.gz")))
        return QStringLiteral(".tar.gz");
    const QString suffix = QFileInfo(file_name.trimmed()).suffix();
    // The name comes from the manifest and ends up in a temporary path, so only 1 to 16 plain
    // letters or digits are accepted as an extension. "engines.tgz" gives ".tgz"; "engines" has no
    // extension and gives ".zip".
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9]{1,16}$"));
    if (suffix.isEmpty() || !plain.match(suffix).hasMatch())
        return QStringLiteral(".zip");
    return u'.' + suffix;
}

} // namespace

// The single table of engines. Each row holds the display name, the key in version objects, the
// base file name, the config key for a configured path and a description. Deno has no config key,
// so it is found only through the search paths. The descriptions are merely marked for translation
// here and translated when a report is built, since the list is constructed just once.
const QList<EngineDescriptor> &engine_descriptors()
{
    static const QList<EngineDescriptor> descriptors = {
            {QStringLiteral("yt-dlp"), QStringLiteral("yt_dlp"), QStringLiteral("yt-dlp"),
             QStringLiteral("ytdlp_path"),
             QT_TRANSLATE_NOOP("Update", "Video downloading and metadata extraction")},
            {QStringLiteral("FFmpeg"), QStringLiteral("ffmpeg"), QStringLiteral("ffmpeg"),
             QStringLiteral("ffmpeg_path"),
             QT_TRANSLATE_NOOP("Update", "Media conversion and processing")},
            {QStringLiteral("FFprobe"), QStringLiteral("ffprobe"), QStringLiteral("ffprobe"),
             QStringLiteral("ffprobe_path"),
             QT_TRANSLATE_NOOP("Update", "Media analysis and progress tracking")},
            {QStringLiteral("Deno"), QStringLiteral("deno"), QStringLiteral("deno"), QString(),
             QT_TRANSLATE_NOOP("Update", "YouTube JavaScript challenge solving")},
    };
    return descriptors;
}

QString get_engine_binary_name(const QString &engine_name)
{
    return engine_file_name(normalisedEngine(engine_name));
}

// Names the file by the given platform key rather than by the system the program runs on, so that
// a bundle is searched for the names it was packed with: "deno" becomes "deno.exe" for a key
// starting with "windows".
QString engine_binary_name_for_platform(const QString &engine_name, const QString &platform_key)
{
    const QString base = normalisedEngine(engine_name);
    return platform_key.startsWith(QLatin1String("windows")) ? base + QStringLiteral(".exe") : base;
}

// Picks the per-user engine folder for a frozen program and the bin folder otherwise, creating it
// when needed. An empty result means that no folder could be made, and callers must check for it
// before building a path.
QString get_engine_install_dir()
{
    const QString preferred =
            PathManager::is_frozen() ? PathManager::user_engine_dir() : PathManager::bin_dir();
    if (!preferred.isEmpty() && QDir().mkpath(preferred))
        return preferred;
    // Never a folder under a known name in the shared temporary folder: another user could
    // have made it first and put engines of their choosing there.
    qCWarning(lcAppUpdate).noquote()
            << QStringLiteral("No engine folder can be made: ") + preferred;
    return {};
}

// Resolves the engine that will actually be used: the configured path wins if it names an existing
// file, else the first existing file in search order. A stale configured path is skipped without
// an error, so removing the configured file falls back to another copy. Empty when nothing is
// found.
QString get_active_engine_path(const QString &engine_name, const QJsonObject &config)
{
    const EngineDescriptor &descriptor = descriptorFor(engine_name);
    if (!descriptor.config_key.isEmpty()) {
        const QString configured = config.value(descriptor.config_key).toString().trimmed();
        if (isFile(configured))
            return configured;
    }
    const QStringList candidates = engine_search_paths(descriptor.base_name);
    for (const QString &candidate : candidates) {
        if (isFile(candidate))
            return candidate;
    }
    return {};
}

QMap<QString, QString> get_active_engine_paths(const QJsonObject &config)
{
    QMap<QString, QString> paths;
    for (const EngineDescriptor &descriptor : engine_descriptors())
        paths.insert(descriptor.display_name, get_active_engine_path(descriptor.base_name, config));
    return paths;
}

QString parse_engine_version(const QString &engine_name, const QString &std_out,
                             const QString &std_err)
{
    QString text = std_out.trimmed();
    if (text.isEmpty())
        text = std_err.trimmed();
    if (text.isEmpty())
        return QStringLiteral("unknown");
    const QString line = text.section(u'\n', 0, 0).trimmed();
    const QString base = normalisedEngine(engine_name);
    if (base == QLatin1String("yt-dlp"))
        return line;
    const QStringList words =
            line.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    if (base == QLatin1String("deno")) {
        if (words.size() >= 2 &&
            words.first().compare(QLatin1String("deno"), Qt::CaseInsensitive) == 0)
            return words.at(1);
        return line;
    }
    const qsizetype at = words.indexOf(QStringLiteral("version"));
    if (at >= 0 && at + 1 < words.size())
        return words.at(at + 1);
    return line;
}

// Runs the engine with its version flag and parses what it prints. It returns a token instead of
// failing: "missing" when there is no file, "unknown" when the process did not start, timed out or
// was cancelled. compare_engine_versions and engine_item_line test for these tokens, so their
// spelling must stay in step. The call waits for the process.
QString read_engine_version(const QString &engine_name, const QString &engine_path, int timeout_ms,
                            const std::atomic_bool *cancel)
{
    if (!isFile(engine_path))
        return QStringLiteral("missing");
    const QString base = normalisedEngine(engine_name);
    // FFmpeg and FFprobe spell their options with a single dash, unlike the other two.
    const QString flag = (base == QLatin1String("ffmpeg") || base == QLatin1String("ffprobe"))
                                 ? QStringLiteral("-version")
                                 : QStringLiteral("--version");
    ProcessRunOptions options;
    options.timeout_ms = timeout_ms;
    options.cancel = cancel;
    const ProcessResult result = run_process(engine_path, {flag}, options);
    if (!result.started || result.timed_out || result.cancelled) {
        const QString why = result.timed_out ? QStringLiteral("timed out")
                                             : (result.error_string.isEmpty()
                                                        ? QStringLiteral("could not be run")
                                                        : result.error_string);
        qCWarning(lcAppUpdate).noquote() << QStringLiteral("Could not read ") +
                                                    descriptorFor(engine_name).display_name +
                                                    QStringLiteral(" version from ") + engine_path +
                                                    QStringLiteral(": ") + why;
        return QStringLiteral("unknown");
    }
    return parse_engine_version(engine_name, result.std_out, result.std_err);
}

// Starts one process for each engine found, one after another, so the timeouts can add up to four
// times kEngineVersionTimeoutMs.
QJsonObject get_installed_engine_versions(const QJsonObject &config, const std::atomic_bool *cancel)
{
    QJsonObject versions;
    for (const EngineDescriptor &descriptor : engine_descriptors())
        versions.insert(descriptor.version_key,
                        read_engine_version(descriptor.base_name,
                                            get_active_engine_path(descriptor.base_name, config),
                                            kEngineVersionTimeoutMs, cancel));
    return versions;
}

// Returns true when an update is needed, not when the versions are equal. Only engines the
// manifest gives a version for take part, and the first one that is absent, older or not
// comparable decides the result. If no engine has a latest version, the answer is false.
bool compare_engine_versions(const QJsonObject &installed_versions,
                             const QJsonObject &latest_versions)
{
    for (const EngineDescriptor &descriptor : engine_descriptors()) {
        const QString latest =
                manifest_text(latest_versions.value(descriptor.version_key)).trimmed();
        if (latest.isEmpty())
            continue;
        const QString installed =
                manifest_text(installed_versions.value(descriptor.version_key)).trimmed();
        if (installed.isEmpty() ||
            installed.compare(QLatin1String("missing"), Qt::CaseInsensitive) == 0)
            return true;
        // Equal text settles the matter before any parsing, so versions that are not dotted
        // numbers can still count as current.
        if (installed == latest)
            continue;
        const std::optional<QVersionNumber> have = parse_dotted_version(installed);
        const std::optional<QVersionNumber> want = parse_dotted_version(latest);
        // Numbers are compared part by part, so 7.9 is older than 7.10 although it sorts after it
        // as text. An installed version newer than the manifest's is left alone, not downgraded.
        if (have && want) {
            if (*have < *want)
                return true;
            continue;
        }
        qCWarning(lcAppUpdate).noquote()
                << QStringLiteral("Cannot compare ") + descriptor.display_name +
                           QStringLiteral(" versions: installed '") + installed +
                           QStringLiteral("', latest '") + latest + QStringLiteral("'");
        // Versions that differ and cannot be ordered count as outdated: a needless reinstall is
        // preferred to staying on an old engine.
        return true;
    }
    return false;
}

// Decides from the cheapest evidence to the costliest: a missing engine, then the saved bundle
// version, and only then the engines' own versions, which means running them.
bool should_update_engine_bundle(const QString &latest_bundle_version,
                                 const QJsonObject &latest_engine_versions,
                                 const QJsonObject &config, const std::atomic_bool *cancel)
{
    // This comes before the version check because a saved bundle version says nothing about files
    // deleted since. One missing engine is enough to fetch the whole bundle again.
    for (const EngineDescriptor &descriptor : engine_descriptors()) {
        if (get_active_engine_path(descriptor.base_name, config).isEmpty())
            return true;
    }
    const QString saved =
            manifest_text(config.value(QStringLiteral("engine_bundle_version"))).trimmed();
    const QString latest = latest_bundle_version.trimmed();
    // An empty latest version must not match an empty saved one, or a first install would be taken
    // for up to date.
    if (!latest.isEmpty() && latest == saved)
        return false;
    if (!latest_engine_versions.isEmpty())
        return compare_engine_versions(get_installed_engine_versions(config, cancel),
                                       latest_engine_versions);
    // With neither a matching bundle version nor engine versions to compare, nothing shows that
    // the engines are current, so they are installed.
    return true;
}

// Builds the status of every engine afresh, running each one found to read its version, so it can
// block for several timeouts. Passing today lets a caller fix the date that ages are counted from;
// an invalid date means the current one.
EngineStatusReport check_engine_status(const QJsonObject &config, const std::atomic_bool *cancel,
                                       QDate today)
{
    if (!today.isValid())
        today = QDate::currentDate();
    EngineStatusReport report;
    report.python3_available = python3_available();
    for (const EngineDescriptor &descriptor : engine_descriptors()) {
        EngineItem item;
        item.name = descriptor.display_name;
        item.description = QCoreApplication::translate("Update", descriptor.description);
        item.path = get_active_engine_path(descriptor.base_name, config);
        item.installed = isFile(item.path);
        // Called for absent engines too: the empty path then yields the "missing" token without a
        // process being started.
        item.version = read_engine_version(descriptor.base_name, item.path, kEngineVersionTimeoutMs,
                                           cancel);
        item.expected_name = get_engine_binary_name(descriptor.base_name);
        if (item.installed)
            item.source = engine_source_text(
                    item.path, descriptor.config_key.isEmpty()
                                       ? QString()
                                       : config.value(descriptor.config_key).toString());
        // Age is worked out for yt-dlp alone, because its version is a date: "2026.07.04" seen on
        // 2026-07-16 is 12 days old. An "unknown" version is passed on in the same way.
        if (item.installed && descriptor.version_key == QLatin1String("yt_dlp")) {
            item.age = engine_age_text(ytdlp_version_date(item.version), today);
            item.out_of_date = ytdlp_out_of_date(item.version, today);
            report.ytdlp_out_of_date = item.out_of_date;
        }
        if (item.installed)
            ++report.installed_count;
        report.items << item;
    }
    report.all_installed = report.installed_count == engine_descriptors().size();
    if (report.all_installed) {
        report.summary = QCoreApplication::translate(
                "Update", "✅ All 4 Tolbrin engines are installed and ready");
        report.details = QStringLiteral("yt-dlp • FFmpeg • FFprobe • Deno");
    } else {
        report.summary = QCoreApplication::translate(
                "Update", "⚠️ %n of 4 required engines are available", nullptr,
                report.installed_count);
        report.details = QCoreApplication::translate(
                "Update", "Click Recheck Engines for full details, or Update Engines to install "
                          "the complete package.");
    }
    return report;
}

// Joins version, source and age with dots, leaving out the empty parts: "2023.03.04 · system
// package · 3 years old". An outdated engine has that whole line wrapped in the warning text.
QString engine_item_line(const EngineItem &item)
{
    if (!item.installed)
        //: An engine's line on the Engines tab when its program file was not found
        return QCoreApplication::translate("Update", "❌ Missing");
    // The version tokens "unknown" and "missing" are compared as such elsewhere; shown, they
    // are words.
    QStringList parts{item.version == u"unknown"
                              //: An engine's version that could not be read
                              ? QCoreApplication::translate("Update", "unknown")
                              : item.version};
    if (!item.source.isEmpty())
        parts << item.source;
    if (!item.age.isEmpty())
        parts << item.age;
    QString line = parts.join(QStringLiteral(" · "));
    if (item.out_of_date)
        //: %1 is an engine's version, source and age
        line = QCoreApplication::translate("Update", "⚠️ %1 — out of date").arg(line);
    return line;
}

// ---------------------------------------------------------------------------------------------

EngineUpdater::EngineUpdater(UpdateReporter &reporter, UpdateSettings settings)
    : EngineUpdater(reporter, std::move(settings), Options{})
{
}

EngineUpdater::EngineUpdater(UpdateReporter &reporter, UpdateSettings settings, Options options)
    : m_reporter(reporter)
    , m_settings(std::move(settings))
    , m_options(std::move(options))
{
}

// A snapshot only: an update may start or end right after the load. Starting one therefore relies
// on RunningMark, not on this answer.
bool EngineUpdater::is_running()
{
    return g_engineUpdateRunning.load();
}

namespace {

// Holds the running flag for the scope it lives in, so each early return of an update releases it.
struct RunningMark
{
    // exchange sets the flag and returns its former value in one atomic step, so of two threads
    // arriving together just one sees false and acquires it.
    bool acquired{!g_engineUpdateRunning.exchange(true)};
    ~RunningMark()
    {
        // A mark that did not acquire the flag must leave it set, or a refused second call would
        // clear it while the first update is still running.
        if (acquired)
            g_engineUpdateRunning.store(false);
    }
};

} // namespace

// Reports a failure twice: in English for the log, in the user's language for the message.
void EngineUpdater::fail(const WordedText &error)
{
    qCCritical(lcAppUpdate).noquote()
            << QStringLiteral("Error updating Tolbrin engines: ") + error.english;
    m_reporter.show_message(
            QCoreApplication::translate("Update", "❌ Engine update failed: %1").arg(error.shown),
            update_message_kind::error);
}

// True only when a bundle was installed. False covers a failure, an update already running and
// engines that are already current, so callers cannot read it as an error. The mark lives until
// the function returns and thus covers the install as well.
bool EngineUpdater::update_engines(QJsonObject &config)
{
    RunningMark mark;
    if (!mark.acquired) {
        qCInfo(lcAppUpdate) << "Engine update already running.";
        return false;
    }
    m_reporter.show_message(
            QCoreApplication::translate("Update", "🔄 Checking Tolbrin engine update manifest..."),
            update_message_kind::info);
    const std::optional<QJsonObject> manifest = fetch_update_manifest(m_settings, &m_reporter);
    if (!manifest)
        return false;
    const QString platformKey = m_settings.effective_platform_key();
    const std::optional<QJsonObject> entry = get_manifest_engine_for_current_platform(
            *manifest, QStringLiteral("engine_bundle"), platformKey, &m_reporter);
    if (!entry)
        return false;
    const QString bundleVersion =
            get_engine_latest_version(*manifest, QStringLiteral("engine_bundle")).trimmed();
    const QJsonObject latestVersions =
            get_engine_latest_versions(*manifest, QStringLiteral("engine_bundle"));
    if (!should_update_engine_bundle(bundleVersion, latestVersions, config, m_options.cancel)) {
        m_reporter.show_message(
                QCoreApplication::translate("Update", "✅ Tolbrin engines are already up to date"),
                update_message_kind::success);
        m_reporter.refresh_engine_status();
        return false;
    }
    // Goes to installLocked directly: install_engine_bundle would try to take the flag this call
    // already holds and refuse.
    return installLocked(config, *entry, bundleVersion, latestVersions);
}

// Installs a bundle entry the caller already has, without asking whether it is needed. It takes
// the running flag itself, so it must not be called from code that holds it.
bool EngineUpdater::install_engine_bundle(QJsonObject &config, const QJsonObject &bundle_entry,
                                          const QString &bundle_version,
                                          const QJsonObject &latest_versions)
{
    RunningMark mark;
    if (!mark.acquired) {
        qCInfo(lcAppUpdate) << "Engine update already running.";
        return false;
    }
    return installLocked(config, bundle_entry, bundle_version, latest_versions);
}

// The caller must hold the running flag; it is not checked here. Steps run in the order download,
// verify, extract, locate, replace, record. Nothing in the install folder changes before the
// replacement, and config changes only after it has succeeded.
bool EngineUpdater::installLocked(QJsonObject &config, const QJsonObject &bundle_entry,
                                  const QString &bundle_version, const QJsonObject &latest_versions)
{
    Q_UNUSED(latest_versions);
    const QString url = manifest_text(bundle_entry.value(QStringLiteral("url"))).trimmed();
    QString fileName = manifest_text(bundle_entry.value(QStringLiteral("filename"))).trimmed();
    if (fileName.isEmpty())
        fileName = QStringLiteral("tolbrin_engine_bundle.zip");
    const QString expectedHash =
            manifest_text(bundle_entry.value(QStringLiteral("sha256"))).trimmed();
    const QString platformKey = m_settings.effective_platform_key();
    const QString tempRoot = m_options.temp_dir.isEmpty() ? QDir::tempPath() : m_options.temp_dir;

    QString downloadPath;
    QString extractDir;
    bool progressOpen = false;
    // Whatever happens, the download and the extraction folder go.
    struct Cleanup
    {
        // Pointers, because both paths are still empty when the guard is made and are filled in
        // later. The guard is declared after the two strings, so it is destroyed before them and
        // can still read them.
        QString *file;
        QString *dir;
        ~Cleanup()
        {
            remove_path(*file);
            remove_path(*dir);
        }
    } cleanup{&downloadPath, &extractDir};

    // The common way out for failures: it ends the progress display if one is open, reports the
    // error and returns false, so a step can write "return failAndClose(...)". The flag keeps
    // progress_end from being called twice.
    auto failAndClose = [&](const WordedText &error) {
        if (progressOpen) {
            m_reporter.progress_end();
            progressOpen = false;
        }
        fail(error);
        return false;
    };
    // Checked between steps, the last time just before the files are replaced. After that point
    // the installation is carried through.
    auto cancelled = [this] { return m_options.cancel && m_options.cancel->load(); };
    const WordedText cancelledError =
            update_text(QT_TRANSLATE_NOOP("Update", "Engine update cancelled"));

    m_reporter.show_message(
            QCoreApplication::translate("Update", "⬇ Downloading Tolbrin engines %1...")
                    .arg(bundle_version),
            update_message_kind::info);
    const QString installDir =
            m_options.install_dir.isEmpty() ? get_engine_install_dir() : m_options.install_dir;
    if (installDir.isEmpty() || !QDir().mkpath(installDir))
        return failAndClose(update_text(
                QT_TRANSLATE_NOOP("Update", "Cannot create the engine folder %1"), installDir));

    m_reporter.progress_begin(
            QCoreApplication::translate("Update", "Tolbrin Engine Update"),
            QCoreApplication::translate("Update", "Downloading Tolbrin engine package..."));
    progressOpen = true;

    {
        QTemporaryFile temporary(tempRoot + QStringLiteral("/tolbrin_engine_XXXXXX") +
                                 packageSuffix(fileName));
        // The file has to outlive this block, which only reserves a unique name and closes the
        // handle before the download writes to that path. From here on the cleanup guard owns it.
        temporary.setAutoRemove(false);
        if (!temporary.open())
            return failAndClose(
                    update_text(QT_TRANSLATE_NOOP("Update", "Cannot create a temporary file: %1"),
                                temporary.errorString()));
        downloadPath = temporary.fileName();
    }

    QString downloadError;
    if (!download_file_with_timeout(
                url, downloadPath, m_settings,
                make_download_progress_hook(
                        m_reporter,
                        //: Followed by the percent done
                        QCoreApplication::translate("Update", "Downloading Tolbrin engines... ")),
                &downloadError, package_size_limit(bundle_entry, m_options.max_package_bytes)))
        return failAndClose(update_text(
                QT_TRANSLATE_NOOP("Update", "Engine bundle download failed or timed out")));
    m_reporter.progress_end();
    progressOpen = false;

    if (cancelled())
        return failAndClose(cancelledError);
    // A cheap test ahead of hashing that gives a clearer message for a truncated file or a short
    // error page than a hash mismatch would.
    if (QFileInfo(downloadPath).size() < kMinEngineBundleBytes)
        return failAndClose(update_text(QT_TRANSLATE_NOOP(
                "Update", "Downloaded engine package is too small or corrupted")));
    // A manifest entry without a hash stops the update instead of skipping the verification.
    if (expectedHash.isEmpty())
        return failAndClose(update_text(
                QT_TRANSLATE_NOOP("Update", "Security: manifest is missing SHA256 hash for engine "
                                            "package. Cannot verify file integrity. Engine update "
                                            "aborted.")));
    m_reporter.show_message(QCoreApplication::translate("Update", "🔐 Verifying engine package..."),
                            update_message_kind::info);
    // Must come before extraction, so that an archive with the wrong digest is never unpacked.
    if (!verify_file_sha256(downloadPath, expectedHash))
        return failAndClose(update_text(
                QT_TRANSLATE_NOOP("Update", "Engine package failed SHA256 verification")));

    if (cancelled())
        return failAndClose(cancelledError);
    {
        QTemporaryDir temporary(tempRoot + QStringLiteral("/tolbrin_engines_XXXXXX"));
        // As with the download, the folder must survive this block; the cleanup guard removes it
        // at the end.
        temporary.setAutoRemove(false);
        if (!temporary.isValid())
            return failAndClose(
                    update_text(QT_TRANSLATE_NOOP("Update", "Cannot create a temporary folder: %1"),
                                temporary.errorString()));
        extractDir = temporary.path();
    }
    m_reporter.show_message(
            QCoreApplication::translate("Update", "📦 Installing Tolbrin engines..."),
            update_message_kind::info);
    // The format follows the file name in the manifest entry, lower-cased, so "Engines.ZIP" is
    // accepted. The content is not inspected to choose it.
    const QString lowerName = fileName.toLower();
    QString extractError;
    if (lowerName.endsWith(QLatin1String(".zip"))) {
        if (!safe_extract_zip(downloadPath, extractDir, &extractError))
            return failAndClose(worded_as_is(extractError));
    } else if (lowerName.endsWith(QLatin1String(".tar.gz")) ||
               lowerName.endsWith(QLatin1String(".tgz"))) {
        if (!safe_extract_tar_gz(downloadPath, extractDir, &extractError))
            return failAndClose(worded_as_is(extractError));
    } else {
        return failAndClose(update_text(QT_TRANSLATE_NOOP(
                "Update", "Unsupported engine package type. Use .zip, .tar.gz, or .tgz.")));
    }

    // The engines may lie anywhere in the tree; a later match replaces an earlier one.
    QMap<QString, QString> found; // display name -> extracted file
    QStringList firstFoundOrder;  // display names
    QStringList files;
    QDirIterator it(extractDir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    // Directory iteration has no defined order. Sorting makes the choice between duplicates
    // repeatable: with "a/ffmpeg" and "b/ffmpeg" in the tree, the one in "b" is used.
    files.sort();
    for (const QString &file : std::as_const(files)) {
        const QString name = QFileInfo(file).fileName().toLower();
        for (const EngineDescriptor &descriptor : engine_descriptors()) {
            if (name !=
                engine_binary_name_for_platform(descriptor.base_name, platformKey).toLower())
                continue;
            // A duplicate changes the file but not the order list, so each engine appears there
            // once and gets a single replacement.
            if (!found.contains(descriptor.display_name))
                firstFoundOrder << descriptor.display_name;
            found.insert(descriptor.display_name, file);
        }
    }
    QStringList missing;
    for (const EngineDescriptor &descriptor : engine_descriptors()) {
        if (!found.contains(descriptor.display_name))
            missing << descriptor.display_name;
    }
    // An incomplete package is refused before any file is touched, so engines from different
    // bundles are not mixed.
    if (!missing.isEmpty())
        return failAndClose(update_text(
                QT_TRANSLATE_NOOP("Update", "Engine package is incomplete. Missing: %1"),
                missing.join(QStringLiteral(", "))));

    // All four are replaced as one: a failure restores the ones already replaced.
    QList<FileReplacement> replacements;
    QMap<QString, QString> installed; // display name -> installed path
    // Replacements are appended in the order of firstFoundOrder, so an index into one list is
    // valid for the other. The error message below depends on that.
    for (const QString &display : std::as_const(firstFoundOrder)) {
        const EngineDescriptor &descriptor = descriptorFor(display);
        const QString target = QDir(installDir)
                                       .filePath(engine_binary_name_for_platform(
                                               descriptor.base_name, platformKey));
        replacements.append({found.value(display), target});
        installed.insert(display, target);
    }
#if defined(Q_OS_WIN)
    const int permissions = 0;
#else
    // Octal: the owner may write, and everyone may read and run the engine.
    const int permissions = 0755;
#endif
    if (cancelled())
        return failAndClose(cancelledError);
    int failedIndex = -1;
    QString replaceError;
    if (!replace_files_with_backup(replacements, permissions, &failedIndex, &replaceError))
        return failAndClose(update_text(QT_TRANSLATE_NOOP("Update", "Failed to replace %1 safely"),
                                        firstFoundOrder.value(failedIndex)));

    // Versions are read from the files just installed rather than copied from the manifest, so the
    // config records what the engines report. One that cannot be run is stored as "unknown" and
    // does not undo the installation.
    QJsonObject versions;
    for (const EngineDescriptor &descriptor : engine_descriptors())
        versions.insert(descriptor.version_key,
                        read_engine_version(descriptor.base_name,
                                            installed.value(descriptor.display_name),
                                            kEngineVersionTimeoutMs, m_options.cancel));
    // Sets the configured paths, which get_active_engine_path prefers, so the new copies win over
    // others in the search paths. Deno has no such key.
    config.insert(QStringLiteral("ytdlp_path"), installed.value(QStringLiteral("yt-dlp")));
    config.insert(QStringLiteral("ffmpeg_path"), installed.value(QStringLiteral("FFmpeg")));
    config.insert(QStringLiteral("ffprobe_path"), installed.value(QStringLiteral("FFprobe")));
    // should_update_engine_bundle compares this with the manifest next time, and a match spares it
    // from running the engines.
    config.insert(QStringLiteral("engine_bundle_version"), bundle_version);
    config.insert(QStringLiteral("engine_versions"), versions);
    // Without save_config the changes exist only in the caller's object, and storing them is up to
    // the caller.
    if (m_options.save_config) {
        if (ConfigManager *store = get_config_manager())
            store->save_config(config);
    }

    // Points this process, and child processes that inherit its environment, at the new binaries.
    // The FFmpeg cache is cleared afterwards so that results from the replaced copy are not
    // reused.
    qputenv("FFMPEG_BINARY", QFile::encodeName(installed.value(QStringLiteral("FFmpeg"))));
    qputenv("FFPROBE_BINARY", QFile::encodeName(installed.value(QStringLiteral("FFprobe"))));
    FFmpegUtils::clear_cache();

    m_reporter.refresh_engine_status();
    //: %1 to %4 are where yt-dlp, FFmpeg, FFprobe and Deno were installed
    m_reporter.show_message(QCoreApplication::translate("Update",
                                                        "✅ Tolbrin engines installed "
                                                        "successfully!\n\nyt-dlp: %1\nFFmpeg: "
                                                        "%2\nFFprobe: %3\nDeno: %4")
                                    .arg(installed.value(QStringLiteral("yt-dlp")),
                                         installed.value(QStringLiteral("FFmpeg")),
                                         installed.value(QStringLiteral("FFprobe")),
                                         installed.value(QStringLiteral("Deno"))),
                            update_message_kind::success);
    qCInfo(lcAppUpdate) << "Tolbrin engines installed";
    return true;
}
