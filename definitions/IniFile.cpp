#include "definitions/IniFile.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "app/uLib/Conversions.h"
#include "definitions/DefinitionText.h"

namespace {

// Longest value handed out; longer ones are cut, as the Windows profile reader does.
constexpr std::size_t MaxValueLength = 2047;
// Room for the section names list: each name, its zero byte, and one closing zero byte.
constexpr std::size_t SectionNamesBufferSize = 16384;

bool IsBlank(char ch) {
    return ch == ' ' || ch == '\t';
}

std::string_view TrimBlanks(std::string_view text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

// Upper case of a Windows-1252 letter; every other byte is itself.
constexpr std::array<unsigned char, 256> kFolded = [] {
    std::array<unsigned char, 256> table{};
    for (unsigned ch = 0; ch < 256; ++ch) {
        unsigned folded = ch;
        if ((ch >= 'a' && ch <= 'z') || (ch >= 0xE0 && ch <= 0xFE && ch != 0xF7))
            folded = ch - 0x20;
        else if (ch == 0x9A)
            folded = 0x8A; // s caron
        else if (ch == 0x9C)
            folded = 0x8C; // oe
        else if (ch == 0x9E)
            folded = 0x8E; // z caron
        else if (ch == 0xFF)
            folded = 0x9F; // y diaeresis
        table[ch] = static_cast<unsigned char>(folded);
    }
    return table;
}();

// Orders names without regard to letter case: below zero, zero or above zero.
int CompareFolded(std::string_view a, std::string_view b) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        const unsigned char x = kFolded[static_cast<unsigned char>(a[i])];
        const unsigned char y = kFolded[static_cast<unsigned char>(b[i])];
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

// A name or value ends at its first NUL byte, as a C string does for the profile functions.
std::string_view CutAtNul(std::string_view text) {
    return text.substr(0, text.find('\0'));
}

// One pair of matching quotes around the whole value goes; an unbalanced one stays.
std::string_view Unquote(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front())
        return value.substr(1, value.size() - 2);
    return value;
}

// Calls onSection(name) for every section line and onKey(name, value) for every key
// line after the first section line, in file order; names and values as handed out.
template <class OnSection, class OnKey>
void ForEachEntry(std::string_view text, OnSection onSection, OnKey onKey) {
    bool inSection = false;
    std::size_t lineStart = 0;
    while (lineStart <= text.size()) {
        // CR LF, LF and CR all end a line; the empty line between CR and LF gives nothing.
        std::size_t lineEnd = lineStart;
        while (lineEnd < text.size() && text[lineEnd] != '\r' && text[lineEnd] != '\n')
            ++lineEnd;
        const std::string_view line = TrimBlanks(text.substr(lineStart, lineEnd - lineStart));
        lineStart = lineEnd + 1;

        if (!line.empty() && line.front() == '[') {
            const std::size_t close = line.rfind(']');
            if (close != std::string_view::npos && close > 0) {
                onSection(TrimBlanks(CutAtNul(line.substr(1, close - 1))));
                inSection = true;
                continue;
            }
        }
        if (!inSection) continue;
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) continue;
        // Quotes go before the cut, so a quoted value of the longest length keeps it all.
        std::string_view value = Unquote(TrimBlanks(CutAtNul(line.substr(equals + 1))));
        if (value.size() > MaxValueLength) value = value.substr(0, MaxValueLength);
        onKey(TrimBlanks(CutAtNul(line.substr(0, equals))), value);
    }
}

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
    const std::uint64_t limit = hex ? 0xFFFFFFFFu : (negative ? 0x80000000u : 0x7FFFFFFFu);
    std::uint64_t value = 0;
    for (; pos < text.size(); ++pos) {
        const int digit = HexDigitValue(text[pos]);
        if (digit < 0 || static_cast<std::uint64_t>(digit) >= base) return std::nullopt;
        value = value * base + static_cast<std::uint64_t>(digit);
        if (value > limit) return std::nullopt;
    }
    std::uint32_t bits = static_cast<std::uint32_t>(value);
    if (negative) bits = 0u - bits;
    return static_cast<std::int32_t>(bits);
}

} // namespace

TIniFile::TIniFile(std::string_view nativePath) {
    std::string reason;
    // A file that cannot be read is an empty definition file, not an error.
    if (ReadDefinitionFile(nativePath, text_, reason) == TDefinitionRead::Ok) Parse();
}

TIniFile TIniFile::FromText(std::string_view text) {
    TIniFile ini;
    if (text.size() <= MaxDefinitionFileBytes) {
        ini.text_ = DecodeDefinitionText(text);
        ini.Parse();
    }
    return ini;
}

std::string_view TIniFile::View(TSpan span) const {
    return std::string_view(text_).substr(span.begin, span.size);
}

TIniFile::TSpan TIniFile::SpanOf(std::string_view piece) const {
    return TSpan{static_cast<std::uint32_t>(piece.data() - text_.data()),
                 static_cast<std::uint32_t>(piece.size())};
}

void TIniFile::Parse() {
    static_assert(MaxDefinitionFileBytes <= std::numeric_limits<std::uint32_t>::max(),
                  "offsets into the text are 32 bits");
    // Counted first, so that the lists are allocated once at their size: growing them
    // would, for a moment, need twice their room.
    std::size_t sectionCount = 0, keyCount = 0;
    ForEachEntry(
        text_, [&](std::string_view) { ++sectionCount; },
        [&](std::string_view, std::string_view) { ++keyCount; });
    sections_.clear();
    sections_.reserve(sectionCount);
    keys_.clear();
    keys_.reserve(keyCount);
    ForEachEntry(
        text_,
        [&](std::string_view name) {
            const auto first = static_cast<std::uint32_t>(keys_.size());
            sections_.push_back(TSection{SpanOf(name), first, first});
        },
        [&](std::string_view name, std::string_view value) {
            keys_.push_back(TKey{SpanOf(name), SpanOf(value)});
            ++sections_.back().endKey;
        });
}

const TIniFile::TSection* TIniFile::FindSection(std::string_view name) const {
    // Sorted by name, and among equal names by place, so a search finds the first. Done
    // at the first search, as listing the sections needs no order.
    if (sectionOrder_.size() != sections_.size()) {
        sectionOrder_.resize(sections_.size());
        for (std::uint32_t i = 0; i < sectionOrder_.size(); ++i)
            sectionOrder_[i] = i;
        std::sort(
            sectionOrder_.begin(), sectionOrder_.end(), [this](std::uint32_t a, std::uint32_t b) {
                const int order = CompareFolded(View(sections_[a].name), View(sections_[b].name));
                return order != 0 ? order < 0 : a < b;
            });
    }
    const std::string_view wanted = TrimBlanks(CutAtNul(name));
    const auto it =
        std::lower_bound(sectionOrder_.begin(), sectionOrder_.end(), wanted,
                         [this](std::uint32_t index, std::string_view target) {
                             return CompareFolded(View(sections_[index].name), target) < 0;
                         });
    if (it == sectionOrder_.end() || CompareFolded(View(sections_[*it].name), wanted) != 0)
        return nullptr;
    return &sections_[*it];
}

std::optional<std::string_view> TIniFile::FindValue(std::string_view section,
                                                    std::string_view key) const {
    const TSection* found = FindSection(section);
    if (found == nullptr) return std::nullopt;
    const auto begin = keys_.begin() + found->firstKey;
    const auto end = keys_.begin() + found->endKey;
    // Sorted at the first search in the section, by name and then by place, as above.
    if (!found->keysSorted) {
        std::sort(begin, end, [this](const TKey& a, const TKey& b) {
            const int order = CompareFolded(View(a.name), View(b.name));
            return order != 0 ? order < 0 : a.name.begin < b.name.begin;
        });
        found->keysSorted = true;
    }
    const std::string_view wanted = CutAtNul(key);
    const auto it =
        std::lower_bound(begin, end, wanted, [this](const TKey& k, std::string_view target) {
            return CompareFolded(View(k.name), target) < 0;
        });
    if (it == end || CompareFolded(View(it->name), wanted) != 0) return std::nullopt;
    return View(it->value);
}

std::string TIniFile::ReadString(std::string_view section, std::string_view key,
                                 std::string_view def) const {
    const std::optional<std::string_view> value = FindValue(section, key);
    return std::string(value ? *value : def);
}

std::int32_t TIniFile::ReadInteger(std::string_view section, std::string_view key,
                                   std::int32_t def) const {
    const std::optional<std::string_view> value = FindValue(section, key);
    if (!value) return def;
    return ParseInteger(*value).value_or(def);
}

double TIniFile::ReadFloat(std::string_view section, std::string_view key, double def,
                           char decimalSeparator) const {
    const std::optional<std::string_view> value = FindValue(section, key);
    if (!value || value->empty()) return def;
    TNumberSyntax syntax;
    syntax.decimalSeparator = decimalSeparator;
    syntax.allowTrailingSpaces = true;
    syntax.allowEmptyMantissa = false;
    syntax.allowEmptyExponentDigits = true; // "1e" reads as 1
    const std::optional<double> number = ParseDecimalNumber(*value, syntax);
    if (!number || !std::isfinite(*number)) return def;
    return *number;
}

std::vector<std::string> TIniFile::ReadSections() const {
    std::vector<std::string> names;
    std::size_t used = 1; // the closing zero byte
    for (const TSection& section : sections_) {
        // An empty name would end the zero-separated list early, and cannot be chosen.
        if (section.name.size == 0) continue;
        if (used + section.name.size + 1 > SectionNamesBufferSize) break;
        used += section.name.size + 1;
        names.emplace_back(View(section.name));
    }
    return names;
}
