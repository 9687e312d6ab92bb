#include "base/Paths.h"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "base/Files.h"

namespace fs = std::filesystem;

namespace {

#ifndef _WIN32

TEST(Paths, ExpandPathMakesFoldersAbsolute) {
    const std::string cwd = fs::current_path().string();
    struct Case {
        std::string path;
        std::string expected;
    };
    const Case cases[] = {
        {"/opt/morvelin/", "/opt/morvelin/"},
        {"/opt/./x/../morvelin/", "/opt/morvelin/"},
        {"//opt//morvelin", "/opt/morvelin"},
        {"/..", "/"},
        {"/", "/"},
        {"sub/", (cwd == "/" ? "" : cwd) + "/sub/"},
        {"", (cwd == "/" ? "" : cwd) + "/"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExpandPath(c.path), c.expected) << c.path;
}

TEST(Paths, NativePathIsUtf8) {
    EXPECT_EQ(NativePath("V\xE4g\\1"), "V\xC3\xA4g\\1");
}

TEST(Paths, ModuleFileNameIsThisProgram) {
    const std::string file = ModuleFileName();
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(file.front(), '/');
    EXPECT_TRUE(FileExists(file));
}

#endif

} // namespace
