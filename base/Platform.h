// The few operating-system facts the core needs, each behind one small function
// so that the rest of the core stays deterministic and testable.
// Paths given to these functions are native: the system's bytes on POSIX (UTF-8 as a
// rule, but any bytes), UTF-8 on Windows, where the wide (UTF-16) functions take them.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "base/DateTime.h"

// The full file name of the running program, as the platform reports it.
std::string ModuleFileName();
// The absolute form of a folder path; the trailing separator stays.
std::string ExpandPath(std::string_view path);
// The folder separator that this platform appends to folders: "\\" on Windows, "/" elsewhere.
char PathSeparator();

// The user's folder for the settings of programs (native, with its trailing separator):
// $XDG_CONFIG_HOME when it is absolute, else ~/.config on POSIX; %APPDATA% on Windows.
// Empty when it cannot be had.
std::string UserConfigFolder();
// The system's folder for temporary files (native, with its trailing separator).
std::string TemporaryFolder();

// Login name of the current user, Windows-1252; empty when it cannot be had.
std::string CurrentUserName();

// True when the path names an existing folder (a trailing separator is allowed).
bool DirectoryExists(std::string_view nativePath);
// True when the path names an existing file that is not a folder.
bool FileExists(std::string_view nativePath);

// A Windows-1252 path typed by the user, as the platform's file functions want it.
std::string NativePath(std::string_view cp1252Path);
// The reverse: a native path as a Windows-1252 text (characters outside it become "?").
std::string Cp1252Path(std::string_view nativePath);
// A native path as the standard library's path, and back, every character kept (the
// library's own narrow conversion on Windows goes through the ANSI code page). A text
// that names nothing on Windows (not UTF-8) gives an empty path.
std::filesystem::path FileSystemPath(std::string_view nativePath);
std::string NativePathOf(const std::filesystem::path& path);

// The program's arguments, argv[0] first: as they are on POSIX; on Windows from the
// wide command line, as UTF-8, so that a path argument keeps every character.
std::vector<std::string> CommandLineArguments(int argc, char** argv);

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

// The user's regional settings, read without changing the program's own locale;
// the C locale's values ("." and MM/dd/yy HH:mm:ss) when they cannot be had.
char UserDecimalSeparator();
TDateTimeFormat UserDateTimeFormat();
TDateTime LocalNow();

// Windows-1252 text as this platform's terminal shows it (UTF-8 on POSIX, the ANSI
// bytes, Windows-1252 itself, on Windows).
std::string ToTerminalText(std::string_view cp1252);
// An argument (CommandLineArguments: UTF-8 on both systems) as Windows-1252 text.
std::string FromTerminalText(std::string_view terminalText);
// An argument, a message about one, or a native path, with its control characters made
// visible ("\x1b"), in the terminal's encoding for showing it there.
std::string VisibleTerminalText(std::string_view terminalText);
// Standard output passes bytes as they are: no CR is added before LF on Windows.
void SetBinaryStandardOutput();

// A file of the running process in the system's temporary folder (native path): `stem`,
// "-", the process id and `extension`, so that two running programs never share it.
std::string ProcessTemporaryFile(std::string_view stem, std::string_view extension);

// Renames a file without ever replacing one: fails when `to` exists. On failure
// `reason` holds the system's text (Windows-1252).
bool MoveFileNoReplace(std::string_view fromNativePath, std::string_view toNativePath,
                       std::string& reason);
