// The sheet index as an AutoCAD R12 ASCII drawing (AC1009), the DXF version that every
// CAD program and GIS reader opens: a closed polyline per cell on the outline layer, and
// at its centre the label and, below it, the drawing name, on the label layer. Windows-1252
// text, as R12 expects; 999 comments carry the header lines the other outputs have.
#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>

#include "base/Conversions.h"
#include "scripts/SheetIndex.h"
#include "scripts/SheetIndexWriters.h"

namespace {

constexpr std::string_view kOutlineLayer = "SHEET-INDEX";
constexpr std::string_view kLabelLayer = "SHEET-LABELS";

// The section's layer when it names one that R12 takes (up to 31 letters, digits, "$",
// "-" and "_"; letters made upper case, as R12 keeps them); otherwise ours. "0" (the
// default) and "-" (no grid lines) name no layer of their own.
std::string IndexLayer(std::string_view value, std::string_view fallback) {
    if (value.empty() || value.size() > 31 || value == "0" || value == "-")
        return std::string(fallback);
    std::string name;
    for (const char c : value) {
        const bool fits = (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '$' ||
                          c == '-' || c == '_' || (c >= 'a' && c <= 'z');
        if (!fits) return std::string(fallback);
        name += c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
    }
    return name;
}

// Group code and value, each on its own line; codes right-aligned in three places, as
// AutoCAD writes them.
class TDxf {
public:
    explicit TDxf(TLineList& list) : list_(list) {}
    // An object of that kind and name (a section, a table, a table's record), with its
    // flags when it has them.
    void Begin(std::string_view kind, std::string_view name, std::string_view flags = {}) {
        Text(0, kind);
        Text(2, name);
        if (!flags.empty()) Text(70, flags);
    }
    void Text(int code, std::string_view value) {
        Code(code);
        list_.Add(value);
    }
    void Number(int code, double value) {
        Code(code);
        AddExactNumber(list_, value);
        list_.EndItem();
    }
    void Point(int code, double x, double y) {
        Number(code, x);
        Number(code + 10, y);
        Number(code + 20, 0);
    }

private:
    void Code(int code) {
        char text[4] = {' ', ' ', ' ', '\0'};
        for (int i = 2; i >= 0 && (code > 0 || i == 2); --i, code /= 10)
            text[i] = static_cast<char>('0' + code % 10);
        list_.Add(text);
    }
    TLineList& list_;
};

// The most characters R12 keeps of a text.
constexpr std::size_t kMaxDxfText = 255;

// `text` as a DXF TEXT holds it, so that a CAD program shows the same characters: DXF
// reads a caret and the character after it as a control character ("^J" a line break),
// so a caret is written "^ "; a CAD program reads two percent signs and a letter or
// digits as a code ("%%u" underlines, "%%d" is a degree sign), so a percent sign beside
// another is written "%%%". A lone percent sign is shown as it is, and stays.
void AssignDxfText(std::string& out, std::string_view text) {
    out.clear();
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '^')
            out += "^ ";
        else if (c == '%' &&
                 ((i > 0 && text[i - 1] == '%') || (i + 1 < text.size() && text[i + 1] == '%')))
            out += "%%%";
        else
            out += c;
    }
}

// The character code at the start of `text` ("\U+" and 4 hex digits, "\M+" and 5); its
// length, or 0.
std::size_t CharacterCodeLength(std::string_view text) {
    const auto hex = [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
    };
    if (text.size() < 3 || text[0] != '\\' || (text[1] != 'U' && text[1] != 'M') || text[2] != '+')
        return 0;
    const std::size_t length = text[1] == 'U' ? 7 : 8;
    if (text.size() < length || !std::all_of(text.begin() + 3, text.begin() + length, hex))
        return 0;
    return length;
}

// Why `text`, written as `written`, cannot stand in a TEXT; empty when it can.
std::string TextProblem(std::string_view text, std::string_view written) {
    if (const std::string_view code = DxfCharacterCode(text); !code.empty())
        return DxfCharacterCodeHarm(code);
    if (written.size() > kMaxDxfText)
        return "takes " + std::to_string(written.size()) +
               " characters in a DXF text, which holds at most " + std::to_string(kMaxDxfText);
    return {};
}

// The index is read zoomed out, as a map: its labels are as high as the grid's big
// labels (TextB, when it reads as a positive number; else 0.4 of the cell width) but
// never higher than a third of the cell, nor wider than it (a character taken as wide as
// it is high); the drawing name below is at most half as high and as wide as the cell.
TDxfTextSizes TextSizes(const TSheetDefinition& def, const TSheetCell& cell) {
    return DxfTextSizes(def, cell.xmax - cell.xmin, cell.ymax - cell.ymin, cell.label.size(),
                        cell.drawingName.size());
}

} // namespace

TDxfTextSizes DxfTextSizes(const TSheetDefinition& def, double width, double height,
                           std::size_t labelChars, std::size_t nameChars) {
    double label = StrToFloatDot(def.TextB, 0);
    if (!std::isfinite(label) || label <= 0) label = 0.4 * width;
    const auto chars = [](std::size_t size) {
        return static_cast<double>(std::max<std::size_t>(size, 1));
    };
    label = std::min({label, height / 3, width / chars(labelChars)});
    const double name = std::min(label / 2, width / chars(nameChars));
    // A cell without width or height still gets texts a reader can take.
    return {label > 0 ? label : 1, name > 0 ? name : 1};
}

std::pair<std::string, std::string> DxfIndexLayers(const TSheetDefinition& def) {
    const std::string outlineLayer = IndexLayer(def.LayL, kOutlineLayer);
    std::string labelLayer = IndexLayer(def.LayC, kLabelLayer);
    if (labelLayer == outlineLayer)
        labelLayer = kLabelLayer == outlineLayer ? kOutlineLayer : kLabelLayer;
    return {outlineLayer, labelLayer};
}

std::string_view DxfCharacterCode(std::string_view text) {
    for (std::size_t at = text.find('\\'); at != std::string_view::npos;
         at = text.find('\\', at + 1))
        if (const std::size_t length = CharacterCodeLength(text.substr(at)))
            return text.substr(at, length);
    return {};
}

std::string DxfCharacterCodeHarm(std::string_view code) {
    return "holds \"" + std::string(code) +
           "\", which a CAD program shows as the character of that code";
}

void WriteDxfIndex(TLineList& list, const TIndexContext& context) {
    const TSheetDefinition& def = context.def;
    TDxf dxf(list);

    {
        TLineList head;
        AddVersionAndUserLines(head, context.request);
        const std::string& text = head.Text();
        for (std::size_t at = 0; at < text.size();) {
            const std::size_t end = text.find("\r\n", at);
            dxf.Text(999, std::string_view(text).substr(at, end - at));
            at = end + 2;
        }
    }
    dxf.Text(999, "; Sheet index from [" + context.request.section + "]");
    list.Add("999");
    AddPathLine(list, context.output, "; Index saved: ");

    TCellSpan xs{def.Xo, def.Xo}, ys{def.Yo, def.Yo};
    if (CellCount(def.Xn, def.Yn) > 0) {
        const TCellSpan x0 = CellSpan(def.Xo, def.Xd, 0), x1 = CellSpan(def.Xo, def.Xd, def.Xn - 1);
        const TCellSpan y0 = CellSpan(def.Yo, def.Yd, 0), y1 = CellSpan(def.Yo, def.Yd, def.Yn - 1);
        xs = {std::min(x0.low, x1.low), std::max(x0.high, x1.high)};
        ys = {std::min(y0.low, y1.low), std::max(y0.high, y1.high)};
    }
    dxf.Begin("SECTION", "HEADER");
    dxf.Text(9, "$ACADVER");
    dxf.Text(1, "AC1009");
    dxf.Text(9, "$DWGCODEPAGE");
    dxf.Text(3, "ANSI_1252");
    dxf.Text(9, "$EXTMIN");
    dxf.Point(10, xs.low, ys.low);
    dxf.Text(9, "$EXTMAX");
    dxf.Point(10, xs.high, ys.high);
    dxf.Text(0, "ENDSEC");

    // Named copies, not a structured binding: the cell lambda below captures them.
    const std::pair<std::string, std::string> layers = DxfIndexLayers(def);
    const std::string& outlineLayer = layers.first;
    const std::string& labelLayer = layers.second;
    dxf.Begin("SECTION", "TABLES");
    dxf.Begin("TABLE", "LTYPE", "1");
    dxf.Begin("LTYPE", "CONTINUOUS", "0");
    dxf.Text(3, "Solid line");
    dxf.Text(72, "65");
    dxf.Text(73, "0");
    dxf.Number(40, 0);
    dxf.Text(0, "ENDTAB");
    // Layer 0 and the style STANDARD are in every drawing; CAD programs expect them.
    dxf.Begin("TABLE", "LAYER", "3");
    for (const auto& [layer, colour] : {std::pair<std::string_view, std::string_view>{"0", "7"},
                                        {outlineLayer, "7"},
                                        {labelLayer, "3"}}) {
        dxf.Begin("LAYER", layer, "0");
        dxf.Text(62, colour);
        dxf.Text(6, "CONTINUOUS");
    }
    dxf.Text(0, "ENDTAB");
    dxf.Begin("TABLE", "STYLE", "1");
    dxf.Begin("STYLE", "STANDARD", "0");
    dxf.Number(40, 0);
    dxf.Number(41, 1);
    dxf.Number(50, 0);
    dxf.Text(71, "0");
    dxf.Number(42, 2.5);
    dxf.Text(3, "txt");
    dxf.Text(4, "");
    dxf.Text(0, "ENDTAB");
    dxf.Text(0, "ENDSEC");

    dxf.Begin("SECTION", "ENTITIES");
    std::string written; // a text as the DXF holds it, its room reused from cell to cell
    VisitSheetCells(def, [&](const TSheetCell& cell) {
        dxf.Text(0, "POLYLINE");
        dxf.Text(8, outlineLayer);
        dxf.Text(66, "1");
        dxf.Point(10, 0, 0);
        dxf.Text(70, "1"); // closed
        TCorner ring[4];
        CellRing(cell, ring);
        for (const TCorner& corner : ring) {
            dxf.Text(0, "VERTEX");
            dxf.Text(8, outlineLayer);
            dxf.Point(10, corner.x, corner.y);
        }
        dxf.Text(0, "SEQEND");
        dxf.Text(8, outlineLayer);
        const double x = (cell.xmin + cell.xmax) / 2, y = (cell.ymin + cell.ymax) / 2;
        const auto text = [&](std::string_view what, std::string_view value, double at,
                              double size) {
            if (value.empty()) return; // a text of nothing is no entity a CAD program keeps
            AssignDxfText(written, value);
            const std::string problem = TextProblem(value, written);
            if (!problem.empty()) {
                const std::string shown = value.size() > 40
                                              ? std::string(value.substr(0, 40)) + "\x85"
                                              : std::string(value);
                throw TScriptError("The " + std::string(what) + " \"" + shown + "\" " + problem +
                                   ": the DXF sheet index cannot hold it (the CSV and GeoJSON "
                                   "can)");
            }
            dxf.Text(0, "TEXT");
            dxf.Text(8, labelLayer);
            dxf.Point(10, x, at);
            dxf.Number(40, size);
            dxf.Text(1, written);
            dxf.Text(72, "1"); // centred
            dxf.Point(11, x, at);
            dxf.Text(73, "2"); // on its middle
        };
        const TDxfTextSizes sizes = TextSizes(def, cell);
        text("label", cell.label, y, sizes.label);
        text("drawing name", cell.drawingName, y - sizes.label / 2 - sizes.name, sizes.name);
    });
    dxf.Text(0, "ENDSEC");
    dxf.Text(0, "EOF");
}
