// Which language a start takes: the configured choice, or the first of the system's preferred
// languages that Tolbrin speaks; and the locale numbers and dates are shown in.
#include "core/ui_language.h"
#include "support/test_main.h"

#include <QTest>

class TestUiLanguage : public QObject
{
    Q_OBJECT

private slots:
    // The choice is a bare language code or "system", while the system side is a full locale name.
    // A row with a country, such as de_AT or es_MX, shows that the country is dropped from the
    // result: de_AT gives "de".
    void resolve_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QString>("system");
        QTest::addColumn<QString>("expected");
        QTest::newRow("system German") << "system"
                                       << "de_DE"
                                       << "de";
        QTest::newRow("system Austrian German") << "system"
                                                << "de_AT"
                                                << "de";
        QTest::newRow("system Mexican Spanish") << "system"
                                                << "es_MX"
                                                << "es";
        // French is no language of the program, so the result falls back to "en" instead of
        // carrying "fr" through. The C locale below ends the same way.
        QTest::newRow("system French") << "system"
                                       << "fr_FR"
                                       << "en";
        QTest::newRow("system C") << "system"
                                  << "C"
                                  << "en";
        QTest::newRow("English over a German system") << "en"
                                                      << "de_DE"
                                                      << "en";
        QTest::newRow("Spanish over a German system") << "es"
                                                      << "de_DE"
                                                      << "es";
        // The configured "fr" is treated as if it were "system". The answer "es" therefore comes
        // from es_ES, not from the English fallback.
        QTest::newRow("unknown choice is system") << "fr"
                                                  << "es_ES"
                                                  << "es";
        QTest::newRow("empty choice is system") << ""
                                                << "de_CH"
                                                << "de";
    }
    void resolve()
    {
        QFETCH(QString, choice);
        QFETCH(QString, system);
        QFETCH(QString, expected);
        QCOMPARE(ui_language::resolve(choice, QLocale(system)), expected);
    }

    // Numbers in the chosen language's way; the system's own country where it speaks it.
    void locale_for()
    {
        // The C locale names no German-speaking country, so plain German formatting is expected:
        // 1234.5 with one decimal becomes "1.234,5", a dot for thousands and a comma for decimals.
        QCOMPARE(ui_language::locale_for(QStringLiteral("de"), QLocale(QStringLiteral("C")))
                         .toString(1234.5, 'f', 1),
                 QStringLiteral("1.234,5"));
        // A de_CH system speaks the chosen German, so its own country survives. A locale built
        // from "de" alone would lose Switzerland.
        QCOMPARE(ui_language::locale_for(QStringLiteral("de"), QLocale(QStringLiteral("de_CH")))
                         .territory(),
                 QLocale::Switzerland);
        QCOMPARE(ui_language::locale_for(QStringLiteral("es"), QLocale(QStringLiteral("C")))
                         .language(),
                 QLocale::Spanish);
        // The German system does not speak the chosen English, so its separators must not leak in:
        // the same 1234.5 reads "1,234.5".
        QCOMPARE(ui_language::locale_for(QStringLiteral("en"), QLocale(QStringLiteral("de_DE")))
                         .toString(1234.5, 'f', 1),
                 QStringLiteral("1,234.5"));
    }
};

TOLBRIN_TEST_MAIN(TestUiLanguage)
#include "tst_ui_language.moc"
