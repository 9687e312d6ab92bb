// A button press as the Win32 window handles it, under wine: the request, the file
// written, the output memo filled and painted once, with the real window on a display.
// Google Benchmark is built for the host only, so this program times itself the same
// way: wall-clock and CPU time of the presses, and the process's peak working set.
//   win_window_bench grid|cross|editor|open [PRESSES]
// grid: the grid script of 300 x 300 cells (3 presses unless told); cross: the cross
// script of 300 x 300 cells of 100 with a cross every 20 (1 press); editor: a definition
// text of 8 MB put into the editor and read back (3 times unless told); open: the window
// opened on a definition file of 8 MB with a mark on nearly every line (the file read,
// checked, put into the editor, marked and painted): the time until the window shows the
// file's first screen, until the whole file is in and editable, the processor time, the
// longest message of the window meanwhile (how long input may wait), then keys typed in its
// middle and deleted. One kind per process, so that the peak memory is that kind's alone.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <psapi.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "bench/BigSection.h"
#include "bench/LegendSections.h"
#include "gui/win32/MainWindow.h"
#include "tests/support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

constexpr char kSettingsKey[] = "Software\\Norvalde\\morvelin-bench";

double PeakWorkingSetMegabytes() {
    PROCESS_MEMORY_COUNTERS counters{};
    counters.cb = sizeof counters;
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) return -1;
    return static_cast<double>(counters.PeakWorkingSetSize) / (1024.0 * 1024.0);
}

double Seconds(const LARGE_INTEGER& from, const LARGE_INTEGER& to) {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(to.QuadPart - from.QuadPart) /
           static_cast<double>(frequency.QuadPart);
}

// User and kernel time of the process so far.
double CpuSeconds() {
    FILETIME created, ended, kernel, user;
    if (!GetProcessTimes(GetCurrentProcess(), &created, &ended, &kernel, &user)) return 0;
    const auto count = [](const FILETIME& time) {
        return static_cast<double>((static_cast<unsigned long long>(time.dwHighDateTime) << 32) |
                                   time.dwLowDateTime) /
               1e7;
    };
    return count(kernel) + count(user);
}

void Pump() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// Puts a large definition text into the editor and reads it back, `times` times: the
// wall-clock time of each, as a user waits for them. False when the text came back
// changed.
bool TimeEditor(TMainWindow& window, int times) {
    std::string text;
    for (int i = 0; text.size() < 8 * 1024 * 1024; ++i)
        text += "[Big" + std::to_string(i) + "]" + BigSection(300, 120, 20).substr(5);
    double load = 0, read = 0;
    bool same = true;
    for (int i = 0; i < times; ++i) {
        LARGE_INTEGER start, loaded, end;
        QueryPerformanceCounter(&start);
        window.SetEditorText(text);
        Pump();
        GdiFlush();
        QueryPerformanceCounter(&loaded);
        same = window.EditorText() == text && same;
        QueryPerformanceCounter(&end);
        load += Seconds(start, loaded);
        read += Seconds(loaded, end);
    }
    std::printf("%-24s %9s %9s %10s %14s\n", "editor (Win32, wine)", "load ms", "read ms",
                "text MB", "peak WS MB");
    std::printf("%-24s %9.0f %9.0f %10.1f %14.1f\n", "definition text", load * 1000 / times,
                read * 1000 / times, static_cast<double>(text.size()) / (1024.0 * 1024.0),
                PeakWorkingSetMegabytes());
    if (!same) std::fprintf(stderr, "the editor's text came back changed\n");
    return same;
}

// Keys in the middle of the opened file, each painted: characters typed, then each
// deleted again (Backspace); the wall-clock and CPU time of one key.
void TimeKeys(TMainWindow& window) {
    constexpr int kKeys = 20;
    HWND editor = window.Editor;
    SetFocus(editor);
    const LRESULT middle =
        SendMessageW(editor, EM_LINEINDEX, SendMessageW(editor, EM_GETLINECOUNT, 0, 0) / 2, 0);
    SendMessageW(editor, EM_SETSEL, middle, middle);
    SendMessageW(editor, EM_SCROLLCARET, 0, 0);
    Pump();
    std::printf("%-24s %9s %9s\n", "keys (Win32, wine)", "wall ms", "CPU ms");
    for (const wchar_t key : {L'x', L'\b'}) {
        LARGE_INTEGER start, end;
        const double cpuStart = CpuSeconds();
        QueryPerformanceCounter(&start);
        for (int i = 0; i < kKeys; ++i) {
            SendMessageW(editor, WM_CHAR, key, 1);
            UpdateWindow(editor);
        }
        GdiFlush();
        QueryPerformanceCounter(&end);
        std::printf("%-24s %9.1f %9.1f\n", key == L'x' ? "a character typed" : "Backspace",
                    Seconds(start, end) * 1000 / kKeys, (CpuSeconds() - cpuStart) * 1000 / kKeys);
    }
}

// The window on `definitionFile`; its error boxes are printed and set `status` to 1.
TWin32WindowConfig Config(const std::string& definitionFile, int& status) {
    TWin32WindowConfig config;
    config.environment.definitionFile = definitionFile;
    config.environment.requestContext.now = [] { return TDateTime{2008, 3, 14, 9, 5, 7}; };
    config.settingsKey = kSettingsKey;
    config.report = [&status](TMessageKind, std::string_view text) {
        std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
        status = 1;
    };
    return config;
}

} // namespace

int main(int argc, char** argv) {
    const std::string_view kind = argc > 1 ? argv[1] : "";
    if (kind != "grid" && kind != "cross" && kind != "editor" && kind != "open") {
        std::fprintf(stderr, "usage: win_window_bench grid|cross|editor|open [PRESSES]\n");
        return 2;
    }
    const bool grid = kind == "grid";
    const bool editor = kind == "editor";
    const int presses = argc > 2 ? std::max(1, std::atoi(argv[2])) : kind == "cross" ? 1 : 3;
    const double before = PeakWorkingSetMegabytes();

    const TTempFolder folder("bench");
    const std::string definitionFile =
        folder.Write("morvelin.ini", grid ? BigSection(300, 120, 20) : BigSection(300, 100, 20));

    int status = 0;
    if (!TMainWindow::RegisterWindowClass()) return 1;
    if (kind == "open") {
        const std::string definitions = LegendSections(8 * 1024 * 1024);
        const std::string large = folder.Write("large.ini", definitions);
        const TWin32WindowConfig config = Config(large, status);
        LARGE_INTEGER start, end;
        const double cpuStart = CpuSeconds();
        QueryPerformanceCounter(&start);
        {
            TMainWindow window(config);
            if (window.Handle() == nullptr) {
                std::fprintf(stderr, "no window: is there a display?\n");
                return 1;
            }
            ShowWindow(window.Handle(), SW_SHOW);
            UpdateWindow(window.Handle());
            Pump();
            GdiFlush();
            QueryPerformanceCounter(&end);
            const double shownCpu = CpuSeconds() - cpuStart;
            // The rest of the file goes in from the window's own messages, as it runs.
            double longest = 0;
            MSG message;
            while (window.Model().EditorLoading() && GetMessageW(&message, nullptr, 0, 0) > 0) {
                LARGE_INTEGER from, to;
                QueryPerformanceCounter(&from);
                TranslateMessage(&message);
                DispatchMessageW(&message);
                QueryPerformanceCounter(&to);
                longest = std::max(longest, Seconds(from, to));
            }
            Pump();
            GdiFlush();
            LARGE_INTEGER loaded;
            QueryPerformanceCounter(&loaded);
            std::printf("%-24s %9s %9s %10s %10s %10s %10s %14s %10s\n", "open (Win32, wine)",
                        "shown ms", "CPU ms", "loaded ms", "CPU ms", "longest ms", "file MB",
                        "peak WS MB", "before MB");
            std::printf("%-24s %9.0f %9.0f %10.0f %10.0f %10.0f %10.1f %14.1f %10.1f\n",
                        "definitions of 8 MB", Seconds(start, end) * 1000, shownCpu * 1000,
                        Seconds(start, loaded) * 1000, (CpuSeconds() - cpuStart) * 1000,
                        longest * 1000, static_cast<double>(definitions.size()) / (1024.0 * 1024.0),
                        PeakWorkingSetMegabytes(), before);
            if (window.EditorText() != definitions) {
                std::fprintf(stderr, "the editor's text is not the file's\n");
                status = 1;
            }
            TimeKeys(window);
        }
        RegDeleteTreeA(HKEY_CURRENT_USER, kSettingsKey);
        return status;
    }
    {
        const TWin32WindowConfig config = Config(definitionFile, status);
        TMainWindow window(config);
        if (window.Handle() == nullptr) {
            std::fprintf(stderr, "no window: is there a display?\n");
            return 1;
        }
        ShowWindow(window.Handle(), SW_SHOW);
        UpdateWindow(window.Handle());
        Pump();
        window.SetSectionText("Big");
        window.SetFolderText(folder.FolderText());
        Pump();

        if (editor && !TimeEditor(window, presses)) status = 1;

        double wall = 0, cpu = 0;
        for (int i = 0; i < presses && status == 0 && !editor; ++i) {
            LARGE_INTEGER start, end;
            const double cpuStart = CpuSeconds();
            QueryPerformanceCounter(&start);
            if (grid)
                window.Model().OutputButtonPressed(TControl::GridButton);
            else
                window.Model().OutputButtonPressed(TControl::CrossButton);
            // Whatever the press left to paint, as the message loop would do next.
            Pump();
            GdiFlush();
            QueryPerformanceCounter(&end);
            wall += Seconds(start, end);
            cpu += CpuSeconds() - cpuStart;
            for (const auto& entry : fs::directory_iterator(folder.Path()))
                if (entry.path().extension() != ".ini") fs::remove(entry.path());
        }
        if (!editor) {
            const TOutputLines& lines = window.OutputMemoControl()->Lines();
            std::printf("%-24s %9s %9s %10s %10s %14s %10s\n", "press (Win32, wine)", "wall ms",
                        "CPU ms", "lines", "output MB", "peak WS MB", "before MB");
            std::printf("%-24s %9.0f %9.0f %10zu %10.1f %14.1f %10.1f\n",
                        grid ? "grid 300 x 300" : "cross 300 x 300 of 100", wall * 1000 / presses,
                        cpu * 1000 / presses, lines.LineCount(),
                        static_cast<double>(lines.Text().size()) / (1024.0 * 1024.0),
                        PeakWorkingSetMegabytes(), before);
        }
    }
    RegDeleteTreeA(HKEY_CURRENT_USER, kSettingsKey);
    return status;
}
