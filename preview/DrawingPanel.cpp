// A drawing panel of the preview: one space of the drawing in a nested <svg> whose
// viewBox is in drawing units, y negated, so that every coordinate is the script's own.
#include <algorithm>
#include <array>
#include <cmath>

#include "preview/PictureParts.h"
#include "preview/SvgText.h"

namespace {

// Above this many grid lines in either direction only the grid's outline is drawn.
constexpr std::int64_t kMaxUnderlayLines = 2000;

struct TJustificationStyle {
    std::string_view cssClass;
    std::string_view dy; // baseline offset, capital height = CapHeightEm
};
// In the order of TJustification. Top: the capitals hang from the point; middle: they
// are centred on it; bottom: the descenders (about 0.3 of the height) stand on it.
constexpr std::array<TJustificationStyle, 13> kJustificationStyles = {{
    {"jTL", ".73em"},
    {"jTC", ".73em"},
    {"jTR", ".73em"},
    {"jML", ".365em"},
    {"jMC", ".365em"},
    {"jMR", ".365em"},
    {"jBL", "-.22em"},
    {"jBC", "-.22em"},
    {"jBR", "-.22em"},
    {"jL", ""},
    {"jC", ""},
    {"jR", ""},
    {"jM", ".365em"},
}};

// x="..." y="..." of a drawing point: the picture's y is the drawing's -y.
void AppendXY(std::string& out, TPoint p) {
    AppendNumberAttribute(out, "x", p.x);
    AppendNumberAttribute(out, "y", -p.y);
}

void AppendLine(std::string& out, TPoint from, TPoint to) {
    out += "<line";
    AppendNumberAttribute(out, "x1", from.x);
    AppendNumberAttribute(out, "y1", -from.y);
    AppendNumberAttribute(out, "x2", to.x);
    AppendNumberAttribute(out, "y2", -to.y);
    out += "/>\r\n";
}

void AppendRect(std::string& out, std::string_view cssClass, const TBox& box) {
    out += "<rect class=\"";
    out += cssClass;
    out += '"';
    AppendXY(out, TPoint{box.minX, box.maxY});
    AppendNumberAttribute(out, "width", box.Width());
    AppendNumberAttribute(out, "height", box.Height());
    out += "/>\r\n";
}

void AppendUse(std::string& out, const TPanel& panel, std::string_view symbol, TPoint at) {
    out += "<use xlink:href=\"#";
    out += panel.name;
    out += '-';
    out += symbol;
    out += '"';
    AppendXY(out, at);
    out += "/>\r\n";
}

void AppendText(std::string& out, const TDrawnText& text, const THeightClasses& heights) {
    const TJustificationStyle& style =
        kJustificationStyles[static_cast<std::size_t>(text.justification)];
    out += "<text class=\"";
    out += style.cssClass;
    out += " h";
    AppendCount(out, heights.Of(text.height));
    out += '"';
    AppendXY(out, text.at);
    if (!style.dy.empty()) {
        out += " dy=\"";
        out += style.dy;
        out += '"';
    }
    if (text.rotation != 0) {
        // Counter-clockwise in the drawing is clockwise-negative in the picture.
        out += " transform=\"rotate(";
        AppendNumber(out, -text.rotation);
        out += ' ';
        AppendNumber(out, text.at.x);
        out += ' ';
        AppendNumber(out, -text.at.y);
        out += ")\"";
    }
    out += '>';
    AppendXmlText(out, text.content);
    out += "</text>\r\n";
}

// Label lines already written at each insertion point.
class TStacks {
public:
    struct TStack {
        TPoint at;
        std::uint32_t lines = 0, hidden = 0;
    };
    TStack& At(TPoint p) {
        const std::size_t k = index_.Of(p);
        if (k == stacks_.size()) stacks_.push_back({p});
        return stacks_[k];
    }
    const std::vector<TStack>& All() const { return stacks_; }

private:
    TPointIndex index_;
    std::vector<TStack> stacks_;
};

// `<text class="ib" x y dy` of the next label at a stack, below the lines written there
// (the first line's middle at the point); the element is left open.
void OpenInsertLabel(std::string& out, const TStacks::TStack& stack) {
    out += "<text class=\"ib\"";
    AppendXY(out, stack.at);
    out += " dy=\"";
    AppendEm(out, static_cast<long long>(stack.lines) * 12 - 3);
    out += '"';
}

void AppendInsert(std::string& out, const TPanel& panel, const TDrawnInsert& insert,
                  const TScriptModel& model, TStacks& stacks) {
    TStacks::TStack& stack = stacks.At(insert.at);
    const std::uint32_t shown = std::min(insert.attributeCount, MaxShownAttributes);
    const std::uint32_t lines = InsertLabelLines(insert);
    if (stack.lines == 0) AppendUse(out, panel, "b", insert.at);
    if (stack.lines > 0 && stack.lines + lines > MaxStackedLines) {
        ++stack.hidden;
        return;
    }
    OpenInsertLabel(out, stack);
    out += "><tspan class=\"bn\" dx=\".8em\">";
    AppendXmlText(out, insert.block);
    out += "</tspan>";
    auto line = [&out, &insert](std::string_view text) {
        out += "<tspan";
        AppendNumberAttribute(out, "x", insert.at.x);
        out += " dx=\".8em\" dy=\"1.2em\">";
        AppendXmlText(out, text);
        out += "</tspan>";
    };
    for (std::uint32_t k = 0; k < shown; ++k)
        line(model.attributes[insert.firstAttribute + k]);
    if (shown < insert.attributeCount) line("\x85");
    out += "</text>\r\n";
    stack.lines += lines;
}

void AppendHiddenCounts(std::string& out, const TStacks& stacks) {
    for (const TStacks::TStack& stack : stacks.All()) {
        if (stack.hidden == 0) continue;
        OpenInsertLabel(out, stack);
        out += " dx=\".8em\">+";
        AppendCount(out, stack.hidden);
        out += " more</text>\r\n";
    }
}

// Indices of the items of one space, ordered by layer (script order within a layer),
// and where each layer's run starts (layers + 1 entries).
template <class TItem>
std::vector<std::uint32_t> ByLayer(const std::vector<TItem>& items, TSpace space,
                                   std::size_t layers, std::vector<std::size_t>& starts) {
    starts.assign(layers + 1, 0);
    for (const TItem& item : items)
        if (item.space == space) ++starts[item.layer + 1];
    for (std::size_t l = 0; l < layers; ++l)
        starts[l + 1] += starts[l];
    std::vector<std::uint32_t> order(starts[layers]);
    std::vector<std::size_t> next(starts.begin(), starts.end() - 1);
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].space == space) order[next[items[i].layer]++] = static_cast<std::uint32_t>(i);
    return order;
}

void AppendGridUnderlay(std::string& out, const TPreviewGrid& grid) {
    if (grid.xn <= 0 || grid.yn <= 0) return;
    const double left = grid.xo, right = GridLine(grid.xo, grid.xd, grid.xn);
    const double bottom = grid.yo, top = GridLine(grid.yo, grid.yd, grid.yn);
    const bool outlineOnly = grid.xn > kMaxUnderlayLines || grid.yn > kMaxUnderlayLines;
    out += "<g class=\"ul\">\r\n";
    for (std::int64_t i = 0; i <= grid.xn; ++i) {
        if (outlineOnly && i != 0 && i != grid.xn) continue;
        const double x = GridLine(grid.xo, grid.xd, i);
        AppendLine(out, TPoint{x, bottom}, TPoint{x, top});
    }
    for (std::int64_t j = 0; j <= grid.yn; ++j) {
        if (outlineOnly && j != 0 && j != grid.yn) continue;
        const double y = GridLine(grid.yo, grid.yd, j);
        AppendLine(out, TPoint{left, y}, TPoint{right, y});
    }
    out += "</g>\r\n";
}

TBox CellBox(const TPreviewGrid& grid, std::int64_t column, std::int64_t row) {
    TBox box;
    box.Add(TPoint{GridLine(grid.xo, grid.xd, column), GridLine(grid.yo, grid.yd, row)});
    box.Add(TPoint{GridLine(grid.xo, grid.xd, column + 1), GridLine(grid.yo, grid.yd, row + 1)});
    return box;
}

// The cells the walk leaves out: the grid hatched, the visited cells cleared again, and
// the labels of the cells left out when there are not too many.
void AppendLeftOutCells(std::string& out, const TPreviewGrid& grid, const TCellCoverage& coverage) {
    if (!coverage.known || coverage.LeftOut() == 0) return;
    out += "<g class=\"cells\">\r\n";
    AppendRect(out, "lo", GridBox(grid));
    const std::int64_t rows = grid.yn;
    for (std::uint64_t k = 0; k < coverage.cells; ++k)
        if (coverage.visitedCell[k])
            AppendRect(out, "vc",
                       CellBox(grid, static_cast<std::int64_t>(k) / rows,
                               static_cast<std::int64_t>(k) % rows));
    if (coverage.LeftOut() <= MaxLabelledCells && grid.cellLabel) {
        for (std::uint64_t k = 0; k < coverage.cells; ++k) {
            if (coverage.visitedCell[k]) continue;
            const std::int64_t column = static_cast<std::int64_t>(k) / rows;
            const std::int64_t row = static_cast<std::int64_t>(k) % rows;
            const TBox cell = CellBox(grid, column, row);
            out += "<text class=\"ll\"";
            AppendXY(out, TPoint{cell.minX + cell.Width() / 2, cell.minY + cell.Height() / 2});
            out += " dy=\".365em\">";
            AppendXmlText(out, grid.cellLabel(column, row));
            out += "</text>\r\n";
        }
    }
    out += "</g>\r\n";
}

void AppendWalk(std::string& out, const TPanel& panel, const TScriptModel& model) {
    std::size_t centres = 0;
    for (const TWalkStep& step : model.walk)
        if (step.hasCentre && step.space == panel.space) ++centres;
    if (centres == 0) return;
    out += "<g class=\"walk\">\r\n";
    if (centres > 1) {
        out += "<polyline class=\"wl\" points=\"";
        bool first = true;
        for (const TWalkStep& step : model.walk) {
            if (!step.hasCentre || step.space != panel.space) continue;
            if (!first) out += ' ';
            first = false;
            AppendNumber(out, step.centre.x);
            out += ',';
            AppendNumber(out, -step.centre.y);
        }
        out += "\"/>\r\n";
    }
    for (std::size_t n = 0; n < model.walk.size(); ++n) {
        const TWalkStep& step = model.walk[n];
        if (!step.hasCentre || step.space != panel.space) continue;
        AppendUse(out, panel, step.plotted ? "cp" : "c", step.centre);
        out += "<text class=\"wn\"";
        AppendXY(out, step.centre);
        out += " dy=\".365em\">";
        AppendCount(out, n + 1);
        out += "</text>\r\n";
        for (std::size_t k = 0; k < step.drawings.size(); ++k) {
            out += "<text class=\"wd\"";
            AppendXY(out, step.centre);
            out += " dy=\"";
            AppendEm(out, 24 + 12 * static_cast<long long>(k));
            out += "\">";
            AppendXmlText(out, step.drawings[k]);
            out += "</text>\r\n";
        }
    }
    out += "</g>\r\n";
}

void AppendLengthCss(std::string& css, const TPanel& panel, std::string_view selector,
                     std::string_view property, double length) {
    css += '.';
    css += panel.name;
    css += selector;
    css += '{';
    css += property;
    css += ':';
    AppendNumber(css, length);
    css += "px}\r\n";
}

void AppendSymbols(std::string& out, const TPanel& panel) {
    const double u = panel.unit, b = 0.35 * panel.insertEm, w = panel.walkScale * u;
    auto open = [&out, &panel](std::string_view element, std::string_view symbol) {
        out += '<';
        out += element;
        out += " id=\"";
        out += panel.name;
        out += '-';
        out += symbol;
        out += '"';
    };
    out += "<defs>\r\n";
    open("rect", "b"); // a block insert
    AppendNumberAttribute(out, "x", -b);
    AppendNumberAttribute(out, "y", -b);
    AppendNumberAttribute(out, "width", 2 * b);
    AppendNumberAttribute(out, "height", 2 * b);
    out += "/>\r\n";
    open("circle", "c"); // a view centre
    AppendNumberAttribute(out, "r", 8 * w);
    out += "/>\r\n";
    open("g", "cp"); // a view centre that was plotted
    out += "><circle";
    AppendNumberAttribute(out, "r", 10 * w);
    out += "/><circle";
    AppendNumberAttribute(out, "r", 7 * w);
    out += "/></g>\r\n";
    open("pattern", "h"); // the hatch of cells left out
    out += " patternUnits=\"userSpaceOnUse\"";
    AppendNumberAttribute(out, "width", 8 * u);
    AppendNumberAttribute(out, "height", 8 * u);
    out += "><path d=\"M0 ";
    AppendNumber(out, 8 * u);
    out += 'L';
    AppendNumber(out, 8 * u);
    out += " 0\"/></pattern>\r\n</defs>\r\n";
}

// x, y, width and height of the panel in the picture.
void AppendPanelPlace(std::string& out, const TPanel& panel) {
    AppendNumberAttribute(out, "x", panel.x);
    AppendNumberAttribute(out, "y", panel.y);
    AppendNumberAttribute(out, "width", panel.width);
    AppendNumberAttribute(out, "height", panel.height);
}

} // namespace

TBox DrawnBox(const TScriptModel& model, TSpace space) {
    TBox box;
    for (const TDrawnLine& line : model.lines)
        if (line.space == space) {
            box.Add(line.from);
            box.Add(line.to);
        }
    // Room for the content in every direction: a monospaced character is about 0.82
    // heights wide.
    for (const TDrawnText& text : model.texts)
        if (text.space == space)
            box.Add(text.at, text.height * (0.82 * static_cast<double>(text.content.size()) + 1));
    for (const TDrawnInsert& insert : model.inserts)
        if (insert.space == space) box.Add(insert.at);
    for (const TWalkStep& step : model.walk)
        if (step.hasCentre && step.space == space) box.Add(step.centre);
    return box;
}

void AppendPanelCss(std::string& css, const TPanel& panel) {
    const double u = panel.unit, walk = panel.walkScale * u;
    AppendLengthCss(css, panel, "", "stroke-width", u);
    AppendLengthCss(css, panel, " .wl", "stroke-width", 1.5 * walk);
    AppendLengthCss(css, panel, " .walk use", "stroke-width", walk);
    AppendLengthCss(css, panel, " .ib", "font-size", panel.insertEm);
    AppendLengthCss(css, panel, " .wn", "font-size", 8 * walk);
    AppendLengthCss(css, panel, " .wd", "font-size", 7 * walk);
    AppendLengthCss(css, panel, " .ll", "font-size", 7 * walk);
    css += '.';
    css += panel.name;
    css += " .ul{stroke-dasharray:";
    AppendNumber(css, 4 * panel.unit);
    css += ' ';
    AppendNumber(css, 3 * panel.unit);
    css += "}\r\n";
}

void AppendPanel(std::string& out, const TPanel& panel, const TScriptModel& model,
                 const TPreviewOptions& options, const TCellCoverage& coverage,
                 const THeightClasses& heights) {
    out += "<svg";
    AppendClassAttribute(out, panel.name);
    AppendPanelPlace(out, panel);
    out += " viewBox=\"";
    AppendNumber(out, panel.shown.minX);
    out += ' ';
    AppendNumber(out, -panel.shown.maxY);
    out += ' ';
    AppendNumber(out, panel.shown.Width());
    out += ' ';
    AppendNumber(out, panel.shown.Height());
    out += "\" xml:space=\"preserve\">\r\n";
    AppendSymbols(out, panel);

    if (panel.space == TSpace::Model && options.grid) {
        AppendLeftOutCells(out, *options.grid, coverage);
        AppendGridUnderlay(out, *options.grid);
    }

    const std::size_t layers = model.layers.size();
    std::vector<std::size_t> lineStarts, textStarts, insertStarts;
    const auto lines = ByLayer(model.lines, panel.space, layers, lineStarts);
    const auto texts = ByLayer(model.texts, panel.space, layers, textStarts);
    const auto inserts = ByLayer(model.inserts, panel.space, layers, insertStarts);
    TStacks stacks;
    for (std::size_t l = 0; l < layers; ++l) {
        if (lineStarts[l] == lineStarts[l + 1] && textStarts[l] == textStarts[l + 1] &&
            insertStarts[l] == insertStarts[l + 1])
            continue;
        out += "<g class=\"L";
        AppendCount(out, l);
        out += "\">\r\n";
        for (std::size_t k = lineStarts[l]; k < lineStarts[l + 1]; ++k)
            AppendLine(out, model.lines[lines[k]].from, model.lines[lines[k]].to);
        for (std::size_t k = textStarts[l]; k < textStarts[l + 1]; ++k)
            AppendText(out, model.texts[texts[k]], heights);
        for (std::size_t k = insertStarts[l]; k < insertStarts[l + 1]; ++k)
            AppendInsert(out, panel, model.inserts[inserts[k]], model, stacks);
        out += "</g>\r\n";
    }
    AppendHiddenCounts(out, stacks);
    AppendWalk(out, panel, model);
    out += "</svg>\r\n";

    out += "<rect class=\"frame\"";
    AppendPanelPlace(out, panel);
    out += "/>\r\n";
}
