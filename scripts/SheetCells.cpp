/*
 * Works out a grid cell's corners and drawing name, and finds the cell under a drawing point.
 * SheetCellAt runs IndexAt on each axis, then fills the cell through the same CellSpan and
 * AssignDrawingName that VisitSheetCells uses for the whole grid, so both give equal values.
 */
#include "scripts/SheetCells.h"

#include <cmath>
#include <initializer_list>

#include "scripts/FormatPattern.h"
#include "scripts/OutputFrame.h"

namespace {

// The index of the cell along one axis that holds `v`, or nothing. The division only
// guesses; the cell's own span, computed as the scripts compute it, decides.
std::optional<std::int64_t> IndexAt(double origin, std::int32_t size, std::int64_t count,
                                    double v) {
    if (size == 0 || count <= 0 || !std::isfinite(v)) return std::nullopt;
    const double guess = std::floor((v - origin) / static_cast<double>(size));
    // The check comes before the cast, which is undefined for a double outside the 64-bit range.
    // It lets -1 and `count` through because rounding may put the guess one cell off.
    if (!(guess >= -1 && guess <= static_cast<double>(count))) return std::nullopt; // NaN too
    const auto k = static_cast<std::int64_t>(guess);
    for (const std::int64_t i : {k, k - 1, k + 1}) {
        if (i < 0 || i >= count) continue;
        const TCellSpan span = CellSpan(origin, size, i);
        // The shared edge belongs to the cell of the higher index.
        const bool inside =
            size > 0 ? span.low <= v && v < span.high : span.low < v && v <= span.high;
        if (inside) return i;
    }
    return std::nullopt;
}

} // namespace

// `label` must not view `name`, which is overwritten first. When FormatWithText throws, `name` is
// left holding the prefix.
void AssignDrawingName(std::string& name, const TSheetDefinition& def, std::string_view label) {
    name.assign(def.DwgPrefix);
    if (def.DwgFormat.empty())
        name.append(label);
    else
        name.append(FormatWithText(def.DwgFormat, label));
    name.append(def.DwgSuffix);
}

std::string DrawingName(const TSheetDefinition& def, std::string_view label) {
    std::string name;
    AssignDrawingName(name, def, label);
    return name;
}

// Cell k's far edge and cell k + 1's near edge come from the same product, so neighbours meet
// without a gap. With origin 1000, size -50 and k 2 the ends are 900 and 850, returned as 850 and
// 900.
TCellSpan CellSpan(double origin, std::int32_t size, std::int64_t k) {
    const double a = origin + static_cast<double>(k * size);
    const double b = origin + static_cast<double>((k + 1) * size);
    return a <= b ? TCellSpan{a, b} : TCellSpan{b, a};
}

void ForEachSheetCell(const TSheetDefinition& def,
                      const std::function<void(const TSheetCell&)>& f) {
    VisitSheetCells(def, f);
}

std::optional<TSheetCell> SheetCellAt(const TSheetDefinition& def, TSheetPoint point) {
    const auto c = IndexAt(def.Xo, def.Xd, def.Xn, point.x);
    const auto r = IndexAt(def.Yo, def.Yd, def.Yn, point.y);
    if (!c || !r) return std::nullopt;
    TSheetCell cell;
    cell.column = *c;
    cell.row = *r;
    cell.label = CellLabel(def, def.PrefixC, *c, *r);
    try {
        AssignDrawingName(cell.drawingName, def, cell.label);
    } catch (const TScriptError&) {
        // Drops the prefix written before the throw.
        cell.drawingName.clear();
    }
    try {
        cell.selected = TCellSelection(def.NrUrval).Chosen(cell.label);
    } catch (const TScriptError&) { // a selection too long to index
        cell.selected = false;
    }
    const TCellSpan xs = CellSpan(def.Xo, def.Xd, *c), ys = CellSpan(def.Yo, def.Yd, *r);
    cell.xmin = xs.low;
    cell.xmax = xs.high;
    cell.ymin = ys.low;
    cell.ymax = ys.high;
    return cell;
}
