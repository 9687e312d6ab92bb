// Reading and writing the numbers of definitions and scripts, and list items.
// Everything here is locale-independent and works on Windows-1252 byte strings.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Reads a decimal number that may use "," or "." as its decimal mark.
// Text that is not a number in full, or whose magnitude is too large for a double,
// gives `fallback`. No thousands separators; no trailing blanks; "." reads as 0.
double StrToFloatDot(std::string_view text, double fallback);

// Writes `value` with a point, `decimals` decimals rounded half away from zero
// (after an 18-digit carry), then trims trailing zeros of the decimals down to
// `minDecimals` (never digits of the integer part). A negative `decimals` means 12.
// Negative values, negative zero included, begin with "-". Magnitudes of 1e18 and
// more are written with their 18 leading digits followed by zeros. Infinities give
// "INF" and "-INF", NaN gives "NAN".
std::string FloatToTrimmedStr(std::int8_t decimals, std::int8_t minDecimals, double value);
// The most bytes FloatToTrimmedChars writes: a sign, 309 integer digits (DBL_MAX) and one
// more for a carry, the point and 127 decimals.
inline constexpr std::size_t MaxTrimmedFloatChars = 1 + 310 + 1 + 127;
// The same text written at `out`, which has room for MaxTrimmedFloatChars bytes; returns
// the end of the text (the room after it may have been written to as well). No string is
// made, so that lines can be formatted in place.
char* FloatToTrimmedChars(char* out, std::int8_t decimals, std::int8_t minDecimals, double value);

// Item `n` (counted from 1) of `text` split at `delimiter`; empty when absent.
std::string ExtractListItem(std::string_view text, std::int32_t n, char delimiter);

// The shared number reader behind StrToFloatDot and the INI reader's ReadFloat.
// The whole text must have this form:
//   - any number of spaces (code 32 only);
//   - an optional "+" or "-";
//   - a mantissa: digits with at most one `decimalSeparator` anywhere among them;
//     a lone separator reads as 0; an empty mantissa is allowed only when
//     `allowEmptyMantissa` and something (a separator or an exponent) follows the sign;
//   - an optional exponent: "E" or "e", an optional sign, then at least one digit,
//     or any number of digits (none included) when `allowEmptyExponentDigits`;
//   - trailing spaces only when `allowTrailingSpaces`.
// The value is the correctly rounded double. Returns nothing when the text does not
// have that form or its magnitude is too large for a double; a magnitude too small
// for a double gives a zero with the text's sign.
struct TNumberSyntax {
    char decimalSeparator = '.';
    bool allowTrailingSpaces = false;
    bool allowEmptyMantissa = false;
    bool allowEmptyExponentDigits = false;
};
std::optional<double> ParseDecimalNumber(std::string_view text, const TNumberSyntax& syntax);
