#include "window/EditorMarks.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <utility>

TEditorMarks::TEditorMarks(const std::vector<TFinding>& findings) {
    // (line, text) in the check's order, then sorted by line keeping that order on a line.
    std::vector<std::pair<std::size_t, std::uint32_t>> marks;
    marks.reserve(findings.size());
    std::unordered_map<std::string_view, std::uint32_t> known;
    for (const TFinding& finding : findings) {
        if (finding.line == 0) continue;
        const auto [at, added] =
            known.try_emplace(finding.text, static_cast<std::uint32_t>(texts_.size()));
        if (added) texts_.push_back(finding.text);
        marks.emplace_back(finding.line, at->second);
    }
    std::stable_sort(marks.begin(), marks.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    entries_.reserve(marks.size());
    for (const auto& [line, text] : marks) {
        if (lines_.empty() || lines_.back() != line) {
            lines_.push_back(line);
            starts_.push_back(static_cast<std::uint32_t>(entries_.size()));
        }
        entries_.push_back(text);
    }
    starts_.push_back(static_cast<std::uint32_t>(entries_.size()));
}

std::vector<std::size_t> TEditorMarks::LinesBetween(std::size_t first, std::size_t last) const {
    const auto from = std::lower_bound(lines_.begin(), lines_.end(), first);
    const auto to = std::upper_bound(from, lines_.end(), last);
    return {from, to};
}

std::vector<std::string> TEditorMarks::TextsOn(std::size_t line) const {
    const std::size_t ordinal = Ordinal(line);
    if (ordinal == 0) return {};
    std::vector<std::string> texts;
    for (std::uint32_t i = starts_[ordinal - 1]; i < starts_[ordinal]; ++i)
        texts.push_back(texts_[entries_[i]]);
    return texts;
}

std::string TEditorMarks::TextOn(std::size_t line) const {
    std::string joined;
    for (const std::string& text : TextsOn(line)) {
        if (!joined.empty()) joined += '\n';
        joined += text;
    }
    return joined;
}

std::optional<std::size_t> TEditorMarks::Next(std::size_t line) const {
    if (lines_.empty()) return std::nullopt;
    const auto after = std::upper_bound(lines_.begin(), lines_.end(), line);
    return after != lines_.end() ? *after : lines_.front();
}

std::optional<std::size_t> TEditorMarks::Previous(std::size_t line) const {
    if (lines_.empty()) return std::nullopt;
    const auto at = std::lower_bound(lines_.begin(), lines_.end(), line);
    return at != lines_.begin() ? *(at - 1) : lines_.back();
}

std::size_t TEditorMarks::Ordinal(std::size_t line) const {
    const auto at = std::lower_bound(lines_.begin(), lines_.end(), line);
    return at != lines_.end() && *at == line ? static_cast<std::size_t>(at - lines_.begin()) + 1
                                             : 0;
}
