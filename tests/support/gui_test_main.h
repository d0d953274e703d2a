#pragma once

#include "gui/application.h"
#include "support/test_env.h"
#include "support/test_processes.h"

#include <QFile>
#include <QTest>

// The main() of a window test: a private HOME, the application as the program builds it (run
// offscreen by the test's environment), and a failure when a child process is left behind.
#define TOLBRIN_GUI_TEST_MAIN(TestClass)                                                           \
    int main(int argc, char **argv)                                                                \
    {                                                                                              \
        mark_child_processes();                                                                    \
        TestHome home;                                                                             \
        TolbrinApplication app(argc, argv);                                                        \
        TestClass test;                                                                            \
        return finish_tests(QTest::qExec(&test, argc, argv));                                      \
    }

// One large offscreen screen, as on a desktop, so that the window's screen cap does not hide the
// rules a test checks. Call before the application is made.
inline void use_large_offscreen_screen(const TestHome &home)
{
    const QString screens = home.path() + QStringLiteral("/screens.json");
    QFile file(screens);
    if (file.open(QIODevice::WriteOnly))
        file.write(R"({"screens": [{"name": "test", "x": 0, "y": 0, "width": 3840,
                       "height": 2160, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    file.close();
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + QFile::encodeName(screens));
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
