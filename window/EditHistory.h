// The undo and redo steps of a text editor whose control keeps a single step of its own
// (the Win32 edit control). Each step is one replaced range: where it starts, the text
// that was there and the text put in its place, in the control's 16-bit units, so that a
// step costs the size of its texts, never a copy of the whole text. Typing merges into one
// step, as editors do: the characters typed one after another (a step ends after a line
// break), and Backspace or Delete pressed again and again.
#pragma once

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <vector>

// A replacement of the text: `removed` was at `at` and `inserted` took its place.
struct TTextEdit {
    std::size_t at = 0;
    std::u16string removed;
    std::u16string inserted;

    bool operator==(const TTextEdit&) const = default;
};

// How an edit was made, which decides whether it joins the step before.
enum class TEditKind { Typing, Backspace, Delete, Other };

class TEditHistory {
public:
    // Keeps at most `depth` steps (the oldest go first), and no more text than
    // `maxUnits` over all steps but the newest.
    explicit TEditHistory(std::size_t depth = 100, std::size_t maxUnits = 32 * 1024 * 1024);

    // An edit the editor has just made. It joins the last step when both are typing (or
    // Backspace, or Delete) that continues where that step ended; otherwise it is a step of
    // its own. Either way the steps to redo are gone.
    void Record(TEditKind kind, TTextEdit edit);
    // The next edit starts a new step (the caret was moved, the editor left).
    void EndStep() { open_ = false; }
    // Forgets every step (a new text was put in).
    void Clear();

    bool CanUndo() const { return !undo_.empty(); }
    bool CanRedo() const { return !redo_.empty(); }
    // The replacement that takes back the last step, to be applied to the text; the step
    // can then be redone. Nothing when there is no step.
    std::optional<TTextEdit> Undo();
    // The replacement that makes the last undone step again.
    std::optional<TTextEdit> Redo();

private:
    void Trim();

    std::size_t depth_;
    std::size_t maxUnits_;
    std::deque<TTextEdit> undo_;
    std::vector<TTextEdit> redo_;
    std::size_t units_ = 0; // the units held by undo_
    TEditKind lastKind_ = TEditKind::Other;
    bool open_ = false; // whether the next edit may join undo_.back()
};
