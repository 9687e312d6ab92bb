// A reader for Windows INI text, with the behaviour the definition resolution
// relies on, and where that leaves a choice, the behaviour of the Windows profile
// functions, so that files written for them read the same here:
//  - The whole file is read at construction, through ReadDefinitionFile: only a
//    regular file of at most MaxDefinitionFileBytes is read. A missing file, a folder,
//    a device, a FIFO, a larger or an unreadable file reads as empty.
//  - Encodings: a file starting with the UTF-16 LE or the UTF-8 byte-order mark, and a
//    file without a mark that is valid UTF-8 holding a multi-byte sequence, are decoded
//    to Windows-1252 ("?" for a character it cannot hold); any other file is
//    Windows-1252 already. FromText decodes its text the same way, so the editor's text
//    and a file read alike. Names, values and section lists are Windows-1252 bytes.
//  - Lines may end in CR LF, LF or CR. A line whose first non-blank character is
//    "[" and that holds a "]" starts a section named by the text between the "["
//    and the last "]" of the line. Inside a section, a line with "=" gives a key: the
//    text before the first "=" is the name, the text after it is the value. Other
//    lines, and lines before the first section, give nothing. Blanks are spaces and
//    tabs.
//  - NUL bytes: a section name, a key name or a value ends at its first NUL byte
//    ("k=a<NUL>b" gives "a", "[A<NUL>B]" is the section "A"); the line's form ("[",
//    "]", "=") is found in the whole line. Blanks at the ends of names and values are
//    removed after that cut.
//  - Quotes: when a value (without its blanks) is at least two characters long and
//    begins and ends with the same quote, double or single, that one pair is removed and
//    what is inside stays as it is, blanks included: the line  k="KL "  gives KL with
//    its space,  k=""  the empty text,  k="a"b"  gives a"b. An unbalanced quote stays.
//  - Values are then cut to their first 2,047 characters, so a quoted value of 2,047
//    characters keeps them all.
//  - Section and key names match without regard to letter case (Windows-1252
//    letters). Blanks at the ends of a requested section name are ignored, and a
//    requested name ends at its first NUL byte, as the names in the file do.
//  - When a section or a key occurs more than once, the first occurrence wins: the
//    keys of a repeated section are not read. ReadSections still lists every section
//    line, repeats included, so the list shows what the file holds.
//  - Memory: the text is held once; sections and keys are offsets into it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TIniFile {
public:
    // Reads the file at `nativePath`.
    explicit TIniFile(std::string_view nativePath);
    // Reads INI text held in memory, decoded as a file's bytes are. A text longer than
    // MaxDefinitionFileBytes reads as empty, as such a file does.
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
    // Section names of every section line in file order, repeats included, as long as
    // they fit (with a zero byte after each and one closing zero byte) in 16,384 bytes.
    // Only whole names are given; an empty name is left out.
    std::vector<std::string> ReadSections() const;

private:
    TIniFile() = default;
    // Indexes text_, which is Windows-1252 and at most MaxDefinitionFileBytes long.
    void Parse();
    // A piece of text_; offsets rather than pointers keep a moved reader valid, and
    // 32 bits are enough below the size limit.
    struct TSpan {
        std::uint32_t begin = 0;
        std::uint32_t size = 0;
    };
    struct TKey {
        TSpan name;
        TSpan value; // quotes removed and cut, ready to hand out
    };
    struct TSection {
        TSpan name;
        // The section's keys in keys_, in file order until the first search in the
        // section sorts them by name and then by place in the file.
        std::uint32_t firstKey = 0;
        std::uint32_t endKey = 0;
        mutable bool keysSorted = false;
    };
    std::string_view View(TSpan span) const;
    TSpan SpanOf(std::string_view piece) const;
    const TSection* FindSection(std::string_view name) const;
    std::optional<std::string_view> FindValue(std::string_view section, std::string_view key) const;

    // The indexes are sorted at the first search that needs them (listing the sections
    // needs none), so a reader is not for sharing between threads.
    std::string text_;
    std::vector<TSection> sections_; // every section line, in file order
    mutable std::vector<TKey> keys_;
    // Indices into sections_ by name and then by place in the file; empty until the
    // first search.
    mutable std::vector<std::uint32_t> sectionOrder_;
};
