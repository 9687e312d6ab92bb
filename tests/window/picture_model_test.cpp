// The picture window's model driven through a recording view: the live redraw from the
// editor's text, dropped stale builds, the view's zoom, pan and fit, the foot bar, the
// messages shown instead of a picture and the SVG for the browser.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "base/Conversions.h"
#include "definitions/IniFile.h"
#include "preview/PictureScene.h"
#include "preview/PreviewOptions.h"
#include "scripts/AreaSelection.h"
#include "scripts/DefinitionCheck.h"
#include "tests/support/TempFolderTest.h"
#include "tests/window/RecordingPictureView.h"
#include "window/PictureFootBar.h"

namespace fs = std::filesystem;

namespace {

// Two by two cells of 1000 x 500 from the origin, a cross every 250.
constexpr std::string_view Definitions = "[A]\r\nXd=1000\r\nYd=500\r\nXn=2\r\nYn=2\r\n"
                                         "Xs=250\r\nYs=250\r\n";

// The definitions with `columns` columns.
std::string WithColumns(int columns) {
    std::string text(Definitions);
    text.replace(text.find("Xn=2"), 4, "Xn=" + std::to_string(columns));
    return text;
}

class PictureModelTest : public TTempFolderTest {
protected:
    PictureModelTest() {
        host_.source = {std::string(Definitions), "A"};
        TPictureEnvironment environment;
        environment.requestContext.now = [] { return TDateTime{2008, 3, 14, 9, 5, 7}; };
        environment.previewFile = (dir_ / "preview.svg").string();
        model_.emplace(view_, host_, environment);
    }

    // Opens the window and waits for its first picture.
    TPictureModel& Opened(std::optional<TOutputKindId> kind = std::nullopt) {
        model_->Open(kind);
        EXPECT_TRUE(view_.Settle(*model_));
        return *model_;
    }

    std::int32_t ColumnsDrawn() const {
        const TPictureScene* scene = model_->Scene();
        return scene && scene->options.grid ? scene->options.grid->xn : -1;
    }

    TRecordingPictureView view_;
    TRecordingPictureHost host_;
    std::optional<TPictureModel> model_;
};

TEST_F(PictureModelTest, OpeningDrawsTheSectionBoxsSectionAsAGrid) {
    TPictureModel& model = Opened();
    EXPECT_TRUE(view_.shown);
    EXPECT_EQ(view_.checked, TOutputKindId::Grid);
    EXPECT_EQ(view_.title, "[A] Rutn\xE4t / Grid");
    EXPECT_EQ(ColumnsDrawn(), 2);
    EXPECT_EQ(model.Message(), "");
    EXPECT_GT(view_.invalidated, 0);
    // Fitted: the whole grid is in view.
    const TViewTransform fit = model.Transform();
    for (const TPoint corner : {TPoint{0, 0}, TPoint{2000, 1000}}) {
        const TPoint at = fit.ToView(corner);
        EXPECT_TRUE(at.x >= 0 && at.x <= view_.width && at.y >= 0 && at.y <= view_.height);
    }
}

TEST_F(PictureModelTest, TypingRedrawsOncePausedAndOnlyWhileShown) {
    model_->SourceChanged();
    EXPECT_TRUE(view_.timerStarts.empty()) << "no work for a closed window";
    TPictureModel& model = Opened();
    EXPECT_TRUE(view_.timerStarts.empty()) << "opening draws at once";

    host_.source.definitions = WithColumns(3);
    model.SourceChanged();
    model.SourceChanged();
    EXPECT_EQ(view_.timerStarts, (std::vector<int>{300, 300})) << "each change restarts it";
    EXPECT_EQ(ColumnsDrawn(), 2) << "nothing is built before the pause";
    model.RedrawTimerFired();
    ASSERT_TRUE(view_.Settle(model));
    EXPECT_EQ(ColumnsDrawn(), 3);

    host_.source.section = "";
    model.SourceChanged();
    model.RedrawTimerFired();
    ASSERT_TRUE(view_.Settle(model));
    EXPECT_EQ(model.Scene(), nullptr);
    EXPECT_EQ(view_.title, "Rutn\xE4t / Grid");
}

// A build overtaken by a newer change never reaches the window, whether it was cancelled
// on the worker or finished first.
TEST_F(PictureModelTest, OvertakenBuildsAreDropped) {
    host_.source.section = "Missing";
    model_->Open();
    host_.source.section = "A";
    model_->RedrawTimerFired();
    host_.source.definitions = WithColumns(5);
    model_->RedrawTimerFired();
    ASSERT_TRUE(view_.Settle(*model_));
    EXPECT_EQ(ColumnsDrawn(), 5);
    for (const std::string& message : view_.messages)
        EXPECT_EQ(message, "");
}

// What is shown instead of a picture, and the kind that draws nothing.
TEST_F(PictureModelTest, MessagesInsteadOfAPicture) {
    const struct {
        const char* name;
        std::string definitions, section;
        TOutputKindId kind;
        std::string message;
    } cases[] = {
        {"no section chosen", std::string(Definitions), "", TOutputKindId::Grid,
         "Choose a section in the section box of the main window to see its picture."},
        {"no such section", std::string(Definitions), "B", TOutputKindId::Grid,
         *MissingSectionFinding(Definitions, "B")},
        {"no crosses", "[A]\r\nXd=1000\r\nYd=500\r\nXs=0\r\n", "A", TOutputKindId::Cross,
         "The definitions ask for no crosses: the cross spacing Xs or Ys is 0."},
        // Refused by the script's line count before it is made, for every kind alike: a
        // grid of 400,000 cells (some 130 MB of script) as a huge save script.
        {"a grid script too large", "[A]\r\nXd=10\r\nYd=10\r\nXn=1000\r\nYn=400\r\n", "A",
         TOutputKindId::Grid, "The script is too large to draw (3207028 lines; at most 2500000)"},
        {"a save script too large", "[A]\r\nXd=10\r\nYd=10\r\nXn=100000\r\nYn=100000\r\n", "A",
         TOutputKindId::Save,
         "The script is too large to draw (130000000011 lines; at most 2500000)"},
        {"a generator's error", "[A]\r\nXd=10\r\nYd=10\r\nDwgFormat=%d\r\n", "A",
         TOutputKindId::Save, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        host_.source = {c.definitions, c.section};
        model_->Open(c.kind);
        ASSERT_TRUE(view_.Settle(*model_));
        EXPECT_EQ(model_->Scene(), nullptr);
        if (c.message.empty())
            EXPECT_NE(model_->Message(), "");
        else
            EXPECT_EQ(model_->Message(), c.message);
        EXPECT_EQ(view_.message, model_->Message());
    }
    host_.source = {std::string(Definitions), "A"};
    model_->Open(TOutputKindId::Grid);
    ASSERT_TRUE(view_.Settle(*model_));
    EXPECT_NE(model_->Scene(), nullptr);
    EXPECT_EQ(view_.message, "") << "a picture clears the message";
}

TEST_F(PictureModelTest, KindsFromTheMenu) {
    TPictureModel& model = Opened();
    for (const TPictureMenuItem& item : PictureMenu) {
        if (item.command != TPictureCommand::ShowKind) continue;
        SCOPED_TRACE(item.caption);
        model.MenuCommand(item);
        ASSERT_TRUE(view_.Settle(model));
        EXPECT_EQ(model.Kind(), *item.kind);
        EXPECT_EQ(view_.checked, *item.kind);
        ASSERT_NE(model.Scene(), nullptr);
        EXPECT_EQ(model.Scene()->options.title,
                  PreviewOptionsFor(*item.kind, TSheetDefinition{}, "A").title);
        EXPECT_NE(view_.title.find("[A] "), std::string::npos);
    }
    model.Open(TOutputKindId::CellList);
    ASSERT_TRUE(view_.Settle(model));
    EXPECT_EQ(model.Kind(), TOutputKindId::Grid) << "the cell list draws as its grid";
}

// The wheel zooms at the pointer: the drawing point under it stays under it.
TEST_F(PictureModelTest, WheelZoomsAtThePointer) {
    TPictureModel& model = Opened();
    const double fitScale = model.Transform().scale;
    const struct {
        TPoint at;
        double steps;
    } cases[] = {{{400, 300}, 1}, {{10, 590}, 3}, {{790, 5}, -2}, {{123.5, 77.25}, 0.5}};
    for (const auto& c : cases) {
        const TPoint before = model.Transform().ToDrawing(c.at);
        const double scale = model.Transform().scale;
        model.WheelTurned(c.at, c.steps);
        const TPoint after = model.Transform().ToDrawing(c.at);
        EXPECT_NEAR(after.x, before.x, 1e-9 * std::abs(before.x) + 1e-9);
        EXPECT_NEAR(after.y, before.y, 1e-9 * std::abs(before.y) + 1e-9);
        EXPECT_NEAR(model.Transform().scale, scale * std::pow(1.25, c.steps), 1e-12 * scale);
    }
    // Spinning on stays within reach of the whole picture.
    model.WheelTurned({400, 300}, 1000);
    EXPECT_NEAR(model.Transform().scale, fitScale * 1e6, fitScale);
    model.WheelTurned({400, 300}, -10000);
    EXPECT_NEAR(model.Transform().scale, fitScale / 16, fitScale * 1e-9);
    model.WheelTurned({400, 300}, std::nan(""));
    EXPECT_TRUE(std::isfinite(model.Transform().scale));
}

TEST_F(PictureModelTest, DragPansHomeFitsResizeKeepsTheCentre) {
    TPictureModel& model = Opened();
    const TViewTransform fit = model.Transform();
    model.WheelTurned({100, 100}, 2);
    model.Dragged(30, -20);
    const TViewTransform moved = model.Transform();
    EXPECT_EQ(moved.scale, fit.scale * 1.5625);

    // The centre stays at the centre of a resized canvas, at the same scale.
    const TPoint centre = moved.ToDrawing({400, 300});
    view_.width = 1000;
    view_.height = 400;
    model.Resized({1000, 400});
    const TPoint after = model.Transform().ToDrawing({500, 200});
    EXPECT_NEAR(after.x, centre.x, 1e-9);
    EXPECT_NEAR(after.y, centre.y, 1e-9);
    EXPECT_EQ(model.Transform().scale, moved.scale);

    // A change of the definitions keeps the view the user chose.
    host_.source.definitions = WithColumns(3);
    model.RedrawTimerFired();
    ASSERT_TRUE(view_.Settle(model));
    EXPECT_EQ(model.Transform().scale, moved.scale);

    model.HomePressed();
    const TViewTransform home = FitTransform(*model.Scene(), {1000, 400});
    EXPECT_EQ(model.Transform().scale, home.scale);
    EXPECT_EQ(model.Transform().dx, home.dx);
    EXPECT_EQ(model.Transform().dy, home.dy);

    // Fitted, the picture stays fitted as it grows and as the canvas changes.
    host_.source.definitions += "Xo=-500\r\n";
    model.RedrawTimerFired();
    ASSERT_TRUE(view_.Settle(model));
    EXPECT_EQ(model.Transform().scale, FitTransform(*model.Scene(), {1000, 400}).scale);
    model.Resized({600, 600});
    EXPECT_EQ(model.Transform().scale, FitTransform(*model.Scene(), {600, 600}).scale);
}

// The left and the middle button drag the picture; it follows the pointer also outside
// the canvas, whose coordinates stay shown until the drag ends there.
TEST_F(PictureModelTest, DraggingWithTheLeftOrMiddleButton) {
    TPictureModel& model = Opened();
    model.Resized({800, 600});
    const struct {
        TPointerButton button;
        double dx;
    } cases[] = {
        {TPointerButton::Left, 30}, {TPointerButton::Middle, 30}, {TPointerButton::Right, 0}};
    for (const auto& c : cases) {
        const TViewTransform before = model.Transform();
        model.ButtonPressed(c.button, {100, 100});
        EXPECT_EQ(model.Dragging(), c.dx != 0);
        model.PointerMoved({115, 95});
        model.PointerMoved({130, 90});
        model.ButtonReleased(c.button, {130, 90});
        EXPECT_FALSE(model.Dragging());
        EXPECT_DOUBLE_EQ(model.Transform().dx, before.dx + c.dx) << static_cast<int>(c.button);
        EXPECT_DOUBLE_EQ(model.Transform().dy, before.dy - c.dx / 3);
        // Moving with no button down pans nothing.
        model.PointerMoved({200, 200});
        EXPECT_DOUBLE_EQ(model.Transform().dx, before.dx + c.dx);
    }

    // Another button during a drag changes nothing; the drag's own button ends it.
    TViewTransform before = model.Transform();
    model.ButtonPressed(TPointerButton::Left, {100, 100});
    model.ButtonPressed(TPointerButton::Middle, {100, 100});
    model.ButtonReleased(TPointerButton::Middle, {100, 100});
    EXPECT_TRUE(model.Dragging());
    // Out of the canvas: still dragging, the pointer's coordinates still shown.
    model.PointerMoved({-50, 100});
    model.PointerLeft();
    EXPECT_DOUBLE_EQ(model.Transform().dx, before.dx - 150);
    EXPECT_NE(view_.foot.pointer, "");
    // Released out there: the pointer is off the canvas.
    model.ButtonReleased(TPointerButton::Left, {-50, 100});
    EXPECT_EQ(view_.foot.pointer, "");
    // Released back on the canvas: the pointer's coordinates stay.
    model.ButtonPressed(TPointerButton::Middle, {100, 100});
    model.PointerMoved({810, 100});
    model.PointerMoved({790, 100});
    model.ButtonReleased(TPointerButton::Middle, {790, 100});
    EXPECT_NE(view_.foot.pointer, "");
    // The front end lost the pointer (another window took it): the drag ends.
    before = model.Transform();
    model.ButtonPressed(TPointerButton::Left, {100, 100});
    model.DragCancelled();
    model.PointerMoved({150, 100});
    EXPECT_DOUBLE_EQ(model.Transform().dx, before.dx);
}

TEST_F(PictureModelTest, FootBar) {
    host_.source.definitions += "Xq=1\r\n";
    TPictureModel& model = Opened();
    std::string findings;
    for (const TFinding& finding :
         CheckDefinitions(host_.source.definitions, {std::string("A"), '.'}))
        findings += (findings.empty() ? "" : "   ") +
                    ("line " + std::to_string(finding.line) + ": " + finding.text);
    ASSERT_NE(findings, "");
    EXPECT_EQ(view_.foot.findings, findings);
    EXPECT_EQ(view_.foot.pointer, "");

    // The pointer over a drawing point, in the decimals a pixel needs.
    model.PointerMoved(model.Transform().ToView({1000, 250}));
    EXPECT_EQ(view_.foot.pointer, "X 1000  Y 250");
    EXPECT_EQ(view_.foot.cell, "Cell A21   Drawing A21   chosen / vald")
        << "on an edge: the cell right of it";
    model.PointerMoved(model.Transform().ToView({-1, 250}));
    EXPECT_EQ(view_.foot.cell, "") << "outside the grid";
    model.WheelTurned({0, 0}, 30);
    const TPoint at = model.Transform().ToDrawing({5, 5});
    model.PointerMoved({5, 5});
    // About 136 pixels a unit: three decimals tell neighbouring pixels apart.
    ASSERT_NEAR(model.Transform().scale, 136, 1);
    EXPECT_EQ(view_.foot.pointer,
              "X " + FloatToTrimmedStr(3, 0, at.x) + "  Y " + FloatToTrimmedStr(3, 0, at.y));
    model.PointerLeft();
    EXPECT_EQ(view_.foot.pointer, "");
    EXPECT_EQ(view_.foot.findings, findings);
}

// Ctrl+click chooses the cell under the pointer in the section's NrUrval; a plain click
// only starts a drag, and a Ctrl+drag past the drag threshold pans and chooses nothing.
TEST_F(PictureModelTest, CtrlClickChoosesTheCellAndDraggingStillPans) {
    host_.source.definitions += "NrUrval=A12,\r\n";
    TPictureModel& model = Opened();
    model.Resized({800, 600});
    const TPoint a11 = model.Transform().ToView({500, 250});
    const TPoint a21 = model.Transform().ToView({1500, 250});

    // A plain click: nothing chosen.
    model.ButtonPressed(TPointerButton::Left, a11);
    model.ButtonReleased(TPointerButton::Left, a11);
    EXPECT_TRUE(host_.keysSet.empty());

    // A Ctrl+click, the pointer trembling within the threshold: the cell is added, the
    // picture not moved.
    const TViewTransform before = model.Transform();
    model.ButtonPressed(TPointerButton::Left, a11, true);
    model.PointerMoved({a11.x + 3, a11.y - 3});
    EXPECT_DOUBLE_EQ(model.Transform().dx, before.dx);
    model.ButtonReleased(TPointerButton::Left, {a11.x + 3, a11.y - 3});
    EXPECT_EQ(host_.keysSet, (std::vector<std::string>{"[A] NrUrval=A12,A11,"}));

    // The middle button and the right one with Ctrl choose nothing.
    for (const TPointerButton button : {TPointerButton::Middle, TPointerButton::Right}) {
        model.ButtonPressed(button, a21, true);
        model.ButtonReleased(button, a21);
    }
    // A Ctrl+drag: past the threshold it pans by the whole way from where it went down.
    model.ButtonPressed(TPointerButton::Left, a21, true);
    model.PointerMoved({a21.x + 2, a21.y});
    model.PointerMoved({a21.x + 30, a21.y});
    model.PointerMoved({a21.x + 2, a21.y});
    model.ButtonReleased(TPointerButton::Left, {a21.x + 2, a21.y});
    EXPECT_DOUBLE_EQ(model.Transform().dx, before.dx + 2);
    // A drag the front end lost, and a press released far away without moves between.
    model.ButtonPressed(TPointerButton::Left, a21, true);
    model.DragCancelled();
    model.ButtonReleased(TPointerButton::Left, a21);
    model.ButtonPressed(TPointerButton::Left, a21, true);
    model.ButtonReleased(TPointerButton::Left, {a21.x + 40, a21.y});
    EXPECT_EQ(host_.keysSet.size(), 1u);

    // Outside the grid: nothing.
    const TPoint outside = model.Transform().ToView({-100, 250});
    model.ButtonPressed(TPointerButton::Left, outside, true);
    model.ButtonReleased(TPointerButton::Left, outside);
    EXPECT_EQ(host_.keysSet.size(), 1u);
}

// The NrUrval changed is the one the editor holds now, taken from the fallback section
// when the section has none; what cannot change is told in the foot bar until the next
// click.
TEST_F(PictureModelTest, CtrlClickTakesNrUrvalFromTheEditorAndTellsWhatItCannotDo) {
    TPictureModel& model = Opened();
    model.Resized({800, 600});
    const TPoint a11 = model.Transform().ToView({500, 250});
    const auto ctrlClick = [&] {
        model.ButtonPressed(TPointerButton::Left, a11, true);
        model.ButtonReleased(TPointerButton::Left, a11);
    };
    // Typed since the picture was drawn, in the fallback section.
    host_.source.definitions += "[Default]\r\nNrUrval=A22,\r\n";
    ctrlClick();
    EXPECT_EQ(host_.keysSet, (std::vector<std::string>{"[A] NrUrval=A22,A11,"}));

    host_.source.definitions.insert(host_.source.definitions.find("Xs="), "NrUrval=A11\r\n");
    ctrlClick();
    EXPECT_EQ(host_.keysSet.size(), 1u);
    EXPECT_EQ(view_.foot.findings,
              "A11 is the only cell NrUrval chooses, and stays chosen: an empty NrUrval would "
              "choose every cell.");
    model.ButtonPressed(TPointerButton::Left, a11);
    EXPECT_EQ(view_.foot.findings, "");
}

// An area over cells A11 and A12 (the left column, from 100 to 900 across).
TArea LeftColumnArea() {
    TArea area;
    area.polygons.push_back({{{100, 100}, {900, 100}, {900, 900}, {100, 900}}, {}});
    return area;
}

class PictureAreaTest : public PictureModelTest {
protected:
    // A model whose area comes from `read`, counting the reads.
    void WithArea(std::function<TAreaRead()> read) {
        model_.reset();
        TPictureEnvironment environment;
        environment.requestContext.now = [] { return TDateTime{2008, 3, 14, 9, 5, 7}; };
        environment.readArea = [this, read](const TSheetDefinition&, const std::string& file) {
            ++reads_;
            lastFile_ = file;
            return read();
        };
        model_.emplace(view_, host_, environment);
    }
    int reads_ = 0;
    std::string lastFile_;
};

TEST_F(PictureAreaTest, ReadOnceAndKeptWhileTyping) {
    host_.definitionFile = (dir_ / "a.ini").string();
    WithArea([] { return TAreaRead{LeftColumnArea(), ""}; });
    TPictureModel& model = Opened();
    ASSERT_TRUE(model.Scene());
    ASSERT_TRUE(model.Scene()->options.area);
    EXPECT_EQ(model.Scene()->options.area->polygons.size(), 1u);
    EXPECT_EQ(lastFile_, host_.definitionFile);
    EXPECT_TRUE(view_.enabled[TPictureCommand::ChooseAreaCells]);
    EXPECT_TRUE(view_.enabled[TPictureCommand::FitGridToArea]);
    // Keystrokes: the picture is built again, the area is not read again.
    for (int k = 0; k < 3; ++k) {
        host_.source.definitions += "; typed\r\n";
        model.SourceChanged();
        model.RedrawTimerFired();
        ASSERT_TRUE(view_.Settle(model));
    }
    EXPECT_EQ(reads_, 1);
    ASSERT_TRUE(model.Scene()->options.area);
    // Another definition file: the area is looked for beside it.
    host_.definitionFile = (dir_ / "b.ini").string();
    model.RedrawTimerFired();
    ASSERT_TRUE(view_.Settle(model));
    EXPECT_EQ(reads_, 2);
}

TEST_F(PictureAreaTest, AFailedReadShowsNoAreaAndGreysTheItems) {
    WithArea([] { return TAreaRead{std::nullopt, "line 3: no polygon"}; });
    TPictureModel& model = Opened();
    ASSERT_TRUE(model.Scene());
    EXPECT_FALSE(model.Scene()->options.area);
    EXPECT_EQ(model.Message(), "");
    EXPECT_FALSE(view_.enabled[TPictureCommand::ChooseAreaCells]);
    EXPECT_FALSE(view_.enabled[TPictureCommand::FitGridToArea]);
    // The items do nothing without an area.
    for (const TPictureMenuItem& item : PictureMenu)
        if (item.command && NeedsArea(*item.command)) model.MenuCommand(item);
    EXPECT_TRUE(host_.keysSet.empty());
}

TEST_F(PictureAreaTest, FootBarTellsChosenAndTheArea) {
    host_.source.definitions += "NrUrval=A12,\r\n";
    WithArea([] { return TAreaRead{LeftColumnArea(), ""}; });
    TPictureModel& model = Opened();
    // Whether the cell touches the area is the overlap's answer for the cell's corners.
    const TAreaCells cells(LeftColumnArea());
    const auto area = [&cells](double xmin, double ymin, double xmax, double ymax) {
        return cells.Overlaps(xmin, ymin, xmax, ymax)
                   ? std::string("   in the area / i omr\xE5"
                                 "det")
                   : std::string("   outside the area / utanf\xF6r omr\xE5"
                                 "det");
    };
    model.PointerMoved(model.Transform().ToView({500, 750}));
    EXPECT_EQ(view_.foot.cell, "Cell A12   Drawing A12   chosen / vald" + area(0, 500, 1000, 1000));
    model.PointerMoved(model.Transform().ToView({1500, 250}));
    EXPECT_EQ(view_.foot.cell,
              "Cell A21   Drawing A21   not chosen / ej vald" + area(1000, 0, 2000, 500));
    // The cells NrUrval leaves out are marked in the grid view too.
    const TCellCoverage& coverage = model.Scene()->coverage;
    ASSERT_TRUE(coverage.known);
    EXPECT_EQ(coverage.visited, 1u);
}

TEST_F(PictureAreaTest, MenuItemsSetTheSectionsKeysFromTheArea) {
    WithArea([] { return TAreaRead{LeftColumnArea(), ""}; });
    TPictureModel& model = Opened();
    TSheetDefinition def;
    LoadSheetDefinition(def, "A", TIniFile::FromText(host_.source.definitions), '.');
    const TAreaCells cells(LeftColumnArea());
    for (const TPictureMenuItem& item : PictureMenu)
        if (item.command == TPictureCommand::ChooseAreaCells) model.MenuCommand(item);
    ASSERT_EQ(host_.keysSet.size(), 1u);
    EXPECT_EQ(host_.keysSet[0], "[A] NrUrval=" + AreaCellList(def, cells));
    host_.keysSet.clear();
    for (const TPictureMenuItem& item : PictureMenu)
        if (item.command == TPictureCommand::FitGridToArea) model.MenuCommand(item);
    const TGridFit fit = FitGrid(cells, 1000, 500);
    EXPECT_EQ(host_.keysSet, (std::vector<std::string>{"[A] Xo=" + FloatToTrimmedStr(6, 0, fit.Xo),
                                                       "[A] Yo=" + FloatToTrimmedStr(6, 0, fit.Yo),
                                                       "[A] Xn=" + std::to_string(fit.Xn),
                                                       "[A] Yn=" + std::to_string(fit.Yn)}));
}

// The foot bar's parts in their order: one text of them for a bar of one part.
TEST(PictureFootBar, PartsInOrder) {
    const TFootText text{"line 7: Xq is no key", "X 10  Y 20", "Cell A11   Drawing A11"};
    std::string parts;
    for (const TFootPart part : FootBarParts)
        parts += FootPartText(text, part) + "|";
    EXPECT_EQ(parts, "X 10  Y 20|Cell A11   Drawing A11|line 7: Xq is no key|");
    EXPECT_EQ(FootBarLine(text), "X 10  Y 20    Cell A11   Drawing A11    line 7: Xq is no key");
    // Empty parts leave no gap.
    EXPECT_EQ(FootBarLine({"line 7: Xq is no key", "", ""}), "line 7: Xq is no key");
    EXPECT_EQ(FootBarLine({"", "X 10  Y 20", ""}), "X 10  Y 20");
    EXPECT_EQ(FootBarLine({}), "");
}

TEST_F(PictureModelTest, PlaceFromTheSettingsKeepsASizeThatCanBeSeen) {
    model_->SetPlace({-20, 30, 640, 480});
    EXPECT_EQ(view_.place, (TWindowPlace{-20, 30, 640, 480}));
    model_->SetPlace({10, 20, 0, -5});
    EXPECT_EQ(view_.place, (TWindowPlace{10, 20, 640, 480}));
}

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The SVG goes to the preview file, the memo says where, and an error box tells what
// failed; the view is only asked to open the file.
TEST_F(PictureModelTest, OpenAsSvgInTheBrowser) {
    const struct {
        const char* name;
        std::string section;
        bool inMissingFolder; // the preview file cannot be written
        bool opens;
        bool written, opened;
        std::string errorStart;
    } cases[] = {
        {"opened", "A", false, true, true, true, ""},
        {"the system cannot open it", "A", false, false, true, true,
         "The system could not open the preview \""},
        {"cannot be written", "A", true, true, false, false, "Cannot create file \""},
        // No picture shown: the error box says what the window says.
        {"no such section", "B", false, true, false, false, "section [B] is not in the file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = dir_ / (c.inMissingFolder ? "missing" : "") / "preview.svg";
        fs::remove(file);
        TRecordingPictureView view;
        TRecordingPictureHost host;
        host.source = {std::string(Definitions), c.section};
        view.opens = c.opens;
        TPictureEnvironment environment;
        environment.previewFile = file.string();
        TPictureModel model(view, host, environment);
        model.Open();
        ASSERT_TRUE(view.Settle(model));
        // The SVG is of the picture shown, not of the editor's text typed since.
        host.source.definitions = WithColumns(3);
        model.OpenSvgInBrowser();
        // Made and written on the worker: nothing is opened until its result is handed to
        // the window's thread.
        EXPECT_TRUE(view.opened.empty());
        ASSERT_TRUE(view.Settle(model));
        EXPECT_FALSE(model.Building());
        EXPECT_EQ(host.memo,
                  c.written ? "Preview of [A] written to \"" + file.string() + "\"\r\n" : "");
        EXPECT_EQ(view.opened, c.opened ? std::vector{file.string()} : std::vector<std::string>{});
        if (c.written) {
            const std::string svg = ReadBytes(file);
            EXPECT_NE(svg.find("<svg"), std::string::npos);
            EXPECT_NE(svg.find(">cells 2 \xC3\x97 2 = 4</text>"), std::string::npos);
        } else {
            EXPECT_FALSE(fs::exists(file));
        }
        ASSERT_EQ(host.errors.size(), c.errorStart.empty() ? 0u : 1u);
        if (c.errorStart.empty()) continue;
        EXPECT_NE(host.errors[0].find(c.errorStart), std::string::npos) << host.errors[0];
    }
}

} // namespace
