// The Win32 window's settings store against the real registry, and its conversion of
// Windows-1252 texts to and from the UTF-16 of the W functions. The store works under a
// temporary key that the fixture removes, never under the program's own.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/ProgramIdentity.h"
#include "gui/win32/RegistrySettings.h"
#include "gui/win32/WideText.h"

namespace {

// The string holds byte 0 too, so both conversions have to work from the text's length and not
// stop at a NUL. Equality of the whole string also means that no two bytes may share a wide
// character.
TEST(WideText, EveryByteSurvivesTheRoundTrip) {
    std::string all;
    // The counter is an int because a char type of eight bits never reaches 256 and the loop would
    // not end.
    for (int b = 0; b < 256; ++b)
        all += static_cast<char>(b);
    EXPECT_EQ(WideToCp1252(Cp1252ToWide(all)), all);
}

// Each row is checked in both directions, so a row belongs here only if the two texts map one to
// one. Characters that turn into a question mark are lossy and have their own test.
TEST(WideText, Conversions) {
    struct Case {
        std::string cp1252;
        std::wstring wide;
    };
    const Case cases[] = {
        {"", L""},
        {"c:\\temp\\", L"c:\\temp\\"},
        {"Anv\xE4nd sektion", L"Anv\u00E4nd sektion"},
        {"\x80 \x9F \xFF", L"\u20AC \u0178 \u00FF"},
        {"\x81\x8D\x8F\x90\x9D", L"\u0081\u008D\u008F\u0090\u009D"}, // undefined in the code page
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Cp1252ToWide(c.cp1252), c.wide) << c.cp1252;
        EXPECT_EQ(WideToCp1252(c.wide), c.cp1252) << c.cp1252;
    }
}

TEST(WideText, CharactersOutsideTheCodePageBecomeQuestionMarks) {
    EXPECT_EQ(WideToCp1252(L"a\u4E2Db"), "a?b");
    EXPECT_EQ(WideToCp1252(L"a\U0001F600b"), "a?b"); // a surrogate pair is one character
    EXPECT_EQ(WideToCp1252(std::wstring(L"a") + wchar_t(0xD800) + L"b"), "a?b");
}

// A fresh key under HKEY_CURRENT_USER standing in for the root of the store.
class RegistrySettingsTest : public testing::Test {
protected:
    void SetUp() override {
        static unsigned counter = 0;
        // The process id keeps test programs running at the same time apart, the counter the tests
        // within one process: in process 4120 the second test gets Software\Morvelin-test-4120-1.
        rootName_ = L"Software\\Morvelin-test-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                    std::to_wstring(counter++);
        // A fatal failure here makes the test framework skip the test body, so no test runs with a
        // null root.
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, rootName_.c_str(), 0, nullptr,
                                  REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &root_,
                                  nullptr),
                  ERROR_SUCCESS);
    }
    void TearDown() override {
        RegCloseKey(root_);
        // Removes the root by its name together with whatever the store created below it; the
        // Software key above it stays.
        RegDeleteTreeW(HKEY_CURRENT_USER, rootName_.c_str());
    }

    // The key the store uses, opened on its own to look at or plant raw values.
    HKEY StoreKey() {
        // Opens without creating, so the store must have been opened once before. The caller
        // closes the handle. The check is a non-fatal one because ASSERT_EQ cannot be used in a
        // function that returns a value.
        HKEY key = nullptr;
        EXPECT_EQ(RegOpenKeyExW(root_, kSubKey, 0, KEY_ALL_ACCESS, &key), ERROR_SUCCESS);
        return key;
    }
    // The size counts bytes and is passed on as given, with no terminator added, which lets a test
    // store texts that are cut short or have an odd length.
    void Plant(const wchar_t* name, DWORD type, const void* data, DWORD size) {
        HKEY key = StoreKey();
        EXPECT_EQ(RegSetValueExW(key, name, 0, type, static_cast<const BYTE*>(data), size),
                  ERROR_SUCCESS);
        RegCloseKey(key);
    }
    // The stored type and bytes of a value.
    std::pair<DWORD, std::vector<BYTE>> Raw(const wchar_t* name) {
        HKEY key = StoreKey();
        DWORD type = REG_NONE, size = 0;
        // The first query has no buffer and yields just the type and the byte count; the second
        // fills a vector of that size.
        RegQueryValueExW(key, name, nullptr, &type, nullptr, &size);
        std::vector<BYTE> data(size);
        RegQueryValueExW(key, name, nullptr, &type, data.data(), &size);
        RegCloseKey(key);
        return {type, data};
    }

    // The wide form of the path that the tests pass to the store. The two must change together, or
    // StoreKey looks under another key than the store uses.
    static constexpr wchar_t kSubKey[] = L"Software\\Norvalde\\morvelin";
    std::wstring rootName_;
    HKEY root_ = nullptr;
};

TEST_F(RegistrySettingsTest, OpenCreatesAnEmptyKey) {
    TRegistrySettings store(root_, "Software\\Norvalde\\morvelin");
    ASSERT_TRUE(store.Open());
    store.Close();
    HKEY key = StoreKey();
    // Starts at a wrong count, so that the zero expected below has to come from the query.
    DWORD values = 99;
    EXPECT_EQ(RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &values,
                               nullptr, nullptr, nullptr, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(values, 0u);
    RegCloseKey(key);
}

TEST_F(RegistrySettingsTest, IntegersAndTextsRoundTrip) {
    TRegistrySettings store(root_, "Software\\Norvalde\\morvelin");
    ASSERT_TRUE(store.Open());
    // A registry DWORD is unsigned, so negative numbers must come back through their bit pattern:
    // -32000 is held as 0xFFFF8300. The two limits cover the ends of the range.
    for (const std::int32_t value : {0, 586, -32000, std::numeric_limits<std::int32_t>::min(),
                                     std::numeric_limits<std::int32_t>::max()}) {
        ASSERT_TRUE(store.WriteInteger("WinLeft", value));
        EXPECT_EQ(store.ReadInteger("WinLeft"), value);
    }
    // All are written under one name, so each write must replace the text before it. The last one
    // needs more room than a small fixed buffer would give.
    const std::string texts[] = {"", "c:\\temp\\", "R-Test-1:200", "Sektion \xE4\x80\x9F",
                                 std::string(1000, 'x')};
    for (const std::string& text : texts) {
        ASSERT_TRUE(store.WriteText("Use", text));
        EXPECT_EQ(store.ReadText("Use"), text);
    }
    // A value never written is nullopt, which keeps it distinct from the stored 0 and the stored
    // empty text above.
    EXPECT_EQ(store.ReadInteger("WinTop"), std::nullopt);
    EXPECT_EQ(store.ReadText("Root"), std::nullopt);
}

TEST_F(RegistrySettingsTest, ValuesAreStoredAsDwordAndUtf16TextWithItsNul) {
    TRegistrySettings store(root_, "Software\\Norvalde\\morvelin");
    ASSERT_TRUE(store.Open());
    ASSERT_TRUE(store.WriteInteger("WinTop", 141));
    ASSERT_TRUE(store.WriteText("Root", "c:\\\xE4\x80\\"));
    store.Close();

    const auto [intType, intData] = Raw(L"WinTop");
    EXPECT_EQ(intType, static_cast<DWORD>(REG_DWORD));
    // 141 fits in the lowest byte, which comes first in a little-endian DWORD.
    EXPECT_EQ(intData, (std::vector<BYTE>{141, 0, 0, 0}));
    // The characters themselves, whatever the system's ANSI code page.
    const auto [textType, textData] = Raw(L"Root");
    EXPECT_EQ(textType, static_cast<DWORD>(REG_SZ));
    // The explicit length keeps the closing NUL: six characters and the NUL make 7, or 14 bytes.
    // Built from the pointer alone, the string would end at 6.
    const std::wstring expected(L"c:\\\u00E4\u20AC\\\0", 7);
    // Fatal on purpose, since the next check reads 7 characters from the data and would run past a
    // shorter block.
    ASSERT_EQ(textData.size(), expected.size() * sizeof(wchar_t));
    EXPECT_EQ(std::wstring(reinterpret_cast<const wchar_t*>(textData.data()), expected.size()),
              expected);
}

// The folder box's path keeps every character from one run to the next: a Cyrillic
// folder (or any other) is the same folder after a restart, and a text that an earlier
// version stored as Windows-1252 reads back as the same path.
TEST_F(RegistrySettingsTest, PathsSurviveSaveAndLoadWithEveryCharacter) {
    const struct {
        std::string path; // native, UTF-8
        std::wstring stored;
    } cases[] = {
        {"C:\\\xD0\xB4\xD0\xB8\xD1\x80\\", L"C:\\\u0434\u0438\u0440\\"},     // Cyrillic
        {"C:\\\xE5\x9B\xB3 \xF0\x9F\x93\x90\\", L"C:\\\u56F3 \U0001F4D0\\"}, // CJK, emoji
        {"C:\\V\xC3\xA4g \xE2\x82\xAC\\", L"C:\\V\u00E4g \u20AC\\"},
        {"C:\\a\xED\xA0\x80\\", std::wstring(L"C:\\a") + wchar_t(0xD800) + L"\\"}, // lone surrogate
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        {
            // This store goes out of scope before the value is inspected, and a new one reads it
            // back below, as after a restart.
            TRegistrySettings store(root_, "Software\\Norvalde\\morvelin");
            ASSERT_TRUE(store.Open());
            ASSERT_TRUE(store.WritePath("Root", c.path));
        }
        const auto [type, data] = Raw(L"Root");
        EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
        // The count comes from the stored size and so includes the terminator, which is why a NUL
        // is added to the expected text.
        EXPECT_EQ(std::wstring(reinterpret_cast<const wchar_t*>(data.data()),
                               data.size() / sizeof(wchar_t)),
                  c.stored + L'\0');
        TRegistrySettings store(root_, "Software\\Norvalde\\morvelin");
        ASSERT_TRUE(store.Open());
        EXPECT_EQ(store.ReadPath("Root"), c.path);
    }
    // Stored by an earlier version: the Windows-1252 text of the box.
    TRegistrySettings store(root_, "Software\\Norvalde\\morvelin");
    ASSERT_TRUE(store.Open());
    // WriteText takes Windows-1252 and ReadPath gives UTF-8: byte E4 comes back as C3 A4 and byte
    // 80 as E2 82 AC.
    ASSERT_TRUE(store.WriteText("Root", "c:\\V\xE4g\x80\\"));
    EXPECT_EQ(store.ReadPath("Root"), "c:\\V\xC3\xA4g\xE2\x82\xAC\\");
}

TEST_F(RegistrySettingsTest, AValueOfAnotherTypeCountsAsAbsent) {
    TRegistrySettings store(root_, "Software\\Norvalde\\morvelin");
    ASSERT_TRUE(store.Open());
    const DWORD number = 5;
    const ULONGLONG wide = 5;
    const wchar_t text[] = L"586";
    // The stored type decides, not the content: this text would parse as a number, and the binary
    // value below has the four bytes of a DWORD.
    Plant(L"TextForInteger", REG_SZ, text, sizeof text);
    Plant(L"BinaryForInteger", REG_BINARY, &number, sizeof number);
    Plant(L"QwordForInteger", REG_QWORD, &wide, sizeof wide);
    Plant(L"DwordForText", REG_DWORD, &number, sizeof number);
    Plant(L"ExpandForText", REG_EXPAND_SZ, text, sizeof text);
    // Five characters, 586 and two NULs: one ends the string, the other the list.
    Plant(L"MultiForText", REG_MULTI_SZ, L"586\0\0", 5 * sizeof(wchar_t));
    for (const char* name : {"TextForInteger", "BinaryForInteger", "QwordForInteger", "Missing"})
        EXPECT_EQ(store.ReadInteger(name), std::nullopt) << name;
    for (const char* name : {"DwordForText", "ExpandForText", "MultiForText", "Missing"})
        EXPECT_EQ(store.ReadText(name), std::nullopt) << name;
}

TEST_F(RegistrySettingsTest, TextsWrittenByOtherToolsEndAtTheirFirstNulOrTheirData) {
    TRegistrySettings store(root_, "Software\\Norvalde\\morvelin");
    ASSERT_TRUE(store.Open());
    // Three characters without a terminator, so the reader must stop at the size of the data.
    Plant(L"NoNul", REG_SZ, L"abc", 3 * sizeof(wchar_t));
    // Six characters: ab, a NUL, cd and the literal's own NUL. The text ends at the first NUL.
    Plant(L"InnerNul", REG_SZ, L"ab\0cd", 6 * sizeof(wchar_t));
    // Seven bytes: three characters and half of a fourth, which the reader must drop.
    Plant(L"OddSize", REG_SZ, L"abc", 3 * sizeof(wchar_t) + 1);
    EXPECT_EQ(store.ReadText("NoNul"), "abc");
    EXPECT_EQ(store.ReadText("InnerNul"), "ab");
    EXPECT_EQ(store.ReadText("OddSize"), "abc");
}

TEST_F(RegistrySettingsTest, NothingIsReadOrWrittenOnceClosed) {
    TRegistrySettings store(root_, "Software\\Norvalde\\morvelin");
    ASSERT_TRUE(store.Open());
    ASSERT_TRUE(store.WriteInteger("WinTop", 1));
    store.Close();
    EXPECT_FALSE(store.WriteInteger("WinTop", 2));
    EXPECT_FALSE(store.WriteText("Use", "x"));
    // The 1 written earlier was accepted, yet a closed store reports it as absent.
    EXPECT_EQ(store.ReadInteger("WinTop"), std::nullopt);
}

TEST(ProgramSettingsKey, IsNamedAfterTheProgramFile) {
    // The identity is set up before the key is asked for and cleared afterwards, so that it does
    // not carry over into other tests. The last part of the expected key follows the test
    // executable's name, so renaming that program means changing it here.
    InitProgramIdentity();
    EXPECT_EQ(ProgramSettingsKey("Norvalde"), "Software\\Norvalde\\win_settings_test");
    ClearProgramIdentity();
}

} // namespace
