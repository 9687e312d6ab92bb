// Windows side of the platform facts, through the wide (W) functions only: a native
// path is UTF-8 in the program (Utf16.h) and UTF-16 at each system call, so that a
// folder of any name is reached; texts of the core are Windows-1252, converted with the
// core's own table rather than the ANSI code page.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <shellapi.h>

#include <fcntl.h>
#include <io.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/Cp1252.h"
#include "base/Platform.h"
#include "base/TextFilter.h"
#include "base/Utf16.h"

namespace {

// Windows-1252 text of a system text (characters outside it become "?").
std::string Cp1252Of(std::wstring_view wide) {
    return Utf8ToCp1252(WideToUtf8(wide));
}

// The system's text for an error code, without the CR LF that FormatMessage ends it with.
std::string SystemReason(DWORD error) {
    wchar_t* buffer = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
        reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::string reason;
    if (length != 0 && buffer != nullptr) reason = Cp1252Of(std::wstring_view(buffer, length));
    if (buffer != nullptr) LocalFree(buffer);
    while (!reason.empty() &&
           (reason.back() == '\r' || reason.back() == '\n' || reason.back() == ' '))
        reason.pop_back();
    if (reason.empty()) {
        char text[48];
        std::snprintf(text, sizeof text, "System error %lu", static_cast<unsigned long>(error));
        reason = text;
    }
    return reason;
}

// A native path as the W functions take it. A text that is not (generalised) UTF-8
// names no file: the call is then refused with the system's "invalid name", as a
// name with a character the file system forbids is.
class TWidePath {
public:
    explicit TWidePath(std::string_view nativePath) : wide_(Utf8ToWide(nativePath)) {}
    bool Valid() const { return wide_.has_value(); }
    // The path, or an empty text that every function refuses.
    const wchar_t* c_str() const { return wide_ ? wide_->c_str() : L""; }

private:
    std::optional<std::wstring> wide_;
};

// Closes a file handle when the scope ends.
class THandle {
public:
    explicit THandle(HANDLE handle) : handle_(handle) {}
    ~THandle() { Close(); }
    THandle(const THandle&) = delete;
    THandle& operator=(const THandle&) = delete;
    HANDLE Get() const { return handle_; }
    bool Valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    bool Close() {
        if (!Valid()) return true;
        const bool ok = CloseHandle(handle_) != 0;
        handle_ = INVALID_HANDLE_VALUE;
        return ok;
    }

private:
    HANDLE handle_;
};

bool WriteAll(HANDLE file, std::string_view contents) {
    while (!contents.empty()) {
        const DWORD chunk =
            contents.size() > 0x40000000u ? 0x40000000u : static_cast<DWORD>(contents.size());
        DWORD written = 0;
        if (!WriteFile(file, contents.data(), chunk, &written, nullptr) || written == 0)
            return false;
        contents.remove_prefix(written);
    }
    return true;
}

// Reads `file` to its end into `contents`, with room for `expected` bytes. More than
// `limit` bytes stop the reading with `tooLarge` set. `contents` changes only when all
// was read. Returns 0, or the error of a failed read.
DWORD ReadToEnd(HANDLE file, std::uint64_t expected, std::uint64_t limit, std::string& contents,
                bool& tooLarge) {
    std::string data;
    if (expected > 0) data.reserve(static_cast<std::size_t>(expected));
    char chunk[65536];
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(file, chunk, sizeof chunk, &got, nullptr)) return GetLastError();
        if (got == 0) break;
        if (got > limit - data.size()) {
            tooLarge = true;
            return 0;
        }
        data.append(chunk, got);
    }
    contents = std::move(data);
    return 0;
}

// Errors that mean there is nothing at the path.
bool IsMissing(DWORD error) {
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

// The folder part of a path, with its trailing backslash, slash or colon; empty for a bare name.
std::wstring FolderOf(const std::wstring& path) {
    const auto end = path.find_last_of(L"\\/:");
    return end == std::wstring::npos ? std::wstring() : path.substr(0, end + 1);
}

// The temporary file being written, for the console handler, which runs on a thread of
// its own: set and cleared under the lock, which the handler takes too.
SRWLOCK g_temporaryLock = SRWLOCK_INIT;
std::wstring g_temporary;
bool g_temporarySet = false;

BOOL WINAPI RemoveTemporaryOnInterrupt(DWORD) {
    AcquireSRWLockExclusive(&g_temporaryLock);
    // The writer has it open with FILE_SHARE_DELETE: it goes when the program ends.
    if (g_temporarySet) DeleteFileW(g_temporary.c_str());
    g_temporarySet = false;
    ReleaseSRWLockExclusive(&g_temporaryLock);
    return FALSE; // on to the next handler, in the end the system's, which ends the program
}

// The console handler no longer needs to remove the temporary file: it has its final
// name, or it is removed here.
void ForgetTemporary(const std::wstring& temp, bool remove) {
    AcquireSRWLockExclusive(&g_temporaryLock);
    if (remove) DeleteFileW(temp.c_str());
    g_temporarySet = false;
    ReleaseSRWLockExclusive(&g_temporaryLock);
}

// Creates a fresh temporary file in `folder` (so that the final move stays inside one
// volume), known to the console handler, and writes `contents` into it. 0 with `temp`
// set, or the system's error code with nothing left behind.
DWORD WriteTemporary(const std::wstring& folder, std::string_view contents, std::wstring& temp) {
    static unsigned counter = 0;
    HANDLE handle = INVALID_HANDLE_VALUE;
    DWORD error = 0;
    AcquireSRWLockExclusive(&g_temporaryLock);
    for (int attempt = 0; attempt < 100 && handle == INVALID_HANDLE_VALUE; ++attempt) {
        char name[64];
        std::snprintf(name, sizeof name, "~mvl%lx_%x.tmp",
                      static_cast<unsigned long>(GetCurrentProcessId()), counter++);
        temp = folder + std::wstring(name, name + std::strlen(name)); // ASCII
        handle = CreateFileW(temp.c_str(), GENERIC_WRITE, FILE_SHARE_DELETE, nullptr, CREATE_NEW,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
        if (handle == INVALID_HANDLE_VALUE && (error = GetLastError()) != ERROR_FILE_EXISTS) break;
    }
    if (handle != INVALID_HANDLE_VALUE) {
        g_temporary = temp;
        g_temporarySet = true;
    }
    ReleaseSRWLockExclusive(&g_temporaryLock);
    if (handle == INVALID_HANDLE_VALUE) return error;

    THandle file(handle);
    error = WriteAll(file.Get(), contents) && FlushFileBuffers(file.Get()) ? 0 : GetLastError();
    if (!file.Close() && error == 0) error = GetLastError();
    if (error != 0) ForgetTemporary(temp, true);
    return error;
}

} // namespace

std::string ModuleFileName() {
    // A path longer than MAX_PATH is possible: the buffer grows until the name fits.
    std::wstring buffer(MAX_PATH, L'\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) return std::string();
        if (length < buffer.size()) return WideToUtf8(std::wstring_view(buffer.data(), length));
        if (buffer.size() >= 32768) return std::string();
        buffer.resize(buffer.size() * 2);
    }
}

std::string ExpandPath(std::string_view path) {
    const TWidePath input(path);
    if (!input.Valid()) return std::string(path);
    const DWORD needed = GetFullPathNameW(input.c_str(), 0, nullptr, nullptr);
    if (needed == 0) return std::string(path);
    std::wstring full(needed, L'\0');
    const DWORD length = GetFullPathNameW(input.c_str(), needed, full.data(), nullptr);
    if (length == 0 || length >= needed) return std::string(path);
    full.resize(length);
    return WideToUtf8(full);
}

char PathSeparator() {
    return '\\';
}

std::string UserConfigFolder() {
    const wchar_t* appData = _wgetenv(L"APPDATA");
    if (appData == nullptr || appData[0] == L'\0') return std::string();
    return WideToUtf8(appData) + '\\';
}

std::string TemporaryFolder() {
    wchar_t buffer[MAX_PATH + 1];
    const DWORD length = GetTempPathW(MAX_PATH + 1, buffer);
    if (length == 0 || length > MAX_PATH) return std::string();
    return WideToUtf8(std::wstring_view(buffer, length)); // with its trailing backslash
}

std::string CurrentUserName() {
    wchar_t buffer[257];
    DWORD size = sizeof buffer / sizeof buffer[0];
    if (!GetUserNameW(buffer, &size)) return std::string();
    return Cp1252Of(std::wstring_view(buffer, wcsnlen(buffer, sizeof buffer / sizeof buffer[0])));
}

bool DirectoryExists(std::string_view nativePath) {
    const DWORD attributes = GetFileAttributesW(TWidePath(nativePath).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool FileExists(std::string_view nativePath) {
    const DWORD attributes = GetFileAttributesW(TWidePath(nativePath).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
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

std::vector<std::string> CommandLineArguments(int argc, char** argv) {
    // The C runtime's argv went through the ANSI code page; the wide command line holds
    // every character as typed.
    int count = 0;
    wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
    if (wide == nullptr) return std::vector<std::string>(argv, argv + argc);
    std::vector<std::string> arguments;
    arguments.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        arguments.push_back(WideToUtf8(wide[i]));
    LocalFree(wide);
    return arguments;
}

bool ReadWholeFile(std::string_view nativePath, std::string& contents, std::string& reason) {
    const TWidePath path(nativePath);
    if (!path.Valid()) {
        reason = SystemReason(ERROR_INVALID_NAME);
        return false;
    }
    THandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                             nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Valid()) {
        reason = SystemReason(GetLastError());
        return false;
    }
    LARGE_INTEGER size{};
    const std::uint64_t expected =
        GetFileSizeEx(file.Get(), &size) && size.QuadPart > 0 ? size.QuadPart : 0;
    bool tooLarge = false;
    const DWORD error = ReadToEnd(file.Get(), expected, UINT64_MAX, contents, tooLarge);
    if (error != 0) reason = SystemReason(error);
    return error == 0;
}

TFileRead ReadRegularFile(std::string_view nativePath, std::uint64_t maxBytes,
                          std::string& contents, std::string& reason) {
    const TWidePath path(nativePath);
    if (!path.Valid()) {
        reason = SystemReason(ERROR_INVALID_NAME);
        return TFileRead::Failed;
    }
    // A folder cannot be opened as a file; its attributes tell it apart first.
    const DWORD attributes = GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        if (IsMissing(error)) {
            reason = SystemReason(error);
            return TFileRead::Missing;
        }
    }
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return TFileRead::Folder;
    THandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                             nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.Valid()) {
        const DWORD error = GetLastError();
        reason = SystemReason(error);
        return IsMissing(error) ? TFileRead::Missing : TFileRead::Failed;
    }
    // Devices (NUL, CON, COM1) and pipes open as files; only a disk file is read.
    if (GetFileType(file.Get()) != FILE_TYPE_DISK) return TFileRead::NotRegular;
    LARGE_INTEGER size{};
    if (!GetFileSizeEx(file.Get(), &size)) {
        reason = SystemReason(GetLastError());
        return TFileRead::Failed;
    }
    const auto expected = static_cast<std::uint64_t>(size.QuadPart);
    if (expected > maxBytes) return TFileRead::TooLarge;
    bool tooLarge = false;
    const DWORD error = ReadToEnd(file.Get(), expected, maxBytes, contents, tooLarge);
    if (error != 0) {
        reason = SystemReason(error);
        return TFileRead::Failed;
    }
    return tooLarge ? TFileRead::TooLarge : TFileRead::Ok;
}

bool WriteFileAtomic(std::string_view nativePath, std::string_view contents, std::string& reason) {
    const std::optional<std::wstring> target = Utf8ToWide(nativePath);
    if (!target) {
        reason = SystemReason(ERROR_INVALID_NAME);
        return false;
    }
    std::wstring temp;
    DWORD error = WriteTemporary(FolderOf(*target), contents, temp);
    if (error == 0) {
        if (!MoveFileExW(temp.c_str(), target->c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            error = GetLastError();
        ForgetTemporary(temp, error != 0);
    }
    if (error != 0) reason = SystemReason(error);
    return error == 0;
}

TNewFile WriteNewFile(std::string_view nativePath, std::string_view contents, std::string& reason) {
    const std::optional<std::wstring> target = Utf8ToWide(nativePath);
    if (!target) {
        reason = SystemReason(ERROR_INVALID_NAME);
        return TNewFile::Failed;
    }
    std::wstring temp;
    DWORD error = WriteTemporary(FolderOf(*target), contents, temp);
    bool taken = false;
    if (error == 0) {
        // Without MOVEFILE_REPLACE_EXISTING the move fails when anything holds the name.
        if (!MoveFileExW(temp.c_str(), target->c_str(), MOVEFILE_WRITE_THROUGH)) {
            error = GetLastError();
            taken = error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS ||
                    GetFileAttributesW(target->c_str()) != INVALID_FILE_ATTRIBUTES;
        }
        ForgetTemporary(temp, error != 0);
    }
    if (error == 0) return TNewFile::Written;
    reason = SystemReason(error);
    return taken ? TNewFile::NameTaken : TNewFile::Failed;
}

bool PathTaken(std::string_view nativePath) {
    const TWidePath path(nativePath);
    return !nativePath.empty() && path.Valid() &&
           GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

void RemoveTemporaryFileOnInterrupt() {
    SetConsoleCtrlHandler(RemoveTemporaryOnInterrupt, TRUE);
}

void FailWritesPastTheFileSizeLimit() {}

namespace {

// One of the user's regional settings as Windows-1252 text; empty when it cannot be had.
std::string LocaleText(LCTYPE item) {
    wchar_t buffer[128];
    const int length = GetLocaleInfoW(LOCALE_USER_DEFAULT, item, buffer, 128);
    return length > 1 ? Cp1252Of(std::wstring_view(buffer, static_cast<std::size_t>(length - 1)))
                      : std::string();
}

} // namespace

char UserDecimalSeparator() {
    const std::string separator = LocaleText(LOCALE_SDECIMAL);
    return separator.empty() ? '.' : separator[0];
}

TDateTimeFormat UserDateTimeFormat() {
    TDateTimeFormat format;
    if (std::string text = LocaleText(LOCALE_SSHORTDATE); !text.empty()) format.shortDate = text;
    if (std::string text = LocaleText(LOCALE_STIMEFORMAT); !text.empty()) format.longTime = text;
    return format;
}

TDateTime LocalNow() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    TDateTime at;
    at.year = now.wYear;
    at.month = now.wMonth;
    at.day = now.wDay;
    at.hour = now.wHour;
    at.minute = now.wMinute;
    at.second = now.wSecond;
    return at;
}

std::string ToTerminalText(std::string_view cp1252) {
    return std::string(cp1252);
}

std::string FromTerminalText(std::string_view terminalText) {
    return Utf8ToCp1252(terminalText);
}

std::string VisibleTerminalText(std::string_view terminalText) {
    return VisibleControlsCp1252(Utf8ToCp1252(terminalText));
}

void SetBinaryStandardOutput() {
    _setmode(_fileno(stdout), _O_BINARY);
}

std::string ProcessTemporaryFile(std::string_view stem, std::string_view extension) {
    // The ANSI form, as every native path here; without a temporary folder, the working
    // folder.
    char folder[MAX_PATH + 1];
    const DWORD length = GetTempPathA(MAX_PATH + 1, folder);
    const std::string base =
        length == 0 || length > MAX_PATH ? std::string(".\\") : std::string(folder, length);
    return base + std::string(stem) + "-" + std::to_string(GetCurrentProcessId()) +
           std::string(extension);
}

bool MoveFileNoReplace(std::string_view fromNativePath, std::string_view toNativePath,
                       std::string& reason) {
    const TWidePath from(fromNativePath), to(toNativePath);
    // Without MOVEFILE_REPLACE_EXISTING an existing target makes the move fail.
    if (from.Valid() && to.Valid() && MoveFileExW(from.c_str(), to.c_str(), 0)) return true;
    reason = SystemReason(from.Valid() && to.Valid() ? GetLastError() : ERROR_INVALID_NAME);
    return false;
}
