// The DXF area reader on small hand-made texts: the boundaries it reads, their arcs, how
// they nest, what it passes over and why a text fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "definitions/Area.h"
#include "definitions/AreaRings.h"
#include "definitions/DxfReader.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

using TPairs = std::vector<std::pair<int, std::string>>;

// Pairs written as "code value code value ...", for values without blanks.
TPairs Codes(std::string_view spaced) {
    // Words are taken two at a time, so the text must hold an even number of them: with a code
    // left over, the second Word() starts at npos and substr throws std::out_of_range. A code that
    // does not begin with a number makes std::stoi throw as well.
    TPairs pairs;
    std::size_t at = 0;
    // Passes over blanks from `at`, takes the run up to the next blank and leaves `at` just behind
    // it. At the last word find gives npos, which std::min turns into the text's size: for "0 EOF"
    // the second call yields "EOF" and sets `at` to 5.
    const auto Word = [&] {
        const std::size_t start = spaced.find_first_not_of(' ', at);
        at = std::min(spaced.find(' ', start), spaced.size());
        return std::string(spaced.substr(start, at - start));
    };
    // Looks for a further word before calling Word(), so blanks at the end finish the loop instead
    // of making substr throw.
    while (spaced.find_first_not_of(' ', at) != std::string_view::npos) {
        // The code is read in a statement of its own: as two arguments of one call, the two Word()
        // calls could run in either order and swap code and value.
        const int code = std::stoi(Word());
        pairs.emplace_back(code, Word());
    }
    return pairs;
}

// Pairs as writers put them: codes right-aligned in three columns, CR LF line ends.
std::string Pairs(const TPairs& pairs, const char* end = "\r\n") {
    std::string text;
    for (const auto& [code, value] : pairs) {
        // 0 becomes "  0", 10 becomes " 10" and 210 stays as it is. The size is compared first
        // because 3 minus a longer size would wrap round in unsigned arithmetic and ask for a huge
        // string.
        std::string number = std::to_string(code);
        text += std::string(number.size() < 3 ? 3 - number.size() : 0, ' ') + number + end + value +
                end;
    }
    return text;
}

std::string Entities(const std::string& body) {
    return Pairs(Codes("0 SECTION 2 HEADER 9 $ACADVER 1 AC1015 0 ENDSEC 0 SECTION 2 ENTITIES")) +
           body + Pairs(Codes("0 ENDSEC 0 EOF"));
}

// A vertex and the bend of the edge that leaves it for the next vertex, or for the first one when
// it is the last of a closed line. The bulge is the tangent of a quarter of the arc's angle: 0 is
// straight, 1 a half circle, and a positive value turns counter-clockwise.
struct TVertex {
    double x, y, bulge = 0;
};

// std::to_string writes six decimals and no exponent: tan(22.5 degrees) becomes 0.414214, close
// enough for the area tolerance, and 1e308 becomes a number of 309 digits. A value below half a
// millionth would be written as zero.
std::string Num(double value) {
    std::string text = std::to_string(value);
    return text;
}

// Flag 1 in group 70 closes the line, 0 leaves it open. `extra` goes in ahead of the vertices,
// where the tests put an extrusion direction (210, 220, 230) or the paper-space mark (67).
std::string LwPolyline(const std::vector<TVertex>& vertices, int flags = 1,
                       const TPairs& extra = {}) {
    TPairs pairs = {{0, "LWPOLYLINE"},
                    {8, "0"},
                    {90, std::to_string(vertices.size())},
                    {70, std::to_string(flags)}};
    pairs.insert(pairs.end(), extra.begin(), extra.end());
    for (const TVertex& v : vertices) {
        pairs.push_back({10, Num(v.x)});
        pairs.push_back({20, Num(v.y)});
        // A straight edge gets no 42 at all, so the reader has to take a missing bulge as 0.
        // Polyline below writes the 42 even when it is 0, which covers the other case.
        if (v.bulge != 0) pairs.push_back({42, Num(v.bulge)});
    }
    return Pairs(pairs);
}

// Runs counter-clockwise as long as x0 < x1 and y0 < y1. Squares meant as holes run the same way,
// so it is the reader that has to turn them round.
std::string Square(double x0, double y0, double x1, double y1) {
    return LwPolyline({{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
}

// The older form, in which the vertices are entities of their own that follow the POLYLINE up to
// SEQEND. Flags add up: 9 is closed (1) plus 3D (8).
std::string Polyline(const std::vector<TVertex>& vertices, int flags) {
    std::string text = Pairs({{0, "POLYLINE"}, {8, "0"}, {66, "1"}, {70, std::to_string(flags)}});
    for (const TVertex& v : vertices)
        text += Pairs({{0, "VERTEX"},
                       {8, "0"},
                       {10, Num(v.x)},
                       {20, Num(v.y)},
                       {30, "0"},
                       {42, Num(v.bulge)}});
    return text + Pairs(Codes("0 SEQEND 8 0"));
}

// A HATCH of the paths given, each a run of pairs beginning with its 92 flags.
std::string Hatch(const std::vector<TPairs>& paths) {
    TPairs pairs = {{0, "HATCH"}, {8, "0"},   {10, "0"},  {20, "0"},
                    {30, "0"},    {210, "0"}, {220, "0"}, {230, "1"},
                    {2, "SOLID"}, {70, "1"},  {71, "0"},  {91, std::to_string(paths.size())}};
    // The closing 97 with its count of 0 is added here, so a path must not bring its own. The 97
    // that ends the spline path in the table belongs to the spline edge and is followed by this
    // one.
    for (const TPairs& path : paths) {
        pairs.insert(pairs.end(), path.begin(), path.end());
        pairs.push_back({97, "0"});
    }
    const TPairs tail = Codes("75 0 76 1 98 0");
    pairs.insert(pairs.end(), tail.begin(), tail.end());
    return Pairs(pairs);
}

// Signed: positive for a ring that runs counter-clockwise, negative for a clockwise one. TotalArea
// relies on the sign to subtract holes.
double RingArea(const TAreaRing& ring) {
    return DoubleRingArea(ring) / 2;
}

// The signed area of all polygons: outer rings count up, holes down (they run the other way).
double TotalArea(const TArea& area) {
    double total = 0;
    for (const TAreaPolygon& polygon : area.polygons) {
        total += RingArea(polygon.outer);
        for (const TAreaRing& hole : polygon.holes)
            total += RingArea(hole);
    }
    return total;
}

// Keeps the order of the polygons and gives one entry for each, so comparing the result with a
// list checks the number of polygons, their order and their holes at once. No polygons give an
// empty list.
std::vector<std::size_t> HoleCounts(const TArea& area) {
    std::vector<std::size_t> counts;
    for (const TAreaPolygon& polygon : area.polygons)
        counts.push_back(polygon.holes.size());
    return counts;
}

// Uses EXPECT because a fatal ASSERT cannot stand in a function that returns a value. After a
// failure the caller goes on with an empty area, so a test that indexes polygons must check their
// number first.
TArea ReadOk(const std::string& text) {
    const TAreaRead read = ReadDxfArea(text);
    EXPECT_EQ(read.failure, "");
    return read.area.value_or(TArea{});
}

// Each row is a whole drawing with the polygons, net area and notes it should give. A drawing in
// which nothing can be used still reads without failure: it gives no polygons and a note saying
// why.
TEST(DxfArea, Table) {
    // The 10 long edge of the square with bulge 1 or -1 is the diameter of a half circle: 25 * pi
    // / 2, added to the square's 100 or taken from it.
    const double semicircle = 12.5 * kPi; // radius 5
    // Some areas worked out: the quarter turn from (10,0) to (0,10) makes a quarter disc of radius
    // 10, 25 * pi. The elliptic island has half axes 4 and 4 * 0.5 = 2, so 8 * pi. The nested
    // squares have sides 100, 80, 60 and 40; depths 0 and 2 are filled, 1 and 3 are their holes,
    // whatever order they are drawn in. The hatch that repeats a polyline starts at another vertex
    // and still counts as the same boundary.
    const struct {
        const char* name;
        std::string text;
        std::vector<std::size_t> holes; // one entry per polygon: its count of holes
        // Net area with holes taken off. It is compared within a hundred-thousandth, and for areas
        // below 1 within 1e-5 outright, so that rows expecting 0 keep some room too.
        double area;
        // Compared as a whole, so wording, singular or plural, and order all matter.
        std::vector<std::string> notes;
    } cases[] = {
        {"closed square", Entities(Square(0, 0, 10, 10)), {0}, 100, {}},
        {"clockwise square reads counter-clockwise",
         Entities(LwPolyline({{0, 0}, {0, 10}, {10, 10}, {10, 0}})),
         {0},
         100,
         {}},
        {"open, last vertex on the first",
         Entities(LwPolyline({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, 0)),
         {0},
         100,
         {}},
        {"open",
         Entities(LwPolyline({{0, 0}, {10, 0}, {10, 10}}, 0)),
         {},
         0,
         {"1 open polyline skipped"}},
        {"bulge +1: a half circle out",
         Entities(LwPolyline({{0, 0}, {10, 0, 1}, {10, 10}, {0, 10}})),
         {0},
         100 + semicircle,
         {}},
        {"bulge -1: a half circle in",
         Entities(LwPolyline({{0, 0}, {10, 0, -1}, {10, 10}, {0, 10}})),
         {0},
         100 - semicircle,
         {}},
        {"bulge on the closing edge",
         Entities(LwPolyline({{0, 0}, {10, 0}, {10, 10}, {0, 10, 1}})),
         {0},
         100 + semicircle,
         {}},
        {"two vertices, two half circles: a circle",
         Entities(LwPolyline({{0, 0, 1}, {10, 0, 1}})),
         {0},
         2 * semicircle,
         {}},
        {"a quarter turn: bulge tan(22.5 degrees)",
         Entities(LwPolyline({{0, 0}, {10, 0, std::tan(kPi / 8)}, {0, 10}})),
         {0},
         25 * kPi,
         {}},
        {"depth 0, 1, 2, 3: two polygons with a hole each, and one apart",
         Entities(Square(20, 20, 80, 80) + Square(0, 0, 100, 100) + Square(30, 30, 70, 70) +
                  Square(10, 10, 90, 90) + Square(200, 0, 210, 10)),
         {1, 1, 0},
         (10000 - 6400) + (3600 - 1600) + 100,
         {}},
        {"two islands in one ring, one touching its edge",
         Entities(Square(0, 0, 100, 100) + Square(10, 10, 20, 20) + Square(0, 50, 10, 60)),
         {2},
         10000 - 100 - 100,
         {}},
        {"R12 POLYLINE, closed, with a bulge",
         Entities(Polyline({{0, 0}, {10, 0, 1}, {10, 10}, {0, 10}}, 1)),
         {0},
         100 + semicircle,
         {}},
        {"R12 POLYLINE open and 3D",
         Entities(Polyline({{0, 0}, {10, 0}, {10, 10}}, 0) +
                  Polyline({{0, 0}, {10, 0}, {10, 10}}, 9)),
         {},
         0,
         {"1 open polyline skipped", "1 3D polyline or mesh skipped"}},
        {"HATCH polyline path with a bulge, and an island path",
         Entities(Hatch(
             {Codes("92 7 72 1 73 1 93 4 10 0 20 0 42 0 10 10 20 0 42 1 10 10 20 10 42 0 10 0 20 "
                    "10 42 0"),
              Codes("92 2 72 0 73 1 93 5 10 2 20 2 10 4 20 2 10 4 20 4 10 2 20 4 10 2 20 2")})),
         {1},
         100 + semicircle - 4,
         {}},
        {"HATCH edge path: lines and a counter-clockwise arc",
         Entities(Hatch({Codes("92 1 93 4 72 1 10 0 20 0 11 10 21 0 72 2 10 10 20 5 40 5 50 270 51 "
                               "90 73 1 72 1 10 10 20 10 11 0 21 10 72 1 10 0 20 10 11 0 21 0")})),
         {0},
         100 + semicircle,
         {}},
        {"HATCH edge path: a clockwise arc keeps its angles the other way round",
         Entities(Hatch({Codes("92 1 93 4 72 1 10 0 20 0 11 10 21 0 72 2 10 10 20 5 40 5 50 90 51 "
                               "270 73 0 72 1 10 10 20 10 11 0 21 10 72 1 10 0 20 10 11 0 21 0")})),
         {0},
         100 - semicircle,
         {}},
        {"HATCH edge path: a full circle and an elliptic island",
         Entities(Hatch({Codes("92 1 93 1 72 2 10 0 20 0 40 10 50 0 51 360 73 1"),
                         Codes("92 1 93 1 72 3 10 1 20 0 11 4 21 0 40 0.5 50 0 51 360 73 1")})),
         {1},
         100 * kPi - 8 * kPi,
         {}},
        {"HATCH path with a spline edge is passed over",
         Entities(Hatch({Codes("92 1 93 1 72 4 94 3 73 0 74 0 95 8 96 4 40 0 40 0 40 0 40 0 40 1 "
                               "40 1 40 1 40 1 10 0 20 0 10 1 20 1 10 2 20 1 10 0 20 0 97 0"),
                         Codes("92 2 72 0 73 1 93 3 10 0 20 0 10 4 20 0 10 0 20 4")})),
         {0},
         8,
         {"1 HATCH boundary path with spline edges skipped"}},
        {"a polyline and its hatch: the boundary read once",
         Entities(LwPolyline({{0, 0}, {10, 0, 1}, {10, 10}, {0, 10}}) +
                  Hatch({Codes("92 7 72 1 73 1 93 4 10 10 20 10 42 0 10 0 20 10 42 0 10 0 20 0 42 "
                               "0 10 10 20 0 42 1")})),
         {0},
         100 + semicircle,
         {"1 boundary drawn twice (the same points) read once"}},
        {"seen from below: x mirrored",
         Entities(
             LwPolyline({{0, 0}, {10, 0, 1}, {10, 10}, {0, 10}}, 1, Codes("210 0 220 0 230 -1"))),
         {0},
         100 + semicircle,
         {}},
        {"tilted, paper space, other entities",
         Entities(LwPolyline({{0, 0}, {10, 0}, {10, 10}}, 1, Codes("210 1 220 0 230 0")) +
                  LwPolyline({{0, 0}, {10, 0}, {10, 10}}, 1, Codes("67 1")) +
                  Pairs(Codes("0 LINE 10 0 20 0 11 1 21 1")) +
                  Pairs(Codes("0 LINE 10 0 20 0 11 1 21 1")) +
                  Pairs(Codes("0 INSERT 2 B 10 0 20 0"))),
         {},
         0,
         {"1 entity outside the drawing plane skipped", "1 paper-space entity skipped",
          "2 LINE entities skipped", "1 INSERT entity skipped: blocks are not expanded"}},
        {"boundaries without an inside",
         Entities(LwPolyline({{0, 0}, {10, 0}, {10, 0}}) + LwPolyline({{0, 0}, {5, 5}, {10, 10}})),
         {},
         0,
         {"2 boundaries without an inside (fewer than 3 distinct points, or all on one line) "
          "skipped"}},
        {"no ENTITIES section",
         Pairs(Codes("0 SECTION 2 HEADER 0 ENDSEC 0 EOF")),
         {},
         0,
         {"no ENTITIES section"}},
        {"what follows EOF is not read", Entities(Square(0, 0, 1, 1)) + "\x1A garbage", {0}, 1, {}},
    };
    for (const auto& c : cases) {
        // Names the row in any message from the checks below, including those inside ReadOk.
        SCOPED_TRACE(c.name);
        const TArea area = ReadOk(c.text);
        EXPECT_EQ(HoleCounts(area), c.holes);
        // The flattening strays by at most a millionth of the extent: a hair of the area.
        EXPECT_NEAR(TotalArea(area), c.area, 1e-5 * std::max(c.area, 1.0));
        EXPECT_EQ(area.notes, c.notes);
        EXPECT_EQ(area.crs, "");
        for (const TAreaPolygon& polygon : area.polygons) {
            // The direction is the reader's doing, not the drawing's: one row draws its square
            // clockwise, and the nested squares are all drawn counter-clockwise, holes included.
            EXPECT_GT(RingArea(polygon.outer), 0);
            for (const TAreaRing& hole : polygon.holes)
                EXPECT_LT(RingArea(hole), 0);
        }
    }
}

// The second square gives 230 as -1 and leaves out 210 and 220, so the reader must fill those in
// itself. Mirroring turns its x range of 0 to 10 into -10 to 0.
TEST(DxfArea, MirroredAndOrderedAsDrawn) {
    const TArea area =
        ReadOk(Entities(Square(20, 0, 30, 10) +
                        LwPolyline({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 1, Codes("230 -1"))));
    // Fatal, since the lines below index both polygons.
    ASSERT_EQ(area.polygons.size(), 2u);
    // The square drawn first stays first although it lies further right, and its ring still starts
    // at the vertex it was drawn from.
    EXPECT_EQ(area.polygons[0].outer[0].x, 20);
    for (const TAreaPoint& point : area.polygons[1].outer)
        EXPECT_TRUE(point.x <= 0 && point.x >= -10);
}

// Every flattened point lies on the circle, and no chord's middle strays from it by more
// than a millionth of the circle's size; a circle huge or tiny takes the same steps.
TEST(DxfArea, FlatteningTolerance) {
    for (const double radius : {1e-3, 5.0, 1e6}) {
        SCOPED_TRACE(radius);
        // Two half circles between x = 2r and x = 4r make a full circle of radius r around (3r,
        // 0). Even the smallest radius gives 0.002 and 0.004, which survive the six decimals of
        // Num.
        const TArea area = ReadOk(Entities(LwPolyline({{2 * radius, 0, 1}, {4 * radius, 0, 1}})));
        ASSERT_EQ(area.polygons.size(), 1u);
        const TAreaRing& ring = area.polygons[0].outer;
        // A millionth of the diameter allows a sag of 2e-6 * r. A chord over an angle t sags by
        // about r * t * t / 8, so t may reach 0.004, which takes about 1571 points. The bounds
        // leave room around that but catch steps far too coarse or too fine.
        EXPECT_GT(ring.size(), 400u);
        EXPECT_LT(ring.size(), 4000u);
        for (std::size_t i = 0; i < ring.size(); ++i) {
            // The index wraps round, so the chord from the last point back to the first is checked
            // too.
            const TAreaPoint a = ring[i], b = ring[(i + 1) % ring.size()];
            EXPECT_NEAR(std::hypot(a.x - 3 * radius, a.y), radius, 1e-9 * radius);
            // Distance of the chord's middle from the centre. It falls short of the radius by the
            // sag, and the factor just above 1 below leaves room for rounding.
            const double middle = std::hypot((a.x + b.x) / 2 - 3 * radius, (a.y + b.y) / 2);
            EXPECT_LE(radius - middle, 2e-6 * radius * 1.0000001);
        }
    }
}

TEST(DxfArea, LineEndsAndBlanks) {
    // The bulge of 0.5 lets the comparison cover the flattening of an arc as well as the reading
    // of plain numbers.
    const std::string crlf = Entities(LwPolyline({{0, 0}, {10, 0, 0.5}, {10, 10}, {0, 10}}));
    std::string lf, cr;
    for (const char ch : crlf)
        if (ch != '\r') lf += ch;
    for (const char ch : crlf)
        if (ch != '\n') cr += ch;
    // Values with blanks around numbers and names, codes without padding, a byte-order mark.
    const std::string loose = "\xEF\xBB\xBF" + Pairs({{0, "SECTION"},
                                                      {2, "ENTITIES  "},
                                                      {0, " LWPOLYLINE"},
                                                      {70, "     1"},
                                                      {10, " 0.0 "},
                                                      {20, "0"},
                                                      {10, "1e1"},
                                                      {20, "0"},
                                                      {10, "10."},
                                                      {20, "+10"},
                                                      {0, "ENDSEC"},
                                                      {0, "EOF"}},
                                                     "\n");
    // The three line-end forms hold the same numbers in the same order, so their areas must match
    // to the last bit and need no tolerance.
    const double expected = TotalArea(ReadOk(crlf));
    // Shows that the arc was read; without this, the equalities below would also hold if all three
    // texts gave an empty area.
    EXPECT_GT(expected, 100);
    EXPECT_EQ(TotalArea(ReadOk(lf)), expected);
    EXPECT_EQ(TotalArea(ReadOk(cr)), expected);
    // The triangle (0,0), (10,0), (10,10) has half the area of its square. Its text has no HEADER,
    // no layer and no vertex count, and the reader manages without them.
    EXPECT_EQ(TotalArea(ReadOk(loose)), 50);
}

TEST(DxfArea, Failures) {
    const std::string body = Square(0, 0, 10, 10);
    const std::string whole = Entities(body);
    const struct {
        const char* name;
        std::string text;
        std::string failure;
    } cases[] = {
        {"binary", std::string("AutoCAD Binary DXF\r\n\x1A\0", 22) + "\x00\x02",
         "a binary DXF file: only DXF text is read (save it as ASCII DXF)"},
        {"a group code that is no number", "  0\r\nSECTION\r\nabc\r\nENTITIES\r\n",
         "line 3: a group code (a whole number from 0 to 1071) was expected, not \"abc\""},
        {"a group code out of range", "  0\r\nSECTION\r\n1072\r\nx\r\n",
         "line 3: a group code (a whole number from 0 to 1071) was expected, not \"1072\""},
        {"a control character is not shown", "\x1B[2J\r\nx\r\n",
         "line 1: a group code (a whole number from 0 to 1071) was expected, not \"?[2J\""},
        {"a code without its value", whole.substr(0, whole.rfind("ENDSEC") - 2),
         "line 39: the file ends after group code 0, before its value"},
        {"cut short inside ENTITIES", whole.substr(0, whole.rfind("  0\r\nENDSEC")),
         "line 38: the file ends inside the ENTITIES section (no ENDSEC): it is cut short"},
        {"a coordinate that is no number", Entities(Pairs(Codes("0 LWPOLYLINE 70 1 10 1,5 20 0"))),
         "line 20: \"1,5\" is not a number (group code 10)"},
        {"a flag that is no whole number", Entities(Pairs(Codes("0 LWPOLYLINE 70 1.0 10 1 20 0"))),
         "line 18: \"1.0\" is not a whole number (group code 70)"},
        {"a HATCH boundary out of step",
         Entities(Hatch({Codes("92 2 72 0 73 1 93 3 10 0 20 0 10 4 20 0 10 0")})),
         "line 57: HATCH boundary: group code 20 was expected, not 97"},
        {"a HATCH edge of no known type", Entities(Hatch({Codes("92 1 93 1 72 9")})),
         "line 44: HATCH boundary: edge type 9 is not one of 1 (line), 2 (arc), 3 (elliptic "
         "arc), 4 (spline)"},
        {"a boundary too large to compute with",
         Entities(LwPolyline({{-1e308, 0}, {1e308, 0, 1}, {0, 1e308}})),
         "line 15: a boundary too large to compute with"},
        {"coordinates beyond any drawing", Entities(Square(0, 0, 1e150, 1)),
         "line 15: a boundary too large to compute with"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TAreaRead read = ReadDxfArea(c.text);
        // A failure leaves no area at all, not the part read so far.
        EXPECT_FALSE(read.area.has_value());
        EXPECT_EQ(read.failure, c.failure);
    }
}

TEST(DxfArea, ManyRingsNestQuickly) {
    // A field of 60 x 60 squares, each with an island: the boxes keep the nesting short.
    std::string body;
    // Squares of side 8 stand 10 apart, so no two fields touch, and each holds an island of side
    // 2. That makes 7200 rings, or some 26 million pairs if each were compared with all the
    // others.
    for (int i = 0; i < 60; ++i)
        for (int j = 0; j < 60; ++j)
            body += Square(i * 10, j * 10, i * 10 + 8, j * 10 + 8) +
                    Square(i * 10 + 2, j * 10 + 2, i * 10 + 4, j * 10 + 4);
    const TArea area = ReadOk(Entities(body));
    ASSERT_EQ(area.polygons.size(), 3600u);
    // One field from the middle of the list, i = 20 and j = 34, to show that an island went to its
    // own field.
    EXPECT_EQ(area.polygons[1234].holes.size(), 1u);
    // Each field leaves 64 - 4 = 60. All corners are whole numbers and no arc is flattened, hence
    // the narrow tolerance.
    EXPECT_NEAR(TotalArea(area), 3600 * (64 - 4), 1e-6);
}

// Blanks around a number and a leading plus are accepted; the rest of the text must be a number in
// full. "1,5" is refused rather than read as 1, and so are an empty text, "nan" and 1e999, which
// is beyond a double.
TEST(DxfReader, Numbers) {
    EXPECT_EQ(DxfReal(" -12.5 "), -12.5);
    EXPECT_EQ(DxfReal("1e+06"), 1e6);
    EXPECT_FALSE(DxfReal("1,5"));
    EXPECT_FALSE(DxfReal(""));
    EXPECT_FALSE(DxfReal("1e999"));
    EXPECT_FALSE(DxfReal("nan"));
    EXPECT_EQ(DxfInteger("  +7 "), 7);
    // More than a 32-bit integer holds: it is refused, not cut down to fit.
    EXPECT_FALSE(DxfInteger("99999999999"));
    EXPECT_FALSE(DxfInteger("1.0"));
}

} // namespace
