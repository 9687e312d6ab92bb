/*
 * Runs the command line in-process through RunCli and compares the exit status, standard output,
 * standard error and the files left in the fixture's folder. SetUp fills env_ with a fixed clock,
 * user and version; a test may write a definition file with WriteDefinitions, and Run then turns
 * its arguments into argv and returns the outcome as a TRun. The statuses expected are 0 for
 * success, 1 for a failure or for findings, 2 for bad usage and 3 when there is nothing to
 * produce. Lines splits the generated texts and checks how they end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "base/Paths.h"
#include "cli/Cli.h"
#include "definitions/DefinitionText.h"
#include "definitions/ExampleDefinitions.h"
#include "tests/support/TempFolderTest.h"

namespace fs = std::filesystem;

namespace {

// The outcome of one RunCli call, with both texts copied out so that they outlive the streams they
// were written to.
struct TRun {
    int status;
    std::string out;
    std::string err;
};

class CliTest : public TTempFolderTest {
protected:
    void SetUp() override {
        // Names a file in a folder that the fixture does not create, so a command without
        // --definitions takes the example definitions, and tests can still expect dir_ to be
        // empty.
        env_.definitionFile = (dir_ / "missing" / "morvelin.ini").string();
        env_.versionText = "Morvelin 0.14";
        env_.requestContext.fileDescription = "AutoCAD script producer";
        env_.requestContext.fileVersion = "0.14.0.10";
        env_.requestContext.userName = "drafter";
        // The clock stands still because the time goes into file names and headers: 2008-03-14
        // 09:05:07 becomes 080314090507 in a name. Two runs in one test therefore fall within the
        // same second and can ask for the same name.
        env_.requestContext.now = [] { return TDateTime{2008, 3, 14, 9, 5, 7}; };
    }
    TRun Run(std::vector<std::string> args) {
        std::ostringstream out;
        return Run(std::move(args), out);
    }
    // With `out` as standard output, whose text TRun::out holds when it is a string stream.
    TRun Run(std::vector<std::string> args, std::ostream& out) {
        // The program name goes in before the pointers are collected, since a later insertion
        // could move the strings and leave argv dangling. args is this function's own copy, so the
        // pointers hold until RunCli has returned.
        args.insert(args.begin(), "morvelin");
        std::vector<const char*> argv;
        for (const auto& a : args)
            argv.push_back(a.c_str());
        std::ostringstream err;
        int status = RunCli(static_cast<int>(argv.size()), argv.data(), out, err, env_);
        // The cast gives null for a stream of another kind, and the text is then left empty
        // instead of failing. The status and the standard error text are returned in either case.
        const auto* captured = dynamic_cast<std::ostringstream*>(&out);
        return {status, captured ? captured->str() : std::string(), err.str()};
    }

    // Writes the bytes as given and returns the path. The file name is the same on each call, so a
    // second call in one test replaces the first text, and a path returned earlier then leads to
    // the new one.
    std::string WriteDefinitions(const std::string& text) {
        auto path = (dir_ / "defs.ini").string();
        // Binary mode keeps CR LF and single bytes unchanged on Windows too. The stream is a
        // temporary that closes at the end of this statement, so the text is in the file before a
        // command opens it.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    // Splits at CR LF and drops the separators: "a\r\nb\r\n" gives "a" and "b", with start moving
    // from 0 to 3 to 6, the size of the text. A last line without CR LF leaves start short of the
    // size and fails the check below. A lone LF does not split; it stays inside its line.
    static std::vector<std::string> Lines(const std::string& text) {
        std::vector<std::string> lines;
        std::size_t start = 0;
        for (std::size_t pos; (pos = text.find("\r\n", start)) != std::string::npos;
             start = pos + 2)
            lines.push_back(text.substr(start, pos - start));
        EXPECT_EQ(start, text.size()) << "text must end with CR LF";
        return lines;
    }

    TCliEnvironment env_;
};

// No --definitions is given and env_ names a file that does not exist, so the examples are used.
// That is a success with a note on standard error, which keeps standard output to the fields
// alone.
TEST_F(CliTest, ResolveFallsBackToTheExamplesAndSaysSo) {
    TRun run = Run({"resolve", "--section", "R-Test-1:200"});
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.err.find("example definitions"), std::string::npos);
    // Each text ends with the line feed so that a longer value cannot pass for the expected one:
    // "Xn=7\n" is not found in "Xn=70\n".
    for (const char* line :
         {"Xo=1650\n", "Yo=2550\n", "Xd=120\n", "Xn=7\n", "Yn=9\n", "Xl=1234567\n",
          "Yl=987654321\n", "XlIsList=false\n", "PrefixC=R\n", "PrefixH=R\n", "TextB=35\n",
          "DivK=1\n", "UCS_PS_Skala=0.1\n", "NrUrval=R34,R35,R36,R44,R45,R46\n"})
        EXPECT_NE(run.out.find(line), std::string::npos) << line;
    // One line per field, in declaration order: first Xo, last Area.
    EXPECT_EQ(run.out.rfind("Xo=", 0), 0u);
    // The count pins the whole set of printed fields, so it has to change together with a field
    // added or removed.
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 63);
}

// The file holds the section name as the single byte E4 while the argument spells it C3 A4. The
// section is found only if the argument is converted before the names are compared.
TEST_F(CliTest, ResolvePrintsWindows1252TextsInTheTerminalsEncoding) {
    auto defs = WriteDefinitions("[V\xe4g 2]\r\nLayL=L\xf6k\r\n");
    // Arguments are UTF-8 on both systems (the program converts Windows's wide command
    // line); output is in the ANSI code page on Windows, Windows-1252 itself.
    const char* section = "V\xc3\xa4g 2";
#ifdef _WIN32
    const char* layL = "LayL=L\xf6k\n";
#else
    const char* layL = "LayL=L\xc3\xb6k\n";
#endif
    TRun run = Run({"resolve", "--section", section, "--definitions", defs});
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find(layL), std::string::npos);
}

TEST_F(CliTest, SectionsInFileOrder) {
    // Each way to end a line appears here: LF, CR LF and a lone CR at the end of the file. The
    // list is printed with LF whichever of them the file uses.
    auto defs = WriteDefinitions("[Zeta]\nA=1\n[alpha]\r\n[Mid]\r");
    TRun run = Run({"sections", "--definitions", defs});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "Zeta\nalpha\nMid\n");
    EXPECT_EQ(Run({"sections"}).out, "R-Test-1:200\nS-Test-1:500\n");
}

TEST_F(CliTest, GridToStdoutIsTheFilesBytes) {
    // --out is given together with --stdout: the folder then serves only to build the path named
    // in the header, and nothing is written into it.
    TRun run = Run({"grid", "--section", "R-Test-1:200", "--out", dir_.string(), "--stdout"});
    ASSERT_EQ(run.status, 0) << run.err;
    auto lines = Lines(run.out);
    ASSERT_EQ(lines.size(), 612u);
    EXPECT_EQ(lines[0], "; AutoCAD script producer v0.14.0.10");
    EXPECT_EQ(lines[1], "; 2008-03-14 09:05:07 / drafter");
    EXPECT_EQ(lines[2], "; Script created from [R-Test-1:200]");
    // The header names the path the script would have had as a file. The colon of the section name
    // is left out of the file name, so R-Test-1:200 becomes R-Test-1200.
    EXPECT_EQ(lines[3], "; Script saved: " + dir_.string() + PathSeparator() +
                            "R-Test-1200_Blad_080314090507.scr");
    EXPECT_TRUE(fs::is_empty(dir_)) << "--stdout writes no file";
}

TEST_F(CliTest, AtFixesTheTimeStampAndHeader) {
    // --at takes the place of the fixed clock for this run: 2026-12-15T00:00:00 gives 261215000000
    // in the file name, not 080314090507.
    TRun run = Run({"nrurval", "--section", "R-Test-1:200", "--out", dir_.string() + "/", "--at",
                    "2026-12-15T00:00:00"});
    ASSERT_EQ(run.status, 0) << run.err;
    const fs::path written = dir_ / "R-Test-1200_NrUrval_261215000000.txt";
    // The folder as typed, separator included.
    EXPECT_EQ(run.out, dir_.string() + "/R-Test-1200_NrUrval_261215000000.txt\n");
    std::ifstream in(written, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), {});
    auto lines = Lines(text);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[1], "; 2026-12-15 / drafter") << "midnight leaves the time out";
    // The labels come from Xl=1234567 and Yl=987654321 of the example section: the first column is
    // 1 and the first row 9, hence R19, and the next rows count down to R18 and R17.
    EXPECT_EQ(lines[4].substr(0, 12), "R19,R18,R17,");
}

TEST_F(CliTest, EveryKindWritesItsFile) {
    // A lines value of 0 means that the count is not pinned; the test then asks only for more than
    // four lines. The order of the cases matters, because save has to take the _Save_ name before
    // plot asks for it.
    struct {
        const char* command;
        const char* name;
        std::size_t lines;
    } const cases[] = {
        {"grid", "R-Test-1200_Blad_080314090507.scr", 612},
        {"save", "R-Test-1200_Save_080314090507.scr", 101},
        // The same name within one second: the save script stays, the plot script gets
        // a counter, and its header names the file it is in.
        {"plot", "R-Test-1200_Save_080314090507-2.scr", 137},
        {"nrurval", "R-Test-1200_NrUrval_080314090507.txt", 5},
        {"cross", "R-Test-1200_Kryss_080314090507.scr", 0},
    };
    // The cases share dir_ and the files stay in it from one case to the next, which is what makes
    // the plot script's name collide.
    for (const auto& c : cases) {
        TRun run = Run({c.command, "--section", "R-Test-1:200", "--out", dir_.string()});
        ASSERT_EQ(run.status, 0) << c.command << ": " << run.err;
        const fs::path path = dir_ / c.name;
        EXPECT_EQ(run.out, path.string() + "\n") << c.command;
        std::ifstream in(path, std::ios::binary);
        std::string text((std::istreambuf_iterator<char>(in)), {});
        if (c.lines)
            EXPECT_EQ(Lines(text).size(), c.lines) << c.command;
        else
            EXPECT_GT(Lines(text).size(), 4u) << c.command;
        // The header's path must be the one written in the end. For plot that includes the -2, so
        // the free name has to be settled before the header text is made.
        EXPECT_NE(text.find(": " + path.string() + "\r\n"), std::string::npos) << c.command;
    }
}

// The index in each format, its name taken within one second by the one before it only
// when the extension is the same. A GeoJSON without Crs is warned of on standard error,
// also when it goes to standard output.
TEST_F(CliTest, IndexWritesEachFormat) {
    // start is compared with the beginning of the file only. The first CSV row shows the
    // arithmetic: Xo=1650 plus Xd=120 gives xmax 1770, and ymin is Yo=2550. The second csv case
    // meets the name taken by the first and gets -2.
    struct {
        const char* format;
        const char* name;
        std::string start;
    } const cases[] = {
        {"geojson", "R-Test-1200_Index_080314090507.geojson",
         "{\"type\":\"FeatureCollection\",\"name\":\"R-Test-1:200\",\r\n\"features\":[\r\n"},
        {"dxf", "R-Test-1200_Index_080314090507.dxf", "999\r\n; AutoCAD script producer"},
        {"csv", "R-Test-1200_Index_080314090507.csv",
         "column,row,label,drawing,selected,xmin,ymin,xmax,ymax\r\n"
         "0,0,R19,R0-11-R19(A3),false,1650,2550,1770,2650\r\n"},
        {"csv", "R-Test-1200_Index_080314090507-2.csv", "column,"},
    };
    for (const auto& c : cases) {
        TRun run = Run(
            {"index", "--format", c.format, "--section", "R-Test-1:200", "--out", dir_.string()});
        ASSERT_EQ(run.status, 0) << c.format << ": " << run.err;
        // Compares two truth values, so the test fails both when the GeoJSON lacks the warning and
        // when DXF or CSV carries it.
        EXPECT_EQ(run.err.find("warning: section [R-Test-1:200] has no Crs, so the GeoJSON names "
                               "no coordinate system") != std::string::npos,
                  std::string(c.format) == "geojson")
            << run.err;
        const fs::path path = dir_ / c.name;
        EXPECT_EQ(run.out, path.string() + "\n") << c.format;
        std::ifstream in(path, std::ios::binary);
        const std::string text((std::istreambuf_iterator<char>(in)), {});
        EXPECT_EQ(text.substr(0, c.start.size()), c.start) << c.format;
    }
    const TRun out = Run({"index", "--format", "csv", "--section", "R-Test-1:200", "--stdout"});
    EXPECT_EQ(out.status, 0);
    // One heading line and one line for each sheet: Xn=7 times Yn=9 is 63, and 63 + 1 = 64.
    EXPECT_EQ(Lines(out.out).size(), 64u);
    const TRun json =
        Run({"index", "--format", "geojson", "--section", "R-Test-1:200", "--stdout"});
    EXPECT_EQ(json.status, 0);
    // rfind with position 0 can match only at the start of the text, so the result 0 means that
    // the output begins with these characters and that no warning has slipped in ahead of them.
    EXPECT_EQ(json.out.rfind("{\"type\":\"FeatureCollection\"", 0), 0u);
    // After the line that says the example definitions are used.
    EXPECT_EQ(json.err.substr(json.err.find("warning: ")),
              "warning: section [R-Test-1:200] has no Crs, so the GeoJSON names no coordinate "
              "system and a GIS takes its coordinates as WGS 84 degrees, far from where the sheets "
              "are; add the EPSG code of the drawing's coordinates to the section, such as "
              "Crs=EPSG:3006\n");
    // With a Crs in the section there is no warning, and with a definition file named there is no
    // note about the examples either, so standard error must be entirely empty.
    const TRun placed = Run({"index", "--format", "geojson", "--section", "A", "--stdout",
                             "--definitions", WriteDefinitions("[A]\r\nCrs=EPSG:3006\r\n")});
    EXPECT_EQ(placed.status, 0);
    EXPECT_EQ(placed.err, "");
    const std::vector<std::vector<std::string>> usage = {
        {"index", "--section", "A"},                    // --format missing
        {"index", "--section", "A", "--format", "shp"}, // no such format
    };
    for (const auto& args : usage)
        EXPECT_EQ(Run(args).status, 2) << args.back();
    // A malformed Crs gives status 1 and not 2: the arguments are in order and the fault lies in
    // the definition file. The message quotes the value as it stands there.
    const TRun bad = Run({"index", "--format", "dxf", "--section", "A", "--stdout", "--definitions",
                          WriteDefinitions("[A]\r\nCrs=EPSG 3006\r\n")});
    EXPECT_EQ(bad.status, 1);
    EXPECT_NE(bad.err.find("Crs=EPSG 3006 is not an EPSG code such as EPSG:3006"),
              std::string::npos)
        << bad.err;
}

TEST_F(CliTest, UsageErrorsGiveStatusTwo) {
    // The dates are refused by the calendar and not only by their shape: 2008-13-01 has a
    // thirteenth month, and 2009-02-29 falls in a year that is not a leap year.
    const std::vector<std::vector<std::string>> cases = {
        {"grid"},                              // --section missing
        {"frobnicate"},                        // unknown command
        {"grid", "--section", "A", "--bogus"}, // unknown option
        {"grid", "--section", "A", "--at", "2008-13-01T00:00:00"},
        {"grid", "--section", "A", "--at", "2009-02-29T10:00:00"},
        {"grid", "--section", "A", "--at", "yesterday"},
    };
    for (const auto& args : cases) {
        TRun run = Run(args);
        EXPECT_EQ(run.status, 2) << args[0] << " " << (args.size() > 1 ? args.back() : "");
        EXPECT_FALSE(run.err.empty());
    }
}

// A mistyped command or option is named, with the name meant when a slip explains it, and
// one line says where to read more; no message carries the argument parser's own words.
TEST_F(CliTest, TyposAreNamedWithTheNameMeant) {
    struct {
        std::vector<std::string> args;
        // Compared as the beginning of standard error. Most cases give the first line only; those
        // for gird and --sectoin also spell out the closing hint, which names the command when one
        // was recognised.
        std::string message;
    } const cases[] = {
        {{"gird", "--section", "A"},
         "morvelin: unknown command 'gird'; did you mean 'grid'?\n"
         "Run 'morvelin --help' for the commands.\n"},
        {{"corss", "--section", "A"}, "morvelin: unknown command 'corss'; did you mean 'cross'?\n"},
        {{"nrurvl", "--section", "A"},
         "morvelin: unknown command 'nrurvl'; did you mean 'nrurval'?\n"},
        {{"indx", "--section", "A"}, "morvelin: unknown command 'indx'; did you mean 'index'?\n"},
        {{"index", "--section", "A", "--fromat", "csv"},
         "morvelin index: unknown option '--fromat'; did you mean '--format'?\n"},
        {{"GRID", "--section", "A"}, "morvelin: unknown command 'GRID'; did you mean 'grid'?\n"},
        {{"frobnicate"}, "morvelin: unknown command 'frobnicate'\n"},
        {{"--verison"}, "morvelin: unknown option '--verison'; did you mean '--version'?\n"},
        {{"grid", "--sectoin", "A"},
         "morvelin grid: unknown option '--sectoin'; did you mean '--section'?\n"
         "Run 'morvelin grid --help' for its options.\n"},
        {{"grid", "--section", "A", "--ot", "x"},
         "morvelin grid: unknown option '--ot'; did you mean '--out'?\n"},
        {{"save", "--section", "A", "--Stdout"},
         "morvelin save: unknown option '--Stdout'; did you mean '--stdout'?\n"},
        {{"grid", "-section", "A"},
         "morvelin grid: unknown option '-section'; did you mean '--section'?\n"},
#ifndef _WIN32
        // On Windows, /section is the usual spelling of --section and is accepted.
        {{"grid", "/section", "A"},
         "morvelin grid: unknown option '/section'; did you mean '--section'?\n"},
#endif
        {{"check", "--definitons", "x.ini"},
         "morvelin check: unknown option '--definitons'; did you mean '--definitions'?\n"},
        {{"grid", "--section", "A", "--bogus"}, "morvelin grid: unknown option '--bogus'\n"},
        {{"grid"}, "morvelin grid: --section is required\n"},
        {{"--section", "A"}, "morvelin: unknown option '--section'\n"},
    };
    // Whatever the case, the message is exactly two lines long: the fault, then where to read
    // more. --bogus and frobnicate resemble no known name and so get no suggestion, and --section
    // before a command counts as unknown.
    for (const auto& c : cases) {
        TRun run = Run(c.args);
        SCOPED_TRACE(c.args[0] + " " + c.args.back());
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.err.substr(0, c.message.size()), c.message);
        EXPECT_EQ(run.err.find("Error"), std::string::npos) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 2) << run.err;
    }
#ifdef _WIN32
    // The slash spelling must reach the same options as the dashes. Section A is not among the
    // examples, yet the run succeeds, since a section that is not found is built from defaults.
    const TRun windowsStyle = Run({"grid", "/section", "A", "/stdout"});
    EXPECT_EQ(windowsStyle.status, 0) << windowsStyle.err;
    EXPECT_FALSE(windowsStyle.out.empty());
#endif
}

// Text that would reach a script's header lines with a line break in it is refused before
// anything is read or written.
TEST_F(CliTest, ControlCharactersInSectionOrFolderAreBadUsage) {
    // The code in each message is that of the first control character met: "R\r\nERASE" gives 13
    // for the CR, not 10 for the LF after it.
    struct {
        std::vector<std::string> args;
        std::string message;
    } const cases[] = {
        {{"grid", "--section", "R\r\nERASE ALL\r\n"},
         "The section name holds a control character (code 13)"},
        {{"save", "--section", "R\tTab"}, "The section name holds a control character (code 9)"},
        {{"nrurval", "--section", "R-Test-1:200", "--out", "a\nERASE ALL\n"},
         "The output folder holds a control character (code 10)"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.args;
        // Cases with three arguments have no --out, so one is added that points at dir_. A script
        // written by mistake would then land where the is_empty check at the end finds it. The
        // last case brings its own --out, which is the text under test.
        if (args.size() == 3) args.insert(args.end(), {"--out", dir_.string()});
        TRun run = Run(args);
        EXPECT_EQ(run.status, 2) << args[2];
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
    EXPECT_TRUE(fs::is_empty(dir_));
}

// A section name that Windows-1252 cannot hold would read as "?" and pick a section
// named so (or, among several such names, the wrong one): it is refused as bad usage,
// by every command that takes a section. Letters Windows-1252 has still pass.
TEST_F(CliTest, SectionNamesWindows1252CannotHoldAreBadUsage) {
    // The sections are named to catch a silent replacement: the Cyrillic letter turned into "?"
    // would select [?] and succeed with the wrong values.
    const std::string defs =
        WriteDefinitions("[?]\r\nXn=1\r\n[\xC4rende]\r\nXn=2\r\n[A?B]\r\nXn=3\r\n");
    const std::string cyrillic = "\xD0\xAE"; // U+042E
#ifdef _WIN32
    // Windows's terminal text is Windows-1252 too: the name itself cannot be shown there.
    const std::string shown = "\" holds characters that Windows-1252 cannot hold";
#else
    const std::string shown = "\"" + cyrillic + "\" holds characters that Windows-1252 cannot hold";
#endif
    // Each command has its own way to the section name, so each is tried. In the nrurval case the
    // euro sign is allowed and the root sign alone causes the refusal; its literal is split before
    // B because B is a hexadecimal digit and would be read as part of the escape.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"grid", "--section", cyrillic, "--stdout"},
          {"index", "--format", "csv", "--section", cyrillic, "--stdout"},
          {"preview", "grid", "--section", cyrillic, "--stdout"},
          {"resolve", "--section", cyrillic},
          {"check", "--section", cyrillic},
          {"nrurval", "--section",
           "A\xE2\x82\xAC\xE2\x88\x9A"
           "B",
           "--stdout"},                                 // A€√B
          {"save", "--section", "\xFF", "--stdout"}}) { // not UTF-8
        std::vector<std::string> withDefs = args;
        withDefs.insert(withDefs.end(), {"--definitions", defs});
        const TRun run = Run(withDefs);
        EXPECT_EQ(run.status, 2) << withDefs[0] << " " << run.err;
        EXPECT_EQ(run.out, "") << withDefs[0];
        EXPECT_NE(run.err.find("the definitions are Windows-1252 text"), std::string::npos)
            << run.err;
    }
    EXPECT_NE(Run({"check", "--section", cyrillic, "--definitions", defs}).err.find(shown),
              std::string::npos);
    // An A-umlaut and the euro sign are Windows-1252 letters.
    EXPECT_EQ(Run({"resolve", "--section", "\xC3\x84rende", "--definitions", defs}).status, 0);
    // The euro sign passes the name check, so this run gets as far as the definitions. Status 1 is
    // the finding that the file has no such section; a refused name would have given 2.
    EXPECT_EQ(Run({"check", "--section", "A\xE2\x82\xAC", "--definitions", defs}).status, 1);
}

// Standard output that cannot take what is printed (a full disk, a closed pipe) is a
// failure, not a success.
TEST_F(CliTest, UnwritableStandardOutputFails) {
    // The list holds commands that print a text, a path or a script, and also check, which prints
    // nothing for the example definitions. A bad stream must therefore be noticed even when there
    // was nothing to write to it.
    const std::vector<std::vector<std::string>> cases = {
        {"sections"},
        {"resolve", "--section", "R-Test-1:200"},
        {"grid", "--section", "R-Test-1:200", "--out", dir_.string()},
        {"grid", "--section", "R-Test-1:200", "--stdout"},
        {"check"},
        {"preview", "grid", "--section", "R-Test-1:200", "--stdout"},
        {"preview", "grid", "--section", "R-Test-1:200", "--out", dir_.string()},
        {"--help"},
        {"--version"},
        {"grid", "--help"},
        {},
    };
    for (const auto& args : cases) {
        std::ostringstream broken;
        // With badbit set beforehand each write to the stream fails, as on a full disk. Run still
        // receives a string stream, but its text stays empty, so only the status and standard
        // error tell anything here.
        broken.setstate(std::ios::badbit);
        TRun run = Run(args, broken);
        EXPECT_EQ(run.status, 1) << (args.empty() ? "" : args[0]);
        EXPECT_NE(run.err.find("Cannot write to standard output."), std::string::npos) << run.err;
    }
    // The file itself was written.
    EXPECT_TRUE(fs::exists(dir_ / "R-Test-1200_Blad_080314090507.scr"));
}

// A call without arguments counts as a request for help: status 0 and the same text as --help. The
// version line is env_.versionText followed by a line feed.
TEST_F(CliTest, HelpAndVersion) {
    TRun help = Run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("resolve"), std::string::npos);
    EXPECT_NE(help.out.find("nrurval"), std::string::npos);
    TRun none = Run({});
    EXPECT_EQ(none.status, 0);
    EXPECT_EQ(none.out, help.out);
    TRun version = Run({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "Morvelin 0.14\n");
}

TEST_F(CliTest, FailuresGiveStatusOneWithTheMessage) {
    // A definition file named on the command line must exist.
    TRun missing = Run({"resolve", "--section", "A", "--definitions", (dir_ / "no.ini").string()});
    // The default definition file may be absent, and the examples then stand in for it. A file
    // named with --definitions gets no such replacement, since the user would receive a script
    // from the wrong definitions.
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("Cannot open file \"" + (dir_ / "no.ini").string() + "\"."),
              std::string::npos)
        << missing.err;
    TRun folder = Run({"sections", "--definitions", dir_.string()});
    EXPECT_EQ(folder.status, 1);

    // The output folder does not exist: nothing written, the full path named.
    const fs::path out = dir_ / "nowhere";
    // The command does not create the output folder. The message gives the complete file path,
    // with the separator put in between because the folder was typed without one.
    TRun noFolder = Run({"grid", "--section", "R-Test-1:200", "--out", out.string()});
    EXPECT_EQ(noFolder.status, 1);
    EXPECT_NE(noFolder.err.find("Cannot create file \"" + out.string() + PathSeparator() +
                                "R-Test-1200_Blad_080314090507.scr\"."),
              std::string::npos)
        << noFolder.err;
    EXPECT_FALSE(fs::exists(out));

    // A faulty format pattern: message, no file.
    auto defs = WriteDefinitions("[F]\r\nDwgFormat=%d\r\n");
    TRun format = Run({"save", "--section", "F", "--definitions", defs, "--out", dir_.string()});
    EXPECT_EQ(format.status, 1);
    EXPECT_NE(format.err.find("Format '%d' invalid or incompatible with argument"),
              std::string::npos)
        << format.err;
    // The pattern fails while the script is being made, and no partial file may remain under the
    // name it would have had.
    EXPECT_FALSE(fs::exists(dir_ / "F_Save_080314090507.scr"));
}

TEST_F(CliTest, DefinitionFilesThatAreNotReadAreRefused) {
    // Only a regular file within the size limit is read; anything else is named with
    // the reason, before any output is made.
    const std::string large = WriteDefinitions("[A]\r\n");
    // Growing the file sets its size without writing 16 MiB from here; the added bytes read as
    // zeros. One byte above the limit is the smallest size that must be refused.
    fs::resize_file(large, MaxDefinitionFileBytes + 1);
#ifdef _WIN32
    const std::string device = "NUL";
#else
    const std::string device = "/dev/zero"; // would read until memory runs out
#endif
    const struct {
        std::string path;
        std::string reason;
    } cases[] = {
        {large,
         "It is larger than 16 MiB (16,777,216 bytes), the most a definition file may hold."},
        {dir_.string(), "It is a folder, not a file."},
        {device, "It is not a regular file but a device, a pipe or a socket."},
    };
    for (const auto& c : cases) {
        for (const std::vector<std::string>& args :
             {std::vector<std::string>{"sections"},
              {"resolve", "--section", "A"},
              {"grid", "--section", "A", "--out", dir_.string()}}) {
            std::vector<std::string> command = args;
            command.insert(command.end(), {"--definitions", c.path});
            const TRun run = Run(command);
            EXPECT_EQ(run.status, 1) << args[0] << " " << c.path;
            // The whole text is compared, not a part of it: one line with the path and the reason,
            // and no note that the examples were used instead.
            EXPECT_EQ(run.err, "Cannot open file \"" + c.path + "\". " + c.reason + "\n");
            EXPECT_EQ(run.out, "");
        }
    }
    EXPECT_FALSE(fs::exists(dir_ / "A_Blad_080314090507.scr"));
    // The largest size is read.
    fs::resize_file(large, MaxDefinitionFileBytes);
    // At exactly the limit the file is read. Its zero bytes after "[A]\r\n" add no section, so A
    // is the only name listed.
    EXPECT_EQ(Run({"sections", "--definitions", large}).out, "A\n");
}

TEST_F(CliTest, DefinitionsSavedByOtherEditorsReadTheSame) {
    // UTF-8 with a byte-order mark, a quoted value with its space, a repeated section.
    auto defs =
        WriteDefinitions("\xEF\xBB\xBF[V\xC3\xA4g]\r\nLayL=\"L\xC3\xB6k \"\r\n[v\xC3\xA4g]\r\n");
    const std::string section = "V\xc3\xa4g";
#ifdef _WIN32
    const std::string layL = "LayL=L\xf6k \n", listed = "V\xe4g\nv\xe4g\n";
#else
    const std::string layL = "LayL=L\xc3\xb6k \n", listed = "V\xc3\xa4g\nv\xc3\xa4g\n";
#endif
    // The second section has the same name in another case and holds no keys. Finding LayL shows
    // that the first one is read, that its UTF-8 value was converted, and that the quotes were
    // dropped while the blank inside them was kept.
    TRun run = Run({"resolve", "--section", section, "--definitions", defs});
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find(layL), std::string::npos) << run.out;
    // The listing shows both sections with the spelling each has in the file, although only the
    // first supplies values.
    EXPECT_EQ(Run({"sections", "--definitions", defs}).out, listed);
}

TEST_F(CliTest, CrossWithSpacingZeroProducesNothing) {
    auto defs = WriteDefinitions("[Z]\r\nXs=0\r\n");
    TRun run = Run({"cross", "--section", "Z", "--definitions", defs, "--out", dir_.string()});
    // Status 3 sets a run with nothing to draw apart from a failure, so a calling script can tell
    // the two apart. The message names the keys to change.
    EXPECT_EQ(run.status, 3);
    EXPECT_NE(run.err.find("Xs or Ys"), std::string::npos);
    // Counts the entries of dir_ by walking from the first to the end iterator. The one entry is
    // defs.ini, which WriteDefinitions put there, so no empty script was left.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1)
        << "only the definition file";
}

TEST_F(CliTest, HugeGridIsRefused) {
    // 100000 times 100000 is 10,000,000,000 sheets, more than an unsigned 32-bit number can count
    // (4,294,967,295). The refusal must hold for the product, although each factor fits by itself.
    auto defs = WriteDefinitions("[H]\r\nXn=100000\r\nYn=100000\r\n");
    TRun run = Run({"grid", "--section", "H", "--definitions", defs, "--out", dir_.string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_FALSE(run.err.empty());
    EXPECT_FALSE(fs::exists(dir_ / "H_Blad_080314090507.scr"));
}

TEST_F(CliTest, PreviewWritesThePictureOfTheScript) {
    // Reads in binary mode, so the comparison with --stdout below is byte for byte, CR LF
    // included.
    auto read = [](const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    };
    // Into a folder: the script's name with .svg; the script itself is not written.
    TRun folder = Run({"preview", "plot", "--section", "R-Test-1:200", "--out", dir_.string()});
    ASSERT_EQ(folder.status, 0) << folder.err;
    // The picture takes its name from the script it shows, and plot scripts are named _Save_ like
    // save scripts; only the extension differs.
    const fs::path named = dir_ / "R-Test-1200_Save_080314090507.svg";
    EXPECT_EQ(folder.out, named.string() + "\n");
    const std::string svg = read(named);
    EXPECT_EQ(svg.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<svg ", 0), 0u);
    EXPECT_NE(svg.find(">save and plot script (_Save_)</text>"), std::string::npos);
    // Six agrees with the example's NrUrval, which resolves to R34, R35, R36, R44, R45 and R46.
    // The plot script covers these and not the 63 sheets of the grid.
    EXPECT_NE(svg.find(">6 view centres, 6 drawings saved, 6 plotted</text>"), std::string::npos);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);

    // Into a file named, and the same bytes to standard output.
    const fs::path file = dir_ / "grid.svg";
    // Here --out is a file and not a folder, so the path is used as typed, without section name or
    // time stamp.
    TRun named2 = Run({"preview", "grid", "--section", "R-Test-1:200", "--out", file.string()});
    ASSERT_EQ(named2.status, 0) << named2.err;
    EXPECT_EQ(named2.out, file.string() + "\n");
    TRun out = Run({"preview", "grid", "--section", "R-Test-1:200", "--stdout"});
    ASSERT_EQ(out.status, 0) << out.err;
    // The two runs differ only in where the picture goes. Equal bytes mean that the picture may
    // not contain its own path, unlike the scripts, whose headers name theirs.
    EXPECT_EQ(out.out, read(file));
}

TEST_F(CliTest, PreviewFailuresAndUsage) {
    // preview is stricter than the generators: --stdout together with --out is bad usage here,
    // while grid accepts the pair. nrurval is a known command but produces a list, so it has no
    // picture.
    const std::vector<std::vector<std::string>> usage = {
        {"preview", "--section", "A"},            // no kind
        {"preview", "nrurval", "--section", "A"}, // not a script
        {"preview", "grid"},                      // --section missing
        {"preview", "grid", "--section", "A", "--stdout", "--out", "x.svg"},
        {"preview", "grid", "--section", "A", "--at", "yesterday"},
    };
    for (const auto& args : usage) {
        TRun run = Run(args);
        EXPECT_EQ(run.status, 2) << args[1] << " " << args.back();
        EXPECT_FALSE(run.err.empty());
    }
    auto defs = WriteDefinitions("[Z]\r\nXs=0\r\n");
    TRun nothing =
        Run({"preview", "cross", "--section", "Z", "--definitions", defs, "--out", dir_.string()});
    // The status for nothing to produce passes through preview unchanged, with the same message as
    // the cross command itself gives.
    EXPECT_EQ(nothing.status, 3);
    EXPECT_NE(nothing.err.find("Xs or Ys"), std::string::npos);

    // The folder above the file does not exist. As with the generators, it is not created, and the
    // message names the full path.
    const fs::path missing = dir_ / "nowhere" / "p.svg";
    TRun noFolder =
        Run({"preview", "grid", "--section", "R-Test-1:200", "--out", missing.string()});
    EXPECT_EQ(noFolder.status, 1);
    EXPECT_NE(noFolder.err.find("Cannot create file \"" + missing.string() + "\"."),
              std::string::npos)
        << noFolder.err;
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1)
        << "only the definition file";
}

// The picture's name is taken: it goes to the next free name, and that is the name printed.
// A name with a control character is refused as the generators refuse one.
TEST_F(CliTest, PreviewPrintsThePathItWrote) {
    const fs::path taken = dir_ / "p.svg";
    // Puts a file under the wanted name. Its content is compared at the end, which shows that the
    // picture went to p-2.svg without touching it.
    std::ofstream(taken, std::ios::binary) << "OLD\n";
    const TRun run = Run({"preview", "grid", "--section", "R-Test-1:200", "--out", taken.string()});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, (dir_ / "p-2.svg").string() + "\n");
    EXPECT_TRUE(fs::exists(dir_ / "p-2.svg"));
    std::ifstream old(taken, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(old), {}), "OLD\n");

    // The second path ends with a separator and so names a folder, yet it is refused with the same
    // words as a file.
    const struct {
        std::vector<std::string> args;
        std::string message;
    } refused[] = {
        {{"--out", (dir_ / "a\nb.svg").string()},
         "The output file holds a control character (code 10)"},
        {{"--out", (dir_ / "a\rb").string() + PathSeparator()},
         "The output file holds a control character (code 13)"},
        {{"--section", "R\r\nERASE ALL"}, "The section name holds a control character (code 13)"},
    };
    for (const auto& c : refused) {
        // The arguments already hold a good section name, so the last case gives --section twice.
        // The refusal shows that the later value is the one examined.
        std::vector<std::string> args = {"preview", "grid", "--section", "R-Test-1:200"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const TRun bad = Run(args);
        EXPECT_EQ(bad.status, 2) << c.message;
        EXPECT_NE(bad.err.find(c.message), std::string::npos) << bad.err;
        EXPECT_EQ(bad.out, "");
    }
    // Two entries: p.svg, which the test wrote, and p-2.svg from the first run. The refused runs
    // added nothing.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 2);
}

// Text from a definition file or an argument reaches the terminal with its control
// characters made visible, so a section name cannot set the terminal's title or clear its
// screen; the bytes of --stdout stay as they are.
TEST_F(CliTest, ControlCharactersShownOnTheTerminalAreMadeVisible) {
    // The escape sequences would set a terminal's title and clear its screen. In the expected text
    // each control character has become a backslash, an x and two hexadecimal digits, and the
    // printable characters between them are unchanged.
    const std::string hostile = "A\x1b]0;PWNED\x07\x1b[2J";
    const std::string shown = "A\\x1b]0;PWNED\\x07\\x1b[2J";
    const std::string defs =
        WriteDefinitions("[" + hostile + "]\r\nLayL=L\x1b[31m\r\nXnn\x1b=1\r\nXl=\x1b\r\n");
    // The hostile text arrives by each route in turn: section name, key, value, option value,
    // stray argument and file path. The :2 in the explained line is the line of LayL in the file
    // written above.
    const struct {
        std::vector<std::string> args;
        std::string expected; // in standard output or standard error
    } cases[] = {
        {{"sections", "--definitions", defs}, shown + "\n"},
        {{"resolve", "--section", hostile, "--definitions", defs}, "LayL=L\\x1b[31m\n"},
        {{"resolve", "--explain", "--section", hostile, "--definitions", defs},
         "LayL=L\\x1b[31m    <- [" + shown + "], " + defs + ":2\n"},
        {{"check", "--definitions", defs}, defs + ": in section [" + shown + "]:\n"},
        {{"check", "--definitions", defs}, "unknown key Xnn\\x1b"},
        {{"grid", "--section", hostile, "--definitions", defs}, "(code 27)"},
        {{"grid", "--section", "A", "--at", "\x1b[2J"}, "not \"\\x1b[2J\""},
        {{"grid", "--section", "A", "\x1b[2J"}, "\\x1b[2J"},
        {{"sections", "--definitions", defs + "\x1b[2J"},
         "Cannot open file \"" + defs + "\\x1b[2J\"."},
    };
    for (const auto& c : cases) {
        const TRun run = Run(c.args);
        // The two streams are joined because the expected text is on standard output for some
        // cases and on standard error for others, and neither may carry a control character.
        const std::string both = run.out + run.err;
        EXPECT_NE(both.find(c.expected), std::string::npos) << c.args[0] << ": " << both;
        // Line feed is the one control character allowed. The cast is needed because char may be
        // signed: a UTF-8 or Windows-1252 byte of 0x80 or more would be negative and fail the
        // comparison with 32.
        for (const char ch : both)
            EXPECT_TRUE(ch == '\n' || static_cast<unsigned char>(ch) >= 32)
                << c.args[0] << " printed code " << int(static_cast<unsigned char>(ch));
    }
    // --stdout gives the script's own bytes, not the terminal's text; a control character
    // in a value the script writes is refused rather than written.
    const TRun bytes = Run({"grid", "--section", "B", "--definitions",
                            WriteDefinitions("[B]\r\nLayL=L\xD6\r\n"), "--stdout"});
    // D6 is the Windows-1252 byte from the definition file. It must appear unchanged in the
    // script, although the same letter printed by resolve is converted for the terminal.
    EXPECT_NE(bytes.out.find("-layer M L\xD6\r\n"), std::string::npos);
    const TRun refused = Run({"grid", "--section", "B", "--definitions",
                              WriteDefinitions("[B]\r\nLayL=L\x1b\r\n"), "--stdout"});
    // The character comes from a definition value and not from an argument, so the status is 1
    // where a bad section name gives 2. Standard output stays empty: the refusal comes before the
    // first byte of the script.
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.out, "");
    EXPECT_NE(refused.err.find("The definition value LayL holds a control character (code 27)"),
              std::string::npos)
        << refused.err;
}

} // namespace

namespace {

TEST_F(CliTest, CheckReportsFindingsInTheCompilerStyle) {
    const std::string defs =
        WriteDefinitions("[Kv-Norr-1:500]\r\nXo=100000\r\nXd=5OO\r\nXnn=3\r\n[Base]\r\nLayL=L\r\n");
    struct TCase {
        std::vector<std::string> args;
        int status;
        std::vector<std::string> lines; // expected lines of standard output, in order
    };
    // Base alone gives status 0 although the other section has faults, because --section limits
    // the check to the section named. The finding about a missing section has no line number, as
    // there is no line to point to.
    const TCase cases[] = {
        {{"check", "--definitions", defs},
         1,
         {defs + ": in section [Kv-Norr-1:500]:",
          defs + ":3: warning: Xd=5OO is not a number: the default \"0\" is used",
          defs +
              ":4: warning: unknown key Xnn: no part of the program reads it; did you mean Xn?"}},
        {{"check", "--definitions", defs, "--section", "Base"}, 0, {}},
        {{"check", "--definitions", defs, "--section", "Kv-Nor-1:500"},
         1,
         {defs + ": in section [Kv-Nor-1:500]:",
          defs + ": warning: section [Kv-Nor-1:500] is not in the file: the result is built from "
                 "the built-in defaults and the fallback section [Default]; did you mean "
                 "[Kv-Norr-1:500]?"}},
        {{"check"}, 0, {}}, // the example definitions
        {{"check", "--definitions", defs, "--bogus"}, 2, {}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.args.back());
        const TRun run = Run(c.args);
        EXPECT_EQ(run.status, c.status) << run.err;
        std::string expected;
        for (const std::string& line : c.lines)
            expected += line + "\n";
        // For bad usage only the status is compared; the other cases must match standard output in
        // full, so an extra finding fails as well.
        if (c.status != 2) {
            EXPECT_EQ(run.out, expected);
        }
    }
}

TEST_F(CliTest, GeneratorsWarnBeforeProducingTheSameBytes) {
    const std::string defs = WriteDefinitions("[T]\r\nXn=2\r\nXnn=3\r\n");
    // Warnings go to standard error, so --stdout still gives only the list. The unknown key Xnn
    // has no effect: Xn=2 gives the two columns T11 and T21.
    const TRun run = Run({"nrurval", "--section", "T", "--definitions", defs, "--stdout"});
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.err.find(defs + ":3: warning: unknown key Xnn"), std::string::npos) << run.err;
    EXPECT_NE(run.out.find("T11,T21,\r\n"), std::string::npos);

    // A blank that ends an answer is kept, and said.
    const std::string words = WriteDefinitions("[T]\r\nLayL=0 _.ERASE _ALL  _.QSAVE\r\n");
    // The value contains blanks, two of them in a row. The command warns with the line number but
    // neither shortens nor refuses the value, so the script line below repeats it exactly.
    const TRun grid = Run({"grid", "--section", "T", "--definitions", words, "--stdout"});
    EXPECT_EQ(grid.status, 0);
    EXPECT_NE(grid.err.find(words + ":2: warning: LayL=0 _.ERASE _ALL  _.QSAVE: in the line"),
              std::string::npos)
        << grid.err;
    EXPECT_NE(grid.out.find("\r\n-layer M 0 _.ERASE _ALL  _.QSAVE\r\n"), std::string::npos);
}

TEST_F(CliTest, ResolveExplainsWhereValuesComeFrom) {
    const std::string defs =
        WriteDefinitions("[T]\r\nDefault=Base\r\nXo=100000\r\nRot=90\r\n[Base]\r\nXd=500\r\n");
    const TRun run = Run({"resolve", "--explain", "--section", "T", "--definitions", defs});
    EXPECT_EQ(run.status, 0);
    // TextB follows from the fallback value: Xd=500 times 0.4 is 200. The plain literals are
    // wrapped in std::string because a braced list in a for loop must have elements of a single
    // type.
    for (const std::string& line : {
             "Default=Base    <- [T], " + defs + ":2\n",
             "Xo=100000    <- [T], " + defs + ":3\n",
             "Xd=500    <- [Base] (fallback section), " + defs + ":6\n",
             std::string("Yd=0    <- built-in default\n"),
             std::string("RotC=90    <- derived: resolved Rot\n"),
             std::string("TextB=200    <- derived: Xd x 0.4, rounded to the nearest integer\n"),
             std::string(
                 "Xl=1    <- default label sequence (the text was shorter than its count)\n"),
         })
        EXPECT_NE(run.out.find(line), std::string::npos) << line << run.out;
}

// The generators, the check and the explanation read the same sections: the Windows-1252
// letters with a case pair outside Latin-1 (\x8A/\x9A, \x8C/\x9C, \x8E/\x9E, \x9F/\xFF)
// name one section in either case.
TEST_F(CliTest, GridCheckAndExplainAgreeOnSectionNames) {
    // The small letters as arguments, UTF-8 on both systems (the program reads Windows's
    // wide command line as UTF-8), and as the terminal shows them: Windows-1252 on Windows.
    const std::string lower = "\xC5\xA1\xC5\x93\xC5\xBE\xC3\xBF", smallS = "\xC5\xA1";
#ifdef _WIN32
    const std::string shownLower = "\x9A\x9C\x9E\xFF", shownS = "\x9A";
#else
    const std::string shownLower = lower, shownS = smallS;
#endif
    // The file has the capital letters and the arguments the small ones, so a comparison that
    // folds only ASCII or Latin-1 letters would miss the section.
    std::string defs = WriteDefinitions("[\x8A\x8C\x8E\x9F]\r\nXn=3\r\n");
    // The labels must begin with 9A, the small letter as typed, and not with 8A from the file. The
    // expected text is split after each 9A because the digits that follow would otherwise be read
    // as part of the escape.
    const TRun grid = Run({"nrurval", "--section", lower, "--definitions", defs, "--stdout"});
    EXPECT_EQ(grid.status, 0);
    // An empty text shows that the section was found: a missing one would have been warned of
    // here.
    EXPECT_EQ(grid.err, "");
    // Xn=3 of the section: three columns, labelled with the name's first letter.
    EXPECT_NE(grid.out.find("\x9A"
                            "11,\x9A"
                            "21,\x9A"
                            "31,\r\n"),
              std::string::npos)
        << grid.out;
    const TRun check = Run({"check", "--section", lower, "--definitions", defs});
    EXPECT_EQ(check.status, 0);
    EXPECT_EQ(check.out, "");
    const TRun explain = Run({"resolve", "--explain", "--section", lower, "--definitions", defs});
    EXPECT_NE(explain.out.find("Xn=3    <- [" + shownLower + "], " + defs + ":2\n"),
              std::string::npos)
        << explain.out;

    // The second of two sections whose names differ only so is a repeat, never read.
    defs = WriteDefinitions("[\x8AX]\r\nXn=2\r\n[\x9AX]\r\nXn=5\r\n");
    const TRun repeated = Run({"check", "--definitions", defs});
    EXPECT_EQ(repeated.status, 1);
    EXPECT_EQ(repeated.out, defs + ":3: warning: section [" + shownS +
                                "X] repeats the one on line 1; only that first one is read\n");
    const TRun first =
        Run({"resolve", "--explain", "--section", smallS + "X", "--definitions", defs});
    EXPECT_NE(first.out.find("Xn=2    <- [" + shownS + "X], " + defs + ":2\n"), std::string::npos)
        << first.out;
}

TEST_F(CliTest, ResolveWritesNumbersPlainly) {
    // The values test how numbers are written: 100000 must not become 1e+05, 0.1 must not show
    // rounding digits, and 1e20 keeps an exponent. The key is spelled with hyphens in the file and
    // printed with underscores.
    const std::string defs =
        WriteDefinitions("[T]\r\nXo=100000\r\nYo=0.1\r\nUCS-PS-Skala=1e20\r\n");
    const TRun run = Run({"resolve", "--section", "T", "--definitions", defs});
    EXPECT_NE(run.out.find("Xo=100000\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Yo=0.1\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("UCS_PS_Skala=1e+20\n"), std::string::npos) << run.out;
}

} // namespace
