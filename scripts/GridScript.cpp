// The grid script: grid lines, centre and big labels, line marks, corner labels and
// headings, each block on its own layer and left out when its layer is "-".
//
// Each block is a class that counts its lines, works out its texts and writes them.
// A request runs in three steps: every drawn block counts its lines, so that a request
// that is too large is refused before anything is built; then the blocks work out their
// texts and bound their size, so that the text is reserved once and never copied while
// it grows; then they write.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Conversions.h"
#include "definitions/CellLabel.h"
#include "definitions/SheetDefinition.h"
#include "scripts/Generators.h"
#include "scripts/OutputFrame.h"
#include "scripts/OutputKinds.h"
#include "scripts/ScriptValues.h"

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

std::uint64_t LongestOf(const TTexts& texts) {
    std::size_t longest = 0;
    for (const std::string& text : texts)
        longest = std::max(longest, text.size());
    return longest;
}

// An upper bound of the bytes of `lines` lines of at most `width` bytes before CR LF.
std::uint64_t BytesOf(std::uint64_t lines, std::uint64_t width) {
    return MulCounts(lines, AddCounts(width, 2));
}

// One axis of the grid: line k lies at origin + k * step. The product is taken in 64 bits
// so that it holds its true value for every pair of 32-bit factors.
struct TAxis {
    double origin;
    std::int64_t step;
    double Line(std::int64_t k) const { return origin + static_cast<double>(k * step); }
    double Middle(std::int64_t k) const { return Line(k) + static_cast<double>(step) / 2; }
};

// The grid as the blocks see it: its counts and axes, and the texts that several blocks
// use, each list worked out once, when the first block asks for it. A block asks only for
// lists no longer than the lines it writes, which have been checked by then.
class TGrid {
public:
    explicit TGrid(const TSheetDefinition& definition)
        : def(definition), xn(def.Xn), yn(def.Yn),
          columns(xn > 0 ? static_cast<std::uint64_t>(xn) : 0),
          rows(yn > 0 ? static_cast<std::uint64_t>(yn) : 0),
          cells(CellCount(xn, yn)), ax{def.Xo, def.Xd}, ay{def.Yo, def.Yd} {}

    const TSheetDefinition& def;
    const std::int64_t xn, yn;
    const std::uint64_t columns, rows, cells;
    const TAxis ax, ay;

    // The x of vertical grid lines 0 .. Xn, the y of horizontal ones 0 .. Yn.
    const TTexts& XLines() {
        return Once(xLines_, xn + 1, [this](std::int64_t i) { return N(ax.Line(i)); });
    }
    const TTexts& YLines() {
        return Once(yLines_, yn + 1, [this](std::int64_t j) { return N(ay.Line(j)); });
    }
    // The x of the middles of columns 0 .. Xn - 1, the y of those of rows 0 .. Yn - 1.
    const TTexts& XMiddles() {
        return Once(xMiddles_, xn, [this](std::int64_t i) { return N(ax.Middle(i)); });
    }
    const TTexts& YMiddles() {
        return Once(yMiddles_, yn, [this](std::int64_t j) { return N(ay.Middle(j)); });
    }
    const TTexts& ColumnLabels() {
        if (!columnLabels_) columnLabels_ = ::ColumnLabels(def, xn);
        return *columnLabels_;
    }
    const TTexts& RowLabels() {
        if (!rowLabels_) rowLabels_ = ::RowLabels(def, yn);
        return *rowLabels_;
    }

private:
    template <class F>
    static const TTexts& Once(std::optional<TTexts>& texts, std::int64_t count, F text) {
        if (!texts) texts = MakeTexts(count, text);
        return *texts;
    }
    std::optional<TTexts> xLines_, yLines_, xMiddles_, yMiddles_, columnLabels_, rowLabels_;
};

// One block of the script. A drawn block writes its title line, its layer line and an
// empty line, then its body.
class TBlock {
public:
    TBlock(TGrid& grid, std::string_view title, std::string_view layer)
        : grid_(grid), def_(grid.def), title_(title), layer_(layer) {}
    virtual ~TBlock() = default;

    // The lines of the body; counted before anything is worked out.
    virtual std::uint64_t BodyLines() const = 0;
    // Works out the texts of the body and returns an upper bound of its bytes.
    virtual std::uint64_t Prepare() = 0;
    virtual void AddBody(TLineList& list) const = 0;

    std::uint64_t Lines() const { return AddCounts(3, BodyLines()); }
    std::uint64_t HeadBytes() const { return title_.size() + layer_.size() + 32; }
    void Add(TLineList& list) const {
        list.Add(title_);
        list.AddJoined("-layer M ", layer_, "\r\n");
        AddBody(list);
    }

protected:
    TGrid& grid_;
    const TSheetDefinition& def_;

private:
    std::string_view title_, layer_;
};

// Block L, the grid lines: Xn + 1 vertical lines, then Yn + 1 horizontal ones. Each
// "line" item ends with CR LF, so an empty line ends the command and it counts twice.
class TGridLines final : public TBlock {
public:
    explicit TGridLines(TGrid& grid)
        : TBlock(grid, "; Konnektionslinjer, rutn\xE4t", grid.def.LayL) {}

    std::uint64_t BodyLines() const override {
        return AddCounts(MulCounts(2, CountUpTo(grid_.xn)), MulCounts(2, CountUpTo(grid_.yn)));
    }

    std::uint64_t Prepare() override {
        xs_ = &grid_.XLines();
        ys_ = &grid_.YLines();
        xo_ = N(def_.Xo), yo_ = N(def_.Yo);
        xRight_ = N(grid_.ax.Line(grid_.xn)), yTop_ = N(grid_.ay.Line(grid_.yn));
        // "line x,y x,y" and the empty line, as one line of that width.
        const std::uint64_t vertical = 12 + 2 * LongestOf(*xs_) + yo_.size() + yTop_.size();
        const std::uint64_t horizontal = 12 + 2 * LongestOf(*ys_) + xo_.size() + xRight_.size();
        return AddCounts(BytesOf(CountUpTo(grid_.xn), vertical),
                         BytesOf(CountUpTo(grid_.yn), horizontal));
    }

    void AddBody(TLineList& list) const override {
        for (const std::string& x : *xs_)
            list.AddJoined("line ", x, ",", yo_, " ", x, ",", yTop_, "\r\n");
        for (const std::string& y : *ys_)
            list.AddJoined("line ", xo_, ",", y, " ", xRight_, ",", y, "\r\n");
    }

private:
    const TTexts* xs_ = nullptr;
    const TTexts* ys_ = nullptr;
    std::string xo_, yo_, xRight_, yTop_;
};

// Blocks C and B, the centre and the big labels: one label at the middle of every cell,
// column by column and, within a column, from the bottom row up; Xn x Yn lines.
class TCentreLabels final : public TBlock {
public:
    TCentreLabels(TGrid& grid, std::string_view title, std::string_view layer,
                  std::string_view height)
        : TBlock(grid, title, layer), height_(height) {}

    std::uint64_t BodyLines() const override { return grid_.cells; }

    std::uint64_t Prepare() override {
        if (grid_.cells == 0) return 0;
        xs_ = &grid_.XMiddles();
        ys_ = &grid_.YMiddles();
        columns_ = &grid_.ColumnLabels();
        rows_ = &grid_.RowLabels();
        const std::uint64_t label = def_.PrefixC.size() + LongestOf(*columns_) + LongestOf(*rows_);
        return BytesOf(grid_.cells, 16 + LongestOf(*xs_) + LongestOf(*ys_) + height_.size() +
                                        def_.RotC.size() + label);
    }

    void AddBody(TLineList& list) const override {
        if (grid_.cells == 0) return;
        std::string label;
        for (std::size_t i = 0; i < xs_->size(); ++i) {
            const std::string& x = (*xs_)[i];
            for (std::size_t j = 0; j < ys_->size(); ++j) {
                AssignCellLabel(label, def_, def_.PrefixC, (*columns_)[i], (*rows_)[j]);
                list.AddJoined("text J MC ", x, ",", (*ys_)[j], " ", height_, " ", def_.RotC, " ",
                               label);
            }
        }
    }

private:
    std::string_view height_;
    const TTexts* xs_ = nullptr;
    const TTexts* ys_ = nullptr;
    const TTexts* columns_ = nullptr;
    const TTexts* rows_ = nullptr;
};

// Block K, the connection-line marks: a text halfway along every grid-line segment that
// gives the line's value. (Xn + 1) x Yn marks on the vertical lines, always turned by 90,
// and Xn x (Yn + 1) on the horizontal ones; none unless both counts are 0 or more.
class TMarks final : public TBlock {
public:
    explicit TMarks(TGrid& grid)
        : TBlock(grid, "; Konnektionslinjer, markeringar", grid.def.LayK) {}

    std::uint64_t BodyLines() const override {
        if (grid_.xn < 0 || grid_.yn < 0) return 0;
        return AddCounts(MulCounts(CountUpTo(grid_.xn), grid_.rows),
                         MulCounts(grid_.columns, CountUpTo(grid_.yn)));
    }

    std::uint64_t Prepare() override {
        if (grid_.xn < 0 || grid_.yn < 0) return 0;
        const std::string_view prefix = WithoutControlEnds(def_.PrefixK);
        const std::int8_t decimals = static_cast<std::int8_t>(def_.DecK);
        auto mark = [&](double v) {
            std::string text(prefix);
            text += ' ';
            text += FloatToTrimmedStr(decimals, decimals, v / def_.DivK);
            return text;
        };
        std::uint64_t bytes = 0;
        if (grid_.rows > 0) {
            xs_ = &grid_.XLines();
            yMiddles_ = &grid_.YMiddles();
            xMarks_ =
                MakeTexts(grid_.xn + 1, [&](std::int64_t i) { return mark(grid_.ax.Line(i)); });
            bytes = BytesOf(MulCounts(CountUpTo(grid_.xn), grid_.rows),
                            18 + LongestOf(*xs_) + LongestOf(*yMiddles_) + def_.TextK.size() +
                                LongestOf(xMarks_));
        }
        if (grid_.columns > 0) {
            xMiddles_ = &grid_.XMiddles();
            ys_ = &grid_.YLines();
            yMarks_ =
                MakeTexts(grid_.yn + 1, [&](std::int64_t j) { return mark(grid_.ay.Line(j)); });
            bytes = AddCounts(bytes, BytesOf(MulCounts(grid_.columns, CountUpTo(grid_.yn)),
                                             20 + LongestOf(*xMiddles_) + LongestOf(*ys_) +
                                                 def_.TextK.size() + LongestOf(yMarks_)));
        }
        return bytes;
    }

    void AddBody(TLineList& list) const override {
        if (grid_.xn < 0 || grid_.yn < 0) return;
        const std::string_view rotation = def_.RotK == "0" ? "0" : "180";
        for (std::int64_t i = 0; i <= grid_.xn; ++i) {
            const std::size_t ui = static_cast<std::size_t>(i);
            for (std::int64_t j = 0; j <= grid_.yn; ++j) {
                const std::size_t uj = static_cast<std::size_t>(j);
                if (j < grid_.yn)
                    list.AddJoined("text J BC ", (*xs_)[ui], ",", (*yMiddles_)[uj], " ", def_.TextK,
                                   " 90 ", xMarks_[ui]);
                if (i < grid_.xn)
                    list.AddJoined("text J BC ", (*xMiddles_)[ui], ",", (*ys_)[uj], " ", def_.TextK,
                                   " ", rotation, " ", yMarks_[uj]);
            }
        }
    }

private:
    const TTexts* xs_ = nullptr;
    const TTexts* ys_ = nullptr;
    const TTexts* xMiddles_ = nullptr;
    const TTexts* yMiddles_ = nullptr;
    TTexts xMarks_, yMarks_;
};

// Block H, the corner labels: four labels in every cell, Xn x Yn x 4 lines. Upright when
// RotH is exactly "0", turned by 90 otherwise; a label's foot stands on the grid line it
// faces, every other side that faces a line keeps the distance h from it.
class TCornerLabels final : public TBlock {
public:
    explicit TCornerLabels(TGrid& grid)
        : TBlock(grid, "; Rutbeteckningar h\xF6rn", grid.def.LayH) {}

    std::uint64_t BodyLines() const override { return MulCounts(4, grid_.cells); }

    std::uint64_t Prepare() override {
        if (grid_.cells == 0) return 0;
        const double h = StrToFloatDot(def_.TextH, 1) * 0.333;
        const TAxis& ax = grid_.ax;
        const TAxis& ay = grid_.ay;
        xInner_ = MakeTexts(grid_.xn, [&](std::int64_t i) { return N(ax.Line(i) + h); });
        xOuter_ = upright_
                      ? MakeTexts(grid_.xn, [&](std::int64_t i) { return N(ax.Line(i + 1) - h); })
                      : MakeTexts(grid_.xn, [&](std::int64_t i) { return N(ax.Line(i + 1)); });
        yFoot_ = MakeTexts(
            grid_.yn, [&](std::int64_t j) { return N(upright_ ? ay.Line(j) : ay.Line(j) + h); });
        yTop_ = MakeTexts(grid_.yn, [&](std::int64_t j) { return N(ay.Line(j + 1) - h); });
        columns_ = &grid_.ColumnLabels();
        rows_ = &grid_.RowLabels();
        const std::uint64_t label = def_.PrefixH.size() + LongestOf(*columns_) + LongestOf(*rows_);
        return BytesOf(MulCounts(4, grid_.cells),
                       18 + std::max(LongestOf(xInner_), LongestOf(xOuter_)) +
                           std::max(LongestOf(yFoot_), LongestOf(yTop_)) + def_.TextH.size() +
                           label);
    }

    void AddBody(TLineList& list) const override {
        if (grid_.cells == 0) return;
        // The four labels of a cell in their order: justification, x and y.
        struct TCorner {
            std::string_view code;
            const TTexts& x;
            const TTexts& y;
        };
        const TCorner upright[] = {{"BL ", xInner_, yFoot_},
                                   {"BR ", xOuter_, yFoot_},
                                   {"TL ", xInner_, yTop_},
                                   {"TR ", xOuter_, yTop_}};
        const TCorner turned[] = {{"TL ", xInner_, yFoot_},
                                  {"TR ", xInner_, yTop_},
                                  {"BL ", xOuter_, yFoot_},
                                  {"BR ", xOuter_, yTop_}};
        const TCorner* corners = upright_ ? upright : turned;
        const std::string_view piece = upright_ ? " 0 " : " 90 ";
        std::string label;
        for (std::size_t i = 0; i < xInner_.size(); ++i) {
            for (std::size_t j = 0; j < yFoot_.size(); ++j) {
                AssignCellLabel(label, def_, def_.PrefixH, (*columns_)[i], (*rows_)[j]);
                for (int k = 0; k < 4; ++k)
                    list.AddJoined("text J ", corners[k].code, corners[k].x[i], ",",
                                   corners[k].y[j], " ", def_.TextH, piece, label);
            }
        }
    }

private:
    const bool upright_ = def_.RotH == "0";
    // x: the left side plus h; the right side, less h when upright. y: the foot (plus h
    // when turned), and the top less h.
    TTexts xInner_, xOuter_, yFoot_, yTop_;
    const TTexts* columns_ = nullptr;
    const TTexts* rows_ = nullptr;
};

// Block R, the headings: every column's label above and below the grid, then every
// row's label left and right of it, at the distance r; 2 x Xn + 2 x Yn lines.
class THeadings final : public TBlock {
public:
    explicit THeadings(TGrid& grid) : TBlock(grid, "; Rubriker, x-y led", grid.def.LayR) {}

    std::uint64_t BodyLines() const override {
        return AddCounts(MulCounts(2, grid_.columns), MulCounts(2, grid_.rows));
    }

    std::uint64_t Prepare() override {
        const double r = StrToFloatDot(def_.TextR, 1) * 0.75;
        above_ = N(grid_.ay.Line(grid_.yn) + r), below_ = N(def_.Yo - r);
        left_ = N(def_.Xo - r), right_ = N(grid_.ax.Line(grid_.xn) + r);
        std::uint64_t bytes = 0;
        if (grid_.columns > 0) {
            xs_ = &grid_.XMiddles();
            columns_ = &grid_.ColumnLabels();
            bytes = BytesOf(MulCounts(2, grid_.columns),
                            18 + LongestOf(*xs_) + std::max(above_.size(), below_.size()) +
                                def_.TextR.size() + LongestOf(*columns_));
        }
        if (grid_.rows > 0) {
            ys_ = &grid_.YMiddles();
            rows_ = &grid_.RowLabels();
            bytes = AddCounts(bytes,
                              BytesOf(MulCounts(2, grid_.rows),
                                      18 + LongestOf(*ys_) + std::max(left_.size(), right_.size()) +
                                          def_.TextR.size() + LongestOf(*rows_)));
        }
        return bytes;
    }

    void AddBody(TLineList& list) const override {
        const bool upright = def_.RotR == "0";
        const std::string_view piece = upright ? " 0 " : " 90 ";
        for (std::uint64_t i = 0; i < grid_.columns; ++i) {
            const std::string heading = JoinCellLabel(def_, "", (*columns_)[i], "");
            list.AddJoined("text J ", upright ? "BC " : "ML ", (*xs_)[i], ",", above_, " ",
                           def_.TextR, piece, heading);
            list.AddJoined("text J ", upright ? "TC " : "MR ", (*xs_)[i], ",", below_, " ",
                           def_.TextR, piece, heading);
        }
        for (std::uint64_t j = 0; j < grid_.rows; ++j) {
            const std::string heading = JoinCellLabel(def_, "", "", (*rows_)[j]);
            list.AddJoined("text J ", upright ? "MR " : "BC ", left_, ",", (*ys_)[j], " ",
                           def_.TextR, piece, heading);
            list.AddJoined("text J ", upright ? "ML " : "TC ", right_, ",", (*ys_)[j], " ",
                           def_.TextR, piece, heading);
        }
    }

private:
    std::string above_, below_, left_, right_;
    const TTexts* xs_ = nullptr;
    const TTexts* ys_ = nullptr;
    const TTexts* columns_ = nullptr;
    const TTexts* rows_ = nullptr;
};

using TBlocks = std::vector<std::unique_ptr<TBlock>>;

// The blocks in script order, each drawn unless its layer is exactly "-".
TBlocks DrawnBlocks(TGrid& grid) {
    const TSheetDefinition& def = grid.def;
    TBlocks blocks;
    if (def.LayL != "-") blocks.push_back(std::make_unique<TGridLines>(grid));
    if (def.LayC != "-")
        blocks.push_back(std::make_unique<TCentreLabels>(grid, "; Beteckningar rutn\xE4t centrum",
                                                         def.LayC, def.TextC));
    if (def.LayB != "-")
        blocks.push_back(std::make_unique<TCentreLabels>(
            grid, "; Beteckningar rutn\xE4t centrum, BIG", def.LayB, def.TextB));
    if (def.LayK != "-") blocks.push_back(std::make_unique<TMarks>(grid));
    if (def.LayH != "-") blocks.push_back(std::make_unique<TCornerLabels>(grid));
    if (def.LayR != "-") blocks.push_back(std::make_unique<THeadings>(grid));
    return blocks;
}

// The four header lines, "-osnap off" and the closing line, then the blocks.
void CheckLines(const TBlocks& blocks, const std::optional<TRequest::TLineLimit>& limit) {
    std::uint64_t lines = 6;
    for (const auto& block : blocks)
        lines = AddCounts(lines, block->Lines());
    CheckLineCount(lines, limit);
}

} // namespace

void CheckGridScriptSize(const TSheetDefinition& def,
                         const std::optional<TRequest::TLineLimit>& limit) {
    TGrid grid(def);
    CheckLines(DrawnBlocks(grid), limit);
}

TScriptOutput MakeGridScript(const TRequest& request, TSheetDefinition& def) {
    TScriptOutput output;
    output.path = PlacedPath(request, OutputFileName(request, TOutputKindId::Grid));
    LoadSheetDefinition(def, request.section, RequestDefinitions(request),
                        request.decimalSeparator);
    RefuseControlCharacters(def, kGridScript);

    TGrid grid(def);
    const TBlocks blocks = DrawnBlocks(grid);
    CheckLines(blocks, request.lineLimit);

    // Pages reserved but never written cost no memory.
    std::uint64_t bytes = 512 + request.fileDescription.size() + request.fileVersion.size() +
                          request.userName.size() + 2 * output.path.size() + request.section.size();
    for (const auto& block : blocks)
        bytes = AddCounts(bytes, AddCounts(block->HeadBytes(), block->Prepare()));
    TLineList list(request.sink);
    list.Reserve(bytes);

    AddVersionAndUserLines(list, request);
    list.AddJoined("; Script created from [", request.section, "]");
    AddPathLine(list, output, "; Script saved: ");
    list.Add("-osnap off");
    for (const auto& block : blocks)
        block->Add(list);
    list.Add("-layer M 0 ");
    output.text = list.TakeText();
    return output;
}
