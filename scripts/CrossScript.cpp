// The coordinate-cross script: a cross block with its X and Y texts at every point of
// a sub-grid inside each cell, and a corner block on the border of each cell's crosses.
//
// The positions are computed in 80-bit extended precision (long double on x86-64 GCC
// and MinGW), because the factor 1.001 and the 99 % test depend on it: with Xo = 0,
// Xd = 100 and Xs = 10 column 100 starts at 10020 in extended but 10010 in double.
// Integer products are taken with their true value (64 and 128 bits) instead of
// wrapping in 32 bits, and Trunc and Round saturate at the limits of 64 bits, so that
// absurd origins such as 1e300 still give defined, if meaningless, positions.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Conversions.h"
#include "definitions/SheetDefinition.h"
#include "scripts/Generators.h"
#include "scripts/OutputFrame.h"
#include "scripts/OutputKinds.h"
#include "scripts/ScriptValues.h"

static_assert(std::numeric_limits<long double>::digits == 64,
              "the cross positions need the 80-bit extended type");

namespace {

using TWide = __int128;

constexpr long double kTwoTo63 = 9223372036854775808.0L;

std::int64_t SaturatedInt64(long double v) {
    if (std::isnan(v)) return 0;
    if (v >= kTwoTo63) return std::numeric_limits<std::int64_t>::max();
    if (v < -kTwoTo63) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(v);
}

// Toward zero.
std::int64_t Trunc(long double v) {
    return SaturatedInt64(std::trunc(v));
}

// To nearest, halves to even (the default rounding mode, which the program never changes).
std::int64_t Round(long double v) {
    return SaturatedInt64(std::nearbyint(v));
}

std::int64_t Saturated(TWide v) {
    if (v > std::numeric_limits<std::int64_t>::max())
        return std::numeric_limits<std::int64_t>::max();
    if (v < std::numeric_limits<std::int64_t>::min())
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(v);
}

// The smallest multiple of `spacing` beyond `at` (for a positive `at` and spacing).
TWide NextMultiple(long double at, std::int32_t spacing) {
    return (static_cast<TWide>(Trunc(at / spacing)) + 1) * spacing;
}

std::int64_t LastIndex(double origin, std::int32_t size, std::int32_t spacing) {
    std::int64_t last =
        Trunc(static_cast<long double>(static_cast<std::int64_t>(size) - spacing) / spacing);
    const TWide first = NextMultiple(origin, spacing);
    const TWide lastPosition = static_cast<TWide>(last) * spacing + first;
    // A cross at or beyond the rounded 99 % point of the cell is dropped.
    if (lastPosition >= Round(0.99L * size + origin)) --last;
    return last;
}

// The first cross of cell `cell`: the cell's start is pushed by the factor 1.001 and
// rounded to double before the next multiple is taken.
TWide FirstPosition(double origin, std::int32_t size, std::int32_t spacing, std::int64_t cell) {
    const double start = static_cast<double>(
        origin + static_cast<long double>(static_cast<TWide>(cell) * size) * 1.001L);
    return NextMultiple(start, spacing);
}

// The texts of a cross at `position` along one axis, each ended here: the coordinate of the
// insertion point, then `lead`, the prefix and the value divided by DivS, and CR LF.
void AddCrossTexts(TLinePieces& point, TLinePieces& attribute, std::string_view lead,
                   TWide position, const std::string& prefix, std::int8_t decimals,
                   std::int32_t divisor) {
    const long double value = static_cast<long double>(position);
    point.Number(6, 0, static_cast<double>(value));
    point.End();
    attribute << lead << prefix;
    attribute.Number(decimals, decimals, static_cast<double>(value / divisor)) << "\r\n";
    attribute.End();
}

const std::string& CornerBlock(const TSheetDefinition& def, std::int64_t i, std::int64_t j,
                               std::int64_t nx, std::int64_t ny) {
    if (i == 0 && j == 0) return def.KKLB;
    if (i == nx && j == ny) return def.KKRT;
    if (i == 0 && j == ny) return def.KKLT;
    if (i == nx && j == 0) return def.KKRB;
    if (i == 0) return def.KKLB;
    if (j == 0) return def.KKLB;
    if (i == nx) return def.KKRB;
    if (j == ny) return def.KKLT;
    return def.KK;
}

// Lines of the crosses of one cell. The block of a cross depends only on whether its
// indices are first, last or inner, so one cross of each kind stands for all of its kind.
std::uint64_t LinesPerCell(const TSheetDefinition& def, std::int64_t nx, std::int64_t ny) {
    if (nx < 0 || ny < 0) return 0;
    struct TKind {
        std::int64_t index;
        std::uint64_t count;
    };
    auto kinds = [](std::int64_t last) {
        std::vector<TKind> result{{0, 1}};
        if (last >= 1) result.push_back({last, 1});
        if (last >= 2) result.push_back({1, static_cast<std::uint64_t>(last - 1)});
        return result;
    };
    std::uint64_t lines = 0;
    for (const TKind& x : kinds(nx))
        for (const TKind& y : kinds(ny)) {
            const std::uint64_t perCross =
                CornerBlock(def, x.index, y.index, nx, ny) == def.KK ? 5 : 10;
            lines = AddCounts(lines, MulCounts(MulCounts(x.count, y.count), perCross));
        }
    return lines;
}

} // namespace

std::int64_t LastCrossIndex(double origin, std::int32_t size, std::int32_t spacing) {
    return LastIndex(origin, size, spacing);
}

std::int64_t FirstCrossPosition(double origin, std::int32_t size, std::int32_t spacing,
                                std::int64_t cell) {
    return Saturated(FirstPosition(origin, size, spacing, cell));
}

void CheckCrossScriptSize(const TSheetDefinition& def,
                          const std::optional<TRequest::TLineLimit>& limit) {
    const std::int64_t nx = LastIndex(def.Xo, def.Xd, def.Xs);
    const std::int64_t ny = LastIndex(def.Yo, def.Yd, def.Ys);
    const bool crosses = def.RotS == "0" && def.Xn > 0 && def.Yn > 0 && nx >= 0 && ny >= 0;
    const std::uint64_t cells = crosses ? CellCount(def.Xn, def.Yn) : 0;
    CheckLineCount(AddCounts(5, MulCounts(cells, LinesPerCell(def, nx, ny))), limit);
}

std::optional<TScriptOutput> MakeCrossScript(const TRequest& request, TSheetDefinition& def) {
    TScriptOutput output;
    output.path = PlacedPath(request, OutputFileName(request, TOutputKindId::Cross));
    LoadSheetDefinition(def, request.section, RequestDefinitions(request),
                        request.decimalSeparator);
    if (def.Xs == 0 || def.Ys == 0) return std::nullopt;
    RefuseControlCharacters(def, kCrossScript);

    const std::int64_t xn = def.Xn, yn = def.Yn;
    const std::int64_t nx = LastIndex(def.Xo, def.Xd, def.Xs);
    const std::int64_t ny = LastIndex(def.Yo, def.Yd, def.Ys);
    const bool crosses = def.RotS == "0" && xn > 0 && yn > 0 && nx >= 0 && ny >= 0;
    const std::uint64_t cells = crosses ? CellCount(xn, yn) : 0;
    CheckCrossScriptSize(def, request.lineLimit);

    // A cross is "-layer M LayS", an empty line, "-insert KK", then "x,y SkalaS SkalaS 0
    // Y-attribute" and the X-attribute; on the border of a cell's crosses again on LayT with
    // its corner block and SkalaT. Its parts are worked out once per row of crosses and once
    // per column, the block lines once.
    const std::int8_t decimals = static_cast<std::int8_t>(def.DecS);
    TLinePieces heads; // 0: the cross's own; 1 + k: corner block k
    const std::string* const corners[] = {&def.KKLB, &def.KKLT, &def.KKRB, &def.KKRT};
    heads << "-layer M " << def.LayS << "\r\n\r\n-insert " << def.KK << "\r\n";
    heads.End();
    for (const std::string* corner : corners) {
        heads << "-layer M " << def.LayT << "\r\n\r\n-insert " << *corner << "\r\n";
        heads.End();
    }
    // For cross (i, j) of a cell: the head of its corner block, none when that is KK.
    std::vector<std::uint8_t> cornerHead;
    TLinePieces rowPoints, rowTexts, rowCornerTexts; // row r, cross j: r * (ny + 1) + j
    if (crosses) {
        cornerHead.reserve(static_cast<std::size_t>((nx + 1) * (ny + 1)));
        // Whether any cross of row j has a corner block: the texts of a row's corners are
        // worked out only then, so that they are never more than what is written.
        std::vector<bool> rowHasCorner(static_cast<std::size_t>(ny + 1));
        for (std::int64_t i = 0; i <= nx; ++i)
            for (std::int64_t j = 0; j <= ny; ++j) {
                const std::string& corner = CornerBlock(def, i, j, nx, ny);
                std::uint8_t head = 0;
                if (corner != def.KK) {
                    while (corners[head] != &corner)
                        ++head;
                    ++head;
                    rowHasCorner[static_cast<std::size_t>(j)] = true;
                }
                cornerHead.push_back(head);
            }
        const std::string own = " " + def.SkalaS + " " + def.SkalaS + " 0 ";
        const std::string corner = " " + def.SkalaT + " " + def.SkalaT + " 0 ";
        for (std::int64_t r = 0; r < yn; ++r) {
            const TWide sy = FirstPosition(def.Yo, def.Yd, def.Ys, r);
            for (std::int64_t j = 0; j <= ny; ++j) {
                const TWide position = sy + static_cast<TWide>(j) * def.Ys;
                AddCrossTexts(rowPoints, rowTexts, own, position, def.PrefixSY, decimals, def.DivS);
                if (rowHasCorner[static_cast<std::size_t>(j)])
                    rowCornerTexts << corner << rowTexts[rowTexts.Count() - 1].substr(own.size());
                rowCornerTexts.End();
            }
        }
    }

    TLineList list(request.sink);
    // The room of a cross and its corner but for the column's texts.
    const std::size_t rowMost = 2 * heads.Longest() + 2 * rowPoints.Longest() + rowTexts.Longest() +
                                rowCornerTexts.Longest() + TLinePieces::PieceSlack;
    if (crosses) {
        // A hint of the text's size, from the texts of the first and last columns; only what
        // is written is ever touched.
        TLinePieces edges, edgeTexts;
        for (std::int64_t c : {std::int64_t{0}, xn - 1})
            for (std::int64_t i : {std::int64_t{0}, nx})
                AddCrossTexts(edges, edgeTexts, ",",
                              FirstPosition(def.Xo, def.Xd, def.Xs, c) +
                                  static_cast<TWide>(i) * def.Xs,
                              def.PrefixSX, decimals, def.DivS);
        const std::size_t most = rowMost + 2 * (edges.Longest() + edgeTexts.Longest());
        list.Reserve(
            AddCounts(MulCounts(MulCounts(cells, MulCounts(CountUpTo(nx), CountUpTo(ny))), most),
                      4096 + 2 * output.path.size()));
    }

    AddVersionAndUserLines(list, request);
    AddPathLine(list, output, "; Skript sparat i filen: ");
    list.Add("; Koordinatkryss");

    if (crosses) {
        const std::size_t perRow = static_cast<std::size_t>(ny + 1);
        for (std::int64_t c = 0; c < xn; ++c) {
            const TWide sx = FirstPosition(def.Xo, def.Xd, def.Xs, c);
            TLinePieces columnPoints, columnTexts; // "x," and the X-attribute of cross i
            for (std::int64_t i = 0; i <= nx; ++i)
                AddCrossTexts(columnPoints, columnTexts, "", sx + static_cast<TWide>(i) * def.Xs,
                              def.PrefixSX, decimals, def.DivS);
            const std::size_t most =
                rowMost + 2 * (columnPoints.Longest() + 1 + columnTexts.Longest());
            for (std::int64_t r = 0; r < yn; ++r) {
                const std::size_t row = static_cast<std::size_t>(r) * perRow;
                const std::uint8_t* head = cornerHead.data();
                for (std::size_t i = 0; i <= static_cast<std::size_t>(nx); ++i) {
                    for (std::size_t j = row; j < row + perRow; ++j, ++head) {
                        char* out = list.BeginItem(most);
                        out = heads.Put(out, 0);
                        out = columnPoints.Put(out, i);
                        *out++ = ',';
                        out = rowPoints.Put(out, j);
                        out = rowTexts.Put(out, j);
                        out = columnTexts.Put(out, i);
                        if (*head != 0) {
                            out = heads.Put(out, *head);
                            out = columnPoints.Put(out, i);
                            *out++ = ',';
                            out = rowPoints.Put(out, j);
                            out = rowCornerTexts.Put(out, j);
                            out = columnTexts.Put(out, i);
                        }
                        list.EndItem(out);
                    }
                }
            }
        }
    }

    list.Add("-layer M 0 ");
    output.text = list.TakeText();
    return output;
}
