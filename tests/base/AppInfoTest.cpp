/*
 * Checks how TAppInfo and QueryVersionValue get version strings out of a program file, mainly the
 * running test program itself. A test sets langId and exeName, calls ReadVersionStrings and then
 * looks at the string getters, which a helper copies into one struct for comparison. Files without
 * version data come from a temporary folder fixture. Outside Windows one more test builds a file
 * with damaged tables, and the last test follows the global AppInfo from set-up to release.
 */
#include "app/oAppInfo.h"

#include <filesystem>
#include <random>
#include <string>

#include "app/ProgramFacts.h"
#include "app/VersionInfo.h"
#include "base/Platform.h"
#include "base/ProgramIdentity.h"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

struct TVersionStrings {
    std::string companyName, fileDescription, fileVersion, internalName, legalCopyright,
        legalTradeMarks, originalFilename, productName, productVersion, comments;
};

// The braces fill TVersionStrings in the order its members are declared. They are all strings, so
// two swapped entries would still compile and put texts under the wrong names.
TVersionStrings Strings(const TAppInfo& info) {
    return {info.companyName(),      info.fileDescription(), info.fileVersion(),
            info.internalName(),     info.legalCopyright(),  info.legalTradeMarks(),
            info.originalFilename(), info.productName(),     info.productVersion(),
            info.comments()};
}

// Compares with literal texts, not with the MORVELIN_ macros, so a changed program fact must be
// changed here too. The comments string is left to the callers.
void ExpectOwnStrings(const TAppInfo& info) {
    const TVersionStrings s = Strings(info);
    EXPECT_EQ(s.fileDescription, "AutoCAD script producer");
    EXPECT_EQ(s.fileVersion, "0.14.0.10");
    EXPECT_EQ(s.productName, "Morvelin");
    EXPECT_EQ(s.productVersion, "0.14");
    EXPECT_EQ(s.companyName, "Norvalde");
    EXPECT_EQ(s.internalName, "");
    EXPECT_EQ(s.legalCopyright, "");
    EXPECT_EQ(s.legalTradeMarks, "");
    EXPECT_EQ(s.originalFilename, "");
}

void ExpectAllEmpty(const TAppInfo& info) {
    const TVersionStrings s = Strings(info);
    // A member added to TVersionStrings must be added to this list as well, or it goes unchecked.
    for (const std::string* text :
         {&s.companyName, &s.fileDescription, &s.fileVersion, &s.internalName, &s.legalCopyright,
          &s.legalTradeMarks, &s.originalFilename, &s.productName, &s.productVersion, &s.comments})
        EXPECT_EQ(*text, "");
}

class TempFolder : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device random;
        // The random number keeps test runs that overlap in time from sharing a folder.
        dir_ = fs::temp_directory_path() / ("morvelin-appinfo-" + std::to_string(random()));
        fs::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ignored;
        // With an error_code, remove_all reports failure without throwing, so a folder that cannot
        // be removed does not fail the test.
        fs::remove_all(dir_, ignored);
    }
    std::string Write(const std::string& name, const std::string& bytes) {
        const std::string path = (dir_ / name).string();
        std::string reason;
        // EXPECT, because a fatal ASSERT returns without a value and does not compile in a
        // function that returns a string. The path is returned even after a failed write.
        EXPECT_TRUE(WriteFileAtomic(path, bytes, reason)) << reason;
        return path;
    }
    fs::path dir_;
};

TEST(TAppInfo, StartsWithTheEnglishTableAndNoStrings) {
    const TAppInfo info;
    EXPECT_EQ(info.langId, "0409");
    EXPECT_EQ(info.exeName, "");
    ExpectAllEmpty(info);
}

TEST(TAppInfo, ReadsTheSwedishTableOfThisProgram) {
    TAppInfo info;
    info.langId = "041D";
    info.exeName = ModuleFileName();
    info.ReadVersionStrings();
    ExpectOwnStrings(info);
    EXPECT_FALSE(info.comments().empty());

    info.langId = "041d"; // table names are not case-sensitive
    info.ReadVersionStrings();
    EXPECT_EQ(info.productName(), "Morvelin");
}

// Both builds read their strings from their own file (the version resource on Windows,
// the embedded table elsewhere); both must give the facts they were built from, so that
// the Linux program and the Windows one report the same.
TEST(TAppInfo, ReadsTheProgramFactsFromItsOwnFile) {
    TAppInfo info;
    info.langId = MORVELIN_VERSION_LANGUAGE;
    info.exeName = ModuleFileName();
    info.ReadVersionStrings();
    const TVersionStrings s = Strings(info);
    EXPECT_EQ(s.companyName, MORVELIN_COMPANY_NAME);
    EXPECT_EQ(s.fileDescription, MORVELIN_FILE_DESCRIPTION);
    EXPECT_EQ(s.fileVersion, MORVELIN_FILE_VERSION);
    EXPECT_EQ(s.internalName, MORVELIN_INTERNAL_NAME);
    EXPECT_EQ(s.legalCopyright, MORVELIN_LEGAL_COPYRIGHT);
    EXPECT_EQ(s.legalTradeMarks, MORVELIN_LEGAL_TRADEMARKS);
    EXPECT_EQ(s.originalFilename, MORVELIN_ORIGINAL_FILENAME);
    EXPECT_EQ(s.productName, MORVELIN_PRODUCT_NAME);
    EXPECT_EQ(s.productVersion, MORVELIN_PRODUCT_VERSION);
    EXPECT_EQ(s.comments, MORVELIN_COMMENTS);
}

// langId keeps its default, 0409, while this program's strings lie under 041D: the read finds
// nothing and does not fall back to the other language.
TEST(TAppInfo, AnotherLanguageFindsNoTable) {
    TAppInfo info;
    info.exeName = ModuleFileName();
    info.ReadVersionStrings();
    ExpectAllEmpty(info);
}

TEST_F(TempFolder, FilesWithoutVersionInformationGiveEmptyStrings) {
    for (const std::string& file :
         {Write("plain.txt", "[Blad]\r\nXo=0\r\n"), Write("empty.bin", ""),
          (dir_ / "missing.exe").string(), dir_.string()}) {
        // A new object for each file, since strings from an earlier read could otherwise remain
        // and hide the result.
        TAppInfo info;
        info.langId = "041D";
        info.exeName = file;
        info.ReadVersionStrings();
        ExpectAllEmpty(info);
    }
}

TEST_F(TempFolder, UnreadableFileKeepsTheStringsAlreadyRead) {
    TAppInfo info;
    info.langId = "041D";
    info.exeName = ModuleFileName();
    info.ReadVersionStrings();
    info.exeName = (dir_ / "missing.exe").string();
    info.ReadVersionStrings();
    ExpectOwnStrings(info);
}

// A path gives the block kind, the table and the key, with an optional backslash in front. A key
// that exists with an empty text, such as LegalTradeMarks, counts as found; an absent key, table
// or block kind does not.
TEST(QueryVersionValue, FindsKeysOfTheOneTable) {
    std::string block;
    ASSERT_TRUE(LoadVersionInfo(ModuleFileName(), block));
    struct Case {
        const char* path;
        bool found;
        const char* value;
    };
    const Case cases[] = {
        {"StringFileInfo\\041D04E4\\FileVersion", true, "0.14.0.10"},
        {"StringFileInfo\\041D04E4\\fileversion", true, "0.14.0.10"},
        {"StringFileInfo\\041D04E4\\LegalTradeMarks", true, ""},
        {"\\StringFileInfo\\041D04E4\\ProductName", true, "Morvelin"},
        {"StringFileInfo\\040904E4\\FileVersion", false, ""},
        {"StringFileInfo\\041D04E4\\NoSuchKey", false, ""},
        {"StringFileInfo\\041D04E4\\", false, ""},
        {"StringFileInfo\\041D04E4", false, ""},
        {"VarFileInfo\\041D04E4\\FileVersion", false, ""},
        {"", false, ""},
    };
    for (const auto& c : cases) {
        std::string value;
        EXPECT_EQ(QueryVersionValue(block, c.path, value), c.found) << c.path;
        // What a failed query leaves in value is not checked.
        if (c.found) {
            EXPECT_EQ(value, c.value) << c.path;
        }
    }
    std::string value;
    EXPECT_FALSE(QueryVersionValue("not a block", "StringFileInfo\\041D04E4\\FileVersion", value));
    // A block that lacks just its last byte is refused as a whole, although the key asked for is
    // the same one found above.
    EXPECT_FALSE(QueryVersionValue(block.substr(0, block.size() - 1),
                                   "StringFileInfo\\041D04E4\\FileVersion", value));
}

#ifndef _WIN32

// The scan passes over bytes that merely begin like a table and takes the first
// complete one. The tables are built from this program's own, so that no second
// complete table exists in this program's file.
TEST_F(TempFolder, ScanSkipsBrokenTables) {
    std::string own;
    ASSERT_TRUE(LoadVersionInfo(ModuleFileName(), own));
    std::string other = own;
    // The explicit length 9 keeps the closing zero byte in the search text, so only a value that
    // ends there matches. The replacement has the same 8 letters' length, so nothing after it in
    // the table moves.
    const std::size_t at = other.find(std::string("Morvelin\0", 9), 30);
    ASSERT_NE(at, std::string::npos);
    other.replace(at, 8, "Zorvelin");

    // In order: an ELF-like start, the first 40 bytes of a table, a table whose last three bytes
    // are dots, the renamed table, the unchanged one. Zorvelin as the answer proves that both
    // damaged tables were passed over and that the search stopped before the last.
    const std::string file =
        Write("tool.bin", std::string("\x7F\x45LF\0\0", 6) + own.substr(0, 40) + "junk" +
                              own.substr(0, own.size() - 3) + "..." + other + own);
    TAppInfo info;
    info.langId = "041D";
    info.exeName = file;
    info.ReadVersionStrings();
    EXPECT_EQ(info.productName(), "Zorvelin");
    EXPECT_EQ(info.fileVersion(), "0.14.0.10");
}

#endif

TEST(AppInfo, StartUpReadsTheSwedishTableAndShutdownReleases) {
    InitProgramIdentity();
    InitAppInfo();
    // A fatal check, because the next lines dereference the pointer. ReleaseAppInfo must set it
    // back to null.
    ASSERT_NE(AppInfo, nullptr);
    EXPECT_EQ(AppInfo->langId, "041D");
    EXPECT_EQ(AppInfo->exeName, ProgramFile());
    ExpectOwnStrings(*AppInfo);
    ReleaseAppInfo();
    EXPECT_EQ(AppInfo, nullptr);
    ClearProgramIdentity();
}

} // namespace
