/*
 * Checks the text MakeSaveScript builds from small INI definitions. Make writes the definitions to
 * a temporary folder, builds a request that points at them and returns the generated output.
 * Chosen and LinesStarting call Make and pick lines out of its text, so the script is examined in
 * memory. The expected line counts rest on one frame: ten header lines, a block of lines for each
 * chosen cell, and one footer line.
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

// GoogleTest builds a new fixture for each test, so folder and def are shared by the Make calls
// within one test but not between tests.
class SaveScriptTest : public ::testing::Test {
protected:
    // The section is the first one of the definitions unless named.
    TScriptOutput Make(const std::string& ini, bool plot = false, std::string section = "") {
        // The definitions must start with "[" for this to work: in "[R]\n" the bracket closes at
        // index 2, so one character from index 1 gives "R".
        if (section.empty()) section = ini.substr(1, ini.find(']') - 1);
        TRequest request = ExampleRequest(section, folder.Write("defs.ini", ini));
        request.plotAfterSave = plot;
        return MakeSaveScript(request, def);
    }
    // The labels of the chosen cells, in order.
    std::vector<std::string> Chosen(const std::string& ini) {
        // A cell's label is read from its "; RUTA: " comment line; that prefix is 8 characters
        // long, hence substr(8). The labels come in script order.
        std::vector<std::string> labels;
        for (const std::string& line : Lines(Make(ini).text))
            if (line.rfind("; RUTA: ", 0) == 0) labels.push_back(line.substr(8));
        return labels;
    }
    std::vector<std::string> LinesStarting(const std::string& ini, const std::string& start) {
        std::vector<std::string> found;
        for (const std::string& line : Lines(Make(ini).text))
            if (line.rfind(start, 0) == 0) found.push_back(line);
        return found;
    }

    TTempFolder folder;
    TSheetDefinition def;
};

TEST_F(SaveScriptTest, WorkedExampleSaveAndPlot) {
    const TScriptOutput output = Make(ExampleDefinitions(), true, "R-Test-1:200");
    EXPECT_EQ(output.path, "c:\\temp\\R-Test-1200_Save_080314090507.scr");
    EXPECT_EQ(output.text, Golden("save_plot_rtest.scr"));
}

TEST_F(SaveScriptTest, WorkedExampleSaveOnly) {
    EXPECT_EQ(Make(ExampleDefinitions(), false, "R-Test-1:200").text, Golden("save_rtest.scr"));
}

// A cell is chosen when its label occurs anywhere in the NrUrval text, case included: "R345"
// contains "R34", while "r34" matches nothing.
TEST_F(SaveScriptTest, SelectionIsASubstringTest) {
    // Yl labels the rows from 9 down to 1, so within column 3 R36 comes before R35, and column 4
    // follows with R44.
    const std::string grid = "[R]\nXd=10\nYd=10\nXn=7\nYn=9\nYl=987654321\n";
    struct TCase {
        std::string selection;
        std::vector<std::string> chosen;
    };
    const std::vector<TCase> cases = {
        {"R345", {"R34"}}, {"r34", {}},        {"R36;R35 R44", {"R36", "R35", "R44"}},
        {"R111", {"R11"}}, {"XR71X", {"R71"}}, {"", {}}, // all, checked below
    };
    for (const TCase& c : cases) {
        if (c.selection.empty()) continue;
        EXPECT_EQ(Chosen(grid + "NrUrval=" + c.selection + "\n"), c.chosen) << c.selection;
    }
    // Without a NrUrval key every cell is chosen, column by column, with the row digit changing
    // fastest.
    const std::vector<std::string> all = Chosen("[R]\nXn=2\nYn=2\n");
    EXPECT_EQ(all, (std::vector<std::string>{"R11", "R12", "R21", "R22"}));
}

TEST_F(SaveScriptTest, CellLinesWithAndWithoutCoordinateSystems) {
    // The first occurrence of a key counts: the case's keys come before the common ones.
    auto cell = [](const std::string& keys) {
        return "[T]\n" + keys + "Xo=0\nYo=0\nXd=125\nYd=10\nXn=2\nBlockStampX=413\n";
    };
    // Odd Xd: centres on halves; a scale of 1 gives key-plan points equal to the centres.
    const std::vector<std::string> lines = Lines(Make(cell("")).text);
    // Ten header lines, 13 lines for each of the two cells, and the footer.
    ASSERT_EQ(lines.size(), 10u + 2 * 13 + 1);
    EXPECT_EQ(lines[6], "; Definierade UCS MSPACE:, PSPACE:");
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 10, lines.begin() + 23),
              (std::vector<std::string>{
                  ";", "; RUTA: T11", "UNDO Mark", "MSPACE", "-PAN 62.5,5 (getvar \"viewctr\")",
                  "PSPACE", "-INSERT S-KEYPLAN-NR", "62.5,5 1 1 0 T11", "UCS World",
                  "-INSERT S-STAMP-NR", "413,0 1 1 0 T11", "SAVEAS  T11", "UNDO Back"}));
    // Same place in the second cell's block, 13 lines on; its centre lies one Xd further right:
    // 62.5 + 125 = 187.5.
    EXPECT_EQ(lines[14 + 13], "-PAN 187.5,5 (getvar \"viewctr\")");

    // Both coordinate systems and plotting: 21 lines per cell; without plotting 15.
    const std::string both = cell("UCS=NE\nUCS-PS=KP\nXn=1\n");
    // The two coordinate systems add one line each to the basic 13, giving 15; plotting adds six
    // more, giving 21.
    EXPECT_EQ(Lines(Make(both, true).text).size(), 10u + 21 + 1);
    EXPECT_EQ(Lines(Make(both, false).text).size(), 10u + 15 + 1);
    const std::vector<std::string> paperOnly = Lines(Make(cell("UCS-PS=KP\nXn=1\n")).text);
    ASSERT_EQ(paperOnly.size(), 10u + 14 + 1);
    // With only the paper space system named, no UCS line stands between MSPACE and -PAN; the
    // extra line comes right after PSPACE.
    EXPECT_EQ(paperOnly[13], "MSPACE");
    EXPECT_EQ(paperOnly[14].substr(0, 5), "-PAN ");
    EXPECT_EQ(paperOnly[15], "PSPACE");
    EXPECT_EQ(paperOnly[16], "UCS R KP");
}

TEST_F(SaveScriptTest, NumberAndNameFormats) {
    // NrUrval=R36 leaves one cell of the 18, so each search below must find exactly one line.
    const std::string cell = "[R]\nXn=3\nYn=6\nNrUrval=R36\nNrPrefix=<\nNrSuffix=>\nDwgPrefix=A-\n"
                             "DwgSuffix=.dwg\n";
    struct TCase {
        std::string keys;
        std::string stamp, saveAs;
    };
    // The format is applied to the label alone and the prefix and suffix go around the result:
    // "%5s" pads inside the brackets, "<  R36>". "%.2s" cuts R36 to R3, and "%0:s" uses the first
    // argument again, so one label can fill two places.
    const std::vector<TCase> cases = {
        {"", "413,0 1 1 0 <R36>", "SAVEAS  A-R36.dwg"},
        {"NrFormat=%s\n", "413,0 1 1 0 <R36>", "SAVEAS  A-R36.dwg"},
        {"DwgFormat=%.2s\n", "413,0 1 1 0 <R36>", "SAVEAS  A-R3.dwg"},
        {"DwgFormat=Blad\n", "413,0 1 1 0 <R36>", "SAVEAS  A-Blad.dwg"},
        {"NrFormat=%5s\nDwgFormat=%-4s|%0:s\n", "413,0 1 1 0 <  R36>", "SAVEAS  A-R36 |R36.dwg"},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(LinesStarting(cell + c.keys, "413,0 "), std::vector<std::string>{c.stamp})
            << c.keys;
        EXPECT_EQ(LinesStarting(cell + c.keys, "SAVEAS"), std::vector<std::string>{c.saveAs})
            << c.keys;
    }
}

TEST_F(SaveScriptTest, BadFormatsStopAtTheFirstChosenCell) {
    struct TCase {
        std::string keys, message;
    };
    const std::vector<TCase> cases = {
        {"DwgFormat=%d\n", "Format '%d' invalid or incompatible with argument"},
        {"NrFormat=%s%s\n", "No argument for format '%s'"},
        // NrFormat is applied first.
        {"NrFormat=%x\nDwgFormat=%s%s\n", "Format '%x' invalid or incompatible with argument"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(ScriptErrorOf([&] { Make("[R]\n" + c.keys); }, c.keys), c.message);
    // No chosen cell: the format is never applied, the script has its header and footer.
    const std::vector<std::string> lines = Lines(Make("[R]\nDwgFormat=%d\nNrUrval=nothing\n").text);
    // Just the ten header lines and the footer; the header still shows the selection text.
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_EQ(lines[4], "; nothing");
    EXPECT_EQ(lines[10], "FILEDIA 1");
    EXPECT_EQ(Lines(Make("[R]\nXn=0\n").text).size(), 11u);
}

TEST_F(SaveScriptTest, LargeGridsAreCountedOrRefused) {
    // Two million cells, one of them chosen: the upper bound is too large, the count is not.
    const std::vector<std::string> chosen = Chosen("[R]\nXn=2000\nYn=1000\nNrUrval=R11\n");
    // The bound for all cells is 2,000,000 * 13 + 11 = 26,000,011 lines, over the limit of
    // 20,000,000, but the single chosen cell needs only 24.
    EXPECT_EQ(chosen, std::vector<std::string>{"R11"});
    struct TCase {
        std::string ini, message;
    };
    // Without a selection the lines are computed from the grid: 10,000,000,000 * 13 + 11. With
    // one, the cells themselves are limited, since finding the chosen ones means going through
    // them.
    const std::vector<TCase> cases = {
        {"[R]\nXn=100000\nYn=100000\n",
         "Output too large: 130000000011 lines; the limit is 20000000 lines."},
        {"[R]\nXn=100000\nYn=100000\nNrUrval=R11\n",
         "Output too large: 10000000000 cells; the limit is 20000000 cells."},
        {"[R]\nXn=2147483647\nYn=2147483647\nNrUrval=R11\n", "Output too large: "},
        // Every label is R11, so every cell is chosen.
        {"[R]\nXn=2000\nYn=1000\nNrUrval=R11\nXl=" + std::string(2000, '1') +
             "\nYl=" + std::string(1000, '1') + "\n",
         "Output too large: 26000011 lines; the limit is 20000000 lines."},
    };
    for (const TCase& c : cases) {
        const std::string message = ScriptErrorOf([&] { Make(c.ini); }, c.ini);
        // Only the start is compared, so the 2147483647 case can leave its number open.
        EXPECT_EQ(message.rfind(c.message, 0), 0u) << message;
    }
}

} // namespace
