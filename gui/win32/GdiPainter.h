// The picture's painter on a GDI device context: the window's memory bitmap, or any DC.
// Pens, brushes and fonts are made once per colour and size for one paint and released
// with the painter; the DC gets back the state it came with.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <map>
#include <utility>
#include <vector>

#include "preview/Painter.h"

class TGdiPainter final : public TPainter {
public:
    // Draws on `dc`, whose surface spans `width` x `height` pixels from (0, 0). Shapes
    // reaching far beyond it are cut near its edges, so that no coordinate overflows
    // what GDI takes, however far the view is zoomed in.
    TGdiPainter(HDC dc, int width, int height);
    ~TGdiPainter() override;
    TGdiPainter(const TGdiPainter&) = delete;
    TGdiPainter& operator=(const TGdiPainter&) = delete;

    void Line(TPoint from, TPoint to, TColour colour) override;
    void Polyline(std::span<const TPoint> points, bool closed, TColour colour) override;
    void FilledPolygon(std::span<const TPoint> points, TColour fill) override;
    void FilledRings(std::span<const std::vector<TPoint>> rings, TColour fill) override;
    void Text(TPoint at, double height, double angle, TJustification justification,
              std::string_view text, TColour colour) override;

private:
    void UsePen(TColour colour);
    // Straight segments through `run`, its last pixel included.
    void DrawRun(std::span<const POINT> run, COLORREF colour);

    HDC dc_;
    int savedState_;
    // Where shapes are cut: the surface with a margin, so cut ends never show.
    double left_, top_, right_, bottom_;
    std::map<COLORREF, HPEN> pens_;
    std::map<COLORREF, HBRUSH> brushes_;
    std::map<std::pair<int, int>, HFONT> fonts_; // by pixel height and escapement
    HPEN pen_ = nullptr;
};
