// Windows-1252 differs from Latin-1 only in 80..9F; a table covers that range.
#include "base/Cp1252.h"

#include <cstdint>
#include <optional>

namespace {

// Code points of the bytes 80..9F. The five bytes left undefined (81, 8D, 8F, 90, 9D)
// map to the control character of the same code so that every byte survives a round trip.
constexpr char32_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

char FromCodePoint(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<char>(cp);
    for (unsigned i = 0; i < 32; ++i)
        if (kHighControls[i] == cp) return static_cast<char>(0x80 + i);
    return '?';
}

// Reads the UTF-8 character that starts at `utf8[i]` and moves `i` past it. An invalid
// sequence gives nothing and moves `i` past the bytes read so far: the byte that broke
// it starts afresh.
std::optional<char32_t> NextUtf8(std::string_view utf8, std::size_t& i) {
    const auto b = static_cast<unsigned char>(utf8[i++]);
    if (b < 0x80) return b;
    // Length and the allowed range of the second byte, which rules out overlong
    // forms, surrogates and code points beyond U+10FFFF.
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;
    char32_t cp = 0;
    if (b >= 0xC2 && b <= 0xDF) {
        length = 2;
        cp = b & 0x1F;
    } else if (b >= 0xE0 && b <= 0xEF) {
        length = 3;
        cp = b & 0x0F;
        if (b == 0xE0)
            low = 0xA0;
        else if (b == 0xED)
            high = 0x9F;
    } else if (b >= 0xF0 && b <= 0xF4) {
        length = 4;
        cp = b & 0x07;
        if (b == 0xF0)
            low = 0x90;
        else if (b == 0xF4)
            high = 0x8F;
    } else {
        return std::nullopt;
    }
    for (std::size_t got = 1; got < length; ++got) {
        if (i == utf8.size()) return std::nullopt;
        const auto c = static_cast<unsigned char>(utf8[i]);
        if (c < (got == 1 ? low : 0x80) || c > (got == 1 ? high : 0xBF)) return std::nullopt;
        cp = (cp << 6) | (c & 0x3F);
        ++i;
    }
    return cp;
}

} // namespace

void AppendCp1252AsUtf8(std::string& out, unsigned char byte) {
    AppendUtf8(out, byte >= 0x80 && byte <= 0x9F ? kHighControls[byte - 0x80] : char32_t{byte});
}

std::string Cp1252ToUtf8(std::string_view cp1252) {
    std::string out;
    out.reserve(cp1252.size());
    for (char c : cp1252)
        AppendCp1252AsUtf8(out, static_cast<unsigned char>(c));
    return out;
}

std::string Utf8ToCp1252(std::string_view utf8) {
    std::string out(utf8);
    Utf8ToCp1252InPlace(out);
    return out;
}

void Utf8ToCp1252InPlace(std::string& text) {
    // Every character takes at least as many bytes as it gives, so the writing never
    // overtakes the reading.
    const std::string_view in = text;
    std::size_t read = 0, written = 0;
    while (read < in.size()) {
        if (static_cast<unsigned char>(in[read]) < 0x80) { // the common case, kept quick
            text[written++] = in[read++];
            continue;
        }
        const std::optional<char32_t> cp = NextUtf8(in, read);
        text[written++] = cp ? FromCodePoint(*cp) : '?';
    }
    text.resize(written);
}

namespace {

// Reads the UTF-16 character that starts at unit `read` of `size` and moves `read` past
// it: a surrogate pair is one character, an unpaired surrogate U+FFFD.
template <class TUnitAt>
char32_t NextUtf16(const TUnitAt& unitAt, std::size_t size, std::size_t& read) {
    const char16_t first = unitAt(read++);
    if (first < 0xD800 || first > 0xDFFF) return first;
    if (first <= 0xDBFF && read < size && unitAt(read) >= 0xDC00 && unitAt(read) <= 0xDFFF)
        return 0x10000 + ((char32_t{first} - 0xD800) << 10) + (unitAt(read++) - 0xDC00);
    return 0xFFFD;
}

} // namespace

void Utf16LeToCp1252InPlace(std::string& text) {
    auto unit = [&text](std::size_t at) {
        return static_cast<char16_t>(static_cast<unsigned char>(text[2 * at]) |
                                     static_cast<unsigned char>(text[2 * at + 1]) << 8);
    };
    // Two or four bytes give one, so the writing never overtakes the reading.
    const std::size_t units = text.size() / 2;
    const bool oddByte = text.size() % 2 != 0;
    std::size_t read = 0, written = 0;
    while (read < units)
        text[written++] = FromCodePoint(NextUtf16(unit, units, read));
    if (oddByte) text[written++] = '?'; // half a character
    text.resize(written);
}

void AppendUtf16AsCp1252(std::string& out, std::u16string_view utf16) {
    auto unit = [utf16](std::size_t at) { return utf16[at]; };
    for (std::size_t read = 0; read < utf16.size();)
        out += FromCodePoint(NextUtf16(unit, utf16.size(), read));
}

bool IsUtf8WithMultiByteCharacter(std::string_view bytes) {
    bool multiByte = false;
    std::size_t i = 0;
    while (i < bytes.size()) {
        if (static_cast<unsigned char>(bytes[i]) < 0x80) { // the common case, kept quick
            ++i;
            continue;
        }
        const std::size_t start = i;
        if (!NextUtf8(bytes, i)) return false;
        multiByte = multiByte || i - start > 1;
    }
    return multiByte;
}
