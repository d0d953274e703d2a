#include "core/queue_summary.h"

#include <QCoreApplication>
#include <QStringList>

QString queue_summary_text(const QueueSummary &summary)
{
    QStringList parts;
    // The counts as the texts word them, each with the plural its number takes.
    const auto add = [&parts](int count, const char *what) {
        if (count > 0)
            parts << QCoreApplication::translate("QueueSummary", what, nullptr, count);
    };
    //: Downloads in the queue, by state
    add(summary.downloading, QT_TRANSLATE_N_NOOP("QueueSummary", "%n downloading"));
    add(summary.paused, QT_TRANSLATE_N_NOOP("QueueSummary", "%n paused"));
    add(summary.waiting, QT_TRANSLATE_N_NOOP("QueueSummary", "%n waiting"));
    if (summary.percent) {
        //: The queue's overall progress
        parts << QCoreApplication::translate("QueueSummary", "%1%").arg(*summary.percent);
    }
    if (parts.isEmpty()) {
        add(summary.completed, QT_TRANSLATE_N_NOOP("QueueSummary", "%n completed"));
        add(summary.failed, QT_TRANSLATE_N_NOOP("QueueSummary", "%n failed"));
    }
    if (parts.isEmpty())
        parts << QCoreApplication::translate("QueueSummary", "no downloads");
    //: %1: the queue's downloads by state, as "2 downloading, 3 waiting, 45%"
    return QCoreApplication::translate("QueueSummary", "Tolbrin — %1")
            .arg(parts.join(QStringLiteral(", ")));
}
