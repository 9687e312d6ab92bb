// The script reader and the picture together: small scripts in, the SVG elements they
// must give out; then the example section's four scripts as the generators make them.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "definitions/ExampleDefinitions.h"
#include "definitions/IniFile.h"
#include "definitions/SheetDefinition.h"
#include "preview/PreviewOptions.h"
#include "preview/PreviewSvg.h"
#include "preview/SvgText.h"
#include "scripts/OutputFrame.h"
#include "scripts/OutputKinds.h"

using ::testing::HasSubstr;
using ::testing::Not;

namespace {

// The default options name no blocks and set no grid, so a test that counts attributes or cells
// has to pass its own.
std::string Svg(const std::string& script, const TPreviewOptions& options = {}) {
    return PreviewSvg(script, options);
}

// Gives the fewest fixed-notation digits that read back as the same double, so 0.1 stays "0.1". It
// is the tests' own yardstick, independent of AppendNumber. The value must fit the 64 characters,
// so it is not for numbers near the limits of a double.
std::string Number(double value) {
    char buffer[64];
    return std::string(
        buffer, std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed).ptr);
}

// Reads one numeric attribute of a single start tag. The space before the name matters: without it
// "x" would also match the end of viewBox. A missing attribute fails the test without stopping it,
// and 0 is returned so that the caller can go on.
double Attribute(const std::string& element, const std::string& name) {
    std::smatch match;
    const std::regex pattern(" " + name + "=\"([^\"]*)\"");
    if (!std::regex_search(element, match, pattern)) {
        ADD_FAILURE() << "no " << name << " in " << element;
        return 0;
    }
    return std::stod(match[1]);
}

// Where a drawing point lands in the picture, in pixels: through the model panel's
// position and viewBox, as a viewer places it.
struct TPixel {
    // Pixels from the picture's top left corner, y growing downwards.
    double x, y;
};
TPixel PixelOf(const std::string& svg, double x, double y) {
    std::smatch match;
    if (!std::regex_search(svg, match, std::regex("<svg class=\"ms\"[^>]*>"))) {
        ADD_FAILURE() << "no model panel";
        return {};
    }
    const std::string panel = match[0];
    // In the viewBox's order: least x, least y, width, height.
    double box[4] = {};
    std::smatch view;
    EXPECT_TRUE(
        std::regex_search(panel, view, std::regex("viewBox=\"(\\S+) (\\S+) (\\S+) (\\S+)\"")));
    for (int k = 0; k < 4; ++k)
        box[k] = std::stod(view[k + 1]);
    const double width = Attribute(panel, "width"), height = Attribute(panel, "height");
    // The smaller ratio lets the whole viewBox fit in the panel. The room left over in the other
    // direction is halved below, which centres the drawing as SVG does by default.
    const double scale = std::min(width / box[2], height / box[3]); // "meet"
    const double left = Attribute(panel, "x") + (width - box[2] * scale) / 2;
    const double top = Attribute(panel, "y") + (height - box[3] * scale) / 2;
    // The drawing's y grows upwards and the picture's downwards, so y is negated before the
    // viewBox's top is taken off.
    return {left + (x - box[0]) * scale, top + (-y - box[1]) * scale};
}

// Steps on by one character after each hit, so overlapping hits count too: "aa" is found twice in
// "aaa". The part must not be empty, as that would match at every position.
std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// The left-aligned texts of insert labels, in order.
struct TLabel {
    // In the picture's units, not pixels: y is the drawing's y negated, so a label further down
    // has the greater y.
    double x, y;
    std::string text;
};
// Matches on form alone, so an unrotated text command without a justification is returned as well.
// Rotated texts and those with a dy are passed over, since the tag must close right after y. The
// contents are returned as they stand in the SVG, escapes included.
std::vector<TLabel> Labels(const std::string& svg) {
    std::vector<TLabel> labels;
    // The height class is left open, because its number depends on which heights the picture
    // holds. The contents can stop at the first "<" since a literal one is written as &lt;.
    const std::regex pattern(
        "<text class=\"jL h\\d+\" x=\"([^\"]+)\" y=\"([^\"]+)\">([^<]*)</text>");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), pattern);
         it != std::sregex_iterator(); ++it)
        labels.push_back({std::stod((*it)[1]), std::stod((*it)[2]), (*it)[3]});
    return labels;
}

// Three points give two lines, and the empty line ends the command. The drawing is 100 units wide,
// so 4 % adds 4 on each side: 108 in all, beginning at x -4 and, with y negated, at -104.
TEST(PreviewTest, LinesLandAtTheirDrawingCoordinates) {
    const std::string svg = Svg("line 0,0 100,100 100,0\r\n\r\n");
    EXPECT_THAT(svg, HasSubstr("<line x1=\"0\" y1=\"0\" x2=\"100\" y2=\"-100\"/>"));
    EXPECT_THAT(svg, HasSubstr("<line x1=\"100\" y1=\"-100\" x2=\"100\" y2=\"0\"/>"));
    // Fitted with a margin of 4 %: the panel is 900 pixels square.
    EXPECT_THAT(svg, HasSubstr("<svg class=\"ms\" x=\"10\" y=\"10\" width=\"900\" height=\"900\" "
                               "viewBox=\"-4 -104 108 108\""));
    const TPixel origin = PixelOf(svg, 0, 0), corner = PixelOf(svg, 100, 100);
    EXPECT_NEAR(origin.x, 10 + 900 * 4 / 108.0, 1e-9); // y up: the origin at the bottom left
    EXPECT_NEAR(origin.y, 10 + 900 * 104 / 108.0, 1e-9);
    EXPECT_NEAR(corner.x, 10 + 900 * 104 / 108.0, 1e-9);
    EXPECT_NEAR(corner.y, 10 + 900 * 4 / 108.0, 1e-9);
    // No layer command has run, so the lines are counted under the layer that was current at the
    // start.
    EXPECT_THAT(svg, HasSubstr(">(current at the start): 2 lines</text>"));
}

// Each case is a script of its own with one height, which is why the class is h0 throughout and
// one font-size rule can be checked for all of them.
TEST(PreviewTest, TextsKeepAnchorRotationAndHeight) {
    struct TCase {
        const char* line;
        const char* element;
    };
    // The capitals are .73em high, so a top anchor moves the text down by .73em, a middle one by
    // half of that, .365em, and a bottom one up by .22em. Angles change sign because y is turned
    // over: 90 becomes -90 and -45 becomes 45. At angle 0 no transform is written.
    const TCase cases[] = {
        {"text J MR 10,20 2.5 90 AB  C",
         "<text class=\"jMR h0\" x=\"10\" y=\"-20\" dy=\".365em\" transform=\"rotate(-90 10 -20)\">"
         "AB  C</text>"},
        {"text J TL -1.5,0 2.5 0 x",
         "<text class=\"jTL h0\" x=\"-1.5\" y=\"0\" dy=\".73em\">x</text>"},
        {"text J BC 5,0 2.5 180 KL 5", "<text class=\"jBC h0\" x=\"5\" y=\"0\" dy=\"-.22em\" "
                                       "transform=\"rotate(-180 5 0)\">KL 5</text>"},
        {"TEXT j mc 5,5 2.5 -45 D11", "<text class=\"jMC h0\" x=\"5\" y=\"-5\" dy=\".365em\" "
                                      "transform=\"rotate(45 5 -5)\">D11</text>"},
        // Without a justification: left on the baseline.
        {"text 1,2 2.5 0 plain", "<text class=\"jL h0\" x=\"1\" y=\"-2\">plain</text>"},
    };
    for (const TCase& c : cases) {
        const std::string svg = Svg(std::string(c.line) + "\r\n");
        // Script height 2.5 is the height of the capitals, and these are 0.73 of the font size,
        // hence 2.5 / 0.73 = 3.42 px.
        EXPECT_THAT(svg, HasSubstr(c.element)) << c.line;
        // The capital height is the script's height.
        EXPECT_THAT(svg, HasSubstr(".h0{font-size:" + Number(2.5 / 0.73) + "px}")) << c.line;
        EXPECT_THAT(svg, HasSubstr("not understood: nothing")) << c.line;
    }
    // An empty script still gets the style rules. Left anchors are not looked for here, as SVG
    // starts a text at its point by default.
    const std::string css = Svg("");
    EXPECT_THAT(css, HasSubstr(".jTR,.jMR,.jBR,.jR{text-anchor:end}"));
    EXPECT_THAT(css, HasSubstr(".jTC,.jMC,.jBC,.jC,.jM{text-anchor:middle}"));
}

TEST(PreviewTest, BlockInsertsShowNameAndAttributes) {
    TPreviewOptions options;
    // The number is how many attribute answers the reader takes after the rotation. "kklb" is
    // written in lower case and inserted as KKLB, so block names must match whatever their case.
    options.blocks = {{"KK", 2}, {"kklb", 2}};
    // Both blocks go in at 110,210, on different layers and in different scales. Y=0.210 follows
    // on the line of the point and X=0.110 on the next, as either a space or a line end closes an
    // answer. In the last command the space ends the layer name and the line end gives the empty
    // answer that closes the command.
    const std::string script = "-layer M KRYSS\r\n\r\n"
                               "-insert KK\r\n110,210 1 1 0 Y=0.210\r\nX=0.110\r\n"
                               "-layer M HORN\r\n\r\n"
                               "-INSERT KKLB\r\n110,210 2 2 0 Y=0.210\r\nX=0.110\r\n"
                               "-layer M 0 \r\n";
    const std::string svg = Svg(script, options);
    // One symbol at the point, in the first layer's colour.
    EXPECT_THAT(svg, HasSubstr("<g fill=\"#1f5fbf\" stroke=\"#1f5fbf\">\r\n<polygon class=\"o\""));
    EXPECT_EQ(Count(svg, "<polygon class=\"o\""), 1u);
    // The labels one line under another, right of the point; the corner block's stack
    // under the cross's three lines, in its layer's colour.
    const auto labels = Labels(svg);
    // Stops the test on any other count, since the lines below index labels and contents up to
    // six.
    ASSERT_EQ(labels.size(), 6u);
    const char* contents[] = {"KK", "Y=0.210", "X=0.110", "KKLB", "Y=0.210", "X=0.110"};
    // The distance between the first two labels is the measure for all the rest: label k must lie
    // k steps below the first. That also rules out a gap or an overlap between the third label,
    // the last of KK, and the fourth, the first of KKLB.
    const double step = labels[1].y - labels[0].y;
    EXPECT_GT(step, 0);
    for (std::size_t k = 0; k < labels.size(); ++k) {
        EXPECT_EQ(labels[k].text, contents[k]);
        EXPECT_GT(labels[k].x, 110);
        EXPECT_EQ(labels[k].x, labels[0].x);
        EXPECT_NEAR(labels[k].y - labels[0].y, step * static_cast<double>(k), 1e-9);
    }
    EXPECT_THAT(svg, HasSubstr("<g fill=\"#c62828\" stroke=\"#c62828\">\r\n<text class=\"jL h0\""));
    EXPECT_THAT(svg, HasSubstr(">KRYSS: 1 block</text>"));
    EXPECT_THAT(svg, HasSubstr(">HORN: 1 block</text>"));
    EXPECT_THAT(svg, HasSubstr(">0: nothing drawn</text>"));
    EXPECT_THAT(svg, HasSubstr("not understood: nothing"));

    // A block the options do not know asks for no attribute: the values are then
    // commands of their own, and listed as not understood.
    const std::string unknown = Svg("-insert KK\r\n1,2 1 1 0\r\nX=0.110\r\n");
    EXPECT_THAT(unknown, HasSubstr("\">KK</text>\r\n</g>"));
    EXPECT_THAT(unknown, HasSubstr("line 3: command not known to the preview"));
}

TEST(PreviewTest, WhatTheReaderDoesNotKnowIsListedNeverDrawn) {
    struct TCase {
        const char* script;
        const char* listed; // the legend's line about it
        const char* shown;  // the line's text as shown
    };
    const TCase cases[] = {
        {"CIRCLE 0,0 5\r\n", "line 1: command not known to the preview", "CIRCLE 0,0 5"},
        {"line 0,0 1,1\r\n\r\n\r\n",
         "line 3: empty line at the command prompt (repeats the last command)", ""},
        {"line 0,0 @5,0\r\n", "line 1: an answer is not a point x,y", "line 0,0 @5,0"},
        {"text J MC 1,2 2,5 0 R11\r\n", "line 1: an answer is not a number",
         "text J MC 1,2 2,5 0 R11"},
        {"text J MC 1,2  0 R11\r\n",
         "line 1: no text height (the drawing&apos;s default is not known)",
         "text J MC 1,2  0 R11"},
        {"text J F 1,2 3,4 5 R11\r\n", "line 1: justification not known to the preview",
         "text J F 1,2 3,4 5 R11"},
        {"text J MC 1,2 0 0 R11\r\n", "line 1: text height not above 0", "text J MC 1,2 0 0 R11"},
        {"-layer M A X\r\n", "line 1: option not known to the preview", "-layer M A X"},
        {"-PAN 1,2 3,4\r\n",
         "line 1: pan by a displacement (only a pan to the view centre is shown)", "-PAN 1,2 3,4"},
        {"-PLOT Yes\r\n", "line 1: option not known to the preview", "-PLOT Yes"},
        {"-insert KK\r\n1,2 1\r\n", "line 1: the script ends inside the command", "-insert KK"},
    };
    for (const TCase& c : cases) {
        const std::string svg = Svg(c.script);
        EXPECT_THAT(svg, HasSubstr("not understood: 1 command")) << c.script;
        // The enclosing ">" and "</text>" make this a match on the whole legend line, not on a
        // part of it. The expected strings are therefore written with their SVG escapes.
        EXPECT_THAT(svg, HasSubstr(std::string(">") + c.listed + "</text>")) << c.script;
        EXPECT_THAT(svg, HasSubstr(std::string("\">") + c.shown + "</text>")) << c.script;
        // Only drawn texts are ruled out. Lines are not, because the second case rightly draws its
        // line before the stray empty one.
        EXPECT_THAT(svg, Not(HasSubstr("<text class=\"j"))) << c.script;
    }
    // Alike failures are counted once, with their first line; the rest is still drawn.
    const std::string svg = Svg("FOO 1\r\nline 0,0 1,1\r\n\r\nfoo 2\r\nFoo 3\r\n");
    EXPECT_THAT(svg, HasSubstr("not understood: 3 commands"));
    EXPECT_THAT(svg, HasSubstr(">line 1 and 2 more: command not known to the preview</text>"));
    EXPECT_THAT(svg, HasSubstr("<line x1=\"0\" y1=\"0\" x2=\"1\" y2=\"-1\"/>"));
}

// The title, the section, the layer name and the drawn text are each checked, as each reaches the
// SVG from outside. Byte 80 becomes the euro sign and F6 an o with two dots, both in UTF-8. The
// control character 01 is not allowed in XML 1.0 and becomes the replacement character.
TEST(PreviewTest, TextIsDecodedFromWindows1252AndEscaped) {
    TPreviewOptions options;
    options.title = "grid script";
    options.section = "V\xE4g <2>";
    const std::string svg =
        Svg("-layer M A&B\r\n\r\ntext 0,0 1 0 \x80 \"<\xF6>\" & 'x'\x01\r\n", options);
    EXPECT_THAT(svg, HasSubstr(">\xE2\x82\xAC &quot;&lt;\xC3\xB6&gt;&quot; &amp; &apos;x&apos;"
                               "\xEF\xBF\xBD</text>"));
    EXPECT_THAT(svg, HasSubstr(">A&amp;B: 1 text</text>"));
    EXPECT_THAT(svg,
                HasSubstr("<title>Morvelin preview: grid script [V\xC3\xA4g &lt;2&gt;]</title>"));
    EXPECT_THAT(svg, HasSubstr("section [V\xC3\xA4g &lt;2&gt;]"));
}

TEST(PreviewTest, SaveWalkNumbersViewCentresAndMarksCellsLeftOut) {
    TPreviewOptions options;
    TPreviewGrid grid;
    // Three cells of 10 by 10 in one row: A1 spans x 0 to 10, B1 10 to 20 and C1 20 to 30. View
    // centres at x 25 and 5 thus visit C1 and A1 and leave out B1.
    grid.xd = grid.yd = 10;
    grid.xn = 3;
    grid.yn = 1;
    grid.markLeftOut = true;
    // Column and row count from 0, so column 2 of row 0 is "C1".
    grid.cellLabel = [](std::int64_t c, std::int64_t r) {
        return std::string(1, static_cast<char>('A' + c)) + std::to_string(r + 1);
    };
    options.grid = grid;
    options.blocks = {{"STAMP", 1}};
    // One cell's round: pan in model space, stamp in paper space, then save. %c stands for the
    // centre's x and occurs once; %n stands for the drawing's name and occurs in both the stamp
    // and the file name.
    const std::string cell = "UNDO Mark\r\nMSPACE\r\nUCS R NE\r\n-PAN %c,5 (getvar \"viewctr\")\r\n"
                             "PSPACE\r\n-INSERT STAMP\r\n354,3.5 1 1 0 %n\r\nUCS World\r\n"
                             "SAVEAS  D-%n\r\n";
    // Works on a copy of the template. The loop runs until no %n is left, so the name put in must
    // not contain %n itself.
    auto cellLines = [&cell](const char* x, const char* name) {
        std::string lines = cell;
        lines.replace(lines.find("%c"), 2, x);
        for (std::size_t at; (at = lines.find("%n")) != std::string::npos;)
            lines.replace(at, 2, name);
        return lines;
    };
    // C1 is visited before A1, so the numbering must follow the script and not the grid. The plot
    // comes after A1's save and before the next UNDO Back, and so belongs to the second centre.
    // The empty lines after "-PLOT No" are answers to it, not empty commands.
    const std::string script = "; header\r\n-OSNAP Off\r\nTILEMODE 0\r\nFILEDIA 0\r\n;\r\n" +
                               cellLines("25", "C1") + "UNDO Back\r\n" + cellLines("5", "A1") +
                               "-PLOT No\r\n\r\n\r\n\r\n\r\nN Y\r\nUNDO Back\r\nFILEDIA 1\r\n";
    const std::string svg = Svg(script, options);
    // The walk is drawn in the order of the visits, from x 25 to x 5.
    EXPECT_THAT(svg, HasSubstr("<g fill=\"#d6007a\" stroke=\"#d6007a\">\r\n"
                               "<polyline points=\"25,-5 5,-5\"/>"));
    // Each centre: its circle and number, the drawing saved there under it.
    const std::regex first("<circle cx=\"25\" cy=\"-5\" r=\"[^\"]+\" fill=\"#ffffff\"/>\r\n"
                           "<text class=\"jMC h\\d+\" x=\"25\" y=\"-5\" dy=\".365em\">1</text>\r\n"
                           "</g>\r\n<g fill=\"#222222\" stroke=\"#222222\">\r\n"
                           "<text class=\"jC h\\d+\" x=\"25\" y=\"-4\\.[0-9]+\">D-C1</text>");
    EXPECT_TRUE(std::regex_search(svg, first));
    // The second centre plotted: two circles.
    const std::regex second("<circle cx=\"5\" cy=\"-5\" r=\"[^\"]+\" fill=\"#ffffff\"/>\r\n"
                            "<circle cx=\"5\" cy=\"-5\" r=\"[^\"]+\" fill=\"#ffffff\"/>\r\n"
                            "<text class=\"jMC h\\d+\" x=\"5\" y=\"-5\" dy=\".365em\">2</text>");
    EXPECT_TRUE(std::regex_search(svg, second));
    // B1 left out: filled and labelled; the visited cells are not.
    EXPECT_THAT(svg,
                HasSubstr("<g fill=\"#e4e4e4\" stroke=\"#e4e4e4\">\r\n"
                          "<polygon class=\"f\" points=\"10,0 20,0 20,-10 10,-10\"/>\r\n</g>"));
    EXPECT_EQ(Count(svg, "<polygon class=\"f\""), 1u);
    // The label sits in the middle of B1: x (10 + 20) / 2 = 15 and y 5, negated.
    EXPECT_THAT(svg, HasSubstr("<text class=\"jMC h0\" x=\"15\" y=\"-5\" dy=\".365em\">B1</text>"));
    EXPECT_THAT(svg, HasSubstr(">2 view centres, 2 drawings saved, 1 plotted</text>"));
    EXPECT_THAT(svg, HasSubstr(">cells visited 2, left out 1</text>"));
    EXPECT_THAT(svg, HasSubstr(">cells 3 \xC3\x97 1 = 3</text>"));
    EXPECT_THAT(svg, HasSubstr("not understood: nothing"));
    // The stamps went to paper space, stacked at their one point.
    EXPECT_THAT(svg, HasSubstr(">Paper space</text>"));
    // Cut from the paper panel onwards, so that nothing drawn in the model panel is counted below.
    const std::string paper = svg.substr(svg.find("<svg class=\"ps\""));
    // Both stamps are inserted at 354,3.5, and inserts at one point share a symbol. Their labels
    // are all kept, in the order of the script.
    EXPECT_EQ(Count(paper, "<polygon class=\"o\""), 1u);
    std::vector<std::string> stamps;
    for (const TLabel& label : Labels(paper))
        stamps.push_back(label.text);
    EXPECT_THAT(stamps, ::testing::ElementsAre("STAMP", "C1", "STAMP", "A1"));
}

// The grid decides the extent even when nothing is drawn: x runs from 1650 to 1650 + 7 * 120 =
// 2490 and y from -2550.5 to -2550.5 + 9 * 100 = -1650.5, which makes 840 by 900.
TEST(PreviewTest, TitleBlockGivesTheGridsExtentOrTheItems) {
    TPreviewOptions options;
    TPreviewGrid grid;
    grid.xo = 1650;
    grid.yo = -2550.5;
    grid.xd = 120;
    grid.yd = 100;
    grid.xn = 7;
    grid.yn = 9;
    options.grid = grid;
    const std::string withGrid = Svg("", options);
    EXPECT_THAT(withGrid, HasSubstr(">x 1650 to 2490, y -2550.5 to -1650.5</text>"));
    EXPECT_THAT(withGrid, HasSubstr(">extent 840 \xC3\x97 900 drawing units (grid)</text>"));
    EXPECT_THAT(withGrid, HasSubstr(">cells 7 \xC3\x97 9 = 63</text>"));
    // The grid's left edge, from bottom to top, with both y values negated.
    EXPECT_THAT(withGrid, HasSubstr("<line x1=\"1650\" y1=\"2550.5\" x2=\"1650\" y2=\"1650.5\"/>"));
    EXPECT_THAT(withGrid, HasSubstr(">0 lines, 0 texts, 0 blocks</text>"));

    // Without a grid the extent is that of the items themselves, with no margin added: 5 - -5 = 10
    // by 3 - 1 = 2.
    const std::string items = Svg("line -5,1 5,3\r\n\r\n");
    EXPECT_THAT(items, HasSubstr(">x -5 to 5, y 1 to 3</text>"));
    EXPECT_THAT(items, HasSubstr(">extent 10 \xC3\x97 2 drawing units (items)</text>"));
    EXPECT_THAT(Svg(""), HasSubstr(">extent: nothing drawn</text>"));

    // Large coordinates read as plain digits, like the scripts write them.
    grid.xo = 100000;
    // The upper ends are 100000 + 6 * 1000 = 106000 and 10000000 + 100 * 1000 = 10100000.
    grid.yo = 1e7;
    grid.xd = 1000;
    grid.yd = 1000;
    grid.xn = 6;
    grid.yn = 100;
    options.grid = grid;
    EXPECT_THAT(Svg("", options), HasSubstr(">x 100000 to 106000, y 10000000 to 10100000</text>"));
}

// Every number of the picture in plain digits, as the scripts write them, and read back
// as the same double: no exponent, no digit lost.
TEST(PreviewTest, NumbersArePlainWithEveryDigit) {
    struct TCase {
        double value;
        const char* text;
    };
    // The values lie where a general number format would turn to an exponent or drop digits.
    // Negative zero must lose its sign, or a y of 0 would come out as "-0" once negated.
    const TCase cases[] = {
        {1e5, "100000"},
        {-2.5e7, "-25000000"},
        {1e21, "1000000000000000000000"},
        {1.25e-6, "0.00000125"},
        {0.1, "0.1"},
        {1.0 / 3, "0.3333333333333333"},
        {0.012345678901234567, "0.012345678901234567"}, // 18 decimals
        {123456789.123, "123456789.123"},
        {-0.0, "0"},
    };
    for (const TCase& c : cases) {
        std::string text;
        AppendNumber(text, c.value);
        EXPECT_EQ(text, c.text) << c.value;
    }
    std::string largest;
    // An infinite value is written as the largest finite double of the same sign, so the picture
    // still holds a number that can be read.
    AppendNumber(largest, -HUGE_VAL);
    EXPECT_EQ(largest.size(), 310u); // "-" and the 309 digits of the largest double
    EXPECT_EQ(std::stod(largest), -std::numeric_limits<double>::max());

    // Far from the origin and far below a unit, through the painter, the panels and the
    // legend alike.
    const std::string svg = Svg("line 100000,2000000 100000.000001,2500000\r\n\r\n"
                                "text J MC 125000,2250000 0.0000025 0 far\r\n");
    EXPECT_THAT(svg, HasSubstr("<line x1=\"100000\" y1=\"-2000000\" x2=\"100000.000001\" "
                               "y2=\"-2500000\"/>"));
    // The first alternative takes an attribute whose whole value is one number, with or without an
    // exponent. The second looks for numbers with an exponent inside lists and style rules, such
    // as points, viewBox or font-size, where the first does not match.
    const std::regex number(
        "([a-z0-9]+)=\"(-?[0-9][0-9.eE+-]*)\"|[ ,(:](-?[0-9][0-9.]*[eE][0-9+-]+)");
    std::size_t numbers = 0;
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), number);
         it != std::sregex_iterator(); ++it, ++numbers) {
        if ((*it)[1] == "version") continue; // of XML and SVG, not a number
        const std::string found = (*it)[2].matched ? (*it)[2].str() : (*it)[3].str();
        EXPECT_EQ(found.find_first_of("eE"), std::string::npos) << found;
        // Reading the number and writing it again must give the same characters, which catches
        // both lost digits and needless ones.
        EXPECT_EQ(Number(std::stod(found)), found) << "not the fewest plain digits";
    }
    // Guards the loop above: if the pattern stopped matching, there would be nothing to check and
    // the test would pass for no reason.
    EXPECT_GT(numbers, 20u);
}

// The example section's scripts, made by the generators, are read back in full.
TEST(PreviewTest, ExampleSectionScriptsAreUnderstoodInFull) {
    struct TCase {
        TOutputKindId kind;
        std::vector<std::string> lines;
    };
    // The counts bear each other out. The grid's 18 lines are the 7 + 1 and 9 + 1 edges of its
    // cells, and its 552 texts are the sum over the five text layers. The crosses are 1890 + 1134
    // = 3024, and the 6 cells visited and 57 left out make up the 63 of the grid.
    const TCase cases[] = {
        {TOutputKindId::Grid,
         {"grid script (_Blad_)", "18 lines, 552 texts, 0 blocks", "AFR03: 18 lines",
          "AFR05T-C: 63 texts", "AFR05T-B: 63 texts", "AFR05T-K: 142 texts", "AFR05T-H: 252 texts",
          "AFR05T-R: 32 texts", "cells 7 \xC3\x97 9 = 63"}},
        {TOutputKindId::Cross,
         {"cross script (_Kryss_)", "0 lines, 0 texts, 3024 blocks", "AFR11: 1890 blocks",
          "0: 1134 blocks"}},
        {TOutputKindId::Save,
         {"save script (_Save_)", "6 view centres, 6 drawings saved, 0 plotted",
          "cells visited 6, left out 57", "(current at the start): 12 blocks"}},
        {TOutputKindId::Plot,
         {"save and plot script (_Save_)", "6 view centres, 6 drawings saved, 6 plotted",
          "cells visited 6, left out 57"}},
    };
    TRequest request;
    request.section = "R-Test-1:200";
    request.folder = "c:\\temp\\";
    request.definitions =
        std::make_shared<const TIniFile>(TIniFile::FromText(ExampleDefinitions()));
    for (const TCase& c : cases) {
        // The request is shared by all the cases, so this must be set anew for each, or a save
        // script could inherit the plotting of another kind.
        request.plotAfterSave = OutputKind(c.kind).plots;
        // A fresh definition for each kind. It goes through generate first and is then handed to
        // PreviewOptionsFor, so the two calls must stay in this order.
        TSheetDefinition def;
        const auto script = OutputKind(c.kind).generate(request, def);
        // Stops the test here, as the script is dereferenced just below.
        ASSERT_TRUE(script);
        const std::string svg =
            PreviewSvg(script->text, PreviewOptionsFor(c.kind, def, request.section));
        EXPECT_THAT(svg, HasSubstr(">section [R-Test-1:200]</text>"));
        EXPECT_THAT(svg, HasSubstr(">extent 840 \xC3\x97 900 drawing units (grid)</text>"));
        EXPECT_THAT(svg, HasSubstr(">not understood: nothing</text>"))
            << OutputKind(c.kind).cliName;
        for (const std::string& line : c.lines)
            EXPECT_THAT(svg, HasSubstr(">" + line + "</text>")) << OutputKind(c.kind).cliName;
    }
}

} // namespace
