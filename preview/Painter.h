// The one small drawing interface of the picture. What is drawn, in which order and
// colour, is decided once (the picture's drawing code); a painter only puts shapes on its
// surface: SVG text, a Qt widget, a GDI device context, or a recording in tests.
// Coordinates reach a painter already in view units (x right, y down), through the view
// transform below, so every painter draws the same figure and none does arithmetic on
// drawing units.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <span>
#include <string_view>
#include <vector>

#include "preview/ScriptModel.h"

struct TColour {
    std::uint8_t r = 0, g = 0, b = 0;
    bool operator==(const TColour&) const = default;
};

// Drawing units (y up) to view units (y down): view = (x * scale + dx, dy - y * scale).
// With scale 1 and no offsets every coordinate keeps its exact value, y negated.
struct TViewTransform {
    double scale = 1; // view units per drawing unit
    double dx = 0, dy = 0;

    TPoint ToView(TPoint p) const { return {p.x * scale + dx, dy - p.y * scale}; }
    TPoint ToDrawing(TPoint v) const { return {(v.x - dx) / scale, (dy - v.y) / scale}; }
};

class TPainter {
public:
    virtual ~TPainter() = default;

    virtual void Line(TPoint from, TPoint to, TColour colour) = 0;
    // Straight segments through `points`; `closed` joins the last point to the first.
    virtual void Polyline(std::span<const TPoint> points, bool closed, TColour colour) = 0;
    virtual void FilledPolygon(std::span<const TPoint> points, TColour fill) = 0;
    // Closed rings filled together by the even-odd rule, without an outline: a ring inside
    // another is a hole (an area with its islands).
    virtual void FilledRings(std::span<const std::vector<TPoint>> rings, TColour fill) = 0;
    // One line of Windows-1252 text at `at`, placed by `justification` as the CAD
    // program places it; `height` is its capital height in view units; `angle` in
    // degrees, counter-clockwise as seen on the surface.
    virtual void Text(TPoint at, double height, double angle, TJustification justification,
                      std::string_view text, TColour colour) = 0;
    // A circle filled with `fill` and outlined in `outline`; by default a polygon of 24
    // sides, close enough at the sizes the picture draws circles (a few pixels).
    virtual void Disc(TPoint centre, double radius, TColour outline, TColour fill) {
        std::array<TPoint, 24> points;
        for (std::size_t k = 0; k < points.size(); ++k) {
            const double a = 2 * std::numbers::pi * static_cast<double>(k) / points.size();
            points[k] = {centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)};
        }
        FilledPolygon(points, fill);
        Polyline(points, true, outline);
    }
};
