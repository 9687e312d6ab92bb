// Cell labels and the save script's cell selection. Input: lines for the column labels,
// the row labels, the prefix, the order ("XY" or not) and the selection; the first byte
// sets the list flags and the grid's size.
// Properties: the label cursors and the cell walk give exactly the labels of CellLabel,
// and the selection's index answers exactly as a plain substring search.
#include <cstdint>
#include <string>
#include <vector>

#include "definitions/CellLabel.h"
#include "definitions/SheetDefinition.h"
#include "FuzzCheck.h"
#include "scripts/CellSelection.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const std::uint8_t flags = data[0];
    std::string_view input = AsText(data + 1, size - 1);
    TSheetDefinition def;
    def.Xl = std::string(TakeField(input));
    def.Yl = std::string(TakeField(input));
    const std::string prefix(TakeField(input));
    def.Labels = std::string(TakeField(input));
    const std::string selection(input);
    def.XlIsList = flags & 1;
    def.YlIsList = flags & 2;
    const std::int64_t columns = (flags >> 2) & 7, rows = flags >> 5;

    TAxisLabels columnParts = TAxisLabels::Columns(def), rowParts = TAxisLabels::Rows(def);
    for (std::int64_t i = 0; i < 12; ++i) {
        FUZZ_CHECK(columnParts.Next() == CellLabel(def, "", i, -1));
        FUZZ_CHECK(rowParts.Next() == CellLabel(def, "", -1, i));
    }
    const TCellSelection chosen(selection);
    std::int64_t expectedColumn = 0, expectedRow = 0;
    ForEachCellLabel(
        def, prefix, columns, rows, [&](std::int64_t c, std::int64_t r, std::string_view label) {
            FUZZ_CHECK(c == expectedColumn && r == expectedRow);
            FUZZ_CHECK(label == CellLabel(def, prefix, c, r));
            FUZZ_CHECK(chosen.Chosen(label) ==
                       (selection.empty() || selection.find(label) != std::string::npos));
            if (++expectedRow == rows) {
                expectedRow = 0;
                ++expectedColumn;
            }
        });
    FUZZ_CHECK(expectedColumn == columns || rows == 0);
    // Texts that do occur, and their neighbours that may not.
    for (std::size_t start = 0; start < selection.size(); start += 1 + start / 4)
        for (std::size_t length = 0; start + length <= selection.size() && length < 24; ++length) {
            const std::string part = selection.substr(start, length);
            FUZZ_CHECK(chosen.Chosen(part));
            const std::string changed = part + static_cast<char>(flags);
            FUZZ_CHECK(chosen.Chosen(changed) == (selection.find(changed) != std::string::npos));
        }
    return 0;
}
