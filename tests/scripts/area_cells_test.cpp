// The cells an area covers, the list select prints, and the grid fit to an area.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "definitions/CellLabel.h"
#include "definitions/IniFile.h"
#include "definitions/SheetDefinition.h"
#include "scripts/AreaCells.h"
#include "scripts/AreaSelection.h"
#include "scripts/CellSelection.h"
#include "scripts/OutputFrame.h"

namespace {

TAreaRing Rect(double x0, double y0, double x1, double y1) {
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

TArea AreaOf(std::vector<TAreaPolygon> polygons) {
    TArea area;
    area.polygons = std::move(polygons);
    return area;
}

struct TBoxCase {
    double xmin, ymin, xmax, ymax;
    bool overlaps;
};

void ExpectBoxes(const TArea& area, const std::vector<TBoxCase>& cases, const char* what) {
    const TAreaCells cells(area);
    for (const TBoxCase& c : cases)
        EXPECT_EQ(cells.Overlaps(c.xmin, c.ymin, c.xmax, c.ymax), c.overlaps)
            << what << ": " << c.xmin << "," << c.ymin << " - " << c.xmax << "," << c.ymax;
}

// Touching along an edge or at a corner is no overlap; edges on cell edges are exact.
TEST(AreaCells, OverlapIsOfTheInsides) {
    const TArea square = AreaOf({{Rect(0, 0, 4, 4), {}}});
    const std::vector<TBoxCase> squareCases = {
        {1, 1, 2, 2, true},    {3, 3, 5, 5, true},      {-1, -1, 5, 5, true}, {0, 0, 4, 4, true},
        {4, 0, 5, 4, false},   {-1, 0, 0, 4, false},    {0, 4, 4, 5, false},  {4, 4, 5, 5, false},
        {-1, -1, 0, 0, false}, {10, 10, 11, 11, false}, {1, 1, 1, 2, false}, // no inside
    };
    ExpectBoxes(square, squareCases, "square");
    // The same given clockwise with the closing point repeated: corrected first.
    ExpectBoxes(AreaOf({{{{0, 0}, {0, 4}, {4, 4}, {4, 0}, {0, 0}}, {}}}), squareCases,
                "clockwise square");

    const TArea holed = AreaOf({{Rect(0, 0, 4, 4), {Rect(1, 1, 3, 3)}}});
    ExpectBoxes(holed,
                {{1, 1, 3, 3, false},
                 {1.5, 1.5, 2, 2, false},
                 {0, 0, 1, 1, true},
                 {0.5, 0.5, 1.5, 1.5, true},
                 {0, 0, 4, 4, true}},
                "square with a hole");

    const TArea triangle = AreaOf({{{{0, 0}, {4, 0}, {0, 4}}, {}}});
    ExpectBoxes(triangle,
                {{2, 2, 3, 3, false}, // at its corner on the slope
                 {1, 1, 2, 2, true},
                 {2, 1, 3, 2, true},
                 {3, 1, 4, 2, false}},
                "triangle");

    // Two polygons sharing an edge: a cell across it overlaps both.
    const TArea pair = AreaOf({{Rect(0, 0, 2, 2), {}}, {Rect(2, 0, 4, 2), {}}});
    ExpectBoxes(pair, {{1, 0, 3, 2, true}, {2, 2, 3, 3, false}, {1.5, 0.5, 2.5, 1.5, true}},
                "two polygons");

    // A ring that crosses itself keeps both of its loops.
    const TArea bowTie = AreaOf({{{{0, 0}, {2, 2}, {2, 0}, {0, 2}}, {}}});
    ExpectBoxes(
        bowTie,
        {{0.1, 0.9, 0.3, 1.1, true}, {1.7, 0.9, 1.9, 1.1, true}, {0.9, 1.8, 1.1, 1.9, false}},
        "bow tie");
}

TEST(AreaCells, PassesOverRingsWithoutArea) {
    EXPECT_TRUE(TAreaCells(AreaOf({{{{0, 0}, {5, 0}, {10, 0}}, {}}})).Empty());
    EXPECT_TRUE(TAreaCells(AreaOf({{{{0, 0}, {1, 1}}, {}}})).Empty());
    EXPECT_TRUE(TAreaCells(AreaOf({{{{0, 0}, {1e200, 0}, {0, 1}}, {}}})).Empty());
    const TAreaCells cells(
        AreaOf({{Rect(-1, 2, 3, 5), {{{0, 0}, {1, 1}}}}, {Rect(7, -4, 8, 0), {}}}));
    EXPECT_FALSE(cells.Empty());
    const TAreaCells::TExtent e = cells.Extent();
    EXPECT_EQ(e.xmin, -1);
    EXPECT_EQ(e.ymin, -4);
    EXPECT_EQ(e.xmax, 8);
    EXPECT_EQ(e.ymax, 5);
}

// The whole-grid answer is the answer of each cell on its own, for many vertices on grid
// lines and at grid corners, holes and overlapping polygons among them.
TEST(AreaCells, GridAgreesWithEachCell) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> coordinate(-4, 44);
    std::uniform_int_distribution<int> half(0, 1);
    std::vector<double> bounds;
    for (int k = 0; k <= 20; ++k)
        bounds.push_back(k * 2.0);
    for (int round = 0; round < 40; ++round) {
        TArea area;
        for (int p = 0; p < 3; ++p) {
            TAreaPolygon polygon;
            for (int v = 0; v < 12; ++v)
                // Half the vertices on grid lines (even), the others between them.
                polygon.outer.push_back(
                    {coordinate(random) * 1.0 + half(random) * 0.5, coordinate(random) * 1.0});
            area.polygons.push_back(polygon);
        }
        area.polygons.push_back({Rect(6, 6, 30, 30), {Rect(10, 10, 20, 21)}});
        const TAreaCells cells(area);
        const TAreaCells::TGridOverlap grid = cells.OverlapGrid(bounds, bounds);
        for (std::size_t i = 0; i < 20; ++i)
            for (std::size_t j = 0; j < 20; ++j)
                ASSERT_EQ(grid.At(i, j),
                          cells.Overlaps(bounds[i], bounds[j], bounds[i + 1], bounds[j + 1]))
                    << "round " << round << ", cell " << i << "," << j;
    }
}

TSheetDefinition Definition(const std::string& keys) {
    TSheetDefinition def;
    LoadSheetDefinition(def, "R", TIniFile::FromBytes("[R]\r\n" + keys), '.');
    return def;
}

TEST(AreaSelection, ListsTheCellsInTheSaveScriptsOrder) {
    struct TCase {
        std::string keys;
        TArea area;
        std::string list;
    };
    const std::vector<TCase> cases = {
        // Column by column, each from row 0 up.
        {"Xd=10\r\nYd=10\r\nXn=3\r\nYn=3\r\n", AreaOf({{Rect(5, 5, 25, 15), {}}}),
         "R11,R12,R21,R22,R31,R32,"},
        // An area on the grid lines: only the cells inside.
        {"Xd=10\r\nYd=10\r\nXn=3\r\nYn=3\r\n", AreaOf({{Rect(10, 10, 20, 30), {}}}), "R22,R23,"},
        // Negative sizes: column 0 is the rightmost, row 0 the top one.
        {"Xo=30\r\nYo=30\r\nXd=-10\r\nYd=-10\r\nXn=3\r\nYn=3\r\n",
         AreaOf({{Rect(21, 1, 29, 9), {}}}), "R13,"},
        // Partly outside the grid.
        {"Xd=10\r\nYd=10\r\nXn=2\r\nYn=2\r\n", AreaOf({{Rect(-50, 15, 5, 100), {}}}), "R12,"},
        {"Xd=10\r\nYd=10\r\nXn=2\r\nYn=2\r\n", AreaOf({{Rect(50, 50, 60, 60), {}}}), ""},
        {"Xd=10\r\nYd=10\r\nXn=0\r\nYn=2\r\n", AreaOf({{Rect(0, 0, 60, 60), {}}}), ""},
    };
    for (const TCase& c : cases) {
        const TSheetDefinition def = Definition(c.keys);
        EXPECT_EQ(AreaCellList(def, TAreaCells(c.area)), c.list) << c.keys;
    }
}

// With list labels a chosen KA111 also chooses KA11 as NrUrval.
TEST(AreaSelection, NamesWhatTheListChoosesBesides) {
    const TSheetDefinition def =
        Definition("PrefixC=KA\r\nXl=1,11\r\nYl=1,2\r\nXd=10\r\nYd=10\r\nXn=2\r\nYn=2\r\n");
    const TAreaChoice choice = ChooseAreaCells(def, TAreaCells(AreaOf({{Rect(12, 2, 18, 8), {}}})));
    EXPECT_EQ(choice.list, "KA111,");
    EXPECT_EQ(choice.count, 1u);
    EXPECT_EQ(choice.alsoChosen, std::vector<std::string>{"KA11"});

    // Labels of one length: only a repeated label is chosen besides.
    const TSheetDefinition repeated =
        Definition("Xl=1,1,2\r\nYl=1\r\nXd=10\r\nYd=10\r\nXn=3\r\nYn=1\r\n");
    const TAreaChoice twice =
        ChooseAreaCells(repeated, TAreaCells(AreaOf({{Rect(2, 2, 8, 8), {}}})));
    EXPECT_EQ(twice.list, "R11,");
    EXPECT_EQ(twice.alsoChosen, std::vector<std::string>{"R11"});
}

// The cells named besides are exactly those the list chooses as NrUrval and the area does
// not: list labels of mixed lengths, where a short label lies at the start, the middle or
// the end of a chosen one.
TEST(AreaSelection, NamesBesidesWhatNrUrvalWouldChoose) {
    struct TCase {
        const char* keys;
        TAreaRing ring;
    };
    const TCase cases[] = {
        {"PrefixC=\r\nXl=1,21,121\r\nYl=1,2,12\r\n", Rect(22, 22, 28, 28)},
        {"PrefixC=\r\nXl=1,21,121\r\nYl=1,2,12\r\n", Rect(12, 2, 28, 18)},
        {"PrefixC=K\r\nXl=1,11,111,2\r\nYl=1,2,11\r\n", Rect(21, 11, 29, 29)},
        {"Xl=1,2\r\nYl=1,2,1\r\n", Rect(2, 2, 8, 8)},
    };
    for (const TCase& c : cases) {
        const TSheetDefinition def =
            Definition(std::string(c.keys) + "Xd=10\r\nYd=10\r\nXn=4\r\nYn=3\r\n");
        const TAreaCells area(AreaOf({{c.ring, {}}}));
        const TAreaChoice choice = ChooseAreaCells(def, area);
        const TCellSelection asNrUrval(choice.list);
        const TSectionOverlap overlap(def, area);
        std::vector<std::string> expected;
        ForEachCellLabel(def, def.PrefixC, def.Xn, def.Yn,
                         [&](std::int64_t col, std::int64_t row, std::string_view label) {
                             if (!overlap.At(col, row) && asNrUrval.Chosen(label))
                                 expected.emplace_back(label);
                         });
        EXPECT_EQ(choice.alsoChosen, expected) << c.keys << " chose " << choice.list;
    }
}

TEST(AreaSelection, RefusesAGridTooLargeToVisit) {
    const TSheetDefinition def = Definition("Xd=1\r\nYd=1\r\nXn=100000\r\nYn=100000\r\n");
    EXPECT_THROW(AreaCellList(def, TAreaCells(AreaOf({{Rect(0, 0, 1, 1), {}}}))), TScriptError);
}

TEST(FitGrid, CoversTheExtentFromSnappedOrigins) {
    struct TCase {
        TAreaRing ring;
        std::int32_t xd, yd;
        std::optional<double> snap;
        TGridFit fit;
    };
    const std::vector<TCase> cases = {
        {Rect(12, 7, 58, 33), 10, 10, std::nullopt, {10, 0, 5, 4}},
        {Rect(12, 7, 58, 33), 10, 10, 5, {10, 5, 5, 3}},
        {Rect(10, 0, 50, 40), 10, 20, std::nullopt, {10, 0, 4, 2}}, // on the multiples
        {Rect(-12, -7, -1, -1), 10, 10, std::nullopt, {-20, -10, 2, 1}},
        {Rect(500123, 6400456, 503999, 6402001), 250, 200, 1000, {500000, 6400000, 16, 11}},
        {Rect(12, 7, 58, 33), -10, 10, std::nullopt, {60, 0, 5, 4}}, // leftwards from Xo
        {Rect(3, 3, 4, 4), 10, 10, std::nullopt, {0, 0, 1, 1}},
    };
    for (const TCase& c : cases) {
        const TGridFit fit = FitGrid(TAreaCells(AreaOf({{c.ring, {}}})), c.xd, c.yd, c.snap);
        EXPECT_EQ(fit.Xo, c.fit.Xo) << c.ring[0].x;
        EXPECT_EQ(fit.Yo, c.fit.Yo) << c.ring[0].x;
        EXPECT_EQ(fit.Xn, c.fit.Xn) << c.ring[0].x;
        EXPECT_EQ(fit.Yn, c.fit.Yn) << c.ring[0].x;
    }
}

TEST(FitGrid, RefusesWhatHasNoGrid) {
    const TAreaCells square(AreaOf({{Rect(0, 0, 4, 4), {}}}));
    EXPECT_THROW(FitGrid(TAreaCells(TArea{}), 10, 10), TScriptError);
    EXPECT_THROW(FitGrid(square, 0, 10), TScriptError);
    EXPECT_THROW(FitGrid(square, 10, 10, 0.0), TScriptError);
    EXPECT_THROW(FitGrid(square, 10, 10, -5.0), TScriptError);
    EXPECT_THROW(FitGrid(square, 10, 10, std::numeric_limits<double>::quiet_NaN()), TScriptError);
    EXPECT_THROW(FitGrid(TAreaCells(AreaOf({{Rect(0, 0, 1e12, 1), {}}})), 1, 1), TScriptError);
}

} // namespace
