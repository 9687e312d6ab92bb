/*
 * Checks MakeNrUrvalText, which writes the label of each grid cell into one line of text, with a
 * comma after each label. The fixture writes the ini text to a temporary folder and runs the
 * generator on the chosen section.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "definitions/ExampleDefinitions.h"
#include "definitions/SheetDefinition.h"
#include "script_test_support.h"
#include "scripts/Generators.h"

using namespace script_test;

namespace {

class NrUrvalTextTest : public ::testing::Test {
protected:
    TScriptOutput Make(const std::string& ini, const std::string& section) {
        return MakeNrUrvalText(ExampleRequest(section, folder.Write("defs.ini", ini)), def);
    }

    TTempFolder folder;
    TSheetDefinition def;
};

TEST_F(NrUrvalTextTest, SampleSection) {
    const TScriptOutput output = Make(ExampleDefinitions(), "R-Test-1:200");
    EXPECT_EQ(output.path, "c:\\temp\\R-Test-1200_NrUrval_080314090507.txt");
    EXPECT_EQ(output.text, Golden("nrurval_rtest.txt"));
}

TEST_F(NrUrvalTextTest, CellLines) {
    struct TCase {
        std::string section, ini, header, cells;
    };
    // An empty entry in Xl falls back to the column number: with row labels first, column 2 gives
    // K22 and KB2. Blanks around the section name do not prevent the match but stay in the header.
    const std::vector<TCase> cases = {
        {"A", "[A]\nXn=2\nYn=2\n", "; NrUrval from [A]", "A11,A12,A21,A22,"},
        {"A", "[A]\nXn=0\nYn=2\n", "; NrUrval from [A]", ""},
        {"A", "[A]\nXn=2\nYn=-1\n", "; NrUrval from [A]", ""},
        {" Plan A:1 ", "[Plan A:1]\nXn=1\nYn=1\nPrefixC=.\n", "; NrUrval from [ Plan A:1 ]", "11,"},
        {"K", "[K]\nXn=3\nYn=2\nXl=10,,30\nYl=2,B\nLabels=YX\n", "; NrUrval from [K]",
         "K210,KB10,K22,KB2,K230,KB30,"},
    };
    for (const TCase& c : cases) {
        const std::vector<std::string> lines = Lines(Make(c.ini, c.section).text);
        // A grid without cells still has its fifth line, which is empty, so index 4 is valid for
        // each case.
        ASSERT_EQ(lines.size(), 5u) << c.ini;
        EXPECT_EQ(lines[2], c.header);
        EXPECT_EQ(lines[4], c.cells) << c.ini;
    }
}

TEST_F(NrUrvalTextTest, HugeGridIsRefused) {
    // The full product of both counts still fits in 64 bits, so the message can be compared
    // exactly.
    EXPECT_EQ(ScriptErrorOf([&] { Make("[A]\nXn=2147483647\nYn=2147483647\n", "A"); }),
              "Output too large: 4611686014132420609 cells; the limit is 20000000 cells.");
}

} // namespace
