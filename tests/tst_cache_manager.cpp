/*
 * Runs the cache manager against real files in its own cache folder and checks, path by path, what
 * a clean-up removes and what it leaves. The manager and the configuration store are shared by the
 * whole process, so initTestCase fetches the manager once, and init empties the four folders and
 * restores the settings before each test row. A test then makes files of chosen size and age,
 * changes settings through the store if it needs to, calls the manager and looks at the disk.
 */
#include "core/utils/cache_manager.h"
#include "core/utils/config_store.h"
#include "core/utils/system_utils.h"
#include "support/test_env.h"
#include "support/test_main.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QThread>

#include <atomic>
#include <thread>

namespace {

constexpr qint64 kMiB = 1024 * 1024;

// A file of the given (sparse) size and age.
void makeFile(const QString &path, qint64 size, double age_days)
{
    // Creates missing parent folders, so a name such as "nested/c.part" needs no preparation by
    // the caller.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // A failed check in a helper returns from the helper only. The failure is recorded, but the
    // calling test carries on with its next line.
    QVERIFY2(file.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    if (size > 0)
        QVERIFY(file.resize(size));
    // Closed before the age is set, so that no later write through this handle can move the
    // modification time.
    file.close();
    // Days become whole seconds: 0.5 gives 43200 and 1.2 gives 103680.
    QVERIFY(set_file_age(path, qint64(age_days * 86400)));
}

// The parameters are raw JSON values so that a test can store a value of the wrong kind, such as
// text for the number of days. Loading first and changing two keys keeps the other settings as
// they were.
void setCacheConfig(const QJsonValue &enabled, const QJsonValue &retention)
{
    ConfigManager *store = get_config_manager();
    QVERIFY(store);
    Config config = store->load_config();
    config.insert(QStringLiteral("cache_enabled"), enabled);
    config.insert(QStringLiteral("cache_retention_days"), retention);
    QVERIFY(store->save_config(config));
}

// Removes the folder with its subfolders, then makes it again, so the path exists and is empty
// afterwards.
void emptyFolder(const QString &folder)
{
    QDir dir(folder);
    dir.removeRecursively();
    QDir().mkpath(folder);
}

} // namespace

class TestCacheManager : public QObject
{
    Q_OBJECT

private:
    CacheManager *m_cache{nullptr};
    QString sub(const char *name, const QString &file = {}) const
    {
        // With no file name the result is the folder itself; otherwise it is a path inside it. It
        // uses m_cache, so it works only after initTestCase has set the pointer.
        const QString folder = QDir(m_cache->cache_dir()).filePath(QLatin1String(name));
        return file.isEmpty() ? folder : QDir(folder).filePath(file);
    }

private slots:
    void initTestCase()
    {
        m_cache = get_cache_manager();
        QVERIFY(m_cache);
        QCOMPARE(get_cache_manager(), m_cache);
        QCOMPARE(m_cache->cache_dir(), home_data_dir() + QStringLiteral("/cache"));
        for (const char *name : {"video_info", "thumbnails", "temp", "downloads"})
            QVERIFY(QFileInfo(sub(name)).isDir());
    }

    // Qt Test calls this before every test function and every data row. Files left by one row
    // would otherwise count towards the sizes and limits of the next.
    void init()
    {
        for (const char *name : {"video_info", "thumbnails", "temp", "downloads"})
            emptyFolder(sub(name));
        setCacheConfig(true, 7);
    }

    void one_manager_whichever_thread_asks_first()
    {
        CacheManager *fromWorker = nullptr;
        // The join below both ends the thread and makes its write to fromWorker visible here. The
        // manager must also belong to the application's thread, since that decides where its
        // queued slots and timers run.
        std::thread worker([&] { fromWorker = get_cache_manager(); });
        worker.join();
        QCOMPARE(fromWorker, m_cache);
        QCOMPARE(m_cache->thread(), QCoreApplication::instance()->thread());
    }

    void stats_count_the_three_folders()
    {
        makeFile(sub("video_info", QStringLiteral("a.json")), 1000, 0);
        makeFile(sub("thumbnails", QStringLiteral("b.jpg")), 2000, 0);
        // The nested file shows that sizes are summed through subfolders: 1000 + 2000 + 3000 =
        // 6000, with the 50000 bytes in downloads left out.
        makeFile(sub("temp", QStringLiteral("nested/c.part")), 3000, 0);
        makeFile(sub("downloads", QStringLiteral("d.mp4")), 50000, 0);
        const QVariantMap stats = m_cache->get_cache_stats();
        QCOMPARE(stats.value(QStringLiteral("total_size_bytes")).toLongLong(), 6000);
        QCOMPARE(stats.value(QStringLiteral("thumbnails_size_bytes")).toLongLong(), 2000);
    }

    // Each row puts one age on either side of the retention that should apply. For 500 days, cut
    // to 90, the file of 89 days stays and the one of 91 goes.
    void cleanup_by_retention_data()
    {
        QTest::addColumn<QJsonValue>("retention");
        QTest::addColumn<double>("kept_age");
        QTest::addColumn<double>("deleted_age");
        QTest::newRow("default 7") << QJsonValue(7) << 6.5 << 7.5;
        QTest::newRow("0 becomes 1") << QJsonValue(0) << 0.5 << 1.5;
        QTest::newRow("negative becomes 1") << QJsonValue(-4) << 0.5 << 1.5;
        QTest::newRow("500 becomes 90") << QJsonValue(500) << 89.0 << 91.0;
        QTest::newRow("wrong kind gives 7") << QJsonValue(QStringLiteral("many")) << 6.5 << 7.5;
    }

    void cleanup_by_retention()
    {
        QFETCH(QJsonValue, retention);
        QFETCH(double, kept_age);
        QFETCH(double, deleted_age);
        setCacheConfig(true, retention);
        makeFile(sub("video_info", QStringLiteral("old.json")), 10, deleted_age);
        makeFile(sub("video_info", QStringLiteral("new.json")), 10, kept_age);
        makeFile(sub("video_info", QStringLiteral("old.txt")), 10, 200); // not *.json
        makeFile(sub("thumbnails", QStringLiteral("old.jpg")), 10, deleted_age);
        makeFile(sub("thumbnails", QStringLiteral("new.jpg")), 10, kept_age);
        makeFile(sub("thumbnails", QStringLiteral("old.png")), 10, 200); // not *.jpg
        // These two ages stay the same in every row, with retentions from 1 to 90 days, so the
        // limit for temp does not follow the retention setting.
        makeFile(sub("temp", QStringLiteral("day_old.part")), 10, 1.2);
        makeFile(sub("temp", QStringLiteral("fresh.part")), 10, 0.5);
        makeFile(sub("downloads", QStringLiteral("ancient.mp4")), 10, 400);

        m_cache->cleanup_expired_cache();

        QVERIFY(!QFile::exists(sub("video_info", QStringLiteral("old.json"))));
        QVERIFY(QFile::exists(sub("video_info", QStringLiteral("new.json"))));
        QVERIFY(QFile::exists(sub("video_info", QStringLiteral("old.txt"))));
        QVERIFY(!QFile::exists(sub("thumbnails", QStringLiteral("old.jpg"))));
        QVERIFY(QFile::exists(sub("thumbnails", QStringLiteral("new.jpg"))));
        QVERIFY(QFile::exists(sub("thumbnails", QStringLiteral("old.png"))));
        QVERIFY(!QFile::exists(sub("temp", QStringLiteral("day_old.part"))));
        QVERIFY(QFile::exists(sub("temp", QStringLiteral("fresh.part"))));
        QVERIFY(QFile::exists(sub("downloads", QStringLiteral("ancient.mp4"))));
    }

    void disabled_cache_clears_only_the_three_folders()
    {
        // The files below are all new, so their age cannot be the reason they go; only the switch
        // can.
        setCacheConfig(false, 7);
        makeFile(sub("video_info", QStringLiteral("a.json")), 10, 0);
        makeFile(sub("thumbnails", QStringLiteral("b.jpg")), 10, 0);
        // A dot file has to go as well. The listings below ask for QDir::Hidden, because without
        // it a hidden file left behind would not be counted.
        makeFile(sub("thumbnails", QStringLiteral(".hidden")), 10, 0);
        makeFile(sub("temp", QStringLiteral("c")), 10, 0);
        // Only files directly in a folder are cleared; this one lies a level deeper and stays.
        makeFile(sub("temp", QStringLiteral("keep/inner.part")), 10, 0);
        makeFile(sub("downloads", QStringLiteral("d.mp4")), 10, 0);
        makeFile(m_cache->cache_dir() + QStringLiteral("/top.txt"), 10, 0);

        m_cache->cleanup_expired_cache();

        QCOMPARE(QDir(sub("video_info")).entryList(QDir::Files | QDir::Hidden).size(), 0);
        QCOMPARE(QDir(sub("thumbnails")).entryList(QDir::Files | QDir::Hidden).size(), 0);
        QCOMPARE(QDir(sub("temp")).entryList(QDir::Files | QDir::Hidden).size(), 0);
        QVERIFY(QFile::exists(sub("temp", QStringLiteral("keep/inner.part"))));
        QVERIFY(QFile::exists(sub("downloads", QStringLiteral("d.mp4"))));
        QVERIFY(QFile::exists(m_cache->cache_dir() + QStringLiteral("/top.txt")));
        // This file lies beside the four folders, where init does not clean, so the test removes
        // it itself.
        QFile::remove(m_cache->cache_dir() + QStringLiteral("/top.txt"));
    }

    void clear_all_counts_and_skips_folders()
    {
        makeFile(sub("video_info", QStringLiteral("a.json")), 10, 0);
        makeFile(sub("thumbnails", QStringLiteral("b.jpg")), 10, 0);
        makeFile(sub("thumbnails", QStringLiteral("unreadable.jpg")), 10, 0);
        // On Unix, deleting a file needs write permission on its folder and not on the file, so
        // this one still counts among the three removed.
        QFile::setPermissions(sub("thumbnails", QStringLiteral("unreadable.jpg")), {});
        QDir().mkpath(sub("thumbnails", QStringLiteral("locked")));
        makeFile(sub("thumbnails", QStringLiteral("locked/x.jpg")), 10, 0);
        QFile::setPermissions(sub("thumbnails", QStringLiteral("locked")), {});
        QCOMPARE(m_cache->clear_all_cache(), 3);
        // The rights come back before the next check, which could not look into the folder without
        // them, and so that init can remove it later.
        QFile::setPermissions(sub("thumbnails", QStringLiteral("locked")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY(QFile::exists(sub("thumbnails", QStringLiteral("locked/x.jpg"))));
        // Only the "locked" folder is left, and neither it nor its content counts as a removed
        // file.
        QCOMPARE(m_cache->clear_all_cache(), 0);
    }

    void whole_cache_limit_deletes_oldest_first()
    {
        // 40 MiB of downloads count towards the limit but are never deleted.
        makeFile(sub("downloads", QStringLiteral("big.mp4")), 40 * kMiB, 0);
        // 8 files of 10 MiB, f0 oldest: 120 MiB in all, 20 MiB over.
        const char *folders[] = {"video_info", "thumbnails", "temp"};
        // The files go round the folders: f0, f3 and f6 to video_info, f1, f4 and f7 to
        // thumbnails, f2 and f5 to temp. Thumbnails hold 30 MiB, below their own limit of 50, so
        // only the limit for the whole cache can act.
        for (int i = 0; i < 8; ++i) {
            const char *folder = folders[i % 3];
            const QString name = QStringLiteral("f%1").arg(i) +
                                 (i % 3 == 0 ? QStringLiteral(".json") : QStringLiteral(".jpg"));
            // Ages run from 0.5 down to 0.43 days, too young for the retention or the temp limit
            // to remove anything.
            makeFile(sub(folder, name), 10 * kMiB, 0.5 - i * 0.01);
        }
        m_cache->cleanup_expired_cache();
        // The two oldest files lie in different folders, so age is compared across the whole cache
        // and not folder by folder. Removing f0 and f1 frees exactly the 20 MiB needed.
        QVERIFY(!QFile::exists(sub("video_info", QStringLiteral("f0.json"))));
        QVERIFY(!QFile::exists(sub("thumbnails", QStringLiteral("f1.jpg"))));
        QVERIFY(QFile::exists(sub("temp", QStringLiteral("f2.jpg"))));
        QVERIFY(QFile::exists(sub("downloads", QStringLiteral("big.mp4"))));
        QCOMPARE(totalSize(), 100 * kMiB);
    }

    void folder_limit_oldest_first_data()
    {
        QTest::addColumn<int>("files");
        QTest::addColumn<int>("expected_removed");
        // Twelve files of 5 MiB make 60, so two must go; ten make exactly 50, and a folder at its
        // limit is not over it.
        QTest::newRow("60 MiB shrinks to 50") << 12 << 2;
        QTest::newRow("exactly 50 MiB untouched") << 10 << 0;
    }

    void folder_limit_oldest_first()
    {
        QFETCH(int, files);
        QFETCH(int, expected_removed);
        for (int i = 0; i < files; ++i)
            makeFile(sub("thumbnails", QStringLiteral("t%1.jpg").arg(i, 2, 10, QLatin1Char('0'))),
                     5 * kMiB, 10 - i * 0.1);
        QDir().mkpath(sub("thumbnails", QStringLiteral("sub")));
        // This file is the oldest and would be first to go, and its 30 MiB would push the total
        // further over. It is neither counted nor deleted, because it lies in a subfolder.
        makeFile(sub("thumbnails", QStringLiteral("sub/inner.jpg")), 30 * kMiB, 50);
        QCOMPARE(CacheManager::enforce_folder_limit(sub("thumbnails"),
                                                    CacheManager::kMaxThumbnailBytes),
                 expected_removed);
        // With two removals expected, t00 and t01 must be gone and t02 onwards present, which
        // checks the order as well as the number.
        for (int i = 0; i < files; ++i) {
            QCOMPARE(QFile::exists(sub("thumbnails",
                                       QStringLiteral("t%1.jpg").arg(i, 2, 10, QLatin1Char('0')))),
                     i >= expected_removed);
        }
        QVERIFY(QFile::exists(sub("thumbnails", QStringLiteral("sub/inner.jpg"))));
    }

    void files_vanishing_under_the_clean_up()
    {
        // Another thread deletes and recreates files while the limits run: nothing may crash.
        for (int i = 0; i < 200; ++i)
            makeFile(sub("thumbnails", QStringLiteral("v%1.jpg").arg(i)), kMiB, 1 + i * 0.001);
        std::atomic_bool stop{false};
        // Each pass deletes the next file or, if it is already gone, makes it again. The lambda
        // uses locals of this test by reference, so the thread must be joined before they go out
        // of scope.
        std::thread churn([&] {
            int i = 0;
            while (!stop) {
                const QString path = sub("thumbnails", QStringLiteral("v%1.jpg").arg(i++ % 200));
                if (!QFile::remove(path)) {
                    QFile file(path);
                    if (file.open(QIODevice::WriteOnly))
                        file.resize(kMiB);
                }
            }
        });
        // There are no checks inside this loop: one that failed would return with the thread still
        // joinable, and destroying such a std::thread ends the program.
        for (int round = 0; round < 20; ++round) {
            CacheManager::enforce_folder_limit(sub("thumbnails"), 10 * kMiB);
            m_cache->get_cache_stats();
            m_cache->cleanup_expired_cache();
        }
        stop = true;
        churn.join();
        // Files may have come back after the last pass. With the other thread joined nothing adds
        // more, so one further call gives a firm upper bound to check.
        CacheManager::enforce_folder_limit(sub("thumbnails"), 10 * kMiB);
        QVERIFY(m_cache->get_cache_stats()
                        .value(QStringLiteral("thumbnails_size_bytes"))
                        .toLongLong() <= 10 * kMiB);
    }

private:
    // Sums files directly in the four folders, downloads included, and does not descend into
    // subfolders.
    qint64 totalSize() const
    {
        qint64 total = 0;
        for (const char *name : {"video_info", "thumbnails", "temp", "downloads"}) {
            const QFileInfoList infos = QDir(sub(name)).entryInfoList(QDir::Files);
            for (const QFileInfo &info : infos)
                total += info.size();
        }
        return total;
    }
};

TOLBRIN_TEST_MAIN(TestCacheManager)
#include "tst_cache_manager.moc"
