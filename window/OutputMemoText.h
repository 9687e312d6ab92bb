// The output memo's text with its caret and selection, and what the memo's keys and its
// menu do with them, the same in both front ends: a front end maps its key codes to
// TMemoKey, does what the outcome asks (copy, open the menu) and draws.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "window/OutputLines.h"
#include "window/OutputMemoMenu.h"

// The keys the memo acts on.
enum class TMemoKey { Up, Down, PageUp, PageDown, Left, Right, Home, End, A, C, Insert, F10 };

// What became of a key.
enum class TMemoKeyOutcome {
    NotMine,     // for the window: Tab, access keys and the rest
    CaretMoved,  // to be scrolled into view (ScrolledToShow) and drawn
    SelectedAll, // to be drawn
    Copy,        // the selection to the clipboard
    ContextMenu, // the memo's menu, opened from the keyboard
};

class TOutputMemoText {
public:
    // Shows `text` (null: empty) from the top, with nothing selected.
    void SetText(std::shared_ptr<const std::string> text);
    const TOutputLines& Lines() const { return lines_; }

    TTextPlace Caret() const { return caret_; }
    TTextPlace Anchor() const { return anchor_; }
    bool HasSelection() const { return anchor_ != caret_; }
    // The selection, lines joined by `lineBreak`; empty when nothing is selected.
    std::string SelectedText(std::string_view lineBreak) const;

    void SelectAll();
    // Selects from `anchor` to `caret` (the same place: moves the caret); places beyond
    // the text are moved inside.
    void Select(TTextPlace anchor, TTextPlace caret);
    // A click or a drag: the caret to `place`, the anchor with it unless `keepAnchor`
    // (Shift, or the button held).
    void MoveCaret(TTextPlace place, bool keepAnchor);
    // A key with Shift and Ctrl as held, `page` lines in view. Arrows, Page Up/Down and
    // Home/End move the caret (Ctrl+Home/End: to the text's ends), Shift selects on the
    // way; Ctrl+A selects all, Ctrl+C and Ctrl+Insert copy, Shift+F10 opens the menu.
    TMemoKeyOutcome KeyPressed(TMemoKey key, bool shift, bool control, std::size_t page);

    // An item of the memo's menu can be chosen (else it is greyed).
    bool Enabled(const TMemoMenuItem& item) const;

private:
    TOutputLines lines_;
    TTextPlace anchor_, caret_;
};
