// Reading and writing numbers, against the C library. Input: two bytes for the decimals
// and the minimum decimals, eight bytes of a double, then a text to read.
// Properties: StrToFloatDot gives what strtod gives for the same decimal number (and
// accepts what strtod reads in full, within its narrower syntax); FloatToTrimmedStr writes
// a number that strtod reads back within half a unit of its last place (plus the 18-digit
// carry), in the promised form.
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "base/Conversions.h"
#include "FuzzCheck.h"

namespace {

bool Same(double a, double b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// strtod's reading of the whole text; false when it stops early, or when the value
// overflows or underflows (where the two may round differently near the smallest doubles).
bool CLibraryReads(const std::string& text, double& value, bool& outOfRange) {
    errno = 0;
    char* end = nullptr;
    value = std::strtod(text.c_str(), &end);
    outOfRange = errno == ERANGE;
    return !text.empty() && end == text.c_str() + text.size() && !outOfRange;
}

void CheckReading(std::string_view input) {
    const double fallback = 12345.5;
    const double read = StrToFloatDot(input, fallback);
    // The same number as strtod sees it: a point for the comma, and a 0 before a point or
    // an exponent that begins the mantissa (".", "-.5", "e3" read as 0, -0.5 and 0).
    std::string copy(input);
    for (char& c : copy)
        if (c == ',') c = '.';
    const std::size_t first = copy.find_first_not_of(' ');
    std::size_t start = first == std::string::npos ? copy.size() : first;
    if (start < copy.size() && (copy[start] == '+' || copy[start] == '-')) ++start;
    if (start < copy.size() && (copy[start] == '.' || copy[start] == 'e' || copy[start] == 'E'))
        copy.insert(start, 1, '0');
    // Within the narrower syntax: decimal digits only, blanks only in front.
    const bool decimal = copy.find_first_not_of("0123456789+-.eE ") == std::string::npos &&
                         (first == std::string::npos || copy.find(' ', first) == std::string::npos);
    double expected = 0;
    bool outOfRange = false;
    const bool cReads = CLibraryReads(copy, expected, outOfRange);
    if (decimal && cReads) FUZZ_CHECK(Same(read, expected));
    if (!Same(read, fallback) && !outOfRange) FUZZ_CHECK(decimal && cReads && Same(read, expected));
}

void CheckWriting(std::int8_t decimals, std::int8_t minDecimals, double value) {
    const std::string text = FloatToTrimmedStr(decimals, minDecimals, value);
    if (std::isnan(value) || std::isinf(value)) {
        FUZZ_CHECK(text == (std::isnan(value) ? "NAN" : value < 0 ? "-INF" : "INF"));
        return;
    }
    const int d = decimals < 0 ? 12 : decimals;
    // Form: "-" for every negative value, digits, then after a point between the minimum
    // and d decimals, trailing zeros only down to the minimum.
    FUZZ_CHECK(!text.empty() && (text[0] == '-') == std::signbit(value));
    const std::string digits = text.substr(std::signbit(value) ? 1 : 0);
    FUZZ_CHECK(!digits.empty() && digits.find_first_not_of("0123456789.") == std::string::npos);
    const std::size_t point = digits.find('.');
    const int written =
        point == std::string::npos ? 0 : static_cast<int>(digits.size() - point - 1);
    if (point != std::string::npos) {
        FUZZ_CHECK(point > 0 && written > 0 && digits.find('.', point + 1) == std::string::npos);
    }
    FUZZ_CHECK(written <= d && written >= std::min(std::max<int>(minDecimals, 0), d));
    if (written > 0 && written > minDecimals) FUZZ_CHECK(digits.back() != '0');
    // Close to the value: half a unit of the last place kept, the digits carried first
    // (17 decimals below 10, else 18 significant digits) and strtod's own rounding.
    double back = 0;
    bool outOfRange = false;
    FUZZ_CHECK(CLibraryReads(text, back, outOfRange));
    const long double error = std::fabs(static_cast<long double>(back) - value);
    const long double magnitude = std::fabs(static_cast<long double>(value));
    const long double allowed = 0.5L * std::pow(10.0L, -d) +
                                (magnitude < 10 ? 0.5e-17L : magnitude * 1e-17L) +
                                magnitude * 2.3e-16L;
    FUZZ_CHECK(error <= allowed);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 10) return 0;
    double value = 0;
    std::memcpy(&value, data + 2, sizeof value);
    CheckWriting(static_cast<std::int8_t>(data[0]), static_cast<std::int8_t>(data[1]), value);
    CheckReading(AsText(data + 10, size - 10));
    return 0;
}
