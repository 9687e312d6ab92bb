// The cells that a save script's NrUrval chooses.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// A cell is chosen when its label occurs anywhere in the selection text as a run of
// characters (exact, case-sensitive; the text is not split into items, so "R345" chooses
// R34), and every cell is chosen when the selection is empty.
// Built once in time and memory linear in the selection's length; each test then takes
// time linear in the label's length, however long the selection, so a large grid costs
// the cells plus the selection rather than their product.
class TCellSelection {
public:
    explicit TCellSelection(std::string_view selection);
    bool Chosen(std::string_view label) const;

private:
    // A suffix automaton of the selection: the texts spelled by the paths from state 0
    // are exactly its substrings.
    struct TState {
        std::int32_t length = 0; // longest text that ends in this state
        std::int32_t link = -1;  // state of the longest suffix that ends elsewhere
        std::vector<std::pair<unsigned char, std::int32_t>> next;
    };
    std::int32_t Next(std::int32_t state, unsigned char c) const;
    void SetNext(std::int32_t state, unsigned char c, std::int32_t target);

    bool all_;
    std::vector<TState> states_;
};
