#pragma once

#include <QEvent>
#include <QMetaObject>
#include <QObject>
#include <QSize>
#include <QWidget>

#include <cstdio>
#include <ctime>

// Installed on a window, reports its first frame on stderr as
// "tolbrin-first-paint <CLOCK_MONOTONIC ns> <width>x<height>", for the start-up benchmark
// (the application with TOLBRIN_REPORT_FIRST_PAINT=1, and the benchmark's empty window).
class FirstPaintReporter final : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        watched->removeEventFilter(this);
        // Queued, so the children are painted and the frame is flushed before the line is written.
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
