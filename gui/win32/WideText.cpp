#include "gui/win32/WideText.h"

#include "base/Cp1252.h"
#include "base/Utf16.h"

// Through the core's conversions, so that its one Windows-1252 table decides every character.

std::wstring Cp1252ToWide(std::string_view cp1252) {
    // Always valid UTF-8, so always converted.
    return Utf8ToWide(Cp1252ToUtf8(cp1252)).value_or(std::wstring());
}

std::string WideToCp1252(std::wstring_view wide) {
    std::string bytes;
    bytes.reserve(wide.size() * 2);
    for (const wchar_t unit : wide) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>((unit >> 8) & 0xFF);
    }
    Utf16LeToCp1252InPlace(bytes);
    return bytes;
}

std::wstring NativeToWide(std::string_view nativePath) {
    if (std::optional<std::wstring> wide = Utf8ToWide(nativePath)) return std::move(*wide);
    // Not a name the system could hold; shown as far as it goes.
    return Cp1252ToWide(Utf8ToCp1252(nativePath));
}

std::string WideToNative(std::wstring_view wide) {
    return WideToUtf8(wide);
}
