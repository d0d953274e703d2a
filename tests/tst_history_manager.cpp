/*
 * Tests the download history store against real files: what it loads, what it keeps in memory and
 * what its background writer leaves on disk. A typical test puts a prepared file in place,
 * constructs a manager (which loads it at once), changes the history, waits for pending saves and
 * reads the file back with Qt's own JSON reader. The wait matters because saves run on another
 * thread. The tests share one temporary folder, so leftovers from an earlier test can matter to a
 * later one. The executable also has a second mode, chosen by an environment variable, in which it
 * acts as a process that exits in the middle of saving.
 */
#include "core/history_manager.h"
#include "support/test_env.h"
#include "support/test_processes.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

// Static, so it is constructed before main and exists in the child mode as well.
static TestHome testHome;

namespace {

// Entries differ only in title and path, both derived from n, so comparing with entry(501) proves
// which entry survived and not just how many did. The fixed date keeps two calls with the same n
// equal.
HistoryEntry entry(int n)
{
    HistoryEntry e;
    e.insert(QStringLiteral("date"), QStringLiteral("2025-03-01 14:05"));
    e.insert(QStringLiteral("title"), QStringLiteral("Video %1").arg(n));
    e.insert(QStringLiteral("size"), QStringLiteral("1.00 MB"));
    e.insert(QStringLiteral("format"), QStringLiteral("MP4"));
    e.insert(QStringLiteral("status"), QStringLiteral("Completed"));
    e.insert(QStringLiteral("path"), QStringLiteral("/videos/%1.mp4").arg(n));
    return e;
}

// A file that cannot be opened reads as empty, so a missing file shows up as a failed comparison
// in the calling test.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Missing, broken or non-array content gives an empty array, so the size checks that follow a call
// also prove that the file parsed.
QJsonArray readArray(const QString &path)
{
    return QJsonDocument::fromJson(readAll(path)).array();
}

// The file is closed when the function returns, so the bytes are on disk before a manager loads
// them. A failed QVERIFY here records the failure but returns only from this helper, not from the
// calling test.
void writeFile(const QString &path, const QByteArray &data)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(data);
}

// The history writers alive in this process, by the name the writer thread gives itself (the
// kernel keeps its first 15 bytes). Other threads of the process (the test library's, a
// sanitizer's, a thread pool's winding down) come and go on their own and are not counted.
int threadCount()
{
    // Linux lists each thread of the process as a folder here; without /proc the count is 0.
    const QDir tasks(QStringLiteral("/proc/self/task"));
    int writers = 0;
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile comm(tasks.filePath(task + QStringLiteral("/comm")));
        // The prefix is exactly the 15 bytes the kernel keeps, and startsWith allows for the
        // newline after the name. A thread that ends between the listing and the open is simply
        // not counted.
        if (comm.open(QIODevice::ReadOnly) && comm.readAll().startsWith("TolbrinHistoryW"))
            ++writers;
    }
    return writers;
}

// Numbers run from 0 to count - 1, so entriesJson(1500) ends with entry(1499). Qt's writer is used
// here, not the store's serializer, so the loading tests do not depend on the store's own output
// format.
QByteArray entriesJson(int count)
{
    QJsonArray array;
    for (int i = 0; i < count; ++i)
        array.append(entry(i));
    return QJsonDocument(array).toJson();
}

} // namespace

class TestHistoryManager : public QObject
{
    Q_OBJECT

private:
    // One folder for the whole run, removed with the test object. Only the two files named in init
    // are cleaned between tests.
    QTemporaryDir m_dir;
    QString file() const { return m_dir.filePath(QStringLiteral("download_history.json")); }

private slots:
    // Qt Test calls this before each test function and before each data row. Files set aside by
    // earlier rows stay, so tests that count them must delete them first.
    void init()
    {
        QFile::remove(file());
        QFile::remove(file() + QStringLiteral(".tmp"));
    }

    void default_location_is_the_config_folder()
    {
        HistoryManager manager;
        QCOMPARE(manager.history_file(),
                 testHome.data_dir() + QStringLiteral("/config/download_history.json"));
        QVERIFY(manager.get_all_entries()->isEmpty());
        QVERIFY(!QFile::exists(manager.history_file())); // nothing written without a change
    }

    // A history that cannot be loaded starts the session empty, and is kept: set aside under
    // its own name, which no save ever replaces.
    void bad_files_are_set_aside_data()
    {
        // An empty warning means that no load message is expected; setAside tells whether the file
        // must survive under a new name.
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("warning");
        QTest::addColumn<bool>("setAside");
        const QString unreadable = QStringLiteral("^Could not load history from disk: ");
        const QString notAList = QStringLiteral("^History file did not contain a list\\. "
                                                "Starting with empty history\\.$");
        QByteArray invalidByte = entriesJson(3);
        // Overwrites the "d" of "Video 1". The byte 0xff never occurs in valid UTF-8, while the
        // JSON structure around it stays intact, so the encoding alone makes the file unusable.
        invalidByte[invalidByte.indexOf("Video 1") + 2] = '\xff';
        // An empty file still warns, but holds nothing worth keeping.
        QTest::newRow("empty") << QByteArray() << unreadable << false;
        QTest::newRow("truncated") << entriesJson(3).left(40) << unreadable << true;
        QTest::newRow("not JSON") << QByteArray("hello, world") << unreadable << true;
        QTest::newRow("one invalid byte") << invalidByte << unreadable << true;
        // The brackets balance, so only the depth can make the load fail.
        QTest::newRow("too deep nesting")
                << QByteArray(2000, '[') + QByteArray(2000, ']') << unreadable << true;
        QTest::newRow("object") << QByteArray("{\"a\": 1}") << notAList << true;
        QTest::newRow("number") << QByteArray("42") << notAList << true;
        // Valid, but more than any history Tolbrin writes: not even read.
        QByteArray huge = entriesJson(3);
        // Spaces after the opening bracket are legal JSON, so the content stays valid while the
        // file grows past the limit by the size of the three entries.
        huge.insert(1, QByteArray(history::kMaxFileBytes, ' '));
        QTest::newRow("oversized") << huge << QString() << true;
    }

    void bad_files_are_set_aside()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, warning);
        QFETCH(bool, setAside);
        QDir folder(m_dir.path());
        // Otherwise files from earlier rows would be counted below.
        for (const QString &name : folder.entryList({QStringLiteral("*.corrupted_*")}))
            folder.remove(name);
        writeFile(file(), content);
        // Must be registered before the manager is constructed, since loading happens there. Qt
        // Test also fails the test if an announced message never arrives, so this checks the
        // warning as well as silencing it.
        if (!warning.isEmpty())
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(warning));
        if (setAside)
            QTest::ignoreMessage(
                    QtWarningMsg,
                    QRegularExpression(QStringLiteral(
                            "^Set the unusable history aside as .*download_history\\.json\\."
                            "corrupted_\\d{8}_\\d{6} \\(")));
        HistoryManager manager(nullptr, file());
        QVERIFY(manager.get_all_entries()->isEmpty());

        // The store must stay usable after a bad load, and these saves must leave the set-aside
        // copy alone.
        manager.add_entry(entry(1));
        manager.add_entry(entry(2));
        QVERIFY(manager.wait_for_pending_saves());
        const QJsonArray saved = readArray(file());
        QCOMPARE(saved.size(), 2);
        QCOMPARE(saved.at(1).toObject(), entry(2));

        const QStringList aside = folder.entryList({QStringLiteral("*.corrupted_*")});
        QCOMPARE(aside.size(), setAside ? 1 : 0);
        // Compared byte for byte: the damaged content is kept as it was, not rewritten.
        if (setAside)
            QCOMPARE(readAll(folder.filePath(aside.first())), content);
    }

    // A second damaged file in the same second gets a name of its own: nothing set aside is
    // ever replaced.
    void set_aside_files_are_never_replaced()
    {
        QDir folder(m_dir.path());
        for (const QString &name : folder.entryList({QStringLiteral("*.corrupted_*")}))
            folder.remove(name);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Could not load")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Set the unusable")));
        writeFile(file(), "first damaged");
        HistoryManager first(nullptr, file());
        // The earlier expectations were used up by the first manager, so the second needs its own
        // pair.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Could not load")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^Set the unusable")));
        writeFile(file(), "second damaged");
        HistoryManager second(nullptr, file());
        QStringList aside = folder.entryList({QStringLiteral("*.corrupted_*")});
        QCOMPARE(aside.size(), 2);
        QStringList contents;
        for (const QString &name : aside)
            contents << QString::fromUtf8(readAll(folder.filePath(name)));
        // The listing is ordered by file name, which need not follow the order of creation, so the
        // contents are sorted before comparing.
        contents.sort();
        QCOMPARE(contents, QStringList({"first damaged", "second damaged"}));
    }

    void non_object_entries_are_skipped()
    {
        // The number and the string are the two ignored items that the warning counts; the object
        // between them still loads.
        writeFile(file(), "[1, " + QJsonDocument(entry(1)).toJson() + ", \"x\"]");
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("^Ignored 2 history")));
        HistoryManager manager(nullptr, file());
        QCOMPARE(manager.get_all_entries()->size(), 1);
    }

    void oversized_file_loads_whole_then_trims()
    {
        writeFile(file(), entriesJson(1500));
        HistoryManager manager(nullptr, file());
        // Held across the change below, so the checks also show that trimming happens inside this
        // same list object.
        const auto live = manager.get_all_entries();
        QCOMPARE(live->size(), 1500);

        // Loading does not trim, adding does: 1501 entries minus the limit of 1000 drops numbers 0
        // to 500, so entry 501 becomes the first.
        manager.add_entry(entry(1500));
        QCOMPARE(live->size(), 1000);
        QCOMPARE(live->first(), entry(501));
        QCOMPARE(live->last(), entry(1500));
        QVERIFY(manager.wait_for_pending_saves());
        const QJsonArray saved = readArray(file());
        QCOMPARE(saved.size(), 1000);
        QCOMPARE(saved.first().toObject(), entry(501));
        QCOMPARE(saved.last().toObject(), entry(1500));
    }

    void full_history_drops_oldest_in_the_shared_list()
    {
        writeFile(file(), entriesJson(1000));
        HistoryManager manager(nullptr, file());
        const std::shared_ptr<HistoryList> windowView = manager.get_all_entries();
        QSignalSpy changed(&manager, &HistoryManager::history_changed);

        manager.add_entry(entry(1000));
        // Dropping the oldest entry and appending the new one count as a single change, with one
        // signal.
        QCOMPARE(changed.size(), 1);
        // Compares addresses: a holder of the list sees changes without asking for it again, so
        // the store must never swap in a new object.
        QCOMPARE(manager.get_all_entries().get(), windowView.get());
        QCOMPARE(windowView->size(), 1000);
        QCOMPARE(windowView->first(), entry(1));
        QVERIFY(manager.wait_for_pending_saves());
        const QJsonArray saved = readArray(file());
        QCOMPARE(saved.size(), 1000);
        QCOMPARE(saved.first().toObject(), entry(1));
        QCOMPARE(saved.last().toObject(), entry(1000));
    }

    void clear_writes_empty_array_and_keeps_the_list_object()
    {
        HistoryManager manager(nullptr, file());
        manager.add_entry(entry(1));
        const auto before = manager.get_all_entries();
        manager.clear_history();
        QCOMPARE(manager.get_all_entries().get(), before.get());
        QVERIFY(before->isEmpty());
        QVERIFY(manager.wait_for_pending_saves());
        // The exact bytes, with no trailing newline.
        QCOMPARE(readAll(file()), QByteArray("[]"));
    }

    void rapid_additions_all_reach_the_file_in_order()
    {
        {
            HistoryManager manager(nullptr, file());
            for (int i = 0; i < 3; ++i)
                manager.add_entry(entry(i));
            QVERIFY(manager.wait_for_pending_saves());
        }
        QCOMPARE(readArray(file()), QJsonArray({entry(0), entry(1), entry(2)}));

        // Many saves racing: the newest snapshot always wins.
        HistoryManager manager(nullptr, file());
        // Starts from the three entries loaded from disk and adds 197 without waiting in between,
        // which makes 200.
        for (int i = 3; i < 200; ++i)
            manager.add_entry(entry(i));
        QVERIFY(manager.wait_for_pending_saves());
        const QJsonArray saved = readArray(file());
        QCOMPARE(saved.size(), 200);
        QCOMPARE(saved.last().toObject(), entry(199));
        QVERIFY(!QFile::exists(file() + QStringLiteral(".tmp")));

        // The saved file loads back as the same history.
        HistoryManager reloaded(nullptr, file());
        QCOMPARE(*reloaded.get_all_entries(), *manager.get_all_entries());
    }

    void exact_file_format()
    {
        HistoryEntry e;
        // Inserted out of order, with an extra key: the six come first, in their order.
        e.insert(QStringLiteral("path"), QStringLiteral("C:\\Videos\\Ünïcode \"clip\".mp4"));
        e.insert(QStringLiteral("status"), QStringLiteral("Completed"));
        e.insert(QStringLiteral("format"), QStringLiteral("MP4"));
        e.insert(QStringLiteral("size"), QStringLiteral("1.50 KB"));
        e.insert(QStringLiteral("title"), QStringLiteral("日本語 🚀\ttab\nline\x01"));
        e.insert(QStringLiteral("date"), QStringLiteral("2025-03-01 14:05"));
        e.insert(QStringLiteral("extra"), QJsonArray({1, 2.5, true, QJsonValue()}));
        const QByteArray expected =
                QStringLiteral("[\n"
                               "  {\n"
                               "    \"date\": \"2025-03-01 14:05\",\n"
                               "    \"title\": \"日本語 🚀\\ttab\\nline\\u0001\",\n"
                               "    \"size\": \"1.50 KB\",\n"
                               "    \"format\": \"MP4\",\n"
                               "    \"status\": \"Completed\",\n"
                               "    \"path\": \"C:\\\\Videos\\\\Ünïcode \\\"clip\\\".mp4\",\n"
                               "    \"extra\": [\n"
                               "      1,\n"
                               "      2.5,\n"
                               "      true,\n"
                               "      null\n"
                               "    ]\n"
                               "  },\n"
                               "  {}\n"
                               "]")
                        .toUtf8();
        QCOMPARE(history::serialize({e, HistoryEntry()}), expected);
        QCOMPARE(history::serialize({}), QByteArray("[]"));

        // What we write, Qt's reader reads back unchanged.
        const QJsonArray back = QJsonDocument::fromJson(expected).array();
        QCOMPARE(back.at(0).toObject(), e);
    }

    void make_entry_fills_unknowns()
    {
        // Null strings everywhere except the status, the one value that must come through
        // unchanged.
        const HistoryEntry e = history::make_entry({}, {}, {}, QStringLiteral("Failed"), {});
        QCOMPARE(e.value(QStringLiteral("title")).toString(), QStringLiteral("Unknown Video"));
        QCOMPARE(e.value(QStringLiteral("size")).toString(), QStringLiteral("Unknown"));
        QCOMPARE(e.value(QStringLiteral("format")).toString(), QStringLiteral("Unknown"));
        QCOMPARE(e.value(QStringLiteral("path")).toString(), QStringLiteral("Unknown"));
        QCOMPARE(e.value(QStringLiteral("status")).toString(), QStringLiteral("Failed"));
        // The date is taken at the time of the call, so only its shape, down to the minute, can be
        // checked.
        QVERIFY(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d$"))
                        .match(e.value(QStringLiteral("date")).toString())
                        .hasMatch());
    }

    void failed_write_keeps_memory_and_previous_file()
    {
        // The target is a folder, so the final rename fails whoever runs the test.
        const QString blocked = m_dir.filePath(QStringLiteral("blocked.json"));
        // The inner folder makes the target non-empty and gives the test something to find intact
        // afterwards.
        QVERIFY(QDir().mkpath(blocked + QStringLiteral("/inner")));
        HistoryManager manager(nullptr, blocked);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(
                                                   "^Could not save history to disk: ")));
        manager.add_entry(entry(1));
        // True here although the write failed: the result says that no save is pending any more,
        // not that the saves succeeded.
        QVERIFY(manager.wait_for_pending_saves());
        QCOMPARE(manager.get_all_entries()->size(), 1);
        QVERIFY(QFileInfo(blocked + QStringLiteral("/inner")).isDir());
        QVERIFY(!QFile::exists(blocked + QStringLiteral(".tmp")));
    }

    void stray_tmp_from_an_abandoned_write_is_harmless()
    {
        writeFile(file(), entriesJson(2));
        // A half-written temporary file. Loading must take the two entries of the real file and
        // ignore this one; the next save then replaces it and renames it away.
        writeFile(file() + QStringLiteral(".tmp"), entriesJson(5).left(30));
        HistoryManager manager(nullptr, file());
        QCOMPARE(manager.get_all_entries()->size(), 2);
        manager.add_entry(entry(9));
        QVERIFY(manager.wait_for_pending_saves());
        QCOMPARE(readArray(file()).size(), 3);
        QVERIFY(!QFile::exists(file() + QStringLiteral(".tmp")));
    }

    void destroyed_right_after_changes_leaves_the_newest_file()
    {
        writeFile(file(), entriesJson(3));
        // A baseline, so the checks compare against whatever was already running.
        const int threadsBefore = threadCount();
        {
            HistoryManager manager(nullptr, file());
            HistoryEntry big = entry(7);
            // The large title makes each snapshot slow to write, so that later changes arrive
            // while a save is still running.
            big.insert(QStringLiteral("title"), QString(100000, u'y'));
            for (int i = 0; i < 20; ++i)
                manager.add_entry(big);
            // The twenty large entries must leave no trace: only the two added after this call may
            // be in the final file.
            manager.clear_history();
            manager.add_entry(entry(8));
            manager.add_entry(entry(9));
            // Never a thread per save: one writer takes the newest snapshot (and a next one may be
            // starting while the last one ends).
            QVERIFY(threadCount() <= threadsBefore + 2);
        }
        // The end of the store waited for what was still pending, and its writer has ended.
        QTRY_COMPARE(threadCount(), threadsBefore);
        const QJsonArray saved = readArray(file());
        QCOMPARE(saved.size(), 2);
        QCOMPARE(saved.at(0).toObject(), entry(8));
        QCOMPARE(saved.at(1).toObject(), entry(9));
        QVERIFY(!QFile::exists(file() + QStringLiteral(".tmp")));
    }

    void no_save_no_thread()
    {
        writeFile(file(), entriesJson(4));
        const int threadsBefore = threadCount();
        {
            HistoryManager manager(nullptr, file());
            QCOMPARE(manager.get_all_entries()->size(), 4);
            // Loading runs on the calling thread; a writer starts only once there is something to
            // save.
            QCOMPARE(threadCount(), threadsBefore);
        }
        QCOMPARE(threadCount(), threadsBefore);
        QCOMPARE(readArray(file()).size(), 4);
    }

    void exit_during_a_write_leaves_a_complete_file()
    {
        writeFile(file(), entriesJson(10));
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("TOLBRIN_HISTORY_EXIT_CHILD"), file());
        child.setProcessEnvironment(env);
        // Runs this same executable again; the variable set above sends its main into the child
        // branch instead of the tests.
        child.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(child.waitForFinished(30000));
        // Exiting while the writer may still be busy must not crash the process either.
        QCOMPARE(child.exitStatus(), QProcess::NormalExit);
        QCOMPARE(child.exitCode(), 0);
        // Either the old history or a newer complete one, never a broken file.
        const QJsonDocument doc = QJsonDocument::fromJson(readAll(file()));
        QVERIFY(doc.isArray());
        // The child adds five entries to the ten on disk: 10 means that no save finished, 15 that
        // the last one did.
        QVERIFY(doc.array().size() >= 10 && doc.array().size() <= 15);
    }

    void missing_folder_is_created_on_save()
    {
        // Neither a nor b exists yet, so the save has to create both levels.
        const QString nested = m_dir.filePath(QStringLiteral("a/b/download_history.json"));
        HistoryManager manager(nullptr, nested);
        manager.add_entry(entry(1));
        QVERIFY(manager.wait_for_pending_saves());
        QCOMPARE(readArray(nested).size(), 1);
    }
};

// Child mode of exit_during_a_write: start saves and end the process at once.
static HistoryManager *g_abandoned = nullptr;

int main(int argc, char *argv[])
{
    // Checked before anything else, so the child never creates a QCoreApplication and the store
    // has to work without one.
    const QString exitChild = qEnvironmentVariable("TOLBRIN_HISTORY_EXIT_CHILD");
    if (!exitChild.isEmpty()) {
        g_abandoned = new HistoryManager(nullptr, exitChild); // never destroyed: no waiting
        HistoryEntry big = entry(0);
        // Long enough to make it likely that the exit falls within a write.
        big.insert(QStringLiteral("title"), QString(200000, u'x'));
        for (int i = 0; i < 5; ++i)
            g_abandoned->add_entry(big);
        // Static objects are destroyed on exit, but not the manager on the heap, so its destructor
        // cannot wait for the pending saves. Whatever the writer had reached is what the parent
        // finds.
        std::exit(0);
    }
    mark_child_processes();
    QCoreApplication app(argc, argv);
    TestHistoryManager test;
    return finish_tests(QTest::qExec(&test, argc, argv));
}
#include "tst_history_manager.moc"
