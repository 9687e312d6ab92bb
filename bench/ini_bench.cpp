// Reading large definition files: the INI reader on files of about 15 MB, just below
// the size limit. Counters: bytes/s of the file, and the reader's peak heap memory
// (every allocation made while the file is read and indexed, counted by the global
// operator new of this program) in MB and as a multiple of the file's size.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <string>

#include "DefinitionFile.h"
#include "definitions/IniFile.h"
#include "HeapPeak.h"

namespace {

constexpr std::size_t FileBytes = 15'000'000;

// Lines from `line(i)` for i = 0, 1, ... until the text holds FileBytes.
template <class Line> std::string Repeat(std::string text, Line line) {
    for (int i = 0; text.size() < FileBytes; ++i)
        text += line(i);
    return text;
}

std::string Utf16LeWithMark(const std::string& ascii) {
    std::string bytes = "\xFF\xFE";
    bytes.reserve(2 + 2 * ascii.size());
    for (char ch : ascii) {
        bytes += ch;
        bytes += '\0';
    }
    return bytes;
}

// Sections like the examples: 60 keys each, letters above 0x7F in UTF-8 in some values.
std::string RealisticSections(int section) {
    std::string text = "[Sheet-" + std::to_string(section) + ":500]\r\n";
    for (int key = 0; key < 60; ++key)
        text += "K" + std::to_string(key) + "=AFS05T-" + std::to_string(section * 100 + key) +
                (key % 10 == 0 ? " V\xC3\xA4g" : "") + "\r\n";
    return text;
}

// Reads the file and looks up one key, as a resolution does at its start.
void ReadFile(benchmark::State& state, const std::string& bytes, const std::string& section) {
    const TDefinitionFile file(bytes);
    std::size_t peak = 0;
    for (auto _ : state) {
        StartHeapPeak();
        {
            const TIniFile ini(file.Path());
            benchmark::DoNotOptimize(ini.ReadString(section, "k59", ""));
        }
        peak = std::max(peak, HeapPeakSinceStart());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
    state.counters["file_MB"] = static_cast<double>(bytes.size()) / 1e6;
    state.counters["peak_heap_MB"] = static_cast<double>(peak) / 1e6;
    state.counters["peak_per_file"] = static_cast<double>(peak) / static_cast<double>(bytes.size());
}

void BM_RealisticSections(benchmark::State& state) {
    ReadFile(state, Repeat("", RealisticSections), "Sheet-100:500");
}
BENCHMARK(BM_RealisticSections)->Unit(benchmark::kMillisecond);

void BM_RealisticSectionsUtf16(benchmark::State& state) {
    std::string ascii = Repeat("", [](int section) {
        std::string text = RealisticSections(section);
        std::replace(text.begin(), text.end(), '\xC3', 'a');
        std::replace(text.begin(), text.end(), '\xA4', 'e');
        return text;
    });
    ascii.resize(FileBytes / 2);
    ReadFile(state, Utf16LeWithMark(ascii), "Sheet-100:500");
}
BENCHMARK(BM_RealisticSectionsUtf16)->Unit(benchmark::kMillisecond);

// The worst shapes: one short key per line, and one section per line.
void BM_OneKeyPerLine(benchmark::State& state) {
    ReadFile(state, Repeat("[A]\r\n", [](int i) { return "k" + std::to_string(i) + "=1\r\n"; }),
             "A");
}
BENCHMARK(BM_OneKeyPerLine)->Unit(benchmark::kMillisecond);

void BM_OneSectionPerLine(benchmark::State& state) {
    ReadFile(state, Repeat("", [](int i) { return "[S" + std::to_string(i) + "]\r\n"; }), "S100");
}
BENCHMARK(BM_OneSectionPerLine)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
