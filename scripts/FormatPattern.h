// The format patterns of NrFormat and DwgFormat: the project's own parser of
// "%" directives that take one text argument. User text never reaches printf.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Widest field a directive may ask for; a wider one is a bad format, so a pattern
// cannot make the program allocate without bound.
inline constexpr std::uint32_t MaxFormatWidth = 4096;

// Formats `pattern` with the one text argument `arg`. Throws TScriptError with
// "Format '%s' invalid or incompatible with argument" or "No argument for format '%s'".
std::string FormatWithText(std::string_view pattern, std::string_view arg);
