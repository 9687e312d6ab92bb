/*
 * Checks how a program's folder and name are derived from its full path, and how that identity is
 * stored and cleared. The first three tests feed fixed text to the helper functions, with the
 * separators passed in, so Windows paths are tested on any platform. The last one fills the shared
 * identity from the running test program and then empties it.
 */
#include "base/ProgramIdentity.h"

#include "base/Files.h"
#include "base/Paths.h"

#include <gtest/gtest.h>

namespace {

// The folder and name rules, as start-up applies them to an absolute path.
TEST(ProgramIdentity, FolderAndNameOfAProgramPath) {
    struct Case {
        const char* path;
        const char* separators;
        const char* folder;
        const char* name;
    };
    // The colon separates only where the caller lists it: "C:tool.exe" splits after "C:", while
    // "/opt/a:b/tool" keeps its colon inside a folder name. A long-path prefix is removed at the
    // start but kept in the middle.
    const Case cases[] = {
        {"C:\\Tools\\tool.exe", "\\:", "C:\\Tools\\", "tool"},
        {"\\\\?\\C:\\Tools\\tool.exe", "\\:", "C:\\Tools\\", "tool"},
        {"C:\\a\\\\\\?\\b\\tool.exe", "\\:", "C:\\a\\\\\\?\\b\\", "tool"},
        {"C:tool.exe", "\\:", "C:", "tool"},
        {"C:\\Tools\\a.b.c.exe", "\\:", "C:\\Tools\\", "a"},
        {"C:\\Tools\\name.version1234567.exe", "\\:", "C:\\Tools\\", "name567.exe"},
        {"C:\\Tools\\tool", "\\:", "C:\\Tools\\", "tool"},
        {"/opt/morvelin/bin/morvelin", "/", "/opt/morvelin/bin/", "morvelin"},
        {"/opt/morvelin/bin/morvelin.bin", "/", "/opt/morvelin/bin/", "morvelin"},
        {"/opt/a:b/tool", "/", "/opt/a:b/", "tool"},
        {"tool.exe", "\\:", "", "tool"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WithoutLongPathPrefix(FolderPart(c.path, c.separators)), c.folder) << c.path;
        EXPECT_EQ(ProgramNameOf(FileNamePart(c.path, c.separators)), c.name) << c.path;
    }
}

TEST(ProgramIdentity, NameLosesTheFirstDotAndElevenCharacters) {
    struct Case {
        const char* fileName;
        const char* name;
    };
    // The cut takes the first dot and up to eleven characters after it, not everything to the end.
    // In "name.version1234567.exe" it removes ".version1234" and leaves "name567.exe"; shorter
    // endings vanish whole.
    const Case cases[] = {
        {"tool.exe", "tool"},
        {"a.b.c.exe", "a"},
        {"name.version1234567.exe", "name567.exe"},
        {"name.12345678901X", "nameX"},
        {"tool", "tool"},
        {"tool.", "tool"},
        {".exe", ""},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProgramNameOf(c.fileName), c.name) << c.fileName;
}

TEST(ProgramIdentity, LongPathPrefixOnlyAtTheStart) {
    EXPECT_EQ(WithoutLongPathPrefix("\\\\?\\C:\\Tools\\"), "C:\\Tools\\");
    EXPECT_EQ(WithoutLongPathPrefix("C:\\\\?\\Tools\\"), "C:\\\\?\\Tools\\");
    // Without its closing backslash the prefix is incomplete, so the text stays.
    EXPECT_EQ(WithoutLongPathPrefix("\\\\?"), "\\\\?");
}

TEST(ProgramIdentity, StartUpFillsAndShutdownClears) {
    InitProgramIdentity();
    EXPECT_EQ(ProgramFile(), ModuleFileName());
    // Fatal, because back() on an empty string is undefined.
    ASSERT_FALSE(ProgramDir().empty());
    EXPECT_EQ(ProgramDir().back(), PathSeparator());
    EXPECT_TRUE(DirectoryExists(ProgramDir()));
    EXPECT_EQ(ProgramName().find('.'), std::string::npos);
    // Ties the test to its executable, whose name must contain "base_tests".
    EXPECT_NE(ProgramName().find("base_tests"), std::string::npos);

    ClearProgramIdentity();
    EXPECT_EQ(ProgramFile(), "");
    EXPECT_EQ(ProgramDir(), "");
    EXPECT_EQ(ProgramName(), "");
}

} // namespace
