// Numbers, sizes and dates as the window shows them: the locale's way in German and Spanish,
// the stored forms themselves in English (the source language) and in the C locale.
#include "core/shown_values.h"
#include "support/test_main.h"

#include <QLocale>
#include <QTest>

// Text that cannot be read as its kind, such as "Unknown", "n/a" or "yesterday", has to come back
// unchanged. That lets the window pass on any stored value without checking it first.
class TestShownValues : public QObject
{
    Q_OBJECT

private slots:
    // Runs after each row. The default locale belongs to the whole process, so a row's language
    // would otherwise reach the next one.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void shown_in_the_language_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("expected");
        const struct
        {
            // Digits are kept as stored, so "1.50" becomes "1,50" and not "1,5". Seconds are
            // dropped in the German date.
            const char *locale, *kind, *stored, *expected;
        } rows[] = {
                {"de_DE", "size", "1.50 KB", "1,50 KB"},
                {"de_DE", "size", "118 MB", "118 MB"},
                {"de_DE", "size", "1023 B", "1.023 B"},
                {"de_DE", "size", "Unknown", "Unknown"},
                {"de_DE", "number", "1234.5", "1.234,5"},
                {"de_DE", "number", "62", "62"},
                {"de_DE", "number", "n/a", "n/a"},
                {"de_DE", "date", "2026-12-18 15:10", "18.12.26 15:10"},
                {"de_DE", "date", "2026-12-18 15:10:05", "18.12.26 15:10"},
                {"de_DE", "date", "yesterday", "yesterday"},
                {"es_ES", "size", "2.5 GB", "2,5 GB"},
                {"es_ES", "date", "2026-01-04 09:05", "4/1/26 9:05"},
                {"en_US", "size", "1023 B", "1023 B"},
                {"en_US", "number", "1234.5", "1234.5"},
                {"en_US", "date", "2026-12-18 15:10", "2026-12-18 15:10"},
                {"C", "size", "1.50 KB", "1.50 KB"},
        };
        // The locale is part of the row's name because the same stored text, "1023 B", appears for
        // German and for English.
        for (const auto &row : rows)
            QTest::addRow("%s %s %s", row.locale, row.kind, row.stored)
                    << QString::fromLatin1(row.locale) << QString::fromLatin1(row.kind)
                    << QString::fromLatin1(row.stored) << QString::fromLatin1(row.expected);
    }
    void shown_in_the_language()
    {
        QFETCH(QString, locale);
        QFETCH(QString, kind);
        QFETCH(QString, stored);
        QFETCH(QString, expected);
        // The functions below take no locale, so the default has to be set before they are called.
        QLocale::setDefault(QLocale(locale));
        // Every kind other than size and number is treated as a date, so a misspelt kind in the
        // table would not be noticed here.
        const QString text = kind == u"size"     ? shown::size_text(stored)
                             : kind == u"number" ? shown::c_number(stored)
                                                 : shown::date_text(stored);
        QCOMPARE(text, expected);
    }

    void whole_numbers()
    {
        QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
        // German groups the digits in threes, while en_US below gets none, since English shows the
        // stored form.
        QCOMPARE(shown::number(1234567), QStringLiteral("1.234.567"));
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        QCOMPARE(shown::number(1234567), QStringLiteral("1234567"));
    }
};

TOLBRIN_TEST_MAIN(TestShownValues)
#include "tst_shown_values.moc"
