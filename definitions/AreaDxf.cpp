// The area of an ASCII DXF text: the boundaries of its ENTITIES section (closed LWPOLYLINE
// and 2D POLYLINE entities, HATCH boundary paths), their arcs flattened, then nested into
// polygons by the rule CAD hatching follows. Blocks are not expanded.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include "definitions/Area.h"
#include "definitions/AreaRings.h"
#include "definitions/DxfReader.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
// The flattening: no chord strays from its arc by more than this share of the boundary's
// extent (1 mm on a boundary 1 km across), and no arc takes more steps than the cap, which
// bounds the memory a file of arcs can ask for.
constexpr double kFlatteningTolerance = 1e-6;
constexpr int kMostStepsPerArc = 4096;
// Far beyond any drawing's coordinates, and small enough that a product of two differences
// of them, summed over a ring, stays a finite number.
constexpr double kLargestCoordinate = 1e100;

// An elliptic arc (a circular one when ratio is 1): the points centre + major cos t +
// ratio * (major turned a quarter) sin t, t from start over sweep (radians, negative:
// clockwise).
struct TEllipseArc {
    TAreaPoint centre, major;
    double ratio = 1, start = 0, sweep = 0;
};

// One piece of a boundary before flattening: from `start` to the next piece's start,
// straight, along the arc of `bulge`, or along `ellipse` (which begins at `start`).
struct TPiece {
    TAreaPoint start;
    double bulge = 0;
    bool curved = false;
    TEllipseArc ellipse;
};

struct TBoundary {
    std::vector<TPiece> pieces;
    bool mirrored = false; // drawn seen from below (extrusion 0,0,-1): x runs the other way
    std::size_t line = 0;  // where its entity begins
};

// The larger side of the box around a boundary's vertices and whole ellipses: the flattening
// tolerance is relative to it, so a boundary keeps its shape at any size of drawing.
double BoundaryExtent(const TBoundary& boundary) {
    TRingBox box;
    for (const TPiece& piece : boundary.pieces) {
        box.Add(piece.start);
        if (piece.curved) {
            const double reach = std::hypot(piece.ellipse.major.x, piece.ellipse.major.y);
            box.Add({piece.ellipse.centre.x - reach, piece.ellipse.centre.y - reach});
            box.Add({piece.ellipse.centre.x + reach, piece.ellipse.centre.y + reach});
        }
    }
    return box.empty ? 0 : std::max(box.xmax - box.xmin, box.ymax - box.ymin);
}

// The points of an arc after its first (`from`: 1) or from its first (0), none past the
// last step: the chord of each step lies within `tolerance` of the curve.
void AppendArc(const TEllipseArc& arc, double tolerance, int from, TAreaRing& ring) {
    const TAreaPoint minor = {-arc.major.y * arc.ratio, arc.major.x * arc.ratio};
    const double reach =
        std::max(std::hypot(arc.major.x, arc.major.y), std::hypot(minor.x, minor.y));
    // A chord of parameter step d strays at most reach * d^2 / 8 from the curve.
    const double step = std::sqrt(8 * tolerance / reach);
    const double wanted = std::ceil(std::fabs(arc.sweep) / step);
    const int steps = wanted >= 1 && wanted < kMostStepsPerArc ? static_cast<int>(wanted)
                      : wanted >= 1                            ? kMostStepsPerArc
                                                               : 1;
    for (int k = from; k < steps; ++k) {
        const double t = arc.start + arc.sweep * k / steps;
        const double c = std::cos(t), s = std::sin(t);
        ring.push_back({arc.centre.x + arc.major.x * c + minor.x * s,
                        arc.centre.y + arc.major.y * c + minor.y * s});
    }
}

// The points from `a` up to `b` (b itself not), along the arc of bulge `bulge`: the tangent
// of a quarter of its angle, positive counter-clockwise.
void AppendBulge(TAreaPoint a, TAreaPoint b, double bulge, double tolerance, TAreaRing& ring) {
    ring.push_back(a);
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double chord = std::hypot(dx, dy);
    // The arc's height over its chord; an arc that low is its chord.
    if (!(std::fabs(bulge) * chord / 2 > tolerance)) return;
    const double offset = (1 / bulge - bulge) / 4; // centre from the chord's middle, in chords
    const TAreaPoint centre = {(a.x + b.x) / 2 - dy * offset, (a.y + b.y) / 2 + dx * offset};
    AppendArc({centre, {a.x - centre.x, a.y - centre.y}, 1, 0, 4 * std::atan(bulge)}, tolerance, 1,
              ring);
}

TAreaRing Flatten(const TBoundary& boundary) {
    const double tolerance = kFlatteningTolerance * BoundaryExtent(boundary);
    TAreaRing ring;
    const std::size_t count = boundary.pieces.size();
    for (std::size_t i = 0; i < count; ++i) {
        const TPiece& piece = boundary.pieces[i];
        if (piece.curved)
            AppendArc(piece.ellipse, tolerance, 0, ring);
        else
            AppendBulge(piece.start, boundary.pieces[(i + 1) % count].start, piece.bulge, tolerance,
                        ring);
    }
    if (boundary.mirrored)
        for (TAreaPoint& point : ring)
            point.x = -point.x;
    return ring;
}

// The DXF's counter-clockwise span from `start` to `end` in degrees: equal angles span
// nothing, angles a whole turn apart a full turn.
double SpanDegrees(double start, double end) {
    if (start == end) return 0;
    double span = std::fmod(end - start, 360.0);
    if (span < 0) span += 360;
    return span == 0 ? 360 : span;
}

std::string Counted(std::size_t count, const std::string& one, const std::string& many) {
    return std::to_string(count) + " " + (count == 1 ? one : many);
}

constexpr const char* kTilted[2] = {"entity outside the drawing plane",
                                    "entities outside the drawing plane"};

// What a note counts: entities or boundaries of one kind passed over.
struct TSkipped {
    std::string one, many, why;
    std::size_t count = 0;
};

class TDxfAreaReader {
public:
    explicit TDxfAreaReader(std::string_view text) : reader_(text) {}
    TAreaRead Read();

private:
    bool ReadEntities();
    bool TakeEntity(std::vector<TDxfPair>& pairs);
    bool Entity(std::string_view type, std::size_t line);
    bool LwPolyline(std::size_t line);
    bool Polyline(std::size_t line, bool keep);
    bool Hatch(std::size_t line);
    bool HatchPath(std::size_t& at, bool mirrored, std::size_t line);
    bool SkipSplineEdge(std::size_t& at);
    // The entity's plane from its extrusion: 1 seen from above, -1 from below, 0 tilted.
    int Plane(const std::vector<TDxfPair>& pairs) const;
    void AddClosed(std::vector<TPiece> pieces, bool closed, bool mirrored, std::size_t line);

    bool Fail(std::size_t line, const std::string& reason);
    bool Real(const TDxfPair& pair, double& value);
    bool Integer(const TDxfPair& pair, std::int32_t& value);
    // The pair at `at` of the current entity, which must have `code`; then `at` moves on.
    const TDxfPair* Expect(std::size_t& at, int code);
    bool ExpectReal(std::size_t& at, int code, double& value);
    bool ExpectPoint(std::size_t& at, int code, TAreaPoint& point);
    bool ExpectInteger(std::size_t& at, int code, std::int32_t& value);
    bool At(std::size_t at, int code) const {
        return at < pairs_.size() && pairs_[at].code == code;
    }
    void Skipped(const std::string& one, const std::string& many, const std::string& why = "");

    TDxfReader reader_;
    std::string failure_;
    std::vector<TDxfPair> pairs_; // the current entity's pairs after its type
    std::vector<TBoundary> boundaries_;
    std::vector<TSkipped> skipped_; // in the order first met
};

bool TDxfAreaReader::Fail(std::size_t line, const std::string& reason) {
    if (failure_.empty()) failure_ = "line " + std::to_string(line) + ": " + reason;
    return false;
}

bool TDxfAreaReader::Real(const TDxfPair& pair, double& value) {
    const std::optional<double> read = DxfReal(pair.value);
    if (!read)
        return Fail(pair.line, "\"" + DxfQuoted(pair.value) + "\" is not a number (group code " +
                                   std::to_string(pair.code) + ")");
    value = *read;
    return true;
}

bool TDxfAreaReader::Integer(const TDxfPair& pair, std::int32_t& value) {
    const std::optional<std::int32_t> read = DxfInteger(pair.value);
    if (!read)
        return Fail(pair.line, "\"" + DxfQuoted(pair.value) +
                                   "\" is not a whole number (group code " +
                                   std::to_string(pair.code) + ")");
    value = *read;
    return true;
}

const TDxfPair* TDxfAreaReader::Expect(std::size_t& at, int code) {
    if (At(at, code)) return &pairs_[at++];
    const std::size_t line = at < pairs_.size() ? pairs_[at].line - 1
                             : pairs_.empty()   ? reader_.LastLine()
                                                : pairs_.back().line + 1;
    Fail(line, "HATCH boundary: group code " + std::to_string(code) + " was expected, not " +
                   (at < pairs_.size() ? std::to_string(pairs_[at].code) : "the entity's end"));
    return nullptr;
}

bool TDxfAreaReader::ExpectReal(std::size_t& at, int code, double& value) {
    const TDxfPair* pair = Expect(at, code);
    return pair && Real(*pair, value);
}

bool TDxfAreaReader::ExpectPoint(std::size_t& at, int code, TAreaPoint& point) {
    return ExpectReal(at, code, point.x) && ExpectReal(at, code + 10, point.y);
}

bool TDxfAreaReader::ExpectInteger(std::size_t& at, int code, std::int32_t& value) {
    const TDxfPair* pair = Expect(at, code);
    return pair && Integer(*pair, value);
}

void TDxfAreaReader::Skipped(const std::string& one, const std::string& many,
                             const std::string& why) {
    for (TSkipped& kind : skipped_)
        if (kind.one == one) {
            ++kind.count;
            return;
        }
    skipped_.push_back({one, many, why, 1});
}

// The pairs up to the next entity (the next group code 0) into `pairs`; false when the
// text ends first or does not read.
bool TDxfAreaReader::TakeEntity(std::vector<TDxfPair>& pairs) {
    pairs.clear();
    TDxfPair pair;
    while (reader_.Peek(pair)) {
        if (pair.code == 0) return true;
        reader_.Next(pair);
        pairs.push_back(pair);
    }
    return false;
}

TAreaRead TDxfAreaReader::Read() {
    TDxfPair pair;
    bool entities = false;
    while (failure_.empty() && reader_.Next(pair)) {
        if (pair.code == 0 && DxfName(pair.value) == "EOF") break; // what follows is no DXF
        if (pair.code != 0 || DxfName(pair.value) != "SECTION") continue;
        TDxfPair name;
        if (reader_.Peek(name) && name.code == 2 && DxfName(name.value) == "ENTITIES") {
            reader_.Next(name);
            entities = true;
            if (!ReadEntities()) break;
        }
    }
    if (failure_.empty()) failure_ = reader_.Failure();
    if (!failure_.empty()) return {std::nullopt, failure_};

    TArea area;
    std::vector<TAreaRing> rings;
    std::vector<std::size_t> lines;
    std::size_t hollow = 0;
    for (const TBoundary& boundary : boundaries_) {
        TAreaRing ring = Flatten(boundary);
        // Arcs of huge bulges or radii can reach past what a double holds, and the areas
        // of the nesting multiply two sides: a boundary beyond any drawing is refused.
        const bool computable = std::all_of(ring.begin(), ring.end(), [](const TAreaPoint& point) {
            return std::fabs(point.x) <= kLargestCoordinate &&
                   std::fabs(point.y) <= kLargestCoordinate;
        });
        if (!computable)
            return {std::nullopt, "line " + std::to_string(boundary.line) +
                                      ": a boundary too large to compute with"};
        if (!TidyAreaRing(ring)) {
            ++hollow;
            continue;
        }
        rings.push_back(std::move(ring));
    }
    const std::size_t repeated = NestAreaRings(std::move(rings), area.polygons);
    if (!entities) area.notes.push_back("no ENTITIES section");
    for (const TSkipped& kind : skipped_)
        area.notes.push_back(Counted(kind.count, kind.one, kind.many) + " skipped" +
                             (kind.why.empty() ? "" : ": " + kind.why));
    if (hollow > 0)
        area.notes.push_back(Counted(hollow, "boundary", "boundaries") +
                             " without an inside (fewer than 3 distinct points, or all on one "
                             "line) skipped");
    if (repeated > 0)
        area.notes.push_back(Counted(repeated, "boundary", "boundaries") +
                             " drawn twice (the same points) read once");
    return {std::move(area), ""};
}

bool TDxfAreaReader::ReadEntities() {
    TDxfPair pair;
    while (reader_.Next(pair)) {
        if (pair.code != 0)
            return Fail(pair.line - 1, "an entity (group code 0) was expected, not group code " +
                                           std::to_string(pair.code));
        const std::string_view type = DxfName(pair.value);
        if (type == "ENDSEC") return true;
        if (!Entity(type, pair.line - 1)) break;
    }
    if (failure_.empty() && reader_.Failure().empty())
        Fail(reader_.LastLine(), "the file ends inside the ENTITIES section (no ENDSEC): it is "
                                 "cut short");
    return false;
}

bool TDxfAreaReader::Entity(std::string_view type, std::size_t line) {
    if (!TakeEntity(pairs_)) return false;
    // Paper space holds the sheet's layout, in the sheet's units, not the drawing.
    const bool paperSpace = std::any_of(pairs_.begin(), pairs_.end(), [](const TDxfPair& pair) {
        return pair.code == 67 && DxfInteger(pair.value).value_or(0) == 1;
    });
    if (paperSpace) Skipped("paper-space entity", "paper-space entities");
    if (type == "POLYLINE") return Polyline(line, !paperSpace);
    if (paperSpace) return true;
    if (type == "LWPOLYLINE") return LwPolyline(line);
    if (type == "HATCH") return Hatch(line);
    const std::string name(type);
    Skipped(name + " entity", name + " entities",
            type == "INSERT" ? "blocks are not expanded" : "");
    return true;
}

int TDxfAreaReader::Plane(const std::vector<TDxfPair>& pairs) const {
    double x = 0, y = 0, z = 1;
    for (const TDxfPair& pair : pairs) {
        double& axis = pair.code == 210 ? x : pair.code == 220 ? y : z;
        if (pair.code == 210 || pair.code == 220 || pair.code == 230)
            axis = DxfReal(pair.value).value_or(std::nan(""));
    }
    const double length = std::hypot(x, y, z);
    if (!(length > 0) || !std::isfinite(length)) return 0;
    // Only a plane parallel to the drawing's lies in it; a slight tilt of a rounded
    // extrusion is still that plane.
    if (std::fabs(x) > 1e-9 * length || std::fabs(y) > 1e-9 * length) return 0;
    return z > 0 ? 1 : -1;
}

void TDxfAreaReader::AddClosed(std::vector<TPiece> pieces, bool closed, bool mirrored,
                               std::size_t line) {
    // An open polyline whose ends meet is closed: its last vertex is its first.
    if (!closed && pieces.size() >= 2 && pieces.front().start.x == pieces.back().start.x &&
        pieces.front().start.y == pieces.back().start.y) {
        pieces.pop_back();
        closed = true;
    }
    if (!closed) {
        Skipped("open polyline", "open polylines");
        return;
    }
    boundaries_.push_back({std::move(pieces), mirrored, line});
}

bool TDxfAreaReader::LwPolyline(std::size_t line) {
    std::int32_t flags = 0;
    std::vector<TPiece> pieces;
    for (const TDxfPair& pair : pairs_) {
        if (pair.code == 70 && !Integer(pair, flags)) return false;
        if (pair.code == 10) {
            pieces.emplace_back();
            if (!Real(pair, pieces.back().start.x)) return false;
        }
        // A y or a bulge before the first x belongs to no vertex.
        if (pair.code == 20 && !pieces.empty() && !Real(pair, pieces.back().start.y)) return false;
        if (pair.code == 42 && !pieces.empty() && !Real(pair, pieces.back().bulge)) return false;
    }
    const int plane = Plane(pairs_);
    if (plane == 0) {
        Skipped(kTilted[0], kTilted[1]);
        return true;
    }
    AddClosed(std::move(pieces), (flags & 1) != 0, plane < 0, line);
    return true;
}

bool TDxfAreaReader::Polyline(std::size_t line, bool keep) {
    std::int32_t flags = 0;
    for (const TDxfPair& pair : pairs_)
        if (pair.code == 70 && !Integer(pair, flags)) return false;
    const int plane = Plane(pairs_);
    std::vector<TPiece> pieces;
    TDxfPair next;
    while (reader_.Peek(next) && next.code == 0 && DxfName(next.value) == "VERTEX") {
        reader_.Next(next);
        if (!TakeEntity(pairs_)) return false;
        TPiece piece;
        std::int32_t vertexFlags = 0;
        for (const TDxfPair& pair : pairs_) {
            const bool read = pair.code == 10   ? Real(pair, piece.start.x)
                              : pair.code == 20 ? Real(pair, piece.start.y)
                              : pair.code == 42 ? Real(pair, piece.bulge)
                              : pair.code == 70 ? Integer(pair, vertexFlags)
                                                : true;
            if (!read) return false;
        }
        // A spline's frame points steer the fit; the fitted points are the line drawn.
        if ((vertexFlags & 16) == 0) pieces.push_back(piece);
    }
    if (reader_.Peek(next) && next.code == 0 && DxfName(next.value) == "SEQEND") {
        reader_.Next(next);
        if (!TakeEntity(pairs_)) return false;
    }
    if (!keep) return true;
    if ((flags & (8 | 16 | 64)) != 0) {
        Skipped("3D polyline or mesh", "3D polylines or meshes");
        return true;
    }
    if (plane == 0) {
        Skipped(kTilted[0], kTilted[1]);
        return true;
    }
    AddClosed(std::move(pieces), (flags & 1) != 0, plane < 0, line);
    return true;
}

bool TDxfAreaReader::Hatch(std::size_t line) {
    const int plane = Plane(pairs_);
    std::size_t at = 0;
    while (at < pairs_.size() && pairs_[at].code != 91)
        ++at;
    if (plane == 0) {
        Skipped(kTilted[0], kTilted[1]);
        return true;
    }
    std::int32_t paths = 0;
    if (!ExpectInteger(at, 91, paths)) return false;
    for (std::int32_t path = 0; path < paths; ++path)
        if (!HatchPath(at, plane < 0, line)) return false;
    return true;
}

bool TDxfAreaReader::HatchPath(std::size_t& at, bool mirrored, std::size_t line) {
    std::int32_t flags = 0;
    if (!ExpectInteger(at, 92, flags)) return false;
    std::vector<TPiece> pieces;
    bool readable = true;
    std::int32_t count = 0;
    if ((flags & 2) != 0) { // a polyline path: vertices with optional bulges; always closed
        std::int32_t ignored = 0;
        if (At(at, 72) && !ExpectInteger(at, 72, ignored)) return false;
        if (At(at, 73) && !ExpectInteger(at, 73, ignored)) return false;
        if (!ExpectInteger(at, 93, count)) return false;
        for (std::int32_t i = 0; i < count; ++i) {
            TPiece piece;
            if (!ExpectPoint(at, 10, piece.start)) return false;
            if (At(at, 42) && !ExpectReal(at, 42, piece.bulge)) return false;
            pieces.push_back(piece);
        }
        // Some writers repeat the first vertex at the end.
        if (pieces.size() >= 2 && pieces.front().start.x == pieces.back().start.x &&
            pieces.front().start.y == pieces.back().start.y)
            pieces.pop_back();
    } else { // an edge path: lines, arcs, elliptic arcs and splines, end to end
        if (!ExpectInteger(at, 93, count)) return false;
        for (std::int32_t i = 0; i < count; ++i) {
            std::int32_t type = 0;
            if (!ExpectInteger(at, 72, type)) return false;
            TPiece piece;
            std::int32_t ccw = 1;
            double radius = 0, first = 0, last = 0;
            switch (type) {
            case 1: {
                TAreaPoint end;
                if (!ExpectPoint(at, 10, piece.start) || !ExpectPoint(at, 11, end)) return false;
                pieces.push_back(piece);
                break;
            }
            case 2:
            case 3: {
                TEllipseArc& arc = piece.ellipse;
                if (!ExpectPoint(at, 10, arc.centre)) return false;
                if (type == 3) {
                    if (!ExpectPoint(at, 11, arc.major) || !ExpectReal(at, 40, arc.ratio))
                        return false;
                } else {
                    if (!ExpectReal(at, 40, radius)) return false;
                    arc.major = {radius, 0};
                }
                if (!ExpectReal(at, 50, first) || !ExpectReal(at, 51, last)) return false;
                if (At(at, 73) && !ExpectInteger(at, 73, ccw)) return false;
                // A clockwise arc keeps its angles as a counter-clockwise one would, measured
                // the other way round.
                const double span = SpanDegrees(first, last);
                const double sign = ccw != 0 ? 1 : -1;
                arc.start = sign * first * kPi / 180;
                arc.sweep = sign * span * kPi / 180;
                const TAreaPoint minor = {-arc.major.y * arc.ratio, arc.major.x * arc.ratio};
                piece.start = {arc.centre.x + arc.major.x * std::cos(arc.start) +
                                   minor.x * std::sin(arc.start),
                               arc.centre.y + arc.major.y * std::cos(arc.start) +
                                   minor.y * std::sin(arc.start)};
                piece.curved = true;
                pieces.push_back(piece);
                break;
            }
            case 4:
                if (!SkipSplineEdge(at)) return false;
                readable = false;
                break;
            default:
                return Fail(pairs_[at - 1].line,
                            "HATCH boundary: edge type " + std::to_string(type) +
                                " is not one of 1 (line), 2 (arc), 3 (elliptic arc), 4 (spline)");
            }
        }
    }
    // The handles of the entities the path was made from.
    std::int32_t sources = 0;
    if (At(at, 97) && !ExpectInteger(at, 97, sources)) return false;
    for (std::int32_t i = 0; i < sources && At(at, 330); ++i)
        ++at;
    if (!readable)
        Skipped("HATCH boundary path with spline edges", "HATCH boundary paths with spline edges");
    else
        boundaries_.push_back({std::move(pieces), mirrored, line});
    return true;
}

// Passes over a spline edge: its degree, flags, knots, control points with their weights,
// and fit points with their tangents.
bool TDxfAreaReader::SkipSplineEdge(std::size_t& at) {
    for (;;) {
        if (at >= pairs_.size()) return true;
        const int code = pairs_[at].code;
        const bool part = code == 94 || code == 73 || code == 74 || code == 95 || code == 96 ||
                          code == 40 || code == 42 || code == 10 || code == 20 || code == 11 ||
                          code == 21 || code == 12 || code == 22 || code == 13 || code == 23;
        // A 97 counts the fit points when they (or the tangents, or the path's own 97)
        // follow; else it is the path's count of source entities.
        const bool fitCount =
            code == 97 && at + 1 < pairs_.size() &&
            (pairs_[at + 1].code == 11 || pairs_[at + 1].code == 12 || pairs_[at + 1].code == 97);
        if (!part && !fitCount) return true;
        ++at;
    }
}

} // namespace

TAreaRead ReadDxfArea(std::string_view text) {
    return TDxfAreaReader(text).Read();
}
