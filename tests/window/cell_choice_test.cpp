// Ctrl+click choosing in the picture: a cell's label added to or taken out of NrUrval, and
// what the substring rule of NrUrval makes of it.
#include <gtest/gtest.h>

#include <string>

#include "definitions/IniFile.h"
#include "window/CellChoice.h"

namespace {

// Labels KA1 to KA12 (list labels along x, one row "A"), so KA1 is part of KA10 to KA12.
TSheetDefinition ListGrid() {
    // Xl names the twelve columns and Yl the one row; with PrefixC K and Labels=YX the row comes
    // before the column, so the first cell is K, A, 1.
    const TIniFile ini = TIniFile::FromText(
        "[K]\r\nPrefixC=K\r\nXd=10\r\nYd=10\r\nXn=12\r\nYn=1\r\nXl=1,2,3,4,5,6,7,8,9,10,11,12,"
        "\r\nYl=A\r\nLabels=YX\r\n");
    TSheetDefinition def;
    LoadSheetDefinition(def, "K", ini, '.');
    return def;
}

struct TToggleCase {
    const char* name;
    std::string nrUrval;
    const char* label;
    // Kept apart from an empty string, since an empty NrUrval chooses all cells: a refused removal
    // of the only item has to show as nothing, not as "".
    std::optional<std::string> expected; // nothing: the text stays
    const char* note;                    // a part of the note; "" for none at all
};

TEST(CellChoiceTest, TogglesTheClickedLabelAndSaysWhatElseChanged) {
    const TSheetDefinition def = ListGrid();
    // Stops here if the grid did not load, as the cases below rest on its twelve labels.
    ASSERT_EQ(def.Xn, 12);
    // 2040 commas and "KA2," make 2044 characters; "KA12," would bring them to 2049, past the
    // limit of 2047.
    const std::string longList(2040, ',');
    // Items are removed whole, but cells are chosen by substring. Taking KA1 out of "KA12,KA1,"
    // leaves "KA12,", whose text still holds KA1, so the text changes while the cell stays chosen.
    const TToggleCase cases[] = {
        {"empty chooses all: a list of the one cell", "", "KA5", "KA5,", ""},
        {"added at the end in the list's form", "KA2,KA3,", "KA5", "KA2,KA3,KA5,", ""},
        {"a list without the last comma gets one", "KA2,KA3", "KA5", "KA2,KA3,KA5,", ""},
        {"semicolon kept as the separator", "KA2;", "KA5", "KA2;KA5,", ""},
        {"taken out with its comma", "KA2,KA5,KA3,", "KA5", "KA2,KA3,", ""},
        {"the last item without a comma", "KA2,KA5", "KA5", "KA2", ""},
        {"blanks between items", "KA2 KA5 KA3", "KA5", "KA2 KA3", ""},
        {"every copy of the item goes", "KA5,KA2,KA5,", "KA5", "KA2,", ""},
        {"KA12 out of KA12,KA1, leaves KA1 whole", "KA12,KA1,", "KA12", "KA1,", ""},
        {"adding KA12 chooses KA1 too", "KA3,", "KA12", "KA3,KA12,",
         "Also chosen, as part of NrUrval's text: KA1."},
        {"a list of KA11 alone chooses KA1", "", "KA11", "KA11,",
         "Also chosen, as part of NrUrval's text: KA1."},
        {"removing KA10 leaves out KA1 with it", "KA3,KA10,", "KA10", "KA3,",
         "Also left out: KA1."},
        {"part of a longer item: stays", "KA12,KA3,", "KA1", std::nullopt,
         "KA1 stays chosen: it is part of KA12 in NrUrval"},
        {"KA1 out of KA12,KA1, leaves KA12 whole, which still chooses it", "KA12,KA1,", "KA1",
         "KA12,", "KA1 stays chosen: it is part of KA12 in NrUrval"},
        {"the only one: an empty list would choose all", "KA5,", "KA5", std::nullopt,
         "KA5 is the only cell NrUrval chooses"},
        {"too long to add", longList + "KA2,", "KA12", std::nullopt,
         "longer than the 2047 characters"},
        {"already too long", std::string(2100, ',') + "KA2,", "KA3", std::nullopt,
         "longer than the 2047 characters"},
    };
    for (const TToggleCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TCellChoice choice = ToggledCellChoice(def, c.nrUrval, c.label);
        EXPECT_EQ(choice.nrUrval, c.expected);
        // An empty note needs its own comparison: find("") succeeds on any text, so the search
        // below would accept an unwanted note.
        if (*c.note == '\0')
            EXPECT_EQ(choice.note, "");
        else
            EXPECT_NE(choice.note.find(c.note), std::string::npos) << choice.note;
    }
}

// The section's own key wins even when empty; without one the value comes from the section that
// Default= names, or from [Default]. Sections and keys match in any letter case, and blanks around
// the value go: "nrurval = KC3, " gives "KC3,".
TEST(CellChoiceTest, ReadsTheSectionsOwnNrUrvalOrItsFallbacksWhole) {
    // Longer than the 2047 characters the toggling accepts, and still expected back in full.
    const std::string longValue = std::string(2100, 'x');
    const struct {
        const char* name;
        std::string text;
        std::string expected;
    } cases[] = {
        {"own key", "[A]\r\nNrUrval=KA1,\r\n[Default]\r\nNrUrval=KB2,\r\n", "KA1,"},
        {"own empty key counts", "[A]\r\nNrUrval=\r\n[Default]\r\nNrUrval=KB2,\r\n", ""},
        {"the Default section", "[A]\r\nXn=2\r\n[Default]\r\nNrUrval=KB2,\r\n", "KB2,"},
        {"a named fallback", "[A]\r\nDefault=F\r\n[F]\r\nnrurval = KC3, \r\n", "KC3,"},
        {"none anywhere", "[A]\r\nXn=2\r\n", ""},
        {"beyond the reader's cut", "[A]\r\nNrUrval=" + longValue + "\r\n", longValue},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SectionNrUrval(c.text, "a"), c.expected);
    }
}

} // namespace
