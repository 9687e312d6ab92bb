#include "gui/win32/DefinitionEditor.h"

#include <commctrl.h>

#include <algorithm>
#include <utility>

#include "gui/win32/WideText.h"

namespace {

constexpr UINT_PTR kSubclassId = 1;
// The window property that holds the editor of the control.
constexpr wchar_t kEditorProperty[] = L"MorvelinDefinitionEditor";
// A range of up to this many lines is read line by line; a longer one from the whole text.
// Finding a line walks the control's lines from the top, so many lines cost more than one
// copy of the text.
constexpr LRESULT kLinesReadOneByOne = 8;

bool Held(int key) {
    return (GetKeyState(key) & 0x8000) != 0;
}

std::u16string Units(const std::wstring& text) {
    return std::u16string(text.begin(), text.end());
}

std::wstring Wide(const std::u16string& text) {
    return std::wstring(text.begin(), text.end());
}

bool IsHighSurrogate(wchar_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(wchar_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Every line break as CR LF, the only one the control shows as a break.
std::wstring WithCrLf(std::wstring_view text) {
    std::wstring result;
    result.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'\r' || text[i] == L'\n') {
            result += L"\r\n";
            if (text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') ++i;
        } else {
            result += text[i];
        }
    }
    return result;
}

// The metrics of the control's font.
TEXTMETRICW FontMetricsOf(HWND window) {
    TEXTMETRICW metrics{};
    HDC dc = GetDC(window);
    if (dc == nullptr) return metrics;
    const HGDIOBJ oldFont =
        SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0)));
    GetTextMetricsW(dc, &metrics);
    SelectObject(dc, oldFont);
    ReleaseDC(window, dc);
    return metrics;
}

int LineHeightOf(HWND window) {
    return FontMetricsOf(window).tmHeight;
}

// Whether `message` may scroll the view or move lines up or down.
bool MayMoveTheView(UINT message, WPARAM wParam) {
    switch (message) {
    case WM_KEYDOWN:
    case WM_CHAR:
    case WM_VSCROLL:
    case WM_HSCROLL:
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
    case WM_TIMER: // scrolling while a selection is dragged past the edge
    case WM_LBUTTONDOWN:
    case WM_SIZE:
    case WM_CONTEXTMENU:
    case WM_PASTE:
    case WM_CUT:
    case WM_CLEAR:
    case WM_UNDO:
    case EM_UNDO:
    case EM_REPLACESEL:
    case EM_SCROLLCARET:
    case EM_LINESCROLL:
    case EM_SCROLL:
        return true;
    case WM_MOUSEMOVE:
        return (wParam & MK_LBUTTON) != 0;
    default:
        return false;
    }
}

} // namespace

TDefinitionEditor::TDefinitionEditor(HWND window, HWND tooltip,
                                     std::function<std::string(std::string_view)> wrap)
    : window_(window), tooltip_(tooltip), wrap_(std::move(wrap)) {}

HWND TDefinitionEditor::Create(DWORD exStyle, DWORD style, const RECT& place, HWND parent, int id,
                               HWND tooltip, std::function<std::string(std::string_view)> wrap) {
    HWND window = CreateWindowExW(exStyle, WC_EDITW, L"", style, place.left, place.top,
                                  place.right - place.left, place.bottom - place.top, parent,
                                  reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                  GetModuleHandleW(nullptr), nullptr);
    if (window == nullptr) return nullptr;
    auto* editor = new TDefinitionEditor(window, tooltip, std::move(wrap));
    if (!SetWindowSubclass(window, &TDefinitionEditor::SubclassProc, kSubclassId,
                           reinterpret_cast<DWORD_PTR>(editor)) ||
        !SetPropW(window, kEditorProperty, editor)) {
        RemoveWindowSubclass(window, &TDefinitionEditor::SubclassProc, kSubclassId);
        delete editor;
        DestroyWindow(window);
        return nullptr;
    }
    SendMessageW(window, EM_SETLIMITTEXT, 0, 0); // no limit but the control's own
    // The hint of the line under the pointer; its text is set as the pointer moves.
    TOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = parent;
    tool.uId = reinterpret_cast<UINT_PTR>(window);
    tool.lpszText = const_cast<wchar_t*>(L"");
    SendMessageW(tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    return window;
}

TDefinitionEditor* TDefinitionEditor::Of(HWND window) {
    return window != nullptr ? static_cast<TDefinitionEditor*>(GetPropW(window, kEditorProperty))
                             : nullptr;
}

std::string TDefinitionEditor::Text() const {
    const int length = GetWindowTextLengthW(window_);
    std::wstring text(static_cast<std::size_t>(std::max(length, 0)) + 1, L'\0');
    text.resize(
        static_cast<std::size_t>(std::max(GetWindowTextW(window_, text.data(), length + 1), 0)));
    return WideToCp1252(text);
}

void TDefinitionEditor::SetText(std::string_view text) {
    hintLine_ = 0;
    SetWindowTextW(window_, Cp1252ToWide(text).c_str()); // forgets the steps
}

void TDefinitionEditor::Append(std::string_view text) {
    const std::wstring added = Cp1252ToWide(text);
    if (added.empty()) return;
    const auto [from, to] = Selection();
    const std::array<LRESULT, 3> before = ViewPlace();
    // The control scrolls to the end of what it took; nothing of that is drawn, and the
    // view is put back before the control draws again.
    SendMessageW(window_, WM_SETREDRAW, FALSE, 0);
    const auto end = static_cast<std::size_t>(std::max(GetWindowTextLengthW(window_), 0));
    Put(end, end, added);
    SendMessageW(window_, EM_SETSEL, from, static_cast<LPARAM>(to));
    const std::array<LRESULT, 3> after = ViewPlace();
    const LONG average = FontMetricsOf(window_).tmAveCharWidth;
    // Across by whole characters, as the control scrolls; down to the line that was first.
    SendMessageW(window_, EM_LINESCROLL,
                 average > 0 ? static_cast<WPARAM>((after[2] - before[2]) / average) : 0,
                 before[0] - after[0]);
    SendMessageW(window_, WM_SETREDRAW, TRUE, 0);
    // The text in view is as it was; the scroll bar has a longer text to show.
    RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME);
}

void TDefinitionEditor::SetReadOnly(bool readOnly) {
    SendMessageW(window_, EM_SETREADONLY, readOnly ? TRUE : FALSE, 0);
}

bool TDefinitionEditor::ReadOnly() const {
    return (GetWindowLongW(window_, GWL_STYLE) & ES_READONLY) != 0;
}

void TDefinitionEditor::SetMarks(std::shared_ptr<const TEditorMarks> marks) {
    marks_ = std::move(marks);
    hintLine_ = 0; // the hint is asked for again
    InvalidateRect(window_, nullptr, FALSE);
}

std::string TDefinitionEditor::FindingsOn(std::size_t line) const {
    return marks_->TextOn(line);
}

std::vector<std::size_t> TDefinitionEditor::MarkedLinesInView() const {
    if (marks_->Count() == 0) return {};
    RECT format{};
    SendMessageW(window_, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
    const int lineHeight = LineHeightOf(window_);
    const LRESULT first = SendMessageW(window_, EM_GETFIRSTVISIBLELINE, 0, 0);
    const LRESULT count = SendMessageW(window_, EM_GETLINECOUNT, 0, 0);
    if (lineHeight <= 0 || first < 0 || count <= first) return {};
    // The last line in view, also when it shows only in part.
    const LRESULT last = std::min<LRESULT>(
        count - 1, first + (format.bottom - format.top + lineHeight - 1) / lineHeight - 1);
    if (last < first) return {};
    return marks_->LinesBetween(static_cast<std::size_t>(first) + 1,
                                static_cast<std::size_t>(last) + 1);
}

void TDefinitionEditor::DrawMarks() const {
    const std::vector<std::size_t> lines = MarkedLinesInView();
    if (lines.empty()) return;
    HDC dc = GetDC(window_);
    if (dc == nullptr) return;
    RECT inside{};
    GetClientRect(window_, &inside);
    IntersectClipRect(dc, inside.left, inside.top, inside.right, inside.bottom);
    const HGDIOBJ oldFont =
        SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(window_, WM_GETFONT, 0, 0)));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    const HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    const HGDIOBJ oldPen = SelectObject(dc, pen);
    HideCaret(window_);
    // Each question about a line makes wine's control walk its lines from the first, so a
    // line's place is reckoned from the first line in view, and its width from its text,
    // read once: the control's own tab stops are every 8 average characters, as here.
    RECT format{};
    SendMessageW(window_, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
    const LRESULT first = SendMessageW(window_, EM_GETFIRSTVISIBLELINE, 0, 0);
    const std::array<LRESULT, 3> view = ViewPlace();
    const LONG left = view[2] != 0 ? static_cast<LONG>(view[2]) : format.left;
    constexpr std::size_t kReadUpTo = 1024; // a longer line is wider than any view
    std::wstring text(kReadUpTo, L'\0');
    for (const std::size_t line : lines) {
        text[0] = static_cast<wchar_t>(kReadUpTo);
        const LRESULT length =
            SendMessageW(window_, EM_GETLINE, line - 1, reinterpret_cast<LPARAM>(text.data()));
        if (length <= 0) continue;
        const LONG width =
            LOWORD(GetTabbedTextExtentW(dc, text.data(), static_cast<int>(length), 0, nullptr));
        const LONG fromX = left;
        const LONG toX =
            static_cast<std::size_t>(length) >= kReadUpTo ? inside.right : left + width;
        // A wave under the baseline, as the Qt editor draws its marks.
        const int y = format.top +
                      static_cast<int>(static_cast<LRESULT>(line - 1) - first) * metrics.tmHeight +
                      metrics.tmAscent + 1;
        std::vector<POINT> wave;
        for (LONG x = std::max(fromX, inside.left); x <= std::min(toX, inside.right); x += 2)
            wave.push_back({x, y + static_cast<int>((x - fromX) / 2 % 2)});
        if (wave.size() > 1) Polyline(dc, wave.data(), static_cast<int>(wave.size()));
    }
    ShowCaret(window_);
    SelectObject(dc, oldPen);
    DeleteObject(pen);
    SelectObject(dc, oldFont);
    ReleaseDC(window_, dc);
}

void TDefinitionEditor::PointerAt(POINT point) {
    std::size_t line = 0;
    RECT format{};
    SendMessageW(window_, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
    const int lineHeight = LineHeightOf(window_);
    if (lineHeight > 0 && point.y >= format.top) {
        const LRESULT at = SendMessageW(window_, EM_GETFIRSTVISIBLELINE, 0, 0) +
                           (point.y - format.top) / lineHeight;
        if (at < SendMessageW(window_, EM_GETLINECOUNT, 0, 0))
            line = static_cast<std::size_t>(at) + 1;
    }
    if (line == hintLine_) return;
    hintLine_ = line;
    // An empty hint shows nothing; a new one replaces the one shown.
    const std::wstring hint = Cp1252ToWide(wrap_(FindingsOn(line)));
    TOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = GetParent(window_);
    tool.uId = reinterpret_cast<UINT_PTR>(window_);
    tool.lpszText = const_cast<wchar_t*>(hint.c_str());
    if (hint.empty()) SendMessageW(tooltip_, TTM_POP, 0, 0);
    SendMessageW(tooltip_, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
}

std::pair<std::size_t, std::size_t> TDefinitionEditor::Selection() const {
    DWORD start = 0, end = 0;
    SendMessageW(window_, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    return {std::min(start, end), std::max(start, end)};
}

std::wstring TDefinitionEditor::TextBetween(std::size_t from, std::size_t to) const {
    if (to <= from) return {};
    const LRESULT first = SendMessageW(window_, EM_LINEFROMCHAR, from, 0);
    const LRESULT last = SendMessageW(window_, EM_LINEFROMCHAR, to, 0);
    if (first >= 0 && last >= first && last - first < kLinesReadOneByOne) {
        const LRESULT firstStart = SendMessageW(window_, EM_LINEINDEX, first, 0);
        std::wstring lines;
        bool whole = firstStart >= 0;
        LRESULT start = firstStart;
        for (LRESULT line = first; whole && line <= last; ++line) {
            const LRESULT length = SendMessageW(window_, EM_LINELENGTH, start, 0);
            // EM_GETLINE takes the buffer's size in its first 16 bits.
            if (length < 0 || length > 0xFFFF) {
                whole = false;
                break;
            }
            std::wstring piece(static_cast<std::size_t>(std::max<LRESULT>(length, 1)), L'\0');
            piece[0] = static_cast<wchar_t>(length);
            const LRESULT got =
                SendMessageW(window_, EM_GETLINE, line, reinterpret_cast<LPARAM>(piece.data()));
            piece.resize(static_cast<std::size_t>(std::max<LRESULT>(std::min(got, length), 0)));
            lines += piece;
            if (line == last) break;
            const LRESULT next = SendMessageW(window_, EM_LINEINDEX, line + 1, 0);
            // A line ends with CR LF; anything else is read from the whole text.
            whole = next == start + length + 2;
            lines += L"\r\n";
            start = next;
        }
        const std::size_t offset = from - static_cast<std::size_t>(firstStart);
        if (whole && lines.size() >= offset + (to - from)) return lines.substr(offset, to - from);
    }
    const int length = GetWindowTextLengthW(window_);
    std::wstring text(static_cast<std::size_t>(std::max(length, 0)) + 1, L'\0');
    text.resize(
        static_cast<std::size_t>(std::max(GetWindowTextW(window_, text.data(), length + 1), 0)));
    return from < text.size() ? text.substr(from, to - from) : std::wstring();
}

void TDefinitionEditor::Put(std::size_t from, std::size_t to, const std::wstring& text) {
    putting_ = true;
    SendMessageW(window_, EM_SETSEL, from, static_cast<LPARAM>(to));
    // FALSE: the control keeps no undo step of its own, which would hold the text replaced.
    SendMessageW(window_, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text.c_str()));
    SendMessageW(window_, EM_SETMODIFY, FALSE, 0);
    putting_ = false;
}

void TDefinitionEditor::ForgetStepsIfChangedElsewhere() {
    // The control marks itself modified at every change; the editor clears the mark after
    // each change it makes. Steps recorded before a change the editor did not see (an
    // input method's text) would undo at the wrong places.
    if (SendMessageW(window_, EM_GETMODIFY, 0, 0) != 0) {
        history_.Clear();
        SendMessageW(window_, EM_SETMODIFY, FALSE, 0);
    }
}

void TDefinitionEditor::Replace(std::size_t from, std::size_t to, const std::wstring& text,
                                TEditKind kind) {
    if (ReadOnly()) {
        MessageBeep(MB_OK);
        return;
    }
    ForgetStepsIfChangedElsewhere();
    TTextEdit edit{from, Units(TextBetween(from, to)), Units(text)};
    Put(from, to, text);
    history_.Record(kind, std::move(edit));
}

void TDefinitionEditor::ReplaceText(const TTextReplacement& edit) {
    // The control keeps CR LF line breaks, one unit a Windows-1252 character, as the places.
    const auto at = [this](TTextPlace place) {
        const LRESULT start = SendMessageW(window_, EM_LINEINDEX, place.line, 0);
        const LRESULT length = SendMessageW(window_, EM_LINELENGTH, start < 0 ? 0 : start, 0);
        return static_cast<std::size_t>(std::max<LRESULT>(start, 0)) +
               std::min(place.column, static_cast<std::size_t>(std::max<LRESULT>(length, 0)));
    };
    Replace(at(edit.from), at(edit.to), Cp1252ToWide(edit.inserted), TEditKind::Other);
    history_.EndStep();
}

void TDefinitionEditor::ReplaceSelection(const std::wstring& text, TEditKind kind) {
    const auto [from, to] = Selection();
    Replace(from, to, text, from == to ? kind : TEditKind::Other);
}

void TDefinitionEditor::Backspace() {
    const auto [from, to] = Selection();
    if (from != to) return Replace(from, to, L"", TEditKind::Other);
    if (from == 0) return;
    const LRESULT line = SendMessageW(window_, EM_LINEFROMCHAR, from, 0);
    const auto lineStart = static_cast<std::size_t>(SendMessageW(window_, EM_LINEINDEX, line, 0));
    std::size_t start = from - 1;
    if (from == lineStart) {
        // The line break before the line.
        const LRESULT previous = SendMessageW(window_, EM_LINEINDEX, line - 1, 0);
        start =
            static_cast<std::size_t>(previous + SendMessageW(window_, EM_LINELENGTH, previous, 0));
    } else if (from >= lineStart + 2) {
        const std::wstring pair = TextBetween(from - 2, from);
        if (pair.size() == 2 && IsHighSurrogate(pair[0]) && IsLowSurrogate(pair[1]))
            start = from - 2;
    }
    Replace(start, from, L"", TEditKind::Backspace);
}

void TDefinitionEditor::BackspaceWord() {
    const auto [from, to] = Selection();
    const LRESULT line = SendMessageW(window_, EM_LINEFROMCHAR, from, 0);
    const auto lineStart = static_cast<std::size_t>(SendMessageW(window_, EM_LINEINDEX, line, 0));
    if (from != to || from == lineStart) return Backspace();
    // The word before the caret and the blanks after it, as the rich edit control took.
    const std::wstring before = TextBetween(lineStart, from);
    std::size_t start = before.size();
    while (start > 0 && (before[start - 1] == L' ' || before[start - 1] == L'\t'))
        --start;
    while (start > 0 && before[start - 1] != L' ' && before[start - 1] != L'\t')
        --start;
    Replace(lineStart + start, from, L"", TEditKind::Other);
}

void TDefinitionEditor::DeleteForward() {
    const auto [from, to] = Selection();
    if (from != to) return Replace(from, to, L"", TEditKind::Other);
    const LRESULT line = SendMessageW(window_, EM_LINEFROMCHAR, from, 0);
    const auto lineStart = static_cast<std::size_t>(SendMessageW(window_, EM_LINEINDEX, line, 0));
    const auto lineEnd =
        lineStart + static_cast<std::size_t>(SendMessageW(window_, EM_LINELENGTH, from, 0));
    std::size_t end = from + 1;
    if (from >= lineEnd) {
        // The line break after the line; the last line has none.
        if (line + 1 >= SendMessageW(window_, EM_GETLINECOUNT, 0, 0)) return;
        end = static_cast<std::size_t>(SendMessageW(window_, EM_LINEINDEX, line + 1, 0));
    } else if (from + 2 <= lineEnd) {
        const std::wstring pair = TextBetween(from, from + 2);
        if (pair.size() == 2 && IsHighSurrogate(pair[0]) && IsLowSurrogate(pair[1])) end = from + 2;
    }
    Replace(from, end, L"", TEditKind::Delete);
}

void TDefinitionEditor::DeleteToLineEnd() {
    const auto [from, to] = Selection();
    if (from != to) return Replace(from, to, L"", TEditKind::Other);
    const LRESULT line = SendMessageW(window_, EM_LINEFROMCHAR, from, 0);
    const auto lineEnd = static_cast<std::size_t>(SendMessageW(window_, EM_LINEINDEX, line, 0) +
                                                  SendMessageW(window_, EM_LINELENGTH, from, 0));
    if (lineEnd > from) Replace(from, lineEnd, L"", TEditKind::Other);
}

void TDefinitionEditor::Cut() {
    const auto [from, to] = Selection();
    if (from == to) return;
    SendMessageW(window_, WM_COPY, 0, 0);
    Replace(from, to, L"", TEditKind::Other);
}

void TDefinitionEditor::Paste() {
    if (!OpenClipboard(window_)) return;
    std::wstring text;
    if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
        if (const auto* units = static_cast<const wchar_t*>(GlobalLock(data))) {
            const std::size_t size = GlobalSize(data) / sizeof(wchar_t);
            text =
                WithCrLf(std::wstring_view(units, std::find(units, units + size, L'\0') - units));
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    if (!text.empty()) ReplaceSelection(text, TEditKind::Other);
}

void TDefinitionEditor::Undo() {
    if (ReadOnly()) return;
    ForgetStepsIfChangedElsewhere();
    const std::optional<TTextEdit> edit = history_.Undo();
    if (!edit) return;
    Put(edit->at, edit->at + edit->removed.size(), Wide(edit->inserted));
    // The text brought back is selected.
    SendMessageW(window_, EM_SETSEL, edit->at,
                 static_cast<LPARAM>(edit->at + edit->inserted.size()));
    SendMessageW(window_, EM_SCROLLCARET, 0, 0);
}

void TDefinitionEditor::Redo() {
    if (ReadOnly()) return;
    ForgetStepsIfChangedElsewhere();
    const std::optional<TTextEdit> edit = history_.Redo();
    if (!edit) return;
    Put(edit->at, edit->at + edit->removed.size(), Wide(edit->inserted));
    SendMessageW(window_, EM_SCROLLCARET, 0, 0);
}

void TDefinitionEditor::Run(TEditorCommand command) {
    switch (command) {
    case TEditorCommand::Undo:
        return Undo();
    case TEditorCommand::Redo:
        return Redo();
    case TEditorCommand::Cut:
        return Cut();
    case TEditorCommand::Copy:
        SendMessageW(window_, WM_COPY, 0, 0);
        return;
    case TEditorCommand::Paste:
        return Paste();
    case TEditorCommand::Delete: {
        const auto [from, to] = Selection();
        if (from != to) Replace(from, to, L"", TEditKind::Other);
        return;
    }
    case TEditorCommand::SelectAll:
        SendMessageW(window_, EM_SETSEL, 0, -1);
        return;
    }
}

void TDefinitionEditor::ShowMenu(LPARAM place) {
    POINT at{static_cast<short>(LOWORD(place)), static_cast<short>(HIWORD(place))};
    if (place == -1) { // from the keyboard: at the caret
        const auto [from, to] = Selection();
        const LRESULT caret = SendMessageW(window_, EM_POSFROMCHAR, to, 0);
        at = caret == -1
                 ? POINT{0, 0}
                 : POINT{static_cast<short>(LOWORD(caret)), static_cast<short>(HIWORD(caret))};
        ClientToScreen(window_, &at);
    }
    if (GetFocus() != window_) SetFocus(window_);
    const auto [from, to] = Selection();
    HMENU menu = CreatePopupMenu();
    // Item identifiers: the place in EditorMenu plus one (0 is "nothing chosen").
    for (std::size_t i = 0; i < EditorMenu.size(); ++i) {
        const TEditorMenuItem& item = EditorMenu[i];
        if (!item.command) {
            AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
            continue;
        }
        bool offered = true;
        switch (item.needs) {
        case TEditorItemNeeds::Nothing:
            break;
        case TEditorItemNeeds::Undo:
            offered = history_.CanUndo();
            break;
        case TEditorItemNeeds::Redo:
            offered = history_.CanRedo();
            break;
        case TEditorItemNeeds::Selection:
            offered = from != to;
            break;
        case TEditorItemNeeds::Clipboard:
            offered = IsClipboardFormatAvailable(CF_UNICODETEXT) != 0;
            break;
        }
        AppendMenuW(menu, MF_STRING | (offered ? MF_ENABLED : MF_GRAYED), i + 1,
                    Cp1252ToWide(item.caption).c_str());
    }
    const auto chosen = static_cast<std::size_t>(
        TrackPopupMenu(menu, TPM_RETURNCMD | TPM_RIGHTBUTTON, at.x, at.y, 0, window_, nullptr));
    DestroyMenu(menu);
    if (chosen == 0 || chosen > EditorMenu.size() || !EditorMenu[chosen - 1].command) return;
    Run(*EditorMenu[chosen - 1].command);
}

bool TDefinitionEditor::Character(wchar_t character) {
    switch (character) {
    case 0x03: // Ctrl+C: the control copies
        return false;
    case 0x08:
        Backspace();
        return true;
    case 0x16: // Ctrl+V
        Paste();
        return true;
    case 0x18: // Ctrl+X
        Cut();
        return true;
    case 0x19: // Ctrl+Y
        Redo();
        return true;
    case 0x1A: // Ctrl+Z, with Shift: redo
        if (Held(VK_SHIFT))
            Redo();
        else
            Undo();
        return true;
    case L'\r':
    case L'\n':
        ReplaceSelection(L"\r\n", TEditKind::Typing);
        return true;
    case L'\t':
        ReplaceSelection(L"\t", TEditKind::Typing);
        return true;
    case 0x7F: // Ctrl+Backspace
        BackspaceWord();
        return true;
    default:
        // Other control characters type nothing, as in the control.
        if (character >= L' ' && character != 0x7F)
            ReplaceSelection(std::wstring(1, character), TEditKind::Typing);
        return true;
    }
}

bool TDefinitionEditor::KeyDown(WPARAM key) {
    if (Held(VK_MENU)) return false;
    const bool shift = Held(VK_SHIFT);
    const bool control = Held(VK_CONTROL);
    switch (key) {
    case VK_DELETE:
        // As the control: Shift+Delete cuts (or deletes backwards), Ctrl+Delete deletes to
        // the line's end.
        if (shift && control) return true;
        if (shift) {
            const auto [from, to] = Selection();
            if (from != to)
                Cut();
            else
                Backspace();
        } else if (control) {
            DeleteToLineEnd();
        } else {
            DeleteForward();
        }
        return true;
    case VK_INSERT:
        if (shift && !control) {
            Paste();
            return true;
        }
        return false;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
    case VK_HOME:
    case VK_END:
    case VK_PRIOR:
    case VK_NEXT:
        history_.EndStep();
        return false;
    default:
        return false;
    }
}

std::array<LRESULT, 3> TDefinitionEditor::ViewPlace() const {
    const LRESULT first = SendMessageW(window_, EM_GETFIRSTVISIBLELINE, 0, 0);
    const LRESULT start = SendMessageW(window_, EM_LINEINDEX, first, 0);
    const LRESULT place = SendMessageW(window_, EM_POSFROMCHAR, start, 0);
    return {first, SendMessageW(window_, EM_GETLINECOUNT, 0, 0),
            place == -1 ? 0 : static_cast<short>(LOWORD(place))};
}

LRESULT CALLBACK TDefinitionEditor::SubclassProc(HWND window, UINT message, WPARAM wParam,
                                                 LPARAM lParam, UINT_PTR, DWORD_PTR data) {
    auto* editor = reinterpret_cast<TDefinitionEditor*>(data);
    if (message == WM_NCDESTROY) {
        RemoveWindowSubclass(window, &TDefinitionEditor::SubclassProc, kSubclassId);
        RemovePropW(window, kEditorProperty);
        delete editor;
        return DefSubclassProc(window, message, wParam, lParam);
    }
    if (editor->marks_->Count() == 0 || !MayMoveTheView(message, wParam))
        return editor->Handle(message, wParam, lParam);
    // The control moves what it has drawn when it scrolls, or when lines come or go, and
    // paints only what was uncovered: the marks moved with it would be left where their
    // lines no longer are. The whole view is painted again instead.
    const std::array<LRESULT, 3> before = editor->ViewPlace();
    const LRESULT result = editor->Handle(message, wParam, lParam);
    if (editor->ViewPlace() != before) InvalidateRect(window, nullptr, FALSE);
    return result;
}

LRESULT TDefinitionEditor::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CHAR:
    case WM_IME_CHAR: // an input method's character, which the control would type itself
        if (Character(static_cast<wchar_t>(wParam))) return 0;
        break;
    case WM_KEYDOWN:
        if (KeyDown(wParam)) return 0;
        break;
    case WM_SYSKEYDOWN:
        if (wParam == VK_BACK && (lParam & (1 << 29)) != 0) { // Alt+Backspace
            Undo();
            return 0;
        }
        break;
    case WM_PASTE:
        Paste();
        return 0;
    case WM_CUT:
        Cut();
        return 0;
    case WM_CLEAR:
        Run(TEditorCommand::Delete);
        return 0;
    case WM_UNDO:
    case EM_UNDO:
        Undo();
        return TRUE;
    case EM_CANUNDO:
        return history_.CanUndo();
    case EM_EMPTYUNDOBUFFER:
        history_.Clear();
        return 0;
    case EM_REPLACESEL: {
        if (putting_) break;
        // A replacement from outside the editor: a step of its own when it can be undone.
        const auto [from, to] = Selection();
        const std::wstring text = lParam != 0 ? reinterpret_cast<const wchar_t*>(lParam) : L"";
        if (wParam != FALSE)
            Replace(from, to, text, TEditKind::Other);
        else {
            Put(from, to, text);
            history_.Clear();
        }
        return 0;
    }
    case WM_SETTEXT: {
        const LRESULT result = DefSubclassProc(window_, message, wParam, lParam);
        history_.Clear();
        SendMessageW(window_, EM_SETMODIFY, FALSE, 0);
        return result;
    }
    case WM_CONTEXTMENU:
        ShowMenu(lParam);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_KILLFOCUS:
        history_.EndStep();
        break;
    case WM_PAINT: {
        // The control paints its text, then the marks go over it.
        const LRESULT result = DefSubclassProc(window_, message, wParam, lParam);
        DrawMarks();
        return result;
    }
    case WM_MOUSEMOVE:
        PointerAt({static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
        break;
    default:
        break;
    }
    return DefSubclassProc(window_, message, wParam, lParam);
}
