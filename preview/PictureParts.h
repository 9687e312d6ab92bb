// Pieces the parts of the preview picture share: boxes in drawing units, the frame of a
// drawing panel, the cells a walk visits, and the style classes of text heights.
#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "preview/PreviewSvg.h"
#include "preview/ScriptModel.h"
#include "preview/TextPlacement.h"

// A box in drawing units (y up); empty until something is added.
struct TBox {
    double minX = std::numeric_limits<double>::infinity(), minY = minX;
    double maxX = -minX, maxY = -minX;

    bool Empty() const { return !(minX <= maxX); }
    void Add(TPoint p, double radius = 0);
    void Add(const TBox& other);
    double Width() const { return maxX - minX; }
    double Height() const { return maxY - minY; }
};

// The grid's rectangle; empty without a grid of at least one cell.
TBox GridBox(const std::optional<TPreviewGrid>& grid);
// x of vertical grid line i (and y of horizontal line j): the product in 64 bits.
double GridLine(double origin, std::int32_t size, std::int64_t index);

// Insertion points in the order of first use, so that what is drawn per point comes
// out the same on every run and platform.
class TPointIndex {
public:
    // The index of `p`; the next free one when `p` is new.
    std::size_t Of(TPoint p);
    std::size_t Size() const { return index_.size(); }

private:
    struct TKey {
        std::uint64_t x, y;
        bool operator==(const TKey&) const = default;
    };
    struct THash {
        std::size_t operator()(const TKey& k) const;
    };
    std::unordered_map<TKey, std::size_t, THash> index_;
};

// Labels of a block insert: its name, then at most MaxShownAttributes attribute values
// and "…" for the rest, one line each. Inserts at one point (a cross and its corner
// block, the stamps of every cell) stack their labels; past MaxStackedLines at a point
// the rest is only counted.
inline constexpr std::uint32_t MaxShownAttributes = 8, MaxStackedLines = 16;
std::uint32_t InsertLabelLines(const TDrawnInsert& insert);
// The label size (drawing units per em) at which the labels of typical neighbouring
// insertion points of `space` do not overlap; infinite with fewer than two points.
double InsertLabelFit(const TScriptModel& model, TSpace space);
// Labels start 0.8 em right of their point, a character is 0.6 em wide, a line 1.2 em.
double LabelWidthEm(std::size_t chars);
double LabelHeightEm(std::uint32_t lines);

// One drawing panel: where it sits in the picture (pixels) and what it shows.
struct TPanel {
    TSpace space = TSpace::Model;
    std::string_view name;                      // its CSS class: "ms" model space, "ps" paper space
    double x = 0, y = 0, width = 0, height = 0; // pixels
    TBox shown;                                 // drawing units, margin included
    double unit = 1;                            // drawing units per pixel
};
// The insert labels' font size in the SVG picture, in pixels: less where inserts stand
// closer than their labels need, so that they do not overlap (zoom in to read).
inline constexpr double SvgInsertEmPixels = 6;

// A panel `width` pixels wide (its height follows the box, within the limits) showing
// `box` with a margin.
TPanel FitPanel(TSpace space, std::string_view name, const TBox& box, double x, double y,
                double width, double minHeight, double maxHeight);
// The same for the items of one space and, in model space, the grid; with room for the
// insert labels, and the label sizes set.
TPanel FitDrawingPanel(TSpace space, std::string_view name, const TScriptModel& model,
                       const std::optional<TPreviewGrid>& grid, double x, double y, double width,
                       double minHeight, double maxHeight, const TBox& area = TBox());
// The box of an area's outer rings; empty without one.
TBox AreaBox(const TArea* area);
TBox PolygonBox(const TAreaPolygon& polygon);

// Which cells of the grid the walk's view centres (model space) fall in.
struct TCellCoverage {
    bool known = false; // a grid to mark, small enough to mark cell by cell
    std::uint64_t cells = 0, visited = 0;
    std::vector<bool> visitedCell; // index column * yn + row
    std::uint64_t LeftOut() const { return cells - visited; }
};
// Grids of more cells are not marked cell by cell.
inline constexpr std::uint64_t MaxMarkedCells = 20'000'000;
// Cells chosen by their labels (TPreviewGrid::chosen) are marked up to this many: each
// label is made and looked up, which takes a second for some ten million.
inline constexpr std::uint64_t MaxChosenMarkedCells = 2'000'000;
// Left-out cells are labelled only up to this many.
inline constexpr std::uint64_t MaxLabelledCells = 10'000;
TCellCoverage CellCoverage(const TScriptModel& model, const std::optional<TPreviewGrid>& grid);

// The colour of a layer (#rrggbb): the layer current at the start dark grey, the others
// from a palette in the order the script makes them.
std::string_view LayerColour(std::size_t layer);
// A number of items with thousands unseparated: std::to_chars, as every number here.
void AppendCount(std::string& out, std::uint64_t count);

// The drawing panels (DrawingPanel.cpp), drawn by `painter`, which writes to `out`.
struct TPictureScene;
class TSvgPainter;
void AppendPanelCss(std::string& css, const TPanel& panel);
void AppendPanel(std::string& out, const TPanel& panel, const TPictureScene& scene,
                 TSvgPainter& painter);
// What AppendPanel draws inside the panel, every item as it is, through any painter.
class TPainter;
void DrawPanelItems(const TPanel& panel, const TPictureScene& scene, TPainter& painter);
// The box of what the script draws in one space: lines, texts (with room for their
// content), inserts and view centres.
TBox DrawnBox(const TScriptModel& model, TSpace space);

// The title block and the legend (Legend.cpp), `width` pixels wide at (x, y); returns
// their height in pixels.
double AppendLegend(std::string& out, double x, double y, double width, const TScriptModel& model,
                    const TPreviewOptions& options, const TCellCoverage& coverage,
                    const TBox& extent, bool extentFromGrid);
