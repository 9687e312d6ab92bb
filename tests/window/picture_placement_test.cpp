// Where the picture window opens beside the main window, and when a showing takes it
// there rather than to its own place: one rule for both front ends.
#include <gtest/gtest.h>

#include "window/PicturePlacement.h"

namespace {

// A work area of 1920 x 1040 below a taskbar of 40 at the top; frames add 16 x 60.
constexpr TScreenRect Work{0, 40, 1920, 1080};
constexpr int FrameWidth = 16, FrameHeight = 60;

TEST(PicturePlacement, BesideTheMainWindow) {
    const struct {
        const char* name;
        TScreenRect main;
        TWindowPlace place;
    } cases[] = {
        // 1920 - 808 = 1112 to the right: the whole window fits there.
        {"right where it fits", {100, 100, 800, 700}, {808, 100, 800, 600}},
        // Both sides fit: the right one, as read.
        {"right before left", {1000, 100, 1090, 700}, {1098, 100, 800, 600}},
        // 120 - 8 to the right, 1000 - 8 to the left.
        {"left with more room", {1000, 100, 1800, 700}, {176, 100, 800, 600}},
        // 500 - 8 left, 420 - 8 right: the left, narrowed to its room.
        {"narrowed to the room", {500, 100, 1500, 700}, {0, 100, 476, 600}},
        // No room on either side: the least width, whole on the screen, over the main window.
        {"least width on the screen", {70, 100, 1850, 700}, {1584, 100, 320, 600}},
        // Low on the screen: lifted so the whole window shows.
        {"kept above the bottom", {100, 900, 800, 1000}, {808, 420, 800, 600}},
        // Above the work area (under the taskbar): moved down into it.
        {"kept below the top", {100, 0, 800, 600}, {808, 40, 800, 600}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PictureWindowBeside(Work, c.main, FrameWidth, FrameHeight), c.place) << c.name;

    // A screen lower than the window: as high as the screen, the inside down to the least.
    EXPECT_EQ(PictureWindowBeside({0, 0, 1920, 500}, {100, 100, 800, 400}, FrameWidth, FrameHeight),
              (TWindowPlace{808, 0, 800, 440}));
    EXPECT_EQ(PictureWindowBeside({0, 0, 1920, 200}, {100, 100, 800, 150}, FrameWidth, FrameHeight),
              (TWindowPlace{808, 0, 800, PictureLeastHeight}));
}

TEST(PicturePlacement, WhenAShowingGoesBesideTheMainWindow) {
    // Placed by nobody: beside at the first showing, then where the user leaves it.
    TPicturePlacement fresh;
    EXPECT_FALSE(fresh.IsPlaced());
    EXPECT_TRUE(fresh.ShowsBeside(true, false));
    EXPECT_TRUE(fresh.IsPlaced());
    EXPECT_FALSE(fresh.ShowsBeside(true, true)) << "moved over the main window by the user";
    EXPECT_TRUE(fresh.ShowsBeside(false, false)) << "its screen has gone";

    // Placed by the settings: kept, unless it would cover the main window at its first
    // showing or its screen has gone.
    const struct {
        bool onAScreen, overMainWindow, beside;
    } cases[] = {{true, false, false}, {true, true, true}, {false, false, true}};
    for (const auto& c : cases) {
        TPicturePlacement settings;
        settings.Placed();
        EXPECT_EQ(settings.ShowsBeside(c.onAScreen, c.overMainWindow), c.beside)
            << c.onAScreen << c.overMainWindow;
    }
}

} // namespace
