/*
 * Runs the file and system layer against a real file system and environment. The file tests share
 * a fixture whose helpers build a path in the temporary folder, list its entries and read a file
 * back. A typical test writes, checks the result and the reason, then compares names and contents,
 * which also exposes leftover temporary files. Tests of modes, links, environment variables and
 * slash-rooted paths compile only off Windows. The umask and the environment belong to the whole
 * process, so tests that change them put them back.
 */
#include "base/Platform.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <gtest/gtest.h>

#include "tests/support/TempFolderTest.h"

namespace fs = std::filesystem;

namespace {

// The system's text for a missing file or folder.
#ifdef _WIN32
constexpr bool kExactReasons = false;
#else
// The exact wording is compared only off Windows; on Windows a reason that is not empty is enough.
constexpr bool kExactReasons = true;
#endif

void ExpectNotFoundReason(const std::string& reason) {
    EXPECT_FALSE(reason.empty());
    if (kExactReasons) {
        EXPECT_EQ(reason, "No such file or directory");
    }
}

// Files of the platform layer in a fresh temporary folder.
class PlatformFiles : public TTempFolderTest {
protected:
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    // The order of a directory iterator is unspecified, so a test with several entries must sort
    // the names or compare only their count.
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_))
            names.push_back(entry.path().filename().string());
        return names;
    }
    // A failed read is reported with its reason but does not stop the test, because a fatal
    // assertion cannot be used in a function that returns a value.
    static std::string Contents(const std::string& path) {
        std::string contents, reason;
        EXPECT_TRUE(ReadWholeFile(path, contents, reason)) << reason;
        return contents;
    }
};

// The length is given because the text holds a zero byte, at which a plain literal would end: 6
// characters, CR LF, the zero, two bytes above 7F and CR LF make 13.
const std::string kBytes = std::string("; line\r\n\0\xE4\xF6\r\n", 13);

TEST_F(PlatformFiles, WriteCreatesAndReadReturnsTheExactBytes) {
    std::string reason;
    ASSERT_TRUE(WriteFileAtomic(Path("out.scr"), kBytes, reason)) << reason;
    EXPECT_EQ(Contents(Path("out.scr")), kBytes);
    EXPECT_EQ(Entries(), std::vector<std::string>{"out.scr"});
}

TEST_F(PlatformFiles, WriteReplacesAndLeavesNoTemporaryFile) {
    std::string reason;
    // The old content is longer than the new, so a write that failed to shorten the file would
    // leave a visible tail.
    ASSERT_TRUE(WriteFileAtomic(Path("out.scr"), "a much longer old content\r\n", reason));
    ASSERT_TRUE(WriteFileAtomic(Path("out.scr"), "new\r\n", reason)) << reason;
    EXPECT_EQ(Contents(Path("out.scr")), "new\r\n");
    EXPECT_EQ(Entries(), std::vector<std::string>{"out.scr"});
    // Empty content is a valid write and leaves an empty file, not an error or the old text.
    ASSERT_TRUE(WriteFileAtomic(Path("out.scr"), "", reason)) << reason;
    EXPECT_EQ(Contents(Path("out.scr")), "");
}

TEST_F(PlatformFiles, WriteIntoAMissingFolderFailsAndChangesNothing) {
    std::string reason;
    ASSERT_TRUE(WriteFileAtomic(Path("keep.ini"), "old", reason));
    EXPECT_FALSE(WriteFileAtomic(Path("missing/out.scr"), "new", reason));
    ExpectNotFoundReason(reason);
    EXPECT_EQ(Entries(), std::vector<std::string>{"keep.ini"});
    EXPECT_EQ(Contents(Path("keep.ini")), "old");
}

TEST_F(PlatformFiles, WriteOverAFolderFailsAndLeavesNoTemporaryFile) {
    // A folder holds the target name, so the new content cannot take its place; the entry list
    // below shows that the attempt also cleaned up after itself.
    fs::create_directory(dir_ / "taken");
    std::string reason;
    EXPECT_FALSE(WriteFileAtomic(Path("taken"), "new", reason));
    EXPECT_FALSE(reason.empty());
    EXPECT_TRUE(DirectoryExists(Path("taken")));
    EXPECT_EQ(Entries(), std::vector<std::string>{"taken"});
}

TEST_F(PlatformFiles, ReadFailsWithTheSystemsReason) {
    // The preset text shows that a failed read leaves the caller's buffer as it was.
    std::string contents = "untouched", reason;
    EXPECT_FALSE(ReadWholeFile(Path("missing.ini"), contents, reason));
    ExpectNotFoundReason(reason);
    EXPECT_EQ(contents, "untouched");
    // A folder exists but cannot be read as a file. Only the presence of a reason is checked here,
    // since this is not the not-found case.
    EXPECT_FALSE(ReadWholeFile(dir_.string(), contents, reason));
    EXPECT_FALSE(reason.empty());
}

TEST_F(PlatformFiles, ExistenceOfFilesAndFolders) {
    std::string reason;
    ASSERT_TRUE(WriteFileAtomic(Path("file.txt"), "x", reason));
    const std::string folder = dir_.string();
    struct Case {
        std::string path;
        bool isDirectory;
        bool isFile;
    };
    // A folder is recognised with or without a trailing separator, and the empty path is neither a
    // file nor a folder.
    const Case cases[] = {
        {folder, true, false},
        {folder + PathSeparator(), true, false},
        {Path("file.txt"), false, true},
        {Path("missing"), false, false},
        {Path("missing") + PathSeparator(), false, false},
        {"", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DirectoryExists(c.path), c.isDirectory) << c.path;
        EXPECT_EQ(FileExists(c.path), c.isFile) << c.path;
    }
}

TEST_F(PlatformFiles, NewFileIsWrittenOnlyUnderAFreeName) {
    std::string reason;
    ASSERT_EQ(WriteNewFile(Path("out.scr"), kBytes, reason), TNewFile::Written) << reason;
    EXPECT_EQ(Contents(Path("out.scr")), kBytes);
    // A taken name, by a file or a folder: nothing is replaced and nothing is left.
    fs::create_directory(dir_ / "folder.scr");
    for (const char* name : {"out.scr", "folder.scr"}) {
        EXPECT_EQ(WriteNewFile(Path(name), "new", reason), TNewFile::NameTaken) << name;
        EXPECT_FALSE(reason.empty());
    }
    EXPECT_EQ(Contents(Path("out.scr")), kBytes);
    // Two entries can come in either order, so they are sorted before the comparison.
    std::vector<std::string> entries = Entries();
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, (std::vector<std::string>{"folder.scr", "out.scr"}));

    // A missing folder gives Failed and not NameTaken, so a caller can tell a name in use from a
    // write that cannot work.
    EXPECT_EQ(WriteNewFile(Path("missing/out.scr"), "new", reason), TNewFile::Failed);
    ExpectNotFoundReason(reason);
}

TEST_F(PlatformFiles, PathTakenByAnyEntry) {
    std::string reason;
    ASSERT_TRUE(WriteFileAtomic(Path("file.scr"), "x", reason));
    fs::create_directory(dir_ / "folder");
    EXPECT_TRUE(PathTaken(Path("file.scr")));
    EXPECT_TRUE(PathTaken(Path("folder")));
    EXPECT_FALSE(PathTaken(Path("free.scr")));
    // A name in a missing folder counts as free, although a write there would still fail.
    EXPECT_FALSE(PathTaken(Path("missing/free.scr")));
    EXPECT_FALSE(PathTaken(""));
}

TEST(Platform, UserNameFitsTheWindowsLimit) {
    // Only the upper bound is checked; an empty name passes too.
    EXPECT_LE(CurrentUserName().size(), 255u);
}

#ifndef _WIN32

TEST_F(PlatformFiles, ReplacedFileKeepsItsMode) {
    std::string reason;
    ASSERT_TRUE(WriteFileAtomic(Path("out.scr"), "old", reason));
    // A mode of 0640 differs from what the common umask 022 gives a new file, 0644, so a
    // replacement that merely took the default would be noticed.
    ASSERT_EQ(chmod(Path("out.scr").c_str(), 0640), 0);
    ASSERT_TRUE(WriteFileAtomic(Path("out.scr"), "new", reason)) << reason;
    struct stat info {};
    ASSERT_EQ(stat(Path("out.scr").c_str(), &info), 0);
    // The mask drops the file type bits, which st_mode holds beside the permissions.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST_F(PlatformFiles, NewFileFollowsTheUmask) {
    // With 027 masked out, 0666 becomes 0640, the mode expected below for both ways of writing.
    const mode_t old = umask(027);
    std::string reason;
    const bool written = WriteFileAtomic(Path("new.ini"), "x", reason) &&
                         WriteNewFile(Path("new.scr"), "x", reason) == TNewFile::Written;
    // Restored before the first assertion that can leave the test, or later tests would run with
    // the changed umask.
    umask(old);
    ASSERT_TRUE(written) << reason;
    for (const char* name : {"new.ini", "new.scr"}) {
        struct stat info {};
        ASSERT_EQ(stat(Path(name).c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, 0640u) << name;
    }
}

TEST_F(PlatformFiles, ReadOnlyFileIsNotReplaced) {
    // Permission bits do not hold root back, so the refusal could not be seen.
    if (geteuid() == 0) GTEST_SKIP() << "root may write any file";
    std::string reason;
    ASSERT_TRUE(WriteFileAtomic(Path("locked.ini"), "old", reason));
    ASSERT_EQ(chmod(Path("locked.ini").c_str(), 0444), 0);
    // The folder itself is writable, so renaming a new file over this one would succeed; the
    // refusal has to come from the mode of the file.
    EXPECT_FALSE(WriteFileAtomic(Path("locked.ini"), "new", reason));
    EXPECT_EQ(reason, "Permission denied");
    EXPECT_EQ(Contents(Path("locked.ini")), "old");
    EXPECT_EQ(Entries(), std::vector<std::string>{"locked.ini"});
}

TEST_F(PlatformFiles, LongNamesGetAShortEnoughTemporaryFile) {
    // Common file systems allow 255 bytes for a name, so a temporary name made by adding more than
    // five characters to these 250 would be refused.
    const std::string name(250, 'n');
    std::string reason;
    ASSERT_TRUE(WriteFileAtomic(Path(name), "x", reason)) << reason;
    EXPECT_EQ(Entries(), std::vector<std::string>{name});
}

TEST_F(PlatformFiles, WritingThroughALinkKeepsTheLink) {
    std::string reason;
    ASSERT_TRUE(WriteFileAtomic(Path("real.ini"), "old", reason));
    fs::create_symlink(dir_ / "real.ini", dir_ / "link.ini");
    // Replacing the name itself would turn the link into a plain file; the write has to reach the
    // file behind it.
    ASSERT_TRUE(WriteFileAtomic(Path("link.ini"), "new", reason)) << reason;
    EXPECT_TRUE(fs::is_symlink(dir_ / "link.ini"));
    EXPECT_EQ(Contents(Path("real.ini")), "new");
    // Relative, and through a chain of the user's own links.
    fs::create_symlink("link.ini", dir_ / "chain.ini");
    ASSERT_TRUE(WriteFileAtomic(Path("chain.ini"), "newer", reason)) << reason;
    EXPECT_EQ(Contents(Path("real.ini")), "newer");
    // The real file and the two links; a fourth entry would be a leftover temporary file.
    EXPECT_EQ(Entries().size(), 3u);
}

// A link at an output's name (planted by another user in a shared folder, say) is never
// followed: the name counts as taken, whether the link names a file or nothing.
TEST_F(PlatformFiles, NewFileNeverFollowsALink) {
    std::string reason;
    ASSERT_TRUE(WriteFileAtomic(Path("victim.ini"), "mine", reason));
    fs::create_symlink(dir_ / "victim.ini", dir_ / "to-file.scr");
    // This link's target does not exist. A check that follows links, as fs::exists does, would
    // call the name free, so PathTaken must look at the link itself.
    fs::create_symlink(dir_ / "created-through-link", dir_ / "dangling.scr");
    for (const char* name : {"to-file.scr", "dangling.scr"}) {
        EXPECT_TRUE(PathTaken(Path(name))) << name;
        EXPECT_EQ(WriteNewFile(Path(name), "new", reason), TNewFile::NameTaken) << name;
        EXPECT_TRUE(fs::is_symlink(dir_ / name)) << name;
    }
    EXPECT_EQ(Contents(Path("victim.ini")), "mine");
    // A write that followed the dangling link would have created this file.
    EXPECT_FALSE(fs::exists(dir_ / "created-through-link"));
    EXPECT_EQ(Entries().size(), 3u);
}

// The definition file is written through a link only when the link is the user's own:
// a link of another user is refused, and both it and the file it names stay as they are.
TEST_F(PlatformFiles, ALinkOfAnotherUserIsNotWrittenThrough) {
    // Giving a file to another owner needs root, so this test runs only where the read-only test
    // above is skipped.
    if (geteuid() != 0) GTEST_SKIP() << "only the superuser can give a link to another user";
    std::string reason;
    ASSERT_TRUE(WriteFileAtomic(Path("victim"), "theirs", reason));
    fs::create_symlink(dir_ / "victim", dir_ / "morvelin.ini");
    // Changes the owner of the link, where chown would follow it and change the file instead. The
    // number only has to differ from 0, the user running the test.
    ASSERT_EQ(lchown(Path("morvelin.ini").c_str(), 65534, 65534), 0);
    EXPECT_FALSE(WriteFileAtomic(Path("morvelin.ini"), "new", reason));
    EXPECT_EQ(reason, "It is a symbolic link of another user, which is not written through.");
    EXPECT_TRUE(fs::is_symlink(dir_ / "morvelin.ini"));
    EXPECT_EQ(Contents(Path("victim")), "theirs");
    EXPECT_EQ(Entries().size(), 2u);

    // A chain of links is checked link by link.
    fs::create_symlink(dir_ / "morvelin.ini", dir_ / "own.ini");
    // The first link belongs to the current user and passes, but it leads to the foreign one, so
    // checking only the name given would let the write through.
    EXPECT_FALSE(WriteFileAtomic(Path("own.ini"), "new", reason));
    EXPECT_EQ(Contents(Path("victim")), "theirs");
}

TEST(Platform, ExpandPathMakesFoldersAbsolute) {
    const std::string cwd = fs::current_path().string();
    struct Case {
        std::string path;
        std::string expected;
    };
    // "/.." stays at the root, repeated slashes collapse, and a trailing slash is kept but not
    // added: "//opt//morvelin" gives "/opt/morvelin". The empty path means the working folder and
    // does end in a slash.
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

TEST(Platform, NativePathIsUtf8) {
    EXPECT_EQ(NativePath("V\xE4g\\1"), "V\xC3\xA4g\\1");
}

TEST(Platform, ModuleFileNameIsThisProgram) {
    const std::string file = ModuleFileName();
    // Fatal, because front() on an empty string is undefined.
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(file.front(), '/');
    EXPECT_TRUE(FileExists(file));
}

// Sets an environment variable for the length of one test.
class ScopedEnv {
public:
    // Keeps only the pointer to the name, which must outlive the object; a string literal does.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            had_ = true;
            // Copied before setenv runs, since that call may invalidate the text getenv returned.
            old_ = old;
        }
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (had_)
            setenv(name_, old_.c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    const char* name_;
    // Tells a variable that was unset from one that was set but empty, so the destructor knows
    // whether to remove it or write it back.
    bool had_ = false;
    std::string old_;
};

TEST(Platform, RegionalSettingsOfTheCLocaleAndTheFallback) {
    for (const char* locale : {"C", "xx_NOWHERE.UTF-8"}) {
        // LC_ALL overrides the other locale variables, so the machine's own settings do not
        // matter. The object lives for one pass of the loop, which restores the old value before
        // the next locale is set.
        ScopedEnv env("LC_ALL", locale);
        EXPECT_EQ(UserDecimalSeparator(), '.') << locale;
        const TDateTimeFormat format = UserDateTimeFormat();
        EXPECT_EQ(format.shortDate, "MM/dd/yy") << locale;
        EXPECT_EQ(format.longTime, "HH:mm:ss") << locale;
    }
}

// The user's configuration folder, from the environment as the desktop sets it.
TEST_F(PlatformFiles, UserConfigFolderFromTheEnvironment) {
    struct TEnvironment {
        const char* name;
        std::string saved;
        bool was;
    };
    // Both variables are saved up front because the cases also unset them, which ScopedEnv does
    // not do.
    TEnvironment saved[] = {{"XDG_CONFIG_HOME", "", false}, {"HOME", "", false}};
    for (TEnvironment& e : saved)
        if (const char* value = std::getenv(e.name)) e.saved = value, e.was = true;

    struct TCase {
        const char* xdg;  // nullptr: unset
        const char* home; // nullptr: unset
        std::string folder;
    };
    // Named strings, because the cases below keep pointers into their text.
    const std::string config = Path("config"), home = Path("home"), slashed = config + "/";
    // An absolute XDG_CONFIG_HOME wins and gets a closing slash only if it lacks one. When it is
    // unset or relative, the result is HOME plus "/.config/". With no absolute path in either, the
    // result is empty.
    const TCase cases[] = {
        {config.c_str(), home.c_str(), slashed},
        {slashed.c_str(), nullptr, slashed},
        {nullptr, home.c_str(), home + "/.config/"},
        {"relative", home.c_str(), home + "/.config/"},
        {"", "relative", ""},
        {nullptr, nullptr, ""},
    };
    for (const TCase& c : cases) {
        // Both variables are set or removed for each case, so nothing carries over from the case
        // before.
        for (auto [name, value] : {std::pair{"XDG_CONFIG_HOME", c.xdg}, std::pair{"HOME", c.home}})
            value ? setenv(name, value, 1) : unsetenv(name);
        EXPECT_EQ(UserConfigFolder(), c.folder)
            << (c.xdg ? c.xdg : "-") << " " << (c.home ? c.home : "-");
    }
    // Reached even after a failed case, because the loop above uses only non-fatal checks.
    for (const TEnvironment& e : saved)
        e.was ? setenv(e.name, e.saved.c_str(), 1) : unsetenv(e.name);
}

#endif

} // namespace
