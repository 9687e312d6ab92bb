/*
 * Checks the generator of coordinate crosses from the bottom up: first the arithmetic of one axis,
 * then whole scripts made from small definition texts. LastCrossIndex and FirstCrossPosition
 * decide how many crosses a cell gets and where they start, and the script tests meet such numbers
 * again as insert points. The fixture writes a text to a temporary folder, runs MakeCrossScript on
 * it and keeps the resolved definition, which the next call in the same test overwrites. Line
 * counts rest on a four-line header, five lines for an insert with its layer, and one closing
 * layer line.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "definitions/ExampleDefinitions.h"
#include "definitions/SheetDefinition.h"
#include "script_test_support.h"
#include "scripts/Generators.h"

using namespace script_test;

namespace {

constexpr std::int64_t kInt64Max = std::numeric_limits<std::int64_t>::max();

struct TAxisCase {
    std::string name;
    double origin;
    std::int32_t size, spacing;
    // Counted from 0, so a cell has last + 1 crosses along the axis and -1 means none.
    std::int64_t last;  // index of the last cross of a cell
    std::int64_t first; // position of the first cross of the first cell
};

TEST(CrossArithmeticTest, CrossesOfACell) {
    // For 100, 30, 10 the crosses lie at 110 and 120, so last is 1; 130 is already the far border.
    // The 99 % point is origin + 0.99 x size: 1 + 49.5 = 50.5 goes to the even 50, and 2550 +
    // 247.5 = 2797.5 to 2798. For -25 the cut toward zero gives -20, and one spacing further is
    // -10.
    const std::vector<TAxisCase> cases = {
        {"worked example x", 100, 30, 10, 1, 110},
        {"worked example y", 200, 20, 10, 0, 210},
        {"origin on a multiple: no cross on the border", 1600, 120, 20, 4, 1620},
        {"sample section x", 1650, 120, 20, 5, 1660},
        {"sample section y", 2550, 100, 20, 4, 2560},
        {"a tie in the 99 % test goes to even", 1, 50, 2, 23, 2},
        {"99 % point 2797.5 rounds to 2798", 2550, 250, 50, 3, 2600},
        {"negative origin cut toward zero", -25, 30, 10, 1, -10},
        {"size equal to spacing, a multiple inside", 105, 10, 10, 0, 110},
        {"size equal to spacing, no multiple inside", 100, 10, 10, -1, 110},
        {"fractional origin", 0.5, 10, 2, 3, 2},
    };
    for (const TAxisCase& c : cases) {
        EXPECT_EQ(LastCrossIndex(c.origin, c.size, c.spacing), c.last) << c.name;
        EXPECT_EQ(FirstCrossPosition(c.origin, c.size, c.spacing, 0), c.first) << c.name;
    }
}

// The last argument is the column. With origin 0 and size 100, column 10 starts at 1000; times
// 1.001 that is 1001, cut to 1000, and the first cross is at 1010. Column 100 reaches 10010 and so
// moves on a whole spacing to 10020, while a product just below 10010 would be cut to 10000 and
// give 10010.
TEST(CrossArithmeticTest, TheFactorMovesFarColumnsInExtendedPrecision) {
    EXPECT_EQ(FirstCrossPosition(100, 30, 10, 1), 140);
    EXPECT_EQ(FirstCrossPosition(1650, 120, 20, 1), 1780);
    EXPECT_EQ(FirstCrossPosition(0, 100, 10, 10), 1010);
    // 10000 x 1.001 is exactly 10010 in extended precision (10009.999... in double).
    EXPECT_EQ(FirstCrossPosition(0, 100, 10, 100), 10020);
}

TEST(CrossArithmeticTest, AbsurdValuesStayDefined) {
    // Positions beyond 64 bits stop at the limits of the type, since converting such a double to
    // an integer is undefined in C++.
    EXPECT_EQ(FirstCrossPosition(1e300, 100, 10, 0), kInt64Max);
    EXPECT_EQ(FirstCrossPosition(-1e300, 100, 10, 0), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(LastCrossIndex(1e300, 100, 10), 8);
    EXPECT_EQ(LastCrossIndex(0, 2147483647, 1), 2147483645);
    // An index can fall below -1, so a cell without crosses is known by a negative index and not
    // by -1 alone.
    EXPECT_EQ(LastCrossIndex(0, -2147483647 - 1, 2147483647), -2);
    EXPECT_EQ(LastCrossIndex(0, 2147483647, -2147483647 - 1), -1);
    // The bound is 2147483646 x 2147483647, the start of that column without the factor; a product
    // taken in 32 bits would miss it.
    EXPECT_GT(FirstCrossPosition(0, 2147483647, 1, 2147483646), 4'611'686'011'984'936'962);
}

class CrossScriptTest : public ::testing::Test {
protected:
    // The result is empty when the generator declines to make a script. def is passed along to be
    // filled, so a test can look at the resolved keys afterwards.
    std::optional<TScriptOutput> Make(const std::string& ini, const std::string& section = "T") {
        return MakeCrossScript(ExampleRequest(section, folder.Write("defs.ini", ini)), def);
    }
    // Gives the lines after the header, closing layer line included. Without output it records a
    // failure and returns no lines, so the remaining cases of a table still run.
    std::vector<std::string> Body(const std::string& ini) {
        const std::optional<TScriptOutput> output = Make(ini);
        if (!output) {
            ADD_FAILURE() << "no output for " << ini;
            return {};
        }
        std::vector<std::string> lines = Lines(output->text);
        EXPECT_EQ(lines.at(3), "; Koordinatkryss");
        lines.erase(lines.begin(), lines.begin() + 4);
        return lines;
    }

    TTempFolder folder;
    TSheetDefinition def;
};

const std::string kExample = "[Kryss]\nXo=100\nYo=200\nXd=30\nYd=20\nXs=10\nYs=10\nXn=2\nYn=1\n"
                             "LayS=KRYSS\nLayT=HORN\nSkalaS=1\nSkalaT=2\nDecS=3\nDivS=1000\n";

TEST_F(CrossScriptTest, WorkedExample) {
    const std::optional<TScriptOutput> output = Make(kExample, "Kryss");
    ASSERT_TRUE(output);
    EXPECT_EQ(output->path, "c:\\temp\\Kryss_Kryss_080314090507.scr");
    EXPECT_EQ(output->text, Golden("cross_example.scr"));
}

// The 6 x 5 crosses of a cell have 4 x 3 = 12 inner ones, which leaves 18 on the border. An insert
// takes 5 lines, so a cell has 18 x 10 + 12 x 5 = 240 lines, and 63 cells with header and footer
// make 15,125.
TEST_F(CrossScriptTest, SampleSectionCrossesPerCell) {
    const std::optional<TScriptOutput> output = Make(ExampleDefinitions(), "R-Test-1:200");
    ASSERT_TRUE(output);
    const std::vector<std::string> lines = Lines(output->text);
    // 63 cells of 6 x 5 crosses: 18 on the border with two inserts, 12 inner with one.
    ASSERT_EQ(lines.size(), 5u + 63u * (18 * 10 + 12 * 5));
    EXPECT_EQ(lines[4], "-layer M AFR11");
    EXPECT_EQ(lines[7], "1660,2560 1 1 0 Y=2560");
    EXPECT_EQ(lines[8], "X=1660");
}

TEST_F(CrossScriptTest, EdgeCases) {
    // The first occurrence of a key counts: the case's keys come before the common ones.
    auto cell = [](const std::string& keys) {
        return "[T]\n" + keys + "Xo=105\nYo=105\nXd=10\nYd=10\nXs=10\nYs=10\nLayS=S\nLayT=T\n";
    };
    // A single cross is every corner of its cell at once; the left-bottom block wins. It comes
    // from the common keys: a cell from 105 to 115 holds just the multiple 110 on both axes.
    const std::vector<std::string> oneCrossLklb = {
        "-layer M S", "", "-insert KK",   "110,110 1 1 0 Y=110", "X=110",
        "-layer M T", "", "-insert KKLB", "110,110 1 1 0 Y=110", "X=110",
        "-layer M 0 "};
    // RotS counts as text: 0.0 and 00 suppress the crosses although their value is zero.
    const std::vector<std::string> headerAndFooterOnly = {"-layer M 0 "};
    struct TCase {
        std::string name, ini;
        std::vector<std::string> body;
    };
    // Label numbers are position / DivS: 110 / 4 = 27.50 with two decimals, 110 / 8 = 13.75 once
    // the zeros are trimmed. A prefix of a lone dot writes none, and the blank after E is dropped.
    const std::vector<TCase> cases = {
        {"nx = ny = 0: one cross with the left-bottom block", cell(""), oneCrossLklb},
        {"a corner block named like the cross block gives one insert",
         cell("KKLB=KK\n"),
         {"-layer M S", "", "-insert KK", "110,110 1 1 0 Y=110", "X=110", "-layer M 0 "}},
        {"names are compared case-sensitively",
         cell("KKLB=kk\n"),
         {"-layer M S", "", "-insert KK", "110,110 1 1 0 Y=110", "X=110", "-layer M T", "",
          "-insert kk", "110,110 1 1 0 Y=110", "X=110", "-layer M 0 "}},
        {"RotS 0.0", cell("RotS=0.0\n"), headerAndFooterOnly},
        {"RotS 00", cell("RotS=00\n"), headerAndFooterOnly},
        {"RotS empty", cell("RotS=\n"), headerAndFooterOnly},
        {"Rot sets RotS", cell("Rot=90\n"), headerAndFooterOnly},
        {"Xn=0", cell("Xn=0\n"), headerAndFooterOnly},
        {"Yn=-3", cell("Yn=-3\n"), headerAndFooterOnly},
        {"no multiple inside the cell", cell("Xo=100\n"), headerAndFooterOnly},
        {"prefixes, decimals kept, scale written verbatim",
         cell("PrefixSX=E \nPrefixSY=.\nDecS=2\nDivS=4\nSkalaS=0,5\nKKLB=KK\n"),
         {"-layer M S", "", "-insert KK", "110,110 0,5 0,5 0 27.50", "E27.50", "-layer M 0 "}},
        {"a negative DecS trims the zeros",
         cell("DecS=-1\nDivS=8\nKKLB=KK\n"),
         {"-layer M S", "", "-insert KK", "110,110 1 1 0 Y=13.75", "X=13.75", "-layer M 0 "}},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(Body(c.ini), c.body) << c.name;
}

TEST_F(CrossScriptTest, CornerBlocksOfALargerArray) {
    // 3 x 3 crosses in one cell: corners, edges and one inner cross.
    const std::vector<std::string> lines =
        Body("[T]\nXo=0\nYo=0\nXd=40\nYd=40\nXs=10\nYs=10\nKKLB=LB\nKKLT=LT\nKKRB=RB\nKKRT=RT\n");
    std::vector<std::string> inserts;
    // Plain KK inserts are dropped, one for each cross, which leaves the border blocks in the
    // order written. The prefix "-insert " is 8 characters long.
    for (const std::string& line : lines)
        if (line.rfind("-insert ", 0) == 0 && line != "-insert KK")
            inserts.push_back(line.substr(8));
    // In order i = 0..2 (outer), j = 0..2: LB LB LT / LB - LT / RB RB RT
    EXPECT_EQ(inserts, (std::vector<std::string>{"LB", "LB", "LT", "LB", "LT", "RB", "RB", "RT"}));
    EXPECT_EQ(lines.size(), 9u * 5 + 8u * 5 + 1);
}

TEST_F(CrossScriptTest, SpacingZeroProducesNothing) {
    // A value the text does not hold, so that 3 afterwards proves the definition was overwritten
    // even though no script came out.
    def.Xn = 12345;
    EXPECT_FALSE(Make("[T]\nXs=0\nXn=3\n"));
    EXPECT_EQ(def.Xn, 3); // the definition was resolved before the guard
    EXPECT_FALSE(Make("[T]\nYs=0\n"));
    EXPECT_TRUE(Make("[T]\nXs=-10\n"));
}

TEST_F(CrossScriptTest, ColumnOneHundredStartsAt10020) {
    const std::optional<TScriptOutput> output =
        Make("[T]\nXo=0\nYo=0\nXd=100\nYd=20\nXs=10\nYs=10\nXn=101\nYn=1\n");
    ASSERT_TRUE(output);
    const std::string& text = output->text;
    // The line breaks in the search text keep 1010,10 from matching inside a longer coordinate.
    EXPECT_NE(text.find("\r\n1010,10 1 1 0 Y=10\r\n"), std::string::npos);
    EXPECT_NE(text.find("\r\n10020,10 1 1 0 Y=10\r\n"), std::string::npos);
    EXPECT_EQ(text.find("\r\n10010,10 1 1 0"), std::string::npos);
}

TEST_F(CrossScriptTest, AbsurdOriginGivesDefinedOutput) {
    const std::optional<TScriptOutput> output =
        Make("[T]\nXo=1e300\nYo=-1e300\nXd=30\nYd=30\nXs=10\nYs=10\n");
    ASSERT_TRUE(output);
    EXPECT_GT(Lines(output->text).size(), 5u);
}

TEST_F(CrossScriptTest, HugeRequestsAreRefused) {
    // The first two ask for 10,000,000,000 and about 4.6 x 10^18 cells; the lines of the second
    // exceed 64 bits, so the size estimate must not wrap round to a small number.
    const std::vector<std::string> cases = {
        "[T]\nXd=120\nYd=100\nXs=20\nYs=20\nXn=100000\nYn=100000\n",
        "[T]\nXd=120\nYd=100\nXs=20\nYs=20\nXn=2147483647\nYn=2147483647\n",
        // Few cells, but billions of crosses in each.
        "[T]\nXd=2147483647\nYd=2147483647\nXs=1\nYs=1\n",
    };
    for (const std::string& ini : cases) {
        const std::string message = ScriptErrorOf([&] { Make(ini); }, ini);
        EXPECT_EQ(message.rfind("Output too large: ", 0), 0u) << message;
    }
}

} // namespace
