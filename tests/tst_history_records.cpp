/*
 * Checks how a download becomes a history record, and how such records are then shown as cells,
 * filtered, coloured and exported as CSV. A slot ending in _data fills a table of named rows; Qt
 * Test then runs the slot of the same name once per row, which fetches the columns and compares
 * the result. The record tests pass in a fixed clock, so the expected dates can be written out in
 * full. Tests that need files build them in a temporary folder that is removed when the slot
 * returns, so no row depends on what an earlier one left on disk.
 */
#include "core/history_records.h"
#include "support/test_env.h"
#include "support/test_main.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

// One character, but two UTF-16 code units, so its QString size is 2. The title rows use the
// difference to tell a limit counted in characters from one counted in code units.
const QString kSmiley = QStringLiteral("😀");
// The 59 seconds show that a record drops seconds and does not round: the expected text is 14:05,
// not 14:06. No zone is given, so this is 14:05 in whatever zone the machine uses.
const QDateTime kNow{QDate(2026, 3, 1), QTime(14, 5, 59)};

// Returns false both when the file can't be opened and when fewer bytes than asked for are
// accepted. The parent folder has to exist already, because QFile does not create it. The file is
// closed on return, so callers can rely on its size on disk.
bool writeFile(const QString &path, qint64 bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(QByteArray(bytes, 'x')) == bytes;
}

// Builds an expected record with exactly these six keys. Comparing a whole record with it
// therefore also proves that no further key, such as "error", was added.
HistoryEntry stored(const QString &date, const QString &title, const QString &size,
                    const QString &format, const QString &status, const QString &path)
{
    return HistoryEntry{{"date", date},     {"title", title},   {"size", size},
                        {"format", format}, {"status", status}, {"path", path}};
}

// A missing key and an empty value both come back as an empty string here. A test that has to tell
// them apart needs contains(), as the error test uses.
QString field(const HistoryEntry &entry, const char *key)
{
    return entry.value(QLatin1String(key)).toString();
}

} // namespace

// Q_OBJECT stands in a source file here, not in a header, so the generated .moc has to be included
// after the class; without that include the meta-object is undefined and the slots can't be found.
// Each QFETCH looks its column up by the variable's name at run time, so a column and its variable
// must be renamed together.
class TestHistoryRecords : public QObject
{
    Q_OBJECT

private slots:
    void title_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("recorded");
        QTest::newRow("empty") << QString() << "Unknown Video";
        QTest::newRow("short") << "Clip"
                               << "Clip";
        // The limit is 50 characters, and a longer title is cut to 47 characters plus three dots,
        // which makes 50 again. So 50 letters stay whole, while 51 lose their last four.
        QTest::newRow("exactly 50") << QString(50, u'a') << QString(50, u'a');
        QTest::newRow("51") << QString(51, u'a') << QString(47, u'a') + "...";
        // 46 letters, one emoji and four letters are 51 characters, so the title is cut after
        // character 47, the emoji. A cut after 47 code units would keep only the first half of its
        // surrogate pair and leave a broken character.
        QTest::newRow("emoji across the 47th code unit")
                << QString(46, u'a') + kSmiley + "bcde" << QString(46, u'a') + kSmiley + "...";
        QTest::newRow("emoji after the cut")
                << QString(47, u'a') + kSmiley + "bcd" << QString(47, u'a') + "...";
        // 50 emoji take 100 code units but are still 50 characters, so nothing is cut. A check on
        // QString::size() would shorten this title, and also the one below with 40 letters and 10
        // emoji, which has 60 units.
        QTest::newRow("50 emoji are 50 characters") << kSmiley.repeated(50) << kSmiley.repeated(50);
        QTest::newRow("51 emoji") << kSmiley.repeated(51) << kSmiley.repeated(47) + "...";
        QTest::newRow("40 letters and 10 emoji") << QString(40, u'a') + kSmiley.repeated(10)
                                                 << QString(40, u'a') + kSmiley.repeated(10);
    }
    void title()
    {
        QFETCH(QString, title);
        QFETCH(QString, recorded);
        // The final file is left empty and the metrics below are too, so no candidate file is
        // named and only the title matters.
        const DownloadRecordSource source{title, "MP4", "/nonexistent/folder", {}};
        const HistoryEntry entry = history_entry_for_download(source, {}, "Completed", kNow);
        QCOMPARE(field(entry, "title"), recorded);
    }

    // The two rows reach the same defaults by different ways: no source at all, and a source whose
    // fields are all empty. The status differs between them to show that it is taken from the
    // argument and not derived from the missing values.
    void defaults_data()
    {
        QTest::addColumn<bool>("known");
        QTest::addColumn<QString>("status");
        QTest::newRow("worker gone") << false << "Completed";
        QTest::newRow("worker without values") << true << "Failed";
    }
    void defaults()
    {
        QFETCH(bool, known);
        QFETCH(QString, status);
        const std::optional<DownloadRecordSource> source =
                known ? std::optional{DownloadRecordSource{}} : std::nullopt;
        const HistoryEntry entry = history_entry_for_download(source, {}, status, kNow);
        // The whole record is compared, so the "Failed" row also proves that a failure without an
        // error text gets no "error" key.
        QCOMPARE(entry, stored("2026-03-01 14:05", "Unknown Video", "Unknown", "Unknown", status,
                               "Unknown"));
    }

    void a_failure_keeps_what_the_user_was_told()
    {
        // This text must come back word for word, without the blanks and the line feed that the
        // metrics put around it.
        const QString told = "This video is private. Ask its owner for access.";
        HistoryEntry entry = history_entry_for_download(
                std::nullopt, QVariantMap{{"error", QString("  " + told + "\n")}}, "Failed", kNow);
        QCOMPARE(entry.value("error").toString(), told);
        QCOMPARE(entry.value("status").toString(), QString("Failed"));
        // Long engine output is cut; no error, no key.
        entry = history_entry_for_download(
                std::nullopt, QVariantMap{{"error", QString(2000, u'x')}}, "Failed", kNow);
        // 2000 characters come back as exactly 500, so a cut error gets no dots on top of the
        // limit, unlike a title, whose dots count within its 50.
        QCOMPARE(entry.value("error").toString().size(), 500);
        entry = history_entry_for_download(std::nullopt, QVariantMap{{"error", ""}}, "Failed",
                                           kNow);
        QVERIFY(!entry.contains("error"));
    }

    // The three rows name one moment in three ways, and all must give the same text, so the record
    // has to convert to local time before formatting. On a machine set to UTC the second row reads
    // the same either way, but the third would read 2026-03-02 04:05 if it were formatted as it
    // stands.
    void date_in_local_time_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::newRow("local time") << kNow;
        QTest::newRow("the same moment in UTC") << kNow.toUTC();
        QTest::newRow("the same moment 14 hours east") << kNow.toOffsetFromUtc(14 * 3600);
    }
    void date_in_local_time()
    {
        QFETCH(QDateTime, now);
        const HistoryEntry entry = history_entry_for_download(std::nullopt, {}, "Completed", now);
        QCOMPARE(field(entry, "date"), "2026-03-01 14:05");
    }

    // Candidates are names in a "files" folder; "<out>" is the (empty) output folder itself.
    void candidate_sources_data()
    {
        QTest::addColumn<QString>("workerFinal");
        QTest::addColumn<QVariantMap>("metrics");
        QTest::addColumn<QString>("found");
        QTest::addColumn<QString>("size");
        const QString none;
        QTest::newRow("worker's final file") << "first.mp4" << QVariantMap{} << "first.mp4"
                                             << "10 B";
        // In this and the following rows a source of lower rank also names an existing file, so a
        // wrong order shows up as another path and size. The order is the worker's final file,
        // then final_file_path, output_path, file_path, filepath and path.
        QTest::newRow("worker's final file before the metrics")
                << "first.mp4" << QVariantMap{{"final_file_path", "second.mkv"}} << "first.mp4"
                << "10 B";
        QTest::newRow("metrics final_file_path")
                << none << QVariantMap{{"final_file_path", "second.mkv"}, {"path", "first.mp4"}}
                << "second.mkv"
                << "2.00 KB";
        // The empty final_file_path has to be passed over as if it were absent; otherwise it would
        // hide the output_path below it.
        QTest::newRow("metrics output_path") << none
                                             << QVariantMap{{"final_file_path", ""},
                                                            {"output_path", "third.webm"},
                                                            {"file_path", "first.mp4"}}
                                             << "third.webm"
                                             << "2.93 KB";
        QTest::newRow("metrics file_path")
                << none << QVariantMap{{"file_path", "second.mkv"}, {"filepath", "first.mp4"}}
                << "second.mkv"
                << "2.00 KB";
        QTest::newRow("metrics filepath")
                << none << QVariantMap{{"filepath", "third.webm"}, {"path", "first.mp4"}}
                << "third.webm"
                << "2.93 KB";
        QTest::newRow("metrics path") << none << QVariantMap{{"path", "first.mp4"}} << "first.mp4"
                                      << "10 B";
        // The error text is no path, so it must not be taken as a candidate. The record then falls
        // back to the output folder with an unknown size.
        QTest::newRow("failed download: only an error")
                << none << QVariantMap{{"error", "HTTP Error 403"}} << none << "Unknown";
        // The first candidate named decides, even if its file is gone: first.mp4 does exist, but
        // it is not tried after gone.mp4. The search moves to the output folder instead, which is
        // empty here.
        QTest::newRow("candidate gone, no media in the output folder")
                << "gone.mp4" << QVariantMap{{"path", "first.mp4"}} << none << "Unknown";
        // The folder exists, so a plain test for existence would accept it and record a size for
        // it. A candidate has to be a file.
        QTest::newRow("the output folder is not a file")
                << none << QVariantMap{{"output_path", "<out>"}} << none << "Unknown";
    }
    void candidate_sources()
    {
        QFETCH(QString, workerFinal);
        QFETCH(QVariantMap, metrics);
        QFETCH(QString, found);
        QFETCH(QString, size);
        QTemporaryDir root;
        // The candidates lie outside the output folder, which stays empty. A search for media
        // there can find nothing, so a file that is recorded must have come from a candidate.
        const QString files = root.filePath("files");
        const QString out = root.filePath("out");
        QVERIFY(QDir().mkpath(files) && QDir().mkpath(out));
        QVERIFY(writeFile(files + "/first.mp4", 10));
        QVERIFY(writeFile(files + "/second.mkv", 2048));
        QVERIFY(writeFile(files + "/third.webm", 3000));
        // An empty name stays empty. Were it joined to the folder, "no candidate" would turn into
        // the path of an existing folder and test something else.
        auto resolve = [&](const QString &name) {
            if (name.isEmpty())
                return name;
            return name == "<out>" ? out : files + '/' + name;
        };
        // The metrics rows hold bare names because the temporary folder is not known until the
        // slot runs. The error entry is skipped, since turning its text into a path would change
        // what that row tests.
        for (auto it = metrics.begin(); it != metrics.end(); ++it) {
            if (it.key() != "error")
                it.value() = resolve(it.value().toString());
        }

        const DownloadRecordSource source{"Title", "MKV", out, resolve(workerFinal)};
        const HistoryEntry entry = history_entry_for_download(source, metrics, "Completed", kNow);
        QCOMPARE(field(entry, "path"), found.isEmpty() ? out : resolve(found));
        QCOMPARE(field(entry, "size"), size);
        QCOMPARE(field(entry, "format"), "MKV");
    }

    // files: "name:age in seconds" in the output folder; a name may lead into a subfolder, and a
    // name ending in '/' is a folder. candidate: a name in the output folder (which need not
    // exist) or "<out>". found: the recorded file, or empty for the output folder and no size.
    void newest_media_fallback_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QString>("candidate");
        QTest::addColumn<QString>("found");
        // Here and in the .avi and .webm rows the right file has an ending in capitals or mixed
        // case, so endings must be compared without regard to case.
        QTest::newRow("newest of several media files")
                << QStringList{"old.mp4:300", "newer.MKV:100", "middle.webm:200"} << "gone.mp4"
                << "newer.MKV";
        // Only the last ending counts: clip.mp4.part is newer than clip.mp4 but ends in .part, so
        // it is not taken for a finished video. The older clip.mp4 wins at 500 seconds.
        QTest::newRow("newer files that are not media")
                << QStringList{"notes.txt:1", "clip.mp4.part:2", "clip.mp4:500", "cover.jpg:3"}
                << "gone.mp4"
                << "clip.mp4";
        // The search stays in the folder itself and looks at files only. The two newer entries, at
        // 1 and 2 seconds, would win if it went into subfolders or accepted a folder for its name.
        QTest::newRow("newer media in a subfolder and a folder named like media")
                << QStringList{"sub/deep.mp4:1", "dir.mp4/:2", "top.m4a:400"} << "gone.m4a"
                << "top.m4a";
        // In this row and the next two, the newer file is of a kind that is not recorded: .flac,
        // .wav and .ogg lose to an older .mov, .avi and .mp3. Adding one of those endings to the
        // accepted ones changes the result here.
        QTest::newRow(".mov") << QStringList{"a.mov:50", "b.flac:1"} << "gone"
                              << "a.mov";
        QTest::newRow(".avi") << QStringList{"a.AVI:50", "b.wav:1"} << "gone"
                              << "a.AVI";
        QTest::newRow(".mp3") << QStringList{"a.mp3:50", "b.ogg:1"} << "gone"
                              << "a.mp3";
        QTest::newRow(".webm beats an older .mkv") << QStringList{"a.mkv:50", "b.WebM:10"} << "gone"
                                                   << "b.WebM";
        // On Unix a listing through QDir leaves out names that begin with a dot unless hidden
        // files are asked for, so this row fails if that filter is dropped.
        QTest::newRow("hidden files are files too")
                << QStringList{".hidden.mp4:5", "shown.mp4:50"} << "gone"
                << ".hidden.mp4";
        QTest::newRow("no media file")
                << QStringList{"readme.txt:5", "sub/deep.mp4:1"} << "gone.mp4" << QString();
        // The search is a fallback only. The candidate exists, so it is recorded although the
        // other file is 999 seconds newer.
        QTest::newRow("existing candidate is kept")
                << QStringList{"kept.mp3:1000", "newer.mp4:1"} << "kept.mp3"
                << "kept.mp3";
        // A worker that reports the folder still counts as naming a candidate, so the search runs
        // and finds the newest file, b.mp4. Compare the next row, where nothing is named and a.mp4
        // is left unrecorded: it could belong to another download.
        QTest::newRow("the worker names only the folder")
                << QStringList{"a.mp4:100", "b.mp4:20"} << "<out>"
                << "b.mp4";
        QTest::newRow("no candidate: no search")
                << QStringList{"a.mp4:100"} << QString() << QString();
    }
    void newest_media_fallback()
    {
        QFETCH(QStringList, files);
        QFETCH(QString, candidate);
        QFETCH(QString, found);
        QTemporaryDir out;
        for (const QString &item : files) {
            // "newer.MKV:100" splits at the colon into the name and the age 100, so a name in
            // these rows can't contain a colon itself.
            const QString name = item.section(':', 0, 0);
            const qint64 age = item.section(':', 1).toLongLong();
            const QString path = out.filePath(name);
            if (name.endsWith('/')) {
                QVERIFY(QDir().mkpath(path));
            } else {
                // For "sub/deep.mp4" this creates the subfolder first, since writeFile would fail
                // without it. For a name directly in the output folder it does nothing and still
                // succeeds.
                QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
                QVERIFY(writeFile(path, 1234));
            }
            // The age is set after writing, because writing updates the modification time. Without
            // set ages the files would be almost equally old and the newest could not be told
            // reliably.
            QVERIFY(set_file_age(path, age));
        }
        const QString candidatePath =
                candidate.isEmpty() ? candidate
                                    : (candidate == "<out>" ? out.path() : out.filePath(candidate));
        const QVariantMap metrics{{"file_path", candidatePath}};

        const DownloadRecordSource source{"Title", "MP4", out.path(), {}};
        const HistoryEntry entry = history_entry_for_download(source, metrics, "Completed", kNow);
        QCOMPARE(field(entry, "path"), found.isEmpty() ? out.path() : out.filePath(found));
        // Every file has 1234 bytes, which are 1.205 KB and shown as 1.21 KB. The size therefore
        // only tells a file from no file; which file was chosen is checked by the path above.
        QCOMPARE(field(entry, "size"), found.isEmpty() ? "Unknown" : "1.21 KB");
    }

    // With the output folder itself missing, a search there has nothing to list. The record must
    // still name that folder and give the size as unknown, whether or not a final file was
    // reported.
    void missing_output_folder_data()
    {
        QTest::addColumn<QString>("workerFinal");
        QTest::newRow("final file gone") << "gone.mp4";
        QTest::newRow("no final file") << QString();
    }
    void missing_output_folder()
    {
        QFETCH(QString, workerFinal);
        QTemporaryDir root;
        const QString out = root.filePath("never-made");
        const DownloadRecordSource source{
                "Title", "MP3", out, workerFinal.isEmpty() ? workerFinal : out + '/' + workerFinal};
        const HistoryEntry entry = history_entry_for_download(source, {}, "Failed", kNow);
        QCOMPARE(entry, stored("2026-03-01 14:05", "Title", "Unknown", "MP3", "Failed", out));
    }

    void csv_data()
    {
        QTest::addColumn<HistoryList>("entries");
        QTest::addColumn<QByteArray>("csv");
        // A QByteArray, so that every expected value built from it is one too and matches the type
        // of the csv column. Even an empty history gives this header line, and lines end in CR LF.
        const QByteArray header = "Date,Title,Size,Format,Status,Path\r\n";
        QTest::newRow("no entries") << HistoryList{} << header;
        QTest::newRow("plain fields, in order")
                << HistoryList{stored("2026-01-02 03:04", "A clip", "1.5 MB", "MP4", "Completed",
                                      "/v/a.mp4"),
                               stored("2026-01-03 04:05", "B", "Unknown", "MP3", "Failed", "/v")}
                << header + "2026-01-02 03:04,A clip,1.5 MB,MP4,Completed,/v/a.mp4\r\n"
                            "2026-01-03 04:05,B,Unknown,MP3,Failed,/v\r\n";
        QTest::newRow("comma") << HistoryList{stored("d", "Hello, world", "s", "f", "Completed",
                                                     "/a,b/c.mp4")}
                               << header + "d,\"Hello, world\",s,f,Completed,\"/a,b/c.mp4\"\r\n";
        QTest::newRow("double quotes doubled")
                << HistoryList{stored("d", "Say \"hi\"", "s", "f", "Completed", "p")}
                << header + "d,\"Say \"\"hi\"\"\",s,f,Completed,p\r\n";
        // A line feed or a carriage return alone is enough to put a cell in quotes, and it is kept
        // as it is inside them, not turned into CR LF.
        QTest::newRow("line feed and carriage return")
                << HistoryList{stored("d", "one\ntwo", "s", "f", "x\ry", "p")}
                << header + "d,\"one\ntwo\",s,f,\"x\ry\",p\r\n";
        QTest::newRow("blanks, semicolons and apostrophes as they are")
                << HistoryList{stored("d", " lead; it's ", "s", "f", "Completed", "p")}
                << header + "d, lead; it's ,s,f,Completed,p\r\n";
        QTest::newRow("non-ASCII as UTF-8")
                << HistoryList{stored("d", "Café 日本 😀", "s", "f", "Completed", "/ü.mp4")}
                << header + QStringLiteral("d,Café 日本 😀,s,f,Completed,/ü.mp4\r\n").toUtf8();
        // Each line has six cells and so five commas, whatever the record holds. A missing key
        // gives an empty cell, and a key that is no column, such as "extra", is left out without
        // shifting the others.
        QTest::newRow("empty and missing fields")
                << HistoryList{stored("d", "t", "", "f", "Completed", ""),
                               HistoryEntry{{"title", "only title"}, {"extra", "ignored"}}}
                << header + "d,t,,f,Completed,\r\n,only title,,,,\r\n";
        QTest::newRow("a number where text belongs")
                << HistoryList{HistoryEntry{{"date", "d"}, {"size", 1234}, {"title", 1.5}}}
                << header + "d,1.5,1234,,,\r\n";
        // A spreadsheet runs a cell that begins with one of these as a formula: an apostrophe
        // before it keeps it text. Anywhere else in a cell they stay as they are.
        QTest::newRow("formula starts are kept text")
                << HistoryList{stored("=HYPERLINK(\"http://x\",\"a\")", "+1+1", "-2", "@SUM(A1)",
                                      "\tTab", "\rcmd|' /C calc'!A0")}
                << header + "\"'=HYPERLINK(\"\"http://x\"\",\"\"a\"\")\""
                            ",'+1+1,'-2,'@SUM(A1),'\tTab,\"'\rcmd|' /C calc'!A0\"\r\n";
        // The order of the two steps matters: "=1,2" first becomes "'=1,2" and is then quoted for
        // its comma. Quoting first would put the apostrophe outside the quotes and split the cell
        // in two.
        QTest::newRow("a formula start with a comma is quoted after the apostrophe")
                << HistoryList{stored("d", "=1,2", "s", "f", "Completed", "p")}
                << header + "d,\"'=1,2\",s,f,Completed,p\r\n";
        // The check for a formula start works on the text of the value, so the number -5 gets an
        // apostrophe just as the text "-5" would.
        QTest::newRow("a negative number where text belongs")
                << HistoryList{HistoryEntry{{"date", "d"}, {"size", -5}}}
                << header + "d,,'-5,,,\r\n";
        QTest::newRow("signs inside a cell as they are")
                << HistoryList{stored("d", "a=b +c -d @e", "1-2", "f", "Completed", "/v/-x.mp4")}
                << header + "d,a=b +c -d @e,1-2,f,Completed,/v/-x.mp4\r\n";
    }
    void csv()
    {
        QFETCH(HistoryList, entries);
        QFETCH(QByteArray, csv);
        QCOMPARE(history_csv(entries), csv);
    }

    void write_csv_data()
    {
        QTest::addColumn<bool>("existing");
        QTest::addColumn<bool>("folderExists");
        QTest::newRow("new file") << false << true;
        QTest::newRow("replaces a file") << true << true;
        QTest::newRow("missing folder") << false << false;
    }
    void write_csv()
    {
        QFETCH(bool, existing);
        QFETCH(bool, folderExists);
        QTemporaryDir root;
        // In the missing-folder row this path is not created, and the write is expected to fail
        // instead of making the folder.
        const QString folder = folderExists ? root.path() : root.filePath("missing");
        const QString path = folder + "/history.csv";
        // The old file is far longer than the new content of a few dozen bytes. If it were
        // overwritten in place without being cut, the old bytes left at the end would make the
        // comparison below fail.
        if (existing)
            QVERIFY(writeFile(path, 100000));
        const HistoryList entries{stored("d", "a,b", "s", "f", "Completed", "p")};

        QString error;
        QCOMPARE(write_history_csv(path, entries, &error), folderExists);
        // Checked for success and failure alike: no file with this ending may be left beside the
        // target.
        QVERIFY(!QFileInfo::exists(path + ".tmp"));
        if (folderExists) {
            QVERIFY(error.isEmpty());
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), history_csv(entries));
        } else {
            // The message has to name the folder, so that the user can see which place could not
            // be written to.
            QVERIFY(error.contains(folder));
            QVERIFY(!QFileInfo::exists(path));
        }
    }

    void filter_data()
    {
        QTest::addColumn<QStringList>("cells");
        QTest::addColumn<QString>("search");
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<bool>("shown");
        // A Wednesday. Its ISO week runs from Monday 16 to Sunday 22 March, so the date in the
        // sample row below is the first day of "This Week".
        const QDate today(2026, 3, 18);
        const QStringList done{"2026-03-16 10:00", "Big Buck Bunny", "12.0 MB", "MP4",
                               "Completed",        "/v/bbb.mp4"};
        auto withStatus = [&](const QString &status) {
            QStringList cells = done;
            // Cells are addressed by position, in the order of history_columns(): 0 is the date
            // and 4 the status. A change of column order has to be carried over to these two
            // helpers.
            cells[4] = status;
            return cells;
        };
        auto withDate = [&](const QString &date) {
            QStringList cells = done;
            cells[0] = date;
            return cells;
        };
        const QString all = "All Downloads";

        QTest::newRow("empty search") << done << "" << all << today << true;
        QTest::newRow("blank search") << done << "   " << all << today << true;
        QTest::newRow("search ignores case and blanks around")
                << done << "  BUNNY " << all << today << true;
        // "mp4" ends one cell and "completed" begins the next, so this matches only if the search
        // sees the cells joined by a single blank, not one by one.
        QTest::newRow("search across neighbouring cells")
                << done << "mp4 completed" << all << today << true;
        QTest::newRow("search in the path") << done << "bbb.mp4" << all << today << true;
        QTest::newRow("search not found") << done << "sintel" << all << today << false;
        QTest::newRow("search and filter both needed") << done << "bunny"
                                                       << "Failed" << today << false;

        QTest::newRow("completed") << done << ""
                                   << "Completed" << today << true;
        QTest::newRow("completed, other case and blanks") << withStatus(" COMPLETED ") << ""
                                                          << "Completed" << today << true;
        QTest::newRow("failed is not completed") << withStatus("Failed") << ""
                                                 << "Completed" << today << false;
        QTest::newRow("failed") << withStatus("Failed") << ""
                                << "Failed" << today << true;
        QTest::newRow("error counts as failed") << withStatus("Error") << ""
                                                << "Failed" << today << true;
        QTest::newRow("completed is not failed") << done << ""
                                                 << "Failed" << today << false;
        QTest::newRow("all shows any status")
                << withStatus("Cancelled") << "" << all << today << true;

        QTest::newRow("this week, Monday") << done << ""
                                           << "This Week" << today << true;
        // This Sunday lies four days after today and is still shown: the filter compares weeks and
        // does not stop at the current day.
        QTest::newRow("this week, Sunday") << withDate("2026-03-22 23:59") << ""
                                           << "This Week" << today << true;
        QTest::newRow("last week's Sunday") << withDate("2026-03-15 23:59") << ""
                                            << "This Week" << today << false;
        // 2025-03-19 is in ISO week 12 as well, so comparing bare week numbers would show it. The
        // year that belongs to the week has to match too.
        QTest::newRow("same week number, other year") << withDate("2025-03-19 10:00") << ""
                                                      << "This Week" << today << false;
        // 2026-12-31 is a Thursday, so both days are in ISO week 53 of 2026.
        QTest::newRow("week 53 reaches into the new year")
                << withDate("2026-12-31 12:00") << ""
                << "This Week" << QDate(2027, 1, 1) << true;
        // 2027-01-04 is the Monday of ISO week 1 of 2027.
        QTest::newRow("week 1 starts on the first Monday")
                << withDate("2027-01-03 12:00") << ""
                << "This Week" << QDate(2027, 1, 4) << false;
        // ISO week 1 of 2025 began on Monday 2024-12-30.
        QTest::newRow("week 1 began in December") << withDate("2024-12-30 08:00") << ""
                                                  << "This Week" << QDate(2025, 1, 2) << true;

        QTest::newRow("this month") << done << ""
                                    << "This Month" << today << true;
        QTest::newRow("first minute of the month") << withDate("2026-03-01 00:00") << ""
                                                   << "This Month" << today << true;
        QTest::newRow("last month") << withDate("2026-02-28 23:59") << ""
                                    << "This Month" << today << false;
        QTest::newRow("same month, last year") << withDate("2025-03-18 10:00") << ""
                                               << "This Month" << today << false;
        QTest::newRow("new year's day, not December") << withDate("2026-12-31 12:00") << ""
                                                      << "This Month" << QDate(2027, 1, 1) << false;

        // Several of these carry a day inside this week and this month, such as 2026-03-16 with
        // seconds, without a time or with hour 25. A lenient parser would show them; a strict one
        // hides them from both date filters, while "All Downloads" keeps them visible.
        const QStringList unreadable{"",
                                     "Unknown",
                                     "2026-03-16",
                                     "2026-03-16 10:00:00",
                                     "16.03.2026 10:00",
                                     "2026-02-30 10:00",
                                     "2026-03-16 25:00"};
        for (const QString &date : unreadable) {
            QTest::addRow("unreadable date \"%s\" this week", qPrintable(date))
                    << withDate(date) << ""
                    << "This Week" << today << false;
            QTest::addRow("unreadable date \"%s\" this month", qPrintable(date))
                    << withDate(date) << ""
                    << "This Month" << today << false;
            QTest::addRow("unreadable date \"%s\" all", qPrintable(date))
                    << withDate(date) << "" << all << today << true;
        }
        // 2021-01-02 is a Saturday of ISO week 53 of 2020, which began on Monday 2020-12-28.
        QTest::newRow("2 January in last year's week 53")
                << withDate("2020-12-28 00:00") << ""
                << "This Week" << QDate(2021, 1, 2) << true;
        QTest::newRow("2 January, the Sunday before") << withDate("2020-12-27 23:59") << ""
                                                      << "This Week" << QDate(2021, 1, 2) << false;
        QTest::newRow("2 January, the Monday after") << withDate("2021-01-04 00:00") << ""
                                                     << "This Week" << QDate(2021, 1, 2) << false;
        // The counterpart of the week 53 rows: 31 December and 2 January share an ISO week but not
        // a month, so the month filter must use calendar year and month.
        QTest::newRow("2 January, same week but last month")
                << withDate("2020-12-31 12:00") << ""
                << "This Month" << QDate(2021, 1, 2) << false;
        QTest::newRow("2 January, new year's day this month")
                << withDate("2021-01-01 00:00") << ""
                << "This Month" << QDate(2021, 1, 2) << true;
    }
    void filter()
    {
        QFETCH(QStringList, cells);
        QFETCH(QString, search);
        QFETCH(QString, choice);
        QFETCH(QDate, today);
        QFETCH(bool, shown);
        QCOMPARE(history_row_matches(cells, search, choice, today), shown);
    }

    void history_date_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("day");
        QTest::newRow("as written") << "2026-03-16 10:00" << QDate(2026, 3, 16);
        QTest::newRow("first minute") << "2021-01-02 00:00" << QDate(2021, 1, 2);
        QTest::newRow("last minute") << "2020-12-31 23:59" << QDate(2020, 12, 31);
        QTest::newRow("leap day") << "2024-02-29 12:00" << QDate(2024, 2, 29);
        QTest::newRow("no leap day") << "2025-02-29 12:00" << QDate();
        QTest::newRow("empty") << "" << QDate();
        QTest::newRow("day only") << "2026-03-16" << QDate();
        QTest::newRow("with seconds") << "2026-03-16 10:00:00" << QDate();
        QTest::newRow("T between") << "2026-03-16T10:00" << QDate();
        // ISO 8601 writing allows 24:00 for the end of a day, and Qt's ISO parsing accepts it as
        // midnight of the next day. History dates must not, or this text would count as 17 March.
        QTest::newRow("hour 24") << "2026-03-16 24:00" << QDate();
        QTest::newRow("one-digit month") << "2026-3-16 10:00" << QDate();
    }
    void history_date()
    {
        QFETCH(QString, text);
        QFETCH(QDate, day);
        // The leading :: is needed. Inside the class the plain name finds this slot, which takes
        // no argument and hides the function under test.
        QCOMPARE(::history_date(text), day);
    }

    // The year in the name is that of the week's Thursday, not of the day. 2021-01-02 is a
    // Saturday whose Thursday is 2020-12-31, giving 2020-W53; 2024-12-30 is a Monday whose
    // Thursday is 2025-01-02, giving 2025-W01. Week numbers have two digits, and an invalid date
    // gives an empty name.
    void iso_week_data()
    {
        QTest::addColumn<QDate>("day");
        QTest::addColumn<QString>("week");
        QTest::newRow("2 January 2021, a Saturday") << QDate(2021, 1, 2) << "2020-W53";
        QTest::newRow("1 January 2021, a Friday") << QDate(2021, 1, 1) << "2020-W53";
        QTest::newRow("3 January 2021, a Sunday") << QDate(2021, 1, 3) << "2020-W53";
        QTest::newRow("4 January 2021, a Monday") << QDate(2021, 1, 4) << "2021-W01";
        QTest::newRow("28 December 2020, a Monday") << QDate(2020, 12, 28) << "2020-W53";
        QTest::newRow("27 December 2020, a Sunday") << QDate(2020, 12, 27) << "2020-W52";
        QTest::newRow("2 January 2025, week 1 began in December")
                << QDate(2025, 1, 2) << "2025-W01";
        QTest::newRow("30 December 2024, a Monday") << QDate(2024, 12, 30) << "2025-W01";
        QTest::newRow("29 December 2024, a Sunday") << QDate(2024, 12, 29) << "2024-W52";
        QTest::newRow("1 January 2026, a Thursday") << QDate(2026, 1, 1) << "2026-W01";
        QTest::newRow("31 December 2026, a Thursday") << QDate(2026, 12, 31) << "2026-W53";
        QTest::newRow("1 January 2027, a Friday") << QDate(2027, 1, 1) << "2026-W53";
        QTest::newRow("mid-year") << QDate(2026, 3, 18) << "2026-W12";
        QTest::newRow("invalid") << QDate() << "";
    }
    void iso_week()
    {
        QFETCH(QDate, day);
        QFETCH(QString, week);
        QCOMPARE(iso_week_name(day), week);
    }

    void row_cells()
    {
        QCOMPARE(history_columns(),
                 QStringList({"Date", "Title", "Size", "Format", "Status", "Path"}));
        // Markup in a title comes back unchanged, so the cells are plain text and whoever displays
        // them must not treat them as rich text.
        QCOMPARE(history_row_cells(stored("2026-01-02 03:04", "<b>T</b>", "1 KB", "MP4",
                                          "Completed", "/v/a.mp4")),
                 QStringList(
                         {"2026-01-02 03:04", "<b>T</b>", "1 KB", "MP4", "Completed", "/v/a.mp4"}));
        QCOMPARE(history_row_cells(HistoryEntry{{"status", "Failed"}, {"size", 12}}),
                 QStringList({"", "", "12", "", "Failed", ""}));
        // The filter rows above pass these same strings as their choice, so renaming one here
        // means renaming it there as well.
        QCOMPARE(history_filter_choices(),
                 QStringList({"All Downloads", "Completed", "Failed", "This Week", "This Month"}));
    }

    void status_colour_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("colour");
        QTest::newRow("Completed") << "Completed"
                                   << "#22c55e";
        QTest::newRow("COMPLETED with blanks") << " COMPLETED "
                                               << "#22c55e";
        QTest::newRow("Failed") << "Failed"
                                << "#f87171";
        QTest::newRow("failed") << "failed"
                                << "#f87171";
        // An empty result means no colour of its own. "Error" counts as failed for the filter but
        // gets no red here, so the two functions can't share one test for failure.
        QTest::newRow("Error keeps the usual colour") << "Error"
                                                      << "";
        QTest::newRow("Cancelled") << "Cancelled"
                                   << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void status_colour()
    {
        QFETCH(QString, status);
        QFETCH(QString, colour);
        QCOMPARE(history_status_colour(status, true), colour);
        // The light theme's white rows take deeper shades.
        const QString light = colour == u"#22c55e"   ? "#15803d"
                              : colour == u"#f87171" ? "#b91c1c"
                                                     : QString();
        QCOMPARE(history_status_colour(status, false), light);
    }
};

TOLBRIN_TEST_MAIN(TestHistoryRecords)

#include "tst_history_records.moc"
