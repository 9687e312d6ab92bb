/*
 * Cuts a text at its own "\n" and fills each piece greedily, word by word, measuring with the
 * caller's function and appending to one shared output string.
 */
#include "window/WrappedText.h"

namespace {

// One line of the text (no "\n" in it) broken at spaces.
void WrapLine(std::string_view line, long long maxWidth,
              const std::function<long long(std::string_view)>& width, std::string_view lineBreak,
              std::string& out) {
    std::string_view current; // the line being filled: a piece of `line`
    std::size_t at = 0;
    while (at < line.size()) {
        const std::size_t wordStart = line.find_first_not_of(' ', at);
        // Only spaces remain, so trailing ones never reach the output.
        if (wordStart == std::string_view::npos) break;
        std::size_t wordEnd = line.find(' ', wordStart);
        if (wordEnd == std::string_view::npos) wordEnd = line.size();
        if (current.empty()) {
            current = line.substr(wordStart, wordEnd - wordStart);
        } else {
            const std::size_t start = static_cast<std::size_t>(current.data() - line.data());
            // Measured whole from the line's first word, inner spaces included: at one unit per
            // character and a limit of 6, "ab  cd" (6) fits, but "ab  cd ef" (9) puts "ef" on a
            // new line.
            const std::string_view longer = line.substr(start, wordEnd - start);
            if (width(longer) <= maxWidth) {
                current = longer;
            } else {
                out.append(current);
                out.append(lineBreak);
                current = line.substr(wordStart, wordEnd - wordStart);
            }
        }
        at = wordEnd;
    }
    // No break follows here, as the caller adds one per "\n"; a blank line appends nothing and so
    // stays blank.
    out.append(current);
}

} // namespace

std::string WrappedAtSpaces(std::string_view text, long long maxWidth,
                            const std::function<long long(std::string_view)>& width,
                            std::string_view lineBreak) {
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find('\n', start);
        WrapLine(text.substr(start, end == std::string_view::npos ? end : end - start), maxWidth,
                 width, lineBreak, out);
        if (end == std::string_view::npos) break;
        out.append(lineBreak);
        start = end + 1;
    }
    return out;
}
