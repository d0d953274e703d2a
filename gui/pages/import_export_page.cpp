#include "gui/pages/import_export_page.h"

#include "gui/main_window.h"
#include "gui/pages/placeholder_page.h"

void ImportExportPage::create_import_export_page()
{
    MainWindow &w = window();
    w.register_page(QStringLiteral("import_export"),
                    make_placeholder_page(w, QStringLiteral("import_export"),
                                          QStringLiteral("Importing URL lists from files and "
                                                         "exporting the queue will be available "
                                                         "here.")));
}

void ImportExportPage::update_import_export_responsive_layout() {}
