// The preview options of a script made from a sheet definition: what the command line
// and both windows pass to PreviewSvg after a generator has run.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "definitions/SheetDefinition.h"
#include "preview/Picture.h"
#include "preview/PreviewSvg.h"
#include "preview/ScriptReader.h"
#include "scripts/OutputFrame.h"
#include "scripts/OutputKinds.h"

// The title of the kind, the section, the definition's grid (cells labelled as the save
// script labels them; cells left out marked for the save scripts) and the blocks the
// kind inserts with their attribute counts: the cross and corner blocks two (Y and X),
// the key-plan and stamp blocks one. `def` is the definition the generator resolved.
TPreviewOptions PreviewOptionsFor(TOutputKindId kind, const TSheetDefinition& def,
                                  std::string_view section);

// A generator's sink that reads its script back as it is made, keeping none of it, for
// the picture of it. The blocks whose attribute values the reader takes are those of
// `def`, the definition the generator resolves, which is complete before its first byte.
class TPreviewScriptSink final : public TOutputSink {
public:
    TPreviewScriptSink(TOutputKindId kind, const TSheetDefinition& def, std::string_view section)
        : kind_(kind), def_(def), section_(section) {}
    void Write(std::string_view bytes) override { Reader().Feed(bytes); }
    // The scene of the whole script, once the generator is done, with `area` drawn under it.
    std::shared_ptr<const TPictureScene> Scene(std::shared_ptr<const TArea> area = nullptr);

private:
    TScriptStreamReader& Reader();
    TOutputKindId kind_;
    const TSheetDefinition& def_;
    std::string section_;
    std::optional<TScriptStreamReader> reader_;
};
