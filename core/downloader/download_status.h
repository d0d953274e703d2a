#pragma once

#include <QString>

// The life of one download. The integer codes are fixed: queue cards receive them as they are
// and recognise "completed" by code 5.
enum class DownloadStatus : int {
    WAITING = 1,
    FETCHING = 2,
    DOWNLOADING = 3,
    CONVERTING = 4,
    COMPLETED = 5,
    PAUSED = 6,
    CANCELLED = 7,
    ERROR = 8,
};

// True for DOWNLOADING and CONVERTING only.
bool can_pause(DownloadStatus status);
// True for PAUSED only.
bool can_resume(DownloadStatus status);

constexpr int to_code(DownloadStatus status)
{
    return static_cast<int>(status);
}
// The status of a code, or WAITING for a code outside 1..8.
DownloadStatus download_status_from_code(int code);
// "WAITING", "FETCHING", ... for logs.
QString download_status_name(DownloadStatus status);
