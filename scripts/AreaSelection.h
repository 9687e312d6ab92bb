// The cells an area chooses, and the grid that covers an area.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "definitions/SheetDefinition.h"
#include "scripts/AreaCells.h"

// Which cells of the section's grid overlap the area, by column and row as the save script
// counts them, all found at once. Throws TScriptError when the grid is too large to visit.
class TSectionOverlap {
public:
    TSectionOverlap(const TSheetDefinition& def, const TAreaCells& area);
    bool At(std::int64_t column, std::int64_t row) const {
        return grid_.At(static_cast<std::size_t>(flipColumns_ ? columns_ - 1 - column : column),
                        static_cast<std::size_t>(flipRows_ ? rows_ - 1 - row : row));
    }

private:
    std::int64_t columns_, rows_;
    bool flipColumns_, flipRows_; // negative sizes: column 0 is the rightmost, row 0 the top
    TAreaCells::TGridOverlap grid_;
};

// The labels of the cells whose inside overlaps the area's, in the save script's order,
// each followed by a comma: the cell list's form, ready for NrUrval. Throws TScriptError
// when the grid is too large to visit.
std::string AreaCellList(const TSheetDefinition& def, const TAreaCells& area);

// The same list with its count, and the further cells that the list, pasted into NrUrval,
// would choose by its substring rule (with list labels, KA12 chooses KA1 too), in the save
// script's order.
struct TAreaChoice {
    std::string list;
    std::uint64_t count = 0;
    std::vector<std::string> alsoChosen;
};
TAreaChoice ChooseAreaCells(const TSheetDefinition& def, const TAreaCells& area);

// The smallest grid of cells xd by yd whose origin lies on multiples of the snap (the
// cell size when none is given) and that covers the area's extent. A negative cell size
// grows the grid from its origin downwards or to the left, as the scripts draw it, so
// the origin is then the extent's upper or right side, snapped up. Throws TScriptError
// for an area without polygons, a size of 0, a snap not above 0, and a count that Xn or
// Yn cannot hold.
struct TGridFit {
    double Xo = 0, Yo = 0;
    std::int64_t Xn = 0, Yn = 0;
};
TGridFit FitGrid(const TAreaCells& area, std::int32_t xd, std::int32_t yd,
                 std::optional<double> snap = std::nullopt);

// The area the section's Area key names: a path relative to the folder of the definition
// file, or absolute. Nothing (and no failure) when the key is empty.
// `definitionFile` is a native path. A failure names the file and the reader's reason.
TAreaRead LoadSectionArea(const TSheetDefinition& def, const std::string& definitionFile);
// The native path of the file the Area key names (Windows-1252) beside `definitionFile`.
std::string AreaFilePath(std::string_view areaKey, std::string_view definitionFile);
// Reads the area file at a native path, with the reader its extension picks.
TAreaRead ReadAreaFile(const std::string& nativePath);
