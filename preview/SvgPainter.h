// A painter that writes SVG elements: view units are the SVG's user units, so with the
// transform of scale 1 and no offset every coordinate is the drawing's own, y negated.
// Items of one colour in a row share a group; each text height gets a CSS class.
#pragma once

#include <map>
#include <string>

#include "preview/Painter.h"

class TSvgPainter : public TPainter {
public:
    // Appends to `out`, which must outlive the painter.
    explicit TSvgPainter(std::string& out) : out_(out) {}

    void Line(TPoint from, TPoint to, TColour colour) override;
    void Polyline(std::span<const TPoint> points, bool closed, TColour colour) override;
    void FilledPolygon(std::span<const TPoint> points, TColour fill) override;
    void FilledRings(std::span<const std::vector<TPoint>> rings, TColour fill) override;
    void Text(TPoint at, double height, double angle, TJustification justification,
              std::string_view text, TColour colour) override;
    void Disc(TPoint centre, double radius, TColour outline, TColour fill) override;

    // Closes the open colour group; call before writing anything else to `out`.
    void Finish();
    // The classes of the text heights used: ".h0{font-size:...px}" and the fixed rules
    // of the painter's elements.
    void AppendCss(std::string& css) const;

private:
    void Colour(TColour colour);
    void AppendPoints(std::span<const TPoint> points);

    std::string& out_;
    bool open_ = false;
    bool rings_ = false; // FilledRings was used: its rule goes into the style sheet
    TColour colour_;
    std::map<double, std::size_t> heights_;
};
