// The one list of definition keys: for each, the field it fills, how its value is read,
// its built-in default (or the key it derives from), what happens after reading, and
// what it means. The resolution, the `resolve` printout, the help page's key table and
// the definition check all work from it; adding a key is one entry.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <variant>

struct TSheetDefinition;

enum class TKeyType {
    None,       // read only as text by the resolution itself (Default)
    Text,       // any text
    Integer,    // 32 bits, decimal or hexadecimal
    Float,      // a decimal number with the user's decimal separator
    NumberText, // looked up as text, then read as a number with "." or ","; fallback 1
};

enum class TKeyDefault {
    Fixed,         // `defaultValue` itself
    FromKey,       // the resolved value of the key named in `defaultValue`
    SectionLetter, // the first character of the section name
    BigTextHeight, // Xd x 0.4, rounded to the nearest integer (halves to even), as text
};

enum class TKeyAfter {
    None,
    UpperCaseAscii, // letters a to z made upper case
    DotMeansEmpty,  // a lone "." becomes the empty text
    ZeroMeansOne,   // 0 becomes 1
    LabelSequence,  // the default sequence when shorter than the count
};

using TKeyField = std::variant<std::monostate, double TSheetDefinition::*,
                               std::int32_t TSheetDefinition::*, std::string TSheetDefinition::*>;

struct TDefinitionKey {
    std::string_view name;
    std::string_view fieldName; // empty for a key without a field of its own
    TKeyField field;
    TKeyType type;
    TKeyDefault defaultKind;
    std::string_view defaultValue;
    TKeyAfter after;
    std::string_view meaning;
};

inline constexpr std::size_t DefinitionKeyCount = 64;

// In the order the resolution reads them.
std::span<const TDefinitionKey> DefinitionKeys();
// The key of that name (letter case does not count, as the INI reader folds it), or null.
const TDefinitionKey* FindDefinitionKey(std::string_view name);
// Its place in DefinitionKeys(), or DefinitionKeyCount for none. Quick: a hashed look-up.
std::size_t DefinitionKeyIndex(std::string_view name);
// The names alone, in the same order.
std::span<const std::string_view> DefinitionKeyNames();

// The default as the help page states it ("0", "resolved Rot", ...).
std::string DefaultDescription(const TDefinitionKey& key);
std::string_view AfterReadingDescription(TKeyAfter after);
std::string_view TypeDescription(TKeyType type);
