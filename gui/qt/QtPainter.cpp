/*
 * Draws the picture's lines, shapes and texts on a QPainter that the caller owns and keeps alive.
 * Each shape sets the pen and brush it depends on, so what an earlier call left behind does not
 * show in it. Text() alone changes the coordinate system, and restores it before returning.
 */
#include "gui/qt/QtPainter.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

#include "gui/qt/EditorText.h"
#include "preview/TextPlacement.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// The face's size the painter sets its texts in, then scales: Qt's pixel sizes are whole.
constexpr int FontPixels = 64;

QColor ColourOf(TColour colour) {
    return QColor(colour.r, colour.g, colour.b);
}

QPolygonF PolygonOf(std::span<const TPoint> points) {
    QPolygonF polygon;
    polygon.reserve(static_cast<qsizetype>(points.size()));
    for (const TPoint& p : points)
        polygon << QPointF(p.x, p.y);
    return polygon;
}

} // namespace

TQtPainter::TQtPainter(QPainter& painter) : painter_(painter) {
    // The SVG picture's monospaced face, or any monospaced face standing in.
    font_.setFamilies({u"DejaVu Sans Mono"_s, u"monospace"_s});
    font_.setStyleHint(QFont::Monospace);
    font_.setFixedPitch(true);
    font_.setPixelSize(FontPixels);
    painter_.setRenderHint(QPainter::Antialiasing);
    painter_.setRenderHint(QPainter::TextAntialiasing);
}

void TQtPainter::Line(TPoint from, TPoint to, TColour colour) {
    // Width 0 is Qt's cosmetic pen: one pixel wide whatever the scale.
    painter_.setPen(QPen(ColourOf(colour), 0));
    painter_.drawLine(QPointF(from.x, from.y), QPointF(to.x, to.y));
}

void TQtPainter::Polyline(std::span<const TPoint> points, bool closed, TColour colour) {
    painter_.setPen(QPen(ColourOf(colour), 0));
    // drawPolygon() would otherwise fill the outline with the brush of the shape before.
    painter_.setBrush(Qt::NoBrush);
    const QPolygonF polygon = PolygonOf(points);
    if (closed)
        painter_.drawPolygon(polygon);
    else
        painter_.drawPolyline(polygon);
}

void TQtPainter::FilledPolygon(std::span<const TPoint> points, TColour fill) {
    painter_.setPen(Qt::NoPen);
    painter_.setBrush(ColourOf(fill));
    painter_.drawPolygon(PolygonOf(points));
}

void TQtPainter::FilledRings(std::span<const std::vector<TPoint>> rings, TColour fill) {
    QPainterPath path;
    // A point inside an odd number of rings is filled: within an outer ring and a hole it lies in
    // two and stays clear, on an island in that hole it lies in three. The direction of the rings
    // does not matter.
    path.setFillRule(Qt::OddEvenFill);
    for (const std::vector<TPoint>& ring : rings)
        path.addPolygon(PolygonOf(ring));
    painter_.setPen(Qt::NoPen);
    painter_.setBrush(ColourOf(fill));
    painter_.drawPath(path);
}

void TQtPainter::Disc(TPoint centre, double radius, TColour outline, TColour fill) {
    painter_.setPen(QPen(ColourOf(outline), 0));
    painter_.setBrush(ColourOf(fill));
    painter_.drawEllipse(QPointF(centre.x, centre.y), radius, radius);
}

void TQtPainter::Text(TPoint at, double height, double angle, TJustification justification,
                      std::string_view text, TColour colour) {
    // Written as a negation so that NaN returns here too, along with zero and negative heights.
    if (!(height > 0)) return;
    const QString shown = FromCp1252(text);
    // The font's em is height / CapHeightEm, as in the SVG picture.
    const double scale = height / CapHeightEm / FontPixels;
    const QFontMetricsF metrics(font_, painter_.device());
    const double width = metrics.horizontalAdvance(shown);
    painter_.save();
    painter_.translate(at.x, at.y);
    // With y pointing down Qt turns clockwise, so the minus makes a positive angle turn
    // anticlockwise.
    painter_.rotate(-angle);
    painter_.scale(scale, scale);
    painter_.setFont(font_);
    painter_.setPen(ColourOf(colour));
    // The height of a capital before scaling; times scale it comes out as exactly height, as
    // CapHeightEm and FontPixels cancel.
    const double capital = CapHeightEm * FontPixels;
    const TTextPlacement placement = TextPlacement(justification);
    // Offsets are in unscaled font units, like width: with a run of 200, a runShare of 0.5 starts
    // the text at -100 and so centres it.
    painter_.drawText(QPointF(-width * placement.runShare, capital * placement.baselineDrop),
                      shown);
    painter_.restore();
}
