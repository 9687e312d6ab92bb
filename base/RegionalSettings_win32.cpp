// The user's regional settings on Windows.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <string>

#include "base/RegionalSettings.h"
#include "base/WideText_win32.h"

namespace {

// One of the user's regional settings as Windows-1252 text; empty when it cannot be had.
std::string LocaleText(LCTYPE item) {
    wchar_t buffer[128];
    const int length = GetLocaleInfoW(LOCALE_USER_DEFAULT, item, buffer, 128);
    return length > 1 ? Cp1252Of(std::wstring_view(buffer, static_cast<std::size_t>(length - 1)))
                      : std::string();
}

} // namespace

char UserDecimalSeparator() {
    const std::string separator = LocaleText(LOCALE_SDECIMAL);
    return separator.empty() ? '.' : separator[0];
}

TDateTimeFormat UserDateTimeFormat() {
    TDateTimeFormat format;
    if (std::string text = LocaleText(LOCALE_SSHORTDATE); !text.empty()) format.shortDate = text;
    if (std::string text = LocaleText(LOCALE_STIMEFORMAT); !text.empty()) format.longTime = text;
    return format;
}
