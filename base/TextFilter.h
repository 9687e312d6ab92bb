// Reducing a text to a set of allowed characters, as used for output file names.
#pragma once

#include <bitset>
#include <string>
#include <string_view>

using TCharSet = std::bitset<256>;

// "-", "0".."9", "A".."Z", "a".."z" and "_": the characters kept in file names.
const TCharSet& FileNameChars();

// Trims characters of code 0 to 32 at both ends, then keeps only characters in `set`.
std::string FilterChars(std::string_view text, const TCharSet& set);

// Text for a terminal with its control characters made visible as "\xHH" (as ls and git
// show them), so that text from a file or an argument cannot move the cursor, clear the
// screen or set the title. Everything else stays as it is, backslashes included.
// Windows-1252: codes 0 to 31, 127 and the five bytes the code page leaves undefined,
// which stand for the control characters of the same code.
std::string VisibleControlsCp1252(std::string_view cp1252);
// UTF-8 (or any bytes that are not Windows-1252): codes 0 to 31, 127, and the control
// characters U+0080 to U+009F, byte by byte.
std::string VisibleControlsUtf8(std::string_view utf8);
