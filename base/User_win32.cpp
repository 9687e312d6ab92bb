// The user's facts on Windows.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdlib>
#include <cwchar>
#include <string>

#include "base/User.h"
#include "base/Utf16.h"
#include "base/WideText_win32.h"

std::string UserConfigFolder() {
    const wchar_t* appData = _wgetenv(L"APPDATA");
    // An unset or empty variable gives an empty string rather than a lone backslash, which would
    // name the root of the current drive.
    if (appData == nullptr || appData[0] == L'\0') return std::string();
    return WideToUtf8(appData) + '\\';
}

std::string CurrentUserName() {
    wchar_t buffer[257];
    // GetUserNameW takes its size in wchar_t, not bytes, hence the division.
    DWORD size = sizeof buffer / sizeof buffer[0];
    if (!GetUserNameW(buffer, &size)) return std::string();
    return Cp1252Of(std::wstring_view(buffer, wcsnlen(buffer, sizeof buffer / sizeof buffer[0])));
}
