/*
 * Turns window messages into calls on a TPictureModel and carries out the model's requests on a
 * frame window, its canvas child and a status bar. Frame messages go through HandleMessage and
 * canvas messages through HandleCanvasMessage; both also run during construction and destruction,
 * when model_ is null, so they test it before use. A change asks for a repaint through Invalidate,
 * and the WM_PAINT that follows leads to Paint, which draws off screen and copies the result. Work
 * from other threads waits in a locked queue until the posted kRunQueued message runs it.
 * RegisterWindowClass has to come before the first window.
 */
#include "gui/win32/PictureWindow.h"

#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <utility>

#include "gui/win32/GdiPainter.h"
#include "gui/win32/RestoredPlace.h"
#include "gui/win32/RoutedWindowProc.h"
#include "gui/win32/WideText.h"
#include "window/PictureFootBar.h"

namespace {

constexpr wchar_t kWindowClass[] = L"MorvelinPictureWindow";
constexpr wchar_t kCanvasClass[] = L"MorvelinPictureCanvas";
// Creation and every frame calculation use this same style, so the computed border sizes fit the
// real window. WS_CLIPCHILDREN keeps the frame's background off the canvas.
constexpr DWORD kStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
// Menu commands: the item's index in PictureMenu plus this.
constexpr int kFirstCommandId = 1000;
constexpr int kFootBarId = 2;

// The frame around the inside: title bar, menu bar and borders.
RECT FrameOf(HWND window) {
    RECT frame{0, 0, 0, 0};
    // Growing an empty rectangle leaves only the borders: left and top turn negative, so {-8, -51,
    // 8, 8} means 16 pixels across and 59 down. Callers therefore use the differences, not right
    // and bottom alone.
    AdjustWindowRectEx(&frame, kStyle, TRUE,
                       static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE)));
    return frame;
}

// The work area (screen without taskbar) of the screen a rectangle is mostly on.
RECT WorkAreaOf(const RECT& place) {
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    // The nearest screen is taken even when the rectangle lies on none, so there is a monitor to
    // ask.
    GetMonitorInfoW(MonitorFromRect(&place, MONITOR_DEFAULTTONEAREST), &monitor);
    return monitor.rcWork;
}

TScreenRect ScreenRectOf(const RECT& rect) {
    return {rect.left, rect.top, rect.right, rect.bottom};
}

// Only the six button messages of HandleCanvasMessage come here, so the default stands for the two
// of the right button.
TPointerButton ButtonOf(UINT message) {
    switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
        return TPointerButton::Left;
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
        return TPointerButton::Middle;
    default:
        return TPointerButton::Right;
    }
}

// The macros keep the sign. During a captured drag the pointer can be left of or above the canvas,
// and -5 must not become 65531.
TPoint CanvasPoint(LPARAM at) {
    return {static_cast<double>(GET_X_LPARAM(at)), static_cast<double>(GET_Y_LPARAM(at))};
}

} // namespace

// The index comes from the item's address, so `item` must be the element of PictureMenu itself and
// not a copy. The element at index 3 gets 1003, and WM_COMMAND subtracts the same 1000 to find it
// again.
int TPictureWindow::CommandId(const TPictureMenuItem& item) {
    return kFirstCommandId + static_cast<int>(&item - PictureMenu.data());
}

TPictureWindow::TPictureWindow(TPictureHost& host, TPictureEnvironment environment,
                               std::function<bool(std::string_view nativePath)> openFile)
    : openFile_(std::move(openFile)) {
    // The default size is that of the inside with the menu bar left out; the frame is added around
    // it.
    RECT outer{0, 0, PictureDefaultWidth, PictureDefaultHeight};
    AdjustWindowRectEx(&outer, kStyle, TRUE, 0);
    // WM_CREATE makes the canvas and the foot bar (HandleMessage).
    CreateWindowExW(0, kWindowClass, L"", kStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                    outer.right - outer.left, outer.bottom - outer.top, nullptr, nullptr,
                    GetModuleHandleW(nullptr), this);
    if (handle_ != nullptr) BuildMenu();
    // Made after the menu, so that a call the model makes back to this view finds the windows and
    // menu items in place.
    model_ = std::make_unique<TPictureModel>(*this, host, std::move(environment));
}

TPictureWindow::~TPictureWindow() {
    // The model's worker stops before the window it reports to goes.
    model_.reset();
    // The canvas, the foot bar and the attached menu go with the frame.
    if (handle_ != nullptr) DestroyWindow(handle_);
    if (bufferDc_ != nullptr) {
        // A bitmap can't be deleted while a device context holds it, so the first one is put back
        // before the context and then the buffer are deleted.
        SelectObject(bufferDc_, bufferOld_);
        DeleteDC(bufferDc_);
    }
    if (buffer_ != nullptr) DeleteObject(buffer_);
}

void TPictureWindow::BuildMenu() {
    HMENU bar = CreateMenu();
    HMENU popup = nullptr;
    std::string_view popupCaption;
    for (const TPictureMenuItem& item : PictureMenu) {
        // A new popup starts whenever the menu name differs from the previous item's, so the items
        // of one menu must stand together in PictureMenu. The null test covers the first item.
        if (popup == nullptr || item.menu != popupCaption) {
            popup = CreatePopupMenu();
            popupCaption = item.menu;
            AppendMenuW(bar, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(popup),
                        Cp1252ToWide(item.menu).c_str());
        }
        if (!item.command) {
            AppendMenuW(popup, MF_SEPARATOR, 0, nullptr);
            continue;
        }
        // A local copy, because dwTypeData wants a writable pointer; it has to live until
        // InsertMenuItemW has copied the text.
        std::wstring caption = Cp1252ToWide(item.caption);
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_FTYPE | MIIM_ID | MIIM_STRING | MIIM_STATE;
        // The kinds show which one is drawn as a radio item's dot.
        info.fType = MFT_STRING | (item.kind ? MFT_RADIOCHECK : 0u);
        // The area's items are greyed until a picture with an area is shown.
        info.fState = NeedsArea(*item.command) ? MFS_GRAYED : MFS_ENABLED;
        info.wID = static_cast<UINT>(CommandId(item));
        info.dwTypeData = caption.data();
        // With TRUE the number is a position, and the current count puts the item after the last
        // one.
        InsertMenuItemW(popup, GetMenuItemCount(popup), TRUE, &info);
    }
    SetMenu(handle_, bar);
}

LRESULT TPictureWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE: {
        HINSTANCE instance = GetModuleHandleW(nullptr);
        // Both children start without a size; Layout gives them one when the frame gets its
        // WM_SIZE.
        CreateWindowExW(0, kCanvasClass, L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP, 0, 0, 0, 0,
                        handle_, nullptr, instance, this);
        footBar_ = CreateWindowExW(
            0, STATUSCLASSNAMEW, L"", WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP, 0, 0, 0, 0, handle_,
            reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFootBarId)), instance, nullptr);
        // Answering -1 makes CreateWindowExW give up the frame, so a window with only one of its
        // children doesn't stay.
        return canvas_ != nullptr && footBar_ != nullptr ? 0 : -1;
    }

    case WM_SIZE:
        Layout();
        return 0;

    case WM_SETFOCUS:
        // The frame has no use for keys itself; Home is handled by the canvas.
        if (canvas_ != nullptr) SetFocus(canvas_);
        return 0;

    case WM_GETMINMAXINFO: {
        auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
        limits->ptMinTrackSize = POINT{PictureLeastWidth / 2, PictureLeastHeight / 2};
        return 0;
    }

    case WM_COMMAND:
        // Menu items (no control sends here but the foot bar, which sends nothing).
        if (lParam == 0 && HIWORD(wParam) == 0 && model_ != nullptr) {
            // The reverse of CommandId: 1003 gives index 3. An id outside the table, such as 2,
            // gives -998 and is ignored.
            const int index = static_cast<int>(LOWORD(wParam)) - kFirstCommandId;
            if (index >= 0 && index < static_cast<int>(PictureMenu.size()))
                model_->MenuCommand(PictureMenu[static_cast<std::size_t>(index)]);
        }
        return 0;

    case WM_MOUSEWHEEL:
        // The wheel turns at the focus window: the canvas zooms wherever the focus is.
        return SendMessageW(canvas_, message, wParam, lParam);

    case WM_TIMER:
        if (wParam == kRedrawTimer) {
            // A single shot.
            KillTimer(handle_, kRedrawTimer);
            // The timer is stopped before this call, so one that the model starts from within it
            // is not killed again.
            if (model_ != nullptr) model_->RedrawTimerFired();
            return 0;
        }
        break;

    case kRunQueued:
        RunQueued();
        return 0;

    case WM_CLOSE:
        // Hidden, not destroyed: F5 shows it again as it was. The keys go back to the main
        // window, whose activation gives the focus to the control that had it; a hidden
        // window hands its activation to no window of the program by itself.
        if (GetActiveWindow() == handle_ && neighbour_ != nullptr && IsWindowVisible(neighbour_))
            SetForegroundWindow(neighbour_);
        ShowWindow(handle_, SW_HIDE);
        return 0;

    default:
        break;
    }
    return DefWindowProcW(handle_, message, wParam, lParam);
}

LRESULT TPictureWindow::HandleCanvasMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_ERASEBKGND:
        // The whole canvas is painted from the buffer: no erasing in between, no flicker.
        return 1;

    case WM_PAINT:
        Paint();
        return 0;

    case WM_SIZE:
        if (model_ != nullptr) model_->Resized(TViewSize{CanvasWidth(), CanvasHeight()});
        return 0;

    case WM_SETCURSOR:
        if (LOWORD(lParam) == HTCLIENT) {
            const bool dragging = model_ != nullptr && model_->Dragging();
            // Waiting goes before dragging. The canvas class has no cursor, so the choice is made
            // anew at each of these messages.
            SetCursor(LoadCursorW(nullptr, busy_ ? IDC_WAIT : dragging ? IDC_SIZEALL : IDC_ARROW));
            return TRUE;
        }
        break;

    case WM_LBUTTONDOWN:
    case WM_MBUTTONDOWN:
    case WM_RBUTTONDOWN:
        ButtonPressed(ButtonOf(message), lParam, (wParam & MK_CONTROL) != 0);
        if (message == WM_RBUTTONDOWN) break; // the system's context menu stays
        return 0;

    case WM_LBUTTONUP:
    case WM_MBUTTONUP:
    case WM_RBUTTONUP:
        ButtonReleased(ButtonOf(message), lParam);
        // DefWindowProcW makes WM_CONTEXTMENU out of this message, so it must still get there.
        if (message == WM_RBUTTONUP) break;
        return 0;

    case WM_CAPTURECHANGED:
        // Comes when another window takes the capture in the middle of a drag, but also from our
        // own ReleaseCapture in ButtonReleased.
        if (model_ != nullptr) model_->DragCancelled();
        return 0;

    case WM_MOUSEMOVE:
        // Windows reports the leaving once per request. The flag saves asking at every move,
        // WM_MOUSELEAVE clears it for the next visit, and a failed request is tried again at the
        // next move.
        if (!tracking_) {
            TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, canvas_, 0};
            tracking_ = TrackMouseEvent(&track) != FALSE;
        }
        if (model_ != nullptr) model_->PointerMoved(CanvasPoint(lParam));
        return 0;

    case WM_MOUSELEAVE:
        tracking_ = false;
        if (model_ != nullptr) model_->PointerLeft();
        return 0;

    case WM_MOUSEWHEEL: {
        // The wheel's place comes in screen coordinates.
        POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ScreenToClient(canvas_, &at);
        // One notch is 120 and gives 1.0; a fine wheel's -60 gives -0.5, so parts of a notch are
        // kept.
        const double steps = static_cast<double>(GET_WHEEL_DELTA_WPARAM(wParam)) / WHEEL_DELTA;
        if (model_ != nullptr)
            model_->WheelTurned(TPoint{static_cast<double>(at.x), static_cast<double>(at.y)},
                                steps);
        // The message must end here: DefWindowProcW would pass it to the parent, whose handler
        // sends it back to the canvas.
        return 0;
    }

    case WM_KEYDOWN:
        if (wParam == VK_HOME && model_ != nullptr) {
            model_->HomePressed();
            return 0;
        }
        break;

    default:
        break;
    }
    return DefWindowProcW(canvas_, message, wParam, lParam);
}

// Dragging() is asked after the model has seen the press, since the model decides whether a drag
// begins. A further button during a drag finds the capture already set.
void TPictureWindow::ButtonPressed(TPointerButton button, LPARAM at, bool control) {
    if (model_ == nullptr) return;
    SetFocus(canvas_);
    model_->ButtonPressed(button, CanvasPoint(at), control);
    // The moves of a drag come also from outside the canvas.
    if (model_->Dragging() && GetCapture() != canvas_) SetCapture(canvas_);
}

void TPictureWindow::ButtonReleased(TPointerButton button, LPARAM at) {
    if (model_ == nullptr) return;
    // The model hears of the release first. ReleaseCapture sends WM_CAPTURECHANGED at once, and a
    // drag still running then would be cancelled instead of finished. While the model still drags,
    // the capture stays.
    model_->ButtonReleased(button, CanvasPoint(at));
    if (!model_->Dragging() && GetCapture() == canvas_) ReleaseCapture();
}

void TPictureWindow::Layout() {
    if (canvas_ == nullptr || footBar_ == nullptr) return;
    // The foot bar places itself at the bottom on WM_SIZE; the canvas takes the rest.
    SendMessageW(footBar_, WM_SIZE, 0, 0);
    RECT inside, foot;
    GetClientRect(handle_, &inside);
    GetWindowRect(footBar_, &foot);
    // The foot bar's rectangle is in screen coordinates, so only its height is used: 600 inside
    // and a bar of 22 leave 578. A window lower than the bar gives 0, not a negative height.
    const int height = std::max<LONG>(0, inside.bottom - (foot.bottom - foot.top));
    // The new size sends the canvas its own WM_SIZE, which tells the model.
    MoveWindow(canvas_, 0, 0, inside.right, height, TRUE);
}

void TPictureWindow::Paint() {
    PAINTSTRUCT paint;
    // Each way out needs the matching EndPaint; without it the area stays invalid and WM_PAINT
    // keeps coming.
    HDC dc = BeginPaint(canvas_, &paint);
    RECT area;
    GetClientRect(canvas_, &area);
    // At least one pixel each way, so a canvas squeezed to nothing still gets a proper bitmap.
    const SIZE size{std::max<LONG>(area.right, 1), std::max<LONG>(area.bottom, 1)};
    if (bufferDc_ == nullptr) {
        bufferDc_ = CreateCompatibleDC(dc);
        bufferOld_ = GetCurrentObject(bufferDc_, OBJ_BITMAP);
    }
    // The bitmap is kept between paints and replaced when the size changes or none could be made
    // before. The old one is taken out of the context first, as it can't be deleted while
    // selected.
    if (buffer_ == nullptr || size.cx != bufferSize_.cx || size.cy != bufferSize_.cy) {
        SelectObject(bufferDc_, bufferOld_);
        if (buffer_ != nullptr) DeleteObject(buffer_);
        // Compatible with the screen's context, not with bufferDc_: a new memory context holds a
        // monochrome bitmap and would give a buffer without colours.
        buffer_ = CreateCompatibleBitmap(dc, size.cx, size.cy);
        bufferSize_ = size;
    }
    if (bufferDc_ == nullptr || buffer_ == nullptr) {
        // No memory for the buffer: straight onto the screen, flicker and all.
        FillRect(dc, &area, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        EndPaint(canvas_, &paint);
        return;
    }
    SelectObject(bufferDc_, buffer_);
    FillRect(bufferDc_, &area, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    // A message goes before the picture: the model isn't asked to paint until the text is empty
    // again.
    if (!message_.empty()) {
        // The message in the middle of the canvas, in lines of the canvas' width.
        const std::wstring text = Cp1252ToWide(message_);
        HGDIOBJ oldFont = SelectObject(bufferDc_, GetStockObject(DEFAULT_GUI_FONT));
        SetBkMode(bufferDc_, TRANSPARENT);
        SetTextColor(bufferDc_, RGB(0x22, 0x22, 0x22));
        // Margins of 20 at both sides: a width of 300 gives 20 to 280. A width of 30 would end at
        // 10, left of the start, so 21 keeps the box one pixel wide.
        RECT box{20, 0, std::max<LONG>(area.right - 20, 21), 0};
        // With DT_CALCRECT nothing is drawn; the box is fitted to the wrapped text. Its sides are
        // therefore set again below, so that the lines are centred in the canvas.
        DrawTextW(bufferDc_, text.c_str(), static_cast<int>(text.size()), &box,
                  DT_CALCRECT | DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
        const LONG height = box.bottom - box.top;
        box.left = 20;
        box.right = std::max<LONG>(area.right - 20, 21);
        // A text 40 high in a canvas of 200 starts at 80. One taller than the canvas starts at 0,
        // so its beginning stays visible.
        box.top = std::max<LONG>(0, (area.bottom - height) / 2);
        box.bottom = box.top + height;
        DrawTextW(bufferDc_, text.c_str(), static_cast<int>(text.size()), &box,
                  DT_CENTER | DT_WORDBREAK | DT_NOPREFIX);
        SelectObject(bufferDc_, oldFont);
    } else if (model_ != nullptr) {
        TGdiPainter painter(bufferDc_, size.cx, size.cy);
        model_->Paint(painter,
                      TViewSize{static_cast<double>(size.cx), static_cast<double>(size.cy)});
    }
    BitBlt(dc, 0, 0, size.cx, size.cy, bufferDc_, 0, 0, SRCCOPY);
    EndPaint(canvas_, &paint);
}

// The queue is emptied under the lock but the jobs run outside it, in the order they came, so a
// job may call RunOnUiThread without a deadlock. One run takes all waiting work; messages left
// over from it find an empty queue.
void TPictureWindow::RunQueued() {
    std::deque<std::function<void()>> work;
    {
        const std::lock_guard lock(queueMutex_);
        work.swap(queue_);
    }
    for (const auto& job : work)
        job();
}

// Can be called from any thread and doesn't wait for the work. The job is queued before the
// message is posted, so the message can't arrive ahead of it.
void TPictureWindow::RunOnUiThread(std::function<void()> work) {
    {
        const std::lock_guard lock(queueMutex_);
        queue_.push_back(std::move(work));
    }
    PostMessageW(handle_, kRunQueued, 0, 0);
}

TWindowPlace TPictureWindow::PlaceBeside() const {
    const RECT frame = FrameOf(handle_);
    RECT neighbour{};
    // Without a neighbour, or with one already destroyed, the window's own rectangle serves
    // instead.
    if (neighbour_ == nullptr || !GetWindowRect(neighbour_, &neighbour))
        GetWindowRect(handle_, &neighbour);
    return PictureWindowBeside(ScreenRectOf(WorkAreaOf(neighbour)), ScreenRectOf(neighbour),
                               frame.right - frame.left, frame.bottom - frame.top);
}

void TPictureWindow::ShowAndRaise() {
    if (!IsWindowVisible(handle_)) {
        RECT outer, neighbour, both;
        GetWindowRect(handle_, &outer);
        // Only whether the two windows overlap matters; the common area in `both` is not used.
        const bool overMain = neighbour_ != nullptr && GetWindowRect(neighbour_, &neighbour) &&
                              IntersectRect(&both, &outer, &neighbour);
        const bool onAScreen = MonitorFromRect(&outer, MONITOR_DEFAULTTONULL) != nullptr;
        // Moved while still hidden, so the window doesn't appear in one place and jump to another.
        if (placement_.ShowsBeside(onAScreen, overMain)) SetPlace(PlaceBeside());
        ShowWindow(handle_, IsIconic(handle_) ? SW_RESTORE : SW_SHOWNORMAL);
    } else if (IsIconic(handle_)) {
        ShowWindow(handle_, SW_RESTORE);
    }
    SetForegroundWindow(handle_);
    SetFocus(canvas_);
    UpdateWindow(handle_);
}

bool TPictureWindow::IsShown() const {
    return handle_ != nullptr && IsWindowVisible(handle_);
}

void TPictureWindow::SetTitle(std::string_view title) {
    SetWindowTextW(handle_, Cp1252ToWide(title).c_str());
}

void TPictureWindow::SetFootText(const TFootText& text) {
    SetWindowTextW(footBar_, Cp1252ToWide(FootBarLine(text)).c_str());
}

void TPictureWindow::SetMessage(std::string_view message) {
    if (message == message_) return;
    message_ = message;
    Invalidate();
}

void TPictureWindow::Invalidate() {
    // Only marks the canvas: requests made before the next WM_PAINT are joined into one paint.
    if (canvas_ != nullptr) InvalidateRect(canvas_, nullptr, FALSE);
}

double TPictureWindow::CanvasWidth() const {
    RECT area{};
    GetClientRect(canvas_, &area);
    // A client area starts at 0, so its right edge is the width; CanvasHeight uses the bottom in
    // the same way.
    return area.right;
}

double TPictureWindow::CanvasHeight() const {
    RECT area{};
    GetClientRect(canvas_, &area);
    return area.bottom;
}

// WM_TIMER ends the timer at its first tick, so each call gives at most one redraw. A negative
// time counts as 0.
void TPictureWindow::StartRedrawTimer(int milliseconds) {
    // The same timer again: restarted.
    SetTimer(handle_, kRedrawTimer, static_cast<UINT>(std::max(milliseconds, 0)), nullptr);
}

// Every item with a kind is set or cleared, because CheckMenuItem doesn't clear the others of a
// group.
void TPictureWindow::SetKindChecked(TOutputKindId kind) {
    HMENU menu = GetMenu(handle_);
    for (const TPictureMenuItem& item : PictureMenu)
        if (item.kind)
            CheckMenuItem(menu, static_cast<UINT>(CommandId(item)),
                          MF_BYCOMMAND | (*item.kind == kind ? MF_CHECKED : MF_UNCHECKED));
}

double TPictureWindow::DragThreshold() const {
    // The model gets one distance for both directions, the larger one: 4 across and 6 down give 6.
    return std::max(GetSystemMetrics(SM_CXDRAG), GetSystemMetrics(SM_CYDRAG));
}

void TPictureWindow::SetCommandEnabled(TPictureCommand command, bool enabled) {
    HMENU menu = GetMenu(handle_);
    // All items with the command are changed; a separator has none and never matches.
    for (const TPictureMenuItem& item : PictureMenu)
        if (item.command == command)
            EnableMenuItem(menu, static_cast<UINT>(CommandId(item)),
                           MF_BYCOMMAND | (enabled ? MF_ENABLED : MF_GRAYED));
}

void TPictureWindow::SetBusy(bool busy) {
    busy_ = busy;
    POINT pointer;
    // WM_SETCURSOR waits for the next mouse move, so a resting pointer is changed here, but only
    // over the canvas.
    if (GetCursorPos(&pointer) && WindowFromPoint(pointer) == canvas_)
        SetCursor(LoadCursorW(nullptr, busy ? IDC_WAIT : IDC_ARROW));
}

// Gives the outer corner with the inside size, as SetPlace takes them: 816 across with 16 of
// borders gives 800, and SetPlace makes 816 of it again. A window neither placed nor visible
// reports the place where it would open.
TWindowPlace TPictureWindow::Place() const {
    if (!placement_.IsPlaced() && !IsWindowVisible(handle_)) return PlaceBeside();
    const RECT outer = RestoredPlace(handle_);
    const RECT frame = FrameOf(handle_);
    return TWindowPlace{outer.left, outer.top,
                        (outer.right - outer.left) - (frame.right - frame.left),
                        (outer.bottom - outer.top) - (frame.bottom - frame.top)};
}

// Also marks the window as placed, which Place asks about later. The flags leave the stacking
// order and the active window alone, and a hidden window stays hidden.
void TPictureWindow::SetPlace(TWindowPlace place) {
    placement_.Placed();
    const RECT frame = FrameOf(handle_);
    SetWindowPos(handle_, nullptr, place.left, place.top, place.width + (frame.right - frame.left),
                 place.height + (frame.bottom - frame.top), SWP_NOZORDER | SWP_NOACTIVATE);
}

bool TPictureWindow::OpenFile(std::string_view nativePath) {
    // An empty function counts as a failure to open.
    return openFile_ && openFile_(nativePath);
}

bool TPictureWindow::RegisterWindowClass() {
    const bool frame = RegisterOwnWindowClass(
        kWindowClass,
        &RoutedWindowProc<TPictureWindow, &TPictureWindow::handle_, &TPictureWindow::HandleMessage>,
        LoadCursorW(nullptr, IDC_ARROW),
        reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1)),
        LoadIconW(nullptr, IDI_APPLICATION));
    // No cursor of its own: WM_SETCURSOR chooses. No background: it paints every pixel.
    const bool canvas =
        RegisterOwnWindowClass(kCanvasClass,
                               &RoutedWindowProc<TPictureWindow, &TPictureWindow::canvas_,
                                                 &TPictureWindow::HandleCanvasMessage>,
                               nullptr, nullptr, nullptr);
    // Both registrations are tried before the results are joined.
    return frame && canvas;
}
