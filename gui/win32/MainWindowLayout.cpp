// The Win32 window and its controls made from the layout table: the frame, places, sizes,
// fonts, first texts and hints; the window's class; the fonts released with the window.
#include "gui/win32/MainWindow.h"

#include <commctrl.h>

#include <memory>
#include <string>
#include <utility>

#include "gui/win32/DefinitionEditor.h"
#include "gui/win32/RoutedWindowProc.h"
#include "gui/win32/WideText.h"

namespace {

constexpr wchar_t kWindowClass[] = L"MorvelinMainWindow";

HFONT MakeFont(const TFontLayout& font, int pixelHeight) {
    const std::wstring face = Cp1252ToWide(font.face);
    // A negative height asks for the character height, without the internal leading.
    return CreateFontW(
        -pixelHeight, 0, 0, 0, FW_NORMAL, FALSE, font.underline, FALSE, DEFAULT_CHARSET,
        OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
        static_cast<DWORD>(font.fixedPitch ? FIXED_PITCH | FF_MODERN : VARIABLE_PITCH | FF_SWISS),
        face.c_str());
}

const wchar_t* WindowClassOf(TControlKind kind) {
    switch (kind) {
    case TControlKind::Label:
        return WC_STATICW;
    case TControlKind::Memo:
    case TControlKind::Edit:
        return WC_EDITW;
    case TControlKind::OutputMemo:
        return TOutputMemo::ClassName;
    case TControlKind::ComboBox:
        return WC_COMBOBOXW;
    case TControlKind::Button:
        return WC_BUTTONW;
    }
    return WC_STATICW;
}

DWORD StyleOf(const TControlLayout& layout) {
    DWORD style = WS_CHILD | WS_VISIBLE;
    switch (layout.kind) {
    case TControlKind::Label:
        // SS_NOTIFY: the label gets the mouse, for its hint and for the help link's click.
        return style | SS_LEFT | SS_NOTIFY;
    case TControlKind::Memo:
        // ES_AUTOHSCROLL keeps long lines whole (no word wrap), without a horizontal scroll bar.
        return style | WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_AUTOHSCROLL |
               ES_WANTRETURN;
    case TControlKind::OutputMemo:
        // The vertical bar is always there, the horizontal one when the widest line needs it.
        return style | WS_TABSTOP | WS_VSCROLL | WS_HSCROLL;
    case TControlKind::Edit:
        return style | WS_TABSTOP | ES_AUTOHSCROLL;
    case TControlKind::ComboBox:
        return style | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_AUTOHSCROLL;
    case TControlKind::Button:
        // BS_NOTIFY: the button reports taking the focus, which leaves the editor first.
        return style | WS_TABSTOP | BS_PUSHBUTTON | BS_NOTIFY;
    }
    return style;
}

DWORD ExStyleOf(const TControlLayout& layout) {
    const bool framed = layout.kind == TControlKind::Memo ||
                        layout.kind == TControlKind::OutputMemo ||
                        layout.kind == TControlKind::Edit;
    return framed && !layout.borderless ? WS_EX_CLIENTEDGE : 0;
}

} // namespace

TWin32WindowConfig ProgramWin32WindowConfig(TWindowEnvironment environment) {
    std::string settingsKey = ProgramSettingsKey(environment.settingsOrganization);
    return TWin32WindowConfig{std::move(environment), std::move(settingsKey), {}, {}};
}

TMainWindow::TMainWindow(TWin32WindowConfig config)
    : settings_(HKEY_CURRENT_USER, std::move(config.settingsKey)),
      pictureEnvironment_{config.environment.requestContext, config.environment.previewFile,
                          config.environment.readArea},
      model_(*this, settings_, std::move(config.environment)), report_(std::move(config.report)),
      openFile_(std::move(config.openFile)) {
    pictureWindow_ = std::make_unique<TPictureWindow>(
        model_, pictureEnvironment_,
        [this](std::string_view nativePath) { return OpenFile(nativePath); });
    model_.AttachPicture(&pictureWindow_->Model());

    HDC screen = GetDC(nullptr);
    dpi_ = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(nullptr, screen);
    if (dpi_ <= 0) dpi_ = 96;

    const TWindowLayout& layout = WindowLayout();
    const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN |
                        (layout.resizable ? WS_THICKFRAME : 0) |
                        (layout.maximizeBox ? WS_MAXIMIZEBOX : 0);
    RECT outer{0, 0, Scaled(layout.clientWidth), Scaled(layout.clientHeight)};
    AdjustWindowRectEx(&outer, style, FALSE, 0);
    // WM_CREATE builds the controls and runs WindowOpened (HandleMessage).
    CreateWindowExW(0, kWindowClass, Cp1252ToWide(layout.caption).c_str(), style, layout.left,
                    layout.top, outer.right - outer.left, outer.bottom - outer.top, nullptr,
                    nullptr, GetModuleHandleW(nullptr), this);
    pictureWindow_->SetNeighbour(handle_);
}

TMainWindow::~TMainWindow() {
    // Closing keeps the picture window's place: its model goes after that.
    if (handle_ != nullptr) DestroyWindow(handle_);
    model_.AttachPicture(nullptr);
    pictureWindow_.reset();
    for (HFONT font : fonts_)
        if (font != nullptr) DeleteObject(font);
}

int TMainWindow::Scaled(int pixels) const {
    return MulDiv(pixels, dpi_, 96);
}

void TMainWindow::BuildLayout() {
    const TWindowLayout& window = WindowLayout();
    HINSTANCE instance = GetModuleHandleW(nullptr);
    fonts_[ControlCount] = MakeFont(window.font, Scaled(window.font.pixelHeight));

    tooltip_ =
        CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                        WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT,
                        CW_USEDEFAULT, CW_USEDEFAULT, handle_, nullptr, instance, nullptr);
    // Hints break into lines at spaces (WrappedHint); the tip is wider than those lines by
    // its own margins, so that it never breaks them again, inside a word.
    SendMessageW(tooltip_, TTM_SETMAXTIPWIDTH, 0, Scaled(WindowLayout().hintWidth + 40));

    for (const TControlLayout& layout : ControlLayouts()) {
        const std::size_t index = static_cast<std::size_t>(layout.control);
        // A combo box's height includes its drop-down list; the text field is sized below.
        const int height =
            layout.kind == TControlKind::ComboBox ? layout.height * 8 : layout.height;
        // The editor is a control of its own, which can mark the lines of findings.
        const RECT place{Scaled(layout.left), Scaled(layout.top),
                         Scaled(layout.left) + Scaled(layout.width),
                         Scaled(layout.top) + Scaled(height)};
        HWND control =
            layout.control == TControl::Editor
                ? TDefinitionEditor::Create(
                      ExStyleOf(layout), StyleOf(layout), place, handle_,
                      kFirstControlId + static_cast<int>(index), tooltip_,
                      [this](std::string_view hint) { return WrappedHint(hint); })
                : CreateWindowExW(
                      ExStyleOf(layout), WindowClassOf(layout.kind),
                      Cp1252ToWide(layout.kind == TControlKind::Memo ||
                                           layout.kind == TControlKind::OutputMemo
                                       ? std::string()
                                       : InitialText(layout.control))
                          .c_str(),
                      StyleOf(layout), Scaled(layout.left), Scaled(layout.top),
                      Scaled(layout.width), Scaled(height), handle_,
                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(kFirstControlId + index)),
                      instance, nullptr);
        controls_[index] = control;

        if (layout.font) fonts_[index] = MakeFont(*layout.font, Scaled(layout.font->pixelHeight));
        HFONT font = fonts_[index] != nullptr ? fonts_[index] : fonts_[ControlCount];
        SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);

        // Each control takes its first text by its own handle: the named ones are filled
        // from the table once all are made.
        if (layout.control == TControl::Editor) {
            if (TDefinitionEditor* editor = TDefinitionEditor::Of(control))
                editor->SetText(InitialText(layout.control));
        } else if (layout.kind == TControlKind::Memo) {
            SendMessageW(control, EM_SETLIMITTEXT, 0, 0); // no limit
            SetWindowTextW(control, Cp1252ToWide(InitialText(layout.control)).c_str());
        } else if (layout.kind == TControlKind::OutputMemo) {
            if (TOutputMemo* memo = TOutputMemo::Of(control))
                memo->SetText(std::make_shared<const std::string>(InitialText(layout.control)));
        } else if (layout.kind == TControlKind::Edit) {
            SendMessageW(control, EM_SETLIMITTEXT, 0, 0);
        } else if (layout.kind == TControlKind::ComboBox) {
            // The text field takes the layout's height. How much frame the field adds to
            // the item height can change with the first resize, so it is measured again
            // until the field fits.
            for (int attempt = 0; attempt < 3; ++attempt) {
                RECT field;
                GetWindowRect(control, &field);
                const int missing = Scaled(layout.height) - (field.bottom - field.top);
                const LRESULT item =
                    SendMessageW(control, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0);
                if (missing == 0 || item <= 0 || item + missing <= 0) break;
                SendMessageW(control, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), item + missing);
            }
        }

        if (layout.showsHint) {
            TOOLINFOW tool{};
            tool.cbSize = sizeof tool;
            tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
            tool.hwnd = handle_;
            tool.uId = reinterpret_cast<UINT_PTR>(control);
            std::wstring hint = Cp1252ToWide(layout.hint);
            tool.lpszText = hint.data();
            SendMessageW(tooltip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
        }
    }
    Legend = ControlHandle(TControl::Legend);
    Editor = ControlHandle(TControl::Editor);
    EditorLabel = ControlHandle(TControl::EditorLabel);
    SectionBox = ControlHandle(TControl::SectionBox);
    SectionLabel = ControlHandle(TControl::SectionLabel);
    GridButton = ControlHandle(TControl::GridButton);
    OutputMemo = ControlHandle(TControl::OutputMemo);
    HelpLabel = ControlHandle(TControl::HelpLabel);
    CrossButton = ControlHandle(TControl::CrossButton);
    SaveButton = ControlHandle(TControl::SaveButton);
    PlotButton = ControlHandle(TControl::PlotButton);
    FolderBox = ControlHandle(TControl::FolderBox);
    FolderLabel = ControlHandle(TControl::FolderLabel);
    ScriptLabel = ControlHandle(TControl::ScriptLabel);
    NrUrvalButton = ControlHandle(TControl::NrUrvalButton);
    // Screen readers name a box after the label just before it among its siblings: each
    // label moves there (labels come first in the layout's order).
    for (const TControlLayout& layout : ControlLayouts())
        if (const auto named = LabelledControl(layout.control)) {
            HWND label = ControlHandle(layout.control);
            HWND before = GetWindow(ControlHandle(*named), GW_HWNDPREV);
            if (before != label)
                SetWindowPos(label, before != nullptr ? before : HWND_TOP, 0, 0, 0, 0,
                             SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        }
    built_ = true;
}

bool TMainWindow::RegisterWindowClass() {
    const bool registered = RegisterOwnWindowClass(
        kWindowClass,
        &RoutedWindowProc<TMainWindow, &TMainWindow::handle_, &TMainWindow::HandleMessage>,
        LoadCursorW(nullptr, IDC_ARROW),
        reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1)),
        LoadIconW(nullptr, IDI_APPLICATION));
    return registered && TOutputMemo::RegisterWindowClass() &&
           TPictureWindow::RegisterWindowClass();
}
