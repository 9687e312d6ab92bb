#include "scripts/AreaSelection.h"

#include <algorithm>
#include <bitset>
#include <cmath>
#include <filesystem>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

#include "base/Files.h"
#include "base/Paths.h"
#include "definitions/CellLabel.h"
#include "scripts/CellSelection.h"
#include "scripts/OutputFrame.h"
#include "scripts/SheetCells.h"

namespace {

// The ascending boundaries of an axis's cells, each as CellSpan computes it, so that a
// cell here is the cell of the scripts to the last bit.
std::vector<double> AscendingBoundaries(double origin, std::int32_t size, std::int64_t count) {
    std::vector<double> bounds(static_cast<std::size_t>(count) + 1);
    for (std::int64_t i = 0; i < count; ++i)
        bounds[static_cast<std::size_t>(i)] =
            CellSpan(origin, size, size < 0 ? count - 1 - i : i).low;
    bounds.back() = CellSpan(origin, size, size < 0 ? 0 : count - 1).high;
    return bounds;
}

// The grid's overlap, or an empty one when the grid has no cells or is too large.
TAreaCells::TGridOverlap GridOverlap(const TSheetDefinition& def, const TAreaCells& area) {
    const std::int64_t xn = def.Xn, yn = def.Yn;
    if (xn <= 0 || yn <= 0) return {0, 0};
    const std::uint64_t cells = CellCount(xn, yn);
    if (cells > MaxOutputLines) throw TScriptError(TooManyCellsMessage(cells));
    return area.OverlapGrid(AscendingBoundaries(def.Xo, def.Xd, xn),
                            AscendingBoundaries(def.Yo, def.Yd, yn));
}

// The chosen cells' list, and, when asked, the others that the list chooses as NrUrval.
TAreaChoice Choose(const TSheetDefinition& def, const TAreaCells& area, bool alsoChosen) {
    TAreaChoice choice;
    if (def.Xn <= 0 || def.Yn <= 0 || area.Empty()) return choice;
    const TSectionOverlap overlap(def, area);
    ForEachCellLabel(def, def.PrefixC, def.Xn, def.Yn,
                     [&](std::int64_t c, std::int64_t r, std::string_view label) {
                         if (!overlap.At(c, r)) return;
                         choice.list.append(label);
                         choice.list += ',';
                         ++choice.count;
                     });
    if (!alsoChosen || choice.list.empty()) return choice;
    // A label chosen by the list's substring rule is part of a chosen label, or spans a
    // comma. Without a comma in any label, a label longer than none of the chosen ones is
    // chosen besides only when equal to one (a repeated label), which the sorted chosen
    // labels answer; a shorter one when it begins one of their suffixes, which the sorted
    // suffixes answer (a few bytes per byte of the list). Only a label with a comma needs
    // the full substring test of the list (an index of every part of it, many times its size).
    std::vector<std::string_view> chosen;
    chosen.reserve(static_cast<std::size_t>(choice.count));
    std::size_t longest = 0;
    for (std::size_t from = 0; from < choice.list.size();) {
        const std::size_t comma = choice.list.find(',', from);
        chosen.push_back(std::string_view(choice.list).substr(from, comma - from));
        longest = std::max(longest, comma - from);
        from = comma + 1;
    }
    // A comma inside a label (from PrefixC) splits it above: the full test then.
    const bool split = chosen.size() != choice.count;
    std::sort(chosen.begin(), chosen.end());
    std::vector<std::string_view> suffixes;
    bool suffixesSorted = false;
    const auto partOfChosen = [&](std::string_view label) {
        if (!suffixesSorted) {
            suffixesSorted = true;
            // Only suffixes that begin as some label begins can begin one: with a PrefixC
            // that is mostly the chosen labels themselves.
            std::bitset<256> firstBytes;
            ForEachCellLabel(def, def.PrefixC, def.Xn, def.Yn,
                             [&](std::int64_t, std::int64_t, std::string_view any) {
                                 if (!any.empty())
                                     firstBytes.set(static_cast<unsigned char>(any[0]));
                             });
            for (const std::string_view item : chosen)
                for (std::size_t i = 0; i < item.size(); ++i)
                    if (firstBytes.test(static_cast<unsigned char>(item[i])))
                        suffixes.push_back(item.substr(i));
            std::sort(suffixes.begin(), suffixes.end());
            suffixes.erase(std::unique(suffixes.begin(), suffixes.end()), suffixes.end());
        }
        const auto at = std::lower_bound(suffixes.begin(), suffixes.end(), label);
        return at != suffixes.end() && at->substr(0, label.size()) == label;
    };
    std::optional<TCellSelection> selection;
    ForEachCellLabel(def, def.PrefixC, def.Xn, def.Yn,
                     [&](std::int64_t c, std::int64_t r, std::string_view label) {
                         if (overlap.At(c, r)) return;
                         bool also;
                         if (split || label.find(',') != std::string_view::npos) {
                             if (!selection) selection.emplace(choice.list);
                             also = selection->Chosen(label);
                         } else if (label.size() >= longest) {
                             also = std::binary_search(chosen.begin(), chosen.end(), label);
                         } else {
                             also = partOfChosen(label);
                         }
                         if (also) choice.alsoChosen.emplace_back(label);
                     });
    return choice;
}

// One axis of the fit: the origin on a multiple of `snap` and the count of cells of
// `size` from it that cover low..high (upwards from below for a positive size,
// downwards from above for a negative one).
struct TAxisFit {
    double origin;
    std::int64_t count;
};
TAxisFit FitAxis(double low, double high, std::int32_t size, double snap, const char* countKey) {
    double origin;
    if (size > 0) {
        double k = std::floor(low / snap);
        // The division rounds; the multiple itself decides.
        if ((k + 1) * snap <= low) k += 1;
        if (k * snap > low) k -= 1;
        origin = k * snap;
    } else {
        double k = std::ceil(high / snap);
        if ((k - 1) * snap >= high) k -= 1;
        if (k * snap < high) k += 1;
        origin = k * snap;
    }
    if (origin == 0) origin = 0; // no "-0"
    const double reach = size > 0 ? high - origin : origin - low;
    const double guess = std::max(1.0, std::ceil(reach / std::abs(static_cast<double>(size))));
    constexpr double kMost = std::numeric_limits<std::int32_t>::max();
    if (!(guess <= kMost))
        throw TScriptError(std::string("the area needs more than 2147483647 cells along ") +
                           countKey + ", the most " + countKey + " can hold");
    auto count = static_cast<std::int64_t>(guess);
    // The far edge as the scripts compute it decides, not the division.
    const auto farEdge = [&](std::int64_t n) { return origin + static_cast<double>(n * size); };
    const auto covers = [&](std::int64_t n) {
        return size > 0 ? farEdge(n) >= high : farEdge(n) <= low;
    };
    if (count > 1 && covers(count - 1)) --count;
    if (!covers(count) && count < static_cast<std::int64_t>(kMost)) ++count;
    return {origin, count};
}

// The most bytes an area file may hold: a GeoJSON is read whole into memory.
constexpr std::uint64_t kMaxAreaFileBytes = 64ull << 20;

} // namespace

TSectionOverlap::TSectionOverlap(const TSheetDefinition& def, const TAreaCells& area)
    : columns_(std::max<std::int64_t>(def.Xn, 0)), rows_(std::max<std::int64_t>(def.Yn, 0)),
      flipColumns_(def.Xd < 0), flipRows_(def.Yd < 0), grid_(GridOverlap(def, area)) {}

TAreaChoice ChooseAreaCells(const TSheetDefinition& def, const TAreaCells& area) {
    return Choose(def, area, true);
}

std::string AreaCellList(const TSheetDefinition& def, const TAreaCells& area) {
    return Choose(def, area, false).list;
}

TGridFit FitGrid(const TAreaCells& area, std::int32_t xd, std::int32_t yd,
                 std::optional<double> snap) {
    if (area.Empty()) throw TScriptError("the area holds no polygon to fit a grid to");
    if (xd == 0 || yd == 0) throw TScriptError("a grid of cells 0 wide or high covers nothing");
    if (snap && !(std::isfinite(*snap) && *snap > 0))
        throw TScriptError("the snap must be a number above 0");
    const TAreaCells::TExtent e = area.Extent();
    const TAxisFit x = FitAxis(e.xmin, e.xmax, xd, snap.value_or(std::abs(double(xd))), "Xn");
    const TAxisFit y = FitAxis(e.ymin, e.ymax, yd, snap.value_or(std::abs(double(yd))), "Yn");
    return {x.origin, y.origin, x.count, y.count};
}

std::string AreaFilePath(std::string_view areaKey, std::string_view definitionFile) {
    const std::filesystem::path folder = FileSystemPath(definitionFile).parent_path();
    // An absolute name replaces the folder (a Windows name with a drive or a root keeps
    // what it names of them).
    return NativePathOf(folder / FileSystemPath(NativePath(areaKey)));
}

TAreaRead ReadAreaFile(const std::string& nativePath) {
    std::string text, reason;
    const TFileRead found = ReadRegularFile(nativePath, kMaxAreaFileBytes, text, reason);
    switch (found) {
    case TFileRead::Ok: {
        TAreaRead read = ReadAreaText(text, nativePath);
        if (!read.area)
            read.failure =
                "Cannot read the area in \"" + Cp1252Path(nativePath) + "\": " + read.failure;
        return read;
    }
    case TFileRead::Folder:
    case TFileRead::NotRegular:
        reason = NotAFileReason(found);
        break;
    case TFileRead::TooLarge:
        reason = "It is larger than 64 MiB, the most an area file may hold";
        break;
    case TFileRead::Missing:
    case TFileRead::Failed:
        break;
    }
    return {std::nullopt, CannotOpenFileMessage(Cp1252Path(nativePath), reason)};
}

TAreaRead LoadSectionArea(const TSheetDefinition& def, const std::string& definitionFile) {
    if (def.Area.empty()) return {};
    return ReadAreaFile(AreaFilePath(def.Area, definitionFile));
}
