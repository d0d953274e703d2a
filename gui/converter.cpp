/*
 * Fills the converter page's place in the main window with a placeholder telling the user that
 * converting local files comes later; the layout update does nothing.
 */
#include "gui/converter.h"

#include "gui/main_window.h"
#include "gui/pages/placeholder_page.h"

void ConvertFormat::create_converter_page()
{
    MainWindow &w = window();
    w.register_page(QStringLiteral("converter"),
                    make_placeholder_page(w, QStringLiteral("converter"),
                                          QStringLiteral("Converting local video and audio files "
                                                         "will be available here.")));
}

void ConvertFormat::update_converter_responsive_layout() {}
