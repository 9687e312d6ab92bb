#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "definitions/IniFile.h"
#include "definitions/SheetDefinition.h"
#include "script_test_support.h"
#include "scripts/DefinitionCheck.h"
#include "scripts/SheetIndex.h"
#include "scripts/SheetIndexWriters.h"

using namespace script_test;

namespace {

class SheetIndexTest : public ::testing::Test {
protected:
    TScriptOutput Make(const std::string& ini, TIndexFormat format) {
        const std::string section = ini.substr(1, ini.find(']') - 1);
        return MakeSheetIndex(ExampleRequest(section, folder.Write("defs.ini", ini)), def, format);
    }
    std::string Error(const std::string& ini, TIndexFormat format = TIndexFormat::Csv) {
        return ScriptErrorOf([&] { Make(ini, format); }, ini);
    }

    TTempFolder folder;
    TSheetDefinition def;
};

const std::string kSmall = "[R]\nXo=0.5\nYo=-10\nXd=3\nYd=5\nXn=2\nYn=1\nNrUrval=R21\n"
                           "DwgPrefix=P-\nCrs=EPSG:3006\n";

TEST_F(SheetIndexTest, FileNamesCarryTheIndexTagAndTheFormatsExtension) {
    EXPECT_EQ(Make(kSmall, TIndexFormat::GeoJson).path, "c:\\temp\\R_Index_080314090507.geojson");
    EXPECT_EQ(Make(kSmall, TIndexFormat::Dxf).path, "c:\\temp\\R_Index_080314090507.dxf");
    EXPECT_EQ(Make(kSmall, TIndexFormat::Csv).path, "c:\\temp\\R_Index_080314090507.csv");
}

TEST_F(SheetIndexTest, GeoJsonOfASmallGrid) {
    EXPECT_EQ(
        Make(kSmall, TIndexFormat::GeoJson).text,
        "{\"type\":\"FeatureCollection\",\"name\":\"R\",\r\n"
        "\"crs\":{\"type\":\"name\",\"properties\":{\"name\":\"urn:ogc:def:crs:EPSG::3006\"}},"
        "\r\n"
        "\"features\":[\r\n"
        "{\"type\":\"Feature\",\"properties\":{\"column\":0,\"row\":0,\"label\":\"R11\","
        "\"drawing\":\"P-R11\",\"selected\":false,\"xmin\":0.5,\"ymin\":-10,\"xmax\":3.5,"
        "\"ymax\":-5},\"geometry\":{\"type\":\"Polygon\",\"coordinates\":[[[0.5,-10],"
        "[3.5,-10],[3.5,-5],[0.5,-5],[0.5,-10]]]}}\r\n"
        ",{\"type\":\"Feature\",\"properties\":{\"column\":1,\"row\":0,\"label\":\"R21\","
        "\"drawing\":\"P-R21\",\"selected\":true,\"xmin\":3.5,\"ymin\":-10,\"xmax\":6.5,"
        "\"ymax\":-5},\"geometry\":{\"type\":\"Polygon\",\"coordinates\":[[[3.5,-10],"
        "[6.5,-10],[6.5,-5],[3.5,-5],[3.5,-10]]]}}\r\n"
        "]}\r\n");
}

TEST_F(SheetIndexTest, CsvOfASmallGrid) {
    EXPECT_EQ(Make(kSmall, TIndexFormat::Csv).text,
              "column,row,label,drawing,selected,xmin,ymin,xmax,ymax\r\n"
              "0,0,R11,P-R11,false,0.5,-10,3.5,-5\r\n"
              "1,0,R21,P-R21,true,3.5,-10,6.5,-5\r\n");
}

// Texts leave as UTF-8, escaped or quoted as each format needs; numbers keep every digit.
TEST_F(SheetIndexTest, TextsAndNumbersAreWrittenExactly) {
    const std::string ini = "[S]\nXo=0.1\nXd=1\nYd=1\nPrefixC=\xC4,\"\nDwgPrefix=a\\b\n";
    const std::string csv = Lines(Make(ini, TIndexFormat::Csv).text)[1];
    EXPECT_EQ(csv, "0,0,\"\xC3\x84,\"\"11\",\"a\\b\xC3\x84,\"\"11\",true,0.1,0,1.1,1");
    const std::string json = Lines(Make(ini, TIndexFormat::GeoJson).text)[2];
    EXPECT_NE(json.find("\"label\":\"\xC3\x84,\\\"11\",\"drawing\":\"a\\\\b\xC3\x84,\\\"11\""),
              std::string::npos)
        << json;
    EXPECT_NE(json.find("\"xmax\":1.1"), std::string::npos) << json;
    // The DXF keeps Windows-1252.
    EXPECT_NE(Make(ini, TIndexFormat::Dxf).text.find("\r\n\xC4,\"11\r\n"), std::string::npos);
}

TEST_F(SheetIndexTest, DxfLayersComeFromTheSectionWhenItNamesUsableOnes) {
    struct TCase {
        std::string keys, outline, labels;
    };
    const std::vector<TCase> cases = {
        {"LayL=afr03\nLayC=AFR05T-C\n", "AFR03", "AFR05T-C"},
        {"", "SHEET-INDEX", "SHEET-LABELS"},                   // both "0"
        {"LayL=-\nLayC=A B\n", "SHEET-INDEX", "SHEET-LABELS"}, // no grid lines; a blank
        {"LayL=X\nLayC=x\n", "X", "SHEET-LABELS"},             // one layer for both
        {"LayL=SHEET-LABELS\nLayC=SHEET-LABELS\n", "SHEET-LABELS", "SHEET-INDEX"},
    };
    for (const TCase& c : cases) {
        const std::string text = Make("[R]\nXd=1\nYd=1\n" + c.keys, TIndexFormat::Dxf).text;
        EXPECT_NE(text.find("POLYLINE\r\n  8\r\n" + c.outline + "\r\n"), std::string::npos)
            << c.keys;
        EXPECT_NE(text.find("TEXT\r\n  8\r\n" + c.labels + "\r\n"), std::string::npos) << c.keys;
        EXPECT_NE(text.find("LAYER\r\n  2\r\n" + c.labels + "\r\n"), std::string::npos) << c.keys;
    }
}

// A drawing name of nothing (DwgFormat=%.0s) gets no text entity: only the label stands.
TEST_F(SheetIndexTest, DxfLeavesOutEmptyTexts) {
    const std::string text = Make("[R]\nXd=1\nYd=1\nDwgFormat=%.0s\n", TIndexFormat::Dxf).text;
    std::size_t texts = 0;
    for (std::size_t at = text.find("\r\nTEXT\r\n"); at != std::string::npos;
         at = text.find("\r\nTEXT\r\n", at + 1))
        ++texts;
    EXPECT_EQ(texts, 1u);
    EXPECT_EQ(text.find("\r\n  1\r\n\r\n"), std::string::npos);
}

TEST_F(SheetIndexTest, DxfHeaderNamesTheFileAndTheGridsExtent) {
    const std::string text =
        Make("[R]\nXo=10\nYo=20\nXd=-5\nYd=2\nXn=3\nYn=2\n", TIndexFormat::Dxf).text;
    EXPECT_EQ(text.rfind("999\r\n; AutoCAD script producer v0.14.0.10\r\n", 0), 0u);
    EXPECT_NE(text.find("999\r\n; Index saved: c:\\temp\\R_Index_080314090507.dxf\r\n"),
              std::string::npos);
    EXPECT_NE(text.find("$EXTMIN\r\n 10\r\n-5\r\n 20\r\n20\r\n"), std::string::npos);
    EXPECT_NE(text.find("$EXTMAX\r\n 10\r\n10\r\n 20\r\n24\r\n"), std::string::npos);
    EXPECT_EQ(text.substr(text.size() - 10), "  0\r\nEOF\r\n");
}

TEST_F(SheetIndexTest, Refusals) {
    struct TCase {
        std::string ini, message;
    };
    const std::vector<TCase> cases = {
        {"[R]\nXn=5000\nYn=5000\n",
         ScriptErrorOf([] { throw TScriptError(TooManyCellsMessage(25'000'000)); })},
        {"[R]\nCrs=3006\n", BadCrsMessage("3006")},
        {"[R]\nCrs=EPSG:\n", BadCrsMessage("EPSG:")},
        {"[R]\nDwgFormat=%d\n", "Format '%d' invalid or incompatible with argument"},
        {"[R]\nDwgSuffix=a\x01\n",
         ControlCharacterMessage("The definition value DwgSuffix", "a\x01",
                                 "would break a line of the sheet index")},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(Error(c.ini), c.message) << c.ini;
}

// The size counted before writing is the written size, give or take a few bytes a cell
// (a "true" counted as "false", a CSV field quoted that need not be, a drawing name cut
// through a letter of several UTF-8 bytes), and never below it: so a refusal comes before
// the work, and an index that fits is not refused.
TEST_F(SheetIndexTest, SizeCountedBeforeWritingIsTheWrittenSize) {
    const std::string grid = "Xo=1650.125\nYo=-2550.5\nXd=120\nYd=-100\nXn=12\nYn=11\n";
    const std::vector<std::string> cases = {
        "[R]\n" + grid,
        "[R]\n" + grid + "NrUrval=R11,R12\nDwgPrefix=P-\nDwgSuffix=(A3)\n",
        // Letters of two and three UTF-8 bytes, quotes, backslashes, commas and blanks.
        "[\xC5s]\n" + grid + "Xl=\xC4,\xC5\"x,\x80\\,a b,,c,d,e,f,g,h,i\nPrefixC=\xD6 \n",
        "[R]\n" + grid + "DwgFormat=%-7s %%\nDwgPrefix=\"\xE9\n",
        "[\xC5s]\n" + grid + "DwgFormat=x%5.1s\nPrefixC=\x80\n",
        "[R]\n" + grid + "Labels=YX\nYl=ABCDEFGHIJK\nDwgFormat=%.2s\n",
        // Numbers of hundreds of digits, and long decimals.
        "[R]\nXo=1e300\nYo=0.1234567890123\nXd=7\nYd=3\nXn=3\nYn=4\n",
        "[R]\nXo=1e-300\nYo=-1e-200\nXd=1\nYd=1\nXn=3\nYn=2\nTextB=1e-300\n",
        "[R]\n" + grid + "LayL=Outline\nLayC=TEXT-LAYER\nTextB=0.3\n",
    };
    for (const std::string& ini : cases)
        for (const TIndexFormatInfo& format : IndexFormats()) {
            const TScriptOutput output = Make(ini, format.id);
            // The head, counted as 4096 bytes, holds the path and the section name too.
            const std::uint64_t named = 2 * output.path.size() + 2 * ini.find(']');
            const std::uint64_t counted = SheetIndexBytes(def, format.id) + named;
            const std::uint64_t cells = 12 * 11;
            EXPECT_GE(counted, output.text.size()) << format.name << "\n" << ini;
            EXPECT_LE(counted, output.text.size() + named + 4096 + 4 * cells) << format.name << "\n"
                                                                              << ini;
        }
}

// Indexes that were refused only after seconds of work and a gigabyte of memory are
// refused by the count before it, with the same message.
TEST_F(SheetIndexTest, LargeTextsAreRefusedBeforeTheyAreWritten) {
    const std::string tooLarge = OutputTooLargeBytesMessage();
    const struct {
        TIndexFormat format;
        std::string ini;
    } cases[] = {
        {TIndexFormat::Csv, "[R]\nXo=1" + std::string(299, '0') + "\nYo=1" + std::string(299, '0') +
                                "\nXd=1\nYd=1\nXn=1000\nYn=1000\n"},
        {TIndexFormat::GeoJson, "[R]\nXo=0.1234567890123\nYo=0.98765432101234\nXd=1\nYd=1\n"
                                "Xn=5000\nYn=3000\n"},
        {TIndexFormat::Csv, "[R]\nXn=1000\nYn=1000\nDwgFormat=" + std::string(2040, 'x') + "%s\n"},
        {TIndexFormat::Dxf, "[R]\nXn=2000\nYn=2000\nXd=10\nYd=10\n"},
    };
    for (const auto& c : cases) {
        LoadSheetDefinition(def, "R", TIniFile::FromText(c.ini), '.');
        EXPECT_EQ(ScriptErrorOf([&] { CheckSheetIndexSize(def, c.format); }, c.ini), tooLarge);
    }
}

TEST(SheetIndexCrs, EpsgCodeForm) {
    for (const char* good : {"EPSG:3006", "EPSG:4326", "EPSG:1"})
        EXPECT_TRUE(IsEpsgCode(good)) << good;
    for (const char* bad : {"", "EPSG:", "epsg:3006", "EPSG::3006", "EPSG:30x6", "3006",
                            "EPSG:1234567890", "urn:ogc:def:crs:EPSG::3006"})
        EXPECT_FALSE(IsEpsgCode(bad)) << bad;
}

TEST(SheetIndexCrs, CheckReportsABadCrsWithItsLine) {
    const std::vector<TFinding> findings =
        CheckDefinitions(std::string_view("[R]\nXd=1\nYd=1\nCrs=SWEREF 99 TM\n"), {"R", '.'});
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_EQ(findings[0].line, 4u);
    EXPECT_EQ(findings[0].text, BadCrsMessage("SWEREF 99 TM"));
    EXPECT_TRUE(CheckDefinitions(std::string_view("[R]\nCrs=EPSG:3006\n"), {"R", '.'}).empty());
}

} // namespace
