// The sheet index as a GeoJSON FeatureCollection: one polygon feature per cell, on a line
// of its own, so that the file reads as well in a text editor as in a GIS.
//
// A cell's numbers and label parts are those of its column and its row (the corners are
// the spans of CellSpan, the values every cell of the column or row has). So the line is
// cut into runs, each of the texts of every line and of the column, of the row or of the
// cell alone; the runs of a column and of a row are written out once, and each line is put
// together from them in one buffer, reused from line to line.
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/Cp1252.h"
#include "scripts/CellSelection.h"
#include "scripts/SheetIndex.h"
#include "scripts/SheetIndexWriters.h"

namespace {

// `text` (Windows-1252) as the inside of a JSON string in UTF-8, in one pass.
void AppendJsonText(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x80) {
            AppendCp1252AsUtf8(out, byte);
        } else if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            out += "\\u00";
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        } else {
            out += c;
        }
    }
}

// A JSON string of Windows-1252 `text`, quotes included.
void AppendJsonString(std::string& out, std::string_view text) {
    out += '"';
    AppendJsonText(out, text);
    out += '"';
}

// Where a run of a feature line comes from.
enum class TFrom : std::uint8_t { Line, Column, Row, Cell };
// The texts of a column or row that a line holds, and of the cell itself.
enum class TField : std::uint8_t { Index, Low, High, Json, Separator, Selected, Area, Name };

// One text of the line: a fixed one, or a field of a column, row or cell.
struct TToken {
    TFrom from;
    TField field = TField::Index;
    std::string text = {}; // of a fixed text
};

// A feature line as runs: each fixed text joins the column's or row's run before it,
// or else the run after it.
struct TLineRuns {
    struct TRun {
        TFrom from;
        std::size_t index; // among the runs of its column or row; of a fixed run; the field
    };
    std::vector<TRun> runs;
    std::vector<std::vector<TToken>> column, row; // what each of their runs holds
    std::vector<std::string> fixed;               // the runs of fixed texts alone

    explicit TLineRuns(const std::vector<TToken>& tokens) {
        std::string pending;
        for (const TToken& token : tokens) {
            const bool axis = token.from == TFrom::Column || token.from == TFrom::Row;
            const bool afterAxis = !runs.empty() && (runs.back().from == TFrom::Column ||
                                                     runs.back().from == TFrom::Row);
            if (token.from == TFrom::Line && afterAxis) {
                AxisRuns(runs.back().from)[runs.back().index].push_back(token);
            } else if (token.from == TFrom::Line) {
                pending += token.text;
            } else if (axis && afterAxis && runs.back().from == token.from) {
                AxisRuns(token.from)[runs.back().index].push_back(token);
            } else if (axis) {
                std::vector<std::vector<TToken>>& own = AxisRuns(token.from);
                own.emplace_back();
                if (!pending.empty()) own.back().push_back({TFrom::Line, {}, std::move(pending)});
                pending.clear();
                own.back().push_back(token);
                runs.push_back({token.from, own.size() - 1});
            } else {
                EndFixed(pending);
                runs.push_back({TFrom::Cell, static_cast<std::size_t>(token.field)});
            }
        }
        EndFixed(pending);
    }

private:
    std::vector<std::vector<TToken>>& AxisRuns(TFrom from) {
        return from == TFrom::Column ? column : row;
    }
    void EndFixed(std::string& pending) {
        if (pending.empty()) return;
        fixed.push_back(std::move(pending));
        pending.clear();
        runs.push_back({TFrom::Line, fixed.size() - 1});
    }
};

// Runs written out one after another, each found by where it ends. The text has
// kPadding bytes after its end, so that a run is copied by whole moves of that many
// bytes.
constexpr std::size_t kPadding = 16;
struct TRunTexts {
    std::string text;
    std::vector<std::size_t> ends;
    void Pad() { text.append(kPadding, '\0'); }
};

// The runs of column or row k (its axis's origin and cell size, its label part), written
// as `templates` say, appended to `out`.
void AppendAxisRuns(TRunTexts& out, const std::vector<std::vector<TToken>>& templates,
                    std::int64_t k, double origin, std::int32_t size, std::string_view part) {
    const TCellSpan span = CellSpan(origin, size, k);
    for (const std::vector<TToken>& tokens : templates) {
        for (const TToken& token : tokens) {
            if (token.from == TFrom::Line) {
                out.text += token.text;
                continue;
            }
            switch (token.field) {
            case TField::Index:
                out.text += std::to_string(k);
                break;
            case TField::Low:
                AppendExactNumber(out.text, span.low);
                break;
            case TField::High:
                AppendExactNumber(out.text, span.high);
                break;
            default: // the label part
                AppendJsonText(out.text, part);
            }
        }
        out.ends.push_back(out.text.size());
    }
}

// The rows' runs, in turn for each column: kept for every row when there are not too
// many of them, else written afresh in each column.
class TRowRuns {
public:
    TRowRuns(const TSheetDefinition& def, const TLineRuns& line, bool labelled)
        : def_(def), line_(line), parts_(TAxisLabels::Rows(def)), labelled_(labelled) {
        constexpr std::int64_t kMostKept = 1 << 14;
        if (def.Yn > kMostKept) return;
        kept_ = true;
        starts_.reserve(static_cast<std::size_t>(def.Yn));
        for (std::int64_t r = 0; r < def.Yn; ++r) {
            const std::string_view part = parts_.Next();
            starts_.push_back(texts_.ends.size());
            AppendAxisRuns(texts_, line_.row, r, def.Yo, def.Yd, part);
            if (labelled_) parts_kept_.emplace_back(part);
        }
        texts_.Pad();
    }
    void Restart() { parts_.Restart(); }
    // Row r's runs (its ends among `Texts().ends` from `first`) and label part; the rows
    // are asked for from 0 up after each Restart.
    struct TRow {
        std::size_t first;
        std::string_view part;
    };
    TRow At(std::int64_t r) {
        if (kept_)
            return {starts_[static_cast<std::size_t>(r)],
                    labelled_ ? std::string_view(parts_kept_[static_cast<std::size_t>(r)])
                              : std::string_view()};
        part_.assign(parts_.Next());
        texts_.text.clear();
        texts_.ends.clear();
        AppendAxisRuns(texts_, line_.row, r, def_.Yo, def_.Yd, part_);
        texts_.Pad();
        return {0, part_};
    }
    const TRunTexts& Texts() const { return texts_; }

private:
    const TSheetDefinition& def_;
    const TLineRuns& line_;
    TAxisLabels parts_;
    bool labelled_, kept_ = false;
    TRunTexts texts_;
    std::vector<std::size_t> starts_;
    std::vector<std::string> parts_kept_;
    std::string part_;
};

// One feature line, written by whole moves of kPadding bytes into room made once for
// all of it.
class TLineBuffer {
public:
    // Room for `most` bytes of runs.
    void Start(std::size_t most) {
        most += kPadding;
        if (most > capacity_) {
            capacity_ = 2 * most;
            data_ = std::make_unique<char[]>(capacity_);
        }
        end_ = data_.get();
    }
    // `size` bytes from `text`, which has kPadding bytes to spare after them.
    void PutPadded(const char* text, std::size_t size) {
        for (std::size_t at = 0; at < size; at += kPadding)
            std::memcpy(end_ + at, text + at, kPadding);
        end_ += size;
    }
    void Put(std::string_view text) {
        std::memcpy(end_, text.data(), text.size());
        end_ += text.size();
    }
    std::string_view Text() const {
        return {data_.get(), static_cast<std::size_t>(end_ - data_.get())};
    }

private:
    std::unique_ptr<char[]> data_;
    std::size_t capacity_ = 0;
    char* end_ = nullptr;
};

} // namespace

void WriteGeoJsonIndex(TLineList& list, const TIndexContext& context) {
    const TSheetDefinition& def = context.def;
    std::string line;
    line = "{\"type\":\"FeatureCollection\",\"name\":";
    AppendJsonString(line, context.request.section);
    line += ',';
    list.Add(line);
    if (!def.Crs.empty()) {
        // The named form of the 2008 GeoJSON format, which GDAL and most GIS read; the
        // code is "EPSG:" and digits, checked before.
        list.AddJoined("\"crs\":{\"type\":\"name\",\"properties\":{\"name\":"
                       "\"urn:ogc:def:crs:EPSG::",
                       std::string_view(def.Crs).substr(5), "\"}},");
    }
    list.Add("\"features\":[");
    if (CellCount(def.Xn, def.Yn) == 0) {
        list.Add("]}");
        return;
    }

    // The feature line: {"type":"Feature","properties":{"column":...,"row":...},
    // "geometry":{...}}, the fields by their names, the ring counter-clockwise from the
    // lower left and closed, as GIS readers expect an outer ring.
    const bool columnFirst = def.Labels == "XY";
    const bool formatted = !def.DwgFormat.empty();
    const TFrom first = columnFirst ? TFrom::Column : TFrom::Row;
    const TFrom second = columnFirst ? TFrom::Row : TFrom::Column;
    std::vector<TToken> tokens;
    const auto fixed = [&](std::string text) {
        tokens.push_back({TFrom::Line, {}, std::move(text)});
    };
    const auto lead = [&](int field) {
        fixed((field == 0 ? "{\"" : ",\"") + std::string(IndexFields[field]) + "\":");
    };
    std::string prefix;
    AppendJsonText(prefix, def.PrefixC);
    tokens.push_back({TFrom::Cell, TField::Separator});
    fixed("{\"type\":\"Feature\",\"properties\":");
    lead(0);
    tokens.push_back({TFrom::Column, TField::Index});
    lead(1);
    tokens.push_back({TFrom::Row, TField::Index});
    lead(2);
    fixed("\"" + prefix);
    tokens.push_back({first, TField::Json});
    tokens.push_back({second, TField::Json});
    fixed("\"");
    lead(3);
    fixed("\"");
    if (formatted) {
        tokens.push_back({TFrom::Cell, TField::Name});
    } else {
        std::string text;
        AppendJsonText(text, def.DwgPrefix);
        fixed(text + prefix);
        tokens.push_back({first, TField::Json});
        tokens.push_back({second, TField::Json});
        text.clear();
        AppendJsonText(text, def.DwgSuffix);
        fixed(text);
    }
    fixed("\"");
    lead(4);
    tokens.push_back({TFrom::Cell, TField::Selected});
    for (int i = 0; i < 4; ++i) {
        lead(5 + i);
        tokens.push_back(
            {i % 2 == 0 ? TFrom::Column : TFrom::Row, i < 2 ? TField::Low : TField::High});
    }
    if (context.area) {
        fixed(",\"" + std::string(IndexAreaField) + "\":");
        tokens.push_back({TFrom::Cell, TField::Area});
    }
    fixed("},\"geometry\":{\"type\":\"Polygon\",\"coordinates\":[[");
    for (std::size_t i = 0; i <= 4; ++i) {
        const TRingCorner corner = RingCorners[i % 4];
        fixed(i == 0 ? "[" : ",[");
        tokens.push_back({TFrom::Column, corner.highX ? TField::High : TField::Low});
        fixed(",");
        tokens.push_back({TFrom::Row, corner.highY ? TField::High : TField::Low});
        fixed("]");
    }
    fixed("]]}}");
    const TLineRuns runs(tokens);
    TRunTexts fixedRuns;
    for (const std::string& text : runs.fixed) {
        fixedRuns.text += text;
        fixedRuns.ends.push_back(fixedRuns.text.size());
    }
    fixedRuns.Pad();

    static constexpr char kValues[3][kPadding] = {"true", "false", ","};
    const TCellSelection selection(def.NrUrval);
    // The label itself is wanted for a selection or a drawing name format only.
    const bool labelled = formatted || !def.NrUrval.empty();
    TAxisLabels columnParts = TAxisLabels::Columns(def);
    TRowRuns rows(def, runs, labelled);
    TRunTexts column;
    TLineBuffer out;
    std::string columnPart, label, name, nameJson; // the cell's label and drawing name
    for (std::int64_t c = 0; c < def.Xn; ++c) {
        columnPart.assign(columnParts.Next());
        column.text.clear();
        column.ends.clear();
        AppendAxisRuns(column, runs.column, c, def.Xo, def.Xd, columnPart);
        column.Pad();
        rows.Restart();
        for (std::int64_t r = 0; r < def.Yn; ++r) {
            const TRowRuns::TRow row = rows.At(r);
            const TRunTexts& rowTexts = rows.Texts();
            if (labelled) {
                label.assign(def.PrefixC);
                label.append(columnFirst ? columnPart : row.part);
                label.append(columnFirst ? row.part : columnPart);
            }
            if (formatted) {
                AssignDrawingName(name, def, label);
                nameJson.clear();
                AppendJsonText(nameJson, name);
            }
            const std::size_t rowStart = row.first == 0 ? 0 : rowTexts.ends[row.first - 1];
            const std::size_t rowEnd = rowTexts.ends[row.first + runs.row.size() - 1];
            out.Start(fixedRuns.text.size() + column.text.size() + (rowEnd - rowStart) +
                      nameJson.size() + 16);
            for (const TLineRuns::TRun& run : runs.runs) {
                switch (run.from) {
                case TFrom::Line:
                case TFrom::Column:
                case TFrom::Row: {
                    const TRunTexts& texts = run.from == TFrom::Line     ? fixedRuns
                                             : run.from == TFrom::Column ? column
                                                                         : rowTexts;
                    const std::size_t k = run.index + (run.from == TFrom::Row ? row.first : 0);
                    const std::size_t start = k == 0 ? 0 : texts.ends[k - 1];
                    out.PutPadded(texts.text.data() + start, texts.ends[k] - start);
                    break;
                }
                case TFrom::Cell:
                    switch (static_cast<TField>(run.index)) {
                    case TField::Separator:
                        if (c != 0 || r != 0) out.PutPadded(kValues[2], 1);
                        break;
                    case TField::Selected: {
                        const bool chosen = !labelled || selection.Chosen(label);
                        out.PutPadded(kValues[chosen ? 0 : 1], chosen ? 4 : 5);
                        break;
                    }
                    case TField::Area: {
                        const bool inside = context.area->At(c, r);
                        out.PutPadded(kValues[inside ? 0 : 1], inside ? 4 : 5);
                        break;
                    }
                    default:
                        out.Put(nameJson);
                    }
                    break;
                }
            }
            list.Add(out.Text());
        }
    }
    list.Add("]}");
}
