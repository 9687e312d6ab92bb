#include "base/Files.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#ifndef _WIN32
#include <csignal>
#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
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
constexpr bool kExactReasons = true;
#endif

void ExpectNotFoundReason(const std::string& reason) {
    EXPECT_FALSE(reason.empty());
    if (kExactReasons) {
        EXPECT_EQ(reason, "No such file or directory");
    }
}

// Files in a fresh temporary folder.
class Files : public TTempFolderTest {
protected:
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    std::vector<std::string> Entries() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_))
            names.push_back(entry.path().filename().string());
        return names;
    }
    static std::string Contents(const std::string& path) {
        std::string contents, reason;
        EXPECT_TRUE(ReadWholeFile(path, contents, reason)) << reason;
        return contents;
    }
};

const std::string kBytes = std::string("; line\r\n\0\xE4\xF6\r\n", 13);

TEST_F(Files, WriteCreatesAndReadReturnsTheExactBytes) {
    std::string reason;
    ASSERT_TRUE(WriteFileAtomic(Path("out.scr"), kBytes, reason)) << reason;
    EXPECT_EQ(Contents(Path("out.scr")), kBytes);
    EXPECT_EQ(Entries(), std::vector<std::string>{"out.scr"});
}

TEST_F(Files, WriteReplacesAndLeavesNoTemporaryFile) {
    std::string reason;
    ASSERT_TRUE(WriteFileAtomic(Path("out.scr"), "a much longer old content\r\n", reason));
    ASSERT_TRUE(WriteFileAtomic(Path("out.scr"), "new\r\n", reason)) << reason;
    EXPECT_EQ(Contents(Path("out.scr")), "new\r\n");
    EXPECT_EQ(Entries(), std::vector<std::string>{"out.scr"});
    ASSERT_TRUE(WriteFileAtomic(Path("out.scr"), "", reason)) << reason;
    EXPECT_EQ(Contents(Path("out.scr")), "");
}

TEST_F(Files, WriteIntoAMissingFolderFailsAndChangesNothing) {
    std::string reason;
    ASSERT_TRUE(WriteFileAtomic(Path("keep.ini"), "old", reason));
    EXPECT_FALSE(WriteFileAtomic(Path("missing/out.scr"), "new", reason));
    ExpectNotFoundReason(reason);
    EXPECT_EQ(Entries(), std::vector<std::string>{"keep.ini"});
    EXPECT_EQ(Contents(Path("keep.ini")), "old");
}

TEST_F(Files, WriteOverAFolderFailsAndLeavesNoTemporaryFile) {
    fs::create_directory(dir_ / "taken");
    std::string reason;
    EXPECT_FALSE(WriteFileAtomic(Path("taken"), "new", reason));
    EXPECT_FALSE(reason.empty());
    EXPECT_TRUE(DirectoryExists(Path("taken")));
    EXPECT_EQ(Entries(), std::vector<std::string>{"taken"});
}

TEST_F(Files, ReadFailsWithTheSystemsReason) {
    std::string contents = "untouched", reason;
    EXPECT_FALSE(ReadWholeFile(Path("missing.ini"), contents, reason));
    ExpectNotFoundReason(reason);
    EXPECT_EQ(contents, "untouched");
    EXPECT_FALSE(ReadWholeFile(dir_.string(), contents, reason));
    EXPECT_FALSE(reason.empty());
}

TEST_F(Files, ExistenceOfFilesAndFolders) {
    std::string reason;
    ASSERT_TRUE(WriteFileAtomic(Path("file.txt"), "x", reason));
    const std::string folder = dir_.string();
    struct Case {
        std::string path;
        bool isDirectory;
        bool isFile;
    };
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

TEST_F(Files, NewFileIsWrittenOnlyUnderAFreeName) {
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
    std::vector<std::string> entries = Entries();
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, (std::vector<std::string>{"folder.scr", "out.scr"}));

    EXPECT_EQ(WriteNewFile(Path("missing/out.scr"), "new", reason), TNewFile::Failed);
    ExpectNotFoundReason(reason);
}

// A file written in pieces: it appears whole, under its name, only at the commit; a
// writer dropped midway (its maker failed) leaves nothing, nor does one whose name was
// taken meanwhile.
TEST_F(Files, NewFileInPiecesAppearsOnlyWhenCommitted) {
    std::string reason;
    {
        TNewFileWriter file(Path("out.scr"));
        ASSERT_TRUE(file.Write("first\r\n", reason)) << reason;
        ASSERT_TRUE(file.Write("second\r\n", reason)) << reason;
        EXPECT_FALSE(PathTaken(Path("out.scr")));
        ASSERT_EQ(file.Commit(reason), TNewFile::Written) << reason;
        EXPECT_FALSE(file.Write("late", reason));
    }
    EXPECT_EQ(Contents(Path("out.scr")), "first\r\nsecond\r\n");
    {
        TNewFileWriter dropped(Path("dropped.scr"));
        ASSERT_TRUE(dropped.Write("half", reason)) << reason;
    }
    {
        TNewFileWriter racing(Path("racing.scr"));
        ASSERT_TRUE(racing.Write("mine", reason)) << reason;
        ASSERT_TRUE(WriteFileAtomic(Path("racing.scr"), "theirs", reason)) << reason;
        EXPECT_EQ(racing.Commit(reason), TNewFile::NameTaken);
    }
    EXPECT_EQ(Contents(Path("racing.scr")), "theirs");
    std::vector<std::string> entries = Entries();
    std::sort(entries.begin(), entries.end());
    EXPECT_EQ(entries, (std::vector<std::string>{"out.scr", "racing.scr"}));
    {
        TNewFileWriter empty(Path("empty.scr"));
        ASSERT_EQ(empty.Commit(reason), TNewFile::Written) << reason;
    }
    EXPECT_EQ(Contents(Path("empty.scr")), "");
}

TEST_F(Files, PathTakenByAnyEntry) {
    std::string reason;
    ASSERT_TRUE(WriteFileAtomic(Path("file.scr"), "x", reason));
    fs::create_directory(dir_ / "folder");
    EXPECT_TRUE(PathTaken(Path("file.scr")));
    EXPECT_TRUE(PathTaken(Path("folder")));
    EXPECT_FALSE(PathTaken(Path("free.scr")));
    EXPECT_FALSE(PathTaken(Path("missing/free.scr")));
    EXPECT_FALSE(PathTaken(""));
}

#ifndef _WIN32

TEST_F(Files, ReplacedFileKeepsItsMode) {
    std::string reason;
    ASSERT_TRUE(WriteFileAtomic(Path("out.scr"), "old", reason));
    ASSERT_EQ(chmod(Path("out.scr").c_str(), 0640), 0);
    ASSERT_TRUE(WriteFileAtomic(Path("out.scr"), "new", reason)) << reason;
    struct stat info {};
    ASSERT_EQ(stat(Path("out.scr").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

// A write that fails midway (here at the file-size limit, as it would on a full disk)
// leaves the old file whole: the new bytes go to a temporary file, never into the target.
// The limit is set in a child process so that it stays there.
TEST_F(Files, AWriteFailingMidwayKeepsTheOldFile) {
    const std::string old = "the old definitions\r\n";
    std::string reason;
    ASSERT_TRUE(WriteFileAtomic(Path("defs.ini"), old, reason)) << reason;
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN); // EFBIG instead of the end of the process
        const rlimit limit{64, 64};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(3);
        std::string why;
        const bool written = WriteFileAtomic(Path("defs.ini"), std::string(256, 'n'), why);
        _exit(written ? 1 : why == "File too large" ? 0 : 2);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: written past the limit, 2: another reason";
    EXPECT_EQ(Contents(Path("defs.ini")), old);
    EXPECT_EQ(Entries(), std::vector<std::string>{"defs.ini"});
}

// The replacement is a new file put in place, not the old one rewritten: a reader that
// opened the old file before still reads the old bytes to the end.
TEST_F(Files, AReplacedFileIsANewFile) {
    std::string reason;
    ASSERT_TRUE(WriteFileAtomic(Path("out.scr"), "old bytes\r\n", reason)) << reason;
    struct stat before {};
    ASSERT_EQ(stat(Path("out.scr").c_str(), &before), 0);
    const int reader = open(Path("out.scr").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    const bool written = WriteFileAtomic(Path("out.scr"), "new\r\n", reason);
    char buffer[64];
    const ssize_t got = read(reader, buffer, sizeof buffer);
    close(reader);
    ASSERT_TRUE(written) << reason;
    EXPECT_EQ(std::string(buffer, static_cast<std::size_t>(std::max<ssize_t>(got, 0))),
              "old bytes\r\n");
    struct stat after {};
    ASSERT_EQ(stat(Path("out.scr").c_str(), &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino);
    EXPECT_EQ(Contents(Path("out.scr")), "new\r\n");
}

TEST_F(Files, NewFileFollowsTheUmask) {
    const mode_t old = umask(027);
    std::string reason;
    const bool written = WriteFileAtomic(Path("new.ini"), "x", reason) &&
                         WriteNewFile(Path("new.scr"), "x", reason) == TNewFile::Written;
    umask(old);
    ASSERT_TRUE(written) << reason;
    for (const char* name : {"new.ini", "new.scr"}) {
        struct stat info {};
        ASSERT_EQ(stat(Path(name).c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, 0640u) << name;
    }
}

// A read-only file is not replaced, though its folder would let a new file take its
// name. Root may write any file, so a run as root (CI's) tries it as "nobody" in a child
// process; the folder is made that user's.
TEST_F(Files, ReadOnlyFileIsNotReplaced) {
    const passwd* nobody = getpwnam("nobody");
    const bool root = geteuid() == 0;
    if (root) {
        ASSERT_NE(nobody, nullptr) << "no user \"nobody\" to drop to";
        ASSERT_EQ(chown(dir_.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
    }
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        if (root && (setgroups(0, nullptr) != 0 || setgid(nobody->pw_gid) != 0 ||
                     setuid(nobody->pw_uid) != 0 || setuid(0) == 0))
            _exit(10);
        std::string reason;
        if (!WriteFileAtomic(Path("locked.ini"), "old", reason)) _exit(11);
        if (chmod(Path("locked.ini").c_str(), 0444) != 0) _exit(12);
        if (WriteFileAtomic(Path("locked.ini"), "new", reason)) _exit(13);
        _exit(reason == "Permission denied" ? 0 : 14);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0)
        << "10: could not drop root, 11: the first write failed, 12: chmod failed, "
           "13: the read-only file was replaced, 14: another reason than \"Permission denied\"";
    EXPECT_EQ(Contents(Path("locked.ini")), "old");
    EXPECT_EQ(Entries(), std::vector<std::string>{"locked.ini"});
}

TEST_F(Files, LongNamesGetAShortEnoughTemporaryFile) {
    const std::string name(250, 'n');
    std::string reason;
    ASSERT_TRUE(WriteFileAtomic(Path(name), "x", reason)) << reason;
    EXPECT_EQ(Entries(), std::vector<std::string>{name});
}

TEST_F(Files, WritingThroughALinkKeepsTheLink) {
    std::string reason;
    ASSERT_TRUE(WriteFileAtomic(Path("real.ini"), "old", reason));
    fs::create_symlink(dir_ / "real.ini", dir_ / "link.ini");
    ASSERT_TRUE(WriteFileAtomic(Path("link.ini"), "new", reason)) << reason;
    EXPECT_TRUE(fs::is_symlink(dir_ / "link.ini"));
    EXPECT_EQ(Contents(Path("real.ini")), "new");
    // Relative, and through a chain of the user's own links.
    fs::create_symlink("link.ini", dir_ / "chain.ini");
    ASSERT_TRUE(WriteFileAtomic(Path("chain.ini"), "newer", reason)) << reason;
    EXPECT_EQ(Contents(Path("real.ini")), "newer");
    EXPECT_EQ(Entries().size(), 3u);
}

// A link at an output's name (planted by another user in a shared folder, say) is never
// followed: the name counts as taken, whether the link names a file or nothing.
TEST_F(Files, NewFileNeverFollowsALink) {
    std::string reason;
    ASSERT_TRUE(WriteFileAtomic(Path("victim.ini"), "mine", reason));
    fs::create_symlink(dir_ / "victim.ini", dir_ / "to-file.scr");
    fs::create_symlink(dir_ / "created-through-link", dir_ / "dangling.scr");
    for (const char* name : {"to-file.scr", "dangling.scr"}) {
        EXPECT_TRUE(PathTaken(Path(name))) << name;
        EXPECT_EQ(WriteNewFile(Path(name), "new", reason), TNewFile::NameTaken) << name;
        EXPECT_TRUE(fs::is_symlink(dir_ / name)) << name;
    }
    EXPECT_EQ(Contents(Path("victim.ini")), "mine");
    EXPECT_FALSE(fs::exists(dir_ / "created-through-link"));
    EXPECT_EQ(Entries().size(), 3u);
}

// The definition file is written through a link only when the link is the user's own:
// a link of another user is refused, and both it and the file it names stay as they are.
TEST_F(Files, ALinkOfAnotherUserIsNotWrittenThrough) {
    if (geteuid() != 0) GTEST_SKIP() << "only the superuser can give a link to another user";
    std::string reason;
    ASSERT_TRUE(WriteFileAtomic(Path("victim"), "theirs", reason));
    fs::create_symlink(dir_ / "victim", dir_ / "morvelin.ini");
    ASSERT_EQ(lchown(Path("morvelin.ini").c_str(), 65534, 65534), 0);
    EXPECT_FALSE(WriteFileAtomic(Path("morvelin.ini"), "new", reason));
    EXPECT_EQ(reason, "It is a symbolic link of another user, which is not written through.");
    EXPECT_TRUE(fs::is_symlink(dir_ / "morvelin.ini"));
    EXPECT_EQ(Contents(Path("victim")), "theirs");
    EXPECT_EQ(Entries().size(), 2u);

    // A chain of links is checked link by link.
    fs::create_symlink(dir_ / "morvelin.ini", dir_ / "own.ini");
    EXPECT_FALSE(WriteFileAtomic(Path("own.ini"), "new", reason));
    EXPECT_EQ(Contents(Path("victim")), "theirs");
}

#endif

} // namespace
