/*
 * Shows a large read-only text in a window of its own and lets the user scroll, select and copy
 * it. WindowProc creates one TOutputMemo per window at WM_NCCREATE, passes messages to
 * HandleMessage and deletes the object at WM_NCDESTROY. Input that moves the caret goes through
 * CaretMoved, while scroll bars and wheel go straight to ScrollTo; both end in Redraw and a later
 * Paint. The layout rests on shared measurements with a fixed order: MeasureFont fills the
 * advances, MeasureContentWidth sums them, and UpdateScrollBars then limits the view to the
 * result.
 */
#include "gui/win32/OutputMemo.h"

#include <windowsx.h>

#include <algorithm>
#include <climits>
#include <vector>

#include "gui/win32/WideText.h"

namespace {

// Scroll bars count in int; the reach of a line wider than this is cut there.
constexpr long long kMaxContentWidth = INT_MAX / 4;
// While a drag selection runs outside the view, the view follows at this pace.
constexpr UINT_PTR kDragTimer = 1;
// At 50 ms the selection grows about 20 times a second while the mouse rests outside the view.
constexpr UINT kDragInterval = 50; // milliseconds

// The high bit of GetKeyState tells that the key is down; the low bit is only the toggle state and
// is masked out.
bool KeyDown(int key) {
    return (GetKeyState(key) & 0x8000) != 0;
}

// Narrows pixel sums, which are kept in long long, to the int that the system calls take. Stopping
// at half the int range leaves room to add or subtract a little afterwards without overflow.
int ClampToInt(long long value) {
    return static_cast<int>(std::clamp<long long>(value, INT_MIN / 2, INT_MAX / 2));
}

} // namespace

bool TOutputMemo::RegisterWindowClass() {
    // The background brush stays null, which suits WM_ERASEBKGND answering TRUE: Paint fills the
    // background itself.
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    // CS_DBLCLKS: a double click asks for the picture (WM_LBUTTONDBLCLK).
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = &TOutputMemo::WindowProc;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursorW(nullptr, IDC_IBEAM);
    windowClass.lpszClassName = ClassName;
    if (RegisterClassExW(&windowClass) != 0) return true;
    // A second registration in the same process counts as success, since the class is there.
    return GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

// Compares the procedure stored in the class, not the one of the window, so a memo that has been
// subclassed is still recognised. The result is also null before WM_NCCREATE and after
// WM_NCDESTROY, when no object is attached.
TOutputMemo* TOutputMemo::Of(HWND window) {
    if (window == nullptr ||
        GetClassLongPtrW(window, GCLP_WNDPROC) != reinterpret_cast<ULONG_PTR>(&WindowProc))
        return nullptr;
    return reinterpret_cast<TOutputMemo*>(GetWindowLongPtrW(window, GWLP_USERDATA));
}

TOutputMemo::TOutputMemo(HWND window) : window_(window) {
    // Every Windows-1252 byte is one UTF-16 unit.
    std::string all(256, '\0');
    // Builds the byte-to-UTF-16 table that measuring, drawing, copying and WM_GETTEXT all index,
    // so none of them converts text again. If the conversion gave fewer than 256 units, the
    // remaining entries would stay zero.
    for (int byte = 0; byte < 256; ++byte)
        all[static_cast<std::size_t>(byte)] = static_cast<char>(byte);
    const std::wstring wide = Cp1252ToWide(all);
    for (std::size_t byte = 0; byte < 256 && byte < wide.size(); ++byte)
        wide_[byte] = wide[byte];
    HDC screen = GetDC(nullptr);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    // Four pixels at 96 dpi, scaled with the screen: at 144 dpi the margin is 6, and TopMargin,
    // half of it, is 3.
    margin_ = MulDiv(4, dpi > 0 ? dpi : 96, 96);
    MeasureFont();
}

LRESULT CALLBACK TOutputMemo::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    TOutputMemo* self = reinterpret_cast<TOutputMemo*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (message == WM_NCCREATE) {
        try {
            self = new TOutputMemo(window);
        } catch (const std::exception&) {
            return FALSE; // no window without its memo
        }
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    // Messages that arrive before WM_NCCREATE or after WM_NCDESTROY find no object and get the
    // default treatment.
    if (self == nullptr) return DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        // The pointer is cleared before the object goes, so that a later message cannot reach
        // freed memory.
        SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        delete self;
        return DefWindowProcW(window, message, wParam, lParam);
    }
    // No exception may cross the system's frames: a selection too large to copy, for
    // one, copies nothing.
    try {
        return self->HandleMessage(message, wParam, lParam);
    } catch (const std::exception&) {
        MessageBeep(MB_ICONERROR);
        return 0;
    }
}

// Measures each of the 256 byte values alone. A line's width is the plain sum of these advances,
// and Paint hands the same numbers to ExtTextOutW, so caret, clicks and drawn text agree. Run it
// again whenever font_ changes.
void TOutputMemo::MeasureFont() {
    HDC dc = GetDC(window_);
    HGDIOBJ old = SelectObject(dc, font_ != nullptr ? font_ : GetStockObject(DEFAULT_GUI_FONT));
    TEXTMETRICW metrics{};
    if (GetTextMetricsW(dc, &metrics)) {
        // At least 1, because VisibleLineCount divides by the line height.
        lineHeight_ = std::max<int>(1, metrics.tmHeight + metrics.tmExternalLeading);
        averageWidth_ = std::max<int>(1, metrics.tmAveCharWidth);
    }
    for (std::size_t byte = 0; byte < 256; ++byte) {
        SIZE size{};
        const bool measured = GetTextExtentPoint32W(dc, &wide_[byte], 1, &size);
        advances_.Set(static_cast<unsigned char>(byte), measured ? std::max<LONG>(size.cx, 0) : 0);
    }
    SelectObject(dc, old);
    ReleaseDC(window_, dc);
}

// The cap is applied in long long before the cast. It leaves enough room in int for the margins
// that MaxScrollX and UpdateScrollBars add.
void TOutputMemo::MeasureContentWidth() {
    contentWidth_ =
        static_cast<int>(std::min(::ContentWidth(Lines(), advances_), kMaxContentWidth));
}

// The view goes back to the origin before anything is measured, and the content width must be new
// before UpdateScrollBars derives the ranges from it.
void TOutputMemo::SetText(std::shared_ptr<const std::string> text) {
    text_.SetText(std::move(text));
    first_ = 0;
    scrollX_ = 0;
    MeasureContentWidth();
    UpdateScrollBars();
    PlaceCaret();
    Redraw();
}

std::string TOutputMemo::SelectedText() const {
    return text_.SelectedText("\r\n");
}

// Only redraws, so the view stays where it is; Select, by contrast, scrolls to the caret.
void TOutputMemo::SelectAll() {
    text_.SelectAll();
    Redraw();
}

void TOutputMemo::Select(TTextPlace anchor, TTextPlace caret) {
    text_.Select(anchor, caret);
    CaretMoved();
}

bool TOutputMemo::Copy() const {
    if (!text_.HasSelection()) return false;
    const std::string text = SelectedText();
    // One UTF-16 unit for each byte plus the terminator: a selection of 2 characters takes 6
    // bytes. The clipboard requires movable memory.
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    if (memory == nullptr) return false;
    auto* wide = static_cast<wchar_t*>(GlobalLock(memory));
    if (wide == nullptr) {
        GlobalFree(memory);
        return false;
    }
    for (const char ch : text)
        *wide++ = wide_[static_cast<unsigned char>(ch)];
    *wide = L'\0';
    GlobalUnlock(memory);
    // Fails while another program holds the clipboard open; the memory is still ours then and has
    // to be freed here.
    if (!OpenClipboard(window_)) {
        GlobalFree(memory);
        return false;
    }
    EmptyClipboard();
    // The clipboard owns the memory once it has taken it.
    const bool taken = SetClipboardData(CF_UNICODETEXT, memory) != nullptr;
    CloseClipboard();
    // Ownership passes only on success. Freeing the block after a successful SetClipboardData
    // would pull it from under the clipboard.
    if (!taken) GlobalFree(memory);
    return taken;
}

int TOutputMemo::ClientWidth() const {
    RECT client{};
    GetClientRect(window_, &client);
    return client.right;
}

int TOutputMemo::ClientHeight() const {
    RECT client{};
    GetClientRect(window_, &client);
    return client.bottom;
}

// Counts whole lines only: a height of 100 with a top margin of 2 and lines of 16 gives 98 / 16 =
// 6. It is at least 1 even in a tiny window, so paging still moves.
std::size_t TOutputMemo::VisibleLineCount() const {
    return static_cast<std::size_t>(std::max(1, (ClientHeight() - TopMargin()) / lineHeight_));
}

// The largest first line that still fills the page: 10 lines with 6 in view give 4. The comparison
// keeps the unsigned subtraction from wrapping when the text is shorter than the page.
std::size_t TOutputMemo::LastFirstLine() const {
    const std::size_t lines = Lines().LineCount(), page = VisibleLineCount();
    return lines > page ? lines - page : 0;
}

// The content has a margin on both sides: a width of 1000 with margins of 4 in a view of 300
// scrolls up to 708.
int TOutputMemo::MaxScrollX() const {
    return std::max(0, contentWidth_ + 2 * margin_ - ClientWidth());
}

// Call this after any change of text, font or window size. The view is pulled back into range
// first, because a shorter text or a larger window can leave first_ or scrollX_ past the new end.
void TOutputMemo::UpdateScrollBars() {
    first_ = std::min(first_, LastFirstLine());
    scrollX_ = std::clamp(scrollX_, 0, MaxScrollX());
    // Lines count in int here: outputs stay far below 2^31 lines (MaxOutputLines).
    SCROLLINFO vertical{};
    vertical.cbSize = sizeof vertical;
    vertical.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL; // always shown
    vertical.nMin = 0;
    // nMax is the last line's index, not the count. The system stops the thumb at nMax - nPage +
    // 1, which for 10 lines and a page of 6 is 9 - 6 + 1 = 4, the same as LastFirstLine.
    vertical.nMax = static_cast<int>(std::min<std::size_t>(Lines().LineCount(), INT_MAX) - 1);
    vertical.nPage = static_cast<UINT>(VisibleLineCount());
    vertical.nPos = static_cast<int>(first_);
    SetScrollInfo(window_, SB_VERT, &vertical, TRUE);
    // The horizontal bar comes when the widest line does not fit; the vertical one,
    // always there, keeps the width it has to fit into the same.
    SCROLLINFO horizontal{};
    horizontal.cbSize = sizeof horizontal;
    horizontal.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    horizontal.nMin = 0;
    // The same reckoning in pixels: 1007 - 300 + 1 = 708 agrees with MaxScrollX for a content
    // width of 1000, margins of 4 and a view of 300.
    horizontal.nMax = contentWidth_ + 2 * margin_ - 1;
    horizontal.nPage = static_cast<UINT>(std::max(0, ClientWidth()));
    horizontal.nPos = scrollX_;
    SetScrollInfo(window_, SB_HORZ, &horizontal, TRUE);
}

// Changes the scroll position within the limits and brings bars, caret and drawing along. Callers
// may pass values out of range.
void TOutputMemo::ScrollTo(std::size_t first, int x) {
    first = std::min(first, LastFirstLine());
    x = std::clamp(x, 0, MaxScrollX());
    // At either end of the text nothing changes, so nothing is redrawn. CaretMoved therefore
    // redraws on its own account.
    if (first == first_ && x == scrollX_) return;
    first_ = first;
    scrollX_ = x;
    SetScrollPos(window_, SB_VERT, static_cast<int>(first_), TRUE);
    SetScrollPos(window_, SB_HORZ, scrollX_, TRUE);
    // The caret sits at client coordinates and does not follow the text by itself.
    PlaceCaret();
    Redraw();
}

// Turns a scroll bar request into a target in lines (vertical) or pixels (horizontal). The sums
// run in long long, so a step before the start is simply negative until the clamp.
void TOutputMemo::OnScroll(int bar, WORD request) {
    SCROLLINFO info{};
    info.cbSize = sizeof info;
    // The thumb's place from the scroll bar itself: the message carries only 16 bits.
    info.fMask = SIF_ALL;
    GetScrollInfo(window_, bar, &info);
    const bool vertical = bar == SB_VERT;
    const long long page = vertical ? static_cast<long long>(VisibleLineCount()) : ClientWidth();
    const long long step = vertical ? 1 : 4LL * averageWidth_;
    const long long now = vertical ? static_cast<long long>(first_) : scrollX_;
    const long long last = vertical ? static_cast<long long>(LastFirstLine()) : MaxScrollX();
    long long target = now;
    switch (request) {
    case SB_LINEUP:
        target = now - step;
        break;
    case SB_LINEDOWN:
        target = now + step;
        break;
    case SB_PAGEUP:
        target = now - page;
        break;
    case SB_PAGEDOWN:
        target = now + page;
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        target = info.nTrackPos;
        break;
    case SB_TOP:
        target = 0;
        break;
    case SB_BOTTOM:
        target = last;
        break;
    default:
        // Other requests, such as SB_ENDSCROLL after the button is released, move nothing.
        return;
    }
    target = std::clamp<long long>(target, 0, last);
    if (vertical)
        ScrollTo(static_cast<std::size_t>(target), scrollX_);
    else
        ScrollTo(first_, static_cast<int>(target));
}

// Collects fine-grained wheel movement until it makes a whole notch of 120. Three deltas of 50 add
// up to 150: one notch is scrolled and 30 is kept. Division truncates towards zero, so -150 gives
// -1 and keeps -30.
void TOutputMemo::OnWheel(int delta, bool horizontal) {
    int& rest = horizontal ? hwheelRest_ : wheelRest_;
    rest += delta;
    const int notches = rest / WHEEL_DELTA;
    if (notches == 0) return;
    rest -= notches * WHEEL_DELTA;
    if (horizontal) {
        // The value 3 stands if the system setting cannot be read.
        UINT chars = 3;
        SystemParametersInfoW(SPI_GETWHEELSCROLLCHARS, 0, &chars, 0);
        ScrollTo(first_, ClampToInt(static_cast<long long>(scrollX_) +
                                    static_cast<long long>(notches) * chars * averageWidth_));
        return;
    }
    UINT lines = 3;
    SystemParametersInfoW(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
    // A wheel turned away from the user moves the view up; WHEEL_PAGESCROLL: by pages.
    const long long perNotch = lines == WHEEL_PAGESCROLL
                                   ? static_cast<long long>(VisibleLineCount())
                                   : static_cast<long long>(lines);
    const long long target = static_cast<long long>(first_) - notches * perNotch;
    ScrollTo(static_cast<std::size_t>(std::max<long long>(0, target)), scrollX_);
}

long long TOutputMemo::XOf(TTextPlace place) const {
    return margin_ + Width(Lines().Line(place.line).substr(0, place.column)) - scrollX_;
}

void TOutputMemo::PlaceCaret() const {
    // A thread has a single caret, shared by its windows; without the focus, this call would move
    // another control's caret.
    if (GetFocus() != window_) return;
    // One line more than fit whole, for the line cut off at the bottom edge.
    const std::size_t first = first_, end = first_ + VisibleLineCount() + 1;
    const TTextPlace caret = text_.Caret();
    if (caret.line < first || caret.line >= end) {
        // Moving the caret away, instead of hiding it, leaves the count of ShowCaret and HideCaret
        // calls untouched.
        SetCaretPos(-lineHeight_ * 4, -lineHeight_ * 4); // out of view
        return;
    }
    SetCaretPos(ClampToInt(XOf(caret)),
                TopMargin() + static_cast<int>(caret.line - first) * lineHeight_);
}

// The place must lie inside the text, as the line is looked up and cut at its column here.
void TOutputMemo::EnsureVisible(TTextPlace place) {
    const TMemoScroll view = ScrolledToShow({first_, scrollX_}, place,
                                            Width(Lines().Line(place.line).substr(0, place.column)),
                                            VisibleLineCount(), ClientWidth(), margin_);
    ScrollTo(view.firstLine, ClampToInt(view.x));
}

void TOutputMemo::MoveCaret(TTextPlace place, bool keepAnchor) {
    text_.MoveCaret(place, keepAnchor);
    CaretMoved();
}

// The order matters: EnsureVisible may scroll, and the caret's position depends on the scroll.
// ScrollTo returns early when the view already fits, so placing and redrawing follow in either
// case.
void TOutputMemo::CaretMoved() {
    EnsureVisible(text_.Caret());
    PlaceCaret();
    Redraw();
}

bool TOutputMemo::OnKeyDown(WPARAM code) {
    TMemoKey key;
    switch (code) {
    case VK_UP:
        key = TMemoKey::Up;
        break;
    case VK_DOWN:
        key = TMemoKey::Down;
        break;
    case VK_PRIOR:
        key = TMemoKey::PageUp;
        break;
    case VK_NEXT:
        key = TMemoKey::PageDown;
        break;
    case VK_LEFT:
        key = TMemoKey::Left;
        break;
    case VK_RIGHT:
        key = TMemoKey::Right;
        break;
    case VK_HOME:
        key = TMemoKey::Home;
        break;
    case VK_END:
        key = TMemoKey::End;
        break;
    case 'A':
        key = TMemoKey::A;
        break;
    case 'C':
        key = TMemoKey::C;
        break;
    case VK_INSERT:
        key = TMemoKey::Insert;
        break;
    default:
        // Shift+F10 comes as WM_CONTEXTMENU from the system.
        return false;
    }
    // The page size is passed along because Page Up and Page Down depend on the window's present
    // height.
    switch (text_.KeyPressed(key, KeyDown(VK_SHIFT), KeyDown(VK_CONTROL), VisibleLineCount())) {
    case TMemoKeyOutcome::NotMine:
        return true; // a letter or Insert without Ctrl: typing changes nothing
    case TMemoKeyOutcome::CaretMoved:
        CaretMoved();
        return true;
    case TMemoKeyOutcome::SelectedAll:
        Redraw();
        return true;
    case TMemoKeyOutcome::Copy:
        Copy();
        return true;
    case TMemoKeyOutcome::ContextMenu:
        break;
    }
    return true;
}

// The reverse of XOf: the margin comes off and the scroll is added. With a margin of 4 and a
// scroll of 100, client x 50 is 146 pixels into the line.
TTextPlace TOutputMemo::PlaceAt(POINT point) const {
    return ::PlaceAt(Lines(), advances_, first_, lineHeight_,
                     static_cast<long long>(point.y) - TopMargin(),
                     static_cast<long long>(point.x) - margin_ + scrollX_);
}

void TOutputMemo::Redraw() {
    // No erasing, since Paint covers the whole client area.
    InvalidateRect(window_, nullptr, FALSE);
}

void TOutputMemo::Paint(HDC target) const {
    const int width = ClientWidth(), height = ClientHeight();
    if (width <= 0 || height <= 0) return;
    // Drawn off the screen first and copied whole: no flicker while scrolling.
    HDC dc = CreateCompatibleDC(target);
    // Made compatible with the target, not with the new memory DC: that one starts with a
    // monochrome bitmap, and the drawing would lose its colours.
    HBITMAP bitmap = CreateCompatibleBitmap(target, width, height);
    if (dc == nullptr || bitmap == nullptr) {
        if (bitmap != nullptr) DeleteObject(bitmap);
        if (dc != nullptr) DeleteDC(dc);
        return;
    }
    HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
    HGDIOBJ oldFont = SelectObject(dc, font_ != nullptr ? font_ : GetStockObject(DEFAULT_GUI_FONT));
    const RECT all{0, 0, width, height};
    FillRect(dc, &all, GetSysColorBrush(COLOR_WINDOW));
    SetBkMode(dc, TRANSPARENT);

    // Includes the partly visible line at the bottom, but never goes past the last line.
    const std::size_t end = std::min(Lines().LineCount(), first_ + VisibleLineCount() + 1);
    // Kept outside the loop so that their storage is reused from line to line.
    std::vector<wchar_t> wide;
    std::vector<INT> advances;
    for (std::size_t line = first_; line < end; ++line) {
        const int top = TopMargin() + static_cast<int>(line - first_) * lineHeight_;
        const std::string_view text = Lines().Line(line);
        // Only the characters in view are drawn.
        const auto run = advances_.InView(text, margin_ - scrollX_, width);
        // The selected part of this line, if any, on the highlight colour.
        const auto span = Lines().Selected(line, text_.Anchor(), text_.Caret());
        if (span) {
            // A selected line break shows as a strip one average character wide, so that selected
            // empty lines can be seen too.
            const long long right = XOf({line, span->to}) + (span->lineBreak ? averageWidth_ : 0);
            const RECT band{ClampToInt(std::max<long long>(XOf({line, span->from}), -1)), top,
                            ClampToInt(std::min<long long>(right, width + 1)), top + lineHeight_};
            if (band.left < band.right) FillRect(dc, &band, GetSysColorBrush(COLOR_HIGHLIGHT));
        }
        // Draws columns from `from` up to `until` in one colour, cut to the run in view. The start
        // is the run's left edge plus the width of the run's characters before `from`. An empty
        // piece draws nothing, so callers need not check.
        const auto draw = [&](std::size_t from, std::size_t until, int colour) {
            from = std::max(from, run.begin);
            until = std::min(until, run.end);
            if (from >= until) return;
            wide.clear();
            advances.clear();
            for (std::size_t column = from; column < until; ++column) {
                wide.push_back(wide_[static_cast<unsigned char>(text[column])]);
                advances.push_back(static_cast<INT>(advances_.Of(text[column])));
            }
            SetTextColor(dc, GetSysColor(colour));
            // Each character at its measured advance, so the drawing matches the sums.
            ExtTextOutW(dc, ClampToInt(run.left + Width(text.substr(run.begin, from - run.begin))),
                        top, 0, nullptr, wide.data(), static_cast<UINT>(wide.size()),
                        advances.data());
        };
        if (!span) {
            draw(0, text.size(), COLOR_WINDOWTEXT);
            continue;
        }
        draw(0, span->from, COLOR_WINDOWTEXT);
        draw(span->from, span->to, COLOR_HIGHLIGHTTEXT);
        draw(span->to, text.size(), COLOR_WINDOWTEXT);
    }
    BitBlt(target, 0, 0, width, height, dc, 0, 0, SRCCOPY);
    // The original objects go back first: a bitmap still selected into a DC cannot be deleted.
    SelectObject(dc, oldFont);
    SelectObject(dc, oldBitmap);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

LRESULT TOutputMemo::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    // The macros keep the sign: coordinates are negative left of or above the client area while
    // the mouse is captured.
    const auto pointOf = [lParam] { return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; };
    switch (message) {
    case WM_CREATE:
        UpdateScrollBars();
        return 0;
    case WM_SETFONT:
        OnSetFont(reinterpret_cast<HFONT>(wParam), LOWORD(lParam) != 0);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(font_);
    case WM_SIZE:
        UpdateScrollBars();
        PlaceCaret();
        Redraw();
        return 0;

    case WM_ERASEBKGND:
        return TRUE; // WM_PAINT covers every pixel
    case WM_PAINT:
        OnPaint();
        return 0;
    case WM_PRINTCLIENT:
        Paint(reinterpret_cast<HDC>(wParam));
        return 0;

    case WM_SETFOCUS:
        OnSetFocus();
        return 0;
    case WM_KILLFOCUS:
        DestroyCaret();
        return 0;

    case WM_GETDLGCODE:
        // Inside a dialog, arrows and characters come to the memo instead of moving between
        // controls; Tab is not asked for.
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_KEYDOWN:
        if (OnKeyDown(wParam)) return 0;
        break;
    case WM_CHAR:
        return 0; // read-only: typing changes nothing

    case WM_GETTEXTLENGTH:
        // The same limit as in OnGetText, so a caller sizing its buffer by this answer gets all
        // that will be given.
        return static_cast<LRESULT>(std::min(Lines().Text().size(), MaxAnsweredText));
    case WM_GETTEXT:
        return OnGetText(static_cast<std::size_t>(wParam), reinterpret_cast<wchar_t*>(lParam));

    case WM_VSCROLL:
        OnScroll(SB_VERT, LOWORD(wParam));
        return 0;
    case WM_HSCROLL:
        OnScroll(SB_HORZ, LOWORD(wParam));
        return 0;
    case WM_MOUSEWHEEL:
        OnWheel(GET_WHEEL_DELTA_WPARAM(wParam), false);
        return 0;
    case WM_MOUSEHWHEEL:
        OnWheel(GET_WHEEL_DELTA_WPARAM(wParam), true);
        return 0;

    case WM_LBUTTONDOWN:
        OnButtonDown(pointOf(), (wParam & MK_SHIFT) != 0);
        return 0;
    case WM_MOUSEMOVE:
        OnMouseMove(pointOf(), (wParam & MK_LBUTTON) != 0);
        return 0;
    case WM_TIMER:
        if (wParam != kDragTimer) break;
        OnDragTimer();
        return 0;
    case WM_LBUTTONUP:
        if (selecting_) ReleaseCapture(); // WM_CAPTURECHANGED ends the selecting
        return 0;
    case WM_CAPTURECHANGED:
        // Every end of a drag passes here, whether the button was released or another window took
        // the capture, so the flag and the timer are cleared in one place.
        selecting_ = false;
        KillTimer(window_, kDragTimer);
        return 0;
    case WM_LBUTTONDBLCLK:
        // A double click asks for the picture of the script shown, as its menu does.
        Notify(OutputMemoPreviewRequested);
        return 0;
    case WM_CONTEXTMENU:
        OnContextMenu(pointOf());
        return 0;

    default:
        break;
    }
    return DefWindowProcW(window_, message, wParam, lParam);
}

void TOutputMemo::Notify(WORD code) const {
    // SendMessageW waits: the parent has dealt with the notification when this returns.
    SendMessageW(GetParent(window_), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(window_), code),
                 reinterpret_cast<LPARAM>(window_));
}

// Each step uses the one before: the widest line is summed from the new advances, and the scroll
// ranges need both that width and the new line height.
void TOutputMemo::OnSetFont(HFONT font, bool redraw) {
    font_ = font;
    MeasureFont();
    MeasureContentWidth();
    UpdateScrollBars();
    if (redraw) Redraw();
}

void TOutputMemo::OnPaint() {
    PAINTSTRUCT paint;
    // BeginPaint marks the area as drawn; without it the system would keep sending WM_PAINT.
    HDC dc = BeginPaint(window_, &paint);
    Paint(dc);
    EndPaint(window_, &paint);
}

void TOutputMemo::OnSetFocus() {
    UINT caretWidth = 1;
    SystemParametersInfoW(SPI_GETCARETWIDTH, 0, &caretWidth, 0);
    // A new caret is hidden, so it is placed before ShowCaret makes it visible. WM_KILLFOCUS
    // destroys it again.
    CreateCaret(window_, nullptr, static_cast<int>(std::max(1u, caretWidth)), lineHeight_);
    PlaceCaret();
    ShowCaret(window_);
    // As an edit control tells it, so that the window counts the memo as entered.
    Notify(EN_SETFOCUS);
}

// An output can run to many megabytes: askers get its first MaxAnsweredText characters,
// far more than anyone reads aloud, and the whole of it is in the written file.
LRESULT TOutputMemo::OnGetText(std::size_t room, wchar_t* buffer) const {
    if (buffer == nullptr || room == 0) return 0;
    const std::string& text = Lines().Text();
    // `room` counts the terminator: with room for 10, a text of 25 characters gives 9 and a zero.
    // The returned count leaves the zero out.
    const std::size_t count = std::min({text.size(), MaxAnsweredText, room - 1});
    for (std::size_t i = 0; i < count; ++i)
        buffer[i] = wide_[static_cast<unsigned char>(text[i])];
    buffer[count] = L'\0';
    return static_cast<LRESULT>(count);
}

void TOutputMemo::OnButtonDown(POINT point, bool shift) {
    // SetFocus runs OnSetFocus before it returns, so the caret exists when MoveCaret places it.
    if (GetFocus() != window_) SetFocus(window_);
    // The capture brings mouse moves from outside the window, which drag scrolling relies on.
    SetCapture(window_);
    selecting_ = true;
    MoveCaret(PlaceAt(point), shift);
}

void TOutputMemo::OnMouseMove(POINT point, bool buttonHeld) {
    // Both conditions count: a button pressed in another window and dragged over the memo must not
    // select.
    if (!selecting_ || !buttonHeld) return;
    MoveCaret(PlaceAt(point), true);
    // Held above or below the view, the selection goes on by itself.
    if (point.y < 0 || point.y >= ClientHeight())
        SetTimer(window_, kDragTimer, kDragInterval, nullptr);
    else
        KillTimer(window_, kDragTimer);
}

void TOutputMemo::OnDragTimer() {
    if (!selecting_) return;
    POINT point{};
    // A timer message carries no mouse position, so it is asked for and converted. Moving the
    // caret to a line beyond the view makes EnsureVisible scroll, and the next tick reaches
    // further.
    GetCursorPos(&point);
    ScreenToClient(window_, &point);
    MoveCaret(PlaceAt(point), true);
}

void TOutputMemo::OnContextMenu(POINT at) {
    HMENU menu = CreatePopupMenu();
    // Item identifiers: the place in OutputMemoMenu plus one (0 is "nothing chosen").
    for (std::size_t i = 0; i < OutputMemoMenu.size(); ++i) {
        const TMemoMenuItem& item = OutputMemoMenu[i];
        // An entry without a command is a separator. It still uses up its index, so the
        // identifiers keep matching the table.
        if (!item.command)
            AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        else
            AppendMenuW(menu, MF_STRING | (text_.Enabled(item) ? 0 : MF_GRAYED), i + 1,
                        Cp1252ToWide(item.caption).c_str());
    }
    if (at.x == -1 && at.y == -1) { // from the keyboard: at the view's corner
        at = {0, 0};
        ClientToScreen(window_, &at);
    }
    // The menu's own loop takes this key first: the preview is highlighted, and Return on
    // the menu just opened chooses it.
    PostMessageW(window_, WM_KEYDOWN, VK_DOWN, 0);
    // TPM_RETURNCMD returns the chosen identifier here instead of sending WM_COMMAND to the
    // window.
    const UINT chosen = static_cast<UINT>(
        TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y, 0, window_, nullptr));
    DestroyMenu(menu);
    if (chosen == 0 || chosen > OutputMemoMenu.size() || !OutputMemoMenu[chosen - 1].command)
        return;
    // The preview and the index export are left to the parent; copying and selecting are done by
    // the memo itself.
    switch (*OutputMemoMenu[chosen - 1].command) {
    case TMemoCommand::Preview:
        Notify(OutputMemoPreviewRequested);
        break;
    case TMemoCommand::ExportIndex:
        Notify(OutputMemoExportIndexRequested);
        break;
    case TMemoCommand::Copy:
        Copy();
        break;
    case TMemoCommand::SelectAll:
        SelectAll();
        break;
    }
}
