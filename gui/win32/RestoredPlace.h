// Where a window stands when neither minimised nor maximised: what the settings keep.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

// The window's outer rectangle in screen coordinates; for a minimised or maximised
// window the one it comes back to (a minimised window stands far off the screen).
inline RECT RestoredPlace(HWND window) {
    RECT outer{};
    if (!IsIconic(window) && !IsZoomed(window)) {
        GetWindowRect(window, &outer);
        return outer;
    }
    WINDOWPLACEMENT placement{};
    placement.length = sizeof placement;
    GetWindowPlacement(window, &placement);
    outer = placement.rcNormalPosition;
    // The placement counts from the work area, which the taskbar may move.
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    if (GetMonitorInfoW(MonitorFromRect(&outer, MONITOR_DEFAULTTONEAREST), &monitor))
        OffsetRect(&outer, monitor.rcWork.left - monitor.rcMonitor.left,
                   monitor.rcWork.top - monitor.rcMonitor.top);
    return outer;
}
