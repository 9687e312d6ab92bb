#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "definitions/ExampleDefinitions.h"
#include "definitions/SheetDefinition.h"
#include "script_test_support.h"
#include "scripts/Generators.h"
#include "scripts/SheetCells.h"

using namespace script_test;

namespace {

class SheetCellsTest : public ::testing::Test {
protected:
    void Load(const std::string& ini, const std::string& section) {
        LoadSheetDefinition(def, section, folder.Write("defs.ini", ini), '.');
    }
    std::vector<TSheetCell> Cells() {
        std::vector<TSheetCell> cells;
        ForEachSheetCell(def, [&](const TSheetCell& cell) { cells.push_back(cell); });
        return cells;
    }

    TTempFolder folder;
    TSheetDefinition def;
};

// The save script of every cell (no NrUrval) names the same cells, in the same order,
// with the same drawing names, as the cells do.
TEST_F(SheetCellsTest, AgreeWithTheSaveScript) {
    const std::string ini = "[R]\nXo=1650\nYo=2550\nXd=120\nYd=100\nXn=3\nYn=4\nYl=9876\n"
                            "DwgPrefix=R0-\nDwgSuffix=(A3)\nDwgFormat=%-5s|\n";
    const std::vector<std::string> lines =
        Lines(MakeSaveScript(ExampleRequest("R", folder.Write("defs.ini", ini)), def).text);
    std::vector<std::string> labels, names;
    for (const std::string& line : lines) {
        if (line.rfind("; RUTA: ", 0) == 0) labels.push_back(line.substr(8));
        if (line.rfind("SAVEAS  ", 0) == 0) names.push_back(line.substr(8));
    }
    const std::vector<TSheetCell> cells = Cells();
    ASSERT_EQ(cells.size(), 12u);
    ASSERT_EQ(labels.size(), cells.size());
    ASSERT_EQ(names.size(), cells.size());
    for (std::size_t i = 0; i < cells.size(); ++i) {
        EXPECT_EQ(cells[i].label, labels[i]);
        EXPECT_EQ(cells[i].drawingName, names[i]);
        EXPECT_EQ(cells[i].column, static_cast<std::int64_t>(i / 4));
        EXPECT_EQ(cells[i].row, static_cast<std::int64_t>(i % 4));
    }
    EXPECT_EQ(cells[0].drawingName, "R0-R19  |(A3)");
    EXPECT_EQ(cells[5].label, "R28");
    EXPECT_EQ(cells[5].xmin, 1770);
    EXPECT_EQ(cells[5].xmax, 1890);
    EXPECT_EQ(cells[5].ymin, 2650);
    EXPECT_EQ(cells[5].ymax, 2750);
}

TEST_F(SheetCellsTest, SelectionMarksTheChosenCells) {
    Load(ExampleDefinitions(), "R-Test-1:200");
    std::vector<std::string> chosen;
    for (const TSheetCell& cell : Cells())
        if (cell.selected) chosen.push_back(cell.label);
    EXPECT_EQ(chosen, (std::vector<std::string>{"R36", "R35", "R34", "R46", "R45", "R44"}));
}

// Negative sizes run the grid the other way; the corners still come smaller first.
TEST_F(SheetCellsTest, NegativeSizesGiveOrderedCorners) {
    Load("[N]\nXo=0\nYo=0\nXd=-10\nYd=5\nXn=2\nYn=1\n", "N");
    const std::vector<TSheetCell> cells = Cells();
    ASSERT_EQ(cells.size(), 2u);
    EXPECT_EQ(cells[1].xmin, -20);
    EXPECT_EQ(cells[1].xmax, -10);
    EXPECT_EQ(cells[1].ymax, 5);
}

TEST_F(SheetCellsTest, CellAtAPoint) {
    Load("[R]\nXo=100\nYo=200\nXd=10\nYd=-20\nXn=3\nYn=2\n", "R");
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct TCase {
        double x, y;
        std::optional<std::string> label;
    };
    const std::vector<TCase> cases = {
        {100, 199, "R11"}, // lower-left corner of the first cell's x; y just inside
        {109.999, 181, "R11"},
        {110, 190, "R21"},   // a shared edge belongs to the next cell
        {129.5, 180, "R32"}, // the edge between rows 0 and 1 (Yd < 0: row 1 lies below)
        {130, 190, std::nullopt},
        {99.99, 190, std::nullopt},
        {105, 200, "R11"}, // row 0 spans (180, 200] when Yd is negative
        {105, 200.001, std::nullopt},
        {105, 160, std::nullopt},
        {nan, 190, std::nullopt},
        {inf, 190, std::nullopt},
        {1e308, -1e308, std::nullopt},
    };
    for (const TCase& c : cases) {
        const std::optional<TSheetCell> cell = SheetCellAt(def, {c.x, c.y});
        ASSERT_EQ(cell.has_value(), c.label.has_value()) << c.x << "," << c.y;
        if (cell) {
            EXPECT_EQ(cell->label, *c.label) << c.x << "," << c.y;
        }
    }
    Load("[R]\nXd=0\nYd=10\n", "R");
    EXPECT_FALSE(SheetCellAt(def, {0, 5}));
}

// The picture asks for a cell under the pointer: a faulty pattern must not throw there.
TEST_F(SheetCellsTest, CellAtWithFaultyFormatHasNoDrawingName) {
    Load("[R]\nXd=10\nYd=10\nDwgFormat=%d\n", "R");
    const std::optional<TSheetCell> cell = SheetCellAt(def, {5, 5});
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->label, "R11");
    EXPECT_EQ(cell->drawingName, "");
    EXPECT_FALSE(ScriptErrorOf([&] { Cells(); }).empty());
}

} // namespace
