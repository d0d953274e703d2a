#include "gui/pages/queue_page.h"

#include "core/downloader/download_worker.h"
#include "core/logging.h"
#include "gui/main_window.h"
#include "gui/pages/placeholder_page.h"

#include <exception>

void QueuePage::create_queue_page()
{
    MainWindow &w = window();
    w.register_page(QStringLiteral("queue"),
                    make_placeholder_page(w, QStringLiteral("queue"),
                                          QStringLiteral("Queued downloads with their progress "
                                                         "will be listed here.")));
}

void QueuePage::update_queue_responsive_layout() {}

std::optional<QString> QueuePage::add_url_to_queue(const QString &url)
{
    qCWarning(lcQueue).noquote() << "Download queue not available yet; not queued: " + url;
    return std::nullopt;
}

void QueuePage::_start_download_worker(const QString &video_id)
{
    MainWindow &w = window();
    DownloadWorker *worker = w.download_workers.value(video_id);
    if (!worker || worker->isRunning())
        return;
    worker->start();
    if (worker->isRunning())
        ++w.active_downloads;
}

void QueuePage::_start_next_download()
{
    MainWindow &w = window();
    try {
        if (w.download_workers.isEmpty())
            return;
        const int limit = w.max_concurrent_downloads;
        if (w.active_downloads < limit) {
            const QList<QString> ids = w.download_workers.keys();
            for (const QString &id : ids) {
                if (w.active_downloads >= limit)
                    break;
                DownloadWorker *worker = w.download_workers.value(id);
                if (!worker || worker->isRunning() || worker->isFinished() ||
                    worker->current_status() != DownloadStatus::WAITING)
                    continue;
                _start_download_worker(id);
            }
        }
        w.update_status_indicators();
    } catch (const std::exception &e) {
        qCWarning(lcQueue).noquote()
                << "Error starting next download: " + QString::fromUtf8(e.what());
    }
}

void QueuePage::_recalculate_active_downloads()
{
    MainWindow &w = window();
    int running = 0;
    for (DownloadWorker *worker : w.download_workers.values()) {
        if (worker && worker->isRunning())
            ++running;
    }
    w.active_downloads = running;
}
