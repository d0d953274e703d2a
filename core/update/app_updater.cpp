/*
 * Checks a manifest for a newer release and, once the user agrees, downloads the package, checks
 * it and hands it to the system to install. Control runs in one line from the check through the
 * download to the hand-over, and each step stops the chain by returning early. Messages and
 * questions go through the reporter, while the log gets the English wording of an error. A
 * process-wide flag, shared by all updater objects, keeps a second check from starting while one
 * is under way. The hand-over depends on the platform key and on what lies in the update folder:
 * an installer is preferred to a bare executable, which a generated batch script moves into place.
 */
#include "core/update/app_updater.h"

#include "core/app_info.h"
#include "core/logging.h"
#include "core/path_manager.h"
#include "core/update/manifest.h"
#include "core/update/package_utils.h"
#include "core/update/update_reporter.h"
#include "core/update/update_text.h"
#include "core/update/version_compare.h"
#include "core/utils/file_utils.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTemporaryFile>

#include <atomic>

namespace {

// Belongs to the process, not to one AppUpdater, so two objects cannot run checks side by side. It
// stays set through the download and the hand-over too when these are started from a check.
std::atomic_bool g_checkRunning{false};

// Qt hands out paths with forward slashes, which Windows command-line tools can take for the start
// of an option. "C:/Apps/tolbrin.exe" becomes "C:\Apps\tolbrin.exe"; the argument is a copy, so
// the caller's string is unchanged.
QString windowsPath(QString path)
{
    return path.replace(u'/', u'\\');
}

QString lastPart(const QString &path)
{
    // Whichever separator comes last counts, so mixed paths work. With none, both searches give -1
    // and mid(0) returns the whole string; a path that ends in a separator gives an empty string.
    const qsizetype cut = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return path.mid(cut + 1);
}

// The extension for the temporary download file. The name comes from the manifest, so only 1 to 16
// ASCII letters or digits are taken over and everything else becomes ".zip": "app.msi" gives
// ".msi", "app.tar.gz" gives ".gz", and "app" gives ".zip".
QString packageSuffix(const QString &file_name)
{
    const QString suffix = QFileInfo(file_name.trimmed()).suffix();
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9]{1,16}$"));
    if (suffix.isEmpty() || !plain.match(suffix).hasMatch())
        return QStringLiteral(".zip");
    return u'.' + suffix;
}

} // namespace

UpdatePayload find_update_payload(const QString &update_dir)
{
    UpdatePayload payload;
    QStringList files;
    QDirIterator it(update_dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    // The iterator promises no order, so sorting makes the choice repeatable. From "a.msi",
    // "b-tolbrin.msi" and "c.msi" in one folder, the first is taken, the second replaces it, and
    // the third is passed over because its name lacks "tolbrin". Where several names qualify, the
    // last in sorted order wins; the same goes for the executable.
    files.sort();
    for (const QString &file : std::as_const(files)) {
        const QString name = QFileInfo(file).fileName().toLower();
        if (name.endsWith(QLatin1String(".msi")) &&
            (payload.msi.isEmpty() || name.contains(QLatin1String("tolbrin"))))
            payload.msi = file;
        if (name == QLatin1String("tolbrin.exe"))
            payload.executable = file;
    }
    return payload;
}

QString build_windows_update_script(const QString &current_executable,
                                    const QString &new_executable, QString *error)
{
    // Both paths end up between double quotes in the script. A quote would close the argument
    // early, a percent sign is expanded by cmd even inside quotes, and a line break would begin a
    // new command.
    for (const QString &path : {current_executable, new_executable}) {
        if (path.isEmpty() || path.contains(u'"') || path.contains(u'%') || path.contains(u'\n') ||
            path.contains(u'\r')) {
            if (error)
                *error = QCoreApplication::translate("Update",
                                                     "The update script cannot use the path: %1")
                                 .arg(path);
            return {};
        }
    }
    const QString current = windowsPath(current_executable);
    const QString replacement = windowsPath(new_executable);
    // The order matters: Windows does not let a running executable be overwritten, so the program
    // gets two seconds to quit, is then ended by image name, and gets two more before the move.
    // The errorlevel tested is that of the move. The empty quotes after start are the window
    // title; without them start would take the quoted program path as the title. The last line
    // deletes the script itself.
    const QStringList lines = {
            QStringLiteral("@echo off"),
            QStringLiteral("echo Updating Tolbrin..."),
            QStringLiteral("timeout /t 2 /nobreak > nul"),
            QStringLiteral("taskkill /f /im \"") + lastPart(current) + QStringLiteral("\" 2>nul"),
            QStringLiteral("timeout /t 2 /nobreak > nul"),
            QStringLiteral("move /y \"") + replacement + QStringLiteral("\" \"") + current +
                    QStringLiteral("\""),
            QString(),
            QStringLiteral("if %errorlevel% == 0 ("),
            QStringLiteral("    echo Update successful!"),
            QStringLiteral("    start \"\" \"") + current + QStringLiteral("\""),
            QStringLiteral(") else ("),
            QStringLiteral("    echo Update failed! Please update manually."),
            QStringLiteral("    pause"),
            QStringLiteral(")"),
            QString(),
            QStringLiteral("del \"%~f0\""),
    };
    return lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

AppUpdater::AppUpdater(UpdateReporter &reporter, UpdateSettings settings)
    : AppUpdater(reporter, std::move(settings), Options{})
{
}

// The reporter is kept by reference, so it must outlive this object; settings and options are
// owned copies.
AppUpdater::AppUpdater(UpdateReporter &reporter, UpdateSettings settings, Options options)
    : m_reporter(reporter)
    , m_settings(std::move(settings))
    , m_options(std::move(options))
{
}

bool AppUpdater::is_check_running()
{
    // Only a snapshot: check_for_updates does its own atomic test and does not rely on this
    // answer.
    return g_checkRunning.load();
}

QString AppUpdater::update_dir_template(const QString &temp_dir, const QString &version)
{
    return QDir(temp_dir).filePath(QStringLiteral("tolbrin_update_") + version +
                                   QStringLiteral("-XXXXXX"));
}

QString AppUpdater::currentVersion() const
{
    return m_options.current_version.isEmpty() ? app_info::APP_VERSION : m_options.current_version;
}

QString AppUpdater::tempRoot() const
{
    return m_options.temp_dir.isEmpty() ? QDir::tempPath() : m_options.temp_dir;
}

// True means that the program was started, not that it finished or succeeded. The function in
// Options, when set, takes the place of the real start.
bool AppUpdater::startDetached(const QString &program, const QStringList &arguments)
{
    if (m_options.start_detached)
        return m_options.start_detached(program, arguments);
    return QProcess::startDetached(program, arguments);
}

void AppUpdater::check_for_updates()
{
    // exchange sets the flag and returns its old value in one step, so of two callers only one
    // sees false. The other leaves before the guard below exists and so cannot clear a flag it
    // does not own.
    if (g_checkRunning.exchange(true)) {
        qCInfo(lcAppUpdate) << "Update check already running.";
        return;
    }
    // Clears the flag on every way out of the method, including the early returns.
    struct Clear
    {
        ~Clear() { g_checkRunning.store(false); }
    } clear;

    m_reporter.show_message(
            QCoreApplication::translate("Update", "🔄 Checking for Tolbrin updates..."),
            update_message_kind::info);
    // No message is added here when there is no manifest; the reporter is passed along to the
    // fetch.
    const std::optional<QJsonObject> manifest = fetch_update_manifest(m_settings, &m_reporter);
    if (!manifest)
        return;
    const QString current = currentVersion();
    // A manifest without a version is compared as if it named the running one, so the texts below
    // still have a version to show.
    QString latest = manifest_text(manifest->value(QStringLiteral("latest_version"))).trimmed();
    if (latest.isEmpty())
        latest = current;
    const QString changelog = manifest_text(manifest->value(QStringLiteral("changelog")));
    const QString platformKey = m_settings.effective_platform_key();
    // The lookup comes before the comparison, so a manifest with no package for this platform ends
    // the check even when the running version is current.
    const std::optional<QJsonObject> entry =
            get_manifest_package_for_current_platform(*manifest, platformKey, &m_reporter);
    if (!entry)
        return;

    QString versionError;
    const bool newer = is_newer_version(latest, current, &versionError);
    // Only one of the two versions is named in the message: if the latest one parses, the running
    // one must be the invalid one.
    if (!versionError.isEmpty()) {
        // The same words as versionError, which is_newer_version gives in English only.
        const WordedText error = update_text(QT_TRANSLATE_NOOP("Update", "Invalid version: '%1'"),
                                             parse_dotted_version(latest) ? current : latest);
        qCCritical(lcAppUpdate).noquote()
                << QStringLiteral("Error checking for updates: ") + error.english;
        m_reporter.show_message(
                QCoreApplication::translate("Update", "Error checking for updates: %1")
                        .arg(error.shown),
                update_message_kind::error);
        return;
    }
    // The question's text is filled by a single arg() call with all five values. That replaces the
    // markers in one pass, so a "%1" inside the changelog is shown as written.
    if (newer) {
        QString packageFile = manifest_text(entry->value(QStringLiteral("filename"))).trimmed();
        if (packageFile.isEmpty())
            packageFile = QCoreApplication::translate("Update", "Tolbrin update package");
        //: %1 and %2 are version numbers, %3 a platform key such as linux_x64, %4 a file name,
        //: %5 the release's notes
        const QString text =
                QCoreApplication::translate(
                        "Update", "🚀 A new Tolbrin version is available!\n\nCurrent version: "
                                  "v%1\nLatest version: v%2\nPlatform package: %3\nPackage file: "
                                  "%4\n\nChangelog:\n%5\n\nWould you like to download the "
                                  "update now?")
                        .arg(current, latest, platformKey, packageFile, changelog);
        // The result is not needed here, since the download reports its own failures.
        if (m_reporter.ask_yes_no(QCoreApplication::translate("Update", "Tolbrin Update Available"),
                                  text, UpdateReporter::QuestionIcon::Question))
            download_and_install_update(latest, *entry);
        return;
    }
    m_reporter.show_message(
            QCoreApplication::translate("Update", "✅ Tolbrin is already up to date"),
            update_message_kind::success);
    m_reporter.show_information(
            QCoreApplication::translate("Update", "Tolbrin is Up to Date"),
            //: %1 and %2 are version numbers
            QCoreApplication::translate("Update", "✅ Tolbrin is already up to date.\n\nCurrent "
                                                  "version: v%1\nServer version: v%2")
                    .arg(current, latest));
}

bool AppUpdater::download_and_install_update(const QString &new_version,
                                             const QJsonObject &package_info)
{
    // Both paths stay empty until the file or folder has been created, and the clean-up code reads
    // them at the moment it runs.
    QString packagePath;
    QString updateDir;
    bool progressOpen = false;
    // Holds a pointer because the path is filled in later. The destructor removes the downloaded
    // file on every return, after the hand-over has come back; the hand-over works on the contents
    // of the update folder, not on this file.
    struct RemoveFile
    {
        QString *path;
        ~RemoveFile() { remove_path(*path); }
    } removePackage{&packagePath};

    // The one way out for errors: closes the progress display if it is open, logs, shows the
    // message and removes the update folder. It returns false so that callers can write "return
    // fail(...)".
    auto fail = [&](const WordedText &error) {
        if (progressOpen) {
            m_reporter.progress_end();
            progressOpen = false;
        }
        qCCritical(lcAppUpdate).noquote()
                << QStringLiteral("Update download failed: ") + error.english;
        m_reporter.show_message(
                QCoreApplication::translate("Update", "❌ Update download failed: %1")
                        .arg(error.shown),
                update_message_kind::error);
        remove_path(updateDir);
        return false;
    };

    const QString url = manifest_text(package_info.value(QStringLiteral("url"))).trimmed();
    QString fileName = manifest_text(package_info.value(QStringLiteral("filename"))).trimmed();
    if (fileName.isEmpty())
        fileName = QStringLiteral("tolbrin_update_package.zip");
    if (url.isEmpty())
        return fail(update_text(
                QT_TRANSLATE_NOOP("Update", "Update package URL is missing from manifest")));
    // The version names the update folder: it must be a plain dotted version.
    if (!parse_dotted_version(new_version))
        return fail(update_text(QT_TRANSLATE_NOOP("Update", "Invalid version: '%1'"), new_version));
    // The package file name becomes a file in the update folder: no folders, no tricks.
    const QString safeName = lastPart(fileName);
    // These names do not denote a file: "pkg/" leaves an empty string and "pkg/.." leaves "..",
    // which would point outside the update folder.
    if (safeName.isEmpty() || safeName == QLatin1String(".") || safeName == QLatin1String(".."))
        return fail(update_text(QT_TRANSLATE_NOOP("Update", "Invalid package file name: %1"),
                                fileName));

    m_reporter.progress_begin(
            QCoreApplication::translate("Update", "Tolbrin Update"),
            QCoreApplication::translate("Update", "Downloading Tolbrin update package..."));
    progressOpen = true;
    {
        // The object only reserves a unique name. Automatic removal is off because the file must
        // outlast this block; leaving the block closes the handle before the download writes to
        // the path. From then on removePackage deletes the file.
        QTemporaryFile temporary(tempRoot() + QStringLiteral("/tolbrin_package_XXXXXX") +
                                 packageSuffix(fileName));
        temporary.setAutoRemove(false);
        if (!temporary.open())
            return fail(
                    update_text(QT_TRANSLATE_NOOP("Update", "Cannot create a temporary file: %1"),
                                temporary.errorString()));
        packagePath = temporary.fileName();
    }
    // The last argument caps the size, worked out from the manifest entry and the limit in the
    // options.
    if (!download_file_with_timeout(
                url, packagePath, m_settings,
                make_download_progress_hook(
                        m_reporter,
                        //: Followed by the percent done
                        QCoreApplication::translate("Update", "Downloading update... ")),
                nullptr, package_size_limit(package_info, m_options.max_package_bytes)))
        return fail(update_text(
                QT_TRANSLATE_NOOP("Update", "Update package download failed or timed out")));
    // Closed before the checks, with the flag cleared, so that a later fail() does not end the
    // progress display a second time.
    m_reporter.progress_end();
    progressOpen = false;

    // The floor itself is accepted: 1048576 bytes pass, 1048575 do not.
    if (QFileInfo(packagePath).size() < kMinAppPackageBytes)
        return fail(update_text(QT_TRANSLATE_NOOP(
                "Update", "Downloaded update package is too small and may be corrupted")));
    const QString expectedHash =
            manifest_text(package_info.value(QStringLiteral("sha256"))).trimmed();
    // A missing digest is an error and not a reason to skip the check, so nothing is unpacked
    // without a comparison.
    if (expectedHash.isEmpty())
        return fail(update_text(
                QT_TRANSLATE_NOOP("Update", "Security: manifest is missing SHA256 hash for app "
                                            "package. Cannot verify file integrity. App update "
                                            "aborted.")));
    m_reporter.show_message(
            QCoreApplication::translate("Update", "🔐 Verifying update package integrity..."),
            update_message_kind::info);
    // Must stay ahead of the unpacking and copying below, which already act on the package's
    // contents.
    if (!verify_file_sha256(packagePath, expectedHash))
        return fail(update_text(
                QT_TRANSLATE_NOOP("Update", "Update package failed SHA256 verification")));
    qCInfo(lcAppUpdate) << "Update package SHA256 verified successfully";

    // A folder made fresh for this run and private to this user, never one found under a name
    // known in advance: in the shared temporary folder anyone could have planted that name (as a
    // link or a folder of theirs). mkdtemp refuses an existing name and gives mode 0700.
    {
        QTemporaryDir fresh(update_dir_template(tempRoot(), new_version.trimmed()));
        // The folder has to outlast this object and even this program, since the installer or the
        // script is used from it after the application quits. updateDir is set only once the
        // folder exists, so fail() removes just the folder made here.
        fresh.setAutoRemove(false);
        if (!fresh.isValid())
            return fail(
                    update_text(QT_TRANSLATE_NOOP("Update", "Cannot create the update folder: %1"),
                                fresh.errorString()));
        updateDir = fresh.path();
    }

    m_reporter.show_message(QCoreApplication::translate("Update", "📦 Preparing update package..."),
                            update_message_kind::info);
    // The manifest's file name decides, in any letter case: "App.ZIP" is unpacked, while
    // "tolbrin.msi" is copied. The copy gets its manifest name back because find_update_payload
    // goes by file names and the temporary name is random.
    if (fileName.toLower().endsWith(QLatin1String(".zip"))) {
        QString extractError;
        if (!safe_extract_zip(packagePath, updateDir, &extractError))
            return fail(worded_as_is(extractError));
    } else {
        QString copyError;
        if (!copy_file_with_times(packagePath, QDir(updateDir).filePath(safeName), &copyError))
            return fail(worded_as_is(copyError));
    }
    return perform_update_installation(updateDir);
}

// Tries the routes in order: other platforms just open the folder, an installer comes next, and
// the script is last. True also covers a user who declines, since that is not an error; the update
// folder then stays where it is.
bool AppUpdater::perform_update_installation(const QString &update_dir)
{
    // Unlike the fail in download_and_install_update, this one removes nothing, so the update
    // folder is still there after a failed hand-over.
    auto fail = [&](const WordedText &error) {
        qCCritical(lcAppUpdate).noquote()
                << QStringLiteral("Update installation failed: ") + error.english;
        m_reporter.show_message(
                QCoreApplication::translate("Update", "❌ Update installation failed: %1")
                        .arg(error.shown),
                update_message_kind::error);
        return false;
    };
    const QString platformKey = m_settings.effective_platform_key();
    if (!platformKey.startsWith(QLatin1String("windows"))) {
        m_reporter.show_message(
                QCoreApplication::translate("Update", "📦 Update package downloaded successfully.\n"
                                                      "Automatic install support for this platform "
                                                      "will be added later."),
                update_message_kind::info);
        m_reporter.open_folder(update_dir);
        return true;
    }

    const UpdatePayload payload = find_update_payload(update_dir);
    // Comes before the packaged test, so an installer is offered to an unpackaged program as well.
    if (!payload.msi.isEmpty()) {
        const QString text = QCoreApplication::translate(
                "Update",
                "⚠️ Tolbrin downloaded a verified update package.\n\nThe installer will "
                "now start. Save any work, then continue in the installer "
                "window.\n\nContinue?");
        if (!m_reporter.ask_yes_no(QCoreApplication::translate("Update", "Install Tolbrin Update"),
                                   text, UpdateReporter::QuestionIcon::Warning))
            return true;
        if (!startDetached(QStringLiteral("msiexec.exe"),
                           {QStringLiteral("/i"), windowsPath(payload.msi)}))
            return fail(
                    update_text(QT_TRANSLATE_NOOP("Update", "The installer could not be started")));
        // Reached only after the installer has started; if the start fails, the application keeps
        // running and shows the error.
        m_reporter.quit_application();
        return true;
    }
    // Any negative value asks PathManager, 1 means packaged, and every other value means not
    // packaged.
    const bool packaged =
            m_options.packaged < 0 ? PathManager::is_frozen() : m_options.packaged == 1;
    // The script route overwrites the running program's own file, so it is kept to packaged
    // applications.
    if (!packaged) {
        m_reporter.show_message(QCoreApplication::translate(
                                        "Update", "⚠️ Update installation is only available "
                                                  "for the packaged Windows version."),
                                update_message_kind::warning);
        m_reporter.open_folder(update_dir);
        return true;
    }
    if (payload.executable.isEmpty())
        return fail(update_text(QT_TRANSLATE_NOOP(
                "Update",
                "No MSI installer or tolbrin.exe was found in the downloaded update package.")));

    const QString currentExe = m_options.current_executable.isEmpty()
                                       ? QCoreApplication::applicationFilePath()
                                       : m_options.current_executable;
    QString scriptError;
    const QString script =
            build_windows_update_script(currentExe, payload.executable, &scriptError);
    // An empty script means that a path was refused, and scriptError then names it.
    if (script.isEmpty())
        return fail(worded_as_is(scriptError));
    const QString scriptPath = QDir(update_dir).filePath(QStringLiteral("update_tolbrin.bat"));
    QString writeError;
    // Written before the question is asked, so a bad path or a failed write is reported without
    // first telling the user that the application will close. If the user declines, the script
    // stays in the folder and is not run.
    if (!write_file_atomically(scriptPath, script.toUtf8(), &writeError))
        return fail(worded_as_is(writeError));
    const QString text = QCoreApplication::translate(
            "Update",
            "⚠️ Tolbrin will now close to install the update.\n\nThe application will "
            "restart automatically after the update.\n\nContinue?");
    if (!m_reporter.ask_yes_no(QCoreApplication::translate("Update", "Install Update"), text,
                               UpdateReporter::QuestionIcon::Warning))
        return true;
    // It must run detached, because the script ends this program and has to live on to move the
    // file and start the new version.
    if (!startDetached(QStringLiteral("cmd.exe"), {QStringLiteral("/c"), windowsPath(scriptPath)}))
        return fail(
                update_text(QT_TRANSLATE_NOOP("Update", "The update script could not be started")));
    // Quitting now lets the application close by itself during the script's first two-second wait,
    // ahead of the forced taskkill.
    m_reporter.quit_application();
    return true;
}
