// What the picture window's model needs of a front end's picture window: a top-level
// window beside the main window with a menu (PictureMenu.h), a canvas the model paints
// through a TPainter, and a foot bar. Every text is Windows-1252; a front end converts at
// its widgets.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "scripts/OutputKinds.h"
#include "window/PictureMenu.h"

// The place of a window: its outer top-left corner in screen pixels, as the main
// window's place, and the size of its inside (without the frame and title bar).
struct TWindowPlace {
    int left = 0, top = 0;
    int width = 0, height = 0;
    bool operator==(const TWindowPlace&) const = default;
};

// The pointer's buttons the canvas tells apart.
enum class TPointerButton { Left, Middle, Right };

// The foot bar's three parts (PictureFootBar.h: their order).
struct TFootText {
    std::string findings; // the check's findings for the section shown, in the editor's words
    std::string pointer;  // the pointer's drawing coordinates; empty when it is off the canvas
    std::string cell;     // the cell under the pointer: its label and drawing name
    bool operator==(const TFootText&) const = default;
};

class TPictureView {
public:
    virtual ~TPictureView() = default;

    // Shows the window when hidden (beside the main window when TPicturePlacement says
    // so), brings it to the front and gives it the focus.
    virtual void ShowAndRaise() = 0;
    virtual bool IsShown() const = 0;
    virtual void SetTitle(std::string_view title) = 0;
    virtual void SetFootText(const TFootText& text) = 0;
    // Shown in the picture area instead of the picture (a missing section, a generator's
    // error, a grid too large to draw); empty: the picture.
    virtual void SetMessage(std::string_view message) = 0;
    // The canvas is to be painted again: the front end calls the model's Paint.
    virtual void Invalidate() = 0;
    // The canvas' size in pixels.
    virtual double CanvasWidth() const = 0;
    virtual double CanvasHeight() const = 0;
    // A single shot of `milliseconds`, restarted by each call; it calls the model's
    // RedrawTimerFired.
    virtual void StartRedrawTimer(int milliseconds) = 0;
    // The radio item of the kind shown.
    virtual void SetKindChecked(TOutputKindId kind) = 0;
    // Greys or enables the menu items of `command` (PictureMenu.h).
    virtual void SetCommandEnabled(TPictureCommand /*command*/, bool /*enabled*/) {}
    // A wait cursor over the canvas while a picture is being built.
    virtual void SetBusy(bool) {}
    // How far (pixels, along either axis) the pointer moves with a button down before it
    // is a drag rather than a click: the system's setting.
    virtual double DragThreshold() const { return 4; }

    virtual TWindowPlace Place() const = 0;
    virtual void SetPlace(TWindowPlace place) = 0;

    // Asks the system to open a file (native path) with the user's program for its kind;
    // false when it could not.
    virtual bool OpenFile(std::string_view nativePath) = 0;

    // Runs `work` on the window's own (UI) thread soon, after the events already queued.
    // Called from the model's worker thread; must be safe to call from any thread. Work
    // still queued when the window is destroyed may be dropped.
    virtual void RunOnUiThread(std::function<void()> work) = 0;
};
