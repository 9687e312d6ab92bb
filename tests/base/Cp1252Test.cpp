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

} // namespace
