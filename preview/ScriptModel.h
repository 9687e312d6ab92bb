// What a script draws, as read back from its text: lines, texts and block inserts with
// their layer and space, the walk of a save script, and what the reader did not
// understand. Coordinates are the script's own (drawing units, y up, the coordinate
// system current when the script gave them). Every text view points into the script,
// or into the model's own store when the script is read as it is made (not kept).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

enum class TSpace : std::uint8_t { Model, Paper };

struct TPoint {
    double x = 0, y = 0;
};

// The text justifications of AutoCAD's text command: the nine two-letter codes, and
// Left, Center, Right and Middle, which stand on the baseline (Middle: its centre).
enum class TJustification : std::uint8_t { TL, TC, TR, ML, MC, MR, BL, BC, BR, L, C, R, M };

struct TDrawnLine {
    TPoint from, to;
    std::uint32_t layer;
    TSpace space;
};

// What texts share: a script gives many texts in one height, rotation and justification
// on a layer, so each text names its style (TScriptModel::textStyles) and stays small.
struct TTextStyle {
    double height;
    double rotation; // degrees, counter-clockwise
    std::uint32_t layer;
    TSpace space;
    TJustification justification;
    bool operator==(const TTextStyle&) const = default;
};

struct TDrawnText {
    TPoint at;
    const char* contentData;
    std::uint32_t contentSize;
    std::uint32_t style; // into TScriptModel::textStyles
    std::string_view Content() const { return {contentData, contentSize}; }
};

struct TDrawnInsert {
    TPoint at;
    double xScale, yScale, rotation;
    std::string_view block;
    std::uint32_t firstAttribute, attributeCount; // into TScriptModel::attributes
    std::uint32_t layer;
    TSpace space;
};

// One pan of the view to a centre: a step of the save script's walk through the cells,
// with the drawings it saved and whether it plotted before the next pan.
struct TWalkStep {
    TPoint centre;
    TSpace space;
    std::size_t line; // of the pan
    std::vector<std::string_view> drawings;
    bool plotted = false;
    bool hasCentre = true; // false: saved or plotted before any pan
};

struct TLayerUse {
    std::string_view name; // layer 0 of the model is the one current at the start: no name
    std::uint64_t lines = 0, texts = 0, inserts = 0;
};

// Commands the reader did not understand, grouped by command word and reason.
struct TNotUnderstood {
    std::string_view command; // the command word as written
    std::string_view reason;
    std::size_t firstLine;          // number of the first line it happened on
    std::string_view firstLineText; // that line
    std::uint64_t count = 0;
};

// Copies of texts of a script that is not kept, in blocks that never move.
class TTextStore {
public:
    std::string_view Keep(std::string_view text);

private:
    std::vector<std::shared_ptr<char[]>> blocks_; // shared by copies of the model
    std::size_t used_ = 0, size_ = 0;             // of the last block
};

struct TScriptModel {
    std::vector<TLayerUse> layers; // [0]: the layer current when the script starts
    std::vector<TDrawnLine> lines;
    std::vector<TDrawnText> texts;
    std::vector<TTextStyle> textStyles;
    std::vector<TDrawnInsert> inserts;
    std::vector<std::string_view> attributes;
    std::vector<TWalkStep> walk;
    std::vector<std::string_view> modelUcs, paperUcs; // named systems restored, first use first
    std::vector<TNotUnderstood> notUnderstood;        // first occurrence first
    std::uint64_t notUnderstoodCount = 0;             // all of them, grouped or not
    std::uint64_t ungroupedCount = 0;                 // beyond the group limit
    TTextStore store; // the texts the views point to when the script is not kept

    const TTextStyle& StyleOf(const TDrawnText& text) const { return textStyles[text.style]; }
};

// The layer and space of any item, for code that treats the kinds alike.
inline std::uint32_t LayerOf(const TScriptModel&, const TDrawnLine& line) {
    return line.layer;
}
inline std::uint32_t LayerOf(const TScriptModel&, const TDrawnInsert& insert) {
    return insert.layer;
}
inline std::uint32_t LayerOf(const TScriptModel& model, const TDrawnText& text) {
    return model.StyleOf(text).layer;
}
inline TSpace SpaceOf(const TScriptModel&, const TDrawnLine& line) {
    return line.space;
}
inline TSpace SpaceOf(const TScriptModel&, const TDrawnInsert& insert) {
    return insert.space;
}
inline TSpace SpaceOf(const TScriptModel& model, const TDrawnText& text) {
    return model.StyleOf(text).space;
}
