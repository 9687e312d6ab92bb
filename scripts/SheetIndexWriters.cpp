// What the writers of the sheet index share: its numbers and texts as they write them.
#include "scripts/SheetIndexWriters.h"

#include <charconv>

#include "base/Cp1252.h"

// The corners are finite: Xo and Yo are (the reader refuses others) and the products of
// 32-bit factors stay below 2^62, far inside a double's range.
void AppendExactNumber(std::string& out, double value) {
    if (value == 0) value = 0; // no "-0"
    // The shortest fixed form of a double is at most 309 digits before the point, or "0."
    // and at most 324 decimals (5e-324) with the sign: 400 bytes hold any.
    char buffer[400];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    out.append(buffer, result.ptr);
}

void AddExactNumber(TLineList& list, double value) {
    thread_local std::string text;
    text.clear();
    AppendExactNumber(text, value);
    list.AddPiece(text);
}

void AssignUtf8(std::string& out, std::string_view text) {
    out.clear();
    for (const char c : text)
        AppendCp1252AsUtf8(out, static_cast<unsigned char>(c));
}
