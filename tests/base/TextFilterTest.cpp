/*
 * Checks two text filters: one drops characters outside a given set and trims blanks at the ends,
 * the other makes control characters visible as escapes. The second has a variant per encoding,
 * and both run on the same bytes to show where they differ.
 */
#include "base/TextFilter.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(FilterChars, KeepsOnlyFileNameChars) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const Case cases[] = {
        {"R-Test-1:200", "R-Test-1200"},
        {" Plan A.1 ", "PlanA1"},
        {"V\xE4g 2", "Vg2"},
        {"snake_case-09", "snake_case-09"},
        {"\t\r\n x \x01", "x"},
        {"", ""},
        {"   ", ""},
        {":.;", ""},
        {"\x80\xFF", ""},
        {"a\tb", "ab"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FilterChars(c.text, FileNameChars()), c.expected) << '"' << c.text << '"';
}

TEST(FilterChars, TrimsBlanksEvenWhenTheSetHoldsThem) {
    TCharSet set;
    set.set(' ');
    set.set('a');
    // Blanks at the ends go although the set allows them; the inner one stays.
    EXPECT_EQ(FilterChars("  a a  ", set), "a a");
}

TEST(VisibleControls, ShowsControlCharactersAsEscapes) {
    struct Case {
        std::string text;
        std::string cp1252;
        std::string utf8;
    };
    // Bytes 81 and 9D are escaped only as code page text, and C2 9B only as UTF-8, where C2 A0 and
    // a lone C2 stay. That literal is split because "\x9b2" would read the 2 as another hex digit.
    const Case cases[] = {
        // A terminal title and a cleared screen, from a section name.
        {"A\x1b]0;PWNED\x07\x1b[2J", "A\\x1b]0;PWNED\\x07\\x1b[2J", "A\\x1b]0;PWNED\\x07\\x1b[2J"},
        {"a\r\nb\tc", "a\\x0d\\x0ab\\x09c", "a\\x0d\\x0ab\\x09c"},
        {std::string("n\0ul\x7f", 5), "n\\x00ul\\x7f", "n\\x00ul\\x7f"},
        // Printable text, backslashes and letters of either encoding stay.
        {"C:\\temp\\R-Test-1:200 \xe4", "C:\\temp\\R-Test-1:200 \xe4",
         "C:\\temp\\R-Test-1:200 \xe4"},
        {"\xc3\xa4 \xe2\x82\xac", "\xc3\xa4 \xe2\x82\xac", "\xc3\xa4 \xe2\x82\xac"},
        // The code page's undefined bytes stand for C1 controls; in UTF-8 those are C2 80..9F.
        {"\x81\x8d\x8f\x90\x9d\x80\x9b", "\\x81\\x8d\\x8f\\x90\\x9d\x80\x9b",
         "\x81\x8d\x8f\x90\x9d\x80\x9b"},
        {"\xc2\x9b"
         "2J\xc2\xa0\xc2",
         "\xc2\x9b"
         "2J\xc2\xa0\xc2",
         "\\xc2\\x9b"
         "2J\xc2\xa0\xc2"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        // Failures are labelled with the expected text, since the raw input of the first case
        // could change the terminal's title.
        EXPECT_EQ(VisibleControlsCp1252(c.text), c.cp1252) << c.utf8;
        EXPECT_EQ(VisibleControlsUtf8(c.text), c.utf8) << c.utf8;
    }
}

} // namespace
