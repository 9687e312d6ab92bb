// Paths: the separator, full paths, the running program's file, the temporary folder,
// and the conversions between a native path and Windows-1252 text. A native path is the
// system's bytes on POSIX (UTF-8 as a rule, but any bytes), UTF-8 on Windows, where the
// wide (UTF-16) functions take it.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// The full file name of the running program, as the platform reports it.
std::string ModuleFileName();
// Whether the program in `programDir` (native, with its trailing separator) was installed
// for every user of the machine by a package, so that its users cannot write its folder
// and keep their own files in their profiles. On POSIX: a folder below /usr/ (the Debian
// package). On Windows: a folder holding the file kInstalledForEveryUserMark, which only the
// Windows Installer package puts beside the program (the zip has none).
bool InstalledForEveryUser(std::string_view programDir);
inline constexpr std::string_view kInstalledForEveryUserMark = "installed-for-every-user.txt";
// The absolute form of a folder path; the trailing separator stays.
std::string ExpandPath(std::string_view path);
// The folder separator that this platform appends to folders: "\\" on Windows, "/" elsewhere.
char PathSeparator();

// The system's folder for temporary files (native, with its trailing separator).
std::string TemporaryFolder();
// A file of the running process in the system's temporary folder (native path): `stem`,
// "-", the process id and `extension`, so that two running programs never share it.
std::string ProcessTemporaryFile(std::string_view stem, std::string_view extension);

// A Windows-1252 path typed by the user, as the platform's file functions want it.
std::string NativePath(std::string_view cp1252Path);
// The reverse: a native path as a Windows-1252 text (characters outside it become "?").
std::string Cp1252Path(std::string_view nativePath);
// A native path as the standard library's path, and back, every character kept (the
// library's own narrow conversion on Windows goes through the ANSI code page). A text
// that names nothing on Windows (not UTF-8) gives an empty path.
std::filesystem::path FileSystemPath(std::string_view nativePath);
std::string NativePathOf(const std::filesystem::path& path);
