#include "preview/SvgPainter.h"

#include <array>

#include "preview/PictureParts.h"
#include "preview/SvgText.h"
#include "preview/TextPlacement.h"

namespace {

// The style class of each justification's texts, in the order of TJustification; the
// picture's rules give each its text-anchor.
constexpr std::array<std::string_view, 13> kJustificationClasses = {
    "jTL", "jTC", "jTR", "jML", "jMC", "jMR", "jBL", "jBC", "jBR", "jL", "jC", "jR", "jM"};

// The baseline's offset of each justification as its texts' `dy` in em ("" for none),
// the leading zero left out as CSS allows (".73em").
const std::array<std::string, 13>& JustificationDy() {
    static const std::array<std::string, 13> dy = [] {
        std::array<std::string, 13> all;
        for (std::size_t j = 0; j < all.size(); ++j) {
            const double em =
                TextPlacement(static_cast<TJustification>(j)).baselineDrop * CapHeightEm;
            if (em == 0) continue;
            std::string text;
            AppendPlainNumber(text, em);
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
        out += kDigits[v / 16];
        out += kDigits[v % 16];
    }
}

} // namespace

void TSvgPainter::Colour(TColour colour) {
    if (open_ && colour == colour_) return;
    Finish();
    out_ += "<g fill=\"";
    AppendHex(out_, colour);
    out_ += "\" stroke=\"";
    AppendHex(out_, colour);
    out_ += "\">\r\n";
    open_ = true;
    colour_ = colour;
}

void TSvgPainter::Finish() {
    if (open_) out_ += "</g>\r\n";
    open_ = false;
}

void TSvgPainter::AppendPoints(std::span<const TPoint> points) {
    out_ += " points=\"";
    for (std::size_t k = 0; k < points.size(); ++k) {
        if (k > 0) out_ += ' ';
        AppendNumber(out_, points[k].x);
        out_ += ',';
        AppendNumber(out_, points[k].y);
    }
    out_ += '"';
}

void TSvgPainter::Line(TPoint from, TPoint to, TColour colour) {
    Colour(colour);
    out_ += "<line";
    AppendNumberAttribute(out_, "x1", from.x);
    AppendNumberAttribute(out_, "y1", from.y);
    AppendNumberAttribute(out_, "x2", to.x);
    AppendNumberAttribute(out_, "y2", to.y);
    out_ += "/>\r\n";
}

void TSvgPainter::Polyline(std::span<const TPoint> points, bool closed, TColour colour) {
    Colour(colour);
    out_ += closed ? "<polygon class=\"o\"" : "<polyline";
    AppendPoints(points);
    out_ += "/>\r\n";
}

void TSvgPainter::FilledPolygon(std::span<const TPoint> points, TColour fill) {
    Colour(fill);
    out_ += "<polygon class=\"f\"";
    AppendPoints(points);
    out_ += "/>\r\n";
}

void TSvgPainter::FilledRings(std::span<const std::vector<TPoint>> rings, TColour fill) {
    Colour(fill);
    rings_ = true;
    out_ += "<path class=\"f r\" d=\"";
    bool first = true;
    for (const std::vector<TPoint>& ring : rings) {
        for (std::size_t k = 0; k < ring.size(); ++k) {
            if (!first) out_ += ' ';
            first = false;
            out_ += k == 0 ? "M" : "L";
            AppendNumber(out_, ring[k].x);
            out_ += ',';
            AppendNumber(out_, ring[k].y);
        }
        if (!ring.empty()) out_ += 'Z';
    }
    out_ += "\"/>\r\n";
}

void TSvgPainter::Disc(TPoint centre, double radius, TColour outline, TColour fill) {
    Colour(outline);
    out_ += "<circle";
    AppendNumberAttribute(out_, "cx", centre.x);
    AppendNumberAttribute(out_, "cy", centre.y);
    AppendNumberAttribute(out_, "r", radius);
    out_ += " fill=\"";
    AppendHex(out_, fill);
    out_ += "\"/>\r\n";
}

void TSvgPainter::Text(TPoint at, double height, double angle, TJustification justification,
                       std::string_view text, TColour colour) {
    Colour(colour);
    const auto j = static_cast<std::size_t>(justification);
    out_ += "<text class=\"";
    out_ += kJustificationClasses[j];
    out_ += " h";
    AppendCount(out_, heights_.try_emplace(height, heights_.size()).first->second);
    out_ += '"';
    AppendNumberAttribute(out_, "x", at.x);
    AppendNumberAttribute(out_, "y", at.y);
    if (const std::string& dy = JustificationDy()[j]; !dy.empty()) {
        out_ += " dy=\"";
        out_ += dy;
        out_ += '"';
    }
    if (angle != 0) {
        // Counter-clockwise on the surface is a negative rotation in SVG (y down).
        out_ += " transform=\"rotate(";
        AppendNumber(out_, -angle);
        out_ += ' ';
        AppendNumber(out_, at.x);
        out_ += ' ';
        AppendNumber(out_, at.y);
        out_ += ")\"";
    }
    out_ += '>';
    AppendXmlText(out_, text);
    out_ += "</text>\r\n";
}

void TSvgPainter::AppendCss(std::string& css) const {
    css += ".o{fill:none}\r\n.f{stroke:none}\r\n";
    if (rings_) css += ".r{fill-rule:evenodd}\r\n"; // a ring inside another is a hole
    for (const auto& [height, index] : heights_) {
        css += ".h";
        AppendCount(css, index);
        css += "{font-size:";
        AppendNumber(css, height / CapHeightEm);
        css += "px}\r\n";
    }
}
