/*
 * Runs the app updater and the startup update check against a local HTTPS server and compares what
 * the user would see, what is left on disk and what would be launched. A test puts a manifest or
 * package on the server, builds its options with a recorder in place of the process launcher, runs
 * the code, then reads the recording reporter, the temporary folder and the list of recorded
 * launches. The server lives through the whole run, while the temporary folder and the launch list
 * are renewed before each test function and data row. Routes must be set before the updater or
 * check is started, since it fetches them during the call or on its worker thread.
 */
#include "core/update/app_updater.h"
#include "core/update/package_utils.h"
#include "core/update/startup_check.h"
#include "core/worker_reaper.h"
#include "support/test_archives.h"
#include "support/test_env.h"
#include "support/test_main.h"
#include "support/update_test_support.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

namespace {

using namespace update_test;

using Entry = TestArchiveEntry;
using Type = TestArchiveEntry::Type;

// The local server answers with the manifest under this path. The stopped-check test also counts
// requests by it, so the path must match the manifest address in the fixture's settings.
const QByteArray kManifestPath = "/tolbrin-updater/manifest.php";

// Creates the missing parent folders first, so a test can name a nested path such as
// "/d/e/TOLBRIN.EXE" directly. The result of mkpath is not looked at because the open fails
// without the folder. A short write counts as failure too.
bool writeAll(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// The update folders of version 2.0.1 under root: "tolbrin_update_2.0.1-" and six random
// characters.
QStringList updateDirsIn(const QString &root)
{
    QStringList found;
    // System and Hidden are included so that entries a plain listing leaves out, such as dangling
    // links, are counted as well.
    const QStringList names = QDir(root).entryList({QStringLiteral("tolbrin_update_2.0.1-*")},
                                                   QDir::AllEntries | QDir::System | QDir::Hidden);
    for (const QString &name : names) {
        // The pattern accepts a suffix of any length, so the length decides. The prefix has 21
        // characters, so only names of 27 pass: "tolbrin_update_2.0.1-planted" has 28 and is left
        // out, which updateFolderIsFreshAndPrivate relies on.
        if (name.size() == int(qstrlen("tolbrin_update_2.0.1-")) + 6)
            found << QDir(root).filePath(name);
    }
    return found;
}

// Gives an empty string both when there is no update folder and when there are several, so a
// caller that checks for a non-empty result has also shown that exactly one was made.
QString updateDirIn(const QString &root)
{
    const QStringList found = updateDirsIn(root);
    return found.size() == 1 ? found.first() : QString();
}

// One launch the updater asked for, kept by the recorder in options() so that tests can inspect
// the command line without a process being started.
struct Started
{
    QString program;
    QStringList arguments;
};

} // namespace

class TestUpdateApp final : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs none of the test functions when this fails, so the others can take a running
    // server for granted.
    void initTestCase() { QVERIFY(m_https.start()); }
    // Qt Test calls this before each data row too, not just once per function. Each row therefore
    // starts with an empty folder and no recorded launches, which lets tests compare the complete
    // folder listing and the exact number of launches.
    void init()
    {
        m_temp.reset(new QTemporaryDir);
        m_started.clear();
    }

    void windowsUpdateScriptText()
    {
        // The first path goes in with forward slashes and must come out with backslashes, because
        // the script hands it to Windows commands. The image name for taskkill is its last part,
        // "Tolbrin.exe".
        const QString script = build_windows_update_script(
                QStringLiteral("C:/Program Files/Tolbrin/Tolbrin.exe"),
                QStringLiteral("C:\\Temp\\tolbrin_update_2.0.1\\app\\tolbrin.exe"));
        // The order of the commands matters. Windows does not let a running executable be
        // overwritten, so the script waits, ends the process and waits again before the move. The
        // errorlevel test reads the result of that move, so no other command may come between
        // them. The script deletes itself last, as it is still being read until then.
        const QStringList expected = {
                "@echo off",
                "echo Updating Tolbrin...",
                "timeout /t 2 /nobreak > nul",
                "taskkill /f /im \"Tolbrin.exe\" 2>nul",
                "timeout /t 2 /nobreak > nul",
                "move /y \"C:\\Temp\\tolbrin_update_2.0.1\\app\\tolbrin.exe\" \"C:\\Program "
                "Files\\Tolbrin\\Tolbrin.exe\"",
                "",
                "if %errorlevel% == 0 (",
                "    echo Update successful!",
                "    start \"\" \"C:\\Program Files\\Tolbrin\\Tolbrin.exe\"",
                ") else (",
                "    echo Update failed! Please update manually.",
                "    pause",
                ")",
                "",
                "del \"%~f0\"",
        };
        // join puts line ends only between the lines, so the final one is added by hand. The
        // comparison is exact, which makes a bare line feed or a missing last line end a failure.
        QCOMPARE(script, expected.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));

        QString error;
        // Batch files expand percent signs even between quotes, and a quote inside a path would
        // end the quoted part early. For such paths no script is built: the result is empty and
        // the error text is filled. The second call leaves out the error argument, which is
        // optional.
        QVERIFY(build_windows_update_script(QStringLiteral("C:/a/Tolbrin.exe"),
                                            QStringLiteral("C:/x/%PATH%/tolbrin.exe"), &error)
                        .isEmpty());
        QVERIFY(!error.isEmpty());
        QVERIFY(build_windows_update_script(QStringLiteral("C:/a\"&calc/Tolbrin.exe"),
                                            QStringLiteral("C:/x/tolbrin.exe"))
                        .isEmpty());
    }

    void payloadSearch()
    {
        const QString dir = m_temp->path();
        // Three installers compete here. The expected one is neither first nor last in path order,
        // so taking whichever comes first or last would fail; the one with the program's name
        // wins. The upper-case extension and executable name show that case is ignored.
        QVERIFY(writeAll(dir + QStringLiteral("/a/first.msi"), "x"));
        QVERIFY(writeAll(dir + QStringLiteral("/b/Tolbrin-Setup.MSI"), "x"));
        QVERIFY(writeAll(dir + QStringLiteral("/c/zzz.msi"), "x"));
        QVERIFY(writeAll(dir + QStringLiteral("/d/e/TOLBRIN.EXE"), "x"));
        const UpdatePayload payload = find_update_payload(dir);
        QCOMPARE(payload.msi, dir + QStringLiteral("/b/Tolbrin-Setup.MSI"));
        QCOMPARE(payload.executable, dir + QStringLiteral("/d/e/TOLBRIN.EXE"));
        // Folder c holds just an installer. A payload part that is not found stays empty, and
        // callers test for that.
        QVERIFY(find_update_payload(dir + QStringLiteral("/c")).executable.isEmpty());
    }

    void manualCheckDecisions_data()
    {
        // The running version is 2.0.0 in all rows. "message" and "kind" describe the last message
        // the check reports, and "asked" tells whether the user gets the download question.
        QTest::addColumn<QString>("latest");
        QTest::addColumn<bool>("withUrl");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("asked");
        QTest::newRow("older") << "1.9.0" << true << "✅ Tolbrin is already up to date"
                               << "success" << false;
        QTest::newRow("equal") << "2.0.0" << true << "✅ Tolbrin is already up to date"
                               << "success" << false;
        QTest::newRow("newer without url")
                << "2.0.1" << false << "Package URL missing for platform: linux_x64"
                << "error" << false;
        // An older version would normally mean "up to date". The error expected here shows that
        // the missing URL is reported before the versions are compared.
        QTest::newRow("older without url")
                << "1.0.0" << false << "Package URL missing for platform: linux_x64"
                << "error" << false;
        QTest::newRow("not a version")
                << "2.0.1-beta" << true
                << "Error checking for updates: Invalid version: '2.0.1-beta'"
                << "error" << false;
        // Declining adds no further message, so the opening "Checking" text is still the last one.
        QTest::newRow("newer, declined") << "2.0.1" << true << "🔄 Checking for Tolbrin updates..."
                                         << "info" << true;
    }
    void manualCheckDecisions()
    {
        QFETCH(QString, latest);
        QFETCH(bool, withUrl);
        QFETCH(QString, message);
        QFETCH(QString, kind);
        QFETCH(bool, asked);
        // The digest need not be a real one, because these rows never get as far as a download.
        QJsonObject package{{"filename", "tolbrin-2.0.1.zip"}, {"sha256", "ab"}};
        if (withUrl)
            package.insert("url", m_https.url(QStringLiteral("/never-fetched.zip")));
        serveManifest(latest, package);
        RecordingReporter reporter;
        // Answering no makes the "newer" row end at the question. With yes the updater would go on
        // to fetch a package that has no route on the server.
        reporter.answer_yes = false;
        AppUpdater updater(reporter, m_https.settings(), options());
        updater.check_for_updates();
        QCOMPARE(reporter.messages.first().text,
                 QStringLiteral("🔄 Checking for Tolbrin updates..."));
        QCOMPARE(reporter.messages.last().text, message);
        QCOMPARE(reporter.messages.last().kind, kind);
        QCOMPARE(reporter.questions.size(), asked ? 1 : 0);
        // The server itself is asked, so this also catches a download that starts before the user
        // has agreed.
        QCOMPARE(m_https.server->request_count("/never-fetched.zip"), 0);
        if (asked) {
            QCOMPARE(reporter.questions.first().title, QStringLiteral("Tolbrin Update Available"));
            QCOMPARE(reporter.questions.first().text,
                     QStringLiteral(
                             "🚀 A new Tolbrin version is available!\n\nCurrent version: v2.0.0\n"
                             "Latest version: v2.0.1\nPlatform package: linux_x64\n"
                             "Package file: tolbrin-2.0.1.zip\n\nChangelog:\nFaster.\n\n"
                             "Would you like to download the update now?"));
        }
        // The rows that end as up to date are recognised by the check mark in their message. They
        // must also show an information box with both versions; for "older" its last line is
        // "Server version: v1.9.0".
        if (message.startsWith(QStringLiteral("✅"))) {
            QCOMPARE(reporter.information.size(), 1);
            QCOMPARE(reporter.information.first().title, QStringLiteral("Tolbrin is Up to Date"));
            QCOMPARE(reporter.information.first().text,
                     QStringLiteral("✅ Tolbrin is already up to date.\n\nCurrent version: v2.0.0\n"
                                    "Server version: v") +
                             latest);
        }
        // The running flag belongs to the class and not to one updater, so it has to be cleared
        // after success, error and refusal alike. One left set would carry over into the next row.
        QVERIFY(!AppUpdater::is_check_running());
    }

    void manualCheckDownloadsAndHandsOverOnLinux()
    {
        // The 1100 KiB of noise takes the package over the minimum size. A body of 900 KiB is
        // refused as too small in refusedPackagesLeaveNothing, so a shorter entry here would test
        // the wrong thing.
        const QByteArray package = zipOf(
                {{QStringLiteral("Tolbrin/tolbrin"), noise(1100 * 1024), Type::File, {}, 0755},
                 {QStringLiteral("Tolbrin/README.txt"), "new", Type::File, {}, 0644}});
        serveManifest(
                QStringLiteral("2.0.1"),
                servePackage(package, QStringLiteral("tolbrin-2.0.1.zip"), sha256Of(package)));
        RecordingReporter reporter;
        AppUpdater updater(reporter, m_https.settings(), options());
        updater.check_for_updates();
        const QString updateDir = updateDirIn(m_temp->path());
        QVERIFY(!updateDir.isEmpty());
        const QString updateName = QFileInfo(updateDir).fileName();
        QVERIFY(reporter.has(
                QStringLiteral("📦 Update package downloaded successfully.\n"
                               "Automatic install support for this platform will be added later."),
                "info"));
        QCOMPARE(reporter.opened_folders, QStringList{updateDir});
        // The listing covers the whole temporary folder, so it shows two things at once: both
        // entries were unpacked with their folder, and the downloaded zip is no longer there.
        QCOMPARE(tree(m_temp->path()), (QStringList{updateName, updateName + "/Tolbrin",
                                                    updateName + "/Tolbrin/README.txt",
                                                    updateName + "/Tolbrin/tolbrin"}));
        QCOMPARE(reporter.progress_titles, QStringList{QStringLiteral("Tolbrin Update")});
        // The progress display was opened once, as the title list shows, and is closed again by
        // the end.
        QCOMPARE(reporter.progress_open, 0);
        QVERIFY(reporter.has(QStringLiteral("🔐 Verifying update package integrity..."), "info"));
        QVERIFY(reporter.has(QStringLiteral("📦 Preparing update package..."), "info"));
        // On Linux the hand-over ends with the opened folder: the program keeps running and no
        // installer is launched.
        QCOMPARE(reporter.quits, 0);
        QVERIFY(m_started.isEmpty());
    }

    void refusedPackagesLeaveNothing_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("fileName");
        // "ok" makes the test compute the true digest of the body, an empty value leaves the field
        // out of the manifest entry, and other text is used as it is. In the same way an empty
        // file name means that the entry gets no URL.
        QTest::addColumn<QString>("digest");
        QTest::addColumn<QString>("error");
        QTest::addColumn<QString>("platform");
        // The first entry is a proper executable of sufficient size, so the archive passes the
        // size and digest checks and is refused only for its second entry. From the update folder
        // "../escaped.exe" would land directly in the temporary folder, where the listing in the
        // test would show it.
        const QByteArray evil =
                zipOf({{QStringLiteral("tolbrin.exe"), noise(1100 * 1024), Type::File, {}, 0755},
                       {QStringLiteral("../escaped.exe"), "x", Type::File, {}, 0755}});
        const QByteArray goodExe = zipOf(
                {{QStringLiteral("bin/tolbrin.exe"), noise(1100 * 1024), Type::File, {}, 0755}});
        QTest::newRow("900 KiB") << noise(900 * 1024) << "p.zip"
                                 << "ok"
                                 << "Downloaded update package is too small and may be corrupted"
                                 << "windows_x64";
        QTest::newRow("no digest") << goodExe << "p.zip" << QString()
                                   << "Security: manifest is missing SHA256 hash for app package. "
                                      "Cannot verify file integrity. App update aborted."
                                   << "windows_x64";
        // Sixty-four hexadecimal digits are the right form for SHA-256, so this row fails on the
        // comparison and not on a malformed digest.
        QTest::newRow("wrong digest") << goodExe << "p.zip" << QString(64, u'f')
                                      << "Update package failed SHA256 verification"
                                      << "windows_x64";
        QTest::newRow("dot-dot entry") << evil << "p.zip"
                                       << "ok"
                                       << "Unsafe ZIP entry blocked: ../escaped.exe"
                                       << "windows_x64";
        QTest::newRow("no url") << goodExe << QString() << "ok"
                                << "Update package URL is missing from manifest"
                                << "windows_x64";
    }
    void refusedPackagesLeaveNothing()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, fileName);
        QFETCH(QString, digest);
        QFETCH(QString, error);
        QFETCH(QString, platform);
        // The package is put on the server even for the "no url" row. The missing field is then
        // the only reason for the refusal, not a missing route.
        QJsonObject entry =
                servePackage(body, fileName.isEmpty() ? QStringLiteral("p.zip") : fileName,
                             digest == QLatin1String("ok") ? sha256Of(body) : digest);
        if (fileName.isEmpty())
            entry.remove("url");
        UpdateSettings settings = m_https.settings();
        settings.platform_key = platform;
        RecordingReporter reporter;
        AppUpdater::Options o = options();
        // A packaged run is set so that a refusal cannot be confused with the notice that
        // development runs do not install.
        o.packaged = 1;
        AppUpdater updater(reporter, settings, o);
        // This call skips the manifest fetch and the version comparison, so the test passes the
        // version and package entry itself.
        QVERIFY(!updater.download_and_install_update(QStringLiteral("2.0.1"), entry));
        QCOMPARE(reporter.messages.last().text,
                 QStringLiteral("❌ Update download failed: ") + error);
        QCOMPARE(reporter.messages.last().kind, QStringLiteral("error"));
        // An empty listing means that the update folder, a partly downloaded package and entries
        // already unpacked are all gone after the refusal.
        QCOMPARE(tree(m_temp->path()), QStringList());
        QVERIFY(m_started.isEmpty());
        QCOMPARE(reporter.quits, 0);
        QCOMPARE(reporter.progress_open, 0);
    }

    // The package download stops at the size the manifest gives, else at the ceiling, and
    // leaves nothing behind.
    void packageLargerThanAllowedIsRefused_data()
    {
        QTest::addColumn<bool>("fromManifest");
        QTest::newRow("one byte over the manifest's size") << true;
        QTest::newRow("one byte over the ceiling") << false;
    }
    void packageLargerThanAllowedIsRefused()
    {
        QFETCH(bool, fromManifest);
        const QByteArray body = zipOf(
                {{QStringLiteral("bin/tolbrin.exe"), noise(1100 * 1024), Type::File, {}, 0755}});
        QJsonObject entry = servePackage(body, QStringLiteral("p.zip"), sha256Of(body));
        AppUpdater::Options o = options();
        o.packaged = 1;
        // The limit is one byte below the real length, so a body of 1,126,600 bytes would meet a
        // limit of 1,126,599. The digest still matches, which leaves the size as the only reason
        // to refuse. The ceiling is lowered only in the row whose manifest entry gives no size.
        if (fromManifest)
            entry.insert("size", body.size() - 1);
        else
            o.max_package_bytes = body.size() - 1;
        UpdateSettings settings = m_https.settings();
        settings.platform_key = QStringLiteral("windows_x64");
        RecordingReporter reporter;
        AppUpdater updater(reporter, settings, o);
        QVERIFY(!updater.download_and_install_update(QStringLiteral("2.0.1"), entry));
        // The transfer itself is broken off at the limit, so the user gets the same text as for a
        // failed or timed-out download.
        QCOMPARE(reporter.messages.last().text,
                 QStringLiteral("❌ Update download failed: Update package download failed or "
                                "timed out"));
        QCOMPARE(tree(m_temp->path()), QStringList());
        QVERIFY(m_started.isEmpty());
        QCOMPARE(reporter.progress_open, 0);
    }

    void windowsHandOver_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<int>("packaged");
        QTest::addColumn<QString>("program"); // empty: nothing started
        QTest::addColumn<QString>("outcome"); // last message, or the question title
        const QByteArray exeZip = zipOf(
                {{QStringLiteral("app/tolbrin.exe"), noise(1100 * 1024), Type::File, {}, 0755}});
        // Two installers are packed so that the choice matters: the test later expects
        // "Tolbrin-2.0.1.msi" as the argument and not the "other.msi" that comes first.
        const QByteArray msiZip =
                zipOf({{QStringLiteral("setup/other.msi"), "m", Type::File, {}, 0644},
                       {QStringLiteral("setup/Tolbrin-2.0.1.msi"),
                        noise(1100 * 1024),
                        Type::File,
                        {},
                        0644}});
        const QByteArray nothing =
                zipOf({{QStringLiteral("readme.txt"), noise(1100 * 1024), Type::File, {}, 0644}});
        QTest::newRow("exe, packaged") << exeZip << "p.zip" << 1 << "cmd.exe"
                                       << "Install Update";
        QTest::newRow("msi in zip") << msiZip << "p.zip" << 1 << "msiexec.exe"
                                    << "Install Tolbrin Update";
        // The installer is served as it is, without a zip. It is also started in a development
        // run, since "packaged" is 0 here; only the executable replacement needs the packaged
        // program.
        QTest::newRow("msi directly")
                << noise(1200 * 1024) << "Tolbrin-2.0.1.msi" << 0 << "msiexec.exe"
                << "Install Tolbrin Update";
        // The script would overwrite the running executable, which makes no sense for a
        // development run. This ends with a notice and still counts as success, unlike the next
        // row.
        QTest::newRow("exe, development run")
                << exeZip << "p.zip" << 0 << QString()
                << "⚠️ Update installation is only available for the packaged Windows version.";
        QTest::newRow("neither") << nothing << "p.zip" << 1 << QString()
                                 << "❌ Update installation failed: No MSI installer or tolbrin.exe "
                                    "was found in the downloaded update package.";
    }
    void windowsHandOver()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, fileName);
        QFETCH(int, packaged);
        QFETCH(QString, program);
        QFETCH(QString, outcome);
        UpdateSettings settings = m_https.settings();
        settings.platform_key = QStringLiteral("windows_x64");
        AppUpdater::Options o = options();
        o.packaged = packaged;
        // A path that need not exist on the test machine. It only ends up as text in the generated
        // script, which is never run here.
        o.current_executable = QStringLiteral("C:/Program Files/Tolbrin/Tolbrin.exe");
        RecordingReporter reporter;
        AppUpdater updater(reporter, settings, o);
        const bool ok = updater.download_and_install_update(
                QStringLiteral("2.0.1"), servePackage(body, fileName, sha256Of(body)));
        const QString updateDir = updateDirIn(m_temp->path());
        // The folder has to outlive the call in all rows, because a started installer or script
        // reads its files from there after the program has quit.
        QVERIFY(QFileInfo(updateDir).isDir());
        if (program.isEmpty()) {
            QVERIFY(m_started.isEmpty());
            QCOMPARE(reporter.messages.last().text, outcome);
            // The mark at the start of the message decides which result is expected: a cross means
            // the call returned false, while the development-run notice goes with true.
            QCOMPARE(ok, !outcome.startsWith(QStringLiteral("❌")));
            return;
        }
        QVERIFY(ok);
        QCOMPARE(reporter.questions.size(), 1);
        QCOMPARE(reporter.questions.first().title, outcome);
        QCOMPARE(reporter.questions.first().icon, UpdateReporter::QuestionIcon::Warning);
        QCOMPARE(m_started.size(), 1);
        QCOMPARE(m_started.first().program, program);
        // The program must ask to quit after a launch, since its own file is to be replaced.
        QCOMPARE(reporter.quits, 1);
        if (program == QLatin1String("cmd.exe")) {
            const QString script = updateDir + QStringLiteral("/update_tolbrin.bat");
            // cmd.exe gets the script path with backslashes, because it would take a forward slash
            // as the start of an option. The test keeps the original spelling to read the file
            // from disk.
            QCOMPARE(m_started.first().arguments,
                     (QStringList{"/c", QString(script).replace(u'/', u'\\')}));
            // Only the paths handed to the builder are checked here; the wording of the script is
            // covered by windowsUpdateScriptText.
            QCOMPARE(QString::fromUtf8(readAll(script)),
                     build_windows_update_script(o.current_executable,
                                                 updateDir + QStringLiteral("/app/tolbrin.exe")));
            QCOMPARE(reporter.questions.first().text,
                     QStringLiteral("⚠️ Tolbrin will now close to install the update.\n\nThe "
                                    "application "
                                    "will restart automatically after the update.\n\nContinue?"));
        } else {
            QCOMPARE(m_started.first().arguments.first(), QStringLiteral("/i"));
            QVERIFY(m_started.first().arguments.last().endsWith(
                    QStringLiteral("Tolbrin-2.0.1.msi")));
            // The recorded argument uses Windows separators. They are turned back so that the
            // lookup also works where a backslash is an ordinary character in a name.
            QVERIFY(QFileInfo::exists(
                    QString(m_started.first().arguments.last()).replace(u'\\', u'/')));
        }
    }

    void declinedHandOverStartsNothing()
    {
        const QByteArray body =
                zipOf({{QStringLiteral("tolbrin.exe"), noise(1100 * 1024), Type::File, {}, 0755}});
        UpdateSettings settings = m_https.settings();
        settings.platform_key = QStringLiteral("windows_x64");
        AppUpdater::Options o = options();
        o.packaged = 1;
        o.current_executable = QStringLiteral("C:/Tolbrin/Tolbrin.exe");
        RecordingReporter reporter;
        reporter.answer_yes = false;
        AppUpdater updater(reporter, settings, o);
        // Saying no to the install question is the user's choice and not a failure, so the call
        // still returns true.
        QVERIFY(updater.download_and_install_update(
                QStringLiteral("2.0.1"),
                servePackage(body, QStringLiteral("p.zip"), sha256Of(body))));
        QVERIFY(m_started.isEmpty());
        QCOMPARE(reporter.quits, 0);
        // The update folder stays for the user.
        QVERIFY(QFileInfo::exists(updateDirIn(m_temp->path()) + QStringLiteral("/tolbrin.exe")));
    }

    // The update folder is made fresh and private for each run. Whatever already lies in the
    // shared temporary folder under an update folder's name, a link or a folder made by someone
    // else, is neither followed, reused nor removed.
    void updateFolderIsFreshAndPrivate()
    {
        const QString root = m_temp->path();
        // Lies outside the update root, so a change to its content could only come through the
        // link planted below.
        QTemporaryDir victim;
        QVERIFY(writeAll(victim.filePath(QStringLiteral("keep.txt")), "mine"));
        // The link has the plain name without a random part, and the folder after it has the
        // prefix but a different ending. Neither matches updateDirsIn, so the folder found later
        // must be one the updater made.
        QVERIFY(QFile::link(victim.path(), root + QStringLiteral("/tolbrin_update_2.0.1")));
        // Qt keeps one hexadecimal digit each for owner, current user, group and others, so 0x7777
        // gives full access to all of them.
        QVERIFY(QDir().mkdir(root + QStringLiteral("/tolbrin_update_2.0.1-planted"),
                             QFile::Permissions(0x7777)));
        const QByteArray body =
                zipOf({{QStringLiteral("tolbrin.exe"), noise(1100 * 1024), Type::File, {}, 0755}});
        RecordingReporter reporter;
        AppUpdater updater(reporter, m_https.settings(), options());
        QVERIFY(updater.download_and_install_update(
                QStringLiteral("2.0.1"),
                servePackage(body, QStringLiteral("p.zip"), sha256Of(body))));

        const QString updateDir = updateDirIn(root);
        QVERIFY(!updateDir.isEmpty());
        const QFileInfo info(updateDir);
        QVERIFY(info.isDir());
        QVERIFY(!info.isSymLink());
        // The mask drops the owner digit and keeps user, group and others. What remains must be
        // 0x0700: full access for the current user and none for group or others.
        QCOMPARE(int(info.permissions() & 0x0777), 0x0700);
        QCOMPARE(reporter.opened_folders, QStringList{updateDir});
        QVERIFY(QFileInfo::exists(updateDir + QStringLiteral("/tolbrin.exe")));
        // What was planted is left as it was.
        QCOMPARE(QFileInfo(root + QStringLiteral("/tolbrin_update_2.0.1")).symLinkTarget(),
                 victim.path());
        QCOMPARE(tree(victim.path()), QStringList{"keep.txt"});
        QCOMPARE(tree(root + QStringLiteral("/tolbrin_update_2.0.1-planted")), QStringList());

        // A second run gets a folder of its own.
        RecordingReporter again;
        AppUpdater second(again, m_https.settings(), options());
        QVERIFY(second.download_and_install_update(
                QStringLiteral("2.0.1"),
                servePackage(body, QStringLiteral("p.zip"), sha256Of(body))));
        // The folder of the first run still exists, so the plural helper is needed here;
        // updateDirIn would give an empty string for two matches.
        QCOMPARE(updateDirsIn(root).size(), 2);
        QVERIFY(again.opened_folders.first() != updateDir);
    }

    void startupCheckResults_data()
    {
        // "app" and "engine" say whether an update is reported. "latest" and "bundle" are checked
        // even when it is not, because the versions found are passed on separately from those two
        // flags.
        QTest::addColumn<QJsonObject>("manifest");
        QTest::addColumn<QJsonObject>("config");
        QTest::addColumn<bool>("app");
        QTest::addColumn<bool>("engine");
        QTest::addColumn<QString>("latest");
        QTest::addColumn<QString>("bundle");
        QTest::addColumn<QString>("error");
        const QJsonObject package{{"linux_x64", QJsonObject{{"url", "https://x/p.zip"}}}};
        const QJsonObject noUrl{{"linux_x64", QJsonObject{{"filename", "p.zip"}}}};
        // The spaces around this version, and around "2.0.1" in the first row, must be trimmed
        // from the result.
        const QJsonObject bundle{{"engine_bundle", QJsonObject{{"latest_version", " 2026.08 "}}}};
        // An engine section that holds a URL but no version does not count as an available update.
        const QJsonObject bareBundle{
                {"engine_bundle", QJsonObject{{"linux_x64", QJsonObject{{"url", "u"}}}}}};
        QTest::newRow("both") << QJsonObject{{"latest_version", " 2.0.1 "},
                                             {"packages", package},
                                             {"engines", bundle}}
                              << QJsonObject{} << true << true << "2.0.1"
                              << "2026.08" << QString();
        // Without a package URL the newer version is still named in the result, but it is not
        // offered as an update.
        QTest::newRow("newer app, no package url")
                << QJsonObject{{"latest_version", "2.0.1"}, {"packages", noUrl}} << QJsonObject{}
                << false << false << "2.0.1" << QString() << QString();
        QTest::newRow("bundle without versions")
                << QJsonObject{{"latest_version", "2.0.0"},
                               {"packages", package},
                               {"engines", bareBundle}}
                << QJsonObject{} << false << false << "2.0.0" << QString() << QString();
        // With the app part switched off, the latest version stays at its starting value, the
        // running 2.0.0, although the manifest says 2.0.1.
        QTest::newRow("app part off")
                << QJsonObject{{"latest_version", "2.0.1"},
                               {"packages", package},
                               {"engines", bundle}}
                << QJsonObject{{"check_for_updates", false}} << false << true << "2.0.0"
                << "2026.08" << QString();
        QTest::newRow("engine part off") << QJsonObject{{"latest_version", "2.0.1"},
                                                        {"packages", package},
                                                        {"engines", bundle}}
                                         << QJsonObject{{"auto_update_engines", false}} << true
                                         << false << "2.0.1" << QString() << QString();
        QTest::newRow("older manifest")
                << QJsonObject{{"latest_version", "1.0"}, {"packages", package}} << QJsonObject{}
                << false << false << "1.0" << QString() << QString();
        // The unreadable version is kept as it came and the error names it, so the two flags stay
        // false.
        QTest::newRow("bad version")
                << QJsonObject{{"latest_version", "next"}, {"packages", package}} << QJsonObject{}
                << false << false << "next" << QString() << "Invalid version: 'next'";
        // A manifest without packages is refused as a whole. Nothing is taken from it, which is
        // why the latest version remains 2.0.0 and not 2.0.1.
        QTest::newRow("invalid manifest")
                << QJsonObject{{"latest_version", "2.0.1"}} << QJsonObject{} << false << false
                << "2.0.0" << QString() << "Update manifest is temporarily unavailable";
    }
    void startupCheckResults()
    {
        QFETCH(QJsonObject, manifest);
        QFETCH(QJsonObject, config);
        QFETCH(bool, app);
        QFETCH(bool, engine);
        QFETCH(QString, latest);
        QFETCH(QString, bundle);
        QFETCH(QString, error);
        TestHttpServer::Response response;
        response.body = QJsonDocument(manifest).toJson();
        m_https.server->route(kManifestPath, response);
        StartupUpdateCheck check(m_https.settings());
        QList<QVariantMap> results;
        QThread *deliveredOn = nullptr;
        // The test object as context makes Qt queue the signal into this thread, as the check
        // emits it from its own. Without a context the lambda would run on the worker and change
        // the list while the test reads it.
        connect(&check, &StartupUpdateCheck::result_ready, this, [&](const QVariantMap &result) {
            deliveredOn = QThread::currentThread();
            results << result;
        });
        QVERIFY(check.start_startup_update_checks(config));
        QVERIFY(!check.start_startup_update_checks(config)); // once only
        // The queued signal needs a running event loop to arrive, and this macro spins one while
        // it waits.
        QTRY_COMPARE_WITH_TIMEOUT(results.size(), 1, 30000);
        QCOMPARE(deliveredOn, QThread::currentThread());
        QCOMPARE(check.objectName(), QStringLiteral("TolbrinStartupUpdateCheck"));
        QVERIFY(check.wait(30000)); // a worker ends before its object goes
        const QVariantMap result = results.first();
        QCOMPARE(result.value("app_update").toBool(), app);
        QCOMPARE(result.value("engine_update").toBool(), engine);
        QCOMPARE(result.value("current_app_version").toString(), QStringLiteral("2.0.0"));
        QCOMPARE(result.value("latest_app_version").toString(), latest);
        QCOMPARE(result.value("latest_engine_bundle").toString(), bundle);
        QCOMPARE(result.value("error").toString(), error);
        if (!error.isEmpty()) {
            // The expected warning has to be announced before the call that logs it, and the test
            // fails if it does not appear. A result with an error is only logged: no notice is
            // shown to the user.
            QTest::ignoreMessage(
                    QtWarningMsg,
                    qPrintable(QStringLiteral("Startup update check unavailable: ") + error));
            QVERIFY(!describe_startup_update_result(result).show);
        }
    }

    void startupSwitchesOffMeanNoRequest()
    {
        // The server is shared with the other tests, so the count is compared with its earlier
        // value and not with zero.
        const int before = m_https.server->requests().size();
        StartupUpdateCheck check(m_https.settings());
        QSignalSpy spy(&check, &StartupUpdateCheck::result_ready);
        QTest::ignoreMessage(QtInfoMsg,
                             "Startup application and engine update checks are disabled");
        QVERIFY(!check.start_startup_update_checks(
                QJsonObject{{"check_for_updates", false}, {"auto_update_engines", false}}));
        QVERIFY(!check.started());
        // Gives a queued result the chance to arrive, so that an empty spy really means that none
        // was sent.
        QCoreApplication::processEvents();
        QCOMPARE(spy.size(), 0);
        QCOMPARE(m_https.server->requests().size(), before);
    }

    // Stopped at the window's close while the server has not answered: the check's request ends
    // at once (not at its time-out), no result is reported, and the object goes only once its
    // thread has ended.
    void stoppedStartupCheckEndsWithoutAResult()
    {
        TestHttpServer::Response silent;
        silent.never_answer = true;
        m_https.server->route(kManifestPath, silent);
        const int before = m_https.server->request_count(kManifestPath);
        UpdateSettings settings = m_https.settings();
        // The time-out is twice as long as the wait further down. The test can therefore pass only
        // if stopping breaks the request off, not because the request ran out of time.
        settings.timeout_ms = 60000;
        WorkerReaper reaper;
        // Created with new because the reaper destroys the object once its thread has ended; the
        // test itself must not delete it.
        auto *check = new StartupUpdateCheck(settings);
        QList<QVariantMap> results;
        connect(check, &StartupUpdateCheck::result_ready, this,
                [&results](const QVariantMap &result) { results << result; });
        QVERIFY(check->start_startup_update_checks(QJsonObject{}));
        // Waits until the request has reached the server, so that the stop hits a transfer in
        // progress and not a thread that has yet to begin.
        QTRY_VERIFY(m_https.server->request_count(kManifestPath) > before);
        // Taken before the stop, as the plain pointer may dangle afterwards. The guard turns null
        // when the object is destroyed, which proves the deletion.
        const QPointer<StartupUpdateCheck> watch(check);
        QTest::ignoreMessage(QtWarningMsg,
                             "Could not connect to update manifest: Transfer stopped");
        reaper.stop(check);
        QVERIFY(reaper.wait_all(QDeadlineTimer(30000)));
        QVERIFY(!watch);
        // A result queued just before the stop would be delivered here, so the count below covers
        // that case too.
        QCoreApplication::processEvents();
        QCOMPARE(results.size(), 0);
    }

    void startupNoticeText()
    {
        QVariantMap result = initial_startup_update_result(QStringLiteral("2.0.0"));
        // A fresh result has both flags off, so there is nothing to tell the user.
        QVERIFY(!describe_startup_update_result(result).show);
        result["app_update"] = true;
        result["latest_app_version"] = "2.0.1";
        result["engine_update"] = true;
        result["latest_engine_bundle"] = "2026.08";
        StartupNotice notice = describe_startup_update_result(result);
        QVERIFY(notice.show);
        QCOMPARE(notice.title, QStringLiteral("Tolbrin Updates Available"));
        QCOMPARE(notice.text,
                 QStringLiteral("Tolbrin found one or more available updates.\n\n"
                                "APPLICATION UPDATE\nCurrent: v2.0.0\nAvailable: v2.0.1\n\n"
                                "Open Settings → Tools and click 'Check for Updates'.\n\n"
                                "ENGINE UPDATE\nAvailable bundle: 2026.08\n\n"
                                "Open Settings → Engines and click 'Update Engines'.\n\n"
                                "Nothing has been downloaded or installed automatically."));
        result["app_update"] = false;
        // With the app flag off its whole section disappears. An empty bundle version removes just
        // the "Available bundle" line, while the engine section and its instruction stay.
        result["latest_engine_bundle"] = "";
        notice = describe_startup_update_result(result);
        QCOMPARE(notice.text,
                 QStringLiteral(
                         "Tolbrin found one or more available updates.\n\n"
                         "ENGINE UPDATE\nOpen Settings → Engines and click 'Update Engines'.\n\n"
                         "Nothing has been downloaded or installed automatically."));
    }

    void unreachableServerAtStartup()
    {
        // A short-lived server picks a free port and is destroyed at the end of the block. The
        // address then has no listener, so the connection fails at once and the test need not wait
        // for a time-out.
        quint16 port = 0;
        {
            TestHttpServer gone;
            QVERIFY(gone.start());
            port = gone.port();
        }
        UpdateSettings settings = m_https.settings();
        settings.manifest_url =
                QStringLiteral("https://127.0.0.1:%1/tolbrin-updater/manifest.php").arg(port);
        // This runs the check directly in the calling thread and returns the result, without
        // signal or event loop. An empty configuration leaves both parts switched on.
        const QVariantMap result = run_startup_update_check({}, settings, QStringLiteral("2.0.0"));
        QCOMPARE(result.value("error").toString(),
                 QStringLiteral("Update manifest is temporarily unavailable"));
        QTest::ignoreMessage(
                QtWarningMsg,
                "Startup update check unavailable: Update manifest is temporarily unavailable");
        QVERIFY(!describe_startup_update_result(result).show);
    }

private:
    // The common starting point: work in this row's temporary folder, as a development run, with
    // launches recorded. Tests change single fields of the returned copy before they build the
    // updater from it.
    AppUpdater::Options options()
    {
        AppUpdater::Options o;
        o.temp_dir = m_temp->path();
        o.packaged = 0;
        // Reports success without starting anything, so the updater carries on as after a real
        // launch and asks to quit.
        o.start_detached = [this](const QString &program, const QStringList &arguments) {
            m_started.append({program, arguments});
            return true;
        };
        return o;
    }

    // Lists the package under linux_x64 only, so it suits checks that run with that platform key.
    // Tests for Windows skip the manifest and pass their package entry straight to the updater.
    void serveManifest(const QString &latest, const QJsonObject &package)
    {
        const QJsonObject manifest{{"latest_version", latest},
                                   {"changelog", "Faster."},
                                   {"packages", QJsonObject{{"linux_x64", package}}}};
        TestHttpServer::Response response;
        response.body = QJsonDocument(manifest).toJson();
        m_https.server->route(kManifestPath, response);
    }

    // Puts the body on the server and returns the manifest entry that describes it. An empty
    // digest leaves the field out entirely, which is how the "no digest" row gets its entry.
    QJsonObject servePackage(const QByteArray &body, const QString &fileName, const QString &digest)
    {
        // The name becomes part of a URL, so special characters are encoded. The result is plain
        // ASCII, which is why reading it as Latin-1 below loses nothing. The route depends on the
        // name alone, so two packages with the same name share it.
        const QByteArray route = "/pkg/" + QUrl::toPercentEncoding(fileName);
        TestHttpServer::Response response;
        response.body = body;
        m_https.server->route(route, response);
        QJsonObject entry{{"url", m_https.url(QString::fromLatin1(route))}, {"filename", fileName}};
        if (!digest.isEmpty())
            entry.insert("sha256", digest);
        return entry;
    }

    HttpsFixture m_https;
    // Held by pointer so that init() can swap in a new folder; destroying the old object removes
    // its folder with all its content.
    std::unique_ptr<QTemporaryDir> m_temp;
    // Filled through the recorder from options() and emptied by init(), so the entries belong to
    // the current row alone.
    QList<Started> m_started;
};

// The include after this is needed because the class with Q_OBJECT is defined in a source file, so
// its generated code has to be compiled together with it.
TOLBRIN_TEST_MAIN(TestUpdateApp)

#include "tst_update_app.moc"
