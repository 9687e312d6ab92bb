// A definition file of the benchmarks, in the temporary folder for the program's run.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

class TDefinitionFile {
public:
    explicit TDefinitionFile(const std::string& bytes) : size_(bytes.size()) {
        path_ = std::filesystem::temp_directory_path() /
                ("morvelin-bench-" + std::to_string(getpid()) + ".ini");
        std::ofstream(path_, std::ios::binary) << bytes;
    }
    ~TDefinitionFile() {
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
    }
    TDefinitionFile(const TDefinitionFile&) = delete;
    TDefinitionFile& operator=(const TDefinitionFile&) = delete;

    std::string Path() const { return path_.string(); }
    std::size_t Size() const { return size_; }

private:
    std::filesystem::path path_;
    std::size_t size_;
};
