/*
 * Checks where the program keeps its data, how it finds its engines, and what it deletes from its
 * cache, by calling the real functions on real folders. The tests share one home, the process
 * environment and the remembered ffmpeg path, so what one test plants or changes has to be undone
 * for the next. Tests that change HOME, TMPDIR or PATH collect their results first, put the
 * environment back and only then compare, because a failing check returns from the test at once.
 * Small shell scripts take the place of ffmpeg, and sparse files with a set age take the place of
 * a full, old cache.
 */
#include "core/app_lifecycle.h"
#include "core/logging.h"
#include "core/path_manager.h"
#include "core/platform.h"
#include "core/utils/cache_manager.h"
#include "core/utils/ffmpeg_utils.h"
#include "core/utils/system_utils.h"
#include "support/test_env.h"
#include "support/test_main.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// A stand-in ffmpeg: counts its runs in a file and exits with the given code.
void writeFakeFfmpeg(const QString &path, int exitCode, const QString &counter)
{
    // QFile does not create missing folders, so the parent is made first. A failing QVERIFY in
    // this helper returns from the helper alone; the calling test carries on and fails at its own
    // checks.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The first placeholder takes the counter path and the second the exit code. The version line
    // is printed whatever the exit code is, so a test with exit code 1 shows that the code decides
    // and not the text. The shell is named by its full path and echo is built into it, so the
    // script also runs with PATH replaced.
    file.write(QStringLiteral("#!/bin/sh\necho run >> '%1'\necho 'ffmpeg version 5.1'\nexit %2\n")
                       .arg(counter)
                       .arg(exitCode)
                       .toUtf8());
    file.close();
    // The execute bit for the owner is needed for the script to start at all; a newly written file
    // does not have it.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

int lineCount(const QString &path)
{
    // A file that cannot be opened counts as 0 lines. The script creates the counter on its first
    // run, so 0 means that it never ran.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? int(file.readAll().count('\n')) : 0;
}

void makeSparseFile(const QString &path, qint64 size)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Growing a file with resize gives it the wanted length without writing data, which keeps a
    // file of hundreds of megabytes quick and cheap to make.
    QVERIFY(file.resize(size));
}

} // namespace

// Qt Test runs the private slots in the order they are declared, on this one object and so with
// one home. A slot whose name ends in _data fills the table for the slot of the same name without
// that ending.
class TestPaths : public QObject
{
    Q_OBJECT

    TestHome m_home;

private slots:
    void folders_live_under_home()
    {
        const QString data = PathManager::user_app_data_dir();
        QCOMPARE(data, m_home.data_dir());
        for (const QString &dir : {PathManager::user_engine_dir(), PathManager::logs_dir(),
                                   PathManager::config_dir(), SystemUtils::get_cache_dir()})
            QVERIFY2(QFileInfo(dir).isDir() && dir.startsWith(data), qPrintable(dir));
        for (const char *sub : {"video_info", "thumbnails", "temp", "downloads"})
            QVERIFY(QFileInfo(SystemUtils::get_cache_dir() + u'/' + QLatin1String(sub)).isDir());
        QCOMPARE(PathManager::bin_dir(),
                 QCoreApplication::applicationDirPath() + QStringLiteral("/bin"));
        QCOMPARE(PathManager::image_path(QStringLiteral("tolbrin.png")),
                 QCoreApplication::applicationDirPath() +
                         QStringLiteral("/assets/images/tolbrin.png"));
        // The test programs run from the build tree.
        QVERIFY(!PathManager::is_frozen());
    }

    // Where the data goes when the usual folder cannot be had, and that it is never a folder
    // another user made (who could then read it, or plant engines and configuration there).
    void data_folder_fallbacks_data()
    {
        // The text is searched for phrases, so one row can ask for several obstacles: "blocked
        // usual, blocked fallback" matches both the usual and the fallback block below.
        QTest::addColumn<QString>("planted");
        QTest::addColumn<QString>("expected"); // "usual", "fallback" or "none"
        QTest::newRow("usual folder") << ""
                                      << "usual";
        QTest::newRow("usual folder made wider before") << "wide usual"
                                                        << "usual";
        QTest::newRow(".local is a plain file") << "blocked usual"
                                                << "fallback";
        QTest::newRow("neither can be made") << "blocked usual, blocked fallback"
                                             << "none";
        QTest::newRow("usual folder of another user") << "foreign usual"
                                                      << "fallback";
        QTest::newRow("both folders of another user") << "foreign usual, foreign fallback"
                                                      << "none";
    }
    void data_folder_fallbacks()
    {
        QFETCH(QString, planted);
        QFETCH(QString, expected);
        // Only the rows with a foreign folder are skipped without root, since chown to another
        // user needs it. The other rows still run.
        if (planted.contains(QLatin1String("foreign")) && ::geteuid() != 0)
            QSKIP("Making a folder of another user needs root");
        QTemporaryDir dir;
        const QString home = dir.filePath(QStringLiteral("home"));
        const QString usual =
                home + QStringLiteral("/.local/share/Tolbrin/Tolbrin Media Downloader & Converter");
        const QString fallback = home + QStringLiteral("/.tolbrin");
        const QString shared = dir.filePath(QStringLiteral("shared-tmp"));
        QVERIFY(QDir().mkpath(home));
        QVERIFY(QDir().mkpath(shared));
        // A plain file where a folder has to be makes creating the folder fail for root too, which
        // taking away permissions would not do.
        auto blockWithFile = [](const QString &path) {
            QFile blocker(path);
            QVERIFY(blocker.open(QIODevice::WriteOnly));
        };
        // The folder is open to everybody (0777), so it could be written to without trouble. What
        // has to rule it out is its owner, not a failed write. The numeric id needs no account
        // behind it.
        auto foreignFolder = [](const QString &path) {
            QVERIFY(QDir().mkpath(path));
            QCOMPARE(::chown(QFile::encodeName(path).constData(), 54321, 54321), 0);
            QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0777), 0);
        };
        // The folder starts with mode 0755, and the permission check at the end wants it closed to
        // group and others. The row passes only if the call narrows a folder that already exists.
        if (planted.contains(QLatin1String("wide usual"))) {
            QVERIFY(QDir().mkpath(usual));
            QCOMPARE(::chmod(QFile::encodeName(usual).constData(), 0755), 0);
        }
        if (planted.contains(QLatin1String("blocked usual")))
            blockWithFile(home + QStringLiteral("/.local"));
        if (planted.contains(QLatin1String("blocked fallback")))
            blockWithFile(fallback);
        if (planted.contains(QLatin1String("foreign usual")))
            foreignFolder(usual);
        if (planted.contains(QLatin1String("foreign fallback")))
            foreignFolder(fallback);

        // HOME and TMPDIR belong to the whole process, so they are changed just for the five calls
        // below. There is no check in between: a failing one would return and leave later tests in
        // this temporary home.
        const QByteArray savedHome = qgetenv("HOME");
        const QByteArray savedTmp = qgetenv("TMPDIR");
        qputenv("HOME", QFile::encodeName(home));
        qputenv("TMPDIR", QFile::encodeName(shared));
        const QString data = PathManager::user_app_data_dir();
        const QString config = SystemUtils::get_config_dir();
        const QString cache = SystemUtils::get_cache_dir();
        const QString problem = PathManager::data_folder_problem();
        const int deleted = SystemUtils::cleanup_temp_files(0);
        qputenv("HOME", savedHome);
        // A null value means that TMPDIR was not set at all, which differs from being set to an
        // empty text, so it is unset again instead of being written back.
        if (savedTmp.isNull())
            qunsetenv("TMPDIR");
        else
            qputenv("TMPDIR", savedTmp);

        // Nothing ever goes to the shared temporary folder.
        QVERIFY(QDir(shared).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
        // Nothing was planted in a temp folder, so the count is 0 in each row, also in those that
        // end without a data folder.
        QCOMPARE(deleted, 0);
        // With no usable folder the paths are empty and the user is told through the problem text.
        // Code that builds on these paths has to check for an empty one before adding a file name.
        if (expected == QLatin1String("none")) {
            QCOMPARE(data, QString());
            QCOMPARE(config, QString());
            QCOMPARE(cache, QString());
            QVERIFY(problem.startsWith(QStringLiteral("⚠️ ")));
            QVERIFY(problem.contains(QStringLiteral("not saved")));
            return;
        }
        QCOMPARE(data, expected == QLatin1String("usual") ? usual : fallback);
        QCOMPARE(config, data + QStringLiteral("/config"));
        QCOMPARE(cache, data + QStringLiteral("/cache"));
        QCOMPARE(problem, QString());
        // Qt keeps the permissions in four hex digits: owner, current user, group, others. 0x7700
        // is read, write and execute for the first two and nothing for group and others.
        QCOMPARE(int(QFileInfo(data).permissions() & 0x7777), 0x7700);
        // In the rows with a foreign folder this shows that the fallback was made by the running
        // user.
        QCOMPARE(QFileInfo(data).ownerId(), ::geteuid());
    }

    // The log, like every file Tolbrin keeps, is readable by its user alone.
    void log_file_is_private()
    {
        setup_enhanced_logging(false, true);
        const QString log = logging::current_log_file();
        QVERIFY(!log.isEmpty());
        qCWarning(lcMain) << "a line";
        // The same digits as for the data folder, without execute: 6 is read and write, so 0x6600
        // leaves group and others with nothing.
        QCOMPARE(int(QFileInfo(log).permissions() & 0x7777), 0x6600);
        setup_enhanced_logging(false, false);
    }

    void engine_search_order()
    {
        // The order of the list is the order of preference: the user's engine folder comes before
        // bin.
        const QStringList paths = engine_search_paths(QStringLiteral("yt-dlp"));
        // The executable's folder and the application root are the same here: listed once.
        QCOMPARE(paths, QStringList({PathManager::user_engine_dir() + QStringLiteral("/yt-dlp"),
                                     PathManager::bin_dir() + QStringLiteral("/yt-dlp")}));
        for (const QString &path : paths)
            QVERIFY(path.endsWith(QStringLiteral("/yt-dlp")));
    }

    void engine_lookup()
    {
        QString error;
        const QString engineCopy = PathManager::user_engine_dir() + QStringLiteral("/yt-dlp");
        // A copy left in the user's engine folder would be found first and hide the one in bin.
        QFile::remove(engineCopy);
        const QString fromBin = get_engine_exe_path(QStringLiteral("yt-dlp"), &error);
        QVERIFY(error.isEmpty());
        QCOMPARE(fromBin, PathManager::bin_dir() + QStringLiteral("/yt-dlp"));

        // An engine installed by the updater wins over the one in bin/.
        QFile copy(engineCopy);
        // An empty file without an execute bit is enough to win here: the lookup goes by the file
        // being there and does not start the engine, unlike the ffmpeg search below.
        QVERIFY(copy.open(QIODevice::WriteOnly));
        copy.close();
        QCOMPARE(get_engine_exe_path(QStringLiteral("yt-dlp"), &error), engineCopy);
        QFile::remove(engineCopy);

        // A failed lookup gives an empty path and puts the reason in the error text, with the
        // engine's name in it.
        QCOMPARE(get_engine_exe_path(QStringLiteral("deno-missing"), &error), QString());
        QCOMPARE(error, QStringLiteral("deno-missing was not found in the Tolbrin bin folder."));
    }

    void hidden_process_options_data()
    {
        // The system travels through the table as an int and is turned back into the enum in the
        // test.
        QTest::addColumn<int>("system");
        QTest::addColumn<bool>("lowPriority");
        QTest::addColumn<bool>("useShowWindow");
        QTest::addColumn<uint>("flags");
        QTest::newRow("linux") << int(platform::System::Linux) << false << false << 0u;
        QTest::newRow("linux low") << int(platform::System::Linux) << true << false << 0u;
        QTest::newRow("macos low") << int(platform::System::MacOS) << true << false << 0u;
        QTest::newRow("windows") << int(platform::System::Windows) << false << true << 0x08000000u;
        // Low priority adds one bit to the Windows flags: 0x08000000 with 0x00004000 gives
        // 0x08004000. On the other systems it changes nothing.
        QTest::newRow("windows low")
                << int(platform::System::Windows) << true << true << 0x08004000u;
    }

    void hidden_process_options()
    {
        QFETCH(int, system);
        QFETCH(bool, lowPriority);
        QFETCH(bool, useShowWindow);
        QFETCH(uint, flags);
        // The system is an argument here, so the Windows rows can be checked on any machine. The
        // last check asks for the options of the machine the test runs on, which have to be empty
        // even with low priority.
        const HiddenProcessOptions options =
                platform::hidden_process_options_for(platform::System(system), lowPriority);
        QCOMPARE(options.use_show_window, useShowWindow);
        QCOMPARE(options.show_window, 0);
        QCOMPARE(options.creation_flags, quint32(flags));
        QVERIFY(get_hidden_process_options(true).empty());
    }

    void ffmpeg_is_remembered()
    {
        QTemporaryDir dir;
        const QString counter = dir.filePath(QStringLiteral("runs"));
        const QString engine = PathManager::user_engine_dir() + QStringLiteral("/ffmpeg");
        writeFakeFfmpeg(engine, 0, counter);
        // The remembered path outlives a test, so the tests that plant an ffmpeg clear it before
        // they ask. Without that the answer could come from an earlier test and the script would
        // not run.
        FFmpegUtils::clear_cache();
        QCOMPARE(FFmpegUtils::get_ffmpeg_path(), engine);
        QCOMPARE(FFmpegUtils::get_ffmpeg_path(), engine);
        // Two questions but one run: the second answer came from memory. After the cache is
        // cleared the script runs again and the count goes to 2.
        QCOMPARE(lineCount(counter), 1);
        FFmpegUtils::clear_cache();
        QCOMPARE(FFmpegUtils::get_ffmpeg_path(), engine);
        QCOMPARE(lineCount(counter), 2);
        QVERIFY(FFmpegUtils::is_ffmpeg_installed());
        QFile::remove(engine);
    }

    void broken_candidate_is_skipped()
    {
        QTemporaryDir dir;
        const QString counter = dir.filePath(QStringLiteral("runs"));
        const QString engine = PathManager::user_engine_dir() + QStringLiteral("/ffmpeg");
        // The script starts and prints a version but exits with 1, so being there and being
        // executable is not enough for a candidate to be taken.
        writeFakeFfmpeg(engine, 1, counter);
        FFmpegUtils::clear_cache();
        // The next candidate is the build's bin/ffmpeg, the real one.
        QCOMPARE(FFmpegUtils::get_ffmpeg_path(),
                 PathManager::bin_dir() + QStringLiteral("/ffmpeg"));
        // One line shows that the broken candidate was really tried, and tried once, before the
        // search went on.
        QCOMPARE(lineCount(counter), 1);
        QFile::remove(engine);
    }

    void no_ffmpeg_anywhere()
    {
        QTemporaryDir dir;
        const QString engine = PathManager::user_engine_dir() + QStringLiteral("/ffmpeg");
        // Three sources have to fail together: the user's engine folder gets a script that exits
        // with 1, and both the program's folder and PATH point to a temporary folder with no
        // ffmpeg in it.
        writeFakeFfmpeg(engine, 1, dir.filePath(QStringLiteral("runs")));
        // No bin/ beside the program: run as if from an empty folder.
        PathManager::set_executable_dir_for_tests(dir.path());
        const QByteArray savedPath = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(dir.path()));
        FFmpegUtils::clear_cache();
        const QString path = FFmpegUtils::get_ffmpeg_path();
        const bool installed = FFmpegUtils::is_ffmpeg_installed();
        // PATH, the program's folder and the remembered result are put back before the checks, so
        // that a failure here does not spoil the tests that follow.
        qputenv("PATH", savedPath);
        PathManager::set_executable_dir_for_tests(QString());
        QFile::remove(engine);
        FFmpegUtils::clear_cache();
        // Even when nothing works the path is not empty but the bare name. Only
        // is_ffmpeg_installed tells the two cases apart.
        QCOMPARE(path, QStringLiteral("ffmpeg"));
        QVERIFY(!installed);
    }

    void temp_file_cleanup_by_age()
    {
        const QString temp = SystemUtils::get_cache_dir() + QStringLiteral("/temp");
        // The limit used below is one hour. The files of 59 and 61 minutes sit on either side of
        // it, and the other two lie well away from it.
        const struct
        {
            const char *name;
            qint64 ageSeconds;
            bool kept;
        } files[] = {{"fresh", 10 * 60, true},
                     {"old", 2 * 3600, false},
                     {"59min", 59 * 60, true},
                     {"61min", 61 * 60, false}};
        for (const auto &file : files) {
            makeSparseFile(temp + u'/' + QLatin1String(file.name), 10);
            QVERIFY(set_file_age(temp + u'/' + QLatin1String(file.name), file.ageSeconds));
        }
        QVERIFY(QDir().mkpath(temp + QStringLiteral("/subfolder")));
        // The folder is ten hours old, far past the limit, yet it has to stay and must not be
        // counted: the clean-up takes files only.
        set_file_age(temp + QStringLiteral("/subfolder"), 10 * 3600);
        // The 2 are "old" and "61min". The count holds only if no other old file lies in the temp
        // folder.
        QCOMPARE(SystemUtils::cleanup_temp_files(1), 2);
        for (const auto &file : files)
            QCOMPARE(QFile::exists(temp + u'/' + QLatin1String(file.name)), file.kept);
        QVERIFY(QFileInfo(temp + QStringLiteral("/subfolder")).isDir());
        for (const auto &file : files)
            QFile::remove(temp + u'/' + QLatin1String(file.name));
    }

    void disk_usage()
    {
        const auto [total, free] = SystemUtils::get_disk_usage(m_home.path());
        QVERIFY(total > 0);
        QVERIFY(free > 0 && free <= total);
        // A path that does not exist gives 0 for both values, so a caller has to read a total of 0
        // as unknown and not as a full disk.
        QCOMPARE(SystemUtils::get_disk_usage(m_home.path() + QStringLiteral("/missing")),
                 std::make_pair(qint64(0), qint64(0)));
    }

    void exit_cleanup_threshold()
    {
        // Sparse files: the cache counts file sizes, not blocks on disk.
        const QString cache = SystemUtils::get_cache_dir();
        const QString big = cache + QStringLiteral("/video_info/big.json");
        const QString oldThumb = cache + QStringLiteral("/thumbnails/old.jpg");
        // 1000 bytes and the threshold less 1000 add up to the threshold exactly. Any other file
        // counted in the cache would spoil the sum.
        makeSparseFile(oldThumb, 1000);
        makeSparseFile(big, kExitCleanupCacheThreshold - 1000);
        set_file_age(oldThumb, 40 * 86400);
        set_file_age(big, 3600);
        cleanup_application(); // exactly 500 MiB: no cache clean-up
        QVERIFY(QFile::exists(oldThumb));
        QVERIFY(QFile::exists(big));

        // Writing the file again makes it new, so its age has to be set once more, or the
        // retention would keep it. The sum is now the threshold plus 1.
        makeSparseFile(oldThumb, 1001); // one byte more
        set_file_age(oldThumb, 40 * 86400);
        cleanup_application();
        // The old file is 40 days old and goes by its age. The big one is only an hour old, so age
        // cannot be the reason for its removal.
        QVERIFY(!QFile::exists(oldThumb)); // older than the retention
        // The whole-cache limit then removes the oversized file as well.
        QVERIFY(!QFile::exists(big));
        cleanup_application(); // a second run is harmless
    }
};

TOLBRIN_TEST_MAIN(TestPaths)
#include "tst_paths.moc"
