// Paths on POSIX systems (Linux first: /proc gives the program's path).
#include "base/Paths.h"

#include <cerrno>
#include <filesystem>
#include <limits.h>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

#include "base/Cp1252.h"

// Finds and rewrites paths with a few system calls and plain text work, holding no state between
// calls. A failed call gives a fallback instead of an error: an empty program name, the path as it
// came, or /tmp. The program's own path is the target of a /proc link; readlink cuts a long target
// without saying so, so a result that fills the buffer is read again into one twice the size.
std::string ModuleFileName() {
    std::vector<char> buffer(PATH_MAX);
    for (;;) {
        const ssize_t length = readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0) return {};
        if (static_cast<std::size_t>(length) < buffer.size())
            return std::string(buffer.data(), static_cast<std::size_t>(length));
        buffer.resize(buffer.size() * 2);
    }
}

std::string ExpandPath(std::string_view path) {
    std::string absolute;
    // An empty path counts as relative and gives the working folder with a trailing slash.
    if (path.empty() || path.front() != '/') {
        std::vector<char> buffer(PATH_MAX);
        while (getcwd(buffer.data(), buffer.size()) == nullptr) {
            if (errno != ERANGE) return std::string(path);
            buffer.resize(buffer.size() * 2);
        }
        absolute = buffer.data();
        absolute += '/';
    }
    absolute += path;

    // Lexical clean-up as the Windows expansion does it: drop "." and empty parts,
    // let ".." take away the part before it; symbolic links are not followed.
    const bool trailing =
        absolute.back() == '/' || absolute.ends_with("/.") || absolute.ends_with("/..");
    // The parts are views into `absolute`, which must stay unchanged until the result is built.
    std::vector<std::string_view> parts;
    std::string_view rest = absolute;
    while (!rest.empty()) {
        const std::size_t slash = rest.find('/');
        const std::string_view part = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            // At the root there is nothing to take away, so "/../a" gives "/a".
            if (!parts.empty()) parts.pop_back();
            continue;
        }
        parts.push_back(part);
    }
    std::string result;
    for (std::string_view part : parts) {
        result += '/';
        result += part;
    }
    // With /home/u as working folder, "a/../b/" leaves the parts home, u and b and gives
    // "/home/u/b/"; when no part is left, the result is "/".
    if (result.empty() || trailing) result += '/';
    return result;
}

bool InstalledForEveryUser(std::string_view programDir) {
    return programDir.substr(0, 5) == "/usr/";
}

char PathSeparator() {
    return '/';
}

std::string TemporaryFolder() {
    std::error_code error;
    std::string folder = NativePathOf(std::filesystem::temp_directory_path(error));
    // The error_code form does not throw for a missing folder but returns an empty path, and
    // back() below needs a non-empty text.
    if (error || folder.empty()) folder = "/tmp";
    if (folder.back() != '/') folder += '/';
    return folder;
}

std::string ProcessTemporaryFile(std::string_view stem, std::string_view extension) {
    return TemporaryFolder() + std::string(stem) + "-" + std::to_string(getpid()) +
           std::string(extension);
}

std::string NativePath(std::string_view cp1252Path) {
    return Cp1252ToUtf8(cp1252Path);
}

std::string Cp1252Path(std::string_view nativePath) {
    return Utf8ToCp1252(nativePath);
}

std::filesystem::path FileSystemPath(std::string_view nativePath) {
    return std::filesystem::path(nativePath);
}

std::string NativePathOf(const std::filesystem::path& path) {
    return path.native();
}
