// The definition check: everything in a definition text that the resolution would pass
// over silently (a missing section, an unknown key, a value that cannot be read as its
// type, a label list too short, a selection naming no cell, a format pattern that would
// fail, ...), each with the line it concerns. The outputs never change because of it:
// it only tells the user.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TIniFile;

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
    // The definition file (native path), beside which an Area key's file lies: the check
    // reads that file and says what is wrong with it. Empty: area files are not read.
    std::string definitionFile = {};
};

// What the check finds in the definitions that `ini` has read. Findings come grouped per
// section checked, in line order within each group; the findings of the text as a whole
// (its encoding, lines before the first section, repeated sections, lines that are
// neither a section nor a key) come first. The check's time grows with the file's size
// (the cells of large grids are walked only up to a bound). When there is not memory
// enough for it, the one finding is CheckSkippedText: whatever the caller goes on to do
// does not depend on the check.
std::vector<TFinding> CheckDefinitions(const TIniFile& ini, const TCheckRequest& request);
// The same on a definition text as the file holds it, decoded as the reader decodes it.
std::vector<TFinding> CheckDefinitions(std::string_view bytes, const TCheckRequest& request);
// The same, each finding handed to `found` in that order as soon as its group is
// complete, so that a large file's findings need not all be held at once. Out of memory,
// CheckSkippedText follows what was handed already.
void CheckDefinitions(std::string_view bytes, const TCheckRequest& request,
                      const std::function<void(TFinding&&)>& found);

inline constexpr std::string_view CheckSkippedText =
    "the findings were skipped: there was not enough memory to check the definitions";

// The finding of a section that the definitions do not have (the reason the window gives
// for marking its section box); nothing when they have it, or no section is named.
std::optional<std::string> MissingSectionFinding(const TIniFile& ini, std::string_view section);
std::optional<std::string> MissingSectionFinding(std::string_view bytes, std::string_view section);
