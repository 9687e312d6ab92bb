// The definition editor on Windows: the system's edit control holding plain Windows-1252
// text. The rich edit control took a minute and gigabytes for a definition file of 8 MB
// under wine; the edit control keeps the text once and lays out a line at a time.
// The marks, the lines with findings of the definition check, are drawn over the control
// after it paints, a red wave under each marked line in view, with the findings as the
// hint while the pointer rests on such a line. The control keeps one undo step only, so
// every edit (typing, Backspace and Delete, cut, paste, clear) goes through the editor,
// which keeps the steps (TEditHistory) for Ctrl+Z and Ctrl+Y (and Ctrl+Shift+Z,
// Alt+Backspace) and its own context menu; moving the caret and selecting stay the
// control's.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "window/EditHistory.h"
#include "window/EditorMarks.h"
#include "window/EditorMenu.h"
#include "window/SectionKeyEdit.h"

class TDefinitionEditor {
public:
    // Creates the editor as a child of `parent`, like CreateWindowExW would; its hints go
    // through `tooltip`, each broken into lines by `wrap`. Null when no control could be
    // made.
    static HWND Create(DWORD exStyle, DWORD style, const RECT& place, HWND parent, int id,
                       HWND tooltip, std::function<std::string(std::string_view)> wrap);
    // The editor of a window made by Create; null for any other window.
    static TDefinitionEditor* Of(HWND window);

    // The whole text, line breaks as CR LF.
    std::string Text() const;
    // Replaces the text (CR LF line breaks); nothing is left to undo.
    void SetText(std::string_view text);
    // Adds whole lines (CR LF) at the end, as no edit (nothing to undo); the selection and
    // the view stay where they are.
    void Append(std::string_view text);
    // Refuses the user's edits (a beep), or takes them again; the caret still moves and
    // text can still be selected and copied.
    void SetReadOnly(bool readOnly);
    // The lines to mark and their texts for the hint. Never null.
    void SetMarks(std::shared_ptr<const TEditorMarks> marks);
    // The marked lines (1-based) that are in view, whose marks are drawn.
    std::vector<std::size_t> MarkedLinesInView() const;
    // The findings on line `line` (1-based), one a line; empty when it has none.
    std::string FindingsOn(std::size_t line) const;
    // Makes `edit` (CR LF text, places in lines and columns) as one step to undo, as if typed.
    void ReplaceText(const TTextReplacement& edit);
    // A command of the context menu, as chosen there.
    void Run(TEditorCommand command);
    bool CanUndo() const { return history_.CanUndo(); }
    bool CanRedo() const { return history_.CanRedo(); }

private:
    TDefinitionEditor(HWND window, HWND tooltip, std::function<std::string(std::string_view)> wrap);
    static LRESULT CALLBACK SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                         UINT_PTR id, DWORD_PTR data);
    LRESULT Handle(UINT message, WPARAM wParam, LPARAM lParam);
    // Where the view is: its first line, the number of lines and its left edge's place.
    std::array<LRESULT, 3> ViewPlace() const;
    // The selection, start before end.
    std::pair<std::size_t, std::size_t> Selection() const;
    // The text from `from` to `to`, read line by line when it spans few lines.
    std::wstring TextBetween(std::size_t from, std::size_t to) const;
    bool ReadOnly() const;
    // Puts `text` in place of [from, to) without recording it.
    void Put(std::size_t from, std::size_t to, const std::wstring& text);
    // Puts `text` in place of [from, to) as an edit of `kind`, which can be undone.
    void Replace(std::size_t from, std::size_t to, const std::wstring& text, TEditKind kind);
    void ReplaceSelection(const std::wstring& text, TEditKind kind);
    // Forgets the steps when the text was changed by a way the editor does not know.
    void ForgetStepsIfChangedElsewhere();
    void Backspace();
    // Ctrl+Backspace: the word before the caret.
    void BackspaceWord();
    void DeleteForward();
    void DeleteToLineEnd();
    void Cut();
    void Paste();
    void Undo();
    void Redo();
    bool Character(wchar_t character);
    bool KeyDown(WPARAM key);
    void ShowMenu(LPARAM place);
    void PointerAt(POINT point);
    void DrawMarks() const;

    HWND window_;
    HWND tooltip_;
    std::function<std::string(std::string_view)> wrap_;
    std::shared_ptr<const TEditorMarks> marks_ = std::make_shared<const TEditorMarks>();
    std::size_t hintLine_ = 0; // the line the hint is about; 0: none
    TEditHistory history_;
    bool putting_ = false; // the editor itself is changing the control's text
};
