/*
 * Lists the definition values that reach the output lines, and checks them for control characters
 * before a script is made from them. MakeSaveScript first loads the sheet definition and then
 * calls RefuseControlCharacters with its own output bit. That walks the table, reads each matching
 * value out of the definition and throws at the first bad one. The table is constant, so the
 * functions share no changing state.
 */
#include "scripts/ScriptValues.h"

#include <string>
#include <variant>

#include "definitions/DefinitionKeys.h"
#include "scripts/OutputFrame.h"

namespace {

// Grid, save and cell list together, 1 | 4 | 8 = 13; a value marked with it is skipped when the
// cross script (2) is checked.
constexpr std::uint8_t kLabels = kGridScript | kSaveScript | kCellList;

// Cell labels (prefix, column and row labels) end the texts of the grid script and the
// attributes of the save script, which take blanks, but they are also the drawing names
// of the save script, where a blank ends the name.
const TScriptValue kValues[] = {
    {"LayL", kGridScript, kGridScript, "-layer M {}", "layer name"},
    {"LayC", kGridScript, kGridScript, "-layer M {}", "layer name"},
    {"LayB", kGridScript, kGridScript, "-layer M {}", "layer name"},
    {"LayK", kGridScript, kGridScript, "-layer M {}", "layer name"},
    {"LayH", kGridScript, kGridScript, "-layer M {}", "layer name"},
    {"LayR", kGridScript, kGridScript, "-layer M {}", "layer name"},
    {"TextC", kGridScript, kGridScript, "text J MC x,y {} rotation label", "text height", true},
    {"TextB", kGridScript, kGridScript, "text J MC x,y {} rotation label", "text height", true},
    {"TextK", kGridScript, kGridScript, "text J BC x,y {} rotation mark", "text height", true},
    {"TextH", kGridScript, kGridScript, "text J BL x,y {} rotation label", "text height", true},
    {"TextR", kGridScript, kGridScript, "text J BC x,y {} rotation heading", "text height", true},
    {"RotC", kGridScript, kGridScript, "text J MC x,y height {} label", "rotation", true},
    {"PrefixC", kLabels, kSaveScript, "SAVEAS  {}\x85", "drawing name"},
    {"Xl", kLabels, kSaveScript, "SAVEAS  \x85{}\x85", "drawing name"},
    {"Yl", kLabels, kSaveScript, "SAVEAS  \x85{}", "drawing name"},
    {"PrefixH", kGridScript, 0, "", ""},
    {"PrefixK", kGridScript, 0, "", "", false, true},
    {"LayS", kCrossScript, kCrossScript, "-layer M {}", "layer name"},
    {"LayT", kCrossScript, kCrossScript, "-layer M {}", "layer name"},
    {"KK", kCrossScript, kCrossScript, "-insert {}", "block name"},
    {"KKLB", kCrossScript, kCrossScript, "-insert {}", "block name"},
    {"KKLT", kCrossScript, kCrossScript, "-insert {}", "block name"},
    {"KKRB", kCrossScript, kCrossScript, "-insert {}", "block name"},
    {"KKRT", kCrossScript, kCrossScript, "-insert {}", "block name"},
    {"SkalaS", kCrossScript, kCrossScript, "x,y {} {} 0 attribute", "scale", true},
    {"SkalaT", kCrossScript, kCrossScript, "x,y {} {} 0 attribute", "scale", true},
    {"PrefixSX", kCrossScript, 0, "", ""},
    {"PrefixSY", kCrossScript, 0, "", ""},
    {"UCS", kSaveScript, kSaveScript, "UCS R {}", "coordinate system name"},
    {"UCS-PS", kSaveScript, kSaveScript, "UCS R {}", "coordinate system name"},
    {"BlockKeyplanNr", kSaveScript, kSaveScript, "-INSERT {}", "block name"},
    {"BlockStamp", kSaveScript, kSaveScript, "-INSERT {}", "block name"},
    {"BlockStampX", kSaveScript, kSaveScript, "{},y 1 1 0 number", "insertion point", true},
    {"BlockStampY", kSaveScript, kSaveScript, "x,{} 1 1 0 number", "insertion point", true},
    {"DwgPrefix", kSaveScript, kSaveScript, "SAVEAS  {}label", "drawing name"},
    {"DwgSuffix", kSaveScript, kSaveScript, "SAVEAS  label{}", "drawing name"},
    {"DwgFormat", kSaveScript, kSaveScript, "SAVEAS  {}", "drawing name"},
    {"NrPrefix", kSaveScript, 0, "", ""},
    {"NrSuffix", kSaveScript, 0, "", ""},
    {"NrFormat", kSaveScript, 0, "", ""},
    {"NrUrval", kSaveScript, 0, "", ""}, // a comment line, and matched against the labels
};

} // namespace

// The span points at the static table, so it stays valid for the whole run.
std::span<const TScriptValue> ScriptValues() {
    return kValues;
}

std::string_view WithoutControlEnds(std::string_view text) {
    // The cast matters where char is signed: a Windows-1252 letter such as 0xC5 would be negative
    // there, count as below 32 and be cut off.
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= 32)
        text.remove_prefix(1);
    // Tests for empty again, since a text of blanks alone is already used up by the first loop.
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= 32)
        text.remove_suffix(1);
    return text;
}

// For a trimmed value such as PrefixK, a tab at the end is dropped before the check, while one in
// the middle is still reported.
std::string_view WrittenPart(const TScriptValue& value, std::string_view text) {
    return value.trimmed ? WithoutControlEnds(text) : text;
}

void RefuseControlCharacters(const TSheetDefinition& def, std::uint8_t output) {
    for (const TScriptValue& value : kValues) {
        // Tests writtenBy and not answerIn, so values that no blank ends, such as NrPrefix, are
        // checked too.
        if ((value.writtenBy & output) == 0) continue;
        // Each key in the table must be one that FindDefinitionKey finds, as the result is
        // dereferenced directly.
        const TDefinitionKey* key = FindDefinitionKey(value.key);
        // The field is a variant of member pointers; those that don't point to a string are passed
        // over.
        const auto* field = std::get_if<std::string TSheetDefinition::*>(&key->field);
        if (!field) continue;
        // In def.**field, the inner star yields the member pointer and .* applies it to def. An
        // empty message means the value is accepted.
        const std::string message = ControlCharacterMessage(
            "The definition value " + std::string(value.key), WrittenPart(value, def.**field));
        if (!message.empty()) throw TScriptError(message);
    }
}
