// What the definition check says of a section's area, and the EPSG code of a crs name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "definitions/IniFile.h"
#include "definitions/SheetDefinition.h"
#include "scripts/AreaCheck.h"

namespace {

// Builds the result of a successful read: one polygon with a single outer ring, left open, and no
// holes. The second member stays empty; it is the text reported when a read gives no area. Without
// crs the area names no coordinate system.
TAreaRead Square(double x0, double y0, double x1, double y1, std::string crs = {}) {
    TArea area;
    area.polygons.push_back({{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, {}});
    area.crs = std::move(crs);
    return {area, {}};
}

TEST(AreaCheck, Findings) {
    struct TCase {
        std::string keys;
        TAreaRead read;
        std::vector<std::string> findings;
    };
    // With no Xo and Yo the grid starts at 0,0 and spans 30 by 30, so the numbers in the findings
    // can be traced: x from -5 to 35 needs Xo=-10 and (40 + 10) / 10 = 5 columns, and a top at
    // 41.5 needs a fifth row because four end at 40.
    const std::string grid = "Xd=10\r\nYd=10\r\nXn=3\r\nYn=3\r\nArea=site.geojson\r\n";
    TAreaRead lines = {TArea{}, {}};
    // An area that was read but holds no polygon gives a finding too, and its notes are added
    // after a semicolon.
    lines.area->notes = {"2 LineString geometries skipped"};
    const std::vector<TCase> cases = {
        {grid, Square(0, 0, 30, 30), {}},
        {grid, Square(2, 2, 8, 8, "urn:ogc:def:crs:EPSG::3006"), {}}, // the section has no Crs
        {grid,
         {std::nullopt, "Cannot open file \"/d/site.geojson\". No such file or directory"},
         {"Area=site.geojson: cannot open file \"/d/site.geojson\". No such file or directory"}},
        {grid,
         lines,
         {"Area=site.geojson: the file holds no polygon; 2 LineString geometries skipped"}},
        {grid,
         Square(-5, 2, 35, 8),
         {"Area=site.geojson: the area reaches past the grid by 5 on the left and 5 on the "
          "right; Xo=-10, Xn=5 would cover it"}},
        {grid,
         Square(2, 2, 8, 41.5),
         {"Area=site.geojson: the area reaches past the grid by 11.5 at the top; Yn=5 would "
          "cover it"}},
        // A negative size grows from the origin down: the origin moves up to cover.
        {"Xo=30\r\nXd=-10\r\nYd=10\r\nXn=3\r\nYn=3\r\nArea=site.geojson\r\n",
         Square(2, 2, 38, 8),
         {"Area=site.geojson: the area reaches past the grid by 8 on the right; Xo=40, Xn=4 "
          "would cover it"}},
        {grid + "Crs=EPSG:3006\r\n", Square(2, 2, 8, 8, "urn:ogc:def:crs:EPSG::3006"), {}},
        {grid + "Crs=EPSG:3006\r\n",
         Square(2, 2, 8, 80, "urn:ogc:def:crs:EPSG::3021"),
         {"Area=site.geojson: the area's coordinate system urn:ogc:def:crs:EPSG::3021 is not "
          "the section's Crs=EPSG:3006: ogr2ogr -t_srs EPSG:3006 out.geojson site.geojson "
          "converts it (GDAL); nothing is reprojected here"}},
        {"Xo=500000\r\nYo=6400000\r\n" + grid + "Crs=EPSG:3006\r\n",
         Square(11.9, 57.6, 12.1, 57.8),
         {"Area=site.geojson: the area's coordinates all lie within +-180 and +-90, degrees as "
          "it seems, while the grid's do not: ogr2ogr -t_srs EPSG:3006 out.geojson site.geojson "
          "converts it (GDAL); nothing is reprojected here"}},
        // A grid in degrees itself: the area is in its units.
        {"Xo=11\r\nYo=57\r\nXd=1\r\nYd=1\r\nXn=2\r\nYn=2\r\nArea=site.geojson\r\n",
         Square(11.5, 57.5, 12.5, 58.5),
         {}},
    };
    for (const TCase& c : cases) {
        TSheetDefinition def;
        LoadSheetDefinition(def, "R", TIniFile::FromBytes("[R]\r\n" + c.keys), '.');
        // The whole list is compared, so a surplus finding fails as well. Where the coordinate
        // systems differ, that finding is expected alone although the area also lies past the
        // grid: its coordinates can't be measured against the grid's.
        EXPECT_EQ(AreaFindings(def, c.read), c.findings) << c.keys;
    }
}

// Three spellings of one system lead to the same code, and CRS84 gives EPSG:4326. Text after the
// digits rejects the whole name instead of yielding the part that fits.
TEST(AreaCheck, EpsgCodeOfCrsName) {
    EXPECT_EQ(EpsgCodeOfCrsName("urn:ogc:def:crs:EPSG::3006"), "EPSG:3006");
    EXPECT_EQ(EpsgCodeOfCrsName("EPSG:3006"), "EPSG:3006");
    EXPECT_EQ(EpsgCodeOfCrsName("http://www.opengis.net/def/crs/EPSG/0/3006"), "EPSG:3006");
    EXPECT_EQ(EpsgCodeOfCrsName("urn:ogc:def:crs:OGC:1.3:CRS84"), "EPSG:4326");
    EXPECT_EQ(EpsgCodeOfCrsName("SWEREF99 TM"), std::nullopt);
    EXPECT_EQ(EpsgCodeOfCrsName("EPSG:3006 (metres)"), std::nullopt);
}

} // namespace
