// The window on a 1366 x 768 laptop screen: its first size, its minimum and its maximised state
// keep the whole window, title bar and status bar included, on the screen, and the sidebar fits
// its height at the smallest size.
#include "gui/main_window.h"
#include "support/gui_test_main.h"
#include "support/test_window.h"

#include <QFrame>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTest>

namespace {

// Maps the widget's own top-left corner to screen coordinates, so that a nested child can be
// compared with the screen's available area; its size needs no mapping.
QRect globalRect(const QWidget *widget)
{
    return {widget->mapToGlobal(QPoint(0, 0)), widget->size()};
}

} // namespace

class TestGuiSmallScreen : public QObject
{
    Q_OBJECT

private slots:
    void firstWindowFitsScreen();
    void maximisedWindowShowsStatusBar();
    void sidebarFitsSmallestHeight();
};

void TestGuiSmallScreen::firstWindowFitsScreen()
{
    auto window = start_test_window();
    const QRect available = window->screen()->availableGeometry();
    // The checks below only mean something on the small screen, so a run on another size fails
    // here first.
    QCOMPARE(available.size(), QSize(1366, 768));
    // The frame can settle after the window is shown, hence the retry; the message gives the last
    // geometry.
    QTRY_VERIFY2(available.contains(window->frameGeometry()),
                 qPrintable(QStringLiteral("frame %1,%2 %3x%4")
                                    .arg(window->frameGeometry().x())
                                    .arg(window->frameGeometry().y())
                                    .arg(window->frameGeometry().width())
                                    .arg(window->frameGeometry().height())));
    // minimumHeight() leaves out the title bar and borders, so their height is added: with a 30 px
    // frame the minimum may be at most 738.
    const int frameHeight = window->frameGeometry().height() - window->height();
    QVERIFY(window->minimumHeight() + frameHeight <= available.height());
    QVERIFY(window->minimumWidth() >= 1280); // the usual minimum where the screen allows it
    auto *settingsButton =
            window->findChild<QPushButton *>(QStringLiteral("sidebar_settings_button"));
    QVERIFY(settingsButton);
    QTRY_VERIFY(available.contains(globalRect(settingsButton)));
    QTRY_VERIFY(available.contains(globalRect(window->statusBar())));
}

void TestGuiSmallScreen::maximisedWindowShowsStatusBar()
{
    auto window = start_test_window();
    window->showMaximized();
    const QRect available = window->screen()->availableGeometry();
    QTRY_VERIFY(window->isMaximized());
    QTRY_VERIFY(available.contains(window->frameGeometry()));
    // The status bar's pos() is relative to the window, so it is compared with the window's own
    // rect here and with the screen in the next check.
    QTRY_VERIFY(window->rect().contains(
            QRect(window->statusBar()->pos(), window->statusBar()->size())));
    QTRY_VERIFY(available.contains(globalRect(window->statusBar())));
}

void TestGuiSmallScreen::sidebarFitsSmallestHeight()
{
    auto window = start_test_window();
    window->resize(window->minimumSize());
    QTRY_COMPARE(window->size(), window->minimumSize());
    auto *sidebar = window->findChild<QWidget *>(QStringLiteral("sidebar_container"));
    auto *logo = window->findChild<QFrame *>(QStringLiteral("logo_container"));
    QVERIFY(sidebar && logo);
    // Listed from top to bottom, as each button is measured against the one before it.
    QStringList order{
            QStringLiteral("nav_button_add_url"),     QStringLiteral("nav_button_queue"),
            QStringLiteral("nav_button_converter"),   QStringLiteral("nav_button_statistics"),
            QStringLiteral("nav_button_history"),     QStringLiteral("nav_button_import_export"),
            QStringLiteral("sidebar_settings_button")};
    // Each part keeps at least 6 px to the next, and the settings button stays inside.
    QTRY_VERIFY([&] {
        // Lower edge of the part above, in the sidebar's coordinates. A logo ending at 100 needs
        // the first button at 106 or lower; that button's own lower edge then becomes the new
        // bottom.
        int bottom = logo->mapTo(sidebar, QPoint(0, logo->height())).y();
        for (const QString &name : order) {
            auto *button = window->findChild<QPushButton *>(name);
            if (!button)
                return false;
            const int top = button->mapTo(sidebar, QPoint(0, 0)).y();
            if (top - bottom < 6)
                return false;
            bottom = top + button->height();
        }
        // After the loop, bottom is the lower edge of the settings button. The whole lambda runs
        // again on each retry, so a layout still settling gets time.
        return bottom <= sidebar->height();
    }());
}

TOLBRIN_GUI_TEST_MAIN_LAPTOP_SCREEN(TestGuiSmallScreen)
#include "tst_gui_small_screen.moc"
