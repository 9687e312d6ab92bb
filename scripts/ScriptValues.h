// The definition values the scripts write into their lines, and what a line does with
// each: where a blank ends the value as one answer to the CAD program (whatever follows
// is read as further answers or commands), and where the line takes the value whole (a
// text, an attribute, a comment). A control character has no place in any of them.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "definitions/SheetDefinition.h"

// Which outputs write a value.
enum TWrittenBy : std::uint8_t {
    kGridScript = 1,
    kCrossScript = 2,
    kSaveScript = 4, // with or without plotting
    kCellList = 8,
};

struct TScriptValue {
    std::string_view key;     // as the list of definition keys names it
    std::uint8_t writtenBy;   // TWrittenBy bits
    std::uint8_t answerIn;    // the outputs in which a blank ends it (TWrittenBy bits)
    std::string_view line;    // where a blank ends it: the script line, "{}" the value
    std::string_view meaning; // what the CAD program reads there ("layer name")
    // Written where the CAD program expects a number (a height, a rotation, a scale, a
    // coordinate), so that a text there is taken as a wrong answer.
    bool number = false;
    // Written without the characters of code 0 to 32 at its ends: only a control
    // character inside it counts.
    bool trimmed = false;
};

// The text without the characters of code 0 to 32 at its ends.
std::string_view WithoutControlEnds(std::string_view text);
// The value as its script lines hold it.
std::string_view WrittenPart(const TScriptValue& value, std::string_view text);

std::span<const TScriptValue> ScriptValues();

// Throws TScriptError with ControlCharacterMessage for the first value written by
// `output` (a TWrittenBy bit) that holds a control character: such a value could put a
// command of its own into the script, as a section name could.
void RefuseControlCharacters(const TSheetDefinition& def, std::uint8_t output);
