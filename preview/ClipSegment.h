// The part of a segment inside a rectangle, for every painter that must not hand its surface
// a coordinate far beyond it.
#pragma once

#include <span>
#include <vector>

#include "preview/ScriptModel.h"

// Cuts the segment from `from` to `to` to the rectangle (Liang-Barsky), its ends kept on
// or inside its edges; false when nothing of it is inside or an end is not finite.
bool ClipSegment(TPoint& from, TPoint& to, double left, double top, double right, double bottom);

// The part of a polygon inside the rectangle (Sutherland-Hodgman): what lies outside is
// replaced by pieces of the rectangle's edges, so the inside fills the same. Fewer than
// three points when nothing of it is inside.
std::vector<TPoint> ClipPolygon(std::span<const TPoint> points, double left, double top,
                                double right, double bottom);
