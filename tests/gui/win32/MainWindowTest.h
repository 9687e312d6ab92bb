// What the tests of the Win32 windows share: the message pump, and a fixture with the
// main window's configuration in a temporary folder and a temporary settings key, its
// messages and the files it asked the system to open recorded instead of shown.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <chrono>
#include <cwchar>
#include <filesystem>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "gui/win32/MainWindow.h"
#include "gui/win32/WideText.h"
#include "tests/support/TempFolderTest.h"

// Delivers the messages waiting for the windows of this thread.
inline void Pump() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

// Pumps until `done` holds, at most `seconds`; whether it held.
template <class TDone> bool PumpUntil(TDone done, double seconds = 10) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        Pump();
        if (done()) return true;
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// Puts `text` on the clipboard as a user's copy would.
inline void SetClipboardText(const std::wstring& text) {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
    std::wmemcpy(static_cast<wchar_t*>(GlobalLock(memory)), text.c_str(), text.size() + 1);
    GlobalUnlock(memory);
    SetClipboardData(CF_UNICODETEXT, memory);
    CloseClipboard();
}

// Without a desktop that can draw, wine makes no window at all: say what is missing.
inline std::string NoWindowMessage(DWORD error) {
    return "no window could be made (error " + std::to_string(error) +
           "): the wine prefix has no X display. Its desktop keeps the display it was booted "
           "with: run this program through tools/wine-test.sh or tools/wine-run.sh, which "
           "boot a prefix on a private Xvfb.";
}

// The main window with the example definitions in a temporary folder.
class TMainWindowTest : public TTempFolderTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(TMainWindow::RegisterWindowClass());
        Write("morvelin.ini", InitialText(TControl::Editor));
        settingsKey_ = "Software\\Morvelin-test-" + std::to_string(GetCurrentProcessId());
    }
    void TearDown() override {
        RegDeleteTreeW(HKEY_CURRENT_USER, Cp1252ToWide(settingsKey_).c_str());
    }

    TWin32WindowConfig Config() {
        TWin32WindowConfig config;
        TWindowEnvironment& environment = config.environment;
        environment.definitionFile = dir_.string() + "\\morvelin.ini";
        environment.productName = "Morvelin";
        environment.productVersion = "0.14";
        environment.requestContext.now = [] { return TDateTime{2008, 3, 14, 9, 5, 7}; };
        environment.requestContext.userName = "drafter";
        environment.requestContext.fileDescription = "AutoCAD script producer";
        environment.requestContext.fileVersion = "0.14.0.10";
        environment.requestContext.dateTimeFormat = TDateTimeFormat{"yyyy-MM-dd", "HH:mm:ss"};
        config.settingsKey = settingsKey_;
        environment.previewFile = (dir_ / "preview.svg").string();
        config.report = [this](TMessageKind kind, std::string_view text) {
            reports_.emplace_back(kind, std::string(text));
        };
        config.openFile = [this](std::string_view path) {
            opened_.emplace_back(path);
            return opens_;
        };
        return config;
    }

    // In front and active, as a user finds it.
    static void Show(const TMainWindow& window) {
        ShowWindow(window.Handle(), SW_SHOW);
        SetForegroundWindow(window.Handle());
        Pump();
    }
    // The example section and an output folder in the window; returns the folder.
    std::filesystem::path ReadyForRequests(TMainWindow& window) const {
        const std::filesystem::path out = dir_ / "out";
        std::filesystem::create_directories(out);
        window.SetSectionText("R-Test-1:200");
        window.SetFolderText(out.string() + "\\");
        return out;
    }

    std::string settingsKey_;
    std::vector<std::pair<TMessageKind, std::string>> reports_;
    std::vector<std::string> opened_; // files the system was asked to open
    bool opens_ = true;               // whether it can
};
