/*
 * Exercises the package helpers on real files: downloading, checking SHA-256 digests, unpacking
 * archives and replacing installed files. Downloads come from the shared local HTTPS server, while
 * every test works in its own temporary folder that disappears with it. The tests check the return
 * value and also what is left on disk, because a refused or interrupted step must not leave stray
 * or half-written files. Archive tests build their input from entry lists, so that a hostile
 * layout can be written down directly, and the replacement tests compare contents before and
 * after. The inotify test makes this source specific to Linux.
 */
#include "core/update/package_utils.h"
#include "support/test_archives.h"
#include "support/test_env.h"
#include "support/test_main.h"
#include "support/update_test_support.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace update_test;

using Entry = TestArchiveEntry;
using Type = TestArchiveEntry::Type;

// Comparing the written count with the size turns a partial write into a failure. The file is
// closed when the function returns, so the code under test sees the data at once.
bool writeAll(const QString &path, const QByteArray &data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// Fills the buffer with a repeatable pattern, so that two calls with the same size give equal
// data. Multiplying by 7919 modulo 251 gives 0, 138, 25 and so on, with a period of 251 bytes. As
// 251 is prime and does not divide a power-of-two block size, lost, repeated or swapped blocks
// change the contents and are noticed by a comparison.
QByteArray payload(qsizetype size)
{
    QByteArray data(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        data[i] = char((i * 7919) % 251);
    return data;
}

} // namespace

class TestUpdatePackages final : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(m_https.start()); }

    // 600 KiB is not a whole number of blocks: the hook runs three times, counting from 1, and the
    // last block is only partly filled. Block number times block size can therefore exceed the
    // real size at the end.
    void downloadWritesWholeFileInBlocks()
    {
        const QByteArray body = payload(600 * 1024);
        TestHttpServer::Response response;
        response.body = body;
        m_https.server->route("/pkg", response);
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("pkg.zip"));
        QList<qint64> blocks;
        // Starts at -1, a value no body size can equal, so a hook that was never called cannot
        // pass the later comparison.
        qint64 total = -1;
        QVERIFY(download_file_with_timeout(m_https.url(QStringLiteral("/pkg")), target,
                                           m_https.settings(),
                                           [&](qint64 n, qint64 size, qint64 expected) {
                                               blocks << n;
                                               total = expected;
                                               // A hook that returns false cancels the download, so
                                               // a wrong block size makes the whole call fail
                                               // instead of passing unnoticed.
                                               return size == kDownloadBlockSize;
                                           }));
        QCOMPARE(readAll(target), body);
        QCOMPARE(blocks, (QList<qint64>{1, 2, 3}));
        QCOMPARE(total, body.size());
        // Packages carry no token and only our User-Agent.
        const TestHttpServer::Request request = m_https.server->requests().last();
        QCOMPARE(request.headers.value("user-agent"), QByteArray("Tolbrin/2.0.0"));
        QVERIFY(!request.headers.contains("x-tolbrin-update-token"));
    }

    // The redirect answer carries a small body of its own. Neither its text may end up in the file
    // nor its length in the announced total, which is why both the contents and the last total are
    // compared with the real target.
    void httpsRedirectIsFollowed()
    {
        TestHttpServer::Response target;
        target.body = payload(300 * 1024);
        m_https.server->route("/real", target);
        TestHttpServer::Response redirect;
        redirect.status = 302;
        redirect.body = "moved";
        redirect.headers = {{"Location", m_https.url(QStringLiteral("/real")).toUtf8()}};
        m_https.server->route("/moved", redirect);
        QTemporaryDir dir;
        QList<qint64> totals;
        QVERIFY(download_file_with_timeout(m_https.url(QStringLiteral("/moved")),
                                           dir.filePath(QStringLiteral("r")), m_https.settings(),
                                           [&](qint64, qint64, qint64 total) {
                                               totals << total;
                                               return true;
                                           }));
        QCOMPARE(readAll(dir.filePath(QStringLiteral("r"))), target.body);
        QCOMPARE(totals.last(), target.body.size());
    }

    // Checks the hook made by make_download_progress_hook on the same body with and without an
    // announced size, since a percentage can be computed only when the total is known.
    void progressHookContract()
    {
        const QByteArray body = payload(700 * 1024);
        TestHttpServer::Response response;
        response.body = body;
        m_https.server->route("/sized", response);
        // This value makes the server leave out the Content-Length header.
        response.content_length = -2;
        m_https.server->route("/unsized", response);
        QTemporaryDir dir;
        RecordingReporter reporter;
        QVERIFY(download_file_with_timeout(
                m_https.url(QStringLiteral("/sized")), dir.filePath(QStringLiteral("a")),
                m_https.settings(),
                make_download_progress_hook(reporter, QStringLiteral("Downloading update... "))));
        // The numbers fit blocks of 256 KiB: 262144 of 716800 bytes is 36.57, shown as 36, and two
        // blocks are 73.14, shown as 73. Three blocks would be 109.7, so the value has to be
        // capped at 100.
        QCOMPARE(reporter.percents, (QList<int>{36, 73, 100}));
        QCOMPARE(reporter.labels.last(),
                 QStringLiteral("Downloading update... 100%\nDownloaded: 0.7 MB / 0.7 MB"));

        // No Content-Length: any length succeeds and the progress stays at 0 %.
        RecordingReporter unsized;
        QVERIFY(download_file_with_timeout(
                m_https.url(QStringLiteral("/unsized")), dir.filePath(QStringLiteral("b")),
                m_https.settings(), make_download_progress_hook(unsized, QStringLiteral("x "))));
        QCOMPARE(readAll(dir.filePath(QStringLiteral("b"))), body);
        // Guards the loop below, which would pass without checking anything if no progress had
        // been reported.
        QVERIFY(!unsized.percents.isEmpty());
        for (int percent : std::as_const(unsized.percents))
            QCOMPARE(percent, 0);
    }

    // Both rows matter because the cancel request must be honoured even when there is no total
    // from which to compute progress.
    void cancelStopsTheDownload_data()
    {
        QTest::addColumn<bool>("sized");
        QTest::newRow("known size") << true;
        QTest::newRow("unknown size") << false;
    }
    void cancelStopsTheDownload()
    {
        QFETCH(bool, sized);
        TestHttpServer::Response response;
        response.body = payload(2 * 1024 * 1024);
        response.chunk_delay_ms = 1;
        if (!sized)
            response.content_length = -2;
        m_https.server->route("/cancel", response);
        QTemporaryDir dir;
        RecordingReporter reporter;
        // Sets the flag from inside the first progress report, as a user pressing cancel would.
        // Expecting exactly one percentage afterwards shows that no further block is reported once
        // the flag is set.
        reporter.on_progress = [&reporter] { reporter.cancel = true; };
        const QString target = dir.filePath(QStringLiteral("c"));
        QString error;
        QVERIFY(!download_file_with_timeout(
                m_https.url(QStringLiteral("/cancel")), target, m_https.settings(),
                make_download_progress_hook(reporter, QString()), &error));
        QCOMPARE(error, QStringLiteral("Download cancelled"));
        QCOMPARE(reporter.percents.size(), 1);
        // The partial file is gone.
        QVERIFY(!QFileInfo::exists(target));
    }

    // A body larger than allowed, announced or not (as an endless one is), stops the download
    // at the limit and leaves no partial file behind.
    void oversizedBodyStopsAndLeavesNothing_data()
    {
        QTest::addColumn<bool>("announced");
        QTest::newRow("announced by Content-Length") << true;
        QTest::newRow("without a length") << false;
    }
    void oversizedBodyStopsAndLeavesNothing()
    {
        QFETCH(bool, announced);
        TestHttpServer::Response response;
        response.body = payload(3 * 1024 * 1024);
        if (!announced)
            response.content_length = -2;
        m_https.server->route("/endless", response);
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("pkg.zip"));
        // Remains zero when the announced length alone is enough to refuse the download, so the
        // limit check further down holds for both rows.
        qint64 received = 0;
        QString error;
        QVERIFY(!download_file_with_timeout(
                m_https.url(QStringLiteral("/endless")), target, m_https.settings(),
                [&](qint64 blocks, qint64 blockSize, qint64) {
                    // Multiplying block number by block size gives an upper bound for what has
                    // been received; even this bound may not pass the limit of 1048576 bytes.
                    received = blocks * blockSize;
                    return true;
                },
                &error, 1024 * 1024));
        QVERIFY2(error.contains(QStringLiteral("larger than 1048576 bytes")), qPrintable(error));
        QVERIFY(received <= 1024 * 1024);
        QVERIFY(!QFileInfo::exists(target));
        // Looks at the whole folder and not just the target name, so a temporary file under some
        // other name would be found too.
        QCOMPARE(tree(dir.path()), QStringList());
    }

    // Each row names a route set up in the test, except "http", which is a marker for using the
    // plain server's own address.
    void brokenDownloadsFail_data()
    {
        QTest::addColumn<QByteArray>("path");
        QTest::newRow("content-length larger than body") << QByteArray("/short");
        QTest::newRow("stalls") << QByteArray("/stall");
        QTest::newRow("http error") << QByteArray("/missing");
        QTest::newRow("redirect to http") << QByteArray("/to-http");
        QTest::newRow("plain http address") << QByteArray("http");
    }
    // All routes are set for every row and only the address varies. The plain server holds a valid
    // body, so a redirect or address that is wrongly accepted would succeed and also raise its
    // request count.
    void brokenDownloadsFail()
    {
        QFETCH(QByteArray, path);
        TestHttpServer plain;
        QVERIFY(plain.start());
        TestHttpServer::Response body;
        body.body = payload(4096);
        plain.route("/pkg", body);

        TestHttpServer::Response shortBody;
        shortBody.body = payload(5000);
        // Announces 9000 bytes but supplies 5000. The missing part must be treated as a failure,
        // or a truncated package would pass for a complete one.
        shortBody.content_length = 9000;
        m_https.server->route("/short", shortBody);
        TestHttpServer::Response stall;
        stall.body = payload(100000);
        stall.chunk_delay_ms = 3000;
        m_https.server->route("/stall", stall);
        TestHttpServer::Response missing;
        missing.status = 404;
        missing.body = "not here";
        m_https.server->route("/missing", missing);
        TestHttpServer::Response redirect;
        redirect.status = 302;
        redirect.headers = {{"Location", plain.base_url().toUtf8() + "/pkg"}};
        m_https.server->route("/to-http", redirect);

        UpdateSettings settings = m_https.settings();
        // Shorter than the 3000 ms pause of the stalling route, so that row ends by timeout and
        // not by receiving its body.
        settings.timeout_ms = 400;
        const QString url = path == "http" ? plain.base_url() + QStringLiteral("/pkg")
                                           : m_https.url(QString::fromLatin1(path));
        QTemporaryDir dir;
        QString error;
        // An empty hook is passed on purpose: progress reporting is optional, and failures must
        // still return their error text.
        QVERIFY(!download_file_with_timeout(url, dir.filePath(QStringLiteral("f")), settings, {},
                                            &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(plain.request_count("/pkg"), 0);
        // The text of the error page must not be stored as if it were the package.
        if (path == "/missing")
            QCOMPARE(readAll(dir.filePath(QStringLiteral("f"))), QByteArray());
    }

    // The digest is computed directly with Qt, independently of the function under test. Upper
    // case, surrounding blanks and a trailing newline are accepted, as such strings often come
    // from text files; an empty or shortened digest must never match, not even when the remaining
    // characters agree.
    void sha256_data()
    {
        QTest::addColumn<QString>("expected");
        QTest::addColumn<bool>("match");
        const QString digest = QString::fromLatin1(
                QCryptographicHash::hash(payload(3 * 1024 * 1024 + 5), QCryptographicHash::Sha256)
                        .toHex());
        QTest::newRow("lower") << digest << true;
        QTest::newRow("upper with newline") << digest.toUpper() + QStringLiteral("\n") << true;
        QTest::newRow("blanks") << QStringLiteral("  ") + digest + QStringLiteral(" \t") << true;
        QTest::newRow("empty") << QString() << false;
        QTest::newRow("different") << QString(64, u'0') << false;
        QTest::newRow("truncated") << digest.left(63) << false;
    }
    void sha256()
    {
        QFETCH(QString, expected);
        QFETCH(bool, match);
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("data"));
        // The five extra bytes make the last read shorter than the others if the file is read in
        // blocks, so leaving out the tail would give another digest.
        QVERIFY(writeAll(file, payload(3 * 1024 * 1024 + 5)));
        QCOMPARE(verify_file_sha256(file, expected), match);
        // A file that cannot be opened is a mismatch, even when the expected string has the right
        // form.
        QVERIFY(!verify_file_sha256(dir.filePath(QStringLiteral("none")), QString(64, u'a')));
    }

    // Builds the same layouts for both formats. For a blocked row, blocked is the complete error
    // text including the entry name, and expected is empty.
    void extraction_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QList<TestArchiveEntry>>("entries");
        QTest::addColumn<QString>("blocked"); // empty: extracts
        QTest::addColumn<QStringList>("expected");
        const QList<int> formats{int(TestArchiveFormat::Zip), int(TestArchiveFormat::TarGz)};
        for (int format : formats) {
            const bool zip = format == int(TestArchiveFormat::Zip);
            const QString prefix = zip ? QStringLiteral("Unsafe ZIP entry blocked: ")
                                       : QStringLiteral("Unsafe TAR entry blocked: ");
            const QByteArray tag = zip ? "zip " : "tar ";
            // Comes first in each blocked archive. As expected is empty there, one bad entry later
            // in the list must keep even this harmless one from remaining in the destination.
            const Entry good{QStringLiteral("bundle/bin/yt-dlp"), "x", Type::File, {}, 0755};
            // Covers what must keep working: "./" adds nothing, folders without an entry of their
            // own such as bundle/bin are created, and a link target may contain ".." as long as it
            // resolves inside, as bundle/bin plus "../lib" gives bundle/lib.
            QTest::newRow(QByteArray(tag + "nested files").constData())
                    << format
                    << QList<Entry>{{QStringLiteral("./"), {}, Type::Directory, {}, 0755},
                                    {QStringLiteral("bundle/"), {}, Type::Directory, {}, 0755},
                                    good,
                                    {QStringLiteral("bundle/lib/libx.so.1"),
                                     "lib",
                                     Type::File,
                                     {},
                                     0644},
                                    {QStringLiteral("bundle/lib/libx.so"),
                                     {},
                                     Type::Symlink,
                                     QStringLiteral("libx.so.1"),
                                     0777},
                                    {QStringLiteral("bundle/bin/lib"),
                                     {},
                                     Type::Symlink,
                                     QStringLiteral("../lib"),
                                     0777}}
                    << QString()
                    << QStringList{QStringLiteral("bundle"),
                                   QStringLiteral("bundle/bin"),
                                   QStringLiteral("bundle/bin/lib"),
                                   QStringLiteral("bundle/bin/yt-dlp"),
                                   QStringLiteral("bundle/lib"),
                                   QStringLiteral("bundle/lib/libx.so"),
                                   QStringLiteral("bundle/lib/libx.so.1")};
            QTest::newRow(QByteArray(tag + "dot-dot").constData())
                    << format
                    << QList<Entry>{good, {QStringLiteral("../evil"), "x", Type::File, {}, 0644}}
                    << prefix + QStringLiteral("../evil") << QStringList();
            // The name begins harmlessly: "a/.." returns to the root and the second ".." leaves
            // it. A check for a leading ".." alone would miss it.
            QTest::newRow(QByteArray(tag + "dot-dot inside a name").constData())
                    << format
                    << QList<Entry>{good,
                                    {QStringLiteral("a/../../evil"), "x", Type::File, {}, 0644}}
                    << prefix + QStringLiteral("a/../../evil") << QStringList();
            // On Linux a backslash is an ordinary character in a file name, but it is treated as a
            // separator here, so the same package is judged alike on every platform.
            QTest::newRow(QByteArray(tag + "backslash dot-dot").constData())
                    << format
                    << QList<Entry>{good, {QStringLiteral("..\\evil"), "x", Type::File, {}, 0644}}
                    << prefix + (zip ? QStringLiteral("../evil") : QStringLiteral("..\\evil"))
                    << QStringList(); // the zip reader turns "\\" into "/"
            QTest::newRow(QByteArray(tag + "absolute").constData())
                    << format
                    << QList<Entry>{good,
                                    {QStringLiteral("/tmp/tolbrin-evil"),
                                     "x",
                                     Type::File,
                                     {},
                                     0644}}
                    << prefix + QStringLiteral("/tmp/tolbrin-evil") << QStringList();
            // "C:/evil" is a relative name on Linux and would stay inside the destination, yet it
            // is refused because it is absolute on Windows.
            QTest::newRow(QByteArray(tag + "drive letter").constData())
                    << format
                    << QList<Entry>{good, {QStringLiteral("C:/evil"), "x", Type::File, {}, 0644}}
                    << prefix + QStringLiteral("C:/evil") << QStringList();
            // Link targets are resolved from the folder of the link: from bundle, the first ".."
            // reaches the root and the second goes beyond it.
            QTest::newRow(QByteArray(tag + "symlink outside").constData())
                    << format
                    << QList<Entry>{good,
                                    {QStringLiteral("bundle/out"),
                                     {},
                                     Type::Symlink,
                                     QStringLiteral("../../outside"),
                                     0777}}
                    << prefix + QStringLiteral("bundle/out") << QStringList();
            QTest::newRow(QByteArray(tag + "absolute symlink").constData())
                    << format
                    << QList<Entry>{good,
                                    {QStringLiteral("bundle/etc"),
                                     {},
                                     Type::Symlink,
                                     QStringLiteral("/etc"),
                                     0777}}
                    << prefix + QStringLiteral("bundle/etc") << QStringList();
            // Judged by its text alone, "a/here/.." is just a and looks harmless. But a/here is a
            // link to "..", which is the root, so the next ".." leaves the destination. Earlier
            // links therefore have to be followed when later targets are resolved, and the error
            // names b, not a/here.
            QTest::newRow(QByteArray(tag + "symlink chain leaving").constData())
                    << format
                    << QList<Entry>{good,
                                    {QStringLiteral("a/here"),
                                     {},
                                     Type::Symlink,
                                     QStringLiteral(".."),
                                     0777},
                                    {QStringLiteral("b"),
                                     {},
                                     Type::Symlink,
                                     QStringLiteral("a/here/.."),
                                     0777}}
                    << prefix + QStringLiteral("b") << QStringList();
            // The link itself points inside and is acceptable. The file is refused nonetheless,
            // because writing dir/x would go through the link, and the place it lands would depend
            // on the link and not on its own name.
            QTest::newRow(QByteArray(tag + "file beneath a link").constData())
                    << format
                    << QList<Entry>{good,
                                    {QStringLiteral("dir"),
                                     {},
                                     Type::Symlink,
                                     QStringLiteral("bundle"),
                                     0777},
                                    {QStringLiteral("dir/x"), "x", Type::File, {}, 0644}}
                    << prefix + QStringLiteral("dir/x") << QStringList();
            // Hard links, devices and pipes are tested for tar only.
            if (!zip) {
                QTest::newRow(QByteArray(tag + "hardlink outside").constData())
                        << format
                        << QList<Entry>{good,
                                        {QStringLiteral("bundle/passwd"),
                                         {},
                                         Type::Hardlink,
                                         QStringLiteral("/etc/passwd"),
                                         0644}}
                        << prefix + QStringLiteral("bundle/passwd") << QStringList();
                // A hard link names its target from the archive root, not from its own folder, so
                // "../x" leaves the destination. As a symbolic link in bundle, the same text would
                // still be inside.
                QTest::newRow(QByteArray(tag + "hardlink dot-dot").constData())
                        << format
                        << QList<Entry>{good,
                                        {QStringLiteral("bundle/h"),
                                         {},
                                         Type::Hardlink,
                                         QStringLiteral("../x"),
                                         0644}}
                        << prefix + QStringLiteral("bundle/h") << QStringList();
                QTest::newRow(QByteArray(tag + "device").constData())
                        << format
                        << QList<Entry>{good,
                                        {QStringLiteral("bundle/null"),
                                         {},
                                         Type::CharDevice,
                                         {},
                                         0644}}
                        << prefix + QStringLiteral("bundle/null") << QStringList();
                QTest::newRow(QByteArray(tag + "fifo").constData())
                        << format
                        << QList<Entry>{good,
                                        {QStringLiteral("bundle/pipe"), {}, Type::Fifo, {}, 0644}}
                        << prefix + QStringLiteral("bundle/pipe") << QStringList();
                // The full path bundle/bin/yt-dlp is resolved from the root. Resolved from the
                // folder of the link, it would become bundle/bundle/bin/yt-dlp and not be found.
                QTest::newRow(QByteArray(tag + "hardlink inside").constData())
                        << format
                        << QList<Entry>{good,
                                        {QStringLiteral("bundle/copy"),
                                         {},
                                         Type::Hardlink,
                                         QStringLiteral("bundle/bin/yt-dlp"),
                                         0755}}
                        << QString()
                        << QStringList{QStringLiteral("bundle"), QStringLiteral("bundle/bin"),
                                       QStringLiteral("bundle/bin/yt-dlp"),
                                       QStringLiteral("bundle/copy")};
            }
        }
    }
    // Writes the archive from the row's entries, unpacks it with the function for its format, and
    // compares both the error text and the resulting tree exactly.
    void extraction()
    {
        QFETCH(int, format);
        QFETCH(QList<TestArchiveEntry>, entries);
        QFETCH(QString, blocked);
        QFETCH(QStringList, expected);
        QTemporaryDir root;
        const QString archive = root.filePath(QStringLiteral("package"));
        QVERIFY(write_test_archive(archive, entries, TestArchiveFormat(format)));
        // The destination lies one level below "out", so an entry that climbs a single step lands
        // in a folder this test owns and can inspect.
        const QString destination = root.filePath(QStringLiteral("out/dest"));
        QVERIFY(QDir().mkpath(destination));
        const QString before = QDir::currentPath();
        QString error;
        const bool ok = format == int(TestArchiveFormat::Zip)
                                ? safe_extract_zip(archive, destination, &error)
                                : safe_extract_tar_gz(archive, destination, &error);
        // The working directory belongs to the whole process, so the extraction must not change
        // it, or must at least put it back.
        QCOMPARE(QDir::currentPath(), before);
        QCOMPARE(ok, blocked.isEmpty());
        QCOMPARE(error, blocked);
        QCOMPARE(tree(destination), expected);
        // Nothing beside the destination either.
        QCOMPARE(tree(root.filePath(QStringLiteral("out"))).size(), expected.size() + 1);
        QVERIFY(!QFileInfo::exists(QStringLiteral("/tmp/tolbrin-evil")));
    }

    // Hands over a valid tar.gz under the zip function, and then plain noise named .zip, to show
    // that the contents decide and not the file name. Neither destination folder exists
    // beforehand.
    void wrongFormatIsRefused()
    {
        QTemporaryDir root;
        const QString tar = root.filePath(QStringLiteral("p.tar.gz"));
        QVERIFY(write_test_archive(tar, {{QStringLiteral("a"), "x", Type::File, {}, 0644}},
                                   TestArchiveFormat::TarGz));
        QString error;
        QVERIFY(!safe_extract_zip(tar, root.filePath(QStringLiteral("d")), &error));
        QVERIFY(tree(root.filePath(QStringLiteral("d"))).isEmpty());
        QVERIFY(writeAll(root.filePath(QStringLiteral("junk.zip")), payload(5000)));
        QVERIFY(!safe_extract_zip(root.filePath(QStringLiteral("junk.zip")),
                                  root.filePath(QStringLiteral("e")), &error));
    }

    // Goes through three cases in sequence with the same source, which works only because the
    // replacement leaves the source file where it is.
    void replaceWithBackup()
    {
        QTemporaryDir dir;
        const QString source = dir.filePath(QStringLiteral("new"));
        const QString final = dir.filePath(QStringLiteral("engine"));
        QVERIFY(writeAll(source, "new contents"));
        QVERIFY(QFile::setPermissions(source,
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        // Moves the time stamp of the source back by an hour. Otherwise a file written just now
        // could have an equal time by accident, and the comparison below would not prove that the
        // time is carried over.
        QVERIFY(set_file_age(source, 3600));
        QVERIFY(writeAll(final, "old contents"));
        // A backup left by an earlier run must neither block the replacement nor survive it.
        QVERIFY(writeAll(final + QStringLiteral(".backup"), "stale backup"));
        QVERIFY(replace_file_with_backup(source, final));
        QCOMPARE(readAll(final), QByteArray("new contents"));
        QVERIFY(!QFileInfo::exists(final + QStringLiteral(".backup")));
        QCOMPARE(QFileInfo(final).lastModified(), QFileInfo(source).lastModified());
        QVERIFY(QFileInfo(final).isExecutable());

        // A missing source leaves the old file in place.
        QString error;
        QVERIFY(!replace_file_with_backup(dir.filePath(QStringLiteral("none")), final, &error));
        QCOMPARE(readAll(final), QByteArray("new contents"));
        QVERIFY(!QFileInfo::exists(final + QStringLiteral(".backup")));

        // A final path that is a symbolic link is replaced, its target untouched.
        const QString target = dir.filePath(QStringLiteral("system-engine"));
        QVERIFY(writeAll(target, "system"));
        const QString link = dir.filePath(QStringLiteral("linked"));
        QVERIFY(QFile::link(target, link));
        // Writing through the link would overwrite the file it points to, possibly one owned by
        // the system. The link itself has to give way to a regular file.
        QVERIFY(replace_file_with_backup(source, link));
        QCOMPARE(readAll(target), QByteArray("system"));
        QVERIFY(!QFileInfo(link).isSymLink());
        QCOMPARE(readAll(link), QByteArray("new contents"));
    }

    // An engine is replaced by renaming the new file over it, its backup made first by a link
    // or a copy: a download starting meanwhile finds the old engine or the new one, never none.
    void replacementNeverLeavesTheNameMissing()
    {
        QTemporaryDir dir;
        QList<FileReplacement> replacements;
        const QStringList names{QStringLiteral("yt-dlp"), QStringLiteral("ffmpeg")};
        for (const QString &name : names) {
            QVERIFY(writeAll(dir.filePath(QStringLiteral("src-") + name), "new " + name.toUtf8()));
            QVERIFY(writeAll(dir.filePath(name), "old " + name.toUtf8()));
            replacements.append({dir.filePath(QStringLiteral("src-") + name), dir.filePath(name)});
        }
        // Non-blocking mode lets the read loop below end once the queue is empty; a blocking read
        // would wait forever for another event.
        const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        QVERIFY(watch >= 0);
        // The watch starts after the files are prepared, so only the replacement is recorded.
        // Renaming a file over an existing name reports the old name of the moved file and not the
        // overwritten one; an engine name would appear here only if it had been moved away or
        // deleted.
        QVERIFY(::inotify_add_watch(watch, QFile::encodeName(dir.path()).constData(),
                                    IN_MOVED_FROM | IN_DELETE) >= 0);
        QVERIFY(replace_files_with_backup(replacements, 0755));
        QStringList gone;
        // The buffer is read through inotify_event pointers, so it needs the alignment of that
        // type.
        alignas(inotify_event) char buffer[65536];
        for (ssize_t n; (n = ::read(watch, buffer, sizeof(buffer))) > 0;) {
            for (char *at = buffer; at < buffer + n;) {
                const auto *event = reinterpret_cast<const inotify_event *>(at);
                if (event->len > 0)
                    gone << QFile::decodeName(event->name);
                // Events have a variable length: the fixed header is followed by len bytes of name
                // including padding, and the next event begins right after them.
                at += sizeof(inotify_event) + event->len;
            }
        }
        ::close(watch);
        for (const QString &name : names) {
            // Temporary and backup names may well be in the list, as they are expected to
            // disappear; only the engine names themselves may not.
            QVERIFY2(!gone.contains(name), qPrintable(gone.join(u' ')));
            QCOMPARE(readAll(dir.filePath(name)), "new " + name.toUtf8());
            QVERIFY(!QFileInfo::exists(dir.filePath(name + QStringLiteral(".backup"))));
        }
    }

    // Forces a failure on the last of three files and checks that the first two keep their old
    // contents. A mixed set of old and new files is the state the function has to prevent.
    void severalFilesAreReplacedAllOrNothing()
    {
        QTemporaryDir dir;
        QList<FileReplacement> replacements;
        for (const QString &name :
             {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}) {
            QVERIFY(writeAll(dir.filePath(QStringLiteral("src-") + name), "new " + name.toUtf8()));
            QVERIFY(writeAll(dir.filePath(name), "old " + name.toUtf8()));
            replacements.append({dir.filePath(QStringLiteral("src-") + name), dir.filePath(name)});
        }
        // The third one cannot take a backup: a folder is in the way.
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("c.backup/keep"))));
        int failed = -1;
        QString error;
        QVERIFY(!replace_files_with_backup(replacements, 0755, &failed, &error));
        // The index counts from zero, so 2 means c.
        QCOMPARE(failed, 2);
        for (const QString &name :
             {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}) {
            QCOMPARE(readAll(dir.filePath(name)), "old " + name.toUtf8());
            // The prepared copies must be cleaned up as well, including those of files that had no
            // problem themselves.
            QVERIFY(!QFileInfo::exists(dir.filePath(name + QStringLiteral(".new"))));
        }
        QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("a.backup"))));

        QVERIFY(QDir(dir.filePath(QStringLiteral("c.backup"))).removeRecursively());
        // The same list works again once the obstacle is gone, which shows that the failed attempt
        // left all source files intact.
        QVERIFY(replace_files_with_backup(replacements, 0755, &failed, &error));
        for (const QString &name :
             {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}) {
            QCOMPARE(readAll(dir.filePath(name)), "new " + name.toUtf8());
            // Qt stores permissions as hexadecimal digits for owner, current user, group and
            // others. Mode 0755 becomes 0x7755, because the user running the test is also the
            // owner and so has the same rights in both of the first digits.
            QCOMPARE(QFileInfo(dir.filePath(name)).permissions() & 0x7777,
                     QFile::Permissions(0x7755) & 0x7777);
        }
        // Three sources and three replaced files make 6; a remaining backup or temporary copy
        // would raise the count.
        QCOMPARE(tree(dir.path()).size(), 6);
    }

private:
    // One server for all tests of the class. Each test sets the routes it uses, and request checks
    // look at the last request because earlier ones are still recorded.
    HttpsFixture m_https;
};

TOLBRIN_TEST_MAIN(TestUpdatePackages)

#include "tst_update_packages.moc"
