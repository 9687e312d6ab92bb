// The definition check: a table of small definition texts, each with the findings it
// must give (line and the start of the text); the example definitions give none.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "definitions/ExampleDefinitions.h"
#include "scripts/DefinitionCheck.h"

namespace {

struct TExpected {
    std::size_t line;
    std::string start; // the finding's text begins with this
};

std::string Describe(const std::vector<TFinding>& findings) {
    std::string text;
    for (const TFinding& f : findings)
        text += std::to_string(f.line) + " [" + f.section + "] " + f.text + "\n";
    return text;
}

TEST(DefinitionCheck, ExampleDefinitionsGiveNone) {
    EXPECT_EQ(Describe(CheckDefinitions(ExampleDefinitions(), {})), "");
    EXPECT_EQ(Describe(CheckDefinitions(ExampleDefinitions(), {"R-Test-1:200", '.'})), "");
    EXPECT_EQ(Describe(CheckDefinitions(ExampleDefinitions(), {"S-Test-1:500", ','})), "");
}

TEST(DefinitionCheck, Table) {
    const std::string job = "[Kv-Norr-1:500]\nXo=100000\nYo=6500000\nXd=500\nYd=400\nXn=12\nYn=8\n";
    const struct {
        const char* name;
        std::string text;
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
         {{2, "the grid has 10000000000 cells: the scripts would be refused as too large"}}},
        {"UTF-8 with a character beyond Windows-1252",
         "\xEF\xBB\xBF[T]\nLayL=L\xC5\x81?\n",
         "T",
         {{0, "the file is UTF-8 and 1 of its characters have no Windows-1252 form"}}},
        {"UTF-8 that Windows-1252 holds", "[T]\nLayL=L\xC3\xB6k\n", "T", {}},
        {"every section",
         "[A]\nXnn=1\n[B]\nYnn=2\n",
         std::nullopt,
         {{2, "unknown key Xnn"}, {4, "unknown key Ynn"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto findings = CheckDefinitions(c.text, {c.section, '.'});
        ASSERT_EQ(findings.size(), c.findings.size()) << Describe(findings);
        for (std::size_t i = 0; i < findings.size(); ++i) {
            EXPECT_EQ(findings[i].line, c.findings[i].line) << Describe(findings);
            EXPECT_EQ(findings[i].text.rfind(c.findings[i].start, 0), 0u) << Describe(findings);
        }
    }
}

} // namespace
