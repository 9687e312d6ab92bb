// For tools/wine-gui-test.sh, which sees windows only through X: prints the picture
// window's title and its foot bar's text (the pointer's drawing coordinates, the cell
// under it, the findings), one a line in UTF-8, as another program on the same desktop
// reads them. Exit status 1 when no picture window is there.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <commctrl.h>

#include <cstdio>
#include <string>

namespace {

std::string Utf8TextOf(HWND window) {
    wchar_t wide[1024] = {};
    // Asked with the message itself: GetWindowText gives another process's control only
    // the text kept by the system, which a status bar does not keep there. The message's
    // text crosses between the processes.
    DWORD_PTR copied = 0;
    SendMessageTimeoutW(window, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(wide), SMTO_ABORTIFHUNG,
                        5000, &copied);
    char utf8[4096] = {};
    WideCharToMultiByte(CP_UTF8, 0, wide, -1, utf8, sizeof utf8, nullptr, nullptr);
    return utf8;
}

} // namespace

int main() {
    HWND picture = FindWindowW(L"MorvelinPictureWindow", nullptr);
    if (picture == nullptr) return 1;
    HWND foot = FindWindowExW(picture, nullptr, STATUSCLASSNAMEW, nullptr);
    std::printf("%s\n%s\n", Utf8TextOf(picture).c_str(),
                foot != nullptr ? Utf8TextOf(foot).c_str() : "");
    return 0;
}
