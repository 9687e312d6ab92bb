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

// The column (or row) parts of CellLabel for indices 0..count-1, worked out once so that
// generators of large grids need not split the label lists again for every cell.
// One pass over the label text; empty for a count of 0 or less. The caller bounds
// `count` (a vector of that many texts is built).
std::vector<std::string> ColumnLabels(const TSheetDefinition& def, std::int64_t count);
std::vector<std::string> RowLabels(const TSheetDefinition& def, std::int64_t count);
// Joins precomputed parts in the order that `Labels` gives.
std::string JoinCellLabel(const TSheetDefinition& def, std::string_view prefix,
                          std::string_view columnPart, std::string_view rowPart);
