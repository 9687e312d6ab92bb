// Closed boundaries, as CAD files draw them, made into the polygons of an area: each
// boundary alone, then all of them nested by the rule CAD hatching follows.
#pragma once

#include <cstddef>
#include <vector>

#include "definitions/Area.h"

// The box around points; empty until the first point.
struct TRingBox {
    double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    bool empty = true;
    void Add(TAreaPoint point);
    // Whether `inner` lies in this box, edges included.
    bool Holds(const TRingBox& inner) const;
};

// Twice the ring's area, positive when its points run counter-clockwise.
double DoubleRingArea(const TAreaRing& ring);

// Drops each point equal to the one before it (the last compared with the first). False
// when what is left has no inside: fewer than 3 points, or an area no larger than rounding
// (1e-12 of the square of the ring's larger side).
bool TidyAreaRing(TAreaRing& ring);

// Polygons of tidy rings that do not cross one another: a ring inside an odd number of
// others is a hole of the ring directly around it, one inside an even number (none
// included) the outer ring of a polygon of its own. A ring lies inside another when a point
// of it that is not on the other's boundary (a vertex, else the middle of an edge) is
// inside. Outer rings run counter-clockwise, holes clockwise; polygons come in the order of
// their outer rings, holes in the order of the rings. A ring equal to one before it (the same
// points in turn, from any start, in either direction) is read once; returns how many such
// repeats were dropped. Boxes first: a ring is tested only against rings of a larger area
// whose box holds its box.
std::size_t NestAreaRings(std::vector<TAreaRing> rings, std::vector<TAreaPolygon>& polygons);
