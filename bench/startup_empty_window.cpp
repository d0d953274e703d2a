// The start-up benchmark's baseline: an empty QMainWindow of the given size, which reports its
// first frame the way the application does with TOLBRIN_REPORT_FIRST_PAINT=1.
#include <QApplication>
#include <QEvent>
#include <QMainWindow>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

class FirstPaintReporter final : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        watched->removeEventFilter(this);
        const QSize size = static_cast<QWidget *>(watched)->size();
        QMetaObject::invokeMethod(
                this,
                [size] {
                    timespec now{};
                    ::clock_gettime(CLOCK_MONOTONIC, &now);
                    std::fprintf(stderr, "tolbrin-first-paint %lld %dx%d\n",
                                 static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec,
                                 size.width(), size.height());
                    std::fflush(stderr);
                },
                Qt::QueuedConnection);
        return false;
    }
};

} // namespace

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
