#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#ifndef _WIN32
#include <sys/stat.h>
#endif

#include "definitions/DefinitionText.h"
#include "tests/support/TempFolderTest.h"

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

// DecodeDefinitionText: bytes in, Windows-1252 out.
struct TDecodeCase {
    std::string bytes;
    std::string text;
};

class DecodeTest : public ::testing::TestWithParam<TDecodeCase> {};

TEST_P(DecodeTest, GivesWindows1252) {
    EXPECT_EQ(DecodeDefinitionText(GetParam().bytes), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Table, DecodeTest,
    ::testing::Values(
        // Windows-1252 stays byte for byte, also where a piece of it is valid UTF-8.
        TDecodeCase{"", ""}, TDecodeCase{"plain\r\n", "plain\r\n"},
        TDecodeCase{"\xE4\x80\xFF\x81", "\xE4\x80\xFF\x81"},
        TDecodeCase{"\xC3\xA4\xE4", "\xC3\xA4\xE4"},
        TDecodeCase{"\xEF\xBB", "\xEF\xBB"}, // half a mark
        // UTF-8 without a mark needs a multi-byte sequence and no invalid byte.
        TDecodeCase{"\xC3\xA4\0\xE2\x82\xAC"s, "\xE4\0\x80"s},
        TDecodeCase{"\xC2\x81\xC5\xA0\xF0\x9F\x98\x80", "\x81\x8A?"},
        // UTF-8 with a mark: the mark goes; invalid bytes and unmappable letters are "?".
        TDecodeCase{"\xEF\xBB\xBF", ""}, TDecodeCase{"\xEF\xBB\xBFk=v", "k=v"},
        TDecodeCase{"\xEF\xBB\xBF\xE4\xC3\xA4\xC4\x80", "?\xE4?"},
        TDecodeCase{"\xEF\xBB\xBF\xEF\xBB\xBF", "?"}, // a second mark is a character
        // UTF-16 LE with a mark.
        TDecodeCase{"\xFF\xFE", ""}, TDecodeCase{"\xFF\xFEk\0=\0\xE4\0\xAC\x20"s, "k=\xE4\x80"},
        TDecodeCase{"\xFF\xFE\x3D\xD8\x00\xDE!\0"s, "?!"},  // a surrogate pair
        TDecodeCase{"\xFF\xFE\x3D\xD8!\0\x00\xDE"s, "?!?"}, // unpaired surrogates
        TDecodeCase{"\xFF\xFE\0\0a\0b"s, "\0a?"s},          // NUL, then an odd last byte
        TDecodeCase{"\xFF\xFE\x2D\x4E\r\0\n\0"s, "?\r\n"},  // a CJK character
        // A big-endian mark is not read: the bytes stay.
        TDecodeCase{"\xFE\xFF\0k"s, "\xFE\xFF\0k"s}));

class DefinitionFileTest : public TTempFolderTest {
protected:
    // Reads `path`; expects Failed with a reason that holds `reasonPart`, and the text
    // left as it was.
    static void ExpectFailed(const std::string& path, const std::string& reasonPart) {
        std::string text = "untouched", reason;
        EXPECT_EQ(ReadDefinitionFile(path, text, reason), TDefinitionRead::Failed) << path;
        EXPECT_NE(reason.find(reasonPart), std::string::npos) << path << ": " << reason;
        EXPECT_FALSE(reason.ends_with(".")) << reason;
        EXPECT_EQ(text, "untouched");
    }
};

TEST_F(DefinitionFileTest, ReadsAndDecodes) {
    std::string text, reason;
    EXPECT_EQ(ReadDefinitionFile(Write("a.ini", "\xFF\xFE[\0\xE4\0]\0"s), text, reason),
              TDefinitionRead::Ok);
    EXPECT_EQ(text, "[\xE4]");
    EXPECT_EQ(ReadDefinitionFile(Write("b.ini", "[\xE4]\r\n"), text, reason), TDefinitionRead::Ok);
    EXPECT_EQ(text, "[\xE4]\r\n");
}

TEST_F(DefinitionFileTest, MissingIsToldApart) {
    for (const fs::path& path : {dir_ / "missing.ini", dir_ / "no" / "such.ini"}) {
        std::string text = "untouched", reason;
        EXPECT_EQ(ReadDefinitionFile(path.string(), text, reason), TDefinitionRead::Missing);
        EXPECT_FALSE(reason.empty());
        EXPECT_EQ(text, "untouched");
    }
}

TEST_F(DefinitionFileTest, SizeLimit) {
    const std::string path = Write("large.ini", "[A]");
    fs::resize_file(path, MaxDefinitionFileBytes);
    std::string text, reason;
    EXPECT_EQ(ReadDefinitionFile(path, text, reason), TDefinitionRead::Ok);
    EXPECT_EQ(text.size(), MaxDefinitionFileBytes);
    fs::resize_file(path, MaxDefinitionFileBytes + 1);
    ExpectFailed(path, "larger than 16 MiB (16,777,216 bytes)");
}

TEST_F(DefinitionFileTest, OnlyRegularFilesAreRead) {
    ExpectFailed(dir_.string(), "It is a folder");
#ifdef _WIN32
    ExpectFailed("NUL", "not a regular file");
#else
    ExpectFailed("/dev/zero", "not a regular file");
    ExpectFailed("/dev/null", "not a regular file");
    // A FIFO without a writer would block a plain open for ever.
    const std::string fifo = (dir_ / "fifo.ini").string();
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    ExpectFailed(fifo, "not a regular file");
#endif
}

} // namespace
