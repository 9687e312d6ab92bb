#include "scripts/DefinitionCheck.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <new>
#include <unordered_map>
#include <variant>

#include "base/Conversions.h"
#include "definitions/CellLabel.h"
#include "definitions/DefinitionKeys.h"
#include "definitions/DefinitionText.h"
#include "definitions/IniFile.h"
#include "definitions/IniLexer.h"
#include "definitions/KeyEntries.h"
#include "definitions/NearestName.h"
#include "definitions/SheetDefinition.h"
#include "scripts/AreaCheck.h"
#include "scripts/AreaSelection.h"
#include "scripts/CellLabelSearch.h"
#include "scripts/FormatPattern.h"
#include "scripts/Generators.h"
#include "scripts/OutputFrame.h"
#include "scripts/ScriptValues.h"
#include "scripts/SheetCells.h"
#include "scripts/SheetIndex.h"

namespace {

// Above this many cells the checks of the cells' labels (repeated labels, the cells a
// selection names) are left out of a section: the search for a repeated label walks
// every cell. A check of every section walks at most MaxCellsWalkedInAll cells in all,
// so that a small file of many large grids is checked quickly too.
constexpr std::uint64_t MaxCellsWalked = 1'000'000;
constexpr std::uint64_t MaxCellsWalkedInAll = 4'000'000;

std::string Number(std::uint64_t value) {
    return std::to_string(value);
}

// 2,047 rather than 2047, as a reader takes in a long number at a glance.
std::string Thousands(std::uint64_t value) {
    const std::string digits = std::to_string(value);
    std::string text;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) text += ',';
        text += digits[i];
    }
    return text;
}

std::string Bracketed(std::string_view name) {
    return "[" + std::string(name) + "]";
}

// Lines that the user meant as comments: the reader takes ";k=v" for a key that nothing
// reads, which is what a comment is.
bool IsComment(std::string_view lineText) {
    return !lineText.empty() && (lineText.front() == ';' || lineText.front() == '#');
}

bool SameSection(const TIniSection& a, const TIniSection& b) {
    return a && b && a.Line() == b.Line();
}

class TChecker {
public:
    TChecker(const TIniFile& ini, const TCheckRequest& request) : ini_(ini), request_(request) {}

    // Each group of findings (the text's, then each section's) goes to `found` once it is
    // complete and sorted.
    void Run(const std::function<void(TFinding&&)>& found) {
        const auto handOver = [&] {
            for (TFinding& finding : findings_)
                found(std::move(finding));
            findings_.clear();
        };
        sectionLines_ = ini_.SectionLines();
        CheckText();
        handOver();
        if (request_.section) {
            CheckSection(*request_.section);
            handOver();
        } else {
            for (const TIniSectionLine& line : sectionLines_)
                if (line.firstLine == line.line) {
                    CheckSection(std::string(line.name));
                    handOver();
                }
        }
    }

    std::string MissingText(std::string_view section, std::string_view fallback) const {
        std::string text = "section " + Bracketed(section) +
                           " is not in the file: the result is built from the built-in "
                           "defaults and the fallback section " +
                           Bracketed(fallback);
        std::vector<std::string_view> names;
        for (const TIniSectionLine& line : ini_.SectionLines())
            names.push_back(line.name);
        const auto nearest = NearestNames(section, names);
        if (!nearest.empty()) {
            text += "; did you mean ";
            for (std::size_t i = 0; i < nearest.size(); ++i)
                text += (i ? ", " : "") + Bracketed(nearest[i]);
            text += "?";
        }
        return text;
    }

private:
    std::unordered_map<std::string, TAreaRead> areas_; // by native path

    void Add(std::size_t line, std::string section, std::string text) {
        findings_.push_back({line, std::move(section), std::move(text)});
    }

    static std::size_t LineIn(const TIniSection& section, std::string_view key) {
        const std::optional<TIniEntry> entry = section.Find(key);
        return entry ? entry->line : 0;
    }

    // Characters the text's encoding has and Windows-1252 has not came out as "?".
    // A file that holds UTF-8 letters but is not UTF-8 as a whole reads as Windows-1252:
    // its UTF-8 letters then read as two or three characters each.
    void CheckEncoding() {
        const TTextEncoding& encoding = ini_.Encoding();
        if (encoding.lostCharacters != 0)
            Add(0, "",
                std::string("the file is ") +
                    (encoding.form == TTextEncoding::TForm::Utf16Le ? "UTF-16" : "UTF-8") +
                    " and " + Number(encoding.lostCharacters) +
                    " of its characters have no Windows-1252 form: they read as \"?\"");
        if (encoding.firstNonUtf8Line != 0)
            Add(encoding.firstNonUtf8Line, "",
                "the file holds UTF-8 letters, but this line is not UTF-8, so the whole file was "
                "read as Windows-1252: each UTF-8 letter reads as two or three characters "
                "(\xD6 as \xC3\x96)");
    }

    // The text as a whole, line by line as the reader reads it.
    void CheckText() {
        CheckEncoding();
        bool inSection = false;
        TIniLine line;
        for (TIniLexer lexer(ini_.Text()); lexer.Next(line);) {
            if (line.kind == TIniLineKind::Section)
                inSection = true;
            else if (IsComment(line.text))
                continue;
            else if (line.kind == TIniLineKind::Key && !inSection)
                Add(line.number, "",
                    "key line before the first section: it belongs to no section and is not read");
            else if (line.kind == TIniLineKind::Other)
                Add(line.number, "",
                    "line is neither a section, a key nor a comment (\";\"): it is not read");
        }
        for (const TIniSectionLine& section : sectionLines_)
            if (section.firstLine != section.line)
                Add(section.line, "",
                    "section " + Bracketed(section.name) + " repeats the one on line " +
                        Number(section.firstLine) + "; only that first one is read");
        std::stable_sort(findings_.begin(), findings_.end(),
                         [](const TFinding& a, const TFinding& b) { return a.line < b.line; });
    }

    // One section as the check looks at it: the section, its fallback section (none when
    // that is the section itself or is missing) and the line of each key in both.
    struct TCheckedSection {
        const std::string& name;
        TIniSection chosen;
        std::string fallbackName;
        TIniSection fallback;
        TKeyEntries inChosen, inFallback;

        // The line a text key's value is read from: its own in either section, or else
        // that of the key its default is; null for a built-in default.
        const TIniEntry* SourceOf(std::size_t index) const {
            while (index < DefinitionKeyCount) {
                if (const auto& entry = inChosen.Of(index)) return &*entry;
                if (const auto& entry = inFallback.Of(index)) return &*entry;
                const TDefinitionKey& key = DefinitionKeys()[index];
                if (key.defaultKind != TKeyDefault::FromKey) return nullptr;
                index = DefinitionKeyIndex(key.defaultValue);
            }
            return nullptr;
        }

        // The value of a key as written in the section or its fallback section, empty when
        // neither has it.
        std::string Text(std::string_view key) const {
            const std::size_t index = DefinitionKeyIndex(key);
            const auto& entry = inChosen.Of(index) ? inChosen.Of(index) : inFallback.Of(index);
            return entry ? std::string(entry->value) : std::string();
        }

        // The line whose value a resolved key has, or the section's own line.
        std::size_t LineOf(std::string_view key) const {
            const std::size_t index = DefinitionKeyIndex(key);
            if (const auto& entry = inChosen.Of(index)) return entry->line;
            if (const auto& entry = inFallback.Of(index)) return entry->line;
            return chosen.Line();
        }
    };

    void CheckSection(const std::string& section) {
        const std::size_t first = findings_.size();
        if (section.empty()) {
            Add(0, section,
                "no section is named: the window then reuses the values of the previous "
                "request, and the header says \"from []\"");
            return;
        }
        const TIniSection chosen = ini_.Section(section);
        std::string fallbackName = chosen.ReadString("Default", "Default");
        const TIniSection fallbackSection = ini_.Section(fallbackName);
        if (!chosen) Add(0, section, MissingText(section, fallbackName));
        if (const std::size_t line = LineIn(chosen, "Default"); line != 0 && !fallbackSection)
            Add(line, section,
                "the fallback section " + Bracketed(fallbackName) + " does not exist");
        const TIniSection fallback =
            SameSection(fallbackSection, chosen) ? TIniSection() : fallbackSection;
        if (const std::size_t line = LineIn(fallback, "Default"))
            Add(line, section,
                "Default in the fallback section " + Bracketed(fallbackName) +
                    " is not followed: only the chosen section's Default counts");
        const TCheckedSection checked{section,
                                      chosen,
                                      std::move(fallbackName),
                                      fallback,
                                      TKeyEntries(chosen),
                                      TKeyEntries(fallback)};
        if (chosen) CheckKeyLines(checked);
        const auto keys = DefinitionKeys();
        for (std::size_t i = 0; i < keys.size(); ++i)
            CheckValue(keys[i], checked.inChosen.Of(i), checked.inFallback.Of(i), checked);
        CheckCutValues(checked);
        CheckResolved(checked);
        std::stable_sort(findings_.begin() + static_cast<std::ptrdiff_t>(first), findings_.end(),
                         [](const TFinding& a, const TFinding& b) { return a.line < b.line; });
    }

    void CheckKeyLines(const TCheckedSection& checked) {
        for (const TIniEntry& entry : checked.chosen.Entries()) {
            if (IsComment(entry.name)) continue;
            // Only the first of a name is read.
            const std::size_t index = DefinitionKeyIndex(entry.name);
            const std::size_t firstLine = index < DefinitionKeyCount
                                              ? checked.inChosen.Of(index)->line
                                              : LineIn(checked.chosen, entry.name);
            if (firstLine != entry.line) {
                Add(entry.line, checked.name,
                    "key " + std::string(entry.name) + " repeats the one on line " +
                        Number(firstLine) + "; only that first one is read");
                continue;
            }
            if (index < DefinitionKeyCount) continue;
            std::string text =
                "unknown key " + std::string(entry.name) + ": no part of the program reads it";
            const auto nearest = NearestNames(entry.name, DefinitionKeyNames(), 1);
            if (!nearest.empty()) text += "; did you mean " + nearest.front() + "?";
            Add(entry.line, checked.name, text);
        }
    }

    // What a value that cannot be read as its type gives instead.
    static std::string Instead(const TDefinitionKey& key, bool fallbackUsed,
                               const std::string& fallback) {
        if (fallbackUsed) return "the value of " + Bracketed(fallback) + " is used";
        return "the default " + DefaultDescription(key) + " is used";
    }

    static std::string IntegerProblem(std::string_view value) {
        std::string_view digits = TrimIniBlanks(value);
        if (!digits.empty() && (digits.front() == '+' || digits.front() == '-'))
            digits.remove_prefix(1);
        if (!digits.empty() &&
            std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return "is out of the range of a 32-bit integer";
        if (!std::isnan(StrToFloatDot(std::string(value), std::nan(""))))
            return "is not an integer (it has decimals)";
        return "is not a number";
    }

    // A number key whose value in the chosen section, or else in the fallback section,
    // cannot be read as its type.
    void CheckValue(const TDefinitionKey& key, const std::optional<TIniEntry>& inChosen,
                    const std::optional<TIniEntry>& inFallback, const TCheckedSection& checked) {
        if (key.type != TKeyType::Integer && key.type != TKeyType::Float &&
            key.type != TKeyType::NumberText)
            return;
        if (!inChosen && !inFallback) return;
        const auto readable = [&](const TIniEntry& entry) {
            switch (key.type) {
            case TKeyType::Integer:
                return IniInteger(entry.value).has_value();
            case TKeyType::Float:
                return entry.value.empty() || IniFloat(entry.value, request_.decimalSeparator);
            default:
                return !std::isnan(StrToFloatDot(std::string(entry.value), std::nan("")));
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
            }
            return std::string("is not a number");
        };
        const auto report = [&](const TIniEntry& entry, bool fallbackStillCounts) {
            const std::string value(entry.value);
            const bool fallbackUsed = fallbackStillCounts && inFallback && readable(*inFallback) &&
                                      !inFallback->value.empty();
            const std::string instead = key.type == TKeyType::NumberText
                                            ? std::string("1 is used")
                                            : Instead(key, fallbackUsed, checked.fallbackName);
            Add(entry.line, checked.name,
                std::string(key.name) + "=" + value + " " + problem(value) + ": " + instead);
        };
        // An empty number (Xo, Yo) gives the default quietly.
        if (inChosen && !readable(*inChosen))
            report(*inChosen, true);
        else if (!inChosen && inFallback && !readable(*inFallback))
            report(*inFallback, false);
    }

    // Values longer than the reader hands out: what was kept and, in a list, the entry cut
    // through.
    void CheckCutValues(const TCheckedSection& checked) {
        for (std::size_t i = 0; i < DefinitionKeyCount; ++i) {
            const auto& entry =
                checked.inChosen.Of(i) ? checked.inChosen.Of(i) : checked.inFallback.Of(i);
            if (!entry || entry->whole.size() == entry->value.size()) continue;
            const std::string_view whole = entry->whole, kept = entry->value;
            std::string text =
                std::string(entry->name) + " is " + Thousands(whole.size()) +
                " characters long: only its first " + Thousands(kept.size()) +
                " are read, ending \"\x85" +
                std::string(kept.substr(kept.size() - std::min<std::size_t>(kept.size(), 20))) +
                "\"";
            if (whole.find(',') != std::string_view::npos) {
                // The entry that the cut falls in, and the entries after it.
                const std::size_t cut = kept.size();
                const std::size_t begin =
                    kept.rfind(',') == std::string_view::npos ? 0 : kept.rfind(',') + 1;
                const std::size_t end = std::min(whole.find(',', cut), whole.size());
                std::string_view rest; // the entries not read at all
                if (begin < cut && end > cut) {
                    text += ": the entry \"" + std::string(whole.substr(begin, end - begin)) +
                            "\" is cut to \"" + std::string(kept.substr(begin)) + "\"";
                    rest = end < whole.size() ? whole.substr(end + 1) : std::string_view();
                } else {
                    text += ": it ends with a whole entry";
                    rest = whole.substr(whole[cut] == ',' ? cut + 1 : cut);
                }
                const std::size_t after =
                    rest.empty()
                        ? 0
                        : static_cast<std::size_t>(std::count(rest.begin(), rest.end(), ',')) +
                              (rest.back() != ',' ? 1 : 0);
                if (after > 0)
                    text += ", and the " + Thousands(after) +
                            (after == 1 ? " entry after it is" : " entries after it are") +
                            " not read";
            }
            Add(entry->line, checked.name, text);
        }
    }

    // Values that the scripts write into their lines and that would put words of their own
    // there: a control character anywhere, a blank where it ends an answer (also one that
    // a format's padding makes), a text where the CAD program expects a number.
    void CheckScriptValues(const TCheckedSection& checked, const TSheetDefinition& def) {
        std::vector<std::size_t> reported; // lines: a value that serves several keys once
        for (const TScriptValue& value : ScriptValues()) {
            const TIniEntry* entry = checked.SourceOf(DefinitionKeyIndex(value.key));
            if (!entry ||
                std::find(reported.begin(), reported.end(), entry->line) != reported.end())
                continue;
            // Label texts shorter than their count give way to the default labels.
            if ((value.key == "Xl" && def.Xl != entry->value) ||
                (value.key == "Yl" && def.Yl != entry->value))
                continue;
            const std::string_view text = WrittenPart(value, entry->value);
            const std::string shown = std::string(entry->name) + "=" + std::string(text);
            const auto control = std::find_if(text.begin(), text.end(), [](char c) {
                return static_cast<unsigned char>(c) < 32;
            });
            if (control != text.end()) {
                reported.push_back(entry->line);
                Add(entry->line, checked.name,
                    shown + " holds a control character (code " +
                        Number(static_cast<unsigned char>(*control)) +
                        "), which could put a command of its own into a script: " +
                        Outputs(value.writtenBy) + " refuse it");
                continue;
            }
            if (value.answerIn != 0 && text.find(' ') != std::string_view::npos) {
                reported.push_back(entry->line);
                Add(entry->line, checked.name, shown + ": " + EndedByBlank(value, text));
                continue;
            }
            if (value.answerIn != 0 && value.key == "DwgFormat") {
                if (std::optional<std::string> padded = PaddedDrawingName(def)) {
                    reported.push_back(entry->line);
                    Add(entry->line, checked.name, shown + " " + *padded);
                    continue;
                }
            }
            if (value.number) {
                const TDefinitionKey* key = FindDefinitionKey(value.key);
                const std::string& written =
                    def.*std::get<std::string TSheetDefinition::*>(key->field);
                if (ParseDecimalNumber(written, {}) || written.empty()) continue;
                reported.push_back(entry->line);
                Add(entry->line, checked.name,
                    shown + " is not a number: in the line \"" + FilledLine(value, written) +
                        "\" of " + Outputs(value.writtenBy) + " the CAD program expects the " +
                        std::string(value.meaning) + " there");
            }
        }
    }

    // "in the line ... a blank ends the drawing name, so ...": what the CAD program makes of
    // `text` written where `value` stands, `text` holding a blank.
    static std::string EndedByBlank(const TScriptValue& value, std::string_view text) {
        const std::size_t blank = text.find(' ');
        const std::string_view rest = TrimIniBlanks(text.substr(blank));
        return "in the line \"" + FilledLine(value, text) + "\" of " + Outputs(value.answerIn) +
               " a blank ends the " + std::string(value.meaning) + ", so the CAD program reads " +
               (blank == 0 ? std::string("an empty answer")
                           : "\"" + std::string(text.substr(0, blank)) + "\"") +
               " as the " + std::string(value.meaning) +
               (rest.empty() ? " and each blank after it as an Enter"
                             : " and \"" + std::string(rest) + "\" as further input");
    }

    // The script line of `value` with `text` where the value stands.
    static std::string FilledLine(const TScriptValue& value, std::string_view text) {
        std::string line(value.line);
        // Past the text put in, which may hold "{}" itself.
        for (std::size_t at = 0; (at = line.find("{}", at)) != std::string::npos; at += text.size())
            line.replace(at, 2, text);
        return line;
    }

    // The blanks that DwgFormat's padding ("%5s", "%-12s") puts into the drawing name of the
    // shortest label, which gets the most padding; nothing when it gets none (or the
    // format fails, which is reported on its own).
    static std::optional<std::string> PaddedDrawingName(const TSheetDefinition& def) {
        if (CellCount(def.Xn, def.Yn) == 0) return std::nullopt;
        const std::string label =
            CellLabel(def, def.PrefixC, ShortestPart(TAxisLabels::Columns(def), def.Xn),
                      ShortestPart(TAxisLabels::Rows(def), def.Yn));
        if (label.find(' ') != std::string::npos) return std::nullopt; // reported as a label
        std::string formatted;
        try {
            formatted = FormatWithText(def.DwgFormat, label);
        } catch (const TScriptError&) {
            return std::nullopt;
        }
        if (formatted.find(' ') == std::string::npos) return std::nullopt;
        static const TScriptValue kSaveAs = {"DwgFormat", kSaveScript, kSaveScript, "SAVEAS  {}",
                                             "drawing name"};
        return "pads the label " + label + " with blanks to \"" + formatted +
               "\": " + EndedByBlank(kSaveAs, DrawingName(def, label));
    }

    // The index of the shortest of the first `count` parts. A label list holds at most
    // MaxIniValueLength characters, and the parts after it are numbers that grow with
    // their index, so the shortest part is among the first MaxIniValueLength + 1.
    static std::int64_t ShortestPart(TAxisLabels parts, std::int64_t count) {
        std::int64_t shortest = 0;
        std::size_t length = SIZE_MAX;
        for (std::int64_t i = 0;
             i < std::min(count, static_cast<std::int64_t>(MaxIniValueLength) + 1); ++i)
            if (const std::size_t size = parts.Next().size(); size < length) {
                length = size;
                shortest = i;
            }
        return shortest;
    }

    // "the grid script and the save scripts", for TWrittenBy bits.
    static std::string Outputs(std::uint8_t outputs) {
        static constexpr std::pair<std::uint8_t, std::string_view> kNames[] = {
            {kGridScript, "the grid script (RUTN\xC4T)"},
            {kCrossScript, "the cross script (KRYSS)"},
            {kSaveScript, "the save scripts (SAVE, SAVE/PLOT)"},
            {kCellList, "the cell list (NrUrval)"}};
        std::vector<std::string_view> names;
        for (const auto& [bit, name] : kNames)
            if (outputs & bit) names.push_back(name);
        std::string text;
        for (std::size_t i = 0; i < names.size(); ++i)
            text += std::string(i == 0                  ? ""
                                : i + 1 == names.size() ? " and "
                                                        : ", ") +
                    std::string(names[i]);
        return text;
    }

    // The checks of the section's resolved values, in the order their findings are listed
    // within a line.
    void CheckResolved(const TCheckedSection& checked) {
        // The keys whose resolved values the checks below read.
        static constexpr std::string_view kRead[] = {
            "Xd",          "Xn",          "Yn",      "Xl",        "Yl",        "Xs",
            "Ys",          "Labels",      "PrefixC", "DwgPrefix", "DwgSuffix", "DwgFormat",
            "NrFormat",    "NrUrval",     "Crs",     "TextC",     "Rot",       "RotC",
            "TextB",       "TextK",       "TextH",   "TextR",     "SkalaS",    "SkalaT",
            "BlockStampX", "BlockStampY", "Xo",      "Yo",        "Yd",        "Area"};
        static const TKeySelection read = SelectKeys(kRead);
        TSheetDefinition def;
        LoadSheetKeys(def, checked.name, ini_, request_.decimalSeparator, read);
        CheckScriptValues(checked, def);
        CheckIndexTexts(checked, def);
        CheckLabelText("Xl", checked.Text("Xl"), "Xn", def.Xn, "columns", checked.LineOf("Xl"),
                       checked.name);
        CheckLabelText("Yl", checked.Text("Yl"), "Yn", def.Yn, "rows", checked.LineOf("Yl"),
                       checked.name);
        CheckOutputSizes(checked);
        CheckCrossSpacing(checked, def);
        if (!def.Crs.empty() && !IsEpsgCode(def.Crs))
            Add(checked.LineOf("Crs"), checked.name, BadCrsMessage(def.Crs));
        CheckNameFormats(checked, def);
        CheckCellLabels(checked, def);
        CheckArea(checked, def);
    }

    // The file the Area key names, read once for all the sections that name it.
    void CheckArea(const TCheckedSection& checked, const TSheetDefinition& def) {
        if (def.Area.empty() || request_.definitionFile.empty()) return;
        const std::string path = AreaFilePath(def.Area, request_.definitionFile);
        auto found = areas_.find(path);
        if (found == areas_.end()) found = areas_.emplace(path, ReadAreaFile(path)).first;
        for (std::string& text : AreaFindings(def, found->second))
            Add(checked.LineOf("Area"), checked.name, std::move(text));
    }

    void CheckCrossSpacing(const TCheckedSection& checked, const TSheetDefinition& def) {
        if (def.Xs == 0 || def.Ys == 0)
            Add(checked.LineOf(def.Xs == 0 ? "Xs" : "Ys"), checked.name,
                std::string(def.Xs == 0 ? "Xs" : "Ys") +
                    "=0: the cross script (KRYSS) produces nothing");
    }

    // The drawing name and cell number patterns, tried on the first cell's label.
    void CheckNameFormats(const TCheckedSection& checked, const TSheetDefinition& def) {
        if (CellCount(def.Xn, def.Yn) == 0) return;
        const std::string firstLabel = CellLabel(def, def.PrefixC, 0, 0);
        for (const char* key : {"DwgFormat", "NrFormat"}) {
            const std::string& pattern = key[0] == 'D' ? def.DwgFormat : def.NrFormat;
            if (pattern.empty()) continue;
            try {
                FormatWithText(pattern, firstLabel);
            } catch (const TScriptError& error) {
                Add(checked.LineOf(key), checked.name,
                    std::string(key) + ": the save script would stop with \"" + error.what() +
                        "\"");
            }
        }
    }

    // Within the walking budget: two cells with one label, and the entries of the cell
    // list (NrUrval) that name no cell.
    void CheckCellLabels(const TCheckedSection& checked, const TSheetDefinition& def) {
        const std::uint64_t cells = CellCount(def.Xn, def.Yn);
        if (cells == 0 || cells > MaxCellsWalked || cellsWalked_ + cells > MaxCellsWalkedInAll)
            return;
        cellsWalked_ += cells;

        if (const std::optional<std::string> repeated = FirstSharedLabel(def))
            Add(checked.LineOf(def.XlIsList || !checked.Text("Xl").empty() ? "Xl" : "Yl"),
                checked.name,
                "two cells share the label " + *repeated +
                    ": their saved drawings replace each other");

        // The selection's entries that no cell has as its label, the first ten.
        std::optional<TCellLabelLookup> lookup;
        std::vector<std::string_view> unknown;
        for (std::string_view selection = def.NrUrval; !selection.empty();) {
            const std::size_t comma = selection.find(',');
            const std::string_view entry = TrimIniBlanks(selection.substr(0, comma));
            selection =
                comma == std::string_view::npos ? std::string_view() : selection.substr(comma + 1);
            if (entry.empty() || unknown.size() == 10) continue;
            if (!lookup) lookup.emplace(def);
            if (!lookup->IsLabel(entry)) unknown.push_back(entry);
        }
        if (!unknown.empty()) {
            std::string text = "NrUrval names ";
            for (std::size_t i = 0; i < unknown.size(); ++i)
                text.append(i ? ", " : "").append(unknown[i]);
            text += unknown.size() == 1 ? ", which is no cell of the grid"
                                        : ", which are no cells of the grid";
            Add(checked.LineOf("NrUrval"), checked.name, text);
        }
    }

    // Every output that its generator's size guard would refuse, with the guard's own
    // message; the outputs refused with the same message are named together.
    void CheckOutputSizes(const TCheckedSection& checked) {
        TSheetDefinition def;
        LoadSheetDefinition(def, checked.name, ini_, request_.decimalSeparator);
        const auto refusal = [](const auto& guard) {
            try {
                guard();
            } catch (const TScriptError& error) {
                return std::string(error.what());
            }
            return std::string();
        };
        std::vector<std::pair<std::string, std::vector<std::string>>> refused;
        const auto add = [&](std::string output, const std::string& message) {
            if (message.empty()) return;
            for (auto& [text, outputs] : refused)
                if (text == message) {
                    outputs.push_back(std::move(output));
                    return;
                }
            refused.push_back({message, {std::move(output)}});
        };
        add("the grid script (RUTN\xC4T)", refusal([&] { CheckGridScriptSize(def); }));
        if (def.Xs != 0 && def.Ys != 0)
            add("the cross script (KRYSS)", refusal([&] { CheckCrossScriptSize(def); }));
        // The plot script is the save script with more lines a cell: when it fits, so
        // does the save script.
        const std::string plot = refusal([&] { CheckSaveScriptSize(def, true); });
        if (!plot.empty())
            add("the save script (SAVE)", refusal([&] { CheckSaveScriptSize(def, false); }));
        add("the plot script (SAVE/PLOT)", plot);
        add("the cell list (NrUrval)", refusal([&] { CheckNrUrvalTextSize(def); }));
        for (const TIndexFormatInfo& format : IndexFormats())
            add("the sheet index as " + std::string(format.extension.substr(1)),
                refusal([&] { CheckSheetIndexSize(def, format.id); }));
        for (const auto& [message, outputs] : refused) {
            std::string text;
            for (std::size_t i = 0; i < outputs.size(); ++i)
                text += (i == 0 ? "" : i + 1 == outputs.size() ? " and " : ", ") + outputs[i];
            Add(checked.LineOf("Xn"), checked.name, text + " would be refused: " + message);
        }
    }

    // Values that put a character code into a label or drawing name, which the DXF sheet
    // index cannot write as these characters (DxfCharacterCode) and so refuses.
    void CheckIndexTexts(const TCheckedSection& checked, const TSheetDefinition& def) {
        for (const std::string_view key :
             {"PrefixC", "Xl", "Yl", "DwgPrefix", "DwgFormat", "DwgSuffix"}) {
            const TIniEntry* entry = checked.SourceOf(DefinitionKeyIndex(key));
            if (!entry) continue;
            // A label text without commas gives one character to each column or row.
            if ((key == "Xl" || key == "Yl") && ((key == "Xl" ? def.Xl : def.Yl) != entry->value ||
                                                 entry->value.find(',') == std::string_view::npos))
                continue;
            if (const std::string_view code = DxfCharacterCode(entry->value); !code.empty())
                Add(entry->line, checked.name,
                    std::string(entry->name) + "=" + std::string(entry->value) + " " +
                        DxfCharacterCodeHarm(code) + ": the DXF sheet index refuses it");
        }
    }

    void CheckLabelText(const char* key, const std::string& labels, const char* countKey,
                        std::int32_t count, const char* what, std::size_t line,
                        const std::string& section) {
        if (labels.empty() || count <= 0) return;
        if (labels.size() < static_cast<std::size_t>(count)) {
            Add(line, section,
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
            Add(line, section,
                std::string(key) + " lists " + std::to_string(items) + " labels for " + countKey +
                    "=" + std::to_string(count) + " " + what +
                    ": the others are labelled with their number");
    }

    const TIniFile& ini_;
    TCheckRequest request_;
    std::vector<TIniSectionLine> sectionLines_;
    std::vector<TFinding> findings_;
    std::uint64_t cellsWalked_ = 0;
};

// What the check gives when it ran out of memory: the rest of the request goes on.
std::vector<TFinding> SkippedFindings() {
    return {TFinding{0, "", std::string(CheckSkippedText)}};
}

} // namespace

std::vector<TFinding> CheckDefinitions(const TIniFile& ini, const TCheckRequest& request) {
    try {
        std::vector<TFinding> findings;
        TChecker(ini, request).Run([&](TFinding&& finding) {
            findings.push_back(std::move(finding));
        });
        return findings;
    } catch (const std::bad_alloc&) {
        return SkippedFindings();
    }
}

std::vector<TFinding> CheckDefinitions(std::string_view bytes, const TCheckRequest& request) {
    try {
        return CheckDefinitions(TIniFile::FromText(bytes), request);
    } catch (const std::bad_alloc&) {
        return SkippedFindings();
    }
}

void CheckDefinitions(std::string_view bytes, const TCheckRequest& request,
                      const std::function<void(TFinding&&)>& found) {
    try {
        TChecker(TIniFile::FromText(bytes), request).Run(found);
    } catch (const std::bad_alloc&) {
        found(std::move(SkippedFindings().front()));
    }
}

std::optional<std::string> MissingSectionFinding(const TIniFile& ini, std::string_view section) {
    if (section.empty() || ini.Section(section)) return std::nullopt;
    // A missing section names no fallback of its own.
    return TChecker(ini, {}).MissingText(section, "Default");
}

std::optional<std::string> MissingSectionFinding(std::string_view bytes, std::string_view section) {
    if (section.empty()) return std::nullopt;
    return MissingSectionFinding(TIniFile::FromText(bytes), section);
}
