#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "definitions/DefinitionText.h"
#include "definitions/IniFile.h"
#include "tests/support/TempFolderTest.h"

namespace fs = std::filesystem;
using namespace std::string_literals;
using namespace std::string_view_literals;

namespace {

// A device; on POSIX one that reads without end.
#ifdef _WIN32
const char* const kDevice = "NUL";
#else
const char* const kDevice = "/dev/zero";
#endif

struct TStringCase {
    std::string text;
    std::string section;
    std::string key;
    std::string expected; // "<def>" when the default is expected
};

class ReadStringTest : public ::testing::TestWithParam<TStringCase> {};

TEST_P(ReadStringTest, FindsValueOrDefault) {
    const TStringCase& c = GetParam();
    const TIniFile ini = TIniFile::FromText(c.text);
    EXPECT_EQ(ini.ReadString(c.section, c.key, "<def>"), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ReadStringTest,
    ::testing::Values(
        TStringCase{"[A]\r\nk=v\r\n", "A", "k", "v"},
        // Line ends: LF only, CR only, mixed, and no end on the last line.
        TStringCase{"[A]\nk=v\nj=w", "A", "j", "w"}, TStringCase{"[A]\rk=v\rj=w\r", "A", "j", "w"},
        TStringCase{"[A]\r\n\r\nk=v\rj=w\n\n", "A", "j", "w"},
        // Names match without regard to case, also for Windows-1252 letters.
        TStringCase{"[R-Test]\nXo=5\n", "r-test", "XO", "5"},
        TStringCase{"[\xC5\xC4\xD6]\nN\xC5"
                    "D=1\n",
                    "\xE5\xE4\xF6",
                    "n\xE5"
                    "d",
                    "1"},
        TStringCase{"[\x8A\x8C\x8E\x9F]\nk=1\n", "\x9A\x9C\x9E\xFF", "K", "1"},
        // Non-letters are not folded: the multiplication sign is not a division sign.
        TStringCase{"[\xD7]\nk=1\n", "\xF7", "k", "<def>"},
        // Blanks (spaces and tabs) around names and values do not count.
        TStringCase{" \t[ A \t] \t\n \t k \t= \t v  w \t\n", "A", "k", "v  w"},
        TStringCase{"[A]\nk=v\n", " \tA \t", "k", "v"},
        TStringCase{"[A B]\nk=v\n", "A  B", "k", "<def>"},
        // The value runs from the first "="; an empty value is not the default.
        TStringCase{"[A]\nk=a=b\n", "A", "k", "a=b"}, TStringCase{"[A]\nk=\n", "A", "k", ""},
        TStringCase{"[A]\nk = \t\n", "A", "k", ""},
        // Missing section or key.
        TStringCase{"[A]\nk=v\n", "B", "k", "<def>"}, TStringCase{"[A]\nk=v\n", "A", "j", "<def>"},
        TStringCase{"", "A", "k", "<def>"},
        // Keys before the first section belong to none.
        TStringCase{"k=v\n[A]\nj=w\n", "A", "k", "<def>"},
        // First occurrence of a key or a section wins.
        TStringCase{"[A]\nk=1\nK=2\n", "A", "k", "1"},
        TStringCase{"[A]\nk=1\n[B]\n[a]\nk=2\nj=3\n", "A", "k", "1"},
        TStringCase{"[A]\nk=1\n[B]\n[a]\nk=2\nj=3\n", "A", "j", "<def>"},
        // Section lines: the name ends at the last "]"; "[" without "]" is no section.
        TStringCase{"[a]b]\nk=1\n", "a]b", "k", "1"}, TStringCase{"[A]\n[B\nk=1\n", "A", "k", "1"},
        TStringCase{"[A]\n[B=2\n", "A", "[B", "2"},
        // Lines without "=" give nothing; a ";" is no comment marker.
        TStringCase{"[A]\nk\nk=1\n", "A", "k", "1"}, TStringCase{"[A]\n;k=1\n", "A", ";k", "1"},
        // A requested name ends at a NUL byte, as the names in the file do.
        TStringCase{"[A]\nk=1\n"s, "A\0B"s, "k\0j"s, "1"}));

// The bytes of a UTF-16 little-endian file with its byte-order mark.
std::string Utf16LeFile(std::u16string_view text) {
    std::string bytes = "\xFF\xFE";
    for (char16_t unit : text) {
        bytes += static_cast<char>(unit & 0xFF);
        bytes += static_cast<char>(unit >> 8);
    }
    return bytes;
}

// A small file: its bytes, the section list, and the value of one key ("<def>" when
// the default is expected).
struct TFileCase {
    std::string bytes;
    std::vector<std::string> sections;
    std::string section;
    std::string key;
    std::string value;
};

std::ostream& operator<<(std::ostream& out, const TFileCase& c) {
    return out << ::testing::PrintToString(c.bytes);
}

const std::vector<TFileCase>& FileCases() {
    static const std::vector<TFileCase> cases = {
        // Quotes: one matching pair around the whole value goes, blanks inside stay.
        {"[A]\r\nPrefixK=\"KL \"\r\n", {"A"}, "A", "PrefixK", "KL "},
        {"[A]\r\nDwgPrefix='Plan-'\r\n", {"A"}, "A", "DwgPrefix", "Plan-"},
        {"[A]\r\nX=\"\"\r\n", {"A"}, "A", "X", ""},
        {"[A]\r\nX= \t\"a\"b\" \t\r\n", {"A"}, "A", "X", "a\"b"},
        {"[A]\r\nX='\"'\r\n", {"A"}, "A", "X", "\""},
        // Unbalanced or mismatched quotes stay.
        {"[A]\r\nX=\"abc\r\n", {"A"}, "A", "X", "\"abc"},
        {"[A]\r\nX=abc\"\r\n", {"A"}, "A", "X", "abc\""},
        {"[A]\r\nX=\"\r\n", {"A"}, "A", "X", "\""},
        {"[A]\r\nX='a\"\r\n", {"A"}, "A", "X", "'a\""},
        // Names keep their quotes.
        {"[\"A\"]\r\n'k'=1\r\n", {"\"A\""}, "\"A\"", "'k'", "1"},

        // Repeated section lines are all listed; the first one's keys are read.
        {"[A]\r\nk=1\r\n[B]\r\n[a]\r\nk=2\r\nj=3\r\n", {"A", "B", "a"}, "A", "k", "1"},
        {"[A]\r\nk=1\r\n[B]\r\n[a]\r\nk=2\r\nj=3\r\n", {"A", "B", "a"}, "a", "j", "<def>"},
        {"[A]\r\n[A]\r\n[ a ]\r\n", {"A", "A", "a"}, "A", "k", "<def>"},

        // Windows-1252 with letters above 0x7F reads as before, byte for byte.
        {"[V\xE4g]\r\nLayL=L\xF6k \x80 \xC3\r\n", {"V\xE4g"}, "v\xC4G", "layl", "L\xF6k \x80 \xC3"},
        // Valid UTF-8 pieces among Windows-1252 letters: not UTF-8 as a whole.
        {"[A]\r\nk=\xC3\xA4 \xE4\r\n", {"A"}, "A", "k", "\xC3\xA4 \xE4"},
        // UTF-8 without a mark, with multi-byte sequences; "?" for what 1252 lacks.
        {"[V\xC3\xA4g]\r\nk=\xE2\x82\xAC \xE4\xB8\xAD\r\n", {"V\xE4g"}, "V\xE4g", "k", "\x80 ?"},
        // UTF-8 with a mark: the first section is not lost, ASCII alone included.
        {"\xEF\xBB\xBF[A]\r\nk=v\r\n", {"A"}, "A", "k", "v"},
        {"\xEF\xBB\xBF[\xC3\x85]\r\nk=\xC5\x81\xC3\xB6\r\n", {"\xC5"}, "\xE5", "K", "?\xF6"},
        // UTF-16 LE with a mark; a character beyond the BMP is one "?".
        {Utf16LeFile(u"[V\u00E4g]\r\nk=\u20AC \U0001F600.\r\n[B]"),
         {"V\xE4g", "B"},
         "V\xC4G",
         "k",
         "\x80 ?."},
        {Utf16LeFile(u"[A]\r\nk=\"\u00C5 \"\r\n"), {"A"}, "A", "k", "\xC5 "},

        // A NUL byte ends a name or a value.
        {"[A]\r\nk=a\0b\r\n"s, {"A"}, "A", "k", "a"},
        {"[A\0B]\r\nk=1\r\n"s, {"A"}, "A", "k", "1"},
        {"[A]\r\nk\0x=v\r\n"s, {"A"}, "A", "k", "v"},
        {"[A]\r\nk= \0v\r\n"s, {"A"}, "A", "k", ""},
        {"[A]\r\nk=\"a\0\"\r\n"s, {"A"}, "A", "k", "\"a"},
        {"[\0B]\r\n[C]\r\n"s, {"C"}, "C", "k", "<def>"},
        {Utf16LeFile(u"[A]\r\nk=a\0b\r\n"sv), {"A"}, "A", "k", "a"},
    };
    return cases;
}

void ExpectReads(const TIniFile& ini, const TFileCase& c) {
    EXPECT_EQ(ini.ReadSections(), c.sections);
    EXPECT_EQ(ini.ReadString(c.section, c.key, "<def>"), c.value);
}

class FileCaseTest : public ::testing::TestWithParam<TFileCase> {};

TEST_P(FileCaseTest, ReadsSectionsAndValue) {
    ExpectReads(TIniFile::FromText(GetParam().bytes), GetParam());
}

INSTANTIATE_TEST_SUITE_P(Table, FileCaseTest, ::testing::ValuesIn(FileCases()));

TEST(IniFileTest, CutsValuesTo2047Characters) {
    const std::string exact(2047, 'x');
    EXPECT_EQ(TIniFile::FromText("[A]\nk=" + exact + "\n").ReadString("A", "k", ""), exact);
    EXPECT_EQ(TIniFile::FromText("[A]\nk=" + exact + "yz\n").ReadString("A", "k", ""), exact);
    // Cut after the blanks are gone, so a long value keeps its first characters.
    EXPECT_EQ(TIniFile::FromText("[A]\nk=   " + exact + "yz\n").ReadString("A", "k", ""), exact);
    // Cut after the quotes are gone, so a quoted value of 2,047 characters keeps them all.
    EXPECT_EQ(TIniFile::FromText("[A]\nk=\"" + exact + "\"\n").ReadString("A", "k", ""), exact);
    EXPECT_EQ(TIniFile::FromText("[A]\nk='" + exact + "yz'\n").ReadString("A", "k", ""), exact);
    EXPECT_EQ(TIniFile::FromText("[A]\nk=\"" + exact + "yz\n").ReadString("A", "k", ""),
              "\"" + exact.substr(1));
}

TEST(IniFileTest, HugeNamesAndValues) {
    const std::string huge(100'000, 'n');
    const TIniFile ini =
        TIniFile::FromText("[" + huge + "]\n" + huge + "=" + huge + "\n[B]\nk=" + huge + "\n");
    EXPECT_EQ(ini.ReadString(huge, huge, "").size(), 2047u);
    EXPECT_EQ(ini.ReadString("B", "k", ""), std::string(2047, 'n'));
    // The list ends where a name no longer fits.
    EXPECT_TRUE(ini.ReadSections().empty());
    EXPECT_EQ(TIniFile::FromText("[B]\n[" + huge + "]\n[C]\n").ReadSections(),
              (std::vector<std::string>{"B"}));
}

TEST(IniFileTest, BinaryGarbageReadsWithoutHarm) {
    std::string garbage;
    unsigned state = 12345;
    for (int i = 0; i < 200'000; ++i) {
        state = state * 1103515245u + 12345u;
        garbage += static_cast<char>(state >> 16);
    }
    garbage += "\0\n[G]\nk=v\0w\n"s;
    const TIniFile ini = TIniFile::FromText(garbage);
    EXPECT_EQ(ini.ReadString("G", "k", "<def>"), "v");
    EXPECT_EQ(ini.ReadInteger("G", "k", 7), 7);
    EXPECT_EQ(ini.ReadFloat("G", "k", 7, '.'), 7);
    for (const std::string& name : ini.ReadSections())
        EXPECT_FALSE(name.empty());
}

// ReadInteger of "[A]\nk=<value>" with default 99.
struct TIntegerCase {
    std::string value;
    std::int32_t expected;
};

class ReadIntegerTest : public ::testing::TestWithParam<TIntegerCase> {};

TEST_P(ReadIntegerTest, ReadsValueOrDefault) {
    const TIntegerCase& c = GetParam();
    const TIniFile ini = TIniFile::FromText("[A]\nk=" + c.value + "\n");
    EXPECT_EQ(ini.ReadInteger("A", "k", 99), c.expected) << "value \"" << c.value << "\"";
}

INSTANTIATE_TEST_SUITE_P(
    Table, ReadIntegerTest,
    ::testing::Values(
        TIntegerCase{"5", 5}, TIntegerCase{"+5", 5}, TIntegerCase{"-5", -5}, TIntegerCase{"0", 0},
        TIntegerCase{"-0", 0}, TIntegerCase{"007", 7},
        TIntegerCase{"000000000000000000000000012", 12}, TIntegerCase{"2147483647", INT_MAX},
        TIntegerCase{"-2147483648", INT_MIN}, TIntegerCase{"2147483648", 99},
        TIntegerCase{"-2147483649", 99}, TIntegerCase{"99999999999999999999999999", 99},
        TIntegerCase{"0x10", 16}, TIntegerCase{"0X10", 16}, TIntegerCase{"$10", 16},
        TIntegerCase{"$ff", 255}, TIntegerCase{"0xAbC", 0xABC}, TIntegerCase{"-$1", -1},
        TIntegerCase{"+0x7FFFFFFF", INT_MAX}, TIntegerCase{"0x80000000", INT_MIN},
        TIntegerCase{"0xFFFFFFFF", -1}, TIntegerCase{"-0xFFFFFFFF", 1},
        TIntegerCase{"-0x80000000", INT_MIN}, TIntegerCase{"0x0000000000010", 16},
        TIntegerCase{"0x100000000", 99}, TIntegerCase{"$FFFFFFFFFFFFFFFFFFFF", 99},
        // Quotes around the value go first, as for every value.
        TIntegerCase{"\"5\"", 5}, TIntegerCase{"'-0x10'", -16}, TIntegerCase{"\"5", 99},
        // Not integers: the default.
        TIntegerCase{"", 99}, TIntegerCase{"+", 99}, TIntegerCase{"-", 99}, TIntegerCase{"$", 99},
        TIntegerCase{"0x", 99}, TIntegerCase{"-0x", 99}, TIntegerCase{"x10", 99},
        TIntegerCase{"0x1G", 99}, TIntegerCase{"1.5", 99}, TIntegerCase{"12.0", 99},
        TIntegerCase{"1e3", 99}, TIntegerCase{"12abc", 99}, TIntegerCase{"abc", 99},
        TIntegerCase{"- 5", 99}, TIntegerCase{"+-5", 99}, TIntegerCase{"5 5", 99},
        TIntegerCase{"$-5", 99}, TIntegerCase{"\t5\x01", 99}));

TEST(IniFileTest, ReadIntegerOfMissingKeyIsDefault) {
    const TIniFile ini = TIniFile::FromText("[A]\nk=5\n");
    EXPECT_EQ(ini.ReadInteger("A", "j", INT_MIN), INT_MIN);
    EXPECT_EQ(ini.ReadInteger("B", "k", INT_MAX), INT_MAX);
}

// ReadFloat of "[A]\nk=<value>" with default -1.
struct TFloatCase {
    std::string value;
    char separator;
    double expected;
};

class ReadFloatTest : public ::testing::TestWithParam<TFloatCase> {};

TEST_P(ReadFloatTest, ReadsValueOrDefault) {
    const TFloatCase& c = GetParam();
    const TIniFile ini = TIniFile::FromText("[A]\nk=" + c.value + "\n");
    EXPECT_EQ(ini.ReadFloat("A", "k", -1, c.separator), c.expected)
        << "value \"" << c.value << "\", separator '" << c.separator << "'";
}

INSTANTIATE_TEST_SUITE_P(
    Table, ReadFloatTest,
    ::testing::Values(
        TFloatCase{"1650.5", '.', 1650.5}, TFloatCase{"1650,5", ',', 1650.5},
        // Only the user's separator is read.
        TFloatCase{"1650,5", '.', -1}, TFloatCase{"1650.5", ',', -1}, TFloatCase{"1650", ',', 1650},
        TFloatCase{"-2.5", '.', -2.5}, TFloatCase{"+2.5", '.', 2.5}, TFloatCase{".5", '.', 0.5},
        TFloatCase{"5.", '.', 5}, TFloatCase{".", '.', 0}, TFloatCase{"1e3", '.', 1000},
        TFloatCase{"2.5E-1", '.', 0.25}, TFloatCase{"1e", '.', 1}, TFloatCase{"1e+", '.', 1},
        TFloatCase{"e3", '.', -1}, TFloatCase{"", '.', -1}, TFloatCase{"abc", '.', -1},
        TFloatCase{"1.2.3", '.', -1}, TFloatCase{"1,234.5", '.', -1}, TFloatCase{"12 3", '.', -1},
        // Beyond the range of a double.
        TFloatCase{"1e999", '.', -1}, TFloatCase{"-1e999", '.', -1}));

TEST(IniFileTest, ReadFloatOfMissingKeyIsDefault) {
    const TIniFile ini = TIniFile::FromText("[A]\nk=5\n");
    EXPECT_EQ(ini.ReadFloat("A", "j", 2.5, '.'), 2.5);
    EXPECT_EQ(ini.ReadFloat("B", "k", 2.5, '.'), 2.5);
}

TEST(IniFileTest, ReadSectionsInFileOrderRepeatsIncluded) {
    const TIniFile ini =
        TIniFile::FromText("k=0\n[Zeta]\n[alpha]\nk=1\n[ Mid ]\n[ALPHA]\n[]\n[zeta]\n[Last]");
    EXPECT_EQ(ini.ReadSections(),
              (std::vector<std::string>{"Zeta", "alpha", "Mid", "ALPHA", "zeta", "Last"}));
    EXPECT_TRUE(TIniFile::FromText("").ReadSections().empty());
    EXPECT_TRUE(TIniFile::FromText("k=1\n[x\n").ReadSections().empty());
}

TEST(IniFileTest, ReadSectionsKeepsWholeNamesWithin16384Bytes) {
    // Each name takes its length plus a zero byte; one more zero byte closes the list.
    const std::string fits(16382, 'a');
    EXPECT_EQ(TIniFile::FromText("[" + fits + "]").ReadSections(),
              (std::vector<std::string>{fits}));
    EXPECT_TRUE(TIniFile::FromText("[" + fits + "a]").ReadSections().empty());

    std::string text;
    std::vector<std::string> expected;
    for (int i = 0; i < 200; ++i) {
        // 3-digit number + 96 letters = 99 characters, 100 bytes with the zero byte.
        std::string name = std::to_string(100 + i) + std::string(96, 'x');
        text += "[" + name + "]\n";
        if (i < 163) expected.push_back(name); // 163 * 100 + 1 <= 16384 < 164 * 100 + 1
    }
    EXPECT_EQ(TIniFile::FromText(text).ReadSections(), expected);
}

TEST(IniFileTest, ManySectionsAndKeys) {
    std::string text;
    for (int s = 0; s < 2000; ++s) {
        text += "[S" + std::to_string(s) + "]\r\n";
        for (int k = 0; k < 30; ++k)
            text += "Key" + std::to_string(k) + "=" + std::to_string(s * 100 + k) + "\r\n";
    }
    const TIniFile ini = TIniFile::FromText(text);
    EXPECT_EQ(ini.ReadInteger("s1999", "KEY29", -1), 199929);
    EXPECT_EQ(ini.ReadInteger("S0", "key0", -1), 0);
    EXPECT_EQ(ini.ReadInteger("S1000", "key30", -1), -1);
    EXPECT_EQ(ini.ReadSections().size(), 2000u);
}

using IniFileOnDiskTest = TTempFolderTest;

TEST_F(IniFileOnDiskTest, ReadsFile) {
    const TIniFile ini(Write("defs.ini", "[A]\r\nk=v\r\n[B]\r\n"));
    EXPECT_EQ(ini.ReadString("a", "K", "<def>"), "v");
    EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"A", "B"}));
}

TEST_F(IniFileOnDiskTest, FilesReadAsTheirTexts) {
    for (const TFileCase& c : FileCases()) {
        SCOPED_TRACE(::testing::PrintToString(c.bytes));
        ExpectReads(TIniFile(Write("case.ini", c.bytes)), c);
    }
}

TEST_F(IniFileOnDiskTest, UnreadableFilesReadAsEmpty) {
    // Only a regular file within the size limit is read.
    const std::string tooLarge = Write("large.ini", "[A]\r\nk=v\r\n");
    fs::resize_file(tooLarge, MaxDefinitionFileBytes + 1);
    for (const fs::path& path : {dir_ / "missing.ini", dir_ / "no" / "such.ini", dir_,
                                 fs::path(tooLarge), fs::path(kDevice)}) {
        const TIniFile ini(path.string());
        EXPECT_EQ(ini.ReadString("A", "k", "<def>"), "<def>") << path;
        EXPECT_EQ(ini.ReadInteger("A", "k", 3), 3) << path;
        EXPECT_TRUE(ini.ReadSections().empty()) << path;
    }
    // In memory the same limit holds, so the editor's text reads as its file would.
    std::string text = "[A]\r\nk=v\r\n";
    text.resize(MaxDefinitionFileBytes + 1, ' ');
    EXPECT_TRUE(TIniFile::FromText(text).ReadSections().empty());
}

TEST_F(IniFileOnDiskTest, FileOfTheLargestSizeIsRead) {
    const std::string path = Write("largest.ini", "[A]\r\nk=v\r\n");
    fs::resize_file(path, MaxDefinitionFileBytes);
    const TIniFile ini(path);
    EXPECT_EQ(ini.ReadString("A", "k", "<def>"), "v");
    EXPECT_EQ(ini.ReadSections(), std::vector<std::string>{"A"});
}

} // namespace
