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

// The underline of the marks (dotted: the kind every rich edit control draws), in red
// where the control takes an underline colour; or no underline.
CHARFORMAT2W UnderlineFormat(bool marked) {
    CHARFORMAT2W format{};
    format.cbSize = sizeof format;
    format.dwMask = CFM_UNDERLINE | CFM_UNDERLINETYPE;
    format.dwEffects = marked ? CFE_UNDERLINE : 0;
    format.bUnderlineType = marked ? CFU_UNDERLINEDOTTED : CFU_UNDERLINENONE;
#if _RICHEDIT_VER >= 0x0800
    format.bUnderlineColor = marked ? 6 : 0; // the colour index of red; 0: the text's colour
#endif
    return format;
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
    // Unmarked first, so the new text takes no mark of the old; streamed in as plain
    // text, so that a text that looks like RTF stays the text it is.
    findings_.clear();
    hintLine_ = 0;
    freshText_ = true;
    CHARFORMAT2W plain = UnderlineFormat(false);
    SendMessageW(window_, EM_SETCHARFORMAT, SCF_ALL, reinterpret_cast<LPARAM>(&plain));
    TStreamSource source{wide.data(), wide.size()};
    EDITSTREAM stream{};
    stream.dwCookie = reinterpret_cast<DWORD_PTR>(&source);
    stream.pfnCallback = &StreamIn;
    SendMessageW(window_, EM_STREAMIN, SF_TEXT | SF_UNICODE, reinterpret_cast<LPARAM>(&stream));
}

void TDefinitionEditor::SetFindings(const std::vector<TFinding>& findings) {
    std::map<std::size_t, std::string> byLine;
    for (const TFinding& finding : findings) {
        if (finding.line == 0) continue;
        std::string& texts = byLine[finding.line];
        if (!texts.empty()) texts += '\n';
        texts += finding.text;
    }
    // The control keeps changes of the marks among its undo steps: marks that still hold
    // (the same findings, no edit since) are not set again, so that merely leaving the
    // editor leaves Ctrl+Z to the edits. After an edit they are: typed text takes the
    // underline of the text before it.
    const bool edited = SendMessageW(window_, EM_GETMODIFY, 0, 0) != 0;
    if (byLine == findings_ && !edited) return;
    findings_ = std::move(byLine);
    hintLine_ = 0; // the hint is asked for again
    if (!rich_) return;
    // Marked without drawing in between, the selection and the view kept.
    SendMessageW(window_, WM_SETREDRAW, FALSE, 0);
    CHARRANGE selection{};
    SendMessageW(window_, EM_EXGETSEL, 0, reinterpret_cast<LPARAM>(&selection));
    POINT scroll{};
    SendMessageW(window_, EM_GETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&scroll));
    CHARFORMAT2W format = UnderlineFormat(false);
    SendMessageW(window_, EM_SETCHARFORMAT, SCF_ALL, reinterpret_cast<LPARAM>(&format));
    format = UnderlineFormat(true);
    for (const auto& [line, texts] : findings_) {
        const LRESULT start = SendMessageW(window_, EM_LINEINDEX, line - 1, 0);
        if (start < 0) continue; // past the last line
        const LRESULT length = SendMessageW(window_, EM_LINELENGTH, start, 0);
        if (length <= 0) continue;
        CHARRANGE range{static_cast<LONG>(start), static_cast<LONG>(start + length)};
        SendMessageW(window_, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&range));
        SendMessageW(window_, EM_SETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(&format));
    }
    SendMessageW(window_, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&selection));
    SendMessageW(window_, EM_SETSCROLLPOS, 0, reinterpret_cast<LPARAM>(&scroll));
    SendMessageW(window_, EM_SETMODIFY, FALSE, 0);
    // The first marks of a text just put in are no step the user could undo.
    if (freshText_) SendMessageW(window_, EM_EMPTYUNDOBUFFER, 0, 0);
    freshText_ = false;
    SendMessageW(window_, WM_SETREDRAW, TRUE, 0);
    InvalidateRect(window_, nullptr, TRUE);
}

std::string TDefinitionEditor::FindingsOn(std::size_t line) const {
    const auto found = findings_.find(line);
    return found == findings_.end() ? std::string() : found->second;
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
