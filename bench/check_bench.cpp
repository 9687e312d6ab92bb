// The definition check against the commands that only read: each command run as the
// command line runs it (RunCli, the file read from disk, standard output and standard
// error thrown away), on the files where a check that is not linear in the file's size
// shows. Counters: the peak heap memory of one run (every allocation, counted by the
// global operator new of this program) in MB and per byte of the definition file.
//  - 32,000 small sections: `check` of them all against `sections`.
//  - 16 MiB of blank lines below a small section: `grid` of it (which checks the section
//    first), `resolve --explain` of it, and `sections`.
//  - The example grid enlarged to 150 x 150 cells: `grid`, and the check of the section
//    alone, whose share of `grid` the figures give; the check alone of larger grids too.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <streambuf>
#include <string>
#include <vector>

#include "BigSection.h"
#include "cli/Cli.h"
#include "DefinitionFile.h"
#include "definitions/IniFile.h"
#include "HeapPeak.h"
#include "scripts/DefinitionCheck.h"

namespace {

// Standard output and error that keep nothing.
class TNullBuffer : public std::streambuf {
protected:
    int_type overflow(int_type ch) override { return traits_type::not_eof(ch); }
    std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
};

std::string ManySections() {
    std::string text;
    for (int i = 0; i < 32'000; ++i)
        text += "[S" + std::to_string(i) + "]\r\nXn=2\r\n";
    return text;
}

// A small section, then blank lines up to the size limit.
std::string BlankLines() {
    std::string text = "[A]\r\nXn=2\r\nYn=2\r\n";
    text.resize(16 * 1024 * 1024, '\n');
    return text;
}

// Runs the command `args` on `file` once per iteration.
void RunCommand(benchmark::State& state, const TDefinitionFile& file,
                std::vector<std::string> args) {
    args.insert(args.begin(), "morvelin");
    args.insert(args.end(), {"--definitions", file.Path()});
    std::vector<const char*> argv;
    for (const std::string& arg : args)
        argv.push_back(arg.c_str());
    TCliEnvironment env;
    env.requestContext.now = [] { return TDateTime{2008, 3, 14, 9, 5, 7}; };
    TNullBuffer nothing;
    std::ostream out(&nothing), err(&nothing);
    std::size_t peak = 0;
    for (auto _ : state) {
        StartHeapPeak();
        benchmark::DoNotOptimize(RunCli(static_cast<int>(argv.size()), argv.data(), out, err, env));
        peak = std::max(peak, HeapPeakSinceStart());
    }
    state.counters["file_MB"] = static_cast<double>(file.Size()) / 1e6;
    state.counters["peak_heap_MB"] = static_cast<double>(peak) / 1e6;
    state.counters["peak_per_file"] = static_cast<double>(peak) / static_cast<double>(file.Size());
}

void BM_Sections32000Sections(benchmark::State& state) {
    RunCommand(state, TDefinitionFile(ManySections()), {"sections"});
}
BENCHMARK(BM_Sections32000Sections)->Unit(benchmark::kMillisecond);

void BM_Check32000Sections(benchmark::State& state) {
    RunCommand(state, TDefinitionFile(ManySections()), {"check"});
}
BENCHMARK(BM_Check32000Sections)->Unit(benchmark::kMillisecond);

void BM_SectionsBlankLines(benchmark::State& state) {
    RunCommand(state, TDefinitionFile(BlankLines()), {"sections"});
}
BENCHMARK(BM_SectionsBlankLines)->Unit(benchmark::kMillisecond);

void BM_GridBlankLines(benchmark::State& state) {
    RunCommand(state, TDefinitionFile(BlankLines()), {"grid", "--section", "A", "--stdout"});
}
BENCHMARK(BM_GridBlankLines)->Unit(benchmark::kMillisecond);

void BM_ResolveExplainBlankLines(benchmark::State& state) {
    RunCommand(state, TDefinitionFile(BlankLines()), {"resolve", "--explain", "--section", "A"});
}
BENCHMARK(BM_ResolveExplainBlankLines)->Unit(benchmark::kMillisecond);

void BM_Grid150x150(benchmark::State& state) {
    RunCommand(state, TDefinitionFile(BigSection(150, 120, 20)),
               {"grid", "--section", "Big", "--stdout"});
}
BENCHMARK(BM_Grid150x150)->Unit(benchmark::kMillisecond);

// The check that `grid` and `index` run first, alone: on the grids of
// bench/against-copy.py, whose default labels repeat early ("1" + "11" is "11" + "1"), and
// on a million cells whose labels are all distinct, so that every label is looked at,
// with a selection to look up.
void BM_CheckOf(benchmark::State& state, const std::string& text) {
    const TIniFile ini = TIniFile::FromText(text);
    std::size_t peak = 0;
    for (auto _ : state) {
        StartHeapPeak();
        benchmark::DoNotOptimize(CheckDefinitions(ini, {"Big", '.'}));
        peak = std::max(peak, HeapPeakSinceStart());
    }
    state.counters["peak_heap_MB"] = static_cast<double>(peak) / 1e6;
}

// 680 columns of two letters, 1,470 rows of numbers.
std::string DistinctLabels() {
    std::string columns;
    for (char a = 'a'; a <= 'z'; ++a)
        for (char b = 'a'; b <= 'z'; ++b)
            columns += std::string(columns.empty() ? "" : ",") + a + b;
    return "[Big]\r\nXo=1650\r\nYo=2550\r\nXd=120\r\nYd=100\r\nXn=680\r\nYn=1470\r\nXl=" + columns +
           "\r\nNrUrval=Bigaa1,Bigzz9,Bigab1470,Bigab1471,Bigba22\r\n";
}

BENCHMARK_CAPTURE(BM_CheckOf, 150x150, BigSection(150, 120, 20))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CheckOf, 300x300, BigSection(300, 120, 20))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CheckOf, 1000x1000, BigSection(1000, 120, 20))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CheckOf, DistinctLabels1M, DistinctLabels())->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
