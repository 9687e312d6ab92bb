#include "preview/SvgText.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

#include "base/Conversions.h"
#include "base/Cp1252.h"

namespace {

constexpr std::array<double, 9> kPowersOfTen = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};

// The shortest fixed digits of `value` without std::to_chars when it is m / 10^k with
// m < 2^49 and k <= 8, the numbers drawings are made of: the smallest such k gives the
// fewest characters, and below 2^49 a double is finer than a quarter of the last
// decimal, so no other string of that length reads back as `value`. False otherwise.
bool AppendShortDecimal(std::string& out, double value) {
    constexpr double kLimit = 562949953421312.0; // 2^49
    const double magnitude = std::fabs(value);
    if (!(magnitude < kLimit)) return false;
    for (std::size_t k = 0; k < kPowersOfTen.size(); ++k) {
        // The nearest integer; a wrong one at a tie fails the test below.
        const double product = magnitude * kPowersOfTen[k];
        if (!(product < kLimit)) return false;
        const double scaled = static_cast<double>(static_cast<std::uint64_t>(product + 0.5));
        // Both operands exact, so the division is the correctly rounded reading of the digits.
        if (k == 0 ? scaled != magnitude : scaled / kPowersOfTen[k] != magnitude) continue;
        const auto digits = static_cast<std::uint64_t>(scaled);
        const auto unit = static_cast<std::uint64_t>(kPowersOfTen[k]);
        char buffer[40];
        char* end = buffer;
        if (value < 0) *end++ = '-';
        end = std::to_chars(end, buffer + sizeof buffer, k == 0 ? digits : digits / unit).ptr;
        if (k > 0) {
            *end++ = '.';
            std::uint64_t fraction = digits % unit;
            for (std::size_t place = k; place > 0; --place) {
                end[place - 1] = static_cast<char>('0' + fraction % 10);
                fraction /= 10;
            }
            end += k;
        }
        out.append(buffer, end);
        return true;
    }
    return false;
}

// Characters that AppendXmlText writes otherwise than as one ASCII byte.
constexpr std::array<bool, 256> kXmlSpecial = [] {
    std::array<bool, 256> special{};
    for (std::size_t c = 0; c < 256; ++c)
        special[c] =
            c < 0x20 || c >= 0x80 || c == '&' || c == '<' || c == '>' || c == '"' || c == '\'';
    return special;
}();

} // namespace

void AppendNumber(std::string& out, double value) {
    if (value == 0) value = 0; // no "-0"
    if (AppendShortDecimal(out, value)) return;
    if (!std::isfinite(value)) value = std::copysign(std::numeric_limits<double>::max(), value);
    // Fixed notation with the shortest digits that read back: the largest double has 309
    // digits, the smallest 324 decimals.
    char buffer[352];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    out.append(buffer, result.ptr);
}

void AppendPlainNumber(std::string& out, double value) {
    if (value == 0) value = 0; // no "-0"
    out += FloatToTrimmedStr(6, 0, value);
}

void AppendNumberAttribute(std::string& out, std::string_view name, double value) {
    out += ' ';
    out += name;
    out += "=\"";
    AppendNumber(out, value);
    out += '"';
}

void AppendClassAttribute(std::string& out, std::string_view cssClass) {
    if (cssClass.empty()) return;
    out += " class=\"";
    out += cssClass;
    out += '"';
}

void AppendXmlText(std::string& out, std::string_view cp1252) {
    std::size_t plain = 0; // the leading run of plain ASCII goes in one piece
    while (plain < cp1252.size() && !kXmlSpecial[static_cast<unsigned char>(cp1252[plain])])
        ++plain;
    out.append(cp1252.data(), plain);
    for (const char c : cp1252.substr(plain)) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&apos;";
            break;
        default:
            if (byte < 0x20 && c != '\t' && c != '\n' && c != '\r')
                out += "\xEF\xBF\xBD";
            else if (byte < 0x80)
                out += c;
            else
                AppendCp1252AsUtf8(out, byte);
        }
    }
}

std::string Shortened(std::string_view cp1252, std::size_t max) {
    if (cp1252.size() <= max || max == 0) return std::string(cp1252.substr(0, max));
    std::string cut(cp1252.substr(0, max - 1));
    cut += '\x85';
    return cut;
}
