#pragma once

#include "core/utils/config_store.h"

#include <QApplication>

// The Qt application object with the last-resort handler: an exception that escapes an event
// handler is reported by handle_exception and the event loop goes on.
class TolbrinApplication final : public QApplication
{
    Q_OBJECT

public:
    TolbrinApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;
};

// Names, font, style, palette and stylesheet from the configuration.
void apply_modern_application_style(QApplication &app, const Config &config);
QString application_stylesheet();

// Logs "Uncaught exception: <type>: <message>" at CRITICAL and shows the critical box.
void handle_exception(const QString &type_name, const QString &message);

// The start-up failure: logged at CRITICAL and shown in the critical box (or printed).
void report_startup_failure(const QString &error_text);
