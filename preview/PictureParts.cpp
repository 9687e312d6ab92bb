/*
 * Measures and frames what a picture shows: boxes in drawing units, the scale of a panel, the size
 * of insert labels and the grid cells a walk covers. A drawing panel is fitted twice, because
 * labels are sized in pixels while the box is in drawing units: the first fit yields a scale,
 * labels of that scale widen the box, and the second fit frames the result. Inserts are gathered
 * by point through TPointIndex, whose numbers serve as positions in a vector growing in step with
 * it.
 */
#include "preview/PictureParts.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>

#include "preview/SvgText.h"

// The current bound comes first in each min and max, so a NaN coordinate, which compares false,
// leaves the box as it was.
void TBox::Add(TPoint p, double radius) {
    minX = std::min(minX, p.x - radius);
    maxX = std::max(maxX, p.x + radius);
    minY = std::min(minY, p.y - radius);
    maxY = std::max(maxY, p.y + radius);
}

void TBox::Add(const TBox& other) {
    // An empty box runs from +infinity to -infinity; adding its corners would stretch this box to
    // infinity.
    if (other.Empty()) return;
    Add(TPoint{other.minX, other.minY});
    Add(TPoint{other.maxX, other.maxY});
}

double GridLine(double origin, std::int32_t size, std::int64_t index) {
    return origin + static_cast<double>(index * size);
}

TBox GridBox(const std::optional<TPreviewGrid>& grid) {
    TBox box;
    if (!grid || grid->xn <= 0 || grid->yn <= 0) return box;
    box.Add(TPoint{grid->xo, grid->yo});
    // Opposite corners are enough, whatever the sign of the cell size: origin 0 with five cells of
    // -10 gives -50 to 0.
    box.Add(TPoint{GridLine(grid->xo, grid->xd, grid->xn), GridLine(grid->yo, grid->yd, grid->yn)});
    return box;
}

TPanel FitPanel(TSpace space, std::string_view name, const TBox& box, double x, double y,
                double width, double minHeight, double maxHeight) {
    TPanel panel;
    panel.space = space;
    panel.name = name;
    panel.x = x;
    panel.y = y;
    panel.width = width;
    TBox shown = box;
    if (shown.Empty()) shown.Add(TPoint{0, 0}, 50); // nothing drawn: an empty square
    double span = std::max(shown.Width(), shown.Height());
    if (!(span > 0)) span = 1; // a single point
    if (!std::isfinite(span)) span = std::numeric_limits<double>::max();
    const double margin = span * 0.04;
    shown.minX -= margin;
    shown.maxX += margin;
    shown.minY -= margin;
    shown.maxY += margin;
    panel.shown = shown;
    const double aspect = shown.Height() / shown.Width();
    panel.height = std::clamp(std::isfinite(aspect) ? width * aspect : width, minHeight, maxHeight);
    // The coarser of the two scales, so that the whole box fits after the height was clamped: 108
    // by 8 units in 800 by 200 pixels gives max(0.135, 0.04) = 0.135.
    panel.unit = std::max(shown.Width() / width, shown.Height() / panel.height);
    if (!std::isfinite(panel.unit) || !(panel.unit > 0)) panel.unit = 1;
    return panel;
}

std::size_t TPointIndex::THash::operator()(const TKey& k) const {
    // Without the multiplication every point with x equal to y would hash alike.
    return std::hash<std::uint64_t>()(k.x * 0x9E3779B97F4A7C15ULL ^ k.y);
}

std::size_t TPointIndex::Of(TPoint p) {
    if (p.x == 0) p.x = 0; // -0 and 0 are one point
    if (p.y == 0) p.y = 0;
    TKey key;
    std::memcpy(&key.x, &p.x, sizeof key.x);
    std::memcpy(&key.y, &p.y, sizeof key.y);
    // The size is read before the insertion, so a new point gets the next number and a known one
    // keeps its own. Keys are exact bit patterns: points that differ by a rounding error are two
    // points.
    return index_.try_emplace(key, index_.size()).first->second;
}

std::uint32_t InsertLabelLines(const TDrawnInsert& insert) {
    // Three attributes make 4 lines, eight make 9, and twelve make 10, the last for the rest.
    return 1 + std::min(insert.attributeCount, MaxShownAttributes) +
           (insert.attributeCount > MaxShownAttributes ? 1 : 0);
}

double LabelWidthEm(std::size_t chars) {
    return 0.8 + 0.6 * static_cast<double>(chars);
}
double LabelHeightEm(std::uint32_t lines) {
    return 1.2 * lines + 0.3;
}

namespace {

// The inserts of one space by point: the label lines stacked there (up to the limit and
// a line of the count beyond) and the widest label in characters.
struct TInsertPoint {
    TPoint at;
    std::uint32_t lines = 0;
    std::size_t chars = 0;
};

std::vector<TInsertPoint> InsertPoints(const TScriptModel& model, TSpace space) {
    TPointIndex index;
    std::vector<TInsertPoint> points;
    for (const TDrawnInsert& insert : model.inserts) {
        if (insert.space != space) continue;
        const std::size_t k = index.Of(insert.at);
        // An index equal to the size means a point not met before; index and points must grow
        // together.
        if (k == points.size()) points.push_back({insert.at});
        TInsertPoint& point = points[k];
        // The one line past the limit is room for the count of hidden labels: two labels of 10
        // lines give 17, not 20.
        point.lines = std::min(point.lines + InsertLabelLines(insert), MaxStackedLines + 1);
        point.chars = std::max(point.chars, insert.block.size());
        for (std::uint32_t a = 0; a < std::min(insert.attributeCount, MaxShownAttributes); ++a)
            point.chars = std::max(point.chars, model.attributes[insert.firstAttribute + a].size());
    }
    return points;
}

// The lower median: of two values the smaller, so that two close points and a far one
// count as close.
template <class T> T Median(std::vector<T> values) {
    // Needs at least one value, since size() - 1 would wrap around. For two values this is index
    // 0, for five index 2.
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>((values.size() - 1) / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

// The median of the positive steps between the sorted distinct values; infinite for none.
double MedianStep(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    std::vector<double> steps;
    // Equal values make no step: 0, 0, 10, 20, 100 gives steps 10, 10, 80 and so a median of 10.
    for (std::size_t k = 1; k < values.size(); ++k)
        if (values[k] > values[k - 1]) steps.push_back(values[k] - values[k - 1]);
    return steps.empty() ? std::numeric_limits<double>::infinity() : Median(std::move(steps));
}

// The size at which the labels of typical neighbours (the median spacing in x and y,
// the median label) do not overlap; infinite with fewer than two points.
double InsertEmFit(const std::vector<TInsertPoint>& points) {
    double em = std::numeric_limits<double>::infinity();
    if (points.size() < 2) return em;
    std::vector<double> xs, ys;
    std::vector<std::size_t> chars;
    std::vector<std::uint32_t> lines;
    for (const TInsertPoint& p : points) {
        xs.push_back(p.at.x);
        ys.push_back(p.at.y);
        chars.push_back(p.chars);
        lines.push_back(p.lines);
    }
    // The extra 0.4 em keeps a gap between neighbours: points 100 apart with 10 characters give
    // 100 / 7.2, about 13.9 units per em. Points sharing one x have an infinite step, so this
    // direction sets no limit.
    em = std::min(em, MedianStep(std::move(xs)) / (LabelWidthEm(Median(std::move(chars))) + 0.4));
    em = std::min(em, MedianStep(std::move(ys)) / LabelHeightEm(Median(std::move(lines))));
    return em;
}

double InsertEm(const std::vector<TInsertPoint>& points, double unit) {
    return std::min(SvgInsertEmPixels * unit, InsertEmFit(points));
}

} // namespace

double InsertLabelFit(const TScriptModel& model, TSpace space) {
    return InsertEmFit(InsertPoints(model, space));
}

TPanel FitDrawingPanel(TSpace space, std::string_view name, const TScriptModel& model,
                       const std::optional<TPreviewGrid>& grid, double x, double y, double width,
                       double minHeight, double maxHeight, const TBox& area) {
    TBox box = DrawnBox(model, space);
    if (space == TSpace::Model) {
        box.Add(GridBox(grid));
        if (!area.Empty()) box.Add(area);
    }
    const std::vector<TInsertPoint> points = InsertPoints(model, space);
    const double em =
        InsertEm(points, FitPanel(space, name, box, x, y, width, minHeight, maxHeight).unit);
    for (const TInsertPoint& p : points) {
        // Labels run right and down from their point, and y points up, so only the right and lower
        // sides need room.
        box.Add(TPoint{p.at.x + em * LabelWidthEm(p.chars), p.at.y});
        box.Add(TPoint{p.at.x, p.at.y - em * LabelHeightEm(p.lines)});
    }
    return FitPanel(space, name, box, x, y, width, minHeight, maxHeight);
}

TBox PolygonBox(const TAreaPolygon& polygon) {
    TBox box;
    for (const TAreaPoint& p : polygon.outer)
        if (std::isfinite(p.x) && std::isfinite(p.y)) box.Add(TPoint{p.x, p.y});
    return box;
}

TBox AreaBox(const TArea* area) {
    TBox box;
    if (area)
        for (const TAreaPolygon& polygon : area->polygons)
            if (const TBox one = PolygonBox(polygon); !one.Empty()) box.Add(one);
    return box;
}

TCellCoverage CellCoverage(const TScriptModel& model, const std::optional<TPreviewGrid>& grid) {
    TCellCoverage coverage;
    if (!grid || !(grid->markLeftOut || grid->chosen) || grid->xn <= 0 || grid->yn <= 0 ||
        grid->xd == 0 || grid->yd == 0)
        return coverage;
    coverage.cells = static_cast<std::uint64_t>(grid->xn) * static_cast<std::uint64_t>(grid->yn);
    // Checked before the cell vector is allocated; past the limit the cell count is still
    // reported, but known stays false.
    if (coverage.cells > (grid->markLeftOut ? MaxMarkedCells : MaxChosenMarkedCells))
        return coverage;
    coverage.known = true;
    coverage.visitedCell.assign(coverage.cells, false);
    if (!grid->markLeftOut) {
        for (std::int64_t c = 0; c < grid->xn; ++c)
            for (std::int64_t r = 0; r < grid->yn; ++r)
                if (grid->chosen(c, r)) {
                    coverage.visitedCell[static_cast<std::uint64_t>(c) * grid->yn +
                                         static_cast<std::uint64_t>(r)] = true;
                    ++coverage.visited;
                }
        return coverage;
    }
    for (const TWalkStep& step : model.walk) {
        if (!step.hasCentre || step.space != TSpace::Model) continue;
        // Rounding down, where a cast would turn -0.5 into 0 and count a centre left of the grid
        // in column 0.
        const double column = std::floor((step.centre.x - grid->xo) / grid->xd);
        const double row = std::floor((step.centre.y - grid->yo) / grid->yd);
        // Also false for NaN; the casts below are then in range.
        if (!(column >= 0 && column < grid->xn && row >= 0 && row < grid->yn)) continue;
        const std::uint64_t index =
            static_cast<std::uint64_t>(column) * grid->yn + static_cast<std::uint64_t>(row);
        // Several steps may fall in one cell; counting it once keeps visited from exceeding cells,
        // which LeftOut subtracts from.
        if (!coverage.visitedCell[index]) {
            coverage.visitedCell[index] = true;
            ++coverage.visited;
        }
    }
    return coverage;
}

std::string_view LayerColour(std::size_t layer) {
    static constexpr std::array<std::string_view, 10> kPalette = {
        "#1f5fbf", "#c62828", "#2e7d32", "#7b3fa0", "#e07000",
        "#795548", "#00838f", "#9e9d24", "#ad1457", "#546e7a"};
    // Layers 1 to 10 take the palette in order, and layer 11 starts it again.
    return layer == 0 ? std::string_view("#333333") : kPalette[(layer - 1) % kPalette.size()];
}

void AppendCount(std::string& out, std::uint64_t count) {
    // The largest 64-bit number has 20 digits, so the conversion cannot run out of room.
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, count);
    out.append(buffer, result.ptr);
}
