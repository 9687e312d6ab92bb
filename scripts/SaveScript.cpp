// The save script: for every chosen cell, pan to it, stamp it, save it as a drawing of
// its own, optionally plot it, and undo back to the template.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/Conversions.h"
#include "definitions/CellLabel.h"
#include "definitions/SheetDefinition.h"
#include "scripts/CellSelection.h"
#include "scripts/FormatPattern.h"
#include "scripts/Generators.h"
#include "scripts/OutputFrame.h"
#include "scripts/OutputKinds.h"
#include "scripts/ScriptValues.h"
#include "scripts/SheetCells.h"

namespace {

std::string N(double v) {
    return FloatToTrimmedStr(6, 0, v);
}

// Centre of cell k along one axis. The product is taken in 64 bits, so it keeps its true
// value for every pair of 32-bit factors.
double Centre(double origin, std::int32_t size, std::int64_t k) {
    return origin + static_cast<double>(k * size) + static_cast<double>(size) / 2;
}

// The longest part that `parts` gives for the indices 0..count-1.
std::size_t LongestPart(TAxisLabels parts, std::int64_t count) {
    std::size_t longest = 0;
    for (std::int64_t i = 0; i < count; ++i)
        longest = std::max(longest, parts.Next().size());
    return longest;
}

// The lines of each chosen cell, and how many cells are chosen; throws TScriptError when
// the script would be too large. Every cell is visited to test its label, so the cell
// count is bounded as well as the line count; the labels are worked out only after that.
struct TSaveSize {
    std::uint64_t perCell, chosen;
    bool allChosenFit;
};
TSaveSize SaveScriptSize(const TSheetDefinition& def, bool plotAfterSave,
                         const std::optional<TRequest::TLineLimit>& limit) {
    const std::uint64_t cells = CellCount(def.Xn, def.Yn);
    TSaveSize size{13 + (def.UCS.empty() ? 0u : 1u) + (def.UCS_PS.empty() ? 0u : 1u) +
                       (plotAfterSave ? 6u : 0u),
                   cells, false};
    if (!def.NrUrval.empty() && cells > MaxOutputLines)
        throw TScriptError(TooManyCellsMessage(cells));
    size.allChosenFit = AddCounts(11, MulCounts(cells, size.perCell)) <= LineLimit(limit);
    if (def.NrUrval.empty()) CheckLineCount(AddCounts(11, MulCounts(cells, size.perCell)), limit);
    if (!size.allChosenFit) {
        // A selection may still pick few enough cells of a large grid: count them. Labels
        // are made one cell at a time and looked up in an index of the selection, so the
        // work is the cells plus the selection and the memory that of the output.
        const TCellSelection selection(def.NrUrval);
        size.chosen = 0;
        ForEachCellLabel(def, def.PrefixC, def.Xn, def.Yn,
                         [&](std::int64_t, std::int64_t, std::string_view label) {
                             if (selection.Chosen(label)) ++size.chosen;
                         });
        CheckLineCount(AddCounts(11, MulCounts(size.chosen, size.perCell)), limit);
    }
    return size;
}

} // namespace

void CheckSaveScriptSize(const TSheetDefinition& def, bool plotAfterSave,
                         const std::optional<TRequest::TLineLimit>& limit) {
    SaveScriptSize(def, plotAfterSave, limit);
}

TScriptOutput MakeSaveScript(const TRequest& request, TSheetDefinition& def) {
    TScriptOutput output;
    output.path = PlacedPath(request, OutputFileName(request, TOutputKindId::Save));
    LoadSheetDefinition(def, request.section, RequestDefinitions(request),
                        request.decimalSeparator);
    RefuseControlCharacters(def, kSaveScript);

    const std::int64_t xn = def.Xn, yn = def.Yn;
    const std::uint64_t cells = CellCount(xn, yn);
    const TSaveSize size = SaveScriptSize(def, request.plotAfterSave, request.lineLimit);
    const bool allChosenFit = size.allChosenFit;
    const std::uint64_t chosen = size.chosen;
    const TCellSelection selection(def.NrUrval);

    TLineList list(request.sink);
    {
        std::size_t labels = def.PrefixC.size();
        if (cells > 0)
            labels += LongestPart(TAxisLabels::Columns(def), xn) +
                      LongestPart(TAxisLabels::Rows(def), yn);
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
    AddPathLine(list, output, "; Script saved: ");
    list.AddJoined("; ", def.NrUrval);
    list.AddJoined("; Definierade block: ", def.BlockKeyplanNr, ", ", def.BlockStamp);
    list.AddJoined("; Definierade UCS MSPACE:", def.UCS, ", PSPACE:", def.UCS_PS);
    list.Add("-OSNAP Off");
    list.Add("TILEMODE 0");
    list.Add("FILEDIA 0");

    // The drawing names and the order are those of the sheet index (SheetCells.h); only
    // the chosen cells are named, so a faulty DwgFormat fails only when it is used.
    std::string name;
    ForEachCellLabel(
        def, def.PrefixC, xn, yn, [&](std::int64_t c, std::int64_t r, std::string_view l) {
            if (!selection.Chosen(l)) return;
            const double x = Centre(def.Xo, def.Xd, c), y = Centre(def.Yo, def.Yd, r);
            const std::string number =
                def.NrFormat.empty() ? std::string(l) : FormatWithText(def.NrFormat, l);
            AssignDrawingName(name, def, l);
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
            list.AddJoined("SAVEAS  ", name);
            if (request.plotAfterSave) {
                list.Add("-PLOT No");
                for (int k = 0; k < 4; ++k)
                    list.Add("");
                list.Add("N Y");
            }
            list.Add("UNDO Back");
        });

    list.Add("FILEDIA 1");
    output.text = list.TakeText();
    return output;
}
