/*
 * Turns an output kind, a resolved sheet definition and a section name into the options a preview
 * is drawn with, and reads a generator's script back into a scene while it is being written. The
 * sink takes the blocks from those options when its first bytes arrive, and works the options out
 * again when the scene is built. It holds the definition by reference, so the definition has to
 * outlive the sink.
 */
#include "preview/PreviewOptions.h"

#include <memory>
#include <string>

#include "definitions/CellLabel.h"
#include "scripts/CellSelection.h"

namespace {

std::string_view Title(TOutputKindId kind) {
    switch (kind) {
    case TOutputKindId::Grid:
        return "grid script (_Blad_)";
    case TOutputKindId::Cross:
        return "cross script (_Kryss_)";
    case TOutputKindId::Save:
        return "save script (_Save_)";
    case TOutputKindId::Plot:
        return "save and plot script (_Save_)";
    case TOutputKindId::CellList:
        break;
    }
    return "cell list (_NrUrval_)";
}

} // namespace

TPreviewOptions PreviewOptionsFor(TOutputKindId kind, const TSheetDefinition& def,
                                  std::string_view section) {
    TPreviewOptions options;
    options.title = Title(kind);
    options.section = section;
    const bool saves = kind == TOutputKindId::Save || kind == TOutputKindId::Plot;
    TPreviewGrid grid;
    grid.xo = def.Xo;
    grid.yo = def.Yo;
    grid.xd = def.Xd;
    grid.yd = def.Yd;
    grid.xn = def.Xn;
    grid.yn = def.Yn;
    grid.markLeftOut = saves;
    // The function captures the definition by value, so the options can outlive `def`.
    grid.cellLabel = [def](std::int64_t column, std::int64_t row) {
        return CellLabel(def, def.PrefixC, column, row);
    };
    if (!saves && !def.NrUrval.empty()) {
        // The save scripts show the choice by their walk; the other views by the labels.
        auto selection = std::make_shared<const TCellSelection>(def.NrUrval);
        grid.chosen = [def, selection](std::int64_t column, std::int64_t row) {
            return selection->Chosen(CellLabel(def, def.PrefixC, column, row));
        };
    }
    options.grid = std::move(grid);
    if (kind == TOutputKindId::Cross) {
        for (const std::string* block : {&def.KK, &def.KKLB, &def.KKLT, &def.KKRB, &def.KKRT})
            options.blocks.push_back({*block, 2});
    } else if (saves) {
        options.blocks.push_back({def.BlockKeyplanNr, 1});
        options.blocks.push_back({def.BlockStamp, 1});
    }
    return options;
}

TScriptStreamReader& TPreviewScriptSink::Reader() {
    // Made at the first call and not in the constructor, when the definition may not be resolved
    // yet; the blocks are fixed from then on.
    if (!reader_) reader_.emplace(PreviewOptionsFor(kind_, def_, section_).blocks);
    return *reader_;
}

std::shared_ptr<const TPictureScene> TPreviewScriptSink::Scene(std::shared_ptr<const TArea> area) {
    TPreviewOptions options = PreviewOptionsFor(kind_, def_, section_);
    options.area = std::move(area);
    return BuildPictureScene(Reader(), std::move(options));
}
