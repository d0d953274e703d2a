// The theme table and its text colours against their backgrounds: every role is a colour in both
// themes; the WCAG 2 luminance and contrast arithmetic; every pair of the palettes and of the
// queue cards that carries ordinary text reads at 4.5:1 or more.
#include "core/history_records.h"
#include "core/queue_card.h"
#include "core/statistics_figures.h"
#include "core/theme_manager.h"
#include "support/test_main.h"

#include <QColor>
#include <QRegularExpression>
#include <QTest>

class TestThemeContrast : public QObject
{
    Q_OBJECT

private slots:
    void luminance_data()
    {
        QTest::addColumn<QString>("colour");
        QTest::addColumn<double>("expected");
        QTest::newRow("black") << "#000000" << 0.0;
        QTest::newRow("white") << "#ffffff" << 1.0;
        // Below the 0.04045 knee the channel is linear.
        QTest::newRow("dark grey, linear part") << "#0a0a0a" << 10.0 / 255.0 / 12.92;
        QTest::newRow("middle grey") << "#808080" << 0.2158605;
        QTest::newRow("pure red") << "#ff0000" << 0.2126;
        QTest::newRow("pure green") << "#00ff00" << 0.7152;
        QTest::newRow("pure blue") << "#0000ff" << 0.0722;
    }
    void luminance()
    {
        QFETCH(QString, colour);
        QFETCH(double, expected);
        QVERIFY2(std::abs(relative_luminance(colour) - expected) < 1e-6,
                 qPrintable(QString::number(relative_luminance(colour), 'f', 7)));
    }

    void ratio_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<double>("expected");
        QTest::newRow("black on white") << "#000000"
                                        << "#ffffff" << 21.0;
        QTest::newRow("white on black") << "#ffffff"
                                        << "#000000" << 21.0;
        QTest::newRow("same colour") << "#2c5aa0"
                                     << "#2c5aa0" << 1.0;
        // The grey that just misses 4.5:1 on white, and the one that just makes it.
        QTest::newRow("#777777 on white") << "#777777"
                                          << "#ffffff" << 4.478;
        QTest::newRow("#767676 on white") << "#767676"
                                          << "#ffffff" << 4.542;
        QTest::newRow("white on #2563eb") << "#ffffff"
                                          << "#2563eb" << 5.170;
    }
    void ratio()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(double, expected);
        QVERIFY2(std::abs(contrast_ratio(first, second) - expected) < 0.005,
                 qPrintable(QString::number(contrast_ratio(first, second), 'f', 3)));
    }

    void palette_pairs_read_well_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("background");
        for (const bool dark : {false, true})
            for (const TextColourPair &pair : body_text_pairs(dark))
                QTest::addRow("%s: %s", dark ? "dark" : "light", qPrintable(pair.role))
                        << pair.text << pair.background;
    }
    void palette_pairs_read_well() { checkPair(); }

    // Both themes name the same roles, each a colour (a hex colour, rgba() or transparent), and
    // the table lists every colour of the palette.
    void every_role_is_defined_in_both_themes()
    {
        const QList<ThemeRole> light = theme_roles(false);
        const QList<ThemeRole> dark = theme_roles(true);
        QCOMPARE(light.size(), dark.size());
        static const QRegularExpression rgba(
                QStringLiteral(R"(^rgba\(\d{1,3}, \d{1,3}, \d{1,3}, (0|1)(\.\d+)?\)$)"));
        QStringList names;
        for (qsizetype i = 0; i < light.size(); ++i) {
            QCOMPARE(dark.at(i).name, light.at(i).name);
            QVERIFY2(!names.contains(light.at(i).name), qPrintable(light.at(i).name));
            names << light.at(i).name;
            for (const ThemeRole &role : {light.at(i), dark.at(i)}) {
                const bool colour =
                        (role.colour.startsWith(u'#') && QColor::isValidColorName(role.colour)) ||
                        rgba.match(role.colour).hasMatch() || role.colour == u"transparent";
                QVERIFY2(colour, qPrintable(role.name + QStringLiteral(": ") + role.colour));
            }
        }
        // The palette holds its dark flag (padded to a QString's alignment), the sidebar's
        // second stop position and its colours: a colour missing from the table shows here.
        QCOMPARE(sizeof(ThemePalette),
                 alignof(QString) + sizeof(double) + size_t(light.size()) * sizeof(QString));
        QVERIFY(theme_palette(true).dark);
        QVERIFY(!theme_palette(false).dark);
    }

    // Every text role of the palette is checked against a background it is read on.
    void palettes_cover_their_text_roles()
    {
        for (const bool dark : {false, true}) {
            const ThemePalette &p = theme_palette(dark);
            QStringList texts;
            for (const TextColourPair &pair : body_text_pairs(dark))
                texts << pair.text;
            for (const QString &role :
                 {p.text, p.secondary_text, p.title, p.tooltip_text, p.group_title,
                  p.tab_selected_text, p.input_placeholder, p.strong_title, p.caption_text,
                  p.field_label, p.hint_text, p.description_text, p.link, p.empty_queue_text,
                  p.success, p.error, p.warning})
                QVERIFY2(texts.contains(role), qPrintable(role));
        }
    }

    // A field's hint takes the placeholder colour that reads on the field's own ground.
    void placeholder_follows_the_field_ground_data()
    {
        QTest::addColumn<QString>("ground");
        QTest::addColumn<QString>("placeholder");
        const QString light = theme_palette(false).input_placeholder;
        const QString dark = theme_palette(true).input_placeholder;
        QTest::newRow("light theme's field") << theme_palette(false).input_background << light;
        QTest::newRow("dark theme's field") << theme_palette(true).input_background << dark;
        QTest::newRow("white") << "#ffffff" << light;
        QTest::newRow("near black") << "#111827" << dark;
        QTest::newRow("black") << "#000000" << dark;
    }
    void placeholder_follows_the_field_ground()
    {
        QFETCH(QString, ground);
        QFETCH(QString, placeholder);
        QCOMPARE(placeholder_colour_for(ground), placeholder);
        QVERIFY(contrast_ratio(placeholder, ground) >= kBodyTextContrast);
    }

    // The queue card's texts sit on the content card's background.
    void card_texts_read_well_data()
    {
        using queue_card::Text;
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("background");
        const struct
        {
            const char *name;
            Text text;
        } texts[] = {{"title", Text::Title},        {"status", Text::Status},
                     {"detail", Text::Detail},      {"speed", Text::Speed},
                     {"time left", Text::TimeLeft}, {"size", Text::Size}};
        for (const bool dark : {false, true}) {
            const QString card = theme_palette(dark).card_background;
            for (const auto &t : texts)
                QTest::addRow("%s: %s", dark ? "dark" : "light", t.name)
                        << queue_card::text_style(t.text, dark, 13, 10).colour << card;
            for (const double speed : {5e6, 5e5, 1e3})
                QTest::addRow("%s: speed %g B/s", dark ? "dark" : "light", speed)
                        << queue_card::speed_colour(speed, dark) << card;
        }
        // "✅ Complete" over the full green bar, the same in both themes.
        QTest::addRow("completed bar")
                << QString(queue_card::kCompletedBarText) << QString(queue_card::kCompletedBarFill);
    }
    void card_texts_read_well() { checkPair(); }

    // The status words of the statistics and history tables on each theme's table rows.
    void status_words_read_well_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("background");
        for (const bool dark : {false, true}) {
            const ThemePalette &p = theme_palette(dark);
            for (const char *status : {"Completed", "Failed"}) {
                const QString word = QLatin1String(status);
                for (const QString &row : {p.table_background, p.table_alternate}) {
                    QTest::addRow("%s: statistics %s on %s", dark ? "dark" : "light", status,
                                  qPrintable(row))
                            << statistics::activity_status_colour(word, dark) << row;
                    QTest::addRow("%s: history %s on %s", dark ? "dark" : "light", status,
                                  qPrintable(row))
                            << history_status_colour(word, dark) << row;
                }
            }
        }
    }
    void status_words_read_well() { checkPair(); }

private:
    static void checkPair()
    {
        QFETCH(QString, text);
        QFETCH(QString, background);
        const double ratio = contrast_ratio(text, background);
        QVERIFY2(ratio >= kBodyTextContrast,
                 qPrintable(QStringLiteral("%1 on %2: %3:1").arg(text, background).arg(ratio)));
    }
};

TOLBRIN_TEST_MAIN(TestThemeContrast)

#include "tst_theme_contrast.moc"
