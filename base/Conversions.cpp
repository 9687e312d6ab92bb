// Locale-free number reading and writing: std::from_chars and std::to_chars do the
// exact conversions, the rest is work on digit strings.
#include "base/Conversions.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <system_error>

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Decimal exponent of the leading non-zero digit of a mantissa (digits with at most
// one separator), saturated well inside int64 so that adding an exponent cannot overflow.
long long LeadingExponent(std::string_view mantissa, char separator) {
    long long integerDigits = 0; // from the first non-zero digit up to the separator
    long long zerosAfterSeparator = 0;
    bool afterSeparator = false;
    for (char c : mantissa) {
        if (c == separator) {
            if (integerDigits > 0) break;
            afterSeparator = true;
        } else if (afterSeparator) {
            ++zerosAfterSeparator;
            if (c != '0') return -zerosAfterSeparator;
        } else if (c != '0' || integerDigits > 0) {
            ++integerDigits;
        }
    }
    return integerDigits - 1;
}

long long SaturatedExponent(std::string_view exponent) {
    bool negative = false;
    std::size_t i = 0;
    if (i < exponent.size() && (exponent[i] == '+' || exponent[i] == '-')) {
        negative = exponent[i] == '-';
        ++i;
    }
    long long value = 0;
    for (; i < exponent.size(); ++i) {
        if (value < 1'000'000'000'000LL) value = value * 10 + (exponent[i] - '0');
    }
    return negative ? -value : value;
}

} // namespace

std::optional<double> ParseDecimalNumber(std::string_view text, const TNumberSyntax& syntax) {
    const char* p = text.data();
    const char* const end = p + text.size();
    while (p != end && *p == ' ')
        ++p;
    bool negative = false;
    if (p != end && (*p == '+' || *p == '-')) {
        negative = *p == '-';
        ++p;
    }

    const char* const mantissaBegin = p;
    std::size_t digitCount = 0;
    bool sawSeparator = false;
    for (; p != end; ++p) {
        if (IsDigit(*p)) {
            ++digitCount;
        } else if (*p == syntax.decimalSeparator && !sawSeparator) {
            sawSeparator = true;
        } else {
            break;
        }
    }
    const std::string_view mantissa(mantissaBegin, static_cast<std::size_t>(p - mantissaBegin));

    bool sawExponentMark = false;
    std::string_view exponent; // sign and digits, empty when absent or digit-less
    if (p != end && (*p == 'E' || *p == 'e')) {
        sawExponentMark = true;
        const char* const exponentBegin = ++p;
        if (p != end && (*p == '+' || *p == '-')) ++p;
        const char* const digitsBegin = p;
        while (p != end && IsDigit(*p))
            ++p;
        if (p == digitsBegin) {
            if (!syntax.allowEmptyExponentDigits) return std::nullopt;
        } else {
            exponent = std::string_view(exponentBegin, static_cast<std::size_t>(p - exponentBegin));
        }
    }
    if (syntax.allowTrailingSpaces)
        while (p != end && *p == ' ')
            ++p;
    if (p != end) return std::nullopt;
    if (mantissa.empty() && !(syntax.allowEmptyMantissa && sawExponentMark)) return std::nullopt;

    if (digitCount == 0) // "." or an exponent alone
        return negative ? -0.0 : 0.0;

    // from_chars wants "." as the separator and no sign: give it a copy only when the
    // separator differs, so that the usual case converts in place.
    std::string copy;
    std::string_view number;
    if (sawSeparator && syntax.decimalSeparator != '.') {
        copy.assign(mantissa);
        for (char& c : copy)
            if (c == syntax.decimalSeparator) c = '.';
        if (!exponent.empty()) {
            copy += 'e';
            copy += exponent;
        }
        number = copy;
    } else if (!exponent.empty()) {
        number = std::string_view(
            mantissaBegin,
            static_cast<std::size_t>(exponent.data() + exponent.size() - mantissaBegin));
    } else {
        number = mantissa;
    }

    double value = 0;
    const auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), value,
                                           std::chars_format::general);
    if (ec == std::errc::result_out_of_range) {
        const long long magnitude =
            LeadingExponent(mantissa, syntax.decimalSeparator) + SaturatedExponent(exponent);
        if (magnitude >= 0) return std::nullopt; // too large
        value = 0.0;                             // too small: a zero of the right sign
    } else if (ec != std::errc() || ptr != number.data() + number.size()) {
        return std::nullopt;
    }
    return negative ? -value : value;
}

double StrToFloatDot(std::string_view text, double fallback) {
    // Either decimal mark: the comma becomes a point before reading.
    std::string copy(text);
    for (char& c : copy)
        if (c == ',') c = '.';
    static constexpr TNumberSyntax syntax{.decimalSeparator = '.',
                                          .allowTrailingSpaces = false,
                                          .allowEmptyMantissa = true,
                                          .allowEmptyExponentDigits = false};
    return ParseDecimalNumber(copy, syntax).value_or(fallback);
}

namespace {

template <std::size_t N> char* CopyLiteral(char* out, const char (&literal)[N]) {
    std::memcpy(out, literal, N - 1);
    return out + N - 1;
}

} // namespace

char* FloatToTrimmedChars(char* out, std::int8_t decimals, std::int8_t minDecimals, double value) {
    if (std::isnan(value)) return CopyLiteral(out, "NAN");
    if (std::isinf(value)) return value < 0 ? CopyLiteral(out, "-INF") : CopyLiteral(out, "INF");

    const int d = decimals < 0 ? 12 : decimals;
    const bool negative = std::signbit(value);
    const double magnitude = std::fabs(value);

    // The magnitude carried to 18 digits: below 10 that is 17 decimals, from 10 on
    // 18 significant digits. `digits` holds them without the point; the first
    // `integerCount` are the integer part, followed by `integerZeros` zeros that
    // stand for places beyond the 18th digit.
    char buffer[64];
    char* digits = buffer;
    std::size_t digitCount = 0;
    std::size_t integerCount = 0;
    std::size_t integerZeros = 0;
    if (magnitude < 10) {
        const auto r =
            std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::fixed, 17);
        // "I...I.FFFFFFFFFFFFFFFFF": close the gap left by the point.
        std::size_t length = static_cast<std::size_t>(r.ptr - buffer);
        std::size_t point = 0;
        while (point < length && buffer[point] != '.')
            ++point;
        integerCount = point;
        for (std::size_t i = point; i + 1 < length; ++i)
            buffer[i] = buffer[i + 1];
        digitCount = point < length ? length - 1 : length;
    } else {
        const auto r = std::to_chars(buffer, buffer + sizeof buffer, magnitude,
                                     std::chars_format::scientific, 17);
        // "D.DDDDDDDDDDDDDDDDDe+XXX" with 18 digits and a positive exponent.
        const char* e = buffer;
        while (e != r.ptr && *e != 'e')
            ++e;
        int exponent = 0;
        const char* x = e + 1;
        if (x != r.ptr && *x == '+') ++x;
        std::from_chars(x, r.ptr, exponent);
        buffer[1] = buffer[0];
        digits = buffer + 1;
        digitCount = static_cast<std::size_t>(e - digits);
        const std::size_t places = static_cast<std::size_t>(exponent) + 1;
        if (places >= digitCount) {
            integerCount = digitCount;
            integerZeros = places - digitCount;
        } else {
            integerCount = places;
        }
    }
    const std::size_t fractionCount = digitCount - integerCount;
    const std::size_t want = static_cast<std::size_t>(d);
    const std::size_t kept = want < fractionCount ? want : fractionCount;
    const bool roundUp = want < fractionCount && digits[integerCount + want] >= '5';

    char* end = out;
    if (negative) *end++ = '-';
    char* const firstDigit = end;
    std::memcpy(end, digits, integerCount);
    end += integerCount;
    std::memset(end, '0', integerZeros);
    end += integerZeros;
    if (d > 0) {
        *end++ = '.';
        std::memcpy(end, digits + integerCount, kept);
        end += kept;
        std::memset(end, '0', want - kept);
        end += want - kept;
    }
    if (roundUp) {
        // Half up on the digit string, carrying leftwards over nines and the point.
        char* at = end;
        bool carry = true;
        while (carry && at > firstDigit) {
            char& c = *--at;
            if (c == '.') continue;
            if (c == '9') {
                c = '0';
            } else {
                ++c;
                carry = false;
            }
        }
        if (carry) {
            std::memmove(firstDigit + 1, firstDigit, static_cast<std::size_t>(end - firstDigit));
            *firstDigit = '1';
            ++end;
        }
    }

    // Trailing zeros of the decimals go, down to the minimum; digits of the integer
    // part are never touched, whatever the minimum.
    int c = d;
    while (c > minDecimals && c > 0 && end - out > 2 && end[-1] == '0') {
        --end;
        --c;
    }
    if (end - out > 1 && end[-1] == '.') --end;
    return end;
}

std::string FloatToTrimmedStr(std::int8_t decimals, std::int8_t minDecimals, double value) {
    char text[MaxTrimmedFloatChars];
    return std::string(text, FloatToTrimmedChars(text, decimals, minDecimals, value));
}

std::string ExtractListItem(std::string_view text, std::int32_t n, char delimiter) {
    if (n <= 0 || text.empty()) return {};
    std::size_t start = 0;
    for (std::int32_t item = 1;; ++item) {
        const std::size_t stop = text.find(delimiter, start);
        if (item == n)
            return std::string(
                text.substr(start, stop == std::string_view::npos ? stop : stop - start));
        // A delimiter at the very end closes the last item and opens none.
        if (stop == std::string_view::npos || stop + 1 == text.size()) return {};
        start = stop + 1;
    }
}
