// The one reading of definition text line by line, shared by the INI reader, the
// definition check and the explanation of where values come from, so that they agree on
// what a line is, which line it is and which names are the same:
//  - Lines end in CR LF, LF or CR; lines are numbered from 1, CR LF counting once.
//  - A line whose first non-blank character is "[" and that holds a "]" after it starts
//    a section named by the text between the "[" and the last "]" of the line.
//  - Any other line with "=" is a key line: the text before the first "=" is the name,
//    the text after it the value. (Before the first section it belongs to no section.)
//  - Blanks are spaces and tabs; they do not count at the ends of names and values.
//  - A name or a value ends at its first NUL byte; the line's form ("[", "]", "=") is
//    found in the whole line.
//  - A value (without its blanks) of two characters or more that begins and ends with
//    the same quote, double or single, loses that one pair; what is inside stays.
//  - Values are then cut to their first MaxIniValueLength characters.
// Names match without regard to letter case: the Windows-1252 letters, the pairs
// Š/š, Œ/œ, Ž/ž and Ÿ/ÿ included.
#pragma once

#include <cstddef>
#include <string_view>

// Longest value handed out; longer ones are cut, as the Windows profile reader cuts them.
inline constexpr std::size_t MaxIniValueLength = 2047;

// The upper-case form of a Windows-1252 letter; every other byte is itself.
unsigned char FoldedLetter(char ch);
// Orders names without regard to letter case: below zero, zero or above zero.
int CompareNames(std::string_view a, std::string_view b);
bool SameName(std::string_view a, std::string_view b);
// The text without the blanks (spaces and tabs) at its ends.
std::string_view TrimIniBlanks(std::string_view text);
// A section name as asked for, taken as the names in the file are: up to its first NUL
// byte, without blanks at its ends.
std::string_view AskedSectionName(std::string_view name);

enum class TIniLineKind {
    Blank,   // nothing but blanks
    Section, // [name]
    Key,     // name=value
    Other,   // anything else (comments included)
};

struct TIniLine {
    TIniLineKind kind = TIniLineKind::Blank;
    std::size_t number = 0; // 1-based
    std::string_view text;  // the line without blanks at its ends
    std::string_view name;  // Section and Key: the name as the reader takes it
    std::string_view value; // Key: the value as the reader hands it out
    // Key: the same before it is cut to MaxIniValueLength; `value` begins it.
    std::string_view whole;
};

// Gives the lines of a text one by one; every view points into the text.
class TIniLexer {
public:
    explicit TIniLexer(std::string_view text) : text_(text) {}
    // The next line; false after the last.
    bool Next(TIniLine& line);

private:
    std::string_view text_;
    std::size_t pos_ = 0;
    std::size_t number_ = 0;
};
