// A painter that writes SVG elements: view units are the SVG's user units, so with the
// transform of scale 1 and no offset every coordinate is the drawing's own, y negated.
// Items of one colour in a row share a group; each text height gets a CSS class.
#pragma once

#include <limits>
#include <map>
#include <string>

#include "preview/Painter.h"

class TOutputSink;

class TSvgPainter : public TPainter {
public:
    // Appends to `out`, which must outlive the painter; with a sink, `out` goes there
    // whenever it holds a block (OutputBlockBytes), so that it does not grow with the
    // picture. Without `out` the painter writes nothing and only works out the classes
    // (a first pass, so that the style sheet can precede the drawing: see UseClassesOf).
    explicit TSvgPainter(std::string* out, TOutputSink* sink = nullptr) : out_(out), sink_(sink) {}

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
    // Takes the classes a first pass over the same drawing worked out, so that the style
    // sheet (AppendCss) is complete before this painter draws.
    void UseClassesOf(const TSvgPainter& first);
    // Hands `out` to the sink once it holds a block.
    void Spill();

private:
    void Colour(TColour colour);
    void AppendPoints(std::span<const TPoint> points);
    std::size_t HeightClass(double height);

    std::string* out_;
    TOutputSink* sink_;
    bool open_ = false;
    bool rings_ = false; // FilledRings was used: its rule goes into the style sheet
    TColour colour_;
    std::map<double, std::size_t> heights_;
    // The class of the last height: texts in a row mostly share one.
    double lastHeight_ = std::numeric_limits<double>::quiet_NaN();
    std::size_t lastClass_ = 0;
};
