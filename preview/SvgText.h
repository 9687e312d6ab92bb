// Pieces of SVG text: numbers written exactly, Windows-1252 text as escaped UTF-8.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Plain digits that read back as the same double, never an exponent ("100000", not
// "1e+05"; "0.00000125"): the fewest digits that do (std::to_chars, fixed), so no
// rounding, no locale. (FloatToTrimmedStr rounds at the 17th decimal and 18th digit and
// would drop digits of small values.) Negative zero is written "0"; a value that is not
// finite (only computed sizes can overflow) is written as the largest finite double of
// its sign.
void AppendNumber(std::string& out, double value);

// A number in the picture's text as the scripts and the command line write it: plain
// digits with at most 6 decimals, trimmed ("100000", never "1e+05"), so a summary reads
// like the script it describes.
void AppendPlainNumber(std::string& out, double value);

// ` name="value"` with the value by AppendNumber.
void AppendNumberAttribute(std::string& out, std::string_view name, double value);
// ` class="cssClass"`; nothing for an empty class.
void AppendClassAttribute(std::string& out, std::string_view cssClass);

// Windows-1252 text as UTF-8, escaped for XML text and attribute values (& < > " ').
// Control characters that XML 1.0 does not allow become U+FFFD.
void AppendXmlText(std::string& out, std::string_view cp1252);

// `cp1252` cut to at most `max` characters, the last of them "…" (byte 85) when cut.
std::string Shortened(std::string_view cp1252, std::size_t max);
