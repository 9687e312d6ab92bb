// The sheet index as a table: a header row, then one row per cell, comma-separated,
// quoted where a field needs it, each row ended by CR LF.
#include <string>
#include <string_view>

#include "scripts/SheetIndex.h"
#include "scripts/SheetIndexWriters.h"

void AppendCsvField(std::string& out, std::string_view text, std::string& utf8) {
    AssignUtf8(utf8, text);
    const bool quoted = utf8.find_first_of(",\"\r\n") != std::string::npos ||
                        (!utf8.empty() && (utf8.front() == ' ' || utf8.back() == ' '));
    if (!quoted) {
        out += utf8;
        return;
    }
    out += '"';
    for (const char c : utf8) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

void WriteCsvIndex(TLineList& list, const TIndexContext& context) {
    std::string line, utf8;
    for (const std::string_view field : IndexFields)
        line.append(line.empty() ? "" : ",").append(field);
    if (context.area) line.append(",").append(IndexAreaField);
    list.Add(line);
    static constexpr std::string_view kLeads[9] = {"", ",", ",", ",", ",", ",", ",", ",", ","};
    VisitSheetCells(context.def, [&](const TSheetCell& cell) {
        line.clear();
        AppendCellFields(line, cell, kLeads, [&](std::string& out, std::string_view text) {
            AppendCsvField(out, text, utf8);
        });
        if (context.area) line.append(",").append(IndexAreaValue(context, cell));
        list.Add(line);
    });
}
