/*
 * Cuts DXF text into pairs of group code and value, handing out views instead of copies, so the
 * text must outlive the reader and its pairs. Next takes two lines through TakeLine; Peek stores
 * one pair obtained from Next, and the following Next returns that pair before reading on. A fault
 * is kept in failure_ and ends the reading. The functions after the class interpret a pair's value
 * and use no reader state.
 */
#include "definitions/DxfReader.h"

#include <charconv>

#include "base/Conversions.h"

namespace {

constexpr std::string_view kBinarySentinel = "AutoCAD Binary DXF";
constexpr int kLargestGroupCode = 1071;

std::string_view TrimDxfBlanks(std::string_view text) {
    const auto IsBlank = [](char ch) { return ch == ' ' || ch == '\t'; };
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string LineReason(std::size_t line, const std::string& text) {
    return "line " + std::to_string(line) + ": " + text;
}

} // namespace

TDxfReader::TDxfReader(std::string_view text) : text_(text) {
    if (text_.substr(0, 3) == "\xEF\xBB\xBF") pos_ = 3;
    // Setting the reason here is enough to refuse the file, since Next checks it before taking a
    // line.
    if (text_.substr(pos_, kBinarySentinel.size()) == kBinarySentinel)
        failure_ = "a binary DXF file: only DXF text is read (save it as ASCII DXF)";
}

bool TDxfReader::TakeLine(std::string_view& line) {
    // A line end that closes the text starts no further line, so "0" plus LF counts as one line.
    if (pos_ >= text_.size()) return false;
    std::size_t end = text_.find_first_of("\r\n", pos_);
    if (end == std::string_view::npos) end = text_.size();
    line = text_.substr(pos_, end - pos_);
    pos_ = end;
    if (pos_ < text_.size() && text_[pos_] == '\r') ++pos_;
    if (pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
    ++line_;
    return true;
}

bool TDxfReader::Next(TDxfPair& pair) {
    if (peeked_) {
        pair = *peeked_;
        peeked_.reset();
        return true;
    }
    if (!failure_.empty()) return false;
    std::string_view codeLine;
    if (!TakeLine(codeLine)) return false;
    const std::optional<std::int32_t> code = DxfInteger(codeLine);
    if (!code || *code < 0 || *code > kLargestGroupCode) {
        failure_ = LineReason(line_, "a group code (a whole number from 0 to 1071) was expected, "
                                     "not \"" +
                                         DxfQuoted(codeLine) + "\"");
        return false;
    }
    std::string_view value;
    if (!TakeLine(value)) {
        // The failed TakeLine did not advance line_, so the reason names the group code's line.
        failure_ = LineReason(line_, "the file ends after group code " + std::to_string(*code) +
                                         ", before its value");
        return false;
    }
    pair = {*code, value, line_};
    return true;
}

bool TDxfReader::Peek(TDxfPair& pair) {
    if (!peeked_) {
        TDxfPair next;
        // On failure the caller's pair stays untouched and nothing is stored.
        if (!Next(next)) return false;
        peeked_ = next;
    }
    pair = *peeked_;
    return true;
}

std::string_view DxfName(std::string_view value) {
    return TrimDxfBlanks(value);
}

std::optional<double> DxfReal(std::string_view value) {
    // The shared reader takes a point only, and no empty mantissa or exponent.
    return ParseDecimalNumber(TrimDxfBlanks(value), TNumberSyntax{});
}

std::optional<std::int32_t> DxfInteger(std::string_view value) {
    value = TrimDxfBlanks(value);
    // std::from_chars accepts a minus sign but no plus sign.
    if (!value.empty() && value.front() == '+') value.remove_prefix(1);
    std::int32_t result = 0;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), result);
    // The number must use up the whole text: "12.5" stops at the point and gives no value, and
    // neither does 2147483648, which overflows 32 bits.
    if (value.empty() || error != std::errc() || end != value.data() + value.size())
        return std::nullopt;
    return result;
}

std::string DxfQuoted(std::string_view value) {
    constexpr std::size_t kMost = 24;
    std::string shown;
    for (const char ch : value.substr(0, kMost))
        shown += ch >= ' ' && ch <= '~' ? ch : '?';
    // A value of 30 characters shows its first 24 and then the dots, 27 in all.
    if (value.size() > kMost) shown += "...";
    return shown;
}
