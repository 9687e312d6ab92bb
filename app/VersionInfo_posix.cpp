// Version information on platforms without version resources: the build embeds a
// string table in the program, and reading a file's version information means
// finding that table in the file's bytes.
//
// Layout: start marker, table name, NUL; then key NUL value NUL pairs; an empty key;
// end marker. All texts are Windows-1252. The table's entries are the program's facts
// (app/ProgramFacts.cmake), the same as in the Windows version resource.
#include "app/VersionInfo.h"

#include "app/ProgramFacts.h"

#include <algorithm>
#include <cstddef>
#include <fcntl.h>
#include <functional>
#include <string_view>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::size_t kStartMarkerLength = 21;
constexpr std::size_t kEndMarkerLength = 20;
constexpr std::size_t kMaxBlockLength = 4096;

// Kept in the program even though only its markers are referenced from code.
[[gnu::used]] const char kVersionBlock[] =
    "\x7F"
    "MorvelinVersionInfo\x01" MORVELIN_VERSION_LANGUAGE "04E4\0" MORVELIN_VERSION_STRINGS "\0"
    "\x01"
    "MorvelinVersionEnd\x7F";
static_assert(sizeof kVersionBlock <= kMaxBlockLength, "the scan reads tables of up to 4096 bytes");

// The markers are read from the embedded block itself, so no second copy of their
// bytes exists in the program that a scan could find instead of the block.
std::string_view StartMarker() {
    return {kVersionBlock, kStartMarkerLength};
}
std::string_view EndMarker() {
    return {kVersionBlock + sizeof kVersionBlock - 1 - kEndMarkerLength, kEndMarkerLength};
}

// Reads a NUL-terminated text at `pos`; false when no NUL follows within `data`.
bool NextText(std::string_view data, std::size_t& pos, std::string_view& text) {
    const std::size_t nul = data.find('\0', pos);
    if (nul == std::string_view::npos) return false;
    text = data.substr(pos, nul - pos);
    pos = nul + 1;
    return true;
}

// Walks a block that starts at data[0]. Calls `entry` for each key and value and
// returns the block's length, or 0 when the bytes do not form a block.
template <class Entry>
std::size_t WalkBlock(std::string_view data, std::string_view& table, Entry&& entry) {
    if (data.substr(0, kStartMarkerLength) != StartMarker()) return 0;
    data = data.substr(0, kMaxBlockLength);
    std::size_t pos = kStartMarkerLength;
    if (!NextText(data, pos, table) || table.empty()) return 0;
    for (;;) {
        std::string_view key, value;
        if (!NextText(data, pos, key)) return 0;
        if (key.empty()) break;
        if (!NextText(data, pos, value)) return 0;
        entry(key, value);
    }
    if (data.substr(pos, kEndMarkerLength) != EndMarker()) return 0;
    return pos + kEndMarkerLength;
}

bool EqualNoCase(std::string_view a, std::string_view b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return lower(x) == lower(y); });
}

// The first well-formed block in `bytes`.
bool FindBlock(std::string_view bytes, std::string& block) {
    const std::boyer_moore_horspool_searcher searcher(StartMarker().begin(), StartMarker().end());
    auto from = bytes.begin();
    for (;;) {
        const auto hit = std::search(from, bytes.end(), searcher);
        if (hit == bytes.end()) return false;
        const std::size_t offset = static_cast<std::size_t>(hit - bytes.begin());
        std::string_view table;
        const std::size_t length =
            WalkBlock(bytes.substr(offset), table, [](std::string_view, std::string_view) {});
        if (length > 0) {
            block.assign(bytes.substr(offset, length));
            return true;
        }
        from = hit + 1;
    }
}

} // namespace

bool LoadVersionInfo(const std::string& file, std::string& block) {
    // Not blocking: a named pipe must not hang the start-up.
    const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat info {};
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || info.st_size <= 0) {
        close(fd);
        return false;
    }
    const std::size_t size = static_cast<std::size_t>(info.st_size);
    void* mapped = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    close(fd);
    if (mapped == MAP_FAILED) return false;
    const bool found = FindBlock({static_cast<const char*>(mapped), size}, block);
    munmap(mapped, size);
    return found;
}

bool QueryVersionValue(const std::string& block, const std::string& path, std::string& value) {
    // "StringFileInfo\<table>\<key>", with or without a leading backslash.
    std::string_view rest = path;
    if (!rest.empty() && rest.front() == '\\') rest.remove_prefix(1);
    const std::size_t first = rest.find('\\');
    if (first == std::string_view::npos || !EqualNoCase(rest.substr(0, first), "StringFileInfo"))
        return false;
    rest.remove_prefix(first + 1);
    const std::size_t second = rest.find('\\');
    if (second == std::string_view::npos) return false;
    const std::string_view wantedTable = rest.substr(0, second);
    const std::string_view wantedKey = rest.substr(second + 1);
    if (wantedKey.empty() || wantedKey.find('\\') != std::string_view::npos) return false;

    std::string_view table;
    bool found = false;
    std::string_view foundValue;
    const std::size_t length =
        WalkBlock(block, table, [&](std::string_view key, std::string_view entryValue) {
            if (!found && EqualNoCase(key, wantedKey)) {
                found = true;
                foundValue = entryValue;
            }
        });
    if (length == 0 || !EqualNoCase(table, wantedTable) || !found) return false;
    value.assign(foundValue);
    return true;
}
