#include "gui/win32/GdiPainter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "gui/win32/WideText.h"
#include "preview/ClipSegment.h"
#include "preview/TextPlacement.h"

namespace {

// Beyond the surface by this much a cut end stays out of sight, even under a thick pen.
constexpr double kCutMargin = 64;
// Fonts above this many pixels are slow to make and show no more than a few letters of
// any view; a text that large is set at this size.
constexpr int kLargestFont = 8192;

COLORREF Ref(TColour colour) {
    return RGB(colour.r, colour.g, colour.b);
}

bool Finite(TPoint p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// The pixel a point of the surface falls in (pixel i spans [i, i + 1)). Only for points
// inside the cut rectangle, whose values every int holds.
POINT Pixel(TPoint p) {
    return POINT{static_cast<LONG>(std::floor(p.x)), static_cast<LONG>(std::floor(p.y))};
}

// The painter's face at `pixels` em, turned by `escapement`. A negative height asks for
// the em, without the internal leading. TrueType only, so that turned texts turn;
// monospaced as on the other surfaces.
HFONT MakeFont(int pixels, int escapement) {
    return CreateFontW(-pixels, 0, escapement, escapement, FW_NORMAL, FALSE, FALSE, FALSE,
                       DEFAULT_CHARSET, OUT_TT_ONLY_PRECIS, CLIP_DEFAULT_PRECIS,
                       ANTIALIASED_QUALITY, FIXED_PITCH | FF_MODERN, L"Consolas");
}

// The capital height of the face the system gives, in em, measured on an "H": the
// faces differ (0.64 to 0.73), and a text's height is the height of its capitals.
double CapitalsPerEm(HDC dc) {
    constexpr int kEm = 200;
    HFONT font = MakeFont(kEm, 0);
    HGDIOBJ old = SelectObject(dc, font);
    GLYPHMETRICS metrics{};
    const MAT2 identity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};
    const DWORD got = GetGlyphOutlineW(dc, L'H', GGO_METRICS, &metrics, 0, nullptr, &identity);
    SelectObject(dc, old);
    DeleteObject(font);
    const double measured = static_cast<double>(metrics.gmBlackBoxY) / kEm;
    // No outline to measure: the face of the other surfaces.
    return got == GDI_ERROR || measured < 0.3 || measured > 1 ? CapHeightEm : measured;
}

// GDI aligns a text at its point itself, from the start, the middle or the end: the
// three shares of the run a justification puts before the point.
UINT AlignOf(const TTextPlacement& placement) {
    if (placement.runShare == 0) return TA_LEFT;
    return placement.runShare == 1 ? TA_RIGHT : TA_CENTER;
}

} // namespace

TGdiPainter::TGdiPainter(HDC dc, int width, int height)
    : dc_(dc), savedState_(SaveDC(dc)), left_(-kCutMargin), top_(-kCutMargin),
      right_(std::max(width, 0) + kCutMargin), bottom_(std::max(height, 0) + kCutMargin) {
    SetBkMode(dc_, TRANSPARENT);
    SetTextAlign(dc_, TA_BASELINE | TA_LEFT | TA_NOUPDATECP);
    SelectObject(dc_, GetStockObject(NULL_PEN));
}

TGdiPainter::~TGdiPainter() {
    // The DC's own pen, brush and font come back before the painter's go.
    RestoreDC(dc_, savedState_);
    for (const auto& [colour, pen] : pens_)
        DeleteObject(pen);
    for (const auto& [colour, brush] : brushes_)
        DeleteObject(brush);
    for (const auto& [key, font] : fonts_)
        DeleteObject(font);
}

void TGdiPainter::UsePen(TColour colour) {
    HPEN& pen = pens_[Ref(colour)];
    if (pen == nullptr) pen = CreatePen(PS_SOLID, 1, Ref(colour));
    if (pen != pen_) {
        SelectObject(dc_, pen);
        pen_ = pen;
    }
}

void TGdiPainter::DrawRun(std::span<const POINT> run, COLORREF colour) {
    if (run.size() < 2) return;
    ::Polyline(dc_, run.data(), static_cast<int>(run.size()));
    // GDI leaves out a line's last pixel; the picture's lines end where they end.
    SetPixelV(dc_, run.back().x, run.back().y, colour);
}

void TGdiPainter::Line(TPoint from, TPoint to, TColour colour) {
    if (!ClipSegment(from, to, left_, top_, right_, bottom_)) return;
    UsePen(colour);
    const POINT ends[2] = {Pixel(from), Pixel(to)};
    DrawRun(ends, Ref(colour));
}

void TGdiPainter::Polyline(std::span<const TPoint> points, bool closed, TColour colour) {
    if (points.size() < 2) return;
    UsePen(colour);
    // Runs of segments inside the rectangle go to GDI whole; a cut starts a new run.
    std::vector<POINT> run;
    const auto drawRun = [&] {
        DrawRun(run, Ref(colour));
        run.clear();
    };
    const std::size_t segments = closed ? points.size() : points.size() - 1;
    for (std::size_t i = 0; i < segments; ++i) {
        TPoint from = points[i], to = points[(i + 1) % points.size()];
        if (!ClipSegment(from, to, left_, top_, right_, bottom_)) {
            drawRun();
            continue;
        }
        const POINT start = Pixel(from);
        if (run.empty() || run.back().x != start.x || run.back().y != start.y) {
            drawRun();
            run.push_back(start);
        }
        run.push_back(Pixel(to));
    }
    drawRun();
}

void TGdiPainter::FilledPolygon(std::span<const TPoint> points, TColour fill) {
    if (points.size() < 3 || !std::all_of(points.begin(), points.end(), Finite)) return;
    const std::vector<TPoint> cut = ClipPolygon(points, left_, top_, right_, bottom_);
    if (cut.size() < 3) return;
    std::vector<POINT> corners;
    corners.reserve(cut.size());
    for (const TPoint& p : cut)
        corners.push_back(Pixel(p));
    HBRUSH& brush = brushes_[Ref(fill)];
    if (brush == nullptr) brush = CreateSolidBrush(Ref(fill));
    SelectObject(dc_, brush);
    // Without an outline: the fill covers the pixels inside, as on the other surfaces.
    SelectObject(dc_, GetStockObject(NULL_PEN));
    pen_ = nullptr;
    Polygon(dc_, corners.data(), static_cast<int>(corners.size()));
}

void TGdiPainter::FilledRings(std::span<const std::vector<TPoint>> rings, TColour fill) {
    std::vector<POINT> corners;
    std::vector<INT> counts;
    for (const std::vector<TPoint>& ring : rings) {
        if (ring.size() < 3 || !std::all_of(ring.begin(), ring.end(), Finite)) continue;
        const std::vector<TPoint> cut = ClipPolygon(ring, left_, top_, right_, bottom_);
        if (cut.size() < 3) continue;
        for (const TPoint& p : cut)
            corners.push_back(Pixel(p));
        counts.push_back(static_cast<INT>(cut.size()));
    }
    if (counts.empty()) return;
    HBRUSH& brush = brushes_[Ref(fill)];
    if (brush == nullptr) brush = CreateSolidBrush(Ref(fill));
    SelectObject(dc_, brush);
    SelectObject(dc_, GetStockObject(NULL_PEN));
    pen_ = nullptr;
    // Alternate: a ring inside another is a hole, as on the other surfaces.
    SetPolyFillMode(dc_, ALTERNATE);
    PolyPolygon(dc_, corners.data(), counts.data(), static_cast<int>(counts.size()));
}

void TGdiPainter::Text(TPoint at, double height, double angle, TJustification justification,
                       std::string_view text, TColour colour) {
    if (text.empty() || !Finite(at) || !std::isfinite(height) || !std::isfinite(angle) ||
        height <= 0)
        return;
    // The face stays for the program's run: measured once, at the first text.
    static const double capitalsPerEm = CapitalsPerEm(dc_);
    const int pixels =
        static_cast<int>(std::clamp(std::round(height / capitalsPerEm), 1.0, double(kLargestFont)));
    // A text whose point lies further off than its own size never reaches the surface.
    const double reach = 2.0 * pixels * static_cast<double>(text.size()) + kCutMargin;
    if (at.x < left_ - reach || at.x > right_ + reach || at.y < top_ - reach ||
        at.y > bottom_ + reach)
        return;

    // Escapement in tenths of a degree, counter-clockwise, 0 to 3599.
    const long turned = std::lround(std::fmod(angle, 360.0) * 10);
    const int escapement = static_cast<int>((turned % 3600 + 3600) % 3600);
    HFONT& font = fonts_[{pixels, escapement}];
    if (font == nullptr) font = MakeFont(pixels, escapement);
    SelectObject(dc_, font);

    const TTextPlacement placement = TextPlacement(justification);
    // The baseline's point: the text's own "down", turned with the text.
    const double radians = escapement / 10.0 * std::numbers::pi / 180;
    const double below = placement.baselineDrop * pixels * capitalsPerEm;
    const TPoint base{at.x + below * std::sin(radians), at.y + below * std::cos(radians)};
    if (std::abs(base.x) > 1e9 || std::abs(base.y) > 1e9) return;
    SetTextAlign(dc_, TA_BASELINE | AlignOf(placement) | TA_NOUPDATECP);
    SetTextColor(dc_, Ref(colour));
    const std::wstring wide = Cp1252ToWide(text);
    ExtTextOutW(dc_, static_cast<int>(std::lround(base.x)), static_cast<int>(std::lround(base.y)),
                0, nullptr, wide.c_str(), static_cast<UINT>(wide.size()), nullptr);
}
