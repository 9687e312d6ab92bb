// The preview of a script: its text read back (ScriptReader.h) and drawn as an SVG
// picture. The one entry point for the command line and both windows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "definitions/Area.h"
#include "preview/ScriptReader.h"
#include "scripts/Request.h"

// The grid of the definition the script was made from. The script alone does not hold
// it (the cross and save scripts draw no grid), so the caller may give it.
struct TPreviewGrid {
    double xo = 0, yo = 0;
    std::int32_t xd = 0, yd = 0, xn = 0, yn = 0;
    // The label of a cell (Windows-1252); may be empty. Used for the cells left out.
    std::function<std::string(std::int64_t column, std::int64_t row)> cellLabel;
    // Cells that no view centre of the script's walk falls in are shown as left out
    // (the save script's selection NrUrval).
    bool markLeftOut = false;
    // Without a walk to tell: whether NrUrval chooses the cell. Cells it does not choose
    // are marked as the walk's left-out cells are, so the choice shows in every view. None:
    // every cell is chosen.
    std::function<bool(std::int64_t column, std::int64_t row)> chosen;
};

struct TPreviewOptions {
    std::string title;   // what the script is, such as "grid script (_Blad_)"; Windows-1252
    std::string section; // the section it was made from; Windows-1252
    // Drawn faintly under the script's own items; gives the extent and the cell count of
    // the title block. Without it the extent is that of the items drawn.
    std::optional<TPreviewGrid> grid;
    std::vector<TBlockAttributes> blocks; // attribute values each block asks for
    // The project's area (the section's Area file), drawn under the grid; none without.
    std::shared_ptr<const TArea> area;
};

// Largest script drawn, in lines, for the SVG and the live picture alike: about a
// 560 x 560 grid (some 100 MB of script). A scene needs about 66 bytes a line beside
// the script, the SVG about twice the script. The generators are given it with the
// request (PictureRequestLimit), so that a script too large to draw is refused before it
// is made.
inline constexpr std::uint64_t MaxPictureScriptLines = 2'500'000;
// The lines of a script: its line ends, and a last line without one.
std::uint64_t ScriptLineCount(std::string_view scriptText);
// The message of a script too large to draw.
std::string PictureTooLargeMessage(std::uint64_t lines);
// MaxPictureScriptLines as a request's line limit (TRequest::lineLimit), with its message.
TRequest::TLineLimit PictureRequestLimit();

// Reads `scriptText` (Windows-1252, every line ended by CR LF or LF) and returns its
// picture as UTF-8 SVG text (CR LF line ends), to be written to a file or shown:
//   - model space fitted to the grid and the items with a margin, drawing units with
//     y up (the picture's y is the drawing's -y, so every coordinate keeps its exact
//     value); paper space, when the script draws there, in a panel of its own;
//   - lines as lines; texts at their insertion points with their height (capital
//     height), rotation and justification; block inserts as a small square with the
//     block's name and attribute values; one colour per layer;
//   - the walk: every pan to a view centre numbered in script order with the drawings
//     saved there, and, with TPreviewGrid::markLeftOut, the cells left out;
//   - a title block (title, section, extent, cells, counts) and a legend of the layers
//     with their counts and of every command not understood.
// Throws TScriptError with the user's message (PictureTooLargeMessage) when the script has
// more than MaxPictureScriptLines lines.
std::string PreviewSvg(std::string_view scriptText, const TPreviewOptions& options);
