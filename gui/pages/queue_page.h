#pragma once

#include "gui/feature_module.h"

#include <QString>

#include <optional>

// The queue page, scheduling and queue actions.
class QueuePage final : public FeatureModule
{
public:
    using FeatureModule::FeatureModule;

    void create_queue_page();
    void update_queue_responsive_layout();

    // The new download id, or none when the URL was not queued.
    std::optional<QString> add_url_to_queue(const QString &url);

    // Run by the window's 500 ms start tick: fills free download slots in the order of adding.
    void _start_next_download();
    void _start_download_worker(const QString &video_id);
    void _recalculate_active_downloads();
};
