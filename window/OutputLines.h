// The output memo's text kept once: the bytes of the produced file, shared with whoever
// made them, plus the start of every line, so that a memo draws only the lines in view
// however large the file. Lines end at CR LF; the CR LF that ends the last line opens
// no extra line. Texts are Windows-1252, one byte a character.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A place in the text: a line and the column (byte) within it.
struct TTextPlace {
    std::size_t line = 0;
    std::size_t column = 0;
    auto operator<=>(const TTextPlace&) const = default;
};

// How a key moves a memo's caret.
enum class TCaretMove {
    LineUp,
    LineDown,
    PageUp,
    PageDown,
    Left,
    Right,
    LineStart,
    LineEnd,
    TextStart,
    TextEnd,
};

// The columns [from, to) of one line inside a selection; `lineBreak`: the selection goes
// on past the line's end.
struct TLineSpan {
    std::size_t from = 0, to = 0;
    bool lineBreak = false;
    bool operator==(const TLineSpan&) const = default;
};

class TOutputLines {
public:
    TOutputLines();
    // Indexes `text`; null reads as an empty text.
    explicit TOutputLines(std::shared_ptr<const std::string> text);

    // An empty text has one empty line, as an empty memo shows it.
    std::size_t LineCount() const { return starts_.size(); }
    // The line without its CR LF; an empty view past the last line.
    std::string_view Line(std::size_t index) const;
    const std::string& Text() const { return *text_; }

    // The indexes of up to `count` lines with the most bytes, longest first: the ones
    // whose drawn width can set the horizontal scroll reach.
    std::vector<std::size_t> LongestLines(std::size_t count) const;

    // A place moved inside the text: its line to the last line at most, its column to
    // that line's length at most.
    TTextPlace Clamp(TTextPlace place) const;
    // The text between two places (in either order), lines joined by `lineBreak`.
    std::string Between(TTextPlace a, TTextPlace b, std::string_view lineBreak) const;
    // The place after the last character.
    TTextPlace End() const;

    // Where the caret goes from `caret` on `move`, with `page` lines to a page. Up and
    // down keep the column as far as the line reaches; Left and Right cross a line break
    // as one step.
    TTextPlace Moved(TTextPlace caret, TCaretMove move, std::size_t page) const;
    // The part of line `line` in the selection between `a` and `b` (either order); none
    // when the selection is empty or leaves the line out.
    std::optional<TLineSpan> Selected(std::size_t line, TTextPlace a, TTextPlace b) const;

private:
    std::shared_ptr<const std::string> text_;
    // Byte offset of every line's start. Outputs stay below 4 GB (MaxOutputBytes), so
    // 32 bits hold any offset and the index costs 4 bytes a line.
    std::vector<std::uint32_t> starts_;
    // Where the last line ends: before the final CR LF, if any.
    std::size_t end_ = 0;
};
