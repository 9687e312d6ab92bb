// The picture window's menu bar, the same in both front ends.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "scripts/OutputKinds.h"
#include "window/OutputMemoMenu.h"

enum class TPictureCommand { ShowKind, OpenSvgInBrowser, ExportSheetIndex, Home };

struct TPictureMenuItem {
    std::string_view menu;                  // the menu bar's caption it sits under
    std::optional<TPictureCommand> command; // none: a separator
    std::string_view caption;               // Windows-1252; "&" marks the access key
    std::optional<TOutputKindId> kind;      // ShowKind: the kind, a radio item
};

// In order; items of one menu stay together.
inline constexpr std::array<TPictureMenuItem, 9> PictureMenu = {{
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
}};
