// The definition check: a table of small definition texts, each with the findings it
// must give (line and the start of the text); the example definitions give none.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "definitions/ExampleDefinitions.h"
#include "definitions/IniFile.h"
#include "scripts/DefinitionCheck.h"
#include "scripts/OutputKinds.h"
#include "scripts/SheetIndex.h"
#include "tests/support/ExampleRequest.h"

namespace {

struct TExpected {
    std::size_t line;
    std::string start; // the finding's text begins with this
};

// Writes one line per finding, with line number, section and text. It serves as the message of a
// failed check, and compared with an empty string it shows exactly which findings were not wanted.
std::string Describe(const std::vector<TFinding>& findings) {
    std::string text;
    for (const TFinding& f : findings)
        text += std::to_string(f.line) + " [" + f.section + "] " + f.text + "\n";
    return text;
}

// Without a section the whole file is checked; with one, the section is judged as a request would
// read it, under the given decimal separator. The examples must stay free of findings in both
// ways, so a change to them or to a check shows up here.
TEST(DefinitionCheck, ExampleDefinitionsGiveNone) {
    EXPECT_EQ(Describe(CheckDefinitions(ExampleDefinitions(), {})), "");
    EXPECT_EQ(Describe(CheckDefinitions(ExampleDefinitions(), {"R-Test-1:200", '.'})), "");
    EXPECT_EQ(Describe(CheckDefinitions(ExampleDefinitions(), {"S-Test-1:500", ','})), "");
}

// Builds values of an exact length around the limit of 2,047 characters. 511 times "T11," is
// 2,044, so three more characters fit: "P1ab" loses its last letter, while "T21" ends exactly at
// the limit and the list is cut between two entries.
std::string Repeated(const std::string& text, std::size_t times) {
    std::string repeated;
    for (std::size_t i = 0; i < times; ++i)
        repeated += text;
    return repeated;
}

// "1,2,...,count".
std::string Numbers(int count) {
    // Up to 100,000 this gives 488,895 digits and 99,999 commas, 588,894 characters. The first
    // 2,047 end after 539: 18 for 1 to 9, 270 for 10 to 99 and 1,760 for 100 to 539, less the last
    // comma. That leaves 100,000 - 539 = 99,461 entries unread.
    std::string list;
    for (int i = 1; i <= count; ++i)
        list += (i > 1 ? "," : "") + std::to_string(i);
    return list;
}

// Cases that come close to a rule without breaking it expect an empty list, and they matter as
// much as the others: a width no larger than the labels pads nothing, and UTF-8 whose letters all
// exist in Windows-1252 is no fault.
TEST(DefinitionCheck, Table) {
    // Cells small enough for crosses at the default spacing of 1.
    const std::string job = "[Kv-Norr-1:500]\nXo=100000\nYo=6500000\nXd=50\nYd=40\nXn=12\nYn=8\n";
    // Some expectations need their numbers. With the labels T11 and T21, %5s adds two blanks in
    // front, and after SAVEAS the first of them already ends the name. With T221 and T11, %4s pads
    // just the shorter one, so the message must name T11 although it belongs to the second column.
    // In the grid of 100,000 x 100,000 the save script needs 13 lines a cell and 11 besides,
    // 130,000,000,011 in all. Section names and keys are compared without regard to case, also for
    // Windows-1252 letters outside ASCII.
    const struct {
        const char* name;
        std::string text;
        // No value means that every section is checked. An empty string is different: a section
        // was expected but none was named, which is itself a finding.
        std::optional<std::string> section;
        std::vector<TExpected> findings;
    } cases[] = {
        {"a mistyped section",
         job,
         "Kv-Nor-1:500",
         {{0, "section [Kv-Nor-1:500] is not in the file: the result is built from the built-in "
              "defaults and the fallback section [Default]; did you mean [Kv-Norr-1:500]?"}}},
        {"no section named", job, "", {{0, "no section is named"}}},
        {"letter O in a number",
         job + "Xs=5OO\n",
         "Kv-Norr-1:500",
         {{8, "Xs=5OO is not a number: the default \"1\" is used"}}},
        {"the other decimal separator",
         job + "Ys=1\n[T]\nYo=6500000,5\nXn=1\n",
         "T",
         {{10, "Yo=6500000,5 uses \",\" where your decimal separator is \".\": the default"}}},
        {"decimals in an integer",
         "[T]\nXd=12.5\n",
         "T",
         {{2, "Xd=12.5 is not an integer (it has decimals): the default \"0\" is used"}}},
        {"out of range",
         "[T]\nXd=99999999999\n",
         "T",
         {{2, "Xd=99999999999 is out of the range of a 32-bit integer"}}},
        {"the fallback's value stands in",
         "[T]\nDefault=F\nXd=x\n[F]\nXd=7\n",
         "T",
         {{3, "Xd=x is not a number: the value of [F] is used"}}},
        {"unknown keys",
         job + "Xnn=3\nLayerL=A\n",
         "Kv-Norr-1:500",
         {{8, "unknown key Xnn: no part of the program reads it; did you mean Xn?"},
          {9, "unknown key LayerL: no part of the program reads it; did you mean LayL?"}}},
        {"a missing fallback named",
         "[T]\nDefault=Base\n",
         "T",
         {{2, "the fallback section [Base] does not exist"}}},
        {"Default in the fallback section",
         "[T]\n[Default]\nDefault=X\n",
         "T",
         {{3, "Default in the fallback section [Default] is not followed"}}},
        {"repeated section and key",
         "[T]\nXn=2\nXn=3\n[t]\nXn=4\n",
         "T",
         {{4, "section [t] repeats the one on line 1; only that first one is read"},
          {3, "key Xn repeats the one on line 2; only that first one is read"}}},
        {"a section asked in the other case of \x8A\x8C\x8E\x9F",
         "[\x8A\x8C\x8E\x9F]\nXn=3\n",
         "\x9A\x9C\x9E\xFF",
         {}},
        {"a section repeated in the other case of \x8A",
         "[\x8AX]\nXn=2\n[\x9AX]\nXn=5\n\xFFk=1\n\x9Fk=2\n",
         std::nullopt,
         {{3, "section [\x9AX] repeats the one on line 1; only that first one is read"}}},
        {"keys repeated in the other case of \xFF",
         "[A]\n\xFFk=1\n\x9FK=2\n",
         "A",
         {{2, "unknown key \xFFk"}, {3, "key \x9FK repeats the one on line 2"}}},
        {"line numbers with CR LF, a lone CR and a lone LF",
         "[A]\r\n\rjunk\nXnn=1\r\n",
         "A",
         {{3, "line is neither a section"}, {4, "unknown key Xnn"}}},
        {"lines outside sections",
         "Xn=1\njunk\n; a comment\n[T]\n",
         "T",
         {{1, "key line before the first section"}, {2, "line is neither a section"}}},
        {"labels one short",
         "[T]\nXn=4\nXl=ABC\n",
         "T",
         {{3, "Xl holds fewer labels than Xn=4 columns: the default sequence replaces all"}}},
        {"a list one short",
         "[T]\nYn=3\nYl=A,B,\n",
         "T",
         {{3, "Yl lists 2 labels for Yn=3 rows: the others are labelled with their number"}}},
        {"labels that repeat", "[T]\nXn=2\nXl=AA\n", "T", {{3, "two cells share the label TA1"}}},
        {"a selection naming no cell",
         "[T]\nXn=2\nYn=2\nNrUrval=T11, T22 ,T33,\n",
         "T",
         {{4, "NrUrval names T33, which is no cell of the grid"}}},
        {"a faulty format pattern",
         "[T]\nDwgFormat=%d\n",
         "T",
         {{2, "DwgFormat: the save script would stop with \"Format '%d' invalid"}}},
        {"no crosses",
         "[T]\nXs=0\n",
         "T",
         {{2, "Xs=0: the cross script (KRYSS) produces nothing"}}},
        {"too many cells",
         "[T]\nXn=100000\nYn=100000\n",
         "T",
         {{2, "the grid script (RUTN\xC4T) would be refused: Output too large: 80001000028 "
              "lines; the limit is 20000000 lines."},
          {2, "the save script (SAVE) would be refused: Output too large: 130000000011 lines"},
          {2, "the plot script (SAVE/PLOT) would be refused: Output too large: 190000000011 "
              "lines"},
          {2, "the cell list (NrUrval), the sheet index as geojson, the sheet index as dxf and "
              "the sheet index as csv would be refused: Output too large: 10000000000 cells; "
              "the limit is 20000000 cells."}}},
        {"UTF-8 with a character beyond Windows-1252",
         "\xEF\xBB\xBF[T]\nLayL=L\xC5\x81?\n",
         "T",
         {{0, "the file is UTF-8 and 1 of its characters have no Windows-1252 form"}}},
        {"UTF-8 that Windows-1252 holds", "[T]\nLayL=L\xC3\xB6k\n", "T", {}},
        {"a layer name with words of its own",
         "[T]\nLayL=0 _.ERASE _ALL  _.QSAVE\n",
         "T",
         {{2, "LayL=0 _.ERASE _ALL  _.QSAVE: in the line \"-layer M 0 _.ERASE _ALL  _.QSAVE\" "
              "of the grid script (RUTN\xC4T) a blank ends the layer name, so the CAD program "
              "reads \"0\" as the layer name and \"_.ERASE _ALL  _.QSAVE\" as further input"}}},
        {"control characters in a drawing name",
         "[T]\nDwgSuffix=\x1A\x0B\x1B\n",
         "T",
         {{2, "DwgSuffix=\x1A\x0B\x1B holds a control character (code 26), which could put a "
              "command of its own into a script: the save scripts (SAVE, SAVE/PLOT) refuse it"}}},
        {"a blank in the general rotation, which the centre labels take",
         "[T]\nRot=0 5\n",
         "T",
         {{2, "Rot=0 5: in the line \"text J MC x,y height 0 5 label\" of the grid script"}}},
        {"a blank in the fallback section's block name",
         "[T]\n[Default]\nBlockStamp=S STAMP\n",
         "T",
         {{3, "BlockStamp=S STAMP: in the line \"-INSERT S STAMP\" of the save scripts"}}},
        {"a blank in labels, which name the saved drawings",
         "[T]\nXn=2\nXl=A, B\n",
         "T",
         {{3, "Xl=A, B: in the line \"SAVEAS  \x85"
              "A, B\x85\" of the save scripts"}}},
        {"blanks where the line takes the whole value, labels the defaults replace",
         "[T]\nXn=4\nXl=A B\nNrPrefix=Blad nr\nPrefixK=\x01KL \x02\n",
         "T",
         {{3, "Xl holds fewer labels than Xn=4"}}},
        {"a layer name holding the place-holder of the message's line",
         "[T]\nLayL={} {}\n",
         "T",
         {{2, "LayL={} {}: in the line \"-layer M {} {}\" of the grid script"}}},
        {"a drawing name padded in front by its format",
         "[T]\nXn=2\nDwgFormat=%5s\n",
         "T",
         {{3, "DwgFormat=%5s pads the label T11 with blanks to \"  T11\": in the line "
              "\"SAVEAS    T11\" of the save scripts (SAVE, SAVE/PLOT) a blank ends the drawing "
              "name, so the CAD program reads an empty answer as the drawing name and \"T11\" "
              "as further input"}}},
        {"a drawing name padded behind, with a prefix and a suffix",
         "[T]\nDwgPrefix=A-\nDwgSuffix=(A3)\nDwgFormat=%-6.2s\n",
         "T",
         {{4, "DwgFormat=%-6.2s pads the label T11 with blanks to \"T1    \": in the line "
              "\"SAVEAS  A-T1    (A3)\" of the save scripts (SAVE, SAVE/PLOT) a blank ends the "
              "drawing name, so the CAD program reads \"A-T1\" as the drawing name and \"(A3)\" "
              "as further input"}}},
        // The shortest label decides, wherever it stands.
        {"padding only the shortest label gets",
         "[T]\nXn=2\nXl=22,1\nDwgFormat=%4s\n",
         "T",
         {{4, "DwgFormat=%4s pads the label T11 with blanks to \" T11\""}}},
        // The stamp's attribute takes the rest of its line, blanks included (as NrPrefix=Blad
        // nr does), and labels as long as the width get no padding.
        {"widths that pad nothing in a drawing name",
         "[T]\nXn=2\nDwgFormat=%3s%%\nNrFormat=%-12s\n",
         "T",
         {}},
        {"texts where the scripts write numbers",
         "[T]\nTextC=abc\nRot=nan\nSkalaS=1,5\nBlockStampX=12a\nTextB=2.5e1\nTextH=-.5\n",
         "T",
         {{2, "TextC=abc is not a number: in the line \"text J MC x,y abc rotation label\" of "
              "the grid script (RUTN\xC4T) the CAD program expects the text height there"},
          {3, "Rot=nan is not a number: in the line \"text J MC x,y height nan label\""},
          {4, "SkalaS=1,5 is not a number: in the line \"x,y 1,5 1,5 0 attribute\" of the "
              "cross script (KRYSS) the CAD program expects the scale there"},
          {5, "BlockStampX=12a is not a number: in the line \"12a,y 1 1 0 number\" of the save "
              "scripts"}}},
        {"a number the fallback section gives, reported once",
         "[T]\n[Default]\nSkalaS=x\n",
         "T",
         {{3, "SkalaS=x is not a number"}}},
        {"a value cut through its last list entry",
         "[T]\nXn=2\nYn=2\nNrUrval=" + Repeated("T11,", 511) + "P1ab\n",
         "T",
         {{4, "NrUrval is 2,048 characters long: only its first 2,047 are read, ending "
              "\"\x85,T11,T11,T11,T11,P1a\": the entry \"P1ab\" is cut to \"P1a\""},
          {4, "NrUrval names P1a, which is no cell of the grid"}}},
        {"a value cut at the end of an entry",
         "[T]\nXn=2\nNrUrval=" + Repeated("T11,", 511) + "T21,T21,T11\n",
         "T",
         {{3, "NrUrval is 2,055 characters long: only its first 2,047 are read, ending "
              "\"\x85,T11,T11,T11,T11,T21\": it ends with a whole entry, and the 2 entries "
              "after it are not read"}}},
        {"a long text value",
         "[T]\nDwgPrefix=" + std::string(3000, 'd') + "\n",
         "T",
         {{2, "DwgPrefix is 3,000 characters long: only its first 2,047 are read, ending \"\x85"
              "dddddddddddddddddddd\""}}},
        {"a label list cut, whose count then falls short",
         "[T]\nXn=1000\nXl=" + Numbers(100'000) + "\n",
         "T",
         {{3, "Xl is 588,894 characters long: only its first 2,047 are read, ending \"\x85"
              ",535,536,537,538,539\": it ends with a whole entry, and the 99,461 entries after "
              "it are not read"},
          {3, "Xl lists 539 labels for Xn=1000 columns"}}},
        {"UTF-8 letters with a Windows-1252 one",
         "[Kv-\xC3\x96st]\n; caf\xE9\nXn=2\n",
         std::nullopt,
         {{2, "the file holds UTF-8 letters, but this line is not UTF-8, so the whole file was "
              "read as Windows-1252"}}},
        {"every section",
         "[A]\nXnn=1\n[B]\nYnn=2\n",
         std::nullopt,
         {{2, "unknown key Xnn"}, {4, "unknown key Ynn"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case is read with a dot as decimal separator, which is why 1,5 and 6500000,5 are no
        // numbers here.
        const auto findings = CheckDefinitions(c.text, {c.section, '.'});
        // This has to stop the test, because the loop below uses one index for both lists and
        // would run past the end of the shorter one. The message prints all findings, so a missing
        // or surplus one can be seen at once.
        ASSERT_EQ(findings.size(), c.findings.size()) << Describe(findings);
        for (std::size_t i = 0; i < findings.size(); ++i) {
            EXPECT_EQ(findings[i].line, c.findings[i].line) << Describe(findings);
            // Searching backwards from position 0 can match only at the very start, which makes
            // this a prefix test. A case may therefore leave out the end of a long message, and a
            // change there goes unnoticed unless the case spells it out.
            EXPECT_EQ(findings[i].text.rfind(c.findings[i].start, 0), 0u) << Describe(findings);
        }
    }
}

} // namespace

namespace {

// The check names every output that its generator refuses as too large, with the
// generator's own message, and no other. Only refused outputs are made here: each is
// refused before any of it is built.
TEST(DefinitionCheck, SizeFindingsAreTheGeneratorsRefusals) {
    // Pairs an output with the call that makes it, so that scripts, the cell list and the index
    // formats can go through the same loop although their functions take different arguments.
    struct TOutput {
        std::string name; // as the finding names it
        std::function<void(const TRequest&)> make;
    };
    // The generators need a definition to fill, but nothing here reads it. The stored calls hold a
    // reference to it, so it has to be declared before them and outlive them.
    TSheetDefinition scratch;
    std::vector<TOutput> outputs;
    // The stored calls keep a reference to kind and run long after this loop, so the entries of
    // OutputKinds() must outlive it. The same holds for IndexFormats() below.
    for (const TOutputKind& kind : OutputKinds()) {
        // The names must match the wording of the findings letter for letter, since they are
        // searched for there. A kind without an entry makes at() throw, so a new output kind needs
        // its name added here.
        static const std::map<TOutputKindId, std::string> kNames = {
            {TOutputKindId::Grid, "the grid script (RUTN\xC4T)"},
            {TOutputKindId::Cross, "the cross script (KRYSS)"},
            {TOutputKindId::Save, "the save script (SAVE)"},
            {TOutputKindId::Plot, "the plot script (SAVE/PLOT)"},
            {TOutputKindId::CellList, "the cell list (NrUrval)"}};
        // The request arrives as const and is copied, because the save and the plot script differ
        // in plotAfterSave and each kind has to set it for itself.
        outputs.push_back({kNames.at(kind.id), [&kind, &scratch](const TRequest& request) {
                               TRequest r = request;
                               r.plotAfterSave = kind.plots;
                               kind.generate(r, scratch);
                           }});
    }
    // The extension starts with a dot, which the findings leave out: ".dxf" becomes "dxf".
    for (const TIndexFormatInfo& format : IndexFormats())
        outputs.push_back({"the sheet index as " + std::string(format.extension.substr(1)),
                           [&format, &scratch](const TRequest& request) {
                               MakeSheetIndex(request, scratch, format.id);
                           }});
    // The sizes lie on either side of the limits, so an estimate that drifts from its generator
    // changes some answer. 1,200 x 1,200 is 1.44 million cells and 1,300 x 1,300 is 1.69 million;
    // between them the DXF index becomes too large. The selection T11 is contained in no other
    // label's place, so it leaves one cell to save while the index still covers the grid. The last
    // case has 400 cells of some 99 x 99 crosses, at five lines an insert 19.6 million before the
    // second inserts on the borders.
    const struct {
        const char* text;
        std::vector<std::string> refused; // names of the outputs refused
    } cases[] = {
        // 2,000 x 2,000 cells: 32 million lines of grid script, 56 of plot script.
        {"[T]\nXd=10\nYd=10\nXs=10\nYs=10\nXn=2000\nYn=2000\n",
         {"the grid script (RUTN\xC4T)", "the save script (SAVE)", "the plot script (SAVE/PLOT)",
          "the sheet index as geojson", "the sheet index as dxf"}},
        // 1,200 x 1,200 cells: the save script fits, the plot script does not; the DXF
        // index fits (940 MB).
        {"[T]\nLayC=-\nLayB=-\nLayK=-\nLayH=-\nXd=10\nYd=10\nXs=10\nYs=10\nXn=1200\nYn=1200\n",
         {"the plot script (SAVE/PLOT)"}},
        // A selection that chooses one cell of 1,300 x 1,300: both save scripts fit, the
        // DXF index does not.
        {"[T]\nLayC=-\nLayB=-\nLayK=-\nLayH=-\nXd=10\nYd=10\nXs=10\nYs=10\nXn=1300\nYn=1300\n"
         "NrUrval=T11\n",
         {"the sheet index as dxf"}},
        // Crosses every unit in cells of 100 x 100.
        {"[T]\nXd=100\nYd=100\nXs=1\nYs=1\nXn=20\nYn=20\n", {"the cross script (KRYSS)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Parsed once and shared, so that the check and the generators judge the very same
        // definitions.
        const auto ini = std::make_shared<const TIniFile>(TIniFile::FromText(c.text));
        const std::vector<TFinding> findings = CheckDefinitions(*ini, {"T", '.'});
        for (const TOutput& output : outputs) {
            const bool refused = std::count(c.refused.begin(), c.refused.end(), output.name) > 0;
            // A search within the text is needed because one finding can name several outputs, as
            // the cell list and the index formats do when they share a message. The names are
            // distinct enough for this: "the save script (SAVE)" does not occur in "the plot
            // script (SAVE/PLOT)".
            const auto named =
                std::find_if(findings.begin(), findings.end(), [&](const TFinding& f) {
                    return f.text.find(output.name) != std::string::npos;
                });
            // Tests both directions: a refused output must be named and an accepted one must not
            // be. It has to stop the test on a mismatch, since named is dereferenced further down
            // and would otherwise be the end iterator.
            ASSERT_EQ(named != findings.end(), refused) << output.name << "\n"
                                                        << Describe(findings);
            // Outputs that fit are not made, as each could run to millions of lines; for them the
            // absence of a finding is all that is tested.
            if (!refused) continue;
            try {
                // Must throw before the next line is reached. Any exception other than
                // TScriptError passes the handler and fails the test as well.
                output.make(ExampleRequest("T", ini));
                ADD_FAILURE() << output.name << " was made";
            } catch (const TScriptError& error) {
                // The finding has to carry the generator's message word for word, counts and limit
                // included. Starting the search text with " would be refused: " ties it to the
                // refusal and not to some other part of the finding.
                EXPECT_NE(named->text.find(std::string(" would be refused: ") + error.what()),
                          std::string::npos)
                    << named->text << "\n"
                    << error.what();
            }
        }
    }
}

} // namespace
