#pragma once

#include "core/platform.h"

#include <QString>

#include <optional>

// The Desktop Window Manager call that gives a window a dark native title bar.
struct DarkTitleBarRequest
{
    quint32 attribute{20}; // DWMWA_USE_IMMERSIVE_DARK_MODE
    qint32 value{1};       // a 4-byte integer
};

// The request to make for a dialog in a theme, or none: only Windows in the dark theme has one.
std::optional<DarkTitleBarRequest> dark_title_bar_request(platform::System system,
                                                          const QString &theme_name);

// The same for the main window, which is also switched back to light.
std::optional<DarkTitleBarRequest> window_title_bar_request(platform::System system, bool is_dark);

// Carries the request out on a native window handle (Windows only); false when nothing was done.
bool apply_title_bar_request(quintptr native_handle, const DarkTitleBarRequest &request);
