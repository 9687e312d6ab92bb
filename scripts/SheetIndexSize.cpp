// The size of the sheet index before any of it is written: the writers' own texts are
// counted here per cell, and everything that the definition makes wide (numbers, labels,
// drawing names through DwgFormat, layer names) at the width the writers give it. The
// cells are walked by axis, not one by one: the labels' sizes are summed over groups of
// column and row parts of one size. Only the DXF index, whose text heights depend on each
// cell, walks its rows, each against the groups of columns alike, and only when the rest
// of it fits.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "base/Cp1252.h"
#include "definitions/CellLabel.h"
#include "definitions/IniLexer.h"
#include "scripts/FormatPattern.h"
#include "scripts/SheetIndexWriters.h"

namespace {

// The writers' own bytes of one cell, with "false" for the flag and the comma before
// every feature. CSV: eight commas, the flag, CR LF.
constexpr std::uint64_t kCsvFixed = 8 + 5 + 2;
// GeoJSON: the comma, {"type":"Feature","properties": (31), the members' names with
// their quotes and colons (81), the quotes of the two texts, the flag,
// },"geometry":{"type":"Polygon","coordinates":[[ (47), the ring's brackets and commas
// (19), ]]}} and CR LF.
constexpr std::uint64_t kGeoJsonFixed = 1 + 31 + 81 + 4 + 5 + 47 + 19 + 4 + 2;
// DXF: the outline (POLYLINE, four VERTEX and SEQEND, each with its layer, whose name is
// counted apart), and one TEXT (its layer apart too). Every group code takes 3 + 2 bytes.
constexpr std::uint64_t kDxfOutline = 250;
constexpr std::uint64_t kDxfText = 92;
constexpr std::uint64_t kDxfOutlineLayers = 6;
// The header, the tables and the closing lines, besides the section name and the path.
constexpr std::uint64_t kHeadBytes = 4096;

// What decides the bytes of a text in each format.
struct TTextSize {
    std::uint64_t bytes = 0, utf8 = 0, quotes = 0, backslashes = 0;
    std::uint64_t widest = 1; // UTF-8 bytes of its widest character
    bool special = false;     // holds a comma, a quote or a blank: a CSV field may be quoted

    auto Key() const { return std::tie(bytes, utf8, quotes, backslashes, widest, special); }
    bool operator<(const TTextSize& other) const { return Key() < other.Key(); }
    TTextSize& operator+=(const TTextSize& other) {
        bytes += other.bytes;
        utf8 += other.utf8;
        quotes += other.quotes;
        backslashes += other.backslashes;
        widest = std::max(widest, other.widest);
        special = special || other.special;
        return *this;
    }
};

// The UTF-8 bytes of each Windows-1252 byte.
const std::array<std::uint8_t, 256>& Utf8Widths() {
    static const std::array<std::uint8_t, 256> widths = [] {
        std::array<std::uint8_t, 256> table{};
        std::string utf8;
        for (int byte = 0; byte < 256; ++byte) {
            utf8.clear();
            AppendCp1252AsUtf8(utf8, static_cast<unsigned char>(byte));
            table[static_cast<std::size_t>(byte)] = static_cast<std::uint8_t>(utf8.size());
        }
        return table;
    }();
    return widths;
}

TTextSize SizeOf(std::string_view text) {
    const auto& widths = Utf8Widths();
    TTextSize size;
    size.bytes = text.size();
    for (const char c : text) {
        const std::uint64_t width = widths[static_cast<unsigned char>(c)];
        size.utf8 += width;
        size.widest = std::max(size.widest, width);
        size.quotes += c == '"';
        size.backslashes += c == '\\';
        size.special = size.special || c == ',' || c == '"' || c == ' ';
    }
    return size;
}

TTextSize Blanks(std::uint64_t count) {
    TTextSize size;
    size.bytes = size.utf8 = count;
    size.special = count > 0;
    return size;
}

// The first `kept` characters of a text; where it is cut, the largest they can be.
TTextSize Cut(const TTextSize& size, std::uint64_t kept) {
    if (kept >= size.bytes) return size;
    TTextSize cut = size;
    cut.bytes = kept;
    cut.utf8 = std::min(size.utf8, kept * size.widest);
    cut.quotes = std::min(size.quotes, kept);
    cut.backslashes = std::min(size.backslashes, kept);
    return cut;
}

// The bytes of a text field: CSV quotes it (doubling its quotes) when it may need it,
// GeoJSON escapes quotes and backslashes (its own quotes are counted with the fixed
// bytes), DXF writes the Windows-1252 bytes.
std::uint64_t FieldBytes(const TTextSize& size, TIndexFormat format) {
    switch (format) {
    case TIndexFormat::Csv:
        return size.utf8 + size.quotes + (size.special ? 2 : 0);
    case TIndexFormat::GeoJson:
        return size.utf8 + size.quotes + size.backslashes;
    case TIndexFormat::Dxf:
        return size.bytes;
    }
    return 0;
}

// The drawing name of a label of `label`'s size: DwgPrefix, the label through DwgFormat
// (its text and blanks as each directive keeps and pads it), DwgSuffix.
class TNameSize {
public:
    explicit TNameSize(const TSheetDefinition& def)
        : prefix_(SizeOf(def.DwgPrefix)), suffix_(SizeOf(def.DwgSuffix)),
          formatted_(!def.DwgFormat.empty()) {
        if (!formatted_) return;
        TFormatParts parts;
        try {
            parts = FormatParts(def.DwgFormat);
        } catch (const TScriptError&) {
            // The writer refuses it at the first cell, with the format's own message.
            formatted_ = false;
            return;
        }
        literal_ = SizeOf(parts.literal);
        for (const TFormatDirective& d : parts.directives)
            ++directives_[{d.width, d.precision}];
    }
    TTextSize Of(const TTextSize& label) const {
        TTextSize name = prefix_;
        if (!formatted_) {
            name += label;
        } else {
            name += literal_;
            for (const auto& [shape, count] : directives_) {
                const TFormatDirective d{shape.first, shape.second, false};
                TTextSize one = Blanks(d.PaddingOf(label.bytes));
                one += Cut(label, d.KeptOf(label.bytes));
                for (std::uint64_t i = 0; i < count; ++i)
                    name += one;
            }
        }
        name += suffix_;
        return name;
    }

private:
    TTextSize prefix_, suffix_, literal_;
    bool formatted_;
    std::map<std::pair<std::uint32_t, std::uint32_t>, std::uint64_t> directives_;
};

// The parts of one axis for the indices 0..count-1, grouped by size, with how many parts
// have each; `bytes` (when given) gets each part's byte count. A label text holds at most
// MaxIniValueLength characters, or is the default sequence, whose item k is the number k:
// from index MaxIniValueLength + 1 on, every part is the number index + 1, counted by its
// digits.
std::map<TTextSize, std::uint64_t> PartGroups(TAxisLabels parts, std::int64_t count,
                                              std::vector<std::uint32_t>* bytes) {
    std::map<TTextSize, std::uint64_t> groups;
    const std::int64_t walked = std::min(count, static_cast<std::int64_t>(MaxIniValueLength) + 1);
    for (std::int64_t i = 0; i < walked; ++i) {
        const std::string_view part = parts.Next();
        ++groups[SizeOf(part)];
        if (bytes) bytes->push_back(static_cast<std::uint32_t>(part.size()));
    }
    // Numbers walked + 1 .. count, by their digits.
    for (std::int64_t low = walked + 1, width = 1, high = 10; low <= count; ++width, high *= 10) {
        if (high <= low) continue;
        const std::int64_t last = std::min(count, high - 1);
        TTextSize number;
        number.bytes = number.utf8 = static_cast<std::uint64_t>(width);
        groups[number] += static_cast<std::uint64_t>(last - low + 1);
        if (bytes)
            bytes->insert(bytes->end(), static_cast<std::size_t>(last - low + 1),
                          static_cast<std::uint32_t>(width));
        low = last + 1;
    }
    return groups;
}

std::uint64_t NumberWidth(double value) {
    // Whole numbers of ordinary size, the usual corners, by their digits.
    if (value == std::trunc(value) && std::fabs(value) < 1e15) {
        std::int64_t whole = static_cast<std::int64_t>(value);
        std::uint64_t width = whole < 0 ? 2 : 1;
        for (whole = whole < 0 ? -whole : whole; whole >= 10; whole /= 10)
            ++width;
        return width;
    }
    thread_local std::string text;
    text.clear();
    AppendExactNumber(text, value);
    return text.size();
}

// The digits of the indices 0..count-1 together.
std::uint64_t IndexDigits(std::int64_t count) {
    std::uint64_t digits = 0;
    for (std::int64_t low = 0, high = 10, width = 1; low < count; low = high, high *= 10, ++width)
        digits += static_cast<std::uint64_t>(std::min(count, high) - low) *
                  static_cast<std::uint64_t>(width);
    return digits;
}

// What the DXF texts need of one axis: for each index its cell's span and middle, and
// the middle's width.
struct TAxisNumbers {
    std::vector<TCellSpan> spans;
    std::vector<double> middles;
    std::vector<std::uint32_t> middleWidths;
};

// The widths of an axis's corners, each cell's low one `lowTimes` and its high one
// `highTimes`; `keep` (when given) gets what the DXF texts need.
std::uint64_t AxisNumberBytes(double origin, std::int32_t size, std::int64_t count,
                              std::uint64_t lowTimes, std::uint64_t highTimes, TAxisNumbers* keep) {
    std::uint64_t bytes = 0;
    // A cell's far edge is the next cell's near one, worked out alike: each once.
    std::uint64_t nearWidth = count > 0 ? NumberWidth(CellSpan(origin, size, 0).low) : 0;
    if (size < 0 && count > 0) nearWidth = NumberWidth(CellSpan(origin, size, 0).high);
    for (std::int64_t k = 0; k < count; ++k) {
        const TCellSpan span = CellSpan(origin, size, k);
        const std::uint64_t farWidth = NumberWidth(size < 0 ? span.low : span.high);
        const std::uint64_t lowWidth = size < 0 ? farWidth : nearWidth;
        const std::uint64_t highWidth = size < 0 ? nearWidth : farWidth;
        bytes += lowTimes * lowWidth + highTimes * highWidth;
        nearWidth = farWidth;
        if (!keep) continue;
        const double middle = (span.low + span.high) / 2;
        keep->spans.push_back(span);
        keep->middles.push_back(middle);
        keep->middleWidths.push_back(static_cast<std::uint32_t>(NumberWidth(middle)));
    }
    return bytes;
}

void Refuse(std::uint64_t bytes) {
    if (bytes > MaxOutputBytes) throw TScriptError(OutputTooLargeBytesMessage());
}

// DXF writes a caret as "^ " and each percent sign of a run of them as "%%%", so that a
// CAD program shows them as such (SheetIndexDxf.cpp): each caret or percent sign a text
// may hold adds at most two bytes, and no text is written longer than 255, since a longer
// one is refused.
std::uint64_t CaretsAndPercents(std::string_view text) {
    return static_cast<std::uint64_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return c == '^' || c == '%'; }));
}
std::uint64_t DxfWrittenBytes(std::uint64_t bytes, std::uint64_t coded) {
    if (coded == 0 || bytes > 255) return bytes;
    return std::min<std::uint64_t>(AddCounts(bytes, MulCounts(2, coded)), 255);
}
} // namespace

std::uint64_t SheetIndexBytes(const TSheetDefinition& def, TIndexFormat format) {
    const std::int64_t xn = def.Xn, yn = def.Yn;
    const std::uint64_t cells = CellCount(xn, yn);
    // One row or feature per cell, as the cell list has a label per cell.
    if (cells > MaxOutputLines) throw TScriptError(TooManyCellsMessage(cells));
    if (cells == 0) return kHeadBytes;
    const auto columns = static_cast<std::uint64_t>(xn), rows = static_cast<std::uint64_t>(yn);
    const bool dxf = format == TIndexFormat::Dxf;
    const auto [outlineLayer, labelLayer] = DxfIndexLayers(def);

    // The fixed bytes alone may be too many, before anything else is worked out.
    const std::uint64_t fixed = format == TIndexFormat::Csv ? kCsvFixed
                                : format == TIndexFormat::GeoJson
                                    ? kGeoJsonFixed
                                    : kDxfOutline + kDxfOutlineLayers * outlineLayer.size();
    std::uint64_t bytes = AddCounts(kHeadBytes, MulCounts(cells, fixed));
    Refuse(bytes);

    // Labels and drawing names, over the pairs of a column group and a row group.
    std::vector<std::uint32_t> columnBytes, rowBytes;
    const auto columnGroups =
        PartGroups(TAxisLabels::Columns(def), xn, dxf ? &columnBytes : nullptr);
    const auto rowGroups = PartGroups(TAxisLabels::Rows(def), yn, dxf ? &rowBytes : nullptr);
    const TTextSize prefix = SizeOf(def.PrefixC);
    const TNameSize nameSize(def);
    for (const auto& [columnPart, columnCount] : columnGroups)
        for (const auto& [rowPart, rowCount] : rowGroups) {
            TTextSize label = prefix;
            label += columnPart;
            label += rowPart;
            // The DXF texts are counted with their heights below.
            if (dxf) continue;
            const std::uint64_t perCell =
                FieldBytes(label, format) + FieldBytes(nameSize.Of(label), format);
            bytes = AddCounts(bytes, MulCounts(MulCounts(columnCount, rowCount), perCell));
        }
    Refuse(bytes);

    // The numbers: indices, corners (and in DXF the outline's corners).
    if (!dxf) bytes = AddCounts(bytes, rows * IndexDigits(xn) + columns * IndexDigits(yn));
    Refuse(bytes);
    // How often a cell writes its low and its high corner on each axis.
    const std::uint64_t lowTimes = format == TIndexFormat::GeoJson ? 4 : dxf ? 2 : 1;
    const std::uint64_t highTimes = format == TIndexFormat::GeoJson ? 3 : dxf ? 2 : 1;
    TAxisNumbers xs, ys;
    const std::uint64_t xBytes =
        AxisNumberBytes(def.Xo, def.Xd, xn, lowTimes, highTimes, dxf ? &xs : nullptr);
    const std::uint64_t yBytes =
        AxisNumberBytes(def.Yo, def.Yd, yn, lowTimes, highTimes, dxf ? &ys : nullptr);
    bytes = AddCounts(bytes, AddCounts(MulCounts(rows, xBytes), MulCounts(columns, yBytes)));
    Refuse(bytes);
    if (!dxf) return bytes;

    // Each DXF text: its group codes and layer, its text, its point twice (x and y) and
    // its height, which depend on the cell and the lengths of its texts.
    std::vector<std::uint64_t> nameBytes; // by label length
    // How many carets and percent signs a label, and a drawing name, may hold: the label's
    // parts at their longest when their list holds any, and a name's label once for each
    // directive of its format that may write it.
    const auto longest = [](const std::vector<std::uint32_t>& parts) {
        return parts.empty() ? 0u : *std::max_element(parts.begin(), parts.end());
    };
    const std::uint64_t labelCoded = CaretsAndPercents(def.PrefixC) +
                                     (CaretsAndPercents(def.Xl) ? longest(columnBytes) : 0) +
                                     (CaretsAndPercents(def.Yl) ? longest(rowBytes) : 0);
    const std::uint64_t formatted = def.DwgFormat.empty() ? 1 : CaretsAndPercents(def.DwgFormat);
    const std::uint64_t nameCoded =
        AddCounts(MulCounts(labelCoded, formatted), CaretsAndPercents(def.DwgPrefix) +
                                                        CaretsAndPercents(def.DwgSuffix) +
                                                        CaretsAndPercents(def.DwgFormat));
    // A text's bytes depend on the column through its width, label part and middle alone:
    // the columns that share them are counted together.
    struct TColumnGroup {
        double width;
        std::uint32_t labelBytes, middleWidth;
        std::uint64_t count;
    };
    std::vector<TColumnGroup> groups;
    std::map<std::tuple<double, std::uint32_t, std::uint32_t>, std::size_t> groupOf;
    for (std::uint64_t c = 0; c < columns; ++c) {
        const double width = xs.spans[c].high - xs.spans[c].low;
        const auto [at, added] =
            groupOf.try_emplace({width, columnBytes[c], xs.middleWidths[c]}, groups.size());
        if (added) groups.push_back({width, columnBytes[c], xs.middleWidths[c], 0});
        ++groups[at->second].count;
    }
    for (std::uint64_t r = 0; r < rows; ++r) {
        for (const TColumnGroup& group : groups) {
            const std::uint64_t labelLength = prefix.bytes + group.labelBytes + rowBytes[r];
            if (labelLength >= nameBytes.size()) nameBytes.resize(labelLength + 1, UINT64_MAX);
            std::uint64_t& name = nameBytes[labelLength];
            if (name == UINT64_MAX) name = nameSize.Of(Blanks(labelLength)).bytes;
            const TDxfTextSizes sizes = DxfTextSizes(
                def, group.width, ys.spans[r].high - ys.spans[r].low, labelLength, name);
            const std::uint64_t text = kDxfText + labelLayer.size() + 2 * group.middleWidth;
            std::uint64_t cell = 0;
            if (labelLength > 0)
                cell += text + DxfWrittenBytes(labelLength, labelCoded) + 2 * ys.middleWidths[r] +
                        NumberWidth(sizes.label);
            if (name > 0)
                cell += text + DxfWrittenBytes(name, nameCoded) +
                        2 * NumberWidth(ys.middles[r] - sizes.label / 2 - sizes.name) +
                        NumberWidth(sizes.name);
            bytes = AddCounts(bytes, MulCounts(cell, group.count));
        }
        Refuse(bytes);
    }
    return bytes;
}
