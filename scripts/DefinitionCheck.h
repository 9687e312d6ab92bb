// The definition check: everything in a definition text that the resolution would pass
// over silently (a missing section, an unknown key, a value that cannot be read as its
// type, a label list too short, a selection naming no cell, a format pattern that would
// fail, ...), each with the line it concerns. The outputs never change because of it:
// it only tells the user.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct TFinding {
    std::size_t line = 0; // 1-based line of the definition text; 0: the text as a whole
    std::string section;  // the section checked, as named in the request or the file
    std::string text;     // Windows-1252
};

struct TCheckRequest {
    // The section to check, exactly as typed (not trimmed); nothing: every section of
    // the text, in file order.
    std::optional<std::string> section;
    char decimalSeparator = '.'; // the user's, for Xo and Yo
};

// `bytes` is the definition text as the file holds it; it is decoded as the reader
// decodes it (UTF-8 and UTF-16 to Windows-1252).
// Findings come grouped per section checked, in line order within each group; the
// findings of the text as a whole (lines before the first section, repeated sections,
// lines that are neither a section nor a key) come first.
std::vector<TFinding> CheckDefinitions(std::string_view bytes, const TCheckRequest& request);

// The finding of a section that the text does not have (the reason the window gives for
// marking its section box); nothing when the text has it. Quick: only the section lines
// are looked at.
std::optional<std::string> MissingSectionFinding(std::string_view bytes, std::string_view section);

// The line (1-based) of a key in the first section of that name, or of the section's own
// line when `key` is empty; 0 when there is none.
std::size_t DefinitionLine(std::string_view bytes, std::string_view section, std::string_view key);

// The names among `candidates` nearest to `name` (letter case does not count), nearest
// first; only those that a typing slip could explain.
std::vector<std::string> NearestNames(std::string_view name,
                                      const std::vector<std::string>& candidates);
