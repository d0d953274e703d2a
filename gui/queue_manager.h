#pragma once

// Holds the download limit the queue fills its slots up to.
class QueueManager final
{
public:
    explicit QueueManager(int limit = 2)
        : max_concurrent_downloads(limit)
    {
    }

    int max_concurrent_downloads{2};
};
