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
//  - Lines, sections, keys, names and values are as the lexer of IniLexer.h gives
//    them (the check and the explanation of values use the same lexer, so they agree
//    with the reader on every line); keys before the first section give nothing.
//  - Section and key names match without regard to letter case (Windows-1252
//    letters, as IniLexer.h folds them). Blanks at the ends of a requested section name are
//    ignored, and a requested name ends at its first NUL byte, as the names in the file do.
//  - When a section or a key occurs more than once, the first occurrence wins: the
//    keys of a repeated section are not read. ReadSections still lists every section
//    line, repeats included, so the list shows what the file holds.
//  - Every section and key keeps its line number, so that whoever reports on a value
//    names the line it was read from.
//  - Memory: the text is held once; sections and keys are offsets into it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "definitions/DefinitionText.h"

class TIniFile;

// A value read as ReadInteger and ReadFloat read it; nothing when it is not of that form.
std::optional<std::int32_t> IniInteger(std::string_view value);
std::optional<double> IniFloat(std::string_view value, char decimalSeparator);

// A key line as the reader keeps it.
struct TIniEntry {
    std::string_view name;
    std::string_view value; // as ReadString gives it
    std::size_t line = 0;   // 1-based
    // The value before it was cut to MaxIniValueLength characters; `value` begins it.
    std::string_view whole;
};

// A section line, in file order.
struct TIniSectionLine {
    std::string_view name;
    std::size_t line = 0;
    // The line of the first section of the same name, the one whose keys are read; the
    // section's own line when it is that one.
    std::size_t firstLine = 0;
};

// One section of a reader, found once for reading many keys. Empty (false) when the
// file has no section of that name; every look-up then finds nothing. Valid while the
// reader lives.
class TIniSection {
public:
    TIniSection() = default;
    explicit operator bool() const { return ini_ != nullptr; }
    std::string_view Name() const;
    std::size_t Line() const; // 0 for an empty one

    // The key (first occurrence) or nothing.
    std::optional<TIniEntry> Find(std::string_view key) const;
    std::string ReadString(std::string_view key, std::string_view def) const;
    std::int32_t ReadInteger(std::string_view key, std::int32_t def) const;
    double ReadFloat(std::string_view key, double def, char decimalSeparator) const;
    // Every key line of the section in file order, repeats included.
    std::vector<TIniEntry> Entries() const;
    // The same one by one, in no particular order, without copying: i < EntryCount().
    std::size_t EntryCount() const;
    TIniEntry EntryAt(std::size_t i) const;

private:
    friend class TIniFile;
    TIniSection(const TIniFile* ini, std::uint32_t index) : ini_(ini), index_(index) {}
    const TIniFile* ini_ = nullptr; // null: no such section
    std::uint32_t index_ = 0;       // into the reader's sections
};

class TIniFile {
public:
    // Reads the file at `nativePath`.
    explicit TIniFile(std::string_view nativePath);
    // Reads INI text held in memory, decoded as a file's bytes are. A text longer than
    // MaxDefinitionFileBytes reads as empty, as such a file does.
    static TIniFile FromText(std::string_view text);
    // The same, decoding within `bytes` rather than in a copy.
    static TIniFile FromBytes(std::string bytes);

    // The section (first occurrence) of that name; an empty one when there is none.
    TIniSection Section(std::string_view name) const;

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

    // Every section line in file order, repeats and empty names included, none cut off.
    std::vector<TIniSectionLine> SectionLines() const;
    // The decoded text (Windows-1252) the reader reads, and what decoding found.
    std::string_view Text() const { return text_; }
    const TTextEncoding& Encoding() const { return encoding_; }

private:
    friend class TIniSection;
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
        std::uint32_t line = 0;
        std::uint32_t wholeSize = 0; // the value's size before the cut
    };
    struct TSection {
        TSpan name;
        std::uint32_t line = 0;
        // The section's keys in keys_, in file order until the first search in the
        // section sorts them by name and then by place in the file.
        std::uint32_t firstKey = 0;
        std::uint32_t endKey = 0;
        mutable bool keysSorted = false;
    };
    std::string_view View(TSpan span) const;
    TSpan SpanOf(std::string_view piece) const;
    TIniEntry EntryOf(const TKey& key) const;
    // Sorts sectionOrder_ at the first call.
    void OrderSections() const;
    const TSection* FindSection(std::string_view name) const;
    const TSection* SearchSection(std::string_view name) const;
    const TKey* FindKey(const TSection& section, std::string_view key) const;

    // The indexes are sorted at the first search that needs them (listing the sections
    // needs none), so a reader is not for sharing between threads.
    std::string text_;
    TTextEncoding encoding_;
    std::vector<TSection> sections_; // every section line, in file order
    mutable std::vector<TKey> keys_;
    // Indices into sections_ by name and then by place in the file; empty until the
    // first search.
    mutable std::vector<std::uint32_t> sectionOrder_;
    // The last two sections searched for (a resolution asks for a section and its
    // fallback again and again): the name asked, exactly, and the answer (an index, so
    // that a copy of the reader answers from its own sections).
    struct TFound {
        bool valid = false;
        std::string name;
        std::uint32_t index = 0; // NoSection: not in the file
    };
    static constexpr std::uint32_t NoSection = 0xFFFFFFFF;
    mutable std::array<TFound, 2> lastFound_;
    mutable std::size_t nextFound_ = 0;
};
