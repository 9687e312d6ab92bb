#include "gui/qt/QtPainter.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPolygonF>

#include "gui/qt/EditorText.h"
#include "preview/PictureParts.h"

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

// Where the text runs from its point along the baseline: 0 from it, 0.5 centred on it,
// 1 ending at it.
double RunShare(TJustification justification) {
    switch (justification) {
    case TJustification::TC:
    case TJustification::MC:
    case TJustification::BC:
    case TJustification::C:
    case TJustification::M:
        return 0.5;
    case TJustification::TR:
    case TJustification::MR:
    case TJustification::BR:
    case TJustification::R:
        return 1;
    default:
        return 0;
    }
}

// The baseline below the point, in capital heights: top justified capitals hang from it,
// middle ones are centred on it, bottom ones stand on it with their descenders (the SVG
// picture's offsets, so that both show texts in the same place).
double BaselineDrop(TJustification justification) {
    switch (justification) {
    case TJustification::TL:
    case TJustification::TC:
    case TJustification::TR:
        return 1;
    case TJustification::ML:
    case TJustification::MC:
    case TJustification::MR:
    case TJustification::M:
        return 0.5;
    case TJustification::BL:
    case TJustification::BC:
    case TJustification::BR:
        return -0.22 / CapHeightEm;
    default:
        return 0;
    }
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
    painter_.setPen(QPen(ColourOf(colour), 0));
    painter_.drawLine(QPointF(from.x, from.y), QPointF(to.x, to.y));
}

void TQtPainter::Polyline(std::span<const TPoint> points, bool closed, TColour colour) {
    painter_.setPen(QPen(ColourOf(colour), 0));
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

void TQtPainter::Disc(TPoint centre, double radius, TColour outline, TColour fill) {
    painter_.setPen(QPen(ColourOf(outline), 0));
    painter_.setBrush(ColourOf(fill));
    painter_.drawEllipse(QPointF(centre.x, centre.y), radius, radius);
}

void TQtPainter::Text(TPoint at, double height, double angle, TJustification justification,
                      std::string_view text, TColour colour) {
    if (!(height > 0)) return;
    const QString shown = FromCp1252(text);
    // The font's em is height / CapHeightEm, as in the SVG picture.
    const double scale = height / CapHeightEm / FontPixels;
    const QFontMetricsF metrics(font_, painter_.device());
    const double width = metrics.horizontalAdvance(shown);
    painter_.save();
    painter_.translate(at.x, at.y);
    painter_.rotate(-angle);
    painter_.scale(scale, scale);
    painter_.setFont(font_);
    painter_.setPen(ColourOf(colour));
    const double capital = CapHeightEm * FontPixels;
    painter_.drawText(
        QPointF(-width * RunShare(justification), capital * BaselineDrop(justification)), shown);
    painter_.restore();
}
