// The converter's folder scan on real trees: nested folders, upper-case extensions, links that
// must not be followed (a loop among them), unreadable folders, and an interrupted walk.
#include "core/converter_folder_scan_worker.h"
#include "core/converter_view.h"
#include "support/test_main.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

namespace {

void touch(const QString &path, const QByteArray &content = "x")
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    file.write(content);
}

struct Result
{
    QStringList paths;
    QString error;
    int completed{0};
    int failed{0};
};

Result runScan(ConverterFolderScanWorker &worker)
{
    QSignalSpy completed(&worker, &ConverterFolderScanWorker::scan_completed);
    QSignalSpy failed(&worker, &ConverterFolderScanWorker::scan_failed);
    worker.start();
    worker.wait();
    QCoreApplication::processEvents();
    Result result;
    result.completed = int(completed.size());
    result.failed = int(failed.size());
    if (!completed.isEmpty()) {
        result.paths = completed.first().at(1).toStringList();
        if (completed.first().at(0).toString() != worker.folder())
            result.error = QStringLiteral("scan_completed named another folder");
    }
    if (!failed.isEmpty())
        result.error = failed.first().at(0).toString();
    return result;
}

} // namespace

class TestConverterFolderScan : public QObject
{
    Q_OBJECT

private slots:
    void nested_folders_and_upper_case_extensions()
    {
        QTemporaryDir dir;
        const QString root = dir.path();
        touch(root + "/a.mp4");
        touch(root + "/CLIP.MP4");
        touch(root + "/notes.txt");
        touch(root + "/mp4"); // the extension's letters without the dot
        touch(root + "/sub/Song.Flac");
        touch(root + "/sub/deeper/x.MkV");
        touch(root + "/sub/deeper/archive.mp4.zip");
        touch(root + "/.hidden/h.ogg");
        ConverterFolderScanWorker worker(root, {".MP4", ".flac", ".mkv", ".ogg"});
        QCOMPARE(worker.extensions(), QStringList({".mp4", ".flac", ".mkv", ".ogg"}));
        const Result result = runScan(worker);
        QCOMPARE(result.completed, 1);
        QVERIFY2(result.error.isEmpty(), qPrintable(result.error));
        QStringList found = result.paths;
        // Files of a folder come before its subfolders' files.
        QCOMPARE(found.indexOf(root + "/CLIP.MP4") < found.indexOf(root + "/sub/Song.Flac"), true);
        found.sort();
        QStringList expected{root + "/.hidden/h.ogg", root + "/CLIP.MP4", root + "/a.mp4",
                             root + "/sub/Song.Flac", root + "/sub/deeper/x.MkV"};
        expected.sort();
        QCOMPARE(found, expected);
    }

    void linked_folders_are_not_followed_and_a_loop_ends()
    {
        QTemporaryDir dir;
        QTemporaryDir outside;
        const QString root = dir.path();
        touch(root + "/sub/clip.mkv");
        touch(outside.path() + "/elsewhere.mp4");
        QVERIFY(QFile::link(root, root + "/sub/loop"));          // back up to the root
        QVERIFY(QFile::link(root + "/sub", root + "/sub/self")); // onto itself
        QVERIFY(QFile::link(outside.path(), root + "/outside"));
        QVERIFY(QFile::link(outside.path(), root + "/linked.mp4")); // a folder named like media
        QVERIFY(QFile::link(outside.path() + "/elsewhere.mp4", root + "/alias.mp4"));
        QVERIFY(QFile::link(root + "/missing.mp4", root + "/broken.mp4"));
        ConverterFolderScanWorker worker(root, converter_view::input_extensions());
        const Result result = runScan(worker);
        QCOMPARE(result.completed, 1);
        QStringList found = result.paths;
        found.sort();
        // A link to a file counts as that file; linked folders and broken links do not.
        QCOMPARE(found, QStringList({root + "/alias.mp4", root + "/sub/clip.mkv"}));
    }

    void unreadable_folders_are_passed_over()
    {
        QTemporaryDir dir;
        const QString root = dir.path();
        touch(root + "/ok.mp3");
        touch(root + "/locked/inside.mp3");
        QVERIFY(QFile::setPermissions(root + "/locked", QFileDevice::Permissions()));
        ConverterFolderScanWorker worker(root, converter_view::input_extensions());
        const Result result = runScan(worker);
        QFile::setPermissions(root + "/locked", QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                        QFileDevice::ExeOwner);
        QCOMPARE(result.completed, 1);
        QVERIFY(result.paths.contains(root + "/ok.mp3"));
        // The super-user reads any folder; everyone else passes this one over.
        if (::geteuid() != 0)
            QCOMPARE(result.paths, QStringList{root + "/ok.mp3"});
    }

    void a_missing_folder_fails_with_its_name()
    {
        QTemporaryDir dir;
        const QString missing = dir.filePath("gone");
        ConverterFolderScanWorker worker(missing, converter_view::input_extensions());
        const Result result = runScan(worker);
        QCOMPARE(result.completed, 0);
        QCOMPARE(result.failed, 1);
        QVERIFY2(result.error.contains(missing), qPrintable(result.error));
    }

    void an_interrupted_scan_ends_without_a_result()
    {
        QTemporaryDir dir;
        for (int i = 0; i < 50; ++i)
            touch(dir.filePath(QStringLiteral("d%1/clip%1.mp4").arg(i)));
        ConverterFolderScanWorker before(dir.path(), converter_view::input_extensions());
        before.cancel();
        const Result cancelled = runScan(before);
        QCOMPARE(cancelled.completed, 0);
        QCOMPARE(cancelled.failed, 0);

        // Interrupted while it walks: the walk looks at the request between entries. Whether it
        // was still walking when asked cannot be known, but it ends with at most one result.
        ConverterFolderScanWorker during(dir.path(), converter_view::input_extensions());
        QSignalSpy completed(&during, &ConverterFolderScanWorker::scan_completed);
        during.start();
        during.requestInterruption();
        QVERIFY(during.wait(60000));
        QCoreApplication::processEvents();
        QVERIFY(completed.size() <= 1);
        if (completed.size() == 1)
            QCOMPARE(completed.first().at(1).toStringList().size(), 50);
    }

    void the_scan_on_the_calling_thread()
    {
        QTemporaryDir dir;
        touch(dir.filePath("one.WAV"));
        ConverterFolderScanWorker worker(dir.path(), converter_view::input_extensions());
        QString error;
        const std::optional<QStringList> found = worker.scan(&error);
        QVERIFY(found);
        QCOMPARE(*found, QStringList{dir.filePath("one.WAV")});
        QVERIFY(error.isEmpty());
    }

    void view_rules()
    {
        QCOMPARE(converter_view::size_text(500), QStringLiteral("500.0 B"));
        QCOMPARE(converter_view::size_text(1536), QStringLiteral("1.5 KB"));
        QCOMPARE(converter_view::size_text(qint64(3) << 40), QStringLiteral("3.0 TB"));
        QCOMPARE(converter_view::size_text(qint64(3) << 50), QStringLiteral("3072.0 TB"));
        QCOMPARE(converter_view::output_formats().size(), 17);
        QCOMPARE(converter_view::qualities_for("WAV").selected, QStringLiteral("320kbps"));
        QCOMPARE(converter_view::qualities_for("WAV").entries.size(), 5);
        QCOMPARE(converter_view::qualities_for("MKV").selected, QStringLiteral("1080p"));
        QCOMPARE(converter_view::display_text("a\nb\tc"), QStringLiteral("a b c"));
        QList<converter_view::FileRecord> records;
        QCOMPARE(converter_view::append_new(records, {"/a/x.mp4", "/a/x.mp4", "/a//x.mp4"}, true),
                 2); // exact text: a repeat is refused, another spelling is not
        records.clear();
        QCOMPARE(
                converter_view::append_new(records, {"/a/x.mp4", "/a//x.mp4", "/a/./x.mp4"}, false),
                1);
        QCOMPARE(records.first().size, QStringLiteral("Unknown"));
        QCOMPARE(records.first().status, QStringLiteral("Ready"));
        // The toolbar at the smallest and the widest window, default font.
        const auto small = converter_view::toolbar_look(1280, std::nullopt, std::nullopt);
        QCOMPARE(small.font_px, 14);
        QCOMPARE(small.padding_vertical, 5);
        QCOMPARE(small.padding_horizontal, 12);
        QCOMPARE(converter_view::toolbar_button_width(small, 96, 80), 96);
        QCOMPARE(converter_view::toolbar_button_height(small, 30), 40);
        const auto wide = converter_view::toolbar_look(1920, 11, 14);
        QCOMPARE(wide.font_px, 16);
        QCOMPARE(wide.padding_vertical, 7);
        QCOMPARE(wide.padding_horizontal, 20);
        QCOMPARE(converter_view::toolbar_button_width(wide, 96, 80), 120);
        QCOMPARE(converter_view::toolbar_button_height(wide, 30), 48);
        const auto large = converter_view::toolbar_look(1280, 22, 25);
        QCOMPARE(large.min_height, 48);
        QCOMPARE(large.font_px, 18);
    }
};

TOLBRIN_TEST_MAIN(TestConverterFolderScan)

#include "tst_converter_folder_scan.moc"
