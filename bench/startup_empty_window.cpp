// The start-up benchmark's baseline: an empty QMainWindow of the given size, which reports its
// first frame the way the application does with TOLBRIN_REPORT_FIRST_PAINT=1.
#include "gui/first_paint_reporter.h"

#include <QApplication>
#include <QMainWindow>

#include <cstdlib>

int main(int argc, char *argv[])
{
    // startup_empty_window <width> <height>
    const int width = argc > 2 ? std::atoi(argv[1]) : 1360;
    const int height = argc > 2 ? std::atoi(argv[2]) : 820;
    QApplication app(argc, argv);
    FirstPaintReporter reporter;
    QMainWindow window;
    window.resize(width, height);
    window.installEventFilter(&reporter);
    window.show();
    return QApplication::exec();
}
