// The output memo's context menu, the same in both front ends.
#pragma once

#include <array>
#include <optional>
#include <string_view>

enum class TMemoCommand { Preview, ExportIndex, Copy, SelectAll };

// The item that writes the sheet index; the picture window's menu offers it too. Items are
// in both languages, as the window's captions: "English / svenska".
inline constexpr std::string_view ExportSheetIndexCaption =
    "Export sheet &index / exportera bladindex\x85";

struct TMemoMenuItem {
    std::optional<TMemoCommand> command; // none: a separator
    std::string_view caption;            // Windows-1252; "&" marks the access key
    bool needsSelection = false;         // greyed while nothing is selected
};

// In order. The first item is highlighted when the menu opens, so Return chooses the
// preview, the memo's main use.
inline constexpr std::array<TMemoMenuItem, 5> OutputMemoMenu = {{
    {TMemoCommand::Preview, "&F\xF6rhandsgranska / Preview", false},
    {TMemoCommand::ExportIndex, ExportSheetIndexCaption, false},
    {std::nullopt, "", false},
    {TMemoCommand::Copy, "&Copy / kopiera", true},
    {TMemoCommand::SelectAll, "Select &All / markera allt", false},
}};
