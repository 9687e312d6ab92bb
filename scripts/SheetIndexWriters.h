// The three writers of the sheet index and what they share. Each appends its whole file
// to `list`; MakeSheetIndex has checked the grid's size and values before.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "definitions/SheetDefinition.h"
#include "scripts/AreaSelection.h"
#include "scripts/OutputFrame.h"
#include "scripts/SheetCells.h"
#include "scripts/SheetIndex.h"

// What a writer needs besides the cells.
struct TIndexContext {
    const TRequest& request;
    const TSheetDefinition& def;
    TScriptOutput& output; // for the path line of a header that names the file
    // The cells under the section's area, for the field "area"; null: the section has none,
    // and the index has no such field.
    const TSectionOverlap* area = nullptr;
};
// The field's name and its value for a cell.
inline constexpr std::string_view IndexAreaField = "area";
inline std::string_view IndexAreaValue(const TIndexContext& context, const TSheetCell& cell) {
    return context.area->At(cell.column, cell.row) ? "true" : "false";
}

void WriteGeoJsonIndex(TLineList& list, const TIndexContext& context);
void WriteDxfIndex(TLineList& list, const TIndexContext& context);
void WriteCsvIndex(TLineList& list, const TIndexContext& context);

// The bytes of the index's cells in `format`, counted from the widths that the writers
// write (numbers, labels, drawing names through DwgFormat, the layers' names), at most a
// few bytes a cell above them, before anything is written; throws TScriptError when the
// index would be too large. The writers' fixed texts are counted in SheetIndexSize.cpp.
std::uint64_t SheetIndexBytes(const TSheetDefinition& def, TIndexFormat format);

// The DXF index's layers: the outlines' and the labels'.
std::pair<std::string, std::string> DxfIndexLayers(const TSheetDefinition& def);
// The heights of a cell's label and drawing name in the DXF index, for a cell of that
// width and height and texts of that many characters.
struct TDxfTextSizes {
    double label, name;
};
TDxfTextSizes DxfTextSizes(const TSheetDefinition& def, double width, double height,
                           std::size_t labelChars, std::size_t nameChars);

// The shortest text that reads back as exactly `value`, without exponent, so that any
// reader takes it as the number the scripts use ("1650", "62.5", "-0.1"); zero has no
// sign. `value` is finite.
void AppendExactNumber(std::string& out, double value);
// The same, as a piece of the current item.
void AddExactNumber(TLineList& list, double value);
// The fields of a cell in the table and the map layer, in this order, by these names.
inline constexpr std::string_view IndexFields[9] = {
    "column", "row", "label", "drawing", "selected", "xmin", "ymin", "xmax", "ymax"};
// Appends the fields of `cell`, each after its lead (the separator, or the name as the
// format writes it); the texts through appendText(out, windows1252Text), the flag as
// true or false.
template <class TAppendText>
void AppendCellFields(std::string& out, const TSheetCell& cell, const std::string_view (&leads)[9],
                      TAppendText&& appendText) {
    out += leads[0];
    out += std::to_string(cell.column);
    out += leads[1];
    out += std::to_string(cell.row);
    out += leads[2];
    appendText(out, cell.label);
    out += leads[3];
    appendText(out, cell.drawingName);
    out += leads[4];
    out += cell.selected ? "true" : "false";
    const double corners[4] = {cell.xmin, cell.ymin, cell.xmax, cell.ymax};
    for (int i = 0; i < 4; ++i) {
        out += leads[5 + i];
        AppendExactNumber(out, corners[i]);
    }
}
// A CSV field of Windows-1252 `text` in UTF-8, appended to `out`: in quotes (inner quotes
// doubled) when it holds a comma, a quote, a line break or blanks at its ends, which a
// spreadsheet would drop. `utf8` is room reused from one field to the next.
void AppendCsvField(std::string& out, std::string_view text, std::string& utf8);
// `text` (Windows-1252) as UTF-8, into `out`, replacing what it held.
void AssignUtf8(std::string& out, std::string_view text);

// The outline's corners in counter-clockwise order from the lower left, as GIS readers
// expect an outer ring.
struct TCorner {
    double x, y;
};
// Which of the cell's spans each corner takes, the high or the low end.
struct TRingCorner {
    bool highX, highY;
};
inline constexpr TRingCorner RingCorners[4] = {
    {false, false}, {true, false}, {true, true}, {false, true}};
inline void CellRing(const TSheetCell& cell, TCorner (&ring)[4]) {
    for (int i = 0; i < 4; ++i)
        ring[i] = {RingCorners[i].highX ? cell.xmax : cell.xmin,
                   RingCorners[i].highY ? cell.ymax : cell.ymin};
}
