// The DXF area reader. Input: a DXF text.
// Properties: the text reads or fails with a reason that names its line (or says it is
// binary); what reads is polygons of at least 3 finite points each, outer rings
// counter-clockwise and holes clockwise, each hole inside the box of its outer ring.
#include <cmath>
#include <cstdint>
#include <string>

#include "definitions/Area.h"
#include "definitions/AreaRings.h"
#include "FuzzCheck.h"

namespace {

ORACLE TRingBox CheckRing(const TAreaRing& ring, bool outer) {
    FUZZ_CHECK(ring.size() >= 3);
    TRingBox box;
    for (const TAreaPoint& point : ring) {
        FUZZ_CHECK(std::isfinite(point.x) && std::isfinite(point.y));
        box.Add(point);
    }
    FUZZ_CHECK(outer ? DoubleRingArea(ring) > 0 : DoubleRingArea(ring) < 0);
    return box;
}

ORACLE void CheckArea(const TAreaRead& read) {
    if (!read.area) {
        FUZZ_CHECK(read.failure.rfind("line ", 0) == 0 ||
                   read.failure.rfind("a binary DXF file", 0) == 0);
        return;
    }
    FUZZ_CHECK(read.failure.empty());
    for (const TAreaPolygon& polygon : read.area->polygons) {
        const TRingBox outer = CheckRing(polygon.outer, true);
        for (const TAreaRing& hole : polygon.holes)
            FUZZ_CHECK(outer.Holds(CheckRing(hole, false)));
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CheckArea(ReadDxfArea(AsText(data, size)));
    return 0;
}
