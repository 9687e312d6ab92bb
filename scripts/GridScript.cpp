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

// A coordinate as written into a script.
std::string N(double v) {
    return FloatToTrimmedStr(6, 0, v);
}

// Texts 0 .. count - 1, text i made by make(texts, i) and ended here.
template <class F> TLinePieces MakeTexts(std::int64_t count, F make) {
    TLinePieces texts;
    for (std::int64_t i = 0; i < count; ++i) {
        make(texts, i);
        texts.End();
    }
    return texts;
}

// The coordinates value(0) .. value(count - 1) as written into a script.
template <class F> TLinePieces Coordinates(std::int64_t count, F value) {
    return MakeTexts(count,
                     [&](TLinePieces& texts, std::int64_t i) { texts.Number(6, 0, value(i)); });
}

std::uint64_t LongestOf(const std::vector<std::string>& texts) {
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

// A line of cell (i, j) made of four parts: column[i], row[j], then the label's ends
// columnEnd[i] and rowEnd[j] (either may be absent). Each part is worked out once per
// column or row, so that a line is four short copies.
struct TCellLine {
    TLinePieces column, row;
    const TLinePieces* columnEnd = nullptr;
    const TLinePieces* rowEnd = nullptr;

    // The room a line needs in TLineList::BeginItem, without PieceSlack.
    std::size_t Most() const {
        return column.Longest() + row.Longest() + (columnEnd ? columnEnd->Longest() : 0) +
               (rowEnd ? rowEnd->Longest() : 0);
    }
    char* Put(char* out, std::size_t i, std::size_t j) const {
        out = column.Put(out, i);
        out = row.Put(out, j);
        if (columnEnd) out = columnEnd->Put(out, i);
        if (rowEnd) out = rowEnd->Put(out, j);
        return out;
    }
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
          cells(CellCount(xn, yn)), ax{def.Xo, def.Xd}, ay{def.Yo, def.Yd},
          columnFirst(def.Labels == "XY") {}

    const TSheetDefinition& def;
    const std::int64_t xn, yn;
    const std::uint64_t columns, rows, cells;
    const TAxis ax, ay;
    // The order of a cell label's parts: the column's first ("XY") or the row's.
    const bool columnFirst;

    // The x of vertical grid lines 0 .. Xn, the y of horizontal ones 0 .. Yn.
    const TLinePieces& XLines() {
        return Once(xLines_,
                    [this] { return Coordinates(xn + 1, [this](auto i) { return ax.Line(i); }); });
    }
    const TLinePieces& YLines() {
        return Once(yLines_,
                    [this] { return Coordinates(yn + 1, [this](auto j) { return ay.Line(j); }); });
    }
    // The x of the middles of columns 0 .. Xn - 1, the y of those of rows 0 .. Yn - 1.
    const TLinePieces& XMiddles() {
        return Once(xMiddles_,
                    [this] { return Coordinates(xn, [this](auto i) { return ax.Middle(i); }); });
    }
    const TLinePieces& YMiddles() {
        return Once(yMiddles_,
                    [this] { return Coordinates(yn, [this](auto j) { return ay.Middle(j); }); });
    }
    const std::vector<std::string>& ColumnLabels() {
        return Once(columnLabels_, [this] { return ::ColumnLabels(def, xn); });
    }
    const std::vector<std::string>& RowLabels() {
        return Once(rowLabels_, [this] { return ::RowLabels(def, yn); });
    }

    // A line that ends in a cell's label: the prefix and, row first, the row's part go at
    // the end of the row's part of the line; the rest of the label and CR LF are the
    // line's ends, the same for every block.
    void AddLabelStart(TLinePieces& row, std::string_view prefix, std::int64_t j) {
        row << prefix;
        if (!columnFirst) row << RowLabels()[static_cast<std::size_t>(j)];
    }
    void SetLabelEnds(TCellLine& line) {
        line.columnEnd = &Once(labelColumnEnds_, [this] {
            return MakeTexts(xn, [this](TLinePieces& texts, std::int64_t i) {
                texts << ColumnLabels()[static_cast<std::size_t>(i)];
                if (!columnFirst) texts << "\r\n";
            });
        });
        line.rowEnd = !columnFirst ? nullptr : &Once(labelRowEnds_, [this] {
            return MakeTexts(yn, [this](TLinePieces& texts, std::int64_t j) {
                texts << RowLabels()[static_cast<std::size_t>(j)] << "\r\n";
            });
        });
    }

private:
    template <class T, class F> static const T& Once(std::optional<T>& texts, F make) {
        if (!texts) texts = make();
        return *texts;
    }
    std::optional<TLinePieces> xLines_, yLines_, xMiddles_, yMiddles_, labelColumnEnds_,
        labelRowEnds_;
    std::optional<std::vector<std::string>> columnLabels_, rowLabels_;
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
        const std::uint64_t vertical = 12 + 2 * xs_->Longest() + yo_.size() + yTop_.size();
        const std::uint64_t horizontal = 12 + 2 * ys_->Longest() + xo_.size() + xRight_.size();
        return AddCounts(BytesOf(CountUpTo(grid_.xn), vertical),
                         BytesOf(CountUpTo(grid_.yn), horizontal));
    }

    void AddBody(TLineList& list) const override {
        for (std::size_t i = 0; i < xs_->Count(); ++i) {
            const std::string_view x = (*xs_)[i];
            list.AddJoined("line ", x, ",", yo_, " ", x, ",", yTop_, "\r\n");
        }
        for (std::size_t j = 0; j < ys_->Count(); ++j) {
            const std::string_view y = (*ys_)[j];
            list.AddJoined("line ", xo_, ",", y, " ", xRight_, ",", y, "\r\n");
        }
    }

private:
    const TLinePieces* xs_ = nullptr;
    const TLinePieces* ys_ = nullptr;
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
        // "text J MC x,y height rotation label"
        const TLinePieces& xs = grid_.XMiddles();
        const TLinePieces& ys = grid_.YMiddles();
        line_.column = MakeTexts(grid_.xn, [&](TLinePieces& texts, std::int64_t i) {
            texts << "text J MC " << xs[static_cast<std::size_t>(i)] << ",";
        });
        line_.row = MakeTexts(grid_.yn, [&](TLinePieces& texts, std::int64_t j) {
            texts << ys[static_cast<std::size_t>(j)] << " " << height_ << " " << def_.RotC << " ";
            grid_.AddLabelStart(texts, def_.PrefixC, j);
        });
        grid_.SetLabelEnds(line_);
        return MulCounts(grid_.cells, line_.Most());
    }

    void AddBody(TLineList& list) const override {
        if (grid_.cells == 0) return;
        const std::size_t most = line_.Most() + TLinePieces::PieceSlack;
        for (std::size_t i = 0; i < grid_.columns; ++i)
            for (std::size_t j = 0; j < grid_.rows; ++j)
                list.EndItem(line_.Put(list.BeginItem(most), i, j));
    }

private:
    std::string_view height_;
    TCellLine line_;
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
        auto mark = [&](TLinePieces& texts, double v) {
            texts << prefix << " ";
            texts.Number(decimals, decimals, v / def_.DivK);
            texts << "\r\n";
        };
        std::uint64_t bytes = 0;
        // "text J BC x,y TextK 90 mark" at the middle of every segment of a vertical line.
        if (grid_.rows > 0) {
            const TLinePieces& xs = grid_.XLines();
            const TLinePieces& ys = grid_.YMiddles();
            vertical_.column = MakeTexts(grid_.xn + 1, [&](TLinePieces& texts, std::int64_t i) {
                texts << "text J BC " << xs[static_cast<std::size_t>(i)] << ",";
            });
            vertical_.row = MakeTexts(grid_.yn, [&](TLinePieces& texts, std::int64_t j) {
                texts << ys[static_cast<std::size_t>(j)] << " " << def_.TextK << " 90 ";
            });
            verticalMarks_ = MakeTexts(grid_.xn + 1, [&](TLinePieces& texts, std::int64_t i) {
                mark(texts, grid_.ax.Line(i));
            });
            vertical_.columnEnd = &verticalMarks_;
            bytes = MulCounts(MulCounts(CountUpTo(grid_.xn), grid_.rows), vertical_.Most());
        }
        // "text J BC x,y TextK rotation mark" on the horizontal ones.
        if (grid_.columns > 0) {
            const std::string_view rotation = def_.RotK == "0" ? "0" : "180";
            const TLinePieces& xs = grid_.XMiddles();
            const TLinePieces& ys = grid_.YLines();
            horizontal_.column = MakeTexts(grid_.xn, [&](TLinePieces& texts, std::int64_t i) {
                texts << "text J BC " << xs[static_cast<std::size_t>(i)] << ",";
            });
            horizontal_.row = MakeTexts(grid_.yn + 1, [&](TLinePieces& texts, std::int64_t j) {
                texts << ys[static_cast<std::size_t>(j)] << " " << def_.TextK << " " << rotation
                      << " ";
                mark(texts, grid_.ay.Line(j));
            });
            bytes = AddCounts(bytes, MulCounts(MulCounts(grid_.columns, CountUpTo(grid_.yn)),
                                               horizontal_.Most()));
        }
        return bytes;
    }

    void AddBody(TLineList& list) const override {
        if (grid_.xn < 0 || grid_.yn < 0) return;
        const std::size_t most = vertical_.Most() + horizontal_.Most() + TLinePieces::PieceSlack;
        for (std::int64_t i = 0; i <= grid_.xn; ++i) {
            const std::size_t ui = static_cast<std::size_t>(i);
            for (std::int64_t j = 0; j <= grid_.yn; ++j) {
                const std::size_t uj = static_cast<std::size_t>(j);
                char* out = list.BeginItem(most);
                if (j < grid_.yn) out = vertical_.Put(out, ui, uj);
                if (i < grid_.xn) out = horizontal_.Put(out, ui, uj);
                list.EndItem(out);
            }
        }
    }

private:
    TCellLine vertical_, horizontal_;
    TLinePieces verticalMarks_;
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
        // x: the left side plus h; the right side, less h when upright. y: the foot (plus h
        // when turned), and the top less h.
        auto xInner = [&](std::int64_t i) { return ax.Line(i) + h; };
        auto xOuter = [&](std::int64_t i) {
            return upright_ ? ax.Line(i + 1) - h : ax.Line(i + 1);
        };
        auto yFoot = [&](std::int64_t j) { return upright_ ? ay.Line(j) : ay.Line(j) + h; };
        auto yTop = [&](std::int64_t j) { return ay.Line(j + 1) - h; };
        // "text J code x,y TextH rotation label", the four labels of a cell in their order.
        auto column = [&](std::string_view code, auto x) {
            return MakeTexts(grid_.xn, [&](TLinePieces& texts, std::int64_t i) {
                texts << "text J " << code;
                texts.Number(6, 0, x(i)) << ",";
            });
        };
        const std::string_view rotation = upright_ ? " 0 " : " 90 ";
        auto row = [&](auto y) {
            return MakeTexts(grid_.yn, [&](TLinePieces& texts, std::int64_t j) {
                texts.Number(6, 0, y(j)) << " " << def_.TextH << rotation;
                grid_.AddLabelStart(texts, def_.PrefixH, j);
            });
        };
        const TLinePieces foot = row(yFoot), top = row(yTop);
        if (upright_) {
            corners_[0].column = column("BL ", xInner), corners_[0].row = foot;
            corners_[1].column = column("BR ", xOuter), corners_[1].row = foot;
            corners_[2].column = column("TL ", xInner), corners_[2].row = top;
            corners_[3].column = column("TR ", xOuter), corners_[3].row = top;
        } else {
            corners_[0].column = column("TL ", xInner), corners_[0].row = foot;
            corners_[1].column = column("TR ", xInner), corners_[1].row = top;
            corners_[2].column = column("BL ", xOuter), corners_[2].row = foot;
            corners_[3].column = column("BR ", xOuter), corners_[3].row = top;
        }
        std::size_t most = 0;
        for (TCellLine& corner : corners_) {
            grid_.SetLabelEnds(corner);
            most = std::max(most, corner.Most());
        }
        return MulCounts(MulCounts(4, grid_.cells), most);
    }

    void AddBody(TLineList& list) const override {
        if (grid_.cells == 0) return;
        std::size_t most = TLinePieces::PieceSlack;
        for (const TCellLine& corner : corners_)
            most += corner.Most();
        for (std::size_t i = 0; i < grid_.columns; ++i) {
            for (std::size_t j = 0; j < grid_.rows; ++j) {
                char* out = list.BeginItem(most);
                for (const TCellLine& corner : corners_)
                    out = corner.Put(out, i, j);
                list.EndItem(out);
            }
        }
    }

private:
    const bool upright_ = def_.RotH == "0";
    TCellLine corners_[4];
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
                            18 + xs_->Longest() + std::max(above_.size(), below_.size()) +
                                def_.TextR.size() + LongestOf(*columns_));
        }
        if (grid_.rows > 0) {
            ys_ = &grid_.YMiddles();
            rows_ = &grid_.RowLabels();
            bytes = AddCounts(bytes,
                              BytesOf(MulCounts(2, grid_.rows),
                                      18 + ys_->Longest() + std::max(left_.size(), right_.size()) +
                                          def_.TextR.size() + LongestOf(*rows_)));
        }
        return bytes;
    }

    void AddBody(TLineList& list) const override {
        const bool upright = def_.RotR == "0";
        const std::string_view piece = upright ? " 0 " : " 90 ";
        std::string heading;
        for (std::uint64_t i = 0; i < grid_.columns; ++i) {
            AssignCellLabel(heading, def_, "", (*columns_)[i], "");
            list.AddJoined("text J ", upright ? "BC " : "ML ", (*xs_)[i], ",", above_, " ",
                           def_.TextR, piece, heading);
            list.AddJoined("text J ", upright ? "TC " : "MR ", (*xs_)[i], ",", below_, " ",
                           def_.TextR, piece, heading);
        }
        for (std::uint64_t j = 0; j < grid_.rows; ++j) {
            AssignCellLabel(heading, def_, "", "", (*rows_)[j]);
            list.AddJoined("text J ", upright ? "MR " : "BC ", left_, ",", (*ys_)[j], " ",
                           def_.TextR, piece, heading);
            list.AddJoined("text J ", upright ? "ML " : "TC ", right_, ",", (*ys_)[j], " ",
                           def_.TextR, piece, heading);
        }
    }

private:
    std::string above_, below_, left_, right_;
    const TLinePieces* xs_ = nullptr;
    const TLinePieces* ys_ = nullptr;
    const std::vector<std::string>* columns_ = nullptr;
    const std::vector<std::string>* rows_ = nullptr;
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
