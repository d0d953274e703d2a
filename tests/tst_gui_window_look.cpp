// The window in both themes at the smallest and a large size: every text fits its widget and
// every widget lies inside the window. With TOLBRIN_SCREENSHOT_DIR set, each page is also saved
// as a picture there.
#include "core/config_manager.h"
#include "core/theme_manager.h"
#include "gui/application.h"
#include "gui/dialogs.h"
#include "gui/main_window.h"
#include "support/gui_test_main.h"
#include "support/test_env.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPainterPath>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

namespace {

// Widgets whose single-line text does not fit, or that stick out of the window.
QStringList clippedWidgets(QWidget *root)
{
    QStringList problems;
    const QRect inside = root->rect();
    const QList<QWidget *> widgets = root->findChildren<QWidget *>();
    for (QWidget *widget : widgets) {
        if (!widget->isVisibleTo(root) || !widget->isVisible())
            continue;
        const QRect area(widget->mapTo(root, QPoint(0, 0)), widget->size());
        QString text;
        bool tooNarrow = false;
        if (auto *label = qobject_cast<QLabel *>(widget);
            label && !label->wordWrap() && !label->text().isEmpty()) {
            text = label->text();
            tooNarrow = label->width() < label->minimumSizeHint().width() ||
                        label->height() < label->fontMetrics().height();
        } else if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
            text = button->text();
            tooNarrow = button->width() < button->sizeHint().width() - 2;
        } else {
            continue;
        }
        if (tooNarrow || !inside.contains(area))
            problems << QStringLiteral("%1 \"%2\" %3x%4 at %5,%6")
                                .arg(widget->objectName(), text)
                                .arg(area.width())
                                .arg(area.height())
                                .arg(area.x())
                                .arg(area.y());
    }
    return problems;
}

bool near(QColor a, QColor b, int tolerance)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
                   std::abs(a.blue() - b.blue()) <=
           tolerance;
}

// Pixels of a widget's picture near a colour.
int pixelsNear(QWidget *widget, QColor colour)
{
    const QImage image = widget->grab().toImage();
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += near(image.pixelColor(x, y), colour, 60) ? 1 : 0;
    return count;
}

void save(QWidget *widget, const QString &name)
{
    const QString dir = qEnvironmentVariable("TOLBRIN_SCREENSHOT_DIR");
    if (!dir.isEmpty())
        widget->grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

} // namespace

class TestGuiWindowLook : public QObject
{
    Q_OBJECT

private slots:
    void pagesFit_data();
    void pagesFit();
    void aboutDialogFits_data();
    void aboutDialogFits();
    void themes_data();
    void focusIsVisible_data() { themes_data(); }
    void focusIsVisible();
    void tickedBoxShowsTick_data() { themes_data(); }
    void tickedBoxShowsTick();
};

void TestGuiWindowLook::pagesFit_data()
{
    QTest::addColumn<QString>("theme");
    QTest::addColumn<QSize>("size");
    for (const char *theme : {"light_theme", "dark_theme"}) {
        QTest::addRow("%s 1280x760", theme) << QString::fromLatin1(theme) << QSize(1280, 760);
        QTest::addRow("%s 1920x1080", theme) << QString::fromLatin1(theme) << QSize(1920, 1080);
    }
}

void TestGuiWindowLook::pagesFit()
{
    QFETCH(QString, theme);
    QFETCH(QSize, size);
    QVERIFY(QDir::setCurrent(build_dir()));
    Config config = load_enhanced_configuration();
    config.insert(QStringLiteral("theme"), theme);
    MainWindow window;
    window.set_config(config);
    window.show();
    window.resize(size);
    QTRY_COMPARE(window.size(), size);
    QTRY_COMPARE(window.page_keys().size(), 7);
    for (const char *key :
         {"add_url", "queue", "converter", "statistics", "history", "import_export", "settings"}) {
        window.show_page(QLatin1String(key));
        QCoreApplication::processEvents();
        const QStringList problems = clippedWidgets(&window);
        QVERIFY2(problems.isEmpty(), qPrintable(QLatin1String(key) + QStringLiteral(": ") +
                                                problems.join(QStringLiteral("; "))));
        save(&window, QStringLiteral("%1_%2x%3_%4")
                              .arg(theme)
                              .arg(size.width())
                              .arg(size.height())
                              .arg(QLatin1String(key)));
    }
    window.close();
}

void TestGuiWindowLook::aboutDialogFits_data()
{
    QTest::addColumn<QString>("theme");
    QTest::addColumn<int>("fontSize");
    QTest::newRow("light 11") << "light_theme" << 11;
    QTest::newRow("dark 11") << "dark_theme" << 11;
    QTest::newRow("dark 22") << "dark_theme" << 22;
}

void TestGuiWindowLook::aboutDialogFits()
{
    QFETCH(QString, theme);
    QFETCH(int, fontSize);
    Config config = load_enhanced_configuration();
    config.insert(QStringLiteral("theme"), theme);
    config.insert(QStringLiteral("font_size"), fontSize);
    MainWindow window;
    window.set_config(config);
    window.show();
    std::unique_ptr<QDialog> about = window.app_dialogs().create_about_dialog();
    QCOMPARE(about->windowTitle(), QStringLiteral("About Tolbrin"));
    about->show();
    QVERIFY(QTest::qWaitForWindowExposed(about.get()));
    const QStringList problems = clippedWidgets(about.get());
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QStringLiteral("; "))));
    save(about.get(), QStringLiteral("about_%1_%2").arg(theme).arg(fontSize));
    const QList<QFrame *> cards = about->findChildren<QFrame *>(QStringLiteral("about_card"));
    QCOMPARE(cards.size(), 4);
    for (QFrame *card : cards) {
        // The accent bar lies within the card's rounded outline (corner radius 14).
        auto *bar = card->findChild<QFrame *>(QStringLiteral("about_accent_bar"));
        QVERIFY(bar);
        QPainterPath outline;
        outline.addRoundedRect(QRectF(card->rect()), 14, 14);
        const QRectF barArea(bar->geometry());
        for (const QPointF corner :
             {barArea.topLeft(), barArea.topRight() + QPointF(-1, 0),
              barArea.bottomLeft() + QPointF(0, -1), barArea.bottomRight() + QPointF(-1, -1)})
            QVERIFY2(outline.contains(corner + QPointF(0.5, 0.5)),
                     qPrintable(QStringLiteral("bar corner %1,%2 outside the card")
                                        .arg(corner.x())
                                        .arg(corner.y())));
        // No large empty area under the card's content.
        int contentBottom = 0;
        for (QWidget *child : card->findChildren<QWidget *>())
            if (child->isVisible() && child != bar)
                contentBottom = std::max(contentBottom,
                                         child->mapTo(card, QPoint(0, 0)).y() + child->height());
        QVERIFY2(card->height() - contentBottom <= 100,
                 qPrintable(QStringLiteral("%1 px empty under the content")
                                    .arg(card->height() - contentBottom)));
    }
    about->close();
    window.close();
}

void TestGuiWindowLook::themes_data()
{
    QTest::addColumn<QString>("theme");
    QTest::newRow("light") << "light_theme";
    QTest::newRow("dark") << "dark_theme";
}

void TestGuiWindowLook::focusIsVisible()
{
    QFETCH(QString, theme);
    QVERIFY(QDir::setCurrent(build_dir()));
    Config config = load_enhanced_configuration();
    config.insert(QStringLiteral("theme"), theme);
    MainWindow window;
    window.set_config(config);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
    const QColor ring(focus_ring_colour(theme == u"dark_theme"));
    // The URL field, a main button, a check box and a sidebar button, each with and without focus.
    for (const char *name :
         {"url_input", "validate_button", "main_clipboard_toggle", "nav_button_queue"}) {
        auto *widget = window.findChild<QWidget *>(QLatin1String(name));
        QVERIFY2(widget, name);
        window.findChild<QWidget *>(QStringLiteral("theme_btn"))->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(!widget->hasFocus());
        const int without = pixelsNear(widget, ring);
        widget->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(widget->hasFocus());
        const int with = pixelsNear(widget, ring);
        save(widget, QStringLiteral("focus_%1_%2").arg(theme, QLatin1String(name)));
        // The mark runs round the widget: at least its two long sides.
        QVERIFY2(with - without >= 2 * (widget->width() - 40),
                 qPrintable(QStringLiteral("%1: %2 ring pixels with focus, %3 without")
                                    .arg(QLatin1String(name))
                                    .arg(with)
                                    .arg(without)));
    }
    window.close();
}

void TestGuiWindowLook::tickedBoxShowsTick()
{
    QFETCH(QString, theme);
    Config config = load_enhanced_configuration();
    config.insert(QStringLiteral("theme"), theme);
    MainWindow window;
    window.set_config(config);
    QCheckBox box(QStringLiteral("x"));
    box.setStyleSheet(window.get_checkbox_style());
    box.setChecked(true);
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    save(&box, QStringLiteral("ticked_%1").arg(theme));
    // The ticked box is filled with the accent colour; the tick is white within that fill.
    const QColor accent(theme == u"dark_theme" ? QStringLiteral("#22c55e")
                                               : QStringLiteral("#2c5aa0"));
    const QImage image = box.grab().toImage();
    QRect fill;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (near(image.pixelColor(x, y), accent, 30))
                fill |= QRect(x, y, 1, 1);
    QVERIFY(fill.width() >= 16 && fill.height() >= 16);
    int white = 0;
    for (int y = fill.top(); y <= fill.bottom(); ++y)
        for (int x = fill.left(); x <= fill.right(); ++x)
            white += near(image.pixelColor(x, y), Qt::white, 90) ? 1 : 0;
    QVERIFY2(white >= 12, qPrintable(QStringLiteral("%1 tick pixels").arg(white)));
}

TOLBRIN_GUI_TEST_MAIN_LARGE_SCREEN(TestGuiWindowLook)

#include "tst_gui_window_look.moc"
