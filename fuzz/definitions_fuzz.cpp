// The definition reader and the resolution of a section with the explanation of its
// values, then, when its grid is small, the definition check or one of the four
// generators (see Speed). Input: the section name, a line break, the definition text.
// Properties: nothing but TScriptError escapes, every output is whole lines ended by
// CR LF, and its header holds the section name and the path unchanged, each on its own
// line, so no outside text can add a line of its own, and no control character but the
// line ends is written. The reader, the check and the explanation of values agree: a
// section a value is read from is never called missing, and the line cited for a value is
// that key's line, in the first section of that name.
// Speed: the work grows with the cells and the crosses, and one slow input takes the time
// of hundreds of quick ones. So most inputs let through grids of up to 3 x 3 cells with
// up to 3 x 3 crosses in each, and after the reading and the explanation take one stage,
// picked by the input's length: the check, or one of the generators. One input in 256
// (by its length, which the fuzzer does not aim at) takes the slow path: grids of up to
// 8 x 8 with as many crosses, and every stage.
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
#include "tests/support/ExampleRequest.h"

namespace {

// Few enough cells and crosses to run thousands of inputs a second; `most` is 3, or 8
// for the rare input that takes the slow path.
bool SmallGrid(const TSheetDefinition& def, std::int64_t most) {
    return def.Xn <= most && def.Yn <= most;
}
bool FewCrosses(const TSheetDefinition& def, std::int64_t most) {
    return def.Xs == 0 || def.Ys == 0 ||
           (LastCrossIndex(def.Xo, def.Xd, def.Xs) <= most &&
            LastCrossIndex(def.Yo, def.Yd, def.Ys) <= most);
}

bool HasControlCharacter(std::string_view text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) < 32) return true;
    return false;
}

void CheckOutput(const TScriptOutput& output, const std::string& headerLine3,
                 const std::string& pathLead) {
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
    std::string rest = headerLine3.empty() ? "" : headerLine3 + "\r\n";
    rest += pathLead + output.path + "\r\n";
    FUZZ_CHECK(text.compare(pos, rest.size(), rest) == 0);
    FUZZ_CHECK(output.pathAt == pos + rest.size() - 2 - output.path.size());
}

// The lines of a text as the lexer gives them, line n at n - 1, each with the last
// section line above it (number 0 when there is none). Lexed once for all the keys.
struct TLexedLine {
    TIniLine line;
    TIniLine sectionAbove;
};
std::vector<TLexedLine> LexedLines(std::string_view text) {
    std::vector<TLexedLine> lines;
    TIniLine line, section;
    for (TIniLexer lexer(text); lexer.Next(line);) {
        FUZZ_CHECK(line.number == lines.size() + 1);
        lines.push_back({line, section});
        if (line.kind == TIniLineKind::Section) section = line;
    }
    return lines;
}

bool HasFindingStarting(const std::vector<TFinding>& findings, const std::string& start) {
    for (const TFinding& finding : findings)
        if (finding.text.starts_with(start)) return true;
    return false;
}

// `findings` are the check's on the same text; none when it was not run.
void CheckExplanation(const TIniFile& ini, const std::string& section,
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
    const std::string text(input);

    const TIniFile ini = TIniFile::FromText(text);
    (void)ini.ReadSections();
    // Resolved as the generators resolve it, with either decimal separator by the length.
    TSheetDefinition def;
    const std::vector<TKeyResolution> explanation =
        ExplainSheetDefinition(def, section, ini, size % 2 == 0 ? '.' : ',');
    // One input in 256 takes the slow path; the others take one stage, by the length.
    const bool slow = size % 256 == 255;
    auto picked = [&](std::size_t stage) { return slow || size % 5 == stage; };
    const std::int64_t most = slow ? 8 : 3;
    const bool small = SmallGrid(def, most);
    // The check (of the bytes as a file holds them, read as `ini` read them) walks every
    // cell: only a small grid is checked.
    CheckExplanation(ini, section, explanation,
                     small && picked(0) ? CheckDefinitions(text, {section, '.'})
                                        : std::vector<TFinding>());
    if (!small) return 0;

    TRequest request = ExampleRequest(section, std::make_shared<const TIniFile>(ini), "c:\\temp");
    const bool refused = HasControlCharacter(section);
    const std::string created = "; Script created from [" + section + "]";
    auto run = [&](auto make, const std::string& line3, const char* pathLead) {
        TSheetDefinition resolved = def;
        try {
            if (const std::optional<TScriptOutput> output = make(request, resolved))
                CheckOutput(*output, line3, pathLead);
            FUZZ_CHECK(!refused);
        } catch (const TScriptError&) {
        }
    };
    if (picked(1))
        run([](const TRequest& r,
               TSheetDefinition& d) { return std::optional(MakeGridScript(r, d)); },
            created, "; Script saved: ");
    if (picked(2) && FewCrosses(def, most)) run(MakeCrossScript, "", "; Skript sparat i filen: ");
    for (const bool plot : {false, true}) {
        // With plotting or without, by the length; both on the slow path.
        if (!picked(3) || (!slow && plot != (size % 2 == 1))) continue;
        request.plotAfterSave = plot;
        run([](const TRequest& r,
               TSheetDefinition& d) { return std::optional(MakeSaveScript(r, d)); },
            created, "; Script saved: ");
    }
    if (picked(4))
        run([](const TRequest& r,
               TSheetDefinition& d) { return std::optional(MakeNrUrvalText(r, d)); },
            "; NrUrval from [" + section + "]", "; Textfile saved: ");
    return 0;
}
