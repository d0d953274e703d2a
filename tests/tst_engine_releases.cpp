// yt-dlp and Deno from their projects' release downloads: the checksum file, the verified file,
// the safe replacement in the engines folder and the way back, against a loopback copy of
// GitHub's release hosts serving a real yt-dlp zipapp made from the system's yt_dlp package.
#include "core/download_queue.h"
#include "core/path_manager.h"
#include "core/process_runner.h"
#include "core/update/engine_releases.h"
#include "core/update/update_settings.h"
#include "support/media_fixtures.h"
#include "support/release_host.h"
#include "support/test_env.h"
#include "support/test_main.h"
#include "support/update_test_support.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <atomic>
#include <memory>
#include <optional>

namespace {

using namespace update_test;
using Project = ReleaseHost::Project;

// The two releases are dates in order, kVersion two weeks before kNextVersion, and both are later
// than the 2020.01.01 of the old copy, so a comparison of versions has one right answer in each
// test.
const QString kVersion = QStringLiteral("2026.12.01");
const QString kNextVersion = QStringLiteral("2026.12.15");
// The release tag carries a leading v, the version the updater reports does not; the Deno tests
// publish under the first and expect the second.
const QString kDenoTag = QStringLiteral("v2.6.1");
const QString kDenoVersion = QStringLiteral("2.6.1");
const QString kSums = QStringLiteral("SHA2-256SUMS");
// Deno's checksum file is named after the zip it covers, while yt-dlp has one list for several
// files. Hence kSums is a fixed name and this one is built from the zip's.
const QString kDenoSums = kDenoLinuxZip + QStringLiteral(".sha256sum");
// These small programs report the given versions, and their bytes differ from the release files. A
// test can therefore tell by content as well as by the printed version which copy lies in a place.
const QByteArray kOldYtdlp = version_script(QStringLiteral("2020.01.01"));
const QByteArray kOldDeno = version_script(QStringLiteral("deno 1.46.3 (stable, release)"));
// 8 MiB, or 8,388,608 bytes. The refusal tests set it as the largest file allowed, so a body of 12
// MiB is enough to go over the limit.
constexpr qint64 kSmallCeiling = 8LL * 1024 * 1024;

// The first line the program prints for --version, as a person would read it.
QString printedVersion(const QString &program)
{
    // A run that fails gives an empty string, which equals none of the expected versions, so
    // callers compare the result without a check of their own. The program has two minutes,
    // 120,000 ms, to answer.
    ProcessRunOptions options;
    options.timeout_ms = 120000;
    const ProcessResult result = run_process(program, {QStringLiteral("--version")}, options);
    return result.ok() ? result.std_out.section(u'\n', 0, 0).trimmed() : QString();
}

int mode(const QString &path)
{
    // Qt holds permissions as four hexadecimal digits for owner, current user, group and others,
    // each the sum of read 4, write 2 and execute 1. The tests expect 0x7755: the owner and the
    // running user may do everything, group and others may read and execute, which is octal 0755
    // for a file of one's own.
    return int(QFileInfo(path).permissions() & 0x7777);
}

// Entries of the system's temporary folder whose names speak of an engine: what an updater that
// ignored TMPDIR would leave there.
QStringList engineNamedTemporaries()
{
    // Hidden and system entries are included because a partial download may start with a dot, and
    // a broken link is listed only with QDir::System. Other programs write to /tmp too, so the
    // caller compares this list with one taken before the update and does not expect it to be
    // empty.
    QStringList names;
    const QStringList all = QDir(QStringLiteral("/tmp"))
                                    .entryList(QDir::AllEntries | QDir::Hidden |
                                               QDir::NoDotAndDotDot | QDir::System);
    for (const QString &name : all) {
        if (name.contains(QLatin1String("yt-dlp"), Qt::CaseInsensitive) ||
            name.contains(QLatin1String("ytdlp"), Qt::CaseInsensitive) ||
            name.contains(QLatin1String("deno"), Qt::CaseInsensitive))
            names << name;
    }
    return names;
}

// Sets an environment variable for one scope.
class ScopedEnvironment final
{
public:
    // The initialisers read the old state before the body overwrites it. The name is kept as a
    // pointer and not copied, so it must outlive the object, as a string literal does.
    ScopedEnvironment(const char *name, const QByteArray &value)
        : m_name(name)
        , m_had(qEnvironmentVariableIsSet(name))
        , m_old(qgetenv(name))
    {
        qputenv(name, value);
    }
    ~ScopedEnvironment()
    {
        // A variable that was set but empty and one that was not set both leave m_old empty. m_had
        // tells them apart, so that the second is removed again and not left behind as an empty
        // variable.
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }
    // A copy would put the old value back a second time, perhaps over a change made in between, so
    // copying is ruled out.
    ScopedEnvironment(const ScopedEnvironment &) = delete;
    ScopedEnvironment &operator=(const ScopedEnvironment &) = delete;

private:
    const char *m_name;
    bool m_had;
    QByteArray m_old;
};

} // namespace

// Release files go from m_host, the loopback release host, through ReleaseEngineUpdater into
// m_install, and the tests judge the outcome, the bytes on disk, the folder listings and the
// number of requests. initTestCase builds the release files once; init gives each test and each
// data row a new install folder and publishes the first releases again, since tests change, remove
// or redirect what the host serves. Request counts are taken before an update and compared as
// differences, so requests made by earlier rows do not matter.
class TestEngineReleases final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // A temporary folder of this program's own, so that whatever an update leaves there
        // shows, whatever else runs on the machine.
        m_temp = QDir(qEnvironmentVariable("HOME")).filePath(QStringLiteral("tmp"));
        QVERIFY(QDir().mkpath(m_temp));
        // TMPDIR is set once the folder exists and before any update runs; the comparison that
        // follows shows that Qt now takes its temporary path from it.
        qputenv("TMPDIR", QFile::encodeName(m_temp));
        QCOMPARE(QDir::tempPath(), m_temp);

        // Settled before any test pretends the program lives elsewhere.
        QVERIFY(!PathManager::is_frozen());
        // The yt-dlp release is a Python zipapp. Without python3 on the PATH its installation is
        // refused, as refusesZipappWithoutPython shows, and most tests below could not succeed.
        QVERIFY(python3_available());
        QVERIFY(m_host.start());
        QString error;
        // Both zipapps are built once and kept as bytes, because installed files are compared with
        // them exactly and a rebuilt archive is not bound to be identical.
        m_zipapp = build_ytdlp_zipapp(kVersion, m_work.path(), &error);
        QVERIFY2(!m_zipapp.isEmpty(), qPrintable(error));
        m_nextZipapp = build_ytdlp_zipapp(kNextVersion, m_work.path(), &error);
        QVERIFY2(!m_nextZipapp.isEmpty(), qPrintable(error));
        m_denoZip = deno_release_zip(kDenoVersion);
        QVERIFY(!m_denoZip.isEmpty());
        // The program is kept apart from its zip: the host serves m_denoZip, while an installed
        // deno must equal m_denoProgram.
        m_denoProgram = deno_program(kDenoVersion);
    }

    void init()
    {
        // Qt replaces the XXXXXX with random characters, and assigning the new object deletes the
        // folder of the test before. The folder lies under HOME and not in m_temp, so the listings
        // of m_temp show only what an update left there.
        m_install = std::make_unique<QTemporaryDir>(
                QDir(qEnvironmentVariable("HOME")).filePath(QStringLiteral("install-XXXXXX")));
        QVERIFY(m_install->isValid());
        // checkRelease may have left asset storage switched on, so it is switched off before the
        // releases are published again.
        m_host.set_asset_storage(false);
        m_host.publish_ytdlp(kVersion, m_zipapp);
        m_host.publish_deno(kDenoTag, m_denoZip);
    }

    // The pure parts: checksum lines, versions, ages, file names and settings.

    void checksumForFile_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("file");
        // This value says whether a text that is only a digest, without a file name, may count.
        // The same bare digest is expected to be found with true and refused with false.
        QTest::addColumn<bool>("bare");
        QTest::addColumn<QString>("digest"); // empty: none
        const QString d = sha256Of("yt-dlp");
        const QString e = sha256Of("yt-dlp_linux");
        const QString x = sha256Of("yt-dlp.exe");
        const QString yt = QStringLiteral("yt-dlp");
        const QString zip = kDenoLinuxZip;

        // In the format of the checksum tools two spaces before the name stand for text mode, a
        // space and an asterisk for binary mode. Both must lead to the same digest.
        QTest::newRow("text form") << d + QStringLiteral("  yt-dlp\n") << yt << false << d;
        QTest::newRow("binary form") << d + QStringLiteral(" *yt-dlp\n") << yt << false << d;
        QTest::newRow("among the release's files")
                << e + QStringLiteral("  yt-dlp_linux\n") + d + QStringLiteral("  yt-dlp\n") + x +
                           QStringLiteral("  yt-dlp.exe\n")
                << yt << false << d;
        QTest::newRow("the exe asked for")
                << d + QStringLiteral("  yt-dlp\n") + x + QStringLiteral("  yt-dlp.exe\n")
                << QStringLiteral("yt-dlp.exe") << false << x;
        // The name yt-dlp is also the beginning of yt-dlp_linux and yt-dlp.exe. A search by prefix
        // would return another program's digest here, so the name on the line has to match in
        // full.
        QTest::newRow("only a longer name")
                << e + QStringLiteral("  yt-dlp_linux\n") << yt << false << QString();
        QTest::newRow("only the exe")
                << x + QStringLiteral(" *yt-dlp.exe\n") << yt << false << QString();
        QTest::newRow("only another file")
                << d + QStringLiteral("  other\n") << yt << false << QString();
        QTest::newRow("upper-case digest")
                << d.toUpper() + QStringLiteral("  yt-dlp\n") << yt << false << d;
        // Unless the carriage return is dropped, the name read from the line ends in it and does
        // not equal yt-dlp.
        QTest::newRow("windows line ends")
                << e + QStringLiteral("  yt-dlp_linux\r\n") + d + QStringLiteral("  yt-dlp\r\n")
                << yt << false << d;
        QTest::newRow("no final line end") << d + QStringLiteral("  yt-dlp") << yt << false << d;
        QTest::newRow("blank lines around")
                << QStringLiteral("\n\n") + d + QStringLiteral("  yt-dlp\n\n") << yt << false << d;
        // A SHA-256 digest has 64 hexadecimal digits. This row has 63, the next 65, and the third
        // has 64 characters with a g as the last; none of them may be cut or completed into a
        // digest.
        QTest::newRow("digest one short")
                << d.left(63) + QStringLiteral("  yt-dlp\n") << yt << false << QString();
        QTest::newRow("digest one long")
                << d + QStringLiteral("0  yt-dlp\n") << yt << false << QString();
        QTest::newRow("digest not hexadecimal")
                << d.left(63) + QStringLiteral("g  yt-dlp\n") << yt << false << QString();
        QTest::newRow("nothing") << QString() << yt << false << QString();
        QTest::newRow("bare digest") << d + QStringLiteral("\n") << zip << true << d;
        QTest::newRow("bare digest without line end") << d << zip << true << d;
        QTest::newRow("bare digest upper-case") << d.toUpper() << zip << true << d;
        QTest::newRow("bare digest not accepted")
                << d + QStringLiteral("\n") << zip << false << QString();
        QTest::newRow("bare digest too short") << d.left(40) << zip << true << QString();
        // Permission for a bare digest must not turn a named line into one: this digest belongs to
        // another architecture's zip, so there is no answer.
        QTest::newRow("bare allowed, other file named")
                << d + QStringLiteral("  deno-aarch64-unknown-linux-gnu.zip\n") << zip << true
                << QString();
        QTest::newRow("deno's own form")
                << d + QStringLiteral("  ") + zip + QStringLiteral("\n") << zip << true << d;
        QTest::newRow("nothing, bare allowed") << QString() << zip << true << QString();
    }
    void checksumForFile()
    {
        QFETCH(QString, text);
        QFETCH(QString, file);
        QFETCH(bool, bare);
        QFETCH(QString, digest);
        const std::optional<QString> found = checksum_for_file(text, file, bare);
        if (digest.isEmpty()) {
            // A digest found where none was expected becomes the failure message. value_or is
            // needed because the message may be worked out even when the check passes and found is
            // empty.
            QVERIFY2(!found, qPrintable(found.value_or(QString())));
        } else {
            QVERIFY(found);
            QCOMPARE(found->toLower(), digest);
        }
    }

    void releaseVersionFromUrl_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("version");
        // The version is the path segment between releases/download and the file name, here
        // 2026.07.04. A nightly build has a fourth group of digits after the date, which is kept,
        // and a query after the file name has no influence.
        QTest::newRow("stable checksum file")
                << "https://github.com/yt-dlp/yt-dlp/releases/download/2026.07.04/SHA2-256SUMS"
                << "2026.07.04";
        QTest::newRow("stable program")
                << "https://github.com/yt-dlp/yt-dlp/releases/download/2026.07.04/yt-dlp"
                << "2026.07.04";
        QTest::newRow("nightly")
                << "https://github.com/yt-dlp/yt-dlp-nightly-builds/releases/download/"
                   "2026.07.04.123456/SHA2-256SUMS"
                << "2026.07.04.123456";
        QTest::newRow("with a port and a query")
                << "https://127.0.0.1:4443/yt-dlp/yt-dlp/releases/download/2026.12.01/"
                   "SHA2-256SUMS?x=1"
                << "2026.12.01";
        // The file name follows download at once, so taking the next segment blindly would return
        // SHA2-256SUMS as a version. An empty string is expected instead, here and for the mirror
        // below.
        QTest::newRow("latest, not followed")
                << "https://github.com/yt-dlp/yt-dlp/releases/latest/download/SHA2-256SUMS"
                << "";
        QTest::newRow("file right after download")
                << "https://mirror.example/files/download/SHA2-256SUMS"
                << "";
        // An address in asset storage does not hold the release's version. The rows of
        // checkRelease with such storage still expect the latest version, so it cannot be taken
        // from the final address alone.
        QTest::newRow("asset storage")
                << "https://objects.githubusercontent.com/github-production-release-asset-2e65be/"
                   "307260205/8b2c?response-content-disposition=attachment%3B%20filename%3D"
                   "SHA2-256SUMS"
                << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void releaseVersionFromUrl()
    {
        QFETCH(QString, url);
        QFETCH(QString, version);
        QCOMPARE(release_version_from_url(QUrl(url)), version);
    }

    void versionDate_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QDate>("date");
        QTest::newRow("stable") << "2023.03.04" << QDate(2023, 3, 4);
        QTest::newRow("nightly") << "2026.07.04.123456" << QDate(2026, 7, 4);
        // February has no thirtieth, so the date is invalid although the text has the right shape.
        // The Deno version below also has three numbers, but 2.6.1 must not be read as 1 June of
        // the year 2.
        QTest::newRow("no such day") << "2026.02.30" << QDate();
        QTest::newRow("garbage") << "garbage" << QDate();
        QTest::newRow("unknown") << "unknown" << QDate();
        QTest::newRow("empty") << "" << QDate();
        QTest::newRow("a deno version") << "2.6.1" << QDate();
    }
    void versionDate()
    {
        QFETCH(QString, version);
        QFETCH(QDate, date);
        QCOMPARE(ytdlp_version_date(version), date);
    }

    void ageText_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("text");
        QTest::newRow("today") << QDate(2026, 7, 4) << QDate(2026, 7, 4) << "today";
        QTest::newRow("one day") << QDate(2026, 7, 4) << QDate(2026, 7, 5) << "1 day old";
        QTest::newRow("days") << QDate(2026, 7, 4) << QDate(2026, 7, 16) << "12 days old";
        // Ages are rounded down: 4 January to 10 June is five months and six days, given as 5
        // months. In the next row 4 March 2023 to 10 May 2026 is three years and two months, given
        // as 3 years.
        QTest::newRow("months") << QDate(2026, 1, 4) << QDate(2026, 6, 10) << "5 months old";
        QTest::newRow("years") << QDate(2023, 3, 4) << QDate(2026, 5, 10) << "3 years old";
        QTest::newRow("no date") << QDate() << QDate(2026, 7, 4) << "";
    }
    void ageText()
    {
        QFETCH(QDate, date);
        QFETCH(QDate, today);
        QFETCH(QString, text);
        QCOMPARE(engine_age_text(date, today), text);
    }

    void outOfDate_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<bool>("old");
        const QDate release(2026, 7, 4);
        QTest::newRow("new") << "2026.07.04" << release << false;
        // The limit lies between these two rows: 59 days after 4 July is 1 September and still in
        // date, 61 days after is 3 September and out of date. The sixtieth day itself is not
        // covered.
        QTest::newRow("59 days") << "2026.07.04" << release.addDays(59) << false;
        QTest::newRow("61 days") << "2026.07.04" << release.addDays(61) << true;
        QTest::newRow("debian's") << "2023.03.04" << QDate(2026, 12, 17) << true;
        QTest::newRow("recent nightly") << "2026.07.04.123456" << release.addDays(3) << false;
        QTest::newRow("old nightly") << "2026.07.04.123456" << release.addDays(200) << true;
        // A clock behind the release gives a negative age, here minus 30 days, which must not
        // count as old. A version without a date has no age at all and is not called old either.
        QTest::newRow("ahead of the clock") << "2026.07.04" << release.addDays(-30) << false;
        QTest::newRow("no date in it") << "unknown" << release << false;
    }
    void outOfDate()
    {
        QFETCH(QString, version);
        QFETCH(QDate, today);
        QFETCH(bool, old);
        QCOMPARE(ytdlp_out_of_date(version, today), old);
    }

    void denoReleaseFile_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<QString>("file");
        QTest::newRow("linux x64") << "linux_x64"
                                   << "deno-x86_64-unknown-linux-gnu.zip";
        QTest::newRow("linux arm64") << "linux_arm64"
                                     << "deno-aarch64-unknown-linux-gnu.zip";
        // An empty name is the answer for a platform without a file to fetch, here Windows x64 and
        // 32-bit Linux.
        QTest::newRow("windows") << "windows_x64"
                                 << "";
        QTest::newRow("32-bit linux") << "linux_x86"
                                      << "";
    }
    void denoReleaseFile()
    {
        QFETCH(QString, platform);
        QFETCH(QString, file);
        QCOMPARE(deno_release_file_name(platform), file);
    }

    void releaseSettings_data()
    {
        QTest::addColumn<QJsonObject>("config");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("channel");
        QTest::addColumn<QString>("ytdlpUrl");
        QTest::addColumn<QString>("denoUrl");
        QTest::addColumn<QString>("base");
        const QString stable = kOfficialYtdlpReleaseUrl;
        const QString nightly = kOfficialYtdlpNightlyReleaseUrl;
        const QString deno = kOfficialDenoReleaseUrl;
        const QString mirror = QStringLiteral("https://mirror.example/yt-dlp/latest/download");
        const QString denoMirror = QStringLiteral("https://mirror.example/deno/latest/download");
        QTest::newRow("defaults") << QJsonObject{} << "auto"
                                  << "stable" << stable << deno << stable;
        QTest::newRow("releases") << QJsonObject{{"engine_source", "releases"}} << "releases"
                                  << "stable" << stable << deno << stable;
        QTest::newRow("manifest") << QJsonObject{{"engine_source", "manifest"}} << "manifest"
                                  << "stable" << stable << deno << stable;
        // An unknown word and, in the next row, a value that is not text both fall back to auto;
        // the other settings keep their defaults.
        QTest::newRow("unknown source") << QJsonObject{{"engine_source", "ftp"}} << "auto"
                                        << "stable" << stable << deno << stable;
        QTest::newRow("source not text") << QJsonObject{{"engine_source", 3}} << "auto"
                                         << "stable" << stable << deno << stable;
        // The ytdlp_release_url field stays at the stable address even on the nightly channel;
        // only ytdlp_base_url, the last value, moves to the nightly builds. Code that read the
        // field directly would miss the channel.
        QTest::newRow("nightly") << QJsonObject{{"ytdlp_channel", "nightly"}} << "auto"
                                 << "nightly" << stable << deno << nightly;
        QTest::newRow("unknown channel") << QJsonObject{{"ytdlp_channel", "beta"}} << "auto"
                                         << "stable" << stable << deno << stable;
        QTest::newRow("empty addresses")
                << QJsonObject{{"ytdlp_release_url", ""}, {"deno_release_url", ""}} << "auto"
                << "stable" << stable << deno << stable;
        QTest::newRow("nightly, empty address")
                << QJsonObject{{"ytdlp_channel", "nightly"}, {"ytdlp_release_url", ""}} << "auto"
                << "nightly" << stable << deno << nightly;
        QTest::newRow("mirrors") << QJsonObject{{"ytdlp_release_url", mirror},
                                                {"deno_release_url", denoMirror}}
                                 << "auto"
                                 << "stable" << mirror << denoMirror << mirror;
        // An address that is set wins over the channel, which only swaps the stable default for
        // the nightly one. With nightly and a mirror the base is the mirror; with stable and the
        // nightly address, in the last row, the base is the nightly address.
        QTest::newRow("nightly from a mirror")
                << QJsonObject{{"ytdlp_channel", "nightly"}, {"ytdlp_release_url", mirror}}
                << "auto"
                << "nightly" << mirror << deno << mirror;
        QTest::newRow("nightly address, nightly")
                << QJsonObject{{"ytdlp_channel", "nightly"}, {"ytdlp_release_url", nightly}}
                << "auto"
                << "nightly" << nightly << deno << nightly;
        QTest::newRow("nightly address, stable")
                << QJsonObject{{"ytdlp_channel", "stable"}, {"ytdlp_release_url", nightly}}
                << "auto"
                << "stable" << nightly << deno << nightly;
    }
    void releaseSettings()
    {
        QFETCH(QJsonObject, config);
        QFETCH(QString, source);
        QFETCH(QString, channel);
        QFETCH(QString, ytdlpUrl);
        QFETCH(QString, denoUrl);
        QFETCH(QString, base);
        const EngineReleaseSettings settings = engine_release_settings(config);
        QCOMPARE(settings.source, source);
        QCOMPARE(settings.channel, channel);
        QCOMPARE(settings.ytdlp_release_url, ytdlpUrl);
        QCOMPARE(settings.deno_release_url, denoUrl);
        QCOMPARE(settings.ytdlp_base_url(), base);
    }

    void usesReleases_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("manifest");
        QTest::addColumn<bool>("releases");
        const QString manifest = QStringLiteral("https://updates.example/manifest.php");
        // Six rows cover the three sources with and without a manifest address. Only auto depends
        // on the address: it takes the manifest where one is set and the releases otherwise. The
        // manifest source without an address does not fall back to the releases.
        QTest::newRow("releases, manifest set") << "releases" << manifest << true;
        QTest::newRow("releases, no manifest") << "releases" << QString() << true;
        QTest::newRow("auto, no manifest") << "auto" << QString() << true;
        QTest::newRow("auto, manifest set") << "auto" << manifest << false;
        QTest::newRow("manifest, manifest set") << "manifest" << manifest << false;
        QTest::newRow("manifest, no manifest") << "manifest" << QString() << false;
    }
    void usesReleases()
    {
        QFETCH(QString, source);
        QFETCH(QString, manifest);
        QFETCH(bool, releases);
        EngineReleaseSettings release;
        release.source = source;
        UpdateSettings update;
        update.manifest_url = manifest;
        QCOMPARE(engine_update_uses_releases(release, update), releases);
    }

    void sourceText_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("text");
        QTest::newRow("configured") << "configured"
                                    << "configured path";
        QTest::newRow("engines folder") << "engines"
                                        << "Tolbrin's engines folder";
        QTest::newRow("system") << "system"
                                << "system package";
        QTest::newRow("link to the system's") << "system link"
                                              << "system package";
        QTest::newRow("elsewhere") << "bin"
                                   << "Tolbrin's bin folder";
    }
    void sourceText()
    {
        QFETCH(QString, where);
        QFETCH(QString, text);
        const QString system = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
        // The rows for the system expect the words "system package", which presumes that ffmpeg
        // was found under /usr and not in a private folder on the PATH.
        QVERIFY(system.startsWith(QStringLiteral("/usr/")));
        const QString own = m_install->filePath(QStringLiteral("bin/ffmpeg"));
        QVERIFY(writeScript(own, version_script(QStringLiteral("ffmpeg version 7.1"))));
        const QString link = m_install->filePath(QStringLiteral("ffmpeg"));
        QVERIFY(QFile::link(system, link));
        // This probe has to lie in the per-user engines folder itself and not in m_install,
        // because the engines row expects that very folder to be recognised.
        const QString inEngines =
                QDir(PathManager::user_engine_dir()).filePath(QStringLiteral("tolbrin-probe"));
        QVERIFY(writeScript(inEngines, version_script(QStringLiteral("x"))));

        QString path;
        QString configured;
        // The first case and the last use the same file and differ only in the configured path.
        // When that equals the file the answer is the configured path; when it is empty the answer
        // is the bin folder.
        if (where == QLatin1String("configured"))
            path = configured = own;
        else if (where == QLatin1String("engines"))
            path = inEngines;
        else if (where == QLatin1String("system"))
            path = system;
        else if (where == QLatin1String("system link"))
            path = link;
        else
            path = own;
        const QString found = engine_source_text(path, configured);
        // Removal comes before the comparison, because a failed QCOMPARE leaves the function at
        // once and the probe would stay in the engines folder.
        QFile::remove(inEngines);
        QCOMPARE(found, text);
    }

    // Installation from the release host.

    void installYtdlp_data()
    {
        QTest::addColumn<QString>("before"); // none, file, link
        QTest::newRow("first installation") << "none";
        QTest::newRow("over an older copy") << "file";
        QTest::newRow("over a link") << "link";
    }
    void installYtdlp()
    {
        QFETCH(QString, before);
        const QString dir = m_install->path();
        const QString engine = dir + QStringLiteral("/yt-dlp");
        // A link's target lies outside the engines folder; the installation replaces the link,
        // never writes through it.
        QTemporaryDir elsewhere(
                QDir(qEnvironmentVariable("HOME")).filePath(QStringLiteral("o-XXXXXX")));
        const QString linkTarget = elsewhere.filePath(QStringLiteral("yt-dlp"));
        if (before == QLatin1String("file")) {
            QVERIFY(writeScript(engine, kOldYtdlp));
        } else if (before == QLatin1String("link")) {
            QVERIFY(writeScript(linkTarget, kOldYtdlp));
            QVERIFY(QFile::link(linkTarget, engine));
        }
        // Listings and counts are taken after the old copy or the link is in place, so the
        // differences below come from the update alone.
        const QStringList temporaries = tree(m_temp);
        const int sumsBefore = m_host.served(Project::Ytdlp, kSums);
        const int filesBefore = m_host.served(Project::Ytdlp, QStringLiteral("yt-dlp"));

        // While the file comes in, the partial download lies beside the engine (the final
        // rename stays on one file system), never in the temporary folder.
        RecordingReporter reporter;
        QStringList whileDownloading;
        QStringList temporariesWhileDownloading = temporaries;
        // The first listing that is not empty is kept. In an empty folder, calls that come before
        // the partial file exists are passed over. If no call sees a file, the list stays empty
        // and the size comparison after the installation fails instead of passing unnoticed.
        reporter.on_progress = [&] {
            if (!whileDownloading.isEmpty())
                return;
            whileDownloading = tree(dir);
            temporariesWhileDownloading = tree(m_temp);
        };
        const QStringList installedBefore = tree(dir);
        ReleaseEngineUpdater updater(reporter, m_host.settings(), release(), options());
        QCOMPARE(updater.install_dir(), dir);
        const ReleaseEngineUpdater::Outcome outcome = updater.install_ytdlp();
        QVERIFY2(outcome.ok, qPrintable(outcome.error));
        QVERIFY(outcome.installed);
        QCOMPARE(outcome.version, kVersion);
        QCOMPARE(outcome.path, engine);
        QVERIFY(whileDownloading.size() > installedBefore.size());
        QCOMPARE(temporariesWhileDownloading, temporaries);
        // For the link row this shows that the name now belongs to a file of its own; the bytes of
        // the link's target are compared further down.
        QVERIFY(!QFileInfo(engine).isSymLink());
        QVERIFY(readAll(engine) == m_zipapp);
        QCOMPARE(mode(engine), 0x7755);
        // The installed zipapp itself runs and says which release it is.
        QCOMPARE(printedVersion(engine), kVersion);
        if (before == QLatin1String("none")) {
            QCOMPARE(tree(dir), QStringList{QStringLiteral("yt-dlp")});
        } else {
            QCOMPARE(tree(dir),
                     (QStringList{QStringLiteral("yt-dlp"), QStringLiteral("yt-dlp.previous")}));
            // Only the content of the previous copy is asked for, so after the link row it may be
            // a link to the old program or a file with the same bytes.
            QVERIFY(readAll(engine + QStringLiteral(".previous")) == kOldYtdlp);
        }
        if (before == QLatin1String("link"))
            QVERIFY(readAll(linkTarget) == kOldYtdlp);
        QCOMPARE(tree(m_temp), temporaries);
        QCOMPARE(m_host.served(Project::Ytdlp, kSums), sumsBefore + 1);
        QCOMPARE(m_host.served(Project::Ytdlp, QStringLiteral("yt-dlp")), filesBefore + 1);
        QCOMPARE(reporter.progress_open, 0);

        // Pressed again: only the checksum file comes, and nothing changes, the previous copy
        // included.
        const QStringList installed = tree(dir);
        const QByteArray previous = readAll(engine + QStringLiteral(".previous"));
        RecordingReporter again;
        ReleaseEngineUpdater second(again, m_host.settings(), release(), options());
        const ReleaseEngineUpdater::Outcome current = second.install_ytdlp();
        QVERIFY2(current.ok, qPrintable(current.error));
        QVERIFY(!current.installed);
        QCOMPARE(current.version, kVersion);
        QCOMPARE(current.path, engine);
        // Counted from the start, the checksum file has now come twice and the program still once.
        // The second run must therefore see from the checksum file and the installed copy that
        // there is nothing to do.
        QCOMPARE(m_host.served(Project::Ytdlp, kSums), sumsBefore + 2);
        QCOMPARE(m_host.served(Project::Ytdlp, QStringLiteral("yt-dlp")), filesBefore + 1);
        QCOMPARE(tree(dir), installed);
        // If the second run installed again, the current release would take the place of the
        // previous copy and the way back to the old program would be lost.
        QVERIFY(readAll(engine + QStringLiteral(".previous")) == previous);
        QVERIFY(readAll(engine) == m_zipapp);
        QCOMPARE(again.progress_open, 0);
    }

    void installDeno_data()
    {
        QTest::addColumn<bool>("before");
        // A mirror: the zip and a bare digest in one folder, with no version in the address.
        QTest::addColumn<bool>("mirror");
        QTest::newRow("first installation") << false << false;
        QTest::newRow("over an older copy") << true << false;
        QTest::newRow("from a mirror, over an older copy") << true << true;
    }
    void installDeno()
    {
        QFETCH(bool, before);
        QFETCH(bool, mirror);
        const QString dir = m_install->path();
        const QString engine = dir + QStringLiteral("/deno");
        if (before)
            QVERIFY(writeScript(engine, kOldDeno));
        EngineReleaseSettings source = release();
        const QByteArray mirrorPath = "/mirror/deno/";
        if (mirror) {
            TestHttpServer::Response zip;
            zip.body = m_denoZip;
            m_host.download_server().route(mirrorPath + kDenoLinuxZip.toLatin1(), zip);
            TestHttpServer::Response digest;
            // The mirror's checksum file holds the digest and a line end but no file name, the
            // form that checksum_for_file takes only when bare digests are allowed.
            digest.body = sha256Of(m_denoZip).toLatin1() + '\n';
            m_host.download_server().route(mirrorPath + kDenoSums.toLatin1(), digest);
            // The trailing slash is cut off: /mirror/deno/ becomes /mirror/deno, and this address
            // joined with a slash and a file name is again one of the routes registered above.
            source.deno_release_url = m_host.download_server().base_url() +
                                      QString::fromLatin1(mirrorPath.chopped(1));
        }
        // Requests to the mirror are counted by route and those to the release host by project and
        // file. Behind one lambda the same comparisons serve both kinds of row.
        const auto served = [&](const QString &file) {
            return mirror ? m_host.download_server().request_count(mirrorPath + file.toLatin1())
                          : m_host.served(Project::Deno, file);
        };
        const int sumsBefore = served(kDenoSums);
        const int zipsBefore = served(kDenoLinuxZip);
        const QStringList temporaries = tree(m_temp);

        RecordingReporter reporter;
        ReleaseEngineUpdater updater(reporter, m_host.settings(), source, options());
        const ReleaseEngineUpdater::Outcome outcome = updater.install_deno();
        QVERIFY2(outcome.ok, qPrintable(outcome.error));
        QVERIFY(outcome.installed);
        // The same 2.6.1 is expected from the mirror, whose address holds no version, so the
        // address cannot be the updater's only source for it.
        QCOMPARE(outcome.version, kDenoVersion);
        QCOMPARE(outcome.path, engine);
        QVERIFY(readAll(engine) == m_denoProgram);
        QCOMPARE(mode(engine), 0x7755);
        QCOMPARE(printedVersion(engine),
                 QStringLiteral("deno 2.6.1 (stable, release, x86_64-unknown-linux-gnu)"));
        if (before) {
            QCOMPARE(tree(dir),
                     (QStringList{QStringLiteral("deno"), QStringLiteral("deno.previous")}));
            QVERIFY(readAll(engine + QStringLiteral(".previous")) == kOldDeno);
        } else {
            QCOMPARE(tree(dir), QStringList{QStringLiteral("deno")});
        }
        QCOMPARE(tree(m_temp), temporaries);
        QCOMPARE(served(kDenoSums), sumsBefore + 1);
        QCOMPARE(served(kDenoLinuxZip), zipsBefore + 1);
        QCOMPARE(reporter.progress_open, 0);

        // Pressed again: nothing changes, and the previous copy stays the one that was there
        // before the update. Only the checksum file comes when the release names its version;
        // a mirror's zip may have to come again to be compared.
        const QStringList installed = tree(dir);
        RecordingReporter again;
        ReleaseEngineUpdater second(again, m_host.settings(), source, options());
        const ReleaseEngineUpdater::Outcome current = second.install_deno();
        QVERIFY2(current.ok, qPrintable(current.error));
        QCOMPARE(tree(dir), installed);
        if (before)
            QVERIFY(readAll(engine + QStringLiteral(".previous")) == kOldDeno);
        if (!mirror)
            QCOMPARE(served(kDenoLinuxZip), zipsBefore + 1);
        QCOMPARE(served(kDenoSums), sumsBefore + 2);
        QVERIFY(!current.installed);
        QCOMPARE(current.version, kDenoVersion);
        QVERIFY(readAll(engine) == m_denoProgram);
    }

    void updateEnginesInstallsBoth()
    {
        const QString dir = m_install->path();
        // The configuration starts with entries the update has no part in, a theme and the version
        // of ffmpeg. update_engines writes into this same object, so it must add its own keys to
        // engine_versions; replacing the inner object as a whole would lose the ffmpeg entry.
        QJsonObject config{{"theme", "dark_theme"},
                           {"engine_versions", QJsonObject{{"ffmpeg", "7.1-tolbrin"}}}};
        RecordingReporter reporter;
        ReleaseEngineUpdater updater(reporter, m_host.settings(), release(), options());
        QVERIFY(updater.update_engines(config));
        QCOMPARE(tree(dir), (QStringList{QStringLiteral("deno"), QStringLiteral("yt-dlp")}));
        QCOMPARE(config.value("ytdlp_path").toString(), dir + QStringLiteral("/yt-dlp"));
        const QJsonObject versions = config.value("engine_versions").toObject();
        // The version is recorded under yt_dlp with an underscore, unlike the file name yt-dlp.
        QCOMPARE(versions.value("yt_dlp").toString(), kVersion);
        QCOMPARE(versions.value("deno").toString(), kDenoVersion);
        // What the manifest's bundle recorded of the other engines stays.
        QCOMPARE(versions.value("ffmpeg").toString(), QStringLiteral("7.1-tolbrin"));
        QCOMPARE(config.value("theme").toString(), QStringLiteral("dark_theme"));
        QCOMPARE(reporter.progress_open, 0);
        QVERIFY(!reporter.messages.isEmpty());
        // Several messages may be reported, but the last must not be an error. The list is checked
        // for entries first because last() must not be called on an empty one.
        QVERIFY(reporter.messages.last().kind != QLatin1String("error"));

        // Both current: true again, and neither program is downloaded a second time.
        const int programs = m_host.served(Project::Ytdlp, QStringLiteral("yt-dlp"));
        const int zips = m_host.served(Project::Deno, kDenoLinuxZip);
        RecordingReporter again;
        ReleaseEngineUpdater second(again, m_host.settings(), release(), options());
        QVERIFY(second.update_engines(config));
        QCOMPARE(m_host.served(Project::Ytdlp, QStringLiteral("yt-dlp")), programs);
        QCOMPARE(m_host.served(Project::Deno, kDenoLinuxZip), zips);
        QCOMPARE(tree(dir), (QStringList{QStringLiteral("deno"), QStringLiteral("yt-dlp")}));
        QCOMPARE(again.progress_open, 0);
    }

    void updateToTheNextRelease()
    {
        const QString engine = m_install->filePath(QStringLiteral("yt-dlp"));
        RecordingReporter reporter;
        ReleaseEngineUpdater updater(reporter, m_host.settings(), release(), options());
        // One updater object serves both releases, so a version or checksum remembered from this
        // first call would show below as an update that was not carried out.
        QVERIFY(updater.install_ytdlp().ok);
        m_host.publish_ytdlp(kNextVersion, m_nextZipapp);
        const ReleaseEngineUpdater::Outcome next = updater.install_ytdlp();
        QVERIFY2(next.ok, qPrintable(next.error));
        QVERIFY(next.installed);
        QCOMPARE(next.version, kNextVersion);
        QVERIFY(readAll(engine) == m_nextZipapp);
        // One step back is kept: after the second installation the previous copy is the 2026.12.01
        // release, which can still be run.
        QVERIFY(readAll(engine + QStringLiteral(".previous")) == m_zipapp);
        QCOMPARE(printedVersion(engine), kNextVersion);
        QCOMPARE(printedVersion(engine + QStringLiteral(".previous")), kVersion);
    }

    // Every refusal leaves the old engine in place and in use, and nothing new in the engines
    // folder or the temporary folders.
    void refusals_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("why"); // pattern the error matches, letter case ignored
        // The patterns allow for several wordings of a reason and still tie each refusal to its
        // cause. A file cut short, for example, must be reported as incomplete or closed early; a
        // message about a wrong digest alone would not match.
        const QString digest = QStringLiteral("sha-?256 verification|checksum mismatch|digest");
        const QString noLine = QStringLiteral("no checksum for|no line|not listed");
        const QString http = QStringLiteral("insecure redirect|redirect.*http|https");
        const QString size = QStringLiteral("larger than|too large|exceeds|size limit");
        const QString cut = QStringLiteral("closed|incomplete|cut short|content-length|truncated");
        const QString cancelled = QStringLiteral("cancel");
        QTest::newRow("yt-dlp changed") << "yt-dlp"
                                        << "changed" << digest;
        QTest::newRow("yt-dlp without checksum file") << "yt-dlp"
                                                      << "no sums"
                                                      << "no SHA2-256SUMS|404|not found";
        QTest::newRow("yt-dlp line missing") << "yt-dlp"
                                             << "no line" << noLine;
        QTest::newRow("yt-dlp checksum file over its ceiling") << "yt-dlp"
                                                               << "huge sums" << size;
        QTest::newRow("yt-dlp checksum file via http") << "yt-dlp"
                                                       << "sums via http" << http;
        QTest::newRow("yt-dlp via http") << "yt-dlp"
                                         << "file via http" << http;
        QTest::newRow("yt-dlp endless body") << "yt-dlp"
                                             << "endless" << size;
        QTest::newRow("yt-dlp announced too large") << "yt-dlp"
                                                    << "announced" << size;
        QTest::newRow("yt-dlp cut short") << "yt-dlp"
                                          << "cut" << cut;
        QTest::newRow("yt-dlp cancelled in the dialog") << "yt-dlp"
                                                        << "dialog cancel" << cancelled;
        QTest::newRow("yt-dlp cancelled") << "yt-dlp"
                                          << "cancel" << cancelled;
        QTest::newRow("deno changed") << "deno"
                                      << "changed" << digest;
        QTest::newRow("deno without checksum file") << "deno"
                                                    << "no sums"
                                                    << "no \\S*\\.sha256sum|404|not found";
        QTest::newRow("deno checksum of another file") << "deno"
                                                       << "no line" << noLine;
        QTest::newRow("deno zip via http") << "deno"
                                           << "file via http" << http;
        QTest::newRow("deno endless body") << "deno"
                                           << "endless" << size;
        QTest::newRow("deno zip without deno") << "deno"
                                               << "no program"
                                               << "holds no deno|no deno|missing";
        QTest::newRow("deno zip escaping") << "deno"
                                           << "unsafe"
                                           << "unsafe zip entry";
        QTest::newRow("deno cut short") << "deno"
                                        << "cut" << cut;
    }
    void refusals()
    {
        QFETCH(QString, engine);
        QFETCH(QString, fault);
        QFETCH(QString, why);
        const bool ytdlp = engine == QLatin1String("yt-dlp");
        const Project project = ytdlp ? Project::Ytdlp : Project::Deno;
        const QString file = ytdlp ? QStringLiteral("yt-dlp") : kDenoLinuxZip;
        const QString sums = ytdlp ? kSums : kDenoSums;
        const QByteArray good = ytdlp ? m_zipapp : m_denoZip;
        const QByteArray old = ytdlp ? kOldYtdlp : kOldDeno;
        // The checksum file as it would be for body, in the project's own form.
        const auto sumsFor = [&](const QByteArray &body) -> QByteArray {
            // yt-dlp's list starts with another file's line, so the digest cannot simply be taken
            // from the first line. Deno's file has a single line for its single zip.
            if (ytdlp)
                return sha256Of("other").toLatin1() + "  yt-dlp_linux\n" +
                       sha256Of(body).toLatin1() + "  yt-dlp\n";
            return sha256Of(body).toLatin1() + "  " + kDenoLinuxZip.toLatin1() + '\n';
        };
        // Body and checksum are published together, so the digest agrees and the refusal has to
        // come from the size or from the contents of the zip.
        const auto serveWithSums = [&](const TestHttpServer::Response &response) {
            m_host.set_file(project, file, response);
            m_host.set_file(project, sums, sumsFor(response.body));
        };

        // The updater is given the reporter and, in one row, a pointer to this flag. Both are
        // declared before it, so they still exist when it is destroyed.
        std::atomic_bool cancel{false};
        RecordingReporter reporter;
        ReleaseEngineUpdater::Options o = options();
        o.max_file_bytes = kSmallCeiling;
        if (fault == QLatin1String("changed")) {
            QByteArray changed = good;
            // Flipping one bit in the middle leaves the length as it was: a file of 1,000 bytes
            // keeps its 1,000 bytes, with the one at index 500 altered. The published digest is
            // still that of the good file, so the two no longer agree.
            changed[changed.size() / 2] = char(changed.at(changed.size() / 2) ^ 0x20);
            m_host.set_file(project, file, changed);
        } else if (fault == QLatin1String("no sums")) {
            m_host.remove_file(project, sums);
        } else if (fault == QLatin1String("no line")) {
            // The right digest, but on the line of another file.
            const QByteArray digest = sha256Of(good).toLatin1();
            m_host.set_file(project, sums,
                            ytdlp ? QByteArray(digest + "  yt-dlp_linux\n" +
                                               sha256Of("exe").toLatin1() + "  yt-dlp.exe\n")
                                  : QByteArray(digest + "  deno-aarch64-unknown-linux-gnu.zip\n"));
        } else if (fault == QLatin1String("huge sums")) {
            QByteArray text;
            // Filler lines are added until the text is over the ceiling, and the right lines come
            // last. The file is valid in form and only its size speaks against it. Each filler
            // digest is made from the current length, so the lines differ.
            while (text.size() <= kMaxChecksumBytes)
                text += sha256Of(QByteArray::number(text.size())).toLatin1() + "  yt-dlp.filler\n";
            m_host.set_file(project, sums, text + sumsFor(good));
        } else if (fault == QLatin1String("sums via http")) {
            // The latest address leads to plain http, here for the checksum file and in the next
            // branch for the program. Contents and digest are left alone, so the refusal has to be
            // about the way the file comes.
            m_host.redirect_latest(project, sums, m_host.plain_http_url(project, sums));
        } else if (fault == QLatin1String("file via http")) {
            m_host.redirect_latest(project, file, m_host.plain_http_url(project, file));
        } else if (fault == QLatin1String("endless") || fault == QLatin1String("announced")) {
            // Over the ceiling, with the right digest: only the size can stop it.
            TestHttpServer::Response huge;
            // The body has 12 MiB, or 12,582,912 bytes, against a limit of 8 MiB. The two faults
            // share body and digest and differ only in content_length.
            huge.body = noise(kSmallCeiling + 4 * 1024 * 1024);
            huge.content_length = fault == QLatin1String("endless") ? -2 : -1;
            serveWithSums(huge);
        } else if (fault == QLatin1String("cut")) {
            TestHttpServer::Response cut;
            cut.body = good.left(good.size() / 2);
            // The full length is announced for half the body: of 1,000 bytes only 500 are sent.
            // The digest on the host is still that of the whole file.
            cut.content_length = good.size();
            m_host.set_file(project, file, cut);
        } else if (fault == QLatin1String("dialog cancel")) {
            reporter.cancel = true;
        } else if (fault == QLatin1String("cancel")) {
            // The flag is raised before the updater starts, so the installation has to look at it
            // before it replaces anything. In the row above the reporter asks for the cancellation
            // instead.
            cancel = true;
            o.cancel = &cancel;
        } else if (fault == QLatin1String("no program")) {
            TestHttpServer::Response zip;
            // Both file names, denort and deno.d.ts, begin with deno, but neither is the program.
            // Choosing an entry by the start of its name, or taking the one executable file, would
            // install the wrong thing.
            zip.body = zipOf(
                    {{QStringLiteral("bin/"), {}, TestArchiveEntry::Type::Directory, {}, 0755},
                     {QStringLiteral("bin/denort"),
                      m_denoProgram,
                      TestArchiveEntry::Type::File,
                      {},
                      0755},
                     {QStringLiteral("deno.d.ts"),
                      "declare",
                      TestArchiveEntry::Type::File,
                      {},
                      0644}});
            serveWithSums(zip);
        } else if (fault == QLatin1String("unsafe")) {
            TestHttpServer::Response zip;
            // The first entry is a proper deno, so an extraction that looked no further would seem
            // to succeed. The second climbs two levels: unpacked in a folder inside the engines
            // folder, it would land in the folder above the engines folder, one of the places
            // searched for deno-escaped below.
            zip.body = zipOf({{QStringLiteral("deno"),
                               m_denoProgram,
                               TestArchiveEntry::Type::File,
                               {},
                               0755},
                              {QStringLiteral("../../deno-escaped"),
                               "x",
                               TestArchiveEntry::Type::File,
                               {},
                               0755}});
            serveWithSums(zip);
        } else {
            // A misspelt fault in the data would otherwise leave the good release on the host and
            // fail later with a misleading message.
            QFAIL("unknown fault");
        }

        const QString dir = m_install->path();
        const QString current =
                dir + u'/' + (ytdlp ? QStringLiteral("yt-dlp") : QStringLiteral("deno"));
        // The fault is set up by now. The old engine is written before the listings are taken, so
        // that it counts as part of the state the refusal must leave alone.
        QVERIFY(writeScript(current, old));
        const QStringList before = tree(dir);
        const QStringList temporaries = tree(m_temp);
        const QStringList systemTemporaries = engineNamedTemporaries();

        ReleaseEngineUpdater updater(reporter, m_host.settings(), release(), o);
        const ReleaseEngineUpdater::Outcome outcome =
                ytdlp ? updater.install_ytdlp() : updater.install_deno();
        QVERIFY(!outcome.ok);
        QVERIFY(!outcome.installed);
        QVERIFY2(QRegularExpression(why, QRegularExpression::CaseInsensitiveOption)
                         .match(outcome.error)
                         .hasMatch(),
                 qPrintable(outcome.error));
        QCOMPARE(tree(dir), before);
        QVERIFY(readAll(current) == old);
        // An engine moved aside and put back could lose its permissions; the mode shows that the
        // old one can still be run.
        QCOMPARE(mode(current), 0x7755);
        QCOMPARE(tree(m_temp), temporaries);
        QCOMPARE(engineNamedTemporaries(), systemTemporaries);
        for (const QString &folder :
             {QFileInfo(dir).absolutePath(), QStringLiteral("/tmp"), m_temp})
            QVERIFY(!QFileInfo::exists(folder + QStringLiteral("/deno-escaped")));
        QCOMPARE(reporter.progress_open, 0);
    }

    void refusesZipappWithoutPython()
    {
        QTemporaryDir emptyPath;
        const QString engine = m_install->filePath(QStringLiteral("yt-dlp"));
        QVERIFY(writeScript(engine, kOldYtdlp));
        {
            // PATH is changed for this block only: leaving it, even through a failed check, puts
            // the old value back. The empty folder is declared outside the block and so still
            // exists for as long as PATH names it.
            ScopedEnvironment path("PATH", QFile::encodeName(emptyPath.path()));
            // Shows that python3 is really hidden before the update is tried, which presumes that
            // the search reads PATH anew each time.
            QVERIFY(!python3_available());
            RecordingReporter reporter;
            ReleaseEngineUpdater updater(reporter, m_host.settings(), release(), options());
            const ReleaseEngineUpdater::Outcome outcome = updater.install_ytdlp();
            QVERIFY(!outcome.ok);
            QVERIFY2(outcome.error.contains(QLatin1String("python"), Qt::CaseInsensitive),
                     qPrintable(outcome.error));
        }
        QVERIFY(python3_available());
        QCOMPARE(tree(m_install->path()), QStringList{QStringLiteral("yt-dlp")});
        QVERIFY(readAll(engine) == kOldYtdlp);
    }

    // The way back.

    void restorePrevious_data()
    {
        QTest::addColumn<QString>("name"); // as get_engine_binary_name takes it
        QTest::addColumn<QString>("file");
        QTest::newRow("yt-dlp") << "yt-dlp"
                                << "yt-dlp";
        // yt_dlp here and Deno in the next row are other spellings of the file names; the restore
        // functions have to map both to the file in the folder.
        QTest::newRow("yt_dlp") << "yt_dlp"
                                << "yt-dlp";
        QTest::newRow("deno") << "Deno"
                              << "deno";
    }
    void restorePrevious()
    {
        QFETCH(QString, name);
        QFETCH(QString, file);
        const QString dir = m_install->path();
        const QString engine = QDir(dir).filePath(file);
        const QByteArray old = file == QLatin1String("deno") ? kOldDeno : kOldYtdlp;
        const QByteArray fresh = file == QLatin1String("deno") ? m_denoProgram : m_zipapp;
        QVERIFY(writeScript(engine, old));

        RecordingReporter reporter;
        ReleaseEngineUpdater updater(reporter, m_host.settings(), release(), options());
        const ReleaseEngineUpdater::Outcome outcome =
                file == QLatin1String("deno") ? updater.install_deno() : updater.install_ytdlp();
        // The check is for installed and not for ok, which is also true when an engine was current
        // already. Without an actual installation there would be no previous copy to go back to.
        QVERIFY2(outcome.installed, qPrintable(outcome.error));
        QVERIFY(can_restore_previous_engine(name, dir));

        QString error;
        QVERIFY2(restore_previous_engine(name, dir, &error), qPrintable(error));
        QVERIFY(readAll(engine) == old);
        QCOMPARE(mode(engine), 0x7755);
        // The files change places and neither is dropped: the fresh program is now the previous
        // copy. The folder still has two entries, and a second restore undoes the first.
        QVERIFY(readAll(engine + QStringLiteral(".previous")) == fresh);
        QCOMPARE(tree(dir), (QStringList{file, file + QStringLiteral(".previous")}));
        if (file == QLatin1String("yt-dlp"))
            QCOMPARE(printedVersion(engine), QStringLiteral("2020.01.01"));

        // And back again: the two swap.
        QVERIFY2(restore_previous_engine(name, dir, &error), qPrintable(error));
        QVERIFY(readAll(engine) == fresh);
        QVERIFY(readAll(engine + QStringLiteral(".previous")) == old);
        QCOMPARE(mode(engine), 0x7755);
    }

    void restoreWithoutPrevious_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("yt-dlp") << "yt-dlp";
        QTest::newRow("deno") << "deno";
    }
    void restoreWithoutPrevious()
    {
        QFETCH(QString, file);
        const QString dir = m_install->path();
        // An empty folder holds neither a copy to go back to nor one to remove, so the question is
        // answered with no and the attempt fails with a message.
        QVERIFY(!can_restore_previous_engine(file, dir));
        QString error;
        QVERIFY(!restore_previous_engine(file, dir, &error));
        QVERIFY(!error.isEmpty());

        RecordingReporter reporter;
        ReleaseEngineUpdater updater(reporter, m_host.settings(), release(), options());
        const ReleaseEngineUpdater::Outcome outcome =
                file == QLatin1String("deno") ? updater.install_deno() : updater.install_ytdlp();
        QVERIFY2(outcome.installed, qPrintable(outcome.error));
        QCOMPARE(tree(dir), QStringList{file});

        // Nothing to go back to: the engines folder's copy goes, so the system's is found next.
        QVERIFY(can_restore_previous_engine(file, dir));
        // The failed attempt above left its text in error. It is emptied so that a message shown
        // for the next call is that call's own.
        error.clear();
        QVERIFY2(restore_previous_engine(file, dir, &error), qPrintable(error));
        QCOMPARE(tree(dir), QStringList());
        QVERIFY(!can_restore_previous_engine(file, dir));
        QVERIFY(!restore_previous_engine(file, dir, &error));
        QVERIFY(!error.isEmpty());
    }

    // The daily check.

    void checkRelease_data()
    {
        // Where the active yt-dlp (the one "ytdlp_path" names) came from: "release" installed
        // into the engines folder from the release host, "old here" an older copy in the engines
        // folder, "old elsewhere" and "same version elsewhere" copies outside it.
        QTest::addColumn<QString>("installed");
        QTest::addColumn<bool>("storage"); // GitHub's asset storage behind the release
        QTest::addColumn<bool>("next");    // the next release is out after the installation
        QTest::addColumn<bool>("newer");
        QTest::addColumn<QString>("installedVersion");
        QTest::newRow("installed from the release")
                << "release" << false << false << false << kVersion;
        QTest::newRow("next release out") << "release" << false << true << true << kVersion;
        QTest::newRow("older copy in the engines folder")
                << "old here" << false << false << true << "2020.01.01";
        QTest::newRow("older copy elsewhere")
                << "old elsewhere" << false << false << true << "2020.01.01";
        // This copy is a script that reports 2026.12.01, so its bytes and digest differ from the
        // release. No newer version is expected all the same, which means that a digest that does
        // not match must not by itself count as an update.
        QTest::newRow("same version elsewhere")
                << "same version elsewhere" << false << false << false << kVersion;
        QTest::newRow("asset storage, installed from the release")
                << "release" << true << false << false << kVersion;
        QTest::newRow("asset storage, next release out")
                << "release" << true << true << true << kVersion;
        QTest::newRow("asset storage, older copy elsewhere")
                << "old elsewhere" << true << false << true << "2020.01.01";
    }
    void checkRelease()
    {
        QFETCH(QString, installed);
        QFETCH(bool, storage);
        QFETCH(bool, next);
        QFETCH(bool, newer);
        QFETCH(QString, installedVersion);
        const QString dir = m_install->path();
        QTemporaryDir elsewhere(
                QDir(qEnvironmentVariable("HOME")).filePath(QStringLiteral("o-XXXXXX")));
        QString engine = dir + QStringLiteral("/yt-dlp");
        if (installed == QLatin1String("release")) {
            RecordingReporter reporter;
            ReleaseEngineUpdater updater(reporter, m_host.settings(), release(), options());
            QVERIFY(updater.install_ytdlp().installed);
        } else if (installed == QLatin1String("old here")) {
            QVERIFY(writeScript(engine, kOldYtdlp));
        } else {
            // With the copy outside, the engines folder stays empty, so the check has to go by
            // ytdlp_path to find the installed version.
            engine = elsewhere.filePath(QStringLiteral("yt-dlp"));
            QVERIFY(writeScript(engine, installed == QLatin1String("old elsewhere")
                                                ? kOldYtdlp
                                                : version_script(kVersion)));
        }
        QJsonObject config = m_host.config();
        config.insert(QStringLiteral("ytdlp_path"), engine);
        // Any installation is done by now. Asset storage and the next release are switched on only
        // for the check, so the installed copy is the first release in each row that installs one.
        m_host.set_asset_storage(storage);
        if (next)
            m_host.publish_ytdlp(kNextVersion, m_nextZipapp);
        const QString latest = next ? kNextVersion : kVersion;
        const int programs = m_host.served(Project::Ytdlp, QStringLiteral("yt-dlp"));
        const QStringList before = tree(dir);

        const YtdlpReleaseCheck check = check_ytdlp_release(config, m_host.settings(), dir);
        QVERIFY2(check.ok, qPrintable(check.error));
        QCOMPARE(check.latest_version, latest);
        // Expected is the digest of the latest program, not of the installed copy: with the next
        // release out it is that of m_nextZipapp, although m_zipapp is installed.
        QCOMPARE(check.latest_sha256.toLower(), sha256Of(next ? m_nextZipapp : m_zipapp));
        QCOMPARE(check.installed_version, installedVersion);
        QCOMPARE(check.newer_available, newer);
        // A check downloads no program and changes nothing.
        QCOMPARE(m_host.served(Project::Ytdlp, QStringLiteral("yt-dlp")), programs);
        QCOMPARE(tree(dir), before);
    }

    void checkReleaseFailures_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::newRow("no checksum file") << "no sums";
        QTest::newRow("no line for yt-dlp") << "no line";
        QTest::newRow("checksum file via http") << "via http";
    }
    void checkReleaseFailures()
    {
        QFETCH(QString, fault);
        // The installed copy dates from 2020, so almost any release would be newer. When the
        // latest one cannot be established, newer_available must still be false, and the error has
        // to say why.
        QVERIFY(writeScript(m_install->filePath(QStringLiteral("yt-dlp")), kOldYtdlp));
        if (fault == QLatin1String("no sums"))
            m_host.remove_file(Project::Ytdlp, kSums);
        else if (fault == QLatin1String("no line"))
            m_host.set_file(Project::Ytdlp, kSums,
                            sha256Of(m_zipapp).toLatin1() + "  yt-dlp_linux\n");
        else
            m_host.redirect_latest(Project::Ytdlp, kSums,
                                   m_host.plain_http_url(Project::Ytdlp, kSums));
        const YtdlpReleaseCheck check =
                check_ytdlp_release(m_host.config(), m_host.settings(), m_install->path());
        QVERIFY(!check.ok);
        QVERIFY(!check.newer_available);
        QVERIFY(!check.error.isEmpty());
    }

    // The installed zipapp is the engine the queue's downloads use: found first in the per-user
    // engines folder, it fetches loopback HLS and DASH media with the system's ffmpeg.
    void installedZipappDownloads_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("quality");
        QTest::addColumn<QString>("finalName");
        QTest::newRow("mp4 from hls") << "hls"
                                      << "MP4"
                                      << "720p"
                                      << "Sample Clip.mp4";
        QTest::newRow("mkv merged from dash") << "dash"
                                              << "MKV"
                                              << "1080p"
                                              << "Sample Clip.mkv";
    }
    void installedZipappDownloads()
    {
        QFETCH(QString, source);
        QFETCH(QString, format);
        QFETCH(QString, quality);
        QFETCH(QString, finalName);
        // No bin folder beside the program: the engines folder is the only place to look.
        QTemporaryDir noBin;
        PathManager::set_executable_dir_for_tests(noBin.path());
        // The guard clears the folder set for the test on the way out, also when a check fails and
        // the function is left early.
        const auto restoreDir = qScopeGuard([] { PathManager::set_executable_dir_for_tests({}); });
        const QString engines = PathManager::user_engine_dir();
        // The second row would otherwise find the yt-dlp that the first one installed in this
        // folder, and the updater would report that nothing had to be installed.
        unlink_engine(QStringLiteral("yt-dlp"));
        for (const QString &name : {QStringLiteral("ffmpeg"), QStringLiteral("ffprobe")}) {
            const QString system = QStandardPaths::findExecutable(name);
            QVERIFY(!system.isEmpty());
            // The engines folder is the place searched, so the system's ffmpeg and ffprobe are
            // linked into it. The row that merges DASH video and audio into one MKV needs ffmpeg.
            QVERIFY(link_engine(name, system));
        }
        // No yt-dlp may be found before the installation; otherwise the download below could
        // succeed with some other copy.
        QCOMPARE(get_engine_exe_path(QStringLiteral("yt-dlp")), QString());

        RecordingReporter reporter;
        // Unlike options(), these options name no folder, so the updater has to choose the
        // per-user engines folder itself. The comparison of install_dir below checks that.
        ReleaseEngineUpdater::Options o;
        ReleaseEngineUpdater updater(reporter, m_host.settings(), release(), o);
        QCOMPARE(updater.install_dir(), engines);
        const ReleaseEngineUpdater::Outcome outcome = updater.install_ytdlp();
        QVERIFY2(outcome.ok && outcome.installed, qPrintable(outcome.error));
        const QString engine = get_engine_exe_path(QStringLiteral("yt-dlp"));
        QCOMPARE(engine, QDir(engines).filePath(QStringLiteral("yt-dlp")));
        QVERIFY(readAll(engine) == m_zipapp);

        if (!m_media) {
            m_media = std::make_unique<MediaServer>();
            QVERIFY2(m_media->start(), qPrintable(m_media->error()));
        }
        QTemporaryDir out(
                QDir(qEnvironmentVariable("HOME")).filePath(QStringLiteral("out-XXXXXX")));
        // Through the queue, as a download the user adds.
        DownloadQueue queue;
        DownloadConfiguration base;
        base.output_path = out.path();
        base.format_option = format;
        base.quality_option = quality;
        base.timeout = 10;
        base.retry_attempts = 1;
        // The queue's signals fill one of these two strings or maps, and whichever is no longer
        // empty ends the wait below.
        QVariantMap result;
        QString failure;
        connect(&queue, &DownloadQueue::item_finished, this,
                [&](const QString &, const QVariantMap &finished) { result = finished; });
        connect(&queue, &DownloadQueue::item_failed, this,
                [&](const QString &, const QString &message, const QString &details) {
                    failure = message + u'\n' + details;
                });
        // The title given here decides the file name: Sample Clip with the extension of the chosen
        // format gives Sample Clip.mp4 in one row and Sample Clip.mkv in the other.
        const std::optional<QString> id = queue.add_url(
                source == QLatin1String("hls") ? m_media->hls_url() : m_media->dash_url(), base,
                QVariantMap{{QStringLiteral("title"), QStringLiteral("Sample Clip")}});
        QVERIFY(id);
        // The macro keeps the event loop running while it waits, for at most 180,000 ms or three
        // minutes. A failure ends the wait as well, so its message is shown at once and not only
        // after the time limit.
        QTRY_VERIFY_WITH_TIMEOUT(!result.isEmpty() || !failure.isEmpty(), 180000);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        const QString expected = QDir(out.path()).filePath(finalName);
        QCOMPARE(result.value("final_file_path").toString(), expected);
        QVERIFY(QFileInfo(expected).size() > 1000);
        // The finished signal may arrive before the queue has counted the download out, so the
        // count is waited for and not read just once.
        QTRY_COMPARE(queue.active_count(), 0);
        // The media came from the loopback server, fetched by the engine.
        QVERIFY(m_media->server().requests().size() > 1);
        unlink_engine(QStringLiteral("ffmpeg"));
        unlink_engine(QStringLiteral("ffprobe"));
    }

private:
    // With the source set to releases a manifest address has no say, and both download addresses
    // point to the loopback host. A test that needs another address changes the copy it gets, as
    // installDeno does for its mirror.
    EngineReleaseSettings release() const
    {
        EngineReleaseSettings r;
        r.source = engine_source::releases;
        r.ytdlp_release_url = m_host.release_url(Project::Ytdlp);
        r.deno_release_url = m_host.release_url(Project::Deno);
        return r;
    }
    ReleaseEngineUpdater::Options options() const
    {
        ReleaseEngineUpdater::Options o;
        // m_install is replaced before each test and data row, so options must be fetched inside
        // the test and not kept from one to the next.
        o.install_dir = m_install->path();
        return o;
    }

    ReleaseHost m_host;
    // This folder is made together with the test object, before initTestCase changes TMPDIR, and
    // so lies in the temporary path in force at that time.
    QTemporaryDir m_work;
    QString m_temp;
    QByteArray m_zipapp;
    QByteArray m_nextZipapp;
    QByteArray m_denoZip;
    QByteArray m_denoProgram;
    std::unique_ptr<QTemporaryDir> m_install;
    // Null until the first row of installedZipappDownloads starts the server, which the next row
    // then uses again.
    std::unique_ptr<MediaServer> m_media;
};

TOLBRIN_TEST_MAIN(TestEngineReleases)

#include "tst_engine_releases.moc"
