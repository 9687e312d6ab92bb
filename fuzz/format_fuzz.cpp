// The format patterns of NrFormat and DwgFormat. Input: the pattern, a zero byte, the
// text. Properties: nothing but TScriptError escapes; a pattern without "%" gives itself;
// and a pattern of the form that the C library's printf reads the same way (one "%s"
// directive with optional "-", width and precision, and "%%") gives printf's text.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "FuzzCheck.h"
#include "scripts/FormatPattern.h"
#include "scripts/OutputFrame.h"

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Whether the pattern holds exactly one directive "%" ["-"] [width] ["." precision] "s",
// with a width that does not begin with "0" (a flag to printf) and is at most
// MaxFormatWidth, besides "%%".
bool PrintfReadsItAlike(std::string_view pattern) {
    int directives = 0;
    for (std::size_t p = 0; p < pattern.size(); ++p) {
        if (pattern[p] != '%') continue;
        if (++p < pattern.size() && pattern[p] == '%') continue;
        if (p < pattern.size() && pattern[p] == '-') ++p;
        if (p < pattern.size() && pattern[p] == '0') return false;
        const std::size_t widthStart = p;
        while (p < pattern.size() && IsDigit(pattern[p]))
            ++p;
        if (p - widthStart > 4 ||
            (p > widthStart &&
             std::stoul(std::string(pattern.substr(widthStart, p - widthStart))) > MaxFormatWidth))
            return false;
        if (p < pattern.size() && pattern[p] == '.') {
            const std::size_t precisionStart = ++p;
            while (p < pattern.size() && IsDigit(pattern[p]))
                ++p;
            if (p - precisionStart > 4) return false;
        }
        if (p >= pattern.size() || pattern[p] != 's') return false;
        ++directives;
    }
    return directives == 1;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input = AsText(data, size);
    const std::string pattern(TakeField(input, '\0'));
    const std::string text(input);
    std::string result;
    try {
        result = FormatWithText(pattern, text);
    } catch (const TScriptError&) {
        FUZZ_CHECK(pattern.find('%') != std::string::npos);
        return 0;
    }
    if (pattern.find('%') == std::string::npos) FUZZ_CHECK(result == pattern);
    if (PrintfReadsItAlike(pattern) && text.find('\0') == std::string::npos) {
        const int length = std::snprintf(nullptr, 0, pattern.c_str(), text.c_str());
        FUZZ_CHECK(length >= 0);
        std::vector<char> expected(static_cast<std::size_t>(length) + 1);
        std::snprintf(expected.data(), expected.size(), pattern.c_str(), text.c_str());
        FUZZ_CHECK(result == std::string(expected.data(), static_cast<std::size_t>(length)));
    }
    return 0;
}
