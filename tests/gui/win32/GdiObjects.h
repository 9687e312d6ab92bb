// How many GDI objects (pens, brushes, fonts, bitmaps, device contexts) the process holds,
// for the tests that paint and close: what they make they must give back.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstddef>
#include <cstdint>

// Windows counts them (GetGuiResources). Wine answers that call with "not implemented";
// there every live object answers GetObjectType at its table index, a handle whose upper
// half is zero, so the table is counted instead. 0: neither way counts.
inline std::size_t LiveGdiObjects() {
    SetLastError(0);
    const DWORD counted = GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS);
    if (counted != 0 || GetLastError() != ERROR_CALL_NOT_IMPLEMENTED) return counted;
    std::size_t live = 0;
    for (std::uintptr_t index = 1; index < 0x10000; ++index)
        if (GetObjectType(reinterpret_cast<HGDIOBJ>(index)) != 0) ++live;
    return live;
}
