// The main window on Windows: real Win32 controls built from the layout table, its
// events passed to the window model, and the model's requests shown through the
// controls (TWindowView).
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "gui/win32/OutputMemo.h"
#include "gui/win32/PictureWindow.h"
#include "gui/win32/RegistrySettings.h"
#include "window/WindowModel.h"

// What the window takes from the machine. The program uses ProgramWin32WindowConfig();
// tests and benchmarks put the definition file and the settings elsewhere.
struct TWin32WindowConfig {
    TWindowEnvironment environment;
    std::string settingsKey; // under HKEY_CURRENT_USER, Windows-1252
    // Shows a message in place of the system's message box; none: the message box.
    std::function<void(TMessageKind kind, std::string_view text)> report;
    // Opens a file (native path) in place of the system's program for it; true when it
    // could. None: the system's program (ShellExecute).
    std::function<bool(std::string_view nativePath)> openFile;
};

// The running program's: its own definition file and settings key, message boxes.
TWin32WindowConfig ProgramWin32WindowConfig(TWindowEnvironment environment);

class TMainWindow final : public TWindowView {
public:
    // Creates the window with its controls and runs WindowOpened; the window is not shown.
    explicit TMainWindow(TWin32WindowConfig config);
    ~TMainWindow() override;
    TMainWindow(const TMainWindow&) = delete;
    TMainWindow& operator=(const TMainWindow&) = delete;

    // Before the first window: the window's class and the memo's; true when they are there.
    static bool RegisterWindowClass();

    HWND Handle() const { return handle_; }
    TWindowModel& Model() { return model_; }
    // The output memo's own object, behind its window handle.
    TOutputMemo* OutputMemoControl() const { return TOutputMemo::Of(OutputMemo); }
    // The picture window beside it (hidden until F5 or the memo's preview) and its model.
    TPictureWindow& PictureWindow() { return *pictureWindow_; }
    TPictureModel& PictureModel() { return pictureWindow_->Model(); }

    // The window made for a control of the layout table.
    HWND ControlHandle(TControl control) const {
        return controls_[static_cast<std::size_t>(control)];
    }
    // The controls, in the order the window declares them (named copies of the table's).
    HWND Legend = nullptr;
    HWND Editor = nullptr;
    HWND EditorLabel = nullptr;
    HWND SectionBox = nullptr;
    HWND SectionLabel = nullptr;
    HWND GridButton = nullptr;
    HWND OutputMemo = nullptr;
    HWND HelpLabel = nullptr;
    HWND CrossButton = nullptr;
    HWND SaveButton = nullptr;
    HWND PlotButton = nullptr;
    HWND FolderBox = nullptr;
    HWND FolderLabel = nullptr;
    HWND ScriptLabel = nullptr;
    HWND NrUrvalButton = nullptr;

    // Keys the window takes before its controls see them: Tab and Shift+Tab in the
    // layout's tab order, Alt+letter as access keys. True when the message is used up.
    bool PreTranslateMessage(const MSG& message);

    // TWindowView
    std::string EditorText() const override;
    void SetEditorText(std::string_view text) override;
    void ReplaceEditorText(const TTextReplacement& edit) override;
    bool FillsEditorInPieces() const override { return true; }
    void AppendEditorText(std::string_view text) override;
    void SetEditorReadOnly(bool readOnly) override;
    void StartEditorFillTimer(int milliseconds) override;
    std::string SectionText() const override;
    void SetSectionText(std::string_view text) override;
    void SetSectionItems(const std::vector<std::string>& items) override;
    std::string FolderText() const override;
    void SetFolderText(std::string_view text) override;
    void SetFolderColour(TTextColour colour) override;
    void SetOutputText(std::string_view text) override;
    void SetOutput(std::shared_ptr<const std::string> text) override;
    void SetBusy(bool busy) override;
    std::optional<TIndexFormat> ChooseIndexFormat() override;
    void SetSectionMark(TTextColour colour, std::string_view hint) override;
    void SetEditorMarks(std::shared_ptr<const TEditorMarks> marks) override;
    void StartMarksTimer(int milliseconds) override;
    std::size_t EditorCaretLine() const override;
    void ShowEditorLine(std::size_t line) override;
    bool OpenFile(std::string_view nativePath) override;
    void SetCaption(TControl control, std::string_view caption, std::string_view hint) override;
    void SetWindowCaption(std::string_view caption) override;
    TWindowPosition WindowPosition() const override;
    void SetWindowPosition(TWindowPosition position) override;
    void ShowMessage(TMessageKind kind, std::string_view text) override;

private:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void BuildLayout();
    void OnCommand(TControl control, WORD code);
    // The control a window belongs to (the section box's own text field counts as the box).
    std::optional<TControl> ControlOf(HWND window) const;
    // Keyboard focus to a control, as Tab or an access key moves it.
    void FocusControl(TControl control);
    int Scaled(int pixels) const;
    // A hint broken into lines at spaces, as the tooltip's font measures them.
    std::string WrappedHint(std::string_view hint) const;

    HWND handle_ = nullptr;
    TRegistrySettings settings_;
    // What the picture window's model takes of the environment the window model keeps.
    TPictureEnvironment pictureEnvironment_;
    TWindowModel model_;
    // Made before the window, so that the settings read at its creation place it too;
    // destroyed after it, whose closing keeps its place. It owns its model.
    std::unique_ptr<TPictureWindow> pictureWindow_;
    std::function<void(TMessageKind kind, std::string_view text)> report_;
    std::function<bool(std::string_view nativePath)> openFile_;
    // Each control's window, by its TControl value; filled once, as the layout is built.
    std::array<HWND, ControlCount> controls_{};
    // The layout's fonts: the window's and the controls' own, released with the window.
    std::array<HFONT, ControlCount + 1> fonts_{};
    HWND tooltip_ = nullptr;
    TTextColour folderColour_ = TTextColour::WindowText;
    // Notifications of the controls reach the model only once the layout is complete.
    bool built_ = false;
    int dpi_ = 96;
    HCURSOR cursorBeforeBusy_ = nullptr;
    TTextColour sectionColour_ = TTextColour::WindowText;
    // Control identifiers: the TControl value plus this offset, clear of IDOK and IDCANCEL.
    static constexpr int kFirstControlId = 100;
    // Posted to itself when an item of the section list was picked.
    static constexpr UINT kSectionPicked = WM_APP + 1;
    // The timer after which the editor's marks follow typing.
    static constexpr UINT_PTR kMarksTimer = 1;
    // The timer after which the next piece of a large definition file goes into the editor.
    static constexpr UINT_PTR kFillTimer = 2;
};
