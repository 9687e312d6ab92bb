// The layout table that both windows are built from.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "definitions/DefinitionKeys.h"
#include "definitions/ExampleDefinitions.h"
#include "window/WindowLayout.h"

namespace {

TEST(WindowLayout, EveryControlOnceWithAPlaceInsideTheWindow) {
    std::set<TControl> seen;
    for (const TControlLayout& c : ControlLayouts()) {
        SCOPED_TRACE(std::string(c.name));
        // insert reports false for a control met before; together with the count after the loop
        // this gives each control exactly one row.
        EXPECT_TRUE(seen.insert(c.control).second);
        // Compares addresses: the lookup has to return the table's own row, not a copy or another
        // row with equal values.
        EXPECT_EQ(&ControlLayout(c.control), &c);
        EXPECT_GE(c.left, 0);
        EXPECT_LE(c.left + c.width, WindowLayout().clientWidth);
        EXPECT_LE(c.top + c.height, WindowLayout().clientHeight);
        // Holds both ways: a label has a negative tab order, and nothing else has.
        EXPECT_EQ(c.tabOrder < 0, c.kind == TControlKind::Label);
        if (c.focusControl) {
            // A row may only pass the focus on to a control that Tab can reach, so never to a
            // label.
            EXPECT_NE(ControlLayout(*c.focusControl).tabOrder, -1);
        }
    }
    EXPECT_EQ(seen.size(), ControlCount);
    const TControlLayout& memo = ControlLayout(TControl::OutputMemo);
    EXPECT_TRUE(memo.anchoredBottom);
    // The memo fills the window's width down to its bottom edge: with the places below, 527 + 125
    // = 652 high and 722 wide.
    EXPECT_EQ(memo.top + memo.height, WindowLayout().clientHeight);
    EXPECT_EQ(memo.width, WindowLayout().clientWidth);
}

// The places both windows put their controls at; the windows' own tests compare each
// control with the table.
TEST(WindowLayout, PlacesOfTheControls) {
    // Written out by hand, so moving a control means changing both the table and this list. Each
    // label ends where the controls under it begin: the editor's at 8 + 16 = 24, the script label
    // at 472 + 16 = 488, the top of the button row.
    const struct {
        TControl control;
        int left, top, width, height;
    } places[] = {
        {TControl::Legend, 328, 24, 385, 449},     {TControl::Editor, 8, 24, 313, 345},
        {TControl::SectionBox, 8, 392, 305, 24},   {TControl::GridButton, 8, 488, 110, 31},
        {TControl::OutputMemo, 0, 527, 722, 125},  {TControl::CrossButton, 128, 488, 110, 31},
        {TControl::SaveButton, 248, 488, 110, 31}, {TControl::PlotButton, 368, 488, 149, 31},
        {TControl::FolderBox, 8, 440, 305, 24},    {TControl::NrUrvalButton, 568, 488, 149, 31},
        {TControl::EditorLabel, 8, 8, 37, 16},     {TControl::SectionLabel, 8, 376, 95, 16},
        {TControl::HelpLabel, 328, 8, 52, 16},     {TControl::FolderLabel, 8, 424, 142, 16},
        {TControl::ScriptLabel, 8, 472, 34, 16},
    };
    for (const auto& place : places) {
        const TControlLayout& c = ControlLayout(place.control);
        SCOPED_TRACE(std::string(c.name));
        EXPECT_EQ(c.left, place.left);
        EXPECT_EQ(c.top, place.top);
        EXPECT_EQ(c.width, place.width);
        EXPECT_EQ(c.height, place.height);
    }
}

// Every output kind has exactly one button, in the kinds' order, and only buttons make one.
TEST(WindowLayout, EachOutputKindHasOneButton) {
    std::vector<TOutputKindId> made;
    for (const TControlLayout& row : ControlLayouts()) {
        if (!row.makes) continue;
        EXPECT_EQ(row.kind, TControlKind::Button) << row.name;
        made.push_back(*row.makes);
    }
    std::vector<TOutputKindId> kinds;
    for (const TOutputKind& kind : OutputKinds())
        kinds.push_back(kind.id);
    // One comparison covers number and order: a kind without a button, a kind with two, or rows in
    // another order than OutputKinds all make the lists differ.
    EXPECT_EQ(made, kinds);
}

TEST(WindowLayout, TabOrder) {
    const auto order = TabOrder();
    // The ten controls that are not labels. The order does not follow the screen: the NrUrval
    // button stands in the button row but comes last, after the memo and the legend.
    const std::array<TControl, 10> expected = {
        TControl::Editor,      TControl::SectionBox,   TControl::FolderBox,  TControl::GridButton,
        TControl::CrossButton, TControl::SaveButton,   TControl::PlotButton, TControl::OutputMemo,
        TControl::Legend,      TControl::NrUrvalButton};
    EXPECT_EQ(order, expected);
}

// After creation I, U and S lead to the editor, the section box and the folder box; the
// H and M of the help label and "3. &Make script" are shown but lead nowhere.
TEST(WindowLayout, AccessKeys) {
    const struct {
        char key;
        std::optional<TControl> target;
    } cases[] = {
        {'I', TControl::Editor},    {'i', TControl::Editor}, {'U', TControl::SectionBox},
        {'S', TControl::FolderBox}, {'H', std::nullopt},     {'M', std::nullopt},
        {'K', std::nullopt},        {'A', std::nullopt},     {'X', std::nullopt},
        {0, std::nullopt},
    };
    // Case does not matter for a key. 0 is what AccessKey gives for a caption without a mark, so
    // it must not lead to some unmarked control.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(1, c.key));
        EXPECT_EQ(AccessKeyTarget(c.key), c.target);
    }
}

// "&&" stands for one shown "&" and marks nothing, so in "A && &B" the first pair becomes "&" and
// the single one marks B. An "&" with nothing after it stays visible. The key comes back in upper
// case, or as 0 when there is none.
TEST(WindowLayout, CaptionMarks) {
    const struct {
        std::string_view caption;
        char key;
        std::string_view shown;
    } cases[] = {
        {"1. &Input / indata", 'I', "1. Input / indata"},
        {"&scripts", 'S', "scripts"},
        {"A && B", 0, "A & B"},
        {"A && &B", 'B', "A & B"},
        {"ends &", 0, "ends &"},
        {"", 0, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.caption));
        EXPECT_EQ(AccessKey(c.caption), c.key);
        EXPECT_EQ(CaptionText(c.caption), c.shown);
    }
}

// Every control but the buttons, which carry their own captions, is named by one label.
TEST(WindowLayout, EveryControlIsNamedByOneLabel) {
    std::map<TControl, int> names;
    // Asked of every row, not just labels: any other control that claimed to name something would
    // push a count too high.
    for (const TControlLayout& c : ControlLayouts())
        if (const auto named = LabelledControl(c.control)) ++names[*named];
    for (const TControlLayout& c : ControlLayouts()) {
        const bool needsLabel = c.kind != TControlKind::Label && c.kind != TControlKind::Button;
        // Indexing the map adds a 0 for a control no label names, which is what labels and buttons
        // should have.
        EXPECT_EQ(names[c.control], needsLabel ? 1 : 0) << c.name;
    }
    EXPECT_EQ(LabelledControl(TControl::SectionLabel), TControl::SectionBox);
    // The script label stands right above the buttons, but it names the memo, since buttons need
    // no label.
    EXPECT_EQ(LabelledControl(TControl::ScriptLabel), TControl::OutputMemo);
}

TEST(WindowLayout, InitialTexts) {
    EXPECT_EQ(InitialText(TControl::Editor), ExampleDefinitions());
    const std::string legend = InitialText(TControl::Legend);
    // The same 63 as the number of legend lines checked below: every line, the last one too, ends
    // with a break.
    EXPECT_EQ(std::count(legend.begin(), legend.end(), '\n'), 63);
    // 14 blanks, the R and the two bytes of the line break make 17.
    EXPECT_EQ(legend.substr(0, 17), "              R\r\n");
    EXPECT_EQ(InitialText(TControl::PlotButton), "SAVE / PLOT script...");
    EXPECT_EQ(ControlLayout(TControl::PlotButton).hint,
              "Spara ritningar och plotta till din plotterinst\xE4llning, NrUrval= !!");
    const std::string folder = InitialText(TControl::FolderBox);
    // Stops the test here if the text is empty, because back() on an empty string is undefined.
    ASSERT_FALSE(folder.empty());
    EXPECT_TRUE(folder.back() == '\\' || folder.back() == '/');
}

// The legend's key lines ("Key=[...]") name keys that the definitions have, and every key
// of the definitions is either in the legend or one of the few it leaves to the help page.
TEST(WindowLayout, LegendNamesTheDefinitionKeys) {
    // Holds views, not copies, so the legend's text must outlive the loop that fills the set.
    std::set<std::string_view> legendKeys;
    for (std::string_view line : LegendLines()) {
        // The key is all that stands before "=[", counted from the start of the line: "Key=[...]"
        // gives "Key". An indented key would keep its blanks and match no definition key.
        const auto eq = line.find("=[");
        if (eq != std::string_view::npos) legendKeys.insert(line.substr(0, eq));
    }
    // Begin and end come from two calls, which works only while DefinitionKeyNames returns the
    // same range each time.
    const std::set<std::string_view> keys(DefinitionKeyNames().begin(), DefinitionKeyNames().end());
    for (std::string_view key : legendKeys)
        EXPECT_TRUE(keys.count(key)) << key << " is in the legend but no definition key";
    // A new definition key fails the test until it is put in the legend or in this list.
    const std::set<std::string_view> notInLegend = {
        "Default", "Labels", "Rot",       "RotC",     "Prefix",   "RotK", "RotH",
        "RotR",    "RotS",   "SkalaS",    "PrefixSX", "PrefixSY", "LayT", "SkalaT",
        "DecS",    "DivS",   "DwgFormat", "NrFormat", "KK",       "KKLB", "KKLT",
        "KKRB",    "KKRT",   "Crs",       "Area"};
    for (std::string_view key : keys)
        EXPECT_TRUE(legendKeys.count(key) || notInLegend.count(key))
            << key << " is missing from the legend";
    EXPECT_EQ(LegendLines().size(), 63u);
}

} // namespace
