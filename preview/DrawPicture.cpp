// Drawing a scene into a view: what is drawn, in which order and colour, and what is too
// small to see. Sizes of the picture's own marks (insert labels, the walk) are in pixels,
// like the SVG picture's, so that they read the same at every zoom.
#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>

#include "preview/ClipSegment.h"
#include "preview/PictureScene.h"
#include "preview/PictureStyle.h"

namespace {

// Items are looked up this far outside the view: insert labels reach right of and below
// their point.
constexpr double kLookAroundPixels = 256;
// A picture drawn as it is shows only the outline of a grid of more lines than this.
constexpr std::int64_t kMaxUnderlayLines = 2000;

// A box in view units (pixels, y down).
struct TRect {
    double left, top, right, bottom;
    bool Meets(const TRect& other) const {
        return left <= other.right && other.left <= right && top <= other.bottom &&
               other.top <= bottom;
    }
};

// Squares of pixels already holding a mark, so that a square gets one mark however many
// texts or tiny lines stand in it. The square is a pixel, larger where items crowd the
// view (more than a few a pixel), so that a far view of a large grid stays quick to
// paint: every square with a text in it still shows one.
class TMarkedPixels {
public:
    // The view from (left, top), `width` x `height` view units, squares of `square`.
    void Reset(double left, double top, double width, double height, double square) {
        left_ = left;
        top_ = top;
        square_ = square;
        width_ = Squares(width);
        height_ = Squares(height);
        bits_.assign((width_ * height_ + 63) / 64, 0);
    }

    // True the first time a point in the view's square is claimed.
    bool Claim(TPoint p) {
        p = {(p.x - left_) / square_, (p.y - top_) / square_};
        if (!(p.x >= 0 && p.y >= 0 && p.x < static_cast<double>(width_) &&
              p.y < static_cast<double>(height_)))
            return true; // at the edge, outside the bitmap: drawn, rare
        const std::size_t k =
            static_cast<std::size_t>(p.y) * width_ + static_cast<std::size_t>(p.x);
        const std::uint64_t bit = std::uint64_t{1} << (k % 64);
        if (bits_[k / 64] & bit) return false;
        bits_[k / 64] |= bit;
        return true;
    }

private:
    // The bitmap covers at most 8192 x 8192 squares (8 MB).
    std::size_t Squares(double size) const {
        return static_cast<std::size_t>(std::clamp(std::ceil(size / square_), 0.0, 8192.0));
    }
    double left_ = 0, top_ = 0, square_ = 1;
    std::size_t width_ = 0, height_ = 0;
    std::vector<std::uint64_t> bits_;
};

// Points beyond a double (a script may give 1e308) are never handed to a painter.
bool Finite(TPoint p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// `value` as an index 0..count-1: NaN and what lies below are 0.
std::uint32_t IndexIn(double value, std::uint32_t count) {
    if (!(value > 0)) return 0;
    return value >= count - 1.0 ? count - 1 : static_cast<std::uint32_t>(value);
}

bool Closer(TPoint a, TPoint b, double distance) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    return dx * dx + dy * dy < distance * distance;
}

// The unit vector along a text's baseline on the surface (y down).
TPoint Along(double degrees) {
    if (degrees == 0) return {1, 0};
    const double radians = degrees * std::numbers::pi / 180;
    return {std::cos(radians), -std::sin(radians)};
}

class TDrawing {
public:
    TDrawing(const TPictureScene& scene, const TViewTransform& transform,
             const TPictureFrame& frame, TPainter& painter)
        : scene_(scene), model_(scene.model), items_(scene.Items(frame.space)),
          transform_(transform), painter_(painter), frame_(frame), pixel_(frame.pixel),
          levelOfDetail_(frame.levelOfDetail), view_{frame.left, frame.top,
                                                     frame.left + frame.width,
                                                     frame.top + frame.height},
          clip_{view_.left - 2 * pixel_, view_.top - 2 * pixel_, view_.right + 2 * pixel_,
                view_.bottom + 2 * pixel_} {
        const double em =
            std::min(frame.insertEmPixels * pixel_, items_.insertEmFit * transform_.scale);
        insertEm_ = std::isfinite(em) ? em : frame.insertEmPixels * pixel_;
        walkScale_ = scene.smallestCell > 0
                         ? std::min(1.0, 0.2 * scene.smallestCell * transform_.scale /
                                             (WalkRadiusPixels * pixel_))
                         : 1.0;
        for (std::size_t l = 0; l < model_.layers.size(); ++l)
            layerPaint_.push_back(LayerPaint(l));
    }

    void Draw() {
        std::vector<std::uint32_t> ranks = VisibleRanks();
        // The index finds the items of the buckets near the view, a view of most of the
        // scene takes them all: only those that reach the view are drawn and counted, so
        // that the detail (how crowded the view is) does not depend on how they were found.
        const TBox reach = ReachBox();
        std::erase_if(ranks, [&](std::uint32_t rank) {
            const TBox box = ItemBox(scene_, items_.order[rank]);
            return !(box.maxX >= reach.minX && box.minX <= reach.maxX && box.maxY >= reach.minY &&
                     box.minY <= reach.maxY);
        });
        // Squares of 1 to 4 pixels: about one item a square at the most.
        const double pixels = frame_.width * frame_.height / (pixel_ * pixel_);
        const double crowd = static_cast<double>(ranks.size()) / pixels;
        if (levelOfDetail_)
            marks_.Reset(view_.left, view_.top, frame_.width, frame_.height,
                         pixel_ * std::clamp(std::ceil(std::sqrt(4 * crowd)), 1.0, 4.0));
        const bool model = frame_.space == TSpace::Model;
        // The area under the grid: its fill below the cells' marks, its outline above them,
        // so that its shape shows in cells left out too.
        if (model) AreaFill();
        if (scene_.options.grid && model) {
            LeftOutCells(*scene_.options.grid);
            GridUnderlay(*scene_.options.grid);
        }
        if (model) AreaOutline();
        Items(ranks);
        HiddenLabelCounts();
        Walk();
    }

private:
    // The visible range [first, last] of grid line indices 0..count along one axis.
    struct TRange {
        std::int64_t first = 0, last = -1;
    };
    static TRange Visible(double origin, std::int32_t size, std::int64_t count, double low,
                          double high) {
        if (size == 0 || count <= 0) return {};
        double a = (low - origin) / size, b = (high - origin) / size;
        if (a > b) std::swap(a, b);
        const double total = static_cast<double>(count);
        if (!(b >= 0 && a <= total)) return {}; // also NaN
        return {static_cast<std::int64_t>(std::max(0.0, std::floor(a))),
                static_cast<std::int64_t>(std::min(total, std::ceil(b)))};
    }

    // The view in drawing units, widened by `pixels`.
    // The part of the drawing whose items may show in the view: insert labels reach right
    // of and below their point (an insert's box is its point); every other item is known
    // by the box it covers.
    TBox ReachBox() const {
        return ViewBox((items_.insertLabels ? kLookAroundPixels : 2) * pixel_);
    }

    TBox ViewBox(double pixels) const {
        TBox box;
        box.Add(transform_.ToDrawing({view_.left - pixels, view_.top - pixels}));
        box.Add(transform_.ToDrawing({view_.right + pixels, view_.bottom + pixels}));
        return box;
    }

    void Line(TPoint from, TPoint to, TColour colour) {
        TPoint a = transform_.ToView(from), b = transform_.ToView(to);
        if (!Clip(a, b)) return;
        if (levelOfDetail_ && Closer(a, b, TinyLinePixels * pixel_)) {
            // Far below a pixel: one dot a square, however many stand there.
            Dot(a, colour);
            return;
        }
        painter_.Line(a, b, colour);
    }

    // A dot of a pixel, unless the square holds a mark already.
    void Dot(TPoint at, TColour colour) {
        if (marks_.Claim(at)) painter_.Line(at, {at.x + pixel_, at.y}, colour);
    }

    // A text too small to read: a short line where its content runs (at least a pixel
    // long), one a square.
    void TextMark(TPoint at, TPoint along, double width, double share, TColour colour) {
        const double length = std::max(pixel_, width);
        TPoint from{at.x - along.x * length * share, at.y - along.y * length * share};
        TPoint to{from.x + along.x * length, from.y + along.y * length};
        if (!Clip(from, to)) return;
        if (marks_.Claim({(from.x + to.x) / 2, (from.y + to.y) / 2}))
            painter_.Line(from, to, colour);
    }

    // A text of the picture's own, upright.
    void Text(TPoint at, double height, TJustification justification, std::string_view content,
              TColour colour) {
        if (content.empty() || !Finite(at) || !(height <= LargestTextPixels * pixel_)) return;
        if (levelOfDetail_ && height < SmallestTextPixels * pixel_)
            TextMark(at, {1, 0}, CharWidthPerHeight * height * static_cast<double>(content.size()),
                     TextPlacement(justification).runShare, colour);
        else
            painter_.Text(at, height, 0, justification, content, colour);
    }

    void LeftOutCells(const TPreviewGrid& grid) {
        const TCellCoverage& coverage = scene_.coverage;
        if (!coverage.known || coverage.LeftOut() == 0) return;
        const TBox box = ViewBox(0);
        const TRange columns = Visible(grid.xo, grid.xd, grid.xn, box.minX, box.maxX);
        const TRange rows = Visible(grid.yo, grid.yd, grid.yn, box.minY, box.maxY);
        const double x = grid.xo, y = grid.yo;
        // Runs of left-out cells up a column, one polygon each.
        for (std::int64_t c = columns.first; c < columns.last; ++c) {
            const std::uint64_t column = static_cast<std::uint64_t>(c) * grid.yn;
            for (std::int64_t r = rows.first; r < rows.last;) {
                if (coverage.visitedCell[column + r]) {
                    ++r;
                    continue;
                }
                const std::int64_t start = r;
                while (r < rows.last && !coverage.visitedCell[column + r])
                    ++r;
                const TPoint a =
                    transform_.ToView({GridLine(x, grid.xd, c), GridLine(y, grid.yd, start)});
                const TPoint b =
                    transform_.ToView({GridLine(x, grid.xd, c + 1), GridLine(y, grid.yd, r)});
                if (!Finite(a) || !Finite(b)) continue;
                const std::array<TPoint, 4> corners = {Clamped(a), Clamped({b.x, a.y}), Clamped(b),
                                                       Clamped({a.x, b.y})};
                painter_.FilledPolygon(corners, LeftOutPaint);
            }
        }
        // Labelled when readable; in a picture drawn as it is, when there are not too many.
        const double height = LeftOutLabelPixels * pixel_ * walkScale_;
        if (!grid.cellLabel || (levelOfDetail_ && height < SmallestTextPixels * pixel_) ||
            (!levelOfDetail_ && coverage.LeftOut() > MaxLabelledCells))
            return;
        for (std::int64_t c = columns.first; c < columns.last; ++c)
            for (std::int64_t r = rows.first; r < rows.last; ++r) {
                if (coverage.visitedCell[static_cast<std::uint64_t>(c) * grid.yn + r]) continue;
                const TPoint centre{(GridLine(x, grid.xd, c) + GridLine(x, grid.xd, c + 1)) / 2,
                                    (GridLine(y, grid.yd, r) + GridLine(y, grid.yd, r + 1)) / 2};
                const TPoint at = transform_.ToView(centre);
                if (!Around(at, CharWidthPerHeight * height * 8, height)) continue;
                const std::string label = grid.cellLabel(c, r);
                if (Around(at, Width(label, height) / 2, height))
                    Text(at, height, TJustification::MC, label, LeftOutLabelPaint);
            }
    }

    // The rings of the area's polygons that reach the view, in view units, cut to the view
    // and a little around it (what lies outside becomes the margin's edge, so the fill and
    // the holes stay true inside). With reduced detail a point within a pixel of the last
    // one kept is left out, so a large area costs about its outline's length in pixels,
    // and a polygon smaller than a pixel is a dot.
    void AreaRings() {
        areaRings_.clear();
        const TArea* area = scene_.options.area.get();
        if (!area) return;
        const TBox view = ViewBox(2 * pixel_);
        std::vector<TPoint> ring;
        for (std::size_t k = 0; k < area->polygons.size(); ++k) {
            const TBox& box = scene_.areaBoxes[k];
            if (box.Empty() || !(box.maxX >= view.minX && box.minX <= view.maxX &&
                                 box.maxY >= view.minY && box.minY <= view.maxY))
                continue;
            const TPoint low = transform_.ToView({box.minX, box.minY});
            const TPoint high = transform_.ToView({box.maxX, box.maxY});
            if (levelOfDetail_ && Closer(low, high, pixel_)) {
                if (Finite(low)) dots_.push_back(low);
                continue;
            }
            const TAreaPolygon& polygon = area->polygons[k];
            for (std::size_t r = 0; r <= polygon.holes.size(); ++r) {
                const TAreaRing& source = r == 0 ? polygon.outer : polygon.holes[r - 1];
                ring.clear();
                bool finite = true;
                for (const TAreaPoint& p : source) {
                    const TPoint at = transform_.ToView({p.x, p.y});
                    finite = finite && Finite(at);
                    if (levelOfDetail_ && !ring.empty() && Closer(ring.back(), at, pixel_))
                        continue;
                    ring.push_back(at);
                }
                if (!finite || ring.size() < 3) continue;
                std::vector<TPoint> cut =
                    ClipPolygon(ring, clip_.left, clip_.top, clip_.right, clip_.bottom);
                if (cut.size() >= 3) areaRings_.push_back(std::move(cut));
            }
        }
    }

    void AreaFill() {
        dots_.clear();
        AreaRings();
        if (!areaRings_.empty()) painter_.FilledRings(areaRings_, AreaFillPaint);
    }

    void AreaOutline() {
        for (const std::vector<TPoint>& ring : areaRings_)
            painter_.Polyline(ring, true, AreaOutlinePaint);
        for (const TPoint at : dots_)
            Dot(at, AreaOutlinePaint);
    }

    // The segment cut to the view and a little around it; false when none of it is there.
    bool Clip(TPoint& a, TPoint& b) const {
        return ClipSegment(a, b, clip_.left, clip_.top, clip_.right, clip_.bottom);
    }

    // A point kept near the view, so that no painter meets a coordinate far beyond it.
    TPoint Clamped(TPoint p) const {
        return {std::clamp(p.x, clip_.left, clip_.right), std::clamp(p.y, clip_.top, clip_.bottom)};
    }

    // Lines closer than a few pixels are thinned to every k-th, the outline always kept.
    void GridUnderlay(const TPreviewGrid& grid) {
        if (grid.xn <= 0 || grid.yn <= 0) return;
        const TBox box = ViewBox(0);
        const double left = grid.xo, right = GridLine(grid.xo, grid.xd, grid.xn);
        const double bottom = grid.yo, top = GridLine(grid.yo, grid.yd, grid.yn);
        // Calls `draw` with the coordinate of each visible line kept along one axis.
        // A picture drawn as it is keeps every line, or only the outline of a grid too
        // large to draw.
        auto lines = [this](double origin, std::int32_t size, std::int64_t count, double low,
                            double high, const auto& draw) {
            const double spacing = std::fabs(size * transform_.scale) / pixel_;
            std::int64_t every =
                spacing > 0 ? static_cast<std::int64_t>(std::clamp(
                                  std::ceil(SmallestGridSpacingPixels / spacing), 1.0, 1e15))
                            : 1;
            if (!levelOfDetail_) every = count > kMaxUnderlayLines ? count : 1;
            const TRange visible = Visible(origin, size, count, low, high);
            for (std::int64_t i = visible.first; i <= visible.last; ++i) {
                if (i % every != 0 && i != count) {
                    i = std::min(count, (i / every + 1) * every) - 1; // to the next one kept
                    continue;
                }
                draw(GridLine(origin, size, i));
            }
        };
        lines(grid.xo, grid.xd, grid.xn, box.minX, box.maxX, [&](double x) {
            Line({x, bottom}, {x, top}, GridPaint);
        });
        lines(grid.yo, grid.yd, grid.yn, box.minY, box.maxY, [&](double y) {
            Line({left, y}, {right, y}, GridPaint);
        });
    }

    // The ranks of the items that may be in view, in drawing order.
    std::vector<std::uint32_t> VisibleRanks() const {
        const TPlaceIndex& index = items_.index;
        std::vector<std::uint32_t> ranks;
        if (index.columns == 0) return ranks;
        const TBox view = ReachBox();
        auto range = [](double low, double high, double origin, double size, std::uint32_t n) {
            return std::pair{IndexIn(std::floor((low - origin) / size) - 1, n),
                             IndexIn(std::floor((high - origin) / size) + 1, n)};
        };
        if (!(view.maxX >= index.box.minX - index.bucketWidth &&
              view.minX <= index.box.maxX + index.bucketWidth &&
              view.maxY >= index.box.minY - index.bucketHeight &&
              view.minY <= index.box.maxY + index.bucketHeight))
            return index.large; // NaN too
        const auto [c0, c1] =
            range(view.minX, view.maxX, index.box.minX, index.bucketWidth, index.columns);
        const auto [r0, r1] =
            range(view.minY, view.maxY, index.box.minY, index.bucketHeight, index.rows);
        const double share = (c1 - c0 + 1.0) * (r1 - r0 + 1.0) / (index.columns * 1.0 * index.rows);
        if (share > 0.5) {
            // Most of the scene: all of it in order, culled item by item.
            ranks.resize(items_.order.size());
            for (std::uint32_t k = 0; k < ranks.size(); ++k)
                ranks[k] = k;
            return ranks;
        }
        ranks = index.large;
        for (std::uint32_t r = r0; r <= r1; ++r)
            for (std::uint32_t c = c0; c <= c1; ++c) {
                const std::size_t b = std::size_t{r} * index.columns + c;
                ranks.insert(ranks.end(), index.ranks.begin() + index.starts[b],
                             index.ranks.begin() + index.starts[b + 1]);
            }
        std::sort(ranks.begin(), ranks.end());
        return ranks;
    }

    void Items(const std::vector<std::uint32_t>& ranks) {
        for (const std::uint32_t rank : ranks) {
            const TItemRef item = items_.order[rank];
            switch (item.Kind()) {
            case TItemKind::Line: {
                const TDrawnLine& line = model_.lines[item.Index()];
                Line(line.from, line.to, layerPaint_[line.layer]);
                break;
            }
            case TItemKind::Text:
                DrawText(model_.texts[item.Index()]);
                break;
            case TItemKind::Insert:
                DrawInsert(item.Index());
                break;
            }
        }
    }

    // Culled by the box its content may cover: along its baseline as wide as its
    // characters, across it 1.3 heights either way (capitals, descenders, any
    // justification).
    void DrawText(const TDrawnText& text) {
        const TTextStyle& style = model_.StyleOf(text);
        const TPoint at = transform_.ToView(text.at);
        const double height = style.height * transform_.scale;
        if (text.contentSize == 0 || !Finite(at) || !(height <= LargestTextPixels * pixel_)) return;
        const double width = CharWidthPerHeight * height * static_cast<double>(text.contentSize);
        const double share = TextPlacement(style.justification).runShare;
        const TPoint along = Along(style.rotation);
        const TColour colour = layerPaint_[style.layer];
        if (levelOfDetail_ && height < SmallestTextPixels * pixel_) {
            TextMark(at, along, width, share, colour);
            return;
        }
        const TPoint up{along.y, -along.x};
        TRect box{at.x, at.y, at.x, at.y};
        for (const double u : {-share * width, (1 - share) * width})
            for (const double v : {-1.3 * height, 1.3 * height}) {
                const TPoint p{at.x + along.x * u + up.x * v, at.y + along.y * u + up.y * v};
                box = {std::min(box.left, p.x), std::min(box.top, p.y), std::max(box.right, p.x),
                       std::max(box.bottom, p.y)};
            }
        if (view_.Meets(box))
            painter_.Text(at, height, style.rotation, style.justification, text.Content(), colour);
    }

    // Label lines of an insert: `line` lines below its point's first, at the insert em.
    TPoint LabelAt(TPoint at, std::uint32_t line) const {
        return {at.x + 0.8 * insertEm_, at.y + (1.2 * line - 0.3) * insertEm_};
    }

    void DrawInsert(std::size_t k) {
        const TDrawnInsert& insert = model_.inserts[k];
        const std::uint32_t first = scene_.insertLine[k];
        const TPoint at = transform_.ToView(insert.at);
        if (!Finite(at)) return;
        const std::uint32_t shown = std::min(insert.attributeCount, MaxShownAttributes);
        std::size_t chars = insert.block.size();
        for (std::uint32_t a = 0; a < shown; ++a)
            chars = std::max(chars, model_.attributes[insert.firstAttribute + a].size());
        const double half = 0.35 * insertEm_;
        const TRect reach{at.x - half, at.y - half, at.x + LabelWidthEm(chars) * insertEm_,
                          at.y + LabelHeightEm(MaxStackedLines) * insertEm_};
        if (!view_.Meets(reach)) return;
        const TColour colour = layerPaint_[insert.layer];
        if (first == 0 && view_.Meets({at.x - half, at.y - half, at.x + half, at.y + half})) {
            // The first insert at its point draws the symbol.
            if (levelOfDetail_ && half < pixel_) {
                Dot(at, colour);
            } else {
                const std::array<TPoint, 4> square = {
                    TPoint{at.x - half, at.y - half}, TPoint{at.x + half, at.y - half},
                    TPoint{at.x + half, at.y + half}, TPoint{at.x - half, at.y + half}};
                painter_.Polyline(square, true, colour);
            }
        }
        if (first == TPictureScene::NoLabel) return;
        std::uint32_t line = first;
        Label(at, line++, insert.block, colour);
        for (std::uint32_t a = 0; a < shown; ++a)
            Label(at, line++, model_.attributes[insert.firstAttribute + a], colour);
        if (shown < insert.attributeCount) Label(at, line, "\x85", colour);
    }

    // One line of an insert's labels, when it meets the view.
    void Label(TPoint at, std::uint32_t line, std::string_view text, TColour colour) {
        const TPoint base = LabelAt(at, line);
        const TRect box{base.x, base.y - insertEm_,
                        base.x + 0.6 * insertEm_ * static_cast<double>(text.size()),
                        base.y + 0.3 * insertEm_};
        if (view_.Meets(box)) Text(base, insertEm_ * CapHeightEm, TJustification::L, text, colour);
    }

    void HiddenLabelCounts() {
        for (const TInsertStack& stack : items_.stacksWithHidden)
            if (Finite(transform_.ToView(stack.at)))
                Label(transform_.ToView(stack.at), stack.lines,
                      "+" + std::to_string(stack.hidden) + " more", HiddenCountPaint);
    }

    // A circle filled white, so that the walk's path does not cross its number; a dot
    // when it is smaller than a pixel.
    void Circle(TPoint centre, double radius, TColour colour) {
        if (levelOfDetail_ && radius < pixel_)
            Dot(centre, colour);
        else
            painter_.Disc(centre, radius, colour, WalkFillPaint);
    }

    // The walk's path through the view centres, in runs of segments that meet the view;
    // a point closer than half a pixel to the last one kept is left out, except where a
    // run ends.
    void WalkPath() {
        std::vector<TPoint> run;
        TPoint last{};
        auto flush = [this, &run, &last] {
            if (!run.empty() && (run.back().x != last.x || run.back().y != last.y))
                run.push_back(last);
            if (run.size() > 1) painter_.Polyline(run, false, WalkPaint);
            run.clear();
        };
        bool open = false; // the run ends at the previous centre
        const TWalkStep* previous = nullptr;
        for (const TWalkStep& step : model_.walk) {
            if (!step.hasCentre || step.space != frame_.space) continue;
            if (previous) {
                const TPoint from = transform_.ToView(previous->centre),
                             to = transform_.ToView(step.centre);
                TPoint a = from, b = to;
                if (!Clip(a, b)) {
                    flush();
                    open = false;
                } else {
                    if (!open || a.x != from.x || a.y != from.y) {
                        flush();
                        run.push_back(a);
                    }
                    if (!levelOfDetail_ || !Closer(run.back(), b, 0.5 * pixel_)) run.push_back(b);
                    last = b;
                    open = b.x == to.x && b.y == to.y;
                    if (!open) flush();
                }
            }
            previous = &step;
        }
        flush();
    }

    void Walk() {
        WalkPath();
        const double radius = WalkRadiusPixels * pixel_ * walkScale_;
        const double number = WalkNumberPixels * pixel_ * walkScale_;
        const double drawing = WalkDrawingPixels * pixel_ * walkScale_;
        const double around = kLookAroundPixels * pixel_;
        for (std::size_t n = 0; n < model_.walk.size(); ++n) {
            const TWalkStep& step = model_.walk[n];
            if (!step.hasCentre || step.space != frame_.space) continue;
            const TPoint at = transform_.ToView(step.centre);
            if (!Finite(at)) continue;
            if (!view_.Meets({at.x - around, at.y - radius, at.x + around, at.y + around}))
                continue;
            const double outer = step.plotted ? radius * 1.25 : radius;
            if (Around(at, outer, outer)) {
                if (step.plotted) {
                    Circle(at, outer, WalkPaint);
                    Circle(at, radius * 0.875, WalkPaint);
                } else {
                    Circle(at, radius, WalkPaint);
                }
            }
            const std::string numberText = std::to_string(n + 1);
            if (Around(at, Width(numberText, number), number))
                Text(at, number, TJustification::MC, numberText, WalkPaint);
            for (std::size_t k = 0; k < step.drawings.size(); ++k) {
                const double below = (2.4 + 1.2 * static_cast<double>(k)) * drawing / CapHeightEm;
                const TPoint base{at.x, at.y + below};
                if (Around(base, Width(step.drawings[k], drawing), 1.3 * drawing))
                    Text(base, drawing, TJustification::C, step.drawings[k], WalkDrawingPaint);
            }
        }
    }

    static double Width(std::string_view text, double height) {
        return CharWidthPerHeight * height * static_cast<double>(text.size());
    }
    // Whether the box of half sides `rx`, `ry` around `p` meets the view.
    bool Around(TPoint p, double rx, double ry) const {
        return view_.Meets({p.x - rx, p.y - ry, p.x + rx, p.y + ry});
    }

    const TPictureScene& scene_;
    const TScriptModel& model_;
    const TSpaceItems& items_;
    const TViewTransform& transform_;
    TPainter& painter_;
    const TPictureFrame& frame_;
    double pixel_;       // a pixel in view units
    bool levelOfDetail_; // tiny items as marks, dense grid lines thinned (the windows')
    TMarkedPixels marks_;
    TRect view_, clip_;
    std::vector<TColour> layerPaint_;
    std::vector<std::vector<TPoint>> areaRings_; // the area in view, between fill and outline
    std::vector<TPoint> dots_;                   // its polygons smaller than a pixel
    double insertEm_ = 0, walkScale_ = 1;
};

} // namespace

void DrawPicture(const TPictureScene& scene, const TViewTransform& transform,
                 const TPictureFrame& frame, TPainter& painter) {
    const auto finite = [](double v) { return std::isfinite(v); };
    if (!(transform.scale > 0) || !(frame.width > 0) || !(frame.height > 0) || !(frame.pixel > 0) ||
        !finite(transform.scale) || !finite(transform.dx) || !finite(transform.dy) ||
        !finite(frame.left) || !finite(frame.top) || !finite(frame.width) ||
        !finite(frame.height) || !finite(frame.pixel))
        return;
    TDrawing(scene, transform, frame, painter).Draw();
}

void DrawPicture(const TPictureScene& scene, const TViewTransform& transform, TViewSize view,
                 TPainter& painter) {
    TPictureFrame frame;
    frame.width = view.width;
    frame.height = view.height;
    DrawPicture(scene, transform, frame, painter);
}

TViewTransform FitTransform(const TPictureScene& scene, TViewSize view) {
    TBox box = scene.extent;
    if (box.Empty()) box.Add(TPoint{0, 0}, 50); // nothing drawn: an empty square
    // Coordinates near the largest double: the fit of what a double can measure.
    constexpr double kReach = 1e300;
    box = {std::clamp(box.minX, -kReach, kReach), std::clamp(box.minY, -kReach, kReach),
           std::clamp(box.maxX, -kReach, kReach), std::clamp(box.maxY, -kReach, kReach)};
    double span = std::max(box.Width(), box.Height());
    if (!(span > 0)) span = 1; // a single point
    const double margin = span * 0.04;
    box.minX -= margin;
    box.minY -= margin;
    box.maxX += margin;
    box.maxY += margin;
    TViewTransform t;
    t.scale = std::min(view.width / box.Width(), view.height / box.Height());
    if (!(t.scale > 0) || !std::isfinite(t.scale)) t.scale = 1;
    t.dx = view.width / 2 - (box.minX + box.Width() / 2) * t.scale;
    t.dy = view.height / 2 + (box.minY + box.Height() / 2) * t.scale;
    return t;
}
