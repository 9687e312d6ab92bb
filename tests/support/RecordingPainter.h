// A painter that keeps every call with its arguments, for tests of what is drawn and
// for benchmarks that draw into memory; and one that draws nothing.
#pragma once

#include <string>
#include <vector>

#include "preview/Painter.h"

// One record serves all kinds of call, so read kind first: a field its call does not set keeps the
// default, such as radius 0 for a Line.
struct TPaintCall {
    enum class TKind { Line, Polyline, FilledPolygon, FilledRings, Text, Disc } kind = TKind::Line;
    std::vector<TPoint> points; // Line: from, to; Text, Disc: its point; FilledRings: all rings'
    // The sizes add up to points.size(). Rings of 3 and 4 points give the sizes 3 and 4 and seven
    // points, the second ring starting at index 3.
    std::vector<std::size_t> ringSizes; // FilledRings: the points of each ring in turn
    // FilledPolygon and FilledRings put their fill colour here, not in fill, so a test of a filled
    // shape has to look at this field.
    TColour colour;                     // Disc: the outline
    TColour fill;                       // Disc
    double radius = 0;                  // Disc
    bool closed = false;
    double height = 0, angle = 0;
    TJustification justification = TJustification::L;
    std::string text;
};

class TRecordingPainter : public TPainter {
public:
    void Line(TPoint from, TPoint to, TColour colour) override {
        Add(TPaintCall::TKind::Line, {from, to}, colour);
    }
    void Polyline(std::span<const TPoint> points, bool closed, TColour colour) override {
        Add(TPaintCall::TKind::Polyline, {points.begin(), points.end()}, colour).closed = closed;
    }
    void FilledPolygon(std::span<const TPoint> points, TColour fill) override {
        Add(TPaintCall::TKind::FilledPolygon, {points.begin(), points.end()}, fill);
    }
    void FilledRings(std::span<const std::vector<TPoint>> rings, TColour fill) override {
        // The rings are laid end to end in points. An empty ring still adds its size 0, so
        // ringSizes has one entry for each ring.
        TPaintCall& call = Add(TPaintCall::TKind::FilledRings, {}, fill);
        for (const std::vector<TPoint>& ring : rings) {
            call.points.insert(call.points.end(), ring.begin(), ring.end());
            call.ringSizes.push_back(ring.size());
        }
    }
    void Text(TPoint at, double height, double angle, TJustification justification,
              std::string_view text, TColour colour) override {
        TPaintCall& call = Add(TPaintCall::TKind::Text, {at}, colour);
        call.height = height;
        call.angle = angle;
        call.justification = justification;
        call.text = text;
    }

    void Disc(TPoint centre, double radius, TColour outline, TColour fill) override {
        TPaintCall& call = Add(TPaintCall::TKind::Disc, {centre}, outline);
        call.radius = radius;
        call.fill = fill;
    }

    std::vector<TPaintCall> calls;

private:
    // Appends a record with what all kinds share and returns it for the rest. The reference points
    // into calls and may dangle after the next Add, since the vector can move its elements; fill
    // in the record before drawing again.
    TPaintCall& Add(TPaintCall::TKind kind, std::vector<TPoint> points, TColour colour) {
        TPaintCall& call = calls.emplace_back();
        call.kind = kind;
        call.points = std::move(points);
        call.colour = colour;
        return call;
    }
};

class TNullPainter : public TPainter {
public:
    void Line(TPoint, TPoint, TColour) override {}
    void Polyline(std::span<const TPoint>, bool, TColour) override {}
    void FilledPolygon(std::span<const TPoint>, TColour) override {}
    void FilledRings(std::span<const std::vector<TPoint>>, TColour) override {}
    void Text(TPoint, double, double, TJustification, std::string_view, TColour) override {}
};
