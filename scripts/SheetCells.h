// The cells of a section's grid as the save script sees them: label, drawing name,
// whether NrUrval chooses it, and its corners. The save script, the sheet index and the
// picture's cell under the pointer all take them from here, so they cannot drift apart.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "definitions/CellLabel.h"
#include "definitions/SheetDefinition.h"
#include "scripts/CellSelection.h"

struct TSheetCell {
    std::int64_t column = 0, row = 0; // 0-based, as the save script counts them
    std::string label;                // CellLabel(PrefixC, column, row), Windows-1252
    std::string drawingName;          // DwgPrefix + (label or DwgFormat of it) + DwgSuffix
    bool selected = true;             // NrUrval chooses it (every cell when NrUrval is empty)
    // Corners in drawing units, xmin <= xmax and ymin <= ymax also for a negative Xd or Yd.
    double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
};

// A point in drawing units.
struct TSheetPoint {
    double x = 0, y = 0;
};

// The name the save script saves the cell's drawing under. Throws TScriptError for a
// faulty DwgFormat, with the save script's message.
std::string DrawingName(const TSheetDefinition& def, std::string_view label);
// The same into `name`, whose room is reused from one cell to the next.
void AssignDrawingName(std::string& name, const TSheetDefinition& def, std::string_view label);

// Where cell `k` of one axis begins and ends: origin + k * size and origin + (k + 1) * size,
// the products taken in 64 bits as the scripts take them, the smaller first.
struct TCellSpan {
    double low, high;
};
TCellSpan CellSpan(double origin, std::int32_t size, std::int64_t k);

// Every cell in the save script's order: column by column, each from row 0 up. The
// cell passed is reused from one call to the next. The caller bounds the cell count (the
// grid may hold billions). Throws TScriptError for a faulty DwgFormat.
template <class TVisit> void VisitSheetCells(const TSheetDefinition& def, TVisit&& visit) {
    const TCellSelection selection(def.NrUrval);
    TSheetCell cell;
    TCellSpan columnSpan{0, 0};
    ForEachCellLabel(def, def.PrefixC, def.Xn, def.Yn,
                     [&](std::int64_t c, std::int64_t r, std::string_view label) {
                         if (r == 0) columnSpan = CellSpan(def.Xo, def.Xd, c);
                         const TCellSpan rowSpan = CellSpan(def.Yo, def.Yd, r);
                         cell.column = c;
                         cell.row = r;
                         cell.label.assign(label);
                         AssignDrawingName(cell.drawingName, def, label);
                         cell.selected = selection.Chosen(label);
                         cell.xmin = columnSpan.low;
                         cell.xmax = columnSpan.high;
                         cell.ymin = rowSpan.low;
                         cell.ymax = rowSpan.high;
                         visit(static_cast<const TSheetCell&>(cell));
                     });
}

// The same through a function object, for callers outside the hot paths.
void ForEachSheetCell(const TSheetDefinition& def, const std::function<void(const TSheetCell&)>& f);

// The cell a drawing point falls in (a point on a shared edge belongs to the cell above
// or to the right of it, in the direction the indices grow); nothing outside the grid.
// Never throws: a faulty DwgFormat leaves drawingName empty.
std::optional<TSheetCell> SheetCellAt(const TSheetDefinition& def, TSheetPoint point);
