// The window model driven through a recording view and a map-backed settings store,
// with its definition file and output folder in a temporary folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "base/Paths.h"
#include "definitions/ExampleDefinitions.h"
#include "preview/PictureScene.h"
#include "scripts/OutputFrame.h"
#include "tests/support/TempFolderTest.h"
#include "tests/window/RecordingPictureView.h"
#include "window/WindowModel.h"

namespace fs = std::filesystem;

namespace {

// A window as the model sees it: texts, colour, memo, messages and opened files.
class TRecordingView : public TWindowView {
public:
    TWindowModel* model = nullptr; // for the change event of the folder box

    std::string editor = ExampleDefinitions();
    std::string section;
    std::vector<std::string> items;
    int itemRefills = 0;
    std::string folder = "c:\\temp\\";
    TTextColour colour = TTextColour::WindowText;
    std::string output = "layout line\r\n";
    std::map<TControl, std::pair<std::string, std::string>> captions;
    std::string caption = "F";
    TWindowPosition position{586, 141};
    std::vector<std::pair<TMessageKind, std::string>> messages;

    std::string EditorText() const override { return editor; }
    void SetEditorText(std::string_view text) override { editor = text; }
    std::string SectionText() const override { return section; }
    void SetSectionText(std::string_view text) override { section = text; }
    void SetSectionItems(const std::vector<std::string>& list) override {
        items = list;
        ++itemRefills;
    }
    std::string FolderText() const override { return folder; }
    void SetFolderText(std::string_view text) override {
        const bool changed = folder != text;
        folder = text;
        if (changed && model) model->FolderBoxChanged();
    }
    void SetFolderColour(TTextColour c) override { colour = c; }
    void SetOutputText(std::string_view text) override { output = text; }
    void SetCaption(TControl control, std::string_view text, std::string_view hint) override {
        captions[control] = {std::string(text), std::string(hint)};
    }
    void SetWindowCaption(std::string_view text) override { caption = text; }
    TWindowPosition WindowPosition() const override { return position; }
    void SetWindowPosition(TWindowPosition p) override { position = p; }
    void ShowMessage(TMessageKind kind, std::string_view text) override {
        messages.emplace_back(kind, std::string(text));
    }
    TTextColour sectionColour = TTextColour::WindowText;
    std::string sectionHint;
    std::shared_ptr<const TEditorMarks> marks;
    std::vector<int> marksTimers; // each start of the marks' timer, in milliseconds
    std::size_t caretLine = 1;
    std::vector<std::size_t> shownLines; // each line the caret was put on
    void SetSectionMark(TTextColour c, std::string_view hint) override {
        sectionColour = c;
        sectionHint = hint;
    }
    void SetEditorMarks(std::shared_ptr<const TEditorMarks> m) override { marks = std::move(m); }
    void StartMarksTimer(int milliseconds) override { marksTimers.push_back(milliseconds); }
    std::size_t EditorCaretLine() const override { return caretLine; }
    void ShowEditorLine(std::size_t line) override {
        shownLines.push_back(line);
        caretLine = line;
    }
    std::optional<TIndexFormat> indexFormat; // what the user picks when asked; none: cancel
    int indexFormatAsked = 0;
    std::optional<TIndexFormat> ChooseIndexFormat() override {
        ++indexFormatAsked;
        return indexFormat;
    }
    // An editor that takes a large text piece by piece, as the Win32 one does.
    bool piecewise = false;
    bool readOnly = false;
    std::vector<int> fillTimers; // each start of the fill's timer, in milliseconds
    bool FillsEditorInPieces() const override { return piecewise; }
    void AppendEditorText(std::string_view text) override {
        editor += text;
        if (model) model->EditorChanged(); // the control reports each change
    }
    void SetEditorReadOnly(bool on) override { readOnly = on; }
    void StartEditorFillTimer(int milliseconds) override { fillTimers.push_back(milliseconds); }
    std::vector<std::string> opened; // files the system was asked to open
    bool opens = true;               // whether it can
    bool OpenFile(std::string_view path) override {
        opened.emplace_back(path);
        return opens;
    }
};

// Settings in a map; a value holds an integer or a text, so a wrong type can be stored.
class TMapSettingsStore : public TSettingsStore {
public:
    using TValue = std::variant<std::int32_t, std::string>;
    std::map<std::string, TValue, std::less<>> values;
    bool opens = true;
    bool existed = false;                    // the store was there before the first Open
    std::optional<std::string> failingValue; // writing this one fails
    std::vector<std::string> written;        // names in the order written
    int openCount = 0, closeCount = 0;

    bool Open() override {
        ++openCount;
        if (opens) existed = true;
        return opens;
    }
    std::optional<std::int32_t> ReadInteger(std::string_view name) override {
        const auto it = values.find(name);
        if (it == values.end() || !std::holds_alternative<std::int32_t>(it->second))
            return std::nullopt;
        return std::get<std::int32_t>(it->second);
    }
    std::optional<std::string> ReadText(std::string_view name) override {
        const auto it = values.find(name);
        if (it == values.end() || !std::holds_alternative<std::string>(it->second))
            return std::nullopt;
        return std::get<std::string>(it->second);
    }
    bool WriteInteger(std::string_view name, std::int32_t value) override {
        return Write(name, value);
    }
    bool WriteText(std::string_view name, std::string_view value) override {
        return Write(name, std::string(value));
    }
    void Close() override { ++closeCount; }

private:
    bool Write(std::string_view name, TValue value) {
        if (failingValue == name) return false;
        written.emplace_back(name);
        values[std::string(name)] = std::move(value);
        return true;
    }
};

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class WindowModelTest : public TTempFolderTest {
protected:
    void SetUp() override {
        fs::create_directories(dir_ / "program");
        fs::create_directories(dir_ / "out");
    }

    fs::path DefinitionPath() const { return dir_ / "program" / "morvelin.ini"; }
    std::string OutFolder() const { return (dir_ / "out").string() + Separator(); }
    static char Separator() { return static_cast<char>(fs::path::preferred_separator); }

    void WriteDefinitions(const std::string& bytes) {
        std::ofstream(DefinitionPath(), std::ios::binary) << bytes;
    }

    TWindowEnvironment Environment() const {
        TWindowEnvironment environment;
        environment.definitionFile = DefinitionPath().string();
        environment.helpPage = "/program/help.html";
        environment.productName = "Morvelin";
        environment.productVersion = "0.14";
        environment.folderSeparator = Separator();
        environment.requestContext.now = [] { return TDateTime{2008, 3, 14, 9, 5, 7}; };
        environment.requestContext.userName = "drafter";
        environment.requestContext.fileDescription = "AutoCAD script producer";
        environment.requestContext.fileVersion = "0.14.0.10";
        return environment;
    }

    // A model over view_ and store_, created as the window creates it.
    TWindowModel& Create() {
        model_.emplace(view_, store_, Environment());
        view_.model = &*model_;
        model_->WindowOpened();
        return *model_;
    }

    std::vector<std::string> OutFiles() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir_ / "out"))
            names.push_back(entry.path().filename().string());
        return names;
    }

    TRecordingView view_;
    TMapSettingsStore store_;
    std::optional<TWindowModel> model_;
};

TEST_F(WindowModelTest, FirstRun) {
    TWindowModel& model = Create();
    EXPECT_EQ(view_.caption, "Morvelin v0.14");
    EXPECT_EQ(view_.output, "") << "the layout's memo line is never shown";
    EXPECT_EQ(view_.captions.at(TControl::EditorLabel).first, "1. &Input / indata");
    EXPECT_EQ(view_.captions.at(TControl::EditorLabel).second,
              "Use windows-ini-file-format [Section] etc...");
    EXPECT_EQ(view_.captions.count(TControl::NrUrvalButton), 0u);
    EXPECT_EQ(view_.editor, ExampleDefinitions());
    EXPECT_EQ(view_.position, (TWindowPosition{586, 141}));
    EXPECT_EQ(view_.folder, "c:\\temp\\");
    EXPECT_EQ(view_.colour, TTextColour::WindowText) << "the layout's folder is not checked";
    EXPECT_TRUE(store_.existed) << "the first run leaves an empty store";
    EXPECT_TRUE(store_.values.empty());
    EXPECT_EQ(store_.closeCount, 1);
    EXPECT_FALSE(fs::exists(DefinitionPath()));
    EXPECT_TRUE(view_.messages.empty());

    model.FocusEntered(TControl::SectionBox);
    EXPECT_EQ(ReadBytes(DefinitionPath()), ExampleDefinitions());
    EXPECT_EQ(view_.items, (std::vector<std::string>{"R-Test-1:200", "S-Test-1:500"}));
}

TEST_F(WindowModelTest, DefinitionFileLineBreaksBecomeCrLf) {
    WriteDefinitions("[A]\nXn=2\rYn=1\r\n\n");
    Create();
    EXPECT_EQ(view_.editor, "[A]\r\nXn=2\r\nYn=1\r\n\r\n");
}

// Which handlers a move of the focus runs: leaving the editor writes the file, leaving
// the folder box completes it, entering the section box lists the sections.
TEST_F(WindowModelTest, FocusRule) {
    struct TCase {
        const char* name;
        std::vector<TControl> moves;
        bool fileWritten;
        int itemRefills;
        bool folderCompleted;
    };
    const TCase cases[] = {
        {"editor to button", {TControl::GridButton}, true, 0, false},
        {"editor to itself", {TControl::Editor}, false, 0, false},
        {"editor to section box", {TControl::SectionBox}, true, 1, false},
        {"section box entered twice", {TControl::SectionBox, TControl::SectionBox}, true, 1, false},
        {"in, out and in the section box",
         {TControl::SectionBox, TControl::GridButton, TControl::SectionBox},
         true,
         2,
         false},
        {"into the folder box", {TControl::FolderBox}, true, 0, false},
        {"through the folder box", {TControl::FolderBox, TControl::SaveButton}, true, 0, true},
        {"legend to memo", {TControl::Legend, TControl::OutputMemo}, true, 0, false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(DefinitionPath());
        view_ = TRecordingView();
        view_.folder = "c:/temp";
        TWindowModel& model = Create();
        for (TControl control : c.moves)
            model.FocusEntered(control);
        EXPECT_EQ(fs::exists(DefinitionPath()), c.fileWritten);
        EXPECT_EQ(view_.itemRefills, c.itemRefills);
        EXPECT_EQ(view_.folder,
                  c.folderCompleted ? "c:/temp" + std::string(1, Separator()) : "c:/temp");
        EXPECT_EQ(model.FocusedControl(), c.moves.back());
    }
}

// The folder box is completed with the platform's separator only; the other one does
// not count as trailing.
TEST_F(WindowModelTest, FolderCompletion) {
    struct TCase {
        char separator;
        const char* text;
        const char* completed;
    };
    const TCase cases[] = {
        {'\\', "c:\\temp\\", "c:\\temp\\"},
        {'\\', "c:\\temp", "c:\\temp\\"},
        {'\\', "c:/temp/", "c:/temp/\\"},
        {'\\', "", "\\"},
        {'/', "/tmp/", "/tmp/"},
        {'/', "/tmp", "/tmp/"},
        {'/', "", "/"},
        {'/', "out\\", "out\\/"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(std::string(1, c.separator) + " " + c.text);
        TRecordingView view;
        view.folder = c.text;
        TWindowEnvironment environment = Environment();
        environment.folderSeparator = c.separator;
        TWindowModel model(view, store_, environment);
        view.model = &model;
        model.FocusEntered(TControl::FolderBox);
        model.FocusEntered(TControl::GridButton);
        EXPECT_EQ(view.folder, c.completed);
    }
}

TEST_F(WindowModelTest, FolderColour) {
    TWindowModel& model = Create();
    struct TCase {
        std::string folder;
        TTextColour colour;
    };
    const TCase cases[] = {
        {OutFolder(), TTextColour::WindowText},
        {(dir_ / "out").string(), TTextColour::WindowText},
        {(dir_ / "missing").string(), TTextColour::Red},
        {DefinitionPath().string(), TTextColour::WindowText}, // set below as a file
        {"", TTextColour::Red},
    };
    WriteDefinitions("[A]\r\n");
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.folder);
        view_.folder = c.folder;
        model.FolderBoxChanged();
        const TTextColour expected =
            c.folder == DefinitionPath().string() ? TTextColour::Red : c.colour;
        EXPECT_EQ(view_.colour, expected);
    }
}

TEST_F(WindowModelTest, SettingsAreRestoredAndSaved) {
    store_.values = {{"WinTop", 120},
                     {"WinLeft", 100},
                     {"Use", std::string("S-Test-1:500")},
                     {"Root", (dir_ / "missing").string()}};
    TWindowModel& model = Create();
    EXPECT_EQ(view_.position, (TWindowPosition{100, 120}));
    EXPECT_EQ(view_.section, "S-Test-1:500");
    EXPECT_EQ(view_.folder, (dir_ / "missing").string());
    EXPECT_EQ(view_.colour, TTextColour::Red) << "a restored folder that differs is checked";

    view_.position = {7, -30};
    view_.section = "";
    view_.folder = "";
    store_.values.clear();
    model.WindowClosed();
    EXPECT_EQ(store_.written,
              (std::vector<std::string>{"WinTop", "WinLeft", "Use", "Root", "PictureLeft",
                                        "PictureTop", "PictureWidth", "PictureHeight"}));
    EXPECT_EQ(store_.ReadInteger("WinTop"), -30);
    EXPECT_EQ(store_.ReadInteger("WinLeft"), 7);
    EXPECT_EQ(store_.ReadText("Use"), "");
    EXPECT_EQ(store_.ReadText("Root"), "");
    EXPECT_TRUE(view_.messages.empty());
}

TEST_F(WindowModelTest, SettingsOfAnotherTypeCountAsAbsent) {
    store_.values = {{"WinTop", std::string("120")},
                     {"WinLeft", 40},
                     {"Use", 5},
                     {"Root", std::string("c:\\temp\\")}};
    WriteDefinitions("[Q]\r\n");
    Create();
    EXPECT_EQ(view_.position, (TWindowPosition{40, 141}));
    EXPECT_EQ(view_.section, "");
    EXPECT_EQ(view_.folder, "c:\\temp\\");
    EXPECT_EQ(view_.colour, TTextColour::WindowText) << "the same folder is no change";
    EXPECT_EQ(view_.editor, "[Q]\r\n") << "creation goes on to the definition file";
}

TEST_F(WindowModelTest, SettingsWriteStopsAtTheFirstFailure) {
    TWindowModel& model = Create();
    store_.failingValue = "WinLeft";
    model.WindowClosed();
    EXPECT_EQ(store_.written, std::vector<std::string>{"WinTop"});
    ASSERT_EQ(view_.messages.size(), 1u);
    EXPECT_EQ(view_.messages[0],
              std::make_pair(TMessageKind::Error, std::string("Failed to set data for 'WinLeft'")));
}

TEST_F(WindowModelTest, SettingsStoreThatCannotBeOpenedIsPassedOver) {
    store_.opens = false;
    store_.values = {{"WinTop", 120}};
    TWindowModel& model = Create();
    EXPECT_EQ(view_.position, (TWindowPosition{586, 141}));
    model.WindowClosed();
    EXPECT_TRUE(store_.written.empty());
    EXPECT_TRUE(view_.messages.empty());
}

// Each button writes its file into the folder, named after section, kind and time, and
// shows the file's text in the output memo.
TEST_F(WindowModelTest, TheFiveRequests) {
    struct TCase {
        TControl button;
        const char* file;
        bool plots;
    };
    // SAVE after SAVE/PLOT plots no more: what a button makes depends on that button alone.
    const TCase cases[] = {
        {TControl::GridButton, "R-Test-1200_Blad_080314090507.scr", false},
        {TControl::CrossButton, "R-Test-1200_Kryss_080314090507.scr", false},
        {TControl::PlotButton, "R-Test-1200_Save_080314090507.scr", true},
        {TControl::SaveButton, "R-Test-1200_Save_080314090507.scr", false},
        {TControl::NrUrvalButton, "R-Test-1200_NrUrval_080314090507.txt", false},
    };
    TWindowModel& model = Create();
    view_.section = "R-Test-1:200";
    view_.folder = OutFolder();
    model.FocusEntered(TControl::GridButton); // the editor hands its text to the file first
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.file);
        fs::remove_all(dir_ / "out");
        fs::create_directories(dir_ / "out");
        model.OutputButtonPressed(c.button);
        EXPECT_TRUE(view_.messages.empty());
        EXPECT_EQ(OutFiles(), std::vector<std::string>{c.file});
        const std::string bytes = ReadBytes(dir_ / "out" / c.file);
        EXPECT_EQ(view_.output, bytes);
        EXPECT_EQ(bytes.rfind("; AutoCAD script producer v0.14.0.10\r\n; ", 0), 0u);
        EXPECT_EQ(bytes.find("\r\n-PLOT ") != std::string::npos, c.plots);
        EXPECT_EQ(model.SheetDefinition.Xn, 7);
    }
}

// The index goes where the buttons' files go, in the format picked, and shows in the memo
// in the memo's letters under lines that say where it went, in which format, and for a
// GeoJSON without Crs what a GIS would do with it; declining the format makes nothing, a
// failure shows its box.
TEST_F(WindowModelTest, ExportSheetIndex) {
    TWindowModel& model = Create();
    view_.editor += "[\xC4]\r\nXn=2\r\nYn=1\r\nXd=1\r\nYd=1\r\n";
    view_.section = "\xC4";
    view_.folder = OutFolder();
    model.FocusEntered(TControl::GridButton); // the editor hands its text to the file first
    model.ExportSheetIndexRequested();
    EXPECT_EQ(view_.indexFormatAsked, 1);
    EXPECT_TRUE(OutFiles().empty()) << "no format chosen";
    const struct {
        TIndexFormat format;
        const char* file;
        std::string shownStart;
    } cases[] = {
        {TIndexFormat::Csv, "_Index_080314090507.csv",
         "column,row,label,drawing,selected,xmin,ymin,xmax,ymax\r\n0,0,\xC4"
         "11,\xC4"
         "11,true,"},
        {TIndexFormat::GeoJson, "_Index_080314090507.geojson",
         "{\"type\":\"FeatureCollection\",\"name\":\"\xC4\","},
        {TIndexFormat::Dxf, "_Index_080314090507.dxf", "999\r\n; AutoCAD script producer"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        view_.indexFormat = c.format;
        model.ExportSheetIndexRequested();
        EXPECT_TRUE(view_.messages.empty());
        const std::string bytes = ReadBytes(dir_ / "out" / c.file);
        std::string lines =
            "Sheet index of [\xC4] written to \"" + Cp1252Path(OutFolder() + c.file) +
            "\"\r\nFormat: " + std::string(IndexFormatInfo(c.format).title) + "\r\n";
        if (c.format == TIndexFormat::GeoJson)
            lines += "warning: section [\xC4] has no Crs, so the GeoJSON names no coordinate "
                     "system and a GIS takes its coordinates as WGS 84 degrees, far from where "
                     "the sheets are; add the EPSG code of the drawing's coordinates to the "
                     "section, such as Crs=EPSG:3006\r\n";
        EXPECT_EQ(view_.output.substr(0, lines.size() + c.shownStart.size()), lines + c.shownStart);
        if (c.format == TIndexFormat::Dxf)
            EXPECT_EQ(view_.output, lines + bytes);
        else
            EXPECT_NE(bytes.find("\xC3\x84"), std::string::npos) << "UTF-8 in the file";
    }
    EXPECT_EQ(OutFiles().size(), 3u);
    view_.folder = OutFolder() + "missing" + Separator();
    view_.output = "before";
    model.ExportSheetIndex(TIndexFormat::Csv);
    EXPECT_EQ(view_.output, "before") << "nothing written, nothing said to be";
    ASSERT_EQ(view_.messages.size(), 1u);
    EXPECT_EQ(view_.messages[0].second.rfind("Cannot create file \"", 0), 0u);
}

// A folder whose name Windows-1252 cannot hold gets the file, not the folder named by
// the header's "?" copy; the memo's first line says that the header names it so, in the
// command line's words. A name Windows-1252 holds gets the file's text alone.
TEST_F(WindowModelTest, AFolderOfAnyNameGetsTheFile) {
#ifdef _WIN32
    constexpr bool windows = true;
#else
    constexpr bool windows = false;
#endif
    const struct {
        std::string name; // native: UTF-8, or the file system's bytes
        bool exact;
        bool posixOnly; // not a name Windows allows
    } cases[] = {
        {"\xD0\xB4\xD0\xB8\xD1\x80", false, false},                         // Cyrillic
        {"\xCE\xA7\xCE\xAC\xCF\x81\xCF\x84\xCE\xB7\xCF\x82", false, false}, // Greek
        {"Bia\xC5\x82ystok", false, false},                                 // Polish
        {"\xE5\x9B\xB3\xE9\x9D\xA2", false, false},                         // CJK
        {"\xF0\x9F\x93\x90", false, false},                                 // an emoji
        {"raw\xFF", false, true},                                           // not UTF-8
        {"V\xC3\xA4g", true, false},                                        // Windows-1252 holds it
    };
    TWindowModel& model = Create();
    view_.section = "R-Test-1:200";
    model.FocusEntered(TControl::GridButton);
    for (const auto& c : cases) {
        if (windows && c.posixOnly) continue;
        SCOPED_TRACE(Cp1252Path(c.name));
        const std::string asked = NativePathOf(dir_) + Separator() + c.name + Separator();
        fs::create_directories(FileSystemPath(asked));
        // Windows allows no "?" in a name: there, no other folder can be the header's copy.
        const std::string decoy =
            NativePathOf(dir_) + Separator() + NativePath(Cp1252Path(c.name)) + Separator();
        if (!windows && !c.exact) fs::create_directories(decoy);
        view_.folder = asked;
        model.FolderBoxChanged();
        EXPECT_EQ(view_.colour, TTextColour::WindowText);
        view_.messages.clear();
        model.OutputButtonPressed(TControl::GridButton);
        const std::string file = asked + "R-Test-1200_Blad_080314090507.scr";
        const std::string bytes = ReadBytes(FileSystemPath(file));
        ASSERT_FALSE(bytes.empty());
        const std::string line =
            c.exact ? "" : "warning: " + InexactPathLineMessage(Cp1252Path(file)) + "\r\n";
        EXPECT_EQ(view_.output, line + bytes);
        EXPECT_TRUE(view_.messages.empty());
        if (!windows && !c.exact) {
            EXPECT_TRUE(fs::is_empty(decoy));
        }
    }
}

TEST_F(WindowModelTest, RequestFailures) {
    TWindowModel& model = Create();
    WriteDefinitions("[NoCross]\r\nXs=0\r\n[R]\r\n");

    // A cross spacing of 0: nothing written, nothing said, the memo unchanged.
    view_.section = "NoCross";
    view_.folder = OutFolder();
    view_.output = "before";
    model.OutputButtonPressed(TControl::CrossButton);
    EXPECT_EQ(view_.output, "before");
    EXPECT_TRUE(OutFiles().empty());
    EXPECT_TRUE(view_.messages.empty());

    // A missing folder: the memo shows the text, then the error box names the full path.
    view_.section = "R";
    view_.folder = (dir_ / "missing").string() + Separator();
    model.OutputButtonPressed(TControl::NrUrvalButton);
    ASSERT_EQ(view_.messages.size(), 1u);
    EXPECT_EQ(view_.messages[0].first, TMessageKind::Error);
    const std::string path = view_.folder + "R_NrUrval_080314090507.txt";
    EXPECT_EQ(view_.messages[0].second.rfind("Cannot create file \"" + path + "\". ", 0), 0u)
        << view_.messages[0].second;
    EXPECT_EQ(view_.messages[0].second.back(), '.');
    // The memo behind the box says first that nothing was saved, and why, on one line;
    // the text that was not saved follows.
    const std::string notSaved = "error: nothing was saved: " + view_.messages[0].second + "\r\n";
    EXPECT_EQ(view_.output.substr(0, notSaved.size()), notSaved);
    EXPECT_EQ(view_.output.find_first_of("\r\n"), notSaved.size() - 2);
    EXPECT_NE(view_.output.find("\r\n; Textfile saved: " + path + "\r\n"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir_ / "missing"));
}

TEST_F(WindowModelTest, EmptySectionKeepsThePreviousValues) {
    WriteDefinitions("[A]\r\nXn=3\r\n");
    TWindowModel& model = Create();
    view_.folder = OutFolder();
    view_.section = "A";
    model.OutputButtonPressed(TControl::NrUrvalButton);
    view_.section = "";
    WriteDefinitions("[A]\r\nXn=5\r\n");
    model.OutputButtonPressed(TControl::NrUrvalButton);
    EXPECT_EQ(model.SheetDefinition.Xn, 3);
}

TEST_F(WindowModelTest, HelpPage) {
    TWindowModel& model = Create();
    view_.output = "one\r\ntwo\r\n";
    model.HelpLabelClicked();
    EXPECT_EQ(view_.output, "Linking help page, wait...\r\n");
    model.HelpKeyPressed();
    EXPECT_EQ(view_.opened, (std::vector<std::string>{"/program/help.html", "/program/help.html"}));
}

// A folder, or a file the reader refuses, is reported as an unreadable file: the
// examples stay in the editor, and the folder is moved aside before they are saved.
TEST_F(WindowModelTest, DefinitionFileThatIsAFolder) {
    fs::create_directories(DefinitionPath());
    TWindowModel& model = Create();
    EXPECT_EQ(view_.editor, ExampleDefinitions());
    ASSERT_EQ(view_.messages.size(), 1u);
    EXPECT_EQ(view_.messages[0].second.rfind("Cannot open file \"" + DefinitionPath().string() +
                                                 "\". It is a folder, not a file.",
                                             0),
              0u)
        << view_.messages[0].second;
    EXPECT_TRUE(model.DefinitionFileUnreadable());
    model.FocusEntered(TControl::SectionBox);
    EXPECT_EQ(ReadBytes(DefinitionPath()), ExampleDefinitions());
    EXPECT_TRUE(fs::is_directory(DefinitionPath().string() + ".unreadable-080314090507"));
}

TEST_F(WindowModelTest, DefinitionFileInUtf8IsShownDecodedAndSavedAsWindows1252) {
    WriteDefinitions("\xEF\xBB\xBF[V\xC3\xA4g]\r\nLayL=L\xC3\xB6k\r\n");
    TWindowModel& model = Create();
    EXPECT_EQ(view_.editor, "[V\xE4g]\r\nLayL=L\xF6k\r\n");
    model.FocusEntered(TControl::GridButton);
    EXPECT_EQ(ReadBytes(DefinitionPath()), "[V\xE4g]\r\nLayL=L\xF6k\r\n");
}

TEST_F(WindowModelTest, SectionBoxIsMarkedForASectionNotInTheFile) {
    WriteDefinitions("[Kv-Norr-1:500]\r\nXn=2\r\n");
    TWindowModel& model = Create();
    EXPECT_EQ(view_.sectionColour, TTextColour::WindowText) << "an empty box is not marked";
    view_.section = "Kv-Nor-1:500";
    model.SectionTextChanged();
    EXPECT_EQ(view_.sectionColour, TTextColour::Red);
    EXPECT_NE(view_.sectionHint.find("did you mean [Kv-Norr-1:500]?"), std::string::npos)
        << view_.sectionHint;
    view_.section = "kv-norr-1:500";
    model.SectionTextChanged();
    EXPECT_EQ(view_.sectionColour, TTextColour::WindowText);
    EXPECT_EQ(view_.sectionHint, "");

    // Adding the section in the editor and leaving it clears the mark.
    view_.section = "Ny";
    model.SectionTextChanged();
    EXPECT_EQ(view_.sectionColour, TTextColour::Red);
    view_.editor += "[Ny]\r\nXnn=1\r\n";
    model.FocusEntered(TControl::SectionBox);
    EXPECT_EQ(view_.sectionColour, TTextColour::WindowText);
    ASSERT_NE(view_.marks, nullptr);
    EXPECT_EQ(view_.marks->LinesBetween(1, 100), std::vector<std::size_t>{4});
}

// Leaving the section box while its section is missing puts the reason in the memo,
// where the keyboard and screen readers reach it.
TEST_F(WindowModelTest, LeavingTheSectionBoxWithAMissingSectionTellsWhyInTheMemo) {
    WriteDefinitions("[Kv-Norr-1:500]\r\nXn=2\r\n");
    const struct {
        const char* name;
        std::string section;
        TControl from, to;
        bool reasonShown;
    } cases[] = {
        {"missing, left for the folder box", "Kv-Nor-1:500", TControl::SectionBox,
         TControl::FolderBox, true},
        {"missing, left for a button", "Kv-Nor-1:500", TControl::SectionBox, TControl::GridButton,
         true},
        {"in the file", "Kv-Norr-1:500", TControl::SectionBox, TControl::FolderBox, false},
        {"empty", "", TControl::SectionBox, TControl::FolderBox, false},
        {"missing, entered", "Kv-Nor-1:500", TControl::FolderBox, TControl::SectionBox, false},
        {"missing, focus stays", "Kv-Nor-1:500", TControl::SectionBox, TControl::SectionBox, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        view_ = TRecordingView();
        TWindowModel& model = Create();
        model.FocusEntered(c.from);
        view_.section = c.section;
        model.SectionTextChanged();
        view_.output = "before\r\n";
        model.FocusEntered(c.to);
        EXPECT_EQ(view_.output, c.reasonShown ? view_.sectionHint + "\r\n" : "before\r\n");
        if (c.reasonShown) {
            EXPECT_NE(view_.output.find("did you mean [Kv-Norr-1:500]?"), std::string::npos);
        }
    }
}

} // namespace

namespace {

TEST_F(WindowModelTest, ClosingSavesEditsNotYetSaved) {
    WriteDefinitions("[Old]\r\n");
    TWindowModel& model = Create();
    EXPECT_TRUE(model.CloseRequested());
    fs::remove(DefinitionPath());
    EXPECT_TRUE(model.CloseRequested());
    EXPECT_FALSE(fs::exists(DefinitionPath())) << "nothing was edited, nothing is written";

    view_.editor = "[Old]\r\nXn=2\r\n";
    EXPECT_TRUE(model.CloseRequested());
    EXPECT_EQ(ReadBytes(DefinitionPath()), "[Old]\r\nXn=2\r\n");
    EXPECT_TRUE(view_.messages.empty());
}

// The session ends with the window open (log off, shut down, quit): the edits are saved as
// closing saves them, then the settings; nothing is refused, and running it again (the
// query, then the end itself) writes nothing twice and asks nothing again.
TEST_F(WindowModelTest, SessionEndKeepsTheEditsAndTheSettings) {
    WriteDefinitions("[Old]\r\n");
    TWindowModel& model = Create();
    view_.editor += "Xn=7\r\n";
    view_.section = "Old";
    store_.values.clear();
    model.SessionEnding();
    EXPECT_EQ(ReadBytes(DefinitionPath()), "[Old]\r\nXn=7\r\n");
    EXPECT_EQ(store_.ReadText("Use"), "Old");
    EXPECT_TRUE(view_.messages.empty());
    fs::remove(DefinitionPath());
    model.SessionEnding();
    EXPECT_FALSE(fs::exists(DefinitionPath())) << "saved text is not written again";

    // A file that cannot be written: the user is told once, the settings are kept.
    TWindowEnvironment environment = Environment();
    environment.definitionFile = (dir_ / "missing" / "morvelin.ini").string();
    TWindowModel failing(view_, store_, environment);
    view_.model = &failing;
    failing.WindowOpened();
    view_.editor += "[New]\r\n";
    view_.section = "New";
    store_.values.clear();
    failing.SessionEnding();
    failing.SessionEnding();
    ASSERT_EQ(view_.messages.size(), 1u);
    EXPECT_EQ(view_.messages[0].second.rfind("Cannot create file \"", 0), 0u);
    EXPECT_EQ(store_.ReadText("Use"), "New");
}

TEST_F(WindowModelTest, ClosingWhenTheEditsCannotBeSaved) {
    TWindowEnvironment environment = Environment();
    environment.definitionFile = (dir_ / "missing" / "morvelin.ini").string();
    TWindowModel model(view_, store_, environment);
    view_.model = &model;
    model.WindowOpened();
    view_.editor += "[New]\r\n";
    EXPECT_FALSE(model.CloseRequested()) << "the window stays open with the edits";
    ASSERT_EQ(view_.messages.size(), 1u);
    EXPECT_EQ(view_.messages[0].second.rfind("Cannot create file \"", 0), 0u);
    EXPECT_TRUE(model.CloseRequested()) << "closing again closes: the user has been told";
    view_.editor += "[Newer]\r\n";
    EXPECT_FALSE(model.CloseRequested()) << "new edits are tried again";
}

} // namespace

namespace {

// The memo's preview and F5 open the picture window on the section box's section, the
// memo's as the kind of the last script made; the picture follows the editor and the
// section box, and its place is kept with the other settings.
TEST_F(WindowModelTest, PictureWindow) {
    store_.values = {{"PictureLeft", 900}, {"PictureTop", 30}, {"PictureHeight", 700}};
    TRecordingPictureView pictureView;
    model_.emplace(view_, store_, Environment());
    view_.model = &*model_;
    TPictureModel picture(pictureView, *model_, TPictureEnvironment{});
    TWindowModel& model = *model_;
    model.AttachPicture(&picture);
    model.WindowOpened();
    EXPECT_EQ(pictureView.place, (TWindowPlace{900, 30, 800, 700}));
    EXPECT_FALSE(pictureView.shown);

    view_.section = "R-Test-1:200";
    view_.folder = OutFolder();
    const struct {
        const char* name;
        std::optional<TControl> made;
        bool fromMemo;
        TOutputKindId shown;
    } cases[] = {
        {"nothing made yet", std::nullopt, true, TOutputKindId::Grid},
        {"after crosses", TControl::CrossButton, true, TOutputKindId::Cross},
        {"F5 keeps the kind", std::nullopt, false, TOutputKindId::Cross},
        {"the cell list draws its grid", TControl::NrUrvalButton, true, TOutputKindId::Grid},
        {"after a save", TControl::SaveButton, true, TOutputKindId::Save},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.made) model.OutputButtonPressed(*c.made);
        if (c.fromMemo)
            model.PreviewLastOutput();
        else
            model.PictureRequested();
        ASSERT_TRUE(pictureView.Settle(picture));
        EXPECT_TRUE(pictureView.shown);
        EXPECT_EQ(picture.Kind(), c.shown);
        ASSERT_NE(picture.Scene(), nullptr) << picture.Message();
        EXPECT_EQ(picture.Scene()->options.section, "R-Test-1:200");
    }

    // Typing in the editor, or in the section box, draws again once typing pauses.
    pictureView.timerStarts.clear();
    view_.editor += "x";
    model.EditorChanged();
    view_.section = "S-Test-1:500";
    model.SectionTextChanged();
    EXPECT_EQ(pictureView.timerStarts.size(), 2u);

    pictureView.place = {5, 6, 300, 200};
    store_.values.clear();
    model.WindowClosed();
    EXPECT_EQ(store_.written,
              (std::vector<std::string>{"WinTop", "WinLeft", "Use", "Root", "PictureLeft",
                                        "PictureTop", "PictureWidth", "PictureHeight"}));
    EXPECT_EQ(store_.ReadInteger("PictureLeft"), 5);
    EXPECT_EQ(store_.ReadInteger("PictureTop"), 6);
    EXPECT_EQ(store_.ReadInteger("PictureWidth"), 300);
    EXPECT_EQ(store_.ReadInteger("PictureHeight"), 200);
    model_.reset();
}

// The picture window's "Export sheet index..." is the memo's: the format asked, the index
// of the section box's section into the folder box's folder, shown in the memo. Edits
// made while the editor keeps the focus (the picture shows them) are saved and indexed;
// declining the format saves and writes nothing.
TEST_F(WindowModelTest, ExportSheetIndexFromThePictureWindow) {
    WriteDefinitions(ExampleDefinitions());
    TWindowModel& model = Create();
    TRecordingPictureView pictureView;
    TPictureModel picture(pictureView, model, TPictureEnvironment{});
    model.AttachPicture(&picture);
    view_.editor += "[B]\r\nXn=3\r\nYn=2\r\nXd=10\r\nYd=10\r\n";
    model.EditorChanged();
    view_.section = "B";
    view_.folder = OutFolder();
    const auto item = std::find_if(PictureMenu.begin(), PictureMenu.end(), [](const auto& i) {
        return i.command == TPictureCommand::ExportSheetIndex;
    });
    ASSERT_NE(item, PictureMenu.end());
    EXPECT_EQ(item->caption, ExportSheetIndexCaption);

    picture.MenuCommand(*item);
    EXPECT_EQ(view_.indexFormatAsked, 1);
    EXPECT_TRUE(OutFiles().empty());
    EXPECT_EQ(ReadBytes(DefinitionPath()), ExampleDefinitions()) << "declined: nothing saved";

    view_.indexFormat = TIndexFormat::Csv;
    picture.MenuCommand(*item);
    EXPECT_TRUE(view_.messages.empty()) << view_.messages[0].second;
    EXPECT_EQ(ReadBytes(DefinitionPath()), view_.editor);
    ASSERT_EQ(OutFiles(), std::vector<std::string>{"B_Index_080314090507.csv"});
    const std::string bytes = ReadBytes(dir_ / "out" / "B_Index_080314090507.csv");
    EXPECT_EQ(view_.output, "Sheet index of [B] written to \"" +
                                Cp1252Path(OutFolder() + "B_Index_080314090507.csv") +
                                "\"\r\nFormat: CSV table (.csv)\r\n" + bytes);
    EXPECT_EQ(std::count(bytes.begin(), bytes.end(), '\n'), 1 + 3 * 2) << bytes;
}

} // namespace

// The marks follow typing after the picture's pause, not at each keystroke and not only
// when the editor is left.
TEST_F(WindowModelTest, MarksFollowTypingOnceItPauses) {
    WriteDefinitions("[A]\r\nXnn=1\r\nYn=2\r\n");
    TWindowModel& model = Create();
    ASSERT_EQ(view_.marks->LinesBetween(1, 10), std::vector<std::size_t>{2});
    const auto shown = view_.marks;

    view_.editor = "[A]\r\nXn=1\r\nYn=2\r\n"; // the mistake corrected
    model.EditorChanged();
    view_.editor = "[A]\r\nXn=1\r\nYn=2\r\nYnn=3\r\n"; // and another one typed
    model.EditorChanged();
    EXPECT_EQ(view_.marksTimers, (std::vector<int>{PictureRedrawDelayMs, PictureRedrawDelayMs}));
    EXPECT_EQ(view_.marks, shown) << "no check between two keystrokes";

    model.MarksTimerFired();
    EXPECT_EQ(view_.marks->LinesBetween(1, 10), std::vector<std::size_t>{4});
    EXPECT_NE(view_.marks->TextOn(4).find("Ynn"), std::string::npos) << view_.marks->TextOn(4);
    const auto fresh = view_.marks;
    model.MarksTimerFired();
    EXPECT_EQ(view_.marks, fresh) << "nothing typed since: not checked again";
    EXPECT_EQ(ReadBytes(DefinitionPath()), "[A]\r\nXnn=1\r\nYn=2\r\n") << "typing saves nothing";
}

// A text too large to check at every pause: its marks follow when the editor is left, or
// at F8, and typing starts no timer.
TEST_F(WindowModelTest, MarksOfALargeTextFollowWhenTheEditorIsLeft) {
    std::string large = "[A]\r\nXnn=1\r\n";
    large += std::string(MarksFollowTypingBytes, ';');
    large += "\r\n";
    WriteDefinitions(large);
    TWindowModel& model = Create();
    ASSERT_EQ(view_.marks->LinesBetween(1, 10), std::vector<std::size_t>{2});
    model.FocusEntered(TControl::Editor);
    view_.editor.replace(5, 4, "Xn="); // corrected
    model.EditorChanged();
    EXPECT_TRUE(view_.marksTimers.empty());
    model.FocusEntered(TControl::FolderBox);
    EXPECT_EQ(view_.marks->Count(), 0u);
}

// F8 and Shift+F8 go from the caret's line to the next and previous marked line, round
// past the ends, and the memo tells that line's findings.
TEST_F(WindowModelTest, MarkKeysMoveToMarkedLinesAndTellWhy) {
    WriteDefinitions("[A]\r\nXnn=1\r\nYn=2\r\n[B]\r\nYn=x\r\nYnn=1\r\n");
    TWindowModel& model = Create();
    const TEditorMarks& marks = model.EditorMarks();
    ASSERT_EQ(marks.LinesBetween(1, 10), (std::vector<std::size_t>{2, 5, 6}));

    const struct {
        std::size_t caret;
        bool forward;
        std::size_t to;
        std::size_t ordinal;
    } cases[] = {
        {1, true, 2, 1},  {2, true, 5, 2},  {3, true, 5, 2},  {6, true, 2, 1},
        {6, false, 5, 2}, {5, false, 2, 1}, {2, false, 6, 3}, {1, false, 6, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE("caret on line " + std::to_string(c.caret) +
                     (c.forward ? ", F8" : ", Shift+F8"));
        view_.caretLine = c.caret;
        view_.shownLines.clear();
        c.forward ? model.NextMarkKeyPressed() : model.PreviousMarkKeyPressed();
        EXPECT_EQ(view_.shownLines, std::vector<std::size_t>{c.to});
        std::string told;
        for (const std::string& text : marks.TextsOn(c.to))
            told += "line " + std::to_string(c.to) + " (marked line " + std::to_string(c.ordinal) +
                    " of 3): " + text + "\r\n";
        EXPECT_EQ(view_.output, told);
    }

    // Just typed, before the pause: the key goes by the text as it is.
    view_.editor = "[A]\r\nXn=1\r\nYn=2\r\n[B]\r\nYn=1\r\nYnn=1\r\n";
    model.EditorChanged();
    view_.caretLine = 1;
    view_.shownLines.clear();
    model.NextMarkKeyPressed();
    EXPECT_EQ(view_.shownLines, std::vector<std::size_t>{6});

    view_.editor = "[A]\r\nXn=1\r\n";
    model.EditorChanged();
    view_.shownLines.clear();
    model.PreviousMarkKeyPressed();
    EXPECT_TRUE(view_.shownLines.empty());
    EXPECT_EQ(view_.output, "No line of the definitions is marked.\r\n");
    EXPECT_TRUE(view_.messages.empty());
}

// A large definition file goes into an editor that takes it piece by piece: a first screen
// at once, the rest from a timer, while the editor refuses edits and says it is loading.
// Whatever happens before the last piece writes nothing over the file, and once all is in
// the editor is marked and editable as after any open.
TEST_F(WindowModelTest, ALargeFileGoesIntoTheEditorPieceByPiece) {
    std::string large;
    for (int i = 0; large.size() < 40 * 1024; ++i)
        large += "[S" + std::to_string(i) + "]\r\nXn=1\r\nYnn=2\r\n";
    WriteDefinitions(large);
    view_.piecewise = true;
    TWindowModel& model = Create();
    const std::size_t shownAtOnce = view_.editor.size();
    EXPECT_GT(shownAtOnce, 0u);
    EXPECT_LT(shownAtOnce, large.size());
    EXPECT_EQ(large.compare(0, shownAtOnce, view_.editor), 0);
    EXPECT_TRUE(model.EditorLoading());
    EXPECT_TRUE(view_.readOnly);
    EXPECT_EQ(view_.fillTimers, std::vector<int>{0});
    EXPECT_NE(view_.captions[TControl::EditorLabel].first.find("(loading "), std::string::npos);
    EXPECT_EQ(view_.marks, nullptr) << "marked once all of it is in";

    // Leaving the editor, a request, closing and the session's end write nothing meanwhile,
    // and F8 says why there is nothing to go to yet.
    fs::remove(DefinitionPath());
    model.FocusEntered(TControl::Editor);
    model.FocusEntered(TControl::FolderBox);
    EXPECT_TRUE(model.CloseRequested());
    model.SessionEnding();
    EXPECT_FALSE(fs::exists(DefinitionPath())) << "a half-loaded text was written";
    model.NextMarkKeyPressed();
    EXPECT_NE(view_.output.find("still being loaded"), std::string::npos) << view_.output;
    EXPECT_TRUE(view_.shownLines.empty());
    EXPECT_EQ(model.PictureSource().definitions, large) << "the picture draws the whole file";
    // Nor does a choice made in the picture window (Ctrl+click, the area's menu items).
    const std::string partial = view_.editor;
    EXPECT_TRUE(model.SetSectionKeys("S0", {{"NrUrval", "A1,"}}));
    EXPECT_EQ(view_.editor, partial);
    EXPECT_NE(view_.output.find("editor takes changes once"), std::string::npos) << view_.output;
    WriteDefinitions(large);

    std::size_t pieces = 0;
    while (model.EditorLoading() && pieces < 1000) {
        model.EditorFillTimerFired();
        ++pieces;
    }
    EXPECT_GT(pieces, 1u);
    EXPECT_EQ(view_.editor, large);
    EXPECT_EQ(view_.fillTimers.size(), pieces) << "one timer for each piece after the first";
    EXPECT_TRUE(view_.marksTimers.empty()) << "the fill's changes are no typing";
    EXPECT_FALSE(view_.readOnly);
    EXPECT_EQ(view_.captions[TControl::EditorLabel].first, "1. &Input / indata");
    ASSERT_NE(view_.marks, nullptr);
    EXPECT_EQ(view_.marks->LinesBetween(1, 6), (std::vector<std::size_t>{3, 6}));
    model.EditorFillTimerFired(); // a late timer does nothing
    EXPECT_EQ(view_.editor, large);

    // Now typing is the user's: saved when the editor is left.
    model.FocusEntered(TControl::Editor);
    view_.editor += "[Typed]\r\n";
    model.EditorChanged();
    model.FocusEntered(TControl::FolderBox);
    EXPECT_EQ(ReadBytes(DefinitionPath()), large + "[Typed]\r\n");
    EXPECT_TRUE(view_.messages.empty());
}

// A small file goes in at once, whatever the editor; a large one too into an editor that
// takes it at once.
TEST_F(WindowModelTest, ASmallFileOrAQuickEditorTakesTheTextAtOnce) {
    std::string large;
    for (int i = 0; large.size() < 40 * 1024; ++i)
        large += "[S" + std::to_string(i) + "]\r\n";
    for (const bool piecewise : {false, true})
        for (const std::string& text : {std::string("[A]\r\nXn=1\r\n"), large}) {
            if (piecewise && text == large) continue;
            SCOPED_TRACE(std::to_string(text.size()) + (piecewise ? " bytes, in pieces" : ""));
            WriteDefinitions(text);
            view_ = TRecordingView();
            view_.piecewise = piecewise;
            TWindowModel& model = Create();
            EXPECT_EQ(view_.editor, text);
            EXPECT_FALSE(model.EditorLoading());
            EXPECT_FALSE(view_.readOnly);
            EXPECT_TRUE(view_.fillTimers.empty());
        }
}
