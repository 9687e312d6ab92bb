// The definition reader, then, on a small grid, one stage as the program runs it: the
// resolution of a section with the explanation of its values and the definition check, or
// one of the five output kinds of the request (see Speed). Input: the section name, a
// line break, the definition text.
// Properties: nothing but TScriptError escapes, every output is whole lines ended by
// CR LF, and its header holds the section name and the path unchanged, each on its own
// line, so no outside text can add a line of its own, and no control character but the
// line ends is written. The reader, the check and the explanation of values agree: a
// section a value is read from is never called missing, and the line cited for a value is
// that key's line, in the first section of that name.
// Speed: the work grows with the cells and the crosses, and one slow input takes the time
// of hundreds of quick ones. So most inputs end after the reading unless every count of
// columns and rows in the text is at most 3, make up to 3 crosses a cell along each axis,
// and take one stage, picked by the input's length. One input in 256 (by its length,
// which the fuzzer does not aim at) takes the slow path: counts up to 40 (past the 34
// default labels of one character) in grids of up to 64 cells, up to 8 crosses a cell
// along each axis, and every stage.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "definitions/IniFile.h"
#include "definitions/IniLexer.h"
#include "definitions/SheetDefinition.h"
#include "FuzzCheck.h"
#include "scripts/DefinitionCheck.h"
#include "scripts/Generators.h"
#include "scripts/OutputFrame.h"
#include "scripts/OutputKinds.h"
#include "tests/support/ExampleRequest.h"

namespace {

// The bounds of the quick inputs and of the slow path: the counts of columns and rows
// (past 34, where the default labels become numbers), the cells, and the crosses a cell
// along each axis.
constexpr std::int64_t kQuickCount = 3, kSlowCount = 40, kSlowCells = 64;
constexpr std::int64_t kQuickCrosses = 3, kSlowCrosses = 8;

// Few enough crosses in a cell (`most` along each axis) to make them quickly.
bool FewCrosses(const TSheetDefinition& def, std::int64_t most) {
    return def.Xs == 0 || def.Ys == 0 ||
           (LastCrossIndex(def.Xo, def.Xd, def.Xs) <= most &&
            LastCrossIndex(def.Yo, def.Yd, def.Ys) <= most);
}

// The largest count of columns or rows (Xn, Yn) in any section of the reader: the resolved
// grid is no larger. Found without resolving, so that a large count costs nothing here.
ORACLE std::int64_t LargestCount(const TIniFile& ini) {
    std::int64_t largest = 1;
    for (const TIniSectionLine& line : ini.SectionLines()) {
        if (line.line != line.firstLine) continue; // a repeat: its keys are not read
        const TIniSection section = ini.Section(line.name);
        for (std::size_t i = 0; i < section.EntryCount(); ++i) {
            const TIniEntry entry = section.EntryAt(i);
            if (SameName(entry.name, "Xn") || SameName(entry.name, "Yn"))
                largest = std::max<std::int64_t>(largest, IniInteger(entry.value).value_or(0));
        }
    }
    return largest;
}

ORACLE bool HasControlCharacter(std::string_view text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) < 32) return true;
    return false;
}

ORACLE void CheckOutput(const TScriptOutput& output, const std::string& section,
                        TOutputKindId kind) {
    const std::string& text = output.text;
    FUZZ_CHECK(text.size() >= 2 && text.compare(text.size() - 2, 2, "\r\n") == 0);
    // No control character but the line ends: a definition value holding one is refused.
    for (std::size_t i = 0; i < text.size(); ++i)
        if (static_cast<unsigned char>(text[i]) < 32)
            FUZZ_CHECK((text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ||
                       (text[i] == '\n' && i > 0 && text[i - 1] == '\r'));
    // Lines 1 and 2 are the program's and the system's; 3 and 4 (3 for the cross script)
    // carry the section name and the path, whole.
    std::size_t pos = 0;
    for (int line = 0; line < 2; ++line) {
        pos = text.find("\r\n", pos);
        FUZZ_CHECK(pos != std::string::npos);
        pos += 2;
    }
    std::string rest;
    switch (kind) {
    case TOutputKindId::Cross:
        rest = "; Skript sparat i filen: ";
        break;
    case TOutputKindId::CellList:
        rest = "; NrUrval from [" + section + "]\r\n; Textfile saved: ";
        break;
    default:
        rest = "; Script created from [" + section + "]\r\n; Script saved: ";
    }
    rest += output.path + "\r\n";
    FUZZ_CHECK(text.compare(pos, rest.size(), rest) == 0);
    FUZZ_CHECK(output.pathAt == pos + rest.size() - 2 - output.path.size());
}

// The lines of a text as the lexer gives them, line n at n - 1, each with the last
// section line above it (number 0 when there is none). Lexed once for all the keys.
struct TLexedLine {
    TIniLine line;
    TIniLine sectionAbove;
};
ORACLE std::vector<TLexedLine> LexedLines(std::string_view text) {
    std::vector<TLexedLine> lines;
    TIniLine line, section;
    for (TIniLexer lexer(text); lexer.Next(line);) {
        FUZZ_CHECK(line.number == lines.size() + 1);
        lines.push_back({line, section});
        if (line.kind == TIniLineKind::Section) section = line;
    }
    return lines;
}

ORACLE bool HasFindingStarting(const std::vector<TFinding>& findings, const std::string& start) {
    for (const TFinding& finding : findings)
        if (finding.text.starts_with(start)) return true;
    return false;
}

// `findings` are the check's of the same reader.
ORACLE void CheckExplanation(const TIniFile& ini, const std::string& section,
                             const std::vector<TKeyResolution>& explanation,
                             const std::vector<TFinding>& findings) {
    const std::vector<TLexedLine> lines = LexedLines(ini.Text());
    for (const TKeyResolution& how : explanation) {
        if (how.source != TValueSource::ChosenSection &&
            how.source != TValueSource::FallbackSection)
            continue;
        if (how.source == TValueSource::ChosenSection)
            FUZZ_CHECK(
                !HasFindingStarting(findings, "section [" + section + "] is not in the file"));
        else
            FUZZ_CHECK(!HasFindingStarting(findings,
                                           "the fallback section [" + how.section + "] does not"));
        // The cited line holds the key and the value read ...
        FUZZ_CHECK(how.line >= 1 && how.line <= lines.size());
        const auto& [line, sectionLine] = lines[how.line - 1];
        FUZZ_CHECK(line.kind == TIniLineKind::Key);
        FUZZ_CHECK(SameName(line.name, how.key));
        FUZZ_CHECK(line.value == ini.ReadString(how.section, how.key, "\x01"));
        // ... below the first section line of the section's name, with none between.
        FUZZ_CHECK(SameName(sectionLine.name, AskedSectionName(how.section)));
        FUZZ_CHECK(ini.Section(how.section).Line() == sectionLine.number);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input = AsText(data, size);
    const std::string section(TakeField(input));
    // One input in 256 takes the slow path; the others take one stage, by the length.
    const bool slow = size % 256 == 255;
    const auto ini = std::make_shared<const TIniFile>(TIniFile::FromText(input));
    (void)ini->ReadSections();
    // Larger counts leave here, before any work that grows with them.
    if (LargestCount(*ini) > (slow ? kSlowCount : kQuickCount)) return 0;
    if (slow) {
        TSheetDefinition def;
        LoadSheetDefinition(def, section, *ini, '.');
        if (static_cast<std::int64_t>(std::max(def.Xn, 0)) * std::max(def.Yn, 0) > kSlowCells)
            return 0;
    }
    // With either decimal separator, by the length.
    const char separator = size % 2 == 0 ? '.' : ',';
    const std::size_t stage = size % (1 + OutputKinds().size());
    if (slow || stage == 0) {
        // The reader, the explanation of values and the check agree.
        TSheetDefinition def;
        CheckExplanation(*ini, section, ExplainSheetDefinition(def, section, *ini, separator),
                         CheckDefinitions(*ini, {section, separator}));
    }

    TRequest request = ExampleRequest(section, ini, "c:\\temp");
    request.decimalSeparator = separator;
    const bool refused = HasControlCharacter(section);
    for (const TOutputKind& kind : OutputKinds()) {
        if (!slow && stage != 1 + static_cast<std::size_t>(kind.id)) continue;
        request.plotAfterSave = kind.plots;
        TSheetDefinition def;
        try {
            // Crosses beyond a few a cell are not made: the generator's resolution, first.
            if (kind.id == TOutputKindId::Cross) {
                LoadSheetDefinition(def, section, *ini, separator);
                if (!FewCrosses(def, slow ? kSlowCrosses : kQuickCrosses)) continue;
            }
            if (const std::optional<TScriptOutput> output = kind.generate(request, def))
                CheckOutput(*output, section, kind.id);
            FUZZ_CHECK(!refused);
        } catch (const TScriptError&) {
        }
    }
    return 0;
}
