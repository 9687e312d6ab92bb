// The preview options of a script made from a sheet definition: what the command line
// and both windows pass to PreviewSvg after a generator has run.
#pragma once

#include <string_view>

#include "definitions/SheetDefinition.h"
#include "preview/PreviewSvg.h"
#include "scripts/OutputKinds.h"

// The title of the kind, the section, the definition's grid (cells labelled as the save
// script labels them; cells left out marked for the save scripts) and the blocks the
// kind inserts with their attribute counts: the cross and corner blocks two (Y and X),
// the key-plan and stamp blocks one. `def` is the definition the generator resolved.
TPreviewOptions PreviewOptionsFor(TOutputKindId kind, const TSheetDefinition& def,
                                  std::string_view section);
