#include "core/downloader/download_progress.h"

#include <algorithm>
#include <cmath>

void DownloadProgress::update_formatted_fields()
{
    formatted_speed = format_speed(speed_bytes_per_sec);
    formatted_eta = format_eta(eta_seconds);
}

QString DownloadProgress::format_speed(double v)
{
    if (!std::isfinite(v) || v < 0)
        v = 0;
    if (v < 1024.0)
        return QString::number(v, 'f', 1) + QStringLiteral(" B/s");
    if (v < 1048576.0)
        return QString::number(v / 1024.0, 'f', 1) + QStringLiteral(" KB/s");
    if (v < 1073741824.0)
        return QString::number(v / 1048576.0, 'f', 1) + QStringLiteral(" MB/s");
    return QString::number(v / 1073741824.0, 'f', 1) + QStringLiteral(" GB/s");
}

QString DownloadProgress::format_eta(std::optional<double> seconds)
{
    if (!seconds || !std::isfinite(*seconds) || *seconds <= 0)
        return QStringLiteral("--");
    const double s = std::min(*seconds, 1e15); // keeps the whole-number casts defined
    if (s < 60)
        return QString::number(qint64(s)) + u's';
    if (s < 3600) {
        const qint64 whole = qint64(s);
        return QString::number(whole / 60) + QStringLiteral("m ") + QString::number(whole % 60) +
               u's';
    }
    const qint64 whole = qint64(s);
    return QString::number(whole / 3600) + QStringLiteral("h ") +
           QString::number((whole % 3600) / 60) + u'm';
}
