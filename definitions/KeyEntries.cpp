#include "definitions/KeyEntries.h"

TKeyEntries::TKeyEntries(const TIniSection& section) {
    for (std::size_t i = 0; i < section.EntryCount(); ++i) {
        const TIniEntry entry = section.EntryAt(i);
        const std::size_t key = DefinitionKeyIndex(entry.name);
        if (key == DefinitionKeyCount) continue;
        // The first in the file counts, as for the reader.
        std::optional<TIniEntry>& first = entries_[key];
        if (!first || entry.line < first->line) first = entry;
    }
}
