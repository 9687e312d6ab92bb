/*
 * Turns drawing calls into SVG text appended to a string. Each element first passes through
 * Colour, which hands a full block to the sink and then keeps or replaces the open colour group,
 * so that fill and stroke are written once for a run of one colour. Text heights and the use of
 * rings are noted even when there is no output string, because AppendCss builds its rules from
 * them. Finish has to come after the last element, or the last group stays unclosed.
 */
#include "preview/SvgPainter.h"

#include <array>

#include "preview/PictureParts.h"
#include "preview/SvgText.h"
#include "preview/TextPlacement.h"
#include "scripts/OutputFrame.h"

namespace {

// The style class of each justification's texts, in the order of TJustification; the
// picture's rules give each its text-anchor.
constexpr std::array<std::string_view, 13> kJustificationClasses = {
    "jTL", "jTC", "jTR", "jML", "jMC", "jMR", "jBL", "jBC", "jBR", "jL", "jC", "jR", "jM"};

// The baseline's offset of each justification as its texts' `dy` in em ("" for none),
// the leading zero left out as CSS allows (".73em").
const std::array<std::string, 13>& JustificationDy() {
    // Built once, on the first call. The unit em makes one value per justification serve all
    // heights: the font size is height / CapHeightEm, so a drop of 1 at height 10 moves the text
    // by 10 units whatever CapHeightEm is.
    static const std::array<std::string, 13> dy = [] {
        std::array<std::string, 13> all;
        for (std::size_t j = 0; j < all.size(); ++j) {
            const double em =
                TextPlacement(static_cast<TJustification>(j)).baselineDrop * CapHeightEm;
            // The entry stays empty, which tells Text to leave out the attribute.
            if (em == 0) continue;
            std::string text;
            AppendPlainNumber(text, em);
            // Skips the sign, so that "-0.73" becomes "-.73" just as "0.73" becomes ".73".
            const std::size_t digits = text[0] == '-' ? 1 : 0;
            if (text.compare(digits, 2, "0.") == 0) text.erase(digits, 1);
            all[j] = text + "em";
        }
        return all;
    }();
    return dy;
}

void AppendHex(std::string& out, TColour c) {
    static constexpr std::string_view kDigits = "0123456789abcdef";
    out += '#';
    for (const std::uint8_t v : {c.r, c.g, c.b}) {
        // High digit first: 200 gives 12 and 8, so "c8".
        out += kDigits[v / 16];
        out += kDigits[v % 16];
    }
}

} // namespace

// Needs an output string; callers test for it first. A group may stay open across a spill, since
// its closing tag is simply appended later.
void TSvgPainter::Colour(TColour colour) {
    Spill(); // between elements: every element starts here
    std::string& out = *out_;
    if (open_ && colour == colour_) return;
    Finish();
    out += "<g fill=\"";
    AppendHex(out, colour);
    out += "\" stroke=\"";
    AppendHex(out, colour);
    out += "\">\r\n";
    open_ = true;
    colour_ = colour;
}

// Harmless when repeated. Drawing may go on afterwards: with open_ false, the next element starts
// a new group even in the same colour.
void TSvgPainter::Finish() {
    if (!out_) return;
    std::string& out = *out_;
    if (open_) out += "</g>\r\n";
    open_ = false;
}

void TSvgPainter::AppendPoints(std::span<const TPoint> points) {
    std::string& out = *out_;
    out += " points=\"";
    for (std::size_t k = 0; k < points.size(); ++k) {
        if (k > 0) out += ' ';
        AppendNumber(out, points[k].x);
        out += ',';
        AppendNumber(out, points[k].y);
    }
    out += '"';
}

void TSvgPainter::Line(TPoint from, TPoint to, TColour colour) {
    if (!out_) return;
    std::string& out = *out_;
    Colour(colour);
    out += "<line";
    AppendNumberAttribute(out, "x1", from.x);
    AppendNumberAttribute(out, "y1", from.y);
    AppendNumberAttribute(out, "x2", to.x);
    AppendNumberAttribute(out, "y2", to.y);
    out += "/>\r\n";
}

void TSvgPainter::Polyline(std::span<const TPoint> points, bool closed, TColour colour) {
    if (!out_) return;
    std::string& out = *out_;
    Colour(colour);
    // Class "o" stops a closed outline from taking the fill of its group.
    out += closed ? "<polygon class=\"o\"" : "<polyline";
    AppendPoints(points);
    out += "/>\r\n";
}

void TSvgPainter::FilledPolygon(std::span<const TPoint> points, TColour fill) {
    if (!out_) return;
    std::string& out = *out_;
    Colour(fill);
    out += "<polygon class=\"f\"";
    AppendPoints(points);
    out += "/>\r\n";
}

void TSvgPainter::FilledRings(std::span<const std::vector<TPoint>> rings, TColour fill) {
    // Set before the test for output, so that a pass without output still records it.
    rings_ = true;
    if (!out_) return;
    std::string& out = *out_;
    Colour(fill);
    out += "<path class=\"f r\" d=\"";
    // Spans all rings, so a space also separates one ring from the next: "M0,0 L4,0 L4,4Z M1,1".
    // An empty ring adds nothing.
    bool first = true;
    for (const std::vector<TPoint>& ring : rings) {
        for (std::size_t k = 0; k < ring.size(); ++k) {
            if (!first) out += ' ';
            first = false;
            out += k == 0 ? "M" : "L";
            AppendNumber(out, ring[k].x);
            out += ',';
            AppendNumber(out, ring[k].y);
        }
        if (!ring.empty()) out += 'Z';
    }
    out += "\"/>\r\n";
}

void TSvgPainter::Disc(TPoint centre, double radius, TColour outline, TColour fill) {
    if (!out_) return;
    std::string& out = *out_;
    Colour(outline);
    out += "<circle";
    AppendNumberAttribute(out, "cx", centre.x);
    AppendNumberAttribute(out, "cy", centre.y);
    AppendNumberAttribute(out, "r", radius);
    // Overrides the group's fill for this element; the outline still comes from the group's
    // stroke.
    out += " fill=\"";
    AppendHex(out, fill);
    out += "\"/>\r\n";
}

void TSvgPainter::Text(TPoint at, double height, double angle, TJustification justification,
                       std::string_view text, TColour colour) {
    // Comes before the test for output, so that a first pass collects the heights.
    const std::size_t heightClass = HeightClass(height);
    if (!out_) return;
    std::string& out = *out_;
    Colour(colour);
    const auto j = static_cast<std::size_t>(justification);
    out += "<text class=\"";
    out += kJustificationClasses[j];
    out += " h";
    AppendCount(out, heightClass);
    out += '"';
    AppendNumberAttribute(out, "x", at.x);
    AppendNumberAttribute(out, "y", at.y);
    if (const std::string& dy = JustificationDy()[j]; !dy.empty()) {
        out += " dy=\"";
        out += dy;
        out += '"';
    }
    if (angle != 0) {
        // Counter-clockwise on the surface is a negative rotation in SVG (y down).
        out += " transform=\"rotate(";
        AppendNumber(out, -angle);
        out += ' ';
        // Without a centre, SVG would rotate about the origin and carry the text away from its
        // point.
        AppendNumber(out, at.x);
        out += ' ';
        AppendNumber(out, at.y);
        out += ")\"";
    }
    out += '>';
    AppendXmlText(out, text);
    out += "</text>\r\n";
}

std::size_t TSvgPainter::HeightClass(double height) {
    // The initial NaN differs from every number, so the first text always reaches the map.
    if (height != lastHeight_) {
        lastHeight_ = height;
        // A new height gets the map's size before insertion, a known one keeps its number: 2.5, 5,
        // 2.5 give 0, 1, 0.
        lastClass_ = heights_.try_emplace(height, heights_.size()).first->second;
    }
    return lastClass_;
}

void TSvgPainter::UseClassesOf(const TSvgPainter& first) {
    heights_ = first.heights_;
    rings_ = first.rings_;
    // Drops the remembered class, which may belong to the numbering just replaced.
    lastHeight_ = std::numeric_limits<double>::quiet_NaN();
}

// Less than a block stays in the string, so whoever owns it must write out the rest at the end.
void TSvgPainter::Spill() {
    if (sink_ && out_ && out_->size() >= OutputBlockBytes) {
        sink_->Write(*out_);
        out_->clear();
    }
}

void TSvgPainter::AppendCss(std::string& css) const {
    css += ".o{fill:none}\r\n.f{stroke:none}\r\n";
    if (rings_) css += ".r{fill-rule:evenodd}\r\n"; // a ring inside another is a hole
    // Runs by rising height, not by class number, so ".h1" may precede ".h0".
    for (const auto& [height, index] : heights_) {
        css += ".h";
        AppendCount(css, index);
        css += "{font-size:";
        AppendNumber(css, height / CapHeightEm);
        css += "px}\r\n";
    }
}
