// The four generators. Each resolves the request's section into `def` (which keeps
// its values when the section is empty) and returns the file to write; WriteOutput
// then shows and writes it. Failures throw TScriptError with the user's message.
#pragma once

#include <optional>

#include "definitions/SheetDefinition.h"
#include "scripts/OutputFrame.h"

TScriptOutput MakeGridScript(const TRequest& request, TSheetDefinition& def);
// Nothing when the cross spacing Xs or Ys is 0.
std::optional<TScriptOutput> MakeCrossScript(const TRequest& request, TSheetDefinition& def);
// Plots too when request.plotAfterSave.
TScriptOutput MakeSaveScript(const TRequest& request, TSheetDefinition& def);
TScriptOutput MakeNrUrvalText(const TRequest& request, TSheetDefinition& def);
