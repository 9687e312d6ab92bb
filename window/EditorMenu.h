// The definition editor's context menu in the Win32 window, whose edit control's own menu
// knows only its one undo step.
#pragma once

#include <array>
#include <optional>
#include <string_view>

enum class TEditorCommand { Undo, Redo, Cut, Copy, Paste, Delete, SelectAll };

// What an item needs to be offered; otherwise it is greyed.
enum class TEditorItemNeeds { Nothing, Undo, Redo, Selection, Clipboard };

struct TEditorMenuItem {
    std::optional<TEditorCommand> command; // none: a separator
    std::string_view caption;              // Windows-1252, "English / svenska"; "&": access key
    TEditorItemNeeds needs = TEditorItemNeeds::Nothing;
};

inline constexpr std::array<TEditorMenuItem, 9> EditorMenu = {{
    {TEditorCommand::Undo, "&Undo / \xE5ngra", TEditorItemNeeds::Undo},
    {TEditorCommand::Redo, "&Redo / g\xF6r om", TEditorItemNeeds::Redo},
    {std::nullopt, "", TEditorItemNeeds::Nothing},
    {TEditorCommand::Cut, "Cu&t / klipp ut", TEditorItemNeeds::Selection},
    {TEditorCommand::Copy, "&Copy / kopiera", TEditorItemNeeds::Selection},
    {TEditorCommand::Paste, "&Paste / klistra in", TEditorItemNeeds::Clipboard},
    {TEditorCommand::Delete, "&Delete / ta bort", TEditorItemNeeds::Selection},
    {std::nullopt, "", TEditorItemNeeds::Nothing},
    {TEditorCommand::SelectAll, "Select &All / markera allt", TEditorItemNeeds::Nothing},
}};
