#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "scripts/CellSelection.h"

namespace {

struct TSelectionCase {
    std::string selection, label;
    bool chosen;
};

TEST(CellSelectionTest, ALabelIsChosenWhenItOccursInTheSelection) {
    const std::vector<TSelectionCase> cases = {
        {"", "R34", true}, // an empty selection chooses every cell
        {"", "", true},
        {"R34,R35,R36", "R35", true},
        {"R34,R35,R36", "R37", false},
        {"R345", "R34", true}, // part of a longer listed label
        {"R345", "R45", false},
        {"R345", "45", true},
        {"r34", "R34", false}, // case-sensitive
        {"R36;R35 R44", "R44", true},
        {"R34,R35", "4,R3", true}, // the commas are ordinary characters
        {"R34", "R34,", false},
        {"R34", "", true},
        {"abcbc", "bcbc", true},
        {"abcbc", "cbcb", false},
        {"aaaa", "aaaa", true},
        {"aaaa", "aaaaa", false},
        {std::string("a\0b\xE4", 4), std::string("\0b\xE4", 3), true},
        {std::string("a\0b\xE4", 4), std::string("\xE4\0", 2), false},
    };
    for (const TSelectionCase& c : cases)
        EXPECT_EQ(TCellSelection(c.selection).Chosen(c.label), c.chosen)
            << "[" << c.selection << "] [" << c.label << "]";
}

// The index must answer exactly as a plain substring search, for every kind of
// repetition in the selection (clones in the automaton come from repeats).
TEST(CellSelectionTest, AgreesWithASubstringSearch) {
    std::mt19937 random(9);
    for (int round = 0; round < 300; ++round) {
        const int alphabet = 1 + round % 4;
        std::string selection(random() % 40, ' ');
        for (char& c : selection)
            c = static_cast<char>('a' + random() % alphabet);
        const TCellSelection index(selection);
        for (int probe = 0; probe < 40; ++probe) {
            std::string label(random() % 8, ' ');
            for (char& c : label)
                c = static_cast<char>('a' + random() % (alphabet + 1));
            const bool expected = selection.empty() || selection.find(label) != std::string::npos;
            ASSERT_EQ(index.Chosen(label), expected) << "[" << selection << "] [" << label << "]";
        }
    }
}

} // namespace
