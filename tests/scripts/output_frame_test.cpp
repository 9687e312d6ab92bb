#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#ifndef _WIN32
#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "base/Paths.h"
#include "definitions/ExampleDefinitions.h"
#include "definitions/SheetDefinition.h"
#include "script_test_support.h"
#include "scripts/Generators.h"
#include "scripts/OutputFrame.h"
#include "scripts/OutputKinds.h"

using namespace script_test;

namespace {

struct TFileNameCase {
    std::string folder, section, kind, extension;
    TDateTime at;
    std::string path;
};

TEST(ScriptFileNameTest, FolderFilteredSectionKindStampAndExtension) {
    const TDateTime example{2008, 3, 14, 9, 5, 7};
    const std::string sep(1, PathSeparator());
    const std::vector<TFileNameCase> cases = {
        {"c:\\temp\\", "R-Test-1:200", "_Blad_", ".scr", example,
         "c:\\temp\\R-Test-1200_Blad_080314090507.scr"},
        {"c:\\temp\\", "", "_Blad_", ".scr", example, "c:\\temp\\_Blad_080314090507.scr"},
        {"c:\\temp\\", ":. \xE4", "_Kryss_", ".scr", example, "c:\\temp\\_Kryss_080314090507.scr"},
        {"c:\\temp\\", " Plan A.1 ", "_Save_", ".scr", example,
         "c:\\temp\\PlanA1_Save_080314090507.scr"},
        {"c:\\temp\\", "V\xE4g 2", "_NrUrval_", ".txt", example,
         "c:\\temp\\Vg2_NrUrval_080314090507.txt"},
        // A folder without its separator gets one, so the file lands inside it.
        {"c:\\temp", "Demo", "_Blad_", ".scr", example,
         "c:\\temp" + sep + "Demo_Blad_080314090507.scr"},
        {"jobs/out", "Kv-Norr-1500", "_NrUrval_", ".txt", example,
         "jobs/out" + sep + "Kv-Norr-1500_NrUrval_080314090507.txt"},
        {"jobs/out/", "Demo", "_Blad_", ".scr", example, "jobs/out/Demo_Blad_080314090507.scr"},
        // An empty folder stays a bare name: the current folder.
        {"", "Demo", "_Blad_", ".scr", example, "Demo_Blad_080314090507.scr"},
        {"", "A", "_Blad_", ".scr", TDateTime{2000, 12, 31, 23, 59, 58}, "A_Blad_001231235958.scr"},
        {"", "A", "_Blad_", ".scr", TDateTime{1999, 1, 2, 0, 0, 0}, "A_Blad_990102000000.scr"},
    };
    for (const TFileNameCase& c : cases)
        EXPECT_EQ(ScriptFileName(c.folder, c.section, c.kind, c.extension, c.at), c.path)
            << "section [" << c.section << "]";
}

// A line break in the section name or the folder would put a line of its own into the
// header, which the CAD program runs as a command.
TEST(ScriptFileNameTest, ControlCharactersAreRefused) {
    const TDateTime at{2008, 3, 14, 9, 5, 7};
    struct TCase {
        std::string folder, section, message;
    };
    const std::vector<TCase> cases = {
        {"c:\\temp\\", "R\r\nERASE ALL\r\n",
         "The section name holds a control character (code 13), which could put a command of "
         "its own into the script; it is refused."},
        {"", "\nR", "The section name holds a control character (code 10)"},
        {"", "A\tB", "The section name holds a control character (code 9)"},
        {"", std::string("A\0", 2), "The section name holds a control character (code 0)"},
        {"", "A\x1f", "The section name holds a control character (code 31)"},
        {"c:\\x\nERASE ALL\n", "R", "The output folder holds a control character (code 10)"},
    };
    for (const TCase& c : cases) {
        const std::string message =
            ScriptErrorOf([&] { ScriptFileName(c.folder, c.section, "_Blad_", ".scr", at); });
        EXPECT_EQ(message.rfind(c.message, 0), 0u) << message;
    }
    // Blanks, DEL and letters above 127 are not control characters.
    EXPECT_EQ(ScriptFileName("", " V\xE4g\x7f 2 ", "_Blad_", ".scr", at),
              "Vg2_Blad_080314090507.scr");
}

// Every generator refuses such a section name, whatever the section holds.
TEST(ScriptFileNameTest, EveryGeneratorRefusesAControlCharacter) {
    TTempFolder folder;
    const TRequest request =
        ExampleRequest("R\r\nERASE ALL\r\n", folder.Write("defs.ini", "[R]\r\nXn=1\r\nYn=1\r\n"));
    TSheetDefinition def;
    const std::string expected = "The section name holds a control character (code 13)";
    EXPECT_EQ(ScriptErrorOf([&] { MakeGridScript(request, def); }).rfind(expected, 0), 0u);
    EXPECT_EQ(ScriptErrorOf([&] { MakeCrossScript(request, def); }).rfind(expected, 0), 0u);
    EXPECT_EQ(ScriptErrorOf([&] { MakeSaveScript(request, def); }).rfind(expected, 0), 0u);
    EXPECT_EQ(ScriptErrorOf([&] { MakeNrUrvalText(request, def); }).rfind(expected, 0), 0u);
}

TEST(LineListTest, ItemsEndWithCrLfAndEmbeddedPairsBreakLines) {
    TLineList list;
    list.Add("-layer M 0\r\n");
    list.Add("line 0,0 0,10");
    EXPECT_EQ(list.Text(), "-layer M 0\r\n\r\nline 0,0 0,10\r\n");
    // Looking at the text does not end it.
    list.Add("-layer M 0 ");
    EXPECT_EQ(list.Text(), "-layer M 0\r\n\r\nline 0,0 0,10\r\n-layer M 0 \r\n");

    // Four header lines and an empty item: five lines, ending with two CR LF pairs.
    TLineList framed;
    for (int k = 0; k < 4; ++k)
        framed.Add("; h");
    framed.Add("");
    EXPECT_EQ(framed.Text(), "; h\r\n; h\r\n; h\r\n; h\r\n\r\n");
}

TEST(LineListTest, JoinedAndPiecewiseItems) {
    TLineList list;
    list.AddJoined("text J MC ", std::string("5"), ",", std::string_view("5"), "");
    list.AddPiece("R19,");
    list.AddPiece("R18,");
    list.EndItem();
    list.EndItem();
    EXPECT_EQ(list.TakeText(), "text J MC 5,5\r\nR19,R18,\r\n\r\n");
}

// A sink that keeps the blocks it is given.
struct TRecordingSink final : TOutputSink {
    std::vector<std::string> blocks;
    void Write(std::string_view bytes) override { blocks.emplace_back(bytes); }
};

// Items formatted in place from pieces of every length around the 16-byte step of Put go
// out whole and in order, to a sink in blocks of at most OutputBlockBytes.
TEST(LineListTest, ItemsFormattedInPlaceFromPieces) {
    TLinePieces pieces;
    std::vector<std::string> texts;
    for (std::size_t length = 0; length <= 40; ++length) {
        texts.push_back(std::string(length, static_cast<char>('a' + length % 26)));
        pieces << texts.back();
        pieces.End();
    }
    pieces << "x=";
    pieces.Number(3, 0, -1234.5678) << ";";
    pieces.End();
    texts.push_back("x=-1234.568;");
    ASSERT_EQ(pieces.Count(), texts.size());
    EXPECT_EQ(pieces.Longest(), 40u);

    TRecordingSink sink;
    TLineList streamed(&sink), whole;
    std::string expected;
    for (std::size_t round = 0; expected.size() < 3 * OutputBlockBytes; ++round)
        for (std::size_t k = 0; k < pieces.Count(); ++k) {
            const std::size_t next = (k + round) % pieces.Count();
            for (TLineList* list : {&streamed, &whole}) {
                char* out = list->BeginItem(2 * pieces.Longest() + 2 + TLinePieces::PieceSlack);
                out = pieces.Put(pieces.Put(out, k), next);
                *out++ = '\r';
                *out++ = '\n';
                list->EndItem(out);
            }
            expected += texts[k] + texts[next] + "\r\n";
        }
    EXPECT_EQ(streamed.Size(), expected.size());
    EXPECT_EQ(whole.TakeText(), expected);
    EXPECT_EQ(streamed.TakeText(), "");
    std::string joined;
    for (const std::string& block : sink.blocks) {
        EXPECT_LE(block.size(), OutputBlockBytes);
        joined += block;
    }
    EXPECT_GE(sink.blocks.size(), 3u);
    EXPECT_EQ(joined, expected);
}

TEST(OutputFrameTest, VersionAndUserLines) {
    TRequest request = ExampleRequest("Demo", "");
    TLineList list;
    AddVersionAndUserLines(list, request);
    EXPECT_EQ(list.Text(),
              "; AutoCAD script producer v0.14.0.10\r\n; 2008-03-14 09:05:07 / drafter\r\n");

    // No user name: the line ends in " / "; at midnight the time is left out.
    request.userName.clear();
    request.now = TDateTime{2008, 3, 14, 0, 0, 0};
    TLineList midnight;
    AddVersionAndUserLines(midnight, request);
    EXPECT_EQ(Lines(midnight.Text())[1], "; 2008-03-14 / ");

    // Texts from the system cannot break the line either.
    request.userName = "a\r\nERASE ALL";
    request.dateTimeFormat.shortDate = "yyyy\nMM";
    TLineList broken;
    AddVersionAndUserLines(broken, request);
    EXPECT_EQ(Lines(broken.Text())[1], "; 2008?03 / a??ERASE ALL");
}

TEST(OutputFrameTest, Messages) {
    EXPECT_EQ(CannotCreateFileMessage("c:\\x\\a.scr", "Access is denied"),
              "Cannot create file \"c:\\x\\a.scr\". Access is denied");
    EXPECT_EQ(CannotOpenFileMessage("c:\\a.ini", "No such file"),
              "Cannot open file \"c:\\a.ini\". No such file");
    EXPECT_EQ(OutputTooLargeMessage(80'000'400'006),
              "Output too large: 80000400006 lines; the limit is 20000000 lines.");
    EXPECT_EQ(
        OutputTooLargeMessage(SaturatedCount),
        "Output too large: more than 18446744073709551614 lines; the limit is 20000000 lines.");
    EXPECT_EQ(TooManyCellsMessage(10'000'000'000),
              "Output too large: 10000000000 cells; the limit is 20000000 cells.");
}

TEST(OutputFrameTest, FullStopOnlyAfterCharactersSortingAfterThePoint) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", ""},
        {"Access is denied", "Access is denied."},
        {"Done.", "Done."},
        {"Ends in a blank ", "Ends in a blank "},
        {"Ends in a hyphen -", "Ends in a hyphen -"},
        {"Format '%d' invalid or incompatible with argument",
         "Format '%d' invalid or incompatible with argument."},
        {"No argument for format '%s'", "No argument for format '%s'"}, // "'" sorts before "."
        {"(1)", "(1)"},                                                 // ")" sorts before "."
        {"/", "/."},                                                    // "/" sorts right after "."
        {"V\xE4", "V\xE4."}, // bytes above 127 sort after "."
    };
    for (const auto& [message, shown] : cases)
        EXPECT_EQ(WithFullStop(message), shown) << message;
}

TEST(OutputFrameTest, SaturatingCounts) {
    EXPECT_EQ(MulCounts(2'147'483'647, 2'147'483'647), 4'611'686'014'132'420'609u);
    EXPECT_EQ(MulCounts(SaturatedCount / 2, 3), SaturatedCount);
    EXPECT_EQ(AddCounts(SaturatedCount - 1, 5), SaturatedCount);
    EXPECT_EQ(CountUpTo(-1), 0u);
    EXPECT_EQ(CountUpTo(-2'147'483'648), 0u);
    EXPECT_EQ(CountUpTo(0), 1u);
    EXPECT_NO_THROW(CheckLineCount(MaxOutputLines));
    EXPECT_THROW(CheckLineCount(MaxOutputLines + 1), TScriptError);
}

// A request's own line limit (the picture's) is met by the count each generator makes
// before it builds anything: at exactly the script's lines it is made, one fewer refuses
// it with the limit's message. Also with a selection (counted) and without one.
TEST(OutputFrameTest, RequestLineLimitIsTheScriptsExactLineCount) {
    const std::string withSelection(ExampleDefinitions());
    const std::string withoutSelection = "[A]\r\nXd=100\r\nYd=100\r\nXn=4\r\nYn=3\r\n";
    struct TCase {
        TOutputKindId kind;
        const std::string* definitions;
        const char* section;
    };
    const TCase cases[] = {
        {TOutputKindId::Grid, &withSelection, "R-Test-1:200"},
        {TOutputKindId::Cross, &withSelection, "R-Test-1:200"},
        {TOutputKindId::Save, &withSelection, "R-Test-1:200"},
        {TOutputKindId::Plot, &withSelection, "R-Test-1:200"},
        {TOutputKindId::Save, &withoutSelection, "A"},
    };
    for (const TCase& c : cases) {
        const std::string what = std::string(OutputKind(c.kind).cliName) + " of " + c.section;
        TRequest request = ExampleRequest(
            c.section, std::make_shared<const TIniFile>(TIniFile::FromText(*c.definitions)));
        request.plotAfterSave = OutputKind(c.kind).plots;
        TSheetDefinition def;
        const std::string text = OutputKind(c.kind).generate(request, def)->text;
        const auto lines = static_cast<std::uint64_t>(std::count(text.begin(), text.end(), '\n'));
        request.lineLimit = TRequest::TLineLimit{
            lines, [](std::uint64_t n) { return "too many: " + std::to_string(n); }};
        EXPECT_EQ(OutputKind(c.kind).generate(request, def)->text, text) << what;
        request.lineLimit->lines = lines - 1;
        EXPECT_EQ(ScriptErrorOf([&] { OutputKind(c.kind).generate(request, def); }, what),
                  "too many: " + std::to_string(lines))
            << what;
    }
}

TEST(WriteOutputTest, ShowsThenWritesTheExactBytes) {
    TTempFolder folder;
    const std::string path = folder.FolderText() + "Demo_Blad_080314090507.scr";
    std::vector<std::string> shown;
    const std::string written =
        WriteOutput({path, "; a\r\n\r\n-layer M 0 \r\n"}, [&](const std::string& text) {
            shown.push_back(text);
            // The text is shown before the file is there.
            EXPECT_FALSE(std::filesystem::exists(path));
        });
    EXPECT_EQ(written, path);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0], "; a\r\n\r\n-layer M 0 \r\n");
    EXPECT_EQ(ReadBytes(path), "; a\r\n\r\n-layer M 0 \r\n");
    // Nothing is left beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.Path()),
                            std::filesystem::directory_iterator()),
              1);
}

// An output with its path in the header, as the generators make it.
TScriptOutput Framed(const std::string& path) {
    TScriptOutput output;
    output.path = path;
    TLineList list;
    list.Add("; v");
    AddPathLine(list, output, "; Script saved: ");
    list.Add("line 0,0 1,1");
    output.text = list.TakeText();
    return output;
}

// Two outputs in one second, or two sections that filter to the same name: the first
// file stays, and the second gets the first free counter, named in its own header.
TEST(WriteOutputTest, ATakenNameGetsACounterThatTheHeaderNames) {
    TTempFolder folder;
    const std::string base = folder.FolderText() + "Demo_Save_081231235959";
    folder.Write("Demo_Save_081231235959.scr", "first\r\n");
    std::filesystem::create_directory(folder.Path() / "Demo_Save_081231235959-2.scr");
    std::vector<std::string> shown;
    const std::string written =
        WriteOutput(Framed(base + ".scr"), [&](const std::string& text) { shown.push_back(text); });
    const std::string expected = "; v\r\n; Script saved: " + base + "-3.scr\r\nline 0,0 1,1\r\n";
    EXPECT_EQ(written, base + "-3.scr");
    EXPECT_EQ(ReadBytes(base + "-3.scr"), expected);
    EXPECT_EQ(shown, std::vector<std::string>{expected});
    EXPECT_EQ(ReadBytes(base + ".scr"), "first\r\n");
}

// The name is taken after it was found free (another program, another press): the write
// fails rather than replace, and the output moves on to the next counter.
TEST(WriteOutputTest, ANameTakenMeanwhileIsNotReplaced) {
    TTempFolder folder;
    const std::string base = folder.FolderText() + "Demo_Blad_081231235959";
    std::vector<std::string> shown;
    const std::string written = WriteOutput(Framed(base + ".scr"), [&](const std::string& text) {
        shown.push_back(text);
        if (shown.size() == 1) folder.Write("Demo_Blad_081231235959.scr", "theirs\r\n");
    });
    EXPECT_EQ(written, base + "-2.scr");
    EXPECT_EQ(ReadBytes(base + ".scr"), "theirs\r\n");
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(ReadBytes(base + "-2.scr"), shown[1]);
    EXPECT_NE(shown[1].find("; Script saved: " + base + "-2.scr\r\n"), std::string::npos);
}

// The entries of a folder, sorted.
std::vector<std::string> Entries(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A maker as the generators are: the path placed through the request's sink, a header
// that names it, then `lines` lines of 100 bytes (several blocks), and a failure after
// `failAfter` of them.
struct TBigMaker {
    std::string path;
    std::uint64_t lines = 30'000;
    std::uint64_t failAfter = UINT64_MAX;
    std::optional<TScriptOutput> operator()(const TRequest& request) const {
        TScriptOutput output;
        output.path = PlacedPath(request, path);
        TLineList list(request.sink);
        AddPathLine(list, output, "; Script saved: ");
        for (std::uint64_t i = 0; i < lines; ++i) {
            if (i == failAfter) throw TScriptError("made up failure");
            list.Add(std::string(98, static_cast<char>('a' + i % 26)));
        }
        output.text = list.TakeText();
        return output;
    }
    // The text it makes whole, under the name `as`.
    std::string Text(const std::string& as) const {
        TBigMaker whole = *this;
        whole.path = as;
        return whole(TRequest{})->text;
    }
};

// Written as it is made: the same bytes as the whole text, under the first free name,
// which its header names; again under the next one when the name is taken before the end.
TEST(MakeIntoNewFileTest, WritesTheBytesUnderAFreeName) {
    TTempFolder folder;
    const std::string base = folder.FolderText() + "Demo_Blad_081231235959";
    TBigMaker maker{base + ".scr"};
    std::string written;
    ASSERT_TRUE(MakeIntoNewFile({}, maker, written));
    EXPECT_EQ(written, base + ".scr");
    EXPECT_EQ(ReadBytes(written), maker.Text(written));
    EXPECT_GT(ReadBytes(written).size(), 2 * OutputBlockBytes);

    ASSERT_TRUE(MakeIntoNewFile({}, maker, written));
    EXPECT_EQ(written, base + "-2.scr");
    EXPECT_EQ(ReadBytes(written), maker.Text(written));

    int runs = 0;
    auto racing = [&](const TRequest& request) {
        std::optional<TScriptOutput> output = maker(request);
        if (++runs == 1) folder.Write("Demo_Blad_081231235959-3.scr", "theirs\r\n");
        return output;
    };
    ASSERT_TRUE(MakeIntoNewFile({}, racing, written));
    EXPECT_EQ(runs, 2);
    EXPECT_EQ(written, base + "-4.scr");
    EXPECT_EQ(ReadBytes(written), maker.Text(written));
    EXPECT_EQ(ReadBytes(base + "-3.scr"), "theirs\r\n");
    EXPECT_EQ(Entries(folder.Path()).size(), 4u);
}

// A maker that fails midway, after blocks went to the temporary file: no file, no
// temporary file, and the maker's own message.
TEST(MakeIntoNewFileTest, AFailureMidwayLeavesNothing) {
    TTempFolder folder;
    TBigMaker maker{folder.FolderText() + "Demo_Blad_081231235959.scr"};
    maker.failAfter = 25'000;
    std::string written;
    try {
        MakeIntoNewFile({}, maker, written);
        ADD_FAILURE() << "no failure";
    } catch (const TScriptError& e) {
        EXPECT_STREQ(e.what(), "made up failure");
    }
    EXPECT_TRUE(written.empty());
    EXPECT_EQ(Entries(folder.Path()), std::vector<std::string>{});
}

#ifndef _WIN32
// The disk fails midway (here: the file-size limit, in a child process so that the limit
// stays there): the user's message names the file, and nothing is left.
TEST(MakeIntoNewFileTest, AWriteFailingMidwayLeavesNothing) {
    TTempFolder folder;
    const TBigMaker maker{folder.FolderText() + "Demo_Blad_081231235959.scr"};
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN); // EFBIG instead of the end of the process
        const rlimit limit{OutputBlockBytes + 1000, OutputBlockBytes + 1000};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(3);
        std::string written;
        try {
            MakeIntoNewFile({}, maker, written);
        } catch (const TScriptError& e) {
            _exit(std::string(e.what()).starts_with("Cannot create file \"" + maker.path +
                                                    "\". File too large")
                      ? 0
                      : 2);
        }
        _exit(1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    EXPECT_EQ(WEXITSTATUS(status), 0) << "1: written past the limit, 2: another message";
    EXPECT_EQ(Entries(folder.Path()), std::vector<std::string>{});
}
#endif

// A folder named in any script gets every output inside it: the path stays the system's
// own from the request to the file, and only the header's copy is Windows-1252, with "?"
// for what it lacks (and a mark that it does). A folder whose name is that "?" copy, as
// another user might have made it, stays empty.
TEST(WriteOutputTest, FoldersNamedInEveryScriptGetTheirFiles) {
    namespace fs = std::filesystem;
    struct TCase {
        std::string name;   // the folder's name, native (UTF-8, or the file system's bytes)
        std::string header; // its Windows-1252 copy in the header
        bool exact;
        bool posixOnly; // not a name Windows allows
    };
    const TCase cases[] = {
        {"\xD0\xB4\xD0\xB8\xD1\x80", "???", false, false},                   // Cyrillic
        {"\xCE\xB5\xCE\xBB\xCE\xBB\xCE\xB7\xCE\xBD", "?????", false, false}, // Greek
        {"\xC5\x82\xC3\xB3\x64\xC5\xBA",
         "?\xF3"
         "d?",
         false, false},                                          // Polish
        {"\xE5\x9B\xB3\xE9\x9D\xA2", "??", false, false},        // CJK
        {"plan \xF0\x9F\x93\x90", "plan ?", false, false},       // an emoji
        {"raw\xFF\xFE", "raw??", false, true},                   // not UTF-8
        {"V\xC3\xA4g \xE2\x82\xAC", "V\xE4g \x80", true, false}, // Windows-1252 holds it
        {"why?", "why?", true, true},
    };
#ifdef _WIN32
    constexpr bool windows = true;
#else
    constexpr bool windows = false;
#endif
    TTempFolder folder;
    for (const TCase& c : cases) {
        if (windows && c.posixOnly) continue;
        SCOPED_TRACE(c.header);
        const std::string asked = NativePathOf(folder.Path()) + "/" + c.name;
        fs::create_directory(FileSystemPath(asked));
        // Windows allows no "?" in a name: there, no other folder can be the header's copy.
        const fs::path decoy =
            FileSystemPath(NativePathOf(folder.Path()) + "/" + NativePath(c.header));
        if (!windows) fs::create_directory(decoy);
        const TRequest request =
            ExampleRequest("R-Test-1:200", (folder.Path() / "none.ini").string(), asked + "/");
        std::vector<std::string> written;
        for (const TOutputKind& kind : OutputKinds()) {
            TSheetDefinition definition;
            const std::optional<TScriptOutput> output = kind.generate(request, definition);
            ASSERT_TRUE(output);
            EXPECT_EQ(output->pathLineExact, c.exact);
            std::string shown;
            written.push_back(WriteOutput(*output, [&](const std::string& text) { shown = text; }));
            const std::string& path = written.back();
            EXPECT_EQ(path.rfind(asked + "/R-Test-1200_", 0), 0u) << path;
            EXPECT_EQ(ReadBytes(FileSystemPath(path)), shown);
            // The header names the file written, the "-2" of a taken name included.
            const std::string pathLine = folder.NativeText() + "/" + c.header + "/" +
                                         NativePathOf(FileSystemPath(path).filename());
            EXPECT_NE(shown.find(" " + pathLine + "\r\n"), std::string::npos) << shown;
        }
        EXPECT_EQ(written.size(), 5u);
        EXPECT_EQ(std::distance(fs::directory_iterator(FileSystemPath(asked)), {}), 5);
        if (!c.exact && !windows) {
            EXPECT_TRUE(fs::is_empty(decoy));
        }
    }
}

TEST(WriteOutputTest, MissingFolderShowsTheTextAndNamesThePath) {
    TTempFolder folder;
    const std::string path = folder.FolderText() + "missing/R-Test-1200_Blad_080314090507.scr";
    bool shown = false;
    try {
        WriteOutput({path, "x\r\n"}, [&](const std::string& text) {
            shown = true;
            EXPECT_EQ(text, "x\r\n");
        });
        FAIL() << "no error";
    } catch (const TScriptError& error) {
        const std::string message = error.what();
        // Named as the system writes a full path (backslashes on Windows).
        const std::string full = std::filesystem::path(path).make_preferred().string();
        EXPECT_EQ(message.rfind("Cannot create file \"" + full + "\". ", 0), 0u) << message;
    }
    EXPECT_TRUE(shown);
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / "missing"));
}

TEST(WriteOutputTest, RelativeFolderIsNamedByItsFullPath) {
    const std::string relative = "morvelin-no-such-folder/R_Blad_080314090507.scr";
    const std::string message = ScriptErrorOf([&] { WriteOutput({relative, "x\r\n"}, {}); });
    const std::string full = (std::filesystem::current_path() / relative).make_preferred().string();
    EXPECT_EQ(message.rfind("Cannot create file \"" + full + "\". ", 0), 0u) << message;
}

} // namespace
