#pragma once

#include "core/downloader/download_configuration.h"
#include "core/ordered_map.h"
#include "gui/feature_module.h"

#include <QImage>
#include <QPointer>
#include <QString>
#include <QVariantMap>

#include <optional>

class DownloadWorker;
class DownloadItemWidget;
class QVBoxLayout;
class QWidget;

// The queue page, scheduling and queue actions. It owns the queued downloads (their workers and
// cards); the download limit comes from the settings.
class QueuePage final : public FeatureModule
{
    Q_OBJECT

public:
    explicit QueuePage(MainWindow &window);
    ~QueuePage() override;

    void create_queue_page();
    void update_queue_responsive_layout();

    // The new download id, or none when the URL was not queued.
    std::optional<QString> add_url_to_queue(const QString &url);
    // Queues one download under the given id: a worker and its card. It starts on the next tick
    // when a slot is free.
    void _enqueue_download(const DownloadConfiguration &config, const QString &video_id);

    // Run by the window's 500 ms start tick: fills free download slots in the order of adding.
    void _start_next_download();
    void _start_download_worker(const QString &video_id);
    void _recalculate_active_downloads();
    // Cancels every download and hands its worker to the window's reaper.
    void stop_all_downloads();

    // The preview of a queued item: shown on its card, and handed to its worker while that has
    // not started (a running worker fetches the information itself).
    bool has_item(const QString &video_id) const;
    void set_item_video_info(const QString &video_id, const QVariantMap &info);
    void set_item_thumbnail(const QString &video_id, const QImage &thumbnail);
    QVariantMap item_video_info(const QString &video_id) const;
    bool item_has_thumbnail(const QString &video_id) const;
    QVariantMap cached_video_info(const QString &video_id) const;

    int item_count() const { return int(download_items.size()); }
    int active_download_count() const { return active_downloads; }
    int worker_count() const { return int(download_workers.size()); }
    // The worker of a queued item, or null; for the window's close and for tests.
    DownloadWorker *download_worker(const QString &video_id) const;

signals:
    void counts_changed();

private:
    OrderedMap<QString, DownloadWorker *> download_workers;
    OrderedMap<QString, QPointer<DownloadItemWidget>> download_items;
    int active_downloads{0};
    // Holds the cards; placed on the page once it is built.
    QPointer<QWidget> m_cardList;
    QVBoxLayout *m_cardLayout{nullptr};
};
