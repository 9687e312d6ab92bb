// The definition editor on Windows: the system's rich edit control (Msftedit's, else
// Riched20's; the plain edit control where neither is there) holding plain Windows-1252
// text. Text goes in and out as plain text only, and pasting pastes plain text, so the
// text holds no formatting at all. The marks, the lines with findings of the definition
// check, are drawn over the control after it paints, a red wave under each marked line
// in view (formatting each line would cost the control memory per line and undo steps),
// with the findings as the hint while the pointer rests on such a line. Undo, the
// clipboard keys and selecting are the control's own.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "window/EditorMarks.h"

class TDefinitionEditor {
public:
    // Creates the editor as a child of `parent`, like CreateWindowExW would; its hints go
    // through `tooltip`, each broken into lines by `wrap`. Null when no control could be
    // made.
    static HWND Create(DWORD exStyle, DWORD style, const RECT& place, HWND parent, int id,
                       HWND tooltip, std::function<std::string(std::string_view)> wrap);
    // The editor of a window made by Create; null for any other window.
    static TDefinitionEditor* Of(HWND window);

    // Whether the control can mark text (a rich edit control).
    bool CanMark() const { return rich_; }
    // The whole text, line breaks as CR LF.
    std::string Text() const;
    // Replaces the text (CR LF line breaks), as plain text whatever it looks like.
    void SetText(std::string_view text);
    // The lines to mark and their texts for the hint. Never null.
    void SetMarks(std::shared_ptr<const TEditorMarks> marks);
    // The marked lines (1-based) that are in view, whose marks are drawn.
    std::vector<std::size_t> MarkedLinesInView() const;
    // The findings on line `line` (1-based), one a line; empty when it has none.
    std::string FindingsOn(std::size_t line) const;

private:
    TDefinitionEditor(HWND window, bool rich, HWND tooltip,
                      std::function<std::string(std::string_view)> wrap);
    static LRESULT CALLBACK SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                         UINT_PTR id, DWORD_PTR data);
    void PastePlainText();
    void PointerAt(POINT point);
    void DrawMarks() const;

    HWND window_;
    bool rich_;
    HWND tooltip_;
    std::function<std::string(std::string_view)> wrap_;
    std::shared_ptr<const TEditorMarks> marks_ = std::make_shared<const TEditorMarks>();
    std::size_t hintLine_ = 0; // the line the hint is about; 0: none
};
