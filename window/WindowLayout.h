// The main window's layout as data, for every front end: the window, its fifteen
// controls (kind, name, place, size, tab order, font, text, hint, access key), the key
// legend and the bilingual captions set at creation. Texts are Windows-1252; in a
// caption "&" marks the next letter as the access key ("&&" stands for "&").
// Places and sizes are pixels of the client area at 96 pixels per inch: the Win32 front end
// scales them by the screen's DPI over 96; Qt's pixels are of that size already.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "scripts/OutputKinds.h"

// The controls, in the order the window declares them.
enum class TControl {
    Legend,        // the key legend: a picture of a sheet and the definition keys
    Editor,        // the definitions, as the definition file holds them
    EditorLabel,   // "Input" over the editor
    SectionBox,    // the section of the definitions to use
    SectionLabel,  // "Use section" over the section box
    GridButton,    // makes the sheet grid script
    OutputMemo,    // the lines of the last file produced
    HelpLabel,     // "Help" over the legend; a link to the help page
    CrossButton,   // makes the coordinate cross script
    SaveButton,    // makes the save script
    PlotButton,    // makes the save script that also plots
    FolderBox,     // the folder the outputs are written to
    FolderLabel,   // "Script folder" over the folder box
    ScriptLabel,   // "Make script" over the output buttons
    NrUrvalButton, // makes the text of every cell label (for the NrUrval key)
};
inline constexpr std::size_t ControlCount = 15;

enum class TControlKind {
    Label,      // static text; takes no focus
    Memo,       // multi-line text box
    OutputMemo, // multi-line, read-only: the lines of the last file produced
    ComboBox,   // editable text box with a drop-down list
    Edit,       // single-line text box
    Button,     // push button
};

struct TFontLayout {
    std::string_view face;   // wished face; a front end may fall back to one like it
    bool fixedPitch = false; // the fallback must be monospaced
    int pixelHeight = 0;     // character height in pixels
    bool underline = false;
};

struct TControlLayout {
    TControl control;
    std::string_view name;
    TControlKind kind;
    int left, top, width, height;
    int tabOrder;                                        // place in the tab order; -1 for labels
    std::string_view text = "";                          // before the captions of creation
    std::string_view hint = "";                          // in the layout; empty: none
    bool showsHint = false;                              // labels and buttons show their hint
    std::optional<TControl> focusControl = std::nullopt; // a label's access key moves it here
    std::optional<TFontLayout> font = std::nullopt;      // none: the window's font
    // Memos: borderless with the window's background (the legend reads as part of the
    // window), and fixed to the bottom edge over the whole width (the output memo).
    bool borderless = false;
    bool buttonFaceBackground = false;
    bool anchoredBottom = false;
    // A label used as a link: pure blue, underlined font, hand-pointer cursor.
    bool linkLook = false;
    // A button that makes an output: which one. The window's buttons are wired from this.
    std::optional<TOutputKindId> makes = std::nullopt;
};

struct TWindowLayout {
    int clientWidth = 722, clientHeight = 652;
    int left = 586, top = 141; // outer edge, screen pixels
    std::string_view caption = "F";
    TFontLayout font{"MS Sans Serif", false, 14, false};
    TControl initialFocus = TControl::Editor;
    // Hints longer than this break into lines at spaces (WrappedAtSpaces).
    int hintWidth = 400;
    // A single, fixed border: no resizing, no maximise box; system menu, minimise, close.
    bool resizable = false;
    bool maximizeBox = false;
};

const TWindowLayout& WindowLayout();
// The fifteen controls in the order the window creates them.
std::span<const TControlLayout, ControlCount> ControlLayouts();
const TControlLayout& ControlLayout(TControl control);
// The focusable controls in tab order.
std::array<TControl, 10> TabOrder();

// The 63 lines of the key legend.
std::span<const std::string_view> LegendLines();
// The text a control holds when the window is built: the layout's text, the legend with
// every line ended by CR LF, the example definitions, and for the folder box the first
// folder offered: "c:\\temp\\" on Windows, the system's temporary folder elsewhere.
std::string InitialText(TControl control);

// The bilingual caption and hint that creation sets, in the order they are set.
struct TCaption {
    TControl control;
    std::string_view caption;
    std::string_view hint;
};
std::span<const TCaption> StartupCaptions();

// The access key of a caption: the letter after the first lone "&", upper-cased;
// 0 when there is none.
char AccessKey(std::string_view caption);
// The caption as shown: every "&" that marks a key removed, "&&" shown as "&".
std::string CaptionText(std::string_view caption);
// Where the access key `key` leads after creation: the focus control of the label whose
// caption (StartupCaptions, else the layout's text) has that key; nothing for a key
// without a label, or for a label without a focus control.
std::optional<TControl> AccessKeyTarget(char key);
// The control a label names for screen readers: its focus control, else the control it
// stands over (the help text over the legend, "Script" over the output); nothing for
// any other control. Buttons are named by their own captions.
std::optional<TControl> LabelledControl(TControl label);
