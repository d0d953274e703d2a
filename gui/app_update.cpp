#include "gui/app_update.h"

#include "core/logging.h"

void AppUpdate::start_startup_update_checks()
{
    qCInfo(lcAppUpdate) << "Start-up update check requested";
}

void AppUpdate::check_engine_status(bool from_button)
{
    qCInfo(lcAppUpdate) << "Engine status check requested" << from_button;
}

void AppUpdate::update_engines()
{
    qCInfo(lcAppUpdate) << "Engine update requested";
}

void AppUpdate::check_for_updates()
{
    qCInfo(lcAppUpdate) << "Application update check requested";
}
