// The cell list: every cell label followed by a comma, on one line, ready to be pasted
// into NrUrval.
#include <cstdint>
#include <string>

#include "definitions/CellLabel.h"
#include "definitions/SheetDefinition.h"
#include "scripts/Generators.h"
#include "scripts/OutputFrame.h"
#include "scripts/OutputKinds.h"
#include "scripts/ScriptValues.h"

namespace {

// The length of all parts that `parts` gives for the indices 0..count-1.
std::uint64_t PartBytes(TAxisLabels parts, std::int64_t count) {
    std::uint64_t bytes = 0;
    for (std::int64_t i = 0; i < count; ++i)
        bytes += parts.Next().size();
    return bytes;
}

// The bytes of the line of labels; throws TScriptError when the list would be too large.
std::uint64_t NrUrvalLabelBytes(const TSheetDefinition& def) {
    const std::int64_t xn = def.Xn, yn = def.Yn;
    const std::uint64_t cells = CellCount(xn, yn);
    // The file has five lines whatever the grid, but its last line holds a label per cell.
    if (cells > MaxOutputLines) throw TScriptError(TooManyCellsMessage(cells));

    std::uint64_t bytes = 0;
    if (cells > 0) {
        // Every column part stands in yn labels, every row part in xn.
        const std::uint64_t columnBytes = PartBytes(TAxisLabels::Columns(def), xn);
        const std::uint64_t rowBytes = PartBytes(TAxisLabels::Rows(def), yn);
        bytes = AddCounts(AddCounts(MulCounts(cells, def.PrefixC.size() + 1),
                                    MulCounts(static_cast<std::uint64_t>(yn), columnBytes)),
                          MulCounts(static_cast<std::uint64_t>(xn), rowBytes));
    }
    if (bytes > MaxOutputBytes) throw TScriptError(OutputTooLargeBytesMessage());
    return bytes;
}

} // namespace

void CheckNrUrvalTextSize(const TSheetDefinition& def) {
    NrUrvalLabelBytes(def);
}

TScriptOutput MakeNrUrvalText(const TRequest& request, TSheetDefinition& def) {
    TScriptOutput output;
    output.path = PlacedPath(request, OutputFileName(request, TOutputKindId::CellList));
    LoadSheetDefinition(def, request.section, RequestDefinitions(request),
                        request.decimalSeparator);
    RefuseControlCharacters(def, kCellList);

    const std::uint64_t bytes = NrUrvalLabelBytes(def);

    TLineList list(request.sink);
    list.Reserve(AddCounts(bytes, 4096 + request.section.size() + 2 * output.path.size()));
    AddVersionAndUserLines(list, request);
    list.AddJoined("; NrUrval from [", request.section, "]");
    AddPathLine(list, output, "; Textfile saved: ");
    // Labels are made one at a time, straight into the text.
    ForEachCellLabel(def, def.PrefixC, def.Xn, def.Yn,
                     [&](std::int64_t, std::int64_t, std::string_view label) {
                         list.AddPiece(label);
                         list.AddPiece(",");
                     });
    list.EndItem();
    output.text = list.TakeText();
    return output;
}
