// What the command line prints about definitions: the resolved parameters (with where
// each came from) and the findings of the definition check.
#pragma once

#include <iosfwd>
#include <string_view>
#include <vector>

#include "definitions/IniFile.h"
#include "definitions/SheetDefinition.h"
#include "scripts/DefinitionCheck.h"

// A number as a drafter reads it: plain digits for ordinary magnitudes (100000, not
// 1e+05), the shortest that reads back to the same double; exponent form only for
// magnitudes below 1e-5 or from 1e16 on.
std::string PlainNumber(double value);

// One "Field=value" line per field of the record, in the order of the list of keys
// (the two list flags after the label texts). Texts in the terminal's encoding, with
// their control characters made visible.
void PrintDefinition(std::ostream& out, const TSheetDefinition& def);

// The same for every key with where its value came from (the line the resolution read
// it from); `fileName` names the definition file as the terminal shows it.
void PrintExplanation(std::ostream& out, const TSheetDefinition& def,
                      const std::vector<TKeyResolution>& explanation, std::string_view fileName);

// Findings in the compiler style, "FILE:LINE: warning: text", with a line "FILE: in
// section [S]:" before each section's group; `fileName` as the terminal shows it.
void PrintFindings(std::ostream& out, const std::vector<TFinding>& findings, const TIniFile& ini,
                   std::string_view fileName);
