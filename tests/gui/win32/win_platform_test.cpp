// The Windows platform layer against the real system calls: the version resource that
// this test program carries (the program's own, made from the same facts), folder tests,
// the user name and the atomic file replacement.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/Clock.h"
#include "base/Files.h"
#include "base/Paths.h"
#include "base/RegionalSettings.h"
#include "base/User.h"
#include "base/Utf16.h"
#include "tests/support/TempFolderTest.h"

namespace {

// The platform's files in a fresh temporary folder, named by native paths.
class WinTempFolder : public TTempFolderTest {
protected:
    std::string Path(const std::string& name) const { return folder_ + "\\" + name; }

    static void Put(const std::string& path, const std::string& contents) {
        std::string reason;
        ASSERT_TRUE(WriteFileAtomic(path, contents, reason)) << reason;
    }
    static std::string Get(const std::string& path) {
        std::string contents, reason;
        EXPECT_TRUE(ReadWholeFile(path, contents, reason)) << reason;
        return contents;
    }
    // Names in the folder, to see that no temporary file is left behind.
    std::string Listing() const {
        std::string names;
        for (const auto& entry : std::filesystem::directory_iterator(folder_))
            names += NativePathOf(entry.path().filename()) + ";";
        return names;
    }

    const std::string folder_ = temp_.NativeText();
};

// A value of the version resource this test program carries, as Explorer reads it for
// the file's properties; "<none>" without a resource, "<missing>" without the key.
std::string VersionValue(const std::string& file, const std::string& key) {
    const std::optional<std::wstring> wide = Utf8ToWide(file); // a native path
    if (!wide) return "<none>";
    DWORD handle = 0;
    const DWORD size = GetFileVersionInfoSizeW(wide->c_str(), &handle);
    if (size == 0) return "<none>";
    std::vector<char> block(size);
    if (!GetFileVersionInfoW(wide->c_str(), 0, size, block.data())) return "<none>";
    void* value = nullptr;
    UINT length = 0;
    const std::string path = "\\StringFileInfo\\041D04E4\\" + key;
    if (!VerQueryValueA(block.data(), path.c_str(), &value, &length) || value == nullptr)
        return "<missing>";
    const char* text = static_cast<const char*>(value);
    return std::string(text, strnlen(text, length));
}

// The program's facts are compiled in; the resource made from the same facts still
// travels with the file.
TEST(WinVersionResource, CarriesTheProgramsFacts) {
    const struct {
        const char* key;
        const char* value;
    } cases[] = {
        {"CompanyName", "Norvalde"},  {"FileDescription", "AutoCAD script producer"},
        {"FileVersion", "0.14.0.10"}, {"ProductName", "Morvelin"},
        {"ProductVersion", "0.14"},   {"InternalName", ""},
        {"NoSuchKey", "<missing>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(VersionValue(ModuleFileName(), c.key), c.value) << c.key;
}

TEST_F(WinTempFolder, FileWithoutVersionResourceHasNone) {
    Put(Path("plain.exe"), "not a program\r\n");
    EXPECT_EQ(VersionValue(Path("plain.exe"), "FileVersion"), "<none>");
    EXPECT_EQ(VersionValue(Path("missing.exe"), "FileVersion"), "<none>");
}

TEST_F(WinTempFolder, DirectoryAndFileExistence) {
    Put(Path("a.txt"), "x");
    struct {
        std::string path;
        bool directory;
        bool file;
    } const cases[] = {
        {folder_, true, false},
        {folder_ + "\\", true, false},
        {folder_ + "/", true, false},
        {Path("a.txt"), false, true},
        {Path("a.txt") + "\\", false, false},
        {Path("missing"), false, false},
        {Path("missing") + "\\", false, false},
        {Path("missing\\deeper\\"), false, false},
        {"", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DirectoryExists(c.path), c.directory) << c.path;
        EXPECT_EQ(FileExists(c.path), c.file) << c.path;
    }
}

TEST_F(WinTempFolder, WriteFileAtomicCreatesAndReplacesByteForByte) {
    const std::string target = Path("out.scr");
    Put(target, "old text that is longer than the new one\r\n");
    const std::string bytes = std::string("; \xE4\xF6 line\r\n\r\nzero\0byte\n", 24);
    Put(target, bytes);
    EXPECT_EQ(Get(target), bytes);
    EXPECT_EQ(Listing(), "out.scr;");
    Put(target, "");
    EXPECT_EQ(Get(target), "");
}

TEST_F(WinTempFolder, WriteFileAtomicFailsCleanly) {
    std::string reason;
    // Into a folder that does not exist: nothing is created, the reason is the system's.
    EXPECT_FALSE(WriteFileAtomic(Path("missing\\out.scr"), "x\r\n", reason));
    EXPECT_FALSE(reason.empty());
    EXPECT_NE(reason.back(), '\n');
    EXPECT_FALSE(DirectoryExists(Path("missing")));

    // Onto a folder: the folder stays and no temporary file is left beside it.
    CreateDirectoryA(Path("sub").c_str(), nullptr);
    Put(Path("sub\\keep.txt"), "keep");
    reason.clear();
    EXPECT_FALSE(WriteFileAtomic(Path("sub"), "x\r\n", reason));
    EXPECT_FALSE(reason.empty());
    EXPECT_TRUE(DirectoryExists(Path("sub")));
    EXPECT_EQ(Get(Path("sub\\keep.txt")), "keep");
    EXPECT_EQ(Listing(), "sub;");
}

TEST_F(WinTempFolder, ReadWholeFileOfMissingFileGivesReason) {
    std::string contents = "unchanged", reason;
    EXPECT_FALSE(ReadWholeFile(Path("missing.ini"), contents, reason));
    EXPECT_FALSE(reason.empty());
    EXPECT_EQ(contents, "unchanged");
}

TEST(WinPlatform, ProgramFileAndPathExpansion) {
    const std::string program = ModuleFileName();
    ASSERT_GT(program.size(), 4u);
    EXPECT_EQ(program.substr(program.size() - 4), ".exe");
    EXPECT_TRUE(FileExists(program));
    EXPECT_EQ(PathSeparator(), '\\');

    const std::string folder = program.substr(0, program.find_last_of('\\') + 1);
    SetCurrentDirectoryW(FileSystemPath(folder).c_str());
    EXPECT_EQ(ExpandPath(".\\"), folder);
    EXPECT_EQ(ExpandPath(folder + "sub\\..\\"), folder);
    EXPECT_EQ(NativePath("C:\\V\xE4g\\"), "C:\\V\xC3\xA4g\\");
    EXPECT_EQ(Cp1252Path("C:\\V\xC3\xA4g\\\xD0\xB4\\"), "C:\\V\xE4g\\?\\");
}

// Native paths are UTF-8 and reach the system whole: a folder of any name is found and
// written into, and the name the system gives back is the one asked for.
TEST_F(WinTempFolder, FoldersOfAnyNameAreReachedExactly) {
    const char* const names[] = {
        "\xD0\xB4\xD0\xB8\xD1\x80",                 // Cyrillic
        "\xCE\xB5\xCE\xBB\xCE\xBB\xCE\xB7\xCE\xBD", // Greek
        "Bia\xC5\x82ystok",                         // Polish
        "\xE5\x9B\xB3\xE9\x9D\xA2",                 // CJK
        "plan \xF0\x9F\x93\x90",                    // an emoji
        "V\xC3\xA4g \xE2\x82\xAC",                  // Windows-1252 holds it
    };
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const std::string folder = Path(name);
        ASSERT_TRUE(std::filesystem::create_directory(FileSystemPath(folder)));
        EXPECT_TRUE(DirectoryExists(folder + "\\"));
        const std::string file = folder + "\\" + name + ".scr";
        std::string reason;
        ASSERT_TRUE(WriteFileAtomic(file, "x\r\n", reason)) << reason;
        EXPECT_EQ(WriteNewFile(file, "y", reason), TNewFile::NameTaken);
        EXPECT_TRUE(FileExists(file));
        EXPECT_TRUE(PathTaken(file));
        EXPECT_EQ(Get(file), "x\r\n");
        std::string contents;
        EXPECT_EQ(ReadRegularFile(file, 100, contents, reason), TFileRead::Ok);
        EXPECT_EQ(ExpandPath(file), file);
        EXPECT_TRUE(MoveFileNoReplace(file, file + "2", reason)) << reason;
        // The system lists the name as it was written.
        std::vector<std::string> listed;
        for (const auto& entry : std::filesystem::directory_iterator(FileSystemPath(folder)))
            listed.push_back(NativePathOf(entry.path().filename()));
        EXPECT_EQ(listed, std::vector<std::string>{std::string(name) + ".scr2"});
    }
}

// The process's temporary file lies in the system's temporary folder whatever its name,
// as for a user whose name the ANSI code page cannot hold.
TEST_F(WinTempFolder, ProcessTemporaryFileInAFolderOfAnyName) {
    const std::string folder = Path("\xD0\xB4\xD0\xB8\xD1\x80"); // Cyrillic
    ASSERT_TRUE(std::filesystem::create_directory(FileSystemPath(folder)));
    // TMP decides first, then TEMP; both set, both put back.
    const wchar_t* const names[] = {L"TMP", L"TEMP"};
    std::vector<std::optional<std::wstring>> saved;
    for (const wchar_t* name : names) {
        wchar_t value[32768];
        const DWORD length = GetEnvironmentVariableW(name, value, 32768);
        saved.push_back(length > 0 && length < 32768 ? std::optional(std::wstring(value, length))
                                                     : std::nullopt);
        SetEnvironmentVariableW(name, FileSystemPath(folder).c_str());
    }
    const std::string file = ProcessTemporaryFile("morvelin-preview", ".svg");
    for (std::size_t i = 0; i < saved.size(); ++i)
        SetEnvironmentVariableW(names[i], saved[i] ? saved[i]->c_str() : nullptr);

    EXPECT_EQ(file,
              folder + "\\morvelin-preview-" + std::to_string(GetCurrentProcessId()) + ".svg");
    Put(file, "<svg/>");
    EXPECT_EQ(Get(file), "<svg/>");
}

// Bytes that are not UTF-8 name nothing: refused as an invalid name, nothing written.
// A name with an unpaired surrogate, which NTFS allows, keeps it through the program.
TEST_F(WinTempFolder, NamesThatAreNotValidTextAreRefusedOrKept) {
    const std::string invalid = Path("raw\xFF");
    std::string reason;
    EXPECT_FALSE(WriteFileAtomic(invalid, "x", reason));
    EXPECT_FALSE(reason.empty());
    reason.clear();
    EXPECT_EQ(WriteNewFile(invalid, "x", reason), TNewFile::Failed);
    EXPECT_FALSE(reason.empty());
    std::string contents;
    EXPECT_EQ(ReadRegularFile(invalid, 100, contents, reason), TFileRead::Failed);
    EXPECT_FALSE(PathTaken(invalid));
    EXPECT_EQ(Listing(), "");

    const std::wstring lone = FileSystemPath(folder_).native() + L"\\a" + wchar_t(0xD800) + L"b";
    if (!CreateDirectoryW(lone.c_str(), nullptr))
        GTEST_SKIP() << "this file system (wine's, on Linux) holds no unpaired surrogate";
    const std::string folder = NativePathOf(lone);
    EXPECT_TRUE(DirectoryExists(folder));
    ASSERT_TRUE(WriteFileAtomic(folder + "\\out.scr", "x", reason)) << reason;
    EXPECT_NE(GetFileAttributesW((lone + L"\\out.scr").c_str()), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(Listing(), "a\xED\xA0\x80"
                         "b;");
}

TEST(WinPlatform, UserFactsFromTheSystem) {
    // wine reports the login name of the Unix user.
    EXPECT_FALSE(CurrentUserName().empty());
    const char separator = UserDecimalSeparator();
    EXPECT_TRUE(separator == '.' || separator == ',') << separator;
    const TDateTimeFormat format = UserDateTimeFormat();
    EXPECT_FALSE(format.shortDate.empty());
    EXPECT_FALSE(format.longTime.empty());
    const TDateTime now = LocalNow();
    EXPECT_GE(now.year, 2020);
    EXPECT_TRUE(now.month >= 1 && now.month <= 12);
}

} // namespace
