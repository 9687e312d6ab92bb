// The part of a segment inside a rectangle, for every painter that must not hand its surface
// a coordinate far beyond it.
#pragma once

#include "preview/ScriptModel.h"

// Cuts the segment from `from` to `to` to the rectangle (Liang-Barsky), its ends kept on
// or inside its edges; false when nothing of it is inside or an end is not finite.
bool ClipSegment(TPoint& from, TPoint& to, double left, double top, double right, double bottom);
