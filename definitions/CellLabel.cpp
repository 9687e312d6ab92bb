#include "definitions/CellLabel.h"

#include <charconv>
#include <limits>

#include "app/uLib/Conversions.h"
#include "definitions/SheetDefinition.h"

namespace {

constexpr std::int64_t MaxListItem = std::numeric_limits<std::int32_t>::max();

// The label that stands in for a missing one: the index counted from 1.
std::string NumberLabel(std::int64_t index) {
    // Unsigned, so that the largest index still gets its successor.
    const std::uint64_t number = static_cast<std::uint64_t>(index) + 1;
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
    return std::string(buffer, result.ptr);
}

std::string AxisPart(const std::string& labels, bool isList, std::int64_t index) {
    if (index < 0) return std::string();
    std::string part;
    if (isList) {
        // List items are numbered in 32 bits; beyond that there is no item.
        if (index < MaxListItem)
            part = ExtractListItem(labels, static_cast<std::int32_t>(index + 1), ',');
    } else if (static_cast<std::uint64_t>(index) < labels.size()) {
        part.assign(1, labels[static_cast<std::size_t>(index)]);
    }
    return part.empty() ? NumberLabel(index) : part;
}

// AxisPart for 0..count-1 in one pass over the labels.
std::vector<std::string> AxisParts(const std::string& labels, bool isList, std::int64_t count) {
    std::vector<std::string> parts;
    if (count <= 0) return parts;
    parts.reserve(static_cast<std::size_t>(count));
    if (isList) {
        // Split as ExtractListItem does: a delimiter at the very end begins no item.
        std::size_t pos = 0;
        while (static_cast<std::int64_t>(parts.size()) < count &&
               static_cast<std::int64_t>(parts.size()) < MaxListItem && pos < labels.size()) {
            std::size_t comma = labels.find(',', pos);
            if (comma == std::string::npos) comma = labels.size();
            if (comma == pos)
                parts.push_back(NumberLabel(static_cast<std::int64_t>(parts.size())));
            else
                parts.emplace_back(labels, pos, comma - pos);
            pos = comma + 1;
        }
    } else {
        while (static_cast<std::int64_t>(parts.size()) < count && parts.size() < labels.size())
            parts.emplace_back(1, labels[parts.size()]);
    }
    while (static_cast<std::int64_t>(parts.size()) < count)
        parts.push_back(NumberLabel(static_cast<std::int64_t>(parts.size())));
    return parts;
}

} // namespace

std::string CellLabel(const TSheetDefinition& def, std::string_view prefix, std::int64_t column,
                      std::int64_t row) {
    return JoinCellLabel(def, prefix, AxisPart(def.Xl, def.XlIsList, column),
                         AxisPart(def.Yl, def.YlIsList, row));
}

std::vector<std::string> ColumnLabels(const TSheetDefinition& def, std::int64_t count) {
    return AxisParts(def.Xl, def.XlIsList, count);
}

std::vector<std::string> RowLabels(const TSheetDefinition& def, std::int64_t count) {
    return AxisParts(def.Yl, def.YlIsList, count);
}

std::string JoinCellLabel(const TSheetDefinition& def, std::string_view prefix,
                          std::string_view columnPart, std::string_view rowPart) {
    const bool columnFirst = def.Labels == "XY";
    std::string label;
    label.reserve(prefix.size() + columnPart.size() + rowPart.size());
    label += prefix;
    label += columnFirst ? columnPart : rowPart;
    label += columnFirst ? rowPart : columnPart;
    return label;
}
