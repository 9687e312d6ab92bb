/*
 * Checks that setting keys in one section of an INI text gives one edit that leaves the rest of
 * the text as it was. The table runs each case through SectionKeyEdit, applies the edit with
 * Replaced and compares the whole result, or expects no edit. The two tests after it look inside
 * the edit, because different ranges can give the same final text. Offsets count in the text
 * before the change.
 */
#include "window/SectionKeyEdit.h"

#include <gtest/gtest.h>

namespace {

struct TKeyCase {
    // Ends up in the test's name, so it must be unique in the table and hold only letters, digits
    // and underscores.
    const char* name;
    const char* text;
    const char* section;
    const char* key;
    const char* value;
    const char* expected; // nullptr: no edit
};

class SectionKeyEditCases : public ::testing::TestWithParam<TKeyCase> {};

TEST_P(SectionKeyEditCases, GivesTheTextTheReaderReads) {
    const TKeyCase& c = GetParam();
    const auto edit = SectionKeyEdit(c.text, c.section, c.key, c.value);
    if (!c.expected) {
        EXPECT_FALSE(edit);
        return;
    }
    ASSERT_TRUE(edit);
    EXPECT_EQ(Replaced(c.text, *edit), c.expected);
}

// An old value is replaced from its first non-blank to the end of its line: "=  x  " becomes "=
// C3,". A missing key goes after the section's last line that is not blank; if that line has no
// break, one is put before the new key and none after it.
INSTANTIATE_TEST_SUITE_P(
    Cases, SectionKeyEditCases,
    ::testing::Values(TKeyCase{"ReplacesTheValue", "[A]\r\nXo=1\r\nNrUrval=B1,\r\nYo=2\r\n", "A",
                               "NrUrval", "B1,B2,", "[A]\r\nXo=1\r\nNrUrval=B1,B2,\r\nYo=2\r\n"},
                      TKeyCase{"KeepsNameCaseAndBlanksBeforeTheValue",
                               "[A]\r\n  nrurval =  x  \r\n", "a", "NrUrval", "C3,",
                               "[A]\r\n  nrurval =  C3,\r\n"},
                      TKeyCase{"FillsAnEmptyValue", "[A]\r\nNrUrval=\r\n", "A", "NrUrval", "C3,",
                               "[A]\r\nNrUrval=C3,\r\n"},
                      TKeyCase{"AddsALineBeforeTrailingBlankLines",
                               "[A]\r\nXo=1\r\n\r\n\r\n[B]\r\nNrUrval=x\r\n", "A", "NrUrval", "C3,",
                               "[A]\r\nXo=1\r\nNrUrval=C3,\r\n\r\n\r\n[B]\r\nNrUrval=x\r\n"},
                      TKeyCase{"AddsALineToASectionWithoutKeys", "[A]\r\n[B]\r\n", "A", "Xo", "5",
                               "[A]\r\nXo=5\r\n[B]\r\n"},
                      TKeyCase{"AddsALineAtTheEndWithoutABreak", "[A]\r\nXo=1", "A", "Yo", "2",
                               "[A]\r\nXo=1\r\nYo=2"},
                      TKeyCase{"OnlyTheSectionAsked", "[B]\r\nXo=1\r\n[A]\r\nXo=2\r\n", "A", "Xo",
                               "9", "[B]\r\nXo=1\r\n[A]\r\nXo=9\r\n"},
                      // The reader reads the first section of a name and the first line of a key.
                      TKeyCase{"FirstOccurrences", "[A]\r\nXo=1\r\nXo=2\r\n[A]\r\nXo=3\r\n", "A",
                               "Xo", "9", "[A]\r\nXo=9\r\nXo=2\r\n[A]\r\nXo=3\r\n"},
                      TKeyCase{"AKeyBeforeAnySectionIsNoneOfIts", "Xo=1\r\n[A]\r\nYo=2\r\n", "A",
                               "Xo", "9", "Xo=1\r\n[A]\r\nYo=2\r\nXo=9\r\n"},
                      TKeyCase{"CommentsCountAsLinesOfTheSection", "[A]\r\n; end\r\n\r\n", "A",
                               "Xo", "9", "[A]\r\n; end\r\nXo=9\r\n\r\n"},
                      TKeyCase{"ALineBreakInTheValueEndsIt", "[A]\r\nXo=1\r\n", "A", "Xo",
                               "2\r\n[B]", "[A]\r\nXo=2\r\n"},
                      TKeyCase{"NoSuchSection", "[A]\r\nXo=1\r\n", "B", "Xo", "2", nullptr},
                      TKeyCase{"NothingChanges", "[A]\r\nXo=1\r\n", "A", "Xo", "1", nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SectionKeyEdit, IsOneRangeWithItsLinesAndColumns) {
    const std::string text = "[A]\r\nXo=1\r\nXn=4\r\nYo=2\r\n";
    const auto edit = SectionKeysEdit(text, "A", {{"Xo", "10"}, {"Yo", "20"}, {"Yn", "3"}});
    ASSERT_TRUE(edit);
    EXPECT_EQ(Replaced(text, *edit), "[A]\r\nXo=10\r\nXn=4\r\nYo=20\r\nYn=3\r\n");
    // From the first byte that differs: "1" became "10".
    EXPECT_EQ(edit->at, 9u);
    EXPECT_EQ(edit->from, (TTextPlace{1, 4}));
    // The range ends where Yo's old value ends, before the line break.
    EXPECT_EQ(edit->to, (TTextPlace{3, 4}));
    // Xn=4 lies between the changes, so it is taken out and put back as it was.
    EXPECT_EQ(edit->inserted, "0\r\nXn=4\r\nYo=20\r\nYn=3");
}

TEST(SectionKeyEdit, NeverSplitsALineBreak) {
    // Adding a line after a line that ends like the added one.
    const std::string text = "[A]\r\nXo=1\r\n";
    // Inserting "\nXq=1\r" at byte 10, between the old CR and LF, would give the same final text,
    // so comparing texts is not enough and both ends of the range are checked too.
    const auto edit = SectionKeyEdit(text, "A", "Xq", "1");
    ASSERT_TRUE(edit);
    EXPECT_EQ(Replaced(text, *edit), "[A]\r\nXo=1\r\nXq=1\r\n");
    EXPECT_NE(text[edit->at], '\n');
    EXPECT_TRUE(edit->at + edit->removed == text.size() || text[edit->at + edit->removed] != '\n');
}

} // namespace
