// A reader for Windows INI text, with the behaviour the definition resolution
// relies on:
//  - The whole file is read at construction; a missing or unreadable file (or a
//    folder) reads as empty.
//  - Lines may end in CR LF, LF or CR. A line whose first non-blank character is
//    "[" and that holds a "]" starts a section named by the text between the "["
//    and the last "]" of the line, without blanks at its ends. Inside a section,
//    a line with "=" gives a key: the text before the first "=" without blanks
//    at its ends is the name, the text after it without blanks at its ends is
//    the value. Other lines, and lines before the first section, give nothing.
//    Blanks are spaces and tabs.
//  - Section and key names match without regard to letter case (Windows-1252
//    letters). Blanks at the ends of a requested section name are ignored.
//  - When a section or a key occurs more than once, the first occurrence wins: the
//    keys of a repeated section are not read.
//  - Values are cut to their first 2,047 characters.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class TIniFile {
public:
    // Reads the file at `nativePath`.
    explicit TIniFile(std::string_view nativePath);
    // Reads INI text held in memory.
    static TIniFile FromText(std::string_view text);

    // The key's value; `def` when the section or the key is missing.
    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view def) const;
    // Decimal, or hexadecimal after "$", "0x" or "0X", optional sign; must fit
    // 32 bits (8 hex digits from 80000000 read as negative). Otherwise `def`.
    std::int32_t ReadInteger(std::string_view section, std::string_view key,
                             std::int32_t def) const;
    // A decimal number with `decimalSeparator`; otherwise `def`. A value beyond
    // the range of a double also gives `def`.
    double ReadFloat(std::string_view section, std::string_view key, double def,
                     char decimalSeparator) const;
    // Section names in file order, each once, as long as they fit (with a zero
    // byte after each and one closing zero byte) in 16,384 bytes. Only whole names
    // are given; an empty name is left out.
    std::vector<std::string> ReadSections() const;

private:
    TIniFile() = default;
    void Parse(std::string_view text);
    struct TKey {
        std::string name;
        std::string value;
    };
    struct TSection {
        std::string name;
        std::vector<TKey> keys;
        // Upper-cased key name -> index into keys.
        std::unordered_map<std::string, std::size_t> keyIndex;
    };
    const TSection* FindSection(std::string_view name) const;
    // The value of the key, or null when the section or the key is missing.
    const std::string* FindValue(std::string_view section, std::string_view key) const;
    std::vector<TSection> sections_;
    // Upper-cased section name -> index into sections_.
    std::unordered_map<std::string, std::size_t> sectionIndex_;
};
