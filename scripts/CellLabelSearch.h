// What the definition check asks of a grid's cell labels, answered without making and
// keeping every label: the first label that two cells share, and whether a text is the
// label of some cell. A label is PrefixC and the two axes' parts (CellLabel), so both
// questions are answered from the parts.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "definitions/CellLabel.h"

struct TSheetDefinition;

// The label of the first cell, in the order ForEachCellLabel walks them, that an earlier
// cell has too; nothing when no two cells share a label. Time linear in the cells walked
// (a hash a cell, made from the parts' hashes), memory too (a table of their hashes, at
// most half full, and a hash a row); the caller bounds the cell count.
std::optional<std::string> FirstSharedLabel(const TSheetDefinition& def);

// Whether a text is the label of one of the grid's cells, looked up by the ways it splits
// into the prefix and a part of each axis. Memory for the parts that the label texts
// give (beyond them every part is its index + 1), not for the cells.
class TCellLabelLookup {
public:
    explicit TCellLabelLookup(const TSheetDefinition& def);
    bool IsLabel(std::string_view text) const;

private:
    // The parts of one axis for the indices 0..count-1.
    class TAxisParts {
    public:
        TAxisParts(TAxisLabels parts, std::int64_t count, std::size_t labelsSize);
        bool Has(std::string_view part) const;

    private:
        std::int64_t count_, listed_; // parts listed_ and on are their index + 1
        std::vector<std::string> texts_;
        std::unordered_set<std::string_view> set_;
    };
    std::string prefix_;
    TAxisParts first_, second_; // in the order the label joins them
};
