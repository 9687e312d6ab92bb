/*
 * Decides from the platform's answers which folder holds the definition file, touching the disk
 * only to create a per-user folder.
 */
#include "app/DefinitionPlace.h"

#include <filesystem>
#include <system_error>

#include "app/ProgramFacts.h"
#include "base/Paths.h"
#include "base/ProgramIdentity.h"
#include "base/User.h"

std::string DefinitionFolder(std::string_view programDir, bool installedForEveryUser,
                             std::string_view userConfigFolder, std::string_view company) {
    if (!installedForEveryUser || userConfigFolder.empty()) return std::string(programDir);
    // Plain joining, so the configuration folder must already end with its separator: on Linux
    // "cfg/" and "firm" give "cfg/firm/".
    const std::string folder =
        std::string(userConfigFolder) + std::string(company) + PathSeparator();
    std::error_code ignored; // a folder that cannot be made fails later, when it is written
    std::filesystem::create_directories(FileSystemPath(folder), ignored);
    return folder;
}

std::string ProgramDefinitionFile() {
    return DefinitionFolder(ProgramDir(), InstalledForEveryUser(ProgramDir()), UserConfigFolder(),
                            MORVELIN_COMPANY_NAME) +
           ProgramName() + ".ini";
}
