#include "definitions/IniLexer.h"

#include <algorithm>
#include <array>

namespace {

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

} // namespace

std::string_view TrimIniBlanks(std::string_view text) {
    const auto IsBlank = [](char ch) { return ch == ' ' || ch == '\t'; };
    std::size_t begin = 0;
    std::size_t end = text.size();
    while (begin < end && IsBlank(text[begin]))
        ++begin;
    while (end > begin && IsBlank(text[end - 1]))
        --end;
    return text.substr(begin, end - begin);
}

unsigned char FoldedLetter(char ch) {
    return kFolded[static_cast<unsigned char>(ch)];
}

int CompareNames(std::string_view a, std::string_view b) {
    const std::size_t common = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < common; ++i) {
        const unsigned char x = FoldedLetter(a[i]);
        const unsigned char y = FoldedLetter(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && CompareNames(a, b) == 0;
}

std::string_view AskedSectionName(std::string_view name) {
    return TrimIniBlanks(CutAtNul(name));
}

bool TIniLexer::Next(TIniLine& line) {
    if (pos_ >= text_.size()) return false;
    std::size_t end = pos_;
    while (end < text_.size() && text_[end] != '\r' && text_[end] != '\n')
        ++end;
    const std::string_view raw = text_.substr(pos_, end - pos_);
    // CR LF is one line end; a lone CR or LF is one as well.
    pos_ = end + (end + 1 < text_.size() && text_[end] == '\r' && text_[end + 1] == '\n' ? 2 : 1);

    line = TIniLine{};
    line.number = ++number_;
    line.text = TrimIniBlanks(raw);
    const std::string_view text = line.text;
    if (text.empty()) return true;
    if (text.front() == '[') {
        const std::size_t close = text.rfind(']');
        if (close != std::string_view::npos && close > 0) {
            line.kind = TIniLineKind::Section;
            line.name = TrimIniBlanks(CutAtNul(text.substr(1, close - 1)));
            return true;
        }
    }
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos) {
        line.kind = TIniLineKind::Other;
        return true;
    }
    line.kind = TIniLineKind::Key;
    line.name = TrimIniBlanks(CutAtNul(text.substr(0, equals)));
    // Quotes go before the cut, so a quoted value of the longest length keeps it all.
    line.whole = Unquote(TrimIniBlanks(CutAtNul(text.substr(equals + 1))));
    line.value = line.whole.substr(0, MaxIniValueLength);
    return true;
}
