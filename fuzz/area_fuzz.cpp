// The GeoJSON area reader and the cells an area covers. Input: a GeoJSON text.
// Properties: the reader gives an area or a reason, never both or neither; every cell's
// answer of the whole-grid overlap is the answer of that cell alone; the grid fitted to
// the area covers its extent.
#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

#include "definitions/Area.h"
#include "FuzzCheck.h"
#include "scripts/AreaCells.h"
#include "scripts/AreaSelection.h"
#include "scripts/OutputFrame.h"

namespace {

// An 8 x 8 grid over the extent and a little beyond, with lines through the area's own
// vertices' values where the extent's edges fall.
ORACLE void CheckCells(const TAreaCells& cells) {
    const TAreaCells::TExtent e = cells.Extent();
    std::vector<double> xs, ys;
    for (int k = 0; k <= 8; ++k) {
        xs.push_back(e.xmin + (e.xmax - e.xmin) * (k - 1) / 6);
        ys.push_back(e.ymin + (e.ymax - e.ymin) * (k - 1) / 6);
    }
    for (std::size_t k = 1; k < xs.size(); ++k)
        if (!(xs[k - 1] <= xs[k]) || !(ys[k - 1] <= ys[k]) || !std::isfinite(xs[k]) ||
            !std::isfinite(ys[k]))
            return; // an extent too wide for doubles to split
    const TAreaCells::TGridOverlap grid = cells.OverlapGrid(xs, ys);
    for (std::size_t i = 0; i < 8; ++i)
        for (std::size_t j = 0; j < 8; ++j)
            FUZZ_CHECK(grid.At(i, j) == cells.Overlaps(xs[i], ys[j], xs[i + 1], ys[j + 1]));
}

ORACLE void CheckFit(const TAreaCells& cells) {
    try {
        const TGridFit fit = FitGrid(cells, 7, -3, std::nullopt);
        const TAreaCells::TExtent e = cells.Extent();
        FUZZ_CHECK(fit.Xn >= 1 && fit.Yn >= 1);
        FUZZ_CHECK(fit.Xo <= e.xmin && fit.Xo + static_cast<double>(fit.Xn * 7) >= e.xmax);
        FUZZ_CHECK(fit.Yo >= e.ymax && fit.Yo - static_cast<double>(fit.Yn * 3) <= e.ymin);
    } catch (const TScriptError&) {
        // an extent too wide for the keys
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const TAreaRead read = ReadGeoJsonArea(text);
    FUZZ_CHECK(read.area.has_value() == read.failure.empty());
    if (!read.area) return 0;
    const TAreaCells cells(*read.area);
    if (cells.Empty()) return 0;
    CheckCells(cells);
    CheckFit(cells);
    return 0;
}
