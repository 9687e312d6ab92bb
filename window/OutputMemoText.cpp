/*
 * Keeps the memo's caret and selection as two places in the indexed text: the anchor stays where a
 * selection began, the caret moves, and what lies between them is selected. Each place stored here
 * has been clamped to the text or comes from its line index. A key is tried first as a command,
 * then as a caret move, and otherwise goes back to the window.
 */
#include "window/OutputMemoText.h"

#include <optional>
#include <utility>

namespace {

std::optional<TCaretMove> CaretMoveOf(TMemoKey key, bool control) {
    switch (key) {
    case TMemoKey::Up:
        return TCaretMove::LineUp;
    case TMemoKey::Down:
        return TCaretMove::LineDown;
    case TMemoKey::PageUp:
        return TCaretMove::PageUp;
    case TMemoKey::PageDown:
        return TCaretMove::PageDown;
    case TMemoKey::Left:
        return TCaretMove::Left;
    case TMemoKey::Right:
        return TCaretMove::Right;
    case TMemoKey::Home:
        return control ? TCaretMove::TextStart : TCaretMove::LineStart;
    case TMemoKey::End:
        return control ? TCaretMove::TextEnd : TCaretMove::LineEnd;
    default:
        return std::nullopt;
    }
}

} // namespace

void TOutputMemoText::SetText(std::shared_ptr<const std::string> text) {
    lines_ = TOutputLines(std::move(text));
    // Places in the old text may lie beyond the new one, so both return to the start.
    anchor_ = caret_ = {};
}

std::string TOutputMemoText::SelectedText(std::string_view lineBreak) const {
    return lines_.Between(anchor_, caret_, lineBreak);
}

void TOutputMemoText::SelectAll() {
    anchor_ = {};
    caret_ = lines_.End();
}

void TOutputMemoText::Select(TTextPlace anchor, TTextPlace caret) {
    anchor_ = lines_.Clamp(anchor);
    MoveCaret(caret, true);
}

void TOutputMemoText::MoveCaret(TTextPlace place, bool keepAnchor) {
    caret_ = lines_.Clamp(place);
    if (!keepAnchor) anchor_ = caret_;
}

TMemoKeyOutcome TOutputMemoText::KeyPressed(TMemoKey key, bool shift, bool control,
                                            std::size_t page) {
    if (control && key == TMemoKey::A) {
        SelectAll();
        return TMemoKeyOutcome::SelectedAll;
    }
    if (control && (key == TMemoKey::C || key == TMemoKey::Insert)) return TMemoKeyOutcome::Copy;
    if (shift && !control && key == TMemoKey::F10) return TMemoKeyOutcome::ContextMenu;
    // A and C without Ctrl find no move here and end as NotMine.
    const std::optional<TCaretMove> move = CaretMoveOf(key, control);
    if (!move) return TMemoKeyOutcome::NotMine;
    // Shift keeps the anchor; without it the anchor follows, so a plain arrow drops the selection.
    MoveCaret(lines_.Moved(caret_, *move, page), shift);
    return TMemoKeyOutcome::CaretMoved;
}

bool TOutputMemoText::Enabled(const TMemoMenuItem& item) const {
    return item.command && (!item.needsSelection || HasSelection());
}
