/*
 * Checks how one named section of an ini text becomes a filled TSheetDefinition, and the helpers
 * that look up key names and build cell labels. Resolve parses a text and loads a section into a
 * new definition; a test then looks at single fields, or has Fields flatten the whole definition
 * for comparison with BuiltInDefaults, changed where the input should make a difference. The order
 * under test is the section itself, then one fallback section, then a built-in or derived default.
 * The later tests cover label sequences at their limits, values over the whole integer range,
 * loading from a path, and the shape of the example text.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <climits>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "definitions/CellLabel.h"
#include "definitions/DefinitionKeys.h"
#include "definitions/ExampleDefinitions.h"
#include "definitions/IniFile.h"
#include "definitions/SheetDefinition.h"
#include "tests/support/TempFolderTest.h"

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

// to_chars without a precision writes the shortest text that reads back as the same double, so two
// different values cannot print alike. Such a text is at most 24 characters long, which is why the
// result's error code is not looked at.
std::string Number(double value) {
    char buffer[64];
    return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

// Every field as (name, text), so that a failed comparison names the fields that differ.
std::vector<std::pair<std::string, std::string>> Fields(const TSheetDefinition& d) {
    std::vector<std::pair<std::string, std::string>> f;
    // Integers and bools come through here as double too. A double holds each 32-bit integer
    // exactly, so nothing is lost, and a bool shows as 0 or 1.
    auto num = [&](const char* name, double v) { f.emplace_back(name, Number(v)); };
    auto text = [&](const char* name, const std::string& v) { f.emplace_back(name, v); };
    num("Xo", d.Xo), num("Yo", d.Yo), num("Xd", d.Xd), num("Yd", d.Yd), num("Xs", d.Xs);
    num("Ys", d.Ys), num("Xn", d.Xn), num("Yn", d.Yn), text("Xl", d.Xl), text("Yl", d.Yl);
    num("XlIsList", d.XlIsList), num("YlIsList", d.YlIsList), text("Labels", d.Labels);
    text("LayL", d.LayL), text("LayC", d.LayC), text("TextC", d.TextC), text("RotC", d.RotC);
    text("PrefixC", d.PrefixC), text("LayB", d.LayB), text("TextB", d.TextB);
    text("LayK", d.LayK), text("TextK", d.TextK), text("RotK", d.RotK);
    text("PrefixK", d.PrefixK), num("DivK", d.DivK), num("DecK", d.DecK), num("DivS", d.DivS);
    num("DecS", d.DecS), text("LayH", d.LayH), text("TextH", d.TextH), text("RotH", d.RotH);
    text("PrefixH", d.PrefixH), text("LayR", d.LayR), text("TextR", d.TextR);
    text("RotR", d.RotR), text("LayS", d.LayS), text("RotS", d.RotS), text("SkalaS", d.SkalaS);
    text("LayT", d.LayT), text("SkalaT", d.SkalaT), text("PrefixSX", d.PrefixSX);
    text("PrefixSY", d.PrefixSY), text("UCS", d.UCS), text("UCS_PS", d.UCS_PS);
    num("UCS_PS_Skala", d.UCS_PS_Skala), text("BlockKeyplanNr", d.BlockKeyplanNr);
    text("BlockStamp", d.BlockStamp), text("BlockStampX", d.BlockStampX);
    text("BlockStampY", d.BlockStampY), text("KK", d.KK), text("KKLB", d.KKLB);
    text("KKLT", d.KKLT), text("KKRB", d.KKRB), text("KKRT", d.KKRT);
    text("DwgPrefix", d.DwgPrefix), text("DwgSuffix", d.DwgSuffix);
    text("DwgFormat", d.DwgFormat), text("NrPrefix", d.NrPrefix), text("NrSuffix", d.NrSuffix);
    text("NrFormat", d.NrFormat), text("NrUrval", d.NrUrval);
    text("Crs", d.Crs), text("Area", d.Area);
    return f;
}

// What a section resolves to when neither it nor its fallback holds any key.
TSheetDefinition BuiltInDefaults(const std::string& prefix) {
    // Fields not assigned below keep what a new TSheetDefinition holds, so the initial values of
    // the type are part of what the tests expect.
    TSheetDefinition d;
    d.Xs = d.Ys = d.Xn = d.Yn = 1;
    d.Xl = d.Yl = "1";
    d.Labels = "XY";
    d.LayL = d.LayC = d.LayB = d.LayK = d.LayH = d.LayR = d.LayS = d.LayT = "0";
    d.TextC = "2";
    // This is the text size derived from Xd, which is 0 here. A test that expects another Xd must
    // set TextB as well, unless its input gives TextB: Xd=50 makes it "20".
    d.TextB = "0";
    d.TextK = d.TextH = "1";
    d.TextR = "5";
    d.RotC = d.RotK = d.RotH = d.RotR = d.RotS = "0";
    // The default prefix is the first character of the section name as asked for, so the caller
    // passes it in: "q" for "q-new". PrefixK has a fixed default instead.
    d.PrefixC = d.PrefixH = prefix;
    d.PrefixK = "KL";
    d.DivK = d.DivS = 1;
    d.SkalaS = d.SkalaT = "1";
    d.PrefixSX = "X=";
    d.PrefixSY = "Y=";
    d.UCS_PS_Skala = 1;
    d.BlockKeyplanNr = "S-KEYPLAN-NR";
    d.BlockStamp = "S-STAMP-NR";
    d.BlockStampX = "413";
    d.BlockStampY = "0";
    d.KK = "KK", d.KKLB = "KKLB", d.KKLT = "KKLT", d.KKRB = "KKRB", d.KKRT = "KKRT";
    return d;
}

// The separator matters to Xo and Yo alone. Each call starts from a new definition, so nothing
// carries over from one resolution to the next.
TSheetDefinition Resolve(const std::string& text, const std::string& section,
                         char separator = '.') {
    TSheetDefinition def;
    LoadSheetDefinition(def, section, TIniFile::FromText(text), separator);
    return def;
}

// Whatever is not listed here must come out as the built-in default. The "R" is the first letter
// of the section name, and TextB is 35 rather than the 48 that Xd=120 would derive, so a given
// value wins over the derived one.
TEST(LoadSheetDefinitionTest, ResolvesExampleSection) {
    TSheetDefinition expected = BuiltInDefaults("R");
    expected.Xo = 1650, expected.Yo = 2550, expected.Xd = 120, expected.Yd = 100;
    expected.Xs = 20, expected.Ys = 20, expected.Xn = 7, expected.Yn = 9;
    expected.Xl = "1234567", expected.Yl = "987654321";
    expected.LayB = "AFR05T-B", expected.LayC = "AFR05T-C", expected.LayH = "AFR05T-H";
    expected.LayK = "AFR05T-K", expected.LayL = "AFR03", expected.LayR = "AFR05T-R";
    expected.LayS = "AFR11", expected.PrefixK = "KONNEKTIONSLINJE";
    expected.TextB = "35", expected.TextC = "5", expected.TextH = "0.5", expected.TextK = "0.7";
    expected.TextR = "24", expected.UCS = "NE", expected.UCS_PS = "KEYPLAN";
    expected.UCS_PS_Skala = 0.1, expected.BlockStamp = "S-STAMP-A3-NR";
    expected.BlockStampX = "354", expected.BlockStampY = "3.5";
    expected.DwgPrefix = "R0-11-", expected.DwgSuffix = "(A3)";
    expected.NrUrval = "R34,R35,R36,R44,R45,R46";
    EXPECT_EQ(Fields(Resolve(ExampleDefinitions(), "R-Test-1:200")), Fields(expected));
    // The decimal comma user reads the same integers in Xo and Yo.
    EXPECT_EQ(Fields(Resolve(ExampleDefinitions(), "R-Test-1:200", ',')), Fields(expected));
}

// The list of key names is the resolution's: each key, set alone, changes the result.
TEST(LoadSheetDefinitionTest, EveryListedKeyIsRead) {
    const auto defaults = Fields(Resolve("[S]\n", "S"));
    for (std::string_view key : DefinitionKeyNames()) {
        SCOPED_TRACE(std::string(key));
        // Default names another section instead of filling a field. With the value 7 it would
        // point to a section that does not exist and change nothing, so it gets a section F whose
        // Xn shows that it was followed.
        if (key == "Default") {
            EXPECT_NE(Fields(Resolve("[S]\nDefault=F\n[F]\nXn=3\n", "S")), defaults);
            continue;
        }
        // 7 can be read both as a number and as a text, and no built-in default equals it, so any
        // key that is read shows up as a difference.
        EXPECT_NE(Fields(Resolve("[S]\n" + std::string(key) + "=7\n", "S")), defaults);
    }
}

// Each key is found by its own name in either letter case, and no other name is a key.
TEST(DefinitionKeyIndexTest, EveryNameAndNoOther) {
    const auto names = DefinitionKeyNames();
    // The index of a key is its position in DefinitionKeyNames, and DefinitionKeyCount, one past
    // the last position, is the answer for a name that is no key.
    for (std::size_t i = 0; i < names.size(); ++i) {
        const std::string name(names[i]);
        SCOPED_TRACE(name);
        std::string lower = name, upper = name;
        for (char& ch : lower)
            if (ch >= 'A' && ch <= 'Z') ch = static_cast<char>(ch - 'A' + 'a');
        for (char& ch : upper)
            if (ch >= 'a' && ch <= 'z') ch = static_cast<char>(ch - 'a' + 'A');
        for (const std::string& asked : {name, lower, upper})
            EXPECT_EQ(DefinitionKeyIndex(asked), i);
        // One character more at either end must spoil the match, a trailing blank included: the
        // lookup neither trims the name nor accepts a mere beginning.
        for (const std::string& other : {"~" + name, name + "~", name + " "})
            EXPECT_EQ(DefinitionKeyIndex(other), DefinitionKeyCount) << other;
    }
    // These are the empty name, the beginning of a real key, a real key with a letter added, a
    // name that starts like the layer keys, and a byte above 127, which is negative where char is
    // signed.
    for (const std::string_view other : {"", "X", "Xnn", "Layer", "\xC4"})
        EXPECT_EQ(DefinitionKeyIndex(other), DefinitionKeyCount) << other;
}

// An empty name is no request at all. It must not match the section "[]" nor fall back to
// "[Default]", both of which would change Xo here.
TEST(LoadSheetDefinitionTest, EmptySectionChangesNothing) {
    TSheetDefinition def = BuiltInDefaults("Z");
    // No resolution of the text below would give these values, so a rewrite of the definition
    // would show.
    def.Xo = 7.5, def.Xl = "A,B", def.XlIsList = true;
    const auto before = Fields(def);
    LoadSheetDefinition(def, "", TIniFile::FromText("[]\nXo=1\n[Default]\nXo=2\n"), '.');
    EXPECT_EQ(Fields(def), before);
    // The overload that takes a path must also leave the definition alone, even though the file
    // does not exist.
    LoadSheetDefinition(def, "", "/no/such/folder/defs.ini", '.');
    EXPECT_EQ(Fields(def), before);
}

// The definition starts with old values, among them XlIsList, which is no key but follows from the
// labels. All must be replaced, so a definition can be loaded again without being cleared first.
TEST(LoadSheetDefinitionTest, EveryFieldIsRewritten) {
    TSheetDefinition def;
    def.Xo = 9, def.Xl = "A,B,C", def.XlIsList = true, def.NrUrval = "old", def.DecS = 4;
    LoadSheetDefinition(def, "x", TIniFile::FromText(""), '.');
    EXPECT_EQ(Fields(def), Fields(BuiltInDefaults("x")));
}

// The section "Default" stands in for the missing one, while "Other" is ignored. The prefix still
// comes from the name asked for, and TextB from the Xd that was found: 50 * 0.4 = 20.
TEST(LoadSheetDefinitionTest, UnknownSectionTakesDefaultSection) {
    const std::string text = "[Default]\nXd=50\nLayL=DL\n[Other]\nXd=1\n";
    TSheetDefinition expected = BuiltInDefaults("q");
    expected.Xd = 50, expected.LayL = "DL", expected.TextB = "20";
    EXPECT_EQ(Fields(Resolve(text, "q-new")), Fields(expected));

    // Prefix is the default of PrefixC, and PrefixC that of PrefixH, also when the key stands in
    // the fallback section.
    EXPECT_EQ(Resolve("[Default]\nPrefix=Z\n", "q-new").PrefixC, "Z");
    EXPECT_EQ(Resolve("[Default]\nPrefixC=C\n", "q-new").PrefixH, "C");
}

TEST(LoadSheetDefinitionTest, SectionNameMatchesWithoutCaseButPrefixIsAsTyped) {
    const TSheetDefinition def = Resolve("[R-Test]\nXd=10\n", "r-test");
    EXPECT_EQ(def.Xd, 10);
    EXPECT_EQ(def.PrefixC, "r");
    // Blanks typed around the name still find the section; the prefix is the blank.
    const TSheetDefinition padded = Resolve("[R-Test]\nXd=10\n", " R-Test ");
    EXPECT_EQ(padded.Xd, 10);
    EXPECT_EQ(padded.PrefixC, " ");
}

// Xd is found in A itself, so Base's 99 is not used; Yd is missing in A and comes from Base. Xs
// and Ys stand only in sections that are out of reach, and so get the built-in 1.
TEST(LoadSheetDefinitionTest, OneLevelOfFallback) {
    const std::string text = "[A]\nDefault=Base\nXd=10\n"
                             "[Base]\nDefault=Other\nXd=99\nYd=20\n"
                             "[Other]\nXs=7\n"
                             "[Default]\nYs=8\n";
    const TSheetDefinition def = Resolve(text, "A");
    EXPECT_EQ(def.Xd, 10);
    EXPECT_EQ(def.Yd, 20);
    EXPECT_EQ(def.Xs, 1); // Base's own Default is not followed
    EXPECT_EQ(def.Ys, 1); // nor is the section "Default" when A names another
    // A fallback that does not exist gives the built-in defaults.
    EXPECT_EQ(Fields(Resolve("[A]\nDefault=Nowhere\n[Default]\nXd=5\n", "A")),
              Fields(BuiltInDefaults("A")));
}

// The key for the field UCS_PS is written with a hyphen.
TEST(LoadSheetDefinitionTest, KeyNamesMatchWithoutCase) {
    const TSheetDefinition def = Resolve("[A]\nxo=5\nLAYL=L\nucs-ps=P\n", "A");
    EXPECT_EQ(def.Xo, 5);
    EXPECT_EQ(def.LayL, "L");
    EXPECT_EQ(def.UCS_PS, "P");
}

// A number that cannot be read counts as missing. 12.5 is no integer, so Xd comes from the
// fallback, or is 0 where there is none. TextB is derived from the Xd that results: 120 gives "48"
// and 0 gives "0". An empty value is unreadable in the same way.
TEST(LoadSheetDefinitionTest, UnreadableNumberYieldsToFallback) {
    EXPECT_EQ(Resolve("[A]\nXd=12.5\n[Default]\nXd=120\n", "A").Xd, 120);
    EXPECT_EQ(Resolve("[A]\nXd=12.5\n[Default]\nXd=120\n", "A").TextB, "48");
    EXPECT_EQ(Resolve("[A]\nXd=12.5\n", "A").Xd, 0);
    EXPECT_EQ(Resolve("[A]\nXd=12.5\n", "A").TextB, "0");
    EXPECT_EQ(Resolve("[A]\nXn=\n[Default]\nXn=3\n", "A").Xn, 3);
    EXPECT_EQ(Resolve("[A]\nXo=abc\n[Default]\nXo=2.5\n", "A").Xo, 2.5);
}

// For a text, the presence of the key decides: an empty value is an answer and hides both the
// fallback's "X" and the built-in "0". An empty Rot likewise reaches RotS as empty.
TEST(LoadSheetDefinitionTest, EmptyTextValueDoesNotFallBack) {
    EXPECT_EQ(Resolve("[A]\nLayL=\n[Default]\nLayL=X\n", "A").LayL, "");
    EXPECT_EQ(Resolve("[A]\nLayL=-\n", "A").LayL, "-");
    EXPECT_EQ(Resolve("[A]\nRot=\n", "A").RotS, "");
}

// Only the separator passed in is accepted. With the other one the number is unreadable, so Xo
// takes the 3 of the fallback, and Yo, which the fallback lacks, becomes 0.
TEST(LoadSheetDefinitionTest, DecimalSeparatorOfXoAndYo) {
    const std::string comma = "[A]\nXo=1650,5\nYo=2,25\n[Default]\nXo=3\n";
    const std::string point = "[A]\nXo=1650.5\nYo=2.25\n[Default]\nXo=3\n";
    EXPECT_EQ(Resolve(comma, "A", ',').Xo, 1650.5);
    EXPECT_EQ(Resolve(comma, "A", ',').Yo, 2.25);
    EXPECT_EQ(Resolve(comma, "A", '.').Xo, 3);
    EXPECT_EQ(Resolve(comma, "A", '.').Yo, 0);
    EXPECT_EQ(Resolve(point, "A", '.').Xo, 1650.5);
    EXPECT_EQ(Resolve(point, "A", ',').Xo, 3);
    EXPECT_EQ(Resolve(point, "A", ',').Yo, 0);
}

TEST(LoadSheetDefinitionTest, HexadecimalIntegers) {
    EXPECT_EQ(Resolve("[A]\nXs=0x10\n", "A").Xs, 16);
    EXPECT_EQ(Resolve("[A]\nXs=$10\n", "A").Xs, 16);
}

// Some keys take their default from another key: the rotations from Rot, SkalaT from SkalaS, DecS
// from DecK and DivS from DivK. The source must therefore be resolved before the key that leans on
// it.
TEST(LoadSheetDefinitionTest, DerivedDefaults) {
    const TSheetDefinition rot = Resolve("[A]\nRot=90\nRotK=45\n", "A");
    EXPECT_EQ(rot.RotC, "90");
    EXPECT_EQ(rot.RotK, "45");
    EXPECT_EQ(rot.RotH, "90");
    EXPECT_EQ(rot.RotR, "90");
    EXPECT_EQ(rot.RotS, "90");
    // A derived default counts only where neither section holds the key.
    EXPECT_EQ(Resolve("[A]\nRot=90\n[Default]\nRotC=0\n", "A").RotC, "0");
    // The fallback's PrefixC comes before the section's own Prefix, because Prefix is only
    // consulted when PrefixC is found in neither section.
    EXPECT_EQ(Resolve("[A]\nPrefix=P\n[Default]\nPrefixC=F\n", "A").PrefixC, "F");
    EXPECT_EQ(Resolve("[A]\nSkalaS=2.5\n", "A").SkalaT, "2.5");
    EXPECT_EQ(Resolve("[A]\nSkalaS=2.5\nSkalaT=3\n", "A").SkalaT, "3");
    EXPECT_EQ(Resolve("[A]\nDecK=3\n", "A").DecS, 3);
    EXPECT_EQ(Resolve("[A]\nDecK=3\nDecS=-2\n", "A").DecS, -2);
    EXPECT_EQ(Resolve("[A]\nDivK=5\n", "A").DivS, 5);
    EXPECT_EQ(Resolve("[A]\nTextB=7\nXd=120\n", "A").TextB, "7");
}

// A value of one dot means an empty prefix, while two dots are kept as text. PrefixH follows the
// resolved PrefixC, so emptying PrefixC empties both unless PrefixH has a value; emptying PrefixH
// leaves PrefixC at "A", the first letter of the section name.
TEST(LoadSheetDefinitionTest, Prefixes) {
    struct TCase {
        std::string body;
        std::string prefixC, prefixH;
    };
    const TCase cases[] = {
        {"", "A", "A"},
        {"Prefix=Q\n", "Q", "Q"},
        {"PrefixC=.\n", "", ""},
        {"Prefix=.\n", "", ""},
        {"PrefixC=.\nPrefixH=H\n", "", "H"},
        {"PrefixH=.\n", "A", ""},
        {"PrefixC=..\n", "..", ".."},
        {"PrefixC=\n", "", ""},
    };
    for (const TCase& c : cases) {
        const TSheetDefinition def = Resolve("[Abc]\n" + c.body, "Abc");
        EXPECT_EQ(def.PrefixC, c.prefixC) << c.body;
        EXPECT_EQ(def.PrefixH, c.prefixH) << c.body;
    }
    // These three have defaults that are not empty, "KL", "X=" and "Y=", so the empty results show
    // that the dot replaced them.
    const TSheetDefinition dots = Resolve("[A]\nPrefixK=.\nPrefixSX=.\nPrefixSY=.\n", "A");
    EXPECT_EQ(dots.PrefixK, "");
    EXPECT_EQ(dots.PrefixSX, "");
    EXPECT_EQ(dots.PrefixSY, "");
}

// A zero divisor becomes 1, whether it is given or taken over. A given DivS=0 becomes 1 and not
// the 4 of DivK, since the key is present. Negative divisors are kept and passed on to DivS.
TEST(LoadSheetDefinitionTest, DivisorsAreNeverZero) {
    const TSheetDefinition zero = Resolve("[A]\nDivK=0\n", "A");
    EXPECT_EQ(zero.DivK, 1);
    EXPECT_EQ(zero.DivS, 1);
    EXPECT_EQ(Resolve("[A]\nDivK=4\nDivS=0\n", "A").DivS, 1);
    EXPECT_EQ(Resolve("[A]\nDivK=-3\n", "A").DivS, -3);
}

TEST(LoadSheetDefinitionTest, LabelsUpperCasedAsciiOnly) {
    EXPECT_EQ(Resolve("[A]\nLabels=yx\n", "A").Labels, "YX");
    EXPECT_EQ(Resolve("[A]\nLabels=xy\n", "A").Labels, "XY");
    // The byte E9 must pass through unchanged. The z after it also ends the escape: a letter from
    // a to f or a digit there would be taken as part of the hexadecimal number.
    EXPECT_EQ(Resolve("[A]\nLabels=x\xE9z1\n", "A").Labels, "X\xE9Z1");
}

// Both comma and point are accepted here, whichever separator is passed. The value is first looked
// up as a text, so an unreadable one in the section gives 1 and does not go on to the fallback's
// 0.5, unlike the integer keys.
TEST(LoadSheetDefinitionTest, UcsPsSkalaIsReadAsText) {
    EXPECT_EQ(Resolve("[A]\nUCS-PS-Skala=0,1\n", "A").UCS_PS_Skala, 0.1);
    EXPECT_EQ(Resolve("[A]\nUCS-PS-Skala=0.1\n", "A", ',').UCS_PS_Skala, 0.1);
    EXPECT_EQ(Resolve("[A]\nUCS-PS-Skala=abc\n", "A").UCS_PS_Skala, 1);
    EXPECT_EQ(Resolve("[A]\nUCS-PS-Skala=abc\n[Default]\nUCS-PS-Skala=0.5\n", "A").UCS_PS_Skala, 1);
    EXPECT_EQ(Resolve("[A]\n[Default]\nUCS-PS-Skala=0.5\n", "A").UCS_PS_Skala, 0.5);
    EXPECT_EQ(Resolve("[A]\nUCS-PS-Skala=\n", "A").UCS_PS_Skala, 1);
}

TEST(LoadSheetDefinitionTest, DefaultTextBFollowsXd) {
    const std::pair<std::int32_t, std::string> cases[] = {
        {120, "48"},
        {7, "3"},
        {-7, "-3"},
        {0, "0"},
        {1, "0"},
        {2, "1"},
        {3, "1"},
        {-2, "-1"},
        {5, "2"},
        {12, "5"},
        {INT_MAX, "858993459"},
        {INT_MIN, "-858993459"},
    };
    for (const auto& [xd, textB] : cases)
        EXPECT_EQ(Resolve("[A]\nXd=" + std::to_string(xd) + "\n", "A").TextB, textB) << xd;
}

// Label completion: Xl and Xn as written, then Xl and XlIsList after resolution.
struct TLabelCase {
    std::string labels;
    std::int32_t count;
    std::string expected;
    bool isList;
};

class LabelCompletionTest : public ::testing::TestWithParam<TLabelCase> {};

// Each case runs once for the columns and once for the rows, which must follow the same rules.
TEST_P(LabelCompletionTest, ColumnsAndRows) {
    const TLabelCase& c = GetParam();
    const std::string n = std::to_string(c.count);
    const TSheetDefinition columns = Resolve("[A]\nXl=" + c.labels + "\nXn=" + n + "\n", "A");
    EXPECT_EQ(columns.Xl, c.expected);
    EXPECT_EQ(columns.XlIsList, c.isList);
    const TSheetDefinition rows = Resolve("[A]\nYl=" + c.labels + "\nYn=" + n + "\n", "A");
    EXPECT_EQ(rows.Yl, c.expected);
    EXPECT_EQ(rows.YlIsList, c.isList);
}

// The comma after the last number belongs to the sequence: each number is followed by one.
const std::string Numbers35 = "1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,"
                              "25,26,27,28,29,30,31,32,33,34,35,";

// The given labels stay when their text, commas included, is at least as long as the count: "A,B"
// has 3 characters, so it stays for 3 and gives way to "1234" for 4. A zero or negative count
// keeps whatever was given. The default sequence has one character per label up to 34, ending at
// Y, and is a comma list from 35 on.
INSTANTIATE_TEST_SUITE_P(
    Table, LabelCompletionTest,
    ::testing::Values(TLabelCase{"ABC", 5, "12345", false},
                      TLabelCase{"ABCDEFG", 5, "ABCDEFG", false},
                      TLabelCase{"", 34, "123456789ABCDEFGHIJKLMNOPQRSTUVWXY", false},
                      TLabelCase{"", 35, Numbers35, true}, TLabelCase{"A,B", 4, "1234", false},
                      TLabelCase{"A,B,C,D", 4, "A,B,C,D", true}, TLabelCase{"A,B", 3, "A,B", true},
                      TLabelCase{"", 1, "1", false}, TLabelCase{"", 0, "", false},
                      TLabelCase{"A,B", 0, "A,B", true}, TLabelCase{"XYZ", -5, "XYZ", false},
                      TLabelCase{"", INT_MIN, "", false}));

TEST(LoadSheetDefinitionTest, HugeCountsResolveWithTheSameLabels) {
    // Up to the bound the default sequence is built; above it the numbers come from the
    // labels' own fallback. The labels must not change across the bound.
    const std::int32_t bound = MaxDefaultLabelCount;
    const auto resolve = [](std::int32_t xn, const std::string& xl) {
        return Resolve("[A]\nXn=" + std::to_string(xn) + "\nXl=" + xl + "\n", "A");
    };
    const TSheetDefinition built = resolve(bound, "");
    EXPECT_EQ(built.Xl, DefaultLabels(bound));
    EXPECT_TRUE(built.XlIsList);
    // All three are too short for the count, so they must give the same numbers: nothing given, a
    // comma list and plain characters. XlIsList is true for each, even without a comma in the
    // text.
    for (const std::string& xl : {""s, "A,B,C"s, "ABC"s}) {
        const TSheetDefinition beyond = resolve(bound + 1, xl);
        EXPECT_TRUE(beyond.XlIsList) << xl;
        // One label more than the larger count is asked for, so the two must also agree past the
        // end of the sequence that was built.
        EXPECT_EQ(ColumnLabels(beyond, bound + 2), ColumnLabels(built, bound + 2)) << xl;
        // Indexes start at 0 and the label is the index plus one. A row of -1 leaves the row part
        // out, so only the column's "1" remains.
        EXPECT_EQ(CellLabel(beyond, "", 0, -1), "1") << xl;
        EXPECT_EQ(CellLabel(beyond, "", bound, -1), std::to_string(bound + 1)) << xl;
    }

    TSheetDefinition def = Resolve("[A]\nXn=2147483647\nYn=2147483647\nXl=A,B\n", "A");
    EXPECT_EQ(def.Xn, INT_MAX);
    EXPECT_TRUE(def.XlIsList);
    EXPECT_TRUE(def.YlIsList);
    // The resolved labels must not grow with the counts: 2047 characters is the longest value that
    // is read, and no sequence of two billion numbers may be built.
    EXPECT_LE(def.Xl.size() + def.Yl.size(), 2u * 2047u);
    // The given A and B are not used, as they are too short for the count. Column 0 gives "1" and
    // row 1 gives "2", joined after the prefix.
    EXPECT_EQ(CellLabel(def, "P", 0, 1), "P12");
    EXPECT_EQ(CellLabel(def, "P", INT_MAX - 1, INT_MAX - 1), "P21474836472147483647");
}

TEST(LoadSheetDefinitionTest, IntegerKeysOverTheirWholeRange) {
    // The member pointer lets one loop check every integer field; def is the value expected when
    // the text cannot be read.
    struct TKey {
        const char* name;
        std::int32_t TSheetDefinition::*field;
        std::int32_t def;
        bool isDivisor;
    };
    const TKey keys[] = {
        {"Xd", &TSheetDefinition::Xd, 0, false},     {"Yd", &TSheetDefinition::Yd, 0, false},
        {"Xs", &TSheetDefinition::Xs, 1, false},     {"Ys", &TSheetDefinition::Ys, 1, false},
        {"Xn", &TSheetDefinition::Xn, 1, false},     {"Yn", &TSheetDefinition::Yn, 1, false},
        {"DecK", &TSheetDefinition::DecK, 0, false}, {"DivK", &TSheetDefinition::DivK, 1, true},
        {"DecS", &TSheetDefinition::DecS, 0, false}, {"DivS", &TSheetDefinition::DivS, 1, true},
    };
    // LLONG_MIN marks a text that does not fit in 32 bits, for which the key's default is
    // expected. It lies outside the 32-bit range, so it cannot be mistaken for a real value.
    // 0xFFFFFFFF does fit: its 32 bits are taken as they are and give -1.
    const std::pair<std::string, std::int64_t> values[] = {
        {"-2147483648", INT_MIN},
        {"-1", -1},
        {"0", 0},
        {"1", 1},
        {"2147483647", INT_MAX},
        {"0xFFFFFFFF", -1},
        {"2147483648", LLONG_MIN},
        {"-2147483649", LLONG_MIN},
    };
    for (const TKey& key : keys) {
        for (const auto& [text, value] : values) {
            const TSheetDefinition def = Resolve("[A]\n"s + key.name + "=" + text + "\n", "A");
            std::int64_t expected = value == LLONG_MIN ? key.def : value;
            // For the divisors a readable 0 must turn into 1, as in DivisorsAreNeverZero.
            if (expected == 0 && key.isDivisor) expected = 1;
            EXPECT_EQ(def.*key.field, expected) << key.name << "=" << text;
        }
    }
}

TEST(LoadSheetDefinitionTest, HugeAndBinaryValues) {
    const std::string huge(100'000, 'h');
    // The s suffix on the last literal keeps the text behind the NUL byte, which a plain literal
    // would lose. Texts are cut to 2047 characters, and Xn, being no number, gets its default 1.
    const TSheetDefinition def =
        Resolve("[A]\nLayL=" + huge + "\nXl=" + huge + "\nXn=" + huge + "\nNrUrval=a\0b\n"s, "A");
    EXPECT_EQ(def.LayL, std::string(2047, 'h'));
    EXPECT_EQ(def.Xl, std::string(2047, 'h'));
    EXPECT_EQ(def.Xn, 1);
    EXPECT_EQ(def.NrUrval, "a") << "a NUL byte ends the value";

    std::string garbage = "[\0]\n"s;
    // 7919 is odd, so the products run through all 256 byte values in every 256 steps, and the
    // noise is the same on each run. The largest product is about 792 million and fits in an int.
    for (int i = 0; i < 100'000; ++i)
        garbage += static_cast<char>((i * 7919) % 256);
    // The section name is one NUL character. It is not empty, so the definition is resolved and
    // the prefix becomes that character.
    const TSheetDefinition noise = Resolve(garbage, "\0"s);
    EXPECT_EQ(noise.PrefixC, "\0"s);
    // The noise could set almost any field, so only the rule that must hold for every input is
    // checked.
    EXPECT_NE(noise.DivK, 0);
    EXPECT_NE(noise.DivS, 0);
}

TEST(DefaultLabelsTest, Table) {
    const std::pair<std::int32_t, std::string> cases[] = {
        {INT_MIN, ""},
        {-1, ""},
        {0, ""},
        {1, "1"},
        {9, "123456789"},
        {10, "123456789A"},
        {34, "123456789ABCDEFGHIJKLMNOPQRSTUVWXY"},
        {35, Numbers35},
        {36, Numbers35 + "36,"},
    };
    for (const auto& [count, labels] : cases)
        EXPECT_EQ(DefaultLabels(count), labels) << count;
    // The last 14 characters show that the longest sequence ends with 100000 and its comma. One
    // label more throws instead of building, while resolving a section with such a count does not
    // throw.
    const std::string longest = DefaultLabels(MaxDefaultLabelCount);
    EXPECT_EQ(longest.substr(longest.size() - 14), ",99999,100000,");
    EXPECT_THROW(DefaultLabels(MaxDefaultLabelCount + 1), std::length_error);
    EXPECT_THROW(DefaultLabels(INT_MAX), std::length_error);
}

// The sequence runs 0 to 9, then A to Z, and separately a to z. Both Z and z end in '?', as does
// anything outside these ranges, '?' included, so a sequence that has run out stays there. The
// characters just before and after each range are among the cases.
TEST(NextLabelCharTest, Table) {
    const std::pair<char, char> cases[] = {
        {'0', '1'}, {'8', '9'}, {'9', 'A'}, {'A', 'B'},  {'X', 'Y'},    {'Y', 'Z'},    {'Z', '?'},
        {'a', 'b'}, {'y', 'z'}, {'z', '?'}, {'/', '?'},  {':', '?'},    {'@', '?'},    {'[', '?'},
        {'`', '?'}, {'{', '?'}, {' ', '?'}, {'\0', '?'}, {'\xC5', '?'}, {'\xE5', '?'}, {'?', '?'},
    };
    for (const auto& [ch, next] : cases)
        EXPECT_EQ(NextLabelChar(ch), next) << static_cast<int>(static_cast<unsigned char>(ch));
}

using SheetDefinitionFileTest = TTempFolderTest;

TEST_F(SheetDefinitionFileTest, ReadsTheFileAtEachResolution) {
    const std::string path = (dir_ / "morvelin.ini").string();
    // The stream is a temporary, so it is closed and its content written by the end of this
    // statement, before the file is loaded. Binary mode keeps the line ends as they are.
    std::ofstream(path, std::ios::binary) << ExampleDefinitions();
    TSheetDefinition def;
    LoadSheetDefinition(def, "R-Test-1:200", path, '.');
    EXPECT_EQ(def.NrUrval, "R34,R35,R36,R44,R45,R46");
    // The new content holds only Xn, so an empty NrUrval afterwards shows both that the file was
    // read again and that the old value was dropped.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << "[R-Test-1:200]\r\nXn=2\r\n";
    LoadSheetDefinition(def, "R-Test-1:200", path, '.');
    EXPECT_EQ(def.NrUrval, "");
    EXPECT_EQ(def.Xn, 2);
}

// A path that is a folder is treated like a missing file. The old Xd of 5 must go, so failing to
// read still rewrites the definition, and the prefix "k" still comes from the section name.
TEST_F(SheetDefinitionFileTest, MissingFileOrFolderGivesDefaults) {
    for (const fs::path& path : {dir_ / "missing.ini", dir_}) {
        TSheetDefinition def;
        def.Xd = 5;
        LoadSheetDefinition(def, "k1", path.string(), '.');
        EXPECT_EQ(Fields(def), Fields(BuiltInDefaults("k"))) << path;
    }
}

} // namespace

TEST(ExampleDefinitionsTest, SixtySevenLinesEachEndedByCrLf) {
    const std::string& text = ExampleDefinitions();
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t pos; (pos = text.find("\r\n", start)) != std::string::npos; start = pos + 2)
        lines.push_back(text.substr(start, pos - start));
    // start stands just behind the last CRLF, so it equals the size only if no unfinished line
    // follows. Both checks are assertions that stop the test, because the lines are indexed up to
    // 66 below.
    ASSERT_EQ(start, text.size());
    ASSERT_EQ(lines.size(), 67u);
    EXPECT_EQ(lines[0], "[R-Test-1:200]");
    EXPECT_EQ(lines[36], "NrUrval=R34,R35,R36,R44,R45,R46");
    EXPECT_EQ(lines[37], "");
    EXPECT_EQ(lines[38], "");
    EXPECT_EQ(lines[39], "[S-Test-1:500]");
    EXPECT_EQ(lines[66], "TextR=60");
    EXPECT_EQ(text.find('\n'), text.find("\r\n") + 1) << "no lone LF";
}
