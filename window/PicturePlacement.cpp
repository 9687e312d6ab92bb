/*
 * Works out where the picture window opens from plain rectangles, and decides at each showing
 * whether that place or the window's own is used.
 */
#include "window/PicturePlacement.h"

#include <algorithm>

TWindowPlace PictureWindowBeside(const TScreenRect& workArea, const TScreenRect& mainFrame,
                                 int frameWidth, int frameHeight) {
    const int right = workArea.right - (mainFrame.right + PictureGapToMainWindow);
    const int left = (mainFrame.left - PictureGapToMainWindow) - workArea.left;
    const int defaultOuter = PictureDefaultWidth + frameWidth;
    const bool onTheRight = right >= defaultOuter || right >= left;
    // Work area 0 to 1920, main window 300 to 1100, frame 16: right is 812, left 292, so the
    // window goes right, 812 wide outside, 796 inside.
    const int outerWidth =
        std::clamp(onTheRight ? right : left, PictureLeastWidth + frameWidth, defaultOuter);
    const int outerHeight =
        std::min(PictureDefaultHeight + frameHeight, std::max(workArea.Height(), 0));
    TWindowPlace place;
    // Narrower than the least width, it keeps on the screen and covers the main window.
    place.left =
        onTheRight ? std::min(mainFrame.right + PictureGapToMainWindow, workArea.right - outerWidth)
                   : std::max(mainFrame.left - PictureGapToMainWindow - outerWidth, workArea.left);
    // The inner max keeps the upper bound from falling below the lower, which std::clamp requires.
    place.top = std::clamp(mainFrame.top, workArea.top,
                           std::max(workArea.top, workArea.bottom - outerHeight));
    place.width = outerWidth - frameWidth;
    place.height = std::max(outerHeight - frameHeight, PictureLeastHeight);
    return place;
}

bool TPicturePlacement::ShowsBeside(bool onAScreen, bool overMainWindow) {
    const bool beside = !placed_ || !onAScreen || (!shownBefore_ && overMainWindow);
    // Set after the decision, which must still see whether this is the first showing.
    placed_ = shownBefore_ = true;
    return beside;
}
