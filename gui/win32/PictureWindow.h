// The picture window on Windows: a top-level window of its own beside the main window,
// with the picture's menu bar, a canvas painted through the GDI painter and a foot bar.
// Its events go to the picture window's model; the model's requests are shown here
// (TPictureView). Closing it hides it: F5 brings it back as it was. The window owns its
// model, made with it and gone before it (as in the Qt front end): the model's worker
// never reports to a window that is gone, and the window's events never reach a model
// that is.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "window/PictureModel.h"
#include "window/PicturePlacement.h"
#include "window/PictureView.h"

class TPictureWindow final : public TPictureView {
public:
    // Creates the window, hidden, and its model drawing for `host`. `openFile` opens a
    // file with the system's program for it (the SVG in the browser); true when it could.
    TPictureWindow(TPictureHost& host, TPictureEnvironment environment,
                   std::function<bool(std::string_view nativePath)> openFile);
    ~TPictureWindow() override;
    TPictureWindow(const TPictureWindow&) = delete;
    TPictureWindow& operator=(const TPictureWindow&) = delete;

    // Before the first window: the window's classes; true when they are there.
    static bool RegisterWindowClass();

    TPictureModel& Model() { return *model_; }
    // The window it opens beside the first time, unless the settings placed it.
    void SetNeighbour(HWND neighbour) { neighbour_ = neighbour; }

    HWND Handle() const { return handle_; }
    HWND Canvas() const { return canvas_; }
    HWND FootBar() const { return footBar_; }
    // The menu command of `item` of PictureMenu, as WM_COMMAND carries it.
    static int CommandId(const TPictureMenuItem& item);
    // The text shown instead of the picture; empty while the picture is shown.
    const std::string& Message() const { return message_; }

    // TPictureView
    void ShowAndRaise() override;
    bool IsShown() const override;
    void SetTitle(std::string_view title) override;
    void SetFootText(const TFootText& text) override;
    void SetMessage(std::string_view message) override;
    void Invalidate() override;
    double CanvasWidth() const override;
    double CanvasHeight() const override;
    void StartRedrawTimer(int milliseconds) override;
    void SetKindChecked(TOutputKindId kind) override;
    void SetCommandEnabled(TPictureCommand command, bool enabled) override;
    void SetBusy(bool busy) override;
    double DragThreshold() const override;
    TWindowPlace Place() const override;
    void SetPlace(TWindowPlace place) override;
    bool OpenFile(std::string_view nativePath) override;
    void RunOnUiThread(std::function<void()> work) override;

private:
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleCanvasMessage(UINT message, WPARAM wParam, LPARAM lParam);
    void BuildMenu();
    void Layout();
    void Paint();
    void RunQueued();
    // The place beside the neighbour, on its screen.
    TWindowPlace PlaceBeside() const;
    // A button went down on the canvas or came up.
    void ButtonPressed(TPointerButton button, LPARAM at, bool control);
    void ButtonReleased(TPointerButton button, LPARAM at);

    HWND handle_ = nullptr;
    HWND canvas_ = nullptr;
    HWND footBar_ = nullptr;
    HWND neighbour_ = nullptr;
    std::function<bool(std::string_view nativePath)> openFile_;
    std::string message_;
    TPicturePlacement placement_;
    bool busy_ = false;
    bool tracking_ = false; // the pointer's leaving the canvas is reported
    // The canvas' picture, drawn off screen and copied whole: no flicker.
    HDC bufferDc_ = nullptr;
    HBITMAP buffer_ = nullptr;
    HGDIOBJ bufferOld_ = nullptr;
    SIZE bufferSize_{0, 0};
    // Work for the UI thread from the model's worker.
    std::mutex queueMutex_;
    std::deque<std::function<void()>> queue_;

    static constexpr UINT kRunQueued = WM_APP + 1;
    static constexpr UINT_PTR kRedrawTimer = 1;
    // Last: made once the window is there, gone first.
    std::unique_ptr<TPictureModel> model_;
};
