// A fixture with a fresh folder under the system's temporary folder for each test,
// removed afterwards, and a way to write a file of given bytes into it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

class TTempFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* unitTest = ::testing::UnitTest::GetInstance();
        dir_ = std::filesystem::temp_directory_path() /
               ("morvelin-definitions-" + std::to_string(unitTest->random_seed()) + "-" +
                unitTest->current_test_info()->test_suite_name() + "-" +
                unitTest->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // Writes `bytes` to the file `name` in the folder and gives its path.
    std::string Write(const std::string& name, const std::string& bytes) {
        const std::string path = (dir_ / name).string();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    std::filesystem::path dir_;
};
