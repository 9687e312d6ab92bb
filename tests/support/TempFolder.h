// The one temporary folder of the tests and benchmarks: a fresh folder under the system's
// temporary folder, removed with everything in it at the end. Paths go through the base
// layer, so that a folder of any name works the same under Windows.
#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>

#include "base/Paths.h"

class TTempFolder {
public:
    // `owner` goes into the folder's name, so that a folder left by a killed run says
    // which program made it.
    explicit TTempFolder(std::string_view owner = "test") {
        std::random_device random;
        const std::filesystem::path base = std::filesystem::temp_directory_path();
        // Programs run side by side: take a name nobody holds yet.
        for (int attempt = 0; attempt < 100; ++attempt) {
            path_ = base / ("morvelin-" + std::string(owner) + "-" + std::to_string(random()) +
                            std::to_string(random()));
            if (std::filesystem::create_directory(path_)) return;
        }
        throw std::runtime_error("no free name for a temporary folder in " + base.string());
    }
    ~TTempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TTempFolder(const TTempFolder&) = delete;
    TTempFolder& operator=(const TTempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // The folder as a native path, and as typed in the folder box: with its trailing separator.
    std::string NativeText() const { return NativePathOf(path_); }
    std::string FolderText() const { return NativeText() + PathSeparator(); }
    // The native path of `name` in the folder.
    std::string File(std::string_view name) const { return NativePathOf(path_ / name); }
    // Writes `bytes` to the file `name` in the folder and gives its native path.
    std::string Write(std::string_view name, std::string_view bytes) const {
        std::ofstream(path_ / name, std::ios::binary) << bytes;
        return File(name);
    }

private:
    std::filesystem::path path_;
};
