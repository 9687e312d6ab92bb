// Windows-1252 is the byte encoding of every text inside the core; these convert
// at the edges (widgets, terminal, file-system paths on this platform).
#pragma once

#include <string>
#include <string_view>

// Every byte maps to one character; the five bytes that Windows-1252 leaves
// undefined map to the control characters of the same code, so nothing is lost.
std::string Cp1252ToUtf8(std::string_view cp1252);
// Appends the UTF-8 form of one Windows-1252 byte, the same way.
void AppendCp1252AsUtf8(std::string& out, unsigned char byte);

// Characters outside Windows-1252 become "?". Invalid UTF-8 bytes also become "?".
std::string Utf8ToCp1252(std::string_view utf8);
