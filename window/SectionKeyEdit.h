// Setting a key of a section in the editor's text, as a user would type it: the value of
// the key's line is replaced, or a line is added when the section has none. The result is
// one replacement of a range, so that the editor keeps it as one step to undo.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "window/OutputLines.h" // TTextPlace

// A replacement within the editor's text (Windows-1252, CR LF line breaks): `removed`
// bytes at `at` give way to `inserted` (CR LF line breaks). `from` and `to` are the same
// range as lines (from 0) and columns, for an editor whose own text has other line breaks.
struct TTextReplacement {
    std::size_t at = 0;
    std::size_t removed = 0;
    std::string inserted;
    TTextPlace from, to;
    bool operator==(const TTextReplacement&) const = default;
};

// The text with the replacement made.
std::string Replaced(std::string_view text, const TTextReplacement& edit);

// A key and the value it is set to.
using TKeyValue = std::pair<std::string, std::string>;

// The replacement that sets each key of `values` in the section `section` of `text` (the
// section's first occurrence, as the reader takes it; names match as the reader matches
// them). A key line the reader reads (the key's first line in the section) keeps its name,
// its "=" and the blanks after it; the rest of the line becomes the value. A key the section
// lacks gets a line "Key=value" after the section's last line that is not blank. A value
// is cut at its first line break. Nothing when the section is not in the text, or when
// nothing would change.
std::optional<TTextReplacement> SectionKeysEdit(std::string_view text, std::string_view section,
                                                const std::vector<TKeyValue>& values);
// The same for one key.
std::optional<TTextReplacement> SectionKeyEdit(std::string_view text, std::string_view section,
                                               std::string_view key, std::string_view value);
