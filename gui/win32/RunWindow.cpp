#include "gui/RunWindow.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <commctrl.h>
#include <objbase.h>

#include <utility>

#include "gui/win32/MainWindow.h"

namespace {

// The program is a console program, so that cmd and PowerShell wait for the command line
// and show its output and exit status. Started from Explorer it gets a console of its
// own, which the window does not want: when no other process shares the console, hide it
// and let it go. A console shared with a shell stays, and the shell waits for the window.
// (Where the manifest's console allocation policy is understood, Explorer gives the
// program no console at all and this finds none.)
void ReleaseOwnConsole() {
    HWND console = GetConsoleWindow();
    if (console == nullptr) return;
    DWORD processes[2];
    if (GetConsoleProcessList(processes, 2) != 1) return;
    ShowWindow(console, SW_HIDE);
    FreeConsole();
}

} // namespace

int RunWindow(int /*argc*/, char** /*argv*/, TWindowEnvironment environment) {
    ReleaseOwnConsole();
    // The shell's handlers for "open" may use COM.
    const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES | ICC_WIN95_CLASSES};
    InitCommonControlsEx(&controls);

    int status = 1;
    if (TMainWindow::RegisterWindowClass()) {
        TMainWindow window(ProgramWin32WindowConfig(std::move(environment)));
        if (window.Handle() != nullptr) {
            ShowWindow(window.Handle(), SW_SHOWDEFAULT);
            UpdateWindow(window.Handle());
            MSG message;
            BOOL got;
            while ((got = GetMessageW(&message, nullptr, 0, 0)) > 0) {
                if (window.PreTranslateMessage(message)) continue;
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
            status = got == 0 ? static_cast<int>(message.wParam) : 1;
        }
    } // WindowClosed has run when the window was closed; the fonts go with the window.
    if (SUCCEEDED(com)) CoUninitialize();
    return status;
}
