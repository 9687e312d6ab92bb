// Sizes and colours of the live picture: what is too small to draw as it is, and the
// colours shared with the SVG picture (PictureParts.h), as TColour.
#pragma once

#include <cstddef>

#include "preview/Painter.h"
#include "preview/PictureParts.h"

// A text whose capital height is below this many pixels is drawn as a mark.
inline constexpr double SmallestTextPixels = 1.5;
// A text taller than this many pixels is not drawn: each letter is far larger than any
// view, and no surface sizes fonts that large.
inline constexpr double LargestTextPixels = 100000;
// A line shorter than this many pixels is drawn as a dot, one a pixel.
inline constexpr double TinyLinePixels = 0.25;
// Grid underlay lines closer than this many pixels are thinned.
inline constexpr double SmallestGridSpacingPixels = 4;
// The insert labels' font size in pixels, less where neighbouring labels would overlap.
inline constexpr double InsertEmPixels = 11;
// The walk's circle radius and its capital heights in pixels, less with small cells.
inline constexpr double WalkRadiusPixels = 8;
inline constexpr double WalkNumberPixels = 8 * CapHeightEm;
inline constexpr double WalkDrawingPixels = 7 * CapHeightEm;
inline constexpr double LeftOutLabelPixels = 7 * CapHeightEm;
// A monospaced character is about 0.82 capital heights wide.
inline constexpr double CharWidthPerHeight = 0.82;

// LayerColour as TColour.
TColour LayerPaint(std::size_t layer);
inline constexpr TColour GridPaint{0xa8, 0xa8, 0xa8};    // GridColour
inline constexpr TColour LeftOutPaint{0xe4, 0xe4, 0xe4}; // the cells the walk leaves out
inline constexpr TColour LeftOutLabelPaint{0x8a, 0x8a, 0x8a};
// The project area: a light fill under the grid, its outline above the cells' marks.
inline constexpr TColour AreaFillPaint{0xdc, 0xee, 0xd5};
inline constexpr TColour AreaOutlinePaint{0x4f, 0x8a, 0x3c};
inline constexpr TColour WalkPaint{0xd6, 0x00, 0x7a}; // WalkColour
inline constexpr TColour WalkFillPaint{0xff, 0xff, 0xff};
inline constexpr TColour WalkDrawingPaint{0x22, 0x22, 0x22};
inline constexpr TColour HiddenCountPaint{0x22, 0x22, 0x22};
