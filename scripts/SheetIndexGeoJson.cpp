// The sheet index as a GeoJSON FeatureCollection: one polygon feature per cell, on a line
// of its own, so that the file reads as well in a text editor as in a GIS.
//
// A cell's numbers and label parts are those of its column and its row, so they are
// written out once per column and row (the corners are the spans of CellSpan, the values
// every cell of the column or row has), and each feature line is put together from them
// in one buffer, reused from line to line.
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

// A text of the feature lines. A short one is copied by a move of a fixed kShort / 2 or
// kShort bytes, past its end too (the line has room for it): the many small copies of a
// line then cost little more than one.
class TPiece {
public:
    static constexpr std::size_t kShort = 32;
    TPiece() = default;
    explicit TPiece(std::string_view text) { Assign(text); }
    void Assign(std::string_view text) {
        size_ = text.size();
        if (size_ <= kShort) {
            std::memcpy(short_, text.data(), size_);
        } else {
            long_ = std::make_unique<char[]>(size_);
            std::memcpy(long_.get(), text.data(), size_);
        }
    }
    std::size_t Size() const { return size_; }
    // Copies the text to `out`, writing at most max(kShort, Size()) bytes there.
    char* CopyTo(char* out) const {
        if (size_ <= kShort / 2)
            std::memcpy(out, short_, kShort / 2);
        else if (size_ <= kShort)
            std::memcpy(out, short_, kShort);
        else
            std::memcpy(out, long_.get(), size_);
        return out + size_;
    }

private:
    // Small, so that the rows' pieces stay in the processor's caches.
    char short_[kShort] = {};
    std::size_t size_ = 0;
    std::unique_ptr<char[]> long_;
};

// What the features of one column, or one row, share.
struct TAxisTexts {
    TPiece index;          // 0-based
    TPiece low, high;      // the span's corners
    std::string part;      // the label part, Windows-1252
    TPiece json;           // the same inside a JSON string
    std::size_t bytes = 0; // of the above as one feature writes them
};

void AssignAxisTexts(TAxisTexts& texts, std::int64_t k, double origin, std::int32_t size,
                     std::string_view part, std::string& scratch) {
    texts.index.Assign(std::to_string(k));
    const TCellSpan span = CellSpan(origin, size, k);
    scratch.clear();
    AppendExactNumber(scratch, span.low);
    texts.low.Assign(scratch);
    scratch.clear();
    AppendExactNumber(scratch, span.high);
    texts.high.Assign(scratch);
    texts.part.assign(part);
    scratch.clear();
    AppendJsonText(scratch, part);
    texts.json.Assign(scratch);
    // The low corner four times (two fields, the ring's first and last point), the high
    // one three times, the part in the label and in the drawing name.
    texts.bytes =
        texts.index.Size() + 4 * texts.low.Size() + 3 * texts.high.Size() + 2 * texts.json.Size();
}

// The rows' texts, in turn for each column: kept for every row when there are not too
// many of them, else made afresh in each column.
class TRowTexts {
public:
    explicit TRowTexts(const TSheetDefinition& def) : def_(def), parts_(TAxisLabels::Rows(def)) {
        constexpr std::int64_t kMostKept = 1 << 14;
        if (def.Yn > kMostKept) return;
        kept_.resize(static_cast<std::size_t>(def.Yn));
        for (std::int64_t r = 0; r < def.Yn; ++r)
            AssignAxisTexts(kept_[static_cast<std::size_t>(r)], r, def.Yo, def.Yd, parts_.Next(),
                            text_);
    }
    void Restart() { parts_.Restart(); }
    // Row r's texts; the rows are asked for from 0 up after each Restart.
    const TAxisTexts& At(std::int64_t r) {
        if (!kept_.empty()) return kept_[static_cast<std::size_t>(r)];
        AssignAxisTexts(scratch_, r, def_.Yo, def_.Yd, parts_.Next(), text_);
        return scratch_;
    }

private:
    const TSheetDefinition& def_;
    TAxisLabels parts_;
    std::vector<TAxisTexts> kept_;
    TAxisTexts scratch_;
    std::string text_;
};

// One feature line, written by plain copies into room made once for all of it.
class TLineBuffer {
public:
    // Room for `most` bytes of pieces.
    void Start(std::size_t most) {
        most += TPiece::kShort;
        if (most > capacity_) {
            capacity_ = 2 * most;
            data_ = std::make_unique<char[]>(capacity_);
        }
        end_ = data_.get();
    }
    void Put(const TPiece& piece) { end_ = piece.CopyTo(end_); }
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

    // {"column": ,"row": ... : the field names as members.
    std::string names[9];
    for (int i = 0; i < 9; ++i)
        names[i] = std::string(i == 0 ? "{\"" : ",\"") + std::string(IndexFields[i]) + "\":";
    const TPiece featureStart("{\"type\":\"Feature\",\"properties\":" + names[0]);
    const TPiece rowLead(names[1]), labelLead(names[2] + '"'), drawingLead('"' + names[3] + '"'),
        selectedLead('"' + names[4]), xminLead(names[5]), yminLead(names[6]), xmaxLead(names[7]),
        ymaxLead(names[8]), areaLead(",\"" + std::string(IndexAreaField) + "\":"),
        geometry("},\"geometry\":{\"type\":\"Polygon\",\"coordinates\":[["), yes("true"),
        no("false"), comma(","), open("["), nextOpen(",["), close("]"), end("]]}}");
    std::string text;
    AppendJsonText(text, def.PrefixC);
    const TPiece prefix(text);
    text.clear();
    AppendJsonText(text, def.DwgPrefix);
    const TPiece dwgPrefix(text);
    text.clear();
    AppendJsonText(text, def.DwgSuffix);
    const TPiece dwgSuffix(text);
    // Everything a line holds besides its column's and row's texts and its drawing name.
    std::size_t fixed = 0;
    for (const TPiece* piece : {&comma, &featureStart, &rowLead, &labelLead, &prefix, &drawingLead,
                                &dwgPrefix, &prefix, &dwgSuffix, &selectedLead, &no, &xminLead,
                                &yminLead, &xmaxLead, &ymaxLead, &areaLead, &no, &geometry, &end})
        fixed += piece->Size();
    fixed += 5 * (nextOpen.Size() + comma.Size() + close.Size());

    const TCellSelection selection(def.NrUrval);
    const bool columnFirst = def.Labels == "XY";
    const bool formatted = !def.DwgFormat.empty();
    // The label itself is wanted for a selection or a drawing name format only.
    const bool labelled = formatted || !def.NrUrval.empty();
    TAxisLabels columnParts = TAxisLabels::Columns(def);
    TRowTexts rows(def);
    TAxisTexts column;
    TLineBuffer out;
    std::string label, name, nameJson; // the cell's label and, through DwgFormat, its name
    for (std::int64_t c = 0; c < def.Xn; ++c) {
        AssignAxisTexts(column, c, def.Xo, def.Xd, columnParts.Next(), text);
        rows.Restart();
        for (std::int64_t r = 0; r < def.Yn; ++r) {
            const TAxisTexts& row = rows.At(r);
            const TAxisTexts& first = columnFirst ? column : row;
            const TAxisTexts& second = columnFirst ? row : column;
            if (labelled) label.assign(def.PrefixC).append(first.part).append(second.part);
            if (formatted) {
                AssignDrawingName(name, def, label);
                nameJson.clear();
                AppendJsonText(nameJson, name);
            }
            out.Start(fixed + column.bytes + row.bytes + nameJson.size());
            if (c != 0 || r != 0) out.Put(comma);
            out.Put(featureStart);
            out.Put(column.index);
            out.Put(rowLead);
            out.Put(row.index);
            out.Put(labelLead);
            out.Put(prefix);
            out.Put(first.json);
            out.Put(second.json);
            out.Put(drawingLead);
            if (formatted) {
                out.Put(nameJson);
            } else {
                out.Put(dwgPrefix);
                out.Put(prefix);
                out.Put(first.json);
                out.Put(second.json);
                out.Put(dwgSuffix);
            }
            out.Put(selectedLead);
            out.Put(!labelled || selection.Chosen(label) ? yes : no);
            out.Put(xminLead);
            out.Put(column.low);
            out.Put(yminLead);
            out.Put(row.low);
            out.Put(xmaxLead);
            out.Put(column.high);
            out.Put(ymaxLead);
            out.Put(row.high);
            if (context.area) {
                out.Put(areaLead);
                out.Put(context.area->At(c, r) ? yes : no);
            }
            out.Put(geometry);
            for (std::size_t i = 0; i <= 4; ++i) {
                const TRingCorner corner = RingCorners[i % 4];
                out.Put(i == 0 ? open : nextOpen);
                out.Put(corner.highX ? column.high : column.low);
                out.Put(comma);
                out.Put(corner.highY ? row.high : row.low);
                out.Put(close);
            }
            out.Put(end);
            list.Add(out.Text());
        }
    }
    list.Add("]}");
}
