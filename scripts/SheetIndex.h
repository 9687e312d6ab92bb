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

// The first character code in `text` ("\U+00C4", "\M+18140"), which CAD programs show as
// the character it numbers: DXF has no way to write it as these characters, so the DXF
// sheet index refuses a label or drawing name that holds one. Empty when there is none.
std::string_view DxfCharacterCode(std::string_view text);
// The end of the message that a value holding `code` gets.
std::string DxfCharacterCodeHarm(std::string_view code);

// The warning the index of section `section` (resolved into `def`) in `format` comes
// with, or nothing: a GeoJSON without Crs, which GIS programs take as WGS 84 degrees.
std::optional<std::string> SheetIndexWarning(const TSheetDefinition& def, std::string_view section,
                                             TIndexFormat format);

// The index file name of the request for `format`.
std::string IndexFileName(const TRequest& request, TIndexFormat format);

// Resolves the request's section into `def` and makes the index: one feature, entity
// group or row per cell, in the save script's order. GeoJSON and CSV are UTF-8, DXF is
// Windows-1252; every line ends in CR LF. Throws TScriptError with the user's message
// (a grid too large, a faulty DwgFormat, a bad Crs, a control character in a value, a DXF
// text that holds a character code or takes more than an R12 text's 255 characters).
TScriptOutput MakeSheetIndex(const TRequest& request, TSheetDefinition& def, TIndexFormat format);
// The index's size guard on a resolved definition: throws TScriptError with the message
// MakeSheetIndex refuses `def` with when the index would be too large, before any of it
// is written.
void CheckSheetIndexSize(const TSheetDefinition& def, TIndexFormat format);
