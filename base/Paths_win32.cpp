// Paths on Windows, through the wide (W) functions (WideText_win32.h).
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "base/Cp1252.h"
#include "base/Files.h"
#include "base/Paths.h"
#include "base/Utf16.h"
#include "base/WideText_win32.h"

// Asks Windows for paths in UTF-16 and hands them on as UTF-8, keeping no state between calls. A
// failed call shows only in the result: an empty text, or for ExpandPath the path unchanged.
// ProcessTemporaryFile builds on TemporaryFolder and replaces its empty result with the working
// folder.
std::string ModuleFileName() {
    // A path longer than MAX_PATH is possible: the buffer grows until the name fits.
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) return std::string();
        // A name that is cut short returns the full buffer size, so only a smaller length proves
        // that it fitted.
        if (length < buffer.size()) return WideToUtf8(std::wstring_view(buffer.data(), length));
        // Doubling from 260 reaches 33280, where a name that still does not fit is given up.
        if (buffer.size() >= 32768) return std::string();
        buffer.resize(buffer.size() * 2);
    }
}

bool InstalledForEveryUser(std::string_view programDir) {
    return FileExists(std::string(programDir) + std::string(kInstalledForEveryUserMark));
}

std::string ExpandPath(std::string_view path) {
    const TWidePath input(path);
    if (!input.Valid()) return std::string(path);
    // With no buffer the call returns the size needed, terminator included; the second call
    // returns the length without it, so success is always below `needed`.
    const DWORD needed = GetFullPathNameW(input.c_str(), 0, nullptr, nullptr);
    if (needed == 0) return std::string(path);
    std::wstring full(needed, L'\0');
    const DWORD length = GetFullPathNameW(input.c_str(), needed, full.data(), nullptr);
    // The working folder belongs to the whole process: if it changes between the two calls, the
    // path may no longer fit.
    if (length == 0 || length >= needed) return std::string(path);
    full.resize(length);
    return WideToUtf8(full);
}

char PathSeparator() {
    return '\\';
}

std::string TemporaryFolder() {
    wchar_t buffer[MAX_PATH + 1];
    const DWORD length = GetTempPathW(MAX_PATH + 1, buffer);
    // A buffer that is too small gives the size needed instead of a length, hence the upper check.
    if (length == 0 || length > MAX_PATH) return std::string();
    return WideToUtf8(std::wstring_view(buffer, length)); // with its trailing backslash
}

std::string ProcessTemporaryFile(std::string_view stem, std::string_view extension) {
    // Without a temporary folder, the working folder.
    std::string base = TemporaryFolder();
    if (base.empty()) base = ".\\";
    return base + std::string(stem) + "-" + std::to_string(GetCurrentProcessId()) +
           std::string(extension);
}

std::string NativePath(std::string_view cp1252Path) {
    return Cp1252ToUtf8(cp1252Path);
}

std::string Cp1252Path(std::string_view nativePath) {
    return Utf8ToCp1252(nativePath);
}

std::filesystem::path FileSystemPath(std::string_view nativePath) {
    std::optional<std::wstring> wide = Utf8ToWide(nativePath);
    return wide ? std::filesystem::path(std::move(*wide)) : std::filesystem::path();
}

std::string NativePathOf(const std::filesystem::path& path) {
    return WideToUtf8(path.native());
}
