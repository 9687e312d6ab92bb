// The save script: for every chosen cell, pan to it, stamp it, save it as a drawing of
// its own, optionally plot it, and undo back to the template.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/uLib/Conversions.h"
#include "definitions/CellLabel.h"
#include "definitions/SheetDefinition.h"
#include "scripts/FormatPattern.h"
#include "scripts/Generators.h"
#include "scripts/OutputFrame.h"
#include "scripts/OutputKinds.h"

namespace {

std::string N(double v) {
    return FloatToTrimmedStr(6, 0, v);
}

// Centre of cell k along one axis. The product is taken in 64 bits, so it keeps its true
// value for every pair of 32-bit factors.
double Centre(double origin, std::int32_t size, std::size_t k) {
    return origin + static_cast<double>(static_cast<std::int64_t>(k) * size) +
           static_cast<double>(size) / 2;
}

bool Chosen(std::string_view selection, std::string_view label) {
    return selection.empty() || selection.find(label) != std::string_view::npos;
}

} // namespace

TScriptOutput MakeSaveScript(const TRequest& request, TSheetDefinition& def) {
    TScriptOutput output;
    output.path = OutputFileName(request, TOutputKindId::Save);
    LoadSheetDefinition(def, request.section, RequestDefinitions(request), request.decimalSeparator);

    const std::int64_t xn = def.Xn, yn = def.Yn;
    const std::uint64_t cells = CellCount(xn, yn);
    const std::uint64_t perCell = 13 + (def.UCS.empty() ? 0 : 1) + (def.UCS_PS.empty() ? 0 : 1) +
                                  (request.plotAfterSave ? 6 : 0);
    // Every cell is visited to test its label, so the cell count is bounded as well as
    // the line count; the labels are worked out only after that.
    if (!def.NrUrval.empty() && cells > MaxOutputLines)
        throw TScriptError(TooManyCellsMessage(cells));
    const bool allChosenFit = AddCounts(11, MulCounts(cells, perCell)) <= MaxOutputLines;
    if (def.NrUrval.empty()) CheckLineCount(AddCounts(11, MulCounts(cells, perCell)));

    // Only the labels are kept per column and row; the coordinates are written for the
    // chosen cells alone.
    std::vector<std::string> columns, rows;
    if (cells > 0) {
        columns = ColumnLabels(def, xn);
        rows = RowLabels(def, yn);
    }
    auto label = [&](const std::string& column, const std::string& row) {
        return JoinCellLabel(def, def.PrefixC, column, row);
    };

    std::uint64_t chosen = cells;
    if (!allChosenFit) {
        // A selection may still pick few enough cells of a large grid: count them.
        chosen = 0;
        for (const std::string& column : columns)
            for (const std::string& row : rows)
                if (Chosen(def.NrUrval, label(column, row))) ++chosen;
        CheckLineCount(AddCounts(11, MulCounts(chosen, perCell)));
    }

    TLineList list;
    {
        std::size_t labels = def.PrefixC.size(), longestColumn = 0, longestRow = 0;
        for (const std::string& column : columns)
            longestColumn = std::max(longestColumn, column.size());
        for (const std::string& row : rows)
            longestRow = std::max(longestRow, row.size());
        labels += longestColumn + longestRow;
        const std::uint64_t named = labels + std::max(def.NrFormat.size(), def.DwgFormat.size());
        const std::uint64_t perChosen =
            160 + 4 * 24 + 4 * labels + 2 * named + def.UCS.size() + def.UCS_PS.size() +
            def.BlockKeyplanNr.size() + def.BlockStamp.size() + def.BlockStampX.size() +
            def.BlockStampY.size() + def.NrPrefix.size() + def.NrSuffix.size() +
            def.DwgPrefix.size() + def.DwgSuffix.size();
        // Without a count, a selection usually picks a few cells: let the text grow.
        const std::uint64_t reserved = def.NrUrval.empty() || !allChosenFit ? chosen : 0;
        list.Reserve(AddCounts(MulCounts(reserved, perChosen), 8192 + def.NrUrval.size()));
    }

    AddVersionAndUserLines(list, request);
    list.AddJoined("; Script created from [", request.section, "]");
    list.AddJoined("; Script saved: ", output.path);
    list.AddJoined("; ", def.NrUrval);
    list.AddJoined("; Definierade block: ", def.BlockKeyplanNr, ", ", def.BlockStamp);
    list.AddJoined("; Definierade UCS MSPACE:", def.UCS, ", PSPACE:", def.UCS_PS);
    list.Add("-OSNAP Off");
    list.Add("TILEMODE 0");
    list.Add("FILEDIA 0");

    for (std::size_t c = 0; c < columns.size(); ++c) {
        for (std::size_t r = 0; r < rows.size(); ++r) {
            const std::string l = label(columns[c], rows[r]);
            if (!Chosen(def.NrUrval, l)) continue;
            const double x = Centre(def.Xo, def.Xd, c), y = Centre(def.Yo, def.Yd, r);
            const std::string number = def.NrFormat.empty() ? l : FormatWithText(def.NrFormat, l);
            const std::string name = def.DwgFormat.empty() ? l : FormatWithText(def.DwgFormat, l);
            list.Add(";");
            list.AddJoined("; RUTA: ", l);
            list.Add("UNDO Mark");
            list.Add("MSPACE");
            if (!def.UCS.empty()) list.AddJoined("UCS R ", def.UCS);
            list.AddJoined("-PAN ", N(x), ",", N(y), " (getvar \"viewctr\")");
            list.Add("PSPACE");
            if (!def.UCS_PS.empty()) list.AddJoined("UCS R ", def.UCS_PS);
            list.AddJoined("-INSERT ", def.BlockKeyplanNr);
            list.AddJoined(N(x * def.UCS_PS_Skala), ",", N(y * def.UCS_PS_Skala), " 1 1 0 ", l);
            list.Add("UCS World");
            list.AddJoined("-INSERT ", def.BlockStamp);
            list.AddJoined(def.BlockStampX, ",", def.BlockStampY, " 1 1 0 ", def.NrPrefix, number,
                           def.NrSuffix);
            list.AddJoined("SAVEAS  ", def.DwgPrefix, name, def.DwgSuffix);
            if (request.plotAfterSave) {
                list.Add("-PLOT No");
                for (int k = 0; k < 4; ++k)
                    list.Add("");
                list.Add("N Y");
            }
            list.Add("UNDO Back");
        }
    }

    list.Add("FILEDIA 1");
    output.text = list.TakeText();
    return output;
}
