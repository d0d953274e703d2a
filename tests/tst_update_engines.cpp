/*
 * Runs the engine update code end to end against throwaway folders and a local HTTPS fixture. The
 * early tests feed strings, JSON objects and small shell scripts to the version parsing, reading
 * and comparing functions. The later ones build an archive in memory, publish it on the fixture
 * with a manifest entry, and let an EngineUpdater download, check, unpack and install it while a
 * RecordingReporter collects what the user would see. Folders are renewed before each test row,
 * but the server, the stored configuration and the process environment are shared, so tests that
 * change the last two put them back where later checks depend on it.
 */
#include "core/path_manager.h"
#include "core/update/engine_updater.h"
#include "core/update/package_utils.h"
#include "core/update/version_compare.h"
#include "core/utils/config_store.h"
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
#include <QTemporaryDir>
#include <QTest>

namespace {

using namespace update_test;

using Entry = TestArchiveEntry;
using Type = TestArchiveEntry::Type;

// The four programs sit in different subfolders, and ffmpeg and ffprobe are stored without execute
// permission. The installer therefore has to find them by name, flatten the layout and set the
// mode itself. The README must not reach the install folder.
QList<Entry> bundleEntries(bool withDeno)
{
    QList<Entry> entries{
            {QStringLiteral("bundle/"), {}, Type::Directory, {}, 0755},
            {QStringLiteral("bundle/README"), noise(3000), Type::File, {}, 0644},
            {QStringLiteral("bundle/bin/ffmpeg"),
             version_script(QStringLiteral("ffmpeg version 7.1-tolbrin Copyright (c) 2000-2026")),
             Type::File,
             {},
             0644},
            {QStringLiteral("bundle/bin/ffprobe"),
             version_script(QStringLiteral("ffprobe version 7.1-tolbrin Copyright (c) 2007-2026")),
             Type::File,
             {},
             0644},
            {QStringLiteral("bundle/yt-dlp/yt-dlp"),
             version_script(QStringLiteral("2026.07.04")),
             Type::File,
             {},
             0755},
    };
    // Deno can be left out so that one row can serve an otherwise valid bundle that is incomplete.
    if (withDeno)
        entries.append({QStringLiteral("bundle/deno/deno"),
                        version_script(QStringLiteral("deno 2.1.4 (stable, release)")),
                        Type::File,
                        {},
                        0755});
    return entries;
}

} // namespace

// Qt Test calls a function's _data slot once, then runs init() and the test for each row it added.
// Data slots therefore run before the folders for their rows exist, and must not rely on m_install
// or m_temp.
class TestUpdateEngines final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A failed check here keeps the remaining tests from running, which matters for the engine
        // folder: init() deletes it recursively, and QDir takes an empty path to mean the working
        // directory.
        QVERIFY(m_https.start());
        m_engineDir = PathManager::user_engine_dir();
        QVERIFY(!m_engineDir.isEmpty());
    }

    void init()
    {
        // Replacing a QTemporaryDir deletes the old folder with its contents, so each row starts
        // with an empty install folder and an empty download folder.
        m_install.reset(new QTemporaryDir);
        m_temp.reset(new QTemporaryDir);
        // The engine folder has a fixed path and outlives a single test. Emptying it keeps an
        // engine installed by one test from being found as an active engine in the next.
        QDir(m_engineDir).removeRecursively();
        QDir().mkpath(m_engineDir);
    }

    void binaryNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("binary");
        // Surrounding spaces and letter case are ignored, so " YT-DLP " gives yt-dlp.
        QTest::newRow("yt-dlp") << " YT-DLP "
                                << "yt-dlp";
        QTest::newRow("ytdlp") << "ytdlp"
                               << "yt-dlp";
        QTest::newRow("yt_dlp") << "yt_dlp"
                                << "yt-dlp";
        QTest::newRow("ffprobe") << "FFprobe"
                                 << "ffprobe";
        QTest::newRow("deno") << "Deno"
                              << "deno";
        QTest::newRow("ffmpeg") << "FFmpeg"
                                << "ffmpeg";
        // An unrecognised name falls back to ffmpeg and does not give an empty result.
        QTest::newRow("anything else") << "whatever"
                                       << "ffmpeg";
    }
    void binaryNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, binary);
        // The first call uses the platform the test runs on and expects no suffix; the second
        // names Windows explicitly, so the .exe rule is covered without running there.
        QCOMPARE(get_engine_binary_name(name), binary);
        QCOMPARE(engine_binary_name_for_platform(name, QStringLiteral("windows_x64")),
                 binary + QStringLiteral(".exe"));
    }

    void parseVersion_data()
    {
        // Each row gives an engine name, its standard output, its error output and the version
        // expected from the two.
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        QTest::addColumn<QString>("version");
        QTest::newRow("yt-dlp fixture")
                << "yt-dlp"
                << QString::fromUtf8(readAll(fixtures_dir() +
                                             QStringLiteral("/engine-output/yt-dlp-version.txt")))
                << QString() << "2023.03.04";
        QTest::newRow("ffmpeg fixture")
                << "ffmpeg"
                << QString::fromUtf8(readAll(fixtures_dir() +
                                             QStringLiteral("/engine-output/ffmpeg-version.txt")))
                << QString() << "5.1.9-0+deb12u1";
        QTest::newRow("ffprobe fixture")
                << "ffprobe"
                << QString::fromUtf8(readAll(fixtures_dir() +
                                             QStringLiteral("/engine-output/ffprobe-version.txt")))
                << QString() << "5.1.9-0+deb12u1";
        // Only the version is kept from the first line; the release note in brackets and the v8
        // and typescript lines are dropped.
        QTest::newRow("deno") << "deno"
                              << "deno 2.1.4 (stable, release)\nv8 13.0\ntypescript 5.6"
                              << QString() << "2.1.4";
        QTest::newRow("deno upper") << "deno"
                                    << "DENO 1.46.3" << QString() << "1.46.3";
        // Output without the leading engine name is still accepted, here as the bare number.
        QTest::newRow("deno other") << "deno"
                                    << "2.1.4" << QString() << "2.1.4";
        // With no word "version" to look behind, the text is returned whole, so a custom build
        // still has something to compare by.
        QTest::newRow("ffmpeg without version word")
                << "ffmpeg"
                << "custom build 7" << QString() << "custom build 7";
        // Standard output holding nothing but white space counts as empty, and the error output is
        // used in its place.
        QTest::newRow("stderr only") << "yt-dlp"
                                     << "  \n"
                                     << "2026.07.04\n"
                                     << "2026.07.04";
        // If both streams are blank the result is "unknown", not an empty string.
        QTest::newRow("nothing") << "ffprobe" << QString() << "  "
                                 << "unknown";
    }
    void parseVersion()
    {
        QFETCH(QString, engine);
        QFETCH(QString, out);
        QFETCH(QString, err);
        QFETCH(QString, version);
        QCOMPARE(parse_engine_version(engine, out, err), version);
    }

    // Runs real child processes, so it covers the launch and the parsing together. It also fixes
    // the difference between two results: "unknown" means a program is there but gave no version,
    // "missing" means there is no program to run.
    void readVersionFromScripts()
    {
        const QString dir = m_temp->path();
        QVERIFY(writeScript(dir + QStringLiteral("/yt-dlp"),
                            version_script(QStringLiteral("2026.07.04"))));
        QVERIFY(writeScript(dir + QStringLiteral("/ffmpeg"),
                            version_script(QStringLiteral("ffmpeg version 7.1 Copyright"), true)));
        QVERIFY(writeScript(dir + QStringLiteral("/silent"), "#!/bin/sh\nexit 0\n"));
        // exec replaces the shell with sleep, so there is one process to stop and no child left
        // behind by a stopped shell.
        QVERIFY(writeScript(dir + QStringLiteral("/hang"), "#!/bin/sh\nexec sleep 30\n"));
        QVERIFY(writeScript(dir + QStringLiteral("/deno"),
                            version_script(QStringLiteral("deno 2.0.0"))));
        QCOMPARE(read_engine_version("yt-dlp", dir + QStringLiteral("/yt-dlp")),
                 QStringLiteral("2026.07.04"));
        QCOMPARE(read_engine_version("FFmpeg", dir + QStringLiteral("/ffmpeg")),
                 QStringLiteral("7.1"));
        QCOMPARE(read_engine_version("Deno", dir + QStringLiteral("/deno")),
                 QStringLiteral("2.0.0"));
        QCOMPARE(read_engine_version("ffprobe", dir + QStringLiteral("/silent")),
                 QStringLiteral("unknown"));
        // A program that does not answer within the given limit is reported like one that prints
        // nothing.
        QCOMPARE(read_engine_version("ffprobe", dir + QStringLiteral("/hang"), 300),
                 QStringLiteral("unknown"));
        QCOMPARE(read_engine_version("ffprobe", dir + QStringLiteral("/none")),
                 QStringLiteral("missing"));
        // An empty path, which is what an engine lookup without a result would pass, is treated
        // like a path to a file that does not exist.
        QCOMPARE(read_engine_version("ffprobe", QString()), QStringLiteral("missing"));
    }

    void readVersionOfRealEngines()
    {
        const QString bin = build_dir() + QStringLiteral("/bin/");
        // The engines are optional in a build, so their absence skips the test and does not fail
        // it.
        if (!QFileInfo::exists(bin + QStringLiteral("yt-dlp")))
            QSKIP("no yt-dlp linked into the build");
        const QString ytdlp = read_engine_version("yt-dlp", bin + QStringLiteral("yt-dlp"));
        // The exact versions depend on the machine, so only their form is checked: a dotted number
        // for yt-dlp and a leading digit for ffmpeg. ffprobe must report the same version as
        // ffmpeg.
        QVERIFY2(parse_dotted_version(ytdlp).has_value(), qPrintable(ytdlp));
        const QString ffmpeg = read_engine_version("ffmpeg", bin + QStringLiteral("ffmpeg"));
        QVERIFY2(!ffmpeg.isEmpty() && ffmpeg.at(0).isDigit(), qPrintable(ffmpeg));
        QCOMPARE(read_engine_version("ffprobe", bin + QStringLiteral("ffprobe")), ffmpeg);
    }

    // The expected value is true when at least one engine listed under "latest" calls for an
    // update. Engines that appear only under "installed" have no influence.
    void compareVersions_data()
    {
        QTest::addColumn<QJsonObject>("installed");
        QTest::addColumn<QJsonObject>("latest");
        QTest::addColumn<bool>("update");
        const QJsonObject all{
                {"yt_dlp", "2026.07.09"}, {"ffmpeg", "7.1"}, {"ffprobe", "7.1"}, {"deno", "2.1.4"}};
        // 2026.07.09 is installed and 2026.07.04 offered, so an older offer does not lead to a
        // downgrade. The next row offers 2026.07.10 and does update.
        QTest::newRow("newer installed") << all << QJsonObject{{"yt_dlp", "2026.07.04"}} << false;
        QTest::newRow("older installed") << all << QJsonObject{{"yt_dlp", "2026.07.10"}} << true;
        QTest::newRow("equal") << all << all << false;
        // An empty version in the manifest means no statement about that engine. It is passed
        // over, and the equal Deno version then leaves nothing to update.
        QTest::newRow("empty latest skipped")
                << all << QJsonObject{{"yt_dlp", ""}, {"deno", "2.1.4"}} << false;
        // The status word is matched regardless of case: "Missing" here, "missing" as
        // read_engine_version() returns it.
        QTest::newRow("missing installed")
                << QJsonObject{{"yt_dlp", "Missing"}} << QJsonObject{{"yt_dlp", "1.0"}} << true;
        QTest::newRow("empty installed")
                << QJsonObject{{"yt_dlp", ""}} << QJsonObject{{"yt_dlp", "1.0"}} << true;
        QTest::newRow("unknown against version")
                << QJsonObject{{"ffmpeg", "unknown"}} << QJsonObject{{"ffmpeg", "7.1"}} << true;
        // These build names are not dotted numbers and cannot be put in order, so any difference
        // in the text counts as an update.
        QTest::newRow("ffmpeg build text differs")
                << QJsonObject{{"ffmpeg", "2026-07-01-git-abc-full_build"}}
                << QJsonObject{{"ffmpeg", "2026-07-04-git-def-full_build"}} << true;
        // Surrounding spaces are removed before the texts are compared, otherwise " N-1-g2 " would
        // ask for an update on every check.
        QTest::newRow("ffmpeg build text equal") << QJsonObject{{"ffmpeg", " N-1-g2 "}}
                                                 << QJsonObject{{"ffmpeg", "N-1-g2"}} << false;
        QTest::newRow("no latest at all") << QJsonObject{} << QJsonObject{} << false;
    }
    void compareVersions()
    {
        QFETCH(QJsonObject, installed);
        QFETCH(QJsonObject, latest);
        QFETCH(bool, update);
        QCOMPARE(compare_engine_versions(installed, latest), update);
    }

    // The steps build on each other: the configuration first has no bundle version, then gets one,
    // and last an engine file is removed. Each step leaves one rule to decide the result, so their
    // order matters.
    void bundleDecision()
    {
        QJsonObject config = installScriptsAsActive();
        const QJsonObject latest{
                {"yt_dlp", "2026.07.04"}, {"ffmpeg", "7.1"}, {"ffprobe", "7.1"}, {"deno", "2.1.4"}};
        // All present, per-engine versions equal: nothing to do.
        QVERIFY(!should_update_engine_bundle(QStringLiteral("b2"), latest, config));
        // Stored bundle version equal to the manifest's wins over differing engine versions.
        config.insert("engine_bundle_version", " b3 ");
        // yt-dlp 2099.1.1 is far newer than the installed 2026.07.04, so the refusal can only come
        // from the bundle version. The stored " b3 " also shows that spaces around it are ignored.
        QVERIFY(!should_update_engine_bundle(QStringLiteral("b3"),
                                             QJsonObject{{"yt_dlp", "2099.1.1"}}, config));
        QVERIFY(should_update_engine_bundle(QStringLiteral("b4"),
                                            QJsonObject{{"yt_dlp", "2099.1.1"}}, config));
        // A new bundle version without engine versions: install.
        QVERIFY(should_update_engine_bundle(QStringLiteral("b4"), {}, config));
        // Neither version nor engine versions: always.
        QVERIFY(should_update_engine_bundle(QString(), {}, config));
        // A missing engine: always.
        QVERIFY(QFile::remove(m_engineDir + QStringLiteral("/deno")));
        // The bundle version still matches and no engine versions are given, so the missing file
        // alone decides here.
        QVERIFY(should_update_engine_bundle(QStringLiteral("b3"), {}, config));

        // The report is made after Deno was removed, hence three of four. Item 0 is yt-dlp and
        // item 3 is Deno; the missing engine keeps its place in the list.
        const EngineStatusReport report = check_engine_status(config);
        QCOMPARE(report.installed_count, 3);
        QCOMPARE(report.summary, QStringLiteral("⚠️ 3 of 4 required engines are available"));
        QCOMPARE(report.items.at(3).name, QStringLiteral("Deno"));
        QCOMPARE(report.items.at(3).version, QStringLiteral("missing"));
        QCOMPARE(report.items.at(3).expected_name, QStringLiteral("deno"));
        QCOMPARE(report.items.at(0).version, QStringLiteral("2026.07.04"));
    }

    void installsNestedBundle_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<int>("format");
        QTest::newRow("zip") << "tolbrin_engine_bundle.zip" << int(TestArchiveFormat::Zip);
        QTest::newRow("tar.gz") << "bundle.tar.gz" << int(TestArchiveFormat::TarGz);
        // The extension is recognised regardless of case: .TGZ is unpacked in the same way as
        // .tar.gz.
        QTest::newRow("tgz") << "bundle.TGZ" << int(TestArchiveFormat::TarGz);
    }
    // Covers the whole successful path, and checks each place an installation leaves a trace:
    // files, configuration object, stored configuration, environment and messages.
    void installsNestedBundle()
    {
        QFETCH(QString, fileName);
        QFETCH(int, format);
        const QByteArray bundle = makeBundle(bundleEntries(true), TestArchiveFormat(format));
        // The digest is given in upper case with a line break after it, and must still match the
        // computed one.
        const QJsonObject entry =
                serve(bundle, fileName, sha256Of(bundle).toUpper() + QStringLiteral("\n"));
        // Files are already in place, so this exercises replacement and not just a first
        // installation.
        putOldEngines();
        // A setting that has nothing to do with engines must come through the update unchanged.
        QJsonObject config{{"theme", "dark_theme"}};
        RecordingReporter reporter;
        EngineUpdater updater(reporter, m_https.settings(), options());
        QVERIFY(updater.install_engine_bundle(config, entry, QStringLiteral("2026.07"), {}));

        const QString dir = m_install->path();
        // Exactly these four names may remain: no README, no subfolders and no backup copies of
        // the old engines.
        QCOMPARE(tree(dir), (QStringList{"deno", "ffmpeg", "ffprobe", "yt-dlp"}));
        // Qt permission flags use one hex digit each for owner, current user, group and others.
        // 0x7755 is therefore mode 0755, although ffmpeg and ffprobe were packed as 0644.
        for (const QString &name : tree(dir))
            QCOMPARE(int(QFileInfo(dir + u'/' + name).permissions() & 0x7777), 0x7755);
        QCOMPARE(config.value("ytdlp_path").toString(), dir + QStringLiteral("/yt-dlp"));
        QCOMPARE(config.value("ffmpeg_path").toString(), dir + QStringLiteral("/ffmpeg"));
        QCOMPARE(config.value("ffprobe_path").toString(), dir + QStringLiteral("/ffprobe"));
        // Deno gets no path setting of its own. It is recorded only through its version below.
        QVERIFY(!config.contains("deno_path"));
        QCOMPARE(config.value("engine_bundle_version").toString(), QStringLiteral("2026.07"));
        QCOMPARE(config.value("engine_versions").toObject(),
                 (QJsonObject{{"yt_dlp", "2026.07.04"},
                              {"ffmpeg", "7.1-tolbrin"},
                              {"ffprobe", "7.1-tolbrin"},
                              {"deno", "2.1.4"}}));
        QCOMPARE(config.value("theme").toString(), QStringLiteral("dark_theme"));
        QCOMPARE(qEnvironmentVariable("FFMPEG_BINARY"), dir + QStringLiteral("/ffmpeg"));
        QCOMPARE(qEnvironmentVariable("FFPROBE_BINARY"), dir + QStringLiteral("/ffprobe"));
        // Written to the store as well.
        const Config stored = get_config_manager()->load_config();
        QCOMPARE(stored.value("engine_bundle_version").toString(), QStringLiteral("2026.07"));

        QCOMPARE(reporter.messages.last().kind, QStringLiteral("success"));
        QCOMPARE(reporter.messages.last().text,
                 QStringLiteral("✅ Tolbrin engines installed successfully!\n\nyt-dlp: ") + dir +
                         QStringLiteral("/yt-dlp\nFFmpeg: ") + dir +
                         QStringLiteral("/ffmpeg\nFFprobe: ") + dir +
                         QStringLiteral("/ffprobe\nDeno: ") + dir + QStringLiteral("/deno"));
        QVERIFY(reporter.has(QStringLiteral("⬇ Downloading Tolbrin engines 2026.07..."), "info"));
        QVERIFY(reporter.has(QStringLiteral("🔐 Verifying engine package..."), "info"));
        QVERIFY(reporter.has(QStringLiteral("📦 Installing Tolbrin engines..."), "info"));
        // One progress display was opened, and the zero below shows that it was closed again.
        QCOMPARE(reporter.progress_titles, QStringList{QStringLiteral("Tolbrin Engine Update")});
        QCOMPARE(reporter.progress_open, 0);
        QCOMPARE(reporter.engine_refreshes, 1);
        // The download and the extraction folder are gone.
        QCOMPARE(tree(m_temp->path()), QStringList());
        // Environment and stored configuration last beyond this test.
        // refusedBundlesChangeNothing() expects a store without engine_bundle_version, so the
        // defaults have to be written back first.
        qunsetenv("FFMPEG_BINARY");
        qunsetenv("FFPROBE_BINARY");
        get_config_manager()->save_config(default_config());
    }

    void refusedBundlesChangeNothing_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("digest"); // "ok": the body's own
        QTest::addColumn<QString>("error");
        auto zip = [this](const QList<Entry> &entries) {
            return makeBundle(entries, TestArchiveFormat::Zip);
        };
        auto tgz = [this](const QList<Entry> &entries) {
            return makeBundle(entries, TestArchiveFormat::TarGz);
        };
        // The unwanted entries are added to a complete, valid bundle, so a refusal can only be due
        // to them. "bundle/../../escaped" goes up twice from one level deep and ends one level
        // above the extraction folder.
        QList<Entry> dotdot = bundleEntries(true);
        dotdot.append({QStringLiteral("bundle/../../escaped"), "x", Type::File, {}, 0755});
        QList<Entry> absolute = bundleEntries(true);
        absolute.prepend({m_escapeTarget, "x", Type::File, {}, 0755});
        QList<Entry> symlink = bundleEntries(true);
        // The link itself lies inside the bundle; it is its target, three levels up, that leaves
        // the extraction folder.
        symlink.append({QStringLiteral("bundle/link"),
                        {},
                        Type::Symlink,
                        QStringLiteral("../../.."),
                        0777});
        // A link to an outside folder is followed by a file whose path runs through it. Written in
        // order, that file would end up at m_escapeTarget. The expected message names the link, so
        // unpacking has to stop before the file is reached.
        QList<Entry> viaLink = bundleEntries(true);
        viaLink.append({QStringLiteral("bundle/out"),
                        {},
                        Type::Symlink,
                        QFileInfo(m_escapeTarget).absolutePath(),
                        0777});
        viaLink.append({QStringLiteral("bundle/out/escaped"), "x", Type::File, {}, 0755});

        QTest::newRow("without deno") << zip(bundleEntries(false)) << "b.zip"
                                      << "ok"
                                      << "Engine package is incomplete. Missing: Deno";
        // 64 hex digits have the right form for SHA-256, so this fails on the comparison and not
        // on a malformed value.
        QTest::newRow("wrong digest") << zip(bundleEntries(true)) << "b.zip" << QString(64, u'a')
                                      << "Engine package failed SHA256 verification";
        QTest::newRow("no digest")
                << zip(bundleEntries(true)) << "b.zip" << QString()
                << "Security: manifest is missing SHA256 hash for engine package. "
                   "Cannot verify file integrity. Engine update aborted.";
        // The digest matches the 1023 bytes, which leaves the size as the reason for refusal.
        QTest::newRow("too small") << QByteArray(1023, 'x') << "b.zip"
                                   << "ok"
                                   << "Downloaded engine package is too small or corrupted";
        QTest::newRow("dot-dot entry") << zip(dotdot) << "b.zip"
                                       << "ok"
                                       << "Unsafe ZIP entry blocked: bundle/../../escaped";
        QTest::newRow("absolute path") << tgz(absolute) << "b.tar.gz"
                                       << "ok"
                                       << "Unsafe TAR entry blocked: " + m_escapeTarget;
        QTest::newRow("symlink outside") << zip(symlink) << "b.zip"
                                         << "ok"
                                         << "Unsafe ZIP entry blocked: bundle/link";
        QTest::newRow("write through link") << tgz(viaLink) << "b.tgz"
                                            << "ok"
                                            << "Unsafe TAR entry blocked: bundle/out";
        // The body is a valid ZIP, so the decision rests on the file name given in the manifest
        // entry.
        QTest::newRow("7z") << zip(bundleEntries(true)) << "engines.7z"
                            << "ok"
                            << "Unsupported engine package type. Use .zip, .tar.gz, or .tgz.";
        // The text of this error depends on how the archive is read, so "*" tells the test to
        // check only that an error was reported.
        QTest::newRow("not an archive") << noise(5000) << "b.zip"
                                        << "ok"
                                        << "*";
    }
    // Whatever the reason for refusal, the outcome has to be the same: old engines, configuration
    // object and stored configuration unchanged, temporary files removed, and one error as the
    // last message.
    void refusedBundlesChangeNothing()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, fileName);
        QFETCH(QString, digest);
        QFETCH(QString, error);
        // "ok" is replaced by the real digest, so those rows get past verification to the check
        // they are about. An empty digest leaves the field out of the entry.
        const QJsonObject entry =
                serve(body, fileName, digest == QLatin1String("ok") ? sha256Of(body) : digest);
        putOldEngines();
        const QStringList before = tree(m_install->path());
        const QJsonObject original{{"engine_bundle_version", "old"}};
        QJsonObject config = original;
        RecordingReporter reporter;
        EngineUpdater updater(reporter, m_https.settings(), options());
        QVERIFY(!updater.install_engine_bundle(config, entry, QStringLiteral("new"), {}));
        QCOMPARE(config, original);
        QCOMPARE(tree(m_install->path()), before);
        for (const QString &name : before)
            QCOMPARE(readAll(m_install->path() + u'/' + name), QByteArray("old"));
        QCOMPARE(reporter.messages.last().kind, QStringLiteral("error"));
        if (error != QLatin1String("*"))
            QCOMPARE(reporter.messages.last().text,
                     QStringLiteral("❌ Engine update failed: ") + error);
        QCOMPARE(reporter.progress_open, 0);
        // No refresh may be requested, since the engines in use have not changed.
        QCOMPARE(reporter.engine_refreshes, 0);
        QCOMPARE(tree(m_temp->path()), QStringList());
        QVERIFY(!QFileInfo::exists(m_escapeTarget));
        // Depending on the depth at which extraction starts, the dot-dot entry would land in the
        // temporary tree checked above or here, beside it.
        QVERIFY(!QFileInfo::exists(QDir::tempPath() + QStringLiteral("/escaped")));
        QVERIFY(get_config_manager()->load_config().value("engine_bundle_version").isUndefined());
    }

    // The bundle download stops at the size the manifest gives, else at the ceiling: a body
    // larger than that (an endless one included) is never written out in full, and nothing of it
    // stays behind.
    void bundleLargerThanAllowedIsRefused_data()
    {
        QTest::addColumn<QString>("limit");
        QTest::addColumn<bool>("installs");
        QTest::newRow("one byte over the manifest's size") << "manifest" << false;
        QTest::newRow("one byte over the ceiling") << "ceiling" << false;
        QTest::newRow("exactly the manifest's size") << "exact" << true;
    }
    void bundleLargerThanAllowedIsRefused()
    {
        QFETCH(QString, limit);
        QFETCH(bool, installs);
        const QByteArray bundle = makeBundle(bundleEntries(true), TestArchiveFormat::Zip);
        QJsonObject entry = serve(bundle, QStringLiteral("b.zip"), sha256Of(bundle));
        EngineUpdater::Options o = options();
        // One row installs successfully, and this keeps its result out of the shared stored
        // configuration.
        o.save_config = false;
        // The server sends the full bundle in each row; only the permitted size differs. The limit
        // is inclusive: bundle.size() passes and bundle.size() - 1 does not. Without a "size" in
        // the entry, max_package_bytes applies.
        if (limit == QLatin1String("manifest"))
            entry.insert("size", bundle.size() - 1);
        else if (limit == QLatin1String("exact"))
            entry.insert("size", bundle.size());
        else
            o.max_package_bytes = bundle.size() - 1;
        putOldEngines();
        QJsonObject config;
        RecordingReporter reporter;
        EngineUpdater updater(reporter, m_https.settings(), o);
        QCOMPARE(updater.install_engine_bundle(config, entry, QStringLiteral("9"), {}), installs);
        QCOMPARE(tree(m_temp->path()), QStringList());
        if (installs) {
            QCOMPARE(config.value("engine_bundle_version").toString(), QStringLiteral("9"));
            // The remaining checks describe a refused bundle, where the old files must still be in
            // place.
            return;
        }
        QCOMPARE(reporter.messages.last().text,
                 QStringLiteral(
                         "❌ Engine update failed: Engine bundle download failed or timed out"));
        for (const char *name : {"deno", "ffmpeg", "ffprobe", "yt-dlp"})
            QCOMPARE(readAll(m_install->path() + u'/' + QLatin1String(name)), QByteArray("old"));
        QVERIFY(config.isEmpty());
    }

    void failedDownloadAndFailedReplacement()
    {
        putOldEngines();
        QJsonObject config;
        {
            // A digest is included so that the refusal comes from the failed download and not from
            // a missing hash.
            QJsonObject entry{{"url", m_https.url(QStringLiteral("/nothing-here"))},
                              {"sha256", QString(64, u'a')}};
            RecordingReporter reporter;
            EngineUpdater updater(reporter, m_https.settings(), options());
            QVERIFY(!updater.install_engine_bundle(config, entry, QString(), {}));
            QCOMPARE(reporter.messages.last().text,
                     QStringLiteral(
                             "❌ Engine update failed: Engine bundle download failed or timed out"));
            QCOMPARE(reporter.progress_open, 0);
        }
        // The fourth file cannot be replaced: the three before it come back.
        QVERIFY(QDir().mkpath(m_install->path() + QStringLiteral("/yt-dlp.backup/keep")));
        const QByteArray bundle = makeBundle(bundleEntries(true), TestArchiveFormat::Zip);
        const QJsonObject entry = serve(bundle, QStringLiteral("b.zip"), sha256Of(bundle));
        RecordingReporter reporter;
        EngineUpdater updater(reporter, m_https.settings(), options());
        QVERIFY(!updater.install_engine_bundle(config, entry, QStringLiteral("x"), {}));
        QCOMPARE(reporter.messages.last().text,
                 QStringLiteral("❌ Engine update failed: Failed to replace yt-dlp safely"));
        // All four must read "old" again: a mixture of old and new engines would mean the rollback
        // was incomplete.
        for (const char *name : {"deno", "ffmpeg", "ffprobe", "yt-dlp"})
            QCOMPARE(readAll(m_install->path() + u'/' + QLatin1String(name)), QByteArray("old"));
        QVERIFY(config.isEmpty());
        QCOMPARE(tree(m_temp->path()), QStringList());
    }

    // Starts a second update from inside the first one's progress callback, much as a second
    // button press could arrive while the first update is still working.
    void oneInstallationAtATime()
    {
        const QByteArray bundle = makeBundle(bundleEntries(true), TestArchiveFormat::Zip);
        const QJsonObject entry = serve(bundle, QStringLiteral("b.zip"), sha256Of(bundle));
        QJsonObject config;
        RecordingReporter reporter;
        EngineUpdater updater(reporter, m_https.settings(), options());
        int nestedResults = 0;
        reporter.on_progress = [&] {
            QVERIFY(EngineUpdater::is_running());
            RecordingReporter other;
            EngineUpdater second(other, m_https.settings(), options());
            QJsonObject otherConfig;
            // The second updater must return false without a single message. A normal run opens
            // with the manifest check message, so silence shows it was turned away before doing
            // any work.
            if (!second.update_engines(otherConfig) && other.messages.isEmpty())
                ++nestedResults;
        };
        QVERIFY(updater.install_engine_bundle(config, entry, QStringLiteral("1"), {}));
        // Without this check the test would also pass if the callback had not been called at all.
        QVERIFY(nestedResults > 0);
        QVERIFY(!EngineUpdater::is_running());
    }

    void updateEnginesFromManifest()
    {
        const QByteArray bundle = makeBundle(bundleEntries(true), TestArchiveFormat::TarGz);
        QJsonObject platform = serve(bundle, QStringLiteral("bundle.tar.gz"), sha256Of(bundle));
        // The bundle version sits beside the platform entries, and the download details sit under
        // the platform's own key. The linux_x64 key ties this test to that platform.
        const QJsonObject manifest{
                {"latest_version", "2.0.0"},
                {"packages", QJsonObject{}},
                {"engines", QJsonObject{{"engine_bundle", QJsonObject{{"latest_version", "2026.08"},
                                                                      {"linux_x64", platform}}}}}};
        TestHttpServer::Response response;
        response.body = QJsonDocument(manifest).toJson();
        m_https.server->route("/tolbrin-updater/manifest.php", response);
        // The server counts requests for the whole run, and installsNestedBundle() fetches the
        // same path in its tar.gz row. Only the difference from this starting value says anything
        // about this test.
        const int downloadsBefore = m_https.server->request_count("/bundle.tar.gz");

        // Installed where the engine lookup finds them, as in the real program.
        EngineUpdater::Options realOptions = options();
        // The second run looks at the installed engines to decide, so they must be where the
        // lookup searches and not in the separate install folder.
        realOptions.install_dir = m_engineDir;
        QJsonObject config;
        RecordingReporter reporter;
        EngineUpdater updater(reporter, m_https.settings(), realOptions);
        QVERIFY(updater.update_engines(config));
        QCOMPARE(reporter.messages.first().text,
                 QStringLiteral("🔄 Checking Tolbrin engine update manifest..."));
        QCOMPARE(config.value("engine_bundle_version").toString(), QStringLiteral("2026.08"));
        QCOMPARE(m_https.server->request_count("/bundle.tar.gz"), downloadsBefore + 1);

        // Installed and recorded: the next press finds nothing to do and downloads nothing.
        RecordingReporter again;
        EngineUpdater second(again, m_https.settings(), realOptions);
        // The same config object is passed on, carrying the paths and bundle version written by
        // the first run. False here means nothing was installed, not that something failed.
        QVERIFY(!second.update_engines(config));
        QVERIFY(again.has(QStringLiteral("✅ Tolbrin engines are already up to date"), "success"));
        // The engine display is refreshed even when there was nothing to install.
        QCOMPARE(again.engine_refreshes, 1);
        QCOMPARE(m_https.server->request_count("/bundle.tar.gz"), downloadsBefore + 1);
        get_config_manager()->save_config(default_config());
    }

private:
    // Built anew on each call because init() replaces both folders; a stored copy would point to
    // deleted ones.
    EngineUpdater::Options options() const
    {
        EngineUpdater::Options o;
        o.install_dir = m_install->path();
        o.temp_dir = m_temp->path();
        return o;
    }

    // The archive goes through a file in a folder of its own, which disappears on return. This
    // keeps it usable from data slots and leaves m_temp empty for the checks on leftovers. A
    // failed write gives an empty array.
    QByteArray makeBundle(const QList<Entry> &entries, TestArchiveFormat format)
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("bundle"));
        if (!write_test_archive(path, entries, format))
            return {};
        return readAll(path);
    }

    // Publishes the body under the percent-encoded file name and returns the matching manifest
    // entry. The route lasts as long as the server, and no size is set, so the updater's own
    // ceiling applies unless a test adds one.
    QJsonObject serve(const QByteArray &body, const QString &fileName, const QString &digest)
    {
        const QByteArray route = "/" + QUrl::toPercentEncoding(fileName);
        TestHttpServer::Response response;
        response.body = body;
        m_https.server->route(route, response);
        QJsonObject entry{{"url", m_https.url(QString::fromLatin1(route))}, {"filename", fileName}};
        if (!digest.isEmpty())
            entry.insert("sha256", digest);
        return entry;
    }

    // The content "old" is a marker: reading it back shows whether a file was left alone, replaced
    // or restored.
    void putOldEngines()
    {
        for (const char *name : {"deno", "ffmpeg", "ffprobe", "yt-dlp"}) {
            QFile file(m_install->path() + u'/' + QLatin1String(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("old");
        }
    }

    // Scripts as the active engines: three through the configuration, Deno in the engine folder.
    QJsonObject installScriptsAsActive()
    {
        const QString dir = m_temp->path();
        writeScript(dir + QStringLiteral("/yt-dlp"), version_script(QStringLiteral("2026.07.04")));
        writeScript(dir + QStringLiteral("/ffmpeg"),
                    version_script(QStringLiteral("ffmpeg version 7.1 x")));
        writeScript(dir + QStringLiteral("/ffprobe"),
                    version_script(QStringLiteral("ffprobe version 7.1 x")));
        // This file goes into the engine folder because the configuration returned below has no
        // key for Deno. bundleDecision() later deletes it to make one engine missing.
        writeScript(m_engineDir + QStringLiteral("/deno"),
                    version_script(QStringLiteral("deno 2.1.4")));
        return QJsonObject{{"ytdlp_path", QString(dir + QStringLiteral("/yt-dlp"))},
                           {"ffmpeg_path", QString(dir + QStringLiteral("/ffmpeg"))},
                           {"ffprobe_path", QString(dir + QStringLiteral("/ffprobe"))}};
    }

    HttpsFixture m_https;
    QString m_engineDir;
    std::unique_ptr<QTemporaryDir> m_install;
    std::unique_ptr<QTemporaryDir> m_temp;
    // Set when the object is created, so the data slots can already use it. Nothing may create
    // this path; its absence after a refused bundle is one of the checks.
    QString m_escapeTarget = QDir::tempPath() + QStringLiteral("/tolbrin-escape-test/escaped");
};

// The class is declared in a source file, so the moc output for its Q_OBJECT macro has to be
// included below to be compiled and linked.
TOLBRIN_TEST_MAIN(TestUpdateEngines)

#include "tst_update_engines.moc"
