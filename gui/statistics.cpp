#include "gui/statistics.h"

#include "gui/main_window.h"
#include "gui/pages/placeholder_page.h"

void AppStatistics::create_statistics_page()
{
    MainWindow &w = window();
    w.register_page(QStringLiteral("statistics"),
                    make_placeholder_page(w, QStringLiteral("statistics"),
                                          QStringLiteral("Download totals, success rate and "
                                                         "storage used will be shown here.")));
}

void AppStatistics::update_statistics_display() {}

void AppStatistics::update_statistics_responsive_layout() {}
