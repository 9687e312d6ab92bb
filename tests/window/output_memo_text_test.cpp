// The output memo's keys, its menu's greyed items and its scrolling to the caret, as both
// front ends take them from the model.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "window/OutputMemoPlaces.h"
#include "window/OutputMemoText.h"

namespace {

TOutputMemoText Of(std::string text) {
    TOutputMemoText memo;
    memo.SetText(std::make_shared<const std::string>(std::move(text)));
    return memo;
}

TEST(OutputMemoText, Keys) {
    const struct {
        const char* name;
        TMemoKey key;
        bool shift, control;
        TMemoKeyOutcome outcome;
        TTextPlace anchor, caret;
    } cases[] = {
        // From line 1, column 2 of "zero / one / two / three".
        {"down", TMemoKey::Down, false, false, TMemoKeyOutcome::CaretMoved, {2, 2}, {2, 2}},
        {"shift selects", TMemoKey::Down, true, false, TMemoKeyOutcome::CaretMoved, {1, 2}, {2, 2}},
        {"a page", TMemoKey::PageDown, false, false, TMemoKeyOutcome::CaretMoved, {3, 2}, {3, 2}},
        {"home", TMemoKey::Home, false, false, TMemoKeyOutcome::CaretMoved, {1, 0}, {1, 0}},
        {"ctrl+end", TMemoKey::End, false, true, TMemoKeyOutcome::CaretMoved, {3, 5}, {3, 5}},
        {"ctrl+shift+home",
         TMemoKey::Home,
         true,
         true,
         TMemoKeyOutcome::CaretMoved,
         {1, 2},
         {0, 0}},
        {"ctrl+a", TMemoKey::A, false, true, TMemoKeyOutcome::SelectedAll, {0, 0}, {3, 5}},
        {"ctrl+c", TMemoKey::C, false, true, TMemoKeyOutcome::Copy, {1, 2}, {1, 2}},
        {"ctrl+insert", TMemoKey::Insert, false, true, TMemoKeyOutcome::Copy, {1, 2}, {1, 2}},
        {"shift+f10", TMemoKey::F10, true, false, TMemoKeyOutcome::ContextMenu, {1, 2}, {1, 2}},
        // Typing changes nothing; F10 alone is the window's menu bar.
        {"a letter", TMemoKey::A, false, false, TMemoKeyOutcome::NotMine, {1, 2}, {1, 2}},
        {"f10", TMemoKey::F10, false, false, TMemoKeyOutcome::NotMine, {1, 2}, {1, 2}},
    };
    for (const auto& c : cases) {
        TOutputMemoText memo = Of("zero\r\none\r\ntwo\r\nthree\r\n");
        memo.MoveCaret({1, 2}, false);
        EXPECT_EQ(memo.KeyPressed(c.key, c.shift, c.control, 2), c.outcome) << c.name;
        EXPECT_EQ(memo.Anchor(), c.anchor) << c.name;
        EXPECT_EQ(memo.Caret(), c.caret) << c.name;
    }
}

TEST(OutputMemoText, SelectionAndTheMenusGreyedItems) {
    TOutputMemoText memo = Of("zero\r\none\r\n");
    const auto enabled = [&](TMemoCommand command) {
        for (const TMemoMenuItem& item : OutputMemoMenu)
            if (item.command == command) return memo.Enabled(item);
        return false;
    };
    EXPECT_FALSE(enabled(TMemoCommand::Copy)) << "nothing selected";
    EXPECT_TRUE(enabled(TMemoCommand::Preview));
    EXPECT_TRUE(enabled(TMemoCommand::SelectAll));
    EXPECT_FALSE(memo.Enabled(OutputMemoMenu[2])) << "a separator";

    // Places beyond the text are moved inside; the selection reads in either direction.
    memo.Select({9, 9}, {0, 2});
    EXPECT_EQ(memo.Anchor(), (TTextPlace{1, 3}));
    EXPECT_EQ(memo.SelectedText("\r\n"), "ro\r\none");
    EXPECT_TRUE(enabled(TMemoCommand::Copy));
    // A click moves the caret and drops the selection; Shift+click keeps its anchor.
    memo.MoveCaret({0, 1}, true);
    EXPECT_EQ(memo.SelectedText("|"), "ero|one");
    memo.MoveCaret({0, 1}, false);
    EXPECT_FALSE(memo.HasSelection());

    // New text: from the top, nothing selected.
    memo.SelectAll();
    memo.SetText(std::make_shared<const std::string>("x\r\n"));
    EXPECT_EQ(memo.Caret(), (TTextPlace{}));
    EXPECT_FALSE(memo.HasSelection());
}

// A view of 10 lines, 200 pixels wide with margins of 4, scrolled to line 20 and 50 pixels.
TEST(OutputMemoText, ScrolledToShowThePlace) {
    const struct {
        const char* name;
        std::size_t line;
        long long x;
        TMemoScroll view;
    } cases[] = {
        {"in view: stays", 25, 100, {20, 50}},
        {"above: its line first", 7, 100, {7, 50}},
        {"below: its line last", 30, 100, {21, 50}},
        {"last line in view", 29, 100, {20, 50}},
        {"left of the view: its x at the margin", 22, 30, {20, 30}},
        {"right of the view: the caret's pixel inside the margin", 22, 300, {20, 109}},
        {"at the right margin's edge", 22, 241, {20, 50}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ScrolledToShow({20, 50}, {c.line, 0}, c.x, 10, 200, 4), c.view) << c.name;
}

} // namespace
