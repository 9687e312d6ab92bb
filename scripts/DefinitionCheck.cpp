#include "scripts/DefinitionCheck.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <unordered_set>

#include "app/uLib/Conversions.h"
#include "definitions/CellLabel.h"
#include "definitions/DefinitionKeys.h"
#include "definitions/DefinitionText.h"
#include "definitions/IniFile.h"
#include "definitions/SheetDefinition.h"
#include "scripts/FormatPattern.h"
#include "scripts/OutputFrame.h"

namespace {

// Above this many cells the checks that walk every cell (repeated labels, the cells a
// selection names) are left out: they would take longer than the scripts themselves.
constexpr std::uint64_t MaxCellsWalked = 1'000'000;

char Upper(char ch) {
    const auto c = static_cast<unsigned char>(ch);
    if (c >= 'a' && c <= 'z') return static_cast<char>(c - 0x20);
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<char>(c - 0x20);
    return ch;
}

std::string Folded(std::string_view text) {
    std::string folded(text);
    for (char& ch : folded)
        ch = Upper(ch);
    return folded;
}

bool IsBlank(char ch) {
    return ch == ' ' || ch == '\t';
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string_view UpToNul(std::string_view text) {
    return text.substr(0, text.find('\0'));
}

std::string Number(std::uint64_t value) {
    return std::to_string(value);
}

// One line of the text as the reader classifies it.
struct TLine {
    enum Kind { Blank, Comment, Section, Key, Other } kind = Blank;
    std::size_t number = 0;
    std::string name;  // section or key name, as the reader takes it
    std::string value; // a key's text after "=", trimmed (quotes as written)
    int section = -1;  // index of the section line it belongs to
};

std::vector<TLine> ScanLines(std::string_view text) {
    std::vector<TLine> lines;
    std::size_t start = 0, number = 0;
    int section = -1;
    while (start < text.size()) {
        std::size_t end = start;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n')
            ++end;
        const std::string_view raw = text.substr(start, end - start);
        start = end + (end + 1 < text.size() && text[end] == '\r' && text[end + 1] == '\n' ? 2 : 1);
        TLine line;
        line.number = ++number;
        const std::string_view content = Trimmed(raw);
        const std::size_t close = raw.rfind(']');
        if (content.empty()) {
            line.kind = TLine::Blank;
        } else if (content.front() == '[' && close != std::string_view::npos) {
            const std::size_t open = raw.find('[');
            line.kind = TLine::Section;
            line.name = Trimmed(UpToNul(raw.substr(open + 1, close > open ? close - open - 1 : 0)));
            section = static_cast<int>(lines.size());
        } else if (content.front() == ';' || content.front() == '#') {
            line.kind = TLine::Comment;
        } else if (raw.find('=') != std::string_view::npos) {
            const std::size_t eq = raw.find('=');
            line.kind = TLine::Key;
            line.name = Trimmed(UpToNul(raw.substr(0, eq)));
            line.value = Trimmed(UpToNul(raw.substr(eq + 1)));
        } else {
            line.kind = TLine::Other;
        }
        line.section = line.kind == TLine::Section ? -1 : section;
        lines.push_back(std::move(line));
    }
    return lines;
}

// Levenshtein distance without regard to letter case.
std::size_t Distance(std::string_view a, std::string_view b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j)
        row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1,
                               diagonal + (Upper(a[i - 1]) == Upper(b[j - 1]) ? 0 : 1)});
            diagonal = above;
        }
    }
    return row[b.size()];
}

std::string Bracketed(std::string_view name) {
    return "[" + std::string(name) + "]";
}

class TChecker {
public:
    TChecker(std::string_view bytes, const TCheckRequest& request)
        : bytes_(bytes), decoded_(DecodeDefinitionText(bytes)), lines_(ScanLines(decoded_)),
          ini_(TIniFile::FromText(bytes)), request_(request) {}

    std::vector<TFinding> Run() {
        CheckText();
        if (request_.section) {
            CheckSection(*request_.section);
        } else {
            std::unordered_set<std::string> checked;
            for (const TLine& line : lines_)
                if (line.kind == TLine::Section && checked.insert(Folded(line.name)).second)
                    CheckSection(line.name);
        }
        return std::move(findings_);
    }

private:
    void Add(std::size_t line, std::string section, std::string text) {
        findings_.push_back({line, std::move(section), std::move(text)});
    }

    // The first section line of that name, or null.
    const TLine* SectionLine(std::string_view name) const {
        const std::string folded = Folded(Trimmed(UpToNul(name)));
        for (const TLine& line : lines_)
            if (line.kind == TLine::Section && Folded(line.name) == folded) return &line;
        return nullptr;
    }
    int SectionIndex(const TLine* line) const {
        return line ? static_cast<int>(line - lines_.data()) : -2;
    }
    // The first key line of that name in the section's first occurrence, or null.
    const TLine* KeyLine(const TLine* section, std::string_view key) const {
        const int index = SectionIndex(section);
        const std::string folded = Folded(key);
        for (const TLine& line : lines_)
            if (line.kind == TLine::Key && line.section == index && Folded(line.name) == folded)
                return &line;
        return nullptr;
    }

    // Characters the text's encoding has and Windows-1252 has not come out as "?".
    void CheckEncoding() {
        if (decoded_ == bytes_) return;
        const bool utf16 = bytes_.size() >= 2 && static_cast<unsigned char>(bytes_[0]) == 0xFF &&
                           static_cast<unsigned char>(bytes_[1]) == 0xFE;
        std::size_t marksBefore = 0;
        if (utf16) {
            for (std::size_t i = 2; i + 1 < bytes_.size(); i += 2)
                if (bytes_[i] == '?' && bytes_[i + 1] == '\0') ++marksBefore;
        } else {
            marksBefore = static_cast<std::size_t>(std::count(bytes_.begin(), bytes_.end(), '?'));
        }
        const auto marksAfter =
            static_cast<std::size_t>(std::count(decoded_.begin(), decoded_.end(), '?'));
        if (marksAfter > marksBefore)
            Add(0, "",
                std::string("the file is ") + (utf16 ? "UTF-16" : "UTF-8") + " and " +
                    Number(marksAfter - marksBefore) +
                    " of its characters have no Windows-1252 form: they read as \"?\"");
    }

    void CheckText() {
        CheckEncoding();
        std::map<std::string, std::size_t> sections;
        for (const TLine& line : lines_) {
            if (line.kind == TLine::Key && line.section < 0)
                Add(line.number, "",
                    "key line before the first section: it belongs to no section and is not read");
            else if (line.kind == TLine::Other)
                Add(line.number, "",
                    "line is neither a section, a key nor a comment (\";\"): it is not read");
            else if (line.kind == TLine::Section) {
                const auto [it, first] = sections.emplace(Folded(line.name), line.number);
                if (!first)
                    Add(line.number, "",
                        "section " + Bracketed(line.name) + " repeats the one on line " +
                            Number(it->second) + "; only that first one is read");
            }
        }
    }

public:
    std::string MissingText(const std::string& section, const std::string& fallback) const {
        std::string text = "section " + Bracketed(section) +
                           " is not in the file: the result is built from the built-in "
                           "defaults and the fallback section " +
                           Bracketed(fallback);
        const auto nearest = NearestNames(section, SectionNames());
        if (!nearest.empty()) {
            text += "; did you mean ";
            for (std::size_t i = 0; i < nearest.size(); ++i)
                text += (i ? ", " : "") + Bracketed(nearest[i]);
            text += "?";
        }
        return text;
    }
    bool HasSection(std::string_view section) const { return SectionLine(section) != nullptr; }
    std::size_t LineNumber(std::string_view section, std::string_view key) const {
        const TLine* line = SectionLine(section);
        if (line && !key.empty()) line = KeyLine(line, key);
        return line ? line->number : 0;
    }
    std::string FallbackOf(std::string_view section) const {
        return ini_.ReadString(section, "Default", "Default");
    }

private:
    std::vector<std::string> SectionNames() const {
        std::vector<std::string> names;
        for (const TLine& line : lines_)
            if (line.kind == TLine::Section) names.push_back(line.name);
        return names;
    }

    void CheckSection(const std::string& section) {
        const std::size_t first = findings_.size();
        if (section.empty()) {
            Add(0, section,
                "no section is named: the window then reuses the values of the previous "
                "request, and the header says \"from []\"");
            return;
        }
        const TLine* chosen = SectionLine(section);
        const std::string fallback = ini_.ReadString(section, "Default", "Default");
        const TLine* fallbackLine = SectionLine(fallback);
        if (!chosen) Add(0, section, MissingText(section, fallback));
        if (const TLine* defaultKey = KeyLine(chosen, "Default"); defaultKey && !fallbackLine)
            Add(defaultKey->number, section,
                "the fallback section " + Bracketed(fallback) + " does not exist");
        if (fallbackLine && fallbackLine != chosen)
            if (const TLine* defaultKey = KeyLine(fallbackLine, "Default"))
                Add(defaultKey->number, section,
                    "Default in the fallback section " + Bracketed(fallback) +
                        " is not followed: only the chosen section's Default counts");
        if (chosen) CheckKeyLines(chosen, section);
        for (const TDefinitionKey& key : DefinitionKeys())
            CheckValue(key, chosen, fallbackLine, section, fallback);
        CheckResolved(chosen, fallbackLine, section);
        std::stable_sort(findings_.begin() + static_cast<std::ptrdiff_t>(first), findings_.end(),
                         [](const TFinding& a, const TFinding& b) { return a.line < b.line; });
    }

    void CheckKeyLines(const TLine* section, const std::string& name) {
        const int index = SectionIndex(section);
        std::map<std::string, std::size_t> seen;
        std::vector<std::string> known;
        for (const TDefinitionKey& key : DefinitionKeys())
            known.emplace_back(key.name);
        for (const TLine& line : lines_) {
            if (line.kind != TLine::Key || line.section != index) continue;
            const auto [it, first] = seen.emplace(Folded(line.name), line.number);
            if (!first) {
                Add(line.number, name,
                    "key " + line.name + " repeats the one on line " + Number(it->second) +
                        "; only that first one is read");
                continue;
            }
            if (FindDefinitionKey(line.name)) continue;
            std::string text = "unknown key " + line.name + ": no part of the program reads it";
            const auto nearest = NearestNames(line.name, known);
            if (!nearest.empty()) text += "; did you mean " + nearest.front() + "?";
            Add(line.number, name, text);
        }
    }

    // What a value that cannot be read as its type gives instead.
    std::string Instead(const TDefinitionKey& key, const TLine* fallbackKey,
                        const std::string& fallback) const {
        if (fallbackKey) return "the value of " + Bracketed(fallback) + " is used";
        return "the default " + DefaultDescription(key) + " is used";
    }

    static std::string IntegerProblem(std::string_view value) {
        std::string_view digits = Trimmed(value);
        if (!digits.empty() && (digits.front() == '+' || digits.front() == '-'))
            digits.remove_prefix(1);
        if (!digits.empty() &&
            std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return "is out of the range of a 32-bit integer";
        if (!std::isnan(StrToFloatDot(std::string(value), std::nan(""))))
            return "is not an integer (it has decimals)";
        return "is not a number";
    }

    void CheckValue(const TDefinitionKey& key, const TLine* chosen, const TLine* fallbackLine,
                    const std::string& section, const std::string& fallback) {
        if (key.type != TKeyType::Integer && key.type != TKeyType::Float &&
            key.type != TKeyType::NumberText)
            return;
        const TLine* inChosen = KeyLine(chosen, key.name);
        const TLine* inFallback =
            fallbackLine != chosen ? KeyLine(fallbackLine, key.name) : nullptr;
        const auto readable = [&](std::string_view from) {
            switch (key.type) {
            case TKeyType::Integer:
                return ini_.ReadInteger(from, key.name, 0) == ini_.ReadInteger(from, key.name, 1);
            case TKeyType::Float:
                return ini_.ReadFloat(from, key.name, 0, request_.decimalSeparator) ==
                       ini_.ReadFloat(from, key.name, 1, request_.decimalSeparator);
            default:
                return !std::isnan(
                    StrToFloatDot(ini_.ReadString(from, key.name, ""), std::nan("")));
            }
        };
        const auto problem = [&](const std::string& value) {
            if (key.type == TKeyType::Integer) return IntegerProblem(value);
            if (key.type == TKeyType::Float) {
                const char other = request_.decimalSeparator == '.' ? ',' : '.';
                if (!std::isnan(StrToFloatDot(value, std::nan(""))) &&
                    value.find(other) != std::string::npos)
                    return std::string("uses \"") + other +
                           "\" where your decimal separator is \"" + request_.decimalSeparator +
                           "\"";
                return std::string("is not a number");
            }
            return std::string("is not a number");
        };
        const auto report = [&](const TLine* line, std::string_view from,
                                bool fallbackStillCounts) {
            const std::string value = ini_.ReadString(from, key.name, "");
            if (value.empty() && key.type == TKeyType::Float) return; // empty: the default, quietly
            const bool fallbackReadable = fallbackStillCounts && inFallback && readable(fallback);
            const std::string instead =
                key.type == TKeyType::NumberText
                    ? std::string("1 is used")
                    : Instead(key, fallbackReadable ? inFallback : nullptr, fallback);
            Add(line->number, section,
                std::string(key.name) + "=" + value + " " + problem(value) + ": " + instead);
        };
        if (inChosen && !readable(section))
            report(inChosen, section, true);
        else if (!inChosen && inFallback && !readable(fallback))
            report(inFallback, fallback, false);
    }

    // The line whose value a resolved key has, or the section's own line.
    std::size_t LineOf(std::string_view key, const TLine* chosen, const TLine* fallbackLine) const {
        if (const TLine* line = KeyLine(chosen, key)) return line->number;
        if (fallbackLine != chosen)
            if (const TLine* line = KeyLine(fallbackLine, key)) return line->number;
        return chosen ? chosen->number : 0;
    }

    void CheckResolved(const TLine* chosen, const TLine* fallbackLine, const std::string& section) {
        TSheetDefinition def;
        LoadSheetDefinition(def, section, ini_, request_.decimalSeparator);
        const std::string xl = ini_.ReadString(
            section, "Xl",
            ini_.ReadString(ini_.ReadString(section, "Default", "Default"), "Xl", ""));
        const std::string yl = ini_.ReadString(
            section, "Yl",
            ini_.ReadString(ini_.ReadString(section, "Default", "Default"), "Yl", ""));
        CheckLabelText("Xl", xl, "Xn", def.Xn, "columns", chosen, fallbackLine, section);
        CheckLabelText("Yl", yl, "Yn", def.Yn, "rows", chosen, fallbackLine, section);

        const std::uint64_t cells = CellCount(def.Xn, def.Yn);
        if (cells > MaxOutputLines)
            Add(LineOf("Xn", chosen, fallbackLine), section,
                "the grid has " + Number(cells) +
                    " cells: the scripts would be refused as too large");
        if (def.Xs == 0 || def.Ys == 0)
            Add(LineOf(def.Xs == 0 ? "Xs" : "Ys", chosen, fallbackLine), section,
                std::string(def.Xs == 0 ? "Xs" : "Ys") +
                    "=0: the cross script (KRYSS) produces nothing");

        const std::string firstLabel = cells > 0 ? CellLabel(def, def.PrefixC, 0, 0) : "";
        for (const char* key : {"DwgFormat", "NrFormat"}) {
            const std::string& pattern = key[0] == 'D' ? def.DwgFormat : def.NrFormat;
            if (pattern.empty() || cells == 0) continue;
            try {
                FormatWithText(pattern, firstLabel);
            } catch (const TScriptError& error) {
                Add(LineOf(key, chosen, fallbackLine), section,
                    std::string(key) + ": the save script would stop with \"" + error.what() +
                        "\"");
            }
        }
        if (cells == 0 || cells > MaxCellsWalked) return;

        // Every cell's label once: repeated labels, and the cells the selection names.
        const auto columns = ColumnLabels(def, def.Xn);
        const auto rows = RowLabels(def, def.Yn);
        std::unordered_set<std::string> labels;
        std::string repeated;
        for (const auto& column : columns)
            for (const auto& row : rows) {
                std::string label = JoinCellLabel(def, def.PrefixC, column, row);
                if (!labels.insert(label).second && repeated.empty()) repeated = label;
            }
        if (!repeated.empty())
            Add(LineOf(def.XlIsList || !xl.empty() ? "Xl" : "Yl", chosen, fallbackLine), section,
                "two cells share the label " + repeated +
                    ": their saved drawings replace each "
                    "other");
        std::string_view selection = def.NrUrval;
        std::vector<std::string> unknown;
        while (!selection.empty()) {
            const std::size_t comma = selection.find(',');
            const std::string_view entry = Trimmed(selection.substr(0, comma));
            selection =
                comma == std::string_view::npos ? std::string_view() : selection.substr(comma + 1);
            if (!entry.empty() && !labels.count(std::string(entry)) && unknown.size() < 10)
                unknown.emplace_back(entry);
        }
        if (!unknown.empty()) {
            std::string text = "NrUrval names ";
            for (std::size_t i = 0; i < unknown.size(); ++i)
                text += (i ? ", " : "") + unknown[i];
            text += unknown.size() == 1 ? ", which is no cell of the grid"
                                        : ", which are no cells of the grid";
            Add(LineOf("NrUrval", chosen, fallbackLine), section, text);
        }
    }

    void CheckLabelText(const char* key, const std::string& labels, const char* countKey,
                        std::int32_t count, const char* what, const TLine* chosen,
                        const TLine* fallbackLine, const std::string& section) {
        if (labels.empty() || count <= 0) return;
        if (labels.size() < static_cast<std::size_t>(count)) {
            Add(LineOf(key, chosen, fallbackLine), section,
                std::string(key) + " holds fewer labels than " + countKey + "=" +
                    std::to_string(count) + " " + what +
                    ": the default sequence replaces all of them");
            return;
        }
        if (labels.find(',') == std::string::npos) return;
        const std::size_t items =
            static_cast<std::size_t>(std::count(labels.begin(), labels.end(), ',')) +
            (labels.back() == ',' ? 0 : 1);
        if (items < static_cast<std::size_t>(count))
            Add(LineOf(key, chosen, fallbackLine), section,
                std::string(key) + " lists " + std::to_string(items) + " labels for " + countKey +
                    "=" + std::to_string(count) + " " + what +
                    ": the others are labelled with their number");
    }

    std::string_view bytes_;
    std::string decoded_;
    std::vector<TLine> lines_;
    TIniFile ini_;
    TCheckRequest request_;
    std::vector<TFinding> findings_;
};

} // namespace

std::vector<TFinding> CheckDefinitions(std::string_view bytes, const TCheckRequest& request) {
    return TChecker(bytes, request).Run();
}

std::optional<std::string> MissingSectionFinding(std::string_view bytes, std::string_view section) {
    const TChecker checker(bytes, {});
    if (section.empty() || checker.HasSection(section)) return std::nullopt;
    return checker.MissingText(std::string(section), checker.FallbackOf(section));
}

std::size_t DefinitionLine(std::string_view bytes, std::string_view section, std::string_view key) {
    return TChecker(bytes, {}).LineNumber(section, key);
}

std::vector<std::string> NearestNames(std::string_view name,
                                      const std::vector<std::string>& candidates) {
    // A slip is a few letters: a third of the name, at least 1 and at most 3.
    const std::size_t limit = std::clamp<std::size_t>(name.size() / 3, 1, 3);
    std::vector<std::pair<std::size_t, std::string>> near;
    for (const std::string& candidate : candidates) {
        const std::size_t distance = Distance(name, candidate);
        if (distance <= limit && Folded(candidate) != Folded(name))
            near.emplace_back(distance, candidate);
    }
    std::stable_sort(near.begin(), near.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // Only the nearest: a farther name beside a near one is noise.
    std::vector<std::string> names;
    for (auto& [distance, candidate] : near)
        if (names.size() < 3 && distance == near.front().first &&
            std::find(names.begin(), names.end(), candidate) == names.end())
            names.push_back(std::move(candidate));
    return names;
}
