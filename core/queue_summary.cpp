/*
 * Collects the non-zero counts and the percentage in a fixed order and joins them with commas
 * behind the name.
 */
#include "core/queue_summary.h"

#include <QStringList>

QString queue_summary_text(const QueueSummary &summary)
{
    QStringList parts;
    const auto add = [&parts](int count, const QString &what) {
        if (count > 0)
            parts << QString::number(count) + u' ' + what;
    };
    add(summary.downloading, QStringLiteral("downloading"));
    add(summary.paused, QStringLiteral("paused"));
    add(summary.waiting, QStringLiteral("waiting"));
    if (summary.percent)
        parts << QString::number(*summary.percent) + u'%';
    // Finished items appear only when nothing came before: 2 downloading and 4 completed reads "2
    // downloading", without the 4.
    if (parts.isEmpty()) {
        add(summary.completed, QStringLiteral("completed"));
        add(summary.failed, QStringLiteral("failed"));
    }
    if (parts.isEmpty())
        parts << QStringLiteral("no downloads");
    return QStringLiteral("Tolbrin — ") + parts.join(QStringLiteral(", "));
}
