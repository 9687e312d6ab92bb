/*
 * Runs FilterChars on small texts and compares whole results: which characters a set lets through,
 * and what happens to blanks at the ends and inside.
 */
#include "app/uLib/TextFilter.h"

#include <gtest/gtest.h>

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
    // With the blank in the set, the inner one survives, while those at both ends still go.
    set.set(' ');
    set.set('a');
    EXPECT_EQ(FilterChars("  a a  ", set), "a a");
}

} // namespace
