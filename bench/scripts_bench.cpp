// Generation speed of the grid and cross scripts on large grids, and of the save script's
// cell selection and the cell list on a grid of a million cells, to memory only; and the
// speed of the preview of the large grid script.
// Counters: lines/s and bytes/s of produced text, the size of one output, and the
// process's peak resident memory (getrusage), to compare with the output size.
// Run one benchmark per process (--benchmark_filter) to read its peak memory alone.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <stdlib.h>
#include <string>
#include <system_error>
#include <unistd.h>

#include "base/Files.h"
#include "DefinitionFile.h"
#include "definitions/IniFile.h"
#include "definitions/SheetDefinition.h"
#include "preview/PreviewOptions.h"
#include "preview/PreviewSvg.h"
#include "scripts/Generators.h"
#include "scripts/OutputFrame.h"
#include "scripts/SheetIndex.h"
#include "tests/support/ExampleRequest.h"

namespace {

// The sample section R-Test-1:200, with its grid enlarged.
std::string Definitions(int columns, int rows) {
    return "[Big]\r\nXo=1650\r\nYo=2550\r\nXd=120\r\nYd=100\r\nXs=20\r\nYs=20\r\nXn=" +
           std::to_string(columns) + "\r\nYn=" + std::to_string(rows) +
           "\r\nLayB=AFR05T-B\r\nLayC=AFR05T-C\r\nLayH=AFR05T-H\r\nLayK=AFR05T-K\r\n"
           "LayL=AFR03\r\nLayR=AFR05T-R\r\nLayS=AFR11\r\nPrefixK=KONNEKTIONSLINJE\r\n"
           "TextB=35\r\nTextC=5\r\nTextH=0.5\r\nTextK=0.7\r\nTextR=24\r\n";
}

double PeakResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

// Size of one output; the text itself is released inside the timed loop, so that the
// peak memory is that of one generation.
struct TSize {
    std::size_t lines = 0;
    std::size_t bytes = 0;
};

TSize SizeOf(const std::string& text) {
    return {static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')), text.size()};
}

void Report(benchmark::State& state, TSize size) {
    state.counters["lines"] = benchmark::Counter(static_cast<double>(size.lines),
                                                 benchmark::Counter::kIsIterationInvariantRate);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size.bytes));
    state.counters["output_MB"] = static_cast<double>(size.bytes) / (1024.0 * 1024.0);
    state.counters["peak_rss_MB"] = PeakResidentMegabytes();
}

// Generates the output of `make` for the first section of `definitions` once per
// iteration and reports its speed and size.
template <class TMake>
void Measure(benchmark::State& state, const std::string& definitions, TMake make) {
    const TDefinitionFile file(definitions);
    const TRequest request = ExampleRequest("Big", file.Path());
    TSize size;
    for (auto _ : state) {
        TSheetDefinition def;
        TScriptOutput output = make(request, def);
        benchmark::DoNotOptimize(output.text.data());
        state.PauseTiming();
        if (size.bytes == 0) size = SizeOf(output.text);
        { const std::string released = std::move(output.text); }
        state.ResumeTiming();
    }
    Report(state, size);
}

void BM_GridScript300x300(benchmark::State& state) {
    Measure(state, Definitions(300, 300), MakeGridScript);
}
BENCHMARK(BM_GridScript300x300)->Unit(benchmark::kMillisecond);

void BM_CrossScript100x100(benchmark::State& state) {
    Measure(state, Definitions(100, 100), [](const TRequest& request, TSheetDefinition& def) {
        return *MakeCrossScript(request, def);
    });
}
BENCHMARK(BM_CrossScript100x100)->Unit(benchmark::kMillisecond);

// The rows of bench/against-copy.py without the process around them: the grid and cross
// scripts and the GeoJSON sheet index made into a new file in a temporary folder, as the
// command line writes them (blocks handed on as they are made), beside copying the same
// bytes (read whole, written as a new file). Peak memory: one benchmark per process.
class TTempDir {
public:
    TTempDir() {
        char name[] = "/tmp/morvelin-bench-XXXXXX";
        if (mkdtemp(name) != nullptr) path_ = name;
    }
    ~TTempDir() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    std::string Folder() const { return path_ + "/"; }

private:
    std::string path_;
};

template <class TMake>
void MeasureIntoFile(benchmark::State& state, const std::string& definitions, TMake make) {
    const TDefinitionFile file(definitions);
    const TTempDir folder;
    TRequest request = ExampleRequest("Big", file.Path());
    request.folder = folder.Folder();
    std::uint64_t bytes = 0;
    for (auto _ : state) {
        std::string written;
        MakeIntoNewFile(
            request,
            [&](const TRequest& placed) -> std::optional<TScriptOutput> {
                TSheetDefinition def;
                return make(placed, def);
            },
            written);
        state.PauseTiming();
        bytes = std::filesystem::file_size(written);
        std::filesystem::remove(written);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
    state.counters["output_MB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
    state.counters["peak_rss_MB"] = PeakResidentMegabytes();
}

void BM_GridScriptIntoFile300x300(benchmark::State& state) {
    MeasureIntoFile(state, Definitions(300, 300), MakeGridScript);
}
BENCHMARK(BM_GridScriptIntoFile300x300)->Unit(benchmark::kMillisecond);

void BM_CrossScriptIntoFile150x150(benchmark::State& state) {
    MeasureIntoFile(state, Definitions(150, 150),
                    [](const TRequest& request, TSheetDefinition& def) {
                        return *MakeCrossScript(request, def);
                    });
}
BENCHMARK(BM_CrossScriptIntoFile150x150)->Unit(benchmark::kMillisecond);

void BM_GeoJsonIndexIntoFile1000x1000(benchmark::State& state) {
    MeasureIntoFile(state, Definitions(1000, 1000),
                    [](const TRequest& request, TSheetDefinition& def) {
                        return MakeSheetIndex(request, def, TIndexFormat::GeoJson);
                    });
}
BENCHMARK(BM_GeoJsonIndexIntoFile1000x1000)->Unit(benchmark::kMillisecond);

// Copying the grid script's bytes: the floor the rows above are measured against.
void BM_CopyGridScript300x300(benchmark::State& state) {
    const TDefinitionFile file(Definitions(300, 300));
    const TTempDir folder;
    TRequest request = ExampleRequest("Big", file.Path());
    request.folder = folder.Folder();
    TSheetDefinition def;
    const TScriptOutput made = MakeGridScript(request, def);
    std::string reason;
    WriteNewFile(made.path, made.text, reason);
    const std::string copy = folder.Folder() + "copy.scr";
    for (auto _ : state) {
        std::string bytes;
        ReadWholeFile(made.path, bytes, reason);
        WriteNewFile(copy, bytes, reason);
        state.PauseTiming();
        std::filesystem::remove(copy);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * made.text.size()));
    state.counters["peak_rss_MB"] = PeakResidentMegabytes();
}
BENCHMARK(BM_CopyGridScript300x300)->Unit(benchmark::kMillisecond);

// A million cells in one row, and a selection of about 2,000 characters that names some
// of them (B11,B21,...): every label is looked up in the selection.
std::string SelectionDefinitions() {
    std::string selection;
    for (int column = 1; selection.size() < 2040; column += 7)
        selection += "B" + std::to_string(column) + "1,";
    return "[Big]\r\nXn=1000000\r\nYn=1\r\nNrUrval=" + selection + "\r\n";
}

void BM_SaveSelection1M(benchmark::State& state) {
    Measure(state, SelectionDefinitions(), MakeSaveScript);
    state.counters["cells"] =
        benchmark::Counter(1e6, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_SaveSelection1M)->Unit(benchmark::kMillisecond);

void BM_CellList1M(benchmark::State& state) {
    Measure(state, SelectionDefinitions(), MakeNrUrvalText);
}
BENCHMARK(BM_CellList1M)->Unit(benchmark::kMillisecond);
// The picture of the 300 x 300 grid script, made once outside the timing: reading the
// script back and writing the SVG. lines/s and bytes/s count the script read;
// svg_per_script is the picture's size over the script's.
void BM_PreviewGrid300x300(benchmark::State& state) {
    const TDefinitionFile file(Definitions(300, 300));
    const TRequest request = ExampleRequest("Big", file.Path());
    TSheetDefinition def;
    const TScriptOutput script = MakeGridScript(request, def);
    const TPreviewOptions options = PreviewOptionsFor(TOutputKindId::Grid, def, request.section);
    std::size_t svgBytes = 0;
    for (auto _ : state) {
        std::string svg = PreviewSvg(script.text, options);
        benchmark::DoNotOptimize(svg.data());
        state.PauseTiming();
        svgBytes = svg.size();
        { const std::string released = std::move(svg); }
        state.ResumeTiming();
    }
    Report(state, SizeOf(script.text));
    state.counters.erase("output_MB"); // the script is what is read here
    state.counters["script_MB"] = static_cast<double>(script.text.size()) / (1024.0 * 1024.0);
    state.counters["svg_MB"] = static_cast<double>(svgBytes) / (1024.0 * 1024.0);
    state.counters["svg_per_script"] =
        static_cast<double>(svgBytes) / static_cast<double>(script.text.size());
}
BENCHMARK(BM_PreviewGrid300x300)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
