#include "preview/SvgText.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "base/Conversions.h"
#include "base/Cp1252.h"

void AppendNumber(std::string& out, double value) {
    if (value == 0) value = 0; // no "-0"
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
    for (const char c : cp1252) {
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
