// What the Windows side of the platform layer shares: a native path is UTF-8 in the
// program (Utf16.h) and UTF-16 at each system call, so that a folder of any name is
// reached; texts of the core are Windows-1252, converted with the core's own table
// rather than the ANSI code page.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/Cp1252.h"
#include "base/Utf16.h"

// Windows-1252 text of a system text (characters outside it become "?").
inline std::string Cp1252Of(std::wstring_view wide) {
    return Utf8ToCp1252(WideToUtf8(wide));
}

// A native path as the W functions take it. A text that is not (generalised) UTF-8
// names no file: the call is then refused with the system's "invalid name", as a
// name with a character the file system forbids is.
class TWidePath {
public:
    explicit TWidePath(std::string_view nativePath) : wide_(Utf8ToWide(nativePath)) {}
    bool Valid() const { return wide_.has_value(); }
    // The path, or an empty text that every function refuses.
    const wchar_t* c_str() const { return wide_ ? wide_->c_str() : L""; }

private:
    std::optional<std::wstring> wide_;
};
