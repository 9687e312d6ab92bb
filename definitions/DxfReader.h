// The group-code pairs of an ASCII DXF text, one by one, and the reading of their values.
//  - A pair is two lines: the group code (a whole number from 0 to 1071, blanks around it
//    allowed, as writers pad it to three columns) and its value.
//  - Lines end in CR LF, LF or CR; lines are numbered from 1, CR LF counting once.
//  - A UTF-8 byte-order mark before the first code is passed over.
//  - A binary DXF file (its sentinel "AutoCAD Binary DXF") is refused at once.
//  - The reader stops at the first fault (a code that is not such a number, a code without
//    its value line) and keeps the reason, with the line number, in Failure().
// Nothing here depends on the locale; every view points into the text.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct TDxfPair {
    int code = 0;
    std::string_view value; // the value line without its line end
    std::size_t line = 0;   // the value's line number
};

class TDxfReader {
public:
    explicit TDxfReader(std::string_view text);
    // The next pair; false at the end of the text or at a fault (then Failure() says why).
    bool Next(TDxfPair& pair);
    // The next pair without taking it; false as for Next.
    bool Peek(TDxfPair& pair);
    // Empty while the text reads; else the reason, beginning "line N: ".
    const std::string& Failure() const { return failure_; }
    // The line number of the text's last line (for "the file ends" reasons).
    std::size_t LastLine() const { return line_; }

private:
    bool TakeLine(std::string_view& line);

    std::string_view text_;
    std::size_t pos_ = 0;
    std::size_t line_ = 0;
    std::optional<TDxfPair> peeked_;
    std::string failure_;
};

// A value read as a name (SECTION, LWPOLYLINE, ...): without blanks at its ends.
std::string_view DxfName(std::string_view value);
// A value read as a number of DXF's form ("-12.5", "1e+06", blanks around it allowed); no
// value when the text is not a finite decimal number in full.
std::optional<double> DxfReal(std::string_view value);
// A value read as a whole number ("  1", "-3"); no value when it is not one that fits.
std::optional<std::int32_t> DxfInteger(std::string_view value);
// The text as a message may quote it: at most 24 characters, bytes outside printable ASCII
// shown as "?", so that no control character of a file reaches a terminal.
std::string DxfQuoted(std::string_view value);
