// The overlap of cells with an area, by its edges: a cell that an edge passes through
// overlaps the area (the area lies on one side of every edge), and a cell that no edge
// enters lies wholly inside or wholly outside, which its centre tells. So a whole grid
// costs the cells an edge passes plus a scanline per row, never cells times edges.
#include "scripts/AreaCells.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/box.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>
#include <boost/geometry/index/rtree.hpp>

namespace bg = boost::geometry;
namespace bgi = boost::geometry::index;

namespace {

using TPoint = bg::model::d2::point_xy<double>;
using TBox = bg::model::box<TPoint>;
// Counter-clockwise outer rings, clockwise holes, closed: what bg::correct makes of any.
using TPolygon = bg::model::polygon<TPoint, false, true>;

// No drawing has coordinates this large; below it every difference and product of two
// coordinates stays a finite number.
constexpr double kLargestCoordinate = 1e100;

struct TEdge {
    double x0, y0, x1, y1;
    double XAt(double y) const { return x0 + (y - y0) * (x1 - x0) / (y1 - y0); }
    double MinY() const { return std::min(y0, y1); }
    double MaxY() const { return std::max(y0, y1); }
    // +1 upwards, -1 downwards: the step of the winding number across it.
    int Direction() const { return y1 > y0 ? 1 : -1; }
};

double Orientation(const TEdge& e, double x, double y) {
    return (e.x1 - e.x0) * (y - e.y0) - (e.y1 - e.y0) * (x - e.x0);
}

// Whether the edge meets the open rectangle: by separating axes, the rectangle's two
// and the edge's normal, where touching separates (the rectangle is open). Exact for
// edges on a rectangle's side or through its corner, the cases that decide most grids.
bool PassesThrough(const TEdge& e, double xmin, double ymin, double xmax, double ymax) {
    if (!(xmin < xmax && ymin < ymax)) return false;
    if (!(std::min(e.x0, e.x1) < xmax && std::max(e.x0, e.x1) > xmin)) return false;
    if (!(std::min(e.y0, e.y1) < ymax && std::max(e.y0, e.y1) > ymin)) return false;
    bool below = false, above = false;
    for (const auto& [x, y] : {std::pair{xmin, ymin}, std::pair{xmax, ymin}, std::pair{xmin, ymax},
                               std::pair{xmax, ymax}}) {
        const double side = Orientation(e, x, y);
        below = below || side < 0;
        above = above || side > 0;
    }
    return below && above;
}

bool Usable(const TAreaRing& ring) {
    for (const TAreaPoint& p : ring)
        if (!(std::abs(p.x) <= kLargestCoordinate && std::abs(p.y) <= kLargestCoordinate))
            return false;
    return true;
}

// Whether the ring encloses anything: not all of its points on one line.
bool Encloses(const TAreaRing& ring) {
    if (ring.size() < 3) return false;
    const TAreaPoint& a = ring[0];
    std::size_t other = 1;
    while (other < ring.size() && ring[other].x == a.x && ring[other].y == a.y)
        ++other;
    if (other == ring.size()) return false;
    const TEdge line{a.x, a.y, ring[other].x, ring[other].y};
    for (const TAreaPoint& p : ring)
        if (Orientation(line, p.x, p.y) != 0) return true;
    return false;
}

bg::model::ring<TPoint, false, true> BoostRing(const TAreaRing& ring) {
    bg::model::ring<TPoint, false, true> out;
    out.reserve(ring.size() + 1);
    for (const TAreaPoint& p : ring)
        out.emplace_back(p.x, p.y);
    return out;
}

} // namespace

struct TAreaCells::TShape {
    std::vector<TEdge> edges;
    TExtent extent;
    bool empty = true;
    using TIndexed = std::pair<TBox, std::uint32_t>;
    bgi::rtree<TIndexed, bgi::rstar<16>> index;

    void AddRing(const bg::model::ring<TPoint, false, true>& ring) {
        for (std::size_t i = 0; i + 1 < ring.size(); ++i) {
            const TPoint& a = ring[i];
            const TPoint& b = ring[i + 1];
            if (a.x() == b.x() && a.y() == b.y()) continue;
            edges.push_back({a.x(), a.y(), b.x(), b.y()});
        }
    }

    // The winding number of a point that lies on no edge, from the edges the horizontal
    // line through it crosses on its left (each edge counted for y0 <= y < y1 or the reverse).
    int WindingAt(double x, double y) const {
        if (!(x > extent.xmin)) return 0; // left of every edge
        int winding = 0;
        const TBox ray(TPoint(extent.xmin, y), TPoint(x, y));
        for (auto it = index.qbegin(bgi::intersects(ray)); it != index.qend(); ++it) {
            const TEdge& e = edges[it->second];
            if (e.MinY() <= y && y < e.MaxY() && e.XAt(y) < x) winding += e.Direction();
        }
        return winding;
    }
};

TAreaCells::TAreaCells(const TArea& area) : shape_(std::make_unique<TShape>()) {
    TShape& shape = *shape_;
    for (const TAreaPolygon& polygon : area.polygons) {
        if (!Usable(polygon.outer) || !Encloses(polygon.outer)) continue;
        TPolygon corrected;
        corrected.outer() = BoostRing(polygon.outer);
        for (const TAreaRing& hole : polygon.holes)
            if (Usable(hole) && Encloses(hole)) corrected.inners().push_back(BoostRing(hole));
        bg::correct(corrected);
        const TBox box = bg::return_envelope<TBox>(corrected.outer());
        const TExtent extent{box.min_corner().x(), box.min_corner().y(), box.max_corner().x(),
                             box.max_corner().y()};
        if (shape.empty) {
            shape.extent = extent;
        } else {
            shape.extent = {
                std::min(shape.extent.xmin, extent.xmin), std::min(shape.extent.ymin, extent.ymin),
                std::max(shape.extent.xmax, extent.xmax), std::max(shape.extent.ymax, extent.ymax)};
        }
        shape.empty = false;
        shape.AddRing(corrected.outer());
        for (const auto& hole : corrected.inners())
            shape.AddRing(hole);
    }
    std::vector<TShape::TIndexed> boxes;
    boxes.reserve(shape.edges.size());
    for (std::size_t i = 0; i < shape.edges.size(); ++i) {
        const TEdge& e = shape.edges[i];
        boxes.emplace_back(
            TBox(TPoint(std::min(e.x0, e.x1), e.MinY()), TPoint(std::max(e.x0, e.x1), e.MaxY())),
            static_cast<std::uint32_t>(i));
    }
    // Built from the whole range at once: packed, quicker to build and to query.
    shape.index = decltype(shape.index)(boxes.begin(), boxes.end());
}
TAreaCells::~TAreaCells() = default;
TAreaCells::TAreaCells(TAreaCells&&) noexcept = default;
TAreaCells& TAreaCells::operator=(TAreaCells&&) noexcept = default;

bool TAreaCells::Overlaps(double xmin, double ymin, double xmax, double ymax) const {
    const TShape& shape = *shape_;
    if (shape.empty || !(xmin < xmax && ymin < ymax)) return false;
    const TBox box(TPoint(xmin, ymin), TPoint(xmax, ymax));
    for (auto it = shape.index.qbegin(bgi::intersects(box)); it != shape.index.qend(); ++it)
        if (PassesThrough(shape.edges[it->second], xmin, ymin, xmax, ymax)) return true;
    return shape.WindingAt(xmin / 2 + xmax / 2, ymin / 2 + ymax / 2) != 0;
}

TAreaCells::TExtent TAreaCells::Extent() const {
    return shape_->extent;
}

bool TAreaCells::Empty() const {
    return shape_->empty;
}

TAreaCells::TGridOverlap TAreaCells::OverlapGrid(std::span<const double> xs,
                                                 std::span<const double> ys) const {
    const std::size_t columns = xs.empty() ? 0 : xs.size() - 1;
    const std::size_t rows = ys.empty() ? 0 : ys.size() - 1;
    TGridOverlap grid(columns, rows);
    const TShape& shape = *shape_;
    if (shape.empty || columns == 0 || rows == 0) return grid;

    // The cells the edges pass through, column by column along each edge.
    const auto firstAbove = [](std::span<const double> bounds, double v) {
        return static_cast<std::size_t>(std::upper_bound(bounds.begin(), bounds.end(), v) -
                                        bounds.begin());
    };
    for (const TEdge& e : shape.edges) {
        const double left = std::min(e.x0, e.x1), right = std::max(e.x0, e.x1);
        // The columns whose open inside the edge's x-range meets: xs[i] < right and
        // xs[i + 1] > left (none for an edge along a boundary).
        const std::size_t firstColumn = firstAbove(xs, left);
        for (std::size_t i = firstColumn == 0 ? 0 : firstColumn - 1; i < columns && xs[i] < right;
             ++i) {
            // The edge's rows within the column: a guess, widened by a row each way, that
            // the exact test of each cell then decides.
            double ylow = e.MinY(), yhigh = e.MaxY();
            if (e.x0 != e.x1) {
                const double t0 = std::clamp((xs[i] - e.x0) / (e.x1 - e.x0), 0.0, 1.0);
                const double t1 = std::clamp((xs[i + 1] - e.x0) / (e.x1 - e.x0), 0.0, 1.0);
                const double ya = e.y0 + t0 * (e.y1 - e.y0), yb = e.y0 + t1 * (e.y1 - e.y0);
                ylow = std::min(ya, yb);
                yhigh = std::max(ya, yb);
            }
            const std::size_t low = firstAbove(ys, ylow);
            const std::size_t end = std::min(rows, firstAbove(ys, yhigh) + 1);
            for (std::size_t j = low < 2 ? 0 : low - 2; j < end; ++j)
                if (PassesThrough(e, xs[i], ys[j], xs[i + 1], ys[j + 1]))
                    grid.flags_[i * rows + j] = true;
        }
    }

    // The others by their centres: a scanline per row through the centres, with the edges
    // it meets kept as the rows go up.
    std::vector<std::uint32_t> order;
    order.reserve(shape.edges.size());
    for (std::size_t k = 0; k < shape.edges.size(); ++k)
        if (shape.edges[k].y0 != shape.edges[k].y1) order.push_back(static_cast<std::uint32_t>(k));
    std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        return shape.edges[a].MinY() < shape.edges[b].MinY();
    });
    std::vector<std::uint32_t> active;
    std::vector<std::pair<double, int>> crossings;
    std::size_t next = 0;
    for (std::size_t j = 0; j < rows; ++j) {
        if (!(ys[j] < ys[j + 1])) continue;
        const double y = ys[j] / 2 + ys[j + 1] / 2;
        while (next < order.size() && shape.edges[order[next]].MinY() <= y)
            active.push_back(order[next++]);
        std::erase_if(active, [&](std::uint32_t k) { return shape.edges[k].MaxY() <= y; });
        crossings.clear();
        for (const std::uint32_t k : active)
            crossings.emplace_back(shape.edges[k].XAt(y), shape.edges[k].Direction());
        std::sort(crossings.begin(), crossings.end(),
                  [](const auto& a, const auto& b) { return a.first < b.first; });
        int winding = 0;
        std::size_t passed = 0;
        for (std::size_t i = 0; i < columns; ++i) {
            const double x = xs[i] / 2 + xs[i + 1] / 2;
            while (passed < crossings.size() && crossings[passed].first < x)
                winding += crossings[passed++].second;
            if (winding != 0 && xs[i] < xs[i + 1]) grid.flags_[i * rows + j] = true;
        }
    }
    return grid;
}
