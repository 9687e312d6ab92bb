// What a scene holds: a script read back once, with what every redraw would otherwise
// work out again (the drawing order, the stacking of insert labels, the index by place).
// Only model space is drawn live: it holds the sheet; paper space only the stamps.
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

struct TPictureScene {
    std::string script; // the model's texts point into it
    TPreviewOptions options;
    TScriptModel model;
    TCellCoverage coverage;
    TBox extent; // model space: the grid and what the script draws there

    std::vector<TItemRef> order; // model space items by layer, each layer: lines, texts, inserts
    // Per insert: the label lines stacked at its point before it, or NoLabel when its
    // labels are left out (the stack is full).
    std::vector<std::uint32_t> insertLine;
    static constexpr std::uint32_t NoLabel = UINT32_MAX;
    std::vector<TInsertStack> stacksWithHidden;
    bool insertLabels = false; // any insert in model space
    // The insert label size (drawing units per em) at which neighbouring labels do not
    // overlap; infinite with fewer than two insertion points.
    double insertEmFit = 0;
    double smallestCell = 0; // the grid's smaller cell side, 0 without a grid
    TPlaceIndex index;
};

// The box an item may cover in drawing units (texts with room for their content; an
// insert is its point, its labels are sized in pixels).
TBox ItemBox(const TPictureScene& scene, TItemRef item);
