#include "window/SectionKeyEdit.h"

#include <algorithm>

#include "definitions/IniLexer.h"

namespace {

// Where line `line` of `text` ends (before its line break) and where the next one starts.
struct TLineEnd {
    std::size_t end = 0;
    std::size_t next = 0;
};

TLineEnd LineEndAfter(std::string_view text, std::size_t pos) {
    std::size_t end = pos;
    while (end < text.size() && text[end] != '\r' && text[end] != '\n')
        ++end;
    std::size_t next = end;
    if (next < text.size()) {
        if (text[next] == '\r' && next + 1 < text.size() && text[next + 1] == '\n') ++next;
        ++next;
    }
    return {end, next};
}

std::size_t OffsetIn(std::string_view text, std::string_view piece) {
    return static_cast<std::size_t>(piece.data() - text.data());
}

// Sets one key in `text`; false when the section is not there.
bool SetKey(std::string& text, std::string_view section, std::string_view key,
            std::string_view value) {
    const std::string_view view(text);
    const std::string_view asked = AskedSectionName(section);
    TIniLexer lexer(view);
    TIniLine line;
    bool inSection = false, found = false;
    std::size_t lastFilledEnd = 0; // where the section's last line that is not blank ends
    while (lexer.Next(line)) {
        if (line.kind == TIniLineKind::Section) {
            if (inSection) break;
            if (!found && SameName(line.name, asked)) {
                inSection = found = true;
                lastFilledEnd = LineEndAfter(view, OffsetIn(view, line.text)).end;
            }
            continue;
        }
        if (!inSection || line.kind == TIniLineKind::Blank) continue;
        const std::size_t start = OffsetIn(view, line.text);
        const TLineEnd end = LineEndAfter(view, start);
        lastFilledEnd = end.end;
        if (line.kind != TIniLineKind::Key || !SameName(line.name, key)) continue;
        std::size_t valueStart = view.find('=', start) + 1;
        while (valueStart < end.end && (view[valueStart] == ' ' || view[valueStart] == '\t'))
            ++valueStart;
        text.replace(valueStart, end.end - valueStart, value);
        return true;
    }
    if (!found) return false;
    std::string added = "\r\n";
    added.append(key).append("=").append(value);
    text.insert(lastFilledEnd, added);
    return true;
}

TTextPlace PlaceOf(std::string_view text, std::size_t offset) {
    TTextPlace place;
    std::size_t lineStart = 0;
    for (std::size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n' || (text[i] == '\r' && (i + 1 >= text.size() || text[i + 1] != '\n'))) {
            ++place.line;
            lineStart = i + 1;
        }
    }
    place.column = offset - lineStart;
    return place;
}

} // namespace

std::string Replaced(std::string_view text, const TTextReplacement& edit) {
    std::string out(text.substr(0, edit.at));
    out += edit.inserted;
    out += text.substr(edit.at + edit.removed);
    return out;
}

std::optional<TTextReplacement> SectionKeysEdit(std::string_view text, std::string_view section,
                                                const std::vector<TKeyValue>& values) {
    std::string changed(text);
    for (const auto& [key, value] : values) {
        // A value is one line: a line break would add lines the user never typed.
        const std::string_view line =
            std::string_view(value).substr(0, value.find_first_of("\r\n"));
        if (!SetKey(changed, section, key, line)) return std::nullopt;
    }
    // The one range that covers every change: what lies before and after it is unchanged.
    const std::size_t shorter = std::min(text.size(), changed.size());
    std::size_t head = 0;
    while (head < shorter && text[head] == changed[head])
        ++head;
    if (head == text.size() && head == changed.size()) return std::nullopt;
    std::size_t tail = 0;
    while (tail < shorter - head &&
           text[text.size() - 1 - tail] == changed[changed.size() - 1 - tail])
        ++tail;
    // A range never splits a CR LF pair, so that its lines and columns name real places.
    if (head > 0 && head < text.size() && text[head - 1] == '\r' && text[head] == '\n') --head;
    const std::size_t tailStart = text.size() - tail;
    if (tail > 0 && tailStart > 0 && text[tailStart - 1] == '\r' && text[tailStart] == '\n') --tail;
    TTextReplacement edit;
    edit.at = head;
    edit.removed = text.size() - tail - head;
    edit.inserted = changed.substr(head, changed.size() - tail - head);
    edit.from = PlaceOf(text, head);
    edit.to = PlaceOf(text, head + edit.removed);
    return edit;
}

std::optional<TTextReplacement> SectionKeyEdit(std::string_view text, std::string_view section,
                                               std::string_view key, std::string_view value) {
    return SectionKeysEdit(text, section, {{std::string(key), std::string(value)}});
}
