#include "gui/pages/history_page.h"

#include "core/downloader/download_worker.h"
#include "core/history_manager.h"
#include "core/history_records.h"
#include "core/logging.h"
#include "gui/main_window.h"
#include "gui/pages/placeholder_page.h"
#include "gui/pages/queue_page.h"

#include <QDateTime>

void HistoryPage::create_history_page()
{
    MainWindow &w = window();
    w.register_page(QStringLiteral("history"),
                    make_placeholder_page(w, QStringLiteral("history"),
                                          QStringLiteral("Finished and failed downloads are "
                                                         "still recorded and will be listed "
                                                         "here.")));
}

void HistoryPage::_add_to_download_history(const QString &video_id, const QVariantMap &metrics,
                                           const QString &status)
{
    MainWindow &w = window();
    std::optional<DownloadRecordSource> source;
    if (const DownloadWorker *worker = w.queue_page().download_worker(video_id)) {
        source =
                DownloadRecordSource{worker->video_info().value(QStringLiteral("title")).toString(),
                                     worker->config.format_option, worker->config.output_path,
                                     worker->final_file_path()};
    }
    const HistoryEntry entry =
            history_entry_for_download(source, metrics, status, QDateTime::currentDateTime());
    w.history_manager().add_entry(entry);
    qCInfo(lcHistoryPage).noquote() << "Recorded in the history:" << video_id << status;
}
