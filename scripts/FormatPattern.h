// The format patterns of NrFormat and DwgFormat: the project's own parser of
// "%" directives that take one text argument. User text never reaches printf.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Widest field a directive may ask for; a wider one is a bad format, so a pattern
// cannot make the program allocate without bound.
inline constexpr std::uint32_t MaxFormatWidth = 4096;

// One directive that takes the text: its first `precision` characters (all with
// UINT32_MAX), padded with blanks to `width`, on the left or, leftAlign, on the right.
struct TFormatDirective {
    std::uint32_t width = 0, precision = UINT32_MAX;
    bool leftAlign = false;
    // The characters of a text of `length` characters that it keeps, and the blanks added.
    std::size_t KeptOf(std::size_t length) const {
        return std::min<std::size_t>(length, precision);
    }
    std::size_t PaddingOf(std::size_t length) const {
        return width > KeptOf(length) ? width - KeptOf(length) : 0;
    }
};

// A pattern as FormatWithText reads it: its own characters (a "%%" as one "%"), in
// order, and its directives, in order. Throws as FormatWithText does.
struct TFormatParts {
    std::string literal;
    std::vector<TFormatDirective> directives;
};
TFormatParts FormatParts(std::string_view pattern);

// Formats `pattern` with the one text argument `arg`. Throws TScriptError with
// "Format '%s' invalid or incompatible with argument" or "No argument for format '%s'".
std::string FormatWithText(std::string_view pattern, std::string_view arg);
