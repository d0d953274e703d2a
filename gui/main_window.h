#pragma once

#include "core/utils/config_store.h"

#include <QMainWindow>

// The one window of the application.
class MainWindow final : public QMainWindow
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MainWindow)

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // The live configuration; set_config hands over the start-up dictionary.
    void set_config(const Config &config);
    Config &config() { return m_config; }

    // The background update check, armed by the entry point 2 s after start-up.
    void start_startup_update_checks();

private:
    Config m_config;
};
