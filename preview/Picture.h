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

// Builds the scene; nullptr when `cancelled` turns true meanwhile (the work was
// overtaken). Throws TScriptError with the user's message (PictureTooLargeMessage) when
// the script has more than MaxPictureScriptLines lines, before any other work.
std::shared_ptr<const TPictureScene>
BuildPictureScene(std::string scriptText, TPreviewOptions options,
                  const std::atomic<bool>* cancelled = nullptr);

// The scene of a script read as it was made, every byte of it given to `script`, read
// with `options.blocks`. Throws as BuildPictureScene does.
std::shared_ptr<const TPictureScene> BuildPictureScene(TScriptStreamReader& script,
                                                       TPreviewOptions options);

// The SVG picture of a scene already built (the picture shown), as PreviewSvg makes it of
// the scene's script and options.
std::string PreviewSvg(const TPictureScene& scene);
// The same, `scriptBytes` the size of the script the scene was read from (a hint for the
// room the SVG takes).
std::string PreviewSvg(const TPictureScene& scene, std::size_t scriptBytes);
// The same written to `sink` as it is made, in blocks of about OutputBlockBytes, so that
// the picture is never held whole. Throws what the sink throws.
class TOutputSink;
void WritePreviewSvg(const TPictureScene& scene, TOutputSink& sink);

// The extent of the model space drawing in drawing units (the grid and what the script
// draws there), for "fit".
TBox PictureExtent(const TPictureScene& scene);

struct TViewSize {
    double width = 0, height = 0; // view units (pixels)
};

// Draws what of the scene's model space falls into the view (pixels from (0, 0)), in a fixed order
// and fixed colours: the grid underlay, the cells left out, the lines, texts and block inserts
// layer by layer, then the save walk. Texts too small to read are drawn as marks where they stand
// (never dropped); lines far below a pixel and grid lines closer than a few pixels are thinned.
// Nothing wholly outside the view reaches the painter.
void DrawPicture(const TPictureScene& scene, const TViewTransform& transform, TViewSize view,
                 TPainter& painter);

// What a drawing covers and how: the part of the surface shown (view units), the size of
// a pixel in view units (the picture's own labels and marks, and what counts as too small
// to see, are in pixels), the space drawn, and whether detail too small to see is reduced
// (a live view) or every item is drawn as it is (a picture to be zoomed elsewhere: SVG).
struct TPictureFrame {
    double left = 0, top = 0, width = 0, height = 0;
    double pixel = 1;
    TSpace space = TSpace::Model;
    bool levelOfDetail = true;
    double insertEmPixels = 11; // the insert labels' font size, at most
};
void DrawPicture(const TPictureScene& scene, const TViewTransform& transform,
                 const TPictureFrame& frame, TPainter& painter);

// The transform that shows the whole extent in `view`, centred, with a margin.
TViewTransform FitTransform(const TPictureScene& scene, TViewSize view);
