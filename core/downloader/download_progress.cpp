#include "core/downloader/download_progress.h"

#include <QCoreApplication>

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
    // The numbers keep one decimal and a point in every language: only the units are words.
    const auto number = [](double value) { return QString::number(value, 'f', 1); };
    if (v < 1024.0)
        return QCoreApplication::translate("DownloadProgress", "%1 B/s").arg(number(v));
    if (v < 1048576.0)
        return QCoreApplication::translate("DownloadProgress", "%1 KB/s").arg(number(v / 1024.0));
    if (v < 1073741824.0)
        return QCoreApplication::translate("DownloadProgress", "%1 MB/s")
                .arg(number(v / 1048576.0));
    return QCoreApplication::translate("DownloadProgress", "%1 GB/s").arg(number(v / 1073741824.0));
}

QString DownloadProgress::format_eta(std::optional<double> seconds)
{
    if (!seconds || !std::isfinite(*seconds) || *seconds <= 0)
        return QStringLiteral("--");
    const double s = std::min(*seconds, 1e15); // keeps the whole-number casts defined
    const qint64 whole = qint64(s);
    if (s < 60) {
        //: Time left: seconds
        return QCoreApplication::translate("DownloadProgress", "%1s").arg(whole);
    }
    if (s < 3600) {
        //: Time left: minutes and seconds
        return QCoreApplication::translate("DownloadProgress", "%1m %2s")
                .arg(whole / 60)
                .arg(whole % 60);
    }
    //: Time left: hours and minutes
    return QCoreApplication::translate("DownloadProgress", "%1h %2m")
            .arg(whole / 3600)
            .arg((whole % 3600) / 60);
}
