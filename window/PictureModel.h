// Every decision of the picture window, with no window toolkit: the kind shown, the live
// redraw from the main window's editor text and section box (not the saved file), the
// view (zoom at the pointer, panning, fit), the foot bar and the window's place. A front
// end shows what the model asks through TPictureView and passes its events to the
// handlers below. The scene is built on a worker thread the model owns; a build
// overtaken by a newer change is cancelled and its result dropped.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "definitions/SheetDefinition.h"
#include "preview/Picture.h"
#include "scripts/OutputKinds.h"
#include "scripts/Request.h"
#include "window/PictureMenu.h"
#include "window/PictureView.h"
#include "window/SectionArea.h"
#include "window/SectionKeyEdit.h"

// What the picture is drawn from: the main window's editor and section box as they are.
struct TPictureSource {
    std::string definitions; // the editor's text, Windows-1252, CR LF
    std::string section;     // the section box's text
};

// What the picture window takes from the main window.
class TPictureHost {
public:
    virtual ~TPictureHost() = default;
    virtual TPictureSource PictureSource() const = 0;
    // The definition file's native path: the Area key's file is found beside it.
    virtual std::string DefinitionFile() const { return {}; }
    // A line for the output memo (ended by CR LF), as the main window's reports.
    virtual void ReportInMemo(std::string_view text) = 0;
    // An error box under the application title.
    virtual void ReportError(std::string_view message) = 0;
    // "Export sheet index..." of the picture window's menu: the main window's own export
    // of the section box's section, as its output memo's menu runs it.
    virtual void ExportSheetIndexRequested() = 0;
    // Sets keys of the section in the editor's text as if typed (one undo step); false
    // when the editor has no such section or nothing changes.
    virtual bool SetSectionKeys(std::string_view /*section*/,
                                const std::vector<TKeyValue>& /*values*/) {
        return false;
    }
};

struct TPictureEnvironment {
    TRequestContext requestContext; // the decimal separator, the clock of the scripts
    std::string previewFile;        // native path the SVG for the browser is written to
    // How the section's area is read (LoadSectionArea when empty); tests give an area.
    TSectionAreaCache::TRead readArea;
};

// The pause in typing after which the picture is drawn again.
inline constexpr int PictureRedrawDelayMs = 300;

class TPictureModel {
public:
    TPictureModel(TPictureView& view, TPictureHost& host, TPictureEnvironment environment);
    // Cancels a build in progress and waits for the worker.
    ~TPictureModel();
    TPictureModel(const TPictureModel&) = delete;
    TPictureModel& operator=(const TPictureModel&) = delete;

    // F5 in the main window, the output memo's menu item or double click: shows or
    // raises the window and draws the section box's section, as `kind` when given.
    void Open(std::optional<TOutputKindId> kind = std::nullopt);
    // The editor's text or the section box's text changed: drawn again once typing
    // pauses (only while the window is shown).
    void SourceChanged();
    // The redraw timer ran out: the scene is built on the worker.
    void RedrawTimerFired();
    // A radio item of the menu.
    void KindChosen(TOutputKindId kind);
    void MenuCommand(const TPictureMenuItem& item);
    // Writes the picture on the canvas as SVG to the preview file and has the system open
    // it (the browser), reported in the main window's memo. The SVG is made and written on
    // the worker, from the canvas' scene; the window's thread only asks for it and, once
    // written, opens it. While the canvas holds a message instead, the error box says why.
    void OpenSvgInBrowser();

    // The canvas is painted.
    void Paint(TPainter& painter, TViewSize view) const;
    // The wheel turned by `steps` notches (positive: away from the user, zooming in) with
    // the pointer at `at` (view units): the drawing point under the pointer stays there.
    void WheelTurned(TPoint at, double steps);
    // The pointer dragged the picture by (dx, dy) view units.
    void Dragged(double dx, double dy);
    // A button went down on the canvas at `at` (view units): the left and the middle
    // button drag the picture (the middle one as in CAD programs), which then follows the
    // pointer, also outside the canvas, until that button comes up or the front end loses
    // the pointer (DragCancelled). The left button with Ctrl held (`control`) chooses the
    // cell under it instead (ToggledCellChoice: its label in or out of the section's
    // NrUrval in the editor) when it comes up before the pointer moved further than the
    // view's DragThreshold; moved further, it drags as without Ctrl and chooses nothing.
    void ButtonPressed(TPointerButton button, TPoint at, bool control = false);
    void ButtonReleased(TPointerButton button, TPoint at);
    void DragCancelled();
    bool Dragging() const { return dragging_.has_value(); }
    // Home: the whole picture, fitted.
    void HomePressed();
    // The canvas got a new size: the picture's centre stays at the centre.
    void Resized(TViewSize view);
    // The pointer moved over the canvas (view units; during a drag, also outside it) or
    // left it. Leaving during a drag keeps the pointer's coordinates shown: it is still
    // dragging the picture. A drag ending outside the canvas counts as leaving it.
    void PointerMoved(TPoint at);
    void PointerLeft();

    // The window's place for the settings; sizes below a small window are passed over.
    TWindowPlace Place() const { return view_.Place(); }
    void SetPlace(TWindowPlace place);

    TOutputKindId Kind() const { return kind_; }
    // What the canvas draws: a scene (null while it holds a message) and its view.
    const TPictureScene* Scene() const { return shown_ ? shown_->scene.get() : nullptr; }
    const TViewTransform& Transform() const { return transform_; }
    // The text on the canvas instead of a picture; empty when it draws a scene.
    const std::string& Message() const { return message_; }
    const TFootText& FootText() const { return foot_; }
    // The area of the picture shown; null without one.
    const TArea* Area() const { return shown_ ? shown_->area.area.get() : nullptr; }
    // Builds started, or an SVG asked for, and not yet delivered (for tests waiting on
    // the worker).
    bool Building() const { return building_ || svgsWriting_ > 0; }

private:
    // One build: its inputs on the way in, its results on the way out.
    struct TJob {
        std::uint64_t generation = 0;
        TPictureSource source;
        std::string definitionFile;
        TOutputKindId kind = TOutputKindId::Grid;
        TDateTime now; // read on the UI thread: the clock is the front end's
        std::shared_ptr<std::atomic<bool>> cancelled;
    };
    struct TResult {
        std::shared_ptr<const TPictureScene> scene; // null with a message
        TSheetDefinition definition;                // for the cell under the pointer
        std::string section;
        TOutputKindId kind = TOutputKindId::Grid;
        std::string message;
        std::string findings;
        TLoadedArea area;
    };

    // The SVG of the canvas' picture, for the browser, and what became of it.
    struct TSvgJob {
        std::shared_ptr<const TResult> shown;
        std::string file; // native path
    };
    struct TSvgOutcome {
        std::string section, file;
        std::string error; // for the error box; empty when written
    };

    // The area menu's items: the section's NrUrval or its grid set from the area.
    void ChooseAreaCells();
    void FitGridToArea();
    void ShowAreaCommands();
    void StartBuild();
    void WorkerLoop();
    TResult Build(const TJob& job) const;
    void Deliver(std::uint64_t generation, std::shared_ptr<const TResult> result);
    static TSvgOutcome WriteSvg(const TSvgJob& job);
    void SvgWritten(const TSvgOutcome& outcome);
    void ShowBusy();
    void ShowTitle();
    void Fit();
    void UpdatePointerText();
    // The foot bar's findings part: what the last Ctrl+click has to say, then the findings.
    std::string FootFindings() const;
    bool WithinDragThreshold(TPoint from, TPoint to) const;
    void ChooseCellAt(TPoint at);
    TViewSize CanvasSize() const;
    TDateTime Now() const;

    TPictureView& view_;
    TPictureHost& host_;
    TPictureEnvironment environment_;
    // The worker's alone: the area read for the last build.
    mutable TSectionAreaCache areaCache_;
    TOutputKindId kind_ = TOutputKindId::Grid;

    std::shared_ptr<const TResult> shown_;
    std::string message_;
    TFootText foot_;
    TViewTransform transform_;
    TViewSize size_;
    // The view shows the whole picture (and keeps doing so when it changes) until the
    // user zooms or pans.
    bool fitted_ = true;
    std::optional<TPoint> pointer_;
    // The button dragging the picture and where the pointer was, while one drags.
    std::optional<TPointerButton> dragging_;
    TPoint dragFrom_;
    // Where a Ctrl+click went down, until it comes up as a click or moves into a drag.
    std::optional<TPoint> choosingAt_;
    // What the last Ctrl+click could not do, or did besides; until the next click.
    std::string choiceNote_;

    // The worker: the newest job waiting, the cancel flag of the one running.
    std::uint64_t generation_ = 0; // UI thread only
    bool building_ = false;
    int svgsWriting_ = 0; // asked for, not yet handed back
    std::mutex mutex_;
    std::condition_variable wake_;
    std::optional<TJob> pending_;                // guarded by mutex_
    std::optional<TSvgJob> svgPending_;          // guarded by mutex_
    std::shared_ptr<std::atomic<bool>> running_; // guarded by mutex_
    bool stopping_ = false;                      // guarded by mutex_
    // Cleared when the model goes, so work queued on the UI thread finds it gone.
    std::shared_ptr<TPictureModel*> self_;
    std::thread worker_; // last: started when all else is ready
};
