// The sheet index: a section's cells as a GIS layer (GeoJSON), a CAD drawing (DXF) or a
// table (CSV), with the labels and drawing names that its save script uses, so that maps
// and drawing registers show exactly the sheets the scripts make.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "definitions/SheetDefinition.h"
#include "scripts/OutputFrame.h"

enum class TIndexFormat { GeoJson, Dxf, Csv };

struct TIndexFormatInfo {
    TIndexFormat id;
    std::string_view name;      // the command line's word for it
    std::string_view extension; // of the file name
    std::string_view title;     // what the windows offer ("GeoJSON (.geojson)")
};

// In the order the windows offer them.
std::span<const TIndexFormatInfo> IndexFormats();
const TIndexFormatInfo& IndexFormatInfo(TIndexFormat format);
// The format of that command-line word (letter case aside), or nothing.
std::optional<TIndexFormat> FindIndexFormat(std::string_view name);

// Between section and time stamp in the file name.
inline constexpr std::string_view IndexKindWord = "_Index_";

// True for "EPSG:" followed by 1 to 9 digits, the form the index writes into its files.
bool IsEpsgCode(std::string_view crs);
// The message for a Crs value that is not of that form (the index is refused).
std::string BadCrsMessage(std::string_view crs);

// The index file name of the request for `format`.
std::string IndexFileName(const TRequest& request, TIndexFormat format);

// Resolves the request's section into `def` and makes the index: one feature, entity
// group or row per cell, in the save script's order. GeoJSON and CSV are UTF-8, DXF is
// Windows-1252; every line ends in CR LF. Throws TScriptError with the user's message
// (a grid too large, a faulty DwgFormat, a bad Crs, a control character in a value).
TScriptOutput MakeSheetIndex(const TRequest& request, TSheetDefinition& def, TIndexFormat format);
// The index's size guard on a resolved definition: throws TScriptError with the message
// MakeSheetIndex refuses `def` with when the index would be too large, before any of it
// is written.
void CheckSheetIndexSize(const TSheetDefinition& def, TIndexFormat format);
