// The program's own file, folder and name.
#pragma once

#include <string>
#include <string_view>

// Set once at start-up by InitProgramIdentity(); empty before. Native paths, as
// ModuleFileName() reports them (UTF-8 on POSIX).
const std::string& ProgramFile();
const std::string& ProgramDir(); // with its trailing separator
const std::string& ProgramName();

// Computes the three texts from the platform's report of the running program.
void InitProgramIdentity();
// Clears them again (shutdown).
void ClearProgramIdentity();

// The pure rules behind the texts, separate so that they can be tested with
// Windows paths on any platform. `separators` are the characters that end a
// folder part ("\\:" on Windows, "/" elsewhere).
std::string FolderPart(std::string_view path, std::string_view separators);
std::string FileNamePart(std::string_view path, std::string_view separators);
// Deletes a leading "\\?\" (tested at the first position only).
std::string WithoutLongPathPrefix(std::string_view path);
// Deletes the first "." and up to 11 characters after it.
std::string ProgramNameOf(std::string_view fileName);
