// The editor's undo and redo steps: what joins into one step, and that undoing and redoing
// give back each text exactly.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "window/EditHistory.h"

namespace {

// A text edited as the editor does: each edit applied, then recorded.
struct TEditedText {
    std::u16string text;
    TEditHistory history;

    // The history does not change the text itself, so the two agree only while each change goes
    // through here or through Apply.
    void Edit(TEditKind kind, std::size_t at, std::size_t count, std::u16string inserted) {
        // Taken before the replace, which overwrites the removed characters; undo could not bring
        // them back otherwise.
        TTextEdit edit{at, text.substr(at, count), inserted};
        text.replace(at, count, inserted);
        history.Record(kind, std::move(edit));
    }
    // One edit for each UTF-16 unit, like separate key presses, each just after the last. "\r\n"
    // thus arrives as two edits.
    void Type(std::size_t at, std::u16string typed) {
        for (const char16_t unit : typed)
            Edit(TEditKind::Typing, at++, 0, std::u16string(1, unit));
    }
    // Undo and redo hand out edits of the same form: removed is what stands in the text now,
    // inserted what replaces it. Undoing a typed "d" at 3 removes "d" and inserts nothing. A
    // mismatch leaves the text as it is; the ASSERT needs a void function, hence the split from
    // Undo and Redo.
    void Apply(const TTextEdit& edit) {
        ASSERT_EQ(text.substr(edit.at, edit.removed.size()), edit.removed);
        text.replace(edit.at, edit.removed.size(), edit.inserted);
    }
    bool Undo() {
        const auto edit = history.Undo();
        if (edit) Apply(*edit);
        return edit.has_value();
    }
    bool Redo() {
        const auto edit = history.Redo();
        if (edit) Apply(*edit);
        return edit.has_value();
    }
};

} // namespace

// Each case edits "one two" and lists the texts that undo steps back through.
TEST(EditHistoryTest, WhatMakesOneStep) {
    const struct {
        const char* name;
        void (*edit)(TEditedText&);
        std::vector<std::u16string> undone; // after each undo, newest first
    } cases[] = {
        {"typing joins", [](TEditedText& t) { t.Type(3, u" and"); }, {u"one two"}},
        {"a typed line break ends the step",
         [](TEditedText& t) { t.Type(3, u"\r\nab"); },
         {u"one\r\n two", u"one two"}},
        {"typing elsewhere is a new step",
         [](TEditedText& t) {
             // After "x" the caret would be at 1, so typing at 5 does not continue it.
             t.Type(0, u"x");
             t.Type(5, u"y");
         },
         {u"xone two", u"one two"}},
        {"the caret moved between ends the step",
         [](TEditedText& t) {
             t.Type(3, u"a");
             // "b" at 4 follows "a" at 3 directly and would join it; EndStep alone keeps them
             // apart.
             t.history.EndStep();
             t.Type(4, u"b");
         },
         {u"onea two", u"one two"}},
        {"Backspace again and again joins",
         [](TEditedText& t) {
             // Positions fall 6, 5, 4, each edit ending where the one before began.
             for (std::size_t at = 7; at > 4; --at)
                 t.Edit(TEditKind::Backspace, at - 1, 1, u"");
         },
         {u"one two"}},
        {"Delete again and again joins",
         [](TEditedText& t) {
             // Delete joins at an unchanged position, as the text moves up to it.
             for (int i = 0; i < 3; ++i)
                 t.Edit(TEditKind::Delete, 0, 1, u"");
         },
         {u"one two"}},
        {"typing after Backspace is a new step",
         [](TEditedText& t) {
             t.Edit(TEditKind::Backspace, 6, 1, u"");
             t.Type(6, u"n");
         },
         {u"one tw", u"one two"}},
        {"typing over a selection, then on, is one step",
         [](TEditedText& t) {
             // "t" replaces "two" as a Typing edit, so "en" at 5 and 6 joins it; one undo brings
             // the selection back.
             t.Edit(TEditKind::Typing, 4, 3, u"t");
             t.Type(5, u"en");
         },
         {u"one two"}},
        {"a paste is a step of its own",
         [](TEditedText& t) {
             t.Type(7, u"!");
             t.Edit(TEditKind::Other, 8, 0, u"pasted");
             t.Edit(TEditKind::Other, 0, 3, u"");
         },
         {u"one two!pasted", u"one two!", u"one two"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TEditedText t{u"one two", TEditHistory()};
        c.edit(t);
        const std::u16string edited = t.text;
        for (const std::u16string& expected : c.undone) {
            ASSERT_TRUE(t.Undo());
            EXPECT_EQ(t.text, expected);
        }
        EXPECT_FALSE(t.history.CanUndo());
        EXPECT_FALSE(t.Undo());
        while (t.Redo()) {
        }
        EXPECT_EQ(t.text, edited);
        EXPECT_FALSE(t.history.CanRedo());
    }
}

TEST(EditHistoryTest, AnEditAfterUndoDropsTheStepsToRedo) {
    TEditedText t{u"abc", TEditHistory()};
    t.Type(3, u"d");
    t.history.EndStep();
    t.Type(4, u"e");
    ASSERT_TRUE(t.Undo());
    EXPECT_TRUE(t.history.CanRedo());
    // Typing after an undo never joins the step before it.
    t.Type(4, u"x");
    EXPECT_FALSE(t.history.CanRedo());
    ASSERT_TRUE(t.Undo());
    EXPECT_EQ(t.text, u"abcd");
    ASSERT_TRUE(t.Undo());
    EXPECT_EQ(t.text, u"abc");
}

// The oldest steps go first, by number and by the text they hold; the newest stays
// however large it is.
TEST(EditHistoryTest, KeepsBoundedSteps) {
    // At most 3 steps and 1000 units of text. Five inserts of "ab" lose the oldest two, so three
    // undos stop at "abab".
    TEditedText deep{u"", TEditHistory(3, 1000)};
    for (int i = 0; i < 5; ++i)
        deep.Edit(TEditKind::Other, deep.text.size(), 0, u"ab");
    int undone = 0;
    while (deep.Undo())
        ++undone;
    EXPECT_EQ(undone, 3);
    EXPECT_EQ(deep.text, u"abab");

    TEditedText big{u"", TEditHistory(100, 10)};
    big.Edit(TEditKind::Other, 0, 0, u"12345");
    big.Edit(TEditKind::Other, 5, 0, u"678");
    // 5 and 3 units fit the bound of 10; the 20 inserted here exceed it alone. Both older steps
    // go, and this one can still be undone, back to "12345678" but no further.
    big.Edit(TEditKind::Other, 0, 8, std::u16string(20, u'z'));
    ASSERT_TRUE(big.Undo());
    EXPECT_EQ(big.text, u"12345678");
    EXPECT_FALSE(big.history.CanUndo());
    ASSERT_TRUE(big.Redo());
    EXPECT_EQ(big.text, std::u16string(20, u'z'));
}
