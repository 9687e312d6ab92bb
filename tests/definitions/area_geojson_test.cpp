// The GeoJSON area reader: every container GIS programs write, the skipped geometries,
// the crs name, and failures that say where.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "definitions/Area.h"

namespace {

// The rings of the area as one text: "polygon: outer | hole | hole; polygon: ...".
std::string Shape(const TArea& area) {
    // Points are joined by single blanks. The cast to int drops any fraction, so this suits areas
    // with whole coordinates, as in the texts below.
    auto ring = [](const TAreaRing& r) {
        std::string text;
        for (const TAreaPoint& p : r)
            text += (text.empty() ? "" : " ") + std::to_string(static_cast<int>(p.x)) + "," +
                    std::to_string(static_cast<int>(p.y));
        return text;
    };
    std::string text;
    for (const TAreaPolygon& polygon : area.polygons) {
        // A text that is not empty means a polygon went before, so the separator stands between
        // polygons and not in front of the first.
        if (!text.empty()) text += "; ";
        text += ring(polygon.outer);
        for (const TAreaRing& hole : polygon.holes)
            text += " | " + ring(hole);
    }
    return text;
}

// Five positions, the last repeating the first as GeoJSON closes its rings. The area keeps four
// points, which is why the expected shapes list one fewer than the text.
const char* const kSquare = R"({"type":"Polygon","coordinates":[[[0,0],[4,0],[4,4],[0,4],[0,0]]]})";
// The outer ring runs counter-clockwise and the hole clockwise, so the expected shape can list
// both in the order written.
const char* const kWithHole =
    R"({"type":"Polygon","coordinates":[[[0,0],[4,0],[4,4],[0,4],[0,0]],[[1,1],[1,2],[2,2],[1,1]]]})";

// Whatever the container, the polygons come out as one flat list in the order of the text, also
// from a GeometryCollection within another. None of these texts may leave a note.
TEST(AreaGeoJson, ReadsPolygonsInEveryContainer) {
    struct TCase {
        std::string text, shape;
    };
    const std::string square = "0,0 4,0 4,4 0,4";
    const std::vector<TCase> cases = {
        {kSquare, square},
        {kWithHole, square + " | 1,1 1,2 2,2"},
        {R"({"type":"MultiPolygon","coordinates":[[[[0,0],[1,0],[1,1],[0,0]]],[[[5,5],[6,5],[6,6],[5,5]]]]})",
         "0,0 1,0 1,1; 5,5 6,5 6,6"},
        {std::string(R"({"type":"Feature","properties":{"name":"Ö"},"geometry":)") + kSquare + "}",
         square},
        {std::string(R"({"type":"FeatureCollection","features":[{"type":"Feature","geometry":)") +
             kSquare + R"(,"properties":null},{"type":"Feature","geometry":)" + kWithHole + "}]}",
         square + "; " + square + " | 1,1 1,2 2,2"},
        {std::string(R"({"type":"GeometryCollection","geometries":[)") + kSquare +
             R"(,{"type":"GeometryCollection","geometries":[)" + kSquare + "]}]}",
         square + "; " + square},
        // Heights are passed over; a ring not closed is taken as it is.
        {R"({"type":"Polygon","coordinates":[[[0,0,9],[4,0,9],[4,4,9],[0,4,9]]]})", square},
        // A byte-order mark, which some Windows tools write.
        {std::string("\xEF\xBB\xBF") + kSquare, square},
    };
    // The ASSERT comes before the area is dereferenced and ends the whole test at the first text
    // that fails; the text is added to each message to tell which one it was.
    for (const TCase& c : cases) {
        const TAreaRead read = ReadGeoJsonArea(c.text);
        ASSERT_TRUE(read.area) << c.text << "\n" << read.failure;
        EXPECT_EQ(Shape(*read.area), c.shape) << c.text;
        EXPECT_TRUE(read.area->notes.empty()) << c.text;
    }
}

TEST(AreaGeoJson, CountsWhatItSkips) {
    // Four features that hold no polygon stand before one that does, so the count of 1 below also
    // shows that reading goes on after a skip.
    const std::string text =
        std::string(R"({"type":"FeatureCollection","features":[)") +
        R"({"type":"Feature","geometry":{"type":"LineString","coordinates":[[0,0],[1,1]]}},)" +
        R"({"type":"Feature","geometry":{"type":"LineString","coordinates":[[0,0],[1,1]]}},)" +
        R"({"type":"Feature","geometry":{"type":"Point","coordinates":[0,0]}},)" +
        R"({"type":"Feature","geometry":null},)" + R"({"type":"Feature","geometry":)" + kSquare +
        "}]}";
    const TAreaRead read = ReadGeoJsonArea(text);
    ASSERT_TRUE(read.area) << read.failure;
    EXPECT_EQ(read.area->polygons.size(), 1u);
    // The notes count by kind, with singular or plural to match. They do not follow the text: the
    // Feature without a geometry is the last one skipped and yet comes first.
    EXPECT_EQ(read.area->notes, (std::vector<std::string>{"1 Feature without a geometry skipped",
                                                          "2 LineString geometries skipped",
                                                          "1 Point geometry skipped"}));
}

TEST(AreaGeoJson, TakesTheCrsNameAsWindows1252) {
    // Wraps a crs value in a collection without features, which reads as an empty area and not as
    // a failure. The "?" given back after a failed read differs from the empty name that stands
    // for no usable crs.
    const auto crsOf = [](const std::string& crs) {
        const TAreaRead read =
            ReadGeoJsonArea(R"({"type":"FeatureCollection","crs":)" + crs + R"(,"features":[]})");
        EXPECT_TRUE(read.area) << read.failure;
        return read.area ? read.area->crs : "?";
    };
    // A plain ASCII name passes unchanged. In the next one the parser first decodes the escapes;
    // then the a with dots becomes the single byte E4, while the Chinese character and the escape
    // character become one "?" each.
    EXPECT_EQ(crsOf(R"({"type":"name","properties":{"name":"urn:ogc:def:crs:EPSG::3006"}})"),
              "urn:ogc:def:crs:EPSG::3006");
    // Outside text: UTF-8 made Windows-1252, what it cannot hold and control characters "?".
    EXPECT_EQ(crsOf(R"({"type":"name","properties":{"name":"V\u00e4st \u4e2d\u001b[31m"}})"),
              "V\xE4st ??[31m");
    // A name that is not a text, or a crs of null, gives an empty name and does not stop the
    // reading.
    EXPECT_EQ(crsOf(R"({"type":"name","properties":{"name":7}})"), "");
    EXPECT_EQ(crsOf("null"), "");
}

// Older tools write Windows-1252 into a GeoJSON; its numbers are read all the same.
TEST(AreaGeoJson, ReadsAWindows1252FileAndSaysSo) {
    // The byte F6 stands in an ordinary literal because a raw one would keep the backslash as
    // text. It is an o with dots in Windows-1252 and can never occur in UTF-8.
    const TAreaRead read =
        ReadGeoJsonArea(std::string(R"({"type":"Feature","properties":{"name":"G)") + "\xF6" +
                        R"(teborg"},"geometry":)" + kSquare + "}");
    ASSERT_TRUE(read.area) << read.failure;
    EXPECT_EQ(read.area->polygons.size(), 1u);
    // Fatal, as the next line takes the first note. That line looks for a part of the note, so the
    // rest of its wording is free to change.
    ASSERT_EQ(read.area->notes.size(), 1u);
    EXPECT_NE(read.area->notes[0].find("not UTF-8"), std::string::npos);
}

TEST(AreaGeoJson, FailuresSayWhere) {
    struct TCase {
        std::string text, failure;
    };
    const std::vector<TCase> cases = {
        {"{\n  \"type\": \"Polygon\",\n  \"coordinates\": [[[0,0],[1,0]],]\n}",
         "not GeoJSON: line 3, column 33 (byte 56): syntax error while parsing value - "
         "unexpected ']'; expected '[', '{', or a literal"},
        {"", "not GeoJSON: line 1, column 1 (byte 1): syntax error while parsing value - "
             "unexpected end of input; expected '[', '{', or a literal"},
        {"[1,2]", "not a GeoJSON area: the text is not a JSON object"},
        {R"({"type":"Topology"})", "not a GeoJSON area: \"Topology\" is not a GeoJSON type"},
        {R"({"coordinates":[]})",
         "not a GeoJSON area: an object without a \"type\" text is no GeoJSON"},
        {R"({"type":"Polygon","coordinates":[[[0,0],[1,0],[0,0]]]})",
         "not a GeoJSON area: coordinates[0]: a ring must be an array of at least four "
         "positions"},
        {R"({"type":"FeatureCollection","features":[{"type":"Feature","geometry":{"type":"Polygon","coordinates":[[[0,0],[1,0],[1,"x"],[0,0]]]}}]})",
         "not a GeoJSON area: features[0].geometry.coordinates[0][2]: a position must be an "
         "array of two numbers"},
        {R"({"type":"Polygon","coordinates":[[[0,0],[1e999,0],[1,1],[0,0]]]})",
         "not GeoJSON: number overflow parsing '1e999'"},
        {R"({"type":"MultiPolygon","coordinates":[[]]})",
         "not a GeoJSON area: coordinates[0]: a Polygon's coordinates must be an array of "
         "rings"},
    };
    for (const TCase& c : cases) {
        const TAreaRead read = ReadGeoJsonArea(c.text);
        // Even where the fault lies deep inside one feature, the whole read gives no area.
        EXPECT_FALSE(read.area) << c.text;
        EXPECT_EQ(read.failure, c.failure) << c.text;
    }
}

// Collections nested past any real file end in a failure, not in a deep recursion.
TEST(AreaGeoJson, RefusesCollectionsNestedTooDeep) {
    // All 10000 levels are closed again below, so the text is well-formed JSON and the depth is
    // the one thing left to refuse.
    std::string text;
    for (int i = 0; i < 10000; ++i)
        text += R"({"type":"GeometryCollection","geometries":[)";
    for (int i = 0; i < 10000; ++i)
        text += "]}";
    const TAreaRead read = ReadGeoJsonArea(text);
    EXPECT_FALSE(read.area);
    EXPECT_NE(read.failure.find("nested more than 32 deep"), std::string::npos) << read.failure;
}

// The same text is passed each time, so the name alone decides: the extension counts in either
// case, and under .DXF the GeoJSON text goes to a reader that cannot read it.
TEST(AreaText, PicksTheReaderByTheExtension) {
    EXPECT_TRUE(ReadAreaText(kSquare, "area.geojson").area);
    EXPECT_TRUE(ReadAreaText(kSquare, "AREA.JSON").area);
    EXPECT_FALSE(ReadAreaText(kSquare, "area.DXF").area);
}

} // namespace
