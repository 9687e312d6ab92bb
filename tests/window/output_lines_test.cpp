// The output memo's line index: which lines a produced file shows, and what a
// selection copies.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "window/CharAdvances.h"
#include "window/OutputLines.h"

namespace {

std::vector<std::string> AllLines(const TOutputLines& lines) {
    std::vector<std::string> all;
    for (std::size_t i = 0; i < lines.LineCount(); ++i)
        all.emplace_back(lines.Line(i));
    return all;
}

TOutputLines Of(std::string text) {
    return TOutputLines(std::make_shared<const std::string>(std::move(text)));
}

// "\r\n" alone breaks lines; a lone CR or LF stays inside one. A final break ends its line and
// opens no new one: three breaks give three empty lines, not four. A text of no characters still
// has one empty line.
TEST(OutputLines, OneMemoLinePerFileLine) {
    const struct {
        const char* file;
        std::vector<std::string> lines;
    } cases[] = {
        {"; a\r\nline 0,0\r\n", {"; a", "line 0,0"}},
        {"-layer M 0\r\n\r\n", {"-layer M 0", ""}},
        {"\r\n", {""}},
        {"", {""}},
        {"no line break", {"no line break"}},
        {"a\r\nb", {"a", "b"}},
        {"lone\rCR and\nLF\r\n", {"lone\rCR and\nLF"}},
        {"; R\xe4knat\r\n", {"; R\xe4knat"}},
        {"\r\n\r\n\r\n", {"", "", ""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(AllLines(Of(c.file)), c.lines);
    }
    EXPECT_EQ(TOutputLines().LineCount(), 1u);
    // One line here, so index 5 is out of range and yields an empty text instead of an error.
    EXPECT_EQ(Of("a\r\n").Line(5), "");
}

TEST(OutputLines, LongestLines) {
    const TOutputLines lines = Of("ab\r\nabcd\r\n\r\nabc\r\nabcd\r\na\r\n");
    EXPECT_EQ(lines.LongestLines(3), (std::vector<std::size_t>{1, 4, 3}));
    EXPECT_EQ(lines.LongestLines(0), std::vector<std::size_t>{});
    EXPECT_EQ(lines.LongestLines(100).size(), 6u);
}

TEST(OutputLines, SelectionText) {
    // A place is line and column, and the two ends may come in either order. The given separator
    // stands in for the file's breaks: {0, 3} to {2, 2} takes "st", all of "second" and "th".
    // Places past the end count as {2, 5}.
    const TOutputLines lines = Of("first\r\nsecond\r\nthird\r\n");
    const struct {
        TTextPlace a, b;
        const char* text;
    } cases[] = {
        {{0, 1}, {0, 4}, "irs"},
        {{0, 4}, {0, 1}, "irs"},
        {{0, 3}, {2, 2}, "st\nsecond\nth"},
        {{2, 2}, {0, 3}, "st\nsecond\nth"},
        {{0, 5}, {1, 0}, "\n"},
        {{0, 0}, {9, 99}, "first\nsecond\nthird"},
        {{1, 99}, {1, 99}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(lines.Between(c.a, c.b, "\n"), c.text);
    }
    EXPECT_EQ(lines.End(), (TTextPlace{2, 5}));
    EXPECT_EQ(lines.Clamp({7, 7}), (TTextPlace{2, 5}));
}

// Where each key takes the caret, at the edges of the text and of its lines.
TEST(OutputLines, CaretMoves) {
    const TOutputLines lines = Of("first\r\n\r\nthird line\r\nx\r\n");
    using M = TCaretMove;
    const struct {
        TTextPlace from;
        M move;
        TTextPlace to;
    } cases[] = {
        {{0, 3}, M::LineUp, {0, 3}},
        {{2, 8}, M::LineUp, {1, 0}}, // the column as far as the line reaches
        {{0, 3}, M::LineDown, {1, 0}},
        {{3, 1}, M::LineDown, {3, 1}},
        {{3, 1}, M::PageUp, {1, 0}},
        {{1, 0}, M::PageUp, {0, 0}},
        {{0, 4}, M::PageDown, {2, 4}},
        {{2, 4}, M::PageDown, {3, 1}}, // the last line at most
        {{2, 0}, M::Left, {1, 0}},     // over the line break
        {{0, 0}, M::Left, {0, 0}},
        {{0, 5}, M::Right, {1, 0}},
        {{3, 1}, M::Right, {3, 1}},
        {{2, 4}, M::LineStart, {2, 0}},
        {{2, 4}, M::LineEnd, {2, 10}},
        {{2, 4}, M::TextStart, {0, 0}},
        {{2, 4}, M::TextEnd, {3, 1}},
        {{9, 99}, M::Left, {3, 0}}, // a place beyond the text counts from its end
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.move));
        EXPECT_EQ(lines.Moved(c.from, c.move, 2), c.to);
    }
    for (const M move : {M::LineUp, M::LineDown, M::PageDown, M::Right, M::TextEnd})
        EXPECT_EQ(Of("").Moved({}, move, 5), (TTextPlace{0, 0}));
}

TEST(OutputLines, SelectedPartOfALine) {
    const TOutputLines lines = Of("first\r\nsecond\r\nthird\r\n");
    const struct {
        TTextPlace a, b;
        std::size_t line;
        std::optional<TLineSpan> span;
    } cases[] = {
        {{0, 1}, {0, 4}, 0, TLineSpan{1, 4, false}},
        {{0, 3}, {2, 2}, 0, TLineSpan{3, 5, true}},
        {{2, 2}, {0, 3}, 1, TLineSpan{0, 6, true}},
        {{0, 3}, {2, 2}, 2, TLineSpan{0, 2, false}},
        {{0, 5}, {1, 0}, 1, TLineSpan{0, 0, false}},
        {{0, 3}, {1, 2}, 2, std::nullopt},
        {{1, 2}, {1, 2}, 1, std::nullopt},
        {{1, 99}, {1, 6}, 1, std::nullopt}, // the same place once inside the line
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(lines.Selected(c.line, c.a, c.b), c.span);
    }
}

// A font of advances 1 ("i"), 3 ("m") and 2 (every other character).
TEST(CharAdvances, WidthsColumnsAndTheCharactersInView) {
    TCharAdvances<int> advances;
    // An int counter, because an unsigned char is below 256 at all times and the loop would not
    // end.
    for (int byte = 0; byte < 256; ++byte)
        advances.Set(static_cast<unsigned char>(byte), 2);
    advances.Set('i', 1);
    advances.Set('m', 3);
    advances.Set(0xE4, 4);
    EXPECT_EQ(advances.Width(""), 0);
    EXPECT_EQ(advances.Width("miaä"), 10);

    const std::string_view text = "mia";
    // "m" covers 0 to 3, "i" 3 to 4, "a" 4 to 6. The nearer edge wins, and a middle goes right: x
    // 1 gives column 0, x 2 column 1, and x 5, the middle of "a", column 3.
    const struct {
        int x;
        std::size_t column;
    } columns[] = {{-5, 0}, {0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 3}, {99, 3}};
    for (const auto& c : columns)
        EXPECT_EQ(advances.ColumnAt(text, c.x), c.column) << c.x;

    // The run goes from begin up to but not including end, and firstLeft is the x where it starts.
    // At left -3 "m" ends at 0, out of view, so "i" comes first at -3 + 3 = 0; at -2 one unit of
    // "m" shows and it stays.
    const struct {
        int left, viewWidth;
        std::size_t begin, end;
        int firstLeft;
    } views[] = {
        {0, 100, 0, 3, 0},   // all in view
        {-3, 100, 1, 3, 0},  // "m" scrolled out
        {-2, 100, 0, 3, -2}, // "m" partly in view
        {-6, 100, 3, 3, 0},  // all scrolled out
        {0, 4, 0, 2, 0},     // "a" past the right edge
        {0, 3, 0, 1, 0},     // "i" starting at the right edge
        {5, 4, 0, 0, 5},     // all past the right edge
    };
    for (const auto& v : views) {
        const auto run = advances.InView(text, v.left, v.viewWidth);
        EXPECT_EQ(run.begin, v.begin) << v.left << " " << v.viewWidth;
        EXPECT_EQ(run.end, v.end) << v.left << " " << v.viewWidth;
        EXPECT_EQ(run.left, v.firstLeft) << v.left << " " << v.viewWidth;
    }
}

} // namespace
