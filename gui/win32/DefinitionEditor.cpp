#include "gui/win32/DefinitionEditor.h"

#include <commctrl.h>
#include <richedit.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "gui/win32/WideText.h"

namespace {

constexpr UINT_PTR kSubclassId = 1;
// The window property that holds the editor of the control.
constexpr wchar_t kEditorProperty[] = L"MorvelinDefinitionEditor";

// The rich edit control's class, its library loaded for the life of the process (the
// class must outlive every editor); null where neither library is there.
const wchar_t* RichEditClass() {
    static const wchar_t* const name = []() -> const wchar_t* {
        if (LoadLibraryW(L"Msftedit.dll") != nullptr) return MSFTEDIT_CLASS;
        if (LoadLibraryW(L"Riched20.dll") != nullptr) return RICHEDIT_CLASSW;
        return nullptr;
    }();
    return name;
}

// Reads a wide text for EM_STREAMIN, in the pieces the control asks for.
struct TStreamSource {
    const wchar_t* data;
    std::size_t left; // characters
};

DWORD CALLBACK StreamIn(DWORD_PTR cookie, LPBYTE buffer, LONG wanted, LONG* given) {
    auto* source = reinterpret_cast<TStreamSource*>(cookie);
    std::size_t count =
        std::min(source->left, static_cast<std::size_t>(std::max<LONG>(wanted, 0)) / 2);
    // A piece never ends between the CR and the LF of a line break: the control would
    // read them as two line breaks.
    if (count > 1 && count < source->left && source->data[count - 1] == L'\r') --count;
    std::memcpy(buffer, source->data, count * sizeof(wchar_t));
    source->data += count;
    source->left -= count;
    *given = static_cast<LONG>(count * sizeof(wchar_t));
    return 0;
}

bool KeyDown(int key) {
    return (GetKeyState(key) & 0x8000) != 0;
}

} // namespace

TDefinitionEditor::TDefinitionEditor(HWND window, bool rich, HWND tooltip,
                                     std::function<std::string(std::string_view)> wrap)
    : window_(window), rich_(rich), tooltip_(tooltip), wrap_(std::move(wrap)) {}

HWND TDefinitionEditor::Create(DWORD exStyle, DWORD style, const RECT& place, HWND parent, int id,
                               HWND tooltip, std::function<std::string(std::string_view)> wrap) {
    const wchar_t* richClass = RichEditClass();
    const bool rich = richClass != nullptr;
    HWND window = CreateWindowExW(exStyle, rich ? richClass : WC_EDITW, L"", style, place.left,
                                  place.top, place.right - place.left, place.bottom - place.top,
                                  parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                                  GetModuleHandleW(nullptr), nullptr);
    if (window == nullptr) return nullptr;
    auto* editor = new TDefinitionEditor(window, rich, tooltip, std::move(wrap));
    if (!SetWindowSubclass(window, &TDefinitionEditor::SubclassProc, kSubclassId,
                           reinterpret_cast<DWORD_PTR>(editor)) ||
        !SetPropW(window, kEditorProperty, editor)) {
        RemoveWindowSubclass(window, &TDefinitionEditor::SubclassProc, kSubclassId);
        delete editor;
        DestroyWindow(window);
        return nullptr;
    }
    if (rich) {
        // No limit but the control's own; long lines stay whole, as in the edit control.
        SendMessageW(window, EM_EXLIMITTEXT, 0, 0x7FFFFFFE);
        SendMessageW(window, EM_SETTARGETDEVICE, 0, 1);
        // Each change of the text reaches the window (EN_CHANGE), as the edit control's.
        SendMessageW(window, EM_SETEVENTMASK, 0, ENM_CHANGE);
    } else {
        SendMessageW(window, EM_SETLIMITTEXT, 0, 0);
    }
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
    if (!rich_) {
        const int length = GetWindowTextLengthW(window_);
        std::wstring text(static_cast<std::size_t>(std::max(length, 0)) + 1, L'\0');
        text.resize(static_cast<std::size_t>(
            std::max(GetWindowTextW(window_, text.data(), length + 1), 0)));
        return WideToCp1252(text);
    }
    // The control ends paragraphs with CR alone; asked so, it gives them as CR LF.
    GETTEXTLENGTHEX measure{GTL_USECRLF | GTL_PRECISE | GTL_NUMCHARS, 1200};
    const LRESULT length =
        SendMessageW(window_, EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&measure), 0);
    if (length <= 0) return std::string();
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    GETTEXTEX get{};
    get.cb = static_cast<DWORD>(text.size() * sizeof(wchar_t));
    get.flags = GT_USECRLF;
    get.codepage = 1200;
    const LRESULT got = SendMessageW(window_, EM_GETTEXTEX, reinterpret_cast<WPARAM>(&get),
                                     reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<std::size_t>(std::max<LRESULT>(got, 0)));
    return WideToCp1252(text);
}

void TDefinitionEditor::SetText(std::string_view text) {
    const std::wstring wide = Cp1252ToWide(text);
    if (!rich_) {
        SetWindowTextW(window_, wide.c_str());
        return;
    }
    // Streamed in as plain text, so that a text that looks like RTF stays the text it is.
    hintLine_ = 0;
    TStreamSource source{wide.data(), wide.size()};
    EDITSTREAM stream{};
    stream.dwCookie = reinterpret_cast<DWORD_PTR>(&source);
    stream.pfnCallback = &StreamIn;
    SendMessageW(window_, EM_STREAMIN, SF_TEXT | SF_UNICODE, reinterpret_cast<LPARAM>(&stream));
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
    if (!rich_ || marks_->Count() == 0) return {};
    RECT inside{};
    GetClientRect(window_, &inside);
    const LRESULT first = SendMessageW(window_, EM_GETFIRSTVISIBLELINE, 0, 0);
    POINTL bottom{inside.left, inside.bottom - 1};
    const LRESULT lastCharacter =
        SendMessageW(window_, EM_CHARFROMPOS, 0, reinterpret_cast<LPARAM>(&bottom));
    const LRESULT last = SendMessageW(window_, EM_EXLINEFROMCHAR, 0, lastCharacter);
    if (first < 0 || last < first) return {};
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
    for (const std::size_t line : lines) {
        const LRESULT start = SendMessageW(window_, EM_LINEINDEX, line - 1, 0);
        if (start < 0) continue;
        const LRESULT length = SendMessageW(window_, EM_LINELENGTH, start, 0);
        if (length <= 0) continue;
        POINTL from{}, to{};
        SendMessageW(window_, EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&from), start);
        SendMessageW(window_, EM_POSFROMCHAR, reinterpret_cast<WPARAM>(&to), start + length);
        if (to.y != from.y || to.x <= from.x) to.x = inside.right; // the line's end is off
        // A wave under the baseline, as the Qt editor draws its marks.
        const int y = from.y + metrics.tmAscent + 1;
        std::vector<POINT> wave;
        for (LONG x = std::max(from.x, inside.left); x <= std::min(to.x, inside.right); x += 2)
            wave.push_back({x, y + static_cast<int>((x - from.x) / 2 % 2)});
        if (wave.size() > 1) Polyline(dc, wave.data(), static_cast<int>(wave.size()));
    }
    ShowCaret(window_);
    SelectObject(dc, oldPen);
    DeleteObject(pen);
    SelectObject(dc, oldFont);
    ReleaseDC(window_, dc);
}

void TDefinitionEditor::PastePlainText() {
    SendMessageW(window_, EM_PASTESPECIAL, CF_UNICODETEXT, 0);
}

void TDefinitionEditor::PointerAt(POINT point) {
    std::size_t line = 0;
    if (rich_) {
        POINTL at{point.x, point.y};
        const LRESULT character =
            SendMessageW(window_, EM_CHARFROMPOS, 0, reinterpret_cast<LPARAM>(&at));
        if (character >= 0)
            line =
                static_cast<std::size_t>(SendMessageW(window_, EM_EXLINEFROMCHAR, 0, character)) +
                1;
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

LRESULT CALLBACK TDefinitionEditor::SubclassProc(HWND window, UINT message, WPARAM wParam,
                                                 LPARAM lParam, UINT_PTR, DWORD_PTR data) {
    auto* editor = reinterpret_cast<TDefinitionEditor*>(data);
    switch (message) {
    case WM_PASTE:
        if (!editor->rich_) break;
        editor->PastePlainText();
        return 0;
    case WM_KEYDOWN:
        // The control's own paste keys would paste formatted text.
        if (editor->rich_ && !KeyDown(VK_MENU) &&
            ((wParam == 'V' && KeyDown(VK_CONTROL) && !KeyDown(VK_SHIFT)) ||
             (wParam == VK_INSERT && KeyDown(VK_SHIFT) && !KeyDown(VK_CONTROL)))) {
            editor->PastePlainText();
            return 0;
        }
        break;
    case WM_PAINT: {
        // The control paints its text, then the marks go over it.
        const LRESULT result = DefSubclassProc(window, message, wParam, lParam);
        editor->DrawMarks();
        return result;
    }
    case WM_MOUSEMOVE:
        editor->PointerAt({static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))});
        break;
    case WM_NCDESTROY:
        RemoveWindowSubclass(window, &TDefinitionEditor::SubclassProc, kSubclassId);
        RemovePropW(window, kEditorProperty);
        delete editor;
        return DefSubclassProc(window, message, wParam, lParam);
    default:
        break;
    }
    return DefSubclassProc(window, message, wParam, lParam);
}
