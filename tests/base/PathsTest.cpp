/*
 * Checks path expansion, conversion to native text, the running program's own file name and the
 * rule for a shared installation. The first three run only off Windows, as their expected values
 * are slash-rooted or UTF-8. The last has a branch per platform: a real marker file on Windows,
 * the text of the path elsewhere.
 */
#include "base/Paths.h"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "base/Files.h"
#include "tests/support/TempFolder.h"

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
    // The single byte E4 becomes the UTF-8 pair C3 A4, while the backslash is left alone.
    EXPECT_EQ(NativePath("V\xE4g\\1"), "V\xC3\xA4g\\1");
}

TEST(Paths, ModuleFileNameIsThisProgram) {
    const std::string file = ModuleFileName();
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(file.front(), '/');
    EXPECT_TRUE(FileExists(file));
}

#endif

// Where a package put the program, which decides where its users keep their files.
TEST(Paths, InstalledForEveryUser) {
#ifdef _WIN32
    // The Windows Installer package marks the folder with a file; an unpacked zip has none.
    const TTempFolder folder("paths");
    EXPECT_FALSE(InstalledForEveryUser(folder.FolderText()));
    folder.Write(kInstalledForEveryUserMark, "mark\r\n");
    EXPECT_TRUE(InstalledForEveryUser(folder.FolderText()));
#else
    struct Case {
        const char* programDir;
        bool installed;
    };
    // "/usrx/bin/" catches a bare prefix match on "/usr", and "/home/ann/usr/" a match in the
    // middle of the path.
    const Case cases[] = {
        {"/usr/lib/morvelin/", true},
        {"/usrx/bin/", false},
        {"/opt/tools/morvelin/", false},
        {"/home/ann/usr/", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(InstalledForEveryUser(c.programDir), c.installed) << c.programDir;
#endif
}

} // namespace
