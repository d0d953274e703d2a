#include "gui/main_window.h"

#include "core/app_info.h"
#include "core/logging.h"

#include <QLabel>

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent)
{
    setWindowTitle(app_info::APP_NAME);
    resize(1100, 700);
    auto *placeholder = new QLabel(app_info::APP_NAME, this);
    placeholder->setAlignment(Qt::AlignCenter);
    setCentralWidget(placeholder);
}

MainWindow::~MainWindow() = default;

void MainWindow::set_config(const Config &config)
{
    m_config = config;
}

void MainWindow::start_startup_update_checks()
{
    qCInfo(lcMainWindow) << "Start-up update check requested";
}
