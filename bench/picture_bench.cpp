// The live picture: from the editor's text to a drawn picture, and the zoom and pan steps
// that follow. The targets: the example section within 100 ms of a keystroke, the first
// picture of a 300 x 300 grid within 1 s, each zoom or pan step within 50 ms.
// Draws into a painter that does nothing (the core's share) and into one that records
// every call (a painter that does a little work per call).
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "BigSection.h"
#include "definitions/ExampleDefinitions.h"
#include "definitions/IniFile.h"
#include "definitions/SheetDefinition.h"
#include "HeapPeak.h"
#include "preview/Picture.h"
#include "preview/PreviewOptions.h"
#include "preview/ScriptReader.h"
#include "scripts/Generators.h"
#include "scripts/OutputFrame.h"
#include "tests/support/ExampleRequest.h"
#include "tests/support/RecordingPainter.h"
#include "tests/support/TempFolder.h"

namespace {

constexpr TViewSize kView{900, 600};

// The grid script of the first section of `definitions` and its preview options.
struct TSource {
    std::string script;
    TPreviewOptions options;
};
TSource GridSource(const std::string& definitions, const std::string& section) {
    const TRequest request =
        ExampleRequest(section, std::make_shared<const TIniFile>(TIniFile::FromText(definitions)));
    TSheetDefinition def;
    TScriptOutput output = MakeGridScript(request, def);
    return {std::move(output.text), PreviewOptionsFor(TOutputKindId::Grid, def, section)};
}

// Generator, scene and a drawing at fit: what follows a change of the editor's text.
template <class TPaint>
void FirstPicture(benchmark::State& state, const std::string& definitions,
                  const std::string& section, std::shared_ptr<const TArea> area = nullptr) {
    std::size_t calls = 0;
    for (auto _ : state) {
        TSource source = GridSource(definitions, section);
        source.options.area = area; // read once, kept between keystrokes
        const auto scene = BuildPictureScene(std::move(source.script), std::move(source.options));
        TPaint painter;
        DrawPicture(*scene, FitTransform(*scene, kView), kView, painter);
        benchmark::DoNotOptimize(&painter);
        if constexpr (requires { painter.calls; }) calls = painter.calls.size();
    }
    state.counters["paint_calls"] = static_cast<double>(calls);
}

void BM_ExampleKeystrokeToPicture(benchmark::State& state) {
    FirstPicture<TNullPainter>(state, ExampleDefinitions(), "R-Test-1:200");
}
BENCHMARK(BM_ExampleKeystrokeToPicture)->Unit(benchmark::kMillisecond);

void BM_ExampleKeystrokeToPictureRecorded(benchmark::State& state) {
    FirstPicture<TRecordingPainter>(state, ExampleDefinitions(), "R-Test-1:200");
}
BENCHMARK(BM_ExampleKeystrokeToPictureRecorded)->Unit(benchmark::kMillisecond);

// An area of 1,000 vertices over the example section's grid: a ring of 900 round its middle
// with a hole of 100 in it.
std::shared_ptr<const TArea> ExampleArea() {
    const TSource source = GridSource(ExampleDefinitions(), "R-Test-1:200");
    const TPreviewGrid& grid = *source.options.grid;
    const double width = static_cast<double>(grid.xd) * grid.xn;
    const double height = static_cast<double>(grid.yd) * grid.yn;
    const double cx = grid.xo + width / 2, cy = grid.yo + height / 2;
    auto ring = [&](int points, double share) {
        TAreaRing ring;
        for (int k = 0; k < points; ++k) {
            const double a = 6.283185307179586 * k / points;
            // A wavy edge, so that the outline crosses many cells.
            const double r = share * (1 + 0.1 * std::sin(12 * a));
            ring.push_back({cx + r * width / 2 * std::cos(a), cy + r * height / 2 * std::sin(a)});
        }
        return ring;
    };
    TArea area;
    area.polygons.push_back({ring(900, 0.9), {ring(100, 0.3)}});
    return std::make_shared<const TArea>(std::move(area));
}

void BM_ExampleKeystrokeToPictureWithArea(benchmark::State& state) {
    FirstPicture<TRecordingPainter>(state, ExampleDefinitions(), "R-Test-1:200", ExampleArea());
}
BENCHMARK(BM_ExampleKeystrokeToPictureWithArea)->Unit(benchmark::kMillisecond);

void BM_Grid300x300FirstPicture(benchmark::State& state) {
    FirstPicture<TNullPainter>(state, BigSection(300, 120, 20), "Big");
}
BENCHMARK(BM_Grid300x300FirstPicture)->Unit(benchmark::kMillisecond);

void BM_Grid300x300FirstPictureRecorded(benchmark::State& state) {
    FirstPicture<TRecordingPainter>(state, BigSection(300, 120, 20), "Big");
}
BENCHMARK(BM_Grid300x300FirstPictureRecorded)->Unit(benchmark::kMillisecond);

// The heap the scene of the 300 x 300 grid needs at its peak beyond the script it is
// given (which it keeps), beside the model alone (ReadScript).
void BM_Grid300x300SceneMemory(benchmark::State& state) {
    const TSource source = GridSource(BigSection(300, 120, 20), "Big");
    std::size_t scenePeak = 0, modelPeak = 0;
    for (auto _ : state) {
        std::string script = source.script;
        TPreviewOptions options = source.options;
        StartHeapPeak();
        const auto scene = BuildPictureScene(std::move(script), std::move(options));
        scenePeak = HeapPeakSinceStart();
        StartHeapPeak();
        const TScriptModel model = ReadScript(source.script, source.options.blocks);
        modelPeak = HeapPeakSinceStart();
        benchmark::DoNotOptimize(scene.get());
        benchmark::DoNotOptimize(model.lines.data());
    }
    state.counters["script_MB"] = static_cast<double>(source.script.size()) / (1024.0 * 1024.0);
    state.counters["scene_peak_MB"] = static_cast<double>(scenePeak) / (1024.0 * 1024.0);
    state.counters["model_peak_MB"] = static_cast<double>(modelPeak) / (1024.0 * 1024.0);
}
BENCHMARK(BM_Grid300x300SceneMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

// The command line's preview of the 300 x 300 grid: the script read back as it is made,
// the SVG (58 MB) written to a new file as it is drawn. The heap at its peak: neither the
// script nor the picture is held whole.
void BM_Grid300x300PreviewIntoFile(benchmark::State& state) {
    const TRequest base = ExampleRequest(
        "Big", std::make_shared<const TIniFile>(TIniFile::FromText(BigSection(300, 120, 20))));
    const TTempFolder folder("picture-bench");
    const std::string path = folder.File("grid.svg");
    std::size_t peak = 0;
    for (auto _ : state) {
        StartHeapPeak();
        TSheetDefinition def;
        TPreviewScriptSink script(TOutputKindId::Grid, def, "Big");
        TRequest request = base;
        request.lineLimit = PictureRequestLimit();
        request.sink = &script;
        MakeGridScript(request, def);
        const auto scene = script.Scene();
        TNewFileSink file;
        file.Place(path);
        WritePreviewSvg(*scene, file);
        if (!file.Commit()) state.SkipWithError("the picture's name was taken");
        peak = HeapPeakSinceStart();
        state.PauseTiming();
        std::filesystem::remove(folder.Path() / "grid.svg");
        state.ResumeTiming();
    }
    state.counters["heap_peak_MB"] = static_cast<double>(peak) / (1024.0 * 1024.0);
}
BENCHMARK(BM_Grid300x300PreviewIntoFile)->Unit(benchmark::kMillisecond);

// One zoom or pan step: DrawPicture alone, at range(0) times the fit's scale, centred on
// the grid's middle and panned a little each iteration.
template <class TPaint> void ZoomStep(benchmark::State& state) {
    static const std::shared_ptr<const TPictureScene> scene = [] {
        TSource source = GridSource(BigSection(300, 120, 20), "Big");
        return BuildPictureScene(std::move(source.script), std::move(source.options));
    }();
    const TViewTransform fit = FitTransform(*scene, kView);
    const double zoom = static_cast<double>(state.range(0));
    TViewTransform t = fit;
    t.scale = fit.scale * zoom;
    // The point at the view's centre stays there.
    t.dx = kView.width / 2 - (kView.width / 2 - fit.dx) * zoom;
    t.dy = kView.height / 2 - (kView.height / 2 - fit.dy) * zoom;
    std::size_t calls = 0;
    int step = 0;
    for (auto _ : state) {
        TViewTransform panned = t;
        panned.dx += (step++ % 16) * 7; // a drag of a few pixels
        TPaint painter;
        DrawPicture(*scene, panned, kView, painter);
        benchmark::DoNotOptimize(&painter);
        if constexpr (requires { painter.calls; }) calls = painter.calls.size();
    }
    state.counters["paint_calls"] = static_cast<double>(calls);
}

void BM_Grid300x300ZoomStep(benchmark::State& state) {
    ZoomStep<TNullPainter>(state);
}
BENCHMARK(BM_Grid300x300ZoomStep)->Arg(1)->Arg(4)->Arg(32)->Arg(256)->Unit(benchmark::kMillisecond);

void BM_Grid300x300ZoomStepRecorded(benchmark::State& state) {
    ZoomStep<TRecordingPainter>(state);
}
BENCHMARK(BM_Grid300x300ZoomStepRecorded)
    ->Arg(1)
    ->Arg(4)
    ->Arg(32)
    ->Arg(256)
    ->Unit(benchmark::kMillisecond);

// A save script that chooses six cells of a 4,000 x 4,000 grid: 16 million cells to show
// as left out, at the fit (DrawPicture alone).
void BM_LeftOut4000x4000Fit(benchmark::State& state) {
    TPreviewOptions options;
    TPreviewGrid grid;
    grid.xd = grid.yd = 100;
    grid.xn = grid.yn = 4000;
    grid.markLeftOut = true;
    options.grid = grid;
    std::string script;
    for (const char* centre : {"50,50", "150,50", "250,50", "50,150", "150,150", "250,150"})
        script += std::string("-PAN ") + centre + " (getvar \"viewctr\")\r\nSAVEAS  D\r\n";
    const auto scene = BuildPictureScene(std::move(script), std::move(options));
    const TViewTransform fit = FitTransform(*scene, kView);
    std::size_t calls = 0;
    for (auto _ : state) {
        TRecordingPainter painter;
        DrawPicture(*scene, fit, kView, painter);
        calls = painter.calls.size();
    }
    state.counters["paint_calls"] = static_cast<double>(calls);
}
BENCHMARK(BM_LeftOut4000x4000Fit)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
