// The program's version resource, read with the system's version functions.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/uLib/Utf16.h"
#include "app/VersionInfo.h"

bool LoadVersionInfo(const std::string& file, std::string& block) {
    // The file's native path (the program's own, in a folder of any name).
    const std::optional<std::wstring> wide = Utf8ToWide(file);
    if (!wide) return false;
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(wide->c_str(), &ignored);
    if (size == 0) return false;
    // A block that cannot be filled stays zero: every later query then finds nothing,
    // so all version strings come out empty rather than stale.
    block.assign(size, '\0');
    if (!GetFileVersionInfoW(wide->c_str(), 0, size, block.data())) block.assign(size, '\0');
    return true;
}

bool QueryVersionValue(const std::string& block, const std::string& path, std::string& value) {
    // Only texts of a string table: the root (the fixed part) and VarFileInfo hold numbers.
    size_t skip = path.find_first_not_of('\\');
    if (skip == std::string::npos) return false;
    const std::string_view table = "StringFileInfo\\";
    if (path.size() - skip <= table.size() ||
        _strnicmp(path.c_str() + skip, table.data(), table.size()) != 0)
        return false;

    // The block as LoadVersionInfo gives it: the resource (its length in the first
    // word) and behind it room of the same size, where VerQueryValueA writes the
    // ANSI forms of the texts. Anything shorter would let it read or write past the end.
    if (block.size() < 6) return false;
    const size_t resourceLength =
        static_cast<unsigned char>(block[0]) | static_cast<unsigned char>(block[1]) << 8;
    if (resourceLength < 6 || block.size() < 2 * resourceLength + 4) return false;

    // VerQueryValueA writes into the block, so it gets a copy.
    std::vector<char> copy(block.begin(), block.end());
    void* found = nullptr;
    UINT length = 0;
    if (!VerQueryValueA(copy.data(), path.c_str(), &found, &length) || found == nullptr)
        return false;
    // A table rather than a key has no value of its own.
    if (length == 0) return false;
    const char* text = static_cast<const char*>(found);
    const char* begin = copy.data();
    const char* end = begin + copy.size();
    if (text < begin || text >= end) return false;
    size_t limit = static_cast<size_t>(end - text);
    if (length < limit) limit = length;
    value.assign(text, strnlen(text, limit));
    return true;
}
