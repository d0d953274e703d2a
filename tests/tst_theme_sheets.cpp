// The window's style sheet for both themes at once: every rule of a theme's sheet placed under the
// main window whose theme property names that theme, nothing else changed.
#include "core/theme_manager.h"
#include "support/test_main.h"

#include <QJsonValue>
#include <QRegularExpression>
#include <QTest>

namespace {

// The rules of a sheet as "selectors" -> "{ declarations }", in order.
QList<std::pair<QString, QString>> rules(const QString &sheet)
{
    QList<std::pair<QString, QString>> found;
    // The first group takes text without braces and the second takes one brace pair, so this holds
    // for flat sheets without nested blocks. Text after the last closing brace never matches:
    // "QLabel { a: 1; } QFrame { b: 2;" gives one pair, the QLabel rule.
    static const QRegularExpression rule(QStringLiteral("([^{}]*)(\\{[^{}]*\\})"));
    for (auto it = rule.globalMatch(sheet); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        // The selectors are trimmed because the line break between two rules lands in the first
        // group. The declarations stay exactly as written, so they can be compared character by
        // character.
        found.append({match.captured(1).trimmed(), match.captured(2)});
    }
    return found;
}

} // namespace

// Small hand-written sheets pin the exact output of scoped_style_sheet(), while the real theme
// sheets are compared rule by rule through rules().
class TestThemeSheets : public QObject
{
    Q_OBJECT

private slots:
    void scoped_rules_data()
    {
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<QString>("expected");
        const QString d = QStringLiteral("QMainWindow[theme=\"dark\"]");
        QTest::newRow("type") << "QLabel { color: red; }" << d + " QLabel { color: red; }\n";
        // The window's own selector gets the condition attached to it, because a window is not its
        // own descendant. Other selectors get the condition and a space in front, which makes them
        // descendants.
        QTest::newRow("window and every widget")
                << "QMainWindow, QWidget { background-color: #000; }"
                << d + ", " + d + " QWidget { background-color: #000; }\n";
        QTest::newRow("window with a state")
                << "QMainWindow:active { color: red; }" << d + ":active { color: red; }\n";
        // A plain prefix test for "QMainWindow" would take this for the window itself and drop the
        // descendant form.
        QTest::newRow("a class whose name starts like the window's")
                << "QMainWindowish { color: red; }" << d + " QMainWindowish { color: red; }\n";
        QTest::newRow("descendants, ids, properties, states and sub-controls")
                << "QWidget#side QPushButton[class=\"a\"]:hover, QComboBox::drop-down { x: 1; }"
                << d + " QWidget#side QPushButton[class=\"a\"]:hover, " + d +
                           " QComboBox::drop-down { x: 1; }\n";
        // Splitting the whole rule at commas would put the condition in the middle of the
        // gradient's arguments.
        QTest::newRow("commas inside declarations stay")
                << "QPushButton { background: qlineargradient(x1:0, y1:0, stop:0 #fff, stop:1 "
                   "#000); }"
                << d + " QPushButton { background: qlineargradient(x1:0, y1:0, stop:0 #fff, "
                       "stop:1 #000); }\n";
        // The line break after the comma becomes a single space, and every rule written ends in
        // one line break.
        QTest::newRow("several rules over several lines")
                << "QLabel { a: 1; }\nQFrame,\nQCheckBox { b: 2; }\n"
                << d + " QLabel { a: 1; }\n" + d + " QFrame, " + d + " QCheckBox { b: 2; }\n";
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("an unclosed rule is left out")
                << "QLabel { a: 1; } QFrame { b: 2;" << d + " QLabel { a: 1; }\n";
    }

    void scoped_rules()
    {
        QFETCH(QString, sheet);
        QFETCH(QString, expected);
        QCOMPARE(scoped_style_sheet(sheet, QStringLiteral("dark")), expected);
    }

    // The combined sheet holds each theme's rules, in order and with the same declarations, each
    // under its own theme's condition and no other.
    void both_themes_in_one_sheet()
    {
        const QMap<QString, int> fonts = ui_font_sizes(QJsonValue(12));
        const auto light = rules(window_style_sheet(QStringLiteral("light_theme"), fonts));
        const auto dark = rules(window_style_sheet(QStringLiteral("dark_theme"), fonts));
        const auto both = rules(window_style_sheet_all_themes(fonts));
        // Without this lower bound, sheets that gave no rules would pass: 0 equals 0 + 0 and the
        // loop would never run.
        QVERIFY(light.size() > 20);
        QCOMPARE(both.size(), light.size() + dark.size());
        for (qsizetype i = 0; i < both.size(); ++i) {
            const bool isLight = i < light.size();
            // The light rules come first, so with 30 of them index 30 in the combined sheet is
            // dark rule 0.
            const auto &original = isLight ? light.at(i) : dark.at(i - light.size());
            const QString value = isLight ? QStringLiteral("light") : QStringLiteral("dark");
            QCOMPARE(both.at(i).second, original.second);
            const QStringList selectors = both.at(i).first.split(u',');
            // An equal count shows that no selector of the list was lost or doubled while the
            // condition was added.
            QCOMPARE(selectors.size(), original.first.split(u',').size());
            for (const QString &selector : selectors)
                QVERIFY2(selector.trimmed().startsWith("QMainWindow[theme=\"" + value + "\"]"),
                         qPrintable(selector));
        }
        QCOMPARE(window_theme_property_value(QStringLiteral("dark_theme")), u"dark");
        // A name that is neither theme's own still gets a usable value, here the light one.
        QCOMPARE(window_theme_property_value(QStringLiteral("auto")), u"light");
    }
};

TOLBRIN_TEST_MAIN(TestThemeSheets)

#include "tst_theme_sheets.moc"
