// Which cells of a grid an area covers: a cell counts when its inside overlaps the area's
// inside; touching along an edge or at a corner does not.
// The area's inside is what its rings enclose by the nonzero winding rule, each outer ring
// turned counter-clockwise and each hole clockwise first: so holes are taken out, polygons
// that overlap add up, and a ring that crosses itself (invalid, but common in hand-made
// files) keeps every loop it draws. Rings without area, and polygons with a coordinate
// beyond +-1e100 (no drawing has such), are passed over.
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <vector>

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

    // Which cells of a whole grid overlap, at once: `xs` and `ys` are the ascending
    // boundaries of its columns and rows (one more than the cells along each axis).
    // Takes time near the cells plus the crossings of the area's edges with rows and
    // columns, not cells times edges.
    class TGridOverlap {
    public:
        TGridOverlap(std::size_t columns, std::size_t rows)
            : rows_(rows), flags_(columns * rows, false) {}
        // Column i and row j counted from the lowest coordinate.
        bool At(std::size_t i, std::size_t j) const { return flags_[i * rows_ + j]; }

    private:
        friend class TAreaCells;
        std::size_t rows_;
        std::vector<bool> flags_;
    };
    TGridOverlap OverlapGrid(std::span<const double> xs, std::span<const double> ys) const;

private:
    struct TShape;
    std::unique_ptr<TShape> shape_;
};
