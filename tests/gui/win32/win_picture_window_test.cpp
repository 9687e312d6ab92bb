// The Win32 picture window beside the main window, driven as a user drives it: F5 opens
// it on the section box's section, typing in the editor redraws it once typing pauses,
// the wheel zooms at the pointer, dragging pans, Home fits, Ctrl+click chooses a cell in
// the editor, its menu exports the sheet index, closing hides it and its place is kept
// with the settings. Real windows on the display of the wine prefix.
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/Conversions.h"
#include "base/Paths.h"
#include "gui/win32/DefinitionEditor.h"
#include "gui/win32/MainWindow.h"
#include "gui/win32/PictureWindow.h"
#include "gui/win32/WideText.h"
#include "scripts/AreaSelection.h"
#include "tests/gui/win32/GdiObjects.h"
#include "tests/gui/win32/MainWindowTest.h"

namespace {

class PictureWindowTest : public TMainWindowTest {
protected:
    // F5 in the editor of a shown window with the example section in the section box;
    // waits for the first picture.
    void OpenPicture(TMainWindow& window, std::string_view section = "R-Test-1:200") {
        Show(window);
        window.SetSectionText(section);
        SetFocus(window.Editor);
        Pump();
        const MSG f5{window.Editor, WM_KEYDOWN, VK_F5, 1, 0, {}};
        EXPECT_TRUE(window.PreTranslateMessage(f5));
        EXPECT_TRUE(PumpUntil([&] { return !window.PictureModel().Building(); }));
        UpdateWindow(window.PictureWindow().Canvas());
    }
};

std::string TextOf(HWND window) {
    wchar_t text[512] = {};
    GetWindowTextW(window, text, 512);
    return WideToCp1252(text);
}

// The canvas as it shows, one 0x00RRGGBB value a pixel, top row first.
std::vector<std::uint32_t> CanvasPixels(HWND canvas, int& width, int& height) {
    RECT area;
    GetClientRect(canvas, &area);
    width = area.right;
    height = area.bottom;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(width) * height);
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    HDC dc = GetDC(canvas);
    HDC memory = CreateCompatibleDC(dc);
    HBITMAP bitmap = CreateCompatibleBitmap(dc, width, height);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, dc, 0, 0, SRCCOPY);
    SelectObject(memory, old);
    GetDIBits(memory, bitmap, 0, static_cast<UINT>(height), pixels.data(), &info, DIB_RGB_COLORS);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(canvas, dc);
    return pixels;
}

// The lines of the canvas that stand upright through its middle: runs of columns inked
// from a third to two thirds of its height (no text is that tall) by something darker
// than the light fills.
int UprightLines(HWND canvas) {
    int width = 0, height = 0;
    const std::vector<std::uint32_t> pixels = CanvasPixels(canvas, width, height);
    int lines = 0;
    bool inLine = false;
    for (int x = 0; x < width; ++x) {
        bool inked = true;
        for (int y = height / 3; y < height * 2 / 3 && inked; ++y) {
            // Lines, not the light fills under them (cells left out, the area).
            const std::uint32_t pixel = pixels[static_cast<std::size_t>(y) * width + x];
            inked =
                (pixel & 0xFF) < 0xD0 || (pixel >> 8 & 0xFF) < 0xD0 || (pixel >> 16 & 0xFF) < 0xD0;
        }
        if (inked && !inLine) ++lines;
        inLine = inked;
    }
    return lines;
}

// The pointer's drawing coordinates as the foot bar shows them ("X 1234.5  Y 678").
std::optional<TPoint> FootPointer(const TPictureWindow& picture) {
    const std::string text = TextOf(picture.FootBar());
    double x = 0, y = 0;
    if (std::sscanf(text.c_str(), "X %lf Y %lf", &x, &y) != 2) return std::nullopt;
    return TPoint{x, y};
}

TEST_F(PictureWindowTest, F5OpensThePictureOfTheSectionBesideTheMainWindow) {
    TMainWindow window(Config());
    ASSERT_NE(window.Handle(), nullptr) << NoWindowMessage(GetLastError());
    OpenPicture(window);
    TPictureWindow& picture = window.PictureWindow();
    ASSERT_TRUE(IsWindowVisible(picture.Handle()));
    EXPECT_EQ(TextOf(picture.Handle()), "[R-Test-1:200] Rutn\xE4t / Grid");
    ASSERT_NE(window.PictureModel().Scene(), nullptr) << window.PictureModel().Message();
    EXPECT_EQ(picture.Message(), "");
    // The grid's eight upright lines (seven columns).
    EXPECT_EQ(UprightLines(picture.Canvas()), 8);
    // The grid's radio item is the one checked.
    HMENU menu = GetMenu(picture.Handle());
    for (const TPictureMenuItem& item : PictureMenu) {
        if (!item.kind) continue;
        const UINT state =
            GetMenuState(menu, static_cast<UINT>(TPictureWindow::CommandId(item)), MF_BYCOMMAND);
        EXPECT_EQ((state & MF_CHECKED) != 0, *item.kind == TOutputKindId::Grid) << item.caption;
    }
    // Beside the main window, not over it.
    RECT main, beside, both;
    GetWindowRect(window.Handle(), &main);
    GetWindowRect(picture.Handle(), &beside);
    EXPECT_FALSE(IntersectRect(&both, &main, &beside));

    // A section the definitions lack: the reason in the picture's place.
    window.SetSectionText("R-Tset-1:200");
    window.Model().SectionTextChanged();
    ASSERT_TRUE(PumpUntil([&] { return !picture.Message().empty(); }));
    EXPECT_EQ(picture.Message(), window.PictureModel().Message());
    EXPECT_EQ(UprightLines(picture.Canvas()), 0);
}

// A double click in the output memo opens it on the kind of the script shown.
TEST_F(PictureWindowTest, TheMemosDoubleClickOpensIt) {
    TMainWindow window(Config());
    ASSERT_NE(window.Handle(), nullptr) << NoWindowMessage(GetLastError());
    Show(window);
    ReadyForRequests(window);
    window.Model().OutputButtonPressed(TControl::SaveButton);
    ASSERT_TRUE(reports_.empty()) << reports_[0].second;
    SendMessageW(window.OutputMemo, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(20, 20));
    EXPECT_TRUE(IsWindowVisible(window.PictureWindow().Handle()));
    EXPECT_TRUE(PumpUntil([&] { return !window.PictureModel().Building(); }));
    EXPECT_EQ(TextOf(window.PictureWindow().Handle()), "[R-Test-1:200] Save");
    EXPECT_NE(window.PictureModel().Scene(), nullptr) << window.PictureModel().Message();
    EXPECT_TRUE(opened_.empty()) << "the browser, not the picture window";
}

// The picture follows the editor's text as typed (not the saved file), once typing pauses.
TEST_F(PictureWindowTest, TypingInTheEditorRedrawsThePicture) {
    TMainWindow window(Config());
    ASSERT_NE(window.Handle(), nullptr) << NoWindowMessage(GetLastError());
    OpenPicture(window);
    ASSERT_EQ(UprightLines(window.PictureWindow().Canvas()), 8);

    // "Xn=7" becomes "Xn=3": the 7 selected and a 3 typed over it.
    const WPARAM place = window.EditorText().find("Xn=7") + 3;
    SetFocus(window.Editor);
    SendMessageW(window.Editor, EM_SETSEL, place, place + 1);
    SendMessageW(window.Editor, WM_CHAR, L'3', 1);
    ASSERT_NE(window.EditorText().find("Xn=3\r\n"), std::string::npos);

    EXPECT_TRUE(PumpUntil([&] { return UprightLines(window.PictureWindow().Canvas()) == 4; }, 5))
        << UprightLines(window.PictureWindow().Canvas()) << " upright lines";
}

TEST_F(PictureWindowTest, WheelZoomsAtThePointerDragPansHomeFits) {
    TMainWindow window(Config());
    ASSERT_NE(window.Handle(), nullptr) << NoWindowMessage(GetLastError());
    OpenPicture(window);
    TPictureModel& model = window.PictureModel();
    ASSERT_NE(model.Scene(), nullptr) << model.Message();
    HWND canvas = window.PictureWindow().Canvas();
    const TViewTransform fitted = model.Transform();

    const POINT pointer{150, 120};
    SendMessageW(canvas, WM_MOUSEMOVE, 0, MAKELPARAM(pointer.x, pointer.y));
    const std::optional<TPoint> before = FootPointer(window.PictureWindow());
    ASSERT_TRUE(before) << TextOf(window.PictureWindow().FootBar());
    // The wheel's message carries the pointer in screen coordinates; two notches in.
    POINT screen = pointer;
    ClientToScreen(canvas, &screen);
    SendMessageW(canvas, WM_MOUSEWHEEL, MAKEWPARAM(0, 2 * WHEEL_DELTA),
                 MAKELPARAM(screen.x, screen.y));
    EXPECT_NEAR(model.Transform().scale, fitted.scale * 1.25 * 1.25, fitted.scale * 1e-9);
    const std::optional<TPoint> after = FootPointer(window.PictureWindow());
    ASSERT_TRUE(after) << TextOf(window.PictureWindow().FootBar());
    // The drawing point under the pointer stays there, to the pixel the foot bar shows.
    const double pixel = 1 / fitted.scale;
    EXPECT_NEAR(after->x, before->x, pixel);
    EXPECT_NEAR(after->y, before->y, pixel);

    // Dragged 30 right and 10 up with the left button: the picture follows the pointer.
    const TViewTransform zoomed = model.Transform();
    SendMessageW(canvas, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(100, 100));
    SendMessageW(canvas, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(115, 95));
    SendMessageW(canvas, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(130, 90));
    SendMessageW(canvas, WM_LBUTTONUP, 0, MAKELPARAM(130, 90));
    EXPECT_DOUBLE_EQ(model.Transform().dx, zoomed.dx + 30);
    EXPECT_DOUBLE_EQ(model.Transform().dy, zoomed.dy - 10);
    // Moving without the button pans nothing.
    SendMessageW(canvas, WM_MOUSEMOVE, 0, MAKELPARAM(200, 200));
    EXPECT_DOUBLE_EQ(model.Transform().dx, zoomed.dx + 30);

    SendMessageW(canvas, WM_KEYDOWN, VK_HOME, 1);
    EXPECT_DOUBLE_EQ(model.Transform().scale, fitted.scale);
    EXPECT_DOUBLE_EQ(model.Transform().dx, fitted.dx);
    EXPECT_DOUBLE_EQ(model.Transform().dy, fitted.dy);
}

// Ctrl+click on a cell puts its label into the section's NrUrval in the editor, as one step
// that undo takes back; a plain click changes nothing.
TEST_F(PictureWindowTest, CtrlClickChoosesTheCellInTheEditor) {
    TMainWindow window(Config());
    ASSERT_NE(window.Handle(), nullptr) << NoWindowMessage(GetLastError());
    OpenPicture(window);
    TPictureModel& model = window.PictureModel();
    ASSERT_NE(model.Scene(), nullptr) << model.Message();
    HWND canvas = window.PictureWindow().Canvas();
    const std::string text = window.EditorText();
    ASSERT_NE(text.find("NrUrval=R34,R35,R36,R44,R45,R46\r\n"), std::string::npos);
    // The middle of the first column's first row: R19.
    const TPoint at = model.Transform().ToView({1710, 2600});
    const LPARAM place = MAKELPARAM(static_cast<int>(at.x), static_cast<int>(at.y));
    SendMessageW(canvas, WM_LBUTTONDOWN, MK_LBUTTON, place);
    SendMessageW(canvas, WM_LBUTTONUP, 0, place);
    EXPECT_EQ(window.EditorText(), text);
    SendMessageW(canvas, WM_LBUTTONDOWN, MK_LBUTTON | MK_CONTROL, place);
    SendMessageW(canvas, WM_LBUTTONUP, MK_CONTROL, place);
    EXPECT_NE(window.EditorText().find("NrUrval=R34,R35,R36,R44,R45,R46,R19,\r\n"),
              std::string::npos);
    TDefinitionEditor* editor = TDefinitionEditor::Of(window.Editor);
    ASSERT_NE(editor, nullptr);
    editor->Run(TEditorCommand::Undo);
    EXPECT_EQ(window.EditorText(), text);
}

// The middle button drags as the left one does; the drag goes on outside the canvas, the
// pointer's coordinates shown until it ends out there. The right button drags nothing.
TEST_F(PictureWindowTest, TheMiddleButtonDragsOutsideTheCanvasToo) {
    TMainWindow window(Config());
    ASSERT_NE(window.Handle(), nullptr) << NoWindowMessage(GetLastError());
    OpenPicture(window);
    TPictureModel& model = window.PictureModel();
    ASSERT_NE(model.Scene(), nullptr) << model.Message();
    HWND canvas = window.PictureWindow().Canvas();
    const TViewTransform before = model.Transform();

    SendMessageW(canvas, WM_MBUTTONDOWN, MK_MBUTTON, MAKELPARAM(100, 100));
    EXPECT_EQ(GetCapture(), canvas);
    SendMessageW(canvas, WM_MOUSEMOVE, MK_MBUTTON, MAKELPARAM(130, 90));
    SendMessageW(canvas, WM_MOUSEMOVE, MK_MBUTTON, MAKELPARAM(-20, 90));
    SendMessageW(canvas, WM_MOUSELEAVE, 0, 0);
    EXPECT_DOUBLE_EQ(model.Transform().dx, before.dx - 120);
    EXPECT_DOUBLE_EQ(model.Transform().dy, before.dy - 10);
    EXPECT_TRUE(FootPointer(window.PictureWindow())) << TextOf(window.PictureWindow().FootBar());
    SendMessageW(canvas, WM_MBUTTONUP, 0, MAKELPARAM(-20, 90));
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_FALSE(FootPointer(window.PictureWindow())) << TextOf(window.PictureWindow().FootBar());

    const TViewTransform dragged = model.Transform();
    SendMessageW(canvas, WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(100, 100));
    SendMessageW(canvas, WM_MOUSEMOVE, MK_RBUTTON, MAKELPARAM(130, 90));
    SendMessageW(canvas, WM_RBUTTONUP, 0, MAKELPARAM(130, 90));
    EXPECT_DOUBLE_EQ(model.Transform().dx, dragged.dx);
    Pump(); // the context menu the system may offer for the right button's release
}

// Keys for a menu that runs its own message loop, posted from a timer while it is open.
HWND gMenuKeysTo = nullptr;
void CALLBACK PostC(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id);
    PostMessageW(gMenuKeysTo, WM_CHAR, L'c', 1);
}
void CALLBACK PostEscape(HWND, UINT, UINT_PTR id, DWORD) {
    KillTimer(nullptr, id); // a menu still open is closed, not waited on
    PostMessageW(gMenuKeysTo, WM_KEYDOWN, VK_ESCAPE, 1);
}

// "Export sheet index..." in its menu is the output memo's: the formats offered, the one
// picked written into the folder box's folder and shown in the memo, from the editor's
// text as the picture shows it (saved first: the editor kept the focus). Escape declines.
TEST_F(PictureWindowTest, ItsMenuExportsTheSheetIndex) {
    TMainWindow window(Config());
    ASSERT_NE(window.Handle(), nullptr) << NoWindowMessage(GetLastError());
    const std::filesystem::path out = ReadyForRequests(window);
    OpenPicture(window);
    std::string text = window.EditorText();
    text.replace(text.find("Xn=7"), 4, "Xn=3");
    window.SetEditorText(text);

    const TPictureMenuItem* item = nullptr;
    for (const TPictureMenuItem& i : PictureMenu)
        if (i.command == TPictureCommand::ExportSheetIndex) item = &i;
    ASSERT_NE(item, nullptr);
    HWND picture = window.PictureWindow().Handle();
    const UINT command = static_cast<UINT>(TPictureWindow::CommandId(*item));
    wchar_t caption[64] = {};
    GetMenuStringW(GetMenu(picture), command, caption, 64, MF_BYCOMMAND);
    EXPECT_EQ(WideToCp1252(caption), ExportSheetIndexCaption);

    gMenuKeysTo = picture;
    SetTimer(nullptr, 0, 300, PostEscape);
    SendMessageW(picture, WM_COMMAND, MAKEWPARAM(command, 0), 0);
    EXPECT_TRUE(std::filesystem::is_empty(out)) << "declined";

    SetTimer(nullptr, 0, 300, PostC);
    const UINT_PTR escape = SetTimer(nullptr, 0, 3000, PostEscape);
    SendMessageW(picture, WM_COMMAND, MAKEWPARAM(command, 0), 0);
    KillTimer(nullptr, escape);
    ASSERT_TRUE(reports_.empty()) << reports_[0].second;
    std::ifstream in(out / "R-Test-1200_Index_080314090507.csv", std::ios::binary);
    const std::string csv((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 1 + 3 * 9) << "three columns of nine";
    EXPECT_EQ(window.OutputMemoControl()->Lines().Text(),
              "Sheet index of [R-Test-1:200] written to \"" +
                  Cp1252Path(NativePathOf(out / "R-Test-1200_Index_080314090507.csv")) +
                  "\"\r\nFormat: CSV table (.csv)\r\n" + csv);
    std::ifstream saved(dir_ / "morvelin.ini", std::ios::binary);
    const std::string definitions((std::istreambuf_iterator<char>(saved)),
                                  std::istreambuf_iterator<char>());
    EXPECT_EQ(definitions, window.EditorText());
    EXPECT_NE(definitions.find("Xn=3\r\n"), std::string::npos);
}

// "Fit the grid to the area" is greyed until a picture with an area shows; then it sets the
// section's grid keys in the editor as one step that one undo takes back.
TEST_F(PictureWindowTest, ItsMenuFitsTheGridToTheArea) {
    TWin32WindowConfig config = Config();
    TArea area;
    area.polygons.push_back({{{100, 100}, {2900, 100}, {2900, 900}, {100, 900}}, {}});
    config.environment.readArea = [area](const TSheetDefinition&, const std::string&) {
        return TAreaRead{area, ""};
    };
    TMainWindow window(std::move(config));
    ASSERT_NE(window.Handle(), nullptr) << NoWindowMessage(GetLastError());
    const TPictureMenuItem* item = nullptr;
    for (const TPictureMenuItem& i : PictureMenu)
        if (i.command == TPictureCommand::FitGridToArea) item = &i;
    ASSERT_NE(item, nullptr);
    HWND picture = window.PictureWindow().Handle();
    const UINT command = static_cast<UINT>(TPictureWindow::CommandId(*item));
    EXPECT_TRUE(GetMenuState(GetMenu(picture), command, MF_BYCOMMAND) & MF_GRAYED);

    const std::string typed = "[A]\r\nXd=1000\r\nYd=500\r\nXn=1\r\nYn=1\r\n";
    window.SetEditorText(typed);
    OpenPicture(window, "A");
    EXPECT_FALSE(GetMenuState(GetMenu(picture), command, MF_BYCOMMAND) & MF_GRAYED);
    SendMessageW(picture, WM_COMMAND, MAKEWPARAM(command, 0), 0);
    const TGridFit fit = FitGrid(TAreaCells(area), 1000, 500);
    EXPECT_EQ(window.EditorText(), "[A]\r\nXd=1000\r\nYd=500\r\nXn=" + std::to_string(fit.Xn) +
                                       "\r\nYn=" + std::to_string(fit.Yn) +
                                       "\r\nXo=" + FloatToTrimmedStr(6, 0, fit.Xo) +
                                       "\r\nYo=" + FloatToTrimmedStr(6, 0, fit.Yo) + "\r\n");
    TDefinitionEditor::Of(window.Editor)->Run(TEditorCommand::Undo);
    EXPECT_EQ(window.EditorText(), typed);
}

// Closing hides the window; F5 brings it back. Its place and size outlive the program.
TEST_F(PictureWindowTest, ClosingHidesItAndItsPlaceIsKept) {
    TWindowPlace kept;
    {
        TMainWindow window(Config());
        ASSERT_NE(window.Handle(), nullptr) << NoWindowMessage(GetLastError());
        OpenPicture(window);
        TPictureWindow& picture = window.PictureWindow();
        picture.SetPlace(TWindowPlace{30, 40, 420, 330});
        Pump();
        kept = picture.Place();
        EXPECT_EQ(kept.width, 420);
        EXPECT_EQ(kept.height, 330);
        SendMessageW(picture.Handle(), WM_CLOSE, 0, 0);
        EXPECT_FALSE(IsWindowVisible(picture.Handle()));
        ASSERT_TRUE(IsWindow(picture.Handle()));
        window.Model().PictureRequested();
        EXPECT_TRUE(IsWindowVisible(picture.Handle()));
        EXPECT_EQ(picture.Place(), kept);
        SendMessageW(window.Handle(), WM_CLOSE, 0, 0);
    }
    TMainWindow again(Config());
    ASSERT_NE(again.Handle(), nullptr) << NoWindowMessage(GetLastError());
    OpenPicture(again);
    EXPECT_EQ(again.PictureWindow().Place(), kept);
}

// The windows give back every GDI object they make: opened, painted, zoomed and closed
// again and again, the process holds as many as before.
TEST_F(PictureWindowTest, PaintingAndClosingLeaveNoGdiObjectsBehind) {
    const auto session = [this] {
        TMainWindow window(Config());
        ASSERT_NE(window.Handle(), nullptr) << NoWindowMessage(GetLastError());
        OpenPicture(window);
        const HWND canvas = window.PictureWindow().Canvas();
        POINT middle{100, 100};
        ClientToScreen(canvas, &middle);
        for (int notches : {2, -1, 3}) {
            SendMessageW(canvas, WM_MOUSEWHEEL, MAKEWPARAM(0, notches * WHEEL_DELTA),
                         MAKELPARAM(middle.x, middle.y));
            RedrawWindow(canvas, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        }
        SendMessageW(canvas, WM_KEYDOWN, VK_HOME, 0);
        RedrawWindow(canvas, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        SendMessageW(window.PictureWindow().Handle(), WM_CLOSE, 0, 0);
        SendMessageW(window.Handle(), WM_CLOSE, 0, 0);
        Pump();
    };
    session(); // what the system keeps after a first use (its font cache) is not ours
    const std::size_t before = LiveGdiObjects();
    ASSERT_GT(before, 0u) << "the GDI objects cannot be counted here";
    session();
    session();
    EXPECT_EQ(LiveGdiObjects(), before);
}

// Closing the picture window hands the keys back to the main window: the control that had
// the focus has it again and takes what is typed, without a click.
TEST_F(PictureWindowTest, ClosingGivesTheFocusBackToTheControlThatHadIt) {
    TMainWindow window(Config());
    ASSERT_NE(window.Handle(), nullptr) << NoWindowMessage(GetLastError());
    Show(window);
    window.SetFolderText("");
    SetFocus(window.FolderBox);
    Pump();
    const MSG f5{window.FolderBox, WM_KEYDOWN, VK_F5, 1, 0, {}};
    EXPECT_TRUE(window.PreTranslateMessage(f5));
    EXPECT_TRUE(PumpUntil([&] { return !window.PictureModel().Building(); }));
    TPictureWindow& picture = window.PictureWindow();
    ASSERT_EQ(GetActiveWindow(), picture.Handle());
    // Another program's window between the two, as the user's other windows stand: the
    // next window in line is not the main window.
    HWND other =
        CreateWindowExW(0, L"STATIC", L"another program", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                        200, 100, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(other, nullptr);
    SetForegroundWindow(picture.Handle());
    Pump();
    ASSERT_EQ(GetActiveWindow(), picture.Handle());

    SendMessageW(picture.Handle(), WM_CLOSE, 0, 0);
    Pump();
    EXPECT_FALSE(IsWindowVisible(picture.Handle()));
    EXPECT_EQ(GetActiveWindow(), window.Handle());
    EXPECT_EQ(GetFocus(), window.FolderBox);
    EXPECT_EQ(window.Model().FocusedControl(), TControl::FolderBox);

    // A key typed now reaches the folder box.
    INPUT keys[2] = {};
    for (INPUT& key : keys) {
        key.type = INPUT_KEYBOARD;
        key.ki.wVk = 'Q';
    }
    keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
    ASSERT_EQ(SendInput(2, keys, sizeof keys[0]), 2u);
    EXPECT_TRUE(PumpUntil([&] { return TextOf(window.FolderBox) == "q"; }, 5))
        << TextOf(window.FolderBox);
    DestroyWindow(other);
}

} // namespace
