/*
 * Turns loose closed rings into polygons with holes. A caller first passes each ring through
 * TidyAreaRing and drops those it refuses, then hands the rest to NestAreaRings together. There
 * the rings are brought into one form and sorted by area, each looks back through the larger ones
 * for its parent, and the depth so found makes it an outer ring or a hole. The signed area from
 * DoubleRingArea serves throughout: to refuse flat rings, to turn them one way and to sort them.
 */
#include "definitions/AreaRings.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <utility>

namespace {

// Exact comparison, with no tolerance: points that differ only by rounding stay two points.
bool Same(TAreaPoint a, TAreaPoint b) {
    return a.x == b.x && a.y == b.y;
}

bool Before(TAreaPoint a, TAreaPoint b) {
    return a.x < b.x || (a.x == b.x && a.y < b.y);
}

// Boundary is an answer of its own because rings may touch: a shared point does not tell on which
// side the rest of a ring lies.
enum class TWhere { Inside, Outside, Boundary };

// Crossings of a ray to the right of the point, each edge's side taken from one cross
// product so that a vertex on the ray's line counts once.
TWhere PointInRing(TAreaPoint p, const TAreaRing& ring) {
    bool inside = false;
    const std::size_t count = ring.size();
    for (std::size_t i = 0; i < count; ++i) {
        const TAreaPoint a = ring[i];
        // The remainder joins the last point to the first, as rings do not repeat their first
        // point.
        const TAreaPoint b = ring[(i + 1) % count];
        // Positive when p lies left of the edge from a to b. For a = (4,0), b = (4,4) and p =
        // (1,1) it is 0*1 - 4*(-3) = 12: the edge rises to the right of p, so the ray crosses it.
        const double cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        // A zero only puts p on the endless line through the edge; the range tests keep it to the
        // edge itself. They come before the crossing test, so a point on an edge is never counted
        // as in or out.
        if (cross == 0 && std::min(a.x, b.x) <= p.x && p.x <= std::max(a.x, b.x) &&
            std::min(a.y, b.y) <= p.y && p.y <= std::max(a.y, b.y))
            return TWhere::Boundary;
        if ((a.y <= p.y && b.y > p.y && cross > 0) || (a.y > p.y && b.y <= p.y && cross < 0))
            inside = !inside;
    }
    return inside ? TWhere::Inside : TWhere::Outside;
}

bool RingInside(const TAreaRing& inner, const TAreaRing& outer) {
    // As the rings do not cross, the first vertex off the boundary decides for the whole ring.
    for (const TAreaPoint& point : inner) {
        const TWhere where = PointInRing(point, outer);
        if (where != TWhere::Boundary) return where == TWhere::Inside;
    }
    // Reached when every vertex touches the outer ring. In the square from (0,0) to (4,4), the
    // diamond (2,0), (4,2), (2,4), (0,2) is such a ring; the middle of its first edge, (3,1), is
    // inside and settles it.
    const std::size_t count = inner.size();
    for (std::size_t i = 0; i < count; ++i) {
        const TAreaPoint a = inner[i];
        const TAreaPoint b = inner[(i + 1) % count];
        const TWhere where = PointInRing({(a.x + b.x) / 2, (a.y + b.y) / 2}, outer);
        if (where != TWhere::Boundary) return where == TWhere::Inside;
    }
    return false; // the same boundary
}

// The ring counter-clockwise from its lowest point (least x, then least y): equal rings
// then hold equal points in the same order.
void Canonical(TAreaRing& ring) {
    // Turning comes before rotating, since a reversal would move the lowest point away from the
    // front.
    if (DoubleRingArea(ring) < 0) std::reverse(ring.begin(), ring.end());
    std::rotate(ring.begin(), std::min_element(ring.begin(), ring.end(), Before), ring.end());
}

} // namespace

void TRingBox::Add(TAreaPoint point) {
    // The first point sets all four sides; the zeros they start with would otherwise stretch the
    // box to the origin.
    if (empty) {
        xmin = xmax = point.x;
        ymin = ymax = point.y;
        empty = false;
        return;
    }
    xmin = std::min(xmin, point.x);
    xmax = std::max(xmax, point.x);
    ymin = std::min(ymin, point.y);
    ymax = std::max(ymax, point.y);
}

bool TRingBox::Holds(const TRingBox& inner) const {
    return !empty && !inner.empty && xmin <= inner.xmin && inner.xmax <= xmax &&
           ymin <= inner.ymin && inner.ymax <= ymax;
}

double DoubleRingArea(const TAreaRing& ring) {
    // Relative to the first point, so that large coordinates lose no digits.
    double sum = 0;
    // Sums the triangles fanned out from the first point; fewer than three points give 0. The
    // square (0,0), (2,0), (2,2), (0,2) gives 4 + 4 = 8, twice its area of 4.
    for (std::size_t i = 1; i + 1 < ring.size(); ++i)
        sum += (ring[i].x - ring[0].x) * (ring[i + 1].y - ring[0].y) -
               (ring[i + 1].x - ring[0].x) * (ring[i].y - ring[0].y);
    return sum;
}

// The ring is changed even when the answer is false.
bool TidyAreaRing(TAreaRing& ring) {
    const auto end = std::unique(ring.begin(), ring.end(), Same);
    ring.erase(end, ring.end());
    while (ring.size() > 1 && Same(ring.front(), ring.back()))
        ring.pop_back();
    if (ring.size() < 3) return false;
    TRingBox box;
    for (const TAreaPoint& point : ring)
        box.Add(point);
    const double side = std::max(box.xmax - box.xmin, box.ymax - box.ymin);
    // The limit grows with the ring: a side of 1000 sets it at 0.000001. The comparison is strict,
    // so an area of exactly 0 fails.
    return std::fabs(DoubleRingArea(ring)) / 2 > 1e-12 * side * side;
}

// Appends to `polygons` and leaves what is already there. The rings are taken by value because
// they are turned, rotated and finally moved out.
std::size_t NestAreaRings(std::vector<TAreaRing> rings, std::vector<TAreaPolygon>& polygons) {
    const std::size_t count = rings.size();
    std::vector<double> area(count);
    std::vector<TRingBox> box(count);
    for (std::size_t i = 0; i < count; ++i) {
        Canonical(rings[i]);
        area[i] = DoubleRingArea(rings[i]);
        for (const TAreaPoint& point : rings[i])
            box[i].Add(point);
    }
    // Largest first: a ring can lie only in one larger than itself.
    std::vector<std::size_t> order(count);
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        // Ties go on to the point count and the points themselves, so that equal rings end up side
        // by side, which the repeat test below relies on. The stable sort keeps the one given
        // first in front.
        if (area[a] != area[b]) return area[a] > area[b];
        if (rings[a].size() != rings[b].size()) return rings[a].size() < rings[b].size();
        return std::lexicographical_compare(rings[a].begin(), rings[a].end(), rings[b].begin(),
                                            rings[b].end(), Before);
    });
    constexpr std::size_t kNone = static_cast<std::size_t>(-1);
    std::vector<std::size_t> parent(count, kNone);
    std::vector<std::size_t> depth(count, 0);
    std::vector<bool> repeat(count, false);
    std::size_t repeats = 0;
    for (std::size_t k = 0; k < count; ++k) {
        const std::size_t i = order[k];
        if (k > 0) {
            const std::size_t j = order[k - 1];
            // A repeat leads back to the ring it repeats: with A, B, C all equal, C follows B but
            // is compared with A.
            const std::size_t first = repeat[j] ? parent[j] : j;
            if (area[i] == area[first] && rings[i].size() == rings[first].size() &&
                std::equal(rings[i].begin(), rings[i].end(), rings[first].begin(), Same)) {
                repeat[i] = true;
                parent[i] = first; // the ring it repeats
                ++repeats;
                continue;
            }
        }
        // The smallest ring around it is the nearest one before it in this order.
        for (std::size_t m = k; m-- > 0;) {
            const std::size_t j = order[m];
            // Cheap tests first. The parent was handled earlier, so its depth is final: three
            // nested rings of areas 100, 50 and 10 get depths 0, 1 and 2, an outer ring, its hole
            // and an outer ring again.
            if (repeat[j] || !box[j].Holds(box[i]) || !RingInside(rings[i], rings[j])) continue;
            parent[i] = j;
            depth[i] = depth[j] + 1;
            break;
        }
    }
    // Two passes, because a hole may be given before the ring around it: all outer rings get their
    // polygon number first.
    std::vector<std::size_t> polygonOf(count, kNone);
    for (std::size_t i = 0; i < count; ++i)
        if (!repeat[i] && depth[i] % 2 == 0) {
            polygonOf[i] = polygons.size();
            polygons.push_back({std::move(rings[i]), {}});
        }
    for (std::size_t i = 0; i < count; ++i)
        if (!repeat[i] && depth[i] % 2 == 1) {
            // Canonical left the ring counter-clockwise, and a hole runs the other way. Its parent
            // is one level up, at an even depth, and so has a polygon.
            std::reverse(rings[i].begin(), rings[i].end());
            polygons[polygonOf[parent[i]]].holes.push_back(std::move(rings[i]));
        }
    return repeats;
}
