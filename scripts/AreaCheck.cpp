/*
 * Compares a section's area with its grid and words what does not fit as text for the user. The
 * checks run from coarse to fine, because each means something only when those before it passed:
 * the file was read, it holds a polygon, the coordinate systems agree, both sides seem to be in
 * the same units, the grid reaches far enough. Whichever check speaks first ends the run, so the
 * result holds at most one finding. For the last check the two axes are measured separately, then
 * joined into one phrase and one suggestion of keys. No state is kept between calls.
 */
#include "scripts/AreaCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "base/Conversions.h"
#include "scripts/AreaCells.h"
#include "scripts/SheetCells.h"

namespace {

std::string Shown(double value) {
    return FloatToTrimmedStr(-1, 0, value);
}

// The limits are inclusive, x taken as longitude and y as latitude. Small local coordinates pass
// too, so a true result is only a hint of degrees.
bool WithinDegrees(double xmin, double ymin, double xmax, double ymax) {
    return xmin >= -180 && xmax <= 180 && ymin >= -90 && ymax <= 90;
}

// Changes ASCII letters only and leaves other bytes as they are, whatever the locale.
char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool ContainsNoCase(std::string_view text, std::string_view part) {
    return std::search(text.begin(), text.end(), part.begin(), part.end(),
                       [](char a, char b) { return Lower(a) == Lower(b); }) != text.end();
}

// The grid's extent along one axis, and how to make it reach `low`..`high`: the cells
// it must grow by below and above, with the grid lines staying where they are.
struct TAxisReach {
    double pastLow = 0, pastHigh = 0; // how far the area reaches past each end
    std::int64_t cellsBelow = 0, cellsAbove = 0;
};
// Needs a count of at least 1 and a size other than 0, since it asks for cell count - 1 and
// divides by the size; AreaFindings returns before calling it otherwise.
TAxisReach Reach(double origin, std::int32_t size, std::int32_t count, double low, double high) {
    const TCellSpan first = CellSpan(origin, size, 0), last = CellSpan(origin, size, count - 1);
    // With a negative size the cells run downwards and the last one is the lowest, so both end
    // cells are compared.
    const double gridLow = std::min(first.low, last.low),
                 gridHigh = std::max(first.high, last.high);
    TAxisReach reach;
    const double cell = std::abs(static_cast<double>(size));
    if (low < gridLow) {
        reach.pastLow = gridLow - low;
        // Rounded up to whole cells: 120 past the end with cells of 100 gives 2. The cap keeps the
        // conversion to an integer defined for huge coordinates, and is still far above what
        // CoveringKeys accepts as a count.
        reach.cellsBelow =
            static_cast<std::int64_t>(std::min(std::ceil(reach.pastLow / cell), 1e15));
    }
    if (high > gridHigh) {
        reach.pastHigh = high - gridHigh;
        reach.cellsAbove =
            static_cast<std::int64_t>(std::min(std::ceil(reach.pastHigh / cell), 1e15));
    }
    return reach;
}

// "120 on the left and 35 at the top".
std::string ReachText(const TAxisReach& x, const TAxisReach& y) {
    std::vector<std::string> parts;
    if (x.pastLow > 0) parts.push_back(Shown(x.pastLow) + " on the left");
    if (x.pastHigh > 0) parts.push_back(Shown(x.pastHigh) + " on the right");
    if (y.pastLow > 0) parts.push_back(Shown(y.pastLow) + " at the bottom");
    if (y.pastHigh > 0) parts.push_back(Shown(y.pastHigh) + " at the top");
    std::string text;
    // Two parts read "a and b", three read "a, b and c".
    for (std::size_t i = 0; i < parts.size(); ++i)
        text += (i == 0 ? "" : i + 1 == parts.size() ? " and " : ", ") + parts[i];
    return text;
}

// The keys that would cover the area: Xn (and Xo when the grid must grow at its origin's
// side), the grid lines staying where they are; empty when a count would not fit a key.
std::string CoveringKeys(const TSheetDefinition& def, const TAxisReach& x, const TAxisReach& y) {
    std::string text;
    const auto axis = [&](const char* originKey, const char* countKey, double origin,
                          std::int32_t size, std::int32_t count, const TAxisReach& reach) {
        if (reach.cellsBelow == 0 && reach.cellsAbove == 0) return true;
        // For Xo=0, Xd=100, Xn=10 and an area from -120 to 1035, 2 cells below and 1 above give
        // Xn=13 and Xo=-200.
        const std::int64_t grown = count + reach.cellsBelow + reach.cellsAbove;
        // Tested before the product below, which then stays well within 64 bits.
        if (grown > std::numeric_limits<std::int32_t>::max()) return false;
        // The origin is the grid's low end for a positive size, its high end otherwise.
        const std::int64_t atOrigin = size > 0 ? reach.cellsBelow : reach.cellsAbove;
        // Subtracting the signed size moves the origin outwards either way: 1 cell at an origin of
        // 1000 with size -100 gives 1100.
        if (atOrigin > 0)
            text += std::string(text.empty() ? "" : ", ") + originKey + "=" +
                    Shown(origin - static_cast<double>(atOrigin * size));
        text += std::string(text.empty() ? "" : ", ") + countKey + "=" + std::to_string(grown);
        return true;
    };
    // One axis that cannot be written drops the text of both, as half the keys would not cover the
    // area.
    if (!axis("Xo", "Xn", def.Xo, def.Xd, def.Xn, x) ||
        !axis("Yo", "Yn", def.Yo, def.Yd, def.Yn, y))
        return {};
    return text;
}

std::string ConvertLine(const TSheetDefinition& def) {
    // Quoted when it holds a blank, so that the line can be run as it stands.
    const bool quoted = def.Area.find(' ') != std::string::npos;
    // Without a Crs key the line shows "EPSG:code" for the user to fill in.
    return "ogr2ogr -t_srs " + (def.Crs.empty() ? std::string("EPSG:code") : def.Crs) +
           " out.geojson " + (quoted ? "\"" + def.Area + "\"" : def.Area) +
           " converts it (GDAL); nothing is reprojected here";
}

} // namespace

std::optional<std::string> EpsgCodeOfCrsName(std::string_view name) {
    // Tested first because these names need not contain "EPSG", and their 84 is not an EPSG code.
    if (ContainsNoCase(name, "CRS84")) return "EPSG:4326";
    if (!ContainsNoCase(name, "EPSG")) return std::nullopt;
    std::size_t end = name.size();
    while (end > 0 && !(name[end - 1] >= '0' && name[end - 1] <= '9'))
        --end;
    std::size_t start = end;
    while (start > 0 && name[start - 1] >= '0' && name[start - 1] <= '9')
        --start;
    // Refuses a name with anything after its last digit, and numbers of more than 9 digits.
    if (start == end || end != name.size() || end - start > 9) return std::nullopt;
    return "EPSG:" + std::string(name.substr(start, end - start));
}

std::vector<std::string> AreaFindings(const TSheetDefinition& def, const TAreaRead& read) {
    std::vector<std::string> findings;
    const std::string key = "Area=" + def.Area + ": ";
    if (!read.area) {
        std::string reason = read.failure;
        // The reason follows "Area=...: " in the same sentence, so its capital goes.
        if (!reason.empty()) reason[0] = Lower(reason[0]);
        findings.push_back(key + reason);
        return findings;
    }
    const TAreaCells cells(*read.area);
    // Also true when the file has polygons but TAreaCells passed over each of them, such as rings
    // whose points lie on one line.
    if (cells.Empty()) {
        std::string text = key + "the file holds no polygon";
        for (const std::string& note : read.area->notes)
            text += "; " + note;
        findings.push_back(text);
        return findings;
    }
    const TAreaCells::TExtent e = cells.Extent();
    bool unitsDiffer = false;
    if (!read.area->crs.empty() && !def.Crs.empty()) {
        const std::optional<std::string> code = EpsgCodeOfCrsName(read.area->crs);
        // A name without a known code gives nullopt, which equals no string, so it is reported as
        // well.
        if (code != def.Crs) {
            findings.push_back(key + "the area's coordinate system " + read.area->crs +
                               " is not the section's Crs=" + def.Crs + ": " + ConvertLine(def));
            unitsDiffer = true;
        }
    }
    // A grid without cells has no extent to compare with; a finding on the coordinate system is
    // still returned.
    if (def.Xn <= 0 || def.Yn <= 0 || def.Xd == 0 || def.Yd == 0) return findings;
    const TCellSpan x0 = CellSpan(def.Xo, def.Xd, 0), x1 = CellSpan(def.Xo, def.Xd, def.Xn - 1);
    const TCellSpan y0 = CellSpan(def.Yo, def.Yd, 0), y1 = CellSpan(def.Yo, def.Yd, def.Yn - 1);
    const bool gridInDegrees =
        WithinDegrees(std::min(x0.low, x1.low), std::min(y0.low, y1.low),
                      std::max(x0.high, x1.high), std::max(y0.high, y1.high));
    // Skipped after a coordinate system finding, which already gives the same conversion line.
    if (!unitsDiffer && WithinDegrees(e.xmin, e.ymin, e.xmax, e.ymax) && !gridInDegrees) {
        findings.push_back(key +
                           "the area's coordinates all lie within +-180 and +-90, degrees "
                           "as it seems, while the grid's do not: " +
                           ConvertLine(def));
        unitsDiffer = true;
    }
    if (unitsDiffer) return findings; // how far past the grid means nothing then
    const TAxisReach x = Reach(def.Xo, def.Xd, def.Xn, e.xmin, e.xmax);
    const TAxisReach y = Reach(def.Yo, def.Yd, def.Yn, e.ymin, e.ymax);
    const std::string reach = ReachText(x, y);
    if (reach.empty()) return findings;
    std::string text = key + "the area reaches past the grid by " + reach;
    const std::string keys = CoveringKeys(def, x, y);
    if (!keys.empty()) text += "; " + keys + " would cover it";
    findings.push_back(text);
    return findings;
}
