// An area read from a GIS or CAD file: polygons with holes in the grid's drawing units.
// The picture draws it under the grid; the cell choice and the grid fit are taken from it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct TAreaPoint {
    double x = 0, y = 0;
};

// A closed ring; its first point is not repeated at its end.
using TAreaRing = std::vector<TAreaPoint>;

struct TAreaPolygon {
    TAreaRing outer;
    std::vector<TAreaRing> holes;
};

struct TArea {
    std::vector<TAreaPolygon> polygons;
    std::string crs; // the coordinate system the file names, as it names it; empty: none
    std::vector<std::string>
        notes; // what was passed over, one line each ("2 LineString geometries skipped")
};

// Either an area or the reader's reason, with the line or position where it stopped.
struct TAreaRead {
    std::optional<TArea> area;
    std::string failure;
};

// A GeoJSON text: Polygon and MultiPolygon as a bare geometry, a Feature, a
// FeatureCollection or a GeometryCollection.
TAreaRead ReadGeoJsonArea(std::string_view text);
// An ASCII DXF text: closed LWPOLYLINE and POLYLINE entities and HATCH boundary paths; a
// ring inside an odd number of others is a hole. Arcs are flattened within a millionth of
// their boundary's extent; blocks are not expanded. A text that reads but holds no closed
// boundary gives an area without polygons (its notes say what was passed over).
TAreaRead ReadDxfArea(std::string_view text);
// The reader the file name's extension picks (".dxf": DXF, any other: GeoJSON).
TAreaRead ReadAreaText(std::string_view text, std::string_view fileName);
