#pragma once

#include "gui/application.h"
#include "support/test_env.h"
#include "support/test_processes.h"

#include <QFile>
#include <QTest>

// The main() of a window test: a private HOME, the application as the program builds it (run
// offscreen on one 1920 x 1080 desktop screen, so that the window opens at its usual size), and
// a failure when a child process is left behind.
#define TOLBRIN_GUI_TEST_MAIN(TestClass)                                                           \
    int main(int argc, char **argv)                                                                \
    {                                                                                              \
        mark_child_processes();                                                                    \
        TestHome home;                                                                             \
        use_offscreen_screen(home, QSize(1920, 1080));                                             \
        TolbrinApplication app(argc, argv);                                                        \
        TestClass test;                                                                            \
        return finish_tests(QTest::qExec(&test, argc, argv));                                      \
    }

// One offscreen screen of the given size whose windows have a frame. Call before the
// application is made.
inline void use_offscreen_screen(const TestHome &home, QSize size)
{
    const QString screens = home.path() + QStringLiteral("/screens.json");
    QFile file(screens);
    if (file.open(QIODevice::WriteOnly))
        file.write(QStringLiteral(R"({"windowFrameMargins": true, "screens": [{"name": "test",
                       "x": 0, "y": 0, "width": %1, "height": %2, "logicalDpi": 96,
                       "logicalBaseDpi": 96, "dpr": 1}]})")
                           .arg(size.width())
                           .arg(size.height())
                           .toUtf8());
    file.close();
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + QFile::encodeName(screens));
}

// One large offscreen screen, as on a desktop, so that the window's screen cap does not hide the
// rules a test checks. Call before the application is made.
inline void use_large_offscreen_screen(const TestHome &home)
{
    use_offscreen_screen(home, QSize(3840, 2160));
}

// A window test on one large screen, with the application's style applied as at start-up.
#define TOLBRIN_GUI_TEST_MAIN_LARGE_SCREEN(TestClass)                                              \
    int main(int argc, char **argv)                                                                \
    {                                                                                              \
        mark_child_processes();                                                                    \
        TestHome home;                                                                             \
        use_large_offscreen_screen(home);                                                          \
        TolbrinApplication app(argc, argv);                                                        \
        apply_modern_application_style(app, load_enhanced_configuration());                        \
        TestClass test;                                                                            \
        return finish_tests(QTest::qExec(&test, argc, argv));                                      \
    }

// A window test on one laptop screen of 1366 x 768, with the application's style applied.
#define TOLBRIN_GUI_TEST_MAIN_LAPTOP_SCREEN(TestClass)                                             \
    int main(int argc, char **argv)                                                                \
    {                                                                                              \
        mark_child_processes();                                                                    \
        TestHome home;                                                                             \
        use_offscreen_screen(home, QSize(1366, 768));                                              \
        TolbrinApplication app(argc, argv);                                                        \
        apply_modern_application_style(app, load_enhanced_configuration());                        \
        TestClass test;                                                                            \
        return finish_tests(QTest::qExec(&test, argc, argv));                                      \
    }
