// A definition file of the benchmarks, in a temporary folder of its own.
#pragma once

#include <string>

#include "tests/support/TempFolder.h"

class TDefinitionFile {
public:
    explicit TDefinitionFile(const std::string& bytes)
        : folder_("bench"), path_(folder_.Write("definitions.ini", bytes)), size_(bytes.size()) {}

    std::string Path() const { return path_; }
    std::size_t Size() const { return size_; }

private:
    TTempFolder folder_;
    std::string path_;
    std::size_t size_;
};
