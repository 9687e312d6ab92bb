// What a script draws, as read back from its text: lines, texts and block inserts with
// their layer and space, the walk of a save script, and what the reader did not
// understand. Coordinates are the script's own (drawing units, y up, the coordinate
// system current when the script gave them). Every text view points into the script.
#pragma once

#include <cstddef>
#include <cstdint>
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

struct TDrawnText {
    TPoint at;
    double height;
    double rotation; // degrees, counter-clockwise
    std::string_view content;
    std::uint32_t layer;
    TSpace space;
    TJustification justification;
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

struct TScriptModel {
    std::vector<TLayerUse> layers; // [0]: the layer current when the script starts
    std::vector<TDrawnLine> lines;
    std::vector<TDrawnText> texts;
    std::vector<TDrawnInsert> inserts;
    std::vector<std::string_view> attributes;
    std::vector<TWalkStep> walk;
    std::vector<std::string_view> modelUcs, paperUcs; // named systems restored, first use first
    std::vector<TNotUnderstood> notUnderstood;        // first occurrence first
    std::uint64_t notUnderstoodCount = 0;             // all of them, grouped or not
    std::uint64_t ungroupedCount = 0;                 // beyond the group limit
};
