// The output memo on Windows: a window class of its own that keeps the produced file's
// bytes once (with an index of line starts) and draws only the lines in view, so that
// outputs of millions of lines show at once. It behaves as a read-only text box:
// scroll bars, arrows, Page Up/Down, Home/End, Ctrl+Home/End, Shift to select, mouse
// clicks, Shift+click, dragging and the wheel, Ctrl+A and Ctrl+C; typing changes
// nothing. Like an edit control it takes its font by WM_SETFONT and tells its parent
// that it took the focus: WM_COMMAND with EN_SETFOCUS, its id and its handle.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "window/CharAdvances.h"
#include "window/OutputLines.h"
#include "window/OutputMemoMenu.h"
#include "window/OutputMemoPlaces.h"
#include "window/OutputMemoText.h"

// The notification code (in WM_COMMAND to the parent) of a double click or the menu's
// "Preview": the user asks for the picture of the script shown.
inline constexpr WORD OutputMemoPreviewRequested = 0x7F01;
// The notification code of the menu's "Export sheet index...".
inline constexpr WORD OutputMemoExportIndexRequested = 0x7F02;

class TOutputMemo {
public:
    // The class to pass to CreateWindowExW; registered by RegisterWindowClass.
    static constexpr wchar_t ClassName[] = L"MorvelinOutputMemo";
    // Once per process, before the first memo; true when the class is there.
    static bool RegisterWindowClass();
    // The memo of a window of the class; null for any other window.
    static TOutputMemo* Of(HWND window);
    // WM_GETTEXT and WM_GETTEXTLENGTH answer with at most this many characters of the text.
    static constexpr std::size_t MaxAnsweredText = std::size_t{1} << 20;

    // Shows the lines of `text` (Windows-1252, lines ended by CR LF; null: empty), from
    // the top, with nothing selected.
    void SetText(std::shared_ptr<const std::string> text);
    const TOutputLines& Lines() const { return text_.Lines(); }

    // The selection as Windows-1252, lines joined by CR LF; empty when nothing is selected.
    std::string SelectedText() const;
    void SelectAll();
    // Selects from `anchor` to `caret` (the same place: moves the caret) and scrolls the
    // caret into view; places beyond the text are moved inside.
    void Select(TTextPlace anchor, TTextPlace caret);
    // Puts the selection on the clipboard as CF_UNICODETEXT; false when nothing is
    // selected or the clipboard or the memory cannot be had.
    bool Copy() const;
    TTextPlace Caret() const { return text_.Caret(); }
    TTextPlace Anchor() const { return text_.Anchor(); }

    // The first line in view, and how many whole lines fit the view.
    std::size_t FirstVisibleLine() const { return first_; }
    std::size_t VisibleLineCount() const;
    // The drawn width of the widest line in pixels, which the horizontal scroll reaches,
    // and how far the view is scrolled to the right.
    int ContentWidth() const { return contentWidth_; }
    int HorizontalScroll() const { return scrollX_; }
    int LineHeight() const { return lineHeight_; }
    // The top of the first line and the left edge of every line's text, in the client area.
    int TopMargin() const { return margin_ / 2; }
    int LeftMargin() const { return margin_; }
    // The drawn width of a piece of a line, in pixels.
    long long Width(std::string_view text) const { return advances_.Width(text); }

    // Draws the view into `dc`, as WM_PAINT and WM_PRINTCLIENT do.
    void Paint(HDC dc) const;

private:
    explicit TOutputMemo(HWND window);
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    // The window procedure, one function per concern below.
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void OnSetFont(HFONT font, bool redraw);
    void OnPaint();
    void OnSetFocus();
    // A key the memo acts on; false: the system's (F1, Tab and the rest).
    bool OnKeyDown(WPARAM key);
    // WM_GETTEXT: the text for screen readers and other programs that ask.
    LRESULT OnGetText(std::size_t room, wchar_t* buffer) const;
    void OnButtonDown(POINT point, bool shift);
    void OnMouseMove(POINT point, bool buttonHeld);
    void OnDragTimer();
    void OnContextMenu(POINT at);
    // Tells the parent, as WM_COMMAND with the memo's id and handle.
    void Notify(WORD code) const;

    void MeasureFont();
    void MeasureContentWidth();
    int ClientWidth() const;
    int ClientHeight() const;
    std::size_t LastFirstLine() const;
    int MaxScrollX() const;
    void UpdateScrollBars();
    void ScrollTo(std::size_t first, int x);
    void OnScroll(int bar, WORD request);
    void OnWheel(int delta, bool horizontal);
    void MoveCaret(TTextPlace place, bool keepAnchor);
    // The caret moved: scrolled into view and drawn.
    void CaretMoved();
    void EnsureVisible(TTextPlace place);
    void PlaceCaret() const;
    // The place of the character boundary nearest to a point of the client area; points
    // above or below the view reach the lines beyond it.
    TTextPlace PlaceAt(POINT point) const;
    // The client x of a place; far outside the view for places far outside it.
    long long XOf(TTextPlace place) const;
    void Redraw();

    HWND window_;
    HFONT font_ = nullptr; // the parent's; not owned
    TCharAdvances<long long> advances_;
    std::array<wchar_t, 256> wide_{};
    int lineHeight_ = 16;
    int averageWidth_ = 7;
    int margin_ = 4;
    TOutputMemoText text_;
    std::size_t first_ = 0;
    int scrollX_ = 0;
    int contentWidth_ = 0;
    // The part of a wheel turn not yet worth a line, as the system counts it.
    int wheelRest_ = 0, hwheelRest_ = 0;
    bool selecting_ = false; // the left button went down in the memo and is held
};
