// Reduces texts to a set of characters, as used for output file names.
#include "base/TextFilter.h"

// Handles text byte by byte in two ways: FilterChars drops bytes outside a set, while the
// VisibleControls functions rewrite control bytes as hex escapes. Those two share the escape
// writer and the ASCII test but judge bytes from 0x80 up differently, so each text must go to the
// function for its encoding.
const TCharSet& FileNameChars() {
    static const TCharSet set = [] {
        TCharSet s;
        s.set('-');
        s.set('_');
        for (char c = '0'; c <= '9'; ++c)
            s.set(static_cast<unsigned char>(c));
        for (char c = 'A'; c <= 'Z'; ++c)
            s.set(static_cast<unsigned char>(c));
        for (char c = 'a'; c <= 'z'; ++c)
            s.set(static_cast<unsigned char>(c));
        return s;
    }();
    return set;
}

std::string FilterChars(std::string_view text, const TCharSet& set) {
    // Where char is signed, bytes from 0x80 up would be negative and count as blank without the
    // cast.
    const auto isBlank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && isBlank(text[first]))
        ++first;
    while (last > first && isBlank(text[last - 1]))
        --last;
    std::string result;
    // Blanks inside the text get no special treatment: with FileNameChars, " My file.txt " becomes
    // "Myfiletxt".
    for (std::size_t i = first; i < last; ++i)
        if (set.test(static_cast<unsigned char>(text[i]))) result += text[i];
    return result;
}

namespace {

void AppendEscaped(std::string& out, unsigned char byte) {
    static constexpr char kDigits[] = "0123456789abcdef";
    out += "\\x";
    out += kDigits[byte >> 4];
    out += kDigits[byte & 15];
}

bool IsAsciiControl(unsigned char byte) {
    return byte < 32 || byte == 127;
}

} // namespace

std::string VisibleControlsCp1252(std::string_view cp1252) {
    std::string out;
    out.reserve(cp1252.size());
    for (const char c : cp1252) {
        const auto byte = static_cast<unsigned char>(c);
        const bool undefined =
            byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D;
        if (IsAsciiControl(byte) || undefined)
            AppendEscaped(out, byte);
        else
            out += c;
    }
    return out;
}

std::string VisibleControlsUtf8(std::string_view utf8) {
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size(); ++i) {
        const auto byte = static_cast<unsigned char>(utf8[i]);
        // The 0 after the last byte fails the range test below, so a final 0xC2 is copied
        // unchanged.
        const auto next = i + 1 < utf8.size() ? static_cast<unsigned char>(utf8[i + 1]) : 0u;
        // Bytes 0x80 to 0x9F also occur inside ordinary characters, such as E2 82 AC for the euro
        // sign, so they count as controls only directly after 0xC2.
        if (byte == 0xC2 && next >= 0x80 && next <= 0x9F) { // U+0080 to U+009F
            AppendEscaped(out, byte);
            AppendEscaped(out, static_cast<unsigned char>(next));
            ++i;
        } else if (IsAsciiControl(byte)) {
            AppendEscaped(out, byte);
        } else {
            out += utf8[i];
        }
    }
    return out;
}
