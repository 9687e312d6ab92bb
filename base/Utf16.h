// UTF-8 and UTF-16, for the system's wide (W) functions on Windows: native paths are
// UTF-8 in the program and UTF-16 at each system call. Names the system hands out may
// hold unpaired surrogates (not valid UTF-16); they are kept in the generalised UTF-8
// that encodes a lone surrogate in three bytes (ED A0..BF xx), so that every name comes
// back exactly as it was and never turns into another one.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// Every UTF-16 text, unpaired surrogates included, as (generalised) UTF-8.
std::string Utf16ToUtf8(std::u16string_view utf16);
// The reverse. Nothing for bytes that Utf16ToUtf8 never gives (invalid UTF-8, an
// overlong form, a surrogate pair written as two three-byte halves): such a text names
// nothing, and a caller refuses it rather than guess.
std::optional<std::u16string> Utf8ToUtf16(std::string_view utf8);

#ifdef _WIN32
// The same for wchar_t, which is UTF-16 on Windows.
std::string WideToUtf8(std::wstring_view wide);
std::optional<std::wstring> Utf8ToWide(std::string_view utf8);
#endif
