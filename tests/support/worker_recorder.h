/*
 * Turns the signals of one worker into lists that a test can check afterwards. The string that
 * comes first in four of the signals is dropped, so entries from several workers could not be told
 * apart.
 */
#pragma once

#include "core/downloader/download_progress.h"
#include "core/downloader/download_worker.h"

#include <QCoreApplication>
#include <QList>
#include <QObject>
#include <QStringList>
#include <QVariantMap>

// Collects a DownloadWorker's signals on the test's thread, in the order they arrive.
class WorkerRecorder final : public QObject
{
public:
    explicit WorkerRecorder(DownloadWorker *worker)
    {
        // Having this as context runs the lambdas on the recorder's thread and ends the
        // connections with the recorder. Signals emitted on another thread are queued and arrive
        // only while this thread processes events.
        connect(worker, &DownloadWorker::status_changed, this,
                [this](const QString &, int status) { statuses << status; });
        connect(worker, &DownloadWorker::progress_updated, this,
                [this](const DownloadProgress &progress) { progress_reports << progress; });
        connect(worker, &DownloadWorker::video_info_fetched, this,
                [this](const QString &, const QVariantMap &info) { infos << info; });
        connect(worker, &DownloadWorker::download_finished, this,
                [this](const QString &, const QVariantMap &result) { results << result; });
        connect(worker, &DownloadWorker::error_occurred, this,
                [this](const QString &, const QString &message) { errors << message; });
    }

    // True once the status was seen at any time, not just when it is the latest.
    bool has_status(int status) const { return statuses.contains(status); }

    QList<int> statuses;
    QList<DownloadProgress> progress_reports;
    QList<QVariantMap> infos;
    QList<QVariantMap> results;
    QStringList errors;
};
