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
// The same within `text`, which never grows, so a large text needs no second buffer.
void Utf8ToCp1252InPlace(std::string& text);

// UTF-16 little-endian (without its byte-order mark) to Windows-1252 within `text`.
// Characters outside Windows-1252 become "?", as do unpaired surrogates and an odd last
// byte; a surrogate pair is one character, so one "?".
void Utf16LeToCp1252InPlace(std::string& text);
// The same for UTF-16 text, appended to `out`.
void AppendUtf16AsCp1252(std::string& out, std::u16string_view utf16);

// True when `bytes` are valid UTF-8 holding at least one character above U+007F.
// Windows-1252 text with letters above 0x7F practically never is.
bool IsUtf8WithMultiByteCharacter(std::string_view bytes);
