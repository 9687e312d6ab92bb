/*
 * Holds the window's fixed tables as constants and answers queries about them: layout, tab order,
 * starting texts, captions and access keys. The tables are not changed after start-up and the
 * functions keep no state, so calls may come in any order. Two sets of captions exist side by
 * side: the layout rows carry the texts the window is built with, and the start-up captions
 * replace some of them afterwards. Access-key lookup prefers the second set, while InitialText
 * reads only the first. Lookups go through the table rows, so a new control needs its row here as
 * well as its enumerator.
 */
#include "window/WindowLayout.h"

#include <algorithm>

#include "base/Paths.h"
#include "definitions/ExampleDefinitions.h"

// Texts are Windows-1252 bytes: "\xE4" is a-diaeresis, "\xE5" a-ring, "\xF6" o-diaeresis,
// "\xC4" A-diaeresis.

namespace {

// The folder offered before the user has chosen one: "c:\\temp\\" on Windows, where users
// know it; elsewhere that name means nothing, so the system's temporary folder stands in.
std::string FirstOutputFolder() {
    // The literal is plain ASCII, so it is valid Windows-1252 as it stands; the folder in the
    // other branch is converted, because the window's texts use that encoding.
    if (PathSeparator() == '\\') return "c:\\temp\\";
    return Cp1252Path(TemporaryFolder());
}

// No initialiser is needed: the values come from the member defaults in the header. A member added
// there without a default would stop this const object from compiling.
const TWindowLayout kWindow;

// In the order the window creates them.
const std::array<TControlLayout, ControlCount> kControls = {{
    {.control = TControl::EditorLabel,
     .name = "EditorLabel",
     .kind = TControlKind::Label,
     .left = 8,
     .top = 8,
     .width = 37,
     .height = 16,
     .tabOrder = -1,
     .text = "&Indata",
     .showsHint = true,
     .focusControl = TControl::Editor},
    {.control = TControl::SectionLabel,
     .name = "SectionLabel",
     .kind = TControlKind::Label,
     .left = 8,
     .top = 376,
     .width = 95,
     .height = 16,
     .tabOrder = -1,
     .text = "&Anv\xE4nd sektion:",
     .showsHint = true,
     .focusControl = TControl::SectionBox},
    {.control = TControl::HelpLabel,
     .name = "HelpLabel",
     .kind = TControlKind::Label,
     .left = 328,
     .top = 8,
     .width = 52,
     .height = 16,
     .tabOrder = -1,
     .text = "Hj\xE4lptext",
     .showsHint = true,
     .font = TFontLayout{"MS Sans Serif", false, 15, true},
     .linkLook = true},
    {.control = TControl::FolderLabel,
     .name = "FolderLabel",
     .kind = TControlKind::Label,
     .left = 8,
     .top = 424,
     .width = 142,
     .height = 16,
     .tabOrder = -1,
     .text = "&Katalog att spara skript i",
     .showsHint = true,
     .focusControl = TControl::FolderBox},
    {.control = TControl::ScriptLabel,
     .name = "ScriptLabel",
     .kind = TControlKind::Label,
     .left = 8,
     .top = 472,
     .width = 34,
     .height = 16,
     .tabOrder = -1,
     .text = "Script",
     .showsHint = true},
    {.control = TControl::Legend,
     .name = "Legend",
     .kind = TControlKind::Memo,
     .left = 328,
     .top = 24,
     .width = 385,
     .height = 449,
     .tabOrder = 8,
     .text = "",
     .font = TFontLayout{"Lucida Console", true, 13, false},
     .borderless = true,
     .buttonFaceBackground = true},
    {.control = TControl::Editor,
     .name = "Editor",
     .kind = TControlKind::Memo,
     .left = 8,
     .top = 24,
     .width = 313,
     .height = 345,
     .tabOrder = 0,
     .text = "",
     .font = TFontLayout{"Lucida Console", true, 15, false}},
    {.control = TControl::SectionBox,
     .name = "SectionBox",
     .kind = TControlKind::ComboBox,
     .left = 8,
     .top = 392,
     .width = 305,
     .height = 24,
     .tabOrder = 1,
     .text = ""},
    {.control = TControl::GridButton,
     .name = "GridButton",
     .kind = TControlKind::Button,
     .left = 8,
     .top = 488,
     .width = 110,
     .height = 31,
     .tabOrder = 3,
     .text = "BLAD script...",
     .hint = "Skapa rutn\xE4t / blad enligt definition",
     .showsHint = true,
     .makes = TOutputKindId::Grid},
    {.control = TControl::OutputMemo,
     .name = "OutputMemo",
     .kind = TControlKind::OutputMemo,
     .left = 0,
     .top = 527,
     .width = 722,
     .height = 125,
     .tabOrder = 7,
     .text = "Utdata - f\xE4rdigt skript visas h\xE4r och sparas i katalogen ovan...",
     .anchoredBottom = true},
    {.control = TControl::CrossButton,
     .name = "CrossButton",
     .kind = TControlKind::Button,
     .left = 128,
     .top = 488,
     .width = 110,
     .height = 31,
     .tabOrder = 4,
     .text = "KRYSS script...",
     .hint = "L\xE4gg till koordinatkryss enligt definition",
     .showsHint = true,
     .makes = TOutputKindId::Cross},
    {.control = TControl::SaveButton,
     .name = "SaveButton",
     .kind = TControlKind::Button,
     .left = 248,
     .top = 488,
     .width = 110,
     .height = 31,
     .tabOrder = 5,
     .text = "SAVE script...",
     .hint = "Spara ritningar fr\xE5n mall, NrUrval= !!",
     .showsHint = true,
     .makes = TOutputKindId::Save},
    {.control = TControl::PlotButton,
     .name = "PlotButton",
     .kind = TControlKind::Button,
     .left = 368,
     .top = 488,
     .width = 149,
     .height = 31,
     .tabOrder = 6,
     .text = "SAVE / PLOT script...",
     .hint = "Spara ritningar och plotta till din plotterinst\xE4llning, NrUrval= !!",
     .showsHint = true,
     .makes = TOutputKindId::Plot},
    {.control = TControl::FolderBox,
     .name = "FolderBox",
     .kind = TControlKind::Edit,
     .left = 8,
     .top = 440,
     .width = 305,
     .height = 24,
     .tabOrder = 2,
     .text = "c:\\temp\\"},
    {.control = TControl::NrUrvalButton,
     .name = "NrUrvalButton",
     .kind = TControlKind::Button,
     .left = 568,
     .top = 488,
     .width = 149,
     .height = 31,
     .tabOrder = 9,
     .text = "NrUrval text",
     .hint = "Skapa nrurval str\xE4ng f\xF6r alla nummer...",
     .showsHint = true,
     .makes = TOutputKindId::CellList},
}};

// A hex escape takes in every hex digit that follows it, so a letter after "\xE4" must not be a-f
// or A-F, nor a digit, unless the literal is split in two. The stated size has to follow the
// number of lines: too small fails to compile, too large adds empty lines at the end.
const std::array<std::string_view, 63> kLegend = {
    "              R",
    "                        ",
    "        |     K     |   ",
    "     ---+-----------+---",
    "        |H         H|   ",
    "        |     B     |   ",
    "  R    K|     C    K|   ",
    "        |           |   ",
    "        |H    K    H|   ",
    "     ---+-----------+---",
    "        |           |   ",
    "  XoYo                  ",
    "",
    "Xo=[Start rutn\xE4t, LowerLeft, x]",
    "Yo=[Start rutn\xE4t, LowerLeft, y]",
    "Xd=[Avst\xE5nd mellan konnektionslinjer, x-led]",
    "Yd=[Avst\xE5nd mellan konnektionslinjer, y-led]",
    "Xn=[Antal linjer i x-led]",
    "Yn=[Antal linjer i y-led]",
    "Xl=[Labels i x-led, default 123..9ABC..]",
    "Yl=[Labels i y-led, default 123..9ABC..]",
    "",
    "Xs=[Avst\xE5nd mellan koordinatkryss]",
    "Ys=[Avst\xE5nd mellan koordinatkryss]",
    "",
    "LayL=[Layer f\xF6r konnektionslinjer]",
    "LayS=[Layer f\xF6r kryss]",
    "",
    "LayC=[Layer rutn\xE4tsbeteckningar, centrum]",
    "TextC=[Texth\xF6jd, centrum, default 2]",
    "PrefixC=[Prefix rutn\xE4t, default sektion]",
    "",
    "LayB=[Layer, centrum storbeteckningar]",
    "TextB=[Texth\xF6jd, default 0.4*Xd]",
    "",
    "LayK=[Layer f\xF6r text konnektionslinjer]",
    "TextK=[Texth\xF6jd, konnektionsbeteckningar]",
    "PrefixK=[Prefix konnektionslinjer, default KL]",
    "DecK=[Decimaler, default 0]",
    "DivK=[Dividera med, default 1]",
    "",
    "LayH=[Layer f\xF6r h\xF6rnbeteckningar]",
    "TextH=[Texth\xF6jd, h\xF6rn, default 1]",
    "PrefixH=[Prefix h\xF6rn, default sektion]",
    "",
    "LayR=[Layer f\xF6r rubriker]",
    "TextR=[Texth\xF6jd, rubriker, default 5]",
    "",
    "Lay*: Default 0, ange '-' f\xF6r att inte rita",
    "",
    "UCS=[Koordinatsystem modelspace, default inget]",
    "UCS-PS=[Koordinatsystem paperspace, default inget]",
    "UCS-PS-Skala=[Skala f\xF6r koordinater i paperspace, default=1]",
    "BlockKeyplanNr=[Block med markering i keyplan, default S-KEYPLAN-NR]",
    "BlockStamp=[Block med st\xE4mpel(text) 1 attr, default S-STAMP-NR]",
    "BlockStampX=[Ins\xE4ttningspunkt X, default 413]",
    "BlockStampY=[Ins\xE4ttningspunkt Y, default 0]",
    "DwgPrefix=[Filnamnsprefix]",
    "DwgSuffix=[Filnamnssuffix]",
    "NrPrefix=[Filnamnsprefix]",
    "NrSuffix=[Filnamnssuffix]",
    "NrUrval=[Spara ned endast dessa rutor]",
    "",
};

// Controls without an entry keep the text and hint of their layout row, as NrUrvalButton does. The
// access keys here are I, H, U, S and M. They must stay distinct among the labels, since
// AccessKeyTarget stops at the first label that matches.
const std::array<TCaption, 9> kCaptions = {{
    {TControl::EditorLabel, "1. &Input / indata", "Use windows-ini-file-format [Section] etc..."},
    {TControl::HelpLabel, "&Help / hj\xE4lptext", "Click to link web-help-page"},
    {TControl::SectionLabel, "2. &Use section / anv\xE4nd indata",
     "Use this section of input to generate script"},
    {TControl::FolderLabel, "&Script folder / utdata katalog",
     "Save output scripts to this folder"},
    {TControl::ScriptLabel, "3. &Make script",
     "Click button to make a autocad script in the above folder"},
    {TControl::GridButton, "RUTN\xC4T", "Make script to produce square"},
    {TControl::CrossButton, "KRYSS", "Make script to produce coordinate cross"},
    {TControl::SaveButton, "SAVE", "Make script to pan and save dwg drawings"},
    {TControl::PlotButton, "SAVE/PLOT", "Make script to pan and save + plot dwg drawings"},
}};

} // namespace

const TWindowLayout& WindowLayout() {
    return kWindow;
}

// The span's length is part of its type, so it must equal the array's size. Raising ControlCount
// without adding a row still compiles, but leaves a zeroed last row that reads as a second Legend
// with tab order 0, and TabOrder would then put it in the Editor's place.
std::span<const TControlLayout, ControlCount> ControlLayouts() {
    return kControls;
}

// Searches rather than indexes, because the rows stand in creation order and not in enum order:
// TControl::Editor has the value 1, but row 1 is SectionLabel.
const TControlLayout& ControlLayout(TControl control) {
    // The result is dereferenced without a test for the end, which relies on every TControl value
    // having a row.
    return *std::find_if(kControls.begin(), kControls.end(),
                         [control](const TControlLayout& c) { return c.control == control; });
}

// Each row's tabOrder is used directly as an index, so the numbers from 0 up must be distinct and
// below 10. They now run from 0 (Editor) to 9 (NrUrvalButton) and fill the array exactly.
std::array<TControl, 10> TabOrder() {
    // Zeroed slots read as Legend, the first enumerator, so a gap in the numbering would show up
    // as an extra Legend and not as an empty place.
    std::array<TControl, 10> order{};
    for (const TControlLayout& c : kControls)
        if (c.tabOrder >= 0) order[static_cast<std::size_t>(c.tabOrder)] = c.control;
    // Labels have -1 and were passed over, which also keeps the cast to an unsigned index from
    // wrapping.
    return order;
}

std::span<const std::string_view> LegendLines() {
    return kLegend;
}

// Three controls get their text from elsewhere than their layout row; the rest fall through to the
// row. Marks such as "&" are left in, for the caller to interpret.
std::string InitialText(TControl control) {
    switch (control) {
    case TControl::Legend: {
        std::string text;
        // The last legend line is empty and gets its line end too, so the text closes with a blank
        // line.
        for (std::string_view line : kLegend) {
            text += line;
            text += "\r\n";
        }
        return text;
    }
    case TControl::Editor:
        return ExampleDefinitions();
    // The text in FolderBox's own row is not consulted here, so changing that row does not change
    // the folder offered.
    case TControl::FolderBox:
        return FirstOutputFolder();
    default:
        return std::string(ControlLayout(control).text);
    }
}

std::span<const TCaption> StartupCaptions() {
    return kCaptions;
}

char AccessKey(std::string_view caption) {
    // Stopping one short of the end means a trailing "&" marks nothing and the next character can
    // be read without a check. Written as i + 1 < size, the test also holds for an empty caption,
    // where size - 1 would wrap.
    for (std::size_t i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != '&') continue;
        if (caption[i + 1] == '&') {
            // Steps over the second "&" of a pair, which would otherwise count as a mark: "&&x"
            // would give X. In "A && &b" the pair is passed and the result is B.
            ++i;
            continue;
        }
        const char key = caption[i + 1];
        // Only a-z are folded. Other characters, including Windows-1252 letters above 127, come
        // back unchanged.
        return key >= 'a' && key <= 'z' ? static_cast<char>(key - 'a' + 'A') : key;
    }
    return 0;
}

std::string CaptionText(std::string_view caption) {
    std::string shown;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        // One step serves both cases: the "&" is dropped and the character after it is copied
        // without being examined. "R&&&D" thus becomes "R&D": the second "&" is copied, then the
        // third is dropped before D. A trailing "&" has nothing after it and is kept.
        if (caption[i] == '&' && i + 1 < caption.size()) ++i;
        shown += caption[i];
    }
    return shown;
}

std::optional<TControl> AccessKeyTarget(char key) {
    // Folded in the same way as in AccessKey, so that the comparison below ignores case for a-z.
    if (key >= 'a' && key <= 'z') key = static_cast<char>(key - 'a' + 'A');
    // AccessKey returns 0 for a caption without a mark, so a zero key would otherwise match such a
    // label.
    if (key == 0) return std::nullopt;
    for (const TControlLayout& c : kControls) {
        if (c.kind != TControlKind::Label) continue;
        std::string_view caption = c.text;
        // A start-up caption overrides the row's text, so keys of replaced captions stop working:
        // K from "&Katalog" leads nowhere, while "s" becomes S and reaches FolderBox through
        // "&Script folder".
        for (const TCaption& startup : kCaptions)
            if (startup.control == c.control) caption = startup.caption;
        // The first match ends the search even if that label has no focus control: H matches
        // HelpLabel and gives nothing.
        if (AccessKey(caption) == key) return c.focusControl;
    }
    return std::nullopt;
}

std::optional<TControl> LabelledControl(TControl label) {
    const TControlLayout& layout = ControlLayout(label);
    if (layout.kind != TControlKind::Label) return std::nullopt;
    // The focus control comes first; the two labels named below have none in their rows. Giving
    // them one would change this answer and also make their access keys move the focus.
    if (layout.focusControl) return layout.focusControl;
    if (label == TControl::HelpLabel) return TControl::Legend;
    if (label == TControl::ScriptLabel) return TControl::OutputMemo;
    // Each present label is answered above, so this is reached only by a label added without a
    // focus control or a case of its own.
    return std::nullopt;
}
