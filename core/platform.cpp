/*
 * Keeps child processes from opening a console window on Windows and can lower their priority. The
 * rules sit in a function that takes the system as a parameter; the other functions feed it the
 * build's own system and hand the result to QProcess.
 */
#include "core/platform.h"

#include <QProcess>

namespace platform {

System current_system()
{
#if defined(Q_OS_WIN)
    return System::Windows;
#elif defined(Q_OS_MACOS)
    return System::MacOS;
#else
    return System::Linux;
#endif
}

HiddenProcessOptions hidden_process_options_for(System system, bool low_priority)
{
    HiddenProcessOptions options;
    if (system != System::Windows)
        return options;
    options.use_show_window = true;
    options.show_window = kSwHide;
    options.creation_flags = kCreateNoWindow;
    // Combined with the flag above this gives 0x08004000.
    if (low_priority)
        options.creation_flags |= kBelowNormalPriorityClass;
    return options;
}

} // namespace platform

HiddenProcessOptions get_hidden_process_options(bool low_priority)
{
    return platform::hidden_process_options_for(platform::current_system(), low_priority);
}

void apply_hidden_process_options(QProcess &process, bool low_priority)
{
    const HiddenProcessOptions options = get_hidden_process_options(low_priority);
    if (options.empty())
        return;
#if defined(Q_OS_WIN)
    // The modifier runs when the process starts, after this function has returned, so the options
    // are captured by value. Flags are added with |= to keep those Qt has set.
    process.setCreateProcessArgumentsModifier([options](QProcess::CreateProcessArguments *args) {
        args->flags |= options.creation_flags;
        args->startupInfo->dwFlags |= STARTF_USESHOWWINDOW;
        args->startupInfo->wShowWindow = WORD(options.show_window);
    });
#else
    Q_UNUSED(process);
#endif
}
