#pragma once

#include <QObject>

class MainWindow;

// Base of the window's feature modules. A module builds and owns its page, keeps its widgets to
// itself and offers operations and signals; modules reach each other only through the window.
// A module is a QObject so that connections made with it as context end with it.
class FeatureModule : public QObject
{
public:
    explicit FeatureModule(MainWindow &window)
        : m_window(window)
    {
    }
    ~FeatureModule() override = default;
    Q_DISABLE_COPY_MOVE(FeatureModule)

protected:
    MainWindow &window() const { return m_window; }

private:
    MainWindow &m_window;
};
