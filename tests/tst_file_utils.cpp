/*
 * Runs the file helpers against real files in temporary folders, and the name and size helpers
 * against tables of inputs and expected results. A test with rows is called once per row and reads
 * its columns with QFETCH. Tests that create files build their own QTemporaryDir, so nothing
 * passes from one to the next. What a helper did is read back with readAll, modeOf, QFileInfo or a
 * folder listing, not taken from its return value alone. A failing QVERIFY or QCOMPARE leaves the
 * slot at once, so later steps may count on earlier ones.
 */
#include "core/converter_view.h"
#include "core/queue_card.h"
#include "core/utils/file_utils.h"
#include "support/test_env.h"
#include "support/test_main.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// An unreadable file and an empty one both give an empty array, so a match with non-empty bytes
// also proves that the file exists and can be read.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Permission bits as the file system holds them, without following a link.
int modeOf(const QString &path)
{
    struct stat st
    {
    };
    // The mask keeps the set-user-ID, set-group-ID and sticky bits besides the nine permission
    // bits, so a stray special bit would break a comparison with 0600. A failed lstat gives -1,
    // which no masked mode can equal.
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

} // namespace

// Qt Test finds the private slots through the meta-object, so a new test only has to be declared
// here. A data slot must be named exactly like its test plus "_data", or its rows are not found.
class TestFileUtils : public QObject
{
    Q_OBJECT

private slots:
    void sanitize_filename_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");
        // An input of which nothing usable is left becomes "video", so the result can still serve
        // as a file name. "..." ends there too, because dots are trimmed from the ends.
        QTest::newRow("empty") << QString() << QStringLiteral("video");
        QTest::newRow("three dots") << QStringLiteral("...") << QStringLiteral("video");
        QTest::newRow("separators") << QStringLiteral("a/b:c") << QStringLiteral("a_b_c");
        // Windows device names are matched without regard to case and by the whole part before the
        // extension: "con" in "con.txt" gets an underscore in front, while "console" is left
        // alone.
        QTest::newRow("device name") << QStringLiteral("con.txt") << QStringLiteral("_con.txt");
        QTest::newRow("device name upper, no extension")
                << QStringLiteral("LPT9") << QStringLiteral("_LPT9");
        QTest::newRow("not a device name")
                << QStringLiteral("console.txt") << QStringLiteral("console.txt");
        QTest::newRow("non-ASCII kept")
                << QStringLiteral("Héllo wörld!") << QStringLiteral("Héllo wörld_");
        QTest::newRow("all nine forbidden")
                << QStringLiteral("a\\b/c*d?e:f\"g<h>i|j") << QStringLiteral("a_b_c_d_e_f_g_h_i_j");
        // Tab and line feed count as white space here, not as forbidden characters. The run
        // shrinks to one blank instead of turning into underscores.
        QTest::newRow("white space runs")
                << QStringLiteral("  a \t\n b  ") << QStringLiteral("a b");
        // Dots and blanks have to be trimmed together. Taking off the dots once and then the
        // blanks once would leave ".name.".
        QTest::newRow("dots and blanks at the ends")
                << QStringLiteral(". .name. .") << QStringLiteral("name");
        QTest::newRow("allowed punctuation")
                << QStringLiteral("a-b_(c)[d].mp4") << QStringLiteral("a-b_(c)[d].mp4");
        QTest::newRow("other punctuation")
                << QStringLiteral("a#b&c'd") << QStringLiteral("a_b_c_d");
        // The emoji is a surrogate pair, two UTF-16 units in a QString. Replacing unit by unit
        // would give two underscores.
        QTest::newRow("emoji is one character") << QStringLiteral("go 🚀") << QStringLiteral("go _");
        QTest::newRow("other scripts")
                << QStringLiteral("日本語 Ελληνικά") << QStringLiteral("日本語 Ελληνικά");
        // The result is cut to 200 characters with the three dots included: 197 + 3.
        QTest::newRow("250 letters")
                << QString(250, u'x') << QString(197, u'x') + QStringLiteral("...");
    }

    void sanitize_filename()
    {
        QFETCH(QString, input);
        QFETCH(QString, expected);
        const QString result = FileUtils::sanitize_filename(input);
        QCOMPARE(result, expected);
        QVERIFY(!result.isEmpty());
    }

    void format_filesize_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("expected");
        QTest::newRow("negative") << qint64(-1) << QStringLiteral("Unknown");
        QTest::newRow("zero") << qint64(0) << QStringLiteral("0 B");
        QTest::newRow("1023") << qint64(1023) << QStringLiteral("1023 B");
        // From KB up the text has three significant digits: two decimals below 10, one below 100
        // and none above. 123456789 / 1048576 is about 117.74, which gives "118 MB".
        QTest::newRow("1024") << qint64(1024) << QStringLiteral("1.00 KB");
        QTest::newRow("1536") << qint64(1536) << QStringLiteral("1.50 KB");
        QTest::newRow("10240") << qint64(10240) << QStringLiteral("10.0 KB");
        QTest::newRow("123456789") << qint64(123456789) << QStringLiteral("118 MB");
        QTest::newRow("5 GiB") << qint64(5) * 1024 * 1024 * 1024 << QStringLiteral("5.00 GB");
        // PB is the last unit, so the number just grows. The product is 2^61, which fits a qint64,
        // and the first factor makes the whole multiplication 64 bits wide.
        QTest::newRow("beyond PB stays PB")
                << qint64(2048) * 1024 * 1024 * 1024 * 1024 * 1024 << QStringLiteral("2048 PB");
    }

    void format_filesize()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, expected);
        QCOMPARE(FileUtils::format_filesize(bytes), expected);
    }

    // The one size formatter in the three styles its callers use, side by side: the history,
    // a queue card and the converter's file list each keep their own way of writing a size.
    void size_styles_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("history");
        QTest::addColumn<QString>("card");
        QTest::addColumn<QString>("converter");
        const qint64 kib = 1024;
        // The styles part ways on negative sizes: the history shows a word, the other two print
        // the number with its unit. The plain C strings in these rows are stored by Qt Test as
        // QString, which matches the column types.
        QTest::newRow("negative") << qint64(-1) << "Unknown"
                                  << "-1 B"
                                  << "-1.0 B";
        QTest::newRow("zero") << qint64(0) << "0 B"
                              << "0 B"
                              << "0.0 B";
        QTest::newRow("500") << qint64(500) << "500 B"
                             << "500 B"
                             << "500.0 B";
        QTest::newRow("1023") << qint64(1023) << "1023 B"
                              << "1023 B"
                              << "1023.0 B";
        QTest::newRow("1024") << kib << "1.00 KB"
                              << "1.0 KB"
                              << "1.0 KB";
        QTest::newRow("1536") << qint64(1536) << "1.50 KB"
                              << "1.5 KB"
                              << "1.5 KB";
        // The unit is chosen before rounding. 1048575 / 1024 is about 1023.999, so the unit stays
        // KB although the number is rounded up to 1024.
        QTest::newRow("just below 1 MiB") << kib * kib - 1 << "1024 KB"
                                          << "1024.0 KB"
                                          << "1024.0 KB";
        QTest::newRow("123456789") << qint64(123456789) << "118 MB"
                                   << "117.7 MB"
                                   << "117.7 MB";
        // A card stops at MB, so 5 GiB is written as 5 * 1024 = 5120 MB.
        QTest::newRow("5 GiB") << 5 * kib * kib * kib << "5.00 GB"
                               << "5120.0 MB"
                               << "5.0 GB";
        QTest::newRow("3 TiB") << 3 * kib * kib * kib * kib << "3.00 TB"
                               << "3145728.0 MB"
                               << "3.0 TB";
        // The converter stops at TB, where 3 PiB is 3 * 1024 = 3072 TB. The history goes on to PB.
        QTest::newRow("3 PiB") << 3 * kib * kib * kib * kib * kib << "3.00 PB"
                               << "3221225472.0 MB"
                               << "3072.0 TB";
    }

    void size_styles()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, history);
        QFETCH(QString, card);
        QFETCH(QString, converter);
        // A style is checked twice, directly and through the function that uses it, so a caller
        // that switches style is noticed. The slot's own name does not hide the size_styles scope,
        // because a lookup in front of :: ignores functions.
        QCOMPARE(format_size(bytes, size_styles::history), history);
        QCOMPARE(FileUtils::format_filesize(bytes), history);
        QCOMPARE(format_size(bytes, size_styles::card), card);
        QCOMPARE(queue_card::size_text(bytes), card);
        QCOMPARE(format_size(bytes, size_styles::converter), converter);
        QCOMPARE(converter_view::size_text(bytes), converter);
    }

    void ensure_directory_exists()
    {
        QTemporaryDir dir;
        const QString nested = dir.filePath(QStringLiteral("a/b/c"));
        QVERIFY(FileUtils::ensure_directory_exists(nested));
        QVERIFY(QFileInfo(nested).isDir());
        // Whether the folder can be written to must be found out without leaving the probe file
        // behind.
        QVERIFY(!QFile::exists(nested + QStringLiteral("/.write_test")));

        const QString file = dir.filePath(QStringLiteral("plain"));
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        // A name taken by a regular file counts as failure: the path exists, but it is no folder.
        QVERIFY(!FileUtils::ensure_directory_exists(file));

        // Mode 0500 lets the owner list and enter the folder but not create files in it. Root is
        // not bound by these bits, so as root the call would succeed and the check would fail.
        if (::geteuid() != 0) {
            const QString readOnly = dir.filePath(QStringLiteral("ro"));
            QVERIFY(QDir().mkpath(readOnly));
            QFile::setPermissions(readOnly, QFile::ReadOwner | QFile::ExeOwner);
            QVERIFY(!FileUtils::ensure_directory_exists(readOnly));
            QVERIFY(!QFile::exists(readOnly + QStringLiteral("/.write_test")));
        }
    }

    void read_only_folder_as_root()
    {
        // Root writes through permission bits; a read-only mount is what stops it. A folder
        // below /proc stands in for one.
        QVERIFY(!FileUtils::ensure_directory_exists(QStringLiteral("/proc/self")));
    }

    // What another user (or a crash) may have left under the names a write would use: none of
    // it is written through, and the new file is the user's alone.
    void atomic_write_never_follows_planted_names_data()
    {
        QTest::addColumn<QString>("planted");
        QTest::newRow("nothing") << "";
        QTest::newRow("an older file of the user's") << "old file";
        QTest::newRow("a link at the temporary name") << "link at tmp";
        QTest::newRow("a link at the file's own name") << "link at file";
        QTest::newRow("a folder at the temporary name") << "folder at tmp";
        QTest::newRow("a fifo at the temporary name") << "fifo at tmp";
    }
    void atomic_write_never_follows_planted_names()
    {
        QFETCH(QString, planted);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("config.json"));
        const QString victim = dir.filePath(QStringLiteral("victim"));
        QFile victimFile(victim);
        // Both link rows point at this file. Its unchanged content at the end shows that nothing
        // was written through a link.
        QVERIFY(victimFile.open(QIODevice::WriteOnly));
        victimFile.write("precious");
        victimFile.close();
        if (planted == QLatin1String("old file")) {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("old");
            old.close();
            // Mode 0644 makes the later check for 0600 meaningful: the new file must not take over
            // the permissions of the one it replaces.
            QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner |
                                                        QFile::ReadGroup | QFile::ReadOther));
        } else if (planted == QLatin1String("link at tmp")) {
            QVERIFY(QFile::link(victim, path + QStringLiteral(".tmp")));
        } else if (planted == QLatin1String("link at file")) {
            QVERIFY(QFile::link(victim, path));
        } else if (planted == QLatin1String("folder at tmp")) {
            QVERIFY(QDir().mkpath(path + QStringLiteral(".tmp")));
        } else if (planted == QLatin1String("fifo at tmp")) {
            // Opening a fifo for writing blocks until a reader turns up, so code that simply
            // opened this name would hang the test instead of failing it.
            QCOMPARE(::mkfifo(QFile::encodeName(path + QStringLiteral(".tmp")).constData(), 0666),
                     0);
        }
        QString error;
        QVERIFY2(write_file_atomically(path, "{\"new\": true}", &error), qPrintable(error));
        QCOMPARE(readAll(path), QByteArray("{\"new\": true}"));
        // readAll follows links, so the content alone cannot tell whether the link was replaced.
        // The name itself must now be a regular file.
        QVERIFY(!QFileInfo(path).isSymLink());
        QCOMPARE(modeOf(path), 0600);
        QCOMPARE(readAll(victim), QByteArray("precious"));
        // No temporary file is left. A stray at the fixed name earlier versions used goes (the
        // name itself; a folder there stays).
        QStringList expected{QStringLiteral("config.json"), QStringLiteral("victim")};
        if (planted == QLatin1String("folder at tmp"))
            expected << QStringLiteral("config.json.tmp");
        // The listing comes sorted by name, and "config.json.tmp" was appended after "victim".
        // QDir::System is needed in the filter because fifos and dangling links are not listed
        // without it.
        expected.sort();
        QCOMPARE(QDir(dir.path())
                         .entryList(QDir::AllEntries | QDir::System | QDir::Hidden |
                                    QDir::NoDotAndDotDot),
                 expected);
    }

    void atomic_write_failure_leaves_nothing()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("missing/config.json"));
        QString error;
        // The parent folder does not exist and must not be created on the way. The listing further
        // down has to be empty.
        QVERIFY(!write_file_atomically(path, "x", &error));
        QVERIFY(error.contains(path));
        // With an empty path, adding the suffix would give plain ".tmp" in the working directory,
        // which is why that name is looked for below.
        QVERIFY(!write_file_atomically(QString(), "x", &error));
        QVERIFY(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
        QVERIFY(!QFile::exists(QStringLiteral(".tmp")));
    }

    // Cut by UTF-8 bytes, the tail kept whole, never inside a character.
    void fit_file_name_data()
    {
        QTest::addColumn<QString>("stem");
        QTest::addColumn<QString>("tail");
        QTest::addColumn<int>("max");
        QTest::addColumn<QString>("expected");
        // The stem may use max minus the bytes of the tail. With ".mp4" and a limit of 10 that is
        // 6, so "abcdef" just fits and "abcdefgh" loses two letters.
        QTest::newRow("fits") << "Clip"
                              << ".mp4" << 255 << "Clip";
        QTest::newRow("exactly") << "abcdef"
                                 << ".mp4" << 10 << "abcdef";
        QTest::newRow("ascii cut") << "abcdefgh"
                                   << ".mp4" << 10 << "abcdef";
        // "Ж" takes two bytes: three fit in the 6 bytes left.
        QTest::newRow("two-byte letters")
                << QString(10, QChar(0x0416)) << ".mp4" << 10 << QString(3, QChar(0x0416));
        // Three-byte characters: 7 bytes of room hold two, never a part of the third.
        QTest::newRow("three-byte letters")
                << QStringLiteral("日本日本") << ".mp4" << 11 << QStringLiteral("日本");
        // A character outside the basic plane is two UTF-16 units and four bytes.
        QTest::newRow("four-byte letters")
                << QStringLiteral("𠀀𠀀𠀀") << ".mp4" << 13 << QStringLiteral("𠀀𠀀");
        // Five bytes of room cut the stem to "ab. .", and the dots and blank now at its end are
        // dropped as well, which leaves "ab".
        QTest::newRow("blanks and dots at the cut go") << "ab. .cdef"
                                                       << ".mp4" << 9 << "ab";
        // The tail " (2).mp4" takes 8 of the 12 bytes, so four letters of the stem remain.
        QTest::newRow("the number stays whole") << "abcdefgh"
                                                << " (2).mp4" << 12 << "abcd";
        // The tail alone fills the limit. The result is an empty stem, which the caller has to
        // expect.
        QTest::newRow("a stem without room") << "abc"
                                             << ".mp4" << 4 << "";
    }
    void fit_file_name()
    {
        QFETCH(QString, stem);
        QFETCH(QString, tail);
        QFETCH(int, max);
        QFETCH(QString, expected);
        // The leading :: is needed because this slot has the same name and would hide the free
        // function.
        const QString fitted = ::fit_file_name(stem, tail, max);
        QCOMPARE(fitted, expected);
        QVERIFY((fitted + tail).toUtf8().size() <= max);
        // Half a surrogate pair does not survive the trip through UTF-8; it comes back as a
        // replacement character. Equality therefore proves that no character was split.
        QCOMPARE(QString::fromUtf8(fitted.toUtf8()), fitted);
    }

    void file_name_limit_of_a_folder()
    {
        QTemporaryDir dir;
        // This holds where the temporary folder lies on a file system with the common limit of 255
        // bytes per name.
        QCOMPARE(file_name_max_bytes(dir.path()), 255);
        // A folder that cannot be asked gives the usual limit.
        QCOMPARE(file_name_max_bytes(dir.filePath(QStringLiteral("missing"))), 255);
    }

    // Whatever already has the name stays: a file, a folder, a dangling link.
    void rename_never_replaces_data()
    {
        QTest::addColumn<QString>("present");
        QTest::newRow("nothing") << "";
        QTest::newRow("a file") << "file";
        QTest::newRow("a folder") << "folder";
        QTest::newRow("a dangling link") << "link";
    }
    void rename_never_replaces()
    {
        QFETCH(QString, present);
        QTemporaryDir dir;
        const QString from = dir.filePath(QStringLiteral(".part"));
        const QString to = dir.filePath(QStringLiteral("Clip.mp4"));
        QFile source(from);
        QVERIFY(source.open(QIODevice::WriteOnly));
        source.write("new");
        source.close();
        if (present == QLatin1String("file")) {
            // The file is closed when the block ends, so "old" is on disk before the rename is
            // tried.
            QFile old(to);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("old");
        } else if (present == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(to));
        } else if (present == QLatin1String("link")) {
            // An existence test that follows links reports a dangling link as absent. This row
            // catches a rename that relies on one.
            QVERIFY(QFile::link(dir.filePath(QStringLiteral("nowhere")), to));
        }
        QString error;
        const RenameResult result = rename_without_replacing(from, to, &error);
        if (present.isEmpty()) {
            QCOMPARE(result, RenameResult::Renamed);
            QCOMPARE(readAll(to), QByteArray("new"));
            QVERIFY(!QFile::exists(from));
            return;
        }
        QCOMPARE(result, RenameResult::TargetExists);
        QVERIFY(!error.isEmpty());
        // After a refusal the source is still there in full, so a caller can try again under
        // another name.
        QCOMPARE(readAll(from), QByteArray("new"));
        if (present == QLatin1String("file"))
            QCOMPARE(readAll(to), QByteArray("old"));
        if (present == QLatin1String("folder"))
            QVERIFY(QFileInfo(to).isDir());
        if (present == QLatin1String("link"))
            QVERIFY(QFileInfo(to).isSymLink());
        // Another failure says why.
        QCOMPARE(rename_without_replacing(dir.filePath(QStringLiteral("missing")),
                                          dir.filePath(QStringLiteral("other")), &error),
                 RenameResult::Failed);
        QVERIFY(!error.isEmpty());
    }

    void read_with_limit_stops_one_byte_past_the_limit_data()
    {
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("expected");
        // Pieces are 64 KiB: sizes below, at and across a piece, within and beyond the limit.
        QTest::newRow("empty") << 0 << 100 << 0;
        QTest::newRow("small") << 10 << 100 << 10;
        QTest::newRow("at the limit") << 100 << 100 << 100;
        QTest::newRow("one past") << 101 << 100 << 101;
        QTest::newRow("far past") << 5000 << 100 << 101;
        QTest::newRow("pieces, within") << 200000 << 300000 << 200000;
        QTest::newRow("pieces, at") << 200000 << 200000 << 200000;
        QTest::newRow("pieces, past") << 300000 << 200000 << 200001;
        // Limit 65535 plus one is exactly one 64 KiB piece, so reading has to stop on the piece
        // boundary although one more byte follows.
        QTest::newRow("piece boundary") << 65537 << 65535 << 65536;
    }

    void read_with_limit_stops_one_byte_past_the_limit()
    {
        QFETCH(int, size);
        QFETCH(int, limit);
        QFETCH(int, expected);
        QByteArray content(size, Qt::Uninitialized);
        // The pattern repeats after 26 bytes, and 65536 leaves a remainder of 16 when divided by
        // 26. A piece that was skipped, doubled or swapped would thus change the content, not just
        // the length.
        for (int i = 0; i < size; ++i)
            content[i] = char('a' + i % 26);
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("data")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(content), qint64(size));
        file.close();
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(read_with_limit(file, limit), content.left(expected));
    }

    void directory_size_counts_subfolders()
    {
        QTemporaryDir dir;
        QDir().mkpath(dir.filePath(QStringLiteral("sub/deeper")));
        // The folders are made first, as QFile::open creates no parents. Spelling out the first
        // pair fixes the element type, so the others can be plain braces.
        for (const auto &[name, size] :
             {std::pair{"a", 100}, {"sub/b", 200}, {"sub/deeper/.c", 300}}) {
            QFile f(dir.filePath(QLatin1String(name)));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(size, 'x'));
        }
        // 100 + 200 + 300: the hidden file two levels down counts, and the folders add nothing of
        // their own.
        QCOMPARE(FileUtils::get_directory_size(dir.path()), qint64(600));
        QCOMPARE(FileUtils::get_directory_size(dir.filePath(QStringLiteral("missing"))), qint64(0));
    }

    void clean_old_files_matches_pattern_and_age()
    {
        QTemporaryDir dir;
        // The call below uses 7 days and "*.jpg". Only a.jpg meets both: b.jpg is too young,
        // c.json has another ending, and the hidden .d.jpg stays although it is old and ends in
        // .jpg.
        const struct
        {
            const char *name;
            int age_days;
            bool deleted;
        } files[] = {{"a.jpg", 8, true},
                     {"b.jpg", 6, false},
                     {"c.json", 30, false},
                     {".d.jpg", 30, false}};
        for (const auto &file : files) {
            QFile f(dir.filePath(QLatin1String(file.name)));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.close();
            // The age is given in seconds, so 8 days are 8 * 86400 = 691200.
            QVERIFY(set_file_age(f.fileName(), qint64(file.age_days) * 86400));
        }
        QDir().mkpath(dir.filePath(QStringLiteral("old.jpg")));
        // This folder fits by name and by age, so it shows that folders are left alone. It is not
        // part of the count of 1 either.
        set_file_age(dir.filePath(QStringLiteral("old.jpg")), 90 * 86400);

        QCOMPARE(FileUtils::clean_old_files(dir.path(), 7, QStringLiteral("*.jpg")), 1);
        for (const auto &file : files)
            QCOMPARE(QFile::exists(dir.filePath(QLatin1String(file.name))), !file.deleted);
        QVERIFY(QFileInfo(dir.filePath(QStringLiteral("old.jpg"))).isDir());
        // A folder that does not exist gives a count of 0, here with the default age and pattern.
        QCOMPARE(FileUtils::clean_old_files(dir.filePath(QStringLiteral("missing"))), 0);
    }
};

// The class with Q_OBJECT is defined in a source file, so its generated moc code has to be
// included after it.
TOLBRIN_TEST_MAIN(TestFileUtils)
#include "tst_file_utils.moc"
