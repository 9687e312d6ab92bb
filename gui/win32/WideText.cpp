#include "gui/win32/WideText.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "base/Cp1252.h"

// Through UTF-8, so that the one Windows-1252 table of the core decides every character.

std::wstring Cp1252ToWide(std::string_view cp1252) {
    const std::string utf8 = Cp1252ToUtf8(cp1252);
    if (utf8.empty()) return std::wstring();
    const int length =
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(),
                        length);
    return wide;
}

std::string WideToCp1252(std::wstring_view wide) {
    if (wide.empty()) return std::string();
    // Unpaired surrogates come out as U+FFFD, which Windows-1252 then shows as "?".
    const int length = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                           nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(length), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), length,
                        nullptr, nullptr);
    return Utf8ToCp1252(utf8);
}
