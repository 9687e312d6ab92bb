/*
 * Splits a text into lines by noting where each begins, and answers for lines, caret moves and
 * selections from those offsets. Only "\r\n" breaks a line; a lone "\r" or "\n" stays within it.
 * starts_ holds at least the first line's 0, so an empty text has one empty line and
 * starts_.size() - 1 cannot wrap. Line returns views into the shared text, which must outlive
 * them.
 */
#include "window/OutputLines.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>

TOutputLines::TOutputLines() : TOutputLines(nullptr) {}

TOutputLines::TOutputLines(std::shared_ptr<const std::string> text)
    : text_(text ? std::move(text) : std::make_shared<const std::string>()) {
    const std::string& t = *text_;
    // starts_ keeps 32-bit offsets, which could not reach into a longer text.
    if (t.size() > std::numeric_limits<std::uint32_t>::max())
        throw std::length_error("output too large for the memo");
    end_ = t.size();
    // A closing break opens no further line: "ab\r\n" is one line, "ab\r\n\r\n" two.
    if (t.size() >= 2 && t.compare(t.size() - 2, 2, "\r\n") == 0) end_ -= 2;
    // An upper bound for the reserve, as a lone "\n" is counted too.
    std::size_t lines = 1;
    for (const char* p = t.data();
         (p = static_cast<const char*>(std::memchr(p, '\n', t.data() + end_ - p))) != nullptr; ++p)
        ++lines;
    starts_.reserve(lines);
    starts_.push_back(0);
    for (std::size_t i = 0; i + 1 < end_; ++i) {
        const char* crlf = static_cast<const char*>(std::memchr(t.data() + i, '\r', end_ - i));
        if (crlf == nullptr) break;
        i = static_cast<std::size_t>(crlf - t.data());
        if (i + 1 < end_ && t[i + 1] == '\n') {
            starts_.push_back(static_cast<std::uint32_t>(i + 2));
            ++i;
        }
    }
}

std::string_view TOutputLines::Line(std::size_t index) const {
    if (index >= starts_.size()) return {};
    const std::size_t begin = starts_[index];
    // The 2 takes off the "\r\n" before the next start.
    const std::size_t end = index + 1 < starts_.size() ? starts_[index + 1] - 2 : end_;
    return std::string_view(*text_).substr(begin, end - begin);
}

std::vector<std::size_t> TOutputLines::LongestLines(std::size_t count) const {
    std::vector<std::pair<std::size_t, std::size_t>> best; // (length, index), a small heap
    // The reversed order keeps the shortest line at the front, the one to replace. With lengths 3,
    // 9, 5 and a count of 2, the 5 pushes out the 3 and the result is indexes 1, 2.
    const auto longer = [](const auto& a, const auto& b) { return a.first > b.first; };
    for (std::size_t i = 0; i < starts_.size() && count > 0; ++i) {
        const std::size_t length = Line(i).size();
        if (best.size() < count) {
            best.emplace_back(length, i);
            std::push_heap(best.begin(), best.end(), longer);
        } else if (length > best.front().first) {
            std::pop_heap(best.begin(), best.end(), longer);
            best.back() = {length, i};
            std::push_heap(best.begin(), best.end(), longer);
        }
    }
    std::sort(best.begin(), best.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first > b.first : a.second < b.second;
    });
    std::vector<std::size_t> indexes;
    for (const auto& entry : best)
        indexes.push_back(entry.second);
    return indexes;
}

TTextPlace TOutputLines::Clamp(TTextPlace place) const {
    // The line comes first, since the column is bounded by that line's length.
    place.line = std::min(place.line, starts_.size() - 1);
    place.column = std::min(place.column, Line(place.line).size());
    return place;
}

TTextPlace TOutputLines::End() const {
    return {starts_.size() - 1, Line(starts_.size() - 1).size()};
}

std::string TOutputLines::Between(TTextPlace a, TTextPlace b, std::string_view lineBreak) const {
    a = Clamp(a);
    b = Clamp(b);
    if (b < a) std::swap(a, b);
    if (a.line == b.line) return std::string(Line(a.line).substr(a.column, b.column - a.column));
    std::string text(Line(a.line).substr(a.column));
    for (std::size_t line = a.line + 1; line < b.line; ++line) {
        text += lineBreak;
        text += Line(line);
    }
    text += lineBreak;
    text += Line(b.line).substr(0, b.column);
    return text;
}

// Moves past the last line are left to the closing Clamp; those above the first are stopped in
// their case, as the numbers are unsigned. The column is cut to the new line and not remembered:
// from column 9 over a line of 4 characters, the caret goes on at 4.
TTextPlace TOutputLines::Moved(TTextPlace caret, TCaretMove move, std::size_t page) const {
    TTextPlace place = Clamp(caret);
    switch (move) {
    case TCaretMove::LineUp:
        if (place.line > 0) --place.line;
        break;
    case TCaretMove::LineDown:
        ++place.line;
        break;
    case TCaretMove::PageUp:
        place.line = place.line > page ? place.line - page : 0;
        break;
    case TCaretMove::PageDown:
        place.line += page;
        break;
    case TCaretMove::Left:
        if (place.column > 0)
            --place.column;
        else if (place.line > 0)
            place = {place.line - 1, Line(place.line - 1).size()};
        break;
    case TCaretMove::Right:
        if (place.column < Line(place.line).size())
            ++place.column;
        else if (place.line + 1 < LineCount())
            place = {place.line + 1, 0};
        break;
    case TCaretMove::LineStart:
        place.column = 0;
        break;
    case TCaretMove::LineEnd:
        place.column = Line(place.line).size();
        break;
    case TCaretMove::TextStart:
        place = {};
        break;
    case TCaretMove::TextEnd:
        place = End();
        break;
    }
    return Clamp(place);
}

std::optional<TLineSpan> TOutputLines::Selected(std::size_t line, TTextPlace a,
                                                TTextPlace b) const {
    a = Clamp(a);
    b = Clamp(b);
    if (b < a) std::swap(a, b);
    if (a == b || line < a.line || line > b.line) return std::nullopt;
    return TLineSpan{line == a.line ? a.column : 0, line == b.line ? b.column : Line(line).size(),
                     line != b.line};
}
