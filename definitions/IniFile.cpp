/*
 * Indexes decoded INI text and answers look-ups by section and key name. Parse runs the lexer over
 * text_ and keeps sections and keys as offsets, a section's keys forming one unbroken range of
 * keys_. A look-up goes from Section through FindSection to a TIniSection, whose Find searches
 * that range; the typed reads convert the value found or give the caller's default. The const
 * searches sort indexes and fill a small cache on the way, so the text and the list of sections
 * must not change after Parse.
 */
#include "definitions/IniFile.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/Conversions.h"
#include "definitions/DefinitionText.h"
#include "definitions/IniLexer.h"

namespace {

// Room for the section names list: each name, its zero byte, and one closing zero byte.
constexpr std::size_t SectionNamesBufferSize = 16384;

int HexDigitValue(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
}

// Optional spaces, optional sign, then decimal digits or hex digits after "$", "0x"
// or "0X". Decimal values must fit an int32 with their sign; hex values up to
// FFFFFFFF are taken as the bits of an int32 before the sign applies. The sums run
// in 64 bits and stop at the limit, so no input can overflow.
std::optional<std::int32_t> ParseInteger(std::string_view text) {
    std::size_t pos = 0;
    while (pos < text.size() && text[pos] == ' ')
        ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    bool hex = false;
    if (pos < text.size() && text[pos] == '$') {
        hex = true;
        pos += 1;
    } else if (text.size() - pos >= 2 && text[pos] == '0' &&
               (text[pos + 1] == 'x' || text[pos + 1] == 'X')) {
        hex = true;
        pos += 2;
    }
    if (pos == text.size()) return std::nullopt;

    const std::uint64_t base = hex ? 16 : 10;
    // The limit is for the digits without their sign: -2147483648 passes, while 2147483648 without
    // a sign is refused.
    const std::uint64_t limit = hex ? 0xFFFFFFFFu : (negative ? 0x80000000u : 0x7FFFFFFFu);
    std::uint64_t value = 0;
    for (; pos < text.size(); ++pos) {
        const int digit = HexDigitValue(text[pos]);
        if (digit < 0 || static_cast<std::uint64_t>(digit) >= base) return std::nullopt;
        value = value * base + static_cast<std::uint64_t>(digit);
        if (value > limit) return std::nullopt;
    }
    std::uint32_t bits = static_cast<std::uint32_t>(value);
    // Negating the unsigned bits wraps instead of overflowing: for -2147483648 they stay 80000000,
    // which is that very number as an int32. "$FFFFFFFF" gives -1 and "-$FFFFFFFF" gives 1.
    if (negative) bits = 0u - bits;
    return static_cast<std::int32_t>(bits);
}

} // namespace

std::optional<std::int32_t> IniInteger(std::string_view value) {
    return ParseInteger(value);
}

std::optional<double> IniFloat(std::string_view value, char decimalSeparator) {
    if (value.empty()) return std::nullopt;
    TNumberSyntax syntax;
    syntax.decimalSeparator = decimalSeparator;
    syntax.allowTrailingSpaces = true;
    syntax.allowEmptyMantissa = false;
    syntax.allowEmptyExponentDigits = true; // "1e" reads as 1
    const std::optional<double> number = ParseDecimalNumber(value, syntax);
    if (!number || !std::isfinite(*number)) return std::nullopt;
    return number;
}

TIniFile::TIniFile(std::string_view nativePath) {
    std::string reason;
    // A file that cannot be read is an empty definition file, not an error.
    if (ReadDefinitionFile(nativePath, text_, reason, &encoding_) == TDefinitionRead::Ok) Parse();
}

TIniFile TIniFile::FromText(std::string_view text) {
    if (text.size() > MaxDefinitionFileBytes) return TIniFile();
    return FromBytes(std::string(text));
}

TIniFile TIniFile::FromBytes(std::string bytes) {
    TIniFile ini;
    if (bytes.size() <= MaxDefinitionFileBytes) {
        // Decoding comes first and the move second, as Parse must see the decoded text in its
        // final place: it takes offsets from text_.data().
        ini.encoding_ = DecodeDefinitionTextInPlace(bytes);
        ini.text_ = std::move(bytes);
        ini.Parse();
    }
    return ini;
}

std::string_view TIniFile::View(TSpan span) const {
    return std::string_view(text_).substr(span.begin, span.size);
}

// The piece must be a view into text_; its offset is the distance from the start. In "[A]", CR LF,
// "Xo=5" the name Xo has begin 5 and size 2, the value begin 8 and size 1.
TIniFile::TSpan TIniFile::SpanOf(std::string_view piece) const {
    return TSpan{static_cast<std::uint32_t>(piece.data() - text_.data()),
                 static_cast<std::uint32_t>(piece.size())};
}

// The value and the whole value start at the same place, so the key stores just a second size: of
// 3000 characters, `value` has the first 2047 and `whole` all 3000.
TIniEntry TIniFile::EntryOf(const TKey& key) const {
    return TIniEntry{View(key.name), View(key.value), key.line,
                     View(TSpan{key.value.begin, key.wholeSize})};
}

void TIniFile::Parse() {
    static_assert(MaxDefinitionFileBytes <= std::numeric_limits<std::uint32_t>::max(),
                  "offsets and line numbers into the text are 32 bits");
    // Counted first, so that the lists are allocated once at their size: growing them
    // would, for a moment, need twice their room.
    std::size_t sectionCount = 0, keyCount = 0;
    bool inSection = false;
    TIniLine line;
    for (TIniLexer lexer(text_); lexer.Next(line);) {
        if (line.kind == TIniLineKind::Section) {
            ++sectionCount;
            inSection = true;
        } else if (line.kind == TIniLineKind::Key && inSection) {
            ++keyCount;
        }
    }
    sections_.clear();
    sections_.reserve(sectionCount);
    keys_.clear();
    keys_.reserve(keyCount);
    for (TIniLexer lexer(text_); lexer.Next(line);) {
        const auto number = static_cast<std::uint32_t>(line.number);
        if (line.kind == TIniLineKind::Section) {
            // The range starts empty at the end of keys_ and grows with each key line, so three
            // keys and then two give 0 to 3 and 3 to 5, end excluded. A repeated section gets a
            // range of its own, which a search by name does not reach.
            const auto first = static_cast<std::uint32_t>(keys_.size());
            sections_.push_back(TSection{SpanOf(line.name), number, first, first});
        } else if (line.kind == TIniLineKind::Key && !sections_.empty()) {
            keys_.push_back(TKey{SpanOf(line.name), SpanOf(line.value), number,
                                 static_cast<std::uint32_t>(line.whole.size())});
            ++sections_.back().endKey;
        }
    }
}

void TIniFile::OrderSections() const {
    // Sorted by name, and among equal names by place, so a search finds the first. Done
    // at the first search, as listing the sections needs no order.
    if (sectionOrder_.size() == sections_.size()) return;
    sectionOrder_.resize(sections_.size());
    for (std::uint32_t i = 0; i < sectionOrder_.size(); ++i)
        sectionOrder_[i] = i;
    std::sort(sectionOrder_.begin(), sectionOrder_.end(), [this](std::uint32_t a, std::uint32_t b) {
        const int order = CompareNames(View(sections_[a].name), View(sections_[b].name));
        // The index breaks ties, as std::sort may swap equal names: "b", "A", "B" come out as 1,
        // 0, 2, and a search for B lands on 0, the earlier section.
        return order != 0 ? order < 0 : a < b;
    });
}

const TIniFile::TSection* TIniFile::FindSection(std::string_view name) const {
    for (const TFound& found : lastFound_)
        if (found.valid && found.name == name)
            return found.index == NoSection ? nullptr : &sections_[found.index];
    const TSection* section = SearchSection(name);
    lastFound_[nextFound_] =
        TFound{true, std::string(name),
               section ? static_cast<std::uint32_t>(section - sections_.data()) : NoSection};
    // The two slots are overwritten in turn, so a caller that alternates between two names
    // searches for each just once.
    nextFound_ = (nextFound_ + 1) % lastFound_.size();
    return section;
}

const TIniFile::TSection* TIniFile::SearchSection(std::string_view name) const {
    OrderSections();
    const std::string_view wanted = AskedSectionName(name);
    const auto it =
        std::lower_bound(sectionOrder_.begin(), sectionOrder_.end(), wanted,
                         [this](std::uint32_t index, std::string_view target) {
                             return CompareNames(View(sections_[index].name), target) < 0;
                         });
    // lower_bound gives the first name not below the wanted one, which may be a different name or
    // the end, so both are ruled out.
    if (it == sectionOrder_.end() || CompareNames(View(sections_[*it].name), wanted) != 0)
        return nullptr;
    return &sections_[*it];
}

// Sorts the section's part of keys_ in place the first time and leaves other sections' keys alone.
// EntryAt may then give the keys in another order, so a walk by index must not be mixed with the
// first Find in that section.
const TIniFile::TKey* TIniFile::FindKey(const TSection& section, std::string_view key) const {
    const auto begin = keys_.begin() + section.firstKey;
    const auto end = keys_.begin() + section.endKey;
    // Sorted at the first search in the section, by name and then by place, as above.
    if (!section.keysSorted) {
        std::sort(begin, end, [this](const TKey& a, const TKey& b) {
            const int order = CompareNames(View(a.name), View(b.name));
            return order != 0 ? order < 0 : a.name.begin < b.name.begin;
        });
        section.keysSorted = true;
    }
    // Unlike a section name, the key asked for keeps its blanks: " Xo" finds nothing, as the names
    // in the file were trimmed.
    const std::string_view wanted = key.substr(0, key.find('\0'));
    const auto it =
        std::lower_bound(begin, end, wanted, [this](const TKey& k, std::string_view target) {
            return CompareNames(View(k.name), target) < 0;
        });
    if (it == end || CompareNames(View(it->name), wanted) != 0) return nullptr;
    return &*it;
}

TIniSection TIniFile::Section(std::string_view name) const {
    const TSection* found = FindSection(name);
    if (found == nullptr) return TIniSection();
    // The section holds the reader's address, so it must not be used once the reader is moved or
    // destroyed.
    return TIniSection(this, static_cast<std::uint32_t>(found - sections_.data()));
}

std::string_view TIniSection::Name() const {
    return ini_ ? ini_->View(ini_->sections_[index_].name) : std::string_view();
}

std::size_t TIniSection::Line() const {
    return ini_ ? ini_->sections_[index_].line : 0;
}

std::optional<TIniEntry> TIniSection::Find(std::string_view key) const {
    if (!ini_) return std::nullopt;
    const TIniFile::TKey* found = ini_->FindKey(ini_->sections_[index_], key);
    if (found == nullptr) return std::nullopt;
    return ini_->EntryOf(*found);
}

std::string TIniSection::ReadString(std::string_view key, std::string_view def) const {
    const std::optional<TIniEntry> entry = Find(key);
    // A key with nothing after its "=" is found, so it gives an empty string and not `def`.
    return std::string(entry ? entry->value : def);
}

std::int32_t TIniSection::ReadInteger(std::string_view key, std::int32_t def) const {
    const std::optional<TIniEntry> entry = Find(key);
    if (!entry) return def;
    return IniInteger(entry->value).value_or(def);
}

double TIniSection::ReadFloat(std::string_view key, double def, char decimalSeparator) const {
    const std::optional<TIniEntry> entry = Find(key);
    if (!entry) return def;
    return IniFloat(entry->value, decimalSeparator).value_or(def);
}

std::vector<TIniEntry> TIniSection::Entries() const {
    // Works on a list of its own, so putting it back in file order leaves keys_ sorted for the
    // searches. Line numbers settle that order, as a line holds at most one key.
    std::vector<TIniEntry> entries;
    if (!ini_) return entries;
    const TIniFile::TSection& section = ini_->sections_[index_];
    entries.reserve(section.endKey - section.firstKey);
    for (std::uint32_t i = section.firstKey; i < section.endKey; ++i)
        entries.push_back(ini_->EntryOf(ini_->keys_[i]));
    // The keys may have been sorted for searching.
    if (section.keysSorted)
        std::sort(entries.begin(), entries.end(),
                  [](const TIniEntry& a, const TIniEntry& b) { return a.line < b.line; });
    return entries;
}

std::size_t TIniSection::EntryCount() const {
    if (!ini_) return 0;
    const TIniFile::TSection& section = ini_->sections_[index_];
    return section.endKey - section.firstKey;
}

// The caller must have a section that was found and keep i below EntryCount(), which is 0 for an
// empty one; a larger i would run into the keys of the next section.
TIniEntry TIniSection::EntryAt(std::size_t i) const {
    return ini_->EntryOf(ini_->keys_[ini_->sections_[index_].firstKey + i]);
}

std::string TIniFile::ReadString(std::string_view section, std::string_view key,
                                 std::string_view def) const {
    // A missing section comes back empty and finds no key, so `def` needs no test here. Repeated
    // calls for the same section use the answers FindSection remembers.
    return Section(section).ReadString(key, def);
}

std::int32_t TIniFile::ReadInteger(std::string_view section, std::string_view key,
                                   std::int32_t def) const {
    return Section(section).ReadInteger(key, def);
}

double TIniFile::ReadFloat(std::string_view section, std::string_view key, double def,
                           char decimalSeparator) const {
    return Section(section).ReadFloat(key, def, decimalSeparator);
}

std::vector<std::string> TIniFile::ReadSections() const {
    std::vector<std::string> names;
    std::size_t used = 1; // the closing zero byte
    for (const TSection& section : sections_) {
        // An empty name would end the zero-separated list early, and cannot be chosen.
        if (section.name.size == 0) continue;
        // Names of 12 characters take 13 bytes: `used` goes from 1 to 14 to 27. The first name
        // that does not fit ends the list, even if a shorter one follows.
        if (used + section.name.size + 1 > SectionNamesBufferSize) break;
        used += section.name.size + 1;
        names.emplace_back(View(section.name));
    }
    return names;
}

std::vector<TIniSectionLine> TIniFile::SectionLines() const {
    std::vector<TIniSectionLine> lines;
    lines.reserve(sections_.size());
    for (const TSection& section : sections_)
        lines.push_back(TIniSectionLine{View(section.name), section.line, section.line});
    // Runs of one name in the sorted order: the first of each is the one read.
    OrderSections();
    for (std::size_t i = 1; i < sectionOrder_.size(); ++i) {
        const TSection& first = sections_[sectionOrder_[i - 1]];
        const std::uint32_t index = sectionOrder_[i];
        if (CompareNames(View(first.name), View(sections_[index].name)) == 0)
            lines[index].firstLine = lines[sectionOrder_[i - 1]].firstLine;
    }
    return lines;
}
