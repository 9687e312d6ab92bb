// The sheet index of a grid of a million cells (1000 x 1000, the largest grid the scripts
// accept) in each format, beside the cell list of the same grid, which walks the same
// labels: cells/s, the output's size, and the heap at its peak over that size. Also the
// GeoJSON of the section that bench/against-copy.py writes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "DefinitionFile.h"
#include "definitions/SheetDefinition.h"
#include "HeapPeak.h"
#include "scripts/Generators.h"
#include "scripts/SheetIndex.h"
#include "tests/support/ExampleRequest.h"

namespace {

// The sample section R-Test-1:200 enlarged, with its drawing names and a selection.
const std::string kDefinitions = "[Big]\r\nXo=1650\r\nYo=2550\r\nXd=120\r\nYd=100\r\nXn=1000\r\n"
                                 "Yn=1000\r\nLayC=AFR05T-C\r\nLayL=AFR03\r\nTextC=5\r\n"
                                 "DwgPrefix=R0-11-\r\nDwgSuffix=(A3)\r\nNrUrval=B11,B21,B31\r\n"
                                 "Crs=EPSG:3006\r\n";

// The section of bench/against-copy.py's index row: no drawing names of its own and no
// selection, so that no cell's label need be made.
const std::string kPlain = "[Big]\r\nXo=1650\r\nYo=2550\r\nXd=120\r\nYd=100\r\nXn=1000\r\n"
                           "Yn=1000\r\nLayC=AFR05T-C\r\nTextC=5\r\nCrs=EPSG:3006\r\n";

template <class TMake>
void Measure(benchmark::State& state, TMake make, const std::string& definitions = kDefinitions) {
    const TDefinitionFile file(definitions);
    const TRequest request = ExampleRequest("Big", file.Path());
    std::size_t peak = 0, bytes = 0;
    for (auto _ : state) {
        StartHeapPeak();
        {
            TSheetDefinition def;
            const TScriptOutput output = make(request, def);
            benchmark::DoNotOptimize(output.text.data());
            bytes = output.text.size();
        }
        peak = std::max(peak, HeapPeakSinceStart());
    }
    state.counters["cells"] =
        benchmark::Counter(1e6, benchmark::Counter::kIsIterationInvariantRate);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.counters["output_MB"] = static_cast<double>(bytes) / 1e6;
    state.counters["peak_heap_MB"] = static_cast<double>(peak) / 1e6;
    state.counters["peak_per_output"] = static_cast<double>(peak) / static_cast<double>(bytes);
}

void BM_CellList1M(benchmark::State& state) {
    Measure(state, MakeNrUrvalText);
}
BENCHMARK(BM_CellList1M)->Unit(benchmark::kMillisecond);

void BM_Index1M(benchmark::State& state, TIndexFormat format) {
    Measure(state, [format](const TRequest& request, TSheetDefinition& def) {
        return MakeSheetIndex(request, def, format);
    });
}
BENCHMARK_CAPTURE(BM_Index1M, GeoJson, TIndexFormat::GeoJson)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Index1M, Dxf, TIndexFormat::Dxf)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Index1M, Csv, TIndexFormat::Csv)->Unit(benchmark::kMillisecond);

void BM_Index1MPlainGeoJson(benchmark::State& state) {
    Measure(
        state,
        [](const TRequest& request, TSheetDefinition& def) {
            return MakeSheetIndex(request, def, TIndexFormat::GeoJson);
        },
        kPlain);
}
BENCHMARK(BM_Index1MPlainGeoJson)->Unit(benchmark::kMillisecond);

// Indexes too large to write: the time and heap of their refusal, which comes before
// anything is written (1,000 x 1,000 cells at 300-digit coordinates, 5,000 x 3,000 cells
// with long decimals, a 2,040-character DwgFormat).
void BM_IndexRefused(benchmark::State& state, const std::string& section, TIndexFormat format) {
    const TDefinitionFile file(
        "[Digits]\r\nXo=1" + std::string(299, '0') + "\r\nYo=1" + std::string(299, '0') +
        "\r\nXd=1\r\nYd=1\r\nXn=1000\r\nYn=1000\r\n"
        "[Decimals]\r\nXo=0.1234567890123\r\nYo=0.98765432101234\r\nXd=1\r\nYd=1\r\n"
        "Xn=5000\r\nYn=3000\r\n"
        "[Format]\r\nXn=1000\r\nYn=1000\r\nDwgFormat=" +
        std::string(2040, 'x') + "%s\r\n");
    const TRequest request = ExampleRequest(section, file.Path());
    std::size_t peak = 0;
    for (auto _ : state) {
        StartHeapPeak();
        TSheetDefinition def;
        try {
            MakeSheetIndex(request, def, format);
            state.SkipWithError("the index was made");
        } catch (const TScriptError&) {
        }
        peak = std::max(peak, HeapPeakSinceStart());
    }
    state.counters["peak_heap_MB"] = static_cast<double>(peak) / 1e6;
}
BENCHMARK_CAPTURE(BM_IndexRefused, Digits, std::string("Digits"), TIndexFormat::Csv)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_IndexRefused, Decimals, std::string("Decimals"), TIndexFormat::GeoJson)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_IndexRefused, Format, std::string("Format"), TIndexFormat::Csv)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
