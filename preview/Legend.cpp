// The title block and the legend of the preview, in pixels beside the drawing.
#include <algorithm>
#include <string>

#include "preview/PictureParts.h"
#include "preview/SvgText.h"

namespace {

// Pixels from one baseline to the next.
constexpr double kLineStep = 17;
constexpr double kTextLeft = 10, kSwatchTextLeft = 30;
constexpr std::size_t kMaxChars = 46; // what fits in a line of the legend
// Layers and groups beyond these limits are not dropped silently: one closing line gives the
// number left.
constexpr std::size_t kMaxLayers = 40, kMaxNotUnderstood = 20;
constexpr std::string_view kTimes = " \xC3\x97 "; // " × " in UTF-8

// Writes the legend's lines downwards from y; every piece of text is UTF-8 already
// (literals) or Windows-1252 (data, through Data()).
class TLegendWriter {
public:
    TLegendWriter(std::string& out, double y) : out_(out), y_(y) {}

    // The baseline of the line last begun, not of the one to come, because Begin advances before
    // it writes.
    double Y() const { return y_; }
    void Skip(double pixels) { y_ += pixels; }

    // Starts a line of text of the given class ("" for plain), left at `x`.
    std::string& Begin(std::string_view cssClass = "", double x = kTextLeft) {
        // Advancing first means a writer started at 0 puts its first baseline at 17, so the text
        // hangs below the starting point.
        y_ += kLineStep;
        out_ += "<text";
        AppendClassAttribute(out_, cssClass);
        AppendNumberAttribute(out_, "x", x);
        AppendNumberAttribute(out_, "y", y_);
        out_ += '>';
        // This is the whole output string, not a buffer for one line. What a caller appends lands
        // inside the open text element as it is, so it must already be valid XML, and End must
        // follow before any other element is written.
        return out_;
    }
    void End() { out_ += "</text>\r\n"; }
    void Line(std::string_view utf8, std::string_view cssClass = "") {
        Begin(cssClass) += utf8;
        End();
    }
    // A line beside a swatch.
    void Beside(std::string_view utf8) {
        Begin("", kSwatchTextLeft) += utf8;
        End();
    }
    // Cuts before escaping, so the limit counts characters of the data, one byte each in
    // Windows-1252, and an entity such as &amp; cannot be split.
    void Data(std::string_view cp1252, std::size_t max = kMaxChars) {
        AppendXmlText(out_, Shortened(cp1252, max));
    }
    // The middle of the line about to begin, for a swatch beside it.
    double SwatchCentre() const { return y_ + kLineStep - 4; }

private:
    // The same string the legend's functions append swatches and frames to directly, so elements
    // appear in the order of the calls.
    std::string& out_;
    double y_;
};

// Zero takes the plural, as in "0 lines".
void AppendCounted(std::string& out, std::uint64_t count, std::string_view one,
                   std::string_view many) {
    AppendCount(out, count);
    out += ' ';
    out += count == 1 ? one : many;
}

// "16 lines, 63 texts" for the items of a layer; "nothing drawn" for none.
void AppendItemCounts(std::string& out, const TLayerUse& layer) {
    bool any = false;
    // Kinds with a count of zero are left out; `any` puts the comma only between written kinds and
    // afterwards tells whether something was written at all.
    auto item = [&](std::uint64_t count, std::string_view one, std::string_view many) {
        if (count == 0) return;
        if (any) out += ", ";
        any = true;
        AppendCounted(out, count, one, many);
    };
    item(layer.lines, "line", "lines");
    item(layer.texts, "text", "texts");
    item(layer.inserts, "block", "blocks");
    if (!any) out += "nothing drawn";
}

// Leaves w on its last baseline, from which the caller works out the height of the frame.
void AppendTitleBlock(TLegendWriter& w, const TScriptModel& model, const TPreviewOptions& options,
                      const TCellCoverage& coverage, const TBox& extent, bool extentFromGrid) {
    w.Line("Morvelin preview", "tt");
    w.Skip(3);
    w.Begin();
    w.Data(options.title);
    w.End();
    std::string& section = w.Begin();
    section += "section [";
    // The ten characters held back are the nine of "section [" and the closing bracket, so the
    // line stays within kMaxChars.
    w.Data(options.section, kMaxChars - 10);
    section += ']';
    w.End();

    if (extent.Empty()) {
        w.Line("extent: nothing drawn");
    } else {
        std::string& out = w.Begin();
        out += "x ";
        AppendPlainNumber(out, extent.minX);
        out += " to ";
        AppendPlainNumber(out, extent.maxX);
        out += ", y ";
        AppendPlainNumber(out, extent.minY);
        out += " to ";
        AppendPlainNumber(out, extent.maxY);
        w.End();
        std::string& size = w.Begin();
        size += "extent ";
        AppendPlainNumber(size, extent.Width());
        size += kTimes;
        AppendPlainNumber(size, extent.Height());
        size += extentFromGrid ? " drawing units (grid)" : " drawing units (items)";
        w.End();
    }

    if (options.grid) {
        const TPreviewGrid& grid = *options.grid;
        std::string& out = w.Begin();
        out += "cells ";
        AppendPlainNumber(out, grid.xn);
        out += kTimes;
        AppendPlainNumber(out, grid.yn);
        out += " = ";
        // Both counts are widened before they are multiplied, so 100000 by 100000 gives
        // 10000000000 instead of overflowing a 32-bit product. A zero or negative count gives 0,
        // since a negative one would turn into a huge unsigned number.
        AppendCount(out, grid.xn > 0 && grid.yn > 0 ? static_cast<std::uint64_t>(grid.xn) *
                                                          static_cast<std::uint64_t>(grid.yn)
                                                    : 0);
        w.End();
    }
    // An empty walk still gets its lines when left-out cells are to be marked; they then read "0
    // view centres, 0 drawings saved, 0 plotted".
    if (!model.walk.empty() || (options.grid && options.grid->markLeftOut)) {
        std::uint64_t saved = 0, plotted = 0;
        for (const TWalkStep& step : model.walk) {
            // One step may have saved several drawings, so `saved` can exceed the number of view
            // centres, while `plotted` counts steps and cannot.
            saved += step.drawings.size();
            plotted += step.plotted ? 1 : 0;
        }
        std::string& out = w.Begin();
        AppendCounted(out, model.walk.size(), "view centre", "view centres");
        out += ", ";
        AppendCounted(out, saved, "drawing", "drawings");
        out += " saved, ";
        AppendCount(out, plotted);
        out += " plotted";
        w.End();
        // Without known coverage the line says so if there are cells, and is omitted if there are
        // none.
        if (coverage.known) {
            std::string& cells = w.Begin();
            cells += "cells visited ";
            AppendCount(cells, coverage.visited);
            cells += ", left out ";
            AppendCount(cells, coverage.LeftOut());
            w.End();
        } else if (coverage.cells > 0) {
            w.Line("cells left out: not marked, too many cells");
        }
    } else if (options.grid && options.grid->chosen && coverage.known) {
        // Without a walk the same coverage figures are worded as cells chosen and not chosen.
        std::string& cells = w.Begin();
        cells += "cells chosen (NrUrval) ";
        AppendCount(cells, coverage.visited);
        cells += ", not chosen ";
        AppendCount(cells, coverage.LeftOut());
        w.End();
    }
    // The totals run over all layers, including those the layer list below leaves out or only
    // counts.
    std::uint64_t lines = 0, texts = 0, inserts = 0;
    for (const TLayerUse& layer : model.layers) {
        lines += layer.lines;
        texts += layer.texts;
        inserts += layer.inserts;
    }
    std::string& counts = w.Begin();
    AppendCounted(counts, lines, "line", "lines");
    counts += ", ";
    AppendCounted(counts, texts, "text", "texts");
    counts += ", ";
    AppendCounted(counts, inserts, "block", "blocks");
    w.End();
    std::string& failures = w.Begin(model.notUnderstoodCount > 0 ? "bad" : "");
    failures += "not understood: ";
    if (model.notUnderstoodCount == 0)
        failures += "nothing";
    else
        AppendCounted(failures, model.notUnderstoodCount, "command", "commands");
    w.End();
}

// Draws a 12 pixel square centred on y, from y - 6 to y + 6. An empty `fill` writes no attribute
// and leaves the colour to the class; a given one is written unescaped.
void AppendSquare(std::string& out, double y, std::string_view fill,
                  std::string_view cssClass = "") {
    out += "<rect";
    AppendClassAttribute(out, cssClass);
    out += " x=\"10\"";
    AppendNumberAttribute(out, "y", y - 6);
    out += " width=\"12\" height=\"12\"";
    if (!fill.empty()) {
        out += " fill=\"";
        out += fill;
        out += '"';
    }
    out += "/>\r\n";
}

// `out` must be the string w writes to, or swatches and their text would end up in different
// places.
void AppendLayers(TLegendWriter& w, std::string& out, const TScriptModel& model) {
    w.Skip(8);
    w.Line("Layers", "hd");
    std::size_t listed = 0, skipped = 0;
    // The index also selects the colour, so passing over layer 0 does not shift the colours of the
    // layers after it.
    for (std::size_t l = 0; l < model.layers.size(); ++l) {
        const TLayerUse& layer = model.layers[l];
        const bool used = layer.lines + layer.texts + layer.inserts > 0;
        if (l == 0 && !used) continue; // the layer current at the start, never drawn on
        // Counting goes on after the limit: with 43 layers to show, 40 are listed and the closing
        // line says 3 more.
        if (listed == kMaxLayers) {
            ++skipped;
            continue;
        }
        ++listed;
        // The square comes before Begin, both because SwatchCentre refers to the line not yet
        // begun and because a rect cannot stand inside a text element.
        AppendSquare(out, w.SwatchCentre(), LayerColour(l));
        std::string& line = w.Begin("", kSwatchTextLeft);
        if (l == 0)
            line += "(current at the start)";
        else
            w.Data(layer.name, 24);
        line += ": ";
        AppendItemCounts(line, layer);
        w.End();
    }
    // Reached when there are no layers, or just an unused layer 0; other unused layers are listed
    // as "nothing drawn".
    if (listed == 0) w.Line("(nothing drawn)");
    if (skipped > 0) {
        std::string& line = w.Begin();
        line += "\xE2\x80\xA6 and ";
        AppendCounted(line, skipped, "more layer", "more layers");
        w.End();
    }
}

// Explains just the symbols this picture uses, and writes no heading when there are none. Each
// swatch is drawn first, then Beside moves on to the line it belongs to.
void AppendSymbolsLegend(TLegendWriter& w, std::string& out, const TScriptModel& model,
                         const TPreviewOptions& options) {
    // The same condition as in the title block, so the walk's counts and its symbols appear
    // together.
    const bool walk = !model.walk.empty() || (options.grid && options.grid->markLeftOut);
    const bool area = options.area && !options.area->polygons.empty();
    if (!options.grid && !walk && !area && model.inserts.empty()) return;
    w.Skip(8);
    w.Line("Symbols", "hd");
    if (!model.inserts.empty()) {
        AppendSquare(out, w.SwatchCentre(), "#333333");
        w.Beside("block insert: name, attribute values below");
    }
    if (options.grid) {
        // Runs from 8 to 24, centred on 16 like the squares (10 to 22) and the circles.
        out += "<line class=\"lgu\" x1=\"8\" x2=\"24\"";
        AppendNumberAttribute(out, "y1", w.SwatchCentre());
        AppendNumberAttribute(out, "y2", w.SwatchCentre());
        out += "/>\r\n";
        w.Beside("grid of the definition (not in the script)");
    }
    if (options.grid && options.grid->chosen) {
        AppendSquare(out, w.SwatchCentre(), "", "lgh");
        w.Beside("cell NrUrval does not choose");
    }
    if (area) {
        AppendSquare(out, w.SwatchCentre(), "", "lga");
        w.Beside("project area (the section's Area file)");
    }
    // What follows concerns the walk alone; markLeftOut makes `walk` true, so the left-out cell is
    // still reached.
    if (!walk) return;
    auto circle = [&out](double y, double r) {
        out += "<circle class=\"lgw\" cx=\"16\"";
        AppendNumberAttribute(out, "cy", y);
        AppendNumberAttribute(out, "r", r);
        out += "/>\r\n";
    };
    circle(w.SwatchCentre(), 6);
    w.Beside("view centre (-PAN), numbered in script order");
    // SwatchCentre stays put until Beside is called, so the two circles are concentric and form
    // the ring of a plotted centre.
    circle(w.SwatchCentre(), 7);
    circle(w.SwatchCentre(), 4.5);
    w.Beside("view centre where the drawing was plotted");
    // Has no swatch, as it continues the entry above.
    w.Beside("under it: the drawing saved there (SAVEAS)");
    if (options.grid && options.grid->markLeftOut) {
        AppendSquare(out, w.SwatchCentre(), "", "lgh");
        w.Beside("cell left out (no view centre in it)");
    }
}

void AppendNotUnderstood(TLegendWriter& w, const TScriptModel& model) {
    if (model.notUnderstoodCount == 0) return;
    w.Skip(8);
    w.Line("Not understood (not drawn)", "hd bad");
    const std::size_t listed = std::min(model.notUnderstood.size(), kMaxNotUnderstood);
    for (std::size_t k = 0; k < listed; ++k) {
        const TNotUnderstood& group = model.notUnderstood[k];
        std::string& head = w.Begin();
        head += "line ";
        AppendCount(head, group.firstLine);
        if (group.count > 1) {
            head += " and ";
            AppendCount(head, group.count - 1);
            head += " more";
        }
        head += ": ";
        AppendXmlText(head, group.reason);
        w.End();
        // The script's own line goes under the reason, indented 20 pixels further and therefore
        // cut four characters shorter.
        w.Begin("code", kSwatchTextLeft);
        w.Data(group.firstLineText, kMaxChars - 4);
        w.End();
    }
    // Counts commands, not groups: with 5 ungrouped commands and two unlisted groups of 3 and 1,
    // the line says 9 more.
    std::uint64_t rest = model.ungroupedCount;
    for (std::size_t k = listed; k < model.notUnderstood.size(); ++k)
        rest += model.notUnderstood[k].count;
    if (rest > 0) {
        std::string& line = w.Begin();
        line += "\xE2\x80\xA6 and ";
        AppendCounted(line, rest, "more command", "more commands");
        w.End();
    }
}

} // namespace

// Returns the legend's height measured from its own top, without `y`.
double AppendLegend(std::string& out, double x, double y, double width, const TScriptModel& model,
                    const TPreviewOptions& options, const TCellCoverage& coverage,
                    const TBox& extent, bool extentFromGrid) {
    out += "<g class=\"lg\" transform=\"translate(";
    AppendNumber(out, x);
    out += ' ';
    AppendNumber(out, y);
    out += ")\">\r\n";
    // Starts at 0 because the group's translate already carries the legend to (x, y).
    TLegendWriter w(out, 0);
    AppendTitleBlock(w, model, options, coverage, extent, extentFromGrid);
    w.Skip(8);
    // The frame's height is known only once the title block is written, so its rect follows the
    // text. SVG paints later elements on top, so a filled frame would hide the title.
    const double titleHeight = w.Y();
    out += "<rect class=\"frame\" x=\"0\" y=\"0\"";
    AppendNumberAttribute(out, "width", width);
    AppendNumberAttribute(out, "height", titleHeight);
    out += "/>\r\n";
    AppendLayers(w, out, model);
    AppendSymbolsLegend(w, out, model, options);
    AppendNotUnderstood(w, model);
    out += "</g>\r\n";
    // Leaves 6 pixels below the last baseline.
    return w.Y() + 6;
}
