// The picture's painter on a QPainter: the canvas of the picture window, or an image in
// tests. Texts arrive in Windows-1252 and are converted here.
#pragma once

#include <QFont>

#include "preview/Painter.h"

class QPainter;

class TQtPainter : public TPainter {
public:
    explicit TQtPainter(QPainter& painter);

    void Line(TPoint from, TPoint to, TColour colour) override;
    void Polyline(std::span<const TPoint> points, bool closed, TColour colour) override;
    void FilledPolygon(std::span<const TPoint> points, TColour fill) override;
    void FilledRings(std::span<const std::vector<TPoint>> rings, TColour fill) override;
    void Text(TPoint at, double height, double angle, TJustification justification,
              std::string_view text, TColour colour) override;
    void Disc(TPoint centre, double radius, TColour outline, TColour fill) override;

private:
    QPainter& painter_;
    // The texts' face at a fixed size, scaled to each text's height.
    QFont font_;
};
