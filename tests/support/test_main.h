#pragma once

#include "support/test_env.h"
#include "support/test_processes.h"

#include <QCoreApplication>
#include <QTest>

// The main() of a test program without widgets: a private HOME, the test object run by QtTest,
// and a failure when a child process is left running or stopped.
#define TOLBRIN_TEST_MAIN(TestClass)                                                               \
    int main(int argc, char **argv)                                                                \
    {                                                                                              \
        mark_child_processes();                                                                    \
        TestHome home;                                                                             \
        QCoreApplication app(argc, argv);                                                          \
        TestClass test;                                                                            \
        return finish_tests(QTest::qExec(&test, argc, argv));                                      \
    }
