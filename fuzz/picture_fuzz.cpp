// The live picture and the SVG preview of any script. Input: a byte choosing the grid
// (bit 0) and the zoom and pan (the rest), then the script's text.
// Properties: the scene is built without an exception; at the fit, zoomed in and out and
// panned, every shape reaches the painter with finite coordinates, lines clipped to the
// view and its margin of 2 pixels, texts of a height a surface can set; the SVG is written.
#include <cmath>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "preview/Picture.h"
#include "preview/PictureStyle.h"

namespace {

class TCheckingPainter : public TPainter {
public:
    explicit TCheckingPainter(TViewSize view) : view_(view) {}

    void Line(TPoint from, TPoint to, TColour) override {
        InView(from);
        InView(to);
    }
    void Polyline(std::span<const TPoint> points, bool, TColour) override {
        FUZZ_CHECK(points.size() >= 2);
        for (const TPoint p : points)
            Finite(p);
    }
    void FilledPolygon(std::span<const TPoint> points, TColour) override {
        FUZZ_CHECK(points.size() >= 3);
        for (const TPoint p : points)
            InView(p);
    }
    void FilledRings(std::span<const std::vector<TPoint>> rings, TColour) override {
        for (const std::vector<TPoint>& ring : rings) {
            FUZZ_CHECK(ring.size() >= 3);
            for (const TPoint p : ring)
                InView(p);
        }
    }
    void Text(TPoint at, double height, double angle, TJustification, std::string_view text,
              TColour) override {
        Finite(at);
        FUZZ_CHECK(height >= SmallestTextPixels && height <= LargestTextPixels);
        FUZZ_CHECK(std::isfinite(angle));
        FUZZ_CHECK(!text.empty());
    }
    void Disc(TPoint centre, double radius, TColour, TColour) override {
        Finite(centre);
        FUZZ_CHECK(radius >= 1 && std::isfinite(radius));
    }

private:
    static void Finite(TPoint p) { FUZZ_CHECK(std::isfinite(p.x) && std::isfinite(p.y)); }
    void InView(TPoint p) const {
        FUZZ_CHECK(p.x >= -2.001 && p.x <= view_.width + 2.001);
        FUZZ_CHECK(p.y >= -2.001 && p.y <= view_.height + 2.001);
    }
    TViewSize view_;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::uint8_t choice = data[0];
    const std::string script(reinterpret_cast<const char*>(data + 1), size - 1);
    TPreviewOptions options;
    options.blocks = {{"KK", 2}, {"STAMP", 1}};
    if (choice & 1) {
        TPreviewGrid grid;
        grid.xd = grid.yd = 10;
        grid.xn = grid.yn = 3;
        grid.markLeftOut = true;
        grid.cellLabel = [](std::int64_t c, std::int64_t r) {
            return std::to_string(c) + "/" + std::to_string(r);
        };
        options.grid = grid;
    }
    const auto scene = BuildPictureScene(script, options);
    FUZZ_CHECK(scene != nullptr);

    const TViewSize view{300, 200};
    const TViewTransform fit = FitTransform(*scene, view);
    FUZZ_CHECK(fit.scale > 0 && std::isfinite(fit.scale));
    FUZZ_CHECK(std::isfinite(fit.dx) && std::isfinite(fit.dy));
    // Zoomed by 2^-8 to 2^23 about the view's centre, panned by up to 100 pixels.
    const double zoom = std::ldexp(1.0, (choice >> 1) % 32 - 8);
    TViewTransform zoomed = fit;
    zoomed.scale = fit.scale * zoom;
    zoomed.dx = view.width / 2 - (view.width / 2 - fit.dx) * zoom + (choice >> 4) * 7;
    zoomed.dy = view.height / 2 - (view.height / 2 - fit.dy) * zoom - (choice & 6) * 13;
    for (const TViewTransform& t : {fit, zoomed}) {
        TCheckingPainter painter(view);
        DrawPicture(*scene, t, view, painter);
    }

    const std::string svg = PreviewSvg(script, options);
    FUZZ_CHECK(svg.size() >= 8 && svg.compare(svg.size() - 8, 8, "</svg>\r\n") == 0);
    return 0;
}
