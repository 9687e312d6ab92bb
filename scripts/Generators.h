// The four generators. Each resolves the request's section into `def` (which keeps
// its values when the section is empty) and returns the file to write; WriteOutput
// then shows and writes it. Failures throw TScriptError with the user's message.
#pragma once

#include <cstdint>
#include <optional>

#include "definitions/SheetDefinition.h"
#include "scripts/OutputFrame.h"

TScriptOutput MakeGridScript(const TRequest& request, TSheetDefinition& def);
// Nothing when the cross spacing Xs or Ys is 0.
std::optional<TScriptOutput> MakeCrossScript(const TRequest& request, TSheetDefinition& def);
// Plots too when request.plotAfterSave.
TScriptOutput MakeSaveScript(const TRequest& request, TSheetDefinition& def);
TScriptOutput MakeNrUrvalText(const TRequest& request, TSheetDefinition& def);

// The cross arithmetic, in 80-bit extended precision, exposed for tests.
// Index of the last cross of a cell along one axis, for a grid starting at `origin`
// with cells of `size` and crosses every `spacing` (not 0); negative means no cross.
std::int64_t LastCrossIndex(double origin, std::int32_t size, std::int32_t spacing);
// Position of the first cross of the cell with index `cell` along that axis.
// Saturates at the limits of 64 bits (only for origins beyond about 9.2e18).
std::int64_t FirstCrossPosition(double origin, std::int32_t size, std::int32_t spacing,
                                std::int64_t cell);
