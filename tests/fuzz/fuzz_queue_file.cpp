// The saved queue ("download_queue.json") as a restart reads it; what it gives is written back
// and must read back the same.

#include "core/download_queue.h"
#include "core/queue_store.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::quiet();
    const SavedQueueParse parse = parse_saved_queue(fuzz::bytes(data, size));
    if (!parse.items) {
        FUZZ_CHECK(!parse.error.isEmpty());
        return 0;
    }
    FUZZ_CHECK(parse.items->size() <= DownloadQueue::queue_limit);
    for (const SavedQueueItem &item : *parse.items)
        is_unfinished_status(item.status);
    FUZZ_CHECK(parse.waiting.size() <= max_saved_waiting);
    const SavedQueueParse again =
            parse_saved_queue(serialize_saved_queue(*parse.items, parse.waiting));
    FUZZ_CHECK(again.items && again.skipped_items == 0);
    FUZZ_CHECK(*again.items == *parse.items);
    FUZZ_CHECK(again.waiting == parse.waiting);
    return 0;
}
