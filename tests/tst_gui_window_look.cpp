// The window in both themes at the smallest and a large size: every text fits its widget and
// every widget lies inside the window. With TOLBRIN_SCREENSHOT_DIR set, each page is also saved
// as a picture there.
#include "core/config_manager.h"
#include "gui/application.h"
#include "gui/dialogs.h"
#include "gui/main_window.h"
#include "support/gui_test_main.h"
#include "support/test_env.h"

#include <QAbstractButton>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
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
    about->close();
    window.close();
}

TOLBRIN_GUI_TEST_MAIN_LARGE_SCREEN(TestGuiWindowLook)

#include "tst_gui_window_look.moc"
