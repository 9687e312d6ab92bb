// The sheet index as a GeoJSON FeatureCollection: one polygon feature per cell, on a line
// of its own, so that the file reads as well in a text editor as in a GIS.
#include <string>
#include <string_view>

#include "scripts/SheetIndex.h"
#include "scripts/SheetIndexWriters.h"

namespace {

// `text` (UTF-8) as the inside of a JSON string.
void AppendJsonEscaped(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            out += "\\u00";
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        } else {
            out += c;
        }
    }
}

// A JSON string of Windows-1252 `text`, quotes included.
void AppendJsonString(std::string& out, std::string_view text, std::string& utf8) {
    AssignUtf8(utf8, text);
    out += '"';
    AppendJsonEscaped(out, utf8);
    out += '"';
}

} // namespace

void WriteGeoJsonIndex(TLineList& list, const TIndexContext& context) {
    const TSheetDefinition& def = context.def;
    std::string line, utf8;
    line = "{\"type\":\"FeatureCollection\",\"name\":";
    AppendJsonString(line, context.request.section, utf8);
    line += ',';
    list.Add(line);
    if (!def.Crs.empty()) {
        // The named form of the 2008 GeoJSON format, which GDAL and most GIS read; the
        // code is "EPSG:" and digits, checked before.
        list.AddJoined("\"crs\":{\"type\":\"name\",\"properties\":{\"name\":"
                       "\"urn:ogc:def:crs:EPSG::",
                       std::string_view(def.Crs).substr(5), "\"}},");
    }
    list.Add("\"features\":[");
    // {"column": ,"row": ... : the field names as members.
    std::string names[9];
    std::string_view leads[9];
    for (int i = 0; i < 9; ++i) {
        names[i] = std::string(i == 0 ? "{\"" : ",\"") + std::string(IndexFields[i]) + "\":";
        leads[i] = names[i];
    }
    bool first = true;
    VisitSheetCells(def, [&](const TSheetCell& cell) {
        line.clear();
        if (!first) line += ',';
        first = false;
        line += "{\"type\":\"Feature\",\"properties\":";
        AppendCellFields(line, cell, leads, [&](std::string& out, std::string_view text) {
            AppendJsonString(out, text, utf8);
        });
        if (context.area)
            line.append(",\"")
                .append(IndexAreaField)
                .append("\":")
                .append(IndexAreaValue(context, cell));
        line += "},\"geometry\":{\"type\":\"Polygon\",\"coordinates\":[[";
        TCorner ring[4];
        CellRing(cell, ring);
        for (int i = 0; i <= 4; ++i) {
            const TCorner& corner = ring[i % 4];
            line += i == 0 ? "[" : ",[";
            AppendExactNumber(line, corner.x);
            line += ',';
            AppendExactNumber(line, corner.y);
            line += ']';
        }
        line += "]]}}";
        list.Add(line);
    });
    list.Add("]}");
}
