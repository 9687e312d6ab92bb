#include "definitions/IniFile.h"

#include <cmath>
#include <optional>

#include "app/uLib/Conversions.h"
#include "app/uLib/Platform.h"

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

// Upper case of a Windows-1252 letter; every other byte is returned as it is.
unsigned char FoldByte(unsigned char ch) {
    if (ch >= 'a' && ch <= 'z') return static_cast<unsigned char>(ch - 0x20);
    if (ch >= 0xE0 && ch <= 0xFE && ch != 0xF7) return static_cast<unsigned char>(ch - 0x20);
    switch (ch) {
    case 0x9A:
        return 0x8A; // s caron
    case 0x9C:
        return 0x8C; // oe
    case 0x9E:
        return 0x8E; // z caron
    case 0xFF:
        return 0x9F; // y diaeresis
    default:
        return ch;
    }
}

std::string FoldName(std::string_view name) {
    std::string folded(name);
    for (char& ch : folded)
        ch = static_cast<char>(FoldByte(static_cast<unsigned char>(ch)));
    return folded;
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
    std::string contents;
    std::string reason;
    // A file that cannot be read is an empty definition file, not an error.
    if (ReadWholeFile(nativePath, contents, reason)) Parse(contents);
}

TIniFile TIniFile::FromText(std::string_view text) {
    TIniFile ini;
    ini.Parse(text);
    return ini;
}

void TIniFile::Parse(std::string_view text) {
    sections_.clear();
    sectionIndex_.clear();
    // Null while inside a repeated section, whose keys the first occurrence hides.
    TSection* current = nullptr;
    std::size_t lineStart = 0;
    while (lineStart <= text.size()) {
        // CR LF, LF and CR all end a line; the empty line between CR and LF gives nothing.
        std::size_t lineEnd = text.find_first_of("\r\n", lineStart);
        if (lineEnd == std::string_view::npos) lineEnd = text.size();
        const std::string_view line = TrimBlanks(text.substr(lineStart, lineEnd - lineStart));
        lineStart = lineEnd + 1;

        if (!line.empty() && line.front() == '[') {
            const std::size_t close = line.rfind(']');
            if (close != std::string_view::npos && close > 0) {
                const std::string_view name = TrimBlanks(line.substr(1, close - 1));
                auto [it, added] = sectionIndex_.try_emplace(FoldName(name), sections_.size());
                if (added) {
                    sections_.push_back(TSection{std::string(name), {}, {}});
                    current = &sections_.back();
                } else {
                    current = nullptr;
                }
                continue;
            }
        }
        if (current == nullptr) continue;
        const std::size_t equals = line.find('=');
        if (equals == std::string_view::npos) continue;
        const std::string_view name = TrimBlanks(line.substr(0, equals));
        std::string_view value = TrimBlanks(line.substr(equals + 1));
        if (value.size() > MaxValueLength) value = value.substr(0, MaxValueLength);
        auto [it, added] = current->keyIndex.try_emplace(FoldName(name), current->keys.size());
        if (added) current->keys.push_back(TKey{std::string(name), std::string(value)});
    }
}

const TIniFile::TSection* TIniFile::FindSection(std::string_view name) const {
    const auto it = sectionIndex_.find(FoldName(TrimBlanks(name)));
    return it == sectionIndex_.end() ? nullptr : &sections_[it->second];
}

const std::string* TIniFile::FindValue(std::string_view section, std::string_view key) const {
    const TSection* found = FindSection(section);
    if (found == nullptr) return nullptr;
    const auto it = found->keyIndex.find(FoldName(key));
    return it == found->keyIndex.end() ? nullptr : &found->keys[it->second].value;
}

std::string TIniFile::ReadString(std::string_view section, std::string_view key,
                                 std::string_view def) const {
    const std::string* value = FindValue(section, key);
    return value != nullptr ? *value : std::string(def);
}

std::int32_t TIniFile::ReadInteger(std::string_view section, std::string_view key,
                                   std::int32_t def) const {
    const std::string* value = FindValue(section, key);
    if (value == nullptr) return def;
    return ParseInteger(*value).value_or(def);
}

double TIniFile::ReadFloat(std::string_view section, std::string_view key, double def,
                           char decimalSeparator) const {
    const std::string* value = FindValue(section, key);
    if (value == nullptr || value->empty()) return def;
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
        if (section.name.empty()) continue;
        if (used + section.name.size() + 1 > SectionNamesBufferSize) break;
        used += section.name.size() + 1;
        names.push_back(section.name);
    }
    return names;
}
