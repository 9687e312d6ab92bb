// The live picture's drawing decisions, seen through a painter that records every call:
// order and colours, culling to the view, level of detail, fitting, cancelling, refusing.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <charconv>
#include <cmath>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "base/Conversions.h"
#include "preview/Picture.h"
#include "preview/PictureScene.h"
#include "preview/PictureStyle.h"
#include "scripts/OutputFrame.h"
#include "tests/support/RecordingPainter.h"

using ::testing::ElementsAre;
using TKind = TPaintCall::TKind;

namespace {

std::shared_ptr<const TPictureScene> Scene(std::string script, TPreviewOptions options = {}) {
    auto scene = BuildPictureScene(std::move(script), std::move(options));
    EXPECT_TRUE(scene);
    return scene;
}

std::vector<TPaintCall> Draw(const TPictureScene& scene, const TViewTransform& t,
                             TViewSize view = {300, 200}) {
    TRecordingPainter painter;
    DrawPicture(scene, t, view, painter);
    return painter.calls;
}

std::string Name(TKind kind) {
    switch (kind) {
    case TKind::Line:
        return "line";
    case TKind::Polyline:
        return "polyline";
    case TKind::FilledPolygon:
        return "fill";
    case TKind::FilledRings:
        return "rings";
    case TKind::Text:
        return "text";
    case TKind::Disc:
        return "disc";
    }
    return "?";
}

std::string Hex(TColour c) {
    static const char* digits = "0123456789abcdef";
    std::string hex = "#";
    for (const int v : {c.r, c.g, c.b}) {
        hex += digits[v / 16];
        hex += digits[v % 16];
    }
    return hex;
}

// The calls as runs of one kind and colour: "line #a8a8a8 x4".
std::vector<std::string> Runs(const std::vector<TPaintCall>& calls) {
    std::vector<std::string> runs;
    std::string last;
    int count = 0;
    auto flush = [&] {
        if (count > 0) runs.push_back(last + " x" + std::to_string(count));
    };
    for (const TPaintCall& call : calls) {
        const std::string key = Name(call.kind) + " " + Hex(call.colour);
        if (key != last) {
            flush();
            last = key;
            count = 0;
        }
        ++count;
    }
    flush();
    return runs;
}

std::vector<std::string> Texts(const std::vector<TPaintCall>& calls) {
    std::vector<std::string> texts;
    for (const TPaintCall& call : calls)
        if (call.kind == TKind::Text) texts.push_back(call.text);
    return texts;
}

TPreviewGrid Grid(std::int32_t xn, std::int32_t yn, std::int32_t size, bool markLeftOut = false) {
    TPreviewGrid grid;
    grid.xd = grid.yd = size;
    grid.xn = xn;
    grid.yn = yn;
    grid.markLeftOut = markLeftOut;
    grid.cellLabel = [](std::int64_t c, std::int64_t r) {
        return std::string(1, static_cast<char>('A' + c)) + std::to_string(r + 1);
    };
    return grid;
}

// A save step: a pan to the centre and the drawing saved there.
std::string Step(const char* centre, const char* drawing) {
    return std::string("-PAN ") + centre + " (getvar \"viewctr\")\r\nSAVEAS  " + drawing + "\r\n";
}

constexpr TViewTransform kOneToOne{1, 0, 200}; // drawing (0,0) at the view's bottom left

TEST(PictureTest, DrawsInAFixedOrderAndColours) {
    TPreviewOptions options;
    options.grid = Grid(3, 1, 100, true);
    options.blocks = {{"KK", 1}};
    const std::string script = "line 0,0 300,100\r\n\r\n"
                               "-layer M A\r\n\r\n"
                               "-insert KK\r\n150,50 1 1 0 Y=50\r\n"
                               "text 10,10 20 0 T1\r\n"
                               "line 0,100 300,0\r\n\r\n"
                               "-layer M B\r\n\r\n"
                               "text 20,20 20 0 T2\r\n" +
                               Step("50,50", "D-A1") + Step("250,50", "D-C1") +
                               "-PLOT No\r\n\r\n\r\n\r\n\r\nN Y\r\n";
    const auto scene = Scene(script, options);
    const auto calls = Draw(*scene, kOneToOne, {320, 200});
    const std::string layerA = Hex(LayerPaint(1)), layerB = Hex(LayerPaint(2));
    // Cell B1 left out, then the grid, the items layer by layer (lines, texts, inserts),
    // the walk: its path, a circle, the number and drawing of each centre (the second
    // plotted: two circles), the circles filled white over the path.
    EXPECT_THAT(Runs(calls),
                ElementsAre("fill #e4e4e4 x1", "text #8a8a8a x1", "line #a8a8a8 x6",
                            "line #333333 x1", "line " + layerA + " x1", "text " + layerA + " x1",
                            "polyline " + layerA + " x1", "text " + layerA + " x2",
                            "text " + layerB + " x1", "polyline #d6007a x1", "disc #d6007a x1",
                            "text #d6007a x1", "text #222222 x1", "disc #d6007a x2",
                            "text #d6007a x1", "text #222222 x1"));
    EXPECT_THAT(Texts(calls),
                ElementsAre("B1", "T1", "KK", "Y=50", "T2", "1", "D-A1", "2", "D-C1"));
    // Drawing units reach the painter through the transform: y up becomes y down.
    const TPaintCall& text = calls[10];
    EXPECT_EQ(text.text, "T1");
    EXPECT_EQ(text.points[0].x, 10);
    EXPECT_EQ(text.points[0].y, 190);
    EXPECT_EQ(text.height, 20);
}

// A square of `side` at (x, y) with a square hole of half its side in its middle.
std::shared_ptr<const TArea> SquareWithHole(double x, double y, double side) {
    TArea area;
    TAreaPolygon polygon;
    polygon.outer = {{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}};
    const double q = side / 4;
    polygon.holes.push_back(
        {{x + q, y + q}, {x + 3 * q, y + q}, {x + 3 * q, y + 3 * q}, {x + q, y + 3 * q}});
    area.polygons.push_back(polygon);
    return std::make_shared<const TArea>(std::move(area));
}

TEST(PictureTest, TheAreaLiesUnderTheGridWithItsHoles) {
    TPreviewOptions options;
    options.grid = Grid(3, 1, 100);
    // Cell A1 is not chosen: marked in a view without a walk too.
    options.grid->chosen = [](std::int64_t c, std::int64_t) { return c != 0; };
    options.area = SquareWithHole(120, 10, 80);
    const auto scene = Scene("line 0,0 300,100\r\n", options);
    const auto calls = Draw(*scene, kOneToOne, {320, 200});
    // The area's fill first, then the cell not chosen with its label, the grid, the
    // area's outline (outer ring and hole), then the script's items.
    EXPECT_THAT(Runs(calls),
                ElementsAre("rings #dceed5 x1", "fill #e4e4e4 x1", "text #8a8a8a x1",
                            "line #a8a8a8 x6", "polyline #4f8a3c x2", "line #333333 x1"));
    const TPaintCall& rings = calls[0];
    EXPECT_THAT(rings.ringSizes, ElementsAre(4, 4));
    EXPECT_EQ(rings.points[0].x, 120);
    EXPECT_EQ(rings.points[0].y, 190);
    EXPECT_EQ(Texts(calls), std::vector<std::string>{"A1"});
    // The extent takes in the area where it reaches past the grid.
    options.area = SquareWithHole(250, 50, 200);
    EXPECT_EQ(PictureExtent(*Scene("", options)).maxX, 450);
}

TEST(PictureTest, TheAreaIsCutToTheViewAndThinnedFarOut) {
    TPreviewOptions options;
    // A ring of 4,000 points round a circle of radius 1,000 around the origin.
    TArea area;
    TAreaPolygon polygon;
    for (int k = 0; k < 4000; ++k) {
        const double a = 2 * 3.141592653589793 * k / 4000;
        polygon.outer.push_back({1000 * std::cos(a), 1000 * std::sin(a)});
    }
    area.polygons.push_back(polygon);
    // And a polygon far away, smaller than a pixel at the fit.
    area.polygons.push_back({{{5000, 5000}, {5000.1, 5000}, {5000.1, 5000.1}}, {}});
    options.area = std::make_shared<const TArea>(std::move(area));
    const auto scene = Scene("", options);
    const TViewSize view{300, 200};
    // Whole: some hundred points where the circle is a few hundred pixels round, and a dot
    // for the small polygon.
    const auto whole = Draw(*scene, FitTransform(*scene, view), view);
    ASSERT_EQ(whole.front().kind, TKind::FilledRings);
    EXPECT_LT(whole.front().points.size(), 1000u);
    EXPECT_GT(whole.front().points.size(), 50u);
    EXPECT_EQ(whole.back().kind, TKind::Line); // the dot
    // Zoomed in on the circle's edge: every point the painter gets lies in the view and its
    // margin of 2 pixels.
    const TViewTransform close{10, -9850, 100};
    for (const TPaintCall& call : Draw(*scene, close, view))
        for (const TPoint p : call.points) {
            EXPECT_GE(p.x, -2.001);
            EXPECT_LE(p.x, 302.001);
            EXPECT_GE(p.y, -2.001);
            EXPECT_LE(p.y, 202.001);
        }
    // Looking elsewhere: nothing of the area.
    EXPECT_TRUE(Draw(*scene, TViewTransform{10, -50000, 100}, view).empty());
}

TEST(PictureTest, TextsKeepHeightAngleAndJustification) {
    const auto scene = Scene("text J MR 10,20 2.5 90 AB  C\r\ntext 1,2 4 0 plain\r\n");
    const auto calls = Draw(*scene, TViewTransform{2, 5, 100});
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].points[0].x, 25);
    EXPECT_EQ(calls[0].points[0].y, 60);
    EXPECT_EQ(calls[0].height, 5);
    EXPECT_EQ(calls[0].angle, 90);
    EXPECT_EQ(calls[0].justification, TJustification::MR);
    EXPECT_EQ(calls[0].text, "AB  C");
    EXPECT_EQ(calls[1].justification, TJustification::L);
}

// Below 1.5 pixels a text is a short line along where its content runs, one a pixel.
TEST(PictureTest, TextsTooSmallToReadBecomeMarks) {
    struct TCase {
        const char* script;
        double scale;
        TKind kind;
        TPoint from, to; // of the mark
    };
    const TCase cases[] = {
        {"text 10,0 2 0 ABCD\r\n", 1, TKind::Text, {10, 200}, {}},
        {"text 10,0 1 0 ABCD\r\n", 1, TKind::Line, {10, 200}, {10 + 4 * 0.82, 200}},
        {"text 10,0 2 0 ABCD\r\n", 0.5, TKind::Line, {5, 200}, {5 + 4 * 0.82, 200}},
        {"text J MR 10,0 1 0 ABCD\r\n", 1, TKind::Line, {10 - 4 * 0.82, 200}, {10, 200}},
        {"text J MC 10,0 1 0 ABCD\r\n", 1, TKind::Line, {10 - 2 * 0.82, 200}, {10 + 2 * 0.82, 200}},
        // Rotated a quarter turn: up the view.
        {"text 10,0 1 90 ABCD\r\n", 1, TKind::Line, {10, 200}, {10, 200 - 4 * 0.82}},
        // A short text still leaves a mark a pixel long.
        {"text 10,0 0.1 0 A\r\n", 1, TKind::Line, {10, 200}, {11, 200}},
    };
    for (const TCase& c : cases) {
        const auto scene = Scene(c.script);
        const auto calls = Draw(*scene, TViewTransform{c.scale, 0, 200});
        ASSERT_EQ(calls.size(), 1u) << c.script;
        EXPECT_EQ(calls[0].kind, c.kind) << c.script;
        EXPECT_NEAR(calls[0].points[0].x, c.from.x, 1e-9) << c.script;
        EXPECT_NEAR(calls[0].points[0].y, c.from.y, 1e-9) << c.script;
        if (c.kind == TKind::Line) {
            EXPECT_NEAR(calls[0].points[1].x, c.to.x, 1e-9) << c.script;
            EXPECT_NEAR(calls[0].points[1].y, c.to.y, 1e-9) << c.script;
            EXPECT_EQ(calls[0].colour, LayerPaint(0));
        }
    }
}

// The example's way: a label in every cell, small beside the cell. At a far zoom the
// labels are marks, one a pixel; zoomed in they are readable and only those in view come.
TEST(PictureTest, ZoomChangesTheDetail) {
    std::string script;
    for (int x = 0; x < 100; ++x)
        for (int y = 0; y < 100; ++y) {
            script += "text " + std::to_string(x * 10 + 1) + "," + std::to_string(y * 10 + 1) +
                      " 0.5 0 L" + std::to_string(x) + "_" + std::to_string(y) + "\r\n";
            // Three more in the cell's corner: within a pixel at the fit.
            for (const auto& [dx, dy] : {std::pair{1.2, 1.0}, {1.0, 1.2}, {1.2, 1.2}})
                script += "text " + std::to_string(x * 10 + dx) + "," +
                          std::to_string(y * 10 + dy) + " 0.5 0 X\r\n";
        }
    const auto scene = Scene(script);
    const TViewSize view{300, 200};
    const TViewTransform t = FitTransform(*scene, view);
    const auto fit = Draw(*scene, t, view);
    EXPECT_TRUE(Texts(fit).empty());
    // 40,000 texts, far fewer marks (one a square of a few pixels where they crowd) and
    // yet one near every place that holds texts.
    EXPECT_LT(fit.size(), 20000u);
    std::set<std::pair<int, int>> marked;
    for (const TPaintCall& call : fit)
        marked.insert({static_cast<int>((call.points[0].x + call.points[1].x) / 2),
                       static_cast<int>((call.points[0].y + call.points[1].y) / 2)});
    for (int x = 0; x < 100; ++x)
        for (int y = 0; y < 100; ++y) {
            const TPoint at = t.ToView({x * 10 + 1.1, y * 10 + 1.1});
            bool near = false;
            for (int dx = -4; dx <= 4; ++dx)
                for (int dy = -4; dy <= 4; ++dy)
                    near = near || marked.count({static_cast<int>(at.x) + dx,
                                                 static_cast<int>(at.y) + dy}) > 0;
            EXPECT_TRUE(near) << x << "," << y;
        }

    const TViewTransform zoomed{10, -500, 200 + 500}; // 30 x 20 drawing units from (50,50)
    const auto near = Draw(*scene, zoomed, view);
    std::vector<std::string> labels;
    for (const std::string& text : Texts(near))
        if (text[0] == 'L') labels.push_back(text);
    EXPECT_THAT(labels, ElementsAre("L5_5", "L5_6", "L6_5", "L6_6", "L7_5", "L7_6"));
    for (const TPaintCall& call : near)
        EXPECT_EQ(call.height, 5);
}

// Every point given to the painter lies in the view (lines clipped to it, with a margin
// of two pixels); texts may start outside only as far as their content reaches.
TEST(PictureTest, NothingOutsideTheViewReachesThePainter) {
    TPreviewOptions options;
    options.grid = Grid(40, 40, 25, true);
    options.blocks = {{"KK", 2}};
    std::string script = "line -100,-100 1100,1100\r\n\r\n";
    for (int x = 0; x < 40; ++x)
        for (int y = 0; y < 40; ++y) {
            const std::string at = std::to_string(x * 25 + 3) + "," + std::to_string(y * 25 + 3);
            const std::string to = std::to_string(x * 25 + 9) + "," + std::to_string(y * 25 + 3);
            script += "text " + at + " 4 0 T\r\nline " + at + " " + to + "\r\n\r\n";
            script += "-insert KK\r\n" + at + " 1 1 0 Y\r\nX\r\n";
        }
    for (int x = 0; x < 40; x += 3)
        script += Step((std::to_string(x * 25 + 12) + ",12").c_str(), "D");
    const auto scene = Scene(script, options);
    const TViewSize view{300, 200};
    struct TCase {
        const char* what;
        TViewTransform transform;
    };
    const TCase cases[] = {
        {"fit", FitTransform(*scene, view)},
        {"zoomed into the middle", TViewTransform{4, -1800, 200 + 1800}},
        {"zoomed into a corner", TViewTransform{8, 0, 200}},
        {"far to the left", TViewTransform{1, 5000, 200}},
    };
    std::size_t fitCalls = 0;
    for (std::size_t k = 0; k < std::size(cases); ++k) {
        const TCase& c = cases[k];
        const auto calls = Draw(*scene, c.transform, view);
        if (k == 0)
            fitCalls = calls.size();
        else
            EXPECT_LT(calls.size(), fitCalls) << c.what;
        for (const TPaintCall& call : calls) {
            // Lines are clipped to the view and a margin of 2 pixels; other shapes meet
            // it; a text's point is at most its content's size away (each is at most 6
            // characters).
            const double reach = call.kind == TKind::Line   ? 2
                                 : call.kind == TKind::Text ? 6 * call.height
                                                            : 0;
            TBox box;
            for (const TPoint p : call.points)
                box.Add(p);
            if (call.kind == TKind::Line) {
                EXPECT_TRUE(box.minX >= -2 && box.maxX <= view.width + 2 && box.minY >= -2 &&
                            box.maxY <= view.height + 2)
                    << c.what;
            } else {
                EXPECT_TRUE(box.maxX >= -reach && box.minX <= view.width + reach &&
                            box.maxY >= -reach && box.minY <= view.height + reach)
                    << c.what << " " << call.text << " " << box.minX << "," << box.minY;
            }
        }
    }
    EXPECT_TRUE(Draw(*scene, cases[3].transform, view).empty());
}

// Grid lines closer than 4 pixels are thinned to every k-th; the outline stays.
TEST(PictureTest, DenseGridLinesAreThinned) {
    TPreviewOptions options;
    options.grid = Grid(1000, 1000, 10);
    const auto scene = Scene("", options);
    struct TCase {
        double scale;
        std::size_t verticals; // in the view, x from -1 to 299 pixels
        double spacing;        // pixels
    };
    const TCase cases[] = {
        {1, 31, 10},   // 10 pixels apart, all drawn: 0 to 300 drawing units
        {0.4, 76, 4},  // 4 pixels apart, all drawn: 0 to 750
        {0.1, 75, 4},  // 1 pixel apart: every 4th of 0 to 2990
        {0.01, 26, 4}, // every 40th of all 1000, and the grid's right edge
    };
    for (const TCase& c : cases) {
        const auto calls = Draw(*scene, TViewTransform{c.scale, 1, 200}, {300, 200});
        std::vector<double> xs;
        for (const TPaintCall& call : calls)
            if (call.points[0].x == call.points[1].x) xs.push_back(call.points[0].x);
        EXPECT_EQ(xs.size(), c.verticals) << c.scale;
        for (std::size_t k = 1; k < xs.size(); ++k)
            EXPECT_NEAR(xs[k] - xs[k - 1], c.spacing, 1e-9) << c.scale;
    }
}

TEST(PictureTest, InsertLabelsStackAndCountWhatIsLeftOut) {
    TPreviewOptions options;
    options.blocks = {{"KK", 2}};
    std::string script;
    for (int k = 0; k < 7; ++k)
        script += "-insert KK\r\n10,250 1 1 0 Y\r\nX\r\n";
    const auto scene = Scene(script, options);
    const auto calls = Draw(*scene, TViewTransform{1, 0, 300}, {300, 300});
    // One symbol; five inserts of three lines fill the stack of 16; two are counted.
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls[0].kind, TKind::Polyline);
    EXPECT_TRUE(calls[0].closed);
    const auto texts = Texts(calls);
    ASSERT_EQ(texts.size(), 5u * 3 + 1);
    EXPECT_EQ(texts.back(), "+2 more");
    // Line by line down from the point, 1.2 em apart, 0.8 em to its right.
    const double em = 11;
    for (std::size_t k = 1; k < calls.size(); ++k) {
        EXPECT_NEAR(calls[k].points[0].x, 10 + 0.8 * em, 1e-9);
        EXPECT_NEAR(calls[k].points[0].y, 50 + (1.2 * static_cast<double>(k - 1) - 0.3) * em, 1e-9);
    }
}

TEST(PictureTest, FitShowsTheWholeExtent) {
    struct TCase {
        const char* script;
        TViewSize view;
    };
    const TCase cases[] = {
        {"line 0,0 1000,10\r\n\r\n", {300, 200}},
        {"line 0,0 10,1000\r\n\r\n", {300, 200}},
        {"line -5000,-7000 -4000,-6500\r\n\r\n", {900, 600}},
        {"line 5,5 5,5\r\n\r\n", {100, 100}},
        {"", {640, 480}},
    };
    for (const TCase& c : cases) {
        const auto scene = Scene(c.script);
        const TViewTransform t = FitTransform(*scene, c.view);
        TBox box = PictureExtent(*scene);
        if (box.Empty()) box.Add(TPoint{0, 0});
        const TPoint a = t.ToView({box.minX, box.minY}), b = t.ToView({box.maxX, box.maxY});
        for (const TPoint p : {a, b}) {
            EXPECT_GT(p.x, 0) << c.script;
            EXPECT_LT(p.x, c.view.width) << c.script;
            EXPECT_GT(p.y, 0) << c.script;
            EXPECT_LT(p.y, c.view.height) << c.script;
        }
        // Centred, and the extent fills the view but for the margin.
        EXPECT_NEAR((a.x + b.x) / 2, c.view.width / 2, 1e-6) << c.script;
        EXPECT_NEAR((a.y + b.y) / 2, c.view.height / 2, 1e-6) << c.script;
        if (box.Width() > 0) {
            EXPECT_GT(std::max((b.x - a.x) / c.view.width, (a.y - b.y) / c.view.height), 0.9)
                << c.script;
        }
    }
}

// Coordinates and heights near the largest double: whatever is drawn is finite, at the
// fit and zoomed far in, and the SVG is still written.
TEST(PictureTest, HugeCoordinatesGiveOnlyFiniteShapes) {
    TPreviewOptions options;
    options.blocks = {{"KK", 1}};
    options.grid = Grid(3, 3, 2000000000, true);
    const std::string script = "line -1e308,-1e308 1e308,1e308\r\n\r\n"
                               "line 0,0 1e308,0\r\n\r\n"
                               "text 1e308,5 1e308 0 FAR\r\n"
                               "text J MC 5,5 1e-300 45 NEAR\r\n"
                               "-insert KK\r\n-1e308,1e308 1 1 0 Y\r\n" +
                               Step("1e308,1e308", "D1") + Step("5,5", "D2");
    const auto scene = Scene(script, options);
    const TViewSize view{300, 200};
    const TViewTransform fit = FitTransform(*scene, view);
    EXPECT_TRUE(std::isfinite(fit.scale) && fit.scale > 0);
    EXPECT_TRUE(std::isfinite(fit.dx) && std::isfinite(fit.dy));
    for (const TViewTransform& t : {fit, TViewTransform{1e6, 150, 100}, TViewTransform{1, 0, 0}}) {
        const auto calls = Draw(*scene, t, view);
        for (const TPaintCall& call : calls) {
            EXPECT_TRUE(call.height <= 100000 && std::isfinite(call.radius));
            for (const TPoint p : call.points)
                EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y))
                    << Name(call.kind) << " " << call.text << " " << p.x << "," << p.y;
        }
    }
    EXPECT_THAT(PreviewSvg(script, options), ::testing::HasSubstr("</svg>\r\n"));
}

// A painter call as text, every number exact, for comparing two drawings.
std::string Describe(const TPaintCall& call) {
    std::string text = Name(call.kind) + " " + Hex(call.colour) + " " + Hex(call.fill);
    auto number = [&text](double v) {
        char buffer[32];
        text += ' ';
        text.append(buffer, std::to_chars(buffer, buffer + sizeof buffer, v).ptr);
    };
    for (const TPoint p : call.points) {
        number(p.x);
        number(p.y);
    }
    for (const double v : {call.radius, call.height, call.angle})
        number(v);
    text +=
        " " + std::to_string(static_cast<int>(call.justification)) + (call.closed ? " c " : " o ");
    return text + call.text;
}

// The spatial index against a view of the whole: for random zoomed views of a dense scene
// (seeded, the same every run), the buckets near the view hand the painter exactly what
// looking at every item does. The whole path is forced by a copy of the scene indexed as
// one bucket, which no view can cover less than half of.
TEST(PictureTest, ZoomedViewsDrawWhatTheWholeSceneDraws) {
    std::mt19937 random(20081403);
    auto uniform = [&random](double low, double high) {
        return low + (high - low) * (static_cast<double>(random()) / 4294967296.0);
    };
    auto at = [](double x, double y) {
        return FloatToTrimmedStr(3, 0, x) + "," + FloatToTrimmedStr(3, 0, y);
    };
    TPreviewOptions options;
    options.grid = Grid(40, 40, 25, true);
    options.blocks = {{"KK", 2}};
    std::string script;
    for (int k = 0; k < 12000; ++k) {
        const double x = uniform(-20, 1020), y = uniform(-20, 1020);
        switch (random() % 8) {
        case 0: // long lines, larger than a bucket
            script +=
                "line " + at(x, y) + " " + at(uniform(-50, 1050), uniform(-50, 1050)) + "\r\n\r\n";
            break;
        case 1:
        case 2:
            script +=
                "line " + at(x, y) + " " + at(x + uniform(-3, 3), y + uniform(-3, 3)) + "\r\n\r\n";
            break;
        case 3:
        case 4:
        case 5: {
            static const char* justifications[] = {"TL", "MC", "BR", "L", "R", "M"};
            script += "text J " + std::string(justifications[random() % 6]) + " " + at(x, y) + " " +
                      FloatToTrimmedStr(2, 0, uniform(0.05, 12)) + " " +
                      std::to_string(random() % 4 * 45) + " " +
                      std::string(1 + random() % 9, static_cast<char>('A' + random() % 26)) +
                      "\r\n";
            break;
        }
        default:
            script += "-layer M L" + std::to_string(random() % 3) + "\r\n\r\n-insert KK\r\n" +
                      at(x, y) + " 1 1 0 Y" + std::to_string(k) + "\r\nX\r\n";
        }
    }
    for (int x = 0; x < 40; x += 7)
        script += Step((std::to_string(x * 25 + 12) + ",512").c_str(), "D");
    const auto scene = Scene(script, options);
    ASSERT_TRUE(scene);
    const TSpaceItems& items = scene->Items(TSpace::Model);
    ASSERT_GT(items.index.columns * items.index.rows, 100u);
    TPictureScene whole = *scene;
    TPlaceIndex& one = whole.spaces[static_cast<int>(TSpace::Model)].index;
    one.columns = one.rows = 1;
    one.bucketWidth = std::max(one.box.Width(), 1e-9);
    one.bucketHeight = std::max(one.box.Height(), 1e-9);
    one.starts = {0, static_cast<std::uint32_t>(items.order.size())};
    one.ranks.resize(items.order.size());
    for (std::uint32_t k = 0; k < one.ranks.size(); ++k)
        one.ranks[k] = k;
    one.large.clear();

    // A small view: its pixels are crowded at the fit.
    const TViewSize view{200, 150};
    const double fit = FitTransform(*scene, view).scale;
    std::size_t drawn = 0;
    for (int k = 0; k < 100; ++k) {
        // Zoomed 2 to 2000 times, about a point of the scene or a little beyond it.
        const double scale = fit * std::pow(10, uniform(0.3, 3.3));
        const TPoint centre{uniform(-100, 1100), uniform(-100, 1100)};
        const TViewTransform t{scale, view.width / 2 - centre.x * scale,
                               view.height / 2 + centre.y * scale};
        const auto zoomed = Draw(*scene, t, view), all = Draw(whole, t, view);
        drawn += zoomed.size();
        ASSERT_EQ(zoomed.size(), all.size())
            << "view " << k << " at " << centre.x << "," << centre.y << " x" << scale / fit;
        for (std::size_t c = 0; c < zoomed.size(); ++c)
            ASSERT_EQ(Describe(zoomed[c]), Describe(all[c])) << "view " << k << ", call " << c;
    }
    EXPECT_GT(drawn, 5000u); // the views were not empty
}

TEST(PictureTest, CancelledWorkGivesNoScene) {
    std::atomic<bool> cancelled = true;
    EXPECT_EQ(BuildPictureScene("line 0,0 1,1\r\n\r\n", {}, &cancelled), nullptr);
    cancelled = false;
    EXPECT_NE(BuildPictureScene("line 0,0 1,1\r\n\r\n", {}, &cancelled), nullptr);
}

// One limit, in lines, for the live picture and the SVG: a last line counts without its
// line end.
TEST(PictureTest, ScriptTooLargeToDrawIsRefused) {
    std::string script;
    for (std::uint64_t k = 0; k < MaxPictureScriptLines; ++k)
        script += k % 2 ? ";\r\n" : ";\n";
    EXPECT_EQ(ScriptLineCount(script), MaxPictureScriptLines);
    EXPECT_EQ(ScriptLineCount(script + ";"), MaxPictureScriptLines + 1);
    EXPECT_EQ(ScriptLineCount(""), 0u);
    EXPECT_NE(BuildPictureScene(script, {}), nullptr);
    script += "; a last line without its end";
    const std::string message = "The script is too large to draw (2500001 lines; at most 2500000)";
    try {
        BuildPictureScene(script, {});
        ADD_FAILURE() << "not refused";
    } catch (const TScriptError& error) {
        EXPECT_EQ(error.what(), message);
    }
    try {
        PreviewSvg(script, {});
        ADD_FAILURE() << "not refused";
    } catch (const TScriptError& error) {
        EXPECT_EQ(error.what(), message);
    }
}

} // namespace
