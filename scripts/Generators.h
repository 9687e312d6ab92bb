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

// The generators' size guards, each on a resolved definition: throws TScriptError with
// the message its generator refuses `def` with when the output would be too large, before
// any of it is built. The definition check calls them, so that it reports what the
// generators refuse, with the same numbers. `limit` is a request's own tighter line limit
// (TRequest::lineLimit), none for the generators' own.
void CheckGridScriptSize(const TSheetDefinition& def,
                         const std::optional<TRequest::TLineLimit>& limit = std::nullopt);
// For a cross spacing other than 0 (with 0 the cross script produces nothing).
void CheckCrossScriptSize(const TSheetDefinition& def,
                          const std::optional<TRequest::TLineLimit>& limit = std::nullopt);
// The save script's, or with `plotAfterSave` the plot script's. With a selection that may
// choose few enough cells of a large grid, the chosen cells are counted.
void CheckSaveScriptSize(const TSheetDefinition& def, bool plotAfterSave,
                         const std::optional<TRequest::TLineLimit>& limit = std::nullopt);
void CheckNrUrvalTextSize(const TSheetDefinition& def);

// The cross arithmetic, in 80-bit extended precision, exposed for tests.
// Index of the last cross of a cell along one axis, for a grid starting at `origin`
// with cells of `size` and crosses every `spacing` (not 0); negative means no cross.
std::int64_t LastCrossIndex(double origin, std::int32_t size, std::int32_t spacing);
// Position of the first cross of the cell with index `cell` along that axis.
// Saturates at the limits of 64 bits (only for origins beyond about 9.2e18).
std::int64_t FirstCrossPosition(double origin, std::int32_t size, std::int32_t spacing,
                                std::int64_t cell);
