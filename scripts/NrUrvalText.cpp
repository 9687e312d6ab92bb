// The cell list: every cell label followed by a comma, on one line, ready to be pasted
// into NrUrval.
#include <cstdint>
#include <string>
#include <vector>

#include "definitions/CellLabel.h"
#include "definitions/SheetDefinition.h"
#include "scripts/Generators.h"
#include "scripts/OutputFrame.h"
#include "scripts/OutputKinds.h"

TScriptOutput MakeNrUrvalText(const TRequest& request, TSheetDefinition& def) {
    TScriptOutput output;
    output.path = OutputFileName(request, TOutputKindId::NrUrval);
    LoadSheetDefinition(def, request.section, RequestDefinitions(request), request.decimalSeparator);

    const std::int64_t xn = def.Xn, yn = def.Yn;
    const std::uint64_t cells = CellCount(xn, yn);
    // The file has five lines whatever the grid, but its last line holds a label per cell.
    if (cells > MaxOutputLines) throw TScriptError(TooManyCellsMessage(cells));

    std::vector<std::string> columns, rows;
    std::uint64_t bytes = 0;
    if (cells > 0) {
        columns = ColumnLabels(def, xn);
        rows = RowLabels(def, yn);
        std::uint64_t columnBytes = 0, rowBytes = 0;
        for (const std::string& c : columns)
            columnBytes += c.size();
        for (const std::string& r : rows)
            rowBytes += r.size();
        bytes = AddCounts(AddCounts(MulCounts(cells, def.PrefixC.size() + 1),
                                    MulCounts(static_cast<std::uint64_t>(yn), columnBytes)),
                          MulCounts(static_cast<std::uint64_t>(xn), rowBytes));
    }
    if (bytes > MaxOutputBytes) throw TScriptError(OutputTooLargeBytesMessage());

    TLineList list;
    list.Reserve(AddCounts(bytes, 4096 + request.section.size() + 2 * output.path.size()));
    AddVersionAndUserLines(list, request);
    list.AddJoined("; NrUrval from [", request.section, "]");
    list.AddJoined("; Textfile saved: ", output.path);
    for (const std::string& column : columns) {
        for (const std::string& row : rows) {
            list.AddPiece(JoinCellLabel(def, def.PrefixC, column, row));
            list.AddPiece(",");
        }
    }
    list.EndItem();
    output.text = list.TakeText();
    return output;
}
