/*
 * Makes a section's index in one of three formats, and answers what callers ask about those
 * formats. MakeSheetIndex places the file, resolves the definition, refuses bad values and sizes,
 * reads the area if needed, and only then hands a shared context to the format's writer. The
 * checks depend on that order: they read the resolved definition, and the writers rely on them
 * having passed.
 */
#include "scripts/SheetIndex.h"

#include <algorithm>
#include <array>

#include "definitions/CellLabel.h"
#include "scripts/SheetIndexWriters.h"

namespace {

// The entries stand in the order of TIndexFormat, because IndexFormatInfo uses the enum value as
// the index. The names stay in lower case, because FindIndexFormat lowers only the letters it is
// given.
const std::array<TIndexFormatInfo, 3> kFormats = {{
    {TIndexFormat::GeoJson, "geojson", ".geojson", "GeoJSON map layer (.geojson)"},
    {TIndexFormat::Dxf, "dxf", ".dxf", "DXF drawing (.dxf)"},
    {TIndexFormat::Csv, "csv", ".csv", "CSV table (.csv)"},
}};

// The definition values that reach the index: a control character in them would break
// a line of the DXF file or a row of the table.
constexpr std::string_view kIndexValues[] = {"PrefixC",   "Xl",        "Yl",   "DwgPrefix",
                                             "DwgSuffix", "DwgFormat", "LayL", "LayC"};

// Each name in kIndexValues must be a known key of a string field, since both lookups are
// dereferenced without a check. The first value with a control character ends the loop by
// throwing.
void RefuseIndexControlCharacters(const TSheetDefinition& def) {
    for (const std::string_view key : kIndexValues) {
        const TDefinitionKey* entry = FindDefinitionKey(key);
        const auto* field = std::get_if<std::string TSheetDefinition::*>(&entry->field);
        const std::string message =
            ControlCharacterMessage("The definition value " + std::string(key), def.**field,
                                    "would break a line of the sheet index");
        if (!message.empty()) throw TScriptError(message);
    }
}

} // namespace

std::span<const TIndexFormatInfo> IndexFormats() {
    return kFormats;
}

const TIndexFormatInfo& IndexFormatInfo(TIndexFormat format) {
    return kFormats[static_cast<std::size_t>(format)];
}

std::optional<TIndexFormat> FindIndexFormat(std::string_view name) {
    // Comparing both ranges to their ends makes the lengths count: "DXF" finds dxf, but "geo" does
    // not find geojson.
    for (const TIndexFormatInfo& info : kFormats)
        if (std::equal(name.begin(), name.end(), info.name.begin(), info.name.end(),
                       [](char a, char b) { return (a >= 'A' && a <= 'Z' ? a + 32 : a) == b; }))
            return info.id;
    return std::nullopt;
}

bool IsEpsgCode(std::string_view crs) {
    constexpr std::string_view lead = "EPSG:";
    // The lead must be in capitals. WriteGeoJsonIndex later cuts off these five characters and
    // writes the rest unescaped, so "EPSG:3006" gives 3006.
    if (crs.substr(0, lead.size()) != lead) return false;
    const std::string_view code = crs.substr(lead.size());
    return !code.empty() && code.size() <= 9 &&
           std::all_of(code.begin(), code.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string BadCrsMessage(std::string_view crs) {
    return "Crs=" + std::string(crs) +
           " is not an EPSG code such as EPSG:3006, so the sheet index cannot name it";
}

std::optional<std::string> SheetIndexWarning(const TSheetDefinition& def, std::string_view section,
                                             TIndexFormat format) {
    if (format != TIndexFormat::GeoJson || !def.Crs.empty()) return std::nullopt;
    return "section [" + std::string(section) +
           "] has no Crs, so the GeoJSON names no coordinate system and a GIS takes its "
           "coordinates as WGS 84 degrees, far from where the sheets are; add the EPSG code of "
           "the drawing's coordinates to the section, such as Crs=EPSG:3006";
}

std::string IndexFileName(const TRequest& request, TIndexFormat format) {
    return ScriptFileName(request.folder, request.section, IndexKindWord,
                          IndexFormatInfo(format).extension, request.now);
}

void CheckSheetIndexSize(const TSheetDefinition& def, TIndexFormat format) {
    // The byte count is dropped; the call is made for its throw alone.
    SheetIndexBytes(def, format);
}

TScriptOutput MakeSheetIndex(const TRequest& request, TSheetDefinition& def, TIndexFormat format) {
    TScriptOutput output;
    // The path is set before any writing because the DXF writer puts it into the file's own text.
    output.path = PlacedPath(request, IndexFileName(request, format));
    LoadSheetDefinition(def, request.section, RequestDefinitions(request),
                        request.decimalSeparator);
    RefuseIndexControlCharacters(def);
    // An empty Crs passes; for GeoJSON, SheetIndexWarning covers that case.
    if (!def.Crs.empty() && !IsEpsgCode(def.Crs)) throw TScriptError(BadCrsMessage(def.Crs));

    const std::uint64_t bytes = SheetIndexBytes(def, format);
    // The map layer and the table say which cells lie under the section's area; a file
    // that cannot be read refuses the index rather than leave the field out unseen.
    std::optional<TSectionOverlap> area;
    // The DXF has no field for the area, so its index never reads the area file and cannot fail on
    // it.
    if (!def.Area.empty() && format != TIndexFormat::Dxf) {
        const TAreaRead read = LoadSectionArea(def, request.definitionFile);
        if (!read.area) throw TScriptError(read.failure);
        area.emplace(def, TAreaCells(*read.area));
    }

    TLineList list(request.sink);
    // The area field is not in `bytes`, so it adds 14 for each cell: 2800 for a grid of 200 cells.
    list.Reserve(AddCounts(AddCounts(bytes, area ? MulCounts(CellCount(def.Xn, def.Yn), 14) : 0),
                           4096 + 2 * output.path.size() + 2 * request.section.size()));
    // A null area tells the writers to leave the field out. `output` holds only its path here; the
    // text follows once the writer has returned.
    const TIndexContext context{request, def, output, area ? &*area : nullptr};
    switch (format) {
    case TIndexFormat::GeoJson:
        WriteGeoJsonIndex(list, context);
        break;
    case TIndexFormat::Dxf:
        WriteDxfIndex(list, context);
        break;
    case TIndexFormat::Csv:
        WriteCsvIndex(list, context);
        break;
    }
    output.text = list.TakeText();
    return output;
}
