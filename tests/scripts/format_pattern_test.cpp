/*
 * Checks how FormatWithText puts a single text argument into a pattern of percent directives. Rows
 * of the first table must return the given text; rows of the second must throw a TScriptError
 * whose message quotes the directive at fault. A mismatch prints its pattern and the loop goes on,
 * so one run can show several broken cases.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scripts/FormatPattern.h"
#include "scripts/OutputFrame.h"

namespace {

struct TFormatCase {
    std::string pattern;
    std::string arg;
    std::string result; // the text, or the error message when `fails`
    bool fails = false;
};

// Precision cuts the argument before width pads it: "%5.2s" turns R36 into R3 and then puts three
// blanks in front. A minus sign moves the blanks behind the text, and a width shorter than the
// text changes nothing.
TEST(FormatWithTextTest, Directives) {
    const std::vector<TFormatCase> cases = {
        {"%s", "R36", "R36"},
        {"%S", "R36", "R36"},
        {"", "R36", ""},
        {"Blad", "R36", "Blad"}, // no directive: the pattern itself
        {"A-%s-B", "R36", "A-R36-B"},
        {"%.2s", "R36", "R3"},
        {"%.0s", "R36", ""},
        {"%.s", "R36", ""},
        {"%.9s", "R36", "R36"},
        {"%5s", "R36", "  R36"},
        {"%-5s|", "R36", "R36  |"},
        {"%2s", "R36", "R36"},
        {"%5.2s", "R36", "   R3"},
        {"%-5.1s|", "R36", "R    |"},
        {"%0:s", "R36", "R36"},
        {"%0:s-%0:s", "R36", "R36-R36"},
        {"%s-%0:s", "R36", "R36-R36"},
        {"%0:-6.2s|", "R36", "R3    |"},
        {"100%%", "R36", "100%"},
        {"%%s%s", "R36", "%sR36"},
        {"%4096s", "", std::string(4096, ' ')},
        {"\xE4%s\xF6", "R36", "\xE4R36\xF6"},
    };
    for (const TFormatCase& c : cases)
        EXPECT_EQ(FormatWithText(c.pattern, c.arg), c.result) << c.pattern;
}

// The index form also moves the position for the next plain directive: "%0:s%s" fails because the
// second directive looks for argument 1. A known letter without an argument reports the missing
// argument first, so "%s%d" differs from "%d" alone. For broken syntax the quote ends at the
// character that broke it, as in '%5-'.
TEST(FormatWithTextTest, Errors) {
    const std::string invalid = " invalid or incompatible with argument";
    const std::vector<TFormatCase> cases = {
        {"%d", "R36", "Format '%d'" + invalid, true},
        {"%x", "R36", "Format '%x'" + invalid, true},
        {"%5.2f", "R36", "Format '%5.2f'" + invalid, true},
        {"%0:D", "R36", "Format '%0:D'" + invalid, true},
        {"%q", "R36", "Format '%q'" + invalid, true},
        {"%1:q", "R36", "Format '%1:q'" + invalid, true}, // not a format letter at all
        {"%s%s", "R36", "No argument for format '%s'", true},
        {"A%sB%-3.1sC", "R36", "No argument for format '%-3.1s'", true},
        {"%0:s%s", "R36", "No argument for format '%s'", true},
        {"%1:s", "R36", "No argument for format '%1:s'", true},
        {"%s%d", "R36", "No argument for format '%d'", true},
        {"%*s", "R36", "No argument for format '%*s'", true},
        {"%.*s", "R36", "No argument for format '%.*s'", true},
        {"%s%*s", "R36", "No argument for format '%*s'", true},
        // A pattern that ends inside a directive.
        {"abc%", "R36", "Format '%'" + invalid, true},
        {"%-5", "R36", "Format '%-5'" + invalid, true},
        {"%1:", "R36", "Format '%1:'" + invalid, true},
        {"%:s", "R36", "Format '%:'" + invalid, true},
        {"%5-s", "R36", "Format '%5-'" + invalid, true},
        // A width that would ask for gigabytes of blanks.
        {"%4097s", "R36", "Format '%4097s'" + invalid, true},
        {"%999999999999999999999s", "R36", "Format '%999999999999999999999s'" + invalid, true},
        // The directive is quoted up to its 31st character.
        {"%00000000000000000000000000000000000000001d", "R36",
         "Format '%000000000000000000000000000000'" + invalid, true},
    };
    for (const TFormatCase& c : cases) {
        try {
            const std::string result = FormatWithText(c.pattern, c.arg);
            // Reached only when nothing was thrown; ADD_FAILURE records that without leaving the
            // loop.
            ADD_FAILURE() << c.pattern << " gave \"" << result << "\"";
        } catch (const TScriptError& error) {
            EXPECT_EQ(error.what(), c.result) << c.pattern;
        }
    }
}

// Precision can only shorten the text, so a number too large for 32 bits is accepted here, while a
// width above 4096 is an error.
TEST(FormatWithTextTest, HugePrecisionIsHarmless) {
    EXPECT_EQ(FormatWithText("%.99999999999999s", "R36"), "R36");
}

} // namespace
