#include "preview/SvgPainter.h"

#include <array>

#include "preview/PictureParts.h"
#include "preview/SvgText.h"

namespace {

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
    const TJustificationStyle& style =
        kJustificationStyles[static_cast<std::size_t>(justification)];
    out_ += "<text class=\"";
    out_ += style.cssClass;
    out_ += " h";
    AppendCount(out_, heights_.try_emplace(height, heights_.size()).first->second);
    out_ += '"';
    AppendNumberAttribute(out_, "x", at.x);
    AppendNumberAttribute(out_, "y", at.y);
    if (!style.dy.empty()) {
        out_ += " dy=\"";
        out_ += style.dy;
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
    for (const auto& [height, index] : heights_) {
        css += ".h";
        AppendCount(css, index);
        css += "{font-size:";
        AppendNumber(css, height / CapHeightEm);
        css += "px}\r\n";
    }
}
