#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "definitions/IniFile.h"

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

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
        // Bytes are kept as they are, NUL included.
        TStringCase{"[A]\nk=a\0b\n"s, "A", "k", "a\0b"s},
        TStringCase{"[A\0B]\nk=1\n"s, "A\0B"s, "k", "1"},
        TStringCase{"[A\0B]\nk=1\n"s, "A", "k", "<def>"}));

TEST(IniFileTest, CutsValuesTo2047Characters) {
    const std::string exact(2047, 'x');
    EXPECT_EQ(TIniFile::FromText("[A]\nk=" + exact + "\n").ReadString("A", "k", ""), exact);
    EXPECT_EQ(TIniFile::FromText("[A]\nk=" + exact + "yz\n").ReadString("A", "k", ""), exact);
    // Cut after the blanks are gone, so a long value keeps its first characters.
    EXPECT_EQ(TIniFile::FromText("[A]\nk=   " + exact + "yz\n").ReadString("A", "k", ""), exact);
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
    garbage += "\0\n[G]\nk=\0v\0\n"s;
    const TIniFile ini = TIniFile::FromText(garbage);
    EXPECT_EQ(ini.ReadString("G", "k", "<def>"), "\0v\0"s);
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
    ::testing::Values(TIntegerCase{"5", 5}, TIntegerCase{"+5", 5}, TIntegerCase{"-5", -5},
                      TIntegerCase{"0", 0}, TIntegerCase{"-0", 0}, TIntegerCase{"007", 7},
                      TIntegerCase{"000000000000000000000000012", 12},
                      TIntegerCase{"2147483647", INT_MAX}, TIntegerCase{"-2147483648", INT_MIN},
                      TIntegerCase{"2147483648", 99}, TIntegerCase{"-2147483649", 99},
                      TIntegerCase{"99999999999999999999999999", 99}, TIntegerCase{"0x10", 16},
                      TIntegerCase{"0X10", 16}, TIntegerCase{"$10", 16}, TIntegerCase{"$ff", 255},
                      TIntegerCase{"0xAbC", 0xABC}, TIntegerCase{"-$1", -1},
                      TIntegerCase{"+0x7FFFFFFF", INT_MAX}, TIntegerCase{"0x80000000", INT_MIN},
                      TIntegerCase{"0xFFFFFFFF", -1}, TIntegerCase{"-0xFFFFFFFF", 1},
                      TIntegerCase{"-0x80000000", INT_MIN}, TIntegerCase{"0x0000000000010", 16},
                      TIntegerCase{"0x100000000", 99}, TIntegerCase{"$FFFFFFFFFFFFFFFFFFFF", 99},
                      // Not integers: the default.
                      TIntegerCase{"", 99}, TIntegerCase{"+", 99}, TIntegerCase{"-", 99},
                      TIntegerCase{"$", 99}, TIntegerCase{"0x", 99}, TIntegerCase{"-0x", 99},
                      TIntegerCase{"x10", 99}, TIntegerCase{"0x1G", 99}, TIntegerCase{"1.5", 99},
                      TIntegerCase{"12.0", 99}, TIntegerCase{"1e3", 99}, TIntegerCase{"12abc", 99},
                      TIntegerCase{"abc", 99}, TIntegerCase{"- 5", 99}, TIntegerCase{"+-5", 99},
                      TIntegerCase{"5 5", 99}, TIntegerCase{"$-5", 99},
                      TIntegerCase{"\t5\x01", 99}));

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
        TFloatCase{"2.5E-1", '.', 0.25},
        TFloatCase{"1e", '.', 1}, TFloatCase{"1e+", '.', 1}, TFloatCase{"e3", '.', -1}, TFloatCase{"", '.', -1}, TFloatCase{"abc", '.', -1},
        TFloatCase{"1.2.3", '.', -1}, TFloatCase{"1,234.5", '.', -1}, TFloatCase{"12 3", '.', -1},
        // Beyond the range of a double.
        TFloatCase{"1e999", '.', -1}, TFloatCase{"-1e999", '.', -1}));

TEST(IniFileTest, ReadFloatOfMissingKeyIsDefault) {
    const TIniFile ini = TIniFile::FromText("[A]\nk=5\n");
    EXPECT_EQ(ini.ReadFloat("A", "j", 2.5, '.'), 2.5);
    EXPECT_EQ(ini.ReadFloat("B", "k", 2.5, '.'), 2.5);
}

TEST(IniFileTest, ReadSectionsInFileOrderEachOnce) {
    const TIniFile ini =
        TIniFile::FromText("k=0\n[Zeta]\n[alpha]\nk=1\n[ Mid ]\n[ALPHA]\n[]\n[zeta]\n[Last]");
    EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"Zeta", "alpha", "Mid", "Last"}));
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

class IniFileOnDiskTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ =
            fs::temp_directory_path() /
            ("morvelin-ini-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    std::string Write(const std::string& name, const std::string& text) {
        const std::string path = (dir_ / name).string();
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    fs::path dir_;
};

TEST_F(IniFileOnDiskTest, ReadsFile) {
    const TIniFile ini(Write("defs.ini", "[A]\r\nk=v\r\n[B]\r\n"));
    EXPECT_EQ(ini.ReadString("a", "K", "<def>"), "v");
    EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"A", "B"}));
}

TEST_F(IniFileOnDiskTest, MissingFileOrFolderReadsAsEmpty) {
    for (const fs::path& path : {dir_ / "missing.ini", dir_ / "no" / "such.ini", dir_}) {
        const TIniFile ini(path.string());
        EXPECT_EQ(ini.ReadString("A", "k", "<def>"), "<def>") << path;
        EXPECT_EQ(ini.ReadInteger("A", "k", 3), 3) << path;
        EXPECT_TRUE(ini.ReadSections().empty()) << path;
    }
}

} // namespace
