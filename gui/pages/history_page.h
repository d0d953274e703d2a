#pragma once

#include "gui/feature_module.h"

#include <QString>
#include <QVariantMap>

// The history page.
class HistoryPage final : public FeatureModule
{
    Q_OBJECT

public:
    using FeatureModule::FeatureModule;

    void create_history_page();
    // Records a finished ("Completed") or failed ("Failed") download in the history store. Call
    // while the queue still holds the item's worker: title, format, folder and file come from
    // it; metrics is what the worker reported (or only "error" for a failure). Failures are
    // logged; the user sees nothing.
    void _add_to_download_history(const QString &video_id, const QVariantMap &metrics,
                                  const QString &status);
};
