/*
 * Builds the picture of a section on a worker thread and keeps view, pointer text and section
 * edits in step with it on the UI thread. StartBuild hands the worker a numbered job; the result
 * comes back through RunOnUiThread to Deliver, which drops it when a newer job has been asked for.
 * The mutex guards what the threads share: the waiting build, the waiting SVG, the cancel flag of
 * the build running and the stop flag. A result is constant once built, so an SVG can be written
 * from it while a newer picture takes its place.
 */
#include "window/PictureModel.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <new>
#include <utility>

#include "base/Conversions.h"
#include "base/Files.h"
#include "base/Paths.h"
#include "definitions/IniFile.h"
#include "preview/PreviewOptions.h"
#include "preview/PreviewSvg.h"
#include "scripts/AreaSelection.h"
#include "scripts/DefinitionCheck.h"
#include "scripts/OutputFrame.h"
#include "scripts/SheetCells.h"
#include "window/CellChoice.h"

namespace {

// Each notch of the wheel zooms by this factor.
constexpr double ZoomPerStep = 1.25;
// How far out and in the view goes, from the fitted view's scale: out far enough to see
// the picture small, in far enough to read a text of a thousandth of the extent.
constexpr double ZoomOutLimit = 1.0 / 16, ZoomInLimit = 1e6;
// A window smaller than this, from the settings, would be lost on the screen.
constexpr int MinPlaceSize = 100;

// A script of the source, or why there is none.
struct TMadeScript {
    // When this is empty, `message` tells why and Build shows that text in place of a picture.
    std::optional<TScriptOutput> output;
    TSheetDefinition definition;
    std::string message;
};

// `ini` and `shared` are the same definitions: the first is read here for the checks, the second
// is moved into the request. What is thrown on the way is left to Build, which turns it into a
// message.
TMadeScript MakeScript(const TPictureSource& source, const TIniFile& ini,
                       std::shared_ptr<const TIniFile> shared, TOutputKindId kind,
                       const TRequestContext& context, TDateTime now) {
    TMadeScript made;
    if (source.section.empty()) {
        made.message = "Choose a section in the section box of the main window to see its "
                       "picture.";
        return made;
    }
    if (auto missing = MissingSectionFinding(ini, source.section)) {
        made.message = std::move(*missing);
        return made;
    }
    TRequest request = BuildRequest(context, source.section, std::string(), std::move(shared),
                                    OutputKind(kind).plots, now);
    // The script's size is known before it is made: a script too large to draw is refused
    // at once rather than after seconds of work nobody sees.
    request.lineLimit = PictureRequestLimit();
    made.output = OutputKind(kind).generate(request, made.definition);
    if (!made.output)
        made.message = "The definitions ask for no crosses: the cross spacing Xs or Ys is 0.";
    return made;
}

// The findings of the section shown, one after the other, each with its line.
std::string FindingsText(const std::vector<TFinding>& findings) {
    std::string text;
    for (const TFinding& finding : findings) {
        if (!text.empty()) text += "   ";
        if (finding.line != 0) text += "line " + std::to_string(finding.line) + ": ";
        text += finding.text;
    }
    return text;
}

// The kind's caption in the menu, without its access key.
std::string KindName(TOutputKindId kind) {
    // Separators and commands have no kind and so never match. "Save / &Plot" becomes "Save /
    // Plot"; a kind the menu lacks, as CellList, gives an empty name.
    for (const TPictureMenuItem& item : PictureMenu) {
        if (item.kind != kind) continue;
        std::string name;
        for (const char c : item.caption)
            if (c != '&') name += c;
        return name;
    }
    return {};
}

// Decimals enough to tell two pixels apart at `scale` (pixels per drawing unit).
std::int8_t PointerDecimals(double scale) {
    // Written as a negation so that a scale that is not a number gives 0 too. At 250 pixels a
    // unit, log10 is about 2.4, so three decimals are shown: one pixel is then 0.004 units. Six is
    // the most.
    if (!(scale > 1)) return 0;
    return static_cast<std::int8_t>(std::clamp(std::ceil(std::log10(scale)), 0.0, 6.0));
}

} // namespace

// The thread starts while the members are still being initialised, in the order the class declares
// them, so whatever WorkerLoop uses must be declared before `worker_`.
TPictureModel::TPictureModel(TPictureView& view, TPictureHost& host,
                             TPictureEnvironment environment)
    : view_(view), host_(host), environment_(std::move(environment)),
      areaCache_(environment_.readArea), self_(std::make_shared<TPictureModel*>(this)),
      worker_([this] { WorkerLoop(); }) {}

// Stops the worker before any member goes away. The stop flag is set under the mutex, or the
// worker could test it, miss the wake-up and sleep on while join waits for ever. A running build
// is told to give up; an SVG being written is finished first. Calls already posted to the UI
// thread find no model afterwards and do nothing.
TPictureModel::~TPictureModel() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
        if (running_) running_->store(true);
    }
    wake_.notify_all();
    worker_.join();
    *self_ = nullptr;
}

void TPictureModel::Open(std::optional<TOutputKindId> kind) {
    // The cell list has no picture of its own, so the grid stands in; without a kind the last one
    // stays.
    if (kind) kind_ = *kind == TOutputKindId::CellList ? TOutputKindId::Grid : *kind;
    view_.SetKindChecked(kind_);
    view_.ShowAndRaise();
    // Read once the window is up and before the build is asked for, so that Deliver has a size to
    // fit the first picture to.
    size_ = CanvasSize();
    ShowTitle();
    StartBuild();
}

void TPictureModel::SourceChanged() {
    // A change only starts the timer, and the build begins when it fires. A hidden window can skip
    // this, as Open builds from the source as it is then.
    if (view_.IsShown()) view_.StartRedrawTimer(PictureRedrawDelayMs);
}

void TPictureModel::RedrawTimerFired() {
    StartBuild();
}

void TPictureModel::KindChosen(TOutputKindId kind) {
    if (kind == TOutputKindId::CellList) return;
    // Set before the early return, so that choosing the kind already shown leaves its item checked
    // without a new build.
    view_.SetKindChecked(kind);
    if (kind == kind_) return;
    kind_ = kind;
    ShowTitle();
    StartBuild();
}

void TPictureModel::MenuCommand(const TPictureMenuItem& item) {
    if (!item.command) return;
    switch (*item.command) {
    case TPictureCommand::ShowKind:
        if (item.kind) KindChosen(*item.kind);
        return;
    case TPictureCommand::Home:
        HomePressed();
        return;
    case TPictureCommand::OpenSvgInBrowser:
        OpenSvgInBrowser();
        return;
    case TPictureCommand::ExportSheetIndex:
        host_.ExportSheetIndexRequested();
        return;
    case TPictureCommand::ChooseAreaCells:
        ChooseAreaCells();
        return;
    case TPictureCommand::FitGridToArea:
        FitGridToArea();
        return;
    }
}

void TPictureModel::ChooseAreaCells() {
    if (!shown_ || !shown_->area.cells) return;
    try {
        // The keys go to the section the shown picture was built from, even if another has been
        // chosen in the main window since.
        host_.SetSectionKeys(shown_->section,
                             {{"NrUrval", AreaCellList(shown_->definition, *shown_->area.cells)}});
    } catch (const std::exception& e) {
        host_.ReportError(WithFullStop(e.what()));
    }
}

void TPictureModel::FitGridToArea() {
    if (!shown_ || !shown_->area.cells) return;
    const TSheetDefinition& def = shown_->definition;
    try {
        const TGridFit fit = FitGrid(*shown_->area.cells, def.Xd, def.Yd);
        // Written as the definitions write numbers, with their decimal separator.
        const auto number = [this](double value) {
            std::string text = FloatToTrimmedStr(6, 0, value);
            // With a comma as separator, 12.5 is written 12,5.
            if (environment_.requestContext.decimalSeparator != '.')
                std::replace(text.begin(), text.end(), '.',
                             environment_.requestContext.decimalSeparator);
            return text;
        };
        host_.SetSectionKeys(shown_->section, {{"Xo", number(fit.Xo)},
                                               {"Yo", number(fit.Yo)},
                                               {"Xn", std::to_string(fit.Xn)},
                                               {"Yn", std::to_string(fit.Yn)}});
    } catch (const std::exception& e) {
        host_.ReportError(WithFullStop(e.what()));
    }
}

void TPictureModel::ShowAreaCommands() {
    // An area that is there but empty greys both commands just as a missing one does.
    const bool area = shown_ && shown_->area.cells && !shown_->area.cells->Empty();
    for (const TPictureCommand command :
         {TPictureCommand::ChooseAreaCells, TPictureCommand::FitGridToArea})
        view_.SetCommandEnabled(command, area);
}

void TPictureModel::ShowTitle() {
    // The title names the section chosen now, so it can run ahead of the picture until the build
    // is delivered.
    const TPictureSource source = host_.PictureSource();
    view_.SetTitle(source.section.empty() ? KindName(kind_)
                                          : "[" + source.section + "] " + KindName(kind_));
}

TDateTime TPictureModel::Now() const {
    return environment_.requestContext.now ? environment_.requestContext.now() : TDateTime{};
}

TViewSize TPictureModel::CanvasSize() const {
    return {view_.CanvasWidth(), view_.CanvasHeight()};
}

// Takes a copy of everything the build needs while on the UI thread, so the worker never asks the
// host. At most one build waits: a newer job replaces it, and raising the generation makes any
// result still on its way out of date.
void TPictureModel::StartBuild() {
    TJob job;
    job.generation = ++generation_;
    job.source = host_.PictureSource();
    job.definitionFile = host_.DefinitionFile();
    job.kind = kind_;
    job.now = Now();
    job.cancelled = std::make_shared<std::atomic<bool>>(false);
    {
        const std::lock_guard lock(mutex_);
        // The build running, and one still waiting, are overtaken.
        if (running_) running_->store(true);
        pending_ = std::move(job);
    }
    wake_.notify_one();
    building_ = true;
    ShowBusy();
}

void TPictureModel::ShowBusy() {
    // Two kinds of work share one busy mark, so it goes out only when neither is left.
    view_.SetBusy(building_ || svgsWriting_ > 0);
}

void TPictureModel::WorkerLoop() {
    // Held weakly, so that a call posted to the UI thread may outlive the model: it then finds the
    // pointer gone or null.
    const std::weak_ptr<TPictureModel*> self = self_;
    for (;;) {
        TJob job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] {
                return stopping_ || pending_.has_value() || svgPending_.has_value();
            });
            // Stopping comes before waiting work, so a build or SVG not yet begun is dropped.
            if (stopping_) return;
            if (svgPending_) {
                // Asked for by the user, before a redraw: it is not overtaken.
                const TSvgJob svg = std::move(*svgPending_);
                svgPending_.reset();
                // Released before the file is written, or StartBuild and OpenSvgInBrowser would
                // hold up the UI thread until the disk is done.
                lock.unlock();
                // WriteSvg runs in the capture, thus here on the worker before the call is posted;
                // only its outcome crosses to the UI thread.
                view_.RunOnUiThread([self, outcome = WriteSvg(svg)] {
                    if (const auto model = self.lock(); model && *model)
                        (*model)->SvgWritten(outcome);
                });
                continue;
            }
            job = std::move(*pending_);
            pending_.reset();
            // Set under the same lock that empties `pending_`, so StartBuild finds a job either
            // waiting, and replaces it, or running, and cancels it. Between two locks a job could
            // escape both.
            running_ = job.cancelled;
        }
        auto result = std::make_shared<const TResult>(Build(job));
        {
            const std::lock_guard lock(mutex_);
            running_.reset();
        }
        // Saves posting a result nobody wants. Deliver still compares generations, since a newer
        // build can be asked for after this test and before the posted call runs.
        if (job.cancelled->load()) continue;
        view_.RunOnUiThread([self, generation = job.generation, result] {
            if (const auto model = self.lock(); model && *model)
                (*model)->Deliver(generation, result);
        });
    }
}

// Runs on the worker without the lock. Section, kind and findings are filled in before the script
// is made, so a section whose script fails still shows its findings beside the message. Exceptions
// end here as messages, because one leaving the thread would end the program.
TPictureModel::TResult TPictureModel::Build(const TJob& job) const {
    TResult result;
    result.kind = job.kind;
    result.section = job.source.section;
    try {
        auto ini = std::make_shared<const TIniFile>(TIniFile::FromText(job.source.definitions));
        const char separator = environment_.requestContext.decimalSeparator;
        result.findings = FindingsText(
            CheckDefinitions(*ini, {job.source.section, separator, job.definitionFile}));
        // Tested between the costly steps. The half-filled result returned is never shown, as
        // WorkerLoop drops the result of a cancelled job.
        if (job.cancelled->load()) return result;
        TMadeScript made =
            MakeScript(job.source, *ini, ini, job.kind, environment_.requestContext, job.now);
        if (!made.output) {
            result.message = std::move(made.message);
            return result;
        }
        if (job.cancelled->load()) return result;
        result.definition = made.definition;
        // Read again only when the key or the file changed; a file that cannot be read
        // shows no area (the check says why).
        result.area = areaCache_.Load(made.definition, job.definitionFile);
        TPreviewOptions options = PreviewOptionsFor(job.kind, made.definition, job.source.section);
        options.area = result.area.area;
        // The script's text is moved into the scene and `made.output` is not used afterwards. The
        // cancel flag goes along so that this step can be given up midway.
        result.scene = BuildPictureScene(std::move(made.output->text), std::move(options),
                                         job.cancelled.get());
    } catch (const std::bad_alloc&) {
        // Caught ahead of std::exception, from which bad_alloc derives, or this message would
        // never be reached.
        result.scene.reset();
        result.message = "Out of memory: the picture cannot be drawn.";
    } catch (const std::exception& e) {
        result.scene.reset();
        result.message = WithFullStop(e.what());
    }
    return result;
}

void TPictureModel::Deliver(std::uint64_t generation, std::shared_ptr<const TResult> result) {
    // A build of an older change: a newer one is on its way.
    if (generation != generation_) return;
    // Only the newest build gets this far, so the busy mark stays on while an overtaken one
    // reports back.
    building_ = false;
    ShowBusy();
    // Compared before `shown_` is replaced, since afterwards the result would be compared with
    // itself.
    const bool sameDrawing =
        shown_ && shown_->section == result->section && shown_->kind == result->kind;
    shown_ = std::move(result);
    message_ = shown_->message;
    view_.SetMessage(message_);
    // While the user has not moved the view, it keeps showing the whole as it changes;
    // another section or kind starts from the whole too.
    if (shown_->scene && (fitted_ || !sameDrawing)) Fit();
    foot_.findings = FootFindings();
    UpdatePointerText();
    ShowAreaCommands();
    ShowTitle();
    view_.Invalidate();
}

void TPictureModel::Fit() {
    // Set even when there is nothing to fit yet: Deliver fits once a scene arrives, and Resized
    // once the canvas has a size.
    fitted_ = true;
    if (!Scene() || !(size_.width > 0 && size_.height > 0)) return;
    transform_ = FitTransform(*Scene(), size_);
}

void TPictureModel::Paint(TPainter& painter, TViewSize view) const {
    if (const TPictureScene* scene = Scene()) DrawPicture(*scene, transform_, view, painter);
}

// Zooms about the pointer: the drawing point under it stays there. Positive steps zoom in. A step
// count that is not finite is ignored, as it would spoil the transform for good.
void TPictureModel::WheelTurned(TPoint at, double steps) {
    const TPictureScene* scene = Scene();
    if (!scene || !(size_.width > 0 && size_.height > 0) || !std::isfinite(steps)) return;
    const double fitScale = FitTransform(*scene, size_).scale;
    if (!(fitScale > 0) || !std::isfinite(fitScale)) return;
    // The limits follow the fitted scale at the present canvas size: if the whole fits at scale 2,
    // the view stays between 0.125 and 2,000,000.
    const double scale = std::clamp(transform_.scale * std::pow(ZoomPerStep, steps),
                                    fitScale * ZoomOutLimit, fitScale * ZoomInLimit);
    // Must be worked out with the old scale, before it is overwritten. The signs below differ
    // because y grows upwards in the drawing and downwards on the canvas. With scale 2, dx 20 and
    // dy 90, the pointer at (100, 50) is over (40, 20); one step gives scale 2.5, dx 100 - 100 = 0
    // and dy 50 + 50 = 100, and (40, 20) is still at (100, 50).
    const TPoint under = transform_.ToDrawing(at);
    transform_.scale = scale;
    transform_.dx = at.x - under.x * scale;
    transform_.dy = at.y + under.y * scale;
    fitted_ = false;
    UpdatePointerText();
    view_.Invalidate();
}

void TPictureModel::Dragged(double dx, double dy) {
    if (!Scene()) return;
    // The offsets are canvas pixels, so the movement is added without scaling.
    transform_.dx += dx;
    transform_.dy += dy;
    // From now on a rebuild of the same section and kind leaves the view where the user put it.
    fitted_ = false;
    UpdatePointerText();
    view_.Invalidate();
}

void TPictureModel::HomePressed() {
    Fit();
    UpdatePointerText();
    view_.Invalidate();
}

void TPictureModel::Resized(TViewSize view) {
    const TViewSize old = size_;
    size_ = view;
    if (fitted_) {
        Fit();
    } else {
        // Half the growth goes to each side, which keeps the middle of the view in place: from 800
        // to 1000 pixels wide, dx grows by 100.
        transform_.dx += (view.width - old.width) / 2;
        transform_.dy += (view.height - old.height) / 2;
    }
    view_.Invalidate();
}

void TPictureModel::ButtonPressed(TPointerButton button, TPoint at, bool control) {
    // One button drags at a time: a second is ignored until the first is released.
    if (dragging_ || button == TPointerButton::Right) return;
    dragging_ = button;
    dragFrom_ = at;
    // Only a candidate so far: the cell is chosen on release, if the pointer has stayed near this
    // point.
    if (button == TPointerButton::Left && control) choosingAt_ = at;
    // The note on the last choice lasts until the next press, then the findings stand alone again.
    if (!choiceNote_.empty()) {
        choiceNote_.clear();
        foot_.findings = FootFindings();
        view_.SetFootText(foot_);
    }
}

void TPictureModel::ButtonReleased(TPointerButton button, TPoint at) {
    if (dragging_ != button) return;
    dragging_.reset();
    // The candidate is cleared whether or not it counts as a click. The distance is tested again
    // because the release may come at a place no move reported, and the cell taken is the one
    // under the press.
    if (const std::optional<TPoint> down = std::exchange(choosingAt_, std::nullopt))
        if (WithinDragThreshold(*down, at)) ChooseCellAt(*down);
    const bool onCanvas = at.x >= 0 && at.y >= 0 && at.x < size_.width && at.y < size_.height;
    // PointerLeft does nothing during a drag, so a pointer that left meanwhile is dealt with now;
    // this needs `dragging_` cleared first.
    if (!onCanvas) PointerLeft();
}

// The view stays where the drag has brought it, and a Ctrl+click under way chooses nothing.
void TPictureModel::DragCancelled() {
    dragging_.reset();
    choosingAt_.reset();
}

bool TPictureModel::WithinDragThreshold(TPoint from, TPoint to) const {
    const double threshold = view_.DragThreshold();
    // Each axis is measured alone, limits included: with a threshold of 4, a move of (4, 4) is
    // within and (5, 0) is not.
    return std::abs(to.x - from.x) <= threshold && std::abs(to.y - from.y) <= threshold;
}

void TPictureModel::ChooseCellAt(TPoint at) {
    if (!Scene()) return;
    const TPoint drawing = transform_.ToDrawing(at);
    // Looked up in the definition the picture was built from, so the cell is the one the user sees
    // under the pointer even if the text has changed since.
    const std::optional<TSheetCell> cell = SheetCellAt(shown_->definition, {drawing.x, drawing.y});
    if (!cell) return;
    // The section of the picture clicked, its NrUrval as the editor holds it now.
    const std::string section = shown_->section;
    const TCellChoice choice =
        ToggledCellChoice(shown_->definition,
                          SectionNrUrval(host_.PictureSource().definitions, section), cell->label);
    choiceNote_ = choice.note;
    // Without a new value only the note is shown. A refused edit replaces the note, which would
    // otherwise tell of a choice that was not made.
    if (choice.nrUrval && !host_.SetSectionKeys(section, {{"NrUrval", *choice.nrUrval}}))
        choiceNote_ = "The editor no longer holds the section [" + section + "].";
    foot_.findings = FootFindings();
    view_.SetFootText(foot_);
}

std::string TPictureModel::FootFindings() const {
    // The note goes first, as this part of the foot bar is cut when room is short.
    std::string text = choiceNote_;
    if (shown_ && !shown_->findings.empty()) {
        if (!text.empty()) text += "   ";
        text += shown_->findings;
    }
    return text;
}

void TPictureModel::PointerMoved(TPoint at) {
    pointer_ = at;
    // A Ctrl+click stays a click while the pointer keeps near where it went down; further
    // away it becomes a drag from there.
    if (dragging_ && choosingAt_) {
        if (WithinDragThreshold(*choosingAt_, at)) {
            UpdatePointerText();
            return;
        }
        // `dragFrom_` is still the point of the press, so the first step covers the whole way:
        // pressed at x 100 with a threshold of 4, nothing moves at 103 and the picture moves by 6
        // at 106.
        choosingAt_.reset();
    }
    if (dragging_) {
        // Brought up to date even without a scene, so that a picture arriving in the middle of a
        // drag does not jump.
        const TPoint from = std::exchange(dragFrom_, at);
        if (Scene() && (at.x != from.x || at.y != from.y)) {
            Dragged(at.x - from.x, at.y - from.y); // tells the pointer's place too
            return;
        }
    }
    UpdatePointerText();
}

void TPictureModel::PointerLeft() {
    // While a button is held the drag goes on outside the canvas; ButtonReleased calls again if it
    // ends there.
    if (dragging_) return;
    pointer_.reset();
    UpdatePointerText();
}

void TPictureModel::UpdatePointerText() {
    // Cleared first, so that without a pointer or a scene, or off the sheet's cells, no old text
    // is left. To be called after any change of pointer, transform or scene, as the text depends
    // on all three.
    foot_.pointer.clear();
    foot_.cell.clear();
    if (pointer_ && Scene()) {
        const TPoint at = transform_.ToDrawing(*pointer_);
        const std::int8_t decimals = PointerDecimals(transform_.scale);
        foot_.pointer = "X " + FloatToTrimmedStr(decimals, 0, at.x) + "  Y " +
                        FloatToTrimmedStr(decimals, 0, at.y);
        if (const auto cell = SheetCellAt(shown_->definition, {at.x, at.y})) {
            foot_.cell = "Cell " + cell->label + "   Drawing " + cell->drawingName;
            foot_.cell += cell->selected ? "   chosen / vald" : "   not chosen / ej vald";
            if (const TAreaCells* area = shown_->area.cells.get())
                foot_.cell += area->Overlaps(cell->xmin, cell->ymin, cell->xmax, cell->ymax)
                                  ? "   in the area / i omr\xE5"
                                    "det"
                                  : "   outside the area / utanf\xF6r omr\xE5"
                                    "det";
        }
    }
    view_.SetFootText(foot_);
}

void TPictureModel::SetPlace(TWindowPlace place) {
    const TWindowPlace now = view_.Place();
    // Width and height are judged apart: a stored 0 by 600 keeps the present width and takes the
    // height 600.
    if (place.width < MinPlaceSize) place.width = now.width;
    if (place.height < MinPlaceSize) place.height = now.height;
    view_.SetPlace(place);
}

void TPictureModel::OpenSvgInBrowser() {
    if (!Scene()) {
        host_.ReportError(!message_.empty() ? message_
                                            : "The picture is still being drawn: open it as SVG "
                                              "once it is shown.");
        return;
    }
    bool replaced = false; // one still waiting: the newer asks for the same file
    {
        const std::lock_guard lock(mutex_);
        replaced = svgPending_.has_value();
        // Shares the picture on the screen now, so a redraw finished before the file is written
        // does not change what goes into it.
        svgPending_ = TSvgJob{shown_, environment_.previewFile};
    }
    wake_.notify_one();
    // Two requests merged into one job report back once, so the count goes up only for a job that
    // replaced none; otherwise the busy mark would never go out. The count is touched on the UI
    // thread alone and needs no lock.
    if (!replaced) ++svgsWriting_;
    ShowBusy();
}

// Runs on the worker and speaks to nobody: a failure travels as text in the outcome, and
// SvgWritten reports it on the UI thread. The scene is there because OpenSvgInBrowser queues no
// job without one.
TPictureModel::TSvgOutcome TPictureModel::WriteSvg(const TSvgJob& job) {
    TSvgOutcome outcome{job.shown->section, job.file, {}};
    try {
        const std::string svg = PreviewSvg(*job.shown->scene);
        std::string reason;
        if (!WriteFileAtomic(job.file, svg, reason))
            outcome.error = CannotCreateFileMessage(Cp1252Path(job.file), reason);
    } catch (const std::bad_alloc&) {
        outcome.error = "Out of memory";
    } catch (const std::exception& e) {
        outcome.error = e.what();
    }
    return outcome;
}

void TPictureModel::SvgWritten(const TSvgOutcome& outcome) {
    --svgsWriting_;
    ShowBusy();
    // After a failed write the file is neither announced nor opened, since an older preview might
    // still be lying at that path.
    if (!outcome.error.empty()) {
        host_.ReportError(outcome.error);
        return;
    }
    // Said before the system is asked: where no program opens the picture, the user
    // still finds it.
    host_.ReportInMemo("Preview of [" + outcome.section + "] written to \"" +
                       Cp1252Path(outcome.file) + "\"\r\n");
    if (!view_.OpenFile(outcome.file))
        host_.ReportError("The system could not open the preview \"" + Cp1252Path(outcome.file) +
                          "\". Open the file with a web browser");
}
