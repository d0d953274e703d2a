/*
 * Decides whether a window gets a dark native title bar and carries that decision out through
 * DwmSetWindowAttribute. The deciding functions make no system call and take the platform as an
 * argument; only the applying step is compiled per platform.
 */
#include "core/title_bar.h"

#include "core/theme_manager.h"

#if defined(Q_OS_WIN)
#include <dwmapi.h>
#include <windows.h>
#endif

std::optional<DarkTitleBarRequest> dark_title_bar_request(platform::System system,
                                                          const QString &theme_name)
{
    if (system != platform::System::Windows || !is_dark_theme_name(theme_name))
        return std::nullopt;
    return DarkTitleBarRequest{};
}

std::optional<DarkTitleBarRequest> window_title_bar_request(platform::System system, bool is_dark)
{
    if (system != platform::System::Windows)
        return std::nullopt;
    return DarkTitleBarRequest{20, is_dark ? 1 : 0};
}

bool apply_title_bar_request(quintptr native_handle, const DarkTitleBarRequest &request)
{
#if defined(Q_OS_WIN)
    // The attribute is passed as a pointer with a size, so the value needs a BOOL variable of its
    // own.
    const BOOL value = request.value;
    return SUCCEEDED(DwmSetWindowAttribute(reinterpret_cast<HWND>(native_handle),
                                           DWORD(request.attribute), &value, sizeof(value)));
#else
    Q_UNUSED(native_handle);
    Q_UNUSED(request);
    return false;
#endif
}
