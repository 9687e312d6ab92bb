// Prints the area the DXF reader reads from a file, as JSON for the real-writer test:
// {"polygons": [[outer, hole, ...], ...], "notes": [...]}, each ring a list of [x, y].
// A file that does not read prints its reason on standard error and exits 1.
#include <cstdio>
#include <string>

#include "base/Conversions.h"
#include "base/Files.h"
#include "definitions/Area.h"

namespace {

std::string Ring(const TAreaRing& ring) {
    std::string text = "[";
    for (const TAreaPoint& point : ring)
        text += std::string(text.size() > 1 ? "," : "") + "[" + FloatToTrimmedStr(12, 0, point.x) +
                "," + FloatToTrimmedStr(12, 0, point.y) + "]";
    return text + "]";
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: dxf_area_print FILE.dxf\n", stderr);
        return 2;
    }
    std::string text, reason;
    if (!ReadWholeFile(argv[1], text, reason)) {
        std::fprintf(stderr, "%s\n", reason.c_str());
        return 1;
    }
    const TAreaRead read = ReadDxfArea(text);
    if (!read.area) {
        std::fprintf(stderr, "%s\n", read.failure.c_str());
        return 1;
    }
    std::string out = "{\"polygons\": [";
    for (std::size_t i = 0; i < read.area->polygons.size(); ++i) {
        const TAreaPolygon& polygon = read.area->polygons[i];
        out += std::string(i > 0 ? ",\n" : "") + "[" + Ring(polygon.outer);
        for (const TAreaRing& hole : polygon.holes)
            out += "," + Ring(hole);
        out += "]";
    }
    out += "],\n\"notes\": [";
    for (std::size_t i = 0; i < read.area->notes.size(); ++i)
        out += std::string(i > 0 ? "," : "") + "\"" + read.area->notes[i] + "\"";
    out += "]}\n";
    std::fputs(out.c_str(), stdout);
    return 0;
}
