/*
 * Checks the conversions between numbers and text, and the splitting of lists, against tables of
 * inputs and exact results. Reading is tested through StrToFloatDot, which returns a fallback for
 * bad text, and ParseDecimalNumber, which takes its syntax as a parameter and returns an optional.
 * Writing is tested through FloatToTrimmedStr and its in-place form FloatToTrimmedChars, which
 * must agree. Doubles that were read are compared bit by bit, and written numbers as whole texts
 * or by length and parts.
 */
#include "base/Conversions.h"

#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <string>

#include <gtest/gtest.h>

namespace {

// Returned for unreadable text. No case below expects 1 as a number read, since that could not be
// told from a failure.
constexpr double kFallback = 1;

// Equal to the bit, so that -0 and 0 differ.
bool SameDouble(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

struct ReadCase {
    const char* text;
    double expected;
};

// Comma and point are both decimal marks and neither groups thousands, so the second mark in
// "1,234.5" makes the text unreadable. Spaces may lead but not trail, and a tab is refused even in
// front. Overflow gives the fallback while underflow gives zero; a zero mantissa stays zero
// however large its exponent, so "0e99999999999999999999" is 0.
TEST(StrToFloatDot, ReadsEitherDecimalMarkOrFallsBack) {
    const ReadCase cases[] = {
        {"2,5", 2.5},
        {"2.5", 2.5},
        {"0,1", 0.1},
        {"-,5", -0.5},
        {"+7", 7},
        {" 12", 12},
        {"   -3.25", -3.25},
        {"12 ", kFallback},
        {"\t12", kFallback},
        {"- 1", kFallback},
        {".", 0},
        {",", 0},
        {"5.", 5},
        {".5", 0.5},
        {"-", kFallback},
        {"+", kFallback},
        {"", kFallback},
        {" ", kFallback},
        {"abc", kFallback},
        {"1.2.3", kFallback},
        {"1,234.5", kFallback},
        {"1e3", 1000},
        {"1E+2", 100},
        {"2,5e-1", 0.25},
        {"1e", kFallback},
        {"1e+", kFallback},
        {"1e3.5", kFallback},
        {"e2", 0}, // an exponent alone has an empty, zero mantissa
        {"0x10", kFallback},
        {"inf", kFallback},
        {"nan", kFallback},
        {"0.30000000000000004", 0.30000000000000004},
        {"123456789012345678901234567890", 123456789012345678901234567890.0},
        {"4.9406564584124654e-324", 4.9406564584124654e-324},
        {"1.7976931348623157e308", DBL_MAX},
        {"1e400", kFallback},
        {"99999e99999999999999999999", kFallback},
        {"0e99999999999999999999", 0},
        {"1e-400", 0},
        {"0.000001e-999999999999999999", 0},
    };
    for (const auto& c : cases) {
        const double got = StrToFloatDot(c.text, kFallback);
        EXPECT_TRUE(SameDouble(got, c.expected)) << '"' << c.text << "\" gave " << got;
    }
}

TEST(StrToFloatDot, KeepsTheSignOfZeroAndOfUnderflow) {
    EXPECT_TRUE(SameDouble(StrToFloatDot("-0", kFallback), -0.0));
    EXPECT_TRUE(SameDouble(StrToFloatDot("-.", kFallback), -0.0));
    EXPECT_TRUE(SameDouble(StrToFloatDot("-1e-400", kFallback), -0.0));
    // Overflow returns the fallback as it is, 1 and not -1: the sign read from the text is not
    // applied to it.
    EXPECT_TRUE(SameDouble(StrToFloatDot("-1e400", kFallback), kFallback));
}

// The form the INI reader uses: the user's separator, trailing blanks, a digit-less
// exponent, but no empty mantissa.
TEST(ParseDecimalNumber, IniFloatSyntax) {
    // Only the given separator counts here, so "2.5" is refused. A lone "," still reads as 0,
    // because disallowing an empty mantissa rejects only text with neither digit nor mark before
    // the exponent, such as "e2".
    const TNumberSyntax comma{.decimalSeparator = ',',
                              .allowTrailingSpaces = true,
                              .allowEmptyMantissa = false,
                              .allowEmptyExponentDigits = true};
    struct Case {
        const char* text;
        std::optional<double> expected;
    };
    const Case cases[] = {
        {" 2,5  ", 2.5},
        {"2.5", std::nullopt},
        {",", 0.0},
        {"-,", -0.0},
        {"1e", 1.0},
        {"1e+", 1.0},
        {"1E-2", 0.01},
        {"e2", std::nullopt},
        {"", std::nullopt},
        {"  ", std::nullopt},
        {"-", std::nullopt},
        {"1,2,3", std::nullopt},
        {"1 2", std::nullopt},
        {"1e400", std::nullopt},
        {"-1e-400", -0.0},
    };
    for (const auto& c : cases) {
        const auto got = ParseDecimalNumber(c.text, comma);
        // Fatal, so that below both optionals are known to hold a value whenever got does.
        ASSERT_EQ(got.has_value(), c.expected.has_value()) << '"' << c.text << '"';
        if (got) {
            EXPECT_TRUE(SameDouble(*got, *c.expected)) << '"' << c.text << "\" gave " << *got;
        }
    }
}

// The counts are int so that the tables can hold 200 and 256, which do not fit in int8. A null
// expected text means that only agreement between the two writers is checked.
struct WriteCase {
    int decimals;
    int minDecimals;
    double value;
    const char* expected;
};

// The counts pass through int8 as the callers pass them: 200 reads as -56, 256 as 0.
std::string Write(const WriteCase& c) {
    return FloatToTrimmedStr(static_cast<std::int8_t>(c.decimals),
                             static_cast<std::int8_t>(c.minDecimals), c.value);
}

// decimals sets the place to round to, and minDecimals how many decimals survive the trimming of
// zeros: with 3 and 1, 2 gives "2.0" and 2.25 gives "2.25". Exact halves round away from zero, so
// 2.5 becomes "3" and -2.5 becomes "-3". A negative result that rounds to zero keeps its sign.
// With -1 decimals, 1/3 stops after 12 places.
TEST(FloatToTrimmedStr, RoundsHalfUpAndTrims) {
    const WriteCase cases[] = {
        {6, 0, 1650, "1650"},
        {6, 0, 1650.25, "1650.25"},
        {6, 0, 0.1 + 0.2, "0.3"},
        {6, 0, 0, "0"},
        {6, 0, -0.0000001, "-0"},
        {6, 6, -0.0000001, "-0.000000"},
        {2, 2, 7, "7.00"},
        {3, 1, 2, "2.0"},
        {3, 1, 2.25, "2.25"},
        {0, 0, 2.5, "3"},
        {0, 0, -2.5, "-3"},
        {0, 0, 9.5, "10"},
        {2, 2, 99.995, "100.00"},
        {2, 2, -99.995, "-100.00"}, // the carry's new digit goes after the sign
        {0, 0, -9.5, "-10"},
        {2, 2, 0.125, "0.13"},
        {2, 2, 1.005, "1.00"}, // the double lies below 1.005
        {2, 2, 0.015, "0.02"}, // ...but here the 18-digit carry reaches the 5
        {-1, -1, 2.5, "2.5"},
        {-1, -1, 100, "100"},
        {-1, 0, 1.0 / 3, "0.333333333333"},
        {0, 0, -0.4, "-0"},
        {6, 0, -0.0, "-0"},
        {6, 0, 100, "100"},
        {6, 0, 100.5, "100.5"},
        {6, 0, 10, "10"},
        {200, 200, 1.5, "1.5"},
        {200, 200, 2, "2"},
        {256, 256, 2.5, "3"},
        {0, -1, 100, "100"}, // integer zeros stay even with a negative minimum
        {1, -1, 100, "100"},
        {0, 0, 1e20, "100000000000000000000"},
        {2, 0, 123456789012345678901.0, "123456789012345684000"},
        {3, 3, 12345.678901, "12345.679"},
        {17, 17, 0.1, "0.10000000000000001"},
        {20, 20, 0.1, "0.10000000000000001000"},
        {20, 0, 0.1, "0.10000000000000001"},
        {12, 0, 4.9406564584124654e-324, "0"},
        {3, 3, -4.9406564584124654e-324, "-0.000"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Write(c), c.expected)
            << "(" << c.decimals << ", " << c.minDecimals << ", " << c.value << ")";
}

// These texts carry no decimals, and NAN has no sign.
TEST(FloatToTrimmedStr, NonFiniteValuesHaveFixedTexts) {
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_EQ(FloatToTrimmedStr(6, 0, inf), "INF");
    EXPECT_EQ(FloatToTrimmedStr(6, 0, -inf), "-INF");
    EXPECT_EQ(FloatToTrimmedStr(6, 0, std::numeric_limits<double>::quiet_NaN()), "NAN");
}

TEST(FloatToTrimmedStr, HugeAndTinyValuesStayExact) {
    // 18 leading digits, then zeros for every place of the integer part.
    const std::string big = FloatToTrimmedStr(0, 0, 1e308);
    EXPECT_EQ(big.size(), 309u);
    EXPECT_EQ(big.substr(0, 19), "1000000000000000010");
    // From index 18 on, after the 18 leading digits, there must be nothing but zeros.
    EXPECT_EQ(big.find_first_not_of('0', 18), std::string::npos);

    const std::string max = FloatToTrimmedStr(12, 12, -DBL_MAX);
    // Sign, 309 integer digits, point and 12 decimals make 323 characters. The sign is at index 0,
    // so index 309 below is the last integer digit, the zero before the point.
    EXPECT_EQ(max.size(), 1u + 309u + 1u + 12u);
    EXPECT_EQ(max.substr(0, 19), "-179769313486231571");
    EXPECT_EQ(max.substr(309), "0.000000000000");

    // The double nearest 1e36 is 1000000000000000042420637374017961984.
    EXPECT_EQ(FloatToTrimmedStr(-1, -1, 1e36), "1000000000000000040000000000000000000");
    // 127 is the largest count an int8 can hold.
    EXPECT_EQ(FloatToTrimmedStr(127, 127, 4.9406564584124654e-324), "0." + std::string(127, '0'));
    EXPECT_EQ(FloatToTrimmedStr(127, 127, 9.5).size(), 2u + 127u);
}

// The in-place form writes the same bytes, and nothing past its bound, even for the longest
// text (DBL_MAX with 127 decimals) and a carry that adds a digit.
TEST(FloatToTrimmedChars, WritesTheSameTextWithinItsBound) {
    const WriteCase cases[] = {
        {127, 127, -DBL_MAX, nullptr},
        {127, 0, -DBL_MAX, nullptr},
        {127, 127, -9.5, nullptr},
        {0, 0, -99.5, "-100"},
        {6, 0, -0.0, "-0"},
        {6, 0, 1710, "1710"},
        {3, 3, 0.0005, "0.001"},
        {12, 0, 1e-300, "0"},
        {-1, 6, 1.5e17, nullptr},
        {6, 0, -std::numeric_limits<double>::infinity(), "-INF"},
    };
    for (const auto& c : cases) {
        // The 16 extra bytes are a guard area: filled with '#' beforehand, they show a write past
        // the bound.
        char buffer[MaxTrimmedFloatChars + 16];
        std::memset(buffer, '#', sizeof buffer);
        const char* end = FloatToTrimmedChars(buffer, static_cast<std::int8_t>(c.decimals),
                                              static_cast<std::int8_t>(c.minDecimals), c.value);
        // Checked before the text is built, and fatal, so that the string below is not read from
        // beyond the buffer.
        ASSERT_LE(end - buffer, static_cast<std::ptrdiff_t>(MaxTrimmedFloatChars)) << c.value;
        // The text is taken from the returned end pointer, not from a closing zero byte.
        const std::string text(static_cast<const char*>(buffer), end);
        EXPECT_EQ(text, Write(c)) << c.value;
        if (c.expected) {
            EXPECT_EQ(text, c.expected);
        }
        EXPECT_EQ(std::string(static_cast<const char*>(buffer) + MaxTrimmedFloatChars, 16),
                  std::string(16, '#'))
            << c.value;
    }
    // 438 characters: sign, 309 integer digits, point and 127 decimals.
    EXPECT_EQ(FloatToTrimmedStr(127, 127, -DBL_MAX).size(), 1u + 309u + 1u + 127u);
}

// Items count from 1. A delimiter at the end opens one more, empty item, and two in a row enclose
// one. An item that does not exist, including number 0 or a negative one, also gives an empty
// text, so the result alone does not tell the two apart.
TEST(ExtractListItem, SplitsAtEveryDelimiter) {
    struct Case {
        const char* text;
        int n;
        const char* expected;
    };
    const Case cases[] = {
        {"A,B,C", 2, "B"}, {"A,B,C", 3, "C"}, {"A,B,C", 4, ""},
        {"A,B,", 2, "B"},  {"A,B,", 3, ""},   {"A,,C", 2, ""},
        {"A,,C", 3, "C"},  {",A", 1, ""},     {",A", 2, "A"},
        {"ABC", 1, "ABC"}, {"ABC", 2, ""},    {"10,20,30", 1, "10"},
        {"", 1, ""},       {",", 1, ""},      {",", 2, ""},
        {"A,B", 0, ""},    {"A,B", -1, ""},   {"A,B", 2147483647, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExtractListItem(c.text, c.n, ','), c.expected) << '"' << c.text << "\", " << c.n;
    // With ';' as the delimiter, a comma is ordinary text.
    EXPECT_EQ(ExtractListItem("A;B,C", 2, ';'), "B,C");
}

} // namespace
