// The editor's marked lines: which lines, which texts, and where F8 and Shift+F8 go.
#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "window/EditorMarks.h"

namespace {

// Findings as the check gives them: grouped by section, a finding of the whole text
// (line 0) first, a line with two findings, lines out of order across sections.
const std::vector<TFinding> Findings = {
    {0, "", "whole text"}, {12, "B", "b on 12"}, {14, "B", "second on 14"}, {3, "A", "a on 3"},
    {3, "A", "again 3"},   {7, "A", "a on 7"},   {14, "B", "b on 12"}, // a text of another line
                                                                       // again
};

TEST(EditorMarks, LinesAndTheirTexts) {
    const TEditorMarks marks(Findings);
    EXPECT_EQ(marks.Count(), 4u);
    EXPECT_EQ(marks.LinesBetween(1, 100), (std::vector<std::size_t>{3, 7, 12, 14}));
    EXPECT_EQ(marks.LinesBetween(7, 12), (std::vector<std::size_t>{7, 12}));
    EXPECT_EQ(marks.LinesBetween(8, 11), std::vector<std::size_t>{});
    EXPECT_EQ(marks.TextOn(3), "a on 3\nagain 3");
    EXPECT_EQ(marks.TextOn(14), "second on 14\nb on 12");
    EXPECT_EQ(marks.TextsOn(12), std::vector<std::string>{"b on 12"});
    EXPECT_EQ(marks.TextOn(0), "") << "the text as a whole marks no line";
    EXPECT_EQ(marks.TextOn(4), "");
    EXPECT_EQ(marks.Ordinal(12), 3u);
    EXPECT_EQ(marks.Ordinal(13), 0u);
}

TEST(EditorMarks, NextAndPreviousGoRound) {
    const TEditorMarks marks(Findings);
    const struct {
        std::size_t from;
        std::size_t next, previous;
    } cases[] = {
        {1, 3, 14},  // above the first: the last is the previous
        {3, 7, 14},  // on a mark: the one after, the one before (round to the last)
        {5, 7, 3},   //
        {12, 14, 7}, //
        {14, 3, 12}, // on the last: round to the first
        {99, 3, 14}, // below the last
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("from line " + std::to_string(c.from));
        EXPECT_EQ(marks.Next(c.from), c.next);
        EXPECT_EQ(marks.Previous(c.from), c.previous);
    }
    const TEditorMarks none({{0, "", "whole text"}});
    EXPECT_EQ(none.Count(), 0u);
    EXPECT_EQ(none.Next(1), std::nullopt);
    EXPECT_EQ(none.Previous(1), std::nullopt);
}

// Made as the check goes, the marks are those of the check's findings, line for line
// and text for text; a text the check cannot read at all marks nothing.
TEST(EditorMarks, MadeFromTheCheckAsItGoes) {
    const std::string text = "[A]\r\nXn=zwei\r\nYn=1\r\nloose line\r\n[B]\r\nDefault=Nowhere\r\n"
                             "[A]\r\nXo=1,5\r\n";
    const TCheckRequest request{std::nullopt, ','};
    const TEditorMarks expected(CheckDefinitions(text, request));
    const TEditorMarks made = TEditorMarks::OfText(text, request);
    ASSERT_GT(expected.Count(), 2u);
    EXPECT_EQ(made.Count(), expected.Count());
    for (std::size_t line = 0; line <= 9; ++line)
        EXPECT_EQ(made.TextsOn(line), expected.TextsOn(line)) << line;
    EXPECT_EQ(TEditorMarks::OfText("", request).Count(), 0u);
}

} // namespace
