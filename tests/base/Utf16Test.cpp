#include "base/Utf16.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

TEST(Utf16, EveryTextTheSystemGivesComesBackAsItWas) {
    const struct {
        std::u16string utf16;
        std::string utf8;
    } cases[] = {
        {u"", ""},
        {u"c:\\temp\\", "c:\\temp\\"},
        {u"V\u00E4g \u20AC", "V\xC3\xA4g \xE2\x82\xAC"},
        {u"\u0434\u0438\u0440", "\xD0\xB4\xD0\xB8\xD1\x80"}, // Cyrillic
        {u"\u56F3\u9762", "\xE5\x9B\xB3\xE9\x9D\xA2"},       // CJK
        {u"plan \U0001F4D0", "plan \xF0\x9F\x93\x90"},       // a pair: four bytes
        {std::u16string(1, u'\0') + u"x", std::string(1, '\0') + "x"},
        // Unpaired surrogates, as a file system may hold them: three bytes each.
        {u"a" + std::u16string(1, char16_t(0xD800)) + u"b", "a\xED\xA0\x80"
                                                            "b"},
        {std::u16string(1, char16_t(0xDFFF)), "\xED\xBF\xBF"},
        {std::u16string{char16_t(0xDC00), char16_t(0xD800)}, "\xED\xB0\x80\xED\xA0\x80"},
        {std::u16string(1, char16_t(0xDBFF)), "\xED\xAF\xBF"}, // at the end
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Utf16ToUtf8(c.utf16), c.utf8) << c.utf8;
        EXPECT_EQ(Utf8ToUtf16(c.utf8), c.utf16) << c.utf8;
    }
}

TEST(Utf16, EveryUnitAndEveryNeighbourOfASurrogateRoundTrips) {
    for (char32_t unit = 0; unit <= 0xFFFF; ++unit) {
        const std::u16string one(1, static_cast<char16_t>(unit));
        ASSERT_EQ(Utf8ToUtf16(Utf16ToUtf8(one)), one) << static_cast<unsigned>(unit);
    }
    // Halves in every order, alone, paired and mispaired, beside other characters.
    const char16_t units[] = {u'a', 0x7FF, 0xD7FF, 0xD800, 0xDBFF, 0xDC00, 0xDFFF, 0xE000, 0xFFFF};
    for (const char16_t first : units)
        for (const char16_t second : units)
            for (const char16_t third : units) {
                const std::u16string text{first, second, third};
                ASSERT_EQ(Utf8ToUtf16(Utf16ToUtf8(text)), text);
            }
}

TEST(Utf16, BytesThatNameNothingAreRefused) {
    for (const std::string bytes : {
             "raw\xFF", "\x80",
             "\xC3",                     // cut short
             "\xC0\xAF",                 // an overlong "/"
             "\xE0\x80\xAF",             // another
             "\xF4\x90\x80\x80",         // beyond U+10FFFF
             "\xED\xA0\x80\xED\xB0\x80", // a pair as two halves: one name, two spellings
         })
        EXPECT_EQ(Utf8ToUtf16(bytes), std::nullopt) << bytes;
}

} // namespace
