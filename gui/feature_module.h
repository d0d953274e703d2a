#pragma once

class MainWindow;

// Base of the window's feature modules: each adds the operations of one feature and acts on the
// one window and its shared state. Modules reach each other through the window's accessors.
class FeatureModule
{
public:
    explicit FeatureModule(MainWindow &window)
        : m_window(window)
    {
    }
    virtual ~FeatureModule() = default;
    FeatureModule(const FeatureModule &) = delete;
    FeatureModule &operator=(const FeatureModule &) = delete;

protected:
    MainWindow &window() const { return m_window; }

private:
    MainWindow &m_window;
};
