#pragma once

#include <QString>

#include <optional>

// What the download queue holds, by state, with its overall progress: the figures behind the
// one-line summary a tray icon shows.
struct QueueSummary
{
    int downloading{0}; // fetching information, downloading or converting
    int waiting{0};     // not started yet, held ones included
    int paused{0};
    int completed{0};
    int failed{0}; // failed or cancelled
    // The mean progress of the items that are not failed or cancelled, completed ones at 100;
    // none while nothing waits, runs or is paused.
    std::optional<int> percent;
};

// "Tolbrin — 2 downloading, 3 waiting, 45%"; "Tolbrin — 4 completed" once all is done;
// "Tolbrin — no downloads" for an empty queue.
QString queue_summary_text(const QueueSummary &summary);
