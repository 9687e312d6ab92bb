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

namespace {

std::string N(double v) {
    return FloatToTrimmedStr(6, 0, v);
}

struct TAxisTexts {
    std::string label;   // column or row part of the cell labels
    std::string centre;  // centre coordinate
    std::string keyPlan; // centre coordinate scaled to the key plan
};

// Centre of cell k along one axis; the product is taken in 64 bits, so it keeps its
// true value for every pair of 32-bit factors.
std::vector<TAxisTexts> AxisTexts(std::vector<std::string> labels, double origin, std::int32_t size,
                                  double scale) {
    std::vector<TAxisTexts> texts;
    texts.reserve(labels.size());
    for (std::size_t k = 0; k < labels.size(); ++k) {
        const double centre = origin + static_cast<double>(static_cast<std::int64_t>(k) * size) +
                              static_cast<double>(size) / 2;
        texts.push_back({std::move(labels[k]), N(centre), N(centre * scale)});
    }
    return texts;
}

bool Chosen(std::string_view selection, std::string_view label) {
    return selection.empty() || selection.find(label) != std::string_view::npos;
}

} // namespace

TScriptOutput MakeSaveScript(const TRequest& request, TSheetDefinition& def) {
    TScriptOutput output;
    output.path = ScriptFileName(request.folder, request.section, "_Save_", ".scr", request.now);
    LoadSheetDefinition(def, request.section, request.definitionFile, request.decimalSeparator);

    const std::int64_t xn = def.Xn, yn = def.Yn;
    const std::uint64_t cells =
        xn > 0 && yn > 0 ? MulCounts(static_cast<std::uint64_t>(xn), static_cast<std::uint64_t>(yn))
                         : 0;
    const std::uint64_t perCell = 13 + (def.UCS.empty() ? 0 : 1) + (def.UCS_PS.empty() ? 0 : 1) +
                                  (request.plotAfterSave ? 6 : 0);
    // Every cell is visited to test its label, so the cell count is bounded as well as
    // the line count; the labels are worked out only after that.
    if (!def.NrUrval.empty() && cells > MaxOutputLines)
        throw TScriptError(TooManyCellsMessage(cells));
    const bool allChosenFit = AddCounts(11, MulCounts(cells, perCell)) <= MaxOutputLines;
    if (def.NrUrval.empty()) CheckLineCount(AddCounts(11, MulCounts(cells, perCell)));

    std::vector<TAxisTexts> columns, rows;
    if (cells > 0) {
        columns = AxisTexts(ColumnLabels(def, xn), def.Xo, def.Xd, def.UCS_PS_Skala);
        rows = AxisTexts(RowLabels(def, yn), def.Yo, def.Yd, def.UCS_PS_Skala);
    }
    auto label = [&](const TAxisTexts& column, const TAxisTexts& row) {
        return JoinCellLabel(def, def.PrefixC, column.label, row.label);
    };

    std::uint64_t chosen = cells;
    if (!allChosenFit) {
        // A selection may still pick few enough cells of a large grid: count them.
        chosen = 0;
        for (const TAxisTexts& column : columns)
            for (const TAxisTexts& row : rows)
                if (Chosen(def.NrUrval, label(column, row))) ++chosen;
        CheckLineCount(AddCounts(11, MulCounts(chosen, perCell)));
    }

    TLineList list;
    {
        std::size_t centre = 0, labels = def.PrefixC.size();
        std::size_t longestColumn = 0, longestRow = 0;
        for (const TAxisTexts& t : columns) {
            centre = std::max({centre, t.centre.size(), t.keyPlan.size()});
            longestColumn = std::max(longestColumn, t.label.size());
        }
        for (const TAxisTexts& t : rows) {
            centre = std::max({centre, t.centre.size(), t.keyPlan.size()});
            longestRow = std::max(longestRow, t.label.size());
        }
        labels += longestColumn + longestRow;
        const std::uint64_t named = labels + std::max(def.NrFormat.size(), def.DwgFormat.size());
        const std::uint64_t perChosen =
            160 + 4 * centre + 4 * labels + 2 * named + def.UCS.size() + def.UCS_PS.size() +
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

    for (const TAxisTexts& column : columns) {
        for (const TAxisTexts& row : rows) {
            const std::string l = label(column, row);
            if (!Chosen(def.NrUrval, l)) continue;
            const std::string number = def.NrFormat.empty() ? l : FormatWithText(def.NrFormat, l);
            const std::string name = def.DwgFormat.empty() ? l : FormatWithText(def.DwgFormat, l);
            list.Add(";");
            list.AddJoined("; RUTA: ", l);
            list.Add("UNDO Mark");
            list.Add("MSPACE");
            if (!def.UCS.empty()) list.AddJoined("UCS R ", def.UCS);
            list.AddJoined("-PAN ", column.centre, ",", row.centre, " (getvar \"viewctr\")");
            list.Add("PSPACE");
            if (!def.UCS_PS.empty()) list.AddJoined("UCS R ", def.UCS_PS);
            list.AddJoined("-INSERT ", def.BlockKeyplanNr);
            list.AddJoined(column.keyPlan, ",", row.keyPlan, " 1 1 0 ", l);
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
