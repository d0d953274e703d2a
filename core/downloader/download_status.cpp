/*
 * Decides which statuses allow a pause or a resume, and turns a status into its log name or an
 * integer code back into a status.
 */
#include "core/downloader/download_status.h"

bool can_pause(DownloadStatus status)
{
    return status == DownloadStatus::DOWNLOADING || status == DownloadStatus::CONVERTING;
}

bool can_resume(DownloadStatus status)
{
    return status == DownloadStatus::PAUSED;
}

DownloadStatus download_status_from_code(int code)
{
    // The cast below checks nothing itself, so the range is tested first: 0 or 9 gives WAITING, 5
    // gives COMPLETED.
    if (code < to_code(DownloadStatus::WAITING) || code > to_code(DownloadStatus::ERROR))
        return DownloadStatus::WAITING;
    return static_cast<DownloadStatus>(code);
}

QString download_status_name(DownloadStatus status)
{
    switch (status) {
    case DownloadStatus::WAITING:
        return QStringLiteral("WAITING");
    case DownloadStatus::FETCHING:
        return QStringLiteral("FETCHING");
    case DownloadStatus::DOWNLOADING:
        return QStringLiteral("DOWNLOADING");
    case DownloadStatus::CONVERTING:
        return QStringLiteral("CONVERTING");
    case DownloadStatus::COMPLETED:
        return QStringLiteral("COMPLETED");
    case DownloadStatus::PAUSED:
        return QStringLiteral("PAUSED");
    case DownloadStatus::CANCELLED:
        return QStringLiteral("CANCELLED");
    case DownloadStatus::ERROR:
        return QStringLiteral("ERROR");
    }
    // Reached only by a value cast from outside the enumeration, as each listed status returns
    // above.
    return QStringLiteral("WAITING");
}
