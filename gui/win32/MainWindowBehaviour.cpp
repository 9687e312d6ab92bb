// The Win32 window's side of the behaviour: its messages and keys go to the window model,
// and the model's requests (texts, colours, message boxes) come back to the controls here.
#include "gui/win32/MainWindow.h"

#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "base/Utf16.h"
#include "gui/win32/DefinitionEditor.h"
#include "gui/win32/RestoredPlace.h"
#include "gui/win32/WideText.h"
#include "window/WrappedText.h"

namespace {

std::wstring WindowText(HWND window) {
    const int length = GetWindowTextLengthW(window);
    if (length <= 0) return std::wstring();
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const int got = GetWindowTextW(window, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(std::max(got, 0)));
    return text;
}

void SetText(HWND window, std::string_view cp1252) {
    SetWindowTextW(window, Cp1252ToWide(cp1252).c_str());
}

} // namespace

std::optional<TControl> TMainWindow::ControlOf(HWND window) const {
    for (; window != nullptr && window != handle_; window = GetParent(window)) {
        const LONG_PTR id = GetWindowLongPtrW(window, GWLP_ID);
        if (GetParent(window) == handle_ && id >= kFirstControlId &&
            id < kFirstControlId + static_cast<LONG_PTR>(ControlCount))
            return static_cast<TControl>(id - kFirstControlId);
    }
    return std::nullopt;
}

LRESULT TMainWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        BuildLayout();
        // The window is complete and not yet shown.
        model_.WindowOpened();
        return 0;

    case WM_COMMAND:
        if (built_ && lParam != 0)
            if (const auto control = ControlOf(reinterpret_cast<HWND>(lParam)))
                OnCommand(*control, HIWORD(wParam));
        return 0;

    case WM_ACTIVATE:
        // Losing and regaining the activation is no move of the focus: it comes back to
        // the control that had it, which the model then does not count as entered.
        if (LOWORD(wParam) != WA_INACTIVE && HIWORD(wParam) == 0) {
            SetFocus(ControlHandle(model_.FocusedControl()));
            return 0;
        }
        break;

    case WM_SETFOCUS:
        SetFocus(ControlHandle(model_.FocusedControl()));
        return 0;

    case WM_HELP:
        model_.HelpKeyPressed();
        return TRUE;

    case WM_SETCURSOR:
        if (reinterpret_cast<HWND>(wParam) == HelpLabel && HelpLabel != nullptr) {
            SetCursor(LoadCursorW(nullptr, IDC_HAND));
            return TRUE;
        }
        break;

    case WM_CTLCOLORSTATIC: {
        HDC dc = reinterpret_cast<HDC>(wParam);
        const bool link = reinterpret_cast<HWND>(lParam) == HelpLabel;
        SetTextColor(dc, link ? RGB(0, 0, 255) : GetSysColor(COLOR_WINDOWTEXT));
        SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    }

    case WM_CTLCOLOREDIT: {
        HDC dc = reinterpret_cast<HDC>(wParam);
        const HWND control = reinterpret_cast<HWND>(lParam);
        if (control == Legend) {
            // The legend reads as part of the window.
            SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
            SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
            return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
        }
        if (GetParent(control) == SectionBox && sectionColour_ == TTextColour::Red) {
            // The section box's text field: red while its section is not in the file.
            SetTextColor(dc, RGB(255, 0, 0));
            SetBkColor(dc, GetSysColor(COLOR_WINDOW));
            return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
        }
        if (control == FolderBox) {
            SetTextColor(dc, folderColour_ == TTextColour::Red ? RGB(255, 0, 0)
                                                               : GetSysColor(COLOR_WINDOWTEXT));
            SetBkColor(dc, GetSysColor(COLOR_WINDOW));
            return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
        }
        break;
    }

    case kSectionPicked:
        if (built_) model_.SectionTextChanged();
        return 0;

    case WM_TIMER:
        if (wParam == kFillTimer) {
            KillTimer(handle_, kFillTimer);
            if (built_) model_.EditorFillTimerFired();
            return 0;
        }
        if (wParam != kMarksTimer) break;
        KillTimer(handle_, kMarksTimer);
        if (built_) model_.MarksTimerFired();
        return 0;

    case WM_CLOSE:
        // Unsaved edits of the editor are saved first; the window stays when they cannot be.
        if (built_ && !model_.CloseRequested()) return 0;
        DestroyWindow(handle_);
        return 0;

    case WM_QUERYENDSESSION:
        // The session ends without closing the window, and the program may be ended as soon
        // as it has answered: the editor's edits and the settings are kept now.
        if (built_) model_.SessionEnding();
        return TRUE;

    case WM_ENDSESSION:
        // Kept again, should anything have changed since the query (saved edits are not
        // written twice); then the window goes.
        if (wParam) {
            if (built_) model_.SessionEnding();
            DestroyWindow(handle_);
        }
        return 0;

    case WM_DESTROY:
        // The controls still exist here; they go after their parent's WM_DESTROY.
        model_.WindowClosed();
        built_ = false;
        PostQuitMessage(0);
        return 0;

    default:
        break;
    }
    return DefWindowProcW(handle_, message, wParam, lParam);
}

void TMainWindow::OnCommand(TControl control, WORD code) {
    // The notification codes of the control classes overlap: read them per kind.
    switch (ControlLayout(control).kind) {
    case TControlKind::Memo:
    case TControlKind::OutputMemo:
    case TControlKind::Edit:
        if (code == EN_SETFOCUS)
            model_.FocusEntered(control);
        else if (code == EN_CHANGE && control == TControl::FolderBox)
            model_.FolderBoxChanged();
        else if (code == EN_CHANGE && control == TControl::Editor)
            model_.EditorChanged();
        else if (code == OutputMemoPreviewRequested && control == TControl::OutputMemo)
            model_.PreviewLastOutput();
        else if (code == OutputMemoExportIndexRequested && control == TControl::OutputMemo)
            model_.ExportSheetIndexRequested();
        return;
    case TControlKind::ComboBox:
        if (code == CBN_SETFOCUS)
            model_.FocusEntered(control);
        else if (code == CBN_EDITCHANGE)
            model_.SectionTextChanged();
        else if (code == CBN_SELCHANGE)
            // The box takes the picked item's text only after this notification.
            PostMessageW(handle_, kSectionPicked, 0, 0);
        return;
    case TControlKind::Label:
        if (code == STN_CLICKED && control == TControl::HelpLabel) model_.HelpLabelClicked();
        return;
    case TControlKind::Button:
        if (code == BN_SETFOCUS) {
            model_.FocusEntered(control);
            return;
        }
        // With BS_NOTIFY the second click of a double click comes as BN_DOUBLECLICKED.
        if (code != BN_CLICKED && code != BN_DOUBLECLICKED) return;
        model_.OutputButtonPressed(control);
    }
}

void TMainWindow::FocusControl(TControl control) {
    SetFocus(ControlHandle(control));
    // A text box entered from the keyboard offers its whole text for replacing; the
    // memos keep their caret.
    if (control == TControl::FolderBox)
        SendMessageW(FolderBox, EM_SETSEL, 0, -1);
    else if (control == TControl::SectionBox)
        SendMessageW(SectionBox, CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
}

bool TMainWindow::PreTranslateMessage(const MSG& message) {
    if (handle_ == nullptr || !built_ ||
        (message.hwnd != handle_ && !IsChild(handle_, message.hwnd)))
        return false;
    if (message.message == WM_KEYDOWN && message.wParam == VK_F5) {
        // F5 from any control: the picture window.
        model_.PictureRequested();
        return true;
    }
    if (message.message == WM_KEYDOWN && message.wParam == VK_F8) {
        // F8 and Shift+F8 from any control: the next or previous marked line of the editor.
        if ((GetKeyState(VK_SHIFT) & 0x8000) != 0)
            model_.PreviousMarkKeyPressed();
        else
            model_.NextMarkKeyPressed();
        return true;
    }
    if (message.message == WM_KEYDOWN && message.wParam == VK_TAB) {
        // Tab moves on in the layout's tab order; the memos take no Tab as text.
        const auto order = TabOrder();
        const auto current = std::find(order.begin(), order.end(), model_.FocusedControl());
        std::size_t index =
            current == order.end() ? 0 : static_cast<std::size_t>(current - order.begin());
        const bool back = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
        index = back ? (index + order.size() - 1) % order.size() : (index + 1) % order.size();
        FocusControl(order[index]);
        return true;
    }
    if (message.message == WM_KEYDOWN && message.wParam == VK_RETURN) {
        // Enter (the keypad's too) presses the focused button. No button is the default
        // one, so Enter elsewhere, a new line in the editor, stays as it is.
        const auto control = ControlOf(message.hwnd);
        if (!control || ControlLayout(*control).kind != TControlKind::Button) return false;
        // A held key presses once; swallowing the key also keeps its WM_CHAR from beeping.
        if ((message.lParam & (1 << 30)) == 0) OnCommand(*control, BN_CLICKED);
        return true;
    }
    if (message.message == WM_SYSCHAR) {
        // Alt+Space opens the system menu as always.
        if (message.wParam == L' ') return false;
        // Alt+letter: a label's access key moves the focus to its control; every other
        // one does nothing, not even a beep or a typed letter.
        const std::string key = WideToCp1252(std::wstring(1, static_cast<wchar_t>(message.wParam)));
        if (const auto target = AccessKeyTarget(key.empty() ? '\0' : key[0])) FocusControl(*target);
        return true;
    }
    return false;
}

std::string TMainWindow::EditorText() const {
    const TDefinitionEditor* editor = TDefinitionEditor::Of(Editor);
    return editor != nullptr ? editor->Text() : std::string();
}

void TMainWindow::SetEditorText(std::string_view text) {
    if (TDefinitionEditor* editor = TDefinitionEditor::Of(Editor)) editor->SetText(text);
}

void TMainWindow::ReplaceEditorText(const TTextReplacement& edit) {
    if (TDefinitionEditor* editor = TDefinitionEditor::Of(Editor)) editor->ReplaceText(edit);
}

void TMainWindow::AppendEditorText(std::string_view text) {
    if (TDefinitionEditor* editor = TDefinitionEditor::Of(Editor)) editor->Append(text);
}

void TMainWindow::SetEditorReadOnly(bool readOnly) {
    if (TDefinitionEditor* editor = TDefinitionEditor::Of(Editor)) editor->SetReadOnly(readOnly);
}

void TMainWindow::StartEditorFillTimer(int milliseconds) {
    // A timer's message comes only once the user's input and the painting are done.
    SetTimer(handle_, kFillTimer, static_cast<UINT>(milliseconds), nullptr);
}

void TMainWindow::SetEditorMarks(std::shared_ptr<const TEditorMarks> marks) {
    if (TDefinitionEditor* editor = TDefinitionEditor::Of(Editor))
        editor->SetMarks(std::move(marks));
}

void TMainWindow::StartMarksTimer(int milliseconds) {
    // Setting the timer again restarts it.
    SetTimer(handle_, kMarksTimer, static_cast<UINT>(milliseconds), nullptr);
}

std::size_t TMainWindow::EditorCaretLine() const {
    DWORD start = 0;
    SendMessageW(Editor, EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
    return static_cast<std::size_t>(SendMessageW(Editor, EM_LINEFROMCHAR, start, 0)) + 1;
}

void TMainWindow::ShowEditorLine(std::size_t line) {
    const LRESULT start = SendMessageW(Editor, EM_LINEINDEX, line - 1, 0);
    if (start < 0) return;
    SetFocus(Editor);
    SendMessageW(Editor, EM_SETSEL, static_cast<WPARAM>(start), start);
    SendMessageW(Editor, EM_SCROLLCARET, 0, 0);
}

std::string TMainWindow::SectionText() const {
    return WideToCp1252(WindowText(SectionBox));
}

void TMainWindow::SetSectionText(std::string_view text) {
    SetText(SectionBox, text);
}

void TMainWindow::SetSectionItems(const std::vector<std::string>& items) {
    // Deleting the items one by one keeps the text field (CB_RESETCONTENT would empty it).
    for (LRESULT count = SendMessageW(SectionBox, CB_GETCOUNT, 0, 0); count > 0; --count)
        SendMessageW(SectionBox, CB_DELETESTRING, static_cast<WPARAM>(count - 1), 0);
    for (const std::string& item : items) {
        const std::wstring wide = Cp1252ToWide(item);
        SendMessageW(SectionBox, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(wide.c_str()));
    }
}

std::string TMainWindow::FolderText() const {
    // Every character of the folder's name: the box is a wide control.
    return WideToNative(WindowText(FolderBox));
}

void TMainWindow::SetFolderText(std::string_view text) {
    // The edit box reports the change (EN_CHANGE), which runs FolderBoxChanged.
    SetWindowTextW(FolderBox, NativeToWide(text).c_str());
}

void TMainWindow::SetSectionMark(TTextColour colour, std::string_view hint) {
    sectionColour_ = colour;
    RedrawWindow(SectionBox, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN);
    // The reason is the box's hint while it is red; otherwise the box has none. The hint
    // belongs to the whole box: its text field as well as its arrow.
    COMBOBOXINFO parts{};
    parts.cbSize = sizeof parts;
    GetComboBoxInfo(SectionBox, &parts);
    std::wstring wideHint = Cp1252ToWide(WrappedHint(hint));
    for (HWND part : {SectionBox, parts.hwndItem}) {
        if (part == nullptr) continue;
        TOOLINFOW tool{};
        tool.cbSize = sizeof tool;
        tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
        tool.hwnd = handle_;
        tool.uId = reinterpret_cast<UINT_PTR>(part);
        SendMessageW(tooltip_, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
        if (hint.empty()) continue;
        tool.lpszText = wideHint.data();
        SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    }
}

std::string TMainWindow::WrappedHint(std::string_view hint) const {
    HDC dc = GetDC(tooltip_);
    HGDIOBJ old =
        SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(tooltip_, WM_GETFONT, 0, 0)));
    const auto width = [dc](std::string_view piece) -> long long {
        const std::wstring wide = Cp1252ToWide(piece);
        SIZE size{};
        GetTextExtentPoint32W(dc, wide.c_str(), static_cast<int>(wide.size()), &size);
        return size.cx;
    };
    std::string wrapped = WrappedAtSpaces(hint, Scaled(WindowLayout().hintWidth), width, "\r\n");
    SelectObject(dc, old);
    ReleaseDC(tooltip_, dc);
    return wrapped;
}

void TMainWindow::SetFolderColour(TTextColour colour) {
    folderColour_ = colour;
    InvalidateRect(FolderBox, nullptr, TRUE);
}

void TMainWindow::SetBusy(bool busy) {
    // A large request takes seconds: the wait cursor says so until it has ended.
    if (busy)
        cursorBeforeBusy_ = SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    else
        SetCursor(cursorBeforeBusy_ != nullptr ? cursorBeforeBusy_
                                               : LoadCursorW(nullptr, IDC_ARROW));
}

void TMainWindow::SetOutputText(std::string_view text) {
    SetOutput(std::make_shared<const std::string>(text));
}

void TMainWindow::SetOutput(std::shared_ptr<const std::string> text) {
    TOutputMemo* memo = OutputMemoControl();
    if (memo == nullptr) return;
    memo->SetText(std::move(text));
    // Painted now, before the file is written: the user sees the output at once.
    UpdateWindow(OutputMemo);
}

void TMainWindow::SetCaption(TControl control, std::string_view caption, std::string_view hint) {
    HWND window = ControlHandle(control);
    SetText(window, caption);

    const std::wstring wideHint = Cp1252ToWide(hint);
    TOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = handle_;
    tool.uId = reinterpret_cast<UINT_PTR>(window);
    tool.lpszText = const_cast<wchar_t*>(wideHint.c_str());
    SendMessageW(tooltip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));

    if (ControlLayout(control).kind != TControlKind::Label) return;
    // A label grows to the right from its left edge to fit a longer caption.
    HDC dc = GetDC(window);
    HGDIOBJ old = SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0)));
    const std::wstring shown = Cp1252ToWide(caption);
    RECT needed{0, 0, 0, 0};
    DrawTextW(dc, shown.c_str(), static_cast<int>(shown.size()), &needed,
              DT_CALCRECT | DT_SINGLELINE);
    SelectObject(dc, old);
    ReleaseDC(window, dc);
    RECT place;
    GetWindowRect(window, &place);
    MapWindowPoints(nullptr, handle_, reinterpret_cast<POINT*>(&place), 2);
    const int width = std::max<int>(place.right - place.left, needed.right - needed.left);
    SetWindowPos(window, nullptr, 0, 0, width, place.bottom - place.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TMainWindow::SetWindowCaption(std::string_view caption) {
    SetText(handle_, caption);
}

TWindowPosition TMainWindow::WindowPosition() const {
    const RECT outer = RestoredPlace(handle_);
    return TWindowPosition{outer.left, outer.top};
}

void TMainWindow::SetWindowPosition(TWindowPosition position) {
    SetWindowPos(handle_, nullptr, position.left, position.top, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void TMainWindow::ShowMessage(TMessageKind kind, std::string_view text) {
    if (report_) {
        report_(kind, text);
        return;
    }
    // A window being created or destroyed is hidden: the box then stands on its own.
    HWND owner = handle_ != nullptr && IsWindowVisible(handle_) ? handle_ : nullptr;
    MessageBoxW(owner, Cp1252ToWide(text).c_str(), Cp1252ToWide(ApplicationTitle).c_str(),
                MB_OK | (kind == TMessageKind::Error ? MB_ICONERROR : MB_ICONINFORMATION));
}

std::optional<TIndexFormat> TMainWindow::ChooseIndexFormat() {
    // A menu of the formats where the pointer is, as the memo's own menu opens; each
    // format's first letter is its access key. Item identifiers are the places in
    // IndexFormats() plus one (0 is "nothing chosen").
    HMENU menu = CreatePopupMenu();
    const auto formats = IndexFormats();
    for (std::size_t i = 0; i < formats.size(); ++i)
        AppendMenuW(menu, MF_STRING, i + 1, (L"&" + Cp1252ToWide(formats[i].title)).c_str());
    POINT at{};
    GetCursorPos(&at);
    // Owned by the window the user asked in (the picture window's menu asks too): a menu
    // whose owner is not in front stays open when the user clicks elsewhere.
    HWND active = GetActiveWindow();
    const UINT chosen = static_cast<UINT>(TrackPopupMenu(
        menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y, 0, active ? active : handle_, nullptr));
    DestroyMenu(menu);
    if (chosen == 0 || chosen > formats.size()) return std::nullopt;
    return formats[chosen - 1].id;
}

bool TMainWindow::OpenFile(std::string_view nativePath) {
    if (openFile_) return openFile_(nativePath);
    // Native paths are UTF-8: the wide call reaches a folder of any name. Text that is not
    // UTF-8 names no file. Above 32: the program for the file's kind was started.
    const std::optional<std::wstring> path = Utf8ToWide(nativePath);
    if (!path) return false;
    return reinterpret_cast<INT_PTR>(ShellExecuteW(handle_, L"open", path->c_str(), nullptr,
                                                   nullptr, SW_SHOWNORMAL)) > 32;
}
