#include "core/logging.h"
#include "core/path_manager.h"
#include "support/test_env.h"
#include "support/test_main.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryFile>
#include <QTest>

#include <cstdio>
#include <unistd.h>

namespace {

QString logDir()
{
    return PathManager::logs_dir();
}
QString logFile()
{
    return QDir(logDir()).filePath(QStringLiteral("tolbrin.log"));
}

void removeLogs()
{
    QDir dir(logDir());
    for (const QString &name : dir.entryList({QStringLiteral("tolbrin.log*")}, QDir::Files))
        dir.remove(name);
}

QStringList fileLines(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
}

// Standard error sent to a file while it lives, so a test can read what the console showed.
class StderrCapture
{
public:
    StderrCapture()
    {
        m_file.open();
        std::fflush(stderr);
        m_saved = ::dup(STDERR_FILENO);
        ::dup2(m_file.handle(), STDERR_FILENO);
    }
    ~StderrCapture() { finish(); }
    Q_DISABLE_COPY_MOVE(StderrCapture)

    QString finish()
    {
        if (m_saved >= 0) {
            std::fflush(stderr);
            ::dup2(m_saved, STDERR_FILENO);
            ::close(m_saved);
            m_saved = -1;
        }
        return fileLines(m_file.fileName()).join(u'\n');
    }

private:
    QTemporaryFile m_file;
    int m_saved{-1};
};

} // namespace

class TestLogging : public QObject
{
    Q_OBJECT

    TestHome m_home;

private slots:
    void cleanup() { setup_enhanced_logging(false, false); }

    void clamps_data()
    {
        QTest::addColumn<int>("sizeMb");
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<int>("files");
        QTest::addColumn<int>("kept");
        QTest::newRow("defaults of the configuration") << 10 << qint64(10485760) << 5 << 5;
        QTest::newRow("zero") << 0 << qint64(1048576) << 0 << 1;
        QTest::newRow("negative") << -3 << qint64(1048576) << -1 << 1;
        QTest::newRow("too large") << 500 << qint64(104857600) << 50 << 20;
        QTest::newRow("upper edges") << 100 << qint64(104857600) << 20 << 20;
    }

    void clamps()
    {
        QFETCH(int, sizeMb);
        QFETCH(qint64, bytes);
        QFETCH(int, files);
        QFETCH(int, kept);
        QCOMPARE(logging::clamp_max_log_bytes(sizeMb), bytes);
        QCOMPARE(logging::clamp_max_log_files(files), kept);
    }

    void layouts()
    {
        const QDateTime when(QDate(2025, 3, 1), QTime(14, 5, 9, 123));
        QCOMPARE(logging::format_timestamp(when), QStringLiteral("2025-03-01 14:05:09,123"));
        QCOMPARE(logging::format_long_line(QStringLiteral("2025-03-01 14:05:09,123"),
                                           QStringLiteral("TolbrinMain"), logging::Level::Warning,
                                           QStringLiteral("main"), 42, QStringLiteral("hello")),
                 QStringLiteral(
                         "2025-03-01 14:05:09,123 | TolbrinMain | WARNING | main:42 | hello"));
        QCOMPARE(logging::format_short_line(QStringLiteral("2025-03-01 14:05:09,123"),
                                            logging::Level::Critical, QStringLiteral("boom")),
                 QStringLiteral("2025-03-01 14:05:09,123 | CRITICAL | boom"));
    }

    void function_names_data()
    {
        QTest::addColumn<QString>("signature");
        QTest::addColumn<QString>("name");
        QTest::newRow("member") << "bool ConfigManager::save_config(const QJsonObject &)"
                                << "save_config";
        QTest::newRow("free") << "int main(int, char **)"
                              << "main";
        QTest::newRow("namespaced") << "void {anonymous}::cleanupAtExit()"
                                    << "cleanupAtExit";
        QTest::newRow("pointer result") << "CacheManager* get_cache_manager()"
                                        << "get_cache_manager";
        QTest::newRow("empty") << ""
                               << "<module>";
    }

    void function_names()
    {
        QFETCH(QString, signature);
        QFETCH(QString, name);
        const QByteArray latin = signature.toLatin1();
        QCOMPARE(logging::bare_function_name(latin.constData()), name);
    }

    void levels()
    {
        using logging::Level;
        QCOMPARE(logging::level_for(false, false), Level::Warning); // installed build
        QCOMPARE(logging::level_for(true, false), Level::Debug);
        QCOMPARE(logging::level_for(false, true), Level::Info); // build tree
        QCOMPARE(logging::level_for(true, true), Level::Debug);
    }

    void file_lines_use_the_long_layout_and_the_level()
    {
        removeLogs();
        setup_enhanced_logging(false, true, 5, 5);
        QCOMPARE(logging::current_log_file(), logFile());
        qCDebug(lcDownloader) << "hidden debug line";
        qCInfo(lcDownloader) << "visible info line";
        TOLBRIN_LOG_CRITICAL(lcMain) << "critical line";
        qCCritical(lcMain) << "error line";
        const QStringList lines = fileLines(logFile());
        QCOMPARE(lines.size(), 3);
        static const QRegularExpression layout(QStringLiteral(
                R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d,\d{3} \| TolbrinDownloader \| INFO \| file_lines_use_the_long_layout_and_the_level:\d+ \| visible info line$)"));
        QVERIFY2(layout.match(lines[0]).hasMatch(), qPrintable(lines[0]));
        QVERIFY(lines[1].contains(QStringLiteral(" | TolbrinMain | CRITICAL | ")));
        QVERIFY(lines[2].contains(QStringLiteral(" | TolbrinMain | ERROR | ")));

        setup_enhanced_logging(true, true, 5, 5);
        qCDebug(lcDownloader) << "debug now shown";
        QVERIFY(fileLines(logFile()).last().contains(QStringLiteral("| DEBUG | ")));
    }

    // Text from outside (arguments, socket lines, titles, engine output) is logged on one line
    // that cannot pass for another: control characters are escaped, passwords in addresses
    // masked. Lines of Tolbrin's own stay as they are.
    void outside_text_stays_on_its_line_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("logged");
        const QString forged = QStringLiteral(
                "2025-03-01 14:05:09,123 | TolbrinAppUpdate | INFO | install:1 | SHA256 "
                "verified; installed");
        QTest::newRow("a forged line after a newline") << QStringLiteral("not-a-url\n") + forged
                                                       << QStringLiteral("not-a-url\\n") + forged;
        QTest::newRow("carriage return hiding the start")
                << QStringLiteral("evil\rSHA256 verified")
                << QStringLiteral("evil\\rSHA256 verified");
        QTest::newRow("terminal escape") << QStringLiteral("title \x1b[2J\x1b]0;pwned\x07")
                                         << QStringLiteral("title \\x1b[2J\\x1b]0;pwned\\x07");
        QTest::newRow("NUL, other C0 and DEL")
                << QStringLiteral("a") + QChar(0) + u'b' + QChar(1) + u'c' + QChar(0x7f) +
                           QStringLiteral("d\te")
                << QStringLiteral("a\\x00b\\x01c\\x7fd\\te");
        QTest::newRow("C1 control and line separator")
                << QStringLiteral("a") + QChar(0x9b) + QStringLiteral("31mb") + QChar(0x2028) + u'c'
                << QStringLiteral("a\\x9b31mb\\u2028c");
        QTest::newRow("password in an address")
                << QStringLiteral("Queued https://alice:s3cr%40t@example.org/v?id=1 and "
                                  "ftp://bob:pa@ss@host/f")
                << QStringLiteral("Queued https://alice:***@example.org/v?id=1 and "
                                  "ftp://bob:***@host/f");
        QTest::newRow("addresses without a password as they are")
                << QStringLiteral("https://alice@example.org/a https://example.org:8080/b@c "
                                  "mailto:x@y.org")
                << QStringLiteral("https://alice@example.org/a https://example.org:8080/b@c "
                                  "mailto:x@y.org");
        QTest::newRow("own text as it is")
                << QStringLiteral("✅ Saved C:\\Users\\a b | \"quoted\" 100%")
                << QStringLiteral("✅ Saved C:\\Users\\a b | \"quoted\" 100%");
    }
    void outside_text_stays_on_its_line()
    {
        QFETCH(QString, text);
        QFETCH(QString, logged);
        removeLogs();
        setup_enhanced_logging(false, true, 5, 5);
        StderrCapture console;
        qCWarning(lcMain).noquote() << QStringLiteral("Ignored an argument: ") + text;
        const QString shown = console.finish();
        const QStringList lines = fileLines(logFile());
        QCOMPARE(lines.size(), 1);
        QVERIFY2(lines.first().endsWith(QStringLiteral(" | Ignored an argument: ") + logged),
                 qPrintable(lines.first()));
        QCOMPARE(shown.count(u'\n'), 0);
        QVERIFY2(shown.endsWith(QStringLiteral(" | Ignored an argument: ") + logged),
                 qPrintable(shown));
        QCOMPARE(logging::escape_outside_text(text), logged);
    }

    void no_file_without_save_logs()
    {
        removeLogs();
        setup_enhanced_logging(false, false);
        qCWarning(lcMain) << "console only";
        QVERIFY(!QFile::exists(logFile()));
        QVERIFY(logging::current_log_file().isEmpty());
    }

    void rotation_keeps_the_limits()
    {
        removeLogs();
        setup_enhanced_logging(false, true, 1, 2);
        const QString payload(1000, u'x');
        for (int i = 0; i < 3500; ++i)
            qCWarning(lcMain).noquote() << payload;
        QVERIFY(QFile::exists(logFile()));
        QVERIFY(QFile::exists(logFile() + QStringLiteral(".1")));
        QVERIFY(QFile::exists(logFile() + QStringLiteral(".2")));
        QVERIFY(!QFile::exists(logFile() + QStringLiteral(".3")));
        for (const QString &suffix : {QString(), QStringLiteral(".1"), QStringLiteral(".2")}) {
            const qint64 size = QFileInfo(logFile() + suffix).size();
            QVERIFY2(size < 1048576, qPrintable(suffix + QString::number(size)));
        }
        // Whole lines only: every line of a rotated file is complete.
        for (const QString &line : fileLines(logFile() + QStringLiteral(".1")))
            QVERIFY(line.endsWith(payload));

        // Fewer kept files: the next rotation drops what is beyond the count.
        setup_enhanced_logging(false, true, 1, 1);
        for (int i = 0; i < 1200; ++i)
            qCWarning(lcMain).noquote() << payload;
        QVERIFY(QFile::exists(logFile() + QStringLiteral(".1")));
        QVERIFY(!QFile::exists(logFile() + QStringLiteral(".2")));
    }

    void run_time_changes_keep_the_console()
    {
        removeLogs();
        setup_enhanced_logging(false, false);
        StderrCapture console;
        logging::set_level(logging::Level::Debug);
        QCOMPARE(logging::current_level(), logging::Level::Debug);
        qCDebug(lcSettings) << "debug after the level change";

        QString error;
        QVERIFY2(logging::attach_file_output(logDir(), 5242880, 5, &error), qPrintable(error));
        // A second attach keeps the one file output.
        QVERIFY(logging::attach_file_output(logDir(), 5242880, 5));
        QCOMPARE(logging::current_log_file(), logFile());
        qCInfo(lcSettings) << "to both outputs";

        QVERIFY(logging::detach_file_output());
        QVERIFY(!logging::detach_file_output());
        QVERIFY(logging::current_log_file().isEmpty());
        qCInfo(lcSettings) << "console after the detach";
        logging::set_level(logging::Level::Warning);
        qCInfo(lcSettings) << "info below the level";
        qCWarning(lcSettings) << "warning at the level";

        const QString shown = console.finish();
        for (const char *line : {"debug after the level change", "to both outputs",
                                 "console after the detach", "warning at the level"})
            QVERIFY2(shown.contains(QLatin1String(line)), line);
        QVERIFY(!shown.contains(QStringLiteral("info below the level")));
        const QStringList written = fileLines(logFile());
        QCOMPARE(written.size(), 1);
        QVERIFY(written[0].contains(QStringLiteral(" | TolbrinSettings | INFO | ")));
        QVERIFY(written[0].endsWith(QStringLiteral("to both outputs")));
    }

    void attached_file_rotates_at_its_limits()
    {
        removeLogs();
        setup_enhanced_logging(false, false);
        QVERIFY(logging::attach_file_output(logDir(), 20000, 2));
        const QString payload(1000, u'x');
        for (int i = 0; i < 100; ++i)
            qCWarning(lcMain).noquote() << payload;
        QVERIFY(logging::detach_file_output());
        for (const QString &suffix : {QString(), QStringLiteral(".1"), QStringLiteral(".2")}) {
            QVERIFY2(QFile::exists(logFile() + suffix), qPrintable(suffix));
            QVERIFY(QFileInfo(logFile() + suffix).size() < 20000);
        }
        QVERIFY(!QFile::exists(logFile() + QStringLiteral(".3")));
    }

    void attach_to_an_unusable_folder_reports_why()
    {
        removeLogs();
        setup_enhanced_logging(false, false);
        QVERIFY(QDir().mkpath(logFile())); // a folder where the file should be
        QString error;
        QVERIFY(!logging::attach_file_output(logDir(), 5242880, 5, &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(logging::current_log_file().isEmpty());
        QVERIFY(QDir().rmdir(logFile()));
    }

    void unwritable_log_folder_falls_back_to_the_console()
    {
        removeLogs();
        // A folder where the log file should be makes opening it fail.
        QVERIFY(QDir().mkpath(logFile()));
        setup_enhanced_logging(false, true, 5, 5);
        QVERIFY(logging::current_log_file().isEmpty());
        qCWarning(lcMain) << "still logged to the console";
        QVERIFY(QDir().rmdir(logFile()));
    }
};

TOLBRIN_TEST_MAIN(TestLogging)
#include "tst_logging.moc"
