#include "gui/pages/history_page.h"

#include "gui/main_window.h"
#include "gui/pages/placeholder_page.h"

void HistoryPage::create_history_page()
{
    MainWindow &w = window();
    w.register_page(QStringLiteral("history"),
                    make_placeholder_page(w, QStringLiteral("history"),
                                          QStringLiteral("Finished and failed downloads are "
                                                         "still recorded and will be listed "
                                                         "here.")));
}
