// What a scene holds: a script read back once, with what every redraw would otherwise
// work out again (the drawing order, the stacking of insert labels, the index by place).
// Both spaces are ready to draw; the live picture shows model space (the sheet), the SVG
// also paper space (the stamps).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "preview/Picture.h"
#include "preview/ScriptModel.h"

// One item of the drawing order: its kind and its index into the model's list.
enum class TItemKind : std::uint8_t { Line, Text, Insert };
struct TItemRef {
    std::uint32_t value;
    static TItemRef Of(TItemKind kind, std::size_t index) {
        return {static_cast<std::uint32_t>(index) << 2 | static_cast<std::uint32_t>(kind)};
    }
    TItemKind Kind() const { return static_cast<TItemKind>(value & 3); }
    std::size_t Index() const { return value >> 2; }
};
// Items of a scene at most: an item reference keeps 30 bits for the index.
inline constexpr std::size_t MaxPictureItems = std::size_t{1} << 30;

// Items by place: a uniform grid of buckets over the extent, each listing the ranks (places
// in the drawing order) of the items whose box centre falls in it; items larger than a
// bucket are listed apart. A query widens the view by a bucket so that nothing is missed.
struct TPlaceIndex {
    TBox box;
    std::uint32_t columns = 0, rows = 0;
    double bucketWidth = 1, bucketHeight = 1;
    std::vector<std::uint32_t> starts; // columns * rows + 1 offsets into ranks
    std::vector<std::uint32_t> ranks;  // ascending within each bucket
    std::vector<std::uint32_t> large;  // ascending
};

// A pile of insert labels at one point: its label lines, and the labels left out past
// MaxStackedLines.
struct TInsertStack {
    TPoint at;
    std::uint32_t lines = 0, hidden = 0;
};

// The items of one space, ready to draw: their order, the stacking of insert labels, and
// the index by place.
struct TSpaceItems {
    std::vector<TItemRef> order; // by layer, each layer: lines, texts, inserts
    std::vector<TInsertStack> stacksWithHidden;
    bool insertLabels = false; // any insert
    // The insert label size (drawing units per em) at which neighbouring labels do not
    // overlap; infinite with fewer than two insertion points.
    double insertEmFit = 0;
    TPlaceIndex index;
};

struct TPictureScene {
    std::string script; // the model's texts point into it, unless the caller keeps the text
    TPreviewOptions options;
    TScriptModel model;
    TCellCoverage coverage;
    TBox extent;             // model space: the grid and what the script draws there
    double smallestCell = 0; // the grid's smaller cell side, 0 without a grid
    TSpaceItems spaces[2];   // by TSpace
    // Per insert: the label lines stacked at its point before it, or NoLabel when its
    // labels are left out (the stack is full).
    std::vector<std::uint32_t> insertLine;
    // The box of each polygon of the area (options.area), for drawing only those in view.
    std::vector<TBox> areaBoxes;
    static constexpr std::uint32_t NoLabel = UINT32_MAX;

    const TSpaceItems& Items(TSpace space) const { return spaces[static_cast<int>(space)]; }
};

// BuildPictureScene over a text the caller keeps alive as long as the scene; the scene's
// own `script` stays empty.
std::shared_ptr<TPictureScene> BuildPictureSceneOver(std::string_view scriptText,
                                                     TPreviewOptions options,
                                                     const std::atomic<bool>* cancelled);

// The box an item may cover in drawing units (texts with room for their content; an
// insert is its point, its labels are sized in pixels).
TBox ItemBox(const TPictureScene& scene, TItemRef item);
