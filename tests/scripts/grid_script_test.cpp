/*
 * Feeds small ini texts to MakeGridScript and checks the drawing script it returns, mostly line by
 * line. Make writes the ini text to a temporary folder and runs the generator; Body does the same
 * and drops the header, so the expected lists start at "-osnap off". Two tests compare whole
 * scripts with golden files, a table covers odd settings, and the tests at the end cover very
 * large grids, where the line count decides whether a script is built at all.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "definitions/ExampleDefinitions.h"
#include "definitions/SheetDefinition.h"
#include "script_test_support.h"
#include "scripts/Generators.h"

using namespace script_test;

namespace {

// The titles are matched as whole lines, byte for byte, with the Swedish letters as single bytes.
// A hex escape swallows every hex digit after it, so a letter from a to f right behind one would
// need a split literal.
const std::string kTitleL = "; Konnektionslinjer, rutn\xE4t";
const std::string kTitleC = "; Beteckningar rutn\xE4t centrum";
const std::string kTitleB = "; Beteckningar rutn\xE4t centrum, BIG";
const std::string kTitleK = "; Konnektionslinjer, markeringar";
const std::string kTitleH = "; Rutbeteckningar h\xF6rn";
const std::string kTitleR = "; Rubriker, x-y led";
const std::string kLongPrefix = "PREFIX-LONGER-THAN-16-";
const std::string kLongColumn = "A-COLUMN-LABEL-OF-21";
const std::string kLongRow = "A-ROW-LABEL-OF-MORE-THAN-16";
// Every layer left out; a case adds back the one it looks at.
const std::string kNoLayers = "LayL=-\nLayC=-\nLayB=-\nLayK=-\nLayH=-\nLayR=-\n";

// GoogleTest builds a new fixture for each test, so folder and def start fresh there, but repeated
// Make calls inside one test share both.
class GridScriptTest : public ::testing::Test {
protected:
    TScriptOutput Make(const std::string& ini, const std::string& section = "T") {
        return MakeGridScript(ExampleRequest(section, folder.Write("defs.ini", ini)), def);
    }
    // The lines after the four header lines.
    std::vector<std::string> Body(const std::string& ini) {
        std::vector<std::string> lines = Lines(Make(ini).text);
        // An ASSERT macro returns without a value and cannot be used in a function that returns a
        // vector, so this one only records the failure.
        EXPECT_GE(lines.size(), 4u);
        // The smaller of four and the line count keeps the erase inside the vector when the script
        // is too short.
        lines.erase(lines.begin(), lines.begin() + std::min<std::size_t>(4, lines.size()));
        return lines;
    }

    TTempFolder folder;
    TSheetDefinition def;
};

// The ini text has CRLF line ends here, while the table cases below use a bare LF; both must be
// read.
TEST_F(GridScriptTest, DemoMatchesItsWorkedExample) {
    const TScriptOutput output =
        Make("[Demo]\r\nXo=0\r\nYo=0\r\nXd=10\r\nYd=10\r\nXn=1\r\nYn=1\r\n", "Demo");
    EXPECT_EQ(output.path, "c:\\temp\\Demo_Blad_080314090507.scr");
    EXPECT_EQ(output.text, Golden("grid_demo.scr"));
}

TEST_F(GridScriptTest, SampleSectionHas612LinesAndItsBlocksStartAsExpected) {
    const TScriptOutput output = Make(ExampleDefinitions(), "R-Test-1:200");
    // The colon of the section name is dropped from the file name, so 1:200 becomes 1200, while
    // the header line below keeps the name as written.
    EXPECT_EQ(output.path, "c:\\temp\\R-Test-1200_Blad_080314090507.scr");
    EXPECT_EQ(output.text, Golden("grid_rtest.scr"));
    const std::vector<std::string> lines = Lines(output.text);
    // Must stop the test on a mismatch, because the fixed indexes below rely on the size.
    ASSERT_EQ(lines.size(), 612u);
    EXPECT_EQ(lines[2], "; Script created from [R-Test-1:200]");
    EXPECT_EQ(lines[3], "; Script saved: c:\\temp\\R-Test-1200_Blad_080314090507.scr");
    EXPECT_EQ(lines[4], "-osnap off");
    EXPECT_EQ(lines.back(), "-layer M 0 ");
    struct TBlockStart {
        std::string title, layer, first;
    };
    // The first lines follow from a grid starting at 1650,2550 with cells of 120 by 100: the first
    // centre is 1710,2600. The corner label sits 0.333 times its height 0.5 to the right, at
    // 1650.1665. The column heading sits 0.75 times its height 24 above the top edge 3450, at
    // 3468.
    const std::vector<TBlockStart> blocks = {
        {kTitleL, "-layer M AFR03", "line 1650,2550 1650,3450"},
        {kTitleC, "-layer M AFR05T-C", "text J MC 1710,2600 5 0 R19"},
        {kTitleB, "-layer M AFR05T-B", "text J MC 1710,2600 35 0 R19"},
        {kTitleK, "-layer M AFR05T-K", "text J BC 1650,2600 0.7 90 KONNEKTIONSLINJE 1650"},
        {kTitleH, "-layer M AFR05T-H", "text J BL 1650.1665,2550 0.5 0 R19"},
        {kTitleR, "-layer M AFR05T-R", "text J BC 1710,3468 24 0 1"},
    };
    // Each title must come after the one before it, which checks the block order as well as the
    // presence of the blocks.
    std::size_t previous = 0;
    for (const TBlockStart& block : blocks) {
        const auto title = std::find(lines.begin(), lines.end(), block.title);
        // Stops before the index is computed, since a missing title would give an index past the
        // last line.
        ASSERT_NE(title, lines.end()) << block.title;
        const std::size_t at = static_cast<std::size_t>(title - lines.begin());
        EXPECT_GT(at, previous) << "blocks out of order at " << block.title;
        previous = at;
        EXPECT_EQ(lines[at + 1], block.layer);
        // The blank line acts as Enter and ends the layer command, so the drawing command after it
        // is not taken as a layer option.
        EXPECT_EQ(lines[at + 2], "");
        EXPECT_EQ(lines[at + 3], block.first);
    }
}

struct TBodyCase {
    std::string name;
    std::string ini;
    std::vector<std::string> body;
};

// Cells run column by column, bottom row first. Column and row numbers form the label, so T21 is
// column 2, row 1; Labels=yx swaps the two parts but not the drawing order.
TEST_F(GridScriptTest, EdgeCases) {
    // The first occurrence of a key counts: the case's keys come before the common ones.
    auto cell = [](const std::string& keys) {
        // With "LayC=Z" in front, the later "LayC=-" is ignored and only that block is drawn.
        // Counts that a case leaves out give one cell.
        return "[T]\n" + keys + "Xd=10\nYd=10\n" + kNoLayers;
    };
    // Centres are origin plus half a cell: 100 + 7.5 = 107.5, then 122.5. Marks are divided by
    // DivK and written with DecK decimals, so 1650 / 1000 gives 1.65; an empty PrefixK leaves two
    // blanks before the number. Corner labels move in by 0.333 times the text height: height 3
    // gives 0.999 and 10 - 0.999 = 9.001. Headings stand 0.75 times their height outside the grid,
    // so height 5 gives -3.75 and 13.75. With Xn=-1 the right edge is -10 and its heading lands on
    // -10 + 3.75 = -6.25.
    const std::vector<TBodyCase> cases = {
        {"all layers left out", cell(""), {"-osnap off", "-layer M 0 "}},
        {"an empty layer is drawn",
         cell("LayC=\n"),
         {"-osnap off", kTitleC, "-layer M ", "", "text J MC 5,5 2 0 T11", "-layer M 0 "}},
        {"Xd=15 puts centres on halves",
         cell("LayC=Z\nXo=100\nXd=15\nXn=2\n"),
         {"-osnap off", kTitleC, "-layer M Z", "", "text J MC 107.5,5 2 0 T11",
          "text J MC 122.5,5 2 0 T21", "-layer M 0 "}},
        {"big labels use their own height and RotC",
         cell("LayB=B\nRotC=45\nTextB=7,5\n"),
         {"-osnap off", kTitleB, "-layer M B", "", "text J MC 5,5 7,5 45 T11", "-layer M 0 "}},
        {"RotK other than 0 turns only the horizontal marks",
         cell("LayK=K\nRotK=90\n"),
         {"-osnap off", kTitleK, "-layer M K", "", "text J BC 0,5 1 90 KL 0",
          "text J BC 5,0 1 180 KL 0", "text J BC 5,10 1 180 KL 10", "text J BC 10,5 1 90 KL 10",
          "-layer M 0 "}},
        {"empty PrefixK, DecK=2 and DivK=1000",
         cell("LayK=K\nPrefixK=.\nDecK=2\nDivK=1000\nXo=1650\nXd=350\n"),
         {"-osnap off", kTitleK, "-layer M K", "", "text J BC 1650,5 1 90  1.65",
          "text J BC 1825,0 1 0  0.00", "text J BC 1825,10 1 0  0.01",
          "text J BC 2000,5 1 90  2.00", "-layer M 0 "}},
        {"RotH=0.0 turns the corner labels; PrefixH only there",
         cell("LayH=H\nLayC=C\nRotH=0.0\nPrefixH=P\n"),
         {"-osnap off", kTitleC, "-layer M C", "", "text J MC 5,5 2 0 T11", kTitleH, "-layer M H",
          "", "text J TL 0.333,0.333 1 90 P11", "text J TR 0.333,9.667 1 90 P11",
          "text J BL 10,0.333 1 90 P11", "text J BR 10,9.667 1 90 P11", "-layer M 0 "}},
        {"upright corner labels with PrefixH",
         cell("LayH=H\nPrefixH=P\nTextH=3\n"),
         {"-osnap off", kTitleH, "-layer M H", "", "text J BL 0.999,0 3 0 P11",
          "text J BR 9.001,0 3 0 P11", "text J TL 0.999,9.001 3 0 P11",
          "text J TR 9.001,9.001 3 0 P11", "-layer M 0 "}},
        {"unreadable TextH: inset 0.333, height written as given",
         cell("LayH=H\nTextH=abc\n"),
         {"-osnap off", kTitleH, "-layer M H", "", "text J BL 0.333,0 abc 0 T11",
          "text J BR 9.667,0 abc 0 T11", "text J TL 0.333,9.667 abc 0 T11",
          "text J TR 9.667,9.667 abc 0 T11", "-layer M 0 "}},
        {"turned headings",
         cell("LayR=R\nRotR=90\n"),
         {"-osnap off", kTitleR, "-layer M R", "", "text J ML 5,13.75 5 90 1",
          "text J MR 5,-3.75 5 90 1", "text J BC -3.75,5 5 90 1", "text J TC 13.75,5 5 90 1",
          "-layer M 0 "}},
        {"row-first labels",
         cell("LayC=C\nLabels=yx\nXl=AB\nYl=CD\nXn=2\nYn=2\n"),
         {"-osnap off", kTitleC, "-layer M C", "", "text J MC 5,5 2 0 TCA",
          "text J MC 5,15 2 0 TDA", "text J MC 15,5 2 0 TCB", "text J MC 15,15 2 0 TDB",
          "-layer M 0 "}},
        // Parts longer than the 16 bytes a line's part is copied by at a time.
        {"long parts, row first",
         cell("LayC=C\nLayK=K\nLayH=H\nLabels=YX\nPrefix=" + kLongPrefix +
              "\nPrefixK=A-MARK-PREFIX-OF-22\nXl=" + kLongColumn + ",\nYl=" + kLongRow + ",\n"),
         {"-osnap off",
          kTitleC,
          "-layer M C",
          "",
          "text J MC 5,5 2 0 " + kLongPrefix + kLongRow + kLongColumn,
          kTitleK,
          "-layer M K",
          "",
          "text J BC 0,5 1 90 A-MARK-PREFIX-OF-22 0",
          "text J BC 5,0 1 0 A-MARK-PREFIX-OF-22 0",
          "text J BC 5,10 1 0 A-MARK-PREFIX-OF-22 10",
          "text J BC 10,5 1 90 A-MARK-PREFIX-OF-22 10",
          kTitleH,
          "-layer M H",
          "",
          "text J BL 0.333,0 1 0 " + kLongPrefix + kLongRow + kLongColumn,
          "text J BR 9.667,0 1 0 " + kLongPrefix + kLongRow + kLongColumn,
          "text J TL 0.333,9.667 1 0 " + kLongPrefix + kLongRow + kLongColumn,
          "text J TR 9.667,9.667 1 0 " + kLongPrefix + kLongRow + kLongColumn,
          "-layer M 0 "}},
        {"long parts, column first",
         cell("LayC=C\nPrefix=" + kLongPrefix + "\nXl=" + kLongColumn + ",\nYl=" + kLongRow +
              ",\n"),
         {"-osnap off", kTitleC, "-layer M C", "",
          "text J MC 5,5 2 0 " + kLongPrefix + kLongColumn + kLongRow, "-layer M 0 "}},
        {"Xn=0",
         "[T]\nXd=10\nYd=10\nXn=0\nYn=2\n",
         {"-osnap off",
          kTitleL,
          "-layer M 0",
          "",
          "line 0,0 0,20",
          "",
          "line 0,0 0,0",
          "",
          "line 0,10 0,10",
          "",
          "line 0,20 0,20",
          "",
          kTitleC,
          "-layer M 0",
          "",
          kTitleB,
          "-layer M 0",
          "",
          kTitleK,
          "-layer M 0",
          "",
          "text J BC 0,5 1 90 KL 0",
          "text J BC 0,15 1 90 KL 0",
          kTitleH,
          "-layer M 0",
          "",
          kTitleR,
          "-layer M 0",
          "",
          "text J MR -3.75,5 5 0 1",
          "text J ML 3.75,5 5 0 1",
          "text J MR -3.75,15 5 0 2",
          "text J ML 3.75,15 5 0 2",
          "-layer M 0 "}},
        {"negative counts draw no cells",
         cell("LayL=L\nLayK=K\nLayR=R\nXn=-1\nYn=1\n"),
         {"-osnap off", kTitleL, "-layer M L", "", "line 0,0 -10,0", "", "line 0,10 -10,10", "",
          kTitleK, "-layer M K", "", kTitleR, "-layer M R", "", "text J MR -3.75,5 5 0 1",
          "text J ML -6.25,5 5 0 1", "-layer M 0 "}},
    };
    for (const TBodyCase& c : cases)
        EXPECT_EQ(Body(c.ini), c.body) << c.name;
}

// With no section name the values set in def are used and the file is not consulted for them, so
// its Xd=99 must not show up. The empty name also leaves the file name starting with an
// underscore.
TEST_F(GridScriptTest, EmptySectionKeepsTheDefinitionAndNamesTheFileByKind) {
    def.Xd = 10;
    def.Yd = 10;
    def.Xn = def.Yn = 1;
    def.LayL = def.LayC = def.LayB = def.LayH = def.LayR = "-";
    def.LayK = "K";
    def.TextK = "1";
    def.RotK = "0";
    def.PrefixK = "\t KL\x01 "; // blanks and control characters are trimmed
    def.DivK = 1;
    const TScriptOutput output =
        MakeGridScript(ExampleRequest("", folder.Write("defs.ini", "[T]\nXd=99\n")), def);
    EXPECT_EQ(output.path, "c:\\temp\\_Blad_080314090507.scr");
    const std::vector<std::string> lines = Lines(output.text);
    // Four header lines, "-osnap off", three lines that open the K block, four marks for the
    // single cell and the closing layer line make 13; the first mark is therefore at index 8.
    ASSERT_EQ(lines.size(), 13u);
    EXPECT_EQ(lines[2], "; Script created from []");
    EXPECT_EQ(lines[8], "text J BC 0,5 1 90 KL 0");
    EXPECT_EQ(def.Xd, 10);
}

// Counts CRLF pairs in place, without a string for each line, which would be costly at eight
// million lines. Text after the last CRLF is not counted.
std::size_t CountLines(const std::string& text) {
    std::size_t lines = 0;
    for (std::size_t at = text.find("\r\n"); at != std::string::npos;
         at = text.find("\r\n", at + 2))
        ++lines;
    return lines;
}

TEST_F(GridScriptTest, ThousandByThousandGridStillWorks) {
    // Each block opens with three lines. L has 1001 lines each way, each followed by a blank one:
    // 4004. K has 1001 * 1000 marks each way: 2002000. H has four labels per cell, and R two
    // headings per column and two per row. The 6 are the header, "-osnap off" and the closing
    // layer line.
    const std::string text = Make("[T]\nXo=0.5\nXd=100\nYd=100\nXn=1000\nYn=1000\n").text;
    // 6 + L 4007 + C and B 1000003 each + K 2002003 + H 4000003 + R 4003
    EXPECT_EQ(CountLines(text), 8'010'028u);
    // The last cell's centre is 0.5 + 999 * 100 + 50 = 99950.5 across and 99950 up, written
    // without rounding or an exponent.
    EXPECT_NE(text.find("text J MC 99950.5,99950 2 0 T10001000\r\n"), std::string::npos);
}

TEST_F(GridScriptTest, HugeGridsAreRefusedBeforeAnythingIsBuilt) {
    struct TCase {
        std::string ini;
        std::string message;
    };
    // With n = 100000 the cells alone give 8 * n * n lines, and edges, headings and block openings
    // add 1000028. For the largest int that product is about 2 to the power 65, more than 64 bits
    // hold, so that row checks only the start of the message. The last row has 2147483647 marks
    // plus 3 opening lines and 6 fixed ones.
    const std::vector<TCase> cases = {
        {"[T]\nXd=10\nYd=10\nXn=100000\nYn=100000\n",
         "Output too large: 80001000028 lines; the limit is 20000000 lines."},
        {"[T]\nXd=10\nYd=10\nXn=2147483647\nYn=2147483647\n", "Output too large: "},
        // Only the column marks of one horizontal line, but two billion of them.
        {"[T]\nLayK=K\nXd=10\nXn=2147483647\nYn=0\n" + kNoLayers,
         "Output too large: 2147483656 lines; the limit is 20000000 lines."},
    };
    for (const TCase& c : cases) {
        const std::string message = ScriptErrorOf([&] { Make(c.ini); }, c.ini);
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        EXPECT_EQ(message.rfind(c.message, 0), 0u) << message;
    }
}

// The script has only 12 lines with its header, so the size limit does not stop it. A loop that
// still stepped through each column would give the same text but take far longer.
TEST_F(GridScriptTest, EmptyInnerLoopsAreNotWalked) {
    // Two billion columns of no rows: blocks C, B and H have nothing to draw.
    const std::vector<std::string> body =
        Body("[T]\nLayC=C\nLayH=H\nXd=10\nXn=2147483647\nYn=0\n" + kNoLayers);
    EXPECT_EQ(body, (std::vector<std::string>{"-osnap off", kTitleC, "-layer M C", "", kTitleH,
                                              "-layer M H", "", "-layer M 0 "}));
}

} // namespace
