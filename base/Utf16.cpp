/*
 * Converts between UTF-16 and generalised UTF-8 with one template per direction, shared by the
 * char16_t functions and, on Windows, the wchar_t ones. ToUtf8 accepts every input, while FromUtf8
 * gives up with nullopt at the first sequence ToUtf8 could not have written. The two must change
 * together, or names stop surviving the round trip.
 */
#include "base/Utf16.h"

namespace {

bool IsHighSurrogate(char32_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLowSurrogate(char32_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

template <typename Unit> std::string ToUtf8(std::basic_string_view<Unit> utf16) {
    std::string out;
    out.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        char32_t cp = static_cast<char16_t>(utf16[i]);
        if (IsHighSurrogate(cp) && i + 1 < utf16.size() &&
            IsLowSurrogate(static_cast<char16_t>(utf16[i + 1]))) {
            // The ++i consumes the low half, so the loop does not encode it again: D83D DE00 gives
            // 0x10000 + 0xF400 + 0x200 = 0x1F600.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (static_cast<char16_t>(utf16[++i]) - 0xDC00);
        }
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) { // a lone surrogate too
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return out;
}

template <typename Unit> std::optional<std::basic_string<Unit>> FromUtf8(std::string_view utf8) {
    std::basic_string<Unit> out;
    out.reserve(utf8.size());
    bool afterHighSurrogate = false;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i++]);
        std::size_t length = 0;
        char32_t cp = 0, least = 0;
        if (b < 0x80) {
            cp = b;
        } else if (b >= 0xC0 && b <= 0xDF) {
            length = 1, cp = b & 0x1F, least = 0x80;
        } else if (b >= 0xE0 && b <= 0xEF) {
            length = 2, cp = b & 0x0F, least = 0x800;
        } else if (b >= 0xF0 && b <= 0xF7) {
            length = 3, cp = b & 0x07, least = 0x10000;
        } else {
            // A continuation byte with no lead (80 to BF), or F8 and above.
            return std::nullopt;
        }
        for (; length > 0; --length, ++i) {
            if (i == utf8.size()) return std::nullopt;
            const auto c = static_cast<unsigned char>(utf8[i]);
            if ((c & 0xC0) != 0x80) return std::nullopt;
            cp = (cp << 6) | (c & 0x3F);
        }
        // The minimum refuses overlong forms: C0 80 decodes to 0, below 0x80. The upper bound is
        // needed because a lead of F4 to F7 can exceed 0x10FFFF.
        if (cp < least || cp > 0x10FFFF) return std::nullopt;
        // Two halves that make a pair have one form only: the four-byte one.
        if (afterHighSurrogate && IsLowSurrogate(cp)) return std::nullopt;
        // Only directly adjacent halves are refused, as in ED A0 BD ED B8 80; any other character
        // between them clears the flag.
        afterHighSurrogate = IsHighSurrogate(cp);
        if (cp >= 0x10000) {
            out += static_cast<Unit>(0xD800 + ((cp - 0x10000) >> 10));
            out += static_cast<Unit>(0xDC00 + ((cp - 0x10000) & 0x3FF));
        } else {
            out += static_cast<Unit>(cp);
        }
    }
    return out;
}

} // namespace

std::string Utf16ToUtf8(std::u16string_view utf16) {
    return ToUtf8(utf16);
}

std::optional<std::u16string> Utf8ToUtf16(std::string_view utf8) {
    return FromUtf8<char16_t>(utf8);
}

#ifdef _WIN32
// The templates cast each unit to char16_t, which would drop the upper bits of a wider wchar_t.
static_assert(sizeof(wchar_t) == sizeof(char16_t));

std::string WideToUtf8(std::wstring_view wide) {
    return ToUtf8(wide);
}

std::optional<std::wstring> Utf8ToWide(std::string_view utf8) {
    return FromUtf8<wchar_t>(utf8);
}
#endif
