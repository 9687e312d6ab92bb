// The program's version resource, read with the system's version functions.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstring>
#include <vector>

#include "app/VersionInfo.h"

bool LoadVersionInfo(const std::string& file, std::string& block) {
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeA(file.c_str(), &ignored);
    if (size == 0) return false;
    // A block that cannot be filled stays zero: every later query then finds nothing,
    // so all version strings come out empty rather than stale.
    block.assign(size, '\0');
    if (!GetFileVersionInfoA(file.c_str(), 0, size, block.data())) block.assign(size, '\0');
    return true;
}

bool QueryVersionValue(const std::string& block, const std::string& path, std::string& value) {
    if (block.empty()) return false;
    // VerQueryValueA may convert wide texts into the spare half of the block, so it
    // gets a writable copy.
    std::vector<char> copy(block.begin(), block.end());
    void* found = nullptr;
    UINT length = 0;
    if (!VerQueryValueA(copy.data(), path.c_str(), &found, &length) || found == nullptr)
        return false;
    const char* text = static_cast<const char*>(found);
    const char* begin = copy.data();
    const char* end = begin + copy.size();
    if (text < begin || text >= end) return false;
    size_t limit = static_cast<size_t>(end - text);
    if (length < limit) limit = length;
    value.assign(text, strnlen(text, limit));
    return true;
}
