// Reading and writing files on Windows, through the wide (W) functions only
// (WideText_win32.h).
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/Files.h"
#include "base/Utf16.h"
#include "base/WideText_win32.h"

namespace {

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
// volume), known to the console handler. 0 with `temp` and `handle` set, or the system's
// error code.
DWORD OpenTemporary(const std::wstring& folder, std::wstring& temp, HANDLE& handle) {
    static unsigned counter = 0;
    handle = INVALID_HANDLE_VALUE;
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
    return handle == INVALID_HANDLE_VALUE ? error : 0;
}

// Flushes and closes the written temporary file; on failure it is removed. 0 or the
// system's error code.
DWORD CloseTemporary(HANDLE handle, const std::wstring& temp, DWORD error = 0) {
    THandle file(handle);
    if (error == 0 && !FlushFileBuffers(file.Get())) error = GetLastError();
    if (!file.Close() && error == 0) error = GetLastError();
    if (error != 0) ForgetTemporary(temp, true);
    return error;
}

// A temporary file as above with `contents` written into it. 0 with `temp` set, or the
// system's error code with nothing left behind.
DWORD WriteTemporary(const std::wstring& folder, std::string_view contents, std::wstring& temp) {
    HANDLE handle = INVALID_HANDLE_VALUE;
    if (const DWORD error = OpenTemporary(folder, temp, handle); error != 0) return error;
    return CloseTemporary(handle, temp, WriteAll(handle, contents) ? 0 : GetLastError());
}

// Gives the closed temporary file the name `target` unless anything holds it, and forgets
// it. 0, or the system's error code with `taken` set when the name was taken.
DWORD NameTemporary(const std::wstring& temp, const std::wstring& target, bool& taken) {
    DWORD error = 0;
    taken = false;
    // Without MOVEFILE_REPLACE_EXISTING the move fails when anything holds the name.
    if (!MoveFileExW(temp.c_str(), target.c_str(), MOVEFILE_WRITE_THROUGH)) {
        error = GetLastError();
        taken = error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS ||
                GetFileAttributesW(target.c_str()) != INVALID_FILE_ATTRIBUTES;
    }
    ForgetTemporary(temp, error != 0);
    return error;
}

} // namespace

bool DirectoryExists(std::string_view nativePath) {
    const DWORD attributes = GetFileAttributesW(TWidePath(nativePath).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

bool FileExists(std::string_view nativePath) {
    const DWORD attributes = GetFileAttributesW(TWidePath(nativePath).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

std::optional<TFileStamp> FileStampOf(std::string_view nativePath) {
    const TWidePath path(nativePath);
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!path.Valid() || !GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data))
        return std::nullopt;
    const auto join = [](DWORD high, DWORD low) {
        return static_cast<std::uint64_t>(high) << 32 | low;
    };
    return TFileStamp{static_cast<std::int64_t>(join(data.ftLastWriteTime.dwHighDateTime,
                                                     data.ftLastWriteTime.dwLowDateTime)),
                      join(data.nFileSizeHigh, data.nFileSizeLow)};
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

struct TNewFileWriter::TState {
    std::string target;
    std::wstring wideTarget, temp;
    HANDLE handle = INVALID_HANDLE_VALUE;
    DWORD error = 0; // the first failure: every later call fails with it
    bool done = false;

    bool Open() {
        if (handle != INVALID_HANDLE_VALUE || error != 0) return error == 0;
        const std::optional<std::wstring> wide = Utf8ToWide(target);
        if (!wide) {
            error = ERROR_INVALID_NAME;
            return false;
        }
        wideTarget = *wide;
        error = OpenTemporary(FolderOf(wideTarget), temp, handle);
        return error == 0;
    }
    void Abandon(DWORD failure) {
        error = failure;
        if (handle == INVALID_HANDLE_VALUE) return;
        CloseHandle(handle);
        handle = INVALID_HANDLE_VALUE;
        ForgetTemporary(temp, true);
    }
};

TNewFileWriter::TNewFileWriter(std::string nativePath) : state_(std::make_unique<TState>()) {
    state_->target = std::move(nativePath);
}

TNewFileWriter::~TNewFileWriter() {
    state_->Abandon(ERROR_OPERATION_ABORTED);
}

bool TNewFileWriter::Write(std::string_view bytes, std::string& reason) {
    TState& s = *state_;
    if (!s.done && s.Open() && !WriteAll(s.handle, bytes)) s.Abandon(GetLastError());
    if (s.done && s.error == 0) s.error = ERROR_INVALID_HANDLE;
    if (s.error != 0) reason = SystemReason(s.error);
    return s.error == 0;
}

TNewFile TNewFileWriter::Commit(std::string& reason) {
    TState& s = *state_;
    if (s.done && s.error == 0) s.error = ERROR_INVALID_HANDLE;
    if (!s.Open()) {
        reason = SystemReason(s.error);
        return TNewFile::Failed;
    }
    s.done = true;
    const HANDLE handle = std::exchange(s.handle, INVALID_HANDLE_VALUE);
    bool taken = false;
    DWORD error = CloseTemporary(handle, s.temp);
    if (error == 0) error = NameTemporary(s.temp, s.wideTarget, taken);
    if (error == 0) return TNewFile::Written;
    s.error = error;
    reason = SystemReason(error);
    return taken ? TNewFile::NameTaken : TNewFile::Failed;
}

TNewFile WriteNewFile(std::string_view nativePath, std::string_view contents, std::string& reason) {
    TNewFileWriter file{std::string(nativePath)};
    if (!file.Write(contents, reason)) return TNewFile::Failed;
    return file.Commit(reason);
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

bool MoveFileNoReplace(std::string_view fromNativePath, std::string_view toNativePath,
                       std::string& reason) {
    const TWidePath from(fromNativePath), to(toNativePath);
    // Without MOVEFILE_REPLACE_EXISTING an existing target makes the move fail.
    if (from.Valid() && to.Valid() && MoveFileExW(from.c_str(), to.c_str(), 0)) return true;
    reason = SystemReason(from.Valid() && to.Valid() ? GetLastError() : ERROR_INVALID_NAME);
    return false;
}
