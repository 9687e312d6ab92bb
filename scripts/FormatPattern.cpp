#include "scripts/FormatPattern.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "scripts/OutputFrame.h"

// Directive syntax: "%" [index ":"] ["-"] [width] ["." precision] letter, or "%%".
// The pattern gets exactly one argument, the text; directives are matched to arguments
// in order, an index moves the position, and "*" takes an argument of its own. Only
// "s"/"S" can take the text; the other letters that a number format would accept
// (d u e f g n m p x) find a text where they want a number.
//
// Choices for patterns that do not fit the syntax:
//  - a pattern that ends inside a directive ("%", "%5", "%-", "%1:") is a bad format;
//    the message quotes the rest of the pattern from its "%";
//  - "%:s" (an index without digits) reads ":" as the letter, a bad format;
//  - an empty precision ("%.s") is precision 0;
//  - a width above MaxFormatWidth is a bad format, so that "%999999999s" cannot ask for
//    gigabytes of blanks; digit runs stop counting long before they could overflow.

namespace {

constexpr std::uint32_t kDigitRunCap = 1'000'000'000;

struct TNumber {
    bool present = false;
    bool star = false;
    std::uint32_t value = 0;
};

// Digits (saturating at kDigitRunCap) or one "*"; nothing when neither is there.
TNumber ReadNumber(std::string_view pattern, std::size_t& p) {
    TNumber number;
    if (p < pattern.size() && pattern[p] == '*') {
        number.present = number.star = true;
        ++p;
        return number;
    }
    while (p < pattern.size() && pattern[p] >= '0' && pattern[p] <= '9') {
        number.present = true;
        if (number.value < kDigitRunCap)
            number.value = number.value * 10 + static_cast<std::uint32_t>(pattern[p] - '0');
        ++p;
    }
    return number;
}

std::string Quoted(std::string_view directive) {
    return std::string(directive.substr(0, 31));
}

[[noreturn]] void ThrowInvalid(std::string_view directive) {
    throw TScriptError("Format '" + Quoted(directive) + "' invalid or incompatible with argument");
}

[[noreturn]] void ThrowNoArgument(std::string_view directive) {
    throw TScriptError("No argument for format '" + Quoted(directive) + "'");
}

bool IsNumberFormatLetter(char upper) {
    switch (upper) {
    case 'D':
    case 'U':
    case 'E':
    case 'F':
    case 'G':
    case 'N':
    case 'M':
    case 'P':
    case 'X':
        return true;
    default:
        return false;
    }
}

// Reads `pattern` directive by directive: literal(text) for the pattern's own characters,
// directive(d) for each directive, in order. Throws TScriptError at the first bad one.
template <class TLiteral, class TDirective>
void VisitFormat(std::string_view pattern, TLiteral&& literal, TDirective&& directive) {
    std::uint64_t next = 0; // index of the argument the next directive takes; only 0 exists
    std::size_t p = 0;
    while (p < pattern.size()) {
        const std::size_t percent = pattern.find('%', p);
        if (percent == std::string_view::npos) {
            literal(pattern.substr(p));
            break;
        }
        literal(pattern.substr(p, percent - p));
        p = percent + 1;
        if (p < pattern.size() && pattern[p] == '%') {
            literal(std::string_view("%"));
            ++p;
            continue;
        }

        TNumber index;
        bool leftAlign = false;
        TNumber width = ReadNumber(pattern, p);
        if (width.present && !width.star && p < pattern.size() && pattern[p] == ':') {
            index = width;
            ++p;
            width = TNumber{};
        }
        if (!width.present) {
            if (p < pattern.size() && pattern[p] == '-') {
                leftAlign = true;
                ++p;
            }
            width = ReadNumber(pattern, p);
        }
        TNumber precision;
        bool hasPrecision = false;
        if (p < pattern.size() && pattern[p] == '.') {
            ++p;
            hasPrecision = true;
            precision = ReadNumber(pattern, p);
        }
        if (p >= pattern.size()) ThrowInvalid(pattern.substr(percent));
        const char letter = pattern[p++];
        const std::string_view text = pattern.substr(percent, p - percent);

        // Arguments are taken in the order the directive names them.
        if (index.present) next = index.value;
        auto takeArgument = [&] {
            if (next != 0) ThrowNoArgument(text);
            next = 1;
        };
        if (width.star) takeArgument();
        if (precision.star) takeArgument();
        const char upper =
            (letter >= 'a' && letter <= 'z') ? static_cast<char>(letter - 32) : letter;
        if (upper != 'S' && !IsNumberFormatLetter(upper)) ThrowInvalid(text);
        takeArgument();
        if (upper != 'S') ThrowInvalid(text);
        if (width.value > MaxFormatWidth) ThrowInvalid(text);
        directive(
            TFormatDirective{width.value, hasPrecision ? precision.value : UINT32_MAX, leftAlign});
    }
}

} // namespace

std::string FormatWithText(std::string_view pattern, std::string_view arg) {
    std::string result;
    result.reserve(pattern.size() + arg.size());
    VisitFormat(
        pattern, [&](std::string_view text) { result.append(text); },
        [&](const TFormatDirective& d) {
            const std::string_view text = arg.substr(0, d.KeptOf(arg.size()));
            const std::size_t padding = d.PaddingOf(arg.size());
            if (!d.leftAlign) result.append(padding, ' ');
            result.append(text);
            if (d.leftAlign) result.append(padding, ' ');
        });
    return result;
}

TFormatParts FormatParts(std::string_view pattern) {
    TFormatParts parts;
    VisitFormat(
        pattern, [&](std::string_view text) { parts.literal.append(text); },
        [&](const TFormatDirective& d) { parts.directives.push_back(d); });
    return parts;
}
