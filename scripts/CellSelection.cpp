#include "scripts/CellSelection.h"

#include "scripts/OutputFrame.h"

namespace {

// The states are numbered in 32 bits, two per character at the most. The definition
// reader cuts values far shorter; this bounds selections made any other way.
constexpr std::size_t MaxSelectionLength = std::size_t{1} << 28;

} // namespace

TCellSelection::TCellSelection(std::string_view selection) : all_(selection.empty()) {
    if (all_) return;
    if (selection.size() > MaxSelectionLength)
        throw TScriptError("NrUrval is too long: more than " + std::to_string(MaxSelectionLength) +
                           " characters.");
    // The textbook construction, one character at a time: at most 2n states and 3n
    // transitions for n characters.
    states_.reserve(2 * selection.size() + 1);
    states_.emplace_back();
    std::int32_t last = 0;
    for (const char ch : selection) {
        const auto c = static_cast<unsigned char>(ch);
        const auto current = static_cast<std::int32_t>(states_.size());
        states_.emplace_back();
        states_[current].length = states_[last].length + 1;
        std::int32_t p = last;
        while (p != -1 && Next(p, c) == -1) {
            SetNext(p, c, current);
            p = states_[p].link;
        }
        if (p == -1) {
            states_[current].link = 0;
        } else if (const std::int32_t q = Next(p, c); states_[p].length + 1 == states_[q].length) {
            states_[current].link = q;
        } else {
            const auto clone = static_cast<std::int32_t>(states_.size());
            states_.push_back(states_[q]);
            states_[clone].length = states_[p].length + 1;
            while (p != -1 && Next(p, c) == q) {
                SetNext(p, c, clone);
                p = states_[p].link;
            }
            states_[q].link = clone;
            states_[current].link = clone;
        }
        last = current;
    }
}

bool TCellSelection::Chosen(std::string_view label) const {
    if (all_) return true;
    std::int32_t state = 0;
    for (const char ch : label) {
        state = Next(state, static_cast<unsigned char>(ch));
        if (state == -1) return false;
    }
    return true;
}

std::int32_t TCellSelection::Next(std::int32_t state, unsigned char c) const {
    // A state has few transitions (the distinct characters that may follow), so a scan
    // beats a map.
    for (const auto& [ch, target] : states_[static_cast<std::size_t>(state)].next)
        if (ch == c) return target;
    return -1;
}

void TCellSelection::SetNext(std::int32_t state, unsigned char c, std::int32_t target) {
    auto& next = states_[static_cast<std::size_t>(state)].next;
    for (auto& [ch, to] : next)
        if (ch == c) {
            to = target;
            return;
        }
    next.emplace_back(c, target);
}
