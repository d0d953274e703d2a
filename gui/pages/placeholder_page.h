#pragma once

#include <QString>

class MainWindow;
class QWidget;

// The page shown under a key whose page is not built yet: its title and a plain note saying so.
QWidget *make_placeholder_page(MainWindow &window, const QString &key, const QString &note);
