// The line of each definition key in one section, found in one pass over the section's
// lines: whoever reads many keys of a section (the resolution, the definition check)
// then pays for the section's size, not for the list of keys times a search.
#pragma once

#include <array>
#include <cstddef>
#include <optional>

#include "definitions/DefinitionKeys.h"
#include "definitions/IniFile.h"

class TKeyEntries {
public:
    // No section: no key.
    TKeyEntries() = default;
    explicit TKeyEntries(const TIniSection& section);
    // The key at `index` of DefinitionKeys(): its line as the reader reads it (the first
    // of its name, letter case not counting), or nothing.
    const std::optional<TIniEntry>& Of(std::size_t index) const { return entries_[index]; }

private:
    std::array<std::optional<TIniEntry>, DefinitionKeyCount> entries_{};
};
