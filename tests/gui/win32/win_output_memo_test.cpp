// The Win32 output memo as a user drives it (keys, mouse, scroll bars, the clipboard)
// and as the window uses it (focus entry, a request's output). Windows need a display:
// tools/wine-test.sh and tools/wine-run.sh run it in a wine prefix booted on a private Xvfb.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <commctrl.h>
#include <richedit.h>

#include <algorithm>
#include <cwchar>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/Paths.h"
#include "gui/win32/DefinitionEditor.h"
#include "gui/win32/MainWindow.h"
#include "gui/win32/OutputMemo.h"
#include "gui/win32/WideText.h"
#include "scripts/DefinitionCheck.h"
#include "scripts/OutputFrame.h"
#include "tests/gui/win32/MainWindowTest.h"

namespace fs = std::filesystem;

namespace {

constexpr int kMemoId = 107;

std::shared_ptr<const std::string> Shared(std::string text) {
    return std::make_shared<const std::string>(std::move(text));
}

std::shared_ptr<const std::string> Numbered(int count) {
    auto text = std::make_shared<std::string>();
    for (int i = 0; i < count; ++i)
        *text += "line " + std::to_string(i) + "\r\n";
    return text;
}

// What the test window's procedure saw of its child: the focus notifications.
std::vector<std::pair<WORD, HWND>> gNotifications;

LRESULT CALLBACK ParentProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COMMAND && HIWORD(wParam) == EN_SETFOCUS && LOWORD(wParam) == kMemoId)
        gNotifications.emplace_back(HIWORD(wParam), reinterpret_cast<HWND>(lParam));
    return DefWindowProcW(window, message, wParam, lParam);
}

std::wstring ClipboardText() {
    std::wstring text;
    if (!OpenClipboard(nullptr)) return L"<clipboard busy>";
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* wide = static_cast<const wchar_t*>(GlobalLock(data))) {
            text = wide;
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

enum TModifiers { None = 0, Shift = 1, Ctrl = 2 };

class OutputMemoTest : public testing::Test {
protected:
    // One parent window for all: wine takes seconds to destroy a shown top-level window.
    static void SetUpTestSuite() {
        ASSERT_TRUE(TOutputMemo::RegisterWindowClass());
        WNDCLASSW parentClass{};
        parentClass.lpfnWndProc = ParentProc;
        parentClass.hInstance = GetModuleHandleW(nullptr);
        parentClass.lpszClassName = L"OutputMemoTestParent";
        parentClass.hbrBackground =
            reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
        RegisterClassW(&parentClass);
        parent_ = CreateWindowExW(0, L"OutputMemoTestParent", L"memo test",
                                  WS_POPUP | WS_BORDER | WS_CLIPCHILDREN, 0, 0, 760, 300, nullptr,
                                  nullptr, GetModuleHandleW(nullptr), nullptr);
        // No assertion here: a failure in the suite's set-up would only skip its tests.
        // Each test fails on its own instead (SetUp).
        if (parent_ == nullptr) {
            parentError_ = GetLastError();
            return;
        }
        other_ = CreateWindowExW(0, L"BUTTON", L"other", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 0,
                                 80, 30, parent_, nullptr, GetModuleHandleW(nullptr), nullptr);
        font_ = CreateFontW(-14, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                            OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                            VARIABLE_PITCH | FF_SWISS, L"MS Sans Serif");
        ShowWindow(parent_, SW_SHOW);
        SetForegroundWindow(parent_);
        Pump();
    }
    static void TearDownTestSuite() {
        if (parent_ != nullptr) DestroyWindow(parent_);
        if (font_ != nullptr) DeleteObject(font_);
        Pump();
    }

    void SetUp() override {
        ASSERT_NE(parent_, nullptr) << NoWindowMessage(parentError_);
        // The window's layout: 722 x 125 with a sunken edge, the window font.
        window_ = CreateWindowExW(WS_EX_CLIENTEDGE, TOutputMemo::ClassName, nullptr,
                                  WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | WS_HSCROLL, 0,
                                  100, 722, 125, parent_,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(kMemoId)),
                                  GetModuleHandleW(nullptr), nullptr);
        ASSERT_NE(window_, nullptr);
        SendMessageW(window_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), TRUE);
        memo_ = TOutputMemo::Of(window_);
        ASSERT_NE(memo_, nullptr);
        SetFocus(window_);
        Pump();
        gNotifications.clear();
    }

    void TearDown() override {
        if (window_ != nullptr) DestroyWindow(window_);
        Pump();
    }

    // A key press as the memo gets it, with Shift and Ctrl held as asked.
    void Key(WPARAM key, int modifiers = None) {
        BYTE state[256] = {};
        GetKeyboardState(state);
        state[VK_SHIFT] = (modifiers & Shift) ? 0x80 : 0;
        state[VK_CONTROL] = (modifiers & Ctrl) ? 0x80 : 0;
        SetKeyboardState(state);
        SendMessageW(window_, WM_KEYDOWN, key, 1);
        SendMessageW(window_, WM_KEYUP, key, 0xC0000001);
        state[VK_SHIFT] = state[VK_CONTROL] = 0;
        SetKeyboardState(state);
    }

    // The client point of a place's character boundary, in the middle of its line.
    POINT PointOf(TTextPlace place) const {
        const long long row =
            static_cast<long long>(place.line) - static_cast<long long>(memo_->FirstVisibleLine());
        const std::string_view line = memo_->Lines().Line(place.line);
        return {static_cast<int>(memo_->LeftMargin() - memo_->HorizontalScroll() +
                                 memo_->Width(line.substr(0, place.column))),
                static_cast<int>(memo_->TopMargin() + row * memo_->LineHeight() +
                                 memo_->LineHeight() / 2)};
    }

    void Mouse(UINT message, POINT point, int modifiers = None) {
        WPARAM flags = message == WM_LBUTTONUP ? 0 : MK_LBUTTON;
        if (modifiers & Shift) flags |= MK_SHIFT;
        SendMessageW(window_, message, flags, MAKELPARAM(point.x, point.y));
    }
    void Click(TTextPlace place, int modifiers = None) {
        Mouse(WM_LBUTTONDOWN, PointOf(place), modifiers);
        Mouse(WM_LBUTTONUP, PointOf(place), modifiers);
    }

    SCROLLINFO Bar(int bar) const {
        SCROLLINFO info{};
        info.cbSize = sizeof info;
        info.fMask = SIF_ALL;
        GetScrollInfo(window_, bar, &info);
        return info;
    }

    int ClientWidth() const {
        RECT client{};
        GetClientRect(window_, &client);
        return client.right;
    }

    // The memo drawn into a bitmap: one COLORREF-like 0x00RRGGBB value per pixel.
    std::vector<std::vector<DWORD>> Pixels() const {
        RECT client{};
        GetClientRect(window_, &client);
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = client.right;
        info.bmiHeader.biHeight = -client.bottom; // top down
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        HDC screen = GetDC(nullptr);
        HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        HDC dc = CreateCompatibleDC(screen);
        HGDIOBJ old = SelectObject(dc, bitmap);
        SendMessageW(window_, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
        GdiFlush();
        std::vector<std::vector<DWORD>> rows(static_cast<std::size_t>(client.bottom));
        const auto* pixel = static_cast<const DWORD*>(bits);
        for (auto& row : rows) {
            row.assign(pixel, pixel + client.right);
            pixel += client.right;
        }
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(bitmap);
        ReleaseDC(nullptr, screen);
        return rows;
    }

    static inline HWND parent_ = nullptr, other_ = nullptr;
    static inline DWORD parentError_ = 0;
    static inline HFONT font_ = nullptr;
    HWND window_ = nullptr;
    TOutputMemo* memo_ = nullptr;
};

DWORD AsPixel(COLORREF colour) {
    return (static_cast<DWORD>(GetRValue(colour)) << 16) | (GetGValue(colour) << 8) |
           GetBValue(colour);
}

TEST_F(OutputMemoTest, EmptyOutput) {
    for (auto text : {Shared(""), Shared("\r\n"), std::shared_ptr<const std::string>()}) {
        memo_->SetText(text);
        EXPECT_EQ(memo_->Lines().LineCount(), 1u);
        EXPECT_EQ(memo_->Lines().Line(0), "");
        SetClipboardText(L"before");
        Key('A', Ctrl);
        EXPECT_EQ(memo_->SelectedText(), "");
        Key('C', Ctrl);
        EXPECT_EQ(ClipboardText(), L"before") << "nothing selected, nothing copied";
        Key(VK_NEXT);
        Key(VK_END, Ctrl);
        Key(VK_DOWN, Shift);
        EXPECT_EQ(memo_->Caret(), (TTextPlace{0, 0}));
        EXPECT_EQ(Bar(SB_VERT).nMax, 0);
        EXPECT_EQ(Bar(SB_HORZ).nPos, 0);
        // Nothing but the background is drawn.
        const DWORD background = AsPixel(GetSysColor(COLOR_WINDOW));
        for (const auto& row : Pixels())
            for (const DWORD pixel : row)
                ASSERT_EQ(pixel & 0xFFFFFF, background);
    }
}

// Screen readers ask for the memo's text as for an edit control's: Windows-1252 as
// UTF-16, cut to the buffer, and at most MaxAnsweredText characters of a huge output.
TEST_F(OutputMemoTest, AnswersForItsText) {
    memo_->SetText(Shared("a\x80\r\nb"));
    EXPECT_EQ(GetWindowTextLengthW(window_), 5);
    wchar_t buffer[8] = {};
    EXPECT_EQ(GetWindowTextW(window_, buffer, 8), 5);
    EXPECT_EQ(std::wstring(buffer), L"a\u20AC\r\nb");
    EXPECT_EQ(SendMessageW(window_, WM_GETTEXT, 3, reinterpret_cast<LPARAM>(buffer)), 2);
    EXPECT_EQ(std::wstring(buffer), L"a\u20AC");
    EXPECT_EQ(SendMessageW(window_, WM_GETTEXT, 0, reinterpret_cast<LPARAM>(buffer)), 0);

    memo_->SetText(Numbered(200000)); // about 2.3 million characters
    const auto bound = static_cast<LRESULT>(TOutputMemo::MaxAnsweredText);
    EXPECT_EQ(SendMessageW(window_, WM_GETTEXTLENGTH, 0, 0), bound);
    std::wstring all(TOutputMemo::MaxAnsweredText + 10, L'x');
    EXPECT_EQ(SendMessageW(window_, WM_GETTEXT, all.size(), reinterpret_cast<LPARAM>(all.data())),
              bound);
    EXPECT_EQ(all.substr(0, 16), L"line 0\r\nline 1\r\n");
    EXPECT_EQ(all[TOutputMemo::MaxAnsweredText], L'\0');
}

// Every key that moves the caret, from the same place of 100,000 lines: where the
// caret goes and which line is then at the top.
TEST_F(OutputMemoTest, KeysMoveTheCaretAndTheView) {
    memo_->SetText(Numbered(100000));
    const std::size_t page = memo_->VisibleLineCount();
    ASSERT_GE(page, 3u);
    const std::size_t last = 100000 - page; // the top line when the end is in view
    struct Case {
        WPARAM key;
        int modifiers;
        TTextPlace caret;
        std::size_t first;
    };
    // From line 50,000, column 3, with line 50,000 at the top.
    const Case cases[] = {
        {VK_DOWN, None, {50001, 3}, 50000},
        {VK_UP, None, {49999, 3}, 49999},
        {VK_NEXT, None, {50000 + page, 3}, 50001},
        {VK_PRIOR, None, {50000 - page, 3}, 50000 - page},
        {VK_LEFT, None, {50000, 2}, 50000},
        {VK_RIGHT, None, {50000, 4}, 50000},
        {VK_HOME, None, {50000, 0}, 50000},
        {VK_END, None, {50000, 10}, 50000},
        {VK_HOME, Ctrl, {0, 0}, 0},
        {VK_END, Ctrl, {99999, 10}, last},
    };
    for (const Case& c : cases) {
        memo_->Select({50000, 3}, {50000, 3});
        while (memo_->FirstVisibleLine() < 50000)
            SendMessageW(window_, WM_VSCROLL, SB_LINEDOWN, 0);
        ASSERT_EQ(memo_->Caret(), (TTextPlace{50000, 3}));
        ASSERT_EQ(memo_->FirstVisibleLine(), 50000u);
        Key(c.key, c.modifiers);
        EXPECT_EQ(memo_->Caret(), c.caret) << "key " << c.key << " modifiers " << c.modifiers;
        EXPECT_EQ(memo_->FirstVisibleLine(), c.first)
            << "key " << c.key << " modifiers " << c.modifiers;
        EXPECT_EQ(memo_->SelectedText(), "") << "no Shift, no selection";
        EXPECT_EQ(static_cast<std::size_t>(Bar(SB_VERT).nPos), memo_->FirstVisibleLine());
    }
    // A line break counts as one step for Left and Right.
    Key(VK_HOME, Ctrl);
    Key(VK_DOWN);
    Key(VK_LEFT);
    EXPECT_EQ(memo_->Caret(), (TTextPlace{0, 6}));
    Key(VK_RIGHT);
    EXPECT_EQ(memo_->Caret(), (TTextPlace{1, 0}));
}

// The scroll bar and the wheel move the view, not the caret; the bar reaches every line.
TEST_F(OutputMemoTest, ScrollBarAndWheel) {
    memo_->SetText(Numbered(100000));
    const std::size_t page = memo_->VisibleLineCount();
    const SCROLLINFO bar = Bar(SB_VERT);
    EXPECT_EQ(bar.nMin, 0);
    EXPECT_EQ(bar.nMax, 99999);
    EXPECT_EQ(bar.nPage, page);
    struct Case {
        WORD request;
        std::size_t first;
    };
    const Case cases[] = {
        {SB_LINEDOWN, 1},
        {SB_PAGEDOWN, 1 + page},
        {SB_LINEUP, page},
        {SB_PAGEUP, 0},
        {SB_LINEUP, 0},
        {SB_BOTTOM, 100000 - page},
        {SB_LINEDOWN, 100000 - page},
        {SB_TOP, 0},
    };
    for (const Case& c : cases) {
        SendMessageW(window_, WM_VSCROLL, c.request, 0);
        EXPECT_EQ(memo_->FirstVisibleLine(), c.first) << "request " << c.request;
        EXPECT_EQ(static_cast<std::size_t>(Bar(SB_VERT).nPos), c.first);
    }
    EXPECT_EQ(memo_->Caret(), (TTextPlace{0, 0}));

    // A wheel turn towards the user scrolls down; back again, up.
    SendMessageW(window_, WM_MOUSEWHEEL, MAKEWPARAM(0, -WHEEL_DELTA), 0);
    const std::size_t down = memo_->FirstVisibleLine();
    EXPECT_GT(down, 0u);
    SendMessageW(window_, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA / 2), 0);
    EXPECT_EQ(memo_->FirstVisibleLine(), down) << "half a notch is kept for the next";
    SendMessageW(window_, WM_MOUSEWHEEL, MAKEWPARAM(0, WHEEL_DELTA / 2), 0);
    EXPECT_EQ(memo_->FirstVisibleLine(), 0u);

    // A new output shows from the top.
    SendMessageW(window_, WM_VSCROLL, SB_BOTTOM, 0);
    memo_->SetText(Numbered(10));
    EXPECT_EQ(memo_->FirstVisibleLine(), 0u);
    EXPECT_EQ(Bar(SB_VERT).nPos, 0);
}

// Dragging the thumb to the end reaches the last lines, beyond the 16 bits of the
// position that WM_VSCROLL carries. Real mouse input, so the scroll bar tracks it.
TEST_F(OutputMemoTest, ThumbDraggedToTheEndReachesTheLastLine) {
    memo_->SetText(Numbered(100000));
    SCROLLBARINFO bar{};
    bar.cbSize = sizeof bar;
    ASSERT_TRUE(GetScrollBarInfo(window_, OBJID_VSCROLL, &bar));
    const int x = (bar.rcScrollBar.left + bar.rcScrollBar.right) / 2;
    const int thumb = bar.rcScrollBar.top + (bar.xyThumbTop + bar.xyThumbBottom) / 2;
    const auto at = [](int px, int py, DWORD flags) {
        INPUT input{};
        input.type = INPUT_MOUSE;
        const int w = GetSystemMetrics(SM_CXSCREEN) - 1, h = GetSystemMetrics(SM_CYSCREEN) - 1;
        input.mi.dx = MulDiv(px, 65535, w);
        input.mi.dy = MulDiv(py, 65535, h);
        input.mi.dwFlags = MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE | flags;
        return input;
    };
    INPUT inputs[] = {at(x, thumb, 0), at(x, thumb, MOUSEEVENTF_LEFTDOWN), at(x, thumb + 5, 0),
                      at(x, bar.rcScrollBar.bottom + 10, 0),
                      at(x, bar.rcScrollBar.bottom + 10, MOUSEEVENTF_LEFTUP)};
    ASSERT_EQ(SendInput(5, inputs, sizeof(INPUT)), 5u);
    for (int i = 0; i < 50 && memo_->FirstVisibleLine() == 0; ++i) {
        Pump();
        Sleep(20);
    }
    Pump();
    EXPECT_EQ(memo_->FirstVisibleLine(), 100000 - memo_->VisibleLineCount());
}

// Lines of 0 to 4 "W"s, drawn after scrolling: each row of the view shows the width of
// its own line.
TEST_F(OutputMemoTest, TheRightLinesAreDrawnAtEachScrollPlace) {
    std::string text;
    for (int i = 0; i < 1000; ++i)
        text += std::string(static_cast<std::size_t>(i % 5), 'W') + "\r\n";
    memo_->SetText(Shared(text));
    const std::size_t page = memo_->VisibleLineCount();
    const DWORD background = AsPixel(GetSysColor(COLOR_WINDOW));
    const long long advance = memo_->Width("W");
    ASSERT_GT(advance, 2);
    const std::pair<WORD, std::size_t> places[] = {{SB_TOP, 0},
                                                   {SB_LINEDOWN, 1},
                                                   {SB_LINEDOWN, 2},
                                                   {SB_PAGEDOWN, 2 + page},
                                                   {SB_BOTTOM, 1000 - page}};
    for (const auto& [request, first] : places) {
        SendMessageW(window_, WM_VSCROLL, request, 0);
        ASSERT_EQ(memo_->FirstVisibleLine(), first);
        const auto pixels = Pixels();
        for (std::size_t row = 0; row < page; ++row) {
            const std::size_t ws = (first + row) % 5;
            // The rightmost drawn pixel of the row.
            long long right = -1;
            const int top = memo_->TopMargin() + static_cast<int>(row) * memo_->LineHeight();
            for (int y = top; y < top + memo_->LineHeight(); ++y)
                for (std::size_t x = 0; x < pixels[static_cast<std::size_t>(y)].size(); ++x)
                    if ((pixels[static_cast<std::size_t>(y)][x] & 0xFFFFFF) != background)
                        right = std::max(right, static_cast<long long>(x));
            if (ws == 0) {
                EXPECT_EQ(right, -1) << "line " << first + row << " is empty";
            } else {
                EXPECT_GE(right, memo_->LeftMargin() + static_cast<long long>(ws - 1) * advance)
                    << "line " << first + row << " at row " << row;
                EXPECT_LT(right, memo_->LeftMargin() + static_cast<long long>(ws) * advance)
                    << "line " << first + row << " at row " << row;
            }
        }
    }
}

TEST_F(OutputMemoTest, SelectionIsCopiedExactly) {
    // "€" is 0x80 and 0x81 is left undefined by the code page: both keep their character.
    memo_->SetText(Shared("; R\xE4knat \x80\x81\r\nsecond\r\nthird\r\n"));
    Click({0, 0});
    EXPECT_EQ(memo_->Caret(), (TTextPlace{0, 0}));
    Key(VK_RIGHT, Shift);
    Key(VK_DOWN, Shift);
    Key(VK_DOWN, Shift);
    EXPECT_EQ(memo_->SelectedText(), "; R\xE4knat \x80\x81\r\nsecond\r\nt");
    Key('C', Ctrl);
    EXPECT_EQ(ClipboardText(), L"; R\u00E4knat \u20AC\u0081\r\nsecond\r\nt");

    struct Case {
        const char* what;
        TTextPlace press, release; // a drag; the same place: a click
        int modifiers;
        std::string selected;
    };
    const Case cases[] = {
        {"a click starts anew", {1, 0}, {1, 0}, None, ""},
        {"Shift+click extends from the caret", {2, 0}, {2, 0}, Shift, "second\r\n"},
        {"a drag selects", {0, 2}, {1, 3}, None, "R\xE4knat \x80\x81\r\nsec"},
        {"a drag backwards selects the same", {1, 3}, {0, 2}, None, "R\xE4knat \x80\x81\r\nsec"},
        {"within a line", {2, 1}, {2, 4}, None, "hir"},
    };
    for (const Case& c : cases) {
        Mouse(WM_LBUTTONDOWN, PointOf(c.press), c.modifiers);
        Mouse(WM_MOUSEMOVE, PointOf(c.release), c.modifiers);
        Mouse(WM_LBUTTONUP, PointOf(c.release), c.modifiers);
        EXPECT_EQ(memo_->SelectedText(), c.selected) << c.what;
        EXPECT_EQ(memo_->Caret(), c.release) << c.what;
        Key(VK_INSERT, Ctrl);
        if (!c.selected.empty()) {
            EXPECT_EQ(ClipboardText(), Cp1252ToWide(c.selected)) << c.what;
        }
    }

    Key('A', Ctrl);
    EXPECT_EQ(memo_->SelectedText(), "; R\xE4knat \x80\x81\r\nsecond\r\nthird");
    Key('C', Ctrl);
    EXPECT_EQ(ClipboardText(), L"; R\u00E4knat \u20AC\u0081\r\nsecond\r\nthird");
}

TEST_F(OutputMemoTest, TypingChangesNothing) {
    memo_->SetText(Shared("kept\r\n"));
    Key(VK_END);
    for (const wchar_t ch : std::wstring(L"abc\b\r\t"))
        SendMessageW(window_, WM_CHAR, ch, 1);
    Key(VK_BACK);
    Key(VK_DELETE);
    Key(VK_RETURN);
    Key('V', Ctrl);
    Key('X', Ctrl);
    EXPECT_EQ(memo_->Lines().Text(), "kept\r\n");
    EXPECT_EQ(memo_->Caret(), (TTextPlace{0, 4}));
}

// The horizontal scroll reaches the end of the longest line, and moving the caret there
// scrolls it into view.
TEST_F(OutputMemoTest, LongestLineIsReachable) {
    const std::string longest(600, 'W');
    memo_->SetText(Shared("short\r\n" + longest + "\r\nx\r\n"));
    EXPECT_EQ(memo_->ContentWidth(), memo_->Width(longest) + 1);
    ASSERT_GT(memo_->ContentWidth(), ClientWidth());
    const SCROLLINFO bar = Bar(SB_HORZ);
    const int reach = bar.nMax + 1 - static_cast<int>(bar.nPage); // the last position
    EXPECT_EQ(static_cast<int>(bar.nPage), ClientWidth());
    EXPECT_GE(reach + ClientWidth(), memo_->ContentWidth() + memo_->LeftMargin());

    Key(VK_DOWN);
    Key(VK_END);
    EXPECT_EQ(memo_->Caret(), (TTextPlace{1, 600}));
    EXPECT_EQ(memo_->HorizontalScroll(), reach);
    EXPECT_EQ(Bar(SB_HORZ).nPos, reach);
    const POINT end = PointOf(memo_->Caret());
    EXPECT_GT(end.x, 0);
    EXPECT_LT(end.x, ClientWidth());
    Key(VK_HOME);
    EXPECT_EQ(memo_->HorizontalScroll(), 0);

    SendMessageW(window_, WM_HSCROLL, SB_BOTTOM, 0);
    EXPECT_EQ(memo_->HorizontalScroll(), reach);
    SendMessageW(window_, WM_HSCROLL, SB_LINEDOWN, 0);
    EXPECT_EQ(memo_->HorizontalScroll(), reach);
    SendMessageW(window_, WM_HSCROLL, SB_TOP, 0);
    EXPECT_EQ(memo_->HorizontalScroll(), 0);
}

TEST_F(OutputMemoTest, TakingTheFocusIsReportedToTheParent) {
    SetFocus(other_);
    Pump();
    gNotifications.clear();
    SetFocus(window_);
    EXPECT_EQ(GetFocus(), window_);
    ASSERT_EQ(gNotifications.size(), 1u);
    EXPECT_EQ(gNotifications[0].second, window_);
    // A click into the memo takes the focus too.
    SetFocus(other_);
    Click({0, 0});
    EXPECT_EQ(GetFocus(), window_);
    EXPECT_EQ(gNotifications.size(), 2u);
}

// The window with the memo: the model counts the memo as entered, and a request whose
// file cannot be written still shows the file's lines.
using WindowMemoTest = TMainWindowTest;

// Keys for a menu's own loop, posted once it runs: a timer fires inside the loop.
HWND gMenuKeysTo = nullptr;
void CALLBACK PostReturn(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    PostMessageW(gMenuKeysTo, WM_KEYDOWN, VK_RETURN, 1);
}
void CALLBACK PostEscape(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id); // a menu still open after Return is closed, not waited on
    PostMessageW(gMenuKeysTo, WM_KEYDOWN, VK_ESCAPE, 1);
}

// Shift+F10 as the system delivers it: F10 is a system key.
void ShiftF10(HWND window) {
    BYTE state[256] = {};
    GetKeyboardState(state);
    state[VK_SHIFT] = 0x80;
    SetKeyboardState(state);
    SendMessageW(window, WM_SYSKEYDOWN, VK_F10, 1);
    SendMessageW(window, WM_SYSKEYUP, VK_F10, 0xC0000001);
    state[VK_SHIFT] = 0;
    SetKeyboardState(state);
}

TEST_F(WindowMemoTest, TheMemoIsEnteredAndShowsAnOutputThatCouldNotBeWritten) {
    TMainWindow window(Config());
    ASSERT_NE(window.Handle(), nullptr) << NoWindowMessage(GetLastError());
    ASSERT_NE(window.OutputMemoControl(), nullptr);
    EXPECT_EQ(window.OutputMemoControl()->Lines().Text(), "") << "emptied at creation";
    ShowWindow(window.Handle(), SW_SHOW);
    SetForegroundWindow(window.Handle());
    Pump();

    SetFocus(window.OutputMemo);
    Pump();
    EXPECT_EQ(window.Model().FocusedControl(), TControl::OutputMemo);
    // Tab goes on from the memo in the layout's tab order: to the legend.
    MSG tab{window.OutputMemo, WM_KEYDOWN, VK_TAB, 1, 0, {}};
    EXPECT_TRUE(window.PreTranslateMessage(tab));
    EXPECT_EQ(GetFocus(), window.Legend);

    const std::string missing = dir_.string() + "\\missing\\";
    window.SetSectionText("R-Test-1:200");
    window.SetFolderText(missing);
    window.Model().OutputButtonPressed(TControl::GridButton);
    ASSERT_EQ(reports_.size(), 1u);
    EXPECT_EQ(reports_[0].first, TMessageKind::Error);
    EXPECT_NE(reports_[0].second.find("Cannot create file"), std::string::npos)
        << reports_[0].second;
    // The memo behind the box says first, on one line, that nothing was saved and why;
    // the script's lines follow.
    const TOutputLines& lines = window.OutputMemoControl()->Lines();
    EXPECT_EQ(lines.LineCount(), 1u + 612u);
    EXPECT_EQ(lines.Line(0), "error: nothing was saved: " + reports_[0].second);
    EXPECT_EQ(lines.Line(4), "; Script saved: " + missing + "R-Test-1200_Blad_080314090507.scr");
    EXPECT_EQ(lines.Line(5), "-osnap off");
}

// Shift+F10 on the memo opens its menu with the preview highlighted: Return opens the
// picture window on the kind of the last script; its menu's "Open as SVG in the browser"
// writes the picture, the memo says where, and a system that cannot open it gets an
// error box.
TEST_F(WindowMemoTest, PreviewFromTheMemosMenu) {
    opens_ = false;
    TMainWindow window(Config());
    ASSERT_NE(window.Handle(), nullptr) << NoWindowMessage(GetLastError());
    Show(window);
    ReadyForRequests(window);
    window.Model().OutputButtonPressed(TControl::CrossButton);
    ASSERT_TRUE(reports_.empty()) << reports_[0].second;

    SetFocus(window.OutputMemo);
    Pump();
    gMenuKeysTo = window.OutputMemo;
    SetTimer(nullptr, 0, 300, PostReturn);
    const UINT_PTR escape = SetTimer(nullptr, 0, 3000, PostEscape);
    ShiftF10(window.OutputMemo);
    KillTimer(nullptr, escape);
    EXPECT_TRUE(IsWindowVisible(window.PictureWindow().Handle()));
    EXPECT_EQ(window.PictureModel().Kind(), TOutputKindId::Cross);
    EXPECT_TRUE(opened_.empty()) << "the browser, not the picture window";

    const TPictureMenuItem* browser = nullptr;
    for (const TPictureMenuItem& item : PictureMenu)
        if (item.command == TPictureCommand::OpenSvgInBrowser) browser = &item;
    ASSERT_NE(browser, nullptr);
    // The SVG is of the picture shown, made on the picture's worker.
    ASSERT_TRUE(PumpUntil([&] { return !window.PictureModel().Building(); }));
    ASSERT_NE(window.PictureModel().Scene(), nullptr) << window.PictureModel().Message();
    SendMessageW(window.PictureWindow().Handle(), WM_COMMAND,
                 MAKEWPARAM(TPictureWindow::CommandId(*browser), 0), 0);
    EXPECT_TRUE(PumpUntil([&] { return !window.PictureModel().Building(); }));
    const std::string picture = (dir_ / "preview.svg").string();
    EXPECT_EQ(opened_, std::vector<std::string>{picture});
    std::ifstream in(picture, std::ios::binary);
    const std::string svg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(svg.find("<svg"), std::string::npos);
    EXPECT_EQ(window.OutputMemoControl()->Lines().Text(),
              "Preview of [R-Test-1:200] written to \"" + picture + "\"\r\n");
    ASSERT_EQ(reports_.size(), 1u);
    EXPECT_EQ(reports_[0].first, TMessageKind::Error);
    EXPECT_NE(reports_[0].second.find(picture), std::string::npos) << reports_[0].second;
}

// The tooltip window of a window: the one of its thread that it owns.
HWND TooltipOf(HWND owner) {
    struct TSearch {
        HWND owner, found;
    } search{owner, nullptr};
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM data) -> BOOL {
            auto* s = reinterpret_cast<TSearch*>(data);
            wchar_t name[64] = {};
            GetClassNameW(window, name, 64);
            if (std::wstring(name) != TOOLTIPS_CLASSW || GetWindow(window, GW_OWNER) != s->owner)
                return TRUE;
            s->found = window;
            return FALSE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// A missing section's reason is the hint of the whole section box (its text field too),
// broken into lines only at spaces; leaving the box puts it in the memo.
TEST_F(WindowMemoTest, MissingSectionReasonOverTheWholeBoxAndInTheMemo) {
    TMainWindow window(Config());
    ASSERT_NE(window.Handle(), nullptr) << NoWindowMessage(GetLastError());
    Show(window);
    SetFocus(window.SectionBox);
    Pump();
    window.SetSectionText("R-Tset-1:200");
    window.Model().SectionTextChanged();
    const std::string reason =
        *MissingSectionFinding(InitialText(TControl::Editor), "R-Tset-1:200");

    HWND tooltip = TooltipOf(window.Handle());
    ASSERT_NE(tooltip, nullptr);
    COMBOBOXINFO parts{};
    parts.cbSize = sizeof parts;
    ASSERT_TRUE(GetComboBoxInfo(window.SectionBox, &parts));
    HDC dc = GetDC(tooltip);
    HGDIOBJ old =
        SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(tooltip, WM_GETFONT, 0, 0)));
    const int dpi = GetDeviceCaps(dc, LOGPIXELSY);
    for (HWND part : {window.SectionBox, parts.hwndItem}) {
        std::wstring text(2048, L'\0');
        TOOLINFOW tool{};
        tool.cbSize = sizeof tool;
        tool.hwnd = window.Handle();
        tool.uId = reinterpret_cast<UINT_PTR>(part);
        tool.lpszText = text.data();
        SendMessageW(tooltip, TTM_GETTEXTW, text.size(), reinterpret_cast<LPARAM>(&tool));
        text.resize(std::wcslen(text.c_str()));
        std::string joined;
        std::size_t lines = 0;
        for (std::size_t start = 0; start <= text.size(); ++lines) {
            std::size_t end = text.find(L"\r\n", start);
            if (end == std::wstring::npos) end = text.size();
            const std::wstring line = text.substr(start, end - start);
            SIZE size{};
            GetTextExtentPoint32W(dc, line.c_str(), static_cast<int>(line.size()), &size);
            EXPECT_TRUE(size.cx <= MulDiv(WindowLayout().hintWidth, dpi, 96) ||
                        line.find(L' ') == std::wstring::npos)
                << WideToCp1252(line);
            joined += (joined.empty() ? "" : " ") + WideToCp1252(line);
            start = end + 2;
        }
        EXPECT_GT(lines, 1u);
        EXPECT_EQ(joined, reason);
    }
    SelectObject(dc, old);
    ReleaseDC(tooltip, dc);

    SetFocus(window.FolderBox);
    Pump();
    EXPECT_EQ(window.OutputMemoControl()->Lines().Text(), reason + "\r\n");
}

// The editor gives back the text it was given, byte for byte: every Windows-1252
// character, tabs, empty lines, a last line with or without its CR LF, and a text that
// looks like RTF.
// The session ends (log off, shut down) while the user is still typing in the editor: the
// text typed is in the definition file and the settings are stored, as closing keeps them.
TEST_F(WindowMemoTest, TheSessionsEndKeepsTheTypedTextAndTheSettings) {
    TMainWindow window(Config());
    ASSERT_NE(window.Handle(), nullptr) << NoWindowMessage(GetLastError());
    Show(window);
    window.SetSectionText("R-Test-1:200");
    SetFocus(window.Editor);
    Pump();
    INPUT keys[4] = {};
    for (std::size_t i = 0; i < 4; ++i) {
        keys[i].type = INPUT_KEYBOARD;
        keys[i].ki.wVk = i < 2 ? 'Z' : 'Q';
        keys[i].ki.dwFlags = i % 2 == 0 ? 0 : KEYEVENTF_KEYUP;
    }
    ASSERT_EQ(SendInput(4, keys, sizeof keys[0]), 4u);
    ASSERT_TRUE(PumpUntil([&] { return window.EditorText().find("zq") != std::string::npos; }, 5));
    const std::string typed = window.EditorText();
    const auto fileText = [&] {
        std::ifstream in(dir_ / "morvelin.ini", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    ASSERT_NE(fileText(), typed) << "the editor was not left";

    EXPECT_TRUE(SendMessageW(window.Handle(), WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF));
    EXPECT_EQ(fileText(), typed) << "kept before the program may be ended";
    SendMessageW(window.Handle(), WM_ENDSESSION, TRUE, ENDSESSION_LOGOFF);
    Pump();
    EXPECT_EQ(window.Handle(), nullptr) << "the window goes";
    EXPECT_EQ(fileText(), typed);
    EXPECT_TRUE(reports_.empty());

    wchar_t section[64] = {};
    DWORD size = sizeof section;
    EXPECT_EQ(RegGetValueW(HKEY_CURRENT_USER, Cp1252ToWide(settingsKey_).c_str(), L"Use",
                           RRF_RT_REG_SZ, nullptr, section, &size),
              ERROR_SUCCESS);
    EXPECT_EQ(WideToCp1252(section), "R-Test-1:200");
}

TEST_F(WindowMemoTest, EditorKeepsItsTextExactly) {
    TMainWindow window(Config());
    ASSERT_NE(window.Handle(), nullptr) << NoWindowMessage(GetLastError());
    std::string every;
    for (int byte = 0x20; byte <= 0xFF; ++byte)
        every += static_cast<char>(byte);
    // Lines of every length up to 40, for 64 kB: the control reads a
    // long text in pieces, and a line break falls at the end of some piece.
    std::string lines;
    for (int i = 0; lines.size() < 64 * 1024; ++i)
        lines += std::string(static_cast<std::size_t>(i % 41), 'x') + "\r\n";
    const std::string texts[] = {
        "",
        lines,
        "[A]\r\n\tXn=1\r\n" + every + "\r\n\r\nlast",
        "[A]\r\nXn=1\r\n\r\n",
        "{\\rtf1\\ansi {\\b bold}}\r\n",
    };
    for (const std::string& text : texts) {
        window.SetEditorText(text);
        EXPECT_EQ(window.EditorText(), text);
    }
}

// The lines with findings of the definition check are marked, and the hint of the line
// under the pointer tells its findings.
TEST_F(WindowMemoTest, EditorMarksTheLinesOfFindings) {
    const std::string text = "[R-Test-1:200]\r\nXq=1\r\nXn=2\r\nYd=4OO\r\n";
    std::ofstream(dir_ / "morvelin.ini", std::ios::binary | std::ios::trunc) << text;
    TMainWindow window(Config());
    ASSERT_NE(window.Handle(), nullptr) << NoWindowMessage(GetLastError());
    Show(window);
    const std::vector<TFinding> findings = CheckDefinitions(text, {});
    std::map<std::size_t, std::string> expected;
    for (const TFinding& finding : findings)
        expected[finding.line] += (expected[finding.line].empty() ? "" : "\n") + finding.text;
    ASSERT_EQ(expected.count(2), 1u);
    ASSERT_EQ(expected.count(4), 1u);

    const TDefinitionEditor* editor = TDefinitionEditor::Of(window.Editor);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->MarkedLinesInView(), (std::vector<std::size_t>{2, 4}));
    HWND tooltip = TooltipOf(window.Handle());
    ASSERT_NE(tooltip, nullptr);
    for (std::size_t line = 1; line <= 4; ++line) {
        SCOPED_TRACE("line " + std::to_string(line));
        const LRESULT start = SendMessageW(window.Editor, EM_LINEINDEX, line - 1, 0);
        const LRESULT at = SendMessageW(window.Editor, EM_POSFROMCHAR, start + 1, 0);
        SendMessageW(
            window.Editor, WM_MOUSEMOVE, 0,
            MAKELPARAM(static_cast<short>(LOWORD(at)) + 2, static_cast<short>(HIWORD(at)) + 2));
        std::wstring hint(1024, L'\0');
        TOOLINFOW tool{};
        tool.cbSize = sizeof tool;
        tool.hwnd = window.Handle();
        tool.uId = reinterpret_cast<UINT_PTR>(window.Editor);
        tool.lpszText = hint.data();
        SendMessageW(tooltip, TTM_GETTEXTW, hint.size(), reinterpret_cast<LPARAM>(&tool));
        hint.resize(std::wcslen(hint.c_str()));
        std::string shown = WideToCp1252(hint);
        for (std::size_t at = shown.find("\r\n"); at != std::string::npos; at = shown.find("\r\n"))
            shown.replace(at, 2, " ");
        std::string told = expected.count(line) ? expected[line] : "";
        std::replace(told.begin(), told.end(), '\n', ' ');
        EXPECT_EQ(shown, told);
    }
    // The marks are drawn, not formatting of the text: no step Ctrl+Z takes back.
    EXPECT_EQ(SendMessageW(window.Editor, EM_CANUNDO, 0, 0), 0);
    EXPECT_TRUE(reports_.empty());
}

// F8 from any control puts the caret on the next marked line of the editor, round past the
// last, and the memo tells why; the marks follow typing once it pauses.
TEST_F(WindowMemoTest, MarkKeysAndTypingInTheEditor) {
    const std::string text = "[R-Test-1:200]\r\nXq=1\r\nXn=2\r\nYd=4OO\r\n";
    std::ofstream(dir_ / "morvelin.ini", std::ios::binary | std::ios::trunc) << text;
    TMainWindow window(Config());
    ASSERT_NE(window.Handle(), nullptr) << NoWindowMessage(GetLastError());
    Show(window);
    const auto caretLine = [&] {
        DWORD start = 0;
        SendMessageW(window.Editor, EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
        return SendMessageW(window.Editor, EM_LINEFROMCHAR, start, 0) + 1;
    };
    const struct {
        HWND from;
        LRESULT to;
    } presses[] = {{window.FolderBox, 2}, {window.Editor, 4}, {window.Editor, 2}};
    for (const auto& press : presses) {
        const MSG f8{press.from, WM_KEYDOWN, VK_F8, 1, 0, {}};
        EXPECT_TRUE(window.PreTranslateMessage(f8));
        Pump();
        EXPECT_EQ(GetFocus(), window.Editor);
        EXPECT_EQ(caretLine(), press.to);
        EXPECT_EQ(window.OutputMemoControl()->Lines().Line(0).rfind(
                      "line " + std::to_string(press.to) + " (marked line ", 0),
                  0u)
            << window.OutputMemoControl()->Lines().Line(0);
    }
    // Line 2 corrected as typed: the mark goes after the pause, the editor not left.
    const LRESULT start = SendMessageW(window.Editor, EM_LINEINDEX, 1, 0);
    SendMessageW(window.Editor, EM_SETSEL, start, start + 2);
    SendMessageW(window.Editor, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(L"Yn"));
    const TDefinitionEditor* editor = TDefinitionEditor::Of(window.Editor);
    EXPECT_TRUE(
        PumpUntil([&] { return editor->MarkedLinesInView() == std::vector<std::size_t>{4}; }, 10));
    EXPECT_EQ(editor->FindingsOn(2), "");
    EXPECT_EQ(GetFocus(), window.Editor);
}

// A folder of any name, typed in the box: the file goes there, the memo's first line
// says that the header could name it only with "?", and the name, kept as "Root", is in
// the box again when the window opens next.
TEST_F(WindowMemoTest, AFolderOfAnyNameIsWrittenIntoAndKept) {
    const fs::path folder = dir_ / L"\u0434\u0438\u0440"; // Cyrillic
    fs::create_directories(folder);
    const std::string native = NativePathOf(folder) + "\\";
    const std::string file = native + "R-Test-1200_Blad_080314090507.scr";
    {
        TMainWindow window(Config());
        ASSERT_NE(window.Handle(), nullptr) << NoWindowMessage(GetLastError());
        window.SetSectionText("R-Test-1:200");
        SetWindowTextW(window.FolderBox, (folder.native() + L"\\").c_str()); // as typed
        EXPECT_EQ(window.FolderText(), native);
        window.Model().OutputButtonPressed(TControl::GridButton);
        EXPECT_TRUE(reports_.empty()) << (reports_.empty() ? "" : reports_[0].second);
        EXPECT_TRUE(fs::exists(folder / "R-Test-1200_Blad_080314090507.scr"));
        const TOutputLines& lines = window.OutputMemoControl()->Lines();
        EXPECT_EQ(lines.Line(0), "warning: " + InexactPathLineMessage(Cp1252Path(file)));
        EXPECT_EQ(lines.Line(4), "; Script saved: " + Cp1252Path(file));
    }
    TMainWindow window(Config());
    ASSERT_NE(window.Handle(), nullptr) << NoWindowMessage(GetLastError());
    EXPECT_EQ(window.FolderText(), native);
}

// Enter and keypad Enter press the focused button; in the editor Enter stays a new line.
TEST_F(WindowMemoTest, EnterPressesTheFocusedButton) {
    TMainWindow window(Config());
    ASSERT_NE(window.Handle(), nullptr) << NoWindowMessage(GetLastError());
    Show(window);
    const fs::path out = ReadyForRequests(window);

    const struct {
        HWND button;
        LPARAM keyData;
        const char* file;
    } cases[] = {
        {window.GridButton, 1, "R-Test-1200_Blad_080314090507.scr"},
        {window.CrossButton, 1 | (1 << 24), "R-Test-1200_Kryss_080314090507.scr"}, // keypad
        {window.NrUrvalButton, 1, "R-Test-1200_NrUrval_080314090507.txt"},
    };
    for (const auto& c : cases) {
        SetFocus(c.button);
        Pump();
        MSG enter{c.button, WM_KEYDOWN, VK_RETURN, c.keyData, 0, {}};
        EXPECT_TRUE(window.PreTranslateMessage(enter)) << c.file;
        EXPECT_TRUE(fs::exists(out / c.file)) << c.file;
    }
    EXPECT_TRUE(reports_.empty()) << (reports_.empty() ? "" : reports_[0].second);

    SetFocus(window.Editor);
    Pump();
    MSG enter{window.Editor, WM_KEYDOWN, VK_RETURN, 1, 0, {}};
    EXPECT_FALSE(window.PreTranslateMessage(enter)) << "the editor takes its Enter";
}

// Every row of the layout has a window of its own in the main window; none is left
// without one or shares another's.
TEST_F(WindowMemoTest, EachLayoutControlHasItsOwnWindow) {
    TMainWindow window(Config());
    ASSERT_NE(window.Handle(), nullptr) << NoWindowMessage(GetLastError());
    std::set<HWND> seen;
    for (const TControlLayout& layout : ControlLayouts()) {
        const HWND control = window.ControlHandle(layout.control);
        ASSERT_NE(control, nullptr) << layout.name;
        EXPECT_EQ(GetParent(control), window.Handle()) << layout.name;
        EXPECT_TRUE(seen.insert(control).second) << layout.name << " shares a window";
    }
    EXPECT_EQ(seen.size(), ControlCount);
}

// Every control but the labels, which grow with their captions, has the layout's size.
TEST_F(WindowMemoTest, ControlsHaveTheLayoutsSizes) {
    TMainWindow window(Config());
    ASSERT_NE(window.Handle(), nullptr) << NoWindowMessage(GetLastError());
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    const std::pair<HWND, TControl> controls[] = {
        {window.Legend, TControl::Legend},         {window.Editor, TControl::Editor},
        {window.SectionBox, TControl::SectionBox}, {window.GridButton, TControl::GridButton},
        {window.OutputMemo, TControl::OutputMemo}, {window.CrossButton, TControl::CrossButton},
        {window.SaveButton, TControl::SaveButton}, {window.PlotButton, TControl::PlotButton},
        {window.FolderBox, TControl::FolderBox},   {window.NrUrvalButton, TControl::NrUrvalButton},
    };
    for (const auto& [control, id] : controls) {
        const TControlLayout& layout = ControlLayout(id);
        RECT place{};
        GetWindowRect(control, &place);
        EXPECT_EQ(place.right - place.left, MulDiv(layout.width, dpi, 96)) << layout.name;
        EXPECT_EQ(place.bottom - place.top, MulDiv(layout.height, dpi, 96)) << layout.name;
    }
}

// Screen readers name a box after the label just before it: its caption as shown.
TEST_F(WindowMemoTest, EachBoxFollowsItsLabel) {
    TMainWindow window(Config());
    ASSERT_NE(window.Handle(), nullptr) << NoWindowMessage(GetLastError());
    const struct {
        HWND control;
        HWND label;
        const wchar_t* caption;
    } cases[] = {
        {window.Editor, window.EditorLabel, L"1. &Input / indata"},
        {window.Legend, window.HelpLabel, L"&Help / hj\u00E4lptext"},
        {window.SectionBox, window.SectionLabel, L"2. &Use section / anv\u00E4nd indata"},
        {window.FolderBox, window.FolderLabel, L"&Script folder / utdata katalog"},
        {window.OutputMemo, window.ScriptLabel, L"3. &Make script"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetWindow(c.control, GW_HWNDPREV), c.label) << WideToCp1252(c.caption);
        wchar_t text[64] = {};
        GetWindowTextW(c.label, text, 64);
        EXPECT_EQ(std::wstring(text), c.caption);
    }
}

// Without a handler of its own the window hands a file to the system's program for its
// kind, whatever the folder's name: a batch file in a Cyrillic folder, which the system
// runs, leaves its mark. Bytes that are not UTF-8 name no file and open nothing.
TEST_F(WindowMemoTest, OpensAFileInAFolderOfAnyName) {
    TWin32WindowConfig config = Config();
    config.openFile = nullptr;
    TMainWindow window(std::move(config));
    ASSERT_NE(window.Handle(), nullptr) << NoWindowMessage(GetLastError());
    const std::filesystem::path folder = dir_ / L"\u0434\u0438\u0440";
    ASSERT_TRUE(std::filesystem::create_directory(folder));
    const std::filesystem::path mark = dir_ / "opened.txt";
    std::ofstream(folder / "open.bat", std::ios::binary)
        << "@echo opened>\"" << NativePathOf(mark) << "\"\r\n";
    EXPECT_TRUE(window.OpenFile(NativePathOf(folder / "open.bat")));
    EXPECT_TRUE(PumpUntil([&] { return std::filesystem::exists(mark); }, 30))
        << "the batch file was not run";
    EXPECT_FALSE(window.OpenFile(NativePathOf(dir_) + "\\raw\xFF.bat"));
}

} // namespace
