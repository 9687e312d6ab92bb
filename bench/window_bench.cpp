// A button press as the Qt window handles it: the request, the file written, the output
// memo filled and painted once; and the window opened on a large definition file, its
// lines marked and painted. Offscreen, with real widgets. Run one benchmark per process
// (--benchmark_filter) to read its own peak memory.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSettings>
#include <QTemporaryDir>

#include "bench/BigSection.h"
#include "bench/LegendSections.h"
#include "definitions/ExampleDefinitions.h"
#include "gui/qt/MainWindow.h"
#include "gui/qt/OutputMemo.h"

namespace {

double PeakResidentMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Linux's view of the process now: its resident size, and the peak counted afresh from it
// ("5" to clear_refs; VmHWM then reads as ru_maxrss does).
double StatusMegabytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field + ":", 0) == 0)
            return std::stod(line.substr(field.size() + 1)) / 1024.0;
    return 0;
}

double ResidentMegabytes() {
    return StatusMegabytes("VmRSS");
}

void ResetPeakResident() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

TWindowConfig Config(const QTemporaryDir& dir, const std::string& definitions) {
    const std::string definitionFile = dir.filePath("morvelin.ini").toStdString();
    std::ofstream(definitionFile, std::ios::binary) << definitions;
    TWindowConfig config;
    config.environment.definitionFile = definitionFile;
    config.environment.folderSeparator = '/';
    config.environment.requestContext.now = [] { return TDateTime{2008, 3, 14, 9, 5, 7}; };
    config.settingsOrganization = "Norvalde";
    config.settingsApplication = "morvelin-bench";
    return config;
}

void Press(benchmark::State& state, const std::string& definitions, TControl button) {
    QTemporaryDir dir;
    TWindowConfig config = Config(dir, definitions);
    config.report = [&state](QMessageBox::Icon, const QString& text) {
        state.SkipWithError(text.toStdString().c_str());
    };
    const double before = PeakResidentMegabytes();
    TMainWindow window(config);
    window.show();
    QApplication::processEvents();
    window.SectionBox->setEditText("Big");
    window.FolderBox->setText(dir.path() + '/');
    std::size_t bytes = 0;
    for (auto _ : state) {
        window.Model().OutputButtonPressed(button);
        state.PauseTiming();
        bytes = window.OutputMemo->Lines().Text().size();
        for (const auto& entry : std::filesystem::directory_iterator(dir.path().toStdString()))
            if (entry.path().extension() != ".ini") std::filesystem::remove(entry.path());
        state.ResumeTiming();
    }
    state.counters["lines"] = static_cast<double>(window.OutputMemo->Lines().LineCount());
    state.counters["output_MB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
    state.counters["peak_rss_MB"] = PeakResidentMegabytes();
    state.counters["window_MB"] = before; // the process before the window existed
}

void BM_GridButton300x300(benchmark::State& state) {
    Press(state, BigSection(300, 120, 20), TControl::GridButton);
}
BENCHMARK(BM_GridButton300x300)->Unit(benchmark::kMillisecond)->Iterations(3);

// 12.6 million lines: 300 x 300 cells of 100 with a cross every 20.
void BM_CrossButton300x300(benchmark::State& state) {
    Press(state, BigSection(300, 100, 20), TControl::CrossButton);
}
BENCHMARK(BM_CrossButton300x300)->Unit(benchmark::kMillisecond)->Iterations(1);

// The window opened on a definition file of 8 MB (some 5,000 sections, nearly every line
// marked by the check): the file read, checked, put into the editor, marked and painted,
// as the user waits for it at start-up. Memory: the process's peak while opening, and its
// size once open, beside its size with the window on the examples, opened and closed
// first; then the same for a pause in typing, which checks the whole text again.
void BM_OpenLargeDefinitions(benchmark::State& state) {
    QTemporaryDir dir;
    {
        TMainWindow window(Config(dir, ExampleDefinitions()));
        window.show();
        QApplication::processEvents();
    }
    QApplication::processEvents();
    TWindowConfig config = Config(dir, LegendSections(8 * 1024 * 1024));
    const auto fileBytes = std::filesystem::file_size(config.environment.definitionFile);
    config.report = [&state](QMessageBox::Icon, const QString& text) {
        state.SkipWithError(text.toStdString().c_str());
    };
    const double resting = ResidentMegabytes();
    ResetPeakResident();
    double openPeak = 0, open = 0, pausePeak = 0, recheck = 0;
    for (auto _ : state) {
        auto window = std::make_unique<TMainWindow>(config);
        window->show();
        QApplication::processEvents();
        window->Editor->viewport()->repaint();
        state.PauseTiming();
        openPeak = StatusMegabytes("VmHWM");
        open = ResidentMegabytes();
        // A pause in typing: the marks of the whole text made afresh, and painted.
        ResetPeakResident();
        const auto start = std::chrono::steady_clock::now();
        window->Model().EditorChanged();
        window->Model().MarksTimerFired();
        window->Editor->viewport()->repaint();
        recheck =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        pausePeak = StatusMegabytes("VmHWM");
        window.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["file_MB"] = static_cast<double>(fileBytes) / (1024.0 * 1024.0);
    state.counters["resting_MB"] = resting;
    state.counters["peak_above_rest_MB"] = openPeak - resting;
    state.counters["open_above_rest_MB"] = open - resting;
    state.counters["pause_ms"] = recheck; // wall time
    state.counters["pause_peak_above_rest_MB"] = pausePeak - resting;
}
BENCHMARK(BM_OpenLargeDefinitions)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // The window keeps its settings; keep them out of the user's own configuration.
    QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
