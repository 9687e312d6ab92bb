/*
 * Turns a script into a scene and maps that scene to a view. BuildPictureScene fills the scene
 * once and hands it out shared and const. PictureExtent, FitTransform and DrawPicture just read
 * it, so a zoom or pan needs a new TViewTransform but no new reading of the script.
 */
#include "preview/Picture.h"

#include <algorithm>
#include <cmath>

#include "preview/PictureScene.h"
#include "scripts/OutputFrame.h"

std::shared_ptr<const TPictureScene> BuildPictureScene(std::string scriptText,
                                                       TPreviewOptions options,
                                                       const std::atomic<bool>* cancelled) {
    if (scriptText.size() > MaxPreviewScriptBytes)
        throw TScriptError(PreviewTooLargeMessage(scriptText.size()));
    auto scene = std::make_shared<TPictureScene>();
    // The text must be in the scene before ReadScript runs, because the model points into it.
    scene->script = std::move(scriptText);
    scene->options = std::move(options);
    scene->model = ReadScript(scene->script, scene->options.blocks);
    if (cancelled && cancelled->load()) return nullptr;
    scene->coverage = CellCoverage(scene->model, scene->options.grid);
    scene->extent = DrawnBox(scene->model, TSpace::Model);
    scene->extent.Add(GridBox(scene->options.grid));
    return scene;
}

TBox PictureExtent(const TPictureScene& scene) {
    return scene.extent;
}

void DrawPicture(const TPictureScene& scene, const TViewTransform& transform, TViewSize,
                 TPainter& painter) {
    for (const TDrawnLine& line : scene.model.lines)
        if (line.space == TSpace::Model)
            painter.Line(transform.ToView(line.from), transform.ToView(line.to), TColour{});
}

TViewTransform FitTransform(const TPictureScene& scene, TViewSize view) {
    TBox box = scene.extent;
    if (box.Empty()) box.Add(TPoint{0, 0}, 50);
    const double margin = 0.04 * std::max(box.Width(), box.Height());
    box.Add(TPoint{box.minX, box.minY}, margin);
    box.Add(TPoint{box.maxX, box.maxY}, margin);
    TViewTransform t;
    t.scale = std::min(view.width / box.Width(), view.height / box.Height());
    // Written as a negation so that NaN, from 0 / 0, also falls back to 1.
    if (!(t.scale > 0) || !std::isfinite(t.scale)) t.scale = 1;
    // Puts the box's centre at the view's centre. A box of 0 to 100 by 0 to 50 gets a margin of 4;
    // in a view of 1080 by 580 the scale is 10, dx 40 and dy 540.
    t.dx = view.width / 2 - (box.minX + box.Width() / 2) * t.scale;
    t.dy = view.height / 2 + (box.minY + box.Height() / 2) * t.scale;
    return t;
}
