// Choosing cells by Ctrl+click in the picture: the section's NrUrval with the clicked
// cell's label added or taken out, as the user would type it. NrUrval chooses a cell when
// its label occurs anywhere in the text (CellSelection.h), so a change may choose or leave
// out other cells too, and some cells cannot be left out by taking out one label: the
// choice says so.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "definitions/SheetDefinition.h"

// The NrUrval the section reads from `definitions` (the editor's text): the section's own
// key, or its fallback section's, whole (also beyond the length the reader cuts values to);
// empty when neither has one.
std::string SectionNrUrval(std::string_view definitions, std::string_view section);

struct TCellChoice {
    // NrUrval's new text; nothing when it stays as it is.
    std::optional<std::string> nrUrval;
    // For the foot bar: why nothing changed, or which other cells changed with the clicked
    // one; empty when there is nothing to tell.
    std::string note;
};

// A Ctrl+click on the cell `label` of the grid `def` with NrUrval `nrUrval`:
//  - an empty NrUrval (every cell chosen) becomes a list of that one cell;
//  - a cell not chosen is added at the end, in the cell list's form ("label,");
//  - a chosen cell's own items are taken out (only whole items: "KA1" out of
//    "KA12,KA1," leaves "KA12,"), and the note says when it stays chosen as part of
//    another item;
//  - nothing changes, and the note says why, when a chosen cell has no item of its own,
//    when no item would be left (an empty NrUrval chooses every cell), or when the text
//    would grow past what the reader keeps.
TCellChoice ToggledCellChoice(const TSheetDefinition& def, std::string_view nrUrval,
                              std::string_view label);
