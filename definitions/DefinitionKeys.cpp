/*
 * Holds the table of definition keys and gives out read-only views of it, a look-up by name and
 * the wording for its enum columns. Everything is tied together by position: an index into kKeys
 * is also the index into kNames, the number stored in the hash slots and the result of
 * DefinitionKeyIndex. FindDefinitionKey goes through DefinitionKeyIndex, which builds its slot
 * table from kKeys on the first call and only reads it afterwards. The description functions
 * depend on their argument alone and share no state with the look-up.
 */
#include "definitions/DefinitionKeys.h"

#include <array>
#include <cstdint>

#include "definitions/IniLexer.h"
#include "definitions/SheetDefinition.h"

namespace {

// A key that derives its default stands after the key it derives from: Rot before RotC, PrefixC
// before PrefixH, Xd before TextB. Keep that when moving entries, since the resolution reads them
// in this order. Default, Rot and Prefix fill no field, so they pair std::monostate with an empty
// field name. The field name differs from the key name where the key has a hyphen, which a C++
// identifier cannot hold: UCS-PS fills UCS_PS. Too many entries do not compile, but too few do,
// leaving elements with empty names at the end.
const std::array<TDefinitionKey, DefinitionKeyCount> kKeys = {{
    {"Default", "", std::monostate{}, TKeyType::None, TKeyDefault::Fixed, "Default",
     TKeyAfter::None, "name of the fallback section; read from the chosen section only"},
    {"Xo", "Xo", &TSheetDefinition::Xo, TKeyType::Float, TKeyDefault::Fixed, "0", TKeyAfter::None,
     "x of the grid's lower-left corner"},
    {"Yo", "Yo", &TSheetDefinition::Yo, TKeyType::Float, TKeyDefault::Fixed, "0", TKeyAfter::None,
     "y of the grid's lower-left corner"},
    {"Xd", "Xd", &TSheetDefinition::Xd, TKeyType::Integer, TKeyDefault::Fixed, "0", TKeyAfter::None,
     "cell width: distance between neighbouring vertical grid lines"},
    {"Yd", "Yd", &TSheetDefinition::Yd, TKeyType::Integer, TKeyDefault::Fixed, "0", TKeyAfter::None,
     "cell height: distance between neighbouring horizontal grid lines"},
    {"Xs", "Xs", &TSheetDefinition::Xs, TKeyType::Integer, TKeyDefault::Fixed, "1", TKeyAfter::None,
     "spacing of the coordinate crosses along x"},
    {"Ys", "Ys", &TSheetDefinition::Ys, TKeyType::Integer, TKeyDefault::Fixed, "1", TKeyAfter::None,
     "spacing of the coordinate crosses along y"},
    {"Xn", "Xn", &TSheetDefinition::Xn, TKeyType::Integer, TKeyDefault::Fixed, "1", TKeyAfter::None,
     "number of grid columns; the grid has Xn + 1 vertical lines"},
    {"Yn", "Yn", &TSheetDefinition::Yn, TKeyType::Integer, TKeyDefault::Fixed, "1", TKeyAfter::None,
     "number of grid rows; the grid has Yn + 1 horizontal lines"},
    {"Xl", "Xl", &TSheetDefinition::Xl, TKeyType::Text, TKeyDefault::Fixed, "",
     TKeyAfter::LabelSequence, "column labels"},
    {"Yl", "Yl", &TSheetDefinition::Yl, TKeyType::Text, TKeyDefault::Fixed, "",
     TKeyAfter::LabelSequence, "row labels"},
    {"Labels", "Labels", &TSheetDefinition::Labels, TKeyType::Text, TKeyDefault::Fixed, "XY",
     TKeyAfter::UpperCaseAscii, "order of column and row label inside a cell label"},
    {"LayL", "LayL", &TSheetDefinition::LayL, TKeyType::Text, TKeyDefault::Fixed, "0",
     TKeyAfter::None, "layer of the grid lines; \"-\" leaves them out"},
    {"LayC", "LayC", &TSheetDefinition::LayC, TKeyType::Text, TKeyDefault::Fixed, "0",
     TKeyAfter::None, "layer of the labels at the cell centres"},
    {"TextC", "TextC", &TSheetDefinition::TextC, TKeyType::Text, TKeyDefault::Fixed, "2",
     TKeyAfter::None, "text height of the centre labels"},
    {"Rot", "", std::monostate{}, TKeyType::Text, TKeyDefault::Fixed, "0", TKeyAfter::None,
     "general rotation: default of RotC, RotK, RotH, RotR and RotS"},
    {"RotC", "RotC", &TSheetDefinition::RotC, TKeyType::Text, TKeyDefault::FromKey, "Rot",
     TKeyAfter::None, "rotation of the centre labels and of the big labels"},
    {"Prefix", "", std::monostate{}, TKeyType::Text, TKeyDefault::SectionLetter, "",
     TKeyAfter::None, "general prefix: default of PrefixC"},
    {"PrefixC", "PrefixC", &TSheetDefinition::PrefixC, TKeyType::Text, TKeyDefault::FromKey,
     "Prefix", TKeyAfter::DotMeansEmpty, "prefix of the cell labels"},
    {"LayB", "LayB", &TSheetDefinition::LayB, TKeyType::Text, TKeyDefault::Fixed, "0",
     TKeyAfter::None, "layer of the big centre labels"},
    {"TextB", "TextB", &TSheetDefinition::TextB, TKeyType::Text, TKeyDefault::BigTextHeight, "Xd",
     TKeyAfter::None, "text height of the big labels"},
    {"LayK", "LayK", &TSheetDefinition::LayK, TKeyType::Text, TKeyDefault::Fixed, "0",
     TKeyAfter::None, "layer of the connection-line marks"},
    {"TextK", "TextK", &TSheetDefinition::TextK, TKeyType::Text, TKeyDefault::Fixed, "1",
     TKeyAfter::None, "text height of the marks"},
    {"RotK", "RotK", &TSheetDefinition::RotK, TKeyType::Text, TKeyDefault::FromKey, "Rot",
     TKeyAfter::None,
     "\"0\" or another value: orientation of the marks on the horizontal grid lines"},
    {"PrefixK", "PrefixK", &TSheetDefinition::PrefixK, TKeyType::Text, TKeyDefault::Fixed, "KL",
     TKeyAfter::DotMeansEmpty, "text before the number in each mark"},
    {"DecK", "DecK", &TSheetDefinition::DecK, TKeyType::Integer, TKeyDefault::Fixed, "0",
     TKeyAfter::None, "decimals of the mark numbers"},
    {"DivK", "DivK", &TSheetDefinition::DivK, TKeyType::Integer, TKeyDefault::Fixed, "1",
     TKeyAfter::ZeroMeansOne, "divisor of the mark numbers"},
    {"LayH", "LayH", &TSheetDefinition::LayH, TKeyType::Text, TKeyDefault::Fixed, "0",
     TKeyAfter::None, "layer of the corner labels"},
    {"TextH", "TextH", &TSheetDefinition::TextH, TKeyType::Text, TKeyDefault::Fixed, "1",
     TKeyAfter::None, "text height of the corner labels; also read as a number for their inset"},
    {"RotH", "RotH", &TSheetDefinition::RotH, TKeyType::Text, TKeyDefault::FromKey, "Rot",
     TKeyAfter::None, "\"0\" or another value: layout of the corner labels"},
    {"PrefixH", "PrefixH", &TSheetDefinition::PrefixH, TKeyType::Text, TKeyDefault::FromKey,
     "PrefixC", TKeyAfter::DotMeansEmpty, "prefix of the corner labels"},
    {"LayR", "LayR", &TSheetDefinition::LayR, TKeyType::Text, TKeyDefault::Fixed, "0",
     TKeyAfter::None, "layer of the row and column headings"},
    {"TextR", "TextR", &TSheetDefinition::TextR, TKeyType::Text, TKeyDefault::Fixed, "5",
     TKeyAfter::None,
     "text height of the headings; also read as a number for their distance from the grid"},
    {"RotR", "RotR", &TSheetDefinition::RotR, TKeyType::Text, TKeyDefault::FromKey, "Rot",
     TKeyAfter::None, "\"0\" or another value: layout of the headings"},
    {"RotS", "RotS", &TSheetDefinition::RotS, TKeyType::Text, TKeyDefault::FromKey, "Rot",
     TKeyAfter::None, "the coordinate crosses are produced only when this is \"0\""},
    {"LayS", "LayS", &TSheetDefinition::LayS, TKeyType::Text, TKeyDefault::Fixed, "0",
     TKeyAfter::None, "layer of the coordinate crosses"},
    {"SkalaS", "SkalaS", &TSheetDefinition::SkalaS, TKeyType::Text, TKeyDefault::Fixed, "1",
     TKeyAfter::None, "scale of the cross blocks"},
    {"PrefixSX", "PrefixSX", &TSheetDefinition::PrefixSX, TKeyType::Text, TKeyDefault::Fixed,
     "X=", TKeyAfter::DotMeansEmpty, "text before the x value in a cross's coordinate texts"},
    {"PrefixSY", "PrefixSY", &TSheetDefinition::PrefixSY, TKeyType::Text, TKeyDefault::Fixed,
     "Y=", TKeyAfter::DotMeansEmpty, "text before the y value"},
    {"LayT", "LayT", &TSheetDefinition::LayT, TKeyType::Text, TKeyDefault::Fixed, "0",
     TKeyAfter::None, "layer of the edge and corner cross blocks"},
    {"SkalaT", "SkalaT", &TSheetDefinition::SkalaT, TKeyType::Text, TKeyDefault::FromKey, "SkalaS",
     TKeyAfter::None, "scale of the edge and corner cross blocks"},
    {"DecS", "DecS", &TSheetDefinition::DecS, TKeyType::Integer, TKeyDefault::FromKey, "DecK",
     TKeyAfter::None, "decimals of the cross coordinate values"},
    {"DivS", "DivS", &TSheetDefinition::DivS, TKeyType::Integer, TKeyDefault::FromKey, "DivK",
     TKeyAfter::ZeroMeansOne, "divisor of the cross coordinate values"},
    {"UCS", "UCS", &TSheetDefinition::UCS, TKeyType::Text, TKeyDefault::Fixed, "", TKeyAfter::None,
     "named coordinate system restored in model space; empty: none"},
    {"UCS-PS", "UCS_PS", &TSheetDefinition::UCS_PS, TKeyType::Text, TKeyDefault::Fixed, "",
     TKeyAfter::None, "named coordinate system restored in paper space; empty: none"},
    {"UCS-PS-Skala", "UCS_PS_Skala", &TSheetDefinition::UCS_PS_Skala, TKeyType::NumberText,
     TKeyDefault::Fixed, "1", TKeyAfter::None,
     "factor from model-space to paper-space coordinates of the key-plan mark"},
    {"BlockKeyplanNr", "BlockKeyplanNr", &TSheetDefinition::BlockKeyplanNr, TKeyType::Text,
     TKeyDefault::Fixed, "S-KEYPLAN-NR", TKeyAfter::None,
     "block that marks the cell in the key plan"},
    {"BlockStamp", "BlockStamp", &TSheetDefinition::BlockStamp, TKeyType::Text, TKeyDefault::Fixed,
     "S-STAMP-NR", TKeyAfter::None, "stamp block that carries the sheet number"},
    {"BlockStampX", "BlockStampX", &TSheetDefinition::BlockStampX, TKeyType::Text,
     TKeyDefault::Fixed, "413", TKeyAfter::None, "x of the stamp's insertion point"},
    {"BlockStampY", "BlockStampY", &TSheetDefinition::BlockStampY, TKeyType::Text,
     TKeyDefault::Fixed, "0", TKeyAfter::None, "y of the stamp's insertion point"},
    {"DwgPrefix", "DwgPrefix", &TSheetDefinition::DwgPrefix, TKeyType::Text, TKeyDefault::Fixed, "",
     TKeyAfter::None, "text before the cell part of a saved drawing's name"},
    {"DwgSuffix", "DwgSuffix", &TSheetDefinition::DwgSuffix, TKeyType::Text, TKeyDefault::Fixed, "",
     TKeyAfter::None, "text after the cell part of the drawing name"},
    {"DwgFormat", "DwgFormat", &TSheetDefinition::DwgFormat, TKeyType::Text, TKeyDefault::Fixed, "",
     TKeyAfter::None,
     "format pattern for the cell part of the drawing name; empty: the cell label itself"},
    {"NrPrefix", "NrPrefix", &TSheetDefinition::NrPrefix, TKeyType::Text, TKeyDefault::Fixed, "",
     TKeyAfter::None, "text before the cell part of the stamp's sheet number"},
    {"NrSuffix", "NrSuffix", &TSheetDefinition::NrSuffix, TKeyType::Text, TKeyDefault::Fixed, "",
     TKeyAfter::None, "text after the cell part of the sheet number"},
    {"NrFormat", "NrFormat", &TSheetDefinition::NrFormat, TKeyType::Text, TKeyDefault::Fixed, "",
     TKeyAfter::None,
     "format pattern for the cell part of the sheet number; empty: the cell label itself"},
    {"NrUrval", "NrUrval", &TSheetDefinition::NrUrval, TKeyType::Text, TKeyDefault::Fixed, "",
     TKeyAfter::None, "selection of the cells to save; empty: all cells"},
    {"KK", "KK", &TSheetDefinition::KK, TKeyType::Text, TKeyDefault::Fixed, "KK", TKeyAfter::None,
     "block of an inner coordinate cross"},
    {"KKLB", "KKLB", &TSheetDefinition::KKLB, TKeyType::Text, TKeyDefault::Fixed, "KKLB",
     TKeyAfter::None, "cross block at the left-bottom corner and along the left and bottom edges"},
    {"KKLT", "KKLT", &TSheetDefinition::KKLT, TKeyType::Text, TKeyDefault::Fixed, "KKLT",
     TKeyAfter::None, "cross block at the left-top corner and along the top edge"},
    {"KKRB", "KKRB", &TSheetDefinition::KKRB, TKeyType::Text, TKeyDefault::Fixed, "KKRB",
     TKeyAfter::None, "cross block at the right-bottom corner and along the right edge"},
    {"KKRT", "KKRT", &TSheetDefinition::KKRT, TKeyType::Text, TKeyDefault::Fixed, "KKRT",
     TKeyAfter::None, "cross block at the right-top corner"},
    {"Crs", "Crs", &TSheetDefinition::Crs, TKeyType::Text, TKeyDefault::Fixed, "", TKeyAfter::None,
     "coordinate reference system of the drawing units, as EPSG:code, named in the sheet "
     "index; empty: none"},
    {"Area", "Area", &TSheetDefinition::Area, TKeyType::Text, TKeyDefault::Fixed, "",
     TKeyAfter::None,
     "GeoJSON or DXF file of the project area, beside the definition file or absolute; "
     "select chooses the cells under it; empty: none"},
}};

// Entry i must equal kKeys[i].name, so a key added, renamed or moved above needs the same change
// here; Rot, for example, is index 15 in both. A missing string would still compile and leave an
// empty name at the end.
constexpr std::array<std::string_view, DefinitionKeyCount> kNames = {
    "Default",
    "Xo",
    "Yo",
    "Xd",
    "Yd",
    "Xs",
    "Ys",
    "Xn",
    "Yn",
    "Xl",
    "Yl",
    "Labels",
    "LayL",
    "LayC",
    "TextC",
    "Rot",
    "RotC",
    "Prefix",
    "PrefixC",
    "LayB",
    "TextB",
    "LayK",
    "TextK",
    "RotK",
    "PrefixK",
    "DecK",
    "DivK",
    "LayH",
    "TextH",
    "RotH",
    "PrefixH",
    "LayR",
    "TextR",
    "RotR",
    "RotS",
    "LayS",
    "SkalaS",
    "PrefixSX",
    "PrefixSY",
    "LayT",
    "SkalaT",
    "DecS",
    "DivS",
    "UCS",
    "UCS-PS",
    "UCS-PS-Skala",
    "BlockKeyplanNr",
    "BlockStamp",
    "BlockStampX",
    "BlockStampY",
    "DwgPrefix",
    "DwgSuffix",
    "DwgFormat",
    "NrPrefix",
    "NrSuffix",
    "NrFormat",
    "NrUrval",
    "KK",
    "KKLB",
    "KKLT",
    "KKRB",
    "KKRT",
    "Crs",
    "Area",
};

} // namespace

// The span points at the constant table itself, so it and pointers to its entries stay valid while
// the program runs.
std::span<const TDefinitionKey> DefinitionKeys() {
    return kKeys;
}

// Spares a caller that needs just the names from walking the full entries; an index found here can
// be used in DefinitionKeys() as it is.
std::span<const std::string_view> DefinitionKeyNames() {
    return kNames;
}

// The result points into kKeys and is not the caller's to free. An unknown name gives an index
// equal to the table's size, which the range check turns into null; "Rot" gives index 15 and so
// the address of that entry.
const TDefinitionKey* FindDefinitionKey(std::string_view name) {
    const std::size_t index = DefinitionKeyIndex(name);
    return index < kKeys.size() ? &kKeys[index] : nullptr;
}

namespace {

// The keys in a table of their names' hashes (letter case folded), probed from the
// name's slot onwards: every resolution and check looks each line's name up here.
constexpr std::size_t kKeySlots = 256;
// Marks a free slot. Indices run from 0 to 63, so 64 cannot be mistaken for a key. The number of
// keys has to stay below 256: the slots store indices in 8 bits, and at least one slot must remain
// free for the probing loops to end.
constexpr std::uint8_t kNoKey = DefinitionKeyCount;

// Gives the slot where probing for a name starts, from 0 to 255. Building the table and searching
// it must both use this function, or a stored key would be sought in the wrong place. An empty
// name skips the loop and gets slot 197, the start value's remainder.
std::size_t NameSlot(std::string_view name) {
    std::uint32_t hash = 2166136261u; // FNV-1a
    // The letter is folded before it is mixed in, so spellings that differ just in case start at
    // the same slot. The folding has to agree with SameName, which makes the final comparison.
    for (const char ch : name)
        hash = (hash ^ FoldedLetter(ch)) * 16777619u;
    // With 256 slots the remainder is the lowest eight bits of the hash; the unsigned arithmetic
    // above wraps on overflow, which is well defined.
    return hash % kKeySlots;
}

} // namespace

// Uses open addressing with linear probing: a key whose own slot is taken sits in the next free
// one. If two names both hash to slot 10, the later entry lands in slot 11, and a search for it
// compares the first, then moves on. Since no key is ever removed, reaching a free slot proves
// that the name is absent.
std::size_t DefinitionKeyIndex(std::string_view name) {
    // Filled once, on the first call; the language makes that initialisation safe when several
    // threads arrive together. Later calls just read it, so no lock is needed.
    static const std::array<std::uint8_t, kKeySlots> slots = [] {
        std::array<std::uint8_t, kKeySlots> table;
        // A local std::array of integers starts with indeterminate values, and 0 would mean the
        // key Default, so each slot must be marked free before the first insertion.
        table.fill(kNoKey);
        for (std::size_t i = 0; i < kKeys.size(); ++i) {
            std::size_t slot = NameSlot(kKeys[i].name);
            // Walks to the next free slot, wrapping from 255 to 0. It ends because 64 keys leave
            // 192 of the 256 slots free.
            while (table[slot] != kNoKey)
                slot = (slot + 1) % kKeySlots;
            // Entries go in by ascending index, so if two names were equal apart from case, a
            // search would meet the earlier one first.
            table[slot] = static_cast<std::uint8_t>(i);
        }
        return table;
    }();
    // A filled slot says only that some key landed there, so the name itself is compared before
    // its index is returned. The step must match the one used for insertion, including the wrap
    // from 255 to 0.
    for (std::size_t slot = NameSlot(name); slots[slot] != kNoKey; slot = (slot + 1) % kKeySlots)
        if (SameName(kKeys[slots[slot]].name, name)) return slots[slot];
    // Equals DefinitionKeyCount, one past the last valid index, so callers must test it before
    // indexing the table.
    return kKeys.size();
}

// What defaultValue means depends on defaultKind: literal text for Fixed, a key's name for
// FromKey. The other two kinds are worded without looking at it.
std::string DefaultDescription(const TDefinitionKey& key) {
    switch (key.defaultKind) {
    case TKeyDefault::Fixed:
        // The quotes tell a literal default from a description: Xs gives "1" with its quotes,
        // while Xl, whose default is the empty text, gives the bare word empty.
        return key.defaultValue.empty() ? "empty" : "\"" + std::string(key.defaultValue) + "\"";
    case TKeyDefault::FromKey:
        // Names the direct source and does not follow the chain: PrefixH gives "resolved PrefixC",
        // although PrefixC itself derives from Prefix.
        return "resolved " + std::string(key.defaultValue);
    case TKeyDefault::SectionLetter:
        return "first character of the section name";
    case TKeyDefault::BigTextHeight:
        // The factor is written out here, so it must change together with the calculation it
        // describes. An Xd of 7 gives 2.8 and so 3; an Xd of 6 gives 2.4 and so 2. A whole Xd
        // never lands on a half.
        return "Xd x 0.4, rounded to the nearest integer";
    }
    // Reached only by a value that no case names. A new enumerator needs its own case above, or
    // its keys would be described by an empty text.
    return {};
}

// The views returned point at string literals, so they stay valid without an owner. An empty
// result means that the value is kept as read.
std::string_view AfterReadingDescription(TKeyAfter after) {
    switch (after) {
    case TKeyAfter::None:
        return "";
    case TKeyAfter::UpperCaseAscii:
        // Used by Labels, where "xy" therefore counts as "XY".
        return "letters a to z made upper case";
    case TKeyAfter::DotMeansEmpty:
        // Lets a prefix with a non-empty default be switched off: PrefixK set to "." leaves the
        // number alone, without "KL".
        return "\".\" becomes empty";
    case TKeyAfter::ZeroMeansOne:
        // DivK and DivS carry this rule; both are divisors, for which 0 could not serve.
        return "0 becomes 1";
    case TKeyAfter::LabelSequence:
        return "the default sequence when shorter than the count";
    }
    return "";
}

std::string_view TypeDescription(TKeyType type) {
    switch (type) {
    case TKeyType::None:
    // Default is the one key of type None; it shares the wording because its value is text too.
    case TKeyType::Text:
        return "text";
    case TKeyType::Integer:
        return "integer";
    case TKeyType::Float:
        // Applies to Xo and Yo, so whether "12,5" or "12.5" is right depends on the user's
        // settings, unlike the type below.
        return "number (your decimal separator)";
    case TKeyType::NumberText:
        return "number (\".\" or \",\")";
    }
    return "";
}
