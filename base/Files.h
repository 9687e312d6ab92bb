// Reading and writing files: whole reads, atomic writes, renames, and whether a name is
// taken. Paths are native (Paths.h): the system's bytes on POSIX (UTF-8 as a rule, but
// any bytes), UTF-8 on Windows, where the wide (UTF-16) functions take them.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

// True when the path names an existing folder (a trailing separator is allowed).
bool DirectoryExists(std::string_view nativePath);
// True when the path names an existing file that is not a folder.
bool FileExists(std::string_view nativePath);

// What tells a file's versions apart without reading it: its modification time (in the
// system's own ticks) and its size. Nothing when no file is at the path.
struct TFileStamp {
    std::int64_t modified = 0;
    std::uint64_t size = 0;
    bool operator==(const TFileStamp&) const = default;
};
std::optional<TFileStamp> FileStampOf(std::string_view nativePath);

// Reads a whole file. On failure returns false and sets `reason` to the system's text
// (Windows-1252, as every text of the core); a folder is not a file.
bool ReadWholeFile(std::string_view nativePath, std::string& contents, std::string& reason);

// What ReadRegularFile found at the path.
enum class TFileRead { Ok, Missing, Folder, NotRegular, TooLarge, Failed };
// Reads a whole regular file of at most `maxBytes` bytes. Nothing but a regular file is
// read, and a FIFO or a device is never opened in a way that could block or stream
// without end: a folder gives Folder, any other kind of file NotRegular. A larger file
// (also one that grows past the limit while it is read) gives TooLarge. Missing: nothing
// at the path, or a path through something that is not a folder. On Missing and Failed
// `reason` holds the system's text. `contents` changes only on Ok.
TFileRead ReadRegularFile(std::string_view nativePath, std::uint64_t maxBytes,
                          std::string& contents, std::string& reason);
// The reason to show for a path that is a folder or not a regular file; empty for any
// other result.
inline std::string_view NotAFileReason(TFileRead found) {
    if (found == TFileRead::Folder) return "It is a folder, not a file";
    if (found == TFileRead::NotRegular)
        return "It is not a regular file but a device, a pipe or a socket";
    return {};
}
// Replaces the file at `nativePath` with `contents` atomically: a temporary file in the
// same folder, then a rename. On failure the old file is untouched, no temporary file
// is left, and `reason` holds the system's text. On POSIX the new file keeps the access
// mode of the file it replaces, and a file the user may not write is refused rather than
// replaced. A symbolic link at the name (on POSIX) is written through, the link staying
// and the file it names being replaced, only when the link belongs to the user or to the
// superuser; a link of anyone else, who could have planted it in a shared folder to
// have the user overwrite a file of the link's choosing, is refused.
bool WriteFileAtomic(std::string_view nativePath, std::string_view contents, std::string& reason);

// What WriteNewFile did.
enum class TNewFile { Written, NameTaken, Failed };
// Writes `contents` as a new file at `nativePath`, atomically: a temporary file in the
// same folder, then a final step that fails rather than replace anything at the name.
// Whatever holds the name already (a file, a folder, a symbolic link, even one that names
// nothing) is neither replaced nor followed: NameTaken, nothing written. On Failed,
// `reason` holds the system's text (as it does on NameTaken); nothing is left behind
// either way. The new file has the usual mode of a new file.
TNewFile WriteNewFile(std::string_view nativePath, std::string_view contents, std::string& reason);
// A new file written piece by piece, as WriteNewFile writes it whole: the pieces go to a
// temporary file beside `nativePath` as they come (it is made at the first piece), and
// Commit gives it the name, failing rather than replacing anything there. A writer that
// is destroyed before Commit (its maker failed midway, by an error or an exception)
// removes the temporary file, so that nothing is left behind.
class TNewFileWriter {
public:
    explicit TNewFileWriter(std::string nativePath);
    ~TNewFileWriter();
    TNewFileWriter(const TNewFileWriter&) = delete;
    TNewFileWriter& operator=(const TNewFileWriter&) = delete;
    // Appends `bytes`. On failure returns false with `reason` set, the temporary file gone;
    // every later call fails too.
    bool Write(std::string_view bytes, std::string& reason);
    // Gives the file its name (an empty file when nothing was written); at most once.
    TNewFile Commit(std::string& reason);

private:
    struct TState;
    std::unique_ptr<TState> state_;
};
// True when something holds the name: a file, a folder, or a symbolic link, even one that
// names nothing. False also when the folder cannot be searched.
bool PathTaken(std::string_view nativePath);

// From this call on, an interrupt (Ctrl+C, SIGINT, SIGTERM and SIGHUP; on Windows also
// Ctrl+Break and closing the console window) first removes the temporary file that
// WriteFileAtomic or WriteNewFile is writing at that moment, then ends the program as the
// interrupt would have. An interrupt that was being ignored stays ignored. For a program
// with one writing thread (the command line). Without it, and after a crash, an
// interrupted write leaves its temporary file beside the target: ".NAME.XXXXXX" on POSIX,
// "~mvlPID_N.tmp" on Windows.
void RemoveTemporaryFileOnInterrupt();

// From this call on, a write past the user's file-size limit (ulimit -f) fails with an
// error (EFBIG) instead of ending the program, so that the writer can say so and remove
// its temporary file, as for a full disk. Windows has no such limit: nothing to do.
void FailWritesPastTheFileSizeLimit();

// Renames a file without ever replacing one: fails when `to` exists. On failure
// `reason` holds the system's text (Windows-1252).
bool MoveFileNoReplace(std::string_view fromNativePath, std::string_view toNativePath,
                       std::string& reason);
