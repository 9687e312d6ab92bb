// The system's clock on Windows.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "base/Clock.h"

TDateTime LocalNow() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    TDateTime at;
    // SYSTEMTIME holds the full year and months from 1, so no offsets are needed; its milliseconds
    // are dropped.
    at.year = now.wYear;
    at.month = now.wMonth;
    at.day = now.wDay;
    at.hour = now.wHour;
    at.minute = now.wMinute;
    at.second = now.wSecond;
    return at;
}
