#include "gui/app_update.h"

#include "core/logging.h"

void AppUpdate::start_startup_update_checks()
{
    qCInfo(lcAppUpdate) << "Start-up update check requested";
}
