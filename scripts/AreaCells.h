// Which cells of a grid an area covers: a cell counts when its inside overlaps the area's
// inside; touching along an edge or at a corner does not.
#pragma once

#include <memory>

#include "definitions/Area.h"

class TAreaCells {
public:
    explicit TAreaCells(const TArea& area);
    ~TAreaCells();
    TAreaCells(TAreaCells&&) noexcept;
    TAreaCells& operator=(TAreaCells&&) noexcept;

    // Whether the rectangle's inside overlaps the area's inside (xmin <= xmax, ymin <= ymax).
    bool Overlaps(double xmin, double ymin, double xmax, double ymax) const;
    // The area's extent; all zero for an area without polygons.
    struct TExtent {
        double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
    };
    TExtent Extent() const;
    bool Empty() const;

private:
    struct TShape;
    std::unique_ptr<TShape> shape_;
};
