/*
 * Checks how a sheet's label is built from a prefix, a column index and a row index. A table of
 * literal results pins down CellLabel first. The tests of ColumnLabels, RowLabels and
 * ForEachCellLabel then mostly use CellLabel as their reference, so they show agreement with it,
 * while the table is what catches a wrong rule in CellLabel itself. JoinCellLabel is checked with
 * literals, on parts that are already finished.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "definitions/CellLabel.h"
#include "definitions/IniFile.h"
#include "definitions/SheetDefinition.h"

using namespace std::string_literals;

namespace {

// The flag beside each text picks how it is read: true splits it at commas, false takes one
// character per index. Everything not set here keeps the default of TSheetDefinition.
TSheetDefinition Labels(std::string xl, bool xlIsList, std::string yl, bool ylIsList,
                        std::string order = "XY") {
    TSheetDefinition def;
    def.Xl = std::move(xl);
    def.XlIsList = xlIsList;
    def.Yl = std::move(yl);
    def.YlIsList = ylIsList;
    def.Labels = std::move(order);
    return def;
}

// Indices count from 0, and a negative one leaves that axis out of the label, so -1 for both gives
// the prefix alone.
struct TCellCase {
    TSheetDefinition def;
    std::string prefix;
    std::int64_t column, row;
    std::string expected;
};

class CellLabelTest : public ::testing::TestWithParam<TCellCase> {};

TEST_P(CellLabelTest, Composes) {
    const TCellCase& c = GetParam();
    EXPECT_EQ(CellLabel(c.def, c.prefix, c.column, c.row), c.expected)
        << "Xl \"" << c.def.Xl << "\" Yl \"" << c.def.Yl << "\" column " << c.column << " row "
        << c.row;
}

// The rows count down while the columns count up, so swapped axes show in the result: column 2 is
// "3" and row 5 is "4", giving "R34" here and "R43" with the "YX" order below.
const TSheetDefinition Chars = Labels("1234567", false, "987654321", false);
const TSheetDefinition CharsYX = Labels("1234567", false, "987654321", false, "YX");
// The fallback number is the index plus 1, which for this index is 9223372036854775808, one more
// than a signed 64-bit integer holds.
constexpr std::int64_t Int64Max = std::numeric_limits<std::int64_t>::max();
// Plus 1 this gives 2147483648, so a fallback number kept in 32 signed bits would fail.
constexpr std::int64_t Int32Max = std::numeric_limits<std::int32_t>::max();

// Past the seven characters of Chars, column 9 becomes "10", and row 0 adds "9", hence "R109". In
// "A1,A2,,A4" index 2 is an empty item and index 4 a missing one, giving "3" and "5". Nothing
// separates the parts: items "10" and "2" after "K" read "K102".
INSTANTIATE_TEST_SUITE_P(
    Table, CellLabelTest,
    ::testing::Values(TCellCase{Chars, "R", 0, 0, "R19"}, TCellCase{Chars, "R", 2, 5, "R34"},
                      TCellCase{Chars, "R", 6, 8, "R71"}, TCellCase{Chars, "", 3, -1, "4"},
                      TCellCase{Chars, "", -1, 0, "9"}, TCellCase{Chars, "R", -1, -1, "R"},
                      TCellCase{Chars, "", -1, -1, ""}, TCellCase{Chars, "R", 9, 0, "R109"},
                      TCellCase{Chars, "R", 0, 9, "R110"}, TCellCase{CharsYX, "R", 2, 5, "R43"},
                      TCellCase{CharsYX, "", 3, -1, "4"},
                      // Only exactly "XY" puts the column first.
                      TCellCase{Labels("1234567", false, "987654321", false, ""), "R", 2, 5, "R43"},
                      TCellCase{Labels("1234567", false, "987654321", false, "xy"), "R", 2, 5,
                                "R43"},
                      // List form: empty and missing items fall back to the number.
                      TCellCase{Labels("A1,A2,,A4", true, "", false), "", 0, -1, "A1"},
                      TCellCase{Labels("A1,A2,,A4", true, "", false), "", 2, -1, "3"},
                      TCellCase{Labels("A1,A2,,A4", true, "", false), "", 3, -1, "A4"},
                      TCellCase{Labels("A1,A2,,A4", true, "", false), "", 4, -1, "5"},
                      TCellCase{Labels("", false, "10,20,", true), "", -1, 0, "10"},
                      TCellCase{Labels("", false, "10,20,", true), "", -1, 1, "20"},
                      TCellCase{Labels("", false, "10,20,", true), "", -1, 2, "3"},
                      TCellCase{Labels(",B", true, "", false), "", 0, -1, "1"},
                      TCellCase{Labels(",B", true, "", false), "", 1, -1, "B"},
                      TCellCase{Labels("1,10", true, "1,2", true), "K", 1, 1, "K102"},
                      // Empty labels: the number.
                      TCellCase{Labels("", false, "", false), "", 0, 0, "11"},
                      TCellCase{Labels("", true, "", true), "", 0, 0, "11"},
                      // A character label is taken as it is, a NUL byte included.
                      TCellCase{Labels("a\0c"s, false, "", false), "", 1, -1, "\0"s},
                      // Indices beyond any list item or character.
                      TCellCase{Labels("A,B", true, "", false), "", Int32Max - 1, -1, "2147483647"},
                      TCellCase{Labels("A,B", true, "", false), "", Int32Max, -1, "2147483648"},
                      TCellCase{Labels("AB", false, "A,B", true), "", Int64Max, Int64Max,
                                "92233720368547758089223372036854775808"},
                      TCellCase{Labels("AB", false, "AB", false), "",
                                std::numeric_limits<std::int64_t>::min(), -1, ""}));

// ColumnLabels and RowLabels must give exactly the parts that CellLabel uses.
TEST(AxisLabelsTest, AgreeWithCellLabel) {
    const std::vector<std::pair<std::string, bool>> texts = {
        {"", false},      {"", true},         {"1234567", false}, {"A1,A2,,A4", true},
        {"10,20,", true}, {",B", true},       {",", true},        {",,", true},
        {"A,B,C", false}, {"a\0b,\0"s, true}, {"ABC", true},      {"1,2,3,4,5,6,7,8,9,10", true},
    };
    for (const auto& [text, isList] : texts) {
        const TSheetDefinition def = Labels(text, isList, text, isList);
        // More than the ten items of the longest list, so each text is also read past its end,
        // where the numbers take over.
        const std::int64_t count = 14;
        const std::vector<std::string> columns = ColumnLabels(def, count);
        const std::vector<std::string> rows = RowLabels(def, count);
        // Stops the test on a short result, before the loop indexes past the end of the vector.
        ASSERT_EQ(columns.size(), static_cast<std::size_t>(count));
        ASSERT_EQ(rows.size(), static_cast<std::size_t>(count));
        for (std::int64_t i = 0; i < count; ++i) {
            // With an empty prefix and -1 for the other axis, CellLabel returns just the one part
            // to compare.
            EXPECT_EQ(columns[i], CellLabel(def, "", i, -1)) << "\"" << text << "\" " << i;
            EXPECT_EQ(rows[i], CellLabel(def, "", -1, i)) << "\"" << text << "\" " << i;
        }
    }
}

// Every cell in walking order, column by column, with the label CellLabel gives; the row
// parts start again for every column.
TEST(AxisLabelsTest, EveryCellInOrderWithItsLabel) {
    // Four columns and five rows run past the end of each text here. In the second definition
    // column 1 is an empty item, so "2", and row 3 lies beyond "987", so "4"; with "YX" that cell
    // is "P42".
    const std::vector<TSheetDefinition> defs = {
        Labels("", false, "", false),
        Labels("A1,,A3", true, "987", false, "YX"),
        Labels("AB", false, "x,y,", true),
    };
    for (const TSheetDefinition& def : defs) {
        std::vector<std::string> expected, walked;
        for (std::int64_t c = 0; c < 4; ++c)
            for (std::int64_t r = 0; r < 5; ++r)
                expected.push_back(std::to_string(c) + "," + std::to_string(r) + " " +
                                   CellLabel(def, "P", c, r));
        // The indices are recorded along with the label, so a wrong walking order fails even where
        // two labels are equal.
        ForEachCellLabel(def, "P", 4, 5, [&](std::int64_t c, std::int64_t r, std::string_view l) {
            walked.push_back(std::to_string(c) + "," + std::to_string(r) + " " + std::string(l));
        });
        EXPECT_EQ(walked, expected) << def.Xl << " / " << def.Yl;
    }
    // A count of zero or less on either axis means no call at all.
    int visits = 0;
    ForEachCellLabel(defs[0], "P", 3, 0, [&](auto...) { ++visits; });
    ForEachCellLabel(defs[0], "P", -1, 3, [&](auto...) { ++visits; });
    EXPECT_EQ(visits, 0);
}

// A negative count must give an empty list too, not turn into a huge unsigned size.
TEST(AxisLabelsTest, EmptyForNoCount) {
    const TSheetDefinition def = Labels("ABC", false, "A,B", true);
    EXPECT_TRUE(ColumnLabels(def, 0).empty());
    EXPECT_TRUE(RowLabels(def, -5).empty());
}

// The section sets only the two counts and no label texts, so the labels must come out as index
// plus 1, also at index 100,000, one past Xn.
TEST(AxisLabelsTest, LongDefaultListInOnePass) {
    TSheetDefinition def;
    LoadSheetDefinition(def, "A", TIniFile::FromText("[A]\nXn=100000\nYn=40\n"), '.');
    const std::vector<std::string> columns = ColumnLabels(def, 100'001);
    EXPECT_EQ(columns[0], "1");
    EXPECT_EQ(columns[99'999], "100000");
    EXPECT_EQ(columns[100'000], "100001");
    const std::vector<std::string> rows = RowLabels(def, 40);
    EXPECT_EQ(rows[39], "40");
    EXPECT_EQ(CellLabel(def, "P", 99'999, 39), "P10000040");
}

// The parts are passed in ready-made, so the empty label texts of the definition do not turn them
// into numbers; only the order matters.
TEST(JoinCellLabelTest, OrderFollowsLabels) {
    EXPECT_EQ(JoinCellLabel(Labels("", false, "", false, "XY"), "K", "10", "2"), "K102");
    EXPECT_EQ(JoinCellLabel(Labels("", false, "", false, "YX"), "K", "10", "2"), "K210");
    EXPECT_EQ(JoinCellLabel(Labels("", false, "", false, "XY"), "", "", ""), "");
}

} // namespace
