// The picture window's menu bar, the same in both front ends.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "scripts/OutputKinds.h"
#include "window/OutputMemoMenu.h"

enum class TPictureCommand {
    ShowKind,
    OpenSvgInBrowser,
    ExportSheetIndex,
    Home,
    ChooseAreaCells, // NrUrval from the cells under the area
    FitGridToArea,   // Xo, Yo, Xn, Yn from the area's extent
};

struct TPictureMenuItem {
    std::string_view menu;                  // the menu bar's caption it sits under
    std::optional<TPictureCommand> command; // none: a separator
    std::string_view caption;               // Windows-1252; "&" marks the access key
    std::optional<TOutputKindId> kind;      // ShowKind: the kind, a radio item
};

// In order; items of one menu stay together.
inline constexpr std::array<TPictureMenuItem, 11> PictureMenu = {{
    {"&Visa / View", TPictureCommand::ShowKind, "&Rutn\xE4t / Grid", TOutputKindId::Grid},
    {"&Visa / View", TPictureCommand::ShowKind, "&Kryss / Crosses", TOutputKindId::Cross},
    {"&Visa / View", TPictureCommand::ShowKind, "&Save", TOutputKindId::Save},
    {"&Visa / View", TPictureCommand::ShowKind, "Save / &Plot", TOutputKindId::Plot},
    {"&Visa / View", std::nullopt, "", std::nullopt},
    {"&Visa / View", TPictureCommand::Home, "&Hela / Fit all\tHome", std::nullopt},
    {"&Visa / View", std::nullopt, "", std::nullopt},
    {"&Visa / View", TPictureCommand::OpenSvgInBrowser,
     "&Open as SVG in the browser / \xF6ppna som SVG i webbl\xE4saren", std::nullopt},
    {"&Visa / View", TPictureCommand::ExportSheetIndex, ExportSheetIndexCaption, std::nullopt},
    {"&Area / omr\xE5"
     "de",
     TPictureCommand::ChooseAreaCells,
     "&Choose the cells under the area / v\xE4lj rutorna under omr\xE5"
     "det",
     std::nullopt},
    {"&Area / omr\xE5"
     "de",
     TPictureCommand::FitGridToArea,
     "&Fit the grid to the area / anpassa rutn\xE4tet till omr\xE5"
     "det",
     std::nullopt},
}};

// Whether a command needs the section's area (greyed without one).
inline constexpr bool NeedsArea(TPictureCommand command) {
    return command == TPictureCommand::ChooseAreaCells || command == TPictureCommand::FitGridToArea;
}
