// The live picture of a script: read back once into a scene, then drawn many times (zoom,
// pan) through a TPainter. What is drawn, in which order and colour, and what is left out
// as too small to see, is decided here for every surface alike.
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "preview/Painter.h"
#include "preview/PictureParts.h"
#include "preview/PreviewSvg.h"

// A script read back and made ready to draw many times: the model, the preview options,
// the cells left out, the extent, and an index of items by place. It owns the script
// text its model points into. Defined in PictureScene.h.
struct TPictureScene;

// Largest script drawn live, in bytes: reading it back takes about a second a hundred
// megabytes, and its scene about twice its size in memory.
inline constexpr std::size_t MaxPictureScriptBytes = MaxPreviewScriptBytes;
// The message of a script too large to draw.
std::string PictureTooLargeMessage(std::size_t bytes);

// Builds the scene; nullptr when `cancelled` turns true meanwhile (the work was
// overtaken). Throws TScriptError with the user's message when the script or its grid is
// too large to draw.
std::shared_ptr<const TPictureScene>
BuildPictureScene(std::string scriptText, TPreviewOptions options,
                  const std::atomic<bool>* cancelled = nullptr);

// The extent of the model space drawing in drawing units (the grid and what the script
// draws there), for "fit".
TBox PictureExtent(const TPictureScene& scene);

struct TViewSize {
    double width = 0, height = 0; // view units (pixels)
};

// Draws what of the scene's model space falls into the view, in a fixed order and fixed
// colours: the grid underlay, the cells left out, the lines, texts and block inserts layer
// by layer, then the save walk. Texts too small to read are drawn as marks where they
// stand (never dropped); lines far below a pixel and grid lines closer than a few pixels
// are thinned. Nothing wholly outside the view reaches the painter.
void DrawPicture(const TPictureScene& scene, const TViewTransform& transform, TViewSize view,
                 TPainter& painter);

// The transform that shows the whole extent in `view`, centred, with a margin.
TViewTransform FitTransform(const TPictureScene& scene, TViewSize view);
