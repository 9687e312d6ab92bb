// What the window model needs of a front end's window: the texts of its controls, the
// folder box's colour, the output memo, message boxes, the browser and the window's
// place. Every text is Windows-1252; a front end converts at its widgets.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "scripts/SheetIndex.h"
#include "window/EditorMarks.h"
#include "window/SectionKeyEdit.h"
#include "window/WindowLayout.h"

enum class TTextColour {
    WindowText, // the system's window-text colour
    Red,        // pure red
};

enum class TMessageKind {
    Error,       // the system's error box with an error icon
    Information, // the same box with an information icon
};

struct TWindowPosition {
    int left = 0, top = 0; // outer edge, screen pixels
    bool operator==(const TWindowPosition&) const = default;
};

class TWindowView {
public:
    virtual ~TWindowView() = default;

    // The definition editor's whole text, every line break as CR LF, exactly as the
    // definition file stores it.
    virtual std::string EditorText() const = 0;
    // Replaces the editor's text; `text` has CR LF line breaks.
    virtual void SetEditorText(std::string_view text) = 0;
    // Makes `edit` in the editor as if the user had typed it: one step that one undo takes
    // back. The model follows the change itself (a second EditorChanged from the control's
    // own signal does no harm).
    virtual void ReplaceEditorText(const TTextReplacement& edit) {
        SetEditorText(Replaced(EditorText(), edit));
    }
    // Whether the editor takes a large text slowly, so that the model puts it in piece by
    // piece (AppendEditorText) while the window already shows.
    virtual bool FillsEditorInPieces() const { return false; }
    // Adds `text` (whole lines, CR LF) at the end of the editor's text as no edit of the
    // user's (nothing to undo); the caret, the selection and the view stay where they are.
    virtual void AppendEditorText(std::string_view /*text*/) {}
    // The editor refuses the user's edits (while it is being filled), or takes them again.
    virtual void SetEditorReadOnly(bool /*readOnly*/) {}
    // A single shot of `milliseconds` that waits for the user's input and the painting
    // first; it calls the model's EditorFillTimerFired.
    virtual void StartEditorFillTimer(int /*milliseconds*/) {}

    // The text shown in the section box.
    virtual std::string SectionText() const = 0;
    virtual void SetSectionText(std::string_view text) = 0;
    // Replaces the drop-down list of the section box; the text shown stays.
    virtual void SetSectionItems(const std::vector<std::string>& items) = 0;

    // The folder box's text is a native path (the system's form, UTF-8 bytes on POSIX),
    // so that the file goes to the folder the user typed, whatever its name.
    virtual std::string FolderText() const = 0;
    // Sets the folder box's text. It is a change of the box like typing: the front end
    // calls the model's FolderBoxChanged for it (the model sets only a differing text).
    virtual void SetFolderText(std::string_view text) = 0;
    virtual void SetFolderColour(TTextColour colour) = 0;

    // Replaces the output memo's contents by the lines of `text`, each ended by CR LF;
    // the last line's CR LF opens no extra line. Empty text: an empty memo.
    virtual void SetOutputText(std::string_view text) = 0;
    // The same, sharing the produced bytes rather than copying them: outputs run to
    // hundreds of megabytes.
    virtual void SetOutput(std::shared_ptr<const std::string> text) {
        SetOutputText(text ? std::string_view(*text) : std::string_view());
    }
    // A request is running (a wait cursor) or has ended.
    virtual void SetBusy(bool) {}
    // Asks the user which format the sheet index is written in; nothing when the user
    // declines.
    virtual std::optional<TIndexFormat> ChooseIndexFormat() { return std::nullopt; }

    // The section box in red with the reason as its hint when the definition file has no
    // such section; WindowText and an empty hint otherwise.
    virtual void SetSectionMark(TTextColour, std::string_view /*hint*/) {}
    // The lines of the editor to mark (the findings of the definition check): the editor
    // draws the marks of the lines in view and tells a line's texts on hovering. Never null.
    virtual void SetEditorMarks(std::shared_ptr<const TEditorMarks>) {}
    // A single shot of `milliseconds`, restarted by each call; it calls the model's
    // MarksTimerFired.
    virtual void StartMarksTimer(int /*milliseconds*/) {}
    // The line (1-based) of the editor's caret.
    virtual std::size_t EditorCaretLine() const { return 1; }
    // Puts the editor's caret at the start of line `line` (1-based), scrolled into view,
    // and gives the editor the focus.
    virtual void ShowEditorLine(std::size_t /*line*/) {}

    // Asks the system to open a file (native path) with the program the user has for its
    // kind: the browser for the preview's picture, which zooms and pans it, and for the
    // help page. False when
    // the system could not.
    virtual bool OpenFile(std::string_view nativePath) = 0;

    // Sets a label's or button's caption ("&" marks the access key) and hint.
    virtual void SetCaption(TControl control, std::string_view caption, std::string_view hint) = 0;
    virtual void SetWindowCaption(std::string_view caption) = 0;

    virtual TWindowPosition WindowPosition() const = 0;
    virtual void SetWindowPosition(TWindowPosition position) = 0;

    // A message box under the application title; returns when the user has closed it.
    virtual void ShowMessage(TMessageKind kind, std::string_view text) = 0;
};
