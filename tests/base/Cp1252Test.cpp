#include "base/Cp1252.h"

#include <string>

#include <gtest/gtest.h>

namespace {

TEST(Cp1252, ConvertsBothWays) {
    struct Case {
        const char* cp1252;
        const char* utf8;
    };
    const Case cases[] = {
        {"Plan A", "Plan A"},
        {"\x80", "\xE2\x82\xAC"},                                             // euro sign
        {"V\xE4g", "V\xC3\xA4g"},                                             // a umlaut
        {"\xF6", "\xC3\xB6"},                                                 // o umlaut
        {"\x9F", "\xC5\xB8"},                                                 // Y diaeresis
        {"\x8A\x9A", "\xC5\xA0\xC5\xA1"},                                     // S and s caron
        {"\x85", "\xE2\x80\xA6"},                                             // ellipsis
        {"\x81\x8D\x8F\x90\x9D", "\xC2\x81\xC2\x8D\xC2\x8F\xC2\x90\xC2\x9D"}, // undefined bytes
        {"\xA0\xFF", "\xC2\xA0\xC3\xBF"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Cp1252ToUtf8(c.cp1252), c.utf8) << c.cp1252;
        EXPECT_EQ(Utf8ToCp1252(c.utf8), c.cp1252) << c.utf8;
    }
}

TEST(Cp1252, EveryByteSurvivesARoundTrip) {
    std::string all;
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(all)), all);
}

TEST(Cp1252, UnmappableAndInvalidUtf8BecomeQuestionMarks) {
    struct Case {
        const char* utf8;
        const char* cp1252;
    };
    const Case cases[] = {
        {"\xE4\xB8\xAD", "?"},       // a CJK character
        {"\xF0\x9F\x98\x80!", "?!"}, // an emoji
        {"\xC2\x80", "?"},           // U+0080 has no byte: 80 is the euro sign
        {"\xFF", "?"},               // never valid
        {"A\xC3", "A?"},             // cut short at the end
        {"\xE2\x82"
         "A",
         "?A"},                       // cut short before another character
        {"\x80x", "?x"},              // stray continuation byte
        {"\xC0\xAF", "??"},           // overlong form of "/"
        {"\xED\xA0\x80", "???"},      // surrogate
        {"\xF4\x90\x80\x80", "????"}, // beyond U+10FFFF
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utf8ToCp1252(c.utf8), c.cp1252) << c.utf8;
}

// UTF-16 as a text box holds it, appended as the file stores it; the same text as the
// bytes of a UTF-16 LE file.
TEST(Cp1252, Utf16BecomesWindows1252) {
    struct Case {
        std::u16string utf16;
        std::string cp1252;
    };
    const Case cases[] = {
        {u"Plan A", "Plan A"},
        {u"\u20AC \u00E4\u00A0\u00FF\u0178", "\x80 \xE4\xA0\xFF\x9F"},
        {u"\u0081\u009D", "\x81\x9D"}, // the undefined bytes' controls
        {u"\u4E2D\u0080", "??"},       // no byte for either
        {u"\xD83D\xDE00!", "?!"},      // a surrogate pair is one character
        {u"\xDE00\xD83D", "??"},       // unpaired, in the wrong order
        {u"a\xD83D", "a?"},            // a lone high surrogate at the end
        {std::u16string(1, u'\0') + u"x", std::string(1, '\0') + "x"},
    };
    for (const auto& c : cases) {
        std::string out = ">";
        AppendUtf16AsCp1252(out, c.utf16);
        EXPECT_EQ(out, ">" + c.cp1252) << c.cp1252;
        std::string bytes;
        for (const char16_t unit : c.utf16) {
            bytes += static_cast<char>(unit & 0xFF);
            bytes += static_cast<char>(unit >> 8);
        }
        Utf16LeToCp1252InPlace(bytes);
        EXPECT_EQ(bytes, c.cp1252) << c.cp1252;
    }
    std::string odd("A\0B", 3); // half a character at the end
    Utf16LeToCp1252InPlace(odd);
    EXPECT_EQ(odd, "A?");
}

} // namespace
