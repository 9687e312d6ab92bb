// The nearest names to one that is not found: the "did you mean" of the definition check
// (sections, keys) and of the command line.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Most single-character steps compared in one search, over all candidates (a tenth of a
// second or so; a file of 32,000 ordinary section names needs a twentieth of it).
inline constexpr std::size_t MaxNearestNameWork = 16'000'000;

// The names among `candidates` nearest to `name`, nearest first, at most `most` of them.
//  - Nearness is the number of characters inserted, deleted or replaced, or of neighbours
//    swapped, to turn one name into the other, letter case not counting (as the INI reader
//    folds it).
//  - Only names a typing slip could explain are given: at most a third of the name's
//    length in steps, at least 1 and at most 3. The name itself, in any letter case, is
//    none; every name given is at the nearest distance found; a name that repeats
//    (letter case not counting) is given once, as first met.
//  - Bounded: a candidate whose length differs by more than the slip allowed is not
//    compared, a comparison stops as soon as no slip can remain, and once
//    MaxNearestNameWork steps have been spent the rest is not compared: the answer then
//    comes from the candidates compared so far.
std::vector<std::string> NearestNames(std::string_view name,
                                      std::span<const std::string_view> candidates,
                                      std::size_t most = 3);
