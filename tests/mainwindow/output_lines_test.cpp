// The output memo's line index: which lines a produced file shows, and what a
// selection copies.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/mainwindow/OutputLines.h"

namespace {

// Copies every line into its own string, so the result does not depend on the index staying alive.
std::vector<std::string> AllLines(const TOutputLines& lines) {
    std::vector<std::string> all;
    for (std::size_t i = 0; i < lines.LineCount(); ++i)
        all.emplace_back(lines.Line(i));
    return all;
}

TOutputLines Of(std::string text) {
    return TOutputLines(std::make_shared<const std::string>(std::move(text)));
}

TEST(OutputLines, OneMemoLinePerFileLine) {
    // Only CR LF ends a line, and one at the very end opens no further line: "a\r\nb" and
    // "a\r\nb\r\n" both give two. A lone CR or LF stays inside its line, and an empty text still
    // has one empty line.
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
    // An index past the last line reads as empty.
    EXPECT_EQ(Of("a\r\n").Line(5), "");
}

TEST(OutputLines, LongestLines) {
    const TOutputLines lines = Of("ab\r\nabcd\r\n\r\nabc\r\nabcd\r\na\r\n");
    // The lengths are 2, 4, 0, 3, 4, 1: longest first, and of the two fours the earlier line
    // leads.
    EXPECT_EQ(lines.LongestLines(3), (std::vector<std::size_t>{1, 4, 3}));
    EXPECT_EQ(lines.LongestLines(0), std::vector<std::size_t>{});
    EXPECT_EQ(lines.LongestLines(100).size(), 6u);
}

TEST(OutputLines, SelectionText) {
    const TOutputLines lines = Of("first\r\nsecond\r\nthird\r\n");
    // Places are line and column, the later one exclusive: columns 1 to 4 of "first" give "irs".
    // Either order of the ends gives the same text.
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
        // The separator passed here stands in for the file's CR LF.
        EXPECT_EQ(lines.Between(c.a, c.b, "\n"), c.text);
    }
    EXPECT_EQ(lines.End(), (TTextPlace{2, 5}));
    // A line past the end clamps to the end of the text.
    EXPECT_EQ(lines.Clamp({7, 7}), (TTextPlace{2, 5}));
}

} // namespace
