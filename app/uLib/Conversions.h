// Reading and writing the numbers of definitions and scripts, and list items.
// Everything here is locale-independent and works on Windows-1252 byte strings.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Reads a decimal number that may use "," or "." as its decimal mark.
// Text that is not a number in full gives `fallback`.
double StrToFloatDot(std::string_view text, double fallback);

// Writes `value` with a point, `decimals` decimals rounded half away from zero
// (after an 18-digit carry), then trims trailing zeros down to `minDecimals`.
// A negative `decimals` means 12.
std::string FloatToTrimmedStr(std::int8_t decimals, std::int8_t minDecimals, double value);

// Item `n` (counted from 1) of `text` split at `delimiter`; empty when absent.
std::string ExtractListItem(std::string_view text, std::int32_t n, char delimiter);

// The shared number reader behind StrToFloatDot and the INI reader's ReadFloat:
// optional spaces, optional sign, digits with at most one `decimalSeparator`
// (a lone separator reads as 0; no digit at all is allowed only when
// `allowEmptyMantissa`), an optional exponent, and trailing spaces only when
// `allowTrailingSpaces`. Returns nothing when the text does not have that form.
struct TNumberSyntax {
    char decimalSeparator = '.';
    bool allowTrailingSpaces = false;
    bool allowEmptyMantissa = false;
};
std::optional<double> ParseDecimalNumber(std::string_view text, const TNumberSyntax& syntax);
