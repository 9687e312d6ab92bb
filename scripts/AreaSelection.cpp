#include "scripts/AreaSelection.h"

std::string AreaCellList(const TSheetDefinition&, const TAreaCells&) {
    return {};
}

TGridFit FitGrid(const TAreaCells&, std::int32_t, std::int32_t, std::optional<double>) {
    return {};
}

TAreaRead LoadSectionArea(const TSheetDefinition&, const std::string&) {
    return {};
}
