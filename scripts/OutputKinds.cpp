/*
 * Keeps one constant row per output kind, which pairs its names and flags with the generator to
 * call. A caller finds a row by id or walks the table, then calls its generate pointer.
 */
#include "scripts/OutputKinds.h"

#include "scripts/Generators.h"

namespace {

// Fits a generator that returns a plain output to the optional signature of generate;
// MakeCrossScript goes into the table without it.
template <TScriptOutput (*Make)(const TRequest&, TSheetDefinition&)>
std::optional<TScriptOutput> Always(const TRequest& request, TSheetDefinition& def) {
    return Make(request, def);
}

// Rows must stay in the order of TOutputKindId, because OutputKind uses the id as index: Plot is 3
// and gets the fourth row.
const std::array<TOutputKind, 5> kKinds = {{
    {TOutputKindId::Grid, "grid", "_Blad_", ".scr", false, "Write the grid script (_Blad_)",
     &Always<MakeGridScript>},
    {TOutputKindId::Cross, "cross", "_Kryss_", ".scr", false,
     "Write the coordinate-cross script (_Kryss_)", &MakeCrossScript},
    {TOutputKindId::Save, "save", "_Save_", ".scr", false, "Write the save script (_Save_)",
     &Always<MakeSaveScript>},
    {TOutputKindId::Plot, "plot", "_Save_", ".scr", true,
     "Write the save script that also plots (_Save_)", &Always<MakeSaveScript>},
    {TOutputKindId::CellList, "nrurval", "_NrUrval_", ".txt", false,
     "Write the list of all cell labels (_NrUrval_)", &Always<MakeNrUrvalText>},
}};

} // namespace

const std::array<TOutputKind, 5>& OutputKinds() {
    return kKinds;
}

const TOutputKind& OutputKind(TOutputKindId id) {
    return kKinds[static_cast<std::size_t>(id)];
}

std::string OutputFileName(const TRequest& request, TOutputKindId id) {
    const TOutputKind& kind = OutputKind(id);
    return ScriptFileName(request.folder, request.section, kind.kindWord, kind.extension,
                          request.now);
}
