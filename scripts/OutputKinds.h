// The five outputs a user can ask for: one table for the command line and both windows.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "definitions/SheetDefinition.h"
#include "scripts/OutputFrame.h"

enum class TOutputKindId { Grid, Cross, Save, Plot, CellList };

struct TOutputKind {
    TOutputKindId id;
    std::string_view cliName;     // the command line's word for it
    std::string_view kindWord;    // in the file name, between section and time stamp
    std::string_view extension;   // of the file name
    bool plots;                   // the save script that also plots
    std::string_view description; // the command line's help text
    // Resolves the request's section into `def` and makes the file; nothing when the
    // definitions ask for no output (a cross spacing of 0).
    std::optional<TScriptOutput> (*generate)(const TRequest& request, TSheetDefinition& def);
};

// In the order of the window's buttons.
const std::array<TOutputKind, 5>& OutputKinds();
const TOutputKind& OutputKind(TOutputKindId id);

// The kind's file name for the request: ScriptFileName with the kind's word and extension.
std::string OutputFileName(const TRequest& request, TOutputKindId id);
