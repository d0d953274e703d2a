#include "gui/pages/queue_page.h"

#include "core/downloader/download_progress.h"
#include "core/downloader/download_worker.h"
#include "core/logging.h"
#include "core/settings.h"
#include "core/worker_reaper.h"
#include "gui/download_item_widget.h"
#include "gui/main_window.h"
#include "gui/pages/placeholder_page.h"

#include <QLayout>
#include <QVBoxLayout>

QueuePage::QueuePage(MainWindow &window)
    : FeatureModule(window)
    , m_cardList(new QWidget)
{
    m_cardList->setObjectName(QStringLiteral("queue_card_list"));
    m_cardLayout = new QVBoxLayout(m_cardList);
    m_cardLayout->setContentsMargins(0, 0, 0, 0);
    m_cardLayout->setSpacing(8);
}

QueuePage::~QueuePage()
{
    // Until the page is built, the card list belongs to this module.
    if (m_cardList && !m_cardList->parent())
        delete m_cardList.data();
}

void QueuePage::create_queue_page()
{
    MainWindow &w = window();
    QWidget *page = make_placeholder_page(w, QStringLiteral("queue"),
                                          QStringLiteral("Queued downloads with their progress "
                                                         "will be listed here."));
    if (QLayout *layout = page->layout(); layout && m_cardList) {
        // Above the placeholder's closing stretch.
        if (auto *column = qobject_cast<QVBoxLayout *>(layout))
            column->insertWidget(column->count() - 1, m_cardList);
    }
    w.register_page(QStringLiteral("queue"), page);
}

void QueuePage::update_queue_responsive_layout() {}

std::optional<QString> QueuePage::add_url_to_queue(const QString &url)
{
    qCWarning(lcQueue).noquote() << QStringLiteral(
                                            "Download queue not available yet; not queued: ") +
                                            url;
    return std::nullopt;
}

void QueuePage::_enqueue_download(const DownloadConfiguration &config, const QString &video_id)
{
    if (download_workers.contains(video_id))
        return;
    auto *worker = new DownloadWorker(config, video_id);
    download_workers.insert(video_id, worker);
    auto *card = new DownloadItemWidget(video_id, m_cardList, window().get_ui_font_sizes(),
                                        window().current_theme());
    card->update_format_info(config.format_option, config.quality_option, config.convert_to_mp3);
    card->set_queue_position(int(download_items.size()) + 1);
    m_cardLayout->addWidget(card);
    download_items.insert(video_id, card);
    // The worker's thread emits; queued delivery keeps the order it sent them in, and the card
    // takes its status only from status_changed.
    const QPointer<DownloadItemWidget> target(card);
    connect(worker, &DownloadWorker::status_changed, card, [target](const QString &, int status) {
        if (target)
            target->update_status(status);
    });
    connect(worker, &DownloadWorker::progress_updated, card,
            [target](const DownloadProgress &progress) {
                if (!target)
                    return;
                target->update_progress(progress.progress_percentage);
                target->update_speed(progress.speed_bytes_per_sec, progress.formatted_speed);
                target->update_eta(progress.eta_seconds.value_or(0), progress.formatted_eta);
            });
    // Queued: the worker's thread emits, and a card takes a status only in the order sent.
    connect(
            worker, &QThread::finished, this, [this] { _recalculate_active_downloads(); },
            Qt::QueuedConnection);
    emit counts_changed();
}

DownloadWorker *QueuePage::download_worker(const QString &video_id) const
{
    return download_workers.value(video_id);
}

void QueuePage::_start_download_worker(const QString &video_id)
{
    DownloadWorker *worker = download_workers.value(video_id);
    if (!worker || worker->isRunning())
        return;
    worker->start();
    if (worker->isRunning())
        ++active_downloads;
}

void QueuePage::_start_next_download()
{
    if (download_workers.isEmpty())
        return;
    const int limit = window().settings().max_concurrent_downloads();
    const int before = active_downloads;
    if (active_downloads < limit) {
        const QList<QString> ids = download_workers.keys();
        for (const QString &id : ids) {
            if (active_downloads >= limit)
                break;
            DownloadWorker *worker = download_workers.value(id);
            if (!worker || worker->isRunning() || worker->isFinished() ||
                worker->current_status() != DownloadStatus::WAITING)
                continue;
            _start_download_worker(id);
        }
    }
    if (active_downloads != before)
        emit counts_changed();
}

void QueuePage::_recalculate_active_downloads()
{
    int running = 0;
    for (DownloadWorker *worker : download_workers.values()) {
        if (worker && worker->isRunning())
            ++running;
    }
    if (running == active_downloads)
        return;
    active_downloads = running;
    emit counts_changed();
}

void QueuePage::stop_all_downloads()
{
    WorkerReaper &reaper = window().worker_reaper();
    const QList<QString> ids = download_workers.keys();
    for (const QString &id : ids)
        reaper.stop(download_workers.value(id));
    download_workers.clear();
    active_downloads = 0;
    emit counts_changed();
}

bool QueuePage::has_item(const QString &video_id) const
{
    return download_items.value(video_id) != nullptr;
}

void QueuePage::set_item_video_info(const QString &video_id, const QVariantMap &info)
{
    if (DownloadItemWidget *card = download_items.value(video_id))
        card->update_video_info(info);
    // The worker takes information only before it starts: the field has no lock.
    if (DownloadWorker *worker = download_workers.value(video_id);
        worker && !worker->isRunning() && !worker->isFinished())
        worker->set_cached_video_info(info);
}

void QueuePage::set_item_thumbnail(const QString &video_id, const QImage &thumbnail)
{
    if (DownloadItemWidget *card = download_items.value(video_id))
        card->set_thumbnail(thumbnail);
}

QVariantMap QueuePage::item_video_info(const QString &video_id) const
{
    const DownloadItemWidget *card = download_items.value(video_id);
    return card ? card->video_info() : QVariantMap();
}

bool QueuePage::item_has_thumbnail(const QString &video_id) const
{
    const DownloadItemWidget *card = download_items.value(video_id);
    return card && card->has_thumbnail();
}

QVariantMap QueuePage::cached_video_info(const QString &video_id) const
{
    const DownloadWorker *worker = download_workers.value(video_id);
    return worker ? worker->cached_video_info : QVariantMap();
}
