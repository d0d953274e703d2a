/*
 * Runs the application object through three kinds of check. One posts an event whose handler
 * throws and expects an error box, followed by an event loop that still delivers. Another applies
 * a configuration to the running application and reads back the palette, font, names and style
 * sheet it leaves there. The last feeds JSON values to the whole-number reader and compares the
 * results. The latter two are table driven, with each row of a _data slot giving one run of the
 * slot it is named after.
 */
#include "core/app_info.h"
#include "core/theme_manager.h"
#include "core/utils/config_store.h"
#include "gui/application.h"
#include "support/gui_test_main.h"
#include "support/test_env.h"

#include <QMessageBox>
#include <QPalette>
#include <QStyle>
#include <QTest>
#include <QTimer>

#include <stdexcept>

namespace {

// Throws from its event handler, as a buggy slot or override would.
class Thrower : public QObject
{
public:
    bool event(QEvent *event) override
    {
        // User is the only type that throws, so other events sent to the object keep their normal
        // QObject handling.
        if (event->type() == QEvent::User)
            throw std::runtime_error("boom");
        return QObject::event(event);
    }
};

} // namespace

class TestApplication : public QObject
{
    Q_OBJECT

private slots:
    void exception_in_an_event_handler_shows_the_box_and_the_loop_goes_on()
    {
        QString boxText;
        QString boxTitle;
        // The box is modal: close it from a timer once it is up.
        QTimer closer;
        // Ticks that find no active message box do nothing. The one that finds it copies both
        // strings before accept() closes the box.
        connect(&closer, &QTimer::timeout, this, [&] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                boxText = box->text();
                boxTitle = box->windowTitle();
                box->accept();
            }
        });
        closer.start(20);

        Thrower thrower;
        // The event must come from the heap, since the queue takes ownership. Nothing throws until
        // the wait below runs the event loop.
        QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
        QTRY_VERIFY(!boxText.isEmpty());
        QCOMPARE(boxTitle, QStringLiteral("Critical Error - ") + app_info::APP_NAME);
        QCOMPARE(boxText, QStringLiteral("A critical error occurred:\n\nUncaught exception: "
                                         "std::runtime_error: boom\n\nPlease check the log file "
                                         "for details and report this issue."));

        // Events are still delivered afterwards.
        bool fired = false;
        QTimer::singleShot(10, this, [&] { fired = true; });
        QTRY_VERIFY(fired);
    }

    void palette_follows_the_theme_data()
    {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<bool>("dark");
        QTest::newRow("dark") << "dark_theme" << true;
        QTest::newRow("light") << "light_theme" << false;
        QTest::newRow("auto is light") << "auto" << false;
        QTest::newRow("unknown is light") << "purple" << false;
    }

    void palette_follows_the_theme()
    {
        QFETCH(QString, theme);
        QFETCH(bool, dark);
        Config config = default_config();
        config.insert(QStringLiteral("theme"), theme);
        config.insert(QStringLiteral("font_size"), 14);
        apply_modern_application_style(*qApp, config);
        const QPalette palette = QApplication::palette();
        // The expected colours come from the row's dark flag, so a theme name resolved the wrong
        // way shows up as a different background.
        const ThemePalette expected = theme_palette(dark);
        QCOMPARE(palette.color(QPalette::Window).name(), expected.page_background);
        QCOMPARE(palette.color(QPalette::WindowText).name(),
                 palette.color(QPalette::ButtonText).name());
        // Text stands out from its background in either theme.
        QVERIFY(qAbs(palette.color(QPalette::Window).lightness() -
                     palette.color(QPalette::WindowText).lightness()) > 128);
        // Lightness runs from 0 to 255. With the gap above 128 already checked, a window at 30
        // needs text at 159 or more.
        QCOMPARE(palette.color(QPalette::Window).lightness() < 128, dark);
        QCOMPARE(QApplication::font().pointSize(), 14);
        QCOMPARE(QApplication::applicationName(), app_info::APP_NAME);
        QCOMPARE(QApplication::organizationName(), QStringLiteral("Tolbrin"));
        QVERIFY(qApp->styleSheet().contains(QStringLiteral("QToolTip")));
    }

    void whole_numbers_from_configuration_values_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<int>("expected");
        QTest::newRow("whole") << QJsonValue(7) << 7;
        // A fraction is not rounded or cut to 2: it gives the fallback 5 that the test passes in.
        QTest::newRow("fraction") << QJsonValue(2.7) << 5;
        QTest::newRow("text") << QJsonValue(QStringLiteral(" 12 ")) << 12;
        QTest::newRow("garbage text") << QJsonValue(QStringLiteral("x")) << 5;
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << 5;
    }

    void whole_numbers_from_configuration_values()
    {
        QFETCH(QJsonValue, value);
        QFETCH(int, expected);
        QCOMPARE(config_whole_number(value, 5), expected);
    }
};

TOLBRIN_GUI_TEST_MAIN(TestApplication)

#include "tst_gui_application.moc"
