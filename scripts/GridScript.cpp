// The grid script: grid lines, centre and big labels, line marks, corner labels and
// headings, each block on its own layer and left out when its layer is "-".
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/uLib/Conversions.h"
#include "definitions/CellLabel.h"
#include "definitions/SheetDefinition.h"
#include "scripts/Generators.h"
#include "scripts/OutputFrame.h"
#include "scripts/OutputKinds.h"

namespace {

using TTexts = std::vector<std::string>;

// A coordinate as written into a script.
std::string N(double v) {
    return FloatToTrimmedStr(6, 0, v);
}

template <class F> TTexts MakeTexts(std::int64_t count, F text) {
    TTexts texts;
    if (count <= 0) return texts;
    texts.reserve(static_cast<std::size_t>(count));
    for (std::int64_t i = 0; i < count; ++i)
        texts.push_back(text(i));
    return texts;
}

std::size_t LongestOf(const TTexts& texts) {
    std::size_t longest = 0;
    for (const std::string& text : texts)
        longest = std::max(longest, text.size());
    return longest;
}

std::string_view TrimControls(std::string_view text) {
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= 32)
        text.remove_prefix(1);
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= 32)
        text.remove_suffix(1);
    return text;
}

// One axis of the grid: line k lies at origin + k * step. The product is taken in 64 bits
// so that it holds its true value for every pair of 32-bit factors.
struct TAxis {
    double origin;
    std::int64_t step;
    double Line(std::int64_t k) const { return origin + static_cast<double>(k * step); }
    double Middle(std::int64_t k) const { return Line(k) + static_cast<double>(step) / 2; }
};

} // namespace

TScriptOutput MakeGridScript(const TRequest& request, TSheetDefinition& def) {
    TScriptOutput output;
    output.path = OutputFileName(request, TOutputKindId::Grid);
    LoadSheetDefinition(def, request.section, RequestDefinitions(request), request.decimalSeparator);

    const bool drawL = def.LayL != "-", drawC = def.LayC != "-", drawB = def.LayB != "-",
               drawK = def.LayK != "-", drawH = def.LayH != "-", drawR = def.LayR != "-";
    const std::int64_t xn = def.Xn, yn = def.Yn;
    const std::uint64_t columns = xn > 0 ? static_cast<std::uint64_t>(xn) : 0;
    const std::uint64_t rows = yn > 0 ? static_cast<std::uint64_t>(yn) : 0;
    const std::uint64_t cells = CellCount(xn, yn);

    // Lines of each block's body; a drawn block adds its title, layer line and empty line.
    const std::uint64_t linesL =
        AddCounts(MulCounts(2, CountUpTo(xn)), MulCounts(2, CountUpTo(yn)));
    const std::uint64_t linesK = (xn >= 0 && yn >= 0) ? AddCounts(MulCounts(CountUpTo(xn), rows),
                                                                  MulCounts(columns, CountUpTo(yn)))
                                                      : 0;
    const std::uint64_t linesH = MulCounts(4, cells);
    const std::uint64_t linesR = AddCounts(MulCounts(2, columns), MulCounts(2, rows));
    std::uint64_t lines = 6;
    auto addBlock = [&lines](bool drawn, std::uint64_t body) {
        if (drawn) lines = AddCounts(lines, AddCounts(3, body));
    };
    addBlock(drawL, linesL);
    addBlock(drawC, cells);
    addBlock(drawB, cells);
    addBlock(drawK, linesK);
    addBlock(drawH, linesH);
    addBlock(drawR, linesR);
    CheckLineCount(lines);

    // Every text of a column or a row is worked out once; the blocks only join them.
    // A vector is filled only for a block that has lines, so its size stays below the
    // line count just checked.
    const TAxis ax{def.Xo, def.Xd}, ay{def.Yo, def.Yd};
    const double h = StrToFloatDot(def.TextH, 1) * 0.333;
    const double r = StrToFloatDot(def.TextR, 1) * 0.75;
    const bool labelCells = cells > 0 && (drawC || drawB || drawH);
    const bool needXLine = (drawL || (drawK && rows > 0)) && xn >= 0;
    const bool needYLine = (drawL || (drawK && columns > 0)) && yn >= 0;
    const bool needXMiddle = (cells > 0 && (drawC || drawB)) || (drawK && yn >= 0) || drawR;
    const bool needYMiddle = (cells > 0 && (drawC || drawB)) || (drawK && xn >= 0) || drawR;

    const TTexts xLine =
        needXLine ? MakeTexts(xn + 1, [&](std::int64_t i) { return N(ax.Line(i)); }) : TTexts{};
    const TTexts yLine =
        needYLine ? MakeTexts(yn + 1, [&](std::int64_t j) { return N(ay.Line(j)); }) : TTexts{};
    const TTexts xMiddle =
        needXMiddle ? MakeTexts(xn, [&](std::int64_t i) { return N(ax.Middle(i)); }) : TTexts{};
    const TTexts yMiddle =
        needYMiddle ? MakeTexts(yn, [&](std::int64_t j) { return N(ay.Middle(j)); }) : TTexts{};

    const std::string_view prefixK = TrimControls(def.PrefixK);
    const std::int8_t decK = static_cast<std::int8_t>(def.DecK);
    auto mark = [&](double v) {
        std::string text(prefixK);
        text += ' ';
        text += FloatToTrimmedStr(decK, decK, v / def.DivK);
        return text;
    };
    const bool marksX = drawK && rows > 0, marksY = drawK && columns > 0;
    const TTexts xMark =
        marksX ? MakeTexts(xn + 1, [&](std::int64_t i) { return mark(ax.Line(i)); }) : TTexts{};
    const TTexts yMark =
        marksY ? MakeTexts(yn + 1, [&](std::int64_t j) { return mark(ay.Line(j)); }) : TTexts{};

    const bool uprightH = def.RotH == "0";
    const bool cornersH = drawH && cells > 0;
    const TTexts xPlusH =
        cornersH ? MakeTexts(xn, [&](std::int64_t i) { return N(ax.Line(i) + h); }) : TTexts{};
    const TTexts xNextMinusH =
        cornersH && uprightH ? MakeTexts(xn, [&](std::int64_t i) { return N(ax.Line(i + 1) - h); })
                             : TTexts{};
    const TTexts xNext = cornersH && !uprightH
                             ? MakeTexts(xn, [&](std::int64_t i) { return N(ax.Line(i + 1)); })
                             : TTexts{};
    const TTexts yFoot =
        cornersH
            ? MakeTexts(yn,
                        [&](std::int64_t j) { return N(uprightH ? ay.Line(j) : ay.Line(j) + h); })
            : TTexts{};
    const TTexts yNextMinusH =
        cornersH ? MakeTexts(yn, [&](std::int64_t j) { return N(ay.Line(j + 1) - h); }) : TTexts{};

    const TTexts columnLabels =
        (labelCells || (drawR && columns > 0)) ? ColumnLabels(def, xn) : TTexts{};
    const TTexts rowLabels = (labelCells || (drawR && rows > 0)) ? RowLabels(def, yn) : TTexts{};

    const std::string yoText = N(def.Yo), xoText = N(def.Xo);
    const std::string xRightText = N(ax.Line(xn)), yTopText = N(ay.Line(yn));

    // A generous estimate of the size, so that the text is not copied while it grows;
    // pages reserved but never written cost no memory.
    TLineList list;
    {
        const std::size_t coordinate =
            std::max({LongestOf(xLine), LongestOf(yLine), LongestOf(xMiddle), LongestOf(yMiddle),
                      LongestOf(xPlusH), LongestOf(xNextMinusH), LongestOf(yFoot),
                      LongestOf(yNextMinusH), xRightText.size(), yTopText.size(), std::size_t{8}});
        const std::size_t label = std::max(def.PrefixC.size(), def.PrefixH.size()) +
                                  LongestOf(columnLabels) + LongestOf(rowLabels);
        const std::size_t height = std::max({def.TextC.size(), def.TextB.size(), def.TextK.size(),
                                             def.TextH.size(), def.TextR.size()});
        const std::size_t marks = std::max(LongestOf(xMark), LongestOf(yMark));
        const std::uint64_t perLine =
            32 + 2 * coordinate + height + def.RotC.size() + std::max(label, marks);
        const std::uint64_t frame = 512 + request.fileDescription.size() +
                                    request.fileVersion.size() + request.userName.size() +
                                    2 * output.path.size() + request.section.size() + 6 * 2048;
        list.Reserve(AddCounts(MulCounts(lines, perLine), frame));
    }

    AddVersionAndUserLines(list, request);
    list.AddJoined("; Script created from [", request.section, "]");
    AddPathLine(list, output, "; Script saved: ");
    list.Add("-osnap off");

    auto addBlockStart = [&list](std::string_view title, std::string_view layer) {
        list.Add(title);
        list.AddJoined("-layer M ", layer, "\r\n");
    };

    if (drawL) {
        addBlockStart("; Konnektionslinjer, rutn\xE4t", def.LayL);
        for (std::int64_t i = 0; i <= xn; ++i) {
            const std::string& x = xLine[static_cast<std::size_t>(i)];
            list.AddJoined("line ", x, ",", yoText, " ", x, ",", yTopText, "\r\n");
        }
        for (std::int64_t j = 0; j <= yn; ++j) {
            const std::string& y = yLine[static_cast<std::size_t>(j)];
            list.AddJoined("line ", xoText, ",", y, " ", xRightText, ",", y, "\r\n");
        }
    }

    // Centre and big labels: column by column, each from the bottom row up.
    auto addCentreLabels = [&](std::string_view title, std::string_view layer,
                               std::string_view height) {
        addBlockStart(title, layer);
        if (cells == 0) return;
        for (std::int64_t i = 0; i < xn; ++i) {
            const std::string& x = xMiddle[static_cast<std::size_t>(i)];
            const std::string& column = columnLabels[static_cast<std::size_t>(i)];
            for (std::int64_t j = 0; j < yn; ++j) {
                const std::string label =
                    JoinCellLabel(def, def.PrefixC, column, rowLabels[static_cast<std::size_t>(j)]);
                list.AddJoined("text J MC ", x, ",", yMiddle[static_cast<std::size_t>(j)], " ",
                               height, " ", def.RotC, " ", label);
            }
        }
    };
    if (drawC) addCentreLabels("; Beteckningar rutn\xE4t centrum", def.LayC, def.TextC);
    if (drawB) addCentreLabels("; Beteckningar rutn\xE4t centrum, BIG", def.LayB, def.TextB);

    if (drawK) {
        addBlockStart("; Konnektionslinjer, markeringar", def.LayK);
        const std::string_view rotation = def.RotK == "0" ? "0" : "180";
        // The inner loop is empty for a negative Yn: skip the outer loop then.
        if (yn >= 0) {
            for (std::int64_t i = 0; i <= xn; ++i) {
                const std::size_t ui = static_cast<std::size_t>(i);
                for (std::int64_t j = 0; j <= yn; ++j) {
                    const std::size_t uj = static_cast<std::size_t>(j);
                    if (j < yn)
                        list.AddJoined("text J BC ", xLine[ui], ",", yMiddle[uj], " ", def.TextK,
                                       " 90 ", xMark[ui]);
                    if (i < xn)
                        list.AddJoined("text J BC ", xMiddle[ui], ",", yLine[uj], " ", def.TextK,
                                       " ", rotation, " ", yMark[uj]);
                }
            }
        }
    }

    if (drawH) {
        addBlockStart("; Rutbeteckningar h\xF6rn", def.LayH);
        if (cells > 0) {
            for (std::int64_t i = 0; i < xn; ++i) {
                const std::size_t ui = static_cast<std::size_t>(i);
                const std::string& column = columnLabels[ui];
                for (std::int64_t j = 0; j < yn; ++j) {
                    const std::size_t uj = static_cast<std::size_t>(j);
                    const std::string label =
                        JoinCellLabel(def, def.PrefixH, column, rowLabels[uj]);
                    const std::string& height = def.TextH;
                    if (uprightH) {
                        list.AddJoined("text J BL ", xPlusH[ui], ",", yFoot[uj], " ", height, " 0 ",
                                       label);
                        list.AddJoined("text J BR ", xNextMinusH[ui], ",", yFoot[uj], " ", height,
                                       " 0 ", label);
                        list.AddJoined("text J TL ", xPlusH[ui], ",", yNextMinusH[uj], " ", height,
                                       " 0 ", label);
                        list.AddJoined("text J TR ", xNextMinusH[ui], ",", yNextMinusH[uj], " ",
                                       height, " 0 ", label);
                    } else {
                        list.AddJoined("text J TL ", xPlusH[ui], ",", yFoot[uj], " ", height,
                                       " 90 ", label);
                        list.AddJoined("text J TR ", xPlusH[ui], ",", yNextMinusH[uj], " ", height,
                                       " 90 ", label);
                        list.AddJoined("text J BL ", xNext[ui], ",", yFoot[uj], " ", height, " 90 ",
                                       label);
                        list.AddJoined("text J BR ", xNext[ui], ",", yNextMinusH[uj], " ", height,
                                       " 90 ", label);
                    }
                }
            }
        }
    }

    if (drawR) {
        addBlockStart("; Rubriker, x-y led", def.LayR);
        const bool upright = def.RotR == "0";
        const std::string_view piece = upright ? " 0 " : " 90 ";
        const std::string above = N(ay.Line(yn) + r), below = N(def.Yo - r);
        const std::string left = N(def.Xo - r), right = N(ax.Line(xn) + r);
        for (std::int64_t i = 0; i < xn; ++i) {
            const std::size_t ui = static_cast<std::size_t>(i);
            const std::string heading = JoinCellLabel(def, "", columnLabels[ui], "");
            list.AddJoined("text J ", upright ? "BC " : "ML ", xMiddle[ui], ",", above, " ",
                           def.TextR, piece, heading);
            list.AddJoined("text J ", upright ? "TC " : "MR ", xMiddle[ui], ",", below, " ",
                           def.TextR, piece, heading);
        }
        for (std::int64_t j = 0; j < yn; ++j) {
            const std::size_t uj = static_cast<std::size_t>(j);
            const std::string heading = JoinCellLabel(def, "", "", rowLabels[uj]);
            list.AddJoined("text J ", upright ? "MR " : "BC ", left, ",", yMiddle[uj], " ",
                           def.TextR, piece, heading);
            list.AddJoined("text J ", upright ? "ML " : "TC ", right, ",", yMiddle[uj], " ",
                           def.TextR, piece, heading);
        }
    }

    list.Add("-layer M 0 ");
    output.text = list.TakeText();
    return output;
}
