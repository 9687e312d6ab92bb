// Where the program keeps its definition file: a decision of the program, made from the
// facts the platform reports.
#pragma once

#include <string>
#include <string_view>

// The folder that keeps the definition file of a program in `programDir` (native paths,
// with their trailing separator): that folder itself, wherever a user unpacked or built
// the program. A program `installedForEveryUser` (InstalledForEveryUser() of the platform:
// by the Debian or the Windows Installer package), whose folder its users cannot write,
// keeps one file per user instead: in the user's configuration folder (`userConfigFolder`,
// UserConfigFolder() of the platform; empty when there is none), subfolder `company`,
// which is created when missing; `programDir` when there is no configuration folder.
std::string DefinitionFolder(std::string_view programDir, bool installedForEveryUser,
                             std::string_view userConfigFolder, std::string_view company);

// The running program's definition file (native path): its name with ".ini", in the
// DefinitionFolder of its own folder. After InitProgramIdentity().
std::string ProgramDefinitionFile();
