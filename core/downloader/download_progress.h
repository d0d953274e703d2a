#pragma once

#include "core/downloader/download_status.h"

#include <QMetaType>
#include <QString>

#include <optional>

// Progress of one download. The worker owns one; every report to the window carries a copy.
struct DownloadProgress
{
    QString video_id;
    DownloadStatus status{DownloadStatus::WAITING};
    double progress_percentage{0.0}; // 0..100
    double speed_bytes_per_sec{0.0};
    std::optional<double> eta_seconds;
    QString formatted_speed{QStringLiteral("0.0 B/s")};
    QString formatted_eta{QStringLiteral("--")};
    QString error_message; // the last failure of the download, empty while none

    DownloadProgress() = default;
    explicit DownloadProgress(const QString &id)
        : video_id(id)
    {
    }

    // Recomputes the two display texts from the numbers; call after every change.
    void update_formatted_fields();

    // "1023.9 B/s", "1.0 KB/s", "1.0 MB/s", "1.0 GB/s": always one decimal.
    static QString format_speed(double bytes_per_sec);
    // "--" (none, zero, negative), "59s", "1m 0s", "1h 1m".
    static QString format_eta(std::optional<double> seconds);
};

Q_DECLARE_METATYPE(DownloadProgress)
