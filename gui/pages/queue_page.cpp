#include "gui/pages/queue_page.h"

#include "core/logging.h"
#include "gui/main_window.h"
#include "gui/pages/placeholder_page.h"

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

void QueuePage::_start_next_download() {}

void QueuePage::_start_download_worker(const QString &) {}

void QueuePage::_recalculate_active_downloads() {}
