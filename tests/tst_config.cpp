/*
 * Writes, damages and reloads configuration files, then checks both the Config that comes back and
 * the bytes left on disk. Tests of the store build a ConfigManager over a temporary folder of
 * their own, and the raw file helpers go round it, so a test can change the file without the store
 * being told. Two layers are told apart: load_config() checks values by JSON kind, while
 * validate_and_fix_config() also repairs values out of range, and load_enhanced_configuration()
 * gives the repaired result from the process-wide store. That store outlives a test, so the tests
 * that use it call reset_config_manager_for_tests() before relying on the current HOME.
 */
#include "core/config_manager.h"
#include "core/utils/config_store.h"
#include "core/utils/file_utils.h"
#include "support/log_capture.h"
#include "support/test_env.h"
#include "support/test_main.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <csignal>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// An empty result means either an empty file or one that could not be opened; the two look alike
// to the caller.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Truncates and rewrites the file in place instead of replacing it. QVERIFY returns from this
// helper alone: when the file cannot be opened the test is marked as failed, but the calling slot
// runs on.
void writeAll(const QString &path, const QByteArray &data)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(data);
}

// Bytes this process has handed to write() so far.
qint64 bytesWritten()
{
    // The kernel's per-process counters; "wchar" adds up the bytes passed to write calls whether
    // or not they have reached the disk, and covers the whole process, not one file.
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : io.readAll().split('\n')) {
        // The prefix is 7 characters long, so "wchar: 1234" yields 1234.
        if (line.startsWith("wchar: "))
            return line.mid(7).toLongLong();
    }
    return -1;
}

} // namespace

// QtTest runs the private slots in the order they are declared, and a slot ending in _data
// supplies the rows for the slot named before the suffix. The m_home member is built after the
// TestHome in the test program's main(), so its folder is the HOME that the tests see.
class TestConfig : public QObject
{
    Q_OBJECT

    TestHome m_home;

private slots:
    // Starts from an empty folder, so the load itself has to create the file.
    void first_load_writes_all_defaults_sorted()
    {
        QTemporaryDir dir;
        ConfigManager store(dir.path());
        const Config config = store.load_config();
        // The number of keys in the default configuration. It is repeated in several tests here,
        // so adding or removing a default means changing each of them.
        QCOMPARE(config.size(), 56);

        const QByteArray text = readAll(store.config_path());
        QVERIFY(text.startsWith("{\n    \"animation_enabled\": true,\n"));
        const QJsonObject written = QJsonDocument::fromJson(text).object();
        QCOMPARE(written.size(), 56);
        // Keys appear in sorted order and nested objects are indented by four more blanks.
        QStringList keysInFile;
        // Matches a quote after exactly four blanks at the start of a line. Keys of nested objects
        // are indented by eight, so their fifth character is a blank and they are left out of the
        // list.
        static const QRegularExpression topKey(QStringLiteral("^    \"(\\w+)\":"),
                                               QRegularExpression::MultilineOption);
        for (auto it = topKey.globalMatch(QString::fromUtf8(text)); it.hasNext();)
            keysInFile << it.next().captured(1);
        QStringList sorted = keysInFile;
        sorted.sort();
        QCOMPARE(keysInFile, sorted);
        QCOMPARE(keysInFile.size(), 56);
        QVERIFY(text.contains("\n        \"high\": {\n            \"audio\": \"320kbps\","));
        QCOMPARE(config.value(QStringLiteral("max_log_size_mb")).toInt(), 10);
        QCOMPARE(config.value(QStringLiteral("first_run")).toBool(), true);
        QVERIFY(!QFile::exists(store.config_path() + QStringLiteral(".tmp")));
    }

    // A value of the wrong JSON kind gives way to the default with a warning; one of the right
    // kind is kept. Ranges play no part at this stage: a font size of 30 stays 30 here, although
    // repair_data() expects it to become 11.
    void merge_by_kind_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("expected");
        QTest::addColumn<bool>("warned");
        QTest::newRow("whole number kept")
                << QByteArray(R"({"font_size": 30})") << "font_size" << QJsonValue(30) << false;
        QTest::newRow("text for a number")
                << QByteArray(R"({"font_size": "12"})") << "font_size" << QJsonValue(11) << true;
        // JSON has a single number type, so a whole number has to be told from a fraction by its
        // value: 30 passes, 12.5 does not.
        QTest::newRow("fraction for a number")
                << QByteArray(R"({"font_size": 12.5})") << "font_size" << QJsonValue(11) << true;
        // Zero is not read as false at load: the default, true, comes back. Turning numbers into
        // switches is left to validate_and_fix_config().
        QTest::newRow("number for a switch")
                << QByteArray(R"({"save_logs": 0})") << "save_logs" << QJsonValue(true) << true;
        QTest::newRow("switch for a number") << QByteArray(R"({"retry_attempts": true})")
                                             << "retry_attempts" << QJsonValue(3) << true;
        QTest::newRow("null for text") << QByteArray(R"({"theme": null})") << "theme"
                                       << QJsonValue(QStringLiteral("light_theme")) << true;
        QTest::newRow("list for an object")
                << QByteArray(R"({"quality_presets": []})") << "quality_presets"
                << QJsonValue(default_config().value(QStringLiteral("quality_presets"))) << true;
        QTest::newRow("text kept") << QByteArray(R"({"theme": "dark_theme"})") << "theme"
                                   << QJsonValue(QStringLiteral("dark_theme")) << false;
        // The bytes c3 a9 are the UTF-8 form of é, written as escapes so the input does not depend
        // on this file's own encoding.
        QTest::newRow("non-ASCII text kept")
                << QByteArray("{\"default_output_dir\": \"/tmp/Vid\xc3\xa9os\"}")
                << "default_output_dir" << QJsonValue(QStringLiteral("/tmp/Vidéos")) << false;
    }

    void merge_by_kind()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, key);
        QFETCH(QJsonValue, expected);
        QFETCH(bool, warned);
        QTemporaryDir dir;
        ConfigManager store(dir.path());
        writeAll(store.config_path(), json);
        LogCapture log(LogCapture::PassOn::Nothing);
        const Config config = store.load_config();
        QCOMPARE(config.value(key), expected);
        // The file held a single key; the others must have been filled in from the defaults.
        QCOMPARE(config.size(), 56);
        // Compared with the expected flag rather than just verified, so a warning about a value
        // that was kept fails the test too.
        QCOMPARE(log.contains(QStringLiteral("Config value '") + key +
                              QStringLiteral("' has wrong type, using default")),
                 warned);
    }

    // Keys without a default must pass through a load and a save unchanged, or settings written by
    // something else would be lost at the first save.
    void unknown_keys_survive_load_and_save()
    {
        QTemporaryDir dir;
        ConfigManager store(dir.path());
        writeAll(store.config_path(), R"({"my_extra": [1, 2], "ytdlp_path": "/x/yt-dlp"})");
        Config config = store.load_config();
        // The extra parentheses keep the comma inside the braces from being taken as a separator
        // of macro arguments.
        QCOMPARE(config.value(QStringLiteral("my_extra")).toArray(), (QJsonArray{1, 2}));
        config.insert(QStringLiteral("font_size"), 14);
        QVERIFY(store.save_config(config));
        const QJsonObject onDisk = QJsonDocument::fromJson(readAll(store.config_path())).object();
        QCOMPARE(onDisk.value(QStringLiteral("my_extra")).toArray(), (QJsonArray{1, 2}));
        QCOMPARE(onDisk.value(QStringLiteral("ytdlp_path")).toString(),
                 QStringLiteral("/x/yt-dlp"));
        QCOMPARE(onDisk.value(QStringLiteral("font_size")).toInt(), 14);
    }

    // corruptedCopy is true for content that is not valid JSON. The array is valid JSON but not an
    // object, so it gives the defaults without a copy being set aside.
    void unusable_files_give_defaults_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("corruptedCopy");
        QTest::newRow("open brace") << QByteArray("{") << true;
        QTest::newRow("empty") << QByteArray() << true;
        QTest::newRow("truncated") << QByteArray("{\"theme\": \"dark_th") << true;
        // The length is passed because the data begins with a zero byte, at which the constructor
        // would otherwise stop: 4 escaped bytes and the 7 letters of "garbage" make 11.
        QTest::newRow("binary") << QByteArray("\x00\xff\xfe\x01garbage", 11) << true;
        QTest::newRow("array") << QByteArray("[1, 2]") << false;
    }

    void unusable_files_give_defaults()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, corruptedCopy);
        QTemporaryDir dir;
        ConfigManager store(dir.path());
        writeAll(store.config_path(), content);
        const Config config = store.load_config();
        QCOMPARE(config, default_config());
        // The user's file is kept as it was until a save replaces it.
        QCOMPARE(readAll(store.config_path()), content);
        const QStringList copies =
                QDir(dir.path()).entryList({QStringLiteral("config.json.corrupted_*")});
        // Counted before first() is used below, which needs a list that is not empty.
        QCOMPARE(copies.size(), corruptedCopy ? 1 : 0);
        if (corruptedCopy) {
            QVERIFY(QRegularExpression(QStringLiteral("^config\\.json\\.corrupted_\\d{8}_\\d{6}$"))
                            .match(copies.first())
                            .hasMatch());
            QCOMPARE(readAll(dir.filePath(copies.first())), content);
        }
        // The backup keeps configurations that loaded cleanly only: not this one.
        QVERIFY(store.save_config(config));
        QVERIFY(!QFile::exists(store.config_path() + QStringLiteral(".backup")));
        QCOMPARE(QJsonDocument::fromJson(readAll(store.config_path())).object(), config);
    }

    // A value the JSON reader refuses (a number beyond what a double holds, bytes that are not
    // UTF-8) falls back to its own key's default; every other setting is kept.
    void one_bad_value_resets_its_own_key_data()
    {
        // The rows set theme and max_concurrent_downloads to values other than their defaults, so
        // falling back to the defaults as a whole cannot pass for keeping them.
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("expected");
        QTest::newRow("number beyond range")
                << QByteArray(
                           R"({"font_size": 1e400, "theme": "dark_theme", "max_concurrent_downloads": 4})")
                << "font_size" << QJsonValue(11);
        // Here the number is followed by the closing brace instead of a comma, so its end has to
        // be found without one.
        QTest::newRow("negative number beyond range, last in the file")
                << QByteArray(
                           R"({"theme": "dark_theme", "max_concurrent_downloads": 4, "network_timeout": -2E+999})")
                << "network_timeout" << QJsonValue(30);
        QTest::newRow("two of them")
                << QByteArray(
                           R"({"retry_attempts":1e999,"theme":"dark_theme","font_size":-1e999,"max_concurrent_downloads":4})")
                << "retry_attempts" << QJsonValue(3);
        // After the two bad bytes the text holds an escaped quote. Taking that quote for the end
        // of the value would cut it short and spoil the keys that follow.
        QTest::newRow("text that is not UTF-8")
                << QByteArray("{\"default_output_dir\": \"/v/\xff\xfe \\\" x\", \"theme\": "
                              "\"dark_theme\", \"max_concurrent_downloads\": 4}")
                << "default_output_dir" << QJsonValue(QString());
    }
    void one_bad_value_resets_its_own_key()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, key);
        QFETCH(QJsonValue, expected);
        QTemporaryDir dir;
        ConfigManager store(dir.path());
        writeAll(store.config_path(), json);
        LogCapture log(LogCapture::PassOn::Nothing);
        const Config config = store.load_config();
        QCOMPARE(config.value(key), expected);
        QCOMPARE(config.value(QStringLiteral("theme")).toString(), QStringLiteral("dark_theme"));
        QCOMPARE(config.value(QStringLiteral("max_concurrent_downloads")).toInt(), 4);
        // The key that was refused is still present, holding its default, so the count does not
        // drop.
        QCOMPARE(config.size(), 56);
        QVERIFY(log.contains(QStringLiteral("Config value '") + key +
                             QStringLiteral("' has wrong type, using default")));
        // The file as it was is kept beside it, as any file that is not valid JSON.
        QCOMPARE(QDir(dir.path()).entryList({QStringLiteral("config.json.corrupted_*")}).size(), 1);
    }

    // A file larger than any configuration is set aside unread; the defaults take its place.
    void oversized_file_is_set_aside()
    {
        QTemporaryDir dir;
        ConfigManager store(dir.path());
        QByteArray huge = "{\"theme\": \"dark_theme\", \"padding\": \"";
        // The padding alone is as long as the limit, so the text around it takes the file over.
        // The content is otherwise valid JSON, which leaves size as the one reason to refuse it.
        huge += QByteArray(ConfigManager::max_file_size, 'x') + "\"}";
        writeAll(store.config_path(), huge);
        LogCapture log(LogCapture::PassOn::Nothing);
        const Config config = store.load_config();
        QCOMPARE(config, default_config());
        QVERIFY(log.contains(QStringLiteral("larger than")));
        const QStringList aside =
                QDir(dir.path()).entryList({QStringLiteral("config.json.corrupted_*")});
        // A file that merely fails to parse stays in place until the next save; this one is moved
        // away during the load, whole, and the copy must match it byte for byte.
        QCOMPARE(aside.size(), 1);
        QCOMPARE(readAll(dir.filePath(aside.first())), huge);
        // The defaults were written in its place.
        QCOMPARE(QJsonDocument::fromJson(readAll(store.config_path())).object(), default_config());
    }

    // ".backup" holds the last configuration that loaded cleanly, and a save writes the
    // configuration once: the backup is the previous file kept, not a second copy.
    void backup_holds_the_last_clean_configuration()
    {
        QTemporaryDir dir;
        ConfigManager store(dir.path());
        const QString backup = store.config_path() + QStringLiteral(".backup");
        Config config = store.load_config();
        config.insert(QStringLiteral("theme"), QStringLiteral("dark_theme"));
        // Makes the file large enough for the write count below to tell one copy from two,
        // whatever small writes happen besides.
        config.insert(QStringLiteral("padding"), QString(300000, u'x'));
        QVERIFY(store.save_config(config));
        const QByteArray clean = readAll(store.config_path());

        config.insert(QStringLiteral("font_size"), 14);
        // The counter covers the whole process, so the two readings enclose the save and nothing
        // else.
        const qint64 before = bytesWritten();
        QVERIFY(store.save_config(config));
        const qint64 written = bytesWritten() - before;
        QCOMPARE(readAll(backup), clean);
        // The file is a little over 300000 bytes, which puts the limit a little over 450000. One
        // write of about 300000 passes; writing a backup copy as well would come to about 600000
        // and fail.
        QVERIFY2(written < clean.size() * 3 / 2,
                 qPrintable(QStringLiteral("%1 bytes written for a file of %2")
                                    .arg(written)
                                    .arg(clean.size())));

        // A damaged file (here damaged in place) is not backed up over the clean one.
        writeAll(store.config_path(), "{\"theme\": ");
        // This load is how the store learns that the file is damaged; the save after it must then
        // leave the backup alone.
        const Config defaults = store.load_config();
        QCOMPARE(defaults, default_config());
        QVERIFY(store.save_config(defaults));
        QCOMPARE(readAll(backup), clean);
        // Nor is one changed behind the store's back that no longer loads.
        writeAll(store.config_path(), "[1]");
        // No load comes between the change and this save, so the save itself has to find out that
        // the file on disk is not a usable configuration.
        QVERIFY(store.save_config(defaults));
        QCOMPARE(readAll(backup), clean);
        // One changed behind its back that loads is.
        writeAll(store.config_path(), R"({"font_size": 16})");
        QVERIFY(store.save_config(defaults));
        // The backup is the previous file as it stood, with its one key, not the configuration
        // merged with the defaults.
        QCOMPARE(readAll(backup), QByteArray(R"({"font_size": 16})"));
    }

    // The store answers from its cache while the file looks unchanged. Both directions are
    // checked: a changed file is read again, and one with the same time stamp is not.
    void unchanged_file_is_read_once_and_changes_within_a_second_are_seen()
    {
        QTemporaryDir dir;
        ConfigManager store(dir.path());
        store.load_config();
        Config first = store.load_config();
        // A copy: changing it leaves the store's cache alone.
        first.insert(QStringLiteral("font_size"), 20);
        QCOMPARE(store.load_config().value(QStringLiteral("font_size")).toInt(), 11);

        // Replace the file behind the store's back within the same second: the nanosecond
        // modification time still differs.
        writeAll(store.config_path(), R"({"font_size": 16})");
        QCOMPARE(store.load_config().value(QStringLiteral("font_size")).toInt(), 16);

        // An unchanged file is not parsed again: scribble over it but restore its time stamp.
        const QString path = store.config_path();
        // Taken while the file still holds 16, the content the store has cached, so that its times
        // can be put back after the overwrite.
        struct stat before
        {
        };
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &before), 0);
        // The new text has the same length as the old, so once the time is restored neither size
        // nor modification time gives the change away. Getting 16 rather than 18 then shows that
        // the cache answered.
        writeAll(path, R"({"font_size": 18})");
        // utimensat() expects the access time first and the modification time second, both with
        // their nanoseconds; rounding to seconds would make the file look changed.
        const struct timespec times[2] = {before.st_atim, before.st_mtim};
        QCOMPARE(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
        QCOMPARE(store.load_config().value(QStringLiteral("font_size")).toInt(), 16);
    }

    void backup_keeps_the_old_file_and_its_time()
    {
        QTemporaryDir dir;
        ConfigManager store(dir.path());
        writeAll(store.config_path(), R"({"theme": "dark_theme"})");
        // An hour in the past, so a backup stamped with the time of the save could not match by
        // chance.
        set_file_age(store.config_path(), 3600);
        // Read after the file was aged and before the save, which replaces the file.
        const qint64 oldTime = file_mtime_ns(store.config_path());
        QVERIFY(store.save_config(store.load_config()));
        const QString backup = store.config_path() + QStringLiteral(".backup");
        QCOMPARE(readAll(backup), QByteArray(R"({"theme": "dark_theme"})"));
        QCOMPARE(file_mtime_ns(backup), oldTime);
    }

    void failed_write_leaves_config_untouched()
    {
        QTemporaryDir dir;
        ConfigManager store(dir.path());
        Config config = store.load_config();
        const QByteArray before = readAll(store.config_path());
        // Makes sure that the limit of 100 bytes set below cuts the write short; a smaller file
        // might fit and the save would succeed.
        QVERIFY(before.size() > 200);

        // A disk that fills up: writes past 100 bytes fail with EFBIG.
        struct rlimit saved
        {
        };
        getrlimit(RLIMIT_FSIZE, &saved);
        // By default SIGXFSZ ends the process when the limit is passed. With the signal ignored,
        // write() returns an error that the store can handle.
        const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        struct rlimit small = saved;
        // Lowers the soft limit and leaves the hard one as it was, because an ordinary process may
        // raise its soft limit again but not its hard one.
        small.rlim_cur = 100;
        QCOMPARE(setrlimit(RLIMIT_FSIZE, &small), 0);
        config.insert(QStringLiteral("font_size"), 20);
        // The result is kept and checked further down: the limit holds for every regular file this
        // process writes, and a failing check here would leave the slot with the limit still in
        // force.
        const bool saved_ok = store.save_config(config);
        setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);

        QVERIFY(!saved_ok);
        QCOMPARE(readAll(store.config_path()), before);
        QVERIFY(!QFile::exists(store.config_path() + QStringLiteral(".tmp")));
        // The store did not take the failed content either.
        QCOMPARE(store.load_config().value(QStringLiteral("font_size")).toInt(), 11);
    }

    void killed_in_the_middle_of_saves_leaves_parseable_file()
    {
        QTemporaryDir dir;
        ConfigManager store(dir.path());
        Config config = store.load_config();
        // A long value makes each save take longer, which raises the chance that the kill lands in
        // the middle of one.
        config.insert(QStringLiteral("padding"), QString(200000, u'x'));
        const pid_t child = ::fork();
        if (child == 0) {
            // Save as fast as possible until killed; only plain file calls here.
            ConfigManager writer(dir.path());
            // The loop has no exit, so the child cannot return into QtTest and run the remaining
            // tests a second time; it ends by the signal.
            for (int i = 0;; ++i) {
                // Cycles through 8 to 23, so each save has different content from the one before.
                config.insert(QStringLiteral("font_size"), 8 + i % 16);
                writer.save_config(config);
            }
        }
        QVERIFY(child > 0);
        // Gives the child time to finish at least one save. The check on the padding needs that,
        // as the file written by the parent does not have the key.
        QTest::qWait(300);
        ::kill(child, SIGKILL);
        // Waiting for the child reaps it and ensures that it has stopped writing before the file
        // is read.
        int status = 0;
        ::waitpid(child, &status, 0);
        QJsonParseError error;
        const QJsonDocument document =
                QJsonDocument::fromJson(readAll(store.config_path()), &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
        QCOMPARE(document.object().value(QStringLiteral("padding")).toString().size(), 200000);
    }

    // A value out of range goes back to its default, not to the nearest limit: a concurrency of 6
    // becomes 2, not 5. The edge rows show that the limits themselves are allowed, such as 8 and
    // 24 for the font size.
    void repair_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QJsonValue>("expected");
        QTest::newRow("theme auto kept") << "theme" << QJsonValue(QStringLiteral("auto"))
                                         << QJsonValue(QStringLiteral("auto"));
        QTest::newRow("theme dark kept") << "theme" << QJsonValue(QStringLiteral("dark_theme"))
                                         << QJsonValue(QStringLiteral("dark_theme"));
        QTest::newRow("theme blue") << "theme" << QJsonValue(QStringLiteral("blue"))
                                    << QJsonValue(QStringLiteral("light_theme"));
        QTest::newRow("language de kept") << "language" << QJsonValue(QStringLiteral("de"))
                                          << QJsonValue(QStringLiteral("de"));
        QTest::newRow("language klingon") << "language" << QJsonValue(QStringLiteral("tlh"))
                                          << QJsonValue(QStringLiteral("system"));
        QTest::newRow("font 30") << "font_size" << QJsonValue(30) << QJsonValue(11);
        QTest::newRow("font 8 edge") << "font_size" << QJsonValue(8) << QJsonValue(8);
        QTest::newRow("font 24 edge") << "font_size" << QJsonValue(24) << QJsonValue(24);
        QTest::newRow("concurrency 0")
                << "max_concurrent_downloads" << QJsonValue(0) << QJsonValue(2);
        QTest::newRow("concurrency 6")
                << "max_concurrent_downloads" << QJsonValue(6) << QJsonValue(2);
        QTest::newRow("concurrency 5")
                << "max_concurrent_downloads" << QJsonValue(5) << QJsonValue(5);
        QTest::newRow("timeout 4") << "network_timeout" << QJsonValue(4) << QJsonValue(30);
        QTest::newRow("timeout 120") << "network_timeout" << QJsonValue(120) << QJsonValue(120);
        QTest::newRow("retries 11") << "retry_attempts" << QJsonValue(11) << QJsonValue(3);
        QTest::newRow("cache days 91") << "cache_retention_days" << QJsonValue(91) << QJsonValue(7);
        QTest::newRow("history days 365")
                << "history_retention_days" << QJsonValue(365) << QJsonValue(365);
        QTest::newRow("history days 366")
                << "history_retention_days" << QJsonValue(366) << QJsonValue(30);
        // From here on the expected values follow a truth rule for switches: empty text and zero
        // count as false, other text and other numbers as true.
        QTest::newRow("switch from text")
                << "save_logs" << QJsonValue(QStringLiteral("yes")) << QJsonValue(true);
        QTest::newRow("switch from empty text")
                << "debug_logging" << QJsonValue(QString()) << QJsonValue(false);
        QTest::newRow("switch from zero")
                << "monitor_clipboard" << QJsonValue(0) << QJsonValue(false);
        QTest::newRow("switch from 2") << "cache_enabled" << QJsonValue(2) << QJsonValue(true);
    }

    void repair()
    {
        QFETCH(QString, key);
        QFETCH(QJsonValue, value);
        QFETCH(QJsonValue, expected);
        // Starts from the defaults and changes one key, so a repair seen in the result comes from
        // that key's value.
        Config config = default_config();
        config.insert(key, value);
        QCOMPARE(validate_and_fix_config(config).value(key), expected);
    }

    void repair_of_the_output_folder()
    {
        QTemporaryDir dir;
        Config config = default_config();
        // The path leads through a folder "a" that does not exist and back out of it; once
        // resolved it is "b/c" directly below the temporary folder.
        const QString wanted = dir.path() + QStringLiteral("/a/../b/c");
        config.insert(QStringLiteral("default_output_dir"), wanted);
        // The return value can be dropped because the function changes the configuration it is
        // given as well as returning it.
        validate_and_fix_config(config);
        QVERIFY(QFileInfo(dir.path() + QStringLiteral("/b/c")).isDir());
        QCOMPARE(config.value(QStringLiteral("default_output_dir")).toString(),
                 wanted); // not normalised

        // A folder that cannot be made: a plain file stands in its way.
        writeAll(dir.filePath(QStringLiteral("file")), "x");
        config.insert(QStringLiteral("default_output_dir"),
                      dir.filePath(QStringLiteral("file/sub")));
        validate_and_fix_config(config);
        // An output folder that cannot be created is cleared to empty text, which is also its
        // default.
        QCOMPARE(config.value(QStringLiteral("default_output_dir")).toString(), QString());
    }

    void startup_load_repairs_but_store_does_not()
    {
        // Drops a store left from an earlier use, so that the next call builds one for the HOME in
        // force now.
        reset_config_manager_for_tests();
        ConfigManager *store = get_config_manager();
        QVERIFY(store);
        // Checked before the file is overwritten: the process-wide store must lie in the test's
        // own HOME.
        QVERIFY(store->config_path().startsWith(m_home.data_dir()));
        writeAll(store->config_path(), R"({"font_size": 30, "theme": "blue"})");
        LogCapture log(LogCapture::PassOn::Nothing);
        // The plain load keeps 30 because it is a whole number; the startup load below applies the
        // ranges and turns the same file's value into 11.
        QCOMPARE(store->load_config().value(QStringLiteral("font_size")).toInt(), 30);
        const Config repaired = load_enhanced_configuration();
        QCOMPARE(repaired.value(QStringLiteral("font_size")).toInt(), 11);
        QCOMPARE(repaired.value(QStringLiteral("theme")).toString(), QStringLiteral("light_theme"));
        QVERIFY(log.contains(QStringLiteral("font_size")));
        // The repair reaches the file only with the next save.
        QVERIFY(readAll(store->config_path()).contains("30"));
    }

    void fallback_when_the_store_cannot_be_made()
    {
        // HOME points at a plain file: no data folder, no ~/.tolbrin; the temporary-folder
        // fallback then holds the configuration folder, so make that unusable too.
        QTemporaryDir dir;
        // Both variables are restored before any comparison is made. A failing check returns from
        // the slot at once and would otherwise leave the tests after it with an unusable HOME.
        const QByteArray savedHome = qgetenv("HOME");
        const QByteArray savedTmp = qgetenv("TMPDIR");
        writeAll(dir.filePath(QStringLiteral("home")), "x");
        writeAll(dir.filePath(QStringLiteral("tmp")), "x");
        qputenv("HOME", QFile::encodeName(dir.filePath(QStringLiteral("home"))));
        qputenv("TMPDIR", QFile::encodeName(dir.filePath(QStringLiteral("tmp"))));
        // Has to come after the variables are changed, as a store made earlier would still hold a
        // folder that works.
        reset_config_manager_for_tests();
        const Config config = load_enhanced_configuration();
        const bool saved = save_enhanced_configuration(config);
        qputenv("HOME", savedHome);
        qputenv("TMPDIR", savedTmp);
        // Discards the state reached under the broken folders, so later users start again from the
        // restored ones.
        reset_config_manager_for_tests();

        QCOMPARE(config, get_fallback_config());
        // The fallback is a smaller set than the 56 defaults; max_log_size_mb is one of the keys
        // it lacks.
        QCOMPARE(config.size(), 18);
        QVERIFY(!config.contains(QStringLiteral("max_log_size_mb")));
        // Without a store the save has to report failure instead of pretending that the settings
        // were kept.
        QVERIFY(!saved);
    }

    // Four threads share one store and make 200 saves between them. Which one comes last is left
    // open; what must hold is that the file ends up whole.
    void concurrent_loads_and_saves()
    {
        QTemporaryDir dir;
        ConfigManager store(dir.path());
        store.load_config();
        QList<QThread *> threads;
        for (int t = 0; t < 4; ++t) {
            // The thread number is captured by value because the loop variable moves on. The store
            // is captured by reference, which is why the threads are waited for before it goes out
            // of scope.
            threads << QThread::create([&store, t] {
                for (int i = 0; i < 50; ++i) {
                    Config config = store.load_config();
                    // Stays within 8 to 23: thread 1 in round 5 gives 55 % 16 = 7 and so a size of
                    // 15.
                    config.insert(QStringLiteral("font_size"), 8 + (t * 50 + i) % 16);
                    store.save_config(config);
                }
            });
            threads.last()->start();
        }
        for (QThread *thread : std::as_const(threads)) {
            // The time limit turns a deadlock between loads and saves into a failed check instead
            // of a test that hangs.
            QVERIFY(thread->wait(60000));
            delete thread;
        }
        // A torn or mixed file would not parse and would give an empty object of size 0.
        QCOMPARE(QJsonDocument::fromJson(readAll(store.config_path())).object().size(), 56);
    }
};

// The class with Q_OBJECT is defined in this source file rather than in a header, so the moc
// output has to be included after it.
TOLBRIN_TEST_MAIN(TestConfig)
#include "tst_config.moc"
