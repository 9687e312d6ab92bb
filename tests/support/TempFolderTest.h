// A fixture with a fresh temporary folder for each test, removed afterwards.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "tests/support/TempFolder.h"

class TTempFolderTest : public ::testing::Test {
protected:
    // Writes `bytes` to the file `name` in the folder and gives its path.
    std::string Write(std::string_view name, std::string_view bytes) const {
        return temp_.Write(name, bytes);
    }

    TTempFolder temp_;
    const std::filesystem::path& dir_ = temp_.Path();
};
