// The marked lines of the definition editor: the lines with findings of the definition
// check, each with the texts of its findings. A large file has a finding on nearly every
// line, and the same few texts section after section, so each distinct text is kept once
// and a line costs a few bytes. A front end draws the marks of the lines in view and
// asks for a line's texts when it tells them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "scripts/DefinitionCheck.h"

class TEditorMarks {
public:
    TEditorMarks() = default;
    // Findings without a line mark nothing.
    explicit TEditorMarks(const std::vector<TFinding>& findings);
    // The marks of the check of a definition text, made as the check goes: the findings
    // of a large file are never all held. None when the check ran out of memory.
    static TEditorMarks OfText(std::string_view text, const TCheckRequest& request);

    // How many lines are marked.
    std::size_t Count() const { return lines_.size(); }
    // The marked lines from `first` to `last` (1-based, both included), in order.
    std::vector<std::size_t> LinesBetween(std::size_t first, std::size_t last) const;
    // The texts of the findings on line `line`, in the check's order, joined by "\n";
    // empty when the line is not marked.
    std::string TextOn(std::size_t line) const;
    // The texts of line `line` one by one.
    std::vector<std::string> TextsOn(std::size_t line) const;
    // The first marked line after `line`, from the top again past the last; nothing when
    // no line is marked.
    std::optional<std::size_t> Next(std::size_t line) const;
    // The last marked line before `line`, from the bottom again before the first.
    std::optional<std::size_t> Previous(std::size_t line) const;
    // Which marked line `line` is, counted from 1; 0 when it is not marked.
    std::size_t Ordinal(std::size_t line) const;

private:
    class TBuilder;

    std::vector<std::size_t> lines_;     // the marked lines, ascending
    std::vector<std::uint32_t> starts_;  // line i's texts are entries_[starts_[i], starts_[i+1])
    std::vector<std::uint32_t> entries_; // indexes into texts_
    std::vector<std::string> texts_;     // each distinct text once
};
