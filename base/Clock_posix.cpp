// The system's clock on POSIX systems.
#include "base/Clock.h"

#include <ctime>

TDateTime LocalNow() {
    const std::time_t now = std::time(nullptr);
    std::tm parts{};
    localtime_r(&now, &parts);
    TDateTime at;
    // tm counts years from 1900 and months from 0.
    at.year = parts.tm_year + 1900;
    at.month = parts.tm_mon + 1;
    at.day = parts.tm_mday;
    at.hour = parts.tm_hour;
    at.minute = parts.tm_min;
    // tm_sec can be 60 in a leap second; it is held at 59.
    at.second = parts.tm_sec > 59 ? 59 : parts.tm_sec;
    return at;
}
