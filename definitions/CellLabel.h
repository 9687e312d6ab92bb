// Labels of grid cells, columns and rows.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct TSheetDefinition;

// prefix + column part + row part ("XY"), or prefix + row part + column part.
// A negative index leaves that axis's part out. A missing label is the number index + 1;
// list items are numbered in 32 bits, so an index of INT32_MAX or more takes the number.
std::string CellLabel(const TSheetDefinition& def, std::string_view prefix, std::int64_t column,
                      std::int64_t row);

// The column (or row) parts of CellLabel for the indices 0, 1, 2, ... in turn. Each part
// is worked out when it is asked for, in time proportional to its length (a label list
// is walked once, not searched from its start for every index), and nothing is kept of
// the parts already given, so a grid of millions of columns costs no memory here.
// The definition must outlive the cursor.
class TAxisLabels {
public:
    static TAxisLabels Columns(const TSheetDefinition& def);
    static TAxisLabels Rows(const TSheetDefinition& def);
    // The part of the next index; valid until the next call of Next or Restart.
    std::string_view Next();
    // Starts again at index 0.
    void Restart();

private:
    TAxisLabels(std::string_view labels, bool isList) : labels_(labels), isList_(isList) {}
    std::string_view labels_;
    bool isList_;
    std::int64_t index_ = 0; // index of the part that Next gives
    std::size_t pos_ = 0;    // list form: where that index's item begins
    char number_[24] = {};
};

// The parts of TAxisLabels for indices 0..count-1, as texts; empty for a count of 0 or
// less. The caller bounds `count` (a vector of that many texts is built).
std::vector<std::string> ColumnLabels(const TSheetDefinition& def, std::int64_t count);
std::vector<std::string> RowLabels(const TSheetDefinition& def, std::int64_t count);
// Joins precomputed parts in the order that `Labels` gives.
std::string JoinCellLabel(const TSheetDefinition& def, std::string_view prefix,
                          std::string_view columnPart, std::string_view rowPart);
// The same into `label`, whose room is reused from one cell to the next.
void AssignCellLabel(std::string& label, const TSheetDefinition& def, std::string_view prefix,
                     std::string_view columnPart, std::string_view rowPart);

// Calls visit(column, row, label) for every cell of a grid of `columns` x `rows` cells,
// column by column and within a column from row 0 up, where label is
// CellLabel(def, prefix, column, row). The labels are made one at a time.
template <class TVisit>
void ForEachCellLabel(const TSheetDefinition& def, std::string_view prefix, std::int64_t columns,
                      std::int64_t rows, TVisit&& visit) {
    if (columns <= 0 || rows <= 0) return;
    TAxisLabels columnParts = TAxisLabels::Columns(def), rowParts = TAxisLabels::Rows(def);
    std::string label;
    for (std::int64_t c = 0; c < columns; ++c) {
        const std::string_view column = columnParts.Next();
        rowParts.Restart();
        for (std::int64_t r = 0; r < rows; ++r) {
            AssignCellLabel(label, def, prefix, column, rowParts.Next());
            visit(c, r, std::string_view(label));
        }
    }
}
