// The definition reader and the resolution of a section, then all four generators on it
// when its grid is small. Input: the section name, a line break, the definition text.
// Properties: nothing but TScriptError escapes, every output is whole lines ended by
// CR LF, and its header holds the section name and the path unchanged, each on its own
// line, so no outside text can add a line of its own, and no control character but the
// line ends is written. The reader, the check and the explanation of values agree: a
// section a value is read from is never called missing, and the line cited for a value is
// that key's line, in the first section of that name.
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

// Few enough lines to run thousands of inputs a second.
bool SmallGrid(const TSheetDefinition& def) {
    return def.Xn <= 8 && def.Yn <= 8;
}
bool FewCrosses(const TSheetDefinition& def) {
    return def.Xs == 0 || def.Ys == 0 ||
           (LastCrossIndex(def.Xo, def.Xd, def.Xs) <= 8 &&
            LastCrossIndex(def.Yo, def.Yd, def.Ys) <= 8);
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

// The line of `text` numbered `number`, as the lexer gives it.
TIniLine LineNumbered(std::string_view text, std::size_t number) {
    TIniLine line;
    for (TIniLexer lexer(text); lexer.Next(line);)
        if (line.number == number) return line;
    return TIniLine{};
}

bool HasFindingStarting(const std::vector<TFinding>& findings, const std::string& start) {
    for (const TFinding& finding : findings)
        if (finding.text.starts_with(start)) return true;
    return false;
}

void CheckExplanation(const TIniFile& ini, const std::string& section,
                      const std::vector<TKeyResolution>& explanation) {
    const std::vector<TFinding> findings = CheckDefinitions(ini, {section, '.'});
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
        const TIniLine line = LineNumbered(ini.Text(), how.line);
        FUZZ_CHECK(line.kind == TIniLineKind::Key);
        FUZZ_CHECK(SameName(line.name, how.key));
        FUZZ_CHECK(line.value == ini.ReadString(how.section, how.key, "\x01"));
        // ... below the first section line of the section's name, with none between.
        TIniLine sectionLine, other;
        for (TIniLexer lexer(ini.Text()); lexer.Next(other) && other.number < how.line;)
            if (other.kind == TIniLineKind::Section) sectionLine = other;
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
    TSheetDefinition def;
    LoadSheetDefinition(def, section, ini, ',');
    CheckExplanation(ini, section, ExplainSheetDefinition(def, section, ini, '.'));
    if (!SmallGrid(def)) return 0;
    // The check of the bytes as a file holds them must take any text too.
    (void)CheckDefinitions(text, {section, '.'});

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
    run([](const TRequest& r, TSheetDefinition& d) { return std::optional(MakeGridScript(r, d)); },
        created, "; Script saved: ");
    if (FewCrosses(def)) run(MakeCrossScript, "", "; Skript sparat i filen: ");
    for (const bool plot : {false, true}) {
        request.plotAfterSave = plot;
        run([](const TRequest& r,
               TSheetDefinition& d) { return std::optional(MakeSaveScript(r, d)); },
            created, "; Script saved: ");
    }
    run([](const TRequest& r, TSheetDefinition& d) { return std::optional(MakeNrUrvalText(r, d)); },
        "; NrUrval from [" + section + "]", "; Textfile saved: ");
    return 0;
}
