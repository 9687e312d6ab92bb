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

// Each field holds the key of its name (UCS_PS for "UCS-PS"); DefinitionKeys() gives
// every key's type, default and full meaning. "Lay" is a layer ("-": not drawn), "Text" a
// text height, "Rot" "0" or another value for the texts' layout, "Prefix" a label's start.
struct TSheetDefinition {
    double Xo = 0, Yo = 0;                   // the grid's lower left corner
    std::int32_t Xd = 0, Yd = 0;             // cell width and height
    std::int32_t Xs = 0, Ys = 0;             // spacing of the coordinate crosses
    std::int32_t Xn = 0, Yn = 0;             // columns and rows of the grid
    std::string Xl, Yl;                      // column and row labels (a text or a comma list)
    bool XlIsList = false, YlIsList = false; // Xl, Yl were comma lists
    std::string Labels;                      // order of column and row label in a cell label
    std::string LayL;                        // layer of the grid lines
    std::string LayC, TextC, RotC, PrefixC;  // the labels at the cell centres
    std::string LayB, TextB;                 // the big centre labels
    std::string LayK, TextK, RotK, PrefixK;  // the marks of the grid lines
    std::int32_t DivK = 0, DecK = 0;         // their numbers: divisor and decimals
    std::int32_t DivS = 0, DecS = 0;         // the cross coordinates: divisor and decimals
    std::string LayH, TextH, RotH, PrefixH;  // the corner labels
    std::string LayR, TextR, RotR;           // the row and column headings
    std::string LayS, RotS, SkalaS; // the coordinate crosses: layer, "0" to make them, scale
    std::string LayT, SkalaT;       // the edge and corner cross blocks: layer, scale
    std::string PrefixSX, PrefixSY; // texts before a cross's x and y values
    std::string UCS, UCS_PS;        // named coordinate systems of model and paper space
    double UCS_PS_Skala = 0;        // model space to paper space, for the key-plan mark
    std::string BlockKeyplanNr;     // block marking the cell in the key plan
    std::string BlockStamp, BlockStampX, BlockStampY; // the stamp block and its point
    std::string KK, KKLB, KKLT, KKRB, KKRT;      // cross blocks: inner, then by corner and edge
    std::string DwgPrefix, DwgSuffix, DwgFormat; // a saved drawing's name around its cell part
    std::string NrPrefix, NrSuffix, NrFormat;    // the stamp's sheet number likewise
    std::string NrUrval;                         // the cells to save; empty: all
    std::string Crs;                             // the drawing's coordinate system (EPSG:code)
    std::string Area; // the project area's file (GeoJSON or DXF), relative to the definitions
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
