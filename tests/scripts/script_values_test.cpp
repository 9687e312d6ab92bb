// Values the scripts write into their lines: each output refuses a control character in
// the values it writes (and only in those), and keeps a blank, which the check reports.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "definitions/SheetDefinition.h"
#include "script_test_support.h"
#include "scripts/Generators.h"

namespace {

using namespace script_test;

// Runs one table of definition lines through four generators, each line with the generator that
// should refuse or accept it. A DwgSuffix starting with code 26 appears twice: the save script
// must refuse it, the grid script must not, so the refusal depends on the output and not on the
// value alone.
TEST(ScriptValues, ControlCharactersAreRefusedByTheOutputsThatWriteThem) {
    TTempFolder folder;
    using TMake = std::function<void(const TRequest&, TSheetDefinition&)>;
    // The wrappers drop what the generators return, so one table can hold them all; only throwing
    // or not throwing counts here.
    const TMake grid = [](const TRequest& r, TSheetDefinition& d) { MakeGridScript(r, d); };
    const TMake cross = [](const TRequest& r, TSheetDefinition& d) { (void)MakeCrossScript(r, d); };
    const TMake save = [](const TRequest& r, TSheetDefinition& d) { MakeSaveScript(r, d); };
    const TMake cellList = [](const TRequest& r, TSheetDefinition& d) { MakeNrUrvalText(r, d); };
    const struct {
        const char* name;
        // A \x escape takes in every hex digit after it, so a value such as \x0B followed by 0 has
        // to be split into two literals.
        std::string line; // in the section [T]
        TMake make;
        // Names the first control character of the value: \x1A\x0B\x1B gives code 26. A general
        // Rot is reported under RotC.
        std::string refused; // the start of the message; empty: made
    } cases[] = {
        {"a layer with an escape", "LayL=L\x1b[2J", grid,
         "The definition value LayL holds a control character (code 27)"},
        {"a drawing suffix of control bytes", "DwgSuffix=\x1A\x0B\x1B", save,
         "The definition value DwgSuffix holds a control character (code 26)"},
        {"a cross block", "KK=K\x07K", cross,
         "The definition value KK holds a control character (code 7)"},
        {"a label, in the cell list", "Xl=A\x01", cellList,
         "The definition value Xl holds a control character (code 1)"},
        {"a tab inside a stamp attribute", "NrPrefix=Nr\tA", save,
         "The definition value NrPrefix holds a control character (code 9)"},
        {"a rotation from the general one",
         "Rot=\x0B"
         "0",
         grid, "The definition value RotC holds a control character (code 11)"},
        {"a value the output does not write", "DwgSuffix=\x1A", grid, ""},
        {"a value the grid script writes trimmed", "PrefixK=\x01KL\x02", grid, ""},
        {"blanks are kept", "LayL=0 _.ERASE _ALL", grid, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TRequest request =
            ExampleRequest("T", folder.Write("defs.ini", "[T]\nXn=2\n" + c.line + "\n"));
        // New for each case, so no value loaded by one generator reaches the next.
        TSheetDefinition def;
        // rfind from position 0 matches only at the start, leaving the rest of the message open.
        // If nothing is thrown, the empty text fails this comparison too.
        if (c.refused.empty())
            EXPECT_NO_THROW(c.make(request, def));
        else
            EXPECT_EQ(ScriptErrorOf([&] { c.make(request, def); }).rfind(c.refused, 0), 0u);
    }
}

} // namespace
