#pragma once

#include <QString>
#include <QtGlobal>

class QProcess;

// Start-up options of a hidden child process. Only Windows has any; elsewhere they are empty.
struct HiddenProcessOptions
{
    bool use_show_window{false}; // STARTF_USESHOWWINDOW
    int show_window{0};          // SW_HIDE
    quint32 creation_flags{0};   // CREATE_NO_WINDOW, BELOW_NORMAL_PRIORITY_CLASS

    bool empty() const { return !use_show_window && creation_flags == 0; }
};

namespace platform {

constexpr quint32 kStartfUseShowWindow = 0x00000001;
constexpr int kSwHide = 0;
constexpr quint32 kCreateNoWindow = 0x08000000;
constexpr quint32 kBelowNormalPriorityClass = 0x00004000;

enum class System { Windows, MacOS, Linux };
System current_system();

// The options for a given system: a pure function, so the Windows rules are testable here.
HiddenProcessOptions hidden_process_options_for(System system, bool low_priority);

} // namespace platform

HiddenProcessOptions get_hidden_process_options(bool low_priority = false);

// Applies the hidden start to a process before it is started (a no-op on this platform).
void apply_hidden_process_options(QProcess &process, bool low_priority = false);
