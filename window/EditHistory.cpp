/*
 * Steps move between two stacks: Record pushes onto undo_ or grows its last step, Undo moves a
 * step to redo_ and returns its inverse, and Redo moves it back. units_ follows the text in undo_
 * alone, so whatever changes that stack adjusts it too. The caller has to apply the returned edit
 * to the text itself.
 */
#include "window/EditHistory.h"

#include <utility>

namespace {

std::size_t UnitsOf(const TTextEdit& edit) {
    return edit.removed.size() + edit.inserted.size();
}

// The same edit the other way round: applied after `edit`, it gives the text before it.
TTextEdit Reversed(const TTextEdit& edit) {
    return {edit.at, edit.inserted, edit.removed};
}

} // namespace

TEditHistory::TEditHistory(std::size_t depth, std::size_t maxUnits)
    : depth_(depth), maxUnits_(maxUnits) {}

void TEditHistory::Record(TEditKind kind, TTextEdit edit) {
    redo_.clear();
    if (edit.removed.empty() && edit.inserted.empty()) return;
    if (open_ && kind == lastKind_ && !undo_.empty()) {
        TTextEdit& last = undo_.back();
        const std::size_t before = UnitsOf(last);
        bool joined = false;
        // Typed text joins only where the last insertion ended. A step that replaced a selection
        // can still grow this way, since only the new edit must remove nothing.
        if (kind == TEditKind::Typing && edit.removed.empty() &&
            edit.at == last.at + last.inserted.size() && !last.inserted.empty() &&
            last.inserted.back() != u'\n') {
            last.inserted += edit.inserted;
            joined = true;
        } else if (kind == TEditKind::Backspace && edit.inserted.empty() && last.inserted.empty() &&
                   edit.at + edit.removed.size() == last.at) {
            // Backspace works leftwards: after "b" removed at 5, "a" removed at 4 makes the step
            // "ab" at 4.
            last.removed.insert(0, edit.removed);
            last.at = edit.at;
            joined = true;
        } else if (kind == TEditKind::Delete && edit.inserted.empty() && last.inserted.empty() &&
                   edit.at == last.at) {
            last.removed += edit.removed;
            joined = true;
        }
        if (joined) {
            units_ += UnitsOf(last) - before;
            Trim();
            return;
        }
    }
    units_ += UnitsOf(edit);
    undo_.push_back(std::move(edit));
    lastKind_ = kind;
    open_ = kind != TEditKind::Other;
    Trim();
}

void TEditHistory::Clear() {
    undo_.clear();
    redo_.clear();
    units_ = 0;
    open_ = false;
}

std::optional<TTextEdit> TEditHistory::Undo() {
    open_ = false;
    if (undo_.empty()) return std::nullopt;
    TTextEdit step = std::move(undo_.back());
    undo_.pop_back();
    units_ -= UnitsOf(step);
    TTextEdit undo = Reversed(step);
    redo_.push_back(std::move(step));
    return undo;
}

std::optional<TTextEdit> TEditHistory::Redo() {
    open_ = false;
    if (redo_.empty()) return std::nullopt;
    TTextEdit step = std::move(redo_.back());
    redo_.pop_back();
    // Copied before Trim, which at a depth of 0 drops the step at once.
    TTextEdit redo = step;
    units_ += UnitsOf(step);
    undo_.push_back(std::move(step));
    Trim();
    return redo;
}

void TEditHistory::Trim() {
    // The newest step survives the text limit however large it is, but not a depth of 0.
    while (undo_.size() > depth_ || (undo_.size() > 1 && units_ > maxUnits_)) {
        units_ -= UnitsOf(undo_.front());
        undo_.pop_front();
    }
}
