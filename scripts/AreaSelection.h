// The cells an area chooses, and the grid that covers an area.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "definitions/SheetDefinition.h"
#include "scripts/AreaCells.h"

// The labels of the cells whose inside overlaps the area's, in the save script's order,
// each followed by a comma: the cell list's form, ready for NrUrval. Throws TScriptError
// when the grid is too large to visit.
std::string AreaCellList(const TSheetDefinition& def, const TAreaCells& area);

// The smallest grid of cells xd by yd whose origin lies on multiples of the snap (the
// cell size when none is given) and that covers the area's extent.
struct TGridFit {
    double Xo = 0, Yo = 0;
    std::int64_t Xn = 0, Yn = 0;
};
TGridFit FitGrid(const TAreaCells& area, std::int32_t xd, std::int32_t yd,
                 std::optional<double> snap = std::nullopt);

// The area the section's Area key names: a path relative to the folder of the definition
// file, or absolute. Nothing (and no failure) when the key is empty.
TAreaRead LoadSectionArea(const TSheetDefinition& def, const std::string& definitionFile);
