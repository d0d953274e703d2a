#pragma once

#include "core/config_manager.h"
#include "core/settings.h"
#include "gui/main_window.h"
#include "gui/status_bar.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

// A window as the program starts it, from the stored configuration, and shown. output_folder:
// where new downloads go (empty: the configured folder). page: shown once it is built; the
// pages other than the first are built just after start, so this waits for them.
inline std::unique_ptr<MainWindow> start_test_window(const QString &output_folder = {},
                                                     const QString &page = {})
{
    auto window = std::make_unique<MainWindow>();
    window->set_config(load_enhanced_configuration());
    if (!output_folder.isEmpty()) {
        window->settings().set(QStringLiteral("default_output_dir"), output_folder);
        // The test's folder stays: the first-use check must not move it to ~/Downloads.
        window->settings().set(QStringLiteral("first_run"), false);
    }
    window->show();
    const QString awaited = page.isEmpty() ? QStringLiteral("queue") : page;
    if (!QTest::qWaitFor([&] { return window->page_keys().contains(awaited); }))
        qWarning("the %s page was not built", qPrintable(awaited));
    // A first start sets its output folder a second after the configuration arrived, with a
    // message: a test begins once that is behind it, however slowly the machine runs.
    const auto settled = [&] {
        return !window->settings().flag(QStringLiteral("first_run")) &&
               !window->settings().output_folder().trimmed().isEmpty();
    };
    if (!QTest::qWaitFor(settled, 20000))
        qWarning("the first-use output folder was not set");
    if (!page.isEmpty())
        window->show_page(page);
    return window;
}

// Hands the next modal widget of type T (a dialog, a message box) to act once it shows: looked for
// again at every turn of the event loop until one of that type is active and visible.
template<typename T>
void on_next_modal(std::function<void(T *)> act)
{
    QTimer::singleShot(0, qApp, [act] {
        auto *modal = qobject_cast<T *>(QApplication::activeModalWidget());
        if (modal && modal->isVisible())
            act(modal);
        else
            on_next_modal<T>(act);
    });
}

// The message the status bar shows now.
inline QString status_text(const MainWindow &window)
{
    return window.app_status_bar().current_message();
}
