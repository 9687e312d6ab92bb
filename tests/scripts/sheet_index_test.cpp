#include <gtest/gtest.h>

#include <cctype>
#include <optional>
#include <string>
#include <string_view>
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

// The map layer's features carry the table's fields, cell by cell: the layer is put
// together from its columns' and rows' texts, the table from each cell. Also for a grid
// taller than the rows whose texts the layer keeps, with negative sizes, the row part
// first in the labels and a drawing name format.
TEST_F(SheetIndexTest, GeoJsonFeaturesCarryTheCsvsFields) {
    for (const std::string ini :
         {"[T]\nXo=-0.5\nYo=1e9\nXd=-3\nYd=7\nXn=2\nYn=20000\nLabels=YX\nNrUrval=T5\n",
          "[T]\nXo=0.1\nYo=-2.25\nXd=120\nYd=-100\nXn=40\nYn=37\nXl=A,\xC4,,B\n"
          "DwgFormat=<%.2s>\nDwgPrefix=p\nDwgSuffix=s\nNrUrval=TB1,T\xC4"
          "3\n"}) {
        const std::vector<std::string> csv = Lines(Make(ini, TIndexFormat::Csv).text);
        const std::vector<std::string> json = Lines(Make(ini, TIndexFormat::GeoJson).text);
        ASSERT_EQ(json.size(), csv.size() + 2) << ini;
        for (std::size_t i = 1; i < csv.size(); ++i) {
            std::vector<std::string> f;
            for (std::size_t at = 0, comma; at <= csv[i].size(); at = comma + 1) {
                comma = std::min(csv[i].find(',', at), csv[i].size());
                f.push_back(csv[i].substr(at, comma - at));
            }
            ASSERT_EQ(f.size(), 9u) << csv[i];
            const std::string point[5] = {
                "[" + f[5] + "," + f[6] + "]", "[" + f[7] + "," + f[6] + "]",
                "[" + f[7] + "," + f[8] + "]", "[" + f[5] + "," + f[8] + "]",
                "[" + f[5] + "," + f[6] + "]"};
            ASSERT_EQ(json[i + 1], std::string(i == 1 ? "" : ",") +
                                       "{\"type\":\"Feature\",\"properties\":{\"column\":" + f[0] +
                                       ",\"row\":" + f[1] + ",\"label\":\"" + f[2] +
                                       "\",\"drawing\":\"" + f[3] + "\",\"selected\":" + f[4] +
                                       ",\"xmin\":" + f[5] + ",\"ymin\":" + f[6] +
                                       ",\"xmax\":" + f[7] + ",\"ymax\":" + f[8] +
                                       "},\"geometry\":{\"type\":\"Polygon\",\"coordinates\":[[" +
                                       point[0] + "," + point[1] + "," + point[2] + "," + point[3] +
                                       "," + point[4] + "]]}}")
                << ini;
        }
    }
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

// Carets and percent signs take more bytes in DXF's codes than they are long: the DXF's
// count may then run above the written size, but never below it.
TEST_F(SheetIndexTest, DxfCodesAreNeverCountedBelowTheWrittenSize) {
    for (const std::string ini :
         {"[R]\nXn=60\nYn=60\nPrefixC=^%%\nDwgSuffix=%%u^\nDwgFormat=%%%s\n",
          "[R]\nXn=12\nYn=400\nXl=%,^,%%,^^,e,f,g,h,i,j,k,l\nDwgPrefix=%\n"}) {
        const TScriptOutput output = Make(ini, TIndexFormat::Dxf);
        const std::uint64_t named = 2 * output.path.size() + 2 * ini.find(']');
        EXPECT_GE(SheetIndexBytes(def, TIndexFormat::Dxf) + named, output.text.size()) << ini;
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

// Each thing that makes a CSV field need quotes, alone, and what needs none; UTF-8 out.
TEST(SheetIndexCsv, FieldsAreQuotedWhereTheyNeedIt) {
    const struct {
        std::string text, field;
    } cases[] = {
        {"R11", "R11"},         {"", ""}, {"a b", "a b"}, // a blank inside stays bare
        {"a,b", "\"a,b\""},                               // comma
        {"a\"b", "\"a\"\"b\""},                           // quote, doubled inside
        {"a\rb", "\"a\rb\""},                             // CR
        {"a\nb", "\"a\nb\""},                             // LF
        {" a", "\" a\""},                                 // blank at the start
        {"a ", "\"a \""},                                 // blank at the end
        {"\xC4", "\xC3\x84"},                             // Windows-1252 in, UTF-8 out
        {"^J%%u", "^J%%u"},                               // DXF's codes mean nothing here
    };
    for (const auto& c : cases) {
        std::string out = "x,", utf8;
        AppendCsvField(out, c.text, utf8);
        EXPECT_EQ(out, "x," + c.field) << c.text;
    }
}

// A DXF text as a CAD program reads it, by the codes that DXF and CAD programs document: a
// caret and the character 64 above a control character ("^J" a line break, "^ " a caret),
// and "%%" with a letter or up to three digits ("%%d" a degree sign, "%%nnn" character nnn,
// "%%%" a percent sign; "%%u", "%%o" and "%%k" switch underline, overline and strike-through
// and show nothing).
std::string ReadDxfText(std::string_view written) {
    std::string text;
    for (std::size_t i = 0; i < written.size(); ++i) {
        if (written[i] != '^') {
            text += written[i];
        } else if (i + 1 == written.size()) {
            text += "<a caret ends the text>";
        } else {
            const char next = written[++i];
            text += next == ' ' ? '^' : static_cast<char>(next - 64);
        }
    }
    std::string shown;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 2, "%%") != 0 || i + 2 == text.size()) {
            shown += text[i];
            continue;
        }
        const char code = static_cast<char>(std::tolower(static_cast<unsigned char>(text[i + 2])));
        i += 2;
        if (code >= '0' && code <= '9') {
            int number = 0;
            for (int digits = 0; digits < 3 && i < text.size() && std::isdigit(text[i]); ++digits)
                number = number * 10 + (text[i++] - '0');
            --i;
            shown += static_cast<char>(number);
        } else if (code == 'd' || code == 'p' || code == 'c') {
            shown += code == 'd' ? '\xB0' : code == 'p' ? '\xB1' : '\xD8';
        } else if (code == '%') {
            shown += '%';
        } else if (code != 'u' && code != 'o' && code != 'k') {
            shown += "%%";
            shown += text[i];
        }
    }
    return shown;
}

// The values of the TEXT entities of a DXF text, in order.
std::vector<std::string> DxfTexts(const std::string& dxf) {
    const std::vector<std::string> lines = Lines(dxf);
    std::vector<std::string> texts;
    bool inText = false;
    for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
        if (lines[i] == "  0") inText = lines[i + 1] == "TEXT";
        if (inText && lines[i] == "  1") texts.push_back(lines[i + 1]);
    }
    return texts;
}

// Carets and percent signs are written so that a CAD program shows the label and the
// drawing name as the CSV has them: no line break, NUL, underline or degree sign of
// their own; a lone percent sign stays as it is.
TEST_F(SheetIndexTest, DxfTextsReadBackAsTheCsvsTexts) {
    const struct {
        std::string prefix, written;
    } cases[] = {
        {"^J", "^ J"},      {"^@", "^ @"},          {"a^", "a^ "},        {"%%u", "%%%%%%u"},
        {"%%d", "%%%%%%d"}, {"%%123", "%%%%%%123"}, {"%%%", "%%%%%%%%%"}, {"50%", "50%"},
        {"%d%p", "%d%p"},   {"\\U+", "\\U+"},
    };
    for (const auto& c : cases) {
        const std::string ini = "[R]\nXd=1\nYd=1\nPrefixC=" + c.prefix + "\nDwgSuffix=%%c\n";
        const std::vector<std::string> csv = Lines(Make(ini, TIndexFormat::Csv).text);
        ASSERT_EQ(csv.size(), 2u) << c.prefix;
        const std::vector<std::string> texts = DxfTexts(Make(ini, TIndexFormat::Dxf).text);
        ASSERT_EQ(texts.size(), 2u) << c.prefix;
        EXPECT_EQ(texts[0], c.written + "11");
        const std::string label = ReadDxfText(texts[0]), drawing = ReadDxfText(texts[1]);
        EXPECT_EQ(csv[1], "0,0," + label + "," + drawing + ",true,0,0,1,1") << c.prefix;
        EXPECT_EQ(drawing, c.prefix + "11%%c");
    }
}

// A character code ("\U+00C4") cannot be written as the characters themselves, and R12
// keeps 255 characters of a text as written: the DXF is refused with the reason, the
// other formats are made.
TEST_F(SheetIndexTest, DxfRefusesTextsItCannotHold) {
    const auto ini = [](const std::string& keys) { return "[R]\nXd=1\nYd=1\n" + keys; };
    const std::string fits = ini("PrefixC=P\nDwgPrefix=" + std::string(252, 'x') + "\n");
    EXPECT_EQ(DxfTexts(Make(fits, TIndexFormat::Dxf).text)[1].size(), 255u);
    const std::string carets = ini("PrefixC=" + std::string(126, '^') + "\n");
    EXPECT_EQ(DxfTexts(Make(carets, TIndexFormat::Dxf).text)[0].size(), 254u);
    const struct {
        std::string ini, message;
    } cases[] = {
        {ini("PrefixC=A\\U+00c4\n"),
         "The label \"A\\U+00c411\" holds \"\\U+00c4\", which a CAD program shows as the "
         "character of that code: the DXF sheet index cannot hold it (the CSV and GeoJSON can)"},
        {ini("DwgSuffix=\\M+18140\n"),
         "The drawing name \"R11\\M+18140\" holds \"\\M+18140\", which a CAD program shows as the "
         "character of that code: the DXF sheet index cannot hold it (the CSV and GeoJSON can)"},
        {ini("PrefixC=P\nDwgPrefix=" + std::string(253, 'x') + "\n"),
         "The drawing name \"" + std::string(40, 'x') +
             "\x85\" takes 256 characters in a DXF text, which holds at most 255: the DXF sheet "
             "index cannot hold it (the CSV and GeoJSON can)"},
        {ini("PrefixC=" + std::string(127, '^') + "\n"),
         "The label \"" + std::string(40, '^') +
             "\x85\" takes 256 characters in a DXF text, which holds at most 255: the DXF sheet "
             "index cannot hold it (the CSV and GeoJSON can)"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Error(c.ini, TIndexFormat::Dxf), c.message) << c.ini;
        EXPECT_NO_THROW(Make(c.ini, TIndexFormat::Csv)) << c.ini;
        EXPECT_NO_THROW(Make(c.ini, TIndexFormat::GeoJson)) << c.ini;
    }
    // Not a code: too few digits, a letter that is no hex digit, a lower-case "u".
    for (const char* text : {"\\U+00C", "\\U+00G4", "\\u+00C4", "\\M+1814"})
        EXPECT_EQ(DxfCharacterCode(text), "") << text;
}

// The check names a value that puts a character code into the DXF index's texts, on its
// line; a label list holding one too, a label text without commas not (one character a
// label).
TEST(SheetIndexCheck, NamesValuesWithCharacterCodes) {
    const struct {
        std::string ini;
        std::size_t line;
        std::string text;
    } cases[] = {
        {"[R]\nPrefixC=A\\U+00C4\n", 2,
         "PrefixC=A\\U+00C4 holds \"\\U+00C4\", which a CAD program shows as the character "
         "of that code: the DXF sheet index refuses it"},
        {"[R]\nXn=2\nXl=a,b\\M+18140\n", 3,
         "Xl=a,b\\M+18140 holds \"\\M+18140\", which a CAD program shows as the character "
         "of that code: the DXF sheet index refuses it"},
        {"[R]\nXn=7\nXl=\\U+00C4\n", 0, ""},
        {"[R]\nDwgSuffix=50%^J\\U+00C\n", 0, ""},
    };
    for (const auto& c : cases) {
        std::vector<TFinding> findings = CheckDefinitions(std::string_view(c.ini), {"R", '.'});
        std::erase_if(findings,
                      [](const TFinding& f) { return f.text.find("DXF") == std::string::npos; });
        if (c.text.empty()) {
            EXPECT_TRUE(findings.empty()) << c.ini << findings[0].text;
            continue;
        }
        ASSERT_EQ(findings.size(), 1u) << c.ini;
        EXPECT_EQ(findings[0].line, c.line) << c.ini;
        EXPECT_EQ(findings[0].text, c.text);
    }
}

// A GeoJSON without Crs lands at WGS 84 degrees in a GIS: the index comes with a warning
// that says how to add one. The other formats name no coordinate system.
TEST_F(SheetIndexTest, GeoJsonWithoutCrsIsWarnedOf) {
    Make("[R]\nXd=1\nYd=1\n", TIndexFormat::GeoJson);
    EXPECT_EQ(SheetIndexWarning(def, "R", TIndexFormat::GeoJson),
              "section [R] has no Crs, so the GeoJSON names no coordinate system and a GIS takes "
              "its coordinates as WGS 84 degrees, far from where the sheets are; add the EPSG code "
              "of the drawing's coordinates to the section, such as Crs=EPSG:3006");
    EXPECT_EQ(SheetIndexWarning(def, "R", TIndexFormat::Dxf), std::nullopt);
    EXPECT_EQ(SheetIndexWarning(def, "R", TIndexFormat::Csv), std::nullopt);
    Make(kSmall, TIndexFormat::GeoJson);
    EXPECT_EQ(SheetIndexWarning(def, "R", TIndexFormat::GeoJson), std::nullopt);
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
