/*
 * Findings pass through a builder that numbers the distinct texts, collects pairs of line and
 * number, and sorts them into flat arrays. Lookups are binary searches in lines_, and the position
 * found leads through starts_ and entries_ to texts_. The arrays hold indexes into one another, so
 * none can be changed alone.
 */
#include "window/EditorMarks.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <utility>

// Takes findings one by one, each distinct text kept once, and sorts their lines at the end.
class TEditorMarks::TBuilder {
public:
    void Add(const TFinding& finding) {
        if (finding.line == 0) return;
        // The size before the insertion is the index a new text gets, so the push below has to
        // follow to keep known_ and texts_ in step.
        const auto [at, added] =
            known_.try_emplace(finding.text, static_cast<std::uint32_t>(marks_.texts_.size()));
        if (added) marks_.texts_.push_back(finding.text);
        lineTexts_.emplace_back(finding.line, at->second);
    }

    // Moves the marks out, so a builder finishes once. Findings (3, A), (7, B), (3, B) give lines_
    // 3, 7, entries_ 0, 1, 1 and starts_ 0, 2, 3.
    TEditorMarks Finish() {
        // Sorted by line, keeping the check's order on a line.
        std::stable_sort(lineTexts_.begin(), lineTexts_.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        marks_.entries_.reserve(lineTexts_.size());
        for (const auto& [line, text] : lineTexts_) {
            if (marks_.lines_.empty() || marks_.lines_.back() != line) {
                marks_.lines_.push_back(line);
                marks_.starts_.push_back(static_cast<std::uint32_t>(marks_.entries_.size()));
            }
            marks_.entries_.push_back(text);
        }
        // One closing start, so that the last line's range has an end like the others.
        marks_.starts_.push_back(static_cast<std::uint32_t>(marks_.entries_.size()));
        return std::move(marks_);
    }

private:
    TEditorMarks marks_;
    std::unordered_map<std::string, std::uint32_t> known_;
    std::vector<std::pair<std::size_t, std::uint32_t>> lineTexts_; // (line, text) in check order
};

TEditorMarks::TEditorMarks(const std::vector<TFinding>& findings) {
    TBuilder builder;
    for (const TFinding& finding : findings)
        builder.Add(finding);
    *this = builder.Finish();
}

TEditorMarks TEditorMarks::OfText(std::string_view text, const TCheckRequest& request) {
    TBuilder builder;
    bool skipped = false;
    CheckDefinitions(text, request, [&](TFinding&& finding) {
        // From this finding on the rest is ignored, and the marks already gathered are dropped at
        // the return.
        skipped = skipped || (finding.line == 0 && finding.text == CheckSkippedText);
        if (!skipped) builder.Add(finding);
    });
    return skipped ? TEditorMarks() : builder.Finish();
}

std::vector<std::size_t> TEditorMarks::LinesBetween(std::size_t first, std::size_t last) const {
    const auto from = std::lower_bound(lines_.begin(), lines_.end(), first);
    // Searching on from `from` makes the range empty when `last` lies before `first`.
    const auto to = std::upper_bound(from, lines_.end(), last);
    return {from, to};
}

std::vector<std::string> TEditorMarks::TextsOn(std::size_t line) const {
    const std::size_t ordinal = Ordinal(line);
    // Has to come before starts_ is read, which is empty in a default-made object.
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
