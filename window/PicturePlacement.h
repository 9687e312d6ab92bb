// Where the picture window opens: beside the main window, so that the editor typed into
// stays in sight, and whole on the screen. Both front ends ask here and only measure
// their screens and frames.
#pragma once

#include "window/PictureView.h"

// A rectangle in screen pixels, right and bottom just outside it (as a Windows RECT).
struct TScreenRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    bool Overlaps(const TScreenRect& other) const {
        return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
    }
    bool operator==(const TScreenRect&) const = default;
};

// The inside of a window placed by nobody yet, and the least it is made on a small screen.
inline constexpr int PictureDefaultWidth = 800, PictureDefaultHeight = 600;
inline constexpr int PictureLeastWidth = 320, PictureLeastHeight = 240;
// Between the main window and the picture window beside it.
inline constexpr int PictureGapToMainWindow = 8;

// The place beside the main window (`mainFrame`, its outer edges) on the screen's work
// area (without the taskbar): on its right where the whole window fits, else on the
// side with more room, narrowed to that room down to the least width, kept on the
// screen. `frameWidth` and `frameHeight` are what the picture window's frame, title bar
// and menu bar add to its inside.
TWindowPlace PictureWindowBeside(const TScreenRect& workArea, const TScreenRect& mainFrame,
                                 int frameWidth, int frameHeight);

// Whether the picture window has a place of its own, and whether a showing takes it
// there or beside the main window.
class TPicturePlacement {
public:
    // The settings, or the window's first showing, gave it a place.
    void Placed() { placed_ = true; }
    bool IsPlaced() const { return placed_; }
    // The hidden window is being shown: true when it goes beside the main window, as when
    // placed by nobody yet, when its place is on no screen any more, or, at its first
    // showing in this run, when it would cover the main window (moved there since the
    // settings kept its place): the editor typed into stays in sight.
    bool ShowsBeside(bool onAScreen, bool overMainWindow);

private:
    bool placed_ = false;
    bool shownBefore_ = false;
};
