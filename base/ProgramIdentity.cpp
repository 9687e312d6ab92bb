// The program's own file, folder and name, worked out once at start-up.
#include "base/ProgramIdentity.h"

#include "base/Paths.h"

namespace {

// Keeps three texts in one function-local static and derives them all from the module's file name.
// Until InitProgramIdentity runs, the getters return empty strings. They hand out references into
// that shared object, so a later Init or Clear changes the text behind a reference already held.
struct TIdentity {
    std::string file, dir, name;
};

TIdentity& Identity() {
    static TIdentity identity;
    return identity;
}

std::size_t LastSeparator(std::string_view path, std::string_view separators) {
    return path.find_last_of(separators);
}

} // namespace

const std::string& ProgramFile() {
    return Identity().file;
}
const std::string& ProgramDir() {
    return Identity().dir;
}
const std::string& ProgramName() {
    return Identity().name;
}

void InitProgramIdentity() {
    // Windows paths also end a folder part at the drive colon.
    const std::string_view separators = PathSeparator() == '\\' ? "\\:" : "/";
    TIdentity& identity = Identity();
    // Assigned first, because the folder and the name are both cut from it.
    identity.file = ModuleFileName();
    identity.dir = WithoutLongPathPrefix(ExpandPath(FolderPart(identity.file, separators)));
    identity.name = ProgramNameOf(FileNamePart(identity.file, separators));
}

void ClearProgramIdentity() {
    Identity() = TIdentity{};
}

std::string FolderPart(std::string_view path, std::string_view separators) {
    const std::size_t last = LastSeparator(path, separators);
    // The separator stays with the folder: "C:tool.exe" split at "\:" gives "C:" here and
    // "tool.exe" from FileNamePart.
    return last == std::string_view::npos ? std::string() : std::string(path.substr(0, last + 1));
}

std::string FileNamePart(std::string_view path, std::string_view separators) {
    const std::size_t last = LastSeparator(path, separators);
    return std::string(last == std::string_view::npos ? path : path.substr(last + 1));
}

std::string WithoutLongPathPrefix(std::string_view path) {
    constexpr std::string_view prefix = "\\\\?\\";
    if (path.substr(0, prefix.size()) == prefix) path.remove_prefix(prefix.size());
    return std::string(path);
}

std::string ProgramNameOf(std::string_view fileName) {
    std::string name(fileName);
    const std::size_t dot = name.find('.');
    // erase stops at the end of the text, so "tool.v2.exe" becomes "tool", but "a.bcdefghijklmno"
    // keeps its tail and becomes "amno".
    if (dot != std::string::npos) name.erase(dot, 12); // the dot and up to 11 characters after it
    return name;
}
