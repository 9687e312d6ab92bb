// Reading and writing files on POSIX systems.
#include "base/Files.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <limits.h>
#include <memory>
#include <signal.h>
#include <stdio.h> // renameat2
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <utility>
#include <vector>

#include "base/Cp1252.h"

namespace {

std::string ErrorText(int error) {
    return Utf8ToCp1252(std::generic_category().message(error));
}

// The file-creation mask, read without changing it where the system allows.
mode_t CurrentUmask() {
    if (FILE* status = std::fopen("/proc/self/status", "re")) {
        char line[256];
        unsigned mask = 0;
        bool found = false;
        while (std::fgets(line, sizeof line, status))
            if (std::sscanf(line, "Umask: %o", &mask) == 1) {
                found = true;
                break;
            }
        std::fclose(status);
        if (found) return static_cast<mode_t>(mask);
    }
    const mode_t mask = umask(022);
    umask(mask);
    return mask;
}

bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t written = write(fd, data.data(), data.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// Reads `fd` to its end into `contents`, with room for `expected` bytes. More than `limit`
// bytes stop the reading with `tooLarge` set. `contents` changes only when all was read.
// Returns 0, or the error of a failed read.
int ReadToEnd(int fd, std::uint64_t expected, std::uint64_t limit, std::string& contents,
              bool& tooLarge) {
    std::string data;
    if (expected > 0) data.reserve(static_cast<std::size_t>(expected));
    char chunk[65536];
    for (;;) {
        const ssize_t got = read(fd, chunk, sizeof chunk);
        if (got < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        if (got == 0) break;
        if (static_cast<std::uint64_t>(got) > limit - data.size()) {
            tooLarge = true;
            return 0;
        }
        data.append(chunk, static_cast<std::size_t>(got));
    }
    contents = std::move(data);
    return 0;
}

mode_t NewFileMode() {
    return 0666 & ~CurrentUmask();
}

// The folder (with its trailing slash; empty for a bare name) and the file name of a path.
void SplitPath(const std::string& path, std::string& folder, std::string& name) {
    const std::size_t slash = path.rfind('/');
    folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    name = slash == std::string::npos ? path : path.substr(slash + 1);
}

// Makes a rename durable; a failure here no longer endangers the data.
void SyncFolder(const std::string& folder) {
    const int dir = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        fsync(dir);
        close(dir);
    }
}

// Follows the symbolic links at the end of `path` one at a time, as long as each belongs
// to the user or to the superuser; `path` ends up naming what is to be replaced.
bool FollowOwnLinks(std::string& path, std::string& reason) {
    const uid_t user = geteuid();
    for (int hops = 0;; ++hops) {
        struct stat info {};
        if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return true;
        if (hops == 40) {
            reason = ErrorText(ELOOP);
            return false;
        }
        if (info.st_uid != user && info.st_uid != 0) {
            reason = "It is a symbolic link of another user, which is not written through.";
            return false;
        }
        std::vector<char> buffer(static_cast<std::size_t>(info.st_size) + 2);
        const ssize_t length = readlink(path.c_str(), buffer.data(), buffer.size());
        if (length < 0 || static_cast<std::size_t>(length) >= buffer.size()) {
            reason = ErrorText(length < 0 ? errno : ELOOP); // changed while being read
            return false;
        }
        std::string next(buffer.data(), static_cast<std::size_t>(length));
        if (next.empty() || next.front() != '/') {
            std::string folder, name;
            SplitPath(path, folder, name);
            next = folder + next;
        }
        path = next;
    }
}

// The temporary file being written, for the interrupt handler. Set and cleared only while
// the interrupts are blocked, so that the handler never sees half a name.
char g_temporary[PATH_MAX];
volatile sig_atomic_t g_temporarySet = 0;

constexpr int kInterrupts[] = {SIGINT, SIGTERM, SIGHUP};

sigset_t InterruptSet() {
    sigset_t set;
    sigemptyset(&set);
    for (const int interrupt : kInterrupts)
        sigaddset(&set, interrupt);
    return set;
}

// Holds the interrupts back for the life of the object.
class TInterruptsBlocked {
public:
    TInterruptsBlocked() {
        const sigset_t set = InterruptSet();
        pthread_sigmask(SIG_BLOCK, &set, &old_);
    }
    ~TInterruptsBlocked() { pthread_sigmask(SIG_SETMASK, &old_, nullptr); }
    TInterruptsBlocked(const TInterruptsBlocked&) = delete;
    TInterruptsBlocked& operator=(const TInterruptsBlocked&) = delete;

private:
    sigset_t old_;
};

void RemoveTemporaryAndStop(int interrupt) {
    if (g_temporarySet) unlink(g_temporary);
    // Again with the default action, which ends the program once the handler returns.
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigaction(interrupt, &standard, nullptr);
    raise(interrupt);
}

// The interrupt handler no longer needs to remove the temporary file: it has its final
// name, or it is removed here. Called with the interrupts blocked.
void ForgetTemporary(const std::string& temp, bool remove) {
    if (remove) unlink(temp.c_str());
    g_temporarySet = 0;
}

// Creates a hidden temporary file beside folder + name (cut short enough for the file
// system even when the name is long), known to the interrupt handler. 0 with `temp` and
// `fd` set, or the error.
int OpenTemporary(const std::string& folder, const std::string& name, std::string& temp, int& fd) {
    temp = folder + "." + name.substr(0, 200) + ".XXXXXX";
    TInterruptsBlocked blocked;
    fd = mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0) return errno;
    if (temp.size() < sizeof g_temporary) {
        std::memcpy(g_temporary, temp.c_str(), temp.size() + 1);
        g_temporarySet = 1;
    }
    return 0;
}

// Makes the written temporary file durable with `mode` and closes it; on failure it is
// removed. 0 or the error.
int CloseTemporary(int fd, mode_t mode, const std::string& temp, int error = 0) {
    if (error == 0 && (fsync(fd) != 0 || fchmod(fd, mode) != 0)) error = errno;
    if (close(fd) != 0 && error == 0) error = errno;
    if (error != 0) {
        TInterruptsBlocked blocked;
        ForgetTemporary(temp, true);
    }
    return error;
}

// A temporary file as above with `contents` written into it with `mode`. 0 with `temp`
// set, or the error, nothing left behind.
int WriteTemporary(const std::string& folder, const std::string& name, std::string_view contents,
                   mode_t mode, std::string& temp) {
    int fd = -1;
    if (const int error = OpenTemporary(folder, name, temp, fd); error != 0) return error;
    return CloseTemporary(fd, mode, temp, WriteAll(fd, contents) ? 0 : errno);
}

} // namespace

bool DirectoryExists(std::string_view nativePath) {
    struct stat info {};
    return !nativePath.empty() && stat(std::string(nativePath).c_str(), &info) == 0 &&
           S_ISDIR(info.st_mode);
}

bool FileExists(std::string_view nativePath) {
    struct stat info {};
    return !nativePath.empty() && stat(std::string(nativePath).c_str(), &info) == 0 &&
           !S_ISDIR(info.st_mode);
}

std::optional<TFileStamp> FileStampOf(std::string_view nativePath) {
    struct stat info {};
    if (nativePath.empty() || stat(std::string(nativePath).c_str(), &info) != 0)
        return std::nullopt;
    return TFileStamp{static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 +
                          info.st_mtim.tv_nsec,
                      static_cast<std::uint64_t>(info.st_size)};
}

bool ReadWholeFile(std::string_view nativePath, std::string& contents, std::string& reason) {
    const std::string path(nativePath);
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        reason = ErrorText(errno);
        return false;
    }
    struct stat info {};
    int error = 0;
    if (fstat(fd, &info) != 0)
        error = errno;
    else if (S_ISDIR(info.st_mode))
        error = EISDIR;
    bool tooLarge = false;
    if (error == 0)
        error =
            ReadToEnd(fd, static_cast<std::uint64_t>(info.st_size), UINT64_MAX, contents, tooLarge);
    close(fd);
    if (error != 0) reason = ErrorText(error);
    return error == 0;
}

TFileRead ReadRegularFile(std::string_view nativePath, std::uint64_t maxBytes,
                          std::string& contents, std::string& reason) {
    const std::string path(nativePath);
    // The kind is known before opening, so that opening has no effect on a device.
    struct stat info {};
    if (stat(path.c_str(), &info) != 0) {
        const int error = errno;
        reason = ErrorText(error);
        return error == ENOENT || error == ENOTDIR ? TFileRead::Missing : TFileRead::Failed;
    }
    if (S_ISDIR(info.st_mode)) return TFileRead::Folder;
    if (!S_ISREG(info.st_mode)) return TFileRead::NotRegular;
    if (static_cast<std::uint64_t>(info.st_size) > maxBytes) return TFileRead::TooLarge;

    // Non-blocking, in case a FIFO took the file's place since the look above.
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        const int error = errno;
        reason = ErrorText(error);
        return error == ENOENT ? TFileRead::Missing : TFileRead::Failed;
    }
    TFileRead result = TFileRead::Ok;
    int error = 0;
    bool tooLarge = false;
    if (fstat(fd, &info) != 0)
        error = errno;
    else if (!S_ISREG(info.st_mode))
        result = S_ISDIR(info.st_mode) ? TFileRead::Folder : TFileRead::NotRegular;
    else
        error = ReadToEnd(fd, std::min(static_cast<std::uint64_t>(info.st_size), maxBytes),
                          maxBytes, contents, tooLarge);
    close(fd);
    if (error != 0) {
        reason = ErrorText(error);
        return TFileRead::Failed;
    }
    return tooLarge ? TFileRead::TooLarge : result;
}

bool WriteFileAtomic(std::string_view nativePath, std::string_view contents, std::string& reason) {
    std::string target(nativePath);
    if (!FollowOwnLinks(target, reason)) return false;
    std::string folder, name;
    SplitPath(target, folder, name);
    if (name.empty()) {
        reason = ErrorText(EISDIR);
        return false;
    }

    // The new file takes the mode of the file it replaces, else the usual mode of a
    // new file. A file the user may not write stays as it is, as it would if it were
    // opened for writing.
    mode_t mode = NewFileMode();
    struct stat old {};
    if (stat(target.c_str(), &old) == 0) {
        if (S_ISDIR(old.st_mode)) {
            reason = ErrorText(EISDIR);
            return false;
        }
        if (faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
            reason = ErrorText(errno);
            return false;
        }
        mode = old.st_mode & 07777;
    }

    std::string temp;
    int error = WriteTemporary(folder, name, contents, mode, temp);
    if (error == 0) {
        TInterruptsBlocked blocked;
        if (rename(temp.c_str(), target.c_str()) != 0) error = errno;
        ForgetTemporary(temp, error != 0);
    }
    if (error != 0) {
        reason = ErrorText(error);
        return false;
    }
    SyncFolder(folder);
    return true;
}

struct TNewFileWriter::TState {
    std::string target, folder, name, temp;
    int fd = -1;
    int error = 0; // the first failure: every later call fails with it
    bool open = false;
    bool done = false;

    bool Open() {
        if (open || error != 0) return error == 0;
        SplitPath(target, folder, name);
        error = name.empty() ? EISDIR : OpenTemporary(folder, name, temp, fd);
        open = error == 0;
        return open;
    }
    void Abandon(int failure) {
        error = failure;
        if (!open) return;
        close(fd);
        TInterruptsBlocked blocked;
        ForgetTemporary(temp, true);
        open = false;
    }
};

TNewFileWriter::TNewFileWriter(std::string nativePath) : state_(std::make_unique<TState>()) {
    state_->target = std::move(nativePath);
}

TNewFileWriter::~TNewFileWriter() {
    state_->Abandon(ECANCELED);
}

bool TNewFileWriter::Write(std::string_view bytes, std::string& reason) {
    TState& s = *state_;
    if (!s.done && s.Open() && !WriteAll(s.fd, bytes)) s.Abandon(errno);
    if (s.done && s.error == 0) s.error = EBADF;
    if (s.error != 0) reason = ErrorText(s.error);
    return s.error == 0;
}

TNewFile TNewFileWriter::Commit(std::string& reason) {
    TState& s = *state_;
    if (s.done && s.error == 0) s.error = EBADF;
    if (!s.Open()) {
        reason = ErrorText(s.error);
        return TNewFile::Failed;
    }
    s.done = true;
    s.open = false;
    int error = CloseTemporary(s.fd, NewFileMode(), s.temp);
    if (error == 0) {
        TInterruptsBlocked blocked;
        // Both ways of giving the name fail when anything holds it, and neither follows a
        // symbolic link there. A hard link serves file systems without the rename flag.
        if (renameat2(AT_FDCWD, s.temp.c_str(), AT_FDCWD, s.target.c_str(), RENAME_NOREPLACE) !=
            0) {
            error = errno;
            if (error == EINVAL || error == ENOSYS || error == ENOTSUP)
                error = link(s.temp.c_str(), s.target.c_str()) == 0 ? 0 : errno;
        }
        // After a hard link the temporary name goes too.
        ForgetTemporary(s.temp, true);
    }
    if (error != 0) {
        s.error = error;
        reason = ErrorText(error);
        return error == EEXIST ? TNewFile::NameTaken : TNewFile::Failed;
    }
    SyncFolder(s.folder);
    return TNewFile::Written;
}

TNewFile WriteNewFile(std::string_view nativePath, std::string_view contents, std::string& reason) {
    TNewFileWriter file{std::string(nativePath)};
    if (!file.Write(contents, reason)) return TNewFile::Failed;
    return file.Commit(reason);
}

bool PathTaken(std::string_view nativePath) {
    struct stat info {};
    return !nativePath.empty() && lstat(std::string(nativePath).c_str(), &info) == 0;
}

void RemoveTemporaryFileOnInterrupt() {
    for (const int interrupt : kInterrupts) {
        struct sigaction old {};
        if (sigaction(interrupt, nullptr, &old) != 0) continue;
        if (!(old.sa_flags & SA_SIGINFO) && old.sa_handler == SIG_IGN) continue;
        struct sigaction action {};
        action.sa_handler = RemoveTemporaryAndStop;
        action.sa_mask = InterruptSet();
        sigaction(interrupt, &action, nullptr);
    }
}

void FailWritesPastTheFileSizeLimit() {
    signal(SIGXFSZ, SIG_IGN);
}

bool MoveFileNoReplace(std::string_view fromNativePath, std::string_view toNativePath,
                       std::string& reason) {
    const std::string from(fromNativePath), to(toNativePath);
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) {
        reason = ErrorText(errno);
        return false;
    }
    // A file system without the no-replace rename: a hard link fails on an existing name.
    if (link(from.c_str(), to.c_str()) != 0) {
        reason = ErrorText(errno);
        return false;
    }
    unlink(from.c_str());
    return true;
}
