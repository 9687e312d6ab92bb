// `select` on the largest grid the scripts accept (1000 x 1000 cells) with an area of
// 10,000 vertices: the GeoJSON read, the overlap of every cell and the list with what it
// chooses besides, as the command does it; time and the heap at its peak.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "definitions/Area.h"
#include "definitions/IniFile.h"
#include "definitions/SheetDefinition.h"
#include "HeapPeak.h"
#include "scripts/AreaCells.h"
#include "scripts/AreaSelection.h"

namespace {

// A ragged ring around the grid's middle, reaching past two of its sides, with a hole:
// its edges cross about a third of the grid's rows and columns many times over.
std::string AreaText(int vertices) {
    constexpr double kPi = 3.14159265358979323846;
    std::string text = R"({"type":"Polygon","coordinates":[[)";
    for (int k = 0; k <= vertices; ++k) {
        const double angle = 2 * kPi * (k % vertices) / vertices;
        const double radius =
            45000 * (0.8 + 0.15 * std::sin(37 * angle) + 0.05 * std::sin(401 * angle));
        text += (k ? ",[" : "[") + std::to_string(60000 + radius * std::cos(angle)) + "," +
                std::to_string(50000 + radius * std::sin(angle)) + "]";
    }
    text += R"(],[[40000,40000],[40000,60000],[60000,60000],[60000,40000],[40000,40000]]]})";
    return text;
}

// With `hint`, the further cells the list chooses as NrUrval too, as the command says them.
void Select(benchmark::State& state, bool hint) {
    const int vertices = static_cast<int>(state.range(0));
    const std::string text = AreaText(vertices);
    TSheetDefinition def;
    LoadSheetDefinition(def, "Big",
                        TIniFile::FromBytes("[Big]\r\nXd=100\r\nYd=100\r\nXn=1000\r\nYn=1000\r\n"),
                        '.');
    std::size_t peak = 0, chosen = 0;
    for (auto _ : state) {
        StartHeapPeak();
        {
            const TAreaRead read = ReadGeoJsonArea(text);
            const TAreaCells cells(*read.area);
            if (hint) {
                const TAreaChoice choice = ChooseAreaCells(def, cells);
                benchmark::DoNotOptimize(choice.list.data());
                chosen = choice.count;
            } else {
                const std::string list = AreaCellList(def, cells);
                benchmark::DoNotOptimize(list.data());
                chosen = static_cast<std::size_t>(std::count(list.begin(), list.end(), ','));
            }
        }
        peak = std::max(peak, HeapPeakSinceStart());
    }
    state.counters["cells"] =
        benchmark::Counter(1e6, benchmark::Counter::kIsIterationInvariantRate);
    state.counters["chosen"] = static_cast<double>(chosen);
    state.counters["area_kB"] = static_cast<double>(text.size()) / 1e3;
    state.counters["peak_heap_MB"] = static_cast<double>(peak) / 1e6;
}
void BM_Select1M(benchmark::State& state) {
    Select(state, true);
}
BENCHMARK(BM_Select1M)->Arg(10000)->Arg(1000)->Unit(benchmark::kMillisecond);

// The cells alone: read, overlap and list, without the further cells of the hint.
void BM_SelectList1M(benchmark::State& state) {
    Select(state, false);
}
BENCHMARK(BM_SelectList1M)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
