/*
 * Makes cell labels in two ways: CellLabel looks up each axis's part by its index, while
 * TAxisLabels walks the label text and keeps its place between calls. Both fall back on
 * NumberLabel where a part is missing or empty, and whole labels are put together in
 * AssignCellLabel. The cursor copies no label text: its views point into the definition or into
 * its own number buffer.
 */
#include "definitions/CellLabel.h"

#include <charconv>
#include <limits>

#include "base/Conversions.h"
#include "definitions/SheetDefinition.h"

namespace {

constexpr std::int64_t MaxListItem = std::numeric_limits<std::int32_t>::max();

// The label that stands in for a missing one: the index counted from 1, written into
// `buffer`.
std::string_view NumberLabel(std::int64_t index, char (&buffer)[24]) {
    // Unsigned, so that the largest index still gets its successor.
    const std::uint64_t number = static_cast<std::uint64_t>(index) + 1;
    // The largest 64-bit number has 20 digits, so the 24 characters always suffice and the result
    // needs no error check.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
    return std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer));
}

std::string AxisPart(const std::string& labels, bool isList, std::int64_t index) {
    if (index < 0) return std::string();
    std::string part;
    // Without a list each character is a label of its own: "ABC" gives "B" for index 1, and index
    // 3 falls through to the number "4".
    if (isList) {
        // List items are numbered in 32 bits; beyond that there is no item.
        if (index < MaxListItem)
            part = ExtractListItem(labels, static_cast<std::int32_t>(index + 1), ',');
    } else if (static_cast<std::uint64_t>(index) < labels.size()) {
        part.assign(1, labels[static_cast<std::size_t>(index)]);
    }
    if (!part.empty()) return part;
    char buffer[24];
    return std::string(NumberLabel(index, buffer));
}

std::vector<std::string> AxisParts(TAxisLabels parts, std::int64_t count) {
    std::vector<std::string> texts;
    if (count <= 0) return texts;
    texts.reserve(static_cast<std::size_t>(count));
    // Each part is copied into a string at once, because the next call may overwrite the buffer
    // its view points into.
    while (static_cast<std::int64_t>(texts.size()) < count)
        texts.emplace_back(parts.Next());
    return texts;
}

} // namespace

std::string CellLabel(const TSheetDefinition& def, std::string_view prefix, std::int64_t column,
                      std::int64_t row) {
    return JoinCellLabel(def, prefix, AxisPart(def.Xl, def.XlIsList, column),
                         AxisPart(def.Yl, def.YlIsList, row));
}

TAxisLabels TAxisLabels::Columns(const TSheetDefinition& def) {
    return TAxisLabels(def.Xl, def.XlIsList);
}

TAxisLabels TAxisLabels::Rows(const TSheetDefinition& def) {
    return TAxisLabels(def.Yl, def.YlIsList);
}

std::string_view TAxisLabels::Next() {
    // The index moves on even when no label is found, so the numbers stay in step with the cells.
    const std::int64_t index = index_++;
    std::string_view part;
    if (isList_) {
        // Split as ExtractListItem does: a delimiter at the very end begins no item, and
        // items are numbered in 32 bits.
        if (pos_ < labels_.size() && index < MaxListItem) {
            // For "A,,C" the items begin at 0, 2 and 3. The second is empty and becomes "2", the
            // third is "C", and after it pos_ is 5, past the end, so the next part is "4".
            std::size_t comma = labels_.find(',', pos_);
            if (comma == std::string_view::npos) comma = labels_.size();
            part = labels_.substr(pos_, comma - pos_);
            pos_ = comma + 1;
        }
    } else if (static_cast<std::uint64_t>(index) < labels_.size()) {
        part = labels_.substr(static_cast<std::size_t>(index), 1);
    }
    return part.empty() ? NumberLabel(index, number_) : part;
}

void TAxisLabels::Restart() {
    // Index and position belong together: resetting one alone would pair items with the wrong
    // numbers.
    index_ = 0;
    pos_ = 0;
}

std::vector<std::string> ColumnLabels(const TSheetDefinition& def, std::int64_t count) {
    return AxisParts(TAxisLabels::Columns(def), count);
}

std::vector<std::string> RowLabels(const TSheetDefinition& def, std::int64_t count) {
    return AxisParts(TAxisLabels::Rows(def), count);
}

std::string JoinCellLabel(const TSheetDefinition& def, std::string_view prefix,
                          std::string_view columnPart, std::string_view rowPart) {
    std::string label;
    AssignCellLabel(label, def, prefix, columnPart, rowPart);
    return label;
}

void AssignCellLabel(std::string& label, const TSheetDefinition& def, std::string_view prefix,
                     std::string_view columnPart, std::string_view rowPart) {
    // Only exactly "XY" puts the column first. With prefix "P", column "B" and row "3" that gives
    // "PB3", and any other value "P3B". None of the views may point into `label`, which is resized
    // before they are copied.
    const bool columnFirst = def.Labels == "XY";
    const std::string_view first = columnFirst ? columnPart : rowPart;
    const std::string_view second = columnFirst ? rowPart : columnPart;
    // Sized once, then plain copies: labels of one grid are alike, so the room is reused.
    label.resize(prefix.size() + first.size() + second.size());
    char* out = label.data();
    std::char_traits<char>::copy(out, prefix.data(), prefix.size());
    out += prefix.size();
    std::char_traits<char>::copy(out, first.data(), first.size());
    std::char_traits<char>::copy(out + first.size(), second.data(), second.size());
}
