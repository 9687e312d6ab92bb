/*
 * Cuts segments and polygons down to an axis-aligned rectangle, edges included. A segment is
 * narrowed as a range of its own parameter, one edge at a time, and both ends are then rewritten
 * in place. A polygon goes through four passes, each taking the ring the last one left, so a
 * corner of the rectangle can appear where two cuts meet.
 */
#include "preview/ClipSegment.h"

#include <algorithm>
#include <cmath>

namespace {

// One pass of Sutherland-Hodgman: the part of the polygon on the inner side of one edge.
template <class TInside, class TCross>
std::vector<TPoint> CutPolygonAt(const std::vector<TPoint>& polygon, TInside inside, TCross cross) {
    std::vector<TPoint> kept;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        // The last point pairs with the first, so the ring is closed without repeating a point.
        const TPoint a = polygon[i], b = polygon[(i + 1) % polygon.size()];
        const bool aIn = inside(a), bIn = inside(b);
        if (aIn) kept.push_back(a);
        // Only ends on different sides get here, so the divisor in atX and atY is not zero.
        if (aIn != bIn) kept.push_back(cross(a, b));
    }
    return kept;
}

} // namespace

// On false both ends keep the values they came with.
bool ClipSegment(TPoint& a, TPoint& b, double left, double top, double right, double bottom) {
    if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y))
        return false;
    double t0 = 0, t1 = 1;
    const double dx = b.x - a.x, dy = b.y - a.y;
    if (!std::isfinite(dx) || !std::isfinite(dy)) {
        // Ends far apart beyond a double's reach: clipped at half the size (exact), since
        // what is left lies in the rectangle.
        TPoint halfA{a.x / 2, a.y / 2}, halfB{b.x / 2, b.y / 2};
        // Halved ends differ by a finite amount, so this recurses once at most.
        if (!ClipSegment(halfA, halfB, left / 2, top / 2, right / 2, bottom / 2)) return false;
        a = {halfA.x * 2, halfA.y * 2};
        b = {halfB.x * 2, halfB.y * 2};
        return true;
    }
    // Keeps the t with p * t <= q: negative p enters and raises t0, positive p leaves and lowers
    // t1. From x = -10 to 30 in 0..20, t0 = 10/40 = 0.25 and t1 = 30/40 = 0.75.
    auto edge = [&t0, &t1](double p, double q) {
        if (p == 0) return q >= 0;
        const double t = q / p;
        if (p < 0) {
            if (t > t1) return false;
            t0 = std::max(t0, t);
        } else {
            if (t < t0) return false;
            t1 = std::min(t1, t);
        }
        return true;
    };
    if (!edge(-dx, a.x - left) || !edge(dx, right - a.x) || !edge(-dy, a.y - top) ||
        !edge(dy, bottom - a.y))
        return false;
    const TPoint from = a;
    // An end inside is not recomputed: WalkPath compares it with the uncut centre to see whether
    // its run continues.
    if (t1 < 1) b = {from.x + t1 * dx, from.y + t1 * dy};
    if (t0 > 0) a = {from.x + t0 * dx, from.y + t0 * dy};
    // Ends far beyond the rectangle lose the precision to land exactly on its edge.
    auto inside = [&](TPoint p) {
        return TPoint{std::clamp(p.x, left, right), std::clamp(p.y, top, bottom)};
    };
    a = inside(a);
    b = inside(b);
    return true;
}

std::vector<TPoint> ClipPolygon(std::span<const TPoint> points, double left, double top,
                                double right, double bottom) {
    std::vector<TPoint> polygon(points.begin(), points.end());
    const auto atX = [](double x) {
        return [x](TPoint a, TPoint b) {
            return TPoint{x, a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x)};
        };
    };
    const auto atY = [](double y) {
        return [y](TPoint a, TPoint b) {
            return TPoint{a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y), y};
        };
    };
    // A square with x from -5 to 5, cut at left = 0, keeps its two right corners and gains two
    // points at x = 0.
    polygon = CutPolygonAt(
        polygon, [left](TPoint p) { return p.x >= left; }, atX(left));
    polygon = CutPolygonAt(
        polygon, [right](TPoint p) { return p.x <= right; }, atX(right));
    polygon = CutPolygonAt(
        polygon, [top](TPoint p) { return p.y >= top; }, atY(top));
    polygon = CutPolygonAt(
        polygon, [bottom](TPoint p) { return p.y <= bottom; }, atY(bottom));
    return polygon;
}
