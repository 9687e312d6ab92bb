// One section of the definition file resolved into a complete parameter set.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "definitions/DefinitionKeys.h"

class TIniFile;

struct TSheetDefinition {
    double Xo = 0, Yo = 0;
    std::int32_t Xd = 0, Yd = 0, Xs = 0, Ys = 0, Xn = 0, Yn = 0;
    std::string Xl, Yl;
    bool XlIsList = false, YlIsList = false;
    std::string Labels, LayL, LayC, TextC, RotC, PrefixC, LayB, TextB, LayK, TextK, RotK, PrefixK;
    std::int32_t DivK = 0, DecK = 0, DivS = 0, DecS = 0;
    std::string LayH, TextH, RotH, PrefixH, LayR, TextR, RotR, LayS, RotS, SkalaS, LayT, SkalaT,
        PrefixSX, PrefixSY, UCS, UCS_PS;
    double UCS_PS_Skala = 0;
    std::string BlockKeyplanNr, BlockStamp, BlockStampX, BlockStampY, KK, KKLB, KKLT, KKRB, KKRT,
        DwgPrefix, DwgSuffix, DwgFormat, NrPrefix, NrSuffix, NrFormat, NrUrval, Crs;
};

// Resolves `section` (as typed, not trimmed) of the definition file into `def`:
// chosen section, its fallback section, built-in defaults, default labels.
// An empty `section` changes nothing and reads nothing; `def` is replaced whole at
// the end, so a failure part-way leaves it as it was.
// `decimalSeparator` is the user's regional one, used for Xo and Yo.
void LoadSheetDefinition(TSheetDefinition& def, std::string_view section,
                         std::string_view definitionFile, char decimalSeparator);
// The same on a reader already open.
void LoadSheetDefinition(TSheetDefinition& def, std::string_view section, const TIniFile& ini,
                         char decimalSeparator);

// Some keys of the list, by their places in DefinitionKeys().
using TKeySelection = std::array<bool, DefinitionKeyCount>;
// The named keys and the keys their defaults derive from. Unknown names are passed over.
TKeySelection SelectKeys(std::span<const std::string_view> names);
// The same as LoadSheetDefinition for the selected keys alone; the other fields keep the
// values of a new record. For the definition check, which reads a few keys of every
// section of a file.
void LoadSheetKeys(TSheetDefinition& def, std::string_view section, const TIniFile& ini,
                   char decimalSeparator, const TKeySelection& keys);

// Where a resolved value came from, for `resolve --explain` and the definition check.
enum class TValueSource {
    ChosenSection,   // the key's line in the chosen section
    FallbackSection, // the key's line in the fallback section
    BuiltInDefault,  // neither section has the key (or a readable value of its type)
    DerivedFromKey,  // the default is another key's resolved value (or the section name)
    DefaultLabels,   // the label text was shorter than its count: the default sequence
};

struct TKeyResolution {
    std::string_view key; // as the list of definition keys names it
    TValueSource source;
    std::string section;  // the section whose line gave the value, for the two sections
    std::size_t line = 0; // and that line (1-based)
    std::string value;    // the resolved value as text
};

// Resolves as LoadSheetDefinition does (nothing for an empty section) and says where
// each key's value came from, in the order of the list of definition keys.
std::vector<TKeyResolution> ExplainSheetDefinition(TSheetDefinition& def, std::string_view section,
                                                   const TIniFile& ini, char decimalSeparator);

// Largest count for which the resolution builds a default label sequence. Above it
// (the text would run to megabytes, up to some 20 GB for the largest counts) the
// resolution leaves the label text empty and sets the list flag, which gives the
// same labels: item k of the sequence is the number k, the labels' own fallback.
inline constexpr std::int32_t MaxDefaultLabelCount = 100'000;

// "123456789ABC..." for up to 34 labels, "1,2,...,count," from 35 on, "" for 0 or less.
// Throws std::length_error for a count above MaxDefaultLabelCount.
std::string DefaultLabels(std::int32_t count);
// The successor of a label character: 0-8 and 9->A, A-Y, a-y; "?" for anything else.
char NextLabelChar(char ch);
