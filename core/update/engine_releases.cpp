/*
 * Installs and updates yt-dlp and Deno straight from their release downloads, keeping one earlier
 * copy of each engine to go back to. An install reads the release's checksum file first, stops if
 * the engine in place already matches, and otherwise downloads into a temporary folder, checks the
 * digest, runs the new engine once and only then renames it over the old one. ReleaseEngineUpdater
 * drives this for both engines and records the results in the configuration object it is given.
 * Free functions beside it read the release settings, look for a newer yt-dlp without installing
 * it, and swap an engine with its ".previous" copy. The engine's path and that suffix are the only
 * link between installing and restoring, so both sides build them with the same helpers.
 */
#include "core/update/engine_releases.h"

#include "core/logging.h"
#include "core/path_manager.h"
#include "core/update/engine_updater.h"
#include "core/update/package_utils.h"
#include "core/update/update_http.h"
#include "core/update/update_reporter.h"
#include "core/update/update_text.h"
#include "core/update/version_compare.h"
#include "core/utils/file_utils.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <filesystem>
#include <system_error>

#if !defined(Q_OS_WIN)
#include <unistd.h>
#endif

namespace {

// Renames from over to in one step (the old file at to, if any, goes).
bool rename_file_over(const QString &from, const QString &to, QString *error)
{
    // The overload taking an error_code reports failure through it instead of throwing. The
    // caller's error text is touched only on failure, and may be null where the outcome does not
    // matter.
    std::error_code code;
    std::filesystem::rename(std::filesystem::path(from.toStdU16String()),
                            std::filesystem::path(to.toStdU16String()), code);
    if (code && error)
        *error = QCoreApplication::translate("Update", "Cannot rename %1: %2")
                         .arg(from, QString::fromStdString(code.message()));
    return !code;
}

// A missing key, a value that is not a string and a string of blanks all come back empty, so
// callers test for emptiness to mean "not set".
QString configText(const QJsonObject &config, const char *key)
{
    return config.value(QLatin1String(key)).toString().trimmed();
}

// Addresses are joined to file names with a '/' of their own, so a base address must not end in
// one. The loop takes off several: "a//" becomes "a".
QString withoutTrailingSlash(QString url)
{
    while (url.endsWith(u'/'))
        url.chop(1);
    return url;
}

// A SHA-256 digest is 256 bits, 4 to a hex digit, hence exactly 64 characters. Either letter case
// passes; checksum_for_file lowers it afterwards.
bool isSha256Hex(const QString &text)
{
    static const QRegularExpression hex(QStringLiteral("^[0-9a-fA-F]{64}$"));
    return hex.match(text).hasMatch();
}

// A small text file of a release (a checksum file) into memory, with where it came from.
struct FetchedText
{
    bool ok{false};
    QString text;
    QList<QUrl> addresses; // the redirects, then where the text came from
    // Kept apart from the error text so that installRelease can tell a release without a checksum
    // file (404) from other failures.
    int http_status{0};
    QString error;
};

// Collects the body in memory, which is why the request carries a size limit. The addresses and
// the HTTP status are filled in before the result is tested, so a failed fetch still reports them.
FetchedText fetchText(const QString &url, const UpdateSettings &settings)
{
    FetchedText fetched;
    UpdateHttpRequest request;
    // Strict parsing leaves a malformed address invalid instead of letting Qt repair it into a
    // different one.
    request.url = QUrl(url, QUrl::StrictMode);
    request.max_body_bytes = kMaxChecksumBytes;
    QByteArray body;
    const UpdateHttpResult http =
            update_http_get(request, settings, [&body](const QByteArray &block, QString *) {
                body += block;
                return true;
            });
    fetched.http_status = http.http_status;
    // The order matters to releaseVersionOf, which takes the first address that names a version:
    // redirects first, the final address last.
    fetched.addresses = http.redirects;
    fetched.addresses << http.final_url;
    if (!http.ok) {
        fetched.error = http.error;
        return fetched;
    }
    fetched.ok = true;
    fetched.text = QString::fromUtf8(body);
    return fetched;
}

// The version a "latest" download was sent on to: the first address on the way that names one
// (asset storage, the last stop, names none).
QString releaseVersionOf(const QList<QUrl> &addresses)
{
    for (const QUrl &address : addresses) {
        const QString version = release_version_from_url(address);
        if (!version.isEmpty())
            return version;
    }
    return {};
}

// The engines folder's path of an engine file.
QString enginePath(const QString &dir, const QString &engine)
{
    return QDir(dir).filePath(get_engine_binary_name(engine));
}

// Installing and restoring both get the name of the kept copy here. A change of the suffix would
// leave copies kept earlier unfound.
QString previousPath(const QString &engine_path)
{
    return engine_path + QStringLiteral(".previous");
}

// Keeps the file at path as its ".previous" copy (the old one goes): a hard link where the
// system has them, so that the file stays in use until the rename over it, else a copy.
bool keepPrevious(const QString &path, QString *error)
{
    const QString previous = previousPath(path);
    // A hard link cannot be made over an existing name, so the older copy has to go first. The
    // error pointer must not be null here, unlike in rename_file_over.
    if (QFileInfo::exists(previous) && !QFile::remove(previous)) {
        *error = QCoreApplication::translate("Update", "Cannot remove %1").arg(previous);
        return false;
    }
    // On a first install there is nothing to keep, and that counts as success.
    if (!QFileInfo::exists(path))
        return true;
#if !defined(Q_OS_WIN)
    // Both names then refer to the same file. The later rename moves only the engine's own name to
    // the new file, and ".previous" goes on holding the old content. If the link cannot be made,
    // for instance on a file system without hard links, the copy below does the job.
    if (::link(QFile::encodeName(path).constData(), QFile::encodeName(previous).constData()) == 0)
        return true;
#endif
    return copy_file_with_times(path, previous, error);
}

// Puts a verified file in place: a temporary copy made exclusively in the target's folder, its
// mode set, then renamed over the target, the old file kept as ".previous".
bool installVerified(const QString &verified, const QString &target, QString *error)
{
    // The temporary copy is made in this folder, whatever folder the verified file is in, because
    // a rename can replace the target in one step only within one file system.
    const QString dir = QFileInfo(target).absolutePath();
    QString staged;
    {
        QTemporaryFile temporary(
                QDir(dir).filePath(QFileInfo(target).fileName() + QStringLiteral(".XXXXXX.new")));
        // The file has to outlive this object to be renamed later. With automatic removal off,
        // each failure from here on has to delete the staged file itself.
        temporary.setAutoRemove(false);
        if (!temporary.open()) {
            *error = QCoreApplication::translate("Update", "Cannot create a file in %1: %2")
                             .arg(dir, temporary.errorString());
            return false;
        }
        staged = temporary.fileName();
        QFile source(verified);
        if (!source.open(QIODevice::ReadOnly)) {
            *error = source.errorString();
            // Closed before it is removed, since Windows does not delete a file that is still
            // open.
            temporary.close();
            QFile::remove(staged);
            return false;
        }
        while (!source.atEnd()) {
            const QByteArray chunk = source.read(kHashChunkSize);
            // An empty chunk before the end of the source means that reading failed. Treating it
            // as an error also keeps the loop from running forever.
            if (chunk.isEmpty() || temporary.write(chunk) != chunk.size()) {
                *error = QCoreApplication::translate("Update", "Cannot write %1: %2")
                                 .arg(staged, temporary.errorString());
                temporary.close();
                QFile::remove(staged);
                return false;
            }
        }
        // Writes are buffered, so a full disk may show only now. The block then ends and closes
        // the file, before its mode is changed and it is renamed.
        if (!temporary.flush()) {
            *error = temporary.errorString();
            temporary.close();
            QFile::remove(staged);
            return false;
        }
    }
    // QTemporaryFile creates its file for the owner alone. This widens it to 0755 on Unix, so that
    // other users can run the engine too but only the owner can change it.
    QFile::setPermissions(staged, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                          QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                          QFile::ExeOther);
    // Must come before the rename: once the new file has taken the target's name, the old engine
    // could no longer be reached to be kept.
    if (!keepPrevious(target, error)) {
        QFile::remove(staged);
        return false;
    }
    if (!rename_file_over(staged, target, error)) {
        QFile::remove(staged);
        return false;
    }
    return true;
}

} // namespace

// ---------------------------------------------------------------------------------------------

QString EngineReleaseSettings::ytdlp_base_url() const
{
    // The nightly channel only redirects the official stable address. A release address set to
    // anything else is used as it stands, whatever the channel.
    const QString base = withoutTrailingSlash(ytdlp_release_url);
    if (channel == QLatin1String("nightly") && base == kOfficialYtdlpReleaseUrl)
        return kOfficialYtdlpNightlyReleaseUrl;
    return base;
}

// Starts from the defaults of EngineReleaseSettings and overrides only what the configuration
// states in a known form. An unknown engine_source or ytdlp_channel is ignored without an error,
// and a blank address keeps the default one.
EngineReleaseSettings engine_release_settings(const QJsonObject &config)
{
    EngineReleaseSettings release;
    const QString source = configText(config, "engine_source");
    if (source == engine_source::manifest || source == engine_source::releases)
        release.source = source;
    if (configText(config, "ytdlp_channel") == QLatin1String("nightly"))
        release.channel = QStringLiteral("nightly");
    if (const QString url = configText(config, "ytdlp_release_url"); !url.isEmpty())
        release.ytdlp_release_url = withoutTrailingSlash(url);
    if (const QString url = configText(config, "deno_release_url"); !url.isEmpty())
        release.deno_release_url = withoutTrailingSlash(url);
    return release;
}

// An explicit source decides alone. With any other value the manifest is used if an address for it
// is set, and the releases if that address is blank.
bool engine_update_uses_releases(const EngineReleaseSettings &release, const UpdateSettings &update)
{
    if (release.source == engine_source::releases)
        return true;
    if (release.source == engine_source::manifest)
        return false;
    return update.manifest_url.trimmed().isEmpty();
}

// Finds the digest for one file name in a checksum listing and returns it in lower case, or
// nothing if the file is not listed. The name must match exactly, so "yt-dlp" does not pick up the
// line of "yt-dlp.exe". If a name is listed twice, the first line with a well-formed digest wins.
std::optional<QString> checksum_for_file(const QString &checksum_text, const QString &file_name,
                                         bool accept_bare)
{
    const QStringList lines = checksum_text.split(u'\n');
    QStringList nonEmpty;
    for (QString line : lines) {
        // Also takes off the carriage return that a file with Windows line ends leaves after the
        // split.
        line = line.trimmed();
        if (line.isEmpty())
            continue;
        // Remembered before the line is taken apart, because a bare digest has no space and is
        // skipped below, yet the fallback at the end needs it.
        nonEmpty << line;
        // "<digest>  <name>" or "<digest> *<name>"
        const qsizetype space = line.indexOf(u' ');
        if (space <= 0)
            continue;
        // In "<digest>  <name>" the first space is at index 64. The text after it still starts
        // with the second space, which the trim removes. In the other form the name arrives as
        // "*<name>" and loses its star.
        const QString digest = line.left(space);
        QString name = line.mid(space + 1).trimmed();
        if (name.startsWith(u'*'))
            name.remove(0, 1);
        if (name == file_name && isSha256Hex(digest))
            return digest.toLower();
    }
    // A digest without a name says nothing about which file it belongs to, so it counts only if
    // the caller allows it and it is the sole line with text.
    if (accept_bare && nonEmpty.size() == 1 && isSha256Hex(nonEmpty.first()))
        return nonEmpty.first().toLower();
    return std::nullopt;
}

// An empty result means that there is no build for the platform; install_deno turns it into an
// error before any request is made.
QString deno_release_file_name(const QString &platform_key)
{
    if (platform_key == QLatin1String("linux_x64"))
        return QStringLiteral("deno-x86_64-unknown-linux-gnu.zip");
    if (platform_key == QLatin1String("linux_arm64"))
        return QStringLiteral("deno-aarch64-unknown-linux-gnu.zip");
    return {};
}

// Reads the version from the path's last three parts. ".../releases/download/v2.1.0/deno.zip"
// gives "2.1.0", while ".../releases/latest/download/deno.zip" gives nothing, as the third part
// from the end is "latest" there. The result is empty too when that part does not parse as a
// dotted version, so a caller never gets a tag of another shape.
QString release_version_from_url(const QUrl &final_url)
{
    const QStringList parts = final_url.path().split(u'/', Qt::SkipEmptyParts);
    // ".../releases/download/<version>/<file>"
    if (parts.size() < 3 || parts.at(parts.size() - 3) != QLatin1String("download"))
        return {};
    QString version = parts.at(parts.size() - 2);
    if (version.startsWith(u'v'))
        version.remove(0, 1);
    return parse_dotted_version(version) ? version : QString();
}

// yt-dlp versions are dates: "2025.01.15" and "2025.01.15.123456" both give 15 January 2025, the
// last number being ignored. Text of another form, or an impossible date such as month 13, gives
// an invalid QDate, which callers have to test for.
QDate ytdlp_version_date(const QString &version)
{
    static const QRegularExpression dated(
            QStringLiteral("^(\\d{4})\\.(\\d{1,2})\\.(\\d{1,2})(?:\\.\\d+)?$"));
    const QRegularExpressionMatch match = dated.match(version.trimmed());
    if (!match.hasMatch())
        return {};
    return QDate(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
}

QString engine_age_text(const QDate &version_date, const QDate &today)
{
    if (!version_date.isValid() || !today.isValid())
        return {};
    // Negative if the version is dated after today, which a wrong clock or another time zone can
    // cause. Such a version reads as "today".
    const qint64 days = version_date.daysTo(today);
    if (days <= 0)
        //: The age of a yt-dlp released today
        return QCoreApplication::translate("Update", "today");
    // English takes the singular for one only; each text has its own plural forms for languages
    // that count otherwise.
    if (days < 60)
        return days == 1 ? QCoreApplication::translate("Update", "%n day old", nullptr, 1)
                         : QCoreApplication::translate("Update", "%n days old", nullptr, int(days));
    if (days < 730) {
        const int months = int(days / 30);
        return months == 1
                       ? QCoreApplication::translate("Update", "%n month old", nullptr, 1)
                       : QCoreApplication::translate("Update", "%n months old", nullptr, months);
    }
    const int years = int(days / 365);
    return years == 1 ? QCoreApplication::translate("Update", "%n year old", nullptr, 1)
                      : QCoreApplication::translate("Update", "%n years old", nullptr, years);
}

// A version without a readable date is never reported as out of date. The limit itself is still
// accepted: only more than kEngineOutOfDateDays days count.
bool ytdlp_out_of_date(const QString &version, const QDate &today)
{
    const QDate date = ytdlp_version_date(version);
    return date.isValid() && date.daysTo(today) > kEngineOutOfDateDays;
}

// Names the origin of an engine for display. The tests run from the most specific to the fallback,
// so their order decides when several would fit.
QString engine_source_text(const QString &engine_path, const QString &configured_path)
{
    if (engine_path.isEmpty())
        return {};
    // Makes paths absolute and removes "." and ".." so that different spellings of one path
    // compare equal. Symbolic links are not followed here.
    const auto cleaned = [](const QString &path) {
        return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    };
    const QString clean = cleaned(engine_path);
    const QString engines = PathManager::user_engine_dir();
    // A copy in the engines folder is Tolbrin's own, even when the configuration names it.
    const bool inEngines =
            !engines.isEmpty() && QFileInfo(clean).absolutePath() == cleaned(engines);
    if (!inEngines && !configured_path.trimmed().isEmpty() &&
        cleaned(configured_path.trimmed()) == clean)
        //: Where an engine comes from: the path the configuration names
        return QCoreApplication::translate("Update", "configured path");
    if (inEngines)
        return QCoreApplication::translate("Update", "Tolbrin's engines folder");
    // Follows symbolic links, so an engine reached through a link elsewhere still counts as a
    // system package if the file itself lies under /usr/. For a file that does not exist the path
    // is empty and the fallback applies.
    const QString target = QFileInfo(engine_path).canonicalFilePath();
    if (target.startsWith(QLatin1String("/usr/")))
        //: Where an engine comes from: a package of the operating system
        return QCoreApplication::translate("Update", "system package");
    return QCoreApplication::translate("Update", "Tolbrin's bin folder");
}

// Only looks for the name on the search path; Python is not started.
bool python3_available()
{
    return !QStandardPaths::findExecutable(QStringLiteral("python3")).isEmpty();
}

// ---------------------------------------------------------------------------------------------

ReleaseEngineUpdater::ReleaseEngineUpdater(UpdateReporter &reporter, UpdateSettings settings,
                                           EngineReleaseSettings release)
    : ReleaseEngineUpdater(reporter, std::move(settings), std::move(release), Options{})
{
}

ReleaseEngineUpdater::ReleaseEngineUpdater(UpdateReporter &reporter, UpdateSettings settings,
                                           EngineReleaseSettings release, Options options)
    : m_reporter(reporter)
    , m_settings(std::move(settings))
    , m_release(std::move(release))
    , m_options(std::move(options))
{
}

// An install folder given in the options takes precedence over the user's engine folder. The
// result can be empty if neither is known, which installRelease reports as an error.
QString ReleaseEngineUpdater::install_dir() const
{
    return m_options.install_dir.isEmpty() ? PathManager::user_engine_dir() : m_options.install_dir;
}

namespace {

// One release file: checksum file, download beside the target, digest, installation.
struct ReleaseFile
{
    QString display_name;  // "yt-dlp", "Deno"
    QString engine;        // "yt-dlp", "deno"
    // Without a slash at the end, since installRelease puts one between it and the file name.
    QString base_url;      // folder of the release files
    QString file_name;     // "yt-dlp", "deno-x86_64-unknown-linux-gnu.zip"
    QString checksum_name; // "SHA2-256SUMS", "<zip>.sha256sum"
    bool bare_checksum_ok; // a checksum file of one bare digest is accepted
    bool zipped;           // the engine is inside a zip
};

// Runs one engine through the whole install. In the result, ok means that the engine in place is
// the wanted one, and installed means that this run put it there; an engine already up to date has
// ok without installed. Each failure before installVerified returns with the old engine untouched.
// A file gets into place only after its digest has matched and it has reported a version.
ReleaseEngineUpdater::Outcome installRelease(UpdateReporter &reporter,
                                             const UpdateSettings &settings,
                                             const ReleaseFile &release, const QString &install_dir,
                                             const ReleaseEngineUpdater::Options &options)
{
    ReleaseEngineUpdater::Outcome outcome;
    // The user gets the translated text and the log the English one. The outcome is returned
    // without ok being set, and holds the target path if that was already known.
    auto fail = [&](const WordedText &why) {
        outcome.error = why.shown;
        qCWarning(lcAppUpdate).noquote() << QStringLiteral("Error updating ") +
                                                    release.display_name + QStringLiteral(": ") +
                                                    why.english;
        return outcome;
    };
    const WordedText cancelledError =
            update_text(QT_TRANSLATE_NOOP("Update", "Engine update cancelled"));
    const std::atomic_bool *cancel = options.cancel;
    // The flag is optional, and a null pointer means that the install cannot be cancelled. It is
    // polled between the steps.
    auto cancelled = [cancel] { return cancel && cancel->load(); };

    if (install_dir.isEmpty() || !QDir().mkpath(install_dir))
        return fail(update_text(QT_TRANSLATE_NOOP("Update", "Cannot create the engine folder %1"),
                                install_dir));
    const QString target = enginePath(install_dir, release.engine);
    outcome.path = target;

    // Fetched before the engine, so a release that cannot be verified is refused without its large
    // download.
    const QString checksumUrl = release.base_url + u'/' + release.checksum_name;
    const FetchedText sums = fetchText(checksumUrl, settings);
    if (!sums.ok) {
        if (sums.http_status == 404)
            //: %1 is a checksum file's name, %2 an engine's name
            return fail(update_text(QT_TRANSLATE_NOOP("Update",
                                                      "The release has no %1, so %2 cannot be "
                                                      "verified. Nothing was installed."),
                                    release.checksum_name, release.display_name));
        return fail(update_text(QT_TRANSLATE_NOOP("Update", "Could not read %1: %2"),
                                release.checksum_name, sums.error));
    }
    const std::optional<QString> expected =
            checksum_for_file(sums.text, release.file_name, release.bare_checksum_ok);
    if (!expected)
        return fail(update_text(
                QT_TRANSLATE_NOOP("Update", "%1 has no checksum for %2. Nothing was installed."),
                release.checksum_name, release.file_name));
    // A "latest" address is redirected to one that contains the version, and the checksum file's
    // redirects show it. It stays empty if no address on the way names one.
    const QString releaseVersion = releaseVersionOf(sums.addresses);

    // The same release again: nothing to download. A plain file is compared by its digest; a
    // zipped engine by the version the release address names.
    if (QFileInfo(target).isFile()) {
        const bool sameFile = !release.zipped && file_sha256(target) == *expected;
        const bool comparable = sameFile || (release.zipped && !releaseVersion.isEmpty());
        // The version is read only if it can settle the question or has to be reported; otherwise
        // it stays empty and the download goes on.
        const QString current =
                comparable ? read_engine_version(release.engine, target) : QString();
        if (sameFile || (comparable && current == releaseVersion)) {
            outcome.ok = true;
            outcome.version = current;
            return outcome;
        }
    }
    if (cancelled())
        return fail(cancelledError);

    // Everything downloaded or extracted lives in one private folder beside the target, so that
    // the final rename stays on one file system and a failure leaves nothing behind.
    QTemporaryDir work(QDir(install_dir).filePath(QStringLiteral(".tolbrin-update-XXXXXX")));
    if (!work.isValid())
        return fail(
                update_text(QT_TRANSLATE_NOOP("Update", "Cannot create a temporary folder in %1"),
                            install_dir));
    // Deleted together with its folder when this function returns. That is no loss after a
    // success, because installVerified places a copy and not this file.
    const QString download = work.filePath(release.file_name);

    if (options.show_progress)
        reporter.progress_begin(QCoreApplication::translate("Update", "Tolbrin Engine Update"),
                                QCoreApplication::translate("Update", "Downloading %1...")
                                        .arg(release.display_name));
    QString downloadError;
    // The hook's return value tells the download whether to go on. Without a progress display it
    // does nothing but pass on the cancel flag.
    const DownloadHook hook =
            options.show_progress
                    ? make_download_progress_hook(
                              reporter,
                              //: Followed by the percent done; %1 is an engine's name
                              QCoreApplication::translate("Update", "Downloading %1... ")
                                      .arg(release.display_name))
                    : DownloadHook([cancelled](qint64, qint64, qint64) { return !cancelled(); });
    // The file comes from the same base address as the checksum file. If "latest" moves to a new
    // release between the two requests, the digest no longer fits and nothing is installed.
    const bool downloaded =
            download_file_with_timeout(release.base_url + u'/' + release.file_name, download,
                                       settings, hook, &downloadError, options.max_file_bytes);
    // Ends the display before the result is looked at, so that it closes after a failed download
    // as well.
    if (options.show_progress)
        reporter.progress_end();
    if (!downloaded)
        return fail(update_text(QT_TRANSLATE_NOOP("Update", "%1 download failed: %2"),
                                release.display_name, downloadError));
    if (cancelled())
        return fail(cancelledError);

    reporter.show_message(
            QCoreApplication::translate("Update", "🔐 Verifying %1...").arg(release.display_name),
            update_message_kind::info);
    // Comes before unpacking and before the engine is run, so neither ever handles bytes that
    // differ from the published digest.
    if (!verify_file_sha256(download, *expected))
        return fail(update_text(
                QT_TRANSLATE_NOOP("Update",
                                  "%1 failed SHA256 verification. Nothing was installed."),
                release.display_name));

    // From here on this is the file to install: the download itself, or the engine found inside
    // the zip.
    QString verified = download;
    if (release.zipped) {
        const QString unpacked = work.filePath(QStringLiteral("unpacked"));
        QString extractError;
        if (!QDir().mkpath(unpacked) || !safe_extract_zip(download, unpacked, &extractError))
            return fail(extractError.isEmpty()
                                ? update_text(QT_TRANSLATE_NOOP("Update", "Cannot unpack %1"),
                                              release.file_name)
                                : worded_as_is(extractError));
        // Emptied so that it no longer names the zip. If the search finds nothing, it stays empty
        // and the install stops.
        verified.clear();
        const QString wanted = get_engine_binary_name(release.engine);
        // Looks through subfolders too, so the engine may sit at any depth of the zip. The first
        // file with the right name is taken.
        QDirIterator it(unpacked, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString file = it.next();
            if (QFileInfo(file).fileName() == wanted) {
                verified = file;
                break;
            }
        }
        if (verified.isEmpty())
            return fail(update_text(
                    QT_TRANSLATE_NOOP("Update", "%1 holds no %2. Nothing was installed."),
                    release.file_name, wanted));
    }

    // The very engine in place already (a zip from an address that names no version): nothing
    // to replace, and the kept previous copy stays the one from before. A plain file was
    // compared by its digest before the download.
    if (release.zipped && QFileInfo(target).isFile() &&
        file_sha256(target) == file_sha256(verified)) {
        outcome.ok = true;
        // The installed flag is left alone, so update_engines reports the engine as up to date and
        // does not rewrite its version in the configuration.
        outcome.version = read_engine_version(release.engine, target);
        return outcome;
    }

    // It must run before it replaces anything.
    QFile::setPermissions(verified, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QString newVersion = read_engine_version(release.engine, verified);
    // read_engine_version gives these two words in place of a version. A file with the right
    // digest may still be unable to run on this system.
    if (newVersion == QLatin1String("unknown") || newVersion == QLatin1String("missing"))
        return fail(update_text(
                QT_TRANSLATE_NOOP("Update", "The downloaded %1 does not run here. Nothing was "
                                            "installed."),
                release.display_name));

    QString installError;
    if (!installVerified(verified, target, &installError))
        return fail(worded_as_is(installError));
    outcome.ok = true;
    outcome.installed = true;
    outcome.version = newVersion;
    qCInfo(lcAppUpdate).noquote() << QStringLiteral("Installed ") + release.display_name + u' ' +
                                             newVersion +
                                             (releaseVersion.isEmpty()
                                                      ? QString()
                                                      : QStringLiteral(" (release ") +
                                                                releaseVersion + u')') +
                                             QStringLiteral(" into ") + target;
    return outcome;
}

} // namespace

// Checks for Python before any network traffic, since the "yt-dlp" release file is a Python
// program and would not start without it.
ReleaseEngineUpdater::Outcome ReleaseEngineUpdater::install_ytdlp()
{
    if (m_options.require_python && !python3_available()) {
        Outcome outcome;
        outcome.error = QCoreApplication::translate(
                "Update", "yt-dlp from its releases needs python3, which was not found on this "
                          "computer. Install python3, then try again.");
        return outcome;
    }
    // The two flags at the end say that a bare digest is not accepted, because SHA2-256SUMS lists
    // its files by name, and that the download is the engine itself and not a zip. The order
    // follows the fields of ReleaseFile.
    const ReleaseFile release{QStringLiteral("yt-dlp"),
                              QStringLiteral("yt-dlp"),
                              m_release.ytdlp_base_url(),
                              QStringLiteral("yt-dlp"),
                              QStringLiteral("SHA2-256SUMS"),
                              false,
                              false};
    return installRelease(m_reporter, m_settings, release, install_dir(), m_options);
}

ReleaseEngineUpdater::Outcome ReleaseEngineUpdater::install_deno()
{
    const QString file = deno_release_file_name(m_settings.effective_platform_key());
    if (file.isEmpty()) {
        Outcome outcome;
        outcome.error =
                QCoreApplication::translate("Update", "Deno publishes no build for this computer.");
        return outcome;
    }
    // Here both flags are set: the checksum file belongs to this one zip, so a digest without a
    // name is clear enough, and the engine has to be unpacked.
    const ReleaseFile release{QStringLiteral("Deno"),
                              QStringLiteral("deno"),
                              withoutTrailingSlash(m_release.deno_release_url),
                              file,
                              file + QStringLiteral(".sha256sum"),
                              true,
                              true};
    return installRelease(m_reporter, m_settings, release, install_dir(), m_options);
}

// Updates yt-dlp, then Deno, and returns true only if both succeed. A yt-dlp failure ends the run
// before Deno is tried. If only Deno fails, the result is false, but a new yt-dlp stays installed
// and is recorded in config, so a caller should not take false to mean that config is unchanged.
bool ReleaseEngineUpdater::update_engines(QJsonObject &config)
{
    m_reporter.show_message(
            QCoreApplication::translate("Update", "🔄 Checking yt-dlp's latest release..."),
            update_message_kind::info);
    const Outcome ytdlp = install_ytdlp();
    if (!ytdlp.ok) {
        m_reporter.show_message(QCoreApplication::translate("Update", "❌ Engine update failed: %1")
                                        .arg(ytdlp.error),
                                update_message_kind::error);
        m_reporter.refresh_engine_status();
        return false;
    }
    m_reporter.show_message(
            QCoreApplication::translate("Update", "🔄 Checking Deno's latest release..."),
            update_message_kind::info);
    const Outcome deno = install_deno();

    // A copy of the stored object: entries for other engines survive, and the changes count only
    // once it is inserted again below.
    QJsonObject versions = config.value(QStringLiteral("engine_versions")).toObject();
    if (ytdlp.installed) {
        // Points the configuration at the copy just installed, so a path set earlier to another
        // yt-dlp gives way. For Deno only the version is recorded.
        config.insert(QStringLiteral("ytdlp_path"), ytdlp.path);
        versions.insert(QStringLiteral("yt_dlp"), ytdlp.version);
    }
    if (deno.installed)
        versions.insert(QStringLiteral("deno"), deno.version);
    if (ytdlp.installed || deno.installed)
        config.insert(QStringLiteral("engine_versions"), versions);
    // Called after config has been changed and before the closing message, on the failure paths as
    // well as after success.
    m_reporter.refresh_engine_status();

    // Builds one line of the summary, such as "Deno: 2.1.0 installed". A failed engine shows its
    // error in place of a version.
    auto line = [](const QString &name, const Outcome &outcome) -> QString {
        if (!outcome.ok)
            //: %1 is an engine's name, %2 why it was not updated
            return QCoreApplication::translate("Update", "%1: not updated (%2)")
                    .arg(name, outcome.error);
        //: %1 is an engine's name, %2 its version
        return (outcome.installed ? QCoreApplication::translate("Update", "%1: %2 installed")
                                  : QCoreApplication::translate("Update", "%1: %2 (up to date)"))
                .arg(name, outcome.version);
    };
    const QString lines =
            line(QStringLiteral("yt-dlp"), ytdlp) + u'\n' + line(QStringLiteral("Deno"), deno);
    if (!deno.ok) {
        m_reporter.show_message(
                QCoreApplication::translate("Update", "⚠️ Engines partly updated\n\n%1")
                        .arg(lines),
                update_message_kind::warning);
        return false;
    }
    if (!ytdlp.installed && !deno.installed)
        m_reporter.show_message(QCoreApplication::translate(
                                        "Update", "✅ Tolbrin engines are already up to date\n\n%1")
                                        .arg(lines),
                                update_message_kind::success);
    else
        m_reporter.show_message(QCoreApplication::translate(
                                        "Update", "✅ Tolbrin engines installed successfully!\n\n%1")
                                        .arg(lines),
                                update_message_kind::success);
    return true;
}

// ---------------------------------------------------------------------------------------------

YtdlpReleaseCheck check_ytdlp_release(const QJsonObject &config, const UpdateSettings &settings,
                                      const QString &install_dir, const std::atomic_bool *cancel)
{
    // Compares the latest yt-dlp release with the engine in use and installs nothing. If the
    // checksum file cannot be read or does not list yt-dlp, ok is not set and error says why; the
    // other fields then carry no result.
    YtdlpReleaseCheck check;
    const EngineReleaseSettings release = engine_release_settings(config);
    const FetchedText sums =
            fetchText(release.ytdlp_base_url() + QStringLiteral("/SHA2-256SUMS"), settings);
    if (!sums.ok) {
        check.error = sums.error;
        return check;
    }
    const std::optional<QString> expected = checksum_for_file(sums.text, QStringLiteral("yt-dlp"));
    if (!expected) {
        check.error = QStringLiteral("SHA2-256SUMS has no checksum for yt-dlp");
        return check;
    }
    check.ok = true;
    check.latest_sha256 = *expected;
    check.latest_version = releaseVersionOf(sums.addresses);

    const QString dir = install_dir.isEmpty() ? PathManager::user_engine_dir() : install_dir;
    // The engine in use may lie outside the engines folder, for instance when the configuration
    // names another path, so its version is read from where it really is.
    const QString active = get_active_engine_path(QStringLiteral("yt-dlp"), config);
    check.installed_version =
            read_engine_version(QStringLiteral("yt-dlp"), active, kEngineVersionTimeoutMs, cancel);
    const QString ours = enginePath(dir, QStringLiteral("yt-dlp"));
    // Decides whether the release's digest can be compared with the engine in use: that makes
    // sense only for the copy in the engines folder, which is the release file itself.
    const bool activeIsOurs = !active.isEmpty() && QFileInfo(active).absoluteFilePath() ==
                                                           QFileInfo(ours).absoluteFilePath();
    if (!check.latest_version.isEmpty()) {
        // The release names its version: newer than the engine in use, or not comparable and
        // different.
        QString error;
        // The second half covers versions that is_newer_version cannot order, which it reports
        // through error. Any difference then counts as newer, so an engine with an unreadable
        // version is still offered the release.
        check.newer_available =
                is_newer_version(check.latest_version, check.installed_version, &error) ||
                (!error.isEmpty() && check.installed_version != check.latest_version);
    } else if (activeIsOurs) {
        // With no version to go by, the digest decides: a file that differs from the latest
        // release in any byte is taken to be another release.
        check.newer_available = file_sha256(ours) != *expected;
    } else {
        // An engine from elsewhere against a release of unknown version: the release is the one
        // Tolbrin can keep current.
        check.newer_available = true;
    }
    return check;
}

// True also if there is only the engine itself and no kept copy, because restore_previous_engine
// then removes that engine. It does not promise that an earlier version exists.
bool can_restore_previous_engine(const QString &engine_name, const QString &install_dir)
{
    const QString dir = install_dir.isEmpty() ? PathManager::user_engine_dir() : install_dir;
    if (dir.isEmpty())
        return false;
    const QString path = enginePath(dir, engine_name);
    return QFileInfo(previousPath(path)).isFile() || QFileInfo(path).isFile();
}

// Puts the ".previous" copy back, or, if there is none, removes the engine from the folder. With a
// kept copy the two files trade places, so a second call undoes the first: new and old become old
// and new, then new and old again. The error pointer may be null.
bool restore_previous_engine(const QString &engine_name, const QString &install_dir, QString *error)
{
    const QString dir = install_dir.isEmpty() ? PathManager::user_engine_dir() : install_dir;
    const QString path = enginePath(dir, engine_name);
    const QString previous = previousPath(path);
    QString why;
    auto failWith = [&](const WordedText &text) {
        if (error)
            *error = text.shown;
        qCWarning(lcAppUpdate).noquote()
                << QStringLiteral("Could not restore the previous engine: ") + text.english;
        return false;
    };
    if (dir.isEmpty())
        return failWith(update_text(QT_TRANSLATE_NOOP("Update", "There is no engine folder")));
    if (QFileInfo(previous).isFile()) {
        // Swap: the previous copy comes back, the one it replaces becomes the previous.
        const QString aside = path + QStringLiteral(".restoring");
        // Clears what an interrupted restore may have left behind. Otherwise, with no engine in
        // place, the last step would take that stale file for the engine just replaced.
        QFile::remove(aside);
        // Two names cannot be exchanged by one rename, so the current engine steps aside first. If
        // there is none, the previous copy simply moves in.
        if (QFileInfo::exists(path) && !rename_file_over(path, aside, &why))
            return failWith(worded_as_is(why));
        if (!rename_file_over(previous, path, &why)) {
            // Puts the engine that was moved aside back in place, so a failed swap does not leave
            // the folder without one.
            rename_file_over(aside, path, nullptr);
            return failWith(worded_as_is(why));
        }
        // The restored engine is already in place here, so the result of this rename is not
        // checked and the call still succeeds.
        if (QFileInfo::exists(aside))
            rename_file_over(aside, previous, nullptr);
        qCInfo(lcAppUpdate).noquote() << QStringLiteral("Restored the previous ") + path;
        return true;
    }
    // No earlier copy exists, so going back means dropping the engine from this folder and letting
    // another one be found.
    if (QFileInfo(path).isFile()) {
        if (!QFile::remove(path))
            return failWith(update_text(QT_TRANSLATE_NOOP("Update", "Cannot remove %1"), path));
        qCInfo(lcAppUpdate).noquote() << QStringLiteral("Removed ") + path +
                                                 QStringLiteral("; the next engine found is used");
        return true;
    }
    return failWith(update_text(QT_TRANSLATE_NOOP("Update", "There is no previous copy of %1"),
                                get_engine_binary_name(engine_name)));
}

// Restores both engines and returns the display names of those that were changed. It stops at the
// first failure, with error set, so the list may hold yt-dlp while Deno was left as it was.
QStringList restore_previous_release_engines(const QString &install_dir, QString *error)
{
    const QString dir = install_dir.isEmpty() ? PathManager::user_engine_dir() : install_dir;
    QStringList restored;
    const QList<std::pair<QString, QString>> engines{
            {QStringLiteral("yt-dlp"), QStringLiteral("yt-dlp")},
            {QStringLiteral("deno"), QStringLiteral("Deno")}};
    for (const auto &[engine, display] : engines) {
        const bool kept = QFileInfo(previousPath(enginePath(dir, engine))).isFile();
        // The engines differ here. Deno is touched only if a previous copy exists, so its sole
        // copy is never deleted. yt-dlp is also handled without one, in which case restoring
        // removes it.
        if (engine == QLatin1String("deno") ? !kept : !can_restore_previous_engine(engine, dir))
            continue;
        if (!restore_previous_engine(engine, dir, error))
            break;
        restored << display;
    }
    return restored;
}
