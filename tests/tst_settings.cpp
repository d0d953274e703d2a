// The settings facade: the one owner of each setting the window's features share.
#include "core/config_manager.h"
#include "core/settings.h"
#include "support/test_env.h"
#include "support/test_main.h"

#include <QCoreApplication>
#include <QDir>
#include <QSignalSpy>
#include <QTest>

// Tests Settings as a dictionary in memory with typed readers, a signal for changes and a save to
// the configuration file. Qt Test calls init before each test and each table row, which removes
// that file and resets the shared manager, so no value carries over. Raw JSON values go in through
// replace or set and come out through the typed readers, the changed signal or, after save, the
// manager's load_config.
class TestSettings : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void typedReadsFallBackToTheKeyTable_data();
    void typedReadsFallBackToTheKeyTable();
    void changesAreAnnouncedOnce();
    void replaceAnnouncesOnlyWhatDiffers();
    void saveWritesTheWholeDictionary();
    void saveReportsAFileThatCannotBeWritten();
};

void TestSettings::init()
{
    // The path comes from the manager, so it is asked for before the reset. The result is ignored,
    // because having no file to remove is fine.
    QFile::remove(get_config_manager()->config_path());
    reset_config_manager_for_tests();
}

void TestSettings::typedReadsFallBackToTheKeyTable_data()
{
    QTest::addColumn<QString>("key");
    // The column holds raw JSON so that rows can store values of the wrong kind.
    QTest::addColumn<QJsonValue>("stored");
    QTest::addColumn<QVariant>("read");
    QTest::newRow("limit") << "max_concurrent_downloads" << QJsonValue(4) << QVariant(4);
    // Text that holds a number is accepted for the limit, with the space around it ignored.
    QTest::newRow("limit as text")
            << "max_concurrent_downloads" << QJsonValue(QStringLiteral(" 3")) << QVariant(3);
    // A number out of range moves to the nearest limit, 9 to 5 and 0 to 1, while something that is
    // no number falls back to 2.
    QTest::newRow("limit above 5") << "max_concurrent_downloads" << QJsonValue(9) << QVariant(5);
    QTest::newRow("limit below 1") << "max_concurrent_downloads" << QJsonValue(0) << QVariant(1);
    QTest::newRow("limit fraction") << "max_concurrent_downloads" << QJsonValue(2.5) << QVariant(2);
    QTest::newRow("limit not a number")
            << "max_concurrent_downloads" << QJsonValue(QStringLiteral("many")) << QVariant(2);
    QTest::newRow("switch") << "monitor_clipboard" << QJsonValue(true) << QVariant(true);
    // Switches are stricter than the limit: text is not interpreted, so "yes" reads as the
    // default, off.
    QTest::newRow("switch as text")
            << "monitor_clipboard" << QJsonValue(QStringLiteral("yes")) << QVariant(false);
    // Undefined marks a key that is absent from the dictionary; the test removes it instead of
    // storing it.
    QTest::newRow("switch missing")
            << "auto_add_clipboard" << QJsonValue(QJsonValue::Undefined) << QVariant(false);
    QTest::newRow("folder") << "default_output_dir" << QJsonValue(QStringLiteral("/srv/media"))
                            << QVariant(QStringLiteral("/srv/media"));
    // The number is not turned into the text "7": a folder of the wrong kind reads as empty.
    QTest::newRow("folder not text")
            << "default_output_dir" << QJsonValue(7) << QVariant(QString());
    QTest::newRow("theme") << "theme" << QJsonValue(QStringLiteral("dark_theme"))
                           << QVariant(QStringLiteral("dark_theme"));
    QTest::newRow("theme not text")
            << "theme" << QJsonValue(false) << QVariant(QStringLiteral("light_theme"));
    QTest::newRow("font size") << "font_size" << QJsonValue(14) << QVariant(14);
    // A fraction is not cut to 12 but replaced by the default of 11.
    QTest::newRow("font size fraction") << "font_size" << QJsonValue(12.5) << QVariant(11);
}

void TestSettings::typedReadsFallBackToTheKeyTable()
{
    QFETCH(QString, key);
    QFETCH(QJsonValue, stored);
    QFETCH(QVariant, read);
    Settings settings;
    // Each row starts from the full defaults, so only the key under test differs.
    Config config = default_config();
    if (stored.isUndefined())
        config.remove(key);
    else
        config.insert(key, stored);
    settings.replace(config);
    // A key that no branch handles leaves this invalid, and the comparison then fails instead of
    // passing unnoticed.
    QVariant actual;
    if (key == u"max_concurrent_downloads")
        actual = settings.max_concurrent_downloads();
    else if (key == u"monitor_clipboard")
        actual = settings.monitor_clipboard();
    else if (key == u"auto_add_clipboard")
        actual = settings.auto_add_clipboard();
    else if (key == u"default_output_dir")
        actual = settings.output_folder();
    else if (key == u"theme")
        actual = settings.theme();
    else if (key == u"font_size")
        actual = settings.font_size();
    QCOMPARE(actual, read);
}

void TestSettings::changesAreAnnouncedOnce()
{
    Settings settings;
    QSignalSpy changed(&settings, &Settings::changed);
    QVERIFY(settings.set(QStringLiteral("theme"), QStringLiteral("dark_theme")));
    // set returns whether the value changed, so storing the same value again gives false and sends
    // no signal.
    QVERIFY(!settings.set(QStringLiteral("theme"), QStringLiteral("dark_theme")));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toString(), QStringLiteral("theme"));
    QCOMPARE(settings.theme(), QStringLiteral("dark_theme"));
}

void TestSettings::replaceAnnouncesOnlyWhatDiffers()
{
    Settings settings;
    QSignalSpy changed(&settings, &Settings::changed);
    Config config = default_config();
    config.insert(QStringLiteral("monitor_clipboard"), true);
    config.insert(QStringLiteral("max_concurrent_downloads"), 3);
    // A removed key and one the program does not know are announced just like changed values,
    // which makes four signals in all.
    config.remove(QStringLiteral("proxy_url"));
    config.insert(QStringLiteral("future_key"), 1);
    settings.replace(config);
    QStringList keys;
    for (const QList<QVariant> &call : std::as_const(changed))
        keys << call.at(0).toString();
    // The order of the signals is not part of the rule, so the keys are sorted before they are
    // compared.
    keys.sort();
    QCOMPARE(keys,
             (QStringList{QStringLiteral("future_key"), QStringLiteral("max_concurrent_downloads"),
                          QStringLiteral("monitor_clipboard"), QStringLiteral("proxy_url")}));
    changed.clear();
    // The dictionary is the same as the current one, so replacing it must stay silent.
    settings.replace(config);
    QCOMPARE(changed.count(), 0);
}

void TestSettings::saveWritesTheWholeDictionary()
{
    Settings settings;
    settings.replace(load_enhanced_configuration());
    settings.set(QStringLiteral("default_output_dir"), QStringLiteral("/tmp/tolbrin-settings"));
    settings.set(QStringLiteral("max_concurrent_downloads"), 5);
    QVERIFY(settings.save());
    const Config stored = get_config_manager()->load_config();
    QCOMPARE(stored.value(QStringLiteral("default_output_dir")).toString(),
             QStringLiteral("/tmp/tolbrin-settings"));
    QCOMPARE(stored.value(QStringLiteral("max_concurrent_downloads")).toInt(), 5);
    // The whole dictionaries are compared, so keys that were not touched must have been saved
    // along with the two that were.
    QCOMPARE(stored, settings.config());
}

void TestSettings::saveReportsAFileThatCannotBeWritten()
{
    Settings settings;
    // A folder where config.json should be: the new file cannot replace it.
    const QString path = get_config_manager()->config_path();
    // mkpath creates a folder with the file's own name, which makes the save fail for root as
    // well, unlike a missing permission.
    QVERIFY(QDir().mkpath(path));
    QString error;
    QVERIFY(!settings.save(&error));
    QVERIFY2(error.contains(QStringLiteral("config.json")), qPrintable(error));
    // init removes files but not folders, so the folder is removed here. The same object must then
    // save without trouble, as an earlier failure leaves nothing behind that blocks it.
    QVERIFY(QDir().rmdir(path));
    QVERIFY(settings.save(&error));
}

// The class is defined in a source file and uses Q_OBJECT, so its moc output has to be included
// after it; without that the meta-object code would be missing at link time.
TOLBRIN_TEST_MAIN(TestSettings)

#include "tst_settings.moc"
